#pragma once
// Writing glossary files (.xglo), the text form of include lists, the type peek and new empty files.
#include <cstddef>
#include <string>
#include <string_view>

#include "glossary/GlossaryDef.h"
#include "glossary/GlossaryEnv.h"

namespace tes {

struct saveResultT {
    bool ok = true;
    std::string error;  // a message for the user when not ok
    explicit operator bool() const { return ok; }
};

struct saveOptionsT {
    // Keep the glossary's timestamp instead of taking the current time (a rewrite of a file).
    bool keepTimestamp = false;
};

// Writes the glossary's file: its includes, type, timestamp and own entries. The timestamp becomes
// the save time (file-time precision) and the file's last-write time is set to it, so that the next
// load trusts the file. The file is replaced atomically; on failure the old file stays whole, the
// glossary keeps its old timestamp and the error is returned. A glossary whose last load failed is
// not saved: it does not hold what its file holds.
saveResultT saveGlossary(glossaryT& glossary, const glossaryContextT& context, saveOptionsT options = {});

// The bytes saveGlossary writes for the glossary's current timestamp.
std::string glossaryFileText(const glossaryT& glossary, const std::string& userFolder);

// The type a file's glossary line names (older names accepted), NULL_GLOSSARY_TYPE when the file
// does not exist, has no glossary line or names no valid type. Only the first glossaryTypePeekBytes
// are read: the glossary line comes right after the declaration, and a large file without line
// breaks must not hold up the dialogs that peek before opening.
inline constexpr std::size_t glossaryTypePeekBytes = 64 * 1024;
glossaryTypeT peekGlossaryType(const std::string& fileName);

// Creates (or replaces) the file with an empty glossary of that type.
saveResultT createEmptyGlossaryFile(const std::string& fileName, glossaryTypeT type, const glossaryContextT& context);

// The includes editor's text: one line per item, each preceded by CR LF, the whole followed by CR LF;
// the shell as <shell file="PATH" />, the others as <include file="PATH" color="#RRGGBB" />.
std::string includeListText(const includeListT& includes, const std::string& userFolder);
// Include lines become level-1 items, shell lines level-0 items; other lines are ignored.
includeListT parseIncludeListText(std::string_view text, const std::string& userFolder, const glossaryColorsT& colors);

// An include path as written: relative to the user folder when the file lies inside it.
std::string includePathText(const std::string& fileName, const std::string& userFolder);
// A path read from a file: relative paths are taken from the user folder; "\" and drive letters of
// files written on Windows are accepted.
std::string resolveIncludePath(std::string_view path, const std::string& userFolder);

// "#RRGGBB", red first.
std::string colorText(colorT color);
// Missing or empty: the default; "#RRGGBB" or "$RRGGBB" (exactly seven characters); otherwise a
// decimal number holding the colour value itself; anything else gives the default.
colorT parseIncludeColor(const std::string* value, colorT defaultColor);

}  // namespace tes
