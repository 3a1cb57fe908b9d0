#pragma once
// The keys inside ShortCut long forms, written in the command language: the indexed layout codes keys
// the PC BIOS way (rules A), the sequential layout as virtual keys after modifier prefixes (rules B).
#include <string>
#include <string_view>

namespace tes::import {

std::string translateShortCutBiosKeys(std::string_view longForm);
std::string translateShortCutVirtualKeys(std::string_view longForm);

}  // namespace tes::import
