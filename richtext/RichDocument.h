#pragma once
// A small rich-text document: text with character formats, split into paragraphs. It stands in for
// the rich-edit document of the transformations and of the long-form editor, is read from and written
// to RTF, and is converted to and from the editors' QTextDocument (richtext/gui).
//
// The text is held as UTF-16, not as program text. Character positions must stay stable while the
// text is edited and must match the positions of the editors (QTextDocument counts UTF-16 units, one
// per paragraph break), and a reference "&#x...;" of program text would take several positions for
// one character, and would make a literal "&#65;" typed in a document indistinguishable from "A".
// Convert with base/Text.h (toUtf16, fromUtf16) where the text meets program text.
//
// Conventions of the text, shared with the rich-edit document the design started from:
//   '\r'  (U+000D) ends a paragraph; the last paragraph has no end mark;
//   '\v'  (U+000B) is a line break inside a paragraph (RTF \line, Qt's U+2028);
//   '\t'  is a tab.
// Every character, paragraph marks included, has a character format.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tes {

inline constexpr char16_t kParagraphMark = u'\r';
inline constexpr char16_t kLineBreak = u'\v';

enum class Underline { None, Single, Double, Dotted, Dashed, Wavy, Thick, Words };

// Colours are 0x00BBGGRR (red in the low byte), as everywhere in the program.
using Colour = std::uint32_t;

struct CharFormat {
    std::u16string fontName;      // empty: the reader's default font
    int sizeHalfPoints = 0;       // 0: the reader's default size
    bool bold = false;
    bool italic = false;
    Underline underline = Underline::None;
    bool strike = false;
    std::optional<Colour> textColour;        // none: automatic
    std::optional<Colour> backgroundColour;  // none: no background

    friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

// A change of some properties of a format; properties left empty are kept.
struct FormatChange {
    std::optional<std::u16string> fontName;
    std::optional<int> sizeHalfPoints;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<Underline> underline;
    std::optional<bool> strike;
    std::optional<std::optional<Colour>> textColour;
    std::optional<std::optional<Colour>> backgroundColour;

    void applyTo(CharFormat& format) const;
};

// Half-open range of character positions [start, end).
struct TextRange {
    std::size_t start = 0;
    std::size_t end = 0;

    std::size_t length() const { return end > start ? end - start : 0; }
    bool empty() const { return end <= start; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// A piece of text of one format.
struct Run {
    std::u16string text;
    CharFormat format;

    friend bool operator==(const Run&, const Run&) = default;
};

class RichDocument {
public:
    RichDocument() = default;

    // Plain text: CR LF, LF and CR end paragraphs; every character gets the one format.
    static RichDocument fromPlainText(std::u16string_view text, const CharFormat& format = {});

    const std::u16string& text() const { return text_; }
    std::u16string text(TextRange range) const;
    std::size_t length() const { return text_.size(); }
    bool empty() const { return text_.empty(); }

    // The format of the character at pos; at the end of the text, that of the last character; the
    // default format in an empty document.
    CharFormat formatAt(std::size_t pos) const;

    // Runs of equal format, in order, covering the whole text or the part of it in range; paragraph
    // marks are part of the runs' text.
    std::vector<Run> runs() const;
    std::vector<Run> runs(TextRange range) const;

    // The ranges of the paragraphs, without their marks (an empty document has one empty paragraph).
    std::vector<TextRange> paragraphs() const;

    // Editing. Positions and ranges are clamped to the text. Inserted plain text has its line ends
    // (CR LF, LF, CR) made paragraph marks.
    void append(std::u16string_view text, const CharFormat& format);
    void append(const RichDocument& other);
    void insert(std::size_t pos, std::u16string_view text, const CharFormat& format);
    void insert(std::size_t pos, const RichDocument& other);
    void erase(TextRange range);
    void replace(TextRange range, std::u16string_view text, const CharFormat& format);
    void replace(TextRange range, const RichDocument& other);
    // Replaces the characters from pos on by text of the same length, keeping each position's format
    // (case changes); characters past the end are not written.
    void overwrite(std::size_t pos, std::u16string_view text);
    void applyFormat(TextRange range, const FormatChange& change);
    void clear();

    RichDocument slice(TextRange range) const;

    friend bool operator==(const RichDocument&, const RichDocument&) = default;

private:
    struct Span {
        std::size_t length;
        CharFormat format;
        friend bool operator==(const Span&, const Span&) = default;
    };

    TextRange clamp(TextRange range) const;
    // Splits the span holding pos so that a span starts exactly at pos; returns that span's index
    // (spans_.size() at the end of the text).
    std::size_t splitAt(std::size_t pos);
    void mergeAround(std::size_t first, std::size_t last);
    void appendRaw(std::u16string_view text, const CharFormat& format);

    std::u16string text_;
    std::vector<Span> spans_;  // cover text_ exactly; neighbours differ; none is empty
};

// Makes line ends of plain text paragraph marks (CR LF and LF become CR).
std::u16string normaliseLineEnds(std::u16string_view text);

// The document's text as plain text for other programs: paragraph marks and line breaks become CR LF.
std::u16string plainTextWithCrLf(const RichDocument& document);

}  // namespace tes
