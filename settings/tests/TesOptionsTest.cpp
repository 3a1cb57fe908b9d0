/*
 * Covers how options are read, checked, derived and written. readOptions turns INI text into a
 * tessaryOptionsT for a screen ppi and a fixed date, replacing missing, unreadable or out-of-range
 * values. Free functions compute contrast colours, row heights and scaled widths. OptionFileTest
 * binds an active configuration to a real Tessary.ini, so setters, visual configurations,
 * short-form rules and productivity history can be checked against the bytes on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "settings/ConfigMessages.h"
#include "settings/TesConfig.h"
#include "settings/TesOptions.h"
#include "settings/tests/TempFolder.h"

namespace tes {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::tempFolderT;
using testing::writeBytes;

// A fixed today keeps the results independent of the clock. An unreadable history date reads as
// this date.
constexpr calendarDateT today{2025, 6, 15};

// The default of 96 ppi is the scale where widths keep their factory values; scaleToScreen(100,
// 96) is 100.
tessaryOptionsT read(const std::string& text, int ppi = 96) { return readOptions(iniTextT(text), ppi, today); }

// An empty file must equal defaultOptions for the same ppi and date. The checks below spot-check
// single factory values, and the current client configuration starts as a copy of the default one.
TEST(OptionDefaultsTest, AnEmptyFileGivesTheFactoryValues) {
    const tessaryOptionsT o = read("");
    EXPECT_EQ(o, defaultOptions(96, today));
    EXPECT_EQ(o.advice.nbSingleLines, 3);
    EXPECT_EQ(o.advice.minLettersForWordSuggestion, 2);
    EXPECT_TRUE(o.capitalization.capsAfterColon);
    EXPECT_FALSE(o.capitalization.capsAfterTab);
    EXPECT_EQ(o.colorPicker.colorWheel, 1);
    EXPECT_EQ(o.compilationDocuments.minWordsFrequency, 5);
    EXPECT_EQ(o.compilationDocuments.maxPhrasesLength, 8);
    EXPECT_EQ(o.compilationClipboard.maxPhrasesLength, 4);
    EXPECT_EQ(o.continuations.minContinueLength, 6);
    EXPECT_EQ(o.defaultClientConfig.stationAlignment, 2);
    EXPECT_EQ(o.defaultClientConfig.stationTableOrder, 1);
    EXPECT_EQ(o.expansion.wordMarkerKeys, "][");
    EXPECT_EQ(o.expansion.phraseMarkersKeys, ";");
    EXPECT_EQ(o.expansion.phraseExpandersKeys, "");
    EXPECT_EQ(o.spacing.spacesAfterDot, 2);
    EXPECT_EQ(o.spacing.spacesAfterComma, 1);
    EXPECT_EQ(o.station.fontName, "Segoe UI");
    EXPECT_EQ(o.station.headerFontStyle, boldStyle);
    EXPECT_EQ(o.station.highlightColor, rgbColor(0xD5, 0xE3, 0xFB));
    EXPECT_EQ(o.station.expansionShortColumnWidth, 120);
    EXPECT_EQ(o.station.glossaryTableWidth, 150);
    EXPECT_EQ(o.technical.sliceDelimiterVk, 252);
    EXPECT_EQ(o.technical.slowKeyThrottle, 40);
    EXPECT_EQ(o.tips.lastTip, 3);
    EXPECT_TRUE(o.usage.includePrime);
    EXPECT_EQ(o.viewer.includeColor, 15197180u);
    EXPECT_EQ(o.viewer.shieldColor, 15790320u);
    EXPECT_EQ(o.viewer.primeColor, 16378587u);
    EXPECT_EQ(o.viewer.shortColumnWidth, 250);
    EXPECT_EQ(o.shortForms.nbFirstInitials, 32);
    EXPECT_EQ(o.shortForms.rules[2].first, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(o.productivity.historyDate, today);
    EXPECT_FALSE(o.migration.migrated);
    EXPECT_EQ(o.currentClientConfig, o.defaultClientConfig);
    EXPECT_FALSE(o.linkedToClient);
}

// Integer settings read from the file, with the value each reads as.
struct validationCase {
    const char* section;
    const char* key;
    const char* stored;  // nullptr: the key is missing
    std::function<int(const tessaryOptionsT&)> get;
    int expected;
};

TEST(OptionValidationTest, ValuesOutsideTheirRangeReadAsSpecified) {
    const auto tableOrder = [](const tessaryOptionsT& o) { return o.defaultClientConfig.stationTableOrder; };
    const auto stationLines = [](const tessaryOptionsT& o) { return o.defaultClientConfig.nbStationLines; };
    const auto slice = [](const tessaryOptionsT& o) { return o.technical.sliceDelimiterVk; };
    const auto dot = [](const tessaryOptionsT& o) { return o.spacing.spacesAfterDot; };
    // Rejected values do not always read as the missing-key default. Station table order reads 1
    // when missing or unparseable, but 2 for 0 or 7, and an in-range 6 is kept. Nb station Lines
    // keeps 0 and 20 but reads 21 and -1 as 6. Slice delimiter VK accepts hex, so "0xFE" reads
    // 254, while 0 and 255 read 252.
    const validationCase cases[] = {
        {"Default Client Config", "Station table order", nullptr, tableOrder, 1},
        {"Default Client Config", "Station table order", "0", tableOrder, 2},
        {"Default Client Config", "Station table order", "7", tableOrder, 2},
        {"Default Client Config", "Station table order", "6", tableOrder, 6},
        {"Default Client Config", "Station table order", "x", tableOrder, 1},
        {"Default Client Config", "Nb station Lines", "0", stationLines, 0},
        {"Default Client Config", "Nb station Lines", "20", stationLines, 20},
        {"Default Client Config", "Nb station Lines", "21", stationLines, 6},
        {"Default Client Config", "Nb station Lines", "-1", stationLines, 6},
        {"Default Client Config", "Station alignment", "15", [](const tessaryOptionsT& o) { return o.defaultClientConfig.stationAlignment; }, 2},
        {"Default Client Config", "Station alignment", "14", [](const tessaryOptionsT& o) { return o.defaultClientConfig.stationAlignment; }, 14},
        {"Default Client Config", "Nb word table Lines", "99", [](const tessaryOptionsT& o) { return o.defaultClientConfig.nbWordTableLines; }, 6},
        {"Technical", "Slice delimiter VK", "255", slice, 252},
        {"Technical", "Slice delimiter VK", "0", slice, 252},
        {"Technical", "Slice delimiter VK", "0xFE", slice, 254},
        {"Technical", "Slow Key Throttle", "-5", [](const tessaryOptionsT& o) { return o.technical.slowKeyThrottle; }, 40},
        {"Expansion", "Wildcards threshold", "0", [](const tessaryOptionsT& o) { return o.expansion.wildcardsThreshold; }, 1},
        {"Expansion", "Wildcards threshold", "9", [](const tessaryOptionsT& o) { return o.expansion.wildcardsThreshold; }, 9},
        // Counts the program uses to size or index things.
        {"Spacing", "Spaces after dot", "-1", dot, 2},
        {"Spacing", "Spaces after dot", "6", dot, 2},
        {"Spacing", "Spaces after dot", "0", dot, 0},
        {"Spacing", "Spaces after exclam", "-100000", [](const tessaryOptionsT& o) { return o.spacing.spacesAfterExclam; }, 2},
        {"Advice", "Nb Single Lines", "21", [](const tessaryOptionsT& o) { return o.advice.nbSingleLines; }, 3},
        {"Advice", "Minimum Letters for Word Suggestion", "1", [](const tessaryOptionsT& o) { return o.advice.minLettersForWordSuggestion; }, 2},
        {"Continuations", "Min Words before Continue", "-3", [](const tessaryOptionsT& o) { return o.continuations.minWordsBeforeContinue; }, 2},
        {"Continuations", "Min Continue Length", "0", [](const tessaryOptionsT& o) { return o.continuations.minContinueLength; }, 6},
        {"Color Picker", "Color Wheel", "3", [](const tessaryOptionsT& o) { return o.colorPicker.colorWheel; }, 1},
        {"Tips", "Last Tip", "-1", [](const tessaryOptionsT& o) { return o.tips.lastTip; }, 3},
        {"Compilation", "Maximum allowed char kind documents", "11", [](const tessaryOptionsT& o) { return o.compilationDocuments.maxAllowedCharKind; }, 0},
        {"Compilation", "Maximum phrases length clipboard", "-2", [](const tessaryOptionsT& o) { return o.compilationClipboard.maxPhrasesLength; }, 4},
        {"Station", "Word vs Phrase Table Width Ratio", "150", [](const tessaryOptionsT& o) { return o.station.wordVsPhraseWidthRatio; }, 33},
        {"Station", "Station Font Size", "0", [](const tessaryOptionsT& o) { return o.station.fontSize; }, 12},
        {"Station", "Glossary Table width", "-10", [](const tessaryOptionsT& o) { return o.station.glossaryTableWidth; }, 150},
    };
    for (const validationCase& c : cases) {
        // Each case builds its own section header and key line with \r\n endings, so no case sees
        // another's key.
        const std::string text = c.stored ? std::string("[") + c.section + "]\r\n" + c.key + "=" + c.stored + "\r\n" : "";
        // A failure names the section, key and stored value, or "(missing)".
        EXPECT_EQ(c.get(read(text)), c.expected) << c.section << " / " << c.key << " = " << (c.stored ? c.stored : "(missing)");
    }
}

// first_1=3 is kept, first_2=-1 reads as 1, and last_1, not stored, reads 0 beside last_2=1. The
// "3-word" separator goes to rules[2] while rules[1] keeps an empty one. nb first initials -4
// reads 32 and nb last initials 100000 reads 0.
TEST(OptionValidationTest, ShortFormCountsStayInRange) {
    const tessaryOptionsT o = read(
        "[Short Forms]\r\n2-word-expansion-first_1=3\r\n2-word-expansion-first_2=-1\r\n2-word-expansion-last_2=1\r\n"
        "3-word expansion separator=-\r\nnb first initials=-4\r\nnb last initials=100000\r\n"
        "Capitals Separate Words=Y\r\n");
    EXPECT_EQ(o.shortForms.rules[1].first, (std::vector<int>{3, 1}));
    EXPECT_EQ(o.shortForms.rules[1].last, (std::vector<int>{0, 1}));
    EXPECT_EQ(o.shortForms.rules[2].separator, "-");
    EXPECT_EQ(o.shortForms.rules[1].separator, "");
    EXPECT_EQ(o.shortForms.nbFirstInitials, 32);
    EXPECT_EQ(o.shortForms.nbLastInitials, 0);
    EXPECT_TRUE(o.shortForms.capitalsSeparateWords);
}

// Dates are month/day/year. 02/29/2024 is a valid leap day, a negative key count reads 0, and a
// character count past 32 bits is kept whole. Each listed form falls back to today: a non-leap Feb
// 29, month 13, a two-digit year, ISO order, empty and an extra field.
TEST(OptionValidationTest, ProductivityHistory) {
    const tessaryOptionsT o = read(
        "[Productivity]\r\nHistory Date=02/29/2024\r\nHistory KeysTyped=-5\r\nHistory Characters=12345678901\r\n");
    EXPECT_EQ(o.productivity.historyDate, (calendarDateT{2024, 2, 29}));
    EXPECT_EQ(o.productivity.keysTyped, 0);
    EXPECT_EQ(o.productivity.characters, 12345678901LL);
    for (const char* unreadable : {"02/29/2023", "13/01/2024", "1/2/24", "2024-01-02", "", "01/02/2024/1"})
        EXPECT_EQ(read(std::string("[Productivity]\r\nHistory Date=") + unreadable + "\r\n").productivity.historyDate, today)
            << unreadable;
    // Parsing accepts one-digit month and day, but formatting always pads them to two digits.
    EXPECT_EQ(parseHistoryDate("1/2/2024"), (calendarDateT{2024, 1, 2}));
    EXPECT_EQ(formatHistoryDate({2024, 1, 2}), "01/02/2024");
}

// At 144 ppi unstored widths scale by 144/96 = 1.5, so 120 becomes 180, 150 becomes 225 and 250
// becomes 375. A stored width is taken as it is, so 150 stays 150.
TEST(OptionScalingTest, ScaledWidthsFollowTheScreenUntilStored) {
    const tessaryOptionsT o = read("", 144);
    EXPECT_EQ(o.station.expansionShortColumnWidth, 180);
    EXPECT_EQ(o.station.glossaryTableWidth, 225);
    EXPECT_EQ(o.viewer.shortColumnWidth, 375);
    EXPECT_EQ(o.viewer.previewHeight, 150);
    EXPECT_EQ(read("[Station]\r\nGlossary Table width=150\r\n", 144).station.glossaryTableWidth, 150);
    EXPECT_EQ(scaleToScreen(150, 120), 188);  // 187.5 rounds up, as the system's multiply-divide does
    EXPECT_EQ(scaleToScreen(100, 96), 100);
}

// contrastColor returns white or black, whichever gives the higher contrastRatio. The dark #0D4A79
// gets white and the light #D5E3FB gets black. The ratio of white to black is 21.
TEST(OptionColorTest, ContrastColors) {
    EXPECT_EQ(contrastColor(colorWhite), colorBlack);
    EXPECT_EQ(contrastColor(colorBlack), colorWhite);
    EXPECT_EQ(contrastColor(rgbColor(0x0D, 0x4A, 0x79)), colorWhite);
    EXPECT_EQ(contrastColor(rgbColor(0xD5, 0xE3, 0xFB)), colorBlack);
    // Mid grey #757575 contrasts slightly more with white; #767676 with black.
    EXPECT_EQ(contrastColor(rgbColor(0x75, 0x75, 0x75)), colorWhite);
    EXPECT_EQ(contrastColor(rgbColor(0x76, 0x76, 0x76)), colorBlack);
    EXPECT_NEAR(contrastRatio(colorWhite, colorBlack), 21.0, 1e-9);
}

// Skipped and remaining short-form colours that are not stored take the contrast of their row
// colour. The even row's #0D4A79 gives white for both, and the odd row keeps its default colour,
// which gives black. A stored #FF0000 is kept as it is.
TEST(OptionColorTest, ShortFormColorsDefaultToTheContrastOfTheirRow) {
    const tessaryOptionsT o = read(
        "[Station]\r\nExpansion Even Row Color=#0D4A79\r\nRemaining Short Chars Color Odd Row=#FF0000\r\n");
    EXPECT_EQ(o.station.skippedColorEvenRow, colorWhite);
    EXPECT_EQ(o.station.remainingColorEvenRow, colorWhite);
    EXPECT_EQ(o.station.skippedColorOddRow, colorBlack);
    EXPECT_EQ(o.station.remainingColorOddRow, rgbColor(0xFF, 0, 0));
}

// For header fonts 14, 15, 19 and 20 the height exceeds the size by 2, 4, 4 and 6.
TEST(StationDerivedTest, HeightsAndWidths) {
    EXPECT_EQ(headerRowHeight(14), 16);
    EXPECT_EQ(headerRowHeight(15), 19);
    EXPECT_EQ(headerRowHeight(19), 23);
    EXPECT_EQ(headerRowHeight(20), 26);
    EXPECT_EQ(stationRowHeight(16, 96), 21);
    EXPECT_EQ(stationRowHeight(32, 192), 41);
    // Without metrics: size x ppi / 72.
    const stationDerivedT d = deriveStationValues(stationOptionsT{}, 96, nullptr);
    // The factory font size 12 at 96 ppi gives 12 x 96 / 72 = 16, plus 5 for the row height.
    EXPECT_EQ(d.headerRowHeight, 10 + 2);
    EXPECT_EQ(d.rowHeight, 16 + 5);

    // The measurer reports cell height as twice the font size and width as 7 per character. With
    // size 12 the row height is 24 + 5. Each number column is a two-character measurement, 2 x 7 =
    // 14, plus 10.
    struct fixedMeasurerT : fontMeasurerT {
        std::optional<int> cellHeight(const fontSpecT& font) const override { return font.size * 2; }
        std::optional<int> textWidth(const fontSpecT&, std::string_view text) const override {
            return static_cast<int>(text.size()) * 7;
        }
    } measurer;
    const stationDerivedT m = deriveStationValues(stationOptionsT{}, 96, &measurer);
    EXPECT_EQ(m.rowHeight, 24 + 5);
    EXPECT_EQ(m.expansionNumberColumnWidth, 14 + 10);
    EXPECT_EQ(m.glossaryNumberColumnWidth, 14 + 10);
}

// Setters and visual configurations on a real main settings file.
class OptionFileTest : public ::testing::Test {
protected:
    // The file starts with a comment and one [Spacing] key. Save reports are reset, then
    // readAllOptions loads the record from it, so every test starts from spacesAfterDot 2.
    void SetUp() override {
        file_ = tmp_ / "Settings/Tessary.ini";
        writeBytes(file_, "; mine\r\n[Spacing]\r\nSpaces after dot=2\r\n");
        tessaryConfigT config;
        config.userFolder = tmp_.str();
        config.mainSettingsFile = file_;
        setActiveConfig(config);
        setConfigMessageSink([this](messageIconT, const std::string& caption, const std::string&) { captions_.push_back(caption); });
        resetIniSaveReports();
        readAllOptions();
    }
    void TearDown() override {
        setConfigMessageSink(nullptr);
        resetConfigForTests();
        resetIniSaveReports();
    }
    tempFolderT tmp_;
    std::string file_;
    std::vector<std::string> captions_;
};

// Each setter updates the record and rewrites only its own key. The comment and the existing line
// stay where they are, and the changed value replaces the old one in place. New sections are
// appended after a blank line in the order first set, colours as #RRGGBB and font styles as names
// joined by |.
TEST_F(OptionFileTest, ASetterChangesTheRecordAndWritesItsKeyThrough) {
    EXPECT_TRUE(setOption(opt::SpacesAfterDot, 1));
    EXPECT_TRUE(setOption(opt::TesOnTop, true));
    EXPECT_TRUE(setOption(opt::PhraseExpandersKeys, ",."));
    EXPECT_TRUE(setOption(opt::GlossaryRowColor, rgbColor(1, 2, 3)));
    EXPECT_TRUE(setOption(opt::StationFontStyle, fontStyleT{false, true, false, false}));
    EXPECT_EQ(getOption(opt::SpacesAfterDot), 1);
    EXPECT_EQ(options().expansion.phraseExpandersKeys, ",.");
    EXPECT_EQ(readBytes(file_),
              "; mine\r\n[Spacing]\r\nSpaces after dot=1\r\n\r\n[Usage]\r\nTes On Top=Y\r\n\r\n[Expansion]\r\n"
              "Phrase Expanders Keys=,.\r\n\r\n[Station]\r\nGlossary Row Color=#010203\r\nStation Font Style=regular|italic\r\n");
    // Reading the file again gives back the set values, so what was written parses back into the
    // record.
    readAllOptions();
    EXPECT_EQ(options().spacing.spacesAfterDot, 1);
    EXPECT_EQ(options().station.glossaryRowColor, rgbColor(1, 2, 3));
}

// A rejected value returns false and leaves both the record and the file bytes unchanged.
TEST_F(OptionFileTest, ASetterRefusesAValueOutsideTheRange) {
    const std::string before = readBytes(file_);
    EXPECT_FALSE(setOption(opt::SpacesAfterDot, -1));
    EXPECT_FALSE(setOption(opt::StationTableOrder, 7));
    EXPECT_EQ(options().spacing.spacesAfterDot, 2);
    EXPECT_EQ(readBytes(file_), before);
}

// A folder in place of the file makes the write fail. The record still takes the new value, and
// exactly one "Settings Not Saved" message is shown.
TEST_F(OptionFileTest, AFailedWriteIsReportedAndTheRecordKeepsTheValue) {
    fs::remove(file_);
    fs::create_directory(file_);
    EXPECT_FALSE(setOption(opt::SpacesAfterDot, 3));
    EXPECT_EQ(options().spacing.spacesAfterDot, 3);
    EXPECT_EQ(captions_, (std::vector<std::string>{"Settings Not Saved"}));
}

// The rules read back from the file equal the ones set. Index 1 is written under "2-word" key
// names.
TEST_F(OptionFileTest, ShortFormRulesRoundTrip) {
    shortFormRulesOptionsT rules;
    rules.rules[1].first = {2, 1};
    rules.rules[1].last = {0, 1};
    rules.rules[1].separator = "-";
    rules.nbLastInitials = 3;
    rules.hyphensSeparateWords = false;
    ASSERT_TRUE(setShortFormRules(rules));
    EXPECT_EQ(readShortFormRules(loadIniText(file_)), rules);
    EXPECT_NE(readBytes(file_).find("2-word-expansion-first_1=2\r\n"), std::string::npos);
    EXPECT_NE(readBytes(file_).find("2-word expansion separator=-\r\n"), std::string::npos);
}

// Loading a configuration that names only the font size keeps every other field of current. Saving
// writes one key per entry of stationKeys, so loading the saved file over the factory look gives
// the loaded look back.
TEST_F(OptionFileTest, VisualConfigurationsKeepWhatTheyDoNotName) {
    stationOptionsT current = options().station;
    current.glossaryTableWidth = 321;
    current.skippedColorEvenRow = rgbColor(0x11, 0x22, 0x33);
    current.evenRowColor = rgbColor(0x20, 0x20, 0x20);

    writeBytes(tmp_ / "Configs/Size.wizini", "[Station]\r\nStation Font Size=16\r\n");
    const stationOptionsT loaded = loadVisualConfiguration(tmp_ / "Configs/Size.wizini", current);
    stationOptionsT expected = current;
    expected.fontSize = 16;
    EXPECT_EQ(loaded, expected);

    // Saving writes every [Station] key; loading it back over the factory look gives it again.
    ASSERT_TRUE(saveVisualConfiguration(tmp_ / "Configs/Mine.wizini", loaded));
    EXPECT_EQ(loadVisualConfiguration(tmp_ / "Configs/Mine.wizini", stationOptionsT{}), loaded);
    EXPECT_EQ(iniTextT(readBytes(tmp_ / "Configs/Mine.wizini")).keyNames("Station").size(), std::tuple_size_v<decltype(stationKeys)>);
}

// setStationLook applies and writes the font name and glossary width. It keeps the ratio at 33 and
// writes neither the ratio key nor the expansion short column key.
TEST_F(OptionFileTest, TheWizardsLookLeavesTheRatioAndShortColumn) {
    stationOptionsT look = options().station;
    look.fontName = "DejaVu Sans";
    look.wordVsPhraseWidthRatio = 50;
    look.glossaryTableWidth = 200;
    ASSERT_TRUE(setStationLook(look));
    EXPECT_EQ(options().station.fontName, "DejaVu Sans");
    EXPECT_EQ(options().station.glossaryTableWidth, 200);
    EXPECT_EQ(options().station.wordVsPhraseWidthRatio, 33);
    const iniTextT written(readBytes(file_));
    EXPECT_EQ(written.read("Station", "Station Font Name"), "DejaVu Sans");
    EXPECT_FALSE(written.hasKey("Station", "Word vs Phrase Table Width Ratio"));
    EXPECT_FALSE(written.hasKey("Station", "Expansion Short Column width"));
}

// Date, key count and character count are all written by one call and read back together. The date
// is stored as zero-padded month/day/year.
TEST_F(OptionFileTest, ProductivityHistoryIsWrittenInOneGo) {
    ASSERT_TRUE(setProductivityHistory({{2025, 3, 4}, 100, 2000}));
    const productivityHistoryT h = readProductivityHistory(loadIniText(file_), today);
    EXPECT_EQ(h.historyDate, (calendarDateT{2025, 3, 4}));
    EXPECT_EQ(h.keysTyped, 100);
    EXPECT_EQ(h.characters, 2000);
    EXPECT_EQ(iniTextT(readBytes(file_)).read("Productivity", "History Date"), "03/04/2025");
}

}  // namespace
}  // namespace tes
