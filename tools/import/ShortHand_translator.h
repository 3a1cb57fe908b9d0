#pragma once
// The commands of ShortHand long forms ("{@KEY ctrl+pgdn 2}", "{@PAUSE 2.5}", ...) in the command
// language; text outside recognized commands is kept.
#include <string>
#include <string_view>

namespace tes::import {

std::string translateShortHandCommands(std::string_view longForm);
// The key names of a "@KEY" argument before its count: "ctrl+pgdn" gives "Ctrl PageDown".
std::string shortHandKeyNames(std::string_view keys);

}  // namespace tes::import
