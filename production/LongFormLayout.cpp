/*
 * Turns long-form program text into three products: the token spans the editor colours, the
 * canonical Prettify layout, and coloured HTML. longFormSpans runs parserT over the text and
 * classifies each token. longFormHtml reuses those spans as byte offsets into its own
 * LF-normalised copy, so the text it renders is the text it parsed. prettifyLongForm parses again
 * into items and reshapes them in passes: it drops breaks, splits white ends, merges keys and
 * joins lines. It then reparses Other items one by one to write them canonically. Both public
 * converters first turn CR and CRLF into LF.
 */
#include "production/LongFormLayout.h"

#include <cstdio>
#include <optional>

#include "base/Text.h"
#include "production/KeyParse.h"

namespace tes {

namespace {

// A Keyboard token with more than one item colours as compound, and one with a single item as a
// hardware key. A Directive is Wrap only for WRAP_KEY. None and LineBreak fall through to
// tokenColorT::None, which colorOf renders in the string colour.
tokenColorT colorOfToken(const keySequenceT& token) {
    switch (token.keyClass()) {
        case KeyClass::String: return tokenColorT::String;
        case KeyClass::Keyboard: return token.items.size() > 1 ? tokenColorT::CompoundKey : tokenColorT::HardwareKey;
        case KeyClass::Meta: return tokenColorT::Meta;
        case KeyClass::DateTime: return tokenColorT::DateTime;
        case KeyClass::Directive: return token.kind() == WRAP_KEY ? tokenColorT::Wrap : tokenColorT::Directive;
        case KeyClass::None:
        case KeyClass::LineBreak: break;
    }
    return tokenColorT::None;
}

// Only a single-item Meta, DateTime or Directive token whose item takes content qualifies. These
// are the tokens longFormHtml colours in three parts and longFormSpans gives content offsets.
bool isCommandWithContent(const keySequenceT& token) {
    const KeyClass c = token.keyClass();
    return token.items.size() == 1 && token.first().takesContent &&
           (c == KeyClass::Meta || c == KeyClass::DateTime || c == KeyClass::Directive);
}

// Folds only A to Z and passes bytes of 128 or more unchanged, so key merging ignores ASCII case
// only ("{TAB" equals "{Tab").
std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// --- Prettify: the tokens between the rewrites.
struct itemT {
    // Key items keep their repeat apart in count so neighbours can be summed; Other items are
    // rewritten canonically at output.
    enum Kind { Text, Key, Other } kind = Other;
    std::string text;  // Text: the text; Key: the combination without count; Other: the source
    int count = 1;
};

// "{Ctrl c 3}" -> "{Ctrl c" and 3.
itemT keyItem(const keySequenceT& token) {
    // With repeat 1, "{Ctrl c}" loses its closing brace to give "{Ctrl c". With any other repeat,
    // the last space and what follows are cut, so "{Ctrl c 3}" gives "{Ctrl c". A negative
    // repeatCount is stored as count 0.
    std::string canonical = token.canonicalText();
    itemT item{itemT::Key, {}, token.repeatCount < 0 ? 0 : token.repeatCount};
    if (token.repeatCount != 1) {
        const std::size_t space = canonical.rfind(' ');
        if (space != std::string::npos) canonical.erase(space);
        else canonical.pop_back();
    } else {
        canonical.pop_back();
    }
    item.text = std::move(canonical);
    return item;
}

std::string keyText(const itemT& item) {
    // Inverse of keyItem: count 1 gives "{Tab}", count 3 gives "{Tab 3}".
    return item.text + (item.count != 1 ? " " + std::to_string(item.count) : std::string()) + "}";
}

// Both '\n' and '\r' reach the default and become Enter; only characters isWhite accepts are
// passed in.
itemT whiteKey(char c) {
    switch (c) {
        case '\t': return {itemT::Key, "{Tab", 1};
        case ' ': return {itemT::Key, "{Space", 1};
        default: return {itemT::Key, "{Enter", 1};
    }
}

bool isWhite(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

}  // namespace

// Each span holds offsets into text. Content offsets equal start unless the token is a command
// with content; that content takes the DateTimeData colour for DateTime tokens and MetaData
// otherwise.
std::vector<tokenSpanT> longFormSpans(std::string_view text) {
    std::vector<tokenSpanT> spans;
    parserT parser;
    parser.setText(std::string(text));
    while (const auto token = parser.next()) {
        tokenSpanT span;
        span.start = token->tokenStart;
        span.end = token->tokenEnd;
        span.keyClass = token->keyClass();
        span.kind = token->kind();
        span.color = colorOfToken(*token);
        span.withContent = isCommandWithContent(*token);
        span.contentStart = span.contentEnd = span.start;
        if (span.withContent) {
            span.contentStart = token->contentStart;
            span.contentEnd = token->contentStart + token->contentLength;
            span.contentColor = span.keyClass == KeyClass::DateTime ? tokenColorT::DateTimeData : tokenColorT::MetaData;
            span.richContent = span.kind == PASTE_RICH_TEXT_KEY;
        }
        spans.push_back(span);
    }
    return spans;
}

std::string prettifyLongForm(std::string_view longForm) {
    std::string text(longForm);
    // Line breaks as LF.
    std::string lf;
    lf.reserve(text.size());
    // CR and CRLF both become one LF, so "a\r\nb" and "a\rb" parse the same.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lf += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lf += text[i];
        }
    }
    // 1. Line breaks and Wrap dropped; text kept as text (a String command in the documented terms).
    std::vector<itemT> items;
    parserT parser;
    parser.setText(lf);
    while (const auto token = parser.next()) {
        const KeyClass c = token->keyClass();
        // Line breaks and {Wrap} are dropped because step 5 writes its own breaks and step 4 its
        // own {Wrap}.
        if (c == KeyClass::LineBreak || token->kind() == WRAP_KEY) continue;
        if (c == KeyClass::String) {
            items.push_back({itemT::Text, std::string(token->content()), 1});
        } else if (token->kind() == STRING_KEY && token->items.size() == 1) {
            items.push_back({itemT::Text, std::string(token->content()), 1});
        } else if (c == KeyClass::Keyboard) {
            items.push_back(keyItem(*token));
        } else {
            items.push_back({itemT::Other, std::string(token->sourceText()), 1});
        }
    }
    // 2. White space at the ends of each text becomes keys.
    std::vector<itemT> split;
    for (itemT& item : items) {
        if (item.kind != itemT::Text) {
            split.push_back(std::move(item));
            continue;
        }
        const std::string& t = item.text;
        // from and to bracket the inner text. For " \tab ", from is 2 and to is 4, giving {Space,
        // {Tab, text "ab" and {Space. An all-white text yields only keys.
        std::size_t from = 0, to = t.size();
        while (from < to && isWhite(t[from])) ++from;
        while (to > from && isWhite(t[to - 1])) --to;
        for (std::size_t i = 0; i < from; ++i) split.push_back(whiteKey(t[i]));
        if (to > from) split.push_back({itemT::Text, t.substr(from, to - from), 1});
        for (std::size_t i = to; i < t.size(); ++i) split.push_back(whiteKey(t[i]));
    }
    // 3. Equal neighbouring keys merge.
    std::vector<itemT> merged;
    for (itemT& item : split) {
        // Only a Key item merges, and only with a Key directly before it. Counts add, so two
        // {Space items become one with count 2, written "{Space 2}".
        if (item.kind == itemT::Key && !merged.empty() && merged.back().kind == itemT::Key &&
            lowerAscii(merged.back().text) == lowerAscii(item.text)) {
            merged.back().count += item.count;
            continue;
        }
        merged.push_back(std::move(item));
    }
    // 4 and 5. Texts unwrapped ({Wrap} between two adjacent ones), one token per line.
    std::string out;
    bool first = true;
    const itemT* previous = nullptr;
    for (const itemT& item : merged) {
        // {Wrap} goes at the end of the previous line, before its line break: texts "ab" and "cd"
        // give "ab{Wrap}" and then "cd" on the next line.
        if (previous != nullptr && previous->kind == itemT::Text && item.kind == itemT::Text) out += "{Wrap}";
        if (!first) out += '\n';
        first = false;
        switch (item.kind) {
            case itemT::Text: out += item.text; break;
            case itemT::Key: out += keyText(item); break;
            case itemT::Other: {
                // Written canonically.
                parserT one;
                one.setText(item.text);
                const auto token = one.next();
                out += token ? token->canonicalText() : item.text;
                break;
            }
        }
        // previous points into merged, which this loop does not change.
        previous = &item;
    }
    return out;
}

// None, and any value not listed, falls back to the string colour.
std::uint32_t longFormStyleT::colorOf(tokenColorT color) const {
    switch (color) {
        case tokenColorT::String: return stringKey;
        case tokenColorT::HardwareKey: return hardwareKey;
        case tokenColorT::CompoundKey: return compoundKey;
        case tokenColorT::Meta: return metaKey;
        case tokenColorT::MetaData: return metaKeyData;
        case tokenColorT::DateTime: return dateTimeKey;
        case tokenColorT::DateTimeData: return dateTimeKeyData;
        case tokenColorT::Directive: return directiveKey;
        case tokenColorT::Wrap: return wrapKey;
        case tokenColorT::None: break;
    }
    return stringKey;
}

std::string escapeHtmlText(std::string_view programText) {
    // The text is converted to UTF-8 first. Bytes of multi-byte sequences are all 128 or above, so
    // only the five ASCII characters are replaced.
    const std::string utf8 = toUtf8(programText);
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c; break;
        }
    }
    return out;
}

namespace {

std::string htmlColor(std::uint32_t bgr) {
    char buffer[8];
    // Colours are stored as 0x00BBGGRR, so the low byte is written first, as red: 0xFF0000 becomes
    // "#0000FF".
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    return buffer;
}

// A text in its span; each line separately, followed by a line break.
void appendSpan(std::string& out, std::string_view text, std::uint32_t color, bool pre) {
    const std::string colour = htmlColor(color);
    // String text and command content pass pre as true, so runs of spaces survive; key text and
    // command heads do not.
    auto span = [&](std::string_view part) {
        out += pre ? "<span style=\"color:" + colour + ";white-space:pre;\">"
                   : "<span style=\"color:" + colour + ";\">";
        out += escapeHtmlText(part);
        out += "</span>";
    };
    std::size_t start = 0;
    // "ab\n\ncd" gives a span for ab, two line breaks, then a span for cd. An empty line gives
    // only its break.
    while (true) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            if (start < text.size()) span(text.substr(start));
            return;
        }
        if (lf > start) span(text.substr(start, lf - start));
        out += "<br />\r\n";
        start = lf + 1;
    }
}

}  // namespace

std::string longFormHtml(std::string_view longForm, const longFormStyleT& style) {
    std::string text;
    text.reserve(longForm.size());
    // Spans are offsets into this normalised copy, so every substring below is taken from text,
    // never from longForm.
    for (std::size_t i = 0; i < longForm.size(); ++i) {
        if (longForm[i] == '\r') {
            text += '\n';
            if (i + 1 < longForm.size() && longForm[i + 1] == '\n') ++i;
        } else {
            text += longForm[i];
        }
    }
    std::string body;
    for (const tokenSpanT& span : longFormSpans(text)) {
        const std::string_view source = std::string_view(text).substr(span.start, span.end - span.start);
        const std::uint32_t color = style.colorOf(span.color);
        const std::string_view all(text);
        if (span.keyClass == KeyClass::LineBreak) {
            body += "<br />\r\n";
        } else if (span.keyClass == KeyClass::None) {
            // nothing
        } else if (span.keyClass == KeyClass::String) {
            appendSpan(body, source, color, true);
        } else if (span.withContent) {
            // A command with content is cut at contentStart and contentEnd. The head and tail take
            // the token's colour, and the content between takes its own colour with white space
            // kept.
            appendSpan(body, all.substr(span.start, span.contentStart - span.start), color, false);
            appendSpan(body, all.substr(span.contentStart, span.contentEnd - span.contentStart),
                       style.colorOf(span.contentColor), true);
            appendSpan(body, all.substr(span.contentEnd, span.end - span.contentEnd), color, false);
        } else {
            // Keys and directives: escaped as well (unescaped, "<Tab>" would vanish).
            appendSpan(body, source, color, false);
        }
    }
    // One fallback family is added. "Courier New" gets ", Arial", while a name already containing
    // Arial gets ", Tahoma" unless it also names Tahoma.
    std::string family = style.fontName;
    if (family.find("Arial") == std::string::npos)
        family += ", Arial";
    else if (family.find("Tahoma") == std::string::npos)
        family += ", Tahoma";
    return "<span style=\"font-family:" + escapeHtmlText(family) + ";font-size:" + std::to_string(style.fontSize) +
           "pt;font-weight:" + (style.bold ? "bold" : "normal") + ";\">" + body + "</span>";
}

}  // namespace tes
