// tessary: the typing assistant on the X11 desktop.
//
//   tessary [/user=FOLDER] [/settings=FOLDER] [/ini=FILE] [/admin]
//
// TESSARY_MESSAGE_BOXES=stderr writes message boxes to standard error instead of showing them
// (unattended runs and the desktop tests). TESSARY_KEY_TRACE=FILE logs every key seen, sent and
// taken back, with times (for reports of a lost, doubled or reordered key).
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/Text.h"
#include "settings/TesConfig.h"
#include "host/gui/DesktopHost.h"
#include "host/gui/QtMessageBoxes.h"
#include "host/gui/SingleInstance.h"
#include "platform/posix/PrivateDir.h"
#include "platform/x11/X11Platform.h"

namespace {

int signalPipe[2] = {-1, -1};

void onTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

bool boxesOnStandardError() {
    const char* value = std::getenv("TESSARY_MESSAGE_BOXES");
    return value != nullptr && std::string(value) == "stderr";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tes;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(fromUtf8(argv[i]));

    // A second copy only brings the running one to the front.
    host::SingleInstance instance(platform::posix::runtimeDirectory());
    switch (instance.acquire()) {
        case host::SingleInstance::Outcome::OtherRunning: return 0;
        case host::SingleInstance::Outcome::Failed:
            host::showStartupMessage("Tessary initialization failed: cannot create the private runtime folder", false);
            return 1;
        case host::SingleInstance::Outcome::First: break;
    }

    // The desktop: an X11 display with the RECORD and XTEST extensions.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        host::showStartupMessage("This version requires an X11 display (DISPLAY is not set)", false);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication::setApplicationName("Tessary");  // WM_CLASS class "Tessary"
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication app(argc, argv);
    const bool stderrBoxes = boxesOnStandardError();

    std::string error;
    auto x11 = platform::x11::X11Platform::create(&error);
    if (!x11) {
        host::showStartupMessage("Tessary initialization failed: " + fromUtf8(error), !stderrBoxes);
        return 1;
    }

    host::desktopOptionsT options;
    options.switches = parseCommandLine(arguments);
    options.boxesOnStandardError = stderrBoxes;
    host::DesktopHost desktop(std::move(x11), options);
    if (!desktop.start()) return 1;
    instance.listen([&desktop] { desktop.bringToFront(); });

    // SIGTERM and SIGINT close the main window as its close button does: the user's state is saved.
    std::unique_ptr<QSocketNotifier> terminate;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        terminate = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(terminate.get(), &QSocketNotifier::activated, [&desktop] {
            char byte = 0;
            [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], &byte, 1);
            desktop.requestClose();
        });
        struct sigaction action {};
        action.sa_handler = onTerminate;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
    }
    return desktop.run();
}
