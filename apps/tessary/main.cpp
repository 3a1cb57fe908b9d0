// tessary: the typing assistant on the X11 desktop.
//
//   tessary [/user=FOLDER] [/settings=FOLDER] [/ini=FILE] [/admin]
//   tessary --help | --version
//
// TESSARY_MESSAGE_BOXES=stderr writes message boxes to standard error instead of showing them
// (unattended runs and the desktop tests). TESSARY_KEY_TRACE=FILE logs every key seen, sent and
// taken back, with times (for reports of a lost, doubled or reordered key).
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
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

bool displaySet() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// Whether an X server answers at $DISPLAY: without one, Qt would end the program with an abort.
bool displayReachable() {
    if (!displaySet()) return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

// A save killed in mid-write leaves its temporary file beside the file it was saving; nothing will
// finish it, so the folders the program writes into are cleared of such files once it runs.
void removeAbandonedTemporaries() {
    const tes::tessaryConfigT& config = tes::activeConfig();
    const std::filesystem::path settingsFile(tes::toUtf8(config.mainSettingsFile));
    tes::removeStaleTemporaries(config.userFolder);
    tes::removeStaleTemporaries(config.glossaryFolder, 2);
    tes::removeStaleTemporaries(config.settingsFolder);
    tes::removeStaleTemporaries(config.configsFolder);
    tes::removeStaleTemporaries(tes::fromUtf8(settingsFile.parent_path().string()));
    tes::removeStaleTemporaries(tes::fromUtf8(tes::platform::posix::configDirectory().string()));
}

constexpr const char* usage =
    "Usage: tessary [/user=FOLDER] [/settings=FOLDER] [/ini=FILE] [/admin]\n"
    "       tessary --help | --version\n"
    "\n"
    "Tessary, a typing assistant: while you type in any application it shows word and phrase\n"
    "suggestions from your glossaries and replaces short forms with their long forms.\n"
    "\n"
    "  /user=FOLDER      the user folder (glossaries, settings); default ~/Documents/TessaryWNP for an\n"
    "                    installed program, the parent of the program's folder in a build tree\n"
    "  /settings=FOLDER  the settings folder; the user folder is its parent (unless /user= is given)\n"
    "  /ini=FILE         the main settings file (default: Tessary.ini in the settings folder)\n"
    "  /admin            adds \"Load ini Config...\" and \"Save ini Config...\" to the system menu\n"
    "  --help            prints this text\n"
    "  --version         prints the version\n"
    "\n"
    "Environment: TESSARY_KEY_TRACE=FILE logs every key seen, sent and taken back (for reports);\n"
    "TESSARY_MESSAGE_BOXES=stderr writes message boxes to standard error instead of showing them.\n";

// A failure before the application object exists: a line on standard error, and a box when there is
// a display to show it on (a program started from the desktop's menu has no terminal).
int startupFailure(int& argc, char** argv, const std::string& text) {
    const bool box = !boxesOnStandardError() && displayReachable();
    tes::host::showStartupMessage(text, false);
    if (box) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        QApplication app(argc, argv);
        tes::host::QtMessageBoxes().show("Tessary Startup", text, tes::MessageIcon::Error);
    }
    return 1;
}

std::string privateFolderFailure(const std::filesystem::path& folder, const std::string& why, const char* holds) {
    return "Tessary initialization failed: the private runtime folder cannot be used\r\n\r\n        " +
           tes::fromUtf8(folder.string()) + "\r\n\r\n" + tes::fromUtf8(why) + "\r\n\r\n" + holds +
           " and must be a folder of yours that only you can open.";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tes;
    // A write to a connection whose peer has gone (the X server at the end of the session, an API
    // caller) fails with EPIPE and is handled there; the signal would end the program first.
    ::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(fromUtf8(argv[i]));
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (argument == "--version") {
            std::printf("tessary %s\n", TES_VERSION);
            return 0;
        }
    }

    // A second copy for the same user and display only brings the running one to the front.
    host::SingleInstance instance(platform::posix::instanceDirectory());
    switch (instance.acquire()) {
        case host::SingleInstance::Outcome::OtherRunning: return 0;
        case host::SingleInstance::Outcome::Failed:
            return startupFailure(argc, argv, privateFolderFailure(instance.folder(), instance.failure(),
                                                                  "It holds the program's lock and shared memory"));
        case host::SingleInstance::Outcome::First: break;
    }
    // The sockets of the client API and of the trace live in the runtime folder the session names.
    const std::filesystem::path runtimeFolder = platform::posix::runtimeDirectory();
    if (std::string why; !platform::posix::ensurePrivateDirectory(runtimeFolder, &why))
        return startupFailure(argc, argv, privateFolderFailure(runtimeFolder, why,
                                                               "It holds the program's sockets (under "
                                                               "$XDG_RUNTIME_DIR, else /tmp)"));

    // The desktop: an X11 display with the RECORD and XTEST extensions.
    if (!displaySet()) {
        host::showStartupMessage("This version requires an X11 display (DISPLAY is not set)", false);
        return 1;
    }
    if (!displayReachable()) {
        host::showStartupMessage("This version requires an X11 display (no X server answers at DISPLAY " +
                                     fromUtf8(std::getenv("DISPLAY")) + ")",
                                 false);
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
    removeAbandonedTemporaries();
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
