// The typing aids end to end on the simulated desktop: hotkeys of the shipped hotkey glossaries and
// of the user's own, lone modifiers, typo correction, continuation rows, and the productivity
// counters that the engine stop adds to the stored history.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "base/Xml.h"
#include "host/core/SimHost.h"
#include "host/core/tests/HostTestSupport.h"
#include "platform/VirtualKeys.h"
#include "settings/IniUtils.h"
#include "settings/TesConfig.h"
#include "settings/TesOptions.h"

namespace tes::host {
namespace {

// The keys the host registers for the hotkeys, as a desktop would grab them.
class RecordingRegistrar : public HotkeyRegistrar {
public:
    std::vector<std::vector<engine::HotkeyKey>> calls;
    void registerKeys(const std::vector<engine::HotkeyKey>& keys) override { calls.push_back(keys); }
};

class HostTypingAids : public ::testing::Test {
protected:
    void start(const std::vector<std::pair<std::string, std::string>>& entries) {
        simHostOptionsT options;
        options.userFolder = folder_.path().string();
        options.glossaries = {folder_.writeGlossary("Aids", entries), folder_.writeGlossary("Second", {{"zz", "second"}})};
        options.hotkeyRegistrar = &registrar_;
        host_.emplace(options);
        std::string error;
        ASSERT_TRUE(host_->start(error)) << error;
        // The shipped English glossary is first in the active list, these two follow it.
        ASSERT_EQ(currentGlossary(), 1);
    }
    // The user's hotkey glossary: these entries, and the shipped Control+digit glossary included.
    void writeHotkeys(const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string text =
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
            "<glossary type=\"HOTKEY_GLOSSARY_TYPE\" timestamp=\"6/1/2025 12:00:00 PM\" >\n<entries>\n";
        for (const auto& [shortForm, longForm] : entries)
            text += "<data short=\"" + xmlEscape(shortForm) + "\" long=\"" + xmlEscape(longForm) + "\" />\n";
        text += "</entries>\n<include file=\"Glossary/#Hotkeys/switch_glossary_with_control_digit.xglo\" />\n</glossary>\n";
        std::ofstream(folder_.path() / "Glossary" / "#Hotkeys.xglo", std::ios::binary) << text;
    }
    void type(std::string_view text) {
        std::string error;
        ASSERT_TRUE(host_->type(text, {}, error)) << error;
    }
    std::string text() { return host_->clientText(); }
    const std::string& line() { return host_->core().engine().context().line(); }
    int currentGlossary() { return host_->core().glossaries().active.currentIndex(); }

    testing::TestUserFolder folder_;
    RecordingRegistrar registrar_;
    std::optional<SimHost> host_;
};

TEST_F(HostTypingAids, ControlDigitsOfTheShippedHotkeysSwitchTheCurrentGlossary) {
    start({{"thx", "thanks"}});
    type("{Ctrl 3}");
    EXPECT_EQ(currentGlossary(), 2);
    type("zz;");
    EXPECT_EQ(text(), "second ");
    type("{Ctrl 2}thx;");
    EXPECT_EQ(currentGlossary(), 1);
    EXPECT_EQ(text(), "second thanks ");
    // The hotkeys' keys are registered with the desktop, each once: Control+0 to 9, Control+/ and
    // Shift+Space.
    ASSERT_FALSE(registrar_.calls.empty());
    EXPECT_EQ(registrar_.calls.back().size(), 12u);
}

TEST_F(HostTypingAids, ShiftSpaceTypesASpaceAndResetsTheTypingContext) {
    start({{"thx", "thanks"}});
    type("th{Shift Space}x;");
    EXPECT_EQ(text(), "th x; ");  // the semicolon with nothing to expand is punctuation
    type("{Shift Space}");
    EXPECT_EQ(line(), "");
}

TEST_F(HostTypingAids, TheUsersHotkeysAndALoneModifier) {
    writeHotkeys({{"ctrl alt K", "Kind regards"}, {"LoneLeftShift", "[shift]"}, {"LoneRightControl", "{ToggleSpacing}"}});
    start({});
    // Expanded like any entry, with its automatic space.
    type("Hi {Ctrl Alt k}");
    EXPECT_EQ(text(), "Hi Kind regards ") << "the hotkey's letter must not reach the client";
    type("{LeftShift}");
    EXPECT_EQ(text(), "Hi Kind regards [shift] ");
    // Shift with a letter in between is no lone Shift.
    type("{Shift a}");
    EXPECT_EQ(text(), "Hi Kind regards [shift] A");
    // A hotkey that only runs a command keeps the word being typed.
    type(" wor{RightControl}");
    EXPECT_EQ(host_->core().engine().context().word(), "wor");
    // The normalised short form is what the desktop registers; the lone modifiers need nothing.
    ASSERT_FALSE(registrar_.calls.empty());
    const auto& keys = registrar_.calls.back();
    EXPECT_NE(std::find(keys.begin(), keys.end(), engine::HotkeyKey{'K', true, true, false, false}), keys.end());
    EXPECT_EQ(keys.size(), 11u);
}

TEST_F(HostTypingAids, AHotkeyAddedToTheGlossaryIsRegisteredAndFires) {
    writeHotkeys({});
    start({});
    const std::size_t before = registrar_.calls.back().size();
    const std::string file = (folder_.path() / "Glossary" / "#Hotkeys.xglo").string();
    // Short forms are stored as the keyboard hook names keys: another spelling is refused.
    EXPECT_NE(host_->core().maint().applyAdd({}, file, {"ctrl shift f9", "nine", ""}).code, maintCodeT::Success);
    ASSERT_EQ(host_->core().maint().applyAdd({}, file, {"Ctrl Shift F9", "nine", ""}).code, maintCodeT::Success);
    ASSERT_EQ(registrar_.calls.back().size(), before + 1);
    type("{Ctrl Shift F9}");
    EXPECT_EQ(text(), "nine ");
}

// Only the keys of hotkeys that fire where the user types are held: with linking suspended only the
// ToggleLinking and ToggleFocus hotkeys do, so any other hotkey's key reaches the client as typed.
TEST_F(HostTypingAids, TheKeysHeldFollowWhereTheHotkeysFire) {
    writeHotkeys({{"Ctrl K", "kind"}, {"Ctrl Shift F11", "{ToggleLinking}"}});
    start({});
    const std::size_t linked = registrar_.calls.back().size();
    EXPECT_EQ(linked, 12u);  // Control+0 to 9 and the two above
    type("{Ctrl Shift F11}");
    ASSERT_EQ(registrar_.calls.back().size(), 1u) << "linking suspended: only the ToggleLinking hotkey";
    EXPECT_EQ(registrar_.calls.back().front(), (engine::HotkeyKey{platform::vk::F1 + 10, true, false, false, true}));
    type("{Ctrl k}");
    EXPECT_EQ(text(), "") << "Control+K is the client's own while linking is suspended";
    type("{Ctrl Shift F11}{Ctrl k}");
    EXPECT_EQ(registrar_.calls.back().size(), linked);
    EXPECT_EQ(text(), "kind ");
    // "Deactivate Hotkey Glossary" releases them all at once.
    setOption(opt::EnableHotkeys, false);
    host_->core().refreshHotkeys();
    EXPECT_TRUE(registrar_.calls.back().empty());
}

TEST_F(HostTypingAids, TyposAreCorrectedWithTheirCase) {
    start({});
    type("teh ");
    EXPECT_EQ(text(), "the ");
    type("Teh,");
    EXPECT_EQ(text().substr(0, 8), "the The,");
    type(" tehx ");
    EXPECT_NE(text().find("tehx"), std::string::npos);
}

TEST_F(HostTypingAids, AContinuationRowIsChosenByItsDigit) {
    start({{"qbf", "the quick brown fox jumps over the dog"}});
    type("the quick ");
    const std::string lists = host_->listsText();
    EXPECT_NE(lists.find("brown fox"), std::string::npos) << lists;
    type("2;");
    EXPECT_EQ(text().rfind("the quick brown fox", 0), 0u) << text();
}

TEST_F(HostTypingAids, TheEngineStopAddsTheRunsCountsToTheStoredHistory) {
    folder_.append("Settings/Tessary.ini", "[Productivity]\nHistory Date=02/03/2024\nHistory KeysTyped=-7\nHistory Characters=100\n");
    start({{"thx", "thanks"}});
    type("thx]");
    EXPECT_EQ(text(), "thanks ");
    const engine::ProductivityCounters& run = host_->core().engine().productivity();
    EXPECT_EQ(run.keysTyped(), 4);
    EXPECT_EQ(run.charactersObtained(), 7);  // thx typed, one backspace, then "anks" and a space
    const std::string settings = activeConfig().mainSettingsFile;
    host_->core().stop();
    const iniTextT ini = loadIniText(settings);
    EXPECT_EQ(ini.read("Productivity", "History KeysTyped"), "4");  // a negative total read as 0
    EXPECT_EQ(ini.read("Productivity", "History Characters"), "107");
    EXPECT_EQ(ini.read("Productivity", "History Date"), "02/03/2024");
}

}  // namespace
}  // namespace tes::host
