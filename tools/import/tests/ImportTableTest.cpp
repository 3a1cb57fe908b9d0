// Every import format on a small file of its own: what each entry becomes.
#include "tools/import/Importer.h"
#include "tools/import/tests/ImportFixtures.h"
#include "tools/import/tests/ImportTestUtil.h"

namespace tes::import::testing {
namespace {

class importTableTest : public importTest {};

TEST_F(importTableTest, eachFormatGivesItsEntries) {
    for (const fixtureT& fixture : allFixtures()) {
        SCOPED_TRACE(fixture.name);
        const std::string source = write(fixture.name + fixture.extension, fixture.bytes);
        if (!fixture.companion.empty()) write(fixture.name + ".mem", fixture.companion);
        const std::string target = path(fixture.name + ".xglo");
        const auto converter = makeConverter(fixture.source, env_);
        ASSERT_NE(converter, nullptr);
        const importReportT report = converter->convert(source, target);
        EXPECT_TRUE(report.ok) << report.error;
        EXPECT_EQ(entriesOf(target), fixture.expected);
        EXPECT_EQ(report.entriesAdded, static_cast<int>(fixture.expected.size()));
        // Every fixture holds an entry that is unreadable or has nothing to keep.
        EXPECT_GT(report.unreadable + report.invalidShortForm + report.withoutLongForm, 0) << reportText(report);
    }
    EXPECT_TRUE(prompt_.warnings.empty());
}

TEST_F(importTableTest, aTruncatedFileWritesNothing) {
    // Every binary fixture cut short in its last entry: a length that points past the end fails the
    // import with the format message, and no glossary is written.
    for (const fixtureT& fixture : allFixtures()) {
        // Text formats read to the end of the last line; two others end in a scan for a terminator.
        if (fixture.source == 2 || fixture.source == 3 || fixture.source == 4 || fixture.source == 7 ||
            fixture.source == 11 || fixture.source == 12 || fixture.source == 16)
            continue;
        SCOPED_TRACE(fixture.name);
        prompt_.warnings.clear();
        std::string bytes = fixture.bytes;
        std::string companion = fixture.companion;
        (companion.empty() ? bytes : companion).resize((companion.empty() ? bytes : companion).size() - 3);
        const std::string source = write("cut-" + fixture.name + fixture.extension, bytes);
        if (!companion.empty()) write("cut-" + fixture.name + ".mem", companion);
        const std::string target = path("cut-" + fixture.name + ".xglo");
        const importReportT report = makeConverter(fixture.source, env_)->convert(source, target);
        EXPECT_FALSE(report.ok);
        EXPECT_FALSE(std::filesystem::exists(target));
        ASSERT_EQ(prompt_.warnings.size(), 1u);
        EXPECT_EQ(prompt_.warnings[0], report.statusText + "\nIncorrect file format. Conversion failed.");
    }
}

}  // namespace
}  // namespace tes::import::testing
