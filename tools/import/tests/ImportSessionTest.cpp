// An import as the user runs it from the menu: the two dialogs, the conversion and the question.
#include <deque>

#include "glossary/pool/tests/PoolTestUtil.h"
#include "tools/import/ImportSession.h"
#include "tools/import/Importer.h"
#include "tools/import/tests/ImportFixtures.h"
#include "tools/import/tests/ImportTestUtil.h"

namespace tes::import::testing {
namespace {

// Plays the user: each dialog takes the next scripted answer (empty: cancel).
class scriptedDialogs : public fileDialogsT {
public:
    // Answers are taken from the front, one per dialog call, whether that call is an open or a
    // save dialog.
    std::deque<std::string> answers;
    std::vector<fileDialogRequestT> requests;

    // Delegates to pickFileToSave, so open and save dialogs share one answer queue and one request
    // log; a cancel becomes an empty list and an answer becomes a one-element list.
    std::vector<std::string> pickFilesToOpen(const fileDialogRequestT& request) override {
        const std::optional<std::string> file = pickFileToSave(request);
        return file ? std::vector<std::string>{*file} : std::vector<std::string>{};
    }
    // The request is logged before any answer is given, so a test can check the title, filter and
    // folders even of a dialog it cancels; an answer that request.check rejects is consumed and
    // counts as a cancel.
    std::optional<std::string> pickFileToSave(const fileDialogRequestT& request) override {
        requests.push_back(request);
        if (answers.empty()) return std::nullopt;
        std::string answer = answers.front();
        answers.pop_front();
        if (answer.empty() || (request.check && !request.check(answer))) return std::nullopt;
        return answer;
    }
    // Folder dialogs always cancel; these tests never answer them.
    std::optional<std::string> pickFolder(const folderDialogRequestT&) override { return std::nullopt; }
};

class importSessionTest : public tes::testing::userFolderFixture {
protected:
    // poolUi_ is declared before pool_, so it is constructed first and the pool gets the address
    // of a live object.
    importSessionTest() : pool_(settings(), &poolUi_) {
        env_.prompt = &prompt_;
        env_.documentsFolder = user + "/Documents";
        ui_.dialogs = &dialogs_;
        ui_.pool = &pool_;
        // Each question is recorded as caption, newline and text, and every question gets the same
        // answer, answerYes_.
        ui_.askYesNo = [this](const std::string& caption, const std::string& text) {
            questions_.push_back(caption + "\n" + text);
            return answerYes_;
        };
        ui_.openInActiveList = [this](const std::string& file) { opened_.push_back(file); };
    }

    tes::testing::scriptedUi poolUi_;
    GlossaryPool pool_;
    recordingPrompt prompt_;
    importEnvironmentT env_;
    scriptedDialogs dialogs_;
    importUiT ui_;
    bool answerYes_ = true;
    std::vector<std::string> questions_;
    std::vector<std::string> opened_;
};

TEST_F(importSessionTest, theUserPicksTheSourceAndTheTargetAndOpensTheResult) {
    const std::string source = user + "/Documents/fox.dat";
    std::filesystem::create_directories(user + "/Documents");
    // The source file is a header padded to 58 bytes with the default fill, followed by fields
    // built with the little-endian helpers.
    std::ofstream(source, std::ios::binary) << padTo("", 58) + "12345678" + le32(3) + '\x02' + "pass" + le32(6) + "abcdefghi";
    const std::string target = glossary("fox.xglo");
    dialogs_.answers = {source, target};
    // On success the call returns the chosen target path, the same one the save dialog was
    // answered with.
    EXPECT_EQ(importForeignGlossary(5, env_, ui_), target);

    ASSERT_EQ(dialogs_.requests.size(), 2u);
    EXPECT_EQ(dialogs_.requests[0].title, "Select a FastFox File to Import");
    EXPECT_EQ(dialogs_.requests[0].filter, "DAT Files (*.dat)|*.dat|All Files (*.*)|*.*|");
    EXPECT_EQ(dialogs_.requests[0].initialFolder, user + "/Documents");
    EXPECT_EQ(dialogs_.requests[1].title, "Save Glossary As");
    EXPECT_EQ(dialogs_.requests[1].proposedFile, glossary("fox.xglo"));
    EXPECT_EQ(dialogs_.requests[1].initialFolder, user + "/Glossary");
    // Exactly one question follows a successful import, under the caption "Importer", and a yes
    // opens the result in the active list.
    EXPECT_EQ(questions_, std::vector<std::string>{"Importer\n" + importCompletedQuestion(target)});
    EXPECT_EQ(opened_, std::vector<std::string>{target});
    EXPECT_TRUE(prompt_.warnings.empty());
    EXPECT_TRUE(std::filesystem::exists(target));
}

TEST_F(importSessionTest, cancelsAndFailuresEndTheImportWithoutTheQuestion) {
    dialogs_.answers = {""};  // the open dialog cancelled
    // With the open dialog cancelled the import ends at once and warns nothing.
    EXPECT_EQ(importForeignGlossary(2, env_, ui_), std::nullopt);
    std::filesystem::create_directories(user + "/Documents");
    const std::string source = user + "/Documents/list.pp2";
    std::ofstream(source) << "not a PRD+ file";
    dialogs_.answers = {source, ""};  // the save dialog cancelled
    EXPECT_EQ(importForeignGlossary(10, env_, ui_), std::nullopt);
    dialogs_.answers = {source, glossary("list.xglo")};  // a file of another format
    // The source passes the open dialog but holds another format: the conversion fails with a
    // warning, and no glossary is left at the target.
    EXPECT_EQ(importForeignGlossary(10, env_, ui_), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(glossary("list.xglo")));
    // The answer queue is empty by now, but this source number fails before any dialog is shown
    // and gives the "Unknown foreign source" warning.
    EXPECT_EQ(importForeignGlossary(9, env_, ui_), std::nullopt);
    EXPECT_EQ(prompt_.warnings, (std::vector<std::string>{"Converting PRD File: " + source + "\nIncorrect file format. Conversion failed.",
                                                          "Importer\nUnknown foreign source"}));
    // None of these failures asks the completion question.
    EXPECT_TRUE(questions_.empty());
}

}  // namespace
}  // namespace tes::import::testing
