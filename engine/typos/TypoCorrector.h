#pragma once
// Typo correction: when a character that ends a word is typed, the end of the context line is
// looked up in the typo glossary (misspellings stored trimmed and in lower case), the longest
// misspelling first, one or several words long. The expander replaces what it finds (kind 13).
#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/expand/ExpanderPorts.h"

namespace tes::engine {

// The suffixes of the line that start at a word start, shortest first, at most eight. A word start
// is a character above the blank whose own class or whose predecessor's is not a letter or digit.
struct typoCandidatesT {
    std::array<std::string_view, 8> items;
    std::size_t count = 0;
};
typoCandidatesT typoCandidates(std::string_view line);

class TypoCorrector final : public TypoCheck {
public:
    using GlossarySource = std::function<const glossaryT*()>;  // null: no typo glossary
    using Enabled = std::function<bool()>;                     // [Usage] "Correct typos"

    TypoCorrector(GlossarySource typos, Enabled enabled) : typos_(std::move(typos)), enabled_(std::move(enabled)) {}

    std::optional<TypoCorrection> check(const TypedChar& typed, const TypingCtxt& context) override;

private:
    GlossarySource typos_;
    Enabled enabled_;
};

}  // namespace tes::engine
