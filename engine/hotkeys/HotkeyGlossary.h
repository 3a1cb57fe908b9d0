#pragma once
// The hotkeys: the entries of the hotkey glossary (with everything it includes) whose short forms are
// key names. The keyboard hook asks for the kind of a key name; a hotkey that may fire is expanded
// from scratch, nothing erased, as expansion kind 5. The hotkey glossary may come and go (it is
// opened, edited and reloaded by others), so it is asked for at each key.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineServices.h"

namespace tes {
class glossaryT;
class pairT;
}  // namespace tes

namespace tes::engine {

class Expander;

// The capability bit a hotkey needs, from the first item of its long form: ToggleFocus, ToggleLinking,
// or anything else (also a long form that does not parse).
std::uint8_t hotkeyKindOf(std::string_view longForm);

class HotkeyGlossary final : public HotkeyLookup {
public:
    using GlossarySource = std::function<const glossaryT*()>;  // null: no hotkey glossary

    HotkeyGlossary(GlossarySource glossary, Expander& expander);

    std::uint8_t hotkeyKind(std::string_view keyName) override;
    void expandHotkey(std::string_view keyName) override;

    // The key names of the glossary's hotkeys, sorted and each once.
    std::vector<std::string> keyNames() const;

private:
    const pairT* find(std::string_view keyName, const glossaryT*& glossary) const;

    GlossarySource glossary_;
    Expander& expander_;
};

}  // namespace tes::engine
