// The items a pick command puts into the station's lists.
#include "engine/resolve/PickItems.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resolve/tests/ResolveTestSupport.h"
#include "production/KeyDef.h"
#include "production/KeyParse.h"

namespace tes::engine {
namespace {

namespace fs = std::filesystem;
using resolvetest::addEntry;

// Drives PickItems::build with one advice record per call and flattens the rows it puts into the
// lists into "long form|display" strings that the tests compare.
class Picks : public resolvetest::ResolutionFixture {
protected:
    // The rows built for a pick: "long form|display" each, for the phrase list (or the word list).
    std::vector<std::string> rows(std::uint8_t subKind, std::string argument, std::uint32_t flags = advice::InitialFlags,
                                  bool wordList = false) {
        adviceInfoT advice;
        advice.kind = advice::ShowPickList;
        advice.pickSubKind = subKind;
        advice.pickArgument = std::move(argument);
        advice.flags = flags;
        // Both lists are reset before every build, so two rows calls in one test each start from
        // empty lists.
        words.reset();
        phrases.reset();
        words.extended = phrases.extended = true;
        items.build(advice, words, phrases);
        std::vector<std::string> out;
        // Only one list is read back; a pick that fills the other list shows as empty unless
        // wordList picks that list.
        for (const listEntryT& e : (wordList ? words : phrases).entries) {
            out.push_back(std::string(e.pair->longView()) + "|" + std::string(e.pair->displayView()));
            // These keep the kind and flags of the last entry only, and when the list is empty
            // they keep whatever an earlier call left.
            lastKind = e.kind;
            lastFlags = e.flags;
        }
        return out;
    }

    // The one MemorySources object fills both source parameters, so every glossary, file and
    // failure list the tests touch lives in sources.
    PickItems items{sources, sources, pass.snippetLoopGlossary()};
    rankedPairListT words, phrases;
    std::uint8_t lastKind = 0;
    std::uint32_t lastFlags = 0;
};

TEST_F(Picks, PickEntriesInGlossaryOrderWithTheCaseAndResumeFlags) {
    addEntry(sources.pickGlossary, "colours", "red");
    addEntry(sources.pickGlossary, "colours", "green", "Green!");
    addEntry(sources.pickGlossary, "other", "x");
    // The flags passed are 0x7|0x10|0x20 = 0x37, and the entries carry 0x30, so only the 0x10 and
    // 0x20 bits reach them. Rows follow glossary order, and an entry without display text ends in
    // an empty part after the bar.
    EXPECT_EQ(rows(subkind::Pick, "colours", 0x7 | 0x10 | 0x20), (std::vector<std::string>{"red|", "green|Green!"}));
    EXPECT_EQ(lastKind, rowkind::PickEntry);
    EXPECT_EQ(lastFlags, 0x30u);
    // An unknown pick name gives no rows and adds exactly one failure message.
    EXPECT_TRUE(rows(subkind::Pick, "none").empty());
    EXPECT_EQ(sources.failures, std::vector<std::string>{"Cannot find pick name: none"});
}

TEST_F(Picks, PickLoopOffersThePickAgainAfterEachChoice) {
    addEntry(sources.pickGlossary, "p", "one");
    addEntry(sources.pickGlossary, "p", "two", "Two");
    // Each loop row's long form is the entry followed by a PickLoop command naming the same pick.
    // The display falls back to the entry text ("one|one"), whereas a plain pick leaves it empty
    // ("red|").
    const auto expected = std::vector<std::string>{"one{PickLoop}p{/PickLoop}|one", "two{PickLoop}p{/PickLoop}|Two"};
    EXPECT_EQ(rows(subkind::PickLoop, "p"), expected);
    // The second build must give the same two rows, not four.
    EXPECT_EQ(rows(subkind::PickLoop, "p"), expected) << "built again, not doubled";
    EXPECT_EQ(lastKind, rowkind::DynamicPickItem);
}

TEST_F(Picks, QuickPickLinesAndSnippetLoops) {
    // The argument is split at \n and \r\n, a line holding only spaces is dropped, and leading
    // spaces are kept, as in " two".
    EXPECT_EQ(rows(subkind::QuickPick, "one\n  \n two\r\n"), (std::vector<std::string>{"one|", " two|"}));
    EXPECT_EQ(lastKind, rowkind::QuickPickItem);
    addEntry(sources.snippetGlossary, "s", "S");
    // Resolved before the pick so that the snippet loop for s is known to the pass whose
    // snippet-loop glossary items holds.
    resolve("{SnippetLoop}s{/SnippetLoop}");
    EXPECT_EQ(rows(subkind::PickSnippetLoop, "s"),
              std::vector<std::string>{"{Snippet}s{/Snippet}{PickSnippetLoop}s{/PickSnippetLoop}|S [AGAIN]"});
}

TEST_F(Picks, PickExpansionSplitsAtTheDivider) {
    addEntry(sources.pickListFile, "a", "first");
    addEntry(sources.pickListFile, "-", "dash");
    addEntry(sources.pickListFile, "--", "divider");
    // From the same file, only the entry with short form "-" lands in the word list. The entries
    // "--" and "a" land in the phrase list, where divider comes before first.
    EXPECT_EQ(rows(subkind::PickExpansion, "list.xglo", 7, true), std::vector<std::string>{"dash|"});
    EXPECT_EQ(rows(subkind::PickExpansion, "list.xglo"), (std::vector<std::string>{"divider|", "first|"}));
    // The argument form that the help and the command dialog write.
    EXPECT_EQ(rows(subkind::PickExpansion, "filename=\"list.xglo\""),
              (std::vector<std::string>{"divider|", "first|"}));
    // A missing file gives no rows and the failure names the file exactly as it was passed.
    EXPECT_TRUE(rows(subkind::PickExpansion, "gone.xglo").empty());
    EXPECT_EQ(sources.failures.back(), "Cannot find file: gone.xglo");
}

TEST_F(Picks, FilesAndFoldersBecomeSetVariableItems) {
    // The process id in the folder name keeps test runs in separate processes from sharing one
    // folder.
    const fs::path root = fs::temp_directory_path() / ("tes-picks-" + std::to_string(::getpid()));
    fs::create_directories(root / "sub");
    std::ofstream(root / "b.txt") << "x";
    // The double quotes in this name show that the argument escaping lets a path with quotes back
    // out unchanged.
    std::ofstream(root / "a \"q\".txt") << "x";
    std::ofstream(root / "c.md") << "x";
    const std::string folder = root.string();
    const auto files = rows(subkind::PickFile, "foldername=\"" + folder +
                                                   "\" filemask=\"*.txt\" showFileExtensions=\"n\" variableName=\"picked-file\"");
    // Three rows: the sub folder, then the two .txt files. c.md is left out by the mask, and the
    // displays drop the extension because showFileExtensions is "n".
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].substr(files[0].find('|')), "|sub");
    EXPECT_EQ(files[1].substr(files[1].find('|')), "|a \"q\"");
    // Choosing the item sets the variable to the full path, quotes and all.
    parserT parser;
    // The long form before the bar is parsed as a key command to prove that the row sets the named
    // variable to the full path.
    parser.setText(files[1].substr(0, files[1].find('|')));
    const auto token = parser.next();
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(token->kind(), SET_VARIABLE_KEY);
    EXPECT_EQ(token->arguments().getText("variableValue"), folder + "/a \"q\".txt");
    EXPECT_EQ(token->arguments().getText("variableName"), "picked-file");

    // The first row shows the folder itself without the trailing slash that was given in the
    // argument. The second row's long form holds a further PickFolder command.
    const auto folders = rows(subkind::PickFolder, "foldername=\"" + folder + "/\" variableName=\"f\"");
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].substr(folders[0].find('|')), "|" + folder);
    EXPECT_NE(folders[1].find("{PickFolder}"), std::string::npos);

    EXPECT_TRUE(rows(subkind::PickFile, "foldername=\"" + folder + "/none\" variableName=\"f\"").empty());
    EXPECT_EQ(sources.failures.back(), "Cannot find folder: " + folder + "/none");
    // A variable name containing a space is refused before any folder rows are made.
    EXPECT_TRUE(rows(subkind::PickFolder, "foldername=\"" + folder + "\" variableName=\"a b\"").empty());
    EXPECT_EQ(sources.failures.back(), "Invalid variable name: a b");
    fs::remove_all(root);
}

TEST_F(Picks, ActiveGlossariesAndWindows) {
    // The special glossaries are given as Snippets then Hotkeys, yet they are shown as #Hotkeys,
    // #Snippets, Work, without folder or extension.
    sources.special = {"/g/#Snippets.xglo", "/g/#Hotkeys.xglo"};
    sources.active = {"/g/Work.xglo"};
    // Keeps the display part after the first bar.
    auto shown = [](const std::vector<std::string>& rows) {
        std::vector<std::string> out;
        for (const std::string& r : rows) out.push_back(r.substr(r.find('|') + 1));
        return out;
    };
    EXPECT_EQ(shown(rows(subkind::PickActiveGlossary, "variableName=\"g\"")),
              (std::vector<std::string>{"#Hotkeys", "#Snippets", "Work"}));
    EXPECT_EQ(shown(rows(subkind::PickActiveGlossary, "showSpecialGlossaries=\"n\" variableName=\"g\"")),
              std::vector<std::string>{"Work"});
    sources.desktopWindows = {{42, "Editor", "/usr/bin/gedit"}};
    // The window row activates the window by its handle and title, and it shows the title.
    EXPECT_EQ(rows(subkind::PickWindow, ""), std::vector<std::string>{"{ActivateWindow}handle=\"42\" title=\"Editor\"{/ActivateWindow}|Editor"});
    EXPECT_EQ(lastKind, rowkind::WindowPickItem);
}

TEST(PickEnvironment, ExpandsTheThreeForms) {
    ::setenv("TES_PICK_DIR", "/data", 1);
    // $NAME ends at the first character that cannot be in the name, here '/'.
    EXPECT_EQ(expandEnvironment("$TES_PICK_DIR/a"), "/data/a");
    // The braces let text follow the name directly, so "x" is appended to give "/datax".
    EXPECT_EQ(expandEnvironment("${TES_PICK_DIR}x"), "/datax");
    EXPECT_EQ(expandEnvironment("%TES_PICK_DIR%\\b"), "/data\\b");
    // A lone % or a trailing $ with no name is left as it is.
    EXPECT_EQ(expandEnvironment("100% sure $"), "100% sure $");
}

}  // namespace
}  // namespace tes::engine
