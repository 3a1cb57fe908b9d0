#pragma once
// Keyboard layouts of the X server through libxkbcommon, answering as the Windows key-translation
// functions do:
//   - every group of the server's keymap is one layout; all windows type with the active group;
//   - a dead key translates to -1 with its spacing form and is remembered per layout; the next key
//     combines through the locale's compose table (as X clients compose): a combination gives one
//     character, a key that does not combine gives both the accent and its own character, a space
//     gives the accent alone (the compose table's answer for dead key + space);
//   - Ctrl with a letter gives its control character, Ctrl+Alt is AltGr (the layout's third level;
//     nothing on a layout without one), Alt alone is ignored;
//   - reverse look-ups answer with Windows virtual keys and shift states.
#include <map>
#include <memory>
#include <string>

#include "platform/Layout.h"
#include "platform/x11/XkbKeymap.h"

struct xkb_context;
struct xkb_compose_table;

namespace tes::platform::x11 {

inline constexpr LayoutId kFirstLayoutId = 0x58420001;  // group 0; group n is kFirstLayoutId + n

class XkbLayouts final : public Layouts {
public:
    // composeLocale: the locale whose compose table is used; empty: the environment's (LC_ALL,
    // LC_CTYPE, LANG), with en_US.UTF-8 standing in for C and POSIX.
    explicit XkbLayouts(std::shared_ptr<const XkbKeymap> keymap, const std::string& composeLocale = {});
    ~XkbLayouts() override;
    XkbLayouts(const XkbLayouts&) = delete;
    XkbLayouts& operator=(const XkbLayouts&) = delete;

    // A new keymap (the server's changed); pending dead keys are forgotten.
    void setKeymap(std::shared_ptr<const XkbKeymap> keymap);
    const std::shared_ptr<const XkbKeymap>& keymap() const { return keymap_; }
    void setActiveGroup(int group);
    int activeGroup() const { return activeGroup_; }
    bool hasCompose() const { return compose_ != nullptr; }
    xkb_compose_table* composeTable() const { return compose_; }

    static LayoutId layoutOfGroup(int group) { return kFirstLayoutId + static_cast<LayoutId>(group); }
    // -1 when the id names no group of the current keymap.
    int groupOfLayout(LayoutId layout) const;

    // The characters a dead keysym followed by a keysym compose to; empty when they do not.
    std::u32string compose(std::uint32_t deadKeysym, std::uint32_t keysym) const;
    // What a dead key shows alone: the compose table's dead key + space, else a fixed table.
    char32_t spacingForm(std::uint32_t deadKeysym) const;

    LayoutId layoutOfThread(ThreadId thread) const override;
    std::string layoutName(LayoutId layout) const override;
    KeyTranslation translate(LayoutId layout, std::uint32_t vk, std::uint32_t scanCode,
                             const KeyboardState& state) override;
    void clearDeadKey(LayoutId layout) override;
    int keyForChar(LayoutId layout, char32_t ch) const override;
    std::uint32_t mapVirtualKey(LayoutId layout, std::uint32_t code, MapType type) const override;

private:
    std::uint32_t keycodeFor(std::uint32_t vk, std::uint32_t scan, int group) const;

    std::shared_ptr<const XkbKeymap> keymap_;
    int activeGroup_ = 0;
    xkb_context* context_ = nullptr;
    xkb_compose_table* compose_ = nullptr;
    std::map<LayoutId, std::uint32_t> pendingDead_;  // layout -> dead keysym
    mutable std::map<std::pair<LayoutId, char32_t>, int> keyForCharCache_;  // per keymap
};

// The locale whose compose table X clients of this session use.
std::string composeLocaleFromEnvironment();

}  // namespace tes::platform::x11
