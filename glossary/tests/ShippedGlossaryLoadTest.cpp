// The shipped glossaries read by the program's own glossary reader, every line checked: no error,
// and written back they give the very bytes that are shipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/testing/SourceTree.h"
#include "glossary/EntryType.h"
#include "glossary/GlossaryIO.h"
#include "glossary/GlossaryParse_xglo.h"
#include "production/KeySequenceDef.h"
#include "settings/tests/TempFolder.h"

namespace tes {
namespace {

using testing::readBytes;

const std::string dataFolder = (testing::sourceTree() / "data").string();

class recordingPromptT : public glossaryPromptT {
public:
    void showError(const glossaryMessageT& message) override { messages.push_back(message.caption + ": " + message.text); }
    bool askYesNo(const glossaryMessageT& message) override {
        messages.push_back(message.caption + ": " + message.text);
        return false;
    }
    std::vector<std::string> messages;
};

class ShippedGlossaryLoadTest : public ::testing::TestWithParam<const char*> {};

// Read as the program reads them: hotkey short forms through the key-name rules, so that writing
// back the same bytes shows they are stored as the keyboard hook names keys.
TEST_P(ShippedGlossaryLoadTest, LoadsCleanAndWritesBackTheSameBytes) {
    setKeyCombinationNormalizer(normalizeKeyCombination);
    const std::string path = dataFolder + "/" + GetParam();
    recordingPromptT prompt;
    glossaryContextT context;
    context.userFolder = dataFolder;
    context.checkEveryLine = true;
    context.prompt = &prompt;
    glossaryT glossary(path);
    ASSERT_TRUE(loadGlossary(glossary, context)) << path;
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
    EXPECT_EQ(glossaryFileText(glossary, dataFolder), readBytes(path));
    setKeyCombinationNormalizer({});
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedGlossaryLoadTest,
                         ::testing::Values("Glossary/#Hotkeys.xglo", "Glossary/#Picks.xglo", "Glossary/#Prime.xglo",
                                           "Glossary/#Shields.xglo", "Glossary/#Singles.xglo",
                                           "Glossary/#SinglesShields.xglo", "Glossary/#Snippets.xglo",
                                           "Glossary/#Typos.xglo", "Glossary/#Variables.xglo", "Glossary/English.xglo",
                                           "Glossary/#Hotkeys/reset_typing_context_with_shift_space.xglo",
                                           "Glossary/#Hotkeys/function_keys_reset_typing_context.xglo",
                                           "Glossary/#Hotkeys/switch_glossary_with_control_digit.xglo",
                                           "Glossary/#Hotkeys/switch_glossary_with_control_shift_digit.xglo",
                                           "Glossary/#Hotkeys/switch_focus_with_control_slash.xglo",
                                           "Glossary/#Hotkeys/switch_focus_with_control_shift_slash.xglo",
                                           "Settings/Prefixes.txt", "Settings/Endings.txt"));

}  // namespace
}  // namespace tes
