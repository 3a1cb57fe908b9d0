#pragma once
// The window commands: ActivateTessary, MinimizeTessary, RestoreTessary (the main window),
// ActivateWindow (by handle or by a part of its title; the steps after it run once the window is in
// front, or after a second at most), ScrollWheel, Minimize-, Maximize- and
// RestoreClient (the client's top-level window), and RefreshClient.
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/CommandHost.h"
#include "platform/Messages.h"
#include "platform/Windows.h"
#include "production/ProducerServices.h"

namespace tes::commands {

// The first visible top-level window whose title holds the text (letters compared without case);
// windows without a title are passed over.
platform::WindowId findWindowByTitle(const platform::Windows& windows, std::string_view titlePart);

class WindowCommands {
public:
    WindowCommands(platform::Windows& windows, platform::MessageQueue& messages, const platform::Clock& clock,
                   CommandHost& host)
        : windows_(windows), messages_(messages), clock_(clock), host_(host) {}
    commandResultT run(std::uint8_t kind, std::uint8_t subKind, const std::string& content, ProductionSteps& steps);

private:
    void activateWindow(const std::string& content);
    void activate(platform::WindowId window);

    platform::Windows& windows_;
    platform::MessageQueue& messages_;
    const platform::Clock& clock_;
    CommandHost& host_;
};

}  // namespace tes::commands
