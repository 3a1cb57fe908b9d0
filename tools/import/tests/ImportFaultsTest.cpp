// What an import does with files it cannot use: the warnings, nothing written, no endless reading,
// and the backup of a glossary it replaces.
#include "glossary/GlossaryBackup.h"
#include "tools/import/Importer.h"
#include "tools/import/tests/ImportFixtures.h"
#include "tools/import/tests/ImportTestUtil.h"

namespace tes::import::testing {
namespace {

using namespace std::string_literals;

// Writes the bytes to a file with the given name and converts it into name.xglo. Warnings are
// cleared first so each case counts only its own.
class importFaultsTest : public importTest {
protected:
    importReportT import(int source, const std::string& name, const std::string& bytes) {
        prompt_.warnings.clear();
        return makeConverter(source, env_)->convert(write(name, bytes), path(name + ".xglo"));
    }
};

TEST_F(importFaultsTest, rejectedHeadersAndMissingFilesWarnAndWriteNothing) {
    struct caseT {
        int source;
        std::string bytes;
    };
    // Each case is a header its reader must reject. For example, "shli" is one byte short of
    // "shlib", and the ShortCut case carries \x06 where the fixtures use \x05.
    const caseT cases[] = {
        {1, "\x03\x00\x96"s}, {1, "\x04\x02\x96"s}, {3, "ESP"}, {4, "1 \""}, {10, "PS"},
        {11, "WPC"},        {13, "HTIATr\x06\x01"}, {15, "shli"},
    };
    for (const caseT& c : cases) {
        SCOPED_TRACE(c.source);
        const importReportT report = import(c.source, "bad" + std::to_string(c.source), c.bytes);
        EXPECT_FALSE(report.ok);
        EXPECT_FALSE(std::filesystem::exists(path("bad" + std::to_string(c.source) + ".xglo")));
        // Exactly one warning is expected: the converter's status text followed by the fixed
        // format message.
        ASSERT_EQ(prompt_.warnings.size(), 1u);
        EXPECT_EQ(prompt_.warnings[0], report.statusText + "\nIncorrect file format. Conversion failed.");
    }

    prompt_.warnings.clear();
    // A missing source gives only the cannot-load warning, prefixed with the CSV converter's
    // status text.
    const importReportT missing = makeConverter(2, env_)->convert(path("none.csv"), path("none.xglo"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(prompt_.warnings, std::vector<std::string>{"Converting CSV File: " + path("none.csv") +
                                                         "\nCannot load file: " + path("none.csv")});
    EXPECT_FALSE(std::filesystem::exists(path("none.xglo")));
}

TEST_F(importFaultsTest, aSmartypeLibraryWithoutItsCompanionGivesBothWarnings) {
    // The library is 192 bytes: the 160-byte header and one 32-byte record. Since no lib.mem is
    // written, loading the companion fails first.
    const importReportT report = import(15, "lib.slb", padTo("shlib", 192, '\0'));
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(prompt_.warnings, (std::vector<std::string>{report.statusText + "\nCannot load file: " + path("lib.mem"),
                                                          report.statusText + "\nIncorrect file format. Conversion failed."}));
}

TEST_F(importFaultsTest, lengthsAndOffsetsThatPointOutsideTheFileFailTheImport) {
    struct caseT {
        std::string name;
        int source;
        std::string bytes;
    };
    // Every case declares a count, length or offset larger than the bytes actually present, and
    // the reader must fail without writing a glossary.
    const caseT cases[] = {
        // An entry count whose index would lie beyond the file.
        {"shortcut-count", 13, padTo("HTIATr\x05\x01"s, 14, '\0') + le24(0xFFFFFF) + '\0' + std::string(13, 'a')},
        // A body offset beyond the file.
        {"shortcut-offset", 13, padTo("HTIATr\x05\x01"s, 14, '\0') + le24(1) + '\0' + "abc       " + le24(5000) + "\x00\x02\x00"s},
        // A short form length of four gigabytes.
        {"fastfox-length", 5, padTo("", 58) + "12345678" + le32(0xFFFFFFFF) + '\x01' + le32(1) + le32(0) + "ab"},
        // An extra length beyond the file.
        {"fastfox-extra", 5, padTo("", 58) + "12345678" + le32(1) + '\x01' + le32(1) + le32(99) + "ab"},
        // A long form length beyond the file.
        {"flashforward", 6, padTo("", 512) + "\x07\x00\x00\x00"s + le16(60000) + "\x03\x00\x00\x00"s + "abc"},
        {"shorthand", 14, padTo("", 212) + le32(0) + "\x03" "abc" "\x00"s + le32(0x7FFFFFFF) + "x"},
    };
    for (const caseT& c : cases) {
        SCOPED_TRACE(c.name);
        const importReportT report = import(c.source, c.name, c.bytes);
        EXPECT_FALSE(report.ok);
        EXPECT_FALSE(std::filesystem::exists(path(c.name + ".xglo")));
        EXPECT_EQ(prompt_.warnings, std::vector<std::string>{report.statusText + "\nIncorrect file format. Conversion failed."});
    }
}

TEST_F(importFaultsTest, filesThatHoldNoEntryEndTheReading) {
    // Readers that search for an entry's start: crafted files without one must end, with no entries.
    struct caseT {
        std::string name;
        int source;
        std::string bytes;
    };
    // None of these files holds a valid entry start, so the reading must end with success and an
    // empty glossary. For example, the QuickKeys headings come in an order other than Code,
    // Description, Status, and the CSV file is empty.
    const caseT cases[] = {
        {"flashforward-no-zeros", 6, padTo("", 4096, '\x07')},
        {"flashforward-bad-check", 6, padTo("", 512) + std::string(3, '\0') + le16(1) + "\x01\x01\x01\x01"s + "zz"},
        {"shorthand-no-zeros", 14, padTo("", 212) + std::string(4096, '\x09')},
        {"quickcorrect-no-start", 11, "\x00WPC"s + std::string(4096, '\x01')},
        {"autocorrect16-strings", 1, padTo("\x04\x00\x96"s, 16, '\0') + std::string(64, 'A')},
        {"quickkeys-no-heading", 12, "Code\nStatus\nDescription\n"},
        {"empty-csv", 2, ""},
    };
    for (const caseT& c : cases) {
        SCOPED_TRACE(c.name);
        const importReportT report = import(c.source, c.name, c.bytes);
        // Finding no entries is not an error, so ok must be true.
        EXPECT_TRUE(report.ok) << report.error;
        EXPECT_EQ(report.entriesAdded, 0);
        EXPECT_TRUE(entriesOf(path(c.name + ".xglo")).empty());
    }
}

TEST_F(importFaultsTest, aReplacedGlossaryIsBackedUpFirst) {
    // The backup set is cleared so that backups from earlier tests do not affect which backups
    // this one makes.
    clearBackupSet();
    const std::string target = path("mine.xglo");
    makeConverter(2, env_)->convert(write("first.csv", "old,the old entry\n"), target);
    makeConverter(2, env_)->convert(write("second.csv", "new,the new entry\n"), target);
    EXPECT_EQ(entriesOf(target), std::vector<std::string>{"new|the new entry"});
    // The second import replaces the first glossary, so both backup files hold the old entry.
    EXPECT_EQ(entriesOf(path("mine.bak")), std::vector<std::string>{"old|the old entry"});
    EXPECT_EQ(entriesOf(path("mine.~xglo")), std::vector<std::string>{"old|the old entry"});
}

// Every listed source must be found by its command name as that same object and must be
// constructible. Number 9 has no converter.
TEST_F(importFaultsTest, theDispatcherKnowsEverySourceByNumberAndName) {
    for (const foreignSourceT& source : foreignSources()) {
        SCOPED_TRACE(source.commandName);
        EXPECT_EQ(findForeignSource(source.commandName), &source);
        ASSERT_NE(makeConverter(source.number, env_), nullptr);
    }
    EXPECT_EQ(makeConverter(9, env_), nullptr);
    EXPECT_EQ(findForeignSource("CSV")->number, 2);
    EXPECT_EQ(makeConverter(5, env_)->name(), "FastFox");
    EXPECT_EQ(makeConverter(6, env_)->fileFilter(), "Flash Forward Files (*.ff1)|*.ff1|All Files (*.*)|*.*|");
    EXPECT_EQ(proposedTargetName("/home/u/lists/Medical.terms.csv"), "Medical.terms.xglo");
    // Only the last extension is replaced, and backslashes count as folder separators.
    EXPECT_EQ(proposedTargetName("C:\\lists\\quick"), "quick.xglo");
}

}  // namespace
}  // namespace tes::import::testing
