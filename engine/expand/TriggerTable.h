#pragma once
// The trigger table: the shared character classes with the expander keys marked as word markers
// (11), phrase markers (12) and phrase expanders (13). The typing engine dispatches a typed character
// on its class here.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/CharClass.h"
#include "engine/expand/ExpanderOptions.h"

namespace tes::engine {

// The only characters that can be markers or expanders, in the order the three setting strings are
// written back.
inline constexpr std::string_view kTriggerCandidates = ",;.:!?[]<>{}()/|\\`'\"#$&*+=";

// The three [Expansion] key strings with every character in one string only (word marker wins over
// phrase marker, which wins over phrase expander), in candidate order, characters that cannot be
// triggers dropped.
struct TriggerKeyStrings {
    std::string wordMarkers;
    std::string phraseMarkers;
    std::string phraseExpanders;
    bool operator==(const TriggerKeyStrings&) const = default;
};
TriggerKeyStrings normalizedTriggerKeys(const expansionOptionsT& expansion);

class TriggerTable {
public:
    // No expander keys: the shared classes as they are.
    TriggerTable();
    explicit TriggerTable(const expansionOptionsT& expansion);

    std::uint8_t classOf(char c) const { return table_[static_cast<unsigned char>(c)]; }
    // Some character (Space, Enter and Tab included) is a phrase expander.
    bool phraseExpandersPresent() const { return phraseExpandersPresent_; }
    const ByteTable& table() const { return table_; }

private:
    ByteTable table_;
    bool phraseExpandersPresent_ = false;
};

}  // namespace tes::engine
