#pragma once
// One compiled XKB keymap and the tables the backend reads from it: the virtual key and scan code
// of every key code per group, the key (and shift level) that types a character, the real
// modifier masks behind Shift, AltGr and Num Lock, and the key codes that carry no symbols (spares
// for characters the layout lacks). Immutable once built; a keymap change builds a new one.
#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/x11/KeysymVk.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace tes::platform::x11 {

// The names a keymap was built from, as the X server publishes them (_XKB_RULES_NAMES).
struct KeymapNames {
    std::string rules;
    std::string model;
    std::string layout;   // comma-separated per group: "us,de"
    std::string variant;  // comma-separated per group: ",intl"
    std::string options;
};

// Short names per group: "us", "de", "us-intl" (layout, a dash and the variant when there is one).
std::vector<std::string> groupShortNames(const KeymapNames& names);

struct KeyInfo {
    std::uint32_t vk = 0;
    bool extended = false;
    std::uint32_t scan = 0;  // set-1 scan code without prefix; 0 when the key has none
};

// A key and the modifiers that make it type something.
struct CharKey {
    std::uint32_t keycode = 0;
    bool shift = false;
    bool altGr = false;
    // Low byte virtual key, high byte Shift (1) and Ctrl+Alt (6), as a reverse look-up answers.
    int shiftState() const { return (shift ? 1 : 0) | (altGr ? 6 : 0); }
};

// Real modifier masks (X modifier bits) of the roles the program cares about; 0 when the keymap
// has no key for the role.
struct ModMasks {
    std::uint32_t shift = 0;
    std::uint32_t lock = 0;
    std::uint32_t control = 0;
    std::uint32_t alt = 0;
    std::uint32_t numLock = 0;
    std::uint32_t levelThree = 0;  // AltGr
    std::uint32_t super = 0;
};

inline constexpr int kMaxGroups = 4;

class XkbKeymap {
public:
    // Takes over the reference to keymap.
    XkbKeymap(xkb_keymap* keymap, KeymapNames names);
    ~XkbKeymap();
    XkbKeymap(const XkbKeymap&) = delete;
    XkbKeymap& operator=(const XkbKeymap&) = delete;

    // Compiles a keymap from rule names (empty fields take the system defaults); null on failure.
    static std::shared_ptr<const XkbKeymap> fromNames(const KeymapNames& names);

    xkb_keymap* get() const { return keymap_; }
    const KeymapNames& names() const { return names_; }
    int groupCount() const { return groupCount_; }
    std::string groupName(int group) const;
    const ModMasks& masks() const { return masks_; }
    std::uint32_t minKeycode() const { return minKeycode_; }
    std::uint32_t maxKeycode() const { return maxKeycode_; }

    // The key's virtual key in a group; keypad keys give digits when Num Lock is on.
    KeyInfo keyInfo(std::uint32_t keycode, int group, bool numLock) const;
    bool isKeypadKey(std::uint32_t keycode, int group) const;

    // The keysym a key gives in a group with the given real modifiers held (depressed) and locked.
    // Caps Lock capitalisation is applied as X clients apply it. 0 for none.
    std::uint32_t keysym(std::uint32_t keycode, int group, std::uint32_t depressed,
                         std::uint32_t locked) const;
    // The shift level a key is at with those modifiers (0 = unshifted).
    std::uint32_t level(std::uint32_t keycode, int group, std::uint32_t depressed,
                        std::uint32_t locked) const;
    // The keysyms of one level, ignoring modifiers.
    std::vector<std::uint32_t> keysymsAtLevel(std::uint32_t keycode, int group, std::uint32_t level) const;

    // A key code whose virtual key is vk. Sided modifiers and the extended flag choose among keys
    // with the same virtual key (Return/keypad Enter, Home/keypad Home); generic Shift, Control and
    // Alt give the left key. Keypad keys come last unless extended asks for them.
    std::optional<std::uint32_t> keycodeForVk(std::uint32_t vk, int group, bool extended = false,
                                              std::uint32_t scanHint = 0) const;
    std::optional<std::uint32_t> keycodeForScan(ScanCode scan) const;

    // The key that types a character directly (not through a dead key), with the fewest modifiers;
    // keypad keys and the given excluded key codes are skipped.
    std::optional<CharKey> keyForChar(char32_t ch, int group) const;
    // The key whose symbol at some level is keysym (dead keys included).
    std::optional<CharKey> keyForKeysym(std::uint32_t keysym, int group) const;
    // A key that gives keysym unshifted in any group (Shift_L, ISO_Level3_Shift, Caps_Lock).
    std::optional<std::uint32_t> keycodeOfModifierKeysym(std::uint32_t keysym) const;

    // The real modifiers a key sets while it is held (0 for a key that is no modifier).
    std::uint32_t modifiersOfKey(std::uint32_t keycode) const;

    // Key codes (8..255) that carry no symbol in any group.
    const std::vector<std::uint32_t>& unusedKeycodes() const { return unused_; }

private:
    std::optional<CharKey> levelToCharKey(std::uint32_t keycode, int group, std::uint32_t level) const;
    void buildTables();

    xkb_keymap* keymap_;
    xkb_state* scratch_;  // for look-ups; reset before each use
    KeymapNames names_;
    int groupCount_ = 0;
    std::uint32_t minKeycode_ = 0;
    std::uint32_t maxKeycode_ = 0;
    ModMasks masks_;
    // Per group, per key code: [Num Lock off, Num Lock on].
    std::array<std::vector<std::array<KeyInfo, 2>>, kMaxGroups> info_;
    std::array<std::vector<bool>, kMaxGroups> keypad_;
    std::vector<std::uint32_t> unused_;
    // Character look-ups are made per typed character; the keymap never changes, so they are kept.
    mutable std::map<std::pair<int, char32_t>, std::optional<CharKey>> charCache_;
};

// Decodes UTF-8 (as xkbcommon returns it) into code points; invalid bytes are skipped.
std::u32string decodeUtf8(const char* text);

}  // namespace tes::platform::x11
