// The data folder shipped with the program: every glossary file in the exact layout the program
// writes, the settings files consistent with the program's defaults, and a user folder made from
// it that is a valid configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/CharClass.h"
#include "base/testing/SourceTree.h"
#include "base/Case.h"
#include "base/Xml.h"
#include "settings/FirstUse.h"
#include "settings/IniUtils.h"
#include "settings/TesConfig.h"
#include "settings/TesOptions.h"
#include "settings/tests/TempFolder.h"

namespace tes {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::tempFolderT;

// Resolved once from the source tree; every data path below is built on it.
const std::string dataFolder = (testing::sourceTree() / "data").string();

// One data element's short and long attributes as read back.
struct entryT {
    std::string shortForm;
    std::string longForm;
};

// Splits bytes into lines, each of which must end in CRLF. A missing final CRLF sets problem and
// returns the lines so far: a, CRLF, b yields just a. A lone CR or LF inside a line also sets
// problem, but splitting goes on and the last such finding wins. Empty input gives no lines and
// leaves problem empty.
std::vector<std::string> splitCrLf(const std::string& bytes, std::string& problem) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            problem = "last line has no CR LF";
            return lines;
        }
        std::string line = bytes.substr(pos, end - pos);
        if (line.find_first_of("\r\n") != std::string::npos) problem = std::string("bare CR or LF in line ") + std::to_string(lines.size() + 1);
        lines.push_back(std::move(line));
        pos = end + 2;
    }
    return lines;
}

// Folds each character and keeps only letters, digits, hyphens and underscores. A short form
// passes the check below only if this returns it unchanged, so it must already be folded and
// contain nothing else.
std::string lettersRule(const std::string& s) {
    std::string out;
    for (char c : s) {
        const char f = foldChar(c);
        const auto k = charClass(f);
        if (k == charclass::Letter || k == charclass::Digit || k == charclass::Hyphen || k == charclass::Underscore) out += f;
    }
    return out;
}

// Strips spaces and tabs at both ends and lower-cases the rest; all-blank text gives an empty
// string.
std::string trimmedLower(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t");
    const std::size_t b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : lowerText(s.substr(a, b - a + 1));
}

std::string folded(const std::string& s) { return foldText(s); }

// The words-and-phrases order of words: by letter, then by the folded word from its letter on,
// the lower-case variant first.
bool wordBefore(const entryT& a, const entryT& b) {
    if (a.shortForm != b.shortForm) return a.shortForm < b.shortForm;
    // The tail of a long form starts at its first character whose fold equals the short form's
    // letter; if there is no such character, the tail is empty.
    const auto tail = [](const entryT& e) {
        const std::size_t p = [&] {
            for (std::size_t i = 0; i < e.longForm.size(); ++i)
                if (foldChar(e.longForm[i]) == e.shortForm[0]) return i;
            return e.longForm.size();
        }();
        return e.longForm.substr(p);
    };
    const std::string ta = tail(a);
    const std::string tb = tail(b);
    if (folded(ta) != folded(tb)) return folded(ta) < folded(tb);
    // When the tails fold alike, the byte-wise greater tail comes first. This puts a lower-case
    // spelling such as apple ahead of Apple, since lower-case ASCII letters have the higher codes.
    return ta > tb;
}

// A data file path relative to the data folder, and the type attribute its header must carry.
struct glossaryFileCase {
    std::string file;
    std::string type;
};

class ShippedGlossaryTest : public ::testing::TestWithParam<glossaryFileCase> {};

TEST_P(ShippedGlossaryTest, IsWellFormedLineByLine) {
    const glossaryFileCase& c = GetParam();
    const std::string path = dataFolder + "/" + c.file;
    ASSERT_TRUE(fs::is_regular_file(path)) << path;
    std::string problem;
    const std::vector<std::string> lines = splitCrLf(readBytes(path), problem);
    ASSERT_EQ(problem, "") << c.file;
    // Seven header lines, a blank line, </entries> and the three closing lines make 12 lines for a
    // glossary without entries.
    ASSERT_GE(lines.size(), 12u);

    // One reader parses each single-line element: the glossary tag, every data element and every
    // include.
    XmlLineReader reader;
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>");
    EXPECT_EQ(lines[1], "");
    ASSERT_TRUE(reader.read(lines[2])) << lines[2];
    EXPECT_EQ(reader.name(), "glossary");
    ASSERT_NE(reader.attribute("type"), nullptr);
    EXPECT_EQ(*reader.attribute("type"), c.type);
    ASSERT_NE(reader.attribute("timestamp"), nullptr);
    EXPECT_TRUE(lines[2].ends_with("\" >"));
    const std::vector<std::string> head = {"", "", "<entries>", ""};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 7), head);
    // After the entries, the includes that follow them (each a file of the data folder), as the
    // writer puts them.
    std::size_t end = lines.size() - 3;
    // end starts at the first of the three closing lines. Includes are consumed backwards from
    // just before it, and a blank line must separate them from the entries.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), (std::vector<std::string>{"", "", "</glossary>"}));
    if (lines[end - 1].starts_with("<include ")) {
        while (lines[end - 1].starts_with("<include ")) {
            const std::string& line = lines[--end];
            ASSERT_TRUE(reader.read(line)) << line;
            ASSERT_NE(reader.attribute("file"), nullptr) << line;
            EXPECT_TRUE(fs::is_regular_file(dataFolder + "/" + *reader.attribute("file"))) << line;
            EXPECT_EQ(line, "<include file=\"" + xmlEscape(*reader.attribute("file")) + "\" color=\"#FCE3E7\" />");
        }
        EXPECT_EQ(lines[--end], "") << c.file;
    }
    // A blank line and </entries> sit just before end, so entries occupy indexes 7 through end-3.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(end) - 2, lines.begin() + static_cast<std::ptrdiff_t>(end)),
              (std::vector<std::string>{"", "</entries>"}));

    // The entries, with the blank lines the writer puts between groups.
    const bool hotkeys = c.type == "HOTKEY_GLOSSARY_TYPE";
    std::vector<entryT> entries;
    bool blankBefore = false;
    // A blank line marks a group break. It may neither come before the first entry nor follow
    // another blank, and blankBefore carries it to the next entry, which checks that a break was
    // due.
    for (std::size_t i = 7; i + 2 < end; ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            EXPECT_FALSE(blankBefore) << c.file << " line " << i + 1 << ": two blank lines";
            EXPECT_FALSE(entries.empty()) << c.file << " line " << i + 1;
            blankBefore = true;
            continue;
        }
        ASSERT_TRUE(reader.read(line)) << c.file << " line " << i + 1 << ": " << line;
        ASSERT_EQ(reader.name(), "data") << line;
        ASSERT_TRUE(reader.isSelfClosing()) << line;
        const std::string* shortForm = reader.attribute("short");
        const std::string* longForm = reader.attribute("long");
        ASSERT_TRUE(shortForm && longForm) << line;
        ASSERT_FALSE(shortForm->empty()) << line;
        EXPECT_EQ(reader.attributes().size(), 2u) << line;
        // Exactly what the writer makes of these values.
        EXPECT_EQ(line, std::string("<data short=\"") + xmlEscape(*shortForm) + "\" long=\"" + xmlEscape(*longForm) + "\" />");
        if (!hotkeys) {
            EXPECT_NE(longForm->front(), '{') << "a long form of plain text must not start a command: " << line;
        }
        const entryT entry{*shortForm, *longForm};
        if (!entries.empty()) {
            const entryT& previous = entries.back();
            // A group starts when the first character of the short form changes. Pick glossaries
            // instead break when the lower-cased short form changes, and hotkey glossaries have no
            // breaks at all.
            bool newGroup = previous.shortForm[0] != entry.shortForm[0];
            if (c.type == "PICK_GLOSSARY_TYPE") newGroup = lowerText(previous.shortForm) != lowerText(entry.shortForm);
            if (c.type == "HOTKEY_GLOSSARY_TYPE") newGroup = false;
            EXPECT_EQ(blankBefore, newGroup) << c.file << " line " << i + 1;
        }
        blankBefore = false;
        entries.push_back(entry);
    }

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const entryT& e = entries[i];
        // Typo and map short forms are already trimmed and lower-case, and every other type except
        // hotkeys must pass lettersRule. Shields map each word to itself, and singles use
        // one-character short forms.
        if (c.type == "TYPO_GLOSSARY_TYPE" || c.type == "MAP_GLOSSARY_TYPE") {
            EXPECT_EQ(e.shortForm, trimmedLower(e.shortForm)) << c.file;
        } else if (hotkeys) {
            // Key names: the glossary tests read them back through the key-name rules.
        } else {
            EXPECT_EQ(e.shortForm, lettersRule(e.shortForm)) << c.file;
        }
        if (c.type == "SHIELD_GLOSSARY_TYPE") {
            EXPECT_EQ(e.longForm, e.shortForm) << c.file;
        }
        if (c.type == "SINGLES_GLOSSARY_TYPE") {
            EXPECT_EQ(e.shortForm.size(), 1u) << c.file;
        }
        if (i == 0) continue;
        const entryT& p = entries[i - 1];
        // In words-and-phrases files a one-character short form marks a word. All words come
        // before any phrase, words follow wordBefore, and phrase short forms strictly increase.
        if (c.type == "W_N_P_GLOSSARY_TYPE") {
            const bool pWord = p.shortForm.size() == 1;
            const bool eWord = e.shortForm.size() == 1;
            EXPECT_FALSE(!pWord && eWord) << "words come before phrases: " << e.shortForm;
            if (pWord && eWord) {
                EXPECT_TRUE(wordBefore(p, e)) << p.longForm << " / " << e.longForm;
            }
            if (!pWord && !eWord) {
                EXPECT_LT(p.shortForm, e.shortForm) << c.file;
            }
        } else {
            // Other types are sorted by short form, and only pick glossaries may repeat one.
            EXPECT_LE(p.shortForm, e.shortForm) << c.file;
            if (c.type != "PICK_GLOSSARY_TYPE") {
                EXPECT_NE(p.shortForm, e.shortForm) << c.file;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Data, ShippedGlossaryTest,
    ::testing::Values(glossaryFileCase{"Glossary/#Hotkeys.xglo", "HOTKEY_GLOSSARY_TYPE"},
                      glossaryFileCase{"Glossary/#Hotkeys/reset_typing_context_with_shift_space.xglo", "HOTKEY_GLOSSARY_TYPE"},
                      glossaryFileCase{"Glossary/#Hotkeys/function_keys_reset_typing_context.xglo", "HOTKEY_GLOSSARY_TYPE"},
                      glossaryFileCase{"Glossary/#Hotkeys/switch_glossary_with_control_digit.xglo", "HOTKEY_GLOSSARY_TYPE"},
                      glossaryFileCase{"Glossary/#Hotkeys/switch_glossary_with_control_shift_digit.xglo", "HOTKEY_GLOSSARY_TYPE"},
                      glossaryFileCase{"Glossary/#Hotkeys/switch_focus_with_control_slash.xglo", "HOTKEY_GLOSSARY_TYPE"},
                      glossaryFileCase{"Glossary/#Hotkeys/switch_focus_with_control_shift_slash.xglo", "HOTKEY_GLOSSARY_TYPE"},
                      glossaryFileCase{"Glossary/#Picks.xglo", "PICK_GLOSSARY_TYPE"},
                      glossaryFileCase{"Glossary/#Prime.xglo", "W_N_P_GLOSSARY_TYPE"},
                      glossaryFileCase{"Glossary/#Shields.xglo", "SHIELD_GLOSSARY_TYPE"},
                      glossaryFileCase{"Glossary/#Singles.xglo", "SINGLES_GLOSSARY_TYPE"},
                      glossaryFileCase{"Glossary/#SinglesShields.xglo", "SINGLES_GLOSSARY_TYPE"},
                      glossaryFileCase{"Glossary/#Snippets.xglo", "SNIPPET_GLOSSARY_TYPE"},
                      glossaryFileCase{"Glossary/#Typos.xglo", "TYPO_GLOSSARY_TYPE"},
                      glossaryFileCase{"Glossary/#Variables.xglo", "VARIABLE_GLOSSARY_TYPE"},
                      glossaryFileCase{"Glossary/English.xglo", "W_N_P_GLOSSARY_TYPE"},
                      glossaryFileCase{"Tips.xglo", "W_N_P_GLOSSARY_TYPE"},
                      glossaryFileCase{"Settings/Prefixes.txt", "MAP_GLOSSARY_TYPE"},
                      glossaryFileCase{"Settings/Endings.txt", "MAP_GLOSSARY_TYPE"}),
    [](const ::testing::TestParamInfo<glossaryFileCase>& p) {
        // Test names must be unique identifiers, so the stem keeps only letters and digits:
        // #Hotkeys.xglo becomes Hotkeys, and Settings/Prefixes.txt becomes Prefixes.
        std::string name;
        for (char ch : fs::path(p.param.file).stem().string())
            if (isalnum(static_cast<unsigned char>(ch))) name += ch;
        return name;
    });

// Every .xglo file of the data folder is one of the cases above.
TEST(ShippedDataTest, NoGlossaryFileIsLeftUnchecked) {
    // 17 is the number of .xglo cases listed above; the two .txt map files are not counted. A
    // glossary added without a case therefore makes this fail.
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dataFolder))
        if (entry.path().extension() == ".xglo") ++count;
    EXPECT_EQ(count, 17);
}

TEST(ShippedDataTest, TheStarterGlossaryIsActiveAndKnowsThx) {
    const iniTextT settings(readBytes(dataFolder + "/Settings/Tessary.ini"));
    // Both keys resolve against the data folder and must name the same existing starter glossary.
    const std::string current = readPath(settings, "Active Glossaries", "Current", dataFolder);
    EXPECT_EQ(current, readPath(settings, "Active Glossaries", "Glossary0", dataFolder));
    ASSERT_TRUE(fs::is_regular_file(current)) << current;
    const std::string starter = readBytes(current);
    EXPECT_NE(starter.find("<data short=\"thx\" long=\"thanks\" />\r\n"), std::string::npos);
    int entries = 0;
    // Counts each data tag, searching on from one past the last hit.
    for (std::size_t pos = starter.find("<data "); pos != std::string::npos; pos = starter.find("<data ", pos + 1)) ++entries;
    EXPECT_GE(entries, 200);
}

TEST(ShippedDataTest, ShippedSettingsAreTheFactoryValues) {
    const iniTextT shipped(readBytes(dataFolder + "/Settings/Tessary.ini"));
    const calendarDateT day{2025, 1, 1};
    // An empty iniTextT gives what readOptions uses when nothing is set. The shipped file must
    // read the same for both values passed as the second argument, and the visual configuration
    // file must load to the default station options.
    EXPECT_EQ(readOptions(shipped, 96, day), readOptions(iniTextT(), 96, day));
    EXPECT_EQ(readOptions(shipped, 192, day), readOptions(iniTextT(), 192, day));
    EXPECT_EQ(loadVisualConfiguration(dataFolder + "/Configs/Default.wizini", stationOptionsT{}), stationOptionsT{});
}

// Each key in the shipped file is one the program reads: changing its value changes what is read.
TEST(ShippedDataTest, EveryShippedKeyIsKnown) {
    const std::string bytes = readBytes(dataFolder + "/Settings/Tessary.ini");
    const iniTextT shipped(bytes);
    const calendarDateT day{2025, 1, 1};
    const tessaryOptionsT base = readOptions(shipped, 96, day);
    for (const std::string& section : shipped.sectionNames()) {
        // Active Glossaries holds file paths and is left out of this check.
        if (section == "Active Glossaries") continue;
        for (const std::string& key : shipped.keyNames(section)) {
            const std::string value = shipped.read(section, key).value_or("");
            std::string changed;
            // Each value is changed in a way its own parser still accepts: Y and N swap, an
            // integer goes up by one (2 becomes 3), and bold and regular swap. A color flips its
            // lowest bit, which is red's, so #000000 would become #010000; any other text gets a
            // trailing hyphen.
            if (value == "Y") changed = std::string(1, 'N');
            else if (value == "N") changed = std::string(1, 'Y');
            else if (parseIniInteger(value)) changed = std::to_string(*parseIniInteger(value) + 1);
            else if (parseIniColor(value)) changed = formatIniColor(*parseIniColor(value) ^ 1);
            else if (value == "bold" || value == "regular") changed = std::string(value == "bold" ? "regular" : "bold");
            else changed = value + "-";
            iniTextT mutated = shipped;
            mutated.write(section, key, changed);
            EXPECT_NE(readOptions(mutated, 96, day), base) << "[" << section << "] " << key << " is not read";
        }
    }
}

TEST(ShippedDataTest, PreferenceFiles) {
    // The default passed is true, so a false result shows that the shipped file sets the key to a
    // false value.
    EXPECT_FALSE(TSafeIniFile::readBoolean(dataFolder + "/Settings/UserPref.ini", "tessary", "UseTessary", true));
    EXPECT_TRUE(fs::is_regular_file(dataFolder + "/TechPref.ini"));
}

TEST(ShippedDataTest, AUserFolderCopiedFromItIsAValidConfiguration) {
    tempFolderT tmp;
    copyReportT report;
    // Copies into a folder not yet created; this must succeed with no per-file failures, and the
    // resulting user folder must pass validation.
    ASSERT_TRUE(copyMissingFiles(dataFolder, tmp / "TessaryWNP", report));
    EXPECT_TRUE(report.failures.empty());
    EXPECT_EQ(validateConfig(computeConfig({tmp / "TessaryWNP", "", "", false}, configEnvironmentT{})), ConfigOk);
}

}  // namespace
}  // namespace tes
