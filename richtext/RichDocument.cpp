/*
 * Keeps a document as one UTF-16 string plus a vector of spans, each a length and a format, that
 * together cover the string in order. Reads such as text, formatAt, runs, slice and paragraphs
 * walk the spans and add up their lengths to map a position to its span. Edits first split spans
 * so that a span boundary falls on each edited position (splitAt). They then change the string and
 * the span list in step and call mergeAround, which drops empty spans and joins equal neighbours
 * near the change. Plain text enters through append, which turns LF and CR LF into paragraph
 * marks.
 */
#include "richtext/RichDocument.h"

#include <algorithm>

namespace tes {

// Only properties the change holds are written. A colour holding an empty inner optional sets the
// colour to automatic, which differs from leaving the colour alone.
void FormatChange::applyTo(CharFormat& format) const {
    if (fontName) format.fontName = *fontName;
    if (sizeHalfPoints) format.sizeHalfPoints = *sizeHalfPoints;
    if (bold) format.bold = *bold;
    if (italic) format.italic = *italic;
    if (underline) format.underline = *underline;
    if (strike) format.strike = *strike;
    if (textColour) format.textColour = *textColour;
    if (backgroundColour) format.backgroundColour = *backgroundColour;
}

// CR LF counts as one mark: "a\r\nb\nc" gives "a", mark, "b", mark, "c", five units.
std::u16string normaliseLineEnds(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r') {
            out.push_back(kParagraphMark);
            // Skip the LF of a CR LF pair so the pair yields a single mark.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            out.push_back(kParagraphMark);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::u16string plainTextWithCrLf(const RichDocument& document) {
    std::u16string out;
    // The reserve guesses one extra unit per 16 characters for the second unit of CR LF; the
    // string still grows if more are needed.
    out.reserve(document.length() + document.length() / 16);
    for (const char16_t c : document.text()) {
        if (c == kParagraphMark || c == kLineBreak)
            out.append(u"\r\n");
        else
            out.push_back(c);
    }
    return out;
}

RichDocument RichDocument::fromPlainText(std::u16string_view text, const CharFormat& format) {
    RichDocument document;
    document.append(text, format);
    return document;
}

// Start is capped to the text, and end is raised to at least start and then capped. On a 5-unit
// text, {2, 9} gives {2, 5} and {8, 3} gives {5, 5}, an empty range.
TextRange RichDocument::clamp(TextRange range) const {
    const std::size_t start = std::min(range.start, text_.size());
    const std::size_t end = std::min(std::max(range.end, start), text_.size());
    return {start, end};
}

std::u16string RichDocument::text(TextRange range) const {
    const TextRange r = clamp(range);
    return text_.substr(r.start, r.length());
}

CharFormat RichDocument::formatAt(std::size_t pos) const {
    // An empty document has no spans, so the default format is returned.
    if (spans_.empty()) return {};
    std::size_t offset = 0;
    for (const Span& span : spans_) {
        // A linear scan. A position at or past the end falls through the loop to the last span's
        // format.
        if (pos < offset + span.length) return span.format;
        offset += span.length;
    }
    return spans_.back().format;
}

std::vector<Run> RichDocument::runs() const { return runs({0, text_.size()}); }

std::vector<Run> RichDocument::runs(TextRange range) const {
    const TextRange r = clamp(range);
    std::vector<Run> out;
    std::size_t offset = 0;
    for (const Span& span : spans_) {
        // This is the overlap of the span with the range. For spans of 3 and 4 and range {2, 5},
        // it gives [2,3) from the first span and [3,5) from the second.
        const std::size_t from = std::max(offset, r.start);
        const std::size_t to = std::min(offset + span.length, r.end);
        if (from < to) out.push_back({text_.substr(from, to - from), span.format});
        offset += span.length;
        // Stops once the span reaching the range's end has been handled.
        if (offset >= r.end) break;
    }
    return out;
}

// Text "ab\rc" gives {0,2} and {3,4}. A text ending in a mark gets a final empty paragraph after
// it.
std::vector<TextRange> RichDocument::paragraphs() const {
    std::vector<TextRange> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] == kParagraphMark) {
            out.push_back({start, i});
            start = i + 1;
        }
    }
    out.push_back({start, text_.size()});
    return out;
}

void RichDocument::appendRaw(std::u16string_view text, const CharFormat& format) {
    // Empty text adds no span, which keeps the rule that no span is empty.
    if (text.empty()) return;
    text_.append(text);
    // Text of the same format as the last span extends that span, so appending in pieces keeps
    // neighbours distinct.
    if (!spans_.empty() && spans_.back().format == format)
        spans_.back().length += text.size();
    else
        spans_.push_back({text.size(), format});
}

void RichDocument::append(std::u16string_view text, const CharFormat& format) {
    // Only text containing LF is normalised; a bare CR already is the paragraph mark, so the copy
    // is avoided.
    if (text.find(u'\n') == std::u16string_view::npos)
        appendRaw(text, format);
    else
        appendRaw(normaliseLineEnds(text), format);
}

void RichDocument::append(const RichDocument& other) {
    std::size_t offset = 0;
    for (const Span& span : other.spans_) {
        // Going span by span through appendRaw lets other's first span join this document's last
        // span when their formats match.
        appendRaw(std::u16string_view(other.text_).substr(offset, span.length), span.format);
        offset += span.length;
    }
}

// Example: with spans of 3 and 4, pos 5 splits the second span into 2 and 2 and returns 2. pos 3
// returns 1 without splitting, because a span already starts there.
std::size_t RichDocument::splitAt(std::size_t pos) {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        if (offset == pos) return i;
        const std::size_t length = spans_[i].length;
        if (pos < offset + length) {
            Span tail{offset + length - pos, spans_[i].format};
            spans_[i].length = pos - offset;
            spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            return i + 1;
        }
        offset += length;
    }
    return spans_.size();
}

void RichDocument::mergeAround(std::size_t first, std::size_t last) {
    // Only spans between first - 1 and last + 1 can have become empty or equal to a neighbour.
    const std::size_t from = first > 0 ? first - 1 : 0;
    // The window reaches one span on either side of the changed spans, since only those can now
    // match a neighbour.
    const std::size_t to = std::min(last + 1, spans_.size());
    std::vector<Span> merged;
    merged.reserve(to - from);
    for (std::size_t i = from; i < to; ++i) {
        if (spans_[i].length == 0) continue;
        if (!merged.empty() && merged.back().format == spans_[i].format)
            merged.back().length += spans_[i].length;
        else
            merged.push_back(std::move(spans_[i]));
    }
    // The window is replaced by its merged spans, so spans outside it keep their positions.
    spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(from), spans_.begin() + static_cast<std::ptrdiff_t>(to));
    spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(from), std::make_move_iterator(merged.begin()),
                  std::make_move_iterator(merged.end()));
}

void RichDocument::insert(std::size_t pos, std::u16string_view text, const CharFormat& format) {
    // A temporary document normalises the line ends, and the plain text is then inserted like rich
    // text.
    RichDocument piece;
    piece.append(text, format);
    insert(pos, piece);
}

void RichDocument::insert(std::size_t pos, const RichDocument& other) {
    if (other.empty()) return;
    pos = std::min(pos, text_.size());
    // At the end there is nothing to split; append joins matching formats through appendRaw.
    if (pos == text_.size()) {
        append(other);
        return;
    }
    // index is where other's spans go. splitAt reads only spans_, so doing it before changing
    // text_ still uses the old positions.
    const std::size_t index = splitAt(pos);
    text_.insert(pos, other.text_);
    spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(index), other.spans_.begin(), other.spans_.end());
    // The window covers the span before the insertion, the inserted spans and the span that
    // followed.
    mergeAround(index, index + other.spans_.size());
}

void RichDocument::erase(TextRange range) {
    const TextRange r = clamp(range);
    if (r.empty()) return;
    const std::size_t first = splitAt(r.start);
    // This split sees the list after the first split, so spans first to last-1 cover exactly the
    // range.
    const std::size_t last = splitAt(r.end);
    spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(first),
                 spans_.begin() + static_cast<std::ptrdiff_t>(last));
    text_.erase(r.start, r.length());
    // After the erase, spans first-1 and first are new neighbours that may share a format.
    mergeAround(first, first);
}

void RichDocument::replace(TextRange range, std::u16string_view text, const CharFormat& format) {
    const TextRange r = clamp(range);
    // erase removes only from r.start on, so r.start is still a valid insert position.
    erase(r);
    insert(r.start, text, format);
}

void RichDocument::replace(TextRange range, const RichDocument& other) {
    const TextRange r = clamp(range);
    erase(r);
    insert(r.start, other);
}

void RichDocument::overwrite(std::size_t pos, std::u16string_view text) {
    if (pos >= text_.size()) return;
    const std::size_t n = std::min(text.size(), text_.size() - pos);
    // Span lengths are unchanged, so the formats stay with their positions. With pos 3 in a 5-unit
    // text and "abcd", only "ab" is written.
    std::copy_n(text.begin(), n, text_.begin() + static_cast<std::ptrdiff_t>(pos));
}

void RichDocument::applyFormat(TextRange range, const FormatChange& change) {
    const TextRange r = clamp(range);
    if (r.empty()) return;
    const std::size_t first = splitAt(r.start);
    const std::size_t last = splitAt(r.end);
    // The splits make each span in [first, last) lie wholly inside the range. If the change alters
    // nothing, mergeAround joins the split pieces again.
    for (std::size_t i = first; i < last; ++i) change.applyTo(spans_[i].format);
    mergeAround(first, last);
}

void RichDocument::clear() {
    text_.clear();
    spans_.clear();
}

RichDocument RichDocument::slice(TextRange range) const {
    const TextRange r = clamp(range);
    RichDocument out;
    std::size_t offset = 0;
    for (const Span& span : spans_) {
        const std::size_t from = std::max(offset, r.start);
        const std::size_t to = std::min(offset + span.length, r.end);
        // Like runs, but the pieces are collected into a document. Each piece comes from a
        // different span, so neighbours keep differing formats.
        if (from < to) out.appendRaw(std::u16string_view(text_).substr(from, to - from), span.format);
        offset += span.length;
        if (offset >= r.end) break;
    }
    return out;
}

}  // namespace tes
