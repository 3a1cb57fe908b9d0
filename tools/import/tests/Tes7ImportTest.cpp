// Previous-version glossaries: entry lines, long forms in today's language, includes that loop, the
// converted names, and glossaries of the same name that the user keeps or has backed up.
#include "glossary/GlossaryBackup.h"
#include "tools/import/DeDeprecate.h"
#include "tools/import/Importer.h"
#include "tools/import/OldGloReader.h"
#include "tools/import/Tes7_importer.h"
#include "tools/import/tests/ImportTestUtil.h"

namespace tes::import::testing {
namespace {

// Each line gives its short form as the first word and the rest as the long form; a quoted short
// form loses its accents and capitals, a leading braced group is skipped, a pilcrow becomes a
// newline, and the display form comes from a text before the RTF or from a displayform tag of any
// case. A short form with a dot, a line with no long form or an overlong group gives no entry.
TEST(oldGloLinesTest, entryLinesGiveTheirForms) {
    struct caseT {
        std::string line;
        std::string expected;  // "short|display|long", or "-" for no entry
    };
    const caseT cases[] = {
        {"btw by the way", "btw||by the way"},
        {"  \"Caf\xE9\"\tcaf\xE9 cr\xE8me", "cafe||caf\xE9 cr\xE8me"},
        {"{group 1} addr 12 Main St.\xB6Springfield", "addr||12 Main St.\nSpringfield"},
        {"sig \xAB Signature {\\rtf1 bold}", "sig|\xAB Signature |{\\rtf1 bold}"},
        {"sig <DisplayForm>Short sig</displayform>Best regards", "sig|Short sig|Best regards"},
        {"sig <displayform>no end", "sig||<displayform>no end"},
        {"bad.short long form", "-"},
        {"alone", "-"},
        {"{" + std::string(70, 'g') + "} x y", "-"},
    };
    for (const caseT& c : cases) {
        const std::optional<oldEntryT> entry = parseOldEntryLine(c.line);
        // No entry is shown as "-" so that absent and present results compare in one string.
        EXPECT_EQ(entry ? entry->shortForm + "|" + entry->displayForm + "|" + entry->longForm : "-", c.expected) << c.line;
    }
}

// Trailing "_" and "|" marks become NoSpacing and NoCapitalization commands (a period before "_"
// also stops capitals), RTF is wrapped in PasteRichText with its mark kept inside, a leading
// command marker of any case is dropped and old command names are renamed; CRLF becomes LF.
TEST(oldGloLinesTest, oldLongFormsBecomeTodaysCommands) {
    const std::pair<std::string, std::string> cases[] = {
        {"Yours truly._", "Yours truly.{NoCapitalization}{NoSpacing}"},
        {"pre_", "pre{NoSpacing}"},
        {"e.g.|", "e.g.{NoCapitalization}"},
        {"{\\rtf1 x}_", "{PasteRichText}{\\rtf1 x}_{/PasteRichText}"},
        {"{command}{AddGlossaryEntry}", "{CopySelection}{AddGlossaryEntryDialog}input = \"text\"{/AddGlossaryEntryDialog}"},
        {"{Command}a{PickList}x{/PickList}{PickLoop}list{/PickLoop}{Boilerplate}b{/Boilerplate}c",
         "a{Pick}x{/Pick}{Snippet}b{/Snippet}c"},
        {"{command}{ViewBoilerplateGlossary}{ViewShortsGlossary}{ViewPickListGlossary}{Enter}\r\nend:_",
         "{ViewSnippetGlossary}{ViewShieldGlossary}{ViewPickGlossary}{Enter}\nend:{NoCapitalization}{NoSpacing}"},
    };
    for (const auto& [old, expected] : cases) EXPECT_EQ(convertOldLongForm(old), expected) << old;
    // The converted edit command is checked only by its opening tag and parts, so the order and
    // spacing of its parameters are left open.
    const std::string edit = convertOldLongForm("{command}{EditBoilerplate}boilerplateName=\"letter\" resumeUponOK=\"y\"{/EditBoilerplate}");
    EXPECT_TRUE(edit.starts_with("{EditSnippet}")) << edit;
    EXPECT_NE(edit.find("snippetName"), std::string::npos) << edit;
    EXPECT_NE(edit.find("\"letter\""), std::string::npos) << edit;
    EXPECT_NE(edit.find("resumeUponOK"), std::string::npos) << edit;
}

class tes7ImportTest : public importTest {
protected:
    // Builds an old installation: an old folder with Glossary and Glossary/Sub, a folder outside
    // it, and a user folder that becomes the target glossary folder.
    void SetUp() override {
        importTest::SetUp();
        old_ = path("old");
        user_ = path("user");
        std::filesystem::create_directories(old_ + "/Glossary/Sub");
        std::filesystem::create_directories(path("elsewhere"));
        std::filesystem::create_directories(user_ + "/Glossary");
        env_.glossary.userFolder = user_;
        // The old settings name the program and glossary directories and the singles glossary, in
        // CRLF lines, which the converter reads to find the old folder and the singles file.
        env_.previousSettingsFile = write("old/Tessary.ini", "[Directories]\r\nProgram Directory=" + old_ +
                                                                 "\r\nGlossary Directory=" + old_ + "/Glossary\r\n"
                                                                 "[Active Glossaries]\r\nSingles=" + old_ + "/Glossary/singles.glo\r\n");
        // medical includes itself, common (which includes medical back), a file outside the old
        // folder, a missing file and the singles glossary.
        write("old/Glossary/medical.glo", "[Glossary medical]\n[Include medical.glo]\n[Include Sub/common.glo]\n"
                                          "[Include " + path("elsewhere") + "/ext.glo]\n[Include gone.glo]\n"
                                          "[Include singles.glo]\n[Words]\nbp blood pressure\nbp blood pressure\n"
                                          "[Phrases]\nhx history_\n[end]\nout not an entry\n");
        // common includes medical back by a relative path, closing a loop with medical's own
        // include of common.
        write("old/Glossary/Sub/common.glo", "[Glossary common]\n[Include ../medical.glo]\n[Words]\nbtw by the way\n");
        write("elsewhere/ext.glo", "[Words]\next external entry\n");
        write("old/Glossary/singles.glo", "[Words]\nsi single\n");
    }
    std::string old_;
    std::string user_;
};

TEST_F(tes7ImportTest, aGlossaryAndItsIncludesAreConvertedOnceEach) {
    std::vector<std::string> converting;
    env_.converting = [&](const std::string& file) { converting.push_back(file); };
    const std::string target = user_ + "/Glossary/medical.xglo";
    const auto converter = makeConverter(8, env_);
    // The default folder is the glossary directory named in the old settings file.
    EXPECT_EQ(converter->defaultFolder(), old_ + "/Glossary");
    const importReportT report = converter->convert(old_ + "/Glossary/medical.glo", target);
    ASSERT_TRUE(report.ok) << report.error;
    const std::string common = user_ + "/Glossary/Sub/common.xglo";
    // A file outside the old folder keeps its whole path below Glossary/Conversion in the user
    // folder.
    const std::string ext = user_ + "/Glossary/Conversion" + path("elsewhere") + "/ext.xglo";
    // Written holds each converted file once, in the order the converter writes them.
    EXPECT_EQ(report.written, (std::vector<std::string>{target, ext, common}));
    // Three conversions: medical, common and ext; the self-include and the loop back to medical
    // convert nothing again, and the missing file and the singles glossary are not converted.
    EXPECT_EQ(converting.size(), 3u);
    EXPECT_TRUE(prompt_.warnings.empty());

    EXPECT_EQ(entriesOf(common), std::vector<std::string>{"btw|by the way"});
    EXPECT_EQ(entriesOf(ext), std::vector<std::string>{"ext|external entry"});
    // The target merges its includes on load; its own entries are its own.
    const std::string text = readText(target);
    // The duplicate bp line leaves one entry in the file; the trailing underscore of hx becomes
    // NoSpacing, lines after [end] are dropped, and the singles entry is not copied.
    EXPECT_NE(text.find("<data short=\"bp\" long=\"blood pressure\""), std::string::npos);
    EXPECT_NE(text.find("<data short=\"hx\" long=\"history{NoSpacing}\""), std::string::npos);
    EXPECT_EQ(text.find("not an entry"), std::string::npos);
    EXPECT_EQ(text.find("single"), std::string::npos);
    // The include lines: itself, common, the outside file, the missing one; not the singles glossary.
    EXPECT_NE(text.find("<include file=\"Glossary/Sub/common.xglo\""), std::string::npos) << text;
    // A missing include still gets its include line, under the name it would have been converted
    // to.
    EXPECT_NE(text.find("<include file=\"Glossary/gone.xglo\""), std::string::npos) << text;
    EXPECT_NE(text.find("ext.xglo\""), std::string::npos) << text;
    EXPECT_EQ(text.find("singles.xglo"), std::string::npos) << text;
}

TEST_F(tes7ImportTest, anExistingGlossaryIsKeptOrBackedUpAsTheUserChooses) {
    clearBackupSet();
    const std::string target = user_ + "/Glossary/Sub/common.xglo";
    std::filesystem::create_directories(user_ + "/Glossary/Sub");
    write("user/Glossary/Sub/common.xglo", "mine");
    std::vector<std::string> asked;
    bool replace = false;
    // confirmReplace decides each existing target: false keeps the user's file and lists it in
    // report.kept.
    env_.confirmReplace = [&](const std::string& file) {
        asked.push_back(file);
        return replace;
    };
    importReportT report = makeConverter(8, env_)->convert(old_ + "/Glossary/Sub/common.glo", target);
    ASSERT_TRUE(report.ok);
    EXPECT_EQ(asked, std::vector<std::string>{target});
    EXPECT_EQ(report.kept, std::vector<std::string>{target});
    EXPECT_EQ(readText(target), "mine");

    replace = true;
    report = makeConverter(8, env_)->convert(old_ + "/Glossary/Sub/common.glo", target);
    ASSERT_TRUE(report.ok);
    // When replaced, the user's earlier content is kept in a sibling file with the .bak extension.
    EXPECT_EQ(readText(withExtension(target, ".bak")), "mine");
    EXPECT_EQ(entriesOf(target).front(), "btw|by the way");
}

// A file inside the old program folder keeps its place relative to it under the user folder, and
// the extension matches in any case; a file outside it, or any file when the program folder is
// empty, goes under Glossary/Conversion with its whole path.
TEST(tes7NamesTest, convertedNamesKeepThePlaceInsideTheOldFolderOrTheWholePathOutside) {
    EXPECT_EQ(convertedGlossaryName("/p/Glossary/medical.glo", "/p", "/u"), "/u/Glossary/medical.xglo");
    EXPECT_EQ(convertedGlossaryName("/p/Exchange/x.GLO", "/p", "/u"), "/u/Exchange/x.xglo");
    EXPECT_EQ(convertedGlossaryName("/q/lists/a.glo", "/p", "/u"), "/u/Glossary/Conversion/q/lists/a.xglo");
    EXPECT_EQ(convertedGlossaryName("/q/lists/a.glo", "", "/u"), "/u/Glossary/Conversion/q/lists/a.xglo");
}

}  // namespace
}  // namespace tes::import::testing
