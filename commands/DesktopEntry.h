#pragma once
// Shell shortcuts of the Linux desktops: ".desktop" files. An application entry gives its Exec line
// (quoted as a shell would, field codes such as %f %F %u %U %i %c %k dropped or filled, "%%" a
// percent sign) and its working folder (Path); a link entry gives its URL. Text is UTF-8.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tes::commands {

struct shortcutT {
    std::string program;  // empty for a link
    std::vector<std::string> arguments;
    std::string workingDirectory;  // empty: none given
    std::string url;               // a link entry's target
};

inline constexpr std::size_t kMaxDesktopEntryBytes = 256 * 1024;

bool isDesktopEntryName(std::string_view fileName);
// The entry of a file's text (file: the entry's own path, for %k); nothing when it is not an
// application or link entry, or its Exec line is empty or badly quoted.
std::optional<shortcutT> parseDesktopEntry(std::string_view text, std::string_view file);
// Reads the file (at most kMaxDesktopEntryBytes) and parses it.
std::optional<shortcutT> readDesktopEntry(const std::string& fileUtf8);

}  // namespace tes::commands
