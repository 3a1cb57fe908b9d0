/*
 * Serves the keyboard hook's hotkey lookups from a glossary that is fetched anew through the
 * source on each call. find looks the key name up as a short form; hotkeyKind classifies the found
 * pair's long form, and expandHotkey hands the pair to the Expander. keyNames lists the distinct
 * short forms.
 */
#include "engine/hotkeys/HotkeyGlossary.h"

#include <algorithm>

#include "engine/expand/Expander.h"
#include "engine/expand/ExpanderPorts.h"
#include "glossary/GlossaryDef.h"
#include "glossary/PairDef.h"
#include "production/KeyDef.h"
#include "production/KeyParse.h"

namespace tes::engine {

std::uint8_t hotkeyKindOf(std::string_view longForm) {
    // Only a long form that opens with '{' can start with a toggle token; a parse failure falls
    // through to OtherHotkeys.
    if (!longForm.empty() && longForm.front() == '{') {
        if (const auto token = parseKeyToken(longForm, 0); token && token->kind() == TOGGLE_KEY) {
            if (token->subKind() == subkind::ToggleFocus) return capability::ToggleFocusHotkeys;
            if (token->subKind() == subkind::ToggleLinking) return capability::ToggleLinkingHotkeys;
        }
    }
    return capability::OtherHotkeys;
}

HotkeyGlossary::HotkeyGlossary(GlossarySource glossary, Expander& expander)
    : glossary_(std::move(glossary)), expander_(expander) {}

const pairT* HotkeyGlossary::find(std::string_view keyName, const glossaryT*& glossary) const {
    glossary = glossary_ ? glossary_() : nullptr;
    // Gives null with no source, no glossary, an empty glossary or an empty name. The glossary
    // out-parameter is set in every case.
    if (glossary == nullptr || glossary->entryCount() == 0 || keyName.empty()) return nullptr;
    int index = 0;
    if (!glossary->pairs.findShort(keyName, anyIncludeIndex, index)) return nullptr;
    return glossary->pairs.at(index);
}

std::uint8_t HotkeyGlossary::hotkeyKind(std::string_view keyName) {
    const glossaryT* glossary = nullptr;
    const pairT* pair = find(keyName, glossary);
    // 0 means the name is no hotkey; otherwise it is one capability bit.
    return pair == nullptr ? 0 : hotkeyKindOf(pair->longView());
}

void HotkeyGlossary::expandHotkey(std::string_view keyName) {
    const glossaryT* glossary = nullptr;
    // The glossary the pair was found in is passed along with it.
    if (const pairT* pair = find(keyName, glossary))
        expander_.expandEntry(false, *pair, expansionkind::Hotkey, 0, glossary);
}

std::vector<std::string> HotkeyGlossary::keyNames() const {
    std::vector<std::string> names;
    const glossaryT* glossary = glossary_ ? glossary_() : nullptr;
    if (glossary == nullptr) return names;
    for (const pairT* pair : glossary->pairs.items()) {
        // Skipping a name equal to the previous one drops runs of repeats cheaply; the sort and
        // unique below remove the rest.
        if (!pair->shortView().empty() && (names.empty() || names.back() != pair->shortView()))
            names.emplace_back(pair->shortView());
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace tes::engine
