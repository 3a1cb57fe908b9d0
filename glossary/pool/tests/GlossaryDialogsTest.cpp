/*
 * Checks the glossary open, save and folder-picker functions against a scripted dialog object that
 * replays queued picks and records every request it receives. Each test queues picks and calls a
 * dialog function. It then inspects the recorded requests for title, filter, initial folder and
 * proposed file, and reads back the directory the function remembered. Refusals show up as
 * messages on the scripted UI. The save checks consult what the pool holds open, so the fixture
 * builds a pool over the user folder. Remembered directories persist between calls within a test,
 * so the order of calls inside each test matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "glossary/pool/TesDialogs.h"
#include "glossary/pool/tests/PoolTestUtil.h"
#include "settings/SettingsLists.h"

namespace tes {
namespace {

using namespace tes::testing;

// Plays the user: offers the scripted picks one after the other until one passes the dialog's check
// (a refused pick keeps the dialog open), and records what the dialogs were asked.
class scriptedDialogs : public fileDialogsT {
public:
    // The front entry is consumed per attempt. An empty attempt means the user cancelled and ends
    // the dialog with nothing, even if more attempts are still queued.
    std::deque<std::vector<std::string>> picks;  // each attempt; an empty one cancels
    // Gets one entry per pickFilesToOpen call, including calls made through pickFileToSave. That
    // is why tests clear it and then read requests[0] for the call just made.
    std::vector<fileDialogRequestT> requests;
    std::vector<folderDialogRequestT> folderRequests;
    // Returned unchanged by pickFolder; an empty optional acts as a cancelled folder picker.
    std::optional<std::string> folder;

    std::vector<std::string> pickFilesToOpen(const fileDialogRequestT& request) override {
        requests.push_back(request);
        // A pick that fails the request's check is dropped and the next one is tried, like a
        // dialog that refuses a selection and stays open. With picks {{top}, {new}} during a save,
        // top is refused and new is returned.
        while (!picks.empty()) {
            std::vector<std::string> attempt = picks.front();
            picks.pop_front();
            if (attempt.empty()) return {};
            bool passed = true;
            // Every file of a multi-file attempt must pass, and a single failing file rejects the
            // whole attempt. A request with no check accepts anything.
            for (const std::string& f : attempt)
                if (request.check && !request.check(f)) passed = false;
            if (passed) return attempt;
        }
        // Running out of queued picks behaves as a cancel.
        return {};
    }
    std::optional<std::string> pickFileToSave(const fileDialogRequestT& request) override {
        // Reuses the open path, so save requests land in the same list and go through the same
        // check loop. Only the first file of a passing attempt becomes the saved name.
        const std::vector<std::string> chosen = pickFilesToOpen(request);
        if (chosen.empty()) return std::nullopt;
        return chosen.front();
    }
    std::optional<std::string> pickFolder(const folderDialogRequestT& request) override {
        folderRequests.push_back(request);
        return folder;
    }
};

class GlossaryDialogsTest : public userFolderFixture {
protected:
    // Members are built in declaration order, so ui exists before pool receives its address.
    GlossaryDialogsTest() : pool(settings(), &ui) {}

    scriptedUi ui;
    GlossaryPool pool;
    scriptedDialogs dialogs;
};

TEST_F(GlossaryDialogsTest, OpenDialogsStartInTheTypesFolderAndRememberThePick) {
    // Only the typo type gets a type subfolder here. The other types fall back to the Glossary
    // folder itself, as the cases below expect.
    fs::create_directories(user + "/Glossary/#Typos");
    struct caseT {
        glossaryTypeT type;
        std::string folder;
    };
    const std::vector<caseT> cases = {
        {glossaryTypeT::TYPO_GLOSSARY_TYPE, user + "/Glossary/#Typos"},
        {glossaryTypeT::HOTKEY_GLOSSARY_TYPE, user + "/Glossary"},  // no "#Hotkeys" subfolder
        {glossaryTypeT::W_N_P_GLOSSARY_TYPE, user + "/Glossary"},
        {glossaryTypeT::SINGLES_GLOSSARY_TYPE, user + "/Glossary"},
    };
    for (const caseT& c : cases) {
        dialogs.requests.clear();
        openGlossaryDialog(dialogs, c.type);
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests[0].initialFolder, c.folder) << glossaryTypeName(c.type);
        EXPECT_EQ(dialogs.requests[0].title, "Select a Glossary");
        EXPECT_EQ(dialogs.requests[0].filter, "Glossary Files (*.xglo)|*.xglo|All Files (*.*)|*.*");
        EXPECT_EQ(dialogs.requests[0].defaultExtension, "xglo");
    }

    fs::create_directories(user + "/Elsewhere");
    // One multi-select attempt spanning two folders. Afterwards the remembered directory is the
    // folder of the first file, /Elsewhere.
    dialogs.picks = {{user + "/Elsewhere/t.xglo", user + "/Glossary/u.xglo"}};
    EXPECT_EQ(openGlossaryDialog(dialogs, glossaryTypeT::TYPO_GLOSSARY_TYPE, "Pick Typos", {}, true).size(), 2u);
    EXPECT_EQ(dialogs.requests.back().title, "Pick Typos");
    EXPECT_TRUE(dialogs.requests.back().multiSelect);
    EXPECT_EQ(rememberedDirectory("Typo Glossary Directory"), user + "/Elsewhere");
    dialogs.requests.clear();
    openGlossaryDialog(dialogs, glossaryTypeT::TYPO_GLOSSARY_TYPE);
    // The next open of the same type starts in the remembered folder instead of the #Typos
    // default.
    EXPECT_EQ(dialogs.requests[0].initialFolder, user + "/Elsewhere");

    // A remembered folder that is gone gives way to the default; a cancelled dialog remembers nothing.
    fs::remove_all(user + "/Elsewhere");
    // No picks are queued, so the dialog cancels. The initial folder falls back to the default
    // because /Elsewhere is gone, yet the remembered value is left unchanged.
    dialogs.requests.clear();
    EXPECT_TRUE(openGlossaryDialog(dialogs, glossaryTypeT::TYPO_GLOSSARY_TYPE).empty());
    EXPECT_EQ(dialogs.requests[0].initialFolder, user + "/Glossary/#Typos");
    EXPECT_EQ(rememberedDirectory("Typo Glossary Directory"), user + "/Elsewhere");
}

TEST_F(GlossaryDialogsTest, OnlyWordsAndPhrasesGlossariesCanBeSelectedForTheActiveList) {
    const std::string hotkeys = writeGlossary("keys.xglo", xglo("HOTKEY_GLOSSARY_TYPE", {}));
    const std::string broken = writeGlossary("broken.xglo", "not a glossary\r\n");
    const std::string words = writeWnp("words.xglo", {{"w", "word"}});
    // The first pick has the wrong type and the second does not parse. Each is refused with its
    // own message, and the third, a valid words-and-phrases file, is returned.
    dialogs.picks = {{hotkeys}, {broken}, {words}};
    EXPECT_EQ(openWordsAndPhrasesGlossaryDialog(dialogs, ui), (std::vector<std::string>{words}));
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].caption, "Cannot Select Glossary");
    EXPECT_EQ(ui.shown[0].text,
              "The selected glossary needs to be of type W_N_P_GLOSSARY_TYPE.\r\n\r\nGlossary Keys is of type "
              "HOTKEY_GLOSSARY_TYPE.");
    // An unparsable file is reported under its display name with NULL_GLOSSARY_TYPE.
    EXPECT_EQ(ui.shown[1].text,
              "The selected glossary needs to be of type W_N_P_GLOSSARY_TYPE.\r\n\r\nGlossary Broken is of type "
              "NULL_GLOSSARY_TYPE.");
    // The folder of the accepted pick is remembered under the words-and-phrases key.
    EXPECT_EQ(rememberedDirectory("Words n Phrases Glossary Directory"), user + "/Glossary");
}

TEST_F(GlossaryDialogsTest, SavingOverAnOpenOrIncludedGlossaryIsRefused) {
    const std::string base = writeWnp("base.xglo", {{"b", "base"}});
    // top includes base through a path relative to the user folder, so base counts as included
    // once top is open.
    const std::string top = writeGlossary(
        "top.xglo", xgloEntries("W_N_P_GLOSSARY_TYPE", {{"t", "top"}}, {"<include file=\"Glossary/base.xglo\" />"}));
    // Only top is opened; base is reached solely through the include.
    ASSERT_NE(pool.open(top), nullptr);
    const std::string fresh = glossary("fresh.xglo");

    struct caseT {
        std::string chosen;
        std::string proposed;
        std::string problem;  // empty: allowed
    };
    const std::string open = "The current file name collides with the name of a glossary\r\nthat is currently open in Tessary.";
    const std::string included =
        "The current file name collides with the name of a glossary\r\nthat is included in a glossary that is currently "
        "open in Tessary.";
    // A name is allowed when it is new, or when it equals the proposed name, compared after
    // normalizing spellings such as "./". Choosing the open top under another proposed name is
    // refused as open. Choosing base is refused as included.
    const std::vector<caseT> cases = {
        {fresh, "", ""},
        {top, "", open},
        {top, fresh, open},
        {top, top, ""},  // its own proposed name
        {user + "/Glossary/./top.xglo", top, ""},
        {base, "", included},
        {base, base, ""},
    };
    for (const caseT& c : cases) {
        SCOPED_TRACE(c.chosen + " for " + c.proposed);
        const auto problem = saveNameProblem(pool, c.chosen, c.proposed);
        // A missing problem compares as an empty string, matching the allowed cases.
        EXPECT_EQ(problem ? problem->text : std::string(), c.problem);
        if (problem) {
            EXPECT_EQ(problem->caption, "Cannot Overwrite Glossary");
        }
    }

    // The dialog stays open until a name passes.
    fs::create_directories(user + "/Out");
    // The first pick collides with the open top and is refused with one message; the second, in a
    // new folder, passes.
    dialogs.picks = {{top}, {user + "/Out/new.xglo"}};
    const auto chosen = saveGlossaryDialog(dialogs, pool, glossaryTypeT::W_N_P_GLOSSARY_TYPE, {}, fresh);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, user + "/Out/new.xglo");
    EXPECT_EQ(ui.captions(), (std::vector<std::string>{"Cannot Overwrite Glossary"}));
    EXPECT_EQ(dialogs.requests[0].title, "Save Glossary");
    // With a proposed file, the dialog starts in that file's folder instead of the remembered one.
    EXPECT_EQ(dialogs.requests[0].initialFolder, user + "/Glossary");  // the proposed file's folder
    EXPECT_EQ(dialogs.requests[0].proposedFile, fresh);
    // The accepted save folder is remembered under the type's key, so the next call without a
    // proposed file starts in /Out.
    EXPECT_EQ(rememberedDirectory("Words n Phrases Glossary Directory"), user + "/Out");

    // Without a proposed file: as for opening.
    dialogs.requests.clear();
    // A single empty attempt cancels, so saveGlossaryDialog returns an empty optional.
    dialogs.picks = {{}};
    EXPECT_FALSE(saveGlossaryDialog(dialogs, pool, glossaryTypeT::W_N_P_GLOSSARY_TYPE, "Save As"));
    EXPECT_EQ(dialogs.requests[0].title, "Save As");
    EXPECT_EQ(dialogs.requests[0].initialFolder, user + "/Out");
}

TEST_F(GlossaryDialogsTest, TheFolderPickerRemembersItsFolder) {
    dialogs.folder = user + "/Temp";
    EXPECT_EQ(pickFolderDialog(dialogs, "Launch Browse Folder Directory", "Pick a Folder"), user + "/Temp");
    EXPECT_EQ(dialogs.folderRequests[0].buttonText, "Select");
    EXPECT_EQ(dialogs.folderRequests[0].title, "Pick a Folder");
    // Nothing is remembered under this key yet, so the first picker starts with an empty folder.
    EXPECT_EQ(dialogs.folderRequests[0].initialFolder, "");
    dialogs.folder.reset();
    // The cancelled second call still starts in the folder remembered from the first, and
    // cancelling does not erase it.
    EXPECT_FALSE(pickFolderDialog(dialogs, "Launch Browse Folder Directory", "Pick a Folder"));
    EXPECT_EQ(dialogs.folderRequests[1].initialFolder, user + "/Temp");
    EXPECT_EQ(rememberedDirectory("Launch Browse Folder Directory"), user + "/Temp");
}

}  // namespace
}  // namespace tes
