/*
 * Converts between HTML and rich documents. formatFromHtml tokenizes the HTML and builds its
 * visible text, giving each character an index into a shared list of formats taken from tags,
 * style attributes and font attributes. It then walks a plain text, matches each character to the
 * next equal one in that visible text to borrow its format, and joins equal neighbours into runs.
 * writeHtmlFragment goes the other way: it splits runs at paragraph marks and writes each piece as
 * escaped text in a span whose inline style carries its format.
 */
#include "richtext/HtmlDocument.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "base/Utf8.h"
#include "richtext/HtmlTokenizer.h"

namespace tes {

namespace {

// How far ahead a character of the plain text is looked for in the HTML's text: far enough for
// markup text the copy left out, near enough to stay linear.
constexpr std::size_t kLookAhead = 256;

// The HTML's visible text, each character with the index of its format (formats are shared by the
// characters of an element, not copied for each).
struct visibleTextT {
    std::u16string text;
    std::vector<std::size_t> format;  // per character, into formats
    // Index 0 is the default format, used outside any element and by elements whose tags change
    // nothing.
    std::vector<CharFormat> formats{CharFormat{}};
};

struct openElementT {
    std::string name;  // lower case
    // Index into visibleTextT::formats, given to the element's text and inherited by its children.
    std::size_t format;
    bool hidden;  // head, title: no visible text
};

// Lowers ASCII only; other bytes, including UTF-8 sequences, pass through unchanged.
std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view trimmedCss(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isBlock(std::string_view name) {
    return isOneOf(name, {"p", "div", "li", "ul", "ol", "h1", "h2", "h3", "h4", "h5", "h6", "tr", "table",
                          "blockquote", "pre", "dd", "dt", "section", "article", "header", "footer"});
}

bool isVoid(std::string_view name) {
    return isOneOf(name, {"br", "hr", "img", "meta", "link", "input", "wbr", "col", "area", "base", "source"});
}

// Line breaks and no-break spaces count as white space, so they can align with any space-like
// character of the other text.
bool isSpaceLike(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == kLineBreak || c == u'\u00A0' || c == u'\f';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Packs red into the low byte, each channel clamped to 0..255: rgb(300, 16, -5) gives 0x0010FF.
Colour rgb(int r, int g, int b) {
    return static_cast<Colour>(std::clamp(r, 0, 255)) | static_cast<Colour>(std::clamp(g, 0, 255)) << 8 |
           static_cast<Colour>(std::clamp(b, 0, 255)) << 16;
}

// "#rrggbb", "#rgb" or "rgb(r, g, b)"; none for anything else (names, "transparent").
std::optional<Colour> parseColour(std::string_view value) {
    value = trimmedCss(value);
    if (!value.empty() && value.front() == '#') {
        value.remove_prefix(1);
        std::array<int, 6> d{};
        // The length is checked before any digit is stored, so d is never written past six
        // entries.
        if (value.size() != 3 && value.size() != 6) return std::nullopt;
        for (std::size_t i = 0; i < value.size(); ++i)
            if ((d[i] = hexDigit(value[i])) < 0) return std::nullopt;
        // Each short digit is repeated by multiplying by 17: #f80 gives red 255, green 136, blue
        // 0.
        if (value.size() == 3) return rgb(d[0] * 17, d[1] * 17, d[2] * 17);
        return rgb(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
    }
    if (lowered(value.substr(0, 4)) != "rgb(") return std::nullopt;
    value.remove_prefix(4);
    std::array<int, 3> parts{};
    // After each number, one comma or the closing parenthesis is skipped if present, so "rgb(1 2
    // 3)" also parses; a missing number rejects the whole value, and anything after the third is
    // ignored.
    for (int& part : parts) {
        value = trimmedCss(value);
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), part);
        if (error != std::errc()) return std::nullopt;
        value.remove_prefix(static_cast<std::size_t>(end - value.data()));
        value = trimmedCss(value);
        if (!value.empty() && (value.front() == ',' || value.front() == ')')) value.remove_prefix(1);
    }
    return rgb(parts[0], parts[1], parts[2]);
}

void applyCss(std::string_view property, std::string_view value, CharFormat& format) {
    // The value is lowered for keyword matching; font-family below reads the raw value to keep the
    // name's case.
    const std::string v = lowered(trimmedCss(value));
    if (property == "font-weight") {
        int weight = 0;
        // A failed parse leaves weight at 0, so keywords such as "normal" clear bold, while
        // numeric weights of 600 or more set it.
        std::from_chars(v.data(), v.data() + v.size(), weight);
        format.bold = v == "bold" || v == "bolder" || weight >= 600;
    } else if (property == "font-style") {
        format.italic = v == "italic" || v == "oblique";
    } else if (property == "text-decoration" || property == "text-decoration-line") {
        // Each decoration property sets both underline and strike, so "underline" alone clears a
        // strike inherited from an enclosing tag.
        format.underline = v.find("underline") != std::string::npos ? Underline::Single : Underline::None;
        format.strike = v.find("line-through") != std::string::npos;
    } else if (property == "color") {
        format.textColour = parseColour(v);
    } else if (property == "background-color") {
        format.backgroundColour = parseColour(v);
    } else if (property == "font-family") {
        std::string_view first = trimmedCss(std::string_view(value).substr(0, value.find(',')));
        if (first.size() >= 2 && (first.front() == '\'' || first.front() == '"')) first = first.substr(1, first.size() - 2);
        format.fontName = decodeHtmlText(first);
    } else if (property == "font-size") {
        double size = 0;
        const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), size);
        const std::string_view unit(end, static_cast<std::size_t>(v.data() + v.size() - end));
        // Points are doubled; pixels become half points by a factor of 1.5, rounded: 12px gives 18
        // and 10.5pt gives 21. Other units or out-of-range sizes keep the inherited size.
        if (error == std::errc() && size > 0 && size < 1000 && (unit == "pt" || unit == "px"))
            format.sizeHalfPoints = static_cast<int>(size * (unit == "pt" ? 2.0 : 1.5) + 0.5);
    }
}

void applyStyle(std::string_view style, CharFormat& format) {
    while (!style.empty()) {
        const std::size_t end = style.find(';');
        const std::string_view declaration = style.substr(0, end);
        // Text after the last semicolon is a declaration too; declarations without a colon are
        // skipped.
        style = end == std::string_view::npos ? std::string_view() : style.substr(end + 1);
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) continue;
        applyCss(lowered(trimmedCss(declaration.substr(0, colon))), declaration.substr(colon + 1), format);
    }
}

void applyTag(std::string_view name, const HtmlToken& tag, CharFormat& format) {
    // Tag meanings are applied before attributes, so an inline style such as font-weight:normal on
    // a b element overrides them.
    if (name == "b" || name == "strong") format.bold = true;
    else if (name == "i" || name == "em" || name == "cite" || name == "var" || name == "dfn") format.italic = true;
    else if (name == "u" || name == "ins") format.underline = Underline::Single;
    else if (name == "s" || name == "strike" || name == "del") format.strike = true;
    for (const HtmlAttribute& attribute : htmlAttributes(tag)) {
        if (htmlNameIs(attribute.name, "style")) {
            const std::u16string decoded = decodeHtmlText(attribute.value);
            std::string ascii;
            // Non-ASCII characters become '?' so the CSS code works on single bytes; a font name
            // in a face attribute keeps them.
            for (const char16_t c : decoded) ascii += c < 0x80 ? static_cast<char>(c) : '?';
            applyStyle(ascii, format);
        } else if (name == "font" && htmlNameIs(attribute.name, "color")) {
            format.textColour = parseColour(attribute.value);
        } else if (name == "font" && htmlNameIs(attribute.name, "face")) {
            applyCss("font-family", attribute.value, format);
        }
    }
}

// The HTML's visible characters with their formats; block boundaries and line breaks as "\n".
visibleTextT visibleText(std::string_view html) {
    visibleTextT out;
    std::vector<openElementT> open;
    auto current = [&open] { return open.empty() ? std::size_t{0} : open.back().format; };
    auto hidden = [&open] { return !open.empty() && open.back().hidden; };
    auto add = [&out](char16_t c, std::size_t format) {
        out.text += c;
        out.format.push_back(format);
    };
    for (const HtmlToken& token : tokenizeHtml(html)) {
        switch (token.kind) {
            case HtmlTokenKind::StartTag: {
                const std::string name = lowered(token.name);
                // The newline takes the enclosing format, because this element is not yet open.
                if (name == "br" || name == "hr" || (isBlock(name) && !hidden())) add(u'\n', current());
                // Void and self-closing tags open nothing, so no end tag is expected for them.
                if (isVoid(name) || token.selfClosing) break;
                CharFormat format = out.formats[current()];
                applyTag(name, token, format);
                std::size_t index = current();
                // A new format is stored only when the tag changes something; otherwise the
                // element shares its parent's index.
                if (!(format == out.formats[index])) {
                    index = out.formats.size();
                    out.formats.push_back(std::move(format));
                }
                // Hiddenness is inherited, so nothing inside head or title becomes visible text.
                open.push_back({name, index, hidden() || name == "head" || name == "title"});
                break;
            }
            case HtmlTokenKind::EndTag: {
                const std::string name = lowered(token.name);
                // Closes the nearest open element of that name and every element opened after it,
                // which also closes unclosed inner tags; an end tag with no match closes nothing.
                const auto match = std::find_if(open.rbegin(), open.rend(), [&name](const openElementT& e) { return e.name == name; });
                if (match != open.rend()) open.erase(std::next(match).base(), open.end());
                // The newline after a block uses the format outside it, since the element is
                // already closed.
                if (isBlock(name) && !hidden()) add(u'\n', current());
                break;
            }
            case HtmlTokenKind::Text:
            case HtmlTokenKind::Entity:
            case HtmlTokenKind::Cdata:
                if (hidden()) break;
                // Text and entities are decoded to UTF-16 units, each with its own format entry.
                for (const char16_t c : decodeHtmlText(token.raw)) add(c, current());
                break;
            default:
                break;
        }
    }
    return out;
}

void appendUtf16AsUtf8(std::string& out, std::u16string_view text, std::size_t& i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
        c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    appendUtf8(out, c);
}

std::string cssColour(Colour colour) {
    char buffer[8];
    // Red is written first, from the low byte, so 0x0010FF gives "#FF1000"; eight bytes hold '#',
    // six digits and the terminator.
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return buffer;
}

std::string_view underlineStyle(Underline underline) {
    switch (underline) {
        case Underline::Double: return "double";
        case Underline::Dotted: return "dotted";
        case Underline::Dashed: return "dashed";
        case Underline::Wavy: return "wavy";
        default: return "solid";
    }
}

// One piece of a run (no paragraph mark in it), its format as a span's style.
void writePiece(std::string& out, std::u16string_view text, const CharFormat& format) {
    if (text.empty()) return;
    std::string style;
    if (!format.fontName.empty()) {
        std::string name;
        for (std::size_t i = 0; i < format.fontName.size(); ++i) appendUtf16AsUtf8(name, format.fontName, i);
        // The name stays inside its quotes and the attribute.
        std::erase_if(name, [](char c) { return c == '\'' || c == '"' || c == ';' || c == '<' || c == '>' || c == '&'; });
        style += "font-family:'" + name + "'; ";
    }
    if (format.sizeHalfPoints > 0) {
        // Half points become points: 21 gives "10" followed by ".5", so "10.5pt".
        style += "font-size:" + std::to_string(format.sizeHalfPoints / 2);
        if (format.sizeHalfPoints % 2 != 0) style += ".5";
        style += "pt; ";
    }
    if (format.bold) style += "font-weight:bold; ";
    if (format.italic) style += "font-style:italic; ";
    // The lines come first and the underline style last, e.g. "text-decoration: underline
    // line-through dashed;".
    if (format.underline != Underline::None || format.strike) {
        style += "text-decoration:";
        if (format.underline != Underline::None) style += " underline";
        if (format.strike) style += " line-through";
        if (format.underline != Underline::None) style += " " + std::string(underlineStyle(format.underline));
        style += "; ";
    }
    if (format.textColour) style += "color:" + cssColour(*format.textColour) + "; ";
    if (format.backgroundColour) style += "background-color:" + cssColour(*format.backgroundColour) + "; ";
    if (!style.empty()) {
        // Drops the trailing space after the last declaration.
        style.resize(style.size() - 1);
        out += "<span style=\"" + style + "\">";
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
            case u'&': out += "&amp;"; break;
            case u'<': out += "&lt;"; break;
            case u'>': out += "&gt;"; break;
            case u'"': out += "&quot;"; break;
            case kLineBreak: out += "<br>"; break;
            // Passing i lets a surrogate pair be consumed as one character.
            default: appendUtf16AsUtf8(out, text, i); break;
        }
    }
    if (!style.empty()) out += "</span>";
}

}  // namespace

RichDocument formatFromHtml(std::u16string_view plainText, std::string_view html) {
    // The plain text goes through fromPlainText so it has the same paragraph marks and line breaks
    // as the document built here.
    const RichDocument plain = RichDocument::fromPlainText(plainText);
    const std::u16string& text = plain.text();
    const visibleTextT visible = visibleText(html);
    const std::size_t count = visible.text.size();
    RichDocument out;
    std::size_t next = 0;   // in the visible text
    std::size_t last = 0;   // the format of the character before
    std::size_t runStart = 0;
    std::size_t runFormat = 0;
    // Runs one step past the end so that the final run is written at i == text.size().
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // A character with no match keeps the format of the one before it and so joins the current
        // run.
        std::size_t format = last;
        if (i < text.size()) {
            const char16_t c = text[i];
            if (isSpaceLike(c)) {
                // White space takes the format of the HTML's white space at that place, if any.
                if (next < count && isSpaceLike(visible.text[next])) format = visible.format[next++];
            } else {
                // Only the next kLookAhead visible characters are searched. On a match, next moves
                // past it, so later characters never match earlier HTML; a miss leaves next where
                // it was. With next=10 and found=3, the format is that of visible index 13 and
                // next becomes 14.
                const std::size_t ahead = std::min(count - std::min(count, next), kLookAhead);
                const std::size_t found = std::u16string_view(visible.text).substr(next, ahead).find(c);
                if (found != std::u16string_view::npos) {
                    format = visible.format[next + found];
                    next += found + 1;
                }
            }
            last = format;
        }
        // A run is written whenever the format changes; at i=0 with a format other than 0, this
        // appends empty text with format 0.
        if (i == text.size() || format != runFormat) {
            out.append(std::u16string_view(text).substr(runStart, i - runStart), visible.formats[runFormat]);
            runStart = i;
            runFormat = format;
        }
    }
    return out;
}

std::string writeHtmlFragment(const RichDocument& document) {
    // White space is kept as it is: the target's HTML reader would collapse it otherwise.
    const bool paragraphs = document.text().find(kParagraphMark) != std::u16string::npos;
    const std::string open = paragraphs ? "<p style=\"white-space:pre-wrap\">" : "<span style=\"white-space:pre-wrap\">";
    const std::string close = paragraphs ? "</p>" : "</span>";
    std::string out = open;
    for (const Run& run : document.runs()) {
        std::u16string_view rest = run.text;
        for (std::size_t mark; (mark = rest.find(kParagraphMark)) != std::u16string_view::npos;) {
            writePiece(out, rest.substr(0, mark), run.format);
            // Closing and reopening the wrapper at each mark makes one element per paragraph, and
            // splitting here means writePiece never sees a mark.
            out += close + open;
            rest.remove_prefix(mark + 1);
        }
        // Writes the text after the last mark, or the whole run if it has no mark.
        writePiece(out, rest, run.format);
    }
    out += close;
    return out;
}

}  // namespace tes
