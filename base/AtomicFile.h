#pragma once
// Whole-file reading and atomic replacement. Paths are program text (Windows-1252 with references);
// they are converted to UTF-8 here, at the file system boundary.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tes {

// The whole file, or nullopt when it is missing or cannot be read (then *error, when given, says
// why; it stays empty for a file that does not exist).
std::optional<std::string> readWholeFile(std::string_view path, std::string* error = nullptr);

// Writes the bytes to a temporary file in the target's folder, flushes it to disk and renames it over
// the target, so that a reader sees either the old or the new content, never a mix, and a failure
// leaves the old file whole. A target that is a symbolic link has its link target replaced. The
// mode of an existing file is kept; a new file gets 0666 less the umask. On failure the temporary
// file is removed, *error says why and false is returned; nothing is thrown. With lastWrite, the new
// file carries that last-write time from the moment it appears.
bool writeFileAtomically(std::string_view path, std::string_view bytes, std::string* error = nullptr,
                         std::optional<std::time_t> lastWrite = std::nullopt);

// Copies a file over another (or to a new name) as writeFileAtomically writes. The copy, and the
// temporary it is made in, get the source's permission bits (0600 when they cannot be read) rather
// than the umask's or an older copy's: a file the user made private never has a readable copy.
// A missing source gives false with *error left empty.
bool copyFileAtomically(std::string_view source, std::string_view target, std::string* error = nullptr,
                        std::optional<std::time_t> lastWrite = std::nullopt);

// Removes the temporaries that writes of ended processes (killed in mid-save) left in the folder,
// and in its subfolders down to the depth; only files of this user, named as these writers name
// them, whose writer is gone. Returns how many were removed.
int removeStaleTemporaries(std::string_view folder, int depth = 0);

// Copies a file to a new name without ever replacing an existing file: the copy is made under a
// temporary name and then moved into place only if the name is still free.
enum class copyResultT { Copied, AlreadyExists, Failed };
copyResultT copyFileNoReplace(std::string_view source, std::string_view target, std::string* error = nullptr);

}  // namespace tes
