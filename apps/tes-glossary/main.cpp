// tes-glossary: checks, lists and rewrites glossary files (.xglo) from scripts.
//
//   tes-glossary check FILE      load with every line checked, print what is wrong and the counts
//   tes-glossary dump FILE       print the entries in collection order: short form, tab, long form
//   tes-glossary rewrite IN OUT  load IN and save it as OUT, as the program saves glossaries
//
// Relative include paths are taken from the user folder, by default the folder of FILE or IN
// (--user-folder DIR sets another). Text goes out as UTF-8. The exit status is 0 when no error was
// met, 1 when one was, 2 for a wrong command line.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileList.h"
#include "base/Text.h"
#include "glossary/GlossaryIO.h"
#include "glossary/GlossaryParse_xglo.h"

namespace {

using namespace tes;

// Program text to UTF-8 for the terminal, with Windows line ends made Unix ones.
std::string terminalText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out.push_back(text[i]);
    }
    return toUtf8(out);
}

// Line breaks written as the glossary file writes them, so that every entry stays on one line.
std::string escapeLineBreaks(std::string_view utf8) {
    std::string out;
    for (const char c : utf8) {
        if (c == '\r')
            out.append("&#xD;");
        else if (c == '\n')
            out.append("&#xA;");
        else
            out.push_back(c);
    }
    return out;
}

// Prints every message; answers questions as the command needs.
class consolePrompt : public glossaryPromptT {
public:
    consolePrompt(std::FILE* out, bool skipBadLines) : out_(out), skipBadLines_(skipBadLines) {}

    void showError(const glossaryMessageT& message) override { print(message); }
    bool askYesNo(const glossaryMessageT& message) override {
        print(message);
        return skipBadLines_;
    }
    int errors() const { return errors_; }

private:
    void print(const glossaryMessageT& message) {
        ++errors_;
        std::fprintf(out_, "%s\n%s\n\n", terminalText(message.caption).c_str(), terminalText(message.text).c_str());
    }

    std::FILE* out_;
    bool skipBadLines_;
    int errors_ = 0;
};

int usage() {
    std::fputs("usage: tes-glossary check FILE\n"
               "       tes-glossary dump FILE\n"
               "       tes-glossary rewrite IN OUT\n"
               "options: --user-folder DIR   folder of relative include paths (default: the file's folder)\n",
               stderr);
    return 2;
}

std::string folderOf(const std::string& fileName) {
    const auto slash = fileName.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : fileName.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string userFolder;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--user-folder") {
            if (i + 1 >= argc) return usage();
            userFolder = normalizePath(fromUtf8(argv[++i]));
        } else {
            args.push_back(fromUtf8(arg));
        }
    }
    if (args.empty()) return usage();
    const std::string& command = args[0];
    const bool check = command == "check";
    const bool dump = command == "dump";
    const bool rewrite = command == "rewrite";
    if (!((check || dump) && args.size() == 2) && !(rewrite && args.size() == 3)) return usage();

    glossaryT glossary(args[1]);
    // check lists every problem on the standard output; the others report on the standard error,
    // and rewrite never writes a copy that lost lines.
    consolePrompt prompt(check ? stdout : stderr, !rewrite);
    glossaryContextT context;
    context.userFolder = userFolder.empty() ? folderOf(glossary.fileName) : userFolder;
    context.prompt = &prompt;
    context.checkEveryLine = check;

    if (!loadGlossary(glossary, context)) return 1;

    if (check) {
        std::printf("%d entries, %d words, %d phrases\n", glossary.entryCount(), glossary.wordCount(),
                    glossary.phraseCount());
    } else if (dump) {
        std::string out;
        for (const pairT* p : glossary.pairs.items()) {
            out += escapeLineBreaks(toUtf8(p->shortView()));
            out += '\t';
            out += escapeLineBreaks(toUtf8(p->longView()));
            out += '\n';
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
    } else {
        glossary.rename(args[2]);
        // The copy keeps the timestamp, so that rewriting a file this program saved changes nothing.
        if (const saveResultT saved = saveGlossary(glossary, context, {.keepTimestamp = true}); !saved) {
            std::fprintf(stderr, "%s\n", terminalText(saved.error).c_str());
            return 1;
        }
    }
    return prompt.errors() == 0 ? 0 : 1;
}
