/*
 * Checks where each client key is kept: which preference file and which of six section schemes it
 * is read from and written to, using the fixture's windows, whose six section names all differ.
 * The routes table lists every key but Glossary with its file, its section, the value read from
 * empty files, and a stored text with the value it must read as; the routing tests walk that table
 * key by key. The section-name tests then check on their own how each scheme builds its name,
 * including brackets and missing executable names.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/clientcfg/ClientKeys.h"
#include "host/clientcfg/tests/ClientConfigFixture.h"
#include "settings/IniText.h"

namespace tes {
namespace {

using testing::writeBytes;

// The sections of the fixture's windows.
const char* const A = "Writer.exe";
// The client's class "Doc[1]" appears with braces, as written section names do.
const char* const AC = "Writer.exe::Doc{1}";
const char* const F = "Helper.exe";
const char* const FD = "Helper.exe::Field";
// Client program and focus program together, without either class.
const char* const AF = "Writer.exe::Helper.exe";
const char* const ACFD = "Writer.exe::Doc{1}::Helper.exe::Field";
// The twelve places tested are these six sections in each of the two files.
const char* const allSections[] = {A, AC, F, FD, AF, ACFD};

constexpr prefFileT U = prefFileT::UserPref;
constexpr prefFileT T = prefFileT::TechPref;

// One key's expected file and section and the values it must read as.
struct routeT {
    const char* key;
    prefFileT file;
    const char* section;
    int defaultValue;  // with the fixture's [Default Client Config] values and a tall, narrow window
    // Several stored texts test parsing as well as routing: "$10" reads as 16, "0xE122" as
    // hexadecimal, and "n" as a lowercase false.
    const char* stored;
    int storedValue;
};

// Every key but "Glossary" (a path, tested on its own): where it lives and what it reads as.
const routeT routes[] = {
    {"UseTessary", U, A, 0, "Y", 1},
    {"PositionTessaryManually", U, A, 0, "Y", 1},
    {"StationAlignment", U, A, 7, "12", 12},
    {"EnableDocking", U, AC, 1, "N", 0},
    {"StationTableOrder", U, A, 4, "6", 6},
    {"WordTableVisibility", U, A, 0, "1", 1},
    {"PhraseTableVisibility", U, A, 1, "2", 0},
    {"GlossaryTableVisibility", U, A, 0, "1", 1},
    {"NbWordTableLines", U, A, 9, "0", 0},
    {"NbPhraseTableLines", U, A, 10, "20", 20},
    {"NbGlossaryTableLines", U, A, 11, "1", 1},
    {"NbStationLines", U, A, 3, "15", 15},
    {"TessaryX", U, A, 0, "-300", -300},
    {"TessaryY", U, A, 0, "$10", 16},
    {"TessaryW", U, A, 0, "640", 640},
    {"TessaryWantedW", U, A, 0, "480", 480},
    {"TabCommandId", T, AC, 0, "57600", 57600},
    {"ReturnCommandId", T, AC, 0, "101", 101},
    {"CopyCommandId", T, AC, 0, "0xE122", 0xE122},
    {"PasteCommandId", T, AC, 0, "0xE125", 0xE125},
    {"SelectAllCommandId", T, AC, 0, "-1", -1},
    {"LeftCommandId", T, AC, 0, "7", 7},
    {"SelectAllMethod", T, AC, 1, "2", 2},
    {"CopySelectionMethod", T, AC, 1, "4", 4},
    {"LeftArrowMethod", T, AC, 1, "3", 3},
    {"ActivateLinking", U, F, 1, "N", 0},
    {"EnableSpacing", U, ACFD, 1, "0", 0},
    {"EnableCaps", U, ACFD, 1, "n", 0},
    {"CopyPasteLevel", U, F, 64, "1024", 1024},
    {"SmartPaste", T, F, 0, "1", 1},
    {"SendOneByOneMethod", T, FD, 1, "3", 3},
    {"PostBackspaceMethod", T, FD, 1, "5", 5},
    {"PostTabMethod", T, FD, 1, "4", 4},
    {"PostReturnMethod", T, FD, 1, "2", 2},
    {"PostOtherCharacterMethod", T, FD, 1, "2", 2},
    {"PasteMethod", T, FD, 1, "2", 2},
    {"Throttle", U, AF, 0, "30", 30},
    {"AttachInput", T, F, 0, "Y", 1},
    {"BypassOtherHooks", T, F, 0, "Y", 1},
};

class ClientKeyRoutingTest : public testing::clientConfigFixture {
protected:
    // Writes the key into the given places of both files at once.
    void store(const char* key, const char* value, const std::vector<std::pair<prefFileT, const char*>>& places) {
        // Both files are rebuilt from scratch on each call, so places from an earlier call never
        // remain.
        iniTextT user;
        iniTextT tech;
        for (const auto& [which, section] : places) (which == U ? user : tech).write(section, key, value);
        writeBytes(userPref, user.bytes());
        writeBytes(techPref, tech.bytes());
    }
};

// With Glossary added, the set's size must equal clientKeyCount and every table entry must be
// named, so a key added to the table without a route fails here. findClientKey ignores case but
// not a trailing space.
TEST_F(ClientKeyRoutingTest, TableNamesEveryKeyOnce) {
    std::set<std::string> names;
    for (const routeT& route : routes) {
        const auto id = findClientKey(route.key);
        ASSERT_TRUE(id) << route.key;
        names.insert(route.key);
    }
    names.insert("Glossary");
    EXPECT_EQ(names.size(), clientKeyCount);
    for (const clientKeyDefT& key : clientkeys::table) EXPECT_TRUE(names.contains(std::string(key.name))) << key.name;
    EXPECT_EQ(findClientKey("usetessary"), clientKeyIdT::UseTessary);
    EXPECT_FALSE(findClientKey("UseTessary "));
}

// With both files empty each key reads its route's default, and the glossary reads as empty.
TEST_F(ClientKeyRoutingTest, EmptyFilesGiveEveryDefault) {
    take();
    for (const routeT& route : routes) EXPECT_EQ(config.value(*findClientKey(route.key)), route.defaultValue) << route.key;
    EXPECT_EQ(config.glossary(), "");
}

// The value is first stored in the eleven other file-and-section places, where it must be ignored,
// then in its own place alone, where it must be read.
TEST_F(ClientKeyRoutingTest, EachKeyIsReadFromItsOwnFileAndSectionOnly) {
    for (const routeT& route : routes) {
        const clientKeyIdT id = *findClientKey(route.key);
        std::vector<std::pair<prefFileT, const char*>> elsewhere;
        for (prefFileT which : {U, T})
            for (const char* section : allSections)
                if (which != route.file || std::string(section) != route.section) elsewhere.emplace_back(which, section);

        store(route.key, route.stored, elsewhere);
        take();
        EXPECT_EQ(config.value(id), route.defaultValue) << route.key << " read from the wrong place";

        store(route.key, route.stored, {{route.file, route.section}});
        take();
        EXPECT_EQ(config.value(id), route.storedValue) << route.key << " not read from its place";
    }
}

// Both files are emptied before each key, so the checks below see only this one setter's write.
TEST_F(ClientKeyRoutingTest, EachSetterWritesItsOwnFileAndSection) {
    for (const routeT& route : routes) {
        writeBytes(userPref, "");
        writeBytes(techPref, "");
        take();
        const clientKeyIdT id = *findClientKey(route.key);
        const clientKeyDefT& key = clientKeyDef(id);
        const bool written = key.type == keyTypeT::Integer ? config.setInteger(id, route.storedValue)
                                                           : config.setFlag(id, route.storedValue != 0);
        ASSERT_TRUE(written) << route.key;
        for (prefFileT which : {U, T}) {
            const iniTextT text(testing::readBytes(file(which)));
            for (const char* section : allSections) {
                const bool here = which == route.file && std::string(section) == route.section;
                // The key must exist in exactly one of the twelve places, the one its route names.
                EXPECT_EQ(text.hasKey(section, route.key), here) << route.key << " in [" << section << "]";
            }
        }
        take();
        EXPECT_EQ(config.value(id), route.storedValue) << route.key;
    }
}

// Section names in the files match regardless of case, for both program and program::class
// sections.
TEST_F(ClientKeyRoutingTest, SectionNamesIgnoreCaseAsInTheFiles) {
    writeBytes(userPref, "[WRITER.EXE]\r\nUseTessary=Y\r\n[writer.exe::doc{1}]\r\nEnableDocking=N\r\n");
    take();
    EXPECT_TRUE(config.useTessary());
    EXPECT_FALSE(config.enableDocking());
}

// Square brackets in executable and class names become braces, and an empty class name still
// leaves its "::" separator, as in "Helper::".
TEST(ClientSectionNameTest, SixSchemes) {
    const windowIdentityT client = testing::makeIdentity(1, "Edit[or].exe", "Main]Window[");
    const windowIdentityT focus = testing::makeIdentity(2, "Helper", "");
    const struct {
        sectionSchemeT scheme;
        const char* name;
    } cases[] = {
        {sectionSchemeT::App, "Edit{or}.exe"},
        {sectionSchemeT::AppClass, "Edit{or}.exe::Main}Window{"},
        {sectionSchemeT::Focus, "Helper"},
        {sectionSchemeT::FocusClass, "Helper::"},
        {sectionSchemeT::AppFocus, "Edit{or}.exe::Helper"},
        {sectionSchemeT::AppClassFocusClass, "Edit{or}.exe::Main}Window{::Helper::"},
    };
    for (const auto& c : cases) EXPECT_EQ(clientSectionName(c.scheme, client, focus), c.name) << c.name;
}

// Any scheme using an executable with an empty name gives no section. Focus uses only the focus
// program and AppClass only the client, so those still give names when the other window is the
// unknown one.
TEST(ClientSectionNameTest, UnknownExecutableNamesNoSection) {
    const windowIdentityT known = testing::makeIdentity(1, "gedit", "Gedit");
    const windowIdentityT unknown = testing::makeIdentity(2, "", "XTerm");
    EXPECT_FALSE(clientSectionName(sectionSchemeT::App, unknown, known));
    EXPECT_FALSE(clientSectionName(sectionSchemeT::AppClass, unknown, known));
    EXPECT_EQ(clientSectionName(sectionSchemeT::Focus, unknown, known), "gedit");
    EXPECT_FALSE(clientSectionName(sectionSchemeT::AppFocus, unknown, known));
    EXPECT_FALSE(clientSectionName(sectionSchemeT::FocusClass, known, unknown));
    EXPECT_FALSE(clientSectionName(sectionSchemeT::AppClassFocusClass, known, unknown));
    EXPECT_EQ(clientSectionName(sectionSchemeT::AppClass, known, unknown), "gedit::Gedit");
}

}  // namespace
}  // namespace tes
