#include "host/gui/ClientConfigurator.h"

#include "host/core/HostCore.h"
#include "host/gui/ClientConfigForm.h"

namespace tes::host {

ClientConfigurator::ClientConfigurator(HostCore& core) : core_(core) {}

ClientConfigurator::~ClientConfigurator() = default;

void ClientConfigurator::open() {
    if (!core_.running()) return;
    if (!form_ || !form_->isVisible()) {
        // A new dialog each time: its ".old" copies and its record of changes start afresh.
        form_ = std::make_unique<ClientConfigForm>(currentClientConfig(), [this] { preferencesChanged(); },
                                                   [this] { preferencesChanged(); });
        // OK, Cancel or Escape: the keyboard goes back to the client.
        QObject::connect(form_.get(), &QDialog::finished, [this] {
            if (core_.running()) core_.tracking().giveFocusBackToClient();
        });
    }
    form_->show();
    form_->raise();
    form_->activateWindow();
}

void ClientConfigurator::clientChanged() {
    if (form_ && form_->isVisible()) form_->refresh();
}

void ClientConfigurator::preferencesChanged() {
    // The dialog is in front: the client's own windows are looked at again, as if in front, so that
    // its configuration is read again and the station follows it.
    const clientConfigT& config = currentClientConfig();
    const platform::Windows& windows = core_.platform().windows;
    const platform::WindowId client = config.client().window;
    if (client == platform::kNoWindow || !windows.exists(client)) return;
    if (windows.showState(client) == platform::ShowState::Minimized)
        core_.platform().windows.setShowState(client, platform::ShowState::Normal);
    const platform::WindowId focus = config.hasFocus() ? config.focus().window : client;
    core_.tracking().reevaluate(tracking::changeTypeT::ClientPreferences, client, focus);
}

}  // namespace tes::host
