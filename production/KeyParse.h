#pragma once
// The parser of the long-form command language: cuts a long form into text runs, line breaks, key
// combinations and commands, in text order. Each consumer owns its parser; tokens point into the
// parser's copy of the text and stay valid until the next setText.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "production/KeySequenceDef.h"

namespace tes {

// Results of closing-tag searches per command within one text: a command that takes content and has
// no closing tag would otherwise make every later occurrence rescan the rest of the text.
struct closeTagCacheT {
    struct Entry {
        std::uint32_t generation = 0;
        std::size_t from = 0;   // the search started here
        std::size_t found = 0;  // and found the first closing tag here (npos: none)
    };
    std::vector<Entry> entries;
    std::uint32_t generation = 1;

    void reset();
};

class parserT {
public:
    parserT() = default;
    // Tokens point into the parser's text: a parser stays where it was made.
    parserT(const parserT&) = delete;
    parserT& operator=(const parserT&) = delete;

    // Resets the parser on a new text. The boundary flag says whether the start of the text follows
    // other text (then a line break there is split off as a LINE_BREAK_KEY token).
    void setText(std::string text, bool boundary = false);

    // The next token in text order, or nothing at the end.
    std::optional<keySequenceT> next();

    // The text after the last token returned (all of it before the first); a rest of exactly one
    // line break character (CR, LF or VT) counts as none.
    std::string_view rest() const;

    const std::string& text() const { return text_; }

private:
    std::string text_;
    bool boundary_ = false;
    std::size_t scanPos_ = 0;  // where the next scan starts
    std::size_t lastEnd_ = 0;  // end of the last token returned
    std::array<keySequenceT, 4> pending_;
    std::size_t pendingHead_ = 0;
    std::size_t pendingCount_ = 0;
    closeTagCacheT closeTags_;

    void push(keySequenceT token);
};

// The key token that starts at pos (an opening mark "{" or "<"), or nothing when none starts there.
// The cache, when given, must only ever be used with this one text (reset it for another).
std::optional<keySequenceT> parseKeyToken(std::string_view text, std::size_t pos,
                                          closeTagCacheT* cache = nullptr);

// True when the whole text is one token (no rest).
bool isOneToken(std::string_view text);
// True when the whole text is a single TEXT_KEY token.
bool isPlainText(std::string_view text);

}  // namespace tes
