#pragma once
// A simulated text client: an edit box with a caret and a selection that applies the keys and
// characters it receives (typed, injected or posted as messages), with Ctrl+A/C/X/V through the
// simulated clipboard. Line breaks are stored as "\n".
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/Layout.h"
#include "platform/sim/SimLayouts.h"

namespace tes::platform::sim {

class SimClipboard;

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// What a command identifier sent with a command message does.
enum class EditCommand { SelectAll, Copy, Cut, Paste, Left, Tab, Return };

class SimEditBox {
public:
    explicit SimEditBox(SimClipboard& clipboard) : clipboard_(clipboard) {}

    // A key-down; translation is what the window's layout gives for it (for character keys).
    void keyDown(std::uint32_t vk, Modifiers modifiers, const KeyTranslation& translation);
    // One UTF-16 unit received as a character (a character message or a Unicode input event);
    // 8 erases, 13 breaks the line, 9 inserts a tab, other control characters are ignored.
    void characterUnit(char16_t unit);
    void selectAll();
    void copy();
    void cut();
    void paste();
    void bindCommand(std::uint32_t id, EditCommand command) { commands_[id] = command; }
    // Runs the command bound to a command identifier; false when none is bound.
    bool runCommand(std::uint32_t id);

    // Reading the client.
    std::string text() const;      // program text (Windows-1252 with references)
    std::string textUtf8() const;
    const std::u32string& chars() const { return text_; }
    std::string selectedTextUtf8() const;
    std::size_t caret() const { return caret_; }
    std::size_t selectionStart() const { return std::min(anchor_, caret_); }
    std::size_t selectionEnd() const { return std::max(anchor_, caret_); }

    // Setting the client up.
    void setTextUtf8(std::string_view utf8);  // caret at the end
    void select(std::size_t anchor, std::size_t caret);

    DeadKeyState& deadKeys() { return deadKeys_; }

private:
    bool hasSelection() const { return anchor_ != caret_; }
    void deleteSelection();
    void insert(std::u32string_view chars);
    void moveCaret(std::size_t to, bool extend);
    std::size_t lineStart(std::size_t pos) const;
    std::size_t lineEnd(std::size_t pos) const;
    std::size_t verticalMove(bool down) const;
    void backspace();
    void deleteForward();

    SimClipboard& clipboard_;
    std::u32string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    char16_t pendingHighSurrogate_ = 0;
    DeadKeyState deadKeys_;
    std::map<std::uint32_t, EditCommand> commands_;
};

}  // namespace tes::platform::sim
