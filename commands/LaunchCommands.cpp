/*
 * Turns a launch command into a plan in planLaunch, then LaunchCommands::run hands that plan to
 * the process service. planLaunch reads the arguments and resolves the name against the user
 * folder. It then picks one of five routes: a desktop shortcut, the opener, a bare program name, a
 * document, or an executable with its command line split into words. After a successful start, run
 * either pushes a wait step carrying the process id or hands the process to the host to settle.
 */
#include "commands/LaunchCommands.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "base/Text.h"
#include "commands/DesktopEntry.h"
#include "commands/ResolvedFile.h"
#include "commands/ShellWords.h"
#include "production/KeyArgs.h"
#include "production/KeyDef.h"

namespace tes::commands {

namespace fs = std::filesystem;

namespace {

// A name handed to the opener is never read as one of its options.
std::string openerArgument(std::string name) {
    // For example, "-x" becomes "./-x".
    if (!name.empty() && name.front() == '-') return "./" + name;
    return name;
}

platform::LaunchRequest opener(std::string target) {
    return platform::LaunchRequest{std::string(kOpener), {openerArgument(std::move(target))}, {}};
}

// A shortcut replaced by what it starts.
platform::LaunchRequest fromShortcut(const shortcutT& shortcut) {
    if (!shortcut.url.empty()) return opener(shortcut.url);
    return platform::LaunchRequest{shortcut.program, shortcut.arguments, shortcut.workingDirectory};
}

// A program here is a regular file this process may execute. Any error while reading its status
// counts as not a program.
bool isProgramFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<launchPlanT> planLaunch(std::uint8_t subKind, std::string_view content, std::string_view userFolder,
                                      std::string& failure) {
    launchPlanT plan;
    const bool program =
        subKind == subkind::Launch || subKind == subkind::LaunchWait || subKind == subkind::LaunchExe;
    std::string name;
    std::string commandLine;
    if (program) {
        const keyDefT* command = findKeyName("Launch");
        // Program subkinds read their arguments through the Launch key definition when it exists,
        // and parse them plainly otherwise. LaunchWait waits whatever waitForTermination says.
        const keyArgsT args = command != nullptr ? commandArguments(*command, content) : keyArgsT::parse(content);
        name = args.getText("filename");
        commandLine = args.getText("commandLine");
        plan.wait = subKind == subkind::LaunchWait || args.getBool("waitForTermination", false);
    } else {
        const keyArgsT args = keyArgsT::parse(content);
        // LaunchFolder reads foldername and LaunchUrl reads url; every other non-program subkind
        // reads filename.
        const char* key = subKind == subkind::LaunchFolder ? "foldername" : subKind == subkind::LaunchUrl ? "url" : "filename";
        // A bare content is the name itself.
        name = args.empty() ? std::string(content) : args.getText(key);
    }
    plan.shownName = name;

    // A URL is never resolved as a file, so it reaches the opener exactly as written.
    const std::optional<std::string> resolved =
        subKind == subkind::LaunchUrl ? std::nullopt : resolveFileName(userFolder, name);
    // A desktop entry that cannot be read fails the launch; it is not opened as a plain file.
    if (resolved && isDesktopEntryName(*resolved)) {
        if (const std::optional<shortcutT> shortcut = readDesktopEntry(toUtf8(*resolved))) {
            plan.request = fromShortcut(*shortcut);
            return plan;
        }
        failure = std::string(kCannotLaunch) + name;
        return std::nullopt;
    }
    // Non-program subkinds give the opener the name as written, not its resolved form.
    if (!program) {
        plan.request = opener(toUtf8(name));
        return plan;
    }
    if (!resolved) {
        // Not under the user folder: the name as written (a program found through the search path),
        // without its command line.
        plan.request = platform::LaunchRequest{toUtf8(name), {}, {}};
        return plan;
    }
    const fs::path file(toUtf8(*resolved));
    if (!isProgramFile(file)) {
        // A document: opened by the program the desktop associates with it.
        plan.request = opener(file.string());
        return plan;
    }
    // Only an executable file gets its command line split. For example, `a "b c"` gives the two
    // words a and b c.
    const std::optional<std::vector<std::string>> words = splitShellWords(toUtf8(commandLine));
    if (!words) {
        failure = std::string(kCannotLaunch) + name + " (a quote of its command line is not closed)";
        return std::nullopt;
    }
    // The program starts in its own folder.
    plan.request = platform::LaunchRequest{file.string(), *words, file.parent_path().string()};
    return plan;
}

commandResultT LaunchCommands::run(std::uint8_t subKind, const std::string& content, ProductionSteps& steps) {
    std::string failure;
    const std::optional<launchPlanT> plan = planLaunch(subKind, content, host_.userFolder(), failure);
    if (!plan) return steps.report(failure);
    const std::optional<platform::ProcessId> process = processes_.launch(plan->request);
    // Reported, and never waited for.
    if (!process) return steps.report(std::string(kCannotLaunch) + plan->shownName);
    // The wait step carries the process id as decimal text.
    if (plan->wait)
        steps.pushStep(WAIT_FOR_PROCESS_TERMINATION_KEY, 0, std::to_string(*process));
    else
        host_.settleLaunchedProcess(*process);
    return commandResultT::Continue;
}

}  // namespace tes::commands
