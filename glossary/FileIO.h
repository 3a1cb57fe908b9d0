#pragma once
// Reading and writing whole files named in program text. Writes go to a temporary file beside the
// target that is flushed to disk and renamed over it, so the target holds its old or its new bytes,
// never a mixture.
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tes {

enum class readStatusT { Ok, Missing, Unreadable };

struct fileReadT {
    readStatusT status = readStatusT::Unreadable;
    std::string bytes;
    std::string error;  // why it could not be read
};

// Larger files are refused, so that a wrong path (a device, a disk image) cannot exhaust memory.
inline constexpr std::size_t maxGlossaryFileBytes = std::size_t{1} << 30;

// Only regular files are read.
fileReadT readWholeFile(const std::string& fileName, std::size_t maxBytes = maxGlossaryFileBytes);

bool fileExists(const std::string& fileName);

// Replaces the file's content; its last-write time is set when given. A new file gets the usual
// permissions, a replaced one keeps its own; a read-only file is not replaced. Returns an error text,
// empty on success.
std::string writeFileAtomically(const std::string& fileName, std::string_view bytes,
                                std::optional<std::time_t> lastWrite = std::nullopt);

// Copies a file over another as writeFileAtomically writes; the copy has the source's permissions
// (a private glossary has private copies). Returns an error text, empty on success.
std::string copyFileAtomically(const std::string& from, const std::string& to,
                               std::optional<std::time_t> lastWrite = std::nullopt);

}  // namespace tes
