/*
 * Converts caller text into UTF-8 wire text, and wire text back into program text.
 */
#include "api/protocol/WireText.h"

#include "base/Text.h"
#include "base/Utf8.h"

namespace tes {

std::string wideToWire(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // A high surrogate and a following low surrogate combine: D83D DE00 gives 0x10000 +
            // (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        appendUtf8(out, cp);  // an unpaired surrogate is written as U+FFFD
    }
    return out;
}

std::string narrowToWire(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each byte is mapped on its own.
    for (const char c : text) appendUtf8(out, cp1252ToUnicode(c));
    return out;
}

std::string wireToProgramText(std::string_view utf8) { return fromUtf8(utf8); }

}  // namespace tes
