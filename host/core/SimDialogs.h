#pragma once
// What the simulated desktop puts in place of the program's windows for tes-sim and the scenario
// tests: dialogs and forms answered from a list given in advance ("ok" or "cancel"; none left:
// cancel; a form's fields typed into by name), each written to the echo as it opens; and programs that start only when they exist on this machine,
// without running, each ending a second (virtual) after it started.
#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/HostWindows.h"
#include "platform/sim/SimDesktop.h"

namespace tes::host {

// An answer tes-sim understands (compared without case).
bool isDialogAnswer(std::string_view answer);

// The answer to one dialog: "ok" or "cancel", and for a form what is typed into its fields (UTF-8,
// by the field's variable name; a field not named keeps its initial value).
struct simAnswerT {
    std::string answer;
    std::vector<std::pair<std::string, std::string>> fields;
};

class AnsweringWindows final : public HostWindows {
public:
    AnsweringWindows(std::vector<simAnswerT> answers, std::ostream* echo) : answers_(std::move(answers)), echo_(echo) {}
    commands::dialogAnswerT openDialog(const commands::dialogRequestT& request) override;
    commands::formAnswerT showForm(const formT& form, std::optional<platform::Rect> clientWindow) override;
    std::size_t dialogsOpened() const { return opened_; }

private:
    // The next answer (none left: cancel), counted as a dialog opened.
    const simAnswerT* nextAnswer();

    std::vector<simAnswerT> answers_;
    std::ostream* echo_;
    std::size_t next_ = 0;
    std::size_t opened_ = 0;
};

inline constexpr std::chrono::milliseconds kSimProgramRunTime{1000};

// How a launch behaves on the simulated desktop: it starts when the program exists here (an
// executable path, or a name found on PATH).
platform::sim::SimLaunch simulatedLaunch(const platform::LaunchRequest& request);

}  // namespace tes::host
