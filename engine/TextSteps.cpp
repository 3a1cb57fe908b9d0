#include "engine/TextSteps.h"

#include "base/Text.h"

namespace tes::engine {

namespace {
// Longer "references" (leading zeros) are not worth a long search back; they count byte by byte.
constexpr std::size_t kLongestReference = 32;
}  // namespace

std::size_t lastCharacterStart(std::string_view text) {
    if (text.empty()) return 0;
    const std::size_t last = text.size() - 1;
    if (text[last] == ';') {
        const std::size_t from = last >= kLongestReference ? last - kLongestReference : 0;
        const std::size_t amp = text.rfind('&', last);
        if (amp != std::string_view::npos && amp >= from) {
            const auto ref = parseNumericRef(text, amp);
            if (ref && amp + ref->length == text.size()) return amp;
        }
    }
    return last;
}

std::size_t eraseTrailingCharacters(std::string& text, std::size_t n) {
    std::size_t erased = 0;
    while (erased < n && !text.empty()) {
        text.resize(lastCharacterStart(text));
        ++erased;
    }
    return erased;
}

}  // namespace tes::engine
