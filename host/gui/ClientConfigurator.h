#pragma once
// The client configurator of the running program: one dialog at a time, on the current client (a
// second request brings it to the front); what it changes is applied to the client at once.
#include <memory>

namespace tes::host {

class ClientConfigForm;
class HostCore;

class ClientConfigurator {
public:
    explicit ClientConfigurator(HostCore& core);
    ~ClientConfigurator();
    ClientConfigurator(const ClientConfigurator&) = delete;
    ClientConfigurator& operator=(const ClientConfigurator&) = delete;

    // Opens the dialog, or brings the open one to the front.
    void open();
    // The client or the focus was taken again: an open dialog shows it.
    void clientChanged();
    ClientConfigForm* form() const { return form_.get(); }

private:
    void preferencesChanged();

    HostCore& core_;
    std::unique_ptr<ClientConfigForm> form_;
};

}  // namespace tes::host
