#pragma once
// Keyboard layouts of the simulated desktop, from tables of our own: "us", "us-intl" (dead keys
// ' ` ^ ~ " and the US-International AltGr characters) and "de" (QWERTZ, umlauts, dead ^ ´ `, AltGr).
// They translate keys the way the system's key-to-character function does, dead keys included.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Layout.h"

namespace tes::platform::sim {

inline constexpr LayoutId kLayoutUs = 0x04090409;
inline constexpr LayoutId kLayoutUsIntl = 0xF0010409;
inline constexpr LayoutId kLayoutDe = 0x04070407;

// One key of a layout: its scan code and virtual key, and what it types without modifiers, with
// Shift, with AltGr and with Shift+AltGr (0: nothing). deadMask bit n marks column n as a dead key.
struct SimKeyDef {
    std::uint32_t scan = 0;
    std::uint32_t vk = 0;
    bool extended = false;
    std::array<char32_t, 4> chars{};
    std::uint8_t deadMask = 0;
    bool capsLock = false;  // Caps Lock swaps the first two columns (letters)
};

// The pending dead key of one translation context (the program's, or a simulated client's).
struct DeadKeyState {
    char32_t pending = 0;
};

class SimLayout {
public:
    SimLayout(LayoutId id, std::string name, std::vector<SimKeyDef> keys,
              std::map<std::pair<char32_t, char32_t>, char32_t> combinations, bool hasAltGr);

    LayoutId id() const { return id_; }
    const std::string& name() const { return name_; }
    bool hasAltGr() const { return hasAltGr_; }

    KeyTranslation translate(std::uint32_t vk, std::uint32_t scanCode, const KeyboardState& state,
                             DeadKeyState& dead) const;
    int keyForChar(char32_t ch) const;
    std::uint32_t mapVirtualKey(std::uint32_t code, MapType type) const;
    // Whether the key is an extended key (arrows, Insert, Delete, right Control and Alt, ...).
    bool isExtendedKey(std::uint32_t vk) const;
    // The composition of a dead key and a base character, if the layout has one.
    std::optional<char32_t> combine(char32_t dead, char32_t base) const;
    // A dead key and base character that compose ch, for typing characters no key has.
    std::optional<std::pair<char32_t, char32_t>> decompose(char32_t ch) const;
    // Whether the character typed by keyForChar's key and shift state is a dead key.
    bool isDeadChar(char32_t ch) const;

private:
    const SimKeyDef* findByVk(std::uint32_t vk) const;

    LayoutId id_;
    std::string name_;
    std::vector<SimKeyDef> keys_;
    std::map<std::pair<char32_t, char32_t>, char32_t> combinations_;
    bool hasAltGr_;
};

// The Layouts service of the simulated desktop. Keeps the program's pending dead key per layout and
// which layout each simulated thread types with.
class SimLayouts final : public Layouts {
public:
    SimLayouts();

    const SimLayout* find(LayoutId id) const;
    const SimLayout* findByName(std::string_view name) const;
    void setThreadLayout(ThreadId thread, LayoutId layout);

    LayoutId layoutOfThread(ThreadId thread) const override;
    std::string layoutName(LayoutId layout) const override;
    KeyTranslation translate(LayoutId layout, std::uint32_t vk, std::uint32_t scanCode,
                             const KeyboardState& state) override;
    void clearDeadKey(LayoutId layout) override;
    int keyForChar(LayoutId layout, char32_t ch) const override;
    std::uint32_t mapVirtualKey(LayoutId layout, std::uint32_t code, MapType type) const override;

private:
    std::vector<std::unique_ptr<SimLayout>> layouts_;
    std::map<LayoutId, DeadKeyState> programDeadKeys_;
    std::map<ThreadId, LayoutId> threadLayouts_;
};

}  // namespace tes::platform::sim
