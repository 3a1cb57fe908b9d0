#pragma once
// The typing context: the program's picture of what the client shows before the caret since the
// last reset or line break (the context line), the word being typed, and the spaces the engine added
// itself. Typed characters and productions update it; navigation, commands and client changes reset
// it (through TypingEngine::resetTypingContext).
#include <cstddef>
#include <string>
#include <string_view>

#include "production/KeyParse.h"

namespace tes::engine {

struct KeyProduction;

class TypingCtxt {
public:
    TypingCtxt() = default;
    TypingCtxt(const TypingCtxt&) = delete;
    TypingCtxt& operator=(const TypingCtxt&) = delete;

    const std::string& line() const { return line_; }
    std::size_t lineLength() const { return line_.size(); }  // bytes
    const std::string& word() const { return word_; }
    const std::string& foldedWord() const { return foldedWord_; }
    std::size_t wordLength() const { return word_.size(); }
    int pendingSpaces() const { return pendingSpaces_; }
    void setPendingSpaces(int spaces) { pendingSpaces_ = spaces > 0 ? spaces : 0; }

    // Set by every change of the context line; cleared before an update to learn whether it changed.
    bool changed() const { return changed_; }
    void clearChanged() { changed_ = false; }

    // The folded word is digits only (false when empty).
    bool wordIsDigits() const;
    // The word is one character and the line character before it is an apostrophe.
    bool wordIsLetterAfterApostrophe() const;
    // The word has at least two digits, at least one capital A-Z, and nothing else.
    bool wordIsCapitalsAndDigits() const;

    // Empties the line, the word and the pending spaces (the data part of a reset).
    void clear();

    // What a production did to the client: erase that many characters from the end of the line,
    // then apply the production text token by token (text appends, line-breaking keys restart the
    // line, other keys and commands that move the caret clear it).
    void applyProduction(int backspaces, std::string_view text);

    // The current word after a key or expansion has been applied to the line.
    void updateWord(const KeyProduction& production);
    // The longest run of word characters (class 6 or less) at the end of the line.
    void recomputeWordFromLine();

private:
    void appendText(std::string_view text);
    void eraseCharacters(int count);
    void clearLine();
    void clearWord();
    void applyToken(const keySequenceT& token);

    std::string line_;
    std::string word_;
    std::string foldedWord_;
    int pendingSpaces_ = 0;
    bool changed_ = false;
    parserT parser_;
};

}  // namespace tes::engine
