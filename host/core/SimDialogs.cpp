/*
 * Answers the program's dialogs and forms from a prepared list, and decides whether a simulated
 * launch starts. Dialogs and forms take answers from one list, in the order they open, through
 * nextAnswer. A missing answer, or anything other than "ok", counts as Cancel. showForm starts
 * from each input's initial value, puts in the named fields on OK, echoes the form with passwords
 * hidden, and empties the values on Cancel. simulatedLaunch only looks for an executable regular
 * file, by path or on PATH; it never runs the program.
 */
#include "host/core/SimDialogs.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "base/Text.h"

namespace tes::host {

namespace {

// Lowers ASCII letters only; every other byte, including UTF-8 sequences, passes through, so "OK",
// "Ok" and "ok" all compare equal to "ok".
std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// An enum value outside these cases falls through to the generic "dialog".
const char* dialogName(commands::dialogT dialog) {
    switch (dialog) {
        case commands::dialogT::AddEntry: return "Add Glossary Entry";
        case commands::dialogT::EditEntry: return "Edit Glossary Entry";
        case commands::dialogT::DeleteEntry: return "Delete Glossary Entry";
        case commands::dialogT::EnrichGlossary: return "Enrich Glossary";
        case commands::dialogT::ViewGlossary: return "Glossary Viewer";
    }
    return "dialog";
}

// Both must hold: a directory with the execute bit does not count. Filesystem errors go into ec
// instead of throwing, and then the answer is false.
bool executable(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool isDialogAnswer(std::string_view answer) {
    const std::string a = lowered(answer);
    return a == "ok" || a == "cancel";
}

// opened_ counts every call, including calls after the list is spent, so dialogsOpened can exceed
// the number of answers; next_ stops at the end.
const simAnswerT* AnsweringWindows::nextAnswer() {
    ++opened_;
    return next_ < answers_.size() ? &answers_[next_++] : nullptr;
}

commands::formAnswerT AnsweringWindows::showForm(const formT& form, std::optional<platform::Rect>) {
    const simAnswerT* given = nextAnswer();
    const bool ok = given != nullptr && lowered(given->answer) == "ok";
    commands::formAnswerT answer{ok ? commands::dialogAnswerT::Ok : commands::dialogAnswerT::Cancel, {}};
    // Values start as every input's initial value in form order, so values[i] stays paired with
    // inputs[i].
    for (const inputElementT& input : form.inputs) answer.values.push_back(input.value);
    // A given name overwrites every input with that name and is ignored when no input matches; a
    // name given twice ends with its later value.
    if (ok) {
        // Typed into the field: its type keeps what it accepts.
        for (const auto& [name, typed] : given->fields)
            for (std::size_t i = 0; i < form.inputs.size(); ++i)
                if (form.inputs[i].name == name) answer.values[i] = typedIntoField(form.inputs[i].type, fromUtf8(typed));
    }
    // The echo is written before a cancelled form loses its values, so it still shows what the
    // fields held.
    if (echo_ != nullptr) {
        *echo_ << "Form " << toUtf8(form.title) << ":";
        for (std::size_t i = 0; i < form.inputs.size(); ++i) {
            const inputElementT& input = form.inputs[i];
            *echo_ << (i == 0 ? " " : ", ") << input.name << "="
                   << (input.type == inputTypeT::Password ? std::string("(hidden)") : toUtf8(answer.values[i]));
        }
        *echo_ << " -> " << (ok ? "OK" : "Cancel") << "\n";
    }
    // A cancelled form answers with no values at all, not with the initial ones.
    if (!ok) answer.values.clear();
    return answer;
}

// Takes an answer from the same list as showForm, so dialogs and forms share one running order.
commands::dialogAnswerT AnsweringWindows::openDialog(const commands::dialogRequestT& request) {
    const simAnswerT* given = nextAnswer();
    const bool ok = given != nullptr && lowered(given->answer) == "ok";
    if (echo_ != nullptr) {
        *echo_ << dialogName(request.dialog) << ": " << toUtf8(request.entry.glossaryPath);
        if (!request.entry.shortForm.empty()) *echo_ << " [" << toUtf8(request.entry.shortForm) << "]";
        if (!request.entry.longForm.empty()) *echo_ << " \"" << toUtf8(request.entry.longForm) << "\"";
        *echo_ << " -> " << (ok ? "OK" : "Cancel") << "\n";
    }
    return ok ? commands::dialogAnswerT::Ok : commands::dialogAnswerT::Cancel;
}

platform::sim::SimLaunch simulatedLaunch(const platform::LaunchRequest& request) {
    platform::sim::SimLaunch launch{false, kSimProgramRunTime, 0};
    const std::string& program = request.program;
    if (program.empty()) return launch;
    // A name with a slash is taken as a path, absolute or relative to the current directory, and
    // is never searched on PATH.
    if (program.find('/') != std::string::npos) {
        launch.starts = executable(program);
        return launch;
    }
    const char* path = std::getenv("PATH");
    // When PATH is unset, /usr/bin and then /bin are searched.
    std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
    // The search stops at the first match. For PATH "/a::/b" it tries "/a", skips the empty
    // segment and then tries "/b".
    while (!launch.starts && !dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        if (!dir.empty()) launch.starts = executable(std::filesystem::path(dir) / program);
        // On the last segment there is no colon, so dirs becomes empty and the loop ends.
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
    return launch;
}

}  // namespace tes::host
