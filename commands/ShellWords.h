#pragma once
// A command line cut into arguments as a POSIX shell cuts words, without the shell: blanks separate
// words; single quotes keep everything up to the next single quote; double quotes keep everything
// but a backslash before $ ` " \ or a line break; outside quotes a backslash takes the next character
// as it is. Nothing is expanded or globbed: "$HOME", "*" and "~" stay as written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tes::commands {

// Nothing when a quote is not closed.
std::optional<std::vector<std::string>> splitShellWords(std::string_view commandLine);

}  // namespace tes::commands
