// Variables set in glossary files of a user folder, and their messages.
#include "engine/resolve/PoolSources.h"

#include <gtest/gtest.h>

#include "glossary/pool/tests/PoolTestUtil.h"

namespace tes::engine {
namespace {

// Writes a user folder holding two variable glossaries and one glossary of another type, then
// starts the glossaries over it. Each report from sources is collected in reported.
class PoolVariables : public tes::testing::userFolderFixture {
protected:
    PoolVariables() {
        writeGlossary("#Variables.xglo", tes::testing::xgloEntries("VARIABLE_GLOSSARY_TYPE", {{"city", "Rome"}}));
        writeGlossary("other.xglo", tes::testing::xgloEntries("VARIABLE_GLOSSARY_TYPE", {}));
        writeWnp("words.xglo", {{"a", "b"}});
        // Called after the files are written, so the glossaries load them.
        glossaries.start();
    }
    tes::testing::scriptedUi ui;
    tesGlossariesT glossaries{settings(), &ui};
    PoolSources sources{glossaries, [this](const std::string& m) { reported.push_back(m); }};
    std::vector<std::string> reported;
};

TEST_F(PoolVariables, SetsReplacesAndSaves) {
    // An empty glossary path targets #Variables.xglo. The existing city entry is replaced rather
    // than added to, and the new value is saved to disk.
    EXPECT_EQ(sources.setVariable("", "city", "Paris"), std::nullopt);
    EXPECT_EQ(tes::testing::entriesOf(*sources.variables()), std::vector<std::string>{"city=Paris"});
    EXPECT_NE(tes::testing::readFile(glossary("#Variables.xglo")).find("Paris"), std::string::npos);

    // A Glossary/ path chooses that file, and the new entry is written with short="n".
    EXPECT_EQ(sources.setVariable("Glossary/other.xglo", "n", "1"), std::nullopt);
    EXPECT_NE(tes::testing::readFile(glossary("other.xglo")).find("short=\"n\""), std::string::npos);
}

TEST_F(PoolVariables, FailuresGiveTheirMessages) {
    EXPECT_EQ(sources.setVariable("", "no way", "x"), "Invalid variable name: no way");
    EXPECT_EQ(sources.setVariable("Glossary/none.xglo", "a", "x"), "Cannot find file: Glossary/none.xglo");
    // The message for a glossary of the wrong type gives its full path and the type it has.
    EXPECT_EQ(sources.setVariable("Glossary/words.xglo", "a", "x"),
              "The submitted glossary is not a variable glossary.\n\nGlossary " + glossary("words.xglo") +
                  " is of type W_N_P_GLOSSARY_TYPE.");
}

}  // namespace
}  // namespace tes::engine
