// Hotkey kinds from their long forms, the keys a desktop registers for key names, and the key
// recording of the Record Key dialogs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/hotkeys/HotkeyGlossary.h"
#include "engine/hotkeys/HotkeyKeys.h"
#include "engine/hotkeys/KeyRecording.h"

namespace tes::engine {
namespace {

TEST(HotkeyKind, TheFirstItemOfTheLongFormDecides) {
    struct Case {
        const char* longForm;
        std::uint8_t kind;
    };
    const Case cases[] = {
        {"{ToggleFocus}", capability::ToggleFocusHotkeys},
        {"{ToggleFocus}then text", capability::ToggleFocusHotkeys},
        {"{ToggleLinking}", capability::ToggleLinkingHotkeys},
        {"text{ToggleLinking}", capability::OtherHotkeys},
        {"{ToggleSpacing}", capability::OtherHotkeys},
        {"{ActivateGlossaryAtIndex}1{/ActivateGlossaryAtIndex}", capability::OtherHotkeys},
        {"{ToggleFocus", capability::OtherHotkeys},  // does not parse
        {"", capability::OtherHotkeys},
    };
    for (const Case& c : cases) EXPECT_EQ(hotkeyKindOf(c.longForm), c.kind) << c.longForm;
}

// A layout where letters and digits are their own keys and "/" is the US slash key.
int usKey(char32_t ch) {
    if (ch >= 'a' && ch <= 'z') return static_cast<int>(ch - 'a' + 'A');
    if (ch >= '0' && ch <= '9') return static_cast<int>(ch);
    if (ch == '/') return 0xBF;
    return -1;
}

TEST(HotkeyKeys, KeyNamesGiveTheKeyAndItsModifiers) {
    struct Case {
        const char* name;
        std::optional<HotkeyKey> key;
    };
    const Case cases[] = {
        {"Ctrl Alt k", HotkeyKey{'K', true, true, false, false}},
        {"Ctrl 1", HotkeyKey{'1', true, false, false, false}},
        {"Ctrl Shift 2", HotkeyKey{'2', true, false, false, true}},
        {"Shift Space", HotkeyKey{32, false, false, false, true}},
        {"Ctrl /", HotkeyKey{0xBF, true, false, false, false}},
        {"WinL F5", HotkeyKey{116, false, false, true, false}},
        {"F12", HotkeyKey{123, false, false, false, false}},
        {"LoneRightControl", std::nullopt},  // seen on release, never registered
        {"Ctrl", std::nullopt},
        {"Ctrl \xE9", std::nullopt},  // no key types it here
        {"not a key", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(hotkeyKeyOf(c.name, usKey), c.key) << c.name;
}

TEST(HotkeyKeys, AListGivesEachKeyOnce) {
    const auto keys = hotkeyKeysOf({"Ctrl 1", "LoneLeftShift", "Ctrl 1", "F1"}, usKey);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].vk, static_cast<std::uint32_t>('1'));
    EXPECT_EQ(keys[1].vk, 112u);
}

TEST(KeyRecording, NamesAreShownButDialogKeysOnlyRemembered) {
    KeyRecording recording(RecordDirection::KeyDown);
    recording.reported("Ctrl F5");
    EXPECT_EQ(recording.box(), "Ctrl F5");
    for (const char* name : {"Enter", "NumEnter", "Escape", "Tab", "Shift Tab"}) {
        recording.reported(name);
        EXPECT_EQ(recording.box(), "Ctrl F5") << name;
        EXPECT_EQ(recording.remembered(), name);
    }
    // With a name in the box, Enter confirms and Escape cancels as usual.
    EXPECT_FALSE(recording.dialogKey(DialogKey::Enter));
    EXPECT_FALSE(recording.dialogKey(DialogKey::Escape));
    EXPECT_EQ(recording.result(), "Ctrl F5");
}

TEST(KeyRecording, EnterRecordsItselfWhenTheBoxIsEmptyAndConfirmsAfterwards) {
    // The hook may report the key before or after the dialog sees it.
    for (bool reportFirst : {true, false}) {
        KeyRecording recording(RecordDirection::KeyDown);
        EXPECT_EQ(recording.result(), std::nullopt);
        if (reportFirst) recording.reported("Enter");
        EXPECT_TRUE(recording.dialogKey(DialogKey::Enter));
        if (!reportFirst) recording.reported("Enter");
        EXPECT_EQ(recording.box(), "Enter") << reportFirst;
        EXPECT_FALSE(recording.dialogKey(DialogKey::Enter));
    }
}

TEST(KeyRecording, KeyUpRecordingTakesTheReleasedKeyNotTheOneReleasedBefore) {
    KeyRecording recording(RecordDirection::KeyUp);
    recording.reported("Tab");  // an earlier Tab, released before this one went down
    EXPECT_TRUE(recording.dialogKey(DialogKey::Escape));
    EXPECT_EQ(recording.box(), "") << "a stale name was taken";
    recording.reported("Escape");
    EXPECT_EQ(recording.box(), "Escape");

    KeyRecording lone(RecordDirection::KeyUp);
    lone.reported("LoneLeftShift");
    EXPECT_EQ(lone.result(), "LoneLeftShift");
}

TEST(KeyRecording, AnotherKeyWhileWaitingTakesTheBox) {
    KeyRecording recording(RecordDirection::KeyUp);
    EXPECT_TRUE(recording.dialogKey(DialogKey::Tab));
    recording.reported("Ctrl Alt k");
    recording.reported("Tab");
    EXPECT_EQ(recording.box(), "Ctrl Alt k");
}

}  // namespace
}  // namespace tes::engine
