// tes-sim: the typing engine and the producer on a simulated desktop, for trying and debugging
// expansions without a display. It types a long form into a simulated text client, runs every
// production to its end and prints the client's text.
//
//   tes-sim [--user DIR] [--glossary FILE]... [--layout us|us-intl|de] [--app EXE[:CLASS]] [--now MOMENT]
//           [--answer ok|cancel [--field NAME=TEXT]...]... [--show] [--window] TYPED
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Text.h"
#include "host/core/SimHost.h"

namespace {

// Printed on standard output with status 0 for --help, and on standard error after the error line,
// with status 2, for a bad command line.
constexpr std::string_view kUsage =
    "usage: tes-sim [--user DIR] [--glossary FILE]... [--layout us|us-intl|de] [--app EXE[:CLASS]]\n"
    "               [--now \"YYYY-MM-DD HH:MM:SS\"] [--answer ok|cancel [--field NAME=TEXT]...]...\n"
    "               [--show] [--window] TYPED\n"
    "\n"
    "Types TYPED into a simulated text client of application EXE (default gedit:Gedit) and prints the\n"
    "client's text. TYPED is a long form: text is typed as keys of the layout, key tokens such as\n"
    "{Enter}, {Ctrl v} or {Left 3} as those keys, {Wait}ms{/Wait} lets time pass.\n"
    "  --user DIR       the user folder (default: a fresh copy of the shipped data, removed afterwards)\n"
    "  --glossary FILE  opens the glossary into the active list; the first one given becomes current\n"
    "  --layout NAME    the client's keyboard layout (default us)\n"
    "  --app EXE[:CLASS] the client's program and window class\n"
    "  --now MOMENT     the local date and time date tokens print (default: the clock's); dates are\n"
    "                   formatted in the LC_TIME locale of the environment\n"
    "  --answer ok|cancel answers the next dialog a long form opens (each is written to standard\n"
    "                   error as it opens; a dialog without an answer is cancelled)\n"
    "  --field NAME=TEXT types TEXT into the field NAME of the form the last --answer answers (a\n"
    "                   field not named keeps its initial value)\n"
    "  --show           prints the word and phrase lists after each key\n"
    "  --window         prints the client window's state and place after its text\n"
    "Long forms run every command. Launched programs are not run: one starts when it exists on\n"
    "this machine and ends a second later (simulated time); keys typed after a launch that waits\n"
    "reach the program while it waits ({Escape} ends the wait and the expansion).\n";

// What parseArguments fills: the host options, the two print switches, --help, and the text to
// type, an optional so that an empty text given as an argument still counts as given.
struct argumentsT {
    tes::host::simHostOptionsT options;
    bool show = false;
    bool window = false;
    bool help = false;
    std::optional<std::string> typed;
};

// Reads the arguments; false with a message for a bad one.
bool parseArguments(int argc, char** argv, argumentsT& args, std::string& error) {
    std::vector<std::string> list(argv + 1, argv + argc);
    bool optionsEnded = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string arg = list[i];
        // An argument not starting with two dashes is the text to type, so "" and "-x" are texts
        // too; after "--" every argument is, even "--show".
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            if (args.typed) {
                error = "more than one text to type: " + arg;
                return false;
            }
            args.typed = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::optional<std::string> inlineValue;
        // A value may follow the option after the first '=': "--field=a=b" leaves the option
        // "--field" with the value "a=b".
        if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg.resize(eq);
        }
        // Takes the inline value if there is one; otherwise consumes the next argument by
        // advancing i, whatever it looks like, so "--user --show" sets the user folder to
        // "--show".
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= list.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = list[++i];
            return true;
        };
        if (arg == "--help") {
            args.help = true;
        } else if (arg == "--show") {
            args.show = true;
        } else if (arg == "--window") {
            args.window = true;
        } else if (arg == "--answer") {
            std::string answer;
            if (!value(answer)) return false;
            if (!tes::host::isDialogAnswer(answer)) {
                error = "--answer needs ok or cancel, not " + answer;
                return false;
            }
            // Each --answer appends a new answer with no fields; later --field options fill that
            // one.
            args.options.answers.push_back({answer, {}});
        } else if (arg == "--field") {
            std::string field;
            if (!value(field)) return false;
            const std::size_t eq = field.find('=');
            // A field needs an earlier --answer, an '=' and a name before it: "=x" and "name" are
            // both refused, while "name=" sets an empty text.
            if (args.options.answers.empty() || eq == std::string::npos || eq == 0) {
                error = "--field needs NAME=TEXT after an --answer, not " + field;
                return false;
            }
            args.options.answers.back().fields.emplace_back(field.substr(0, eq), field.substr(eq + 1));
        } else if (arg == "--user") {
            if (!value(args.options.userFolder)) return false;
        } else if (arg == "--glossary") {
            std::string file;
            if (!value(file)) return false;
            args.options.glossaries.push_back(file);
        } else if (arg == "--layout") {
            if (!value(args.options.layout)) return false;
            if (!tes::host::isSimLayout(args.options.layout)) {
                error = "unknown layout " + args.options.layout + " (us, us-intl or de)";
                return false;
            }
        } else if (arg == "--now") {
            std::string moment;
            if (!value(moment)) return false;
            args.options.now = tes::dates::parseLocalTime(moment);
            if (!args.options.now) {
                error = "--now needs \"YYYY-MM-DD HH:MM:SS\", not " + moment;
                return false;
            }
        } else if (arg == "--app") {
            std::string app;
            if (!value(app)) return false;
            const std::size_t slash = app.rfind('/');
            // The colon is looked for only after the last slash, so a colon inside a folder name
            // stays in the program path: "/opt/a:b/ed:Ed" gives program "/opt/a:b/ed" and class
            // "Ed"; without a colon the class is the program name.
            const std::size_t colon = app.find(':', slash == std::string::npos ? 0 : slash);
            args.options.executable = app.substr(0, colon);
            args.options.className = colon == std::string::npos ? args.options.executable : app.substr(colon + 1);
            // Refuses an empty value or one starting with a colon, which leaves no program name.
            if (args.options.executable.empty()) {
                error = "--app needs a program name";
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Text is required unless --help was given; --help is then handled in main before the host
    // starts.
    if (!args.help && !args.typed) {
        error = "nothing to type";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    argumentsT args;
    std::string error;
    // Exit statuses: 2 for a bad command line, 1 when the host cannot start, typing fails or
    // standard output cannot be written, 0 otherwise.
    if (!parseArguments(argc, argv, args, error)) {
        std::cerr << "tes-sim: " << error << "\n" << kUsage;
        return 2;
    }
    if (args.help) {
        std::cout << kUsage;
        return 0;
    }
    // Messages go to standard error, keeping standard output for the client's text and the lists.
    args.options.messageEcho = &std::cerr;
    tes::host::SimHost host(args.options);
    if (!host.start(error)) {
        std::cerr << "tes-sim: " << error << "\n";
        return 1;
    }
    // An empty callback unless --show, in which case the word and phrase lists are printed after
    // each key, labelled with that key.
    tes::host::SimHost::afterKeyT afterKey;
    if (args.show) {
        afterKey = [&host](const std::string& key) {
            std::cout << "after \"" << key << "\":\n" << host.listsText();
        };
    }
    // The argument is UTF-8 and is converted to program text before it is typed.
    if (!host.type(tes::fromUtf8(*args.typed), afterKey, error)) {
        std::cerr << "tes-sim: " << error << "\n";
        return 1;
    }
    // The text is read only after settle, so work still running when the last key was typed is
    // included.
    host.settle();
    std::cout << host.clientText();
    if (args.window) {
        const tes::platform::Windows& windows = host.desktop().platform().windows;
        const tes::platform::WindowId top = host.client().top;
        const char* state = "normal";
        // Maps the show state to its word; Normal keeps the default.
        switch (windows.showState(top)) {
            case tes::platform::ShowState::Minimized: state = "minimized"; break;
            case tes::platform::ShowState::Maximized: state = "maximized"; break;
            case tes::platform::ShowState::Normal: break;
        }
        std::cout << "\nwindow: " << state;
        // The place is printed only when the platform gives a rectangle, as left,top followed by
        // width x height, such as " 10,20 800x600".
        if (const auto rect = windows.windowRect(top))
            std::cout << " " << rect->left << "," << rect->top << " " << rect->width() << "x" << rect->height();
        std::cout << "\n";
    }
    // Flushing first makes a failed write show in the stream state, which then sets the exit
    // status.
    std::cout.flush();
    return std::cout ? 0 : 1;
}
