#pragma once
// The API's wire text is UTF-8. A caller's text goes there character by character: a numeric
// reference the caller typed ("&#65;") stays those characters and is never decoded, as the escaping
// of a request lets it through unchanged.
#include <string>
#include <string_view>

namespace tes {

// UTF-16 text of a wide caller; an unpaired surrogate becomes U+FFFD.
std::string wideToWire(std::u16string_view text);
// Windows-1252 text of a narrow caller.
std::string narrowToWire(std::string_view text);
// Wire text to program text: characters outside Windows-1252 become "&#x...;" references.
std::string wireToProgramText(std::string_view utf8);

}  // namespace tes
