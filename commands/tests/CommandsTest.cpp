/*
 * Tests the command modules against a simulated desktop and two fakes. FakeHost records each call
 * the commands make on the host and returns the answers a test sets, and FakeSteps records pushed
 * steps and reported failures. The fixture parses a long-form token with the production parser and
 * hands its kind, subkind and content to CommandModules, as the producer does. Each test works in
 * a temporary folder per process that serves as the host's user folder and is removed afterwards.
 * Glossaries, launching, windows, table moves, entry dialogs and forms are covered in turn.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "base/Text.h"
#include "commands/Commands.h"
#include "platform/sim/SimDesktop.h"
#include "production/KeyDef.h"
#include "production/KeyArgs.h"
#include "production/KeyParse.h"

namespace tes::commands {
namespace {

namespace fs = std::filesystem;

// The host as the commands see it: two active glossaries, a highlighted row and answers to dialogs.
class FakeHost final : public CommandHost {
public:
    // Set by the fixture to its temporary folder, so relative file names resolve there.
    std::string folder;
    // Two active glossaries; ActivateGlossaryAtIndex counts from 1, so "1" and "2" select index 0
    // and 1.
    std::vector<activeGlossaryT> active{{"/g/one.xglo", "one"}, {"/g/two.xglo", "two"}};
    std::vector<std::size_t> madeCurrent;
    std::vector<std::string> loaded;
    std::vector<tableMoveT> moves;
    std::vector<programModeT> toggles;
    std::vector<mainWindowActionT> mainActions;
    std::optional<entryRefT> highlighted;
    std::vector<dialogRequestT> dialogs;
    // Every dialog reports Unavailable until a test sets another answer, as the snippet test does
    // with Ok.
    dialogAnswerT answer = dialogAnswerT::Unavailable;
    std::vector<formT> forms;
    formAnswerT formAnswer;
    std::vector<std::string> variablesSet;  // "file|name=value"
    std::vector<std::string> held;          // "name=value"
    std::string refusedName;                // setVariable fails for it
    int resumed = 0;
    std::vector<platform::ProcessId> settled;  // launches waited for until they take input

    std::string userFolder() const override { return folder; }
    std::vector<activeGlossaryT> activeGlossaries() const override { return active; }
    // Always the first glossary, so an entry added through the dialog is aimed at /g/one.xglo.
    std::optional<std::size_t> currentGlossary() const override { return 0; }
    bool makeGlossaryCurrent(std::size_t index) override {
        madeCurrent.push_back(index);
        return true;
    }
    bool loadGlossary(const std::string& path) override {
        loaded.push_back(path);
        return true;
    }
    void moveInTables(tableMoveT move) override { moves.push_back(move); }
    bool toggle(programModeT mode) override {
        toggles.push_back(mode);
        return true;
    }
    void mainWindow(mainWindowActionT action) override { mainActions.push_back(action); }
    void settleLaunchedProcess(platform::ProcessId process) override { settled.push_back(process); }
    std::optional<entryRefT> highlightedEntry() const override { return highlighted; }
    std::optional<entryRefT> findSnippet(const std::string& name) const override {
        if (name != "sig") return std::nullopt;
        // Only "sig" is known; its long form is what the edit dialog test expects to reach the
        // host.
        return entryRefT{"/g/#Snippets.xglo", "sig", "Best regards", "", rowKindT::Plain, 0, 0};
    }
    dialogAnswerT openDialog(const dialogRequestT& request) override {
        dialogs.push_back(request);
        return answer;
    }
    formAnswerT showForm(const formT& form) override {
        forms.push_back(form);
        return formAnswer;
    }
    std::optional<std::string> setVariable(const std::string& file, const std::string& name,
                                           const std::string& value) override {
        // A returned message refuses the name, and the form test expects that message as the only
        // failure.
        if (name == refusedName) return "Invalid variable name: " + name;
        variablesSet.push_back(file + "|" + name + "=" + value);
        return std::nullopt;
    }
    void holdPrivateVariable(const std::string& name, const std::string& value) override {
        held.push_back(name + "=" + value);
    }
    // Counted, so tests can tell whether a dialog or form went on with the expansion.
    void resume() override { ++resumed; }
};

// The running production as a command step sees it.
class FakeSteps final : public ProductionSteps {
public:
    struct pushedT {
        std::uint8_t kind;
        std::optional<std::string> text;
    };
    std::vector<pushedT> pushed;
    std::vector<std::string> failures;
    clientDeliveryT delivery;
    producerSettingsT config;

    // Records the kind and the text only; the subkind is not kept.
    void pushStep(std::uint8_t kind, std::uint8_t, std::optional<std::string> text) override {
        pushed.push_back({kind, std::move(text)});
    }
    void postNextStep() override {}
    void appendCodePoint(char32_t) override {}
    // No real pause happens: the step is reported as Scheduled at once.
    commandResultT pause(std::chrono::milliseconds) override { return commandResultT::Scheduled; }
    // fail ends the production while report only ends the command; both write to the same list, so
    // tests tell them apart by the result run returns.
    commandResultT fail(std::string_view message) override {
        failures.emplace_back(message);
        return commandResultT::Ended;
    }
    // Only the command ends: the production goes on.
    commandResultT report(std::string_view message) override {
        failures.emplace_back(message);
        return commandResultT::Continue;
    }
    // Read by the client window commands; a test sets delivery.topWindow to the simulated client's
    // window.
    clientDeliveryT client() const override { return delivery; }
    producerSettingsT settings() const override { return config; }
};

class CommandsTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so desk_ and host_ exist before modules_ takes
    // references to them.
    CommandsTest() : modules_(desk_.platform(), host_) {
        // The process id keeps test runs that happen at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / ("tes-commands-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        host_.folder = folder_.string();
    }
    ~CommandsTest() override { fs::remove_all(folder_); }

    // Runs one command token of a long form, as the producer hands it over.
    commandResultT run(std::string_view token) {
        parserT parser;
        parser.setText(std::string(token));
        const std::optional<keySequenceT> t = parser.next();
        // A token that does not parse as a command, or parses as plain text, fails the test
        // instead of running.
        if (!t || t->items.empty() || t->kind() == TEXT_KEY) {
            ADD_FAILURE() << "not a command: " << token;
            return commandResultT::Continue;
        }
        const keyDefT& item = t->first();
        std::optional<std::string> content;
        // Content is passed only to commands that take it; others, such as {MaximizeClient}, get
        // nullopt.
        if (item.takesContent) content = std::string(t->content());
        return modules_.run(item.kind, item.subKind, content, steps_);
    }
    fs::path file(const std::string& name, const std::string& text, bool executable = false) {
        const fs::path path = folder_ / name;
        std::ofstream(path) << text;
        // owner_all gives the owner read, write and execute, so the file can be launched as a
        // program.
        if (executable) fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    platform::sim::SimDesktop desk_;
    FakeHost host_;
    FakeSteps steps_;
    CommandModules modules_;
    fs::path folder_;
};

// ------------------------------------------------------------------------------------- glossaries

TEST_F(CommandsTest, ActivateGlossaryAtIndexTakesOnlyPositionsOfTheActiveList) {
    // Positions count from 1 over the active list; zero, past the end, negative, non-numeric and
    // overflowing text select nothing, and "$2" selects the second.
    const struct {
        const char* content;
        std::optional<std::size_t> index;
    } cases[] = {{"1", 0}, {"2", 1}, {"0", std::nullopt}, {"3", std::nullopt}, {"-1", std::nullopt},
                 {"two", std::nullopt}, {"$2", 1}, {"99999999999", std::nullopt}};
    for (const auto& c : cases) {
        host_.madeCurrent.clear();
        run(std::string("{ActivateGlossaryAtIndex}") + c.content + "{/ActivateGlossaryAtIndex}");
        if (c.index) {
            EXPECT_EQ(host_.madeCurrent, std::vector<std::size_t>{*c.index}) << c.content;
        } else {
            EXPECT_TRUE(host_.madeCurrent.empty()) << c.content;
        }
    }
    // Positions that select nothing are ignored without a report.
    EXPECT_TRUE(steps_.failures.empty());
}

TEST_F(CommandsTest, GlossariesAreFoundByFileOrShortName) {
    const fs::path two = file("two.xglo", "");
    // Only the second glossary's path names a real file, so "two.xglo" resolves to index 1.
    host_.active[1].path = two.string();
    run("{ActivateGlossary}two.xglo{/ActivateGlossary}");
    run("{ActivateGlossaryShortName}one{/ActivateGlossaryShortName}");
    run("{ActivateGlossaryShortName}nine{/ActivateGlossaryShortName}");
    // "nine" matches no short name and adds nothing, so the list holds only the two picks, in
    // order.
    EXPECT_EQ(host_.madeCurrent, (std::vector<std::size_t>{1, 0}));
    run("{LoadGlossary}two.xglo{/LoadGlossary}");
    // The bare name is resolved against the user folder and the full path reaches the host.
    EXPECT_EQ(host_.loaded, std::vector<std::string>{two.string()});
}

TEST_F(CommandsTest, AMissingGlossaryFileIsReported) {
    for (const char* token : {"{ActivateGlossary}no.xglo{/ActivateGlossary}", "{LoadGlossary}no.xglo{/LoadGlossary}",
                              "{ViewGlossary}no.xglo{/ViewGlossary}"}) {
        steps_.failures.clear();
        // Each missing file is reported with its name as written, and the production goes on.
        EXPECT_EQ(run(token), commandResultT::Continue) << token;
        EXPECT_EQ(steps_.failures, std::vector<std::string>{"Cannot find file: no.xglo"}) << token;
    }
    EXPECT_TRUE(host_.madeCurrent.empty());
    EXPECT_TRUE(host_.loaded.empty());
}

// ------------------------------------------------------------------------------------- launching

TEST_F(CommandsTest, LaunchPlansStartProgramsWithoutAShellAndOpenTheRestWithTheOpener) {
    // An executable script, a plain document and a desktop entry, all in the user folder.
    const fs::path tool = file("tool.sh", "#!/bin/sh\n", true);
    const fs::path doc = file("notes.txt", "x");
    file("term.desktop", "[Desktop Entry]\nType=Application\nExec=xterm -e 'vi x' %u\nPath=/var\n");
    const std::string dir = folder_.string();
    // Each case gives the program, arguments, working directory and wait flag expected. Arguments
    // are split with quotes honoured and shell characters kept literal. A bare program name gets
    // neither arguments nor a directory, and a document goes to xdg-open. A desktop entry supplies
    // its Exec and Path with %u dropped, a name starting with a dash gets "./" in front, and &amp;
    // in a URL is unescaped.
    const struct {
        std::uint8_t subKind;
        const char* content;
        std::string program;
        std::vector<std::string> arguments;
        std::string directory;
        bool wait;
    } cases[] = {
        {subkind::LaunchExe, "filename=\"tool.sh\" commandLine=\"-a 'b c' $HOME;id\"", tool.string(), {"-a", "b c", "$HOME;id"}, dir, false},
        {subkind::Launch, "tool.sh|x y", tool.string(), {"x", "y"}, dir, false},
        {subkind::LaunchWait, "filename=\"tool.sh\"", tool.string(), {}, dir, true},
        {subkind::Launch, "filename=\"tool.sh\" waitForTermination=\"yes\"", tool.string(), {}, dir, true},
        {subkind::LaunchExe, "filename=\"gedit\" commandLine=\"dropped\"", "gedit", {}, "", false},
        {subkind::LaunchExe, "filename=\"notes.txt\"", "xdg-open", {doc.string()}, "", false},
        {subkind::LaunchExe, "filename=\"term.desktop\"", "xterm", {"-e", "vi x"}, "/var", false},
        {subkind::LaunchFile, "filename=\"-rf\"", "xdg-open", {"./-rf"}, "", false},
        {subkind::LaunchFolder, "foldername=\"/tmp\"", "xdg-open", {"/tmp"}, "", false},
        {subkind::LaunchUrl, "url=\"https://example.org/?a=1&amp;b=2\"", "xdg-open", {"https://example.org/?a=1&b=2"}, "", false},
        {subkind::LaunchUrl, "https://example.org/", "xdg-open", {"https://example.org/"}, "", false},
    };
    for (const auto& c : cases) {
        std::string failure;
        const auto plan = planLaunch(c.subKind, c.content, host_.folder, failure);
        ASSERT_TRUE(plan.has_value()) << c.content << ": " << failure;
        EXPECT_EQ(plan->request.program, c.program) << c.content;
        EXPECT_EQ(plan->request.arguments, c.arguments) << c.content;
        EXPECT_EQ(plan->request.workingDirectory, c.directory) << c.content;
        EXPECT_EQ(plan->wait, c.wait) << c.content;
    }
    std::string failure;
    // An unclosed quote in the command line makes planning fail with a message naming the file.
    EXPECT_FALSE(planLaunch(subkind::LaunchExe, "filename=\"tool.sh\" commandLine=\"'open\"", host_.folder, failure));
    EXPECT_NE(failure.find("Cannot launch: tool.sh"), std::string::npos);
}

TEST_F(CommandsTest, AFailedLaunchIsReportedAndNeverWaitedFor) {
    // Every simulated launch fails.
    desk_.setLaunchHandler([](const platform::LaunchRequest&) { return platform::sim::SimLaunch{false, {}, 0}; });
    EXPECT_EQ(run("{LaunchWait}filename=\"nosuch\"{/LaunchWait}"), commandResultT::Continue);
    EXPECT_EQ(steps_.failures, std::vector<std::string>{"Cannot launch: nosuch"});
    // No wait step is pushed for a process that never started.
    EXPECT_TRUE(steps_.pushed.empty());
}

TEST_F(CommandsTest, LaunchWaitWaitsForTheProcessItStarted) {
    EXPECT_EQ(run("{LaunchWait}filename=\"gedit\"{/LaunchWait}"), commandResultT::Continue);
    ASSERT_EQ(desk_.launches().size(), 1u);
    ASSERT_EQ(steps_.pushed.size(), 1u);
    // The wait is a pushed step whose text is the process id in decimal, checked against the
    // running simulated process.
    EXPECT_EQ(steps_.pushed[0].kind, WAIT_FOR_PROCESS_TERMINATION_KEY);
    EXPECT_TRUE(desk_.isRunning(static_cast<platform::ProcessId>(std::stoul(*steps_.pushed[0].text))));
    EXPECT_TRUE(host_.settled.empty()) << "its end is waited for instead";
    // A plain Launch pushes no wait; instead the host is asked to settle the new process once.
    run("{Launch}filename=\"gedit\"{/Launch}");
    EXPECT_EQ(steps_.pushed.size(), 1u);  // no wait asked
    ASSERT_EQ(desk_.launches().size(), 2u);
    EXPECT_EQ(host_.settled.size(), 1u) << "the keys after it wait until the new program takes input";
}

// ------------------------------------------------------------------------------------- windows

TEST_F(CommandsTest, ActivateWindowFindsTheFirstTitleHoldingTheTextAndRestoresIt) {
    const platform::ProcessId process = desk_.createProcess("/usr/bin/app");
    const platform::ThreadId thread = desk_.createThread(process);
    auto window = [&](const char* title) {
        platform::sim::WindowSpec shape;
        shape.thread = thread;
        const platform::WindowId w = desk_.createWindow(shape);
        desk_.setTitle(w, title);
        return w;
    };
    // Four windows made by one thread; one has no title and one matches neither search.
    const platform::WindowId older = window("Notes - Editor");
    window("");
    const platform::WindowId newer = window("notes.txt (~) - gedit");
    window("Other");
    platform::Windows& windows = desk_.platform().windows;
    // "NOTES" matches both notes titles without case; the simulated desktop lists the later window
    // first.
    EXPECT_EQ(findWindowByTitle(windows, "NOTES"), newer);
    EXPECT_EQ(findWindowByTitle(windows, "editor"), older);
    EXPECT_EQ(findWindowByTitle(windows, "absent"), platform::kNoWindow);

    // Minimized first, so the test sees activation restore it to Normal.
    windows.setShowState(newer, platform::ShowState::Minimized);
    run("{ActivateWindow}title=\"Notes.TXT\"{/ActivateWindow}");
    EXPECT_EQ(windows.foregroundWindow(), newer);
    EXPECT_EQ(windows.showState(newer), platform::ShowState::Normal);
    // The handle is the window id written in decimal.
    run("{ActivateWindow}handle=\"" + std::to_string(older) + "\"{/ActivateWindow}");
    EXPECT_EQ(windows.foregroundWindow(), older);
    // An empty title changes nothing: the older window stays in front.
    run("{ActivateWindow}title=\"\"{/ActivateWindow}");
    EXPECT_EQ(windows.foregroundWindow(), older);
}

TEST_F(CommandsTest, ClientWindowCommandsSetItsShowState) {
    const platform::sim::SimClient client = desk_.createTextClient("/usr/bin/gedit");
    // The client commands act on the delivery's top window, so it is pointed at the simulated
    // client.
    steps_.delivery.topWindow = client.top;
    platform::Windows& windows = desk_.platform().windows;
    const struct {
        const char* token;
        platform::ShowState state;
    } cases[] = {{"{MaximizeClient}", platform::ShowState::Maximized},
                 {"{MinimizeClient}", platform::ShowState::Minimized},
                 {"{RestoreClient}", platform::ShowState::Normal}};
    for (const auto& c : cases) {
        run(c.token);
        EXPECT_EQ(windows.showState(client.top), c.state) << c.token;
    }
}

TEST_F(CommandsTest, ScrollWheelTurnsItsNotchesAndMainWindowCommandsGoToTheHost) {
    run("{ScrollWheel}-3{/ScrollWheel}");
    run("{ScrollWheel}0{/ScrollWheel}");
    run("{ScrollWheel}x{/ScrollWheel}");
    // Only "-3" turned the wheel: zero and unparsable content were ignored.
    EXPECT_EQ(desk_.wheelTurns(), std::vector<int>{-3});
    run("{ActivateTessary}");
    run("{MinimizeTessary}");
    run("{RestoreTessary}");
    EXPECT_EQ(host_.mainActions, (std::vector<mainWindowActionT>{mainWindowActionT::Activate,
                                                                  mainWindowActionT::Minimize,
                                                                  mainWindowActionT::Restore}));
}

// ------------------------------------------------------------------------------------- the station

TEST_F(CommandsTest, TableMovesAndTogglesReachTheHost) {
    for (const char* token : {"{ExpansionTablePageDown}", "{ExpansionTablePageUp}", "{HighlightNextExpansion}",
                              "{HighlightPreviousExpansion}"})
        run(token);
    // Each table command maps to one move, in the order run.
    EXPECT_EQ(host_.moves, (std::vector<tableMoveT>{tableMoveT::PageDown, tableMoveT::PageUp,
                                                     tableMoveT::HighlightNext, tableMoveT::HighlightPrevious}));
    for (const char* token : {"{ToggleLinking}", "{ToggleDocking}", "{ToggleCapitalization}", "{ToggleSpacing}",
                              "{ToggleFocus}", "{ToggleAlignment}", "{ToggleClientSize}", "{ToggleMinimizeRestoreTessary}"})
        run(token);
    // ToggleMinimizeRestoreTessary maps to MinimizeRestore; the others map by name.
    EXPECT_EQ(host_.toggles,
              (std::vector<programModeT>{programModeT::Linking, programModeT::Docking, programModeT::Capitalization,
                                         programModeT::Spacing, programModeT::Focus, programModeT::Alignment,
                                         programModeT::ClientSize, programModeT::MinimizeRestore}));
}

// ------------------------------------------------------------------------------------- entry dialogs

TEST_F(CommandsTest, HighlightedRowsThatCannotBeEditedAreRefusedWithTheirMessage) {
    // Continuation rows cannot be deleted, quick picks cannot be moved and dynamic picks cannot be
    // edited, while a plain row can be deleted and a continuation row edited.
    const struct {
        const char* token;
        rowKindT row;
        const char* head;  // empty: the command goes on
    } cases[] = {
        {"{DeleteHighlightedExpansion}{/DeleteHighlightedExpansion}", rowKindT::Continuation, "DeleteHighlightedExpansion is not supported"},
        {"{DeleteHighlightedExpansion}{/DeleteHighlightedExpansion}", rowKindT::Plain, ""},
        {"{MoveHighlightedExpansionUp}", rowKindT::QuickPick, "MoveHighlightedExpansion is not supported"},
        {"{EditHighlightedExpansion}{/EditHighlightedExpansion}", rowKindT::DynamicPick, "EditHighlightedExpansion is not supported"},
        {"{EditHighlightedExpansion}{/EditHighlightedExpansion}", rowKindT::Continuation, ""},
    };
    for (const auto& c : cases) {
        steps_.failures.clear();
        host_.highlighted = entryRefT{"/g/one.xglo", "th", "thanks", "", c.row, 0, 0};
        run(c.token);
        // An empty head marks a case expected to go through without a report.
        if (*c.head == '\0') {
            EXPECT_TRUE(steps_.failures.empty()) << c.token;
            continue;
        }
        ASSERT_EQ(steps_.failures.size(), 1u) << c.token;
        // rfind from position 0 succeeds only when the message starts with the head.
        EXPECT_EQ(steps_.failures[0].rfind(c.head, 0), 0u) << steps_.failures[0];
        // The message goes on to a list of row kinds, checked by how it opens and by its last
        // line.
        EXPECT_NE(steps_.failures[0].find(":\n\n    \x95  a "), std::string::npos) << steps_.failures[0];
        EXPECT_TRUE(steps_.failures[0].ends_with("\n    \x95  a dynamic pick item")) << steps_.failures[0];
    }
    // With no highlighted row the command does nothing and reports nothing.
    host_.highlighted.reset();
    steps_.failures.clear();
    run("{DeleteHighlightedExpansion}{/DeleteHighlightedExpansion}");
    EXPECT_TRUE(steps_.failures.empty());
}

TEST_F(CommandsTest, EditSnippetOpensTheEditDialogOnItsEntryAndResumesAfterOk) {
    // An unknown snippet name is reported and the command goes on.
    EXPECT_EQ(run("{EditSnippet}snippetName=\"nosuch\"{/EditSnippet}"), commandResultT::Continue);
    EXPECT_EQ(steps_.failures, std::vector<std::string>{"Cannot find snippet name: nosuch"});
    // boilerplateName reaches the same snippet, and the dialog is pushed as a step rather than
    // opened.
    run("{EditBoilerplate}boilerplateName=\"sig\" resumeUponOK=\"yes\"{/EditBoilerplate}");
    ASSERT_EQ(steps_.pushed.size(), 1u);
    ASSERT_EQ(steps_.pushed[0].kind, EDIT_GLOSSARY_ENTRY_DIALOG_KEY);
    host_.answer = dialogAnswerT::Ok;
    // Running the pushed step opens the edit dialog; Ok from it resumes the expansion once.
    modules_.run(EDIT_GLOSSARY_ENTRY_DIALOG_KEY, 0, steps_.pushed[0].text, steps_);
    ASSERT_EQ(host_.dialogs.size(), 1u);
    EXPECT_EQ(host_.dialogs[0].dialog, dialogT::EditEntry);
    EXPECT_EQ(host_.dialogs[0].entry.longForm, "Best regards");
    EXPECT_EQ(host_.resumed, 1);
}

TEST_F(CommandsTest, AddEntryTakesItsLongFormFromTheClipboard) {
    desk_.clipboard().putText("copied text");
    const struct {
        const char* input;
        const char* longForm;
    } cases[] = {{"text", "copied text"}, {"html", ""}, {"rich text", ""}, {"none", ""}};
    for (const auto& c : cases) {
        host_.dialogs.clear();
        run(std::string("{AddGlossaryEntryDialog}input=\"") + c.input + "\"{/AddGlossaryEntryDialog}");
        ASSERT_EQ(host_.dialogs.size(), 1u);
        EXPECT_EQ(host_.dialogs[0].entry.longForm, c.longForm) << c.input;
        // The entry is aimed at the current glossary, which FakeHost always reports as index 0.
        EXPECT_EQ(host_.dialogs[0].entry.glossaryPath, "/g/one.xglo");
    }
    // AddGlossaryEntry copies the selection first, then opens the dialog.
    run("{AddGlossaryEntry}");
    ASSERT_EQ(steps_.pushed.size(), 2u);
    EXPECT_EQ(steps_.pushed[0].kind, ADD_GLOSSARY_ENTRY_DIALOG_KEY);
    EXPECT_EQ(steps_.pushed[1].kind, COPY_KEY);
}

// ------------------------------------------------------------------------------------------ forms

// The form command as the expander hands it over: the definition and resumeUponOK as arguments.
std::string formCommand(const std::string& definition, bool resume) {
    // The definition travels as the xml argument, and writeCommand wraps the written arguments in
    // a TessaryForm token.
    keyArgsT args;
    args.setText("xml", definition);
    args.setBool("resumeUponOK", resume);
    return writeCommand("TessaryForm", args.writePretty());
}

// Three inputs stored in Vars.xglo: a text with an initial value, a password and a number.
const char* const kTwoInputs =
    "<form title=\"Visit\" variableGlossary=\"Vars.xglo\">\n"
    "<input type=\"text\" label=\"First\" name=\"first\" value=\"Ann\"/>\n"
    "<input type=\"password\" label=\"Secret\" name=\"pw\"/>\n"
    "<input type=\"number\" label=\"Age\" name=\"age\"/>\n"
    "</form>";

TEST_F(CommandsTest, AFormStoresItsAnswersInOrderAndResumesAfterOk) {
    // Answers come back in input order; the first holds braces, an ampersand and markup, and is
    // stored exactly as given.
    host_.formAnswer = {dialogAnswerT::Ok, {"{Tab} & <b>", "s3cret", "42"}};
    EXPECT_EQ(run(formCommand(kTwoInputs, true)), commandResultT::Continue);
    ASSERT_EQ(host_.forms.size(), 1u);
    EXPECT_EQ(host_.forms[0].title, "Visit");
    ASSERT_EQ(host_.forms[0].inputs.size(), 3u);
    EXPECT_EQ(host_.forms[0].inputs[0].value, "Ann");
    // The password never reaches a glossary: the resumed expansion alone sees it.
    EXPECT_EQ(host_.variablesSet, (std::vector<std::string>{"Vars.xglo|first={Tab} & <b>", "Vars.xglo|age=42"}));
    // The password is held under its name for the resumed expansion alone.
    EXPECT_EQ(host_.held, std::vector<std::string>{"pw=s3cret"});
    EXPECT_EQ(host_.resumed, 1);
    EXPECT_TRUE(steps_.failures.empty());

    // Without text after the command there is nothing to resume, and nothing to hold a password for.
    host_.variablesSet.clear();
    host_.held.clear();
    // Without resumeUponOK the answers are still stored, but the password is not held.
    run(formCommand(kTwoInputs, false));
    EXPECT_EQ(host_.variablesSet.size(), 2u);
    EXPECT_TRUE(host_.held.empty());
    // resumed stays at 1 from the first run.
    EXPECT_EQ(host_.resumed, 1);
}

TEST_F(CommandsTest, ACancelledFormStoresNothingAndDoesNotResume) {
    // Cancel and Unavailable both count as not accepted.
    for (const dialogAnswerT answer : {dialogAnswerT::Cancel, dialogAnswerT::Unavailable}) {
        host_.formAnswer = {answer, {}};
        run(formCommand(kTwoInputs, true));
    }
    // The form was shown both times, yet nothing was stored or resumed.
    EXPECT_EQ(host_.forms.size(), 2u);
    EXPECT_TRUE(host_.variablesSet.empty());
    EXPECT_TRUE(host_.held.empty());
    EXPECT_EQ(host_.resumed, 0);
}

TEST_F(CommandsTest, AFormThatDoesNotParseIsReportedAndNeverShown) {
    // "Text" with a capital letter is not taken as an input type: parsing fails with that message
    // and the form is never shown.
    EXPECT_EQ(run(formCommand("<input type=\"Text\" label=\"L\" name=\"a\"/>", true)), commandResultT::Continue);
    EXPECT_EQ(steps_.failures, std::vector<std::string>{"Invalid Input Type: Text"});
    EXPECT_TRUE(host_.forms.empty());
    EXPECT_EQ(host_.resumed, 0);
}

TEST_F(CommandsTest, AnAnswerThatCannotBeStoredStopsTheRestButTheFormStillResumes) {
    // Refusing the first name stops the storing at once, so age is not stored and the password is
    // not held, yet the expansion still resumes.
    host_.refusedName = "first";
    host_.formAnswer = {dialogAnswerT::Ok, {"Ann", "pw", "42"}};
    run(formCommand(kTwoInputs, true));
    EXPECT_EQ(steps_.failures, std::vector<std::string>{"Invalid variable name: first"});
    EXPECT_TRUE(host_.variablesSet.empty());
    EXPECT_TRUE(host_.held.empty());
    EXPECT_EQ(host_.resumed, 1);
}

}  // namespace
}  // namespace tes::commands
