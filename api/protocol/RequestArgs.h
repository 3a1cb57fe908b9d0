#pragma once
// The typed attributes of each request with their defaults, as the program reads them.
#include <cstdint>
#include <string>
#include <string_view>

#include "api/protocol/RequestReader.h"

namespace tes {

struct EntryForms {
    std::string shortForm;
    std::string longForm;
    std::string displayForm;
    bool operator==(const EntryForms&) const = default;
};

// The attributes of the entry operations: add (and its dialog), delete, edit, move and transfer.
// Each operation uses the fields that concern it; the library never sends the two maintenance
// flags, so its requests always get the defaults.
struct EntryRequestArgs {
    bool poolMaintenance = true;
    bool fileMaintenance = true;
    std::string filename;        // a file name: absolute and canonical
    std::string targetFilename;  // transfer
    bool moveToTop = false;      // add
    std::int64_t moveDirection = 3;  // move: 1 up, 2 down, 3 top, 4 bottom
    EntryForms entry;
    EntryForms newEntry;         // edit
    bool operator==(const EntryRequestArgs&) const = default;
};

inline constexpr std::int64_t defaultGlossaryNumber = -1;
inline constexpr std::int64_t defaultStationLines = -1;
inline constexpr std::int64_t defaultClientWindow = 0;

EntryRequestArgs readEntryArgs(const ParsedRequest& request, std::string_view userFolder);

}  // namespace tes
