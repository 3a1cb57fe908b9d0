/*
 * Splits HTML bytes into a flat list of tokens whose raw views lie back to back over the input.
 * tokenizeHtml looks for each "<", asks markupAt whether it starts a tag, comment, doctype or
 * CDATA, and hands the bytes before it to tokenizeText, which separates entity references from
 * character data. After the start tag of a raw-text or RCDATA element it takes the content up to
 * the matching end tag in one step. Tokens hold views into the input, so the input must outlive
 * them; htmlAttributes and decodeHtmlEntity read them later.
 */
#include "richtext/HtmlTokenizer.h"

#include <algorithm>
#include <array>

#include "base/CharClass.h"
#include "base/Text.h"
#include "richtext/HtmlEntities.h"
#include "richtext/Utf8.h"

namespace tes {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHexDigit(char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// pos must not exceed s.size(), or the subtraction wraps; lowerPrefix must already be lower case,
// since only s is folded.
bool startsWithNoCase(std::string_view s, std::size_t pos, std::string_view lowerPrefix) {
    if (s.size() - pos < lowerPrefix.size()) return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
        if (lowerAscii(s[pos + i]) != lowerPrefix[i]) return false;
    return true;
}

// Elements whose content is not parsed as markup.
constexpr std::array<std::string_view, 7> kRawTextElements = {"script",  "style",    "xmp",      "iframe",
                                                              "noembed", "noframes", "plaintext"};
// Elements whose content holds text and entities but no tags.
constexpr std::array<std::string_view, 2> kRcdataElements = {"title", "textarea"};

bool nameIn(std::string_view name, const auto& list) {
    return std::any_of(list.begin(), list.end(), [name](std::string_view n) { return htmlNameIs(name, n); });
}

std::size_t nameEnd(std::string_view s, std::size_t i) {
    while (i < s.size() && !isSpace(s[i]) && s[i] != '/' && s[i] != '>') ++i;
    return i;
}

// Position just after the ">" that ends a tag whose attributes start at i; npos when the input ends
// first. A ">" inside a quoted attribute value does not end the tag.
std::size_t tagEnd(std::string_view s, std::size_t i) {
    // Quotes count only after "=". For <a title="x>y"> the first ">" is skipped and the tag ends
    // after the second; an unclosed quote makes the tag cut off.
    while (i < s.size()) {
        const char c = s[i];
        if (c == '>') return i + 1;
        ++i;
        if (c == '=') {
            while (i < s.size() && isSpace(s[i])) ++i;
            if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
                const std::size_t close = s.find(s[i], i + 1);
                if (close == npos) return npos;
                i = close + 1;
            }
        }
    }
    return npos;
}

// Length of an entity reference at pos ("&"), 0 when there is none there; name receives the
// reference without "&" and ";".
std::size_t entityLength(std::string_view s, std::size_t pos, std::string_view& name) {
    // A numeric reference needs a digit and takes ";" when present: "&#x7B;" gives name "#x7B" and
    // length 6, "&#;" gives 0.
    const std::size_t i = pos + 1;
    if (i >= s.size()) return 0;
    if (s[i] == '#') {
        std::size_t j = i + 1;
        const bool hex = j < s.size() && (s[j] == 'x' || s[j] == 'X');
        if (hex) ++j;
        std::size_t k = j;
        while (k < s.size() && (hex ? isHexDigit(s[k]) : isAsciiDigit(s[k]))) ++k;
        if (k == j) return 0;
        name = s.substr(i, k - i);
        if (k < s.size() && s[k] == ';') ++k;
        return k - pos;
    }
    if (!isAlpha(s[i])) return 0;
    std::size_t k = i;
    while (k < s.size() && (isAlpha(s[k]) || isAsciiDigit(s[k]))) ++k;
    // With ";" any alphanumeric name is taken; whether it is known is decided on decoding.
    if (k < s.size() && s[k] == ';') {
        name = s.substr(i, k - i);
        return k + 1 - pos;
    }
    // Without ";" only the longest legacy prefix is taken: for "&copy2024" legacy is 4, name
    // "copy", length 5 with the "&"; "2024" stays text.
    const std::size_t legacy = longestLegacyEntityPrefix(s.substr(i, k - i));
    if (legacy == 0) return 0;
    name = s.substr(i, legacy);
    return legacy + 1;
}

// raw is a view into s, valid only as long as the input buffer.
HtmlToken makeToken(HtmlTokenKind kind, std::string_view s, std::size_t from, std::size_t to) {
    HtmlToken token;
    token.kind = kind;
    token.raw = s.substr(from, to - from);
    return token;
}

// Markup that ends at the first ">" (or is cut off by the end of the input).
HtmlToken untilGreater(HtmlTokenKind kind, std::string_view s, std::size_t pos) {
    // Without ">" the rest of the input becomes one Broken token, so no byte is lost.
    const std::size_t close = s.find('>', pos);
    if (close == npos) return makeToken(HtmlTokenKind::Broken, s, pos, s.size());
    return makeToken(kind, s, pos, close + 1);
}

HtmlToken tagAt(HtmlTokenKind kind, std::string_view s, std::size_t pos, std::size_t nameStart) {
    const std::size_t nameStop = nameEnd(s, nameStart);
    const std::size_t end = tagEnd(s, nameStop);
    if (end == npos) return makeToken(HtmlTokenKind::Broken, s, pos, s.size());
    HtmlToken token = makeToken(kind, s, pos, end);
    token.name = s.substr(nameStart, nameStop - nameStart);
    // For "<br/>" end - pos is 5 and s[end - 2] is "/".
    token.selfClosing = kind == HtmlTokenKind::StartTag && end - pos >= 2 && s[end - 2] == '/';
    return token;
}

// The markup token that starts at pos ("<"), if that "<" starts markup at all.
std::optional<HtmlToken> markupAt(std::string_view s, std::size_t pos) {
    // A "<" last in the input, or followed by anything but a letter, "/", "!" or "?", stays text:
    // "a < b" and "<3" are character data.
    if (pos + 1 >= s.size()) return std::nullopt;
    const char c = s[pos + 1];
    if (isAlpha(c)) return tagAt(HtmlTokenKind::StartTag, s, pos, pos + 1);
    if (c == '/') {
        if (pos + 2 >= s.size()) return std::nullopt;
        if (isAlpha(s[pos + 2])) return tagAt(HtmlTokenKind::EndTag, s, pos, pos + 2);
        return untilGreater(HtmlTokenKind::Comment, s, pos);  // "</>" and "</3" are bogus comments
    }
    if (c == '!') {
        if (s.compare(pos, 4, "<!--") == 0) {
            // "<!-->" and "<!--->" are whole empty comments.
            if (s.compare(pos + 4, 1, ">") == 0) return makeToken(HtmlTokenKind::Comment, s, pos, pos + 5);
            if (s.compare(pos + 4, 2, "->") == 0) return makeToken(HtmlTokenKind::Comment, s, pos, pos + 6);
            const std::size_t close = s.find("-->", pos + 4);
            if (close == npos) return makeToken(HtmlTokenKind::Broken, s, pos, s.size());
            return makeToken(HtmlTokenKind::Comment, s, pos, close + 3);
        }
        if (startsWithNoCase(s, pos, "<!doctype")) return untilGreater(HtmlTokenKind::Doctype, s, pos);
        if (s.compare(pos, 9, "<![CDATA[") == 0) {
            const std::size_t close = s.find("]]>", pos + 9);
            if (close == npos) return makeToken(HtmlTokenKind::Broken, s, pos, s.size());
            return makeToken(HtmlTokenKind::Cdata, s, pos, close + 3);
        }
        return untilGreater(HtmlTokenKind::Comment, s, pos);
    }
    if (c == '?') return untilGreater(HtmlTokenKind::Comment, s, pos);
    return std::nullopt;
}

bool sameNameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// Where the end tag of element name starts, at or after pos (the end of the input when missing).
std::size_t findEndTag(std::string_view s, std::size_t pos, std::string_view name) {
    // The name must be followed by white space, "/", ">" or the end, so "</scripts>" does not end
    // a script. After a miss the search moves past the "</".
    while ((pos = s.find("</", pos)) != npos) {
        const std::size_t after = pos + 2 + name.size();
        if (after <= s.size() && sameNameNoCase(s.substr(pos + 2, name.size()), name) &&
            (after == s.size() || isSpace(s[after]) || s[after] == '/' || s[after] == '>'))
            return pos;
        pos += 2;
    }
    return s.size();
}

// Character data and entities in s[from, to).
void tokenizeText(std::string_view s, std::size_t from, std::size_t to, std::vector<HtmlToken>& tokens) {
    // Cutting s at to keeps an entity from reaching into the following markup, while positions
    // stay offsets into the whole input.
    const std::string_view part = s.substr(0, to);
    std::size_t textStart = from;
    std::size_t pos = from;
    while ((pos = part.find('&', pos)) != npos) {
        std::string_view name;
        const std::size_t length = entityLength(part, pos, name);
        if (length == 0) {
            ++pos;
            continue;
        }
        if (pos > textStart) tokens.push_back(makeToken(HtmlTokenKind::Text, s, textStart, pos));
        HtmlToken entity = makeToken(HtmlTokenKind::Entity, s, pos, pos + length);
        entity.name = name;
        tokens.push_back(entity);
        pos += length;
        textStart = pos;
    }
    // Empty runs give no token.
    if (to > textStart) tokens.push_back(makeToken(HtmlTokenKind::Text, s, textStart, to));
}

}  // namespace

bool htmlNameIs(std::string_view name, std::string_view lowerName) {
    if (name.size() != lowerName.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (lowerAscii(name[i]) != lowerName[i]) return false;
    return true;
}

// Used by the case transformations to find text that would now read as markup.
bool startsHtmlMarkup(std::string_view html, std::size_t pos) {
    if (pos >= html.size()) return false;
    if (html[pos] == '<') return markupAt(html, pos).has_value();
    std::string_view name;
    return html[pos] == '&' && entityLength(html, pos, name) > 0;
}

std::vector<HtmlToken> tokenizeHtml(std::string_view s) {
    std::vector<HtmlToken> tokens;
    std::size_t pos = 0;
    std::size_t textStart = 0;  // start of the character data not yet tokenized
    // A "<" that starts no markup is skipped but stays in the pending text run from textStart, so
    // each byte lands in exactly one token.
    while ((pos = s.find('<', pos)) != npos) {
        std::optional<HtmlToken> markup = markupAt(s, pos);
        if (!markup) {
            ++pos;
            continue;
        }
        tokenizeText(s, textStart, pos, tokens);
        tokens.push_back(*markup);
        pos += markup->raw.size();
        textStart = pos;
        if (markup->kind != HtmlTokenKind::StartTag) continue;
        const std::string_view element = markup->name;
        if (nameIn(element, kRawTextElements)) {
            // plaintext has no end tag and takes the rest of the input. For the others the content
            // stops at the matching end tag, which the next turn of the loop reads as an EndTag.
            // Empty content gives no RawText token.
            const std::size_t end = htmlNameIs(element, "plaintext") ? s.size() : findEndTag(s, pos, element);
            if (end > pos) {
                HtmlToken raw = makeToken(HtmlTokenKind::RawText, s, pos, end);
                raw.name = element;
                tokens.push_back(raw);
            }
            pos = textStart = end;
        } else if (nameIn(element, kRcdataElements)) {
            const std::size_t end = findEndTag(s, pos, element);
            // In title and textarea a "<" never starts a tag, but entities are still split out.
            tokenizeText(s, pos, end, tokens);
            pos = textStart = end;
        }
    }
    tokenizeText(s, textStart, s.size(), tokens);
    return tokens;
}

// Starts after "<" and the name; "/" between attributes is skipped like white space. Without "="
// the value is empty; a quoted value runs to the matching quote, an unquoted one to white space or
// ">". Repeats are kept in order: "<p a=1 b='x y' c>" gives a "1", b "x y", c empty.
std::vector<HtmlAttribute> htmlAttributes(const HtmlToken& tag) {
    std::vector<HtmlAttribute> attributes;
    if (tag.kind != HtmlTokenKind::StartTag) return attributes;
    const std::string_view raw = tag.raw;
    std::size_t i = 1 + tag.name.size();
    while (i < raw.size()) {
        while (i < raw.size() && (isSpace(raw[i]) || raw[i] == '/')) ++i;
        if (i >= raw.size() || raw[i] == '>') break;
        const std::size_t nameStart = i;
        ++i;  // a name may begin with "="
        while (i < raw.size() && !isSpace(raw[i]) && raw[i] != '/' && raw[i] != '>' && raw[i] != '=') ++i;
        HtmlAttribute attribute{raw.substr(nameStart, i - nameStart), {}};
        std::size_t j = i;
        while (j < raw.size() && isSpace(raw[j])) ++j;
        if (j < raw.size() && raw[j] == '=') {
            i = j + 1;
            while (i < raw.size() && isSpace(raw[i])) ++i;
            if (i < raw.size() && (raw[i] == '"' || raw[i] == '\'')) {
                const std::size_t close = raw.find(raw[i], i + 1);
                const std::size_t stop = close == npos ? raw.size() : close;
                attribute.value = raw.substr(i + 1, stop - i - 1);
                i = stop + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < raw.size() && !isSpace(raw[i]) && raw[i] != '>') ++i;
                attribute.value = raw.substr(valueStart, i - valueStart);
            }
        }
        attributes.push_back(attribute);
    }
    return attributes;
}

std::optional<std::u16string> decodeHtmlEntity(const HtmlToken& entity) {
    const std::string_view name = entity.name;
    std::u16string out;
    if (!name.empty() && name.front() == '#') {
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        char32_t value = 0;
        for (std::size_t i = hex ? 2 : 1; i < name.size(); ++i) {
            const char c = name[i];
            const unsigned digit = isAsciiDigit(c) ? static_cast<unsigned>(c - '0')
                                              : static_cast<unsigned>(lowerAscii(c) - 'a' + 10);
            // The value is capped at 0x110000, so a long digit string cannot overflow and ends as
            // U+FFFD below.
            value = std::min<char32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
        }
        // As browsers read them: C1 numbers mean code page 1252, the impossible ones U+FFFD.
        if (value >= 0x80 && value <= 0x9F) value = cp1252ToUnicode(static_cast<char>(value));
        // "&#0;" and "&#xD800;" both decode to U+FFFD.
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) value = 0xFFFD;
        utf8::appendUtf16(out, value);
        return out;
    }
    const HtmlEntity* found = findHtmlEntity(name);
    // Only named references can fail; callers then keep the raw text.
    if (!found) return std::nullopt;
    utf8::appendUtf16(out, found->first);
    if (found->second != 0) utf8::appendUtf16(out, found->second);
    return out;
}

std::u16string decodeHtmlText(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // An "&" is replaced only when the reference parses and has a known name; otherwise it and
        // the bytes after it are read as ordinary UTF-8, with U+FFFD for bytes that do not decode.
        if (text[pos] == '&') {
            HtmlToken entity;
            const std::size_t length = entityLength(text, pos, entity.name);
            if (length > 0) {
                entity.kind = HtmlTokenKind::Entity;
                entity.raw = text.substr(pos, length);
                if (const auto decoded = decodeHtmlEntity(entity)) {
                    out.append(*decoded);
                    pos += length;
                    continue;
                }
            }
        }
        char32_t c = 0;
        if (!utf8::decode(text, pos, c)) c = 0xFFFD;
        utf8::appendUtf16(out, c);
    }
    return out;
}

}  // namespace tes
