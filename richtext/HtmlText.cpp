/*
 * Rewrites the character data of HTML and extracts the text a reader would see, both from the
 * tokens of tokenizeHtml. transformHtmlText copies every token's bytes unchanged except Text
 * tokens, which go through the transform and are escaped again where the result would read as
 * markup. htmlToPlainText gives the tokens to PlainTextWalker, which keeps a stack of open
 * elements carrying their inherited visibility and white-space mode, and tells a PlainTextBuilder
 * where text, breaks and cell tabs go. The builder holds spaces and breaks as pending and writes
 * them only when a later visible character needs them.
 */
#include "richtext/HtmlText.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/Utf8.h"
#include "richtext/CaseMap.h"
#include "richtext/HtmlTokenizer.h"
#include "richtext/Utf8.h"

namespace tes {
namespace {

// Characters that map leaves alone keep their original bytes, so an unchanged run is copied byte
// for byte and only changed characters are encoded again.
std::string mapUtf8(std::string_view text, char32_t (*map)(char32_t)) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        char32_t c = 0;
        if (!utf8::decode(text, pos, c)) {
            out.append(text.substr(start, pos - start));  // not UTF-8: kept as it is
            continue;
        }
        const char32_t mapped = map(c);
        if (mapped == c)
            out.append(text.substr(start, pos - start));
        else
            appendUtf8(out, mapped);
    }
    return out;
}

// Appends transformed character data so that it stays character data: a "<" or "&" that would now
// start a tag or an entity is escaped. Case changes can do that: "&Amp" upper-cased is "&AMP", an
// entity, and "<\u017F" (long s) upper-cased is "<S", a tag.
void appendAsText(std::string& out, const std::string& text) {
    // A "<" or "&" that starts nothing is copied as it is: in "a < b" the "< " is no tag.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '<' || c == '&') && startsHtmlMarkup(text, i))
            out.append(c == '<' ? "&lt;" : "&amp;");
        else
            out.push_back(c);
    }
}

// ---- plain text ---------------------------------------------------------------------------------

enum class WhiteSpace { Normal, Pre, PreLine };

// The mode and hidden flag already include what the element inherits from its parent, so only the
// innermost entry is ever consulted.
struct Element {
    std::string name;  // lower case
    WhiteSpace whiteSpace = WhiteSpace::Normal;
    bool hidden = false;
};

// More open elements than this are not tracked (they inherit from the innermost tracked one), which
// keeps the search for an end tag's element short on hostile input.
constexpr std::size_t kMaxOpenElements = 512;

constexpr std::array<std::string_view, 6> kHiddenElements = {"head", "title", "script", "style", "template",
                                                             "noscript"};
constexpr std::array<std::string_view, 14> kVoidElements = {"area", "base",  "br",   "col",   "embed",
                                                            "hr",   "img",   "input", "link", "meta",
                                                            "param", "source", "track", "wbr"};
constexpr std::array<std::string_view, 37> kBlockElements = {
    "address", "article", "aside",  "blockquote", "caption", "center", "dd",      "details", "dialog", "dir",
    "div",     "dl",      "dt",     "fieldset",   "figcaption", "figure", "footer", "form",  "h1",     "h2",
    "h3",      "h4",      "h5",     "h6",         "header",  "hgroup", "hr",      "legend",  "li",     "main",
    "menu",    "nav",     "ol",     "pre",        "section", "table",  "ul"};

bool contains(const auto& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string lowerName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// What an inline style says about visibility and white space.
struct StyleFacts {
    bool displayNone = false;
    std::optional<WhiteSpace> whiteSpace;
};

// White space is removed and ASCII lower-cased first, so "White-Space : Pre" matches. rfind takes
// the last white-space declaration, and 12 is the length of "white-space:". "pre-line" is tested
// before "pre" because it also starts with "pre". An unlisted value leaves whiteSpace empty, so
// the element inherits its parent's mode.
StyleFacts readStyle(std::string_view style) {
    std::string compact;
    for (const char c : style)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            compact.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    StyleFacts facts;
    facts.displayNone = compact.find("display:none") != std::string::npos;
    const std::size_t ws = compact.rfind("white-space:");
    if (ws != std::string::npos) {
        const std::string_view value = std::string_view(compact).substr(ws + 12);
        if (value.starts_with("pre-line"))
            facts.whiteSpace = WhiteSpace::PreLine;
        else if (value.starts_with("pre"))  // pre, pre-wrap
            facts.whiteSpace = WhiteSpace::Pre;
        else if (value.starts_with("normal") || value.starts_with("nowrap"))
            facts.whiteSpace = WhiteSpace::Normal;
    }
    return facts;
}

bool isCollapsible(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f'; }

// A run of collapsible characters becomes one pending space, written only before the next visible
// character, so spaces at a line start or before a break vanish. Break requests keep the largest
// count: "</li></ul>" gives one line end and "</p><p>" one blank line. take does not write breaks
// still pending, so the text never ends in them.
class PlainTextBuilder {
public:
    void text(std::u16string_view chars, WhiteSpace mode) {
        for (const char16_t c : chars) {
            if (c == u'\r') continue;  // line ends were made LF
            // The flag is used up by the first character after the tag, whatever it is, so only a
            // newline right after "<pre>" is dropped.
            const bool dropNewline = dropLeadingNewline_;
            dropLeadingNewline_ = false;
            // In Normal a newline falls through and collapses like a space: "a \n\t b" gives "a
            // b". PreLine collapses spaces and tabs but keeps newlines; Pre keeps everything.
            if (c == u'\n' && mode != WhiteSpace::Normal) {
                if (!dropNewline) lineBreak();
            } else if (mode != WhiteSpace::Pre && isCollapsible(c)) {
                if (!lineStart_) pendingSpace_ = true;
            } else {
                flushBreaks();
                if (pendingSpace_) out_.push_back(u' ');
                pendingSpace_ = false;
                out_.push_back(c);
                lineStart_ = false;
            }
        }
    }

    // Unlike pending breaks, this one is written even at the start of the output, and a pending
    // space is discarded, so "a <br>" gives "a" then CR LF.
    void lineBreak() {
        flushBreaks();
        out_.append(u"\r\n");
        pendingSpace_ = false;
        lineStart_ = true;
    }

    void requireBreaks(int count) {
        pendingBreaks_ = std::max(pendingBreaks_, count);
        dropLeadingNewline_ = false;
    }

    // The tab replaces breaks left pending by a block that ended in the previous cell, keeping the
    // row on one line.
    void cellSeparator() {
        pendingBreaks_ = 0;
        pendingSpace_ = false;
        out_.push_back(u'\t');
        lineStart_ = true;
    }

    void dropLeadingNewline() { dropLeadingNewline_ = true; }

    std::u16string take() { return std::move(out_); }

private:
    void flushBreaks() {
        if (pendingBreaks_ == 0) return;
        if (!out_.empty())  // breaks before the first text are not written
            for (int i = 0; i < pendingBreaks_; ++i) out_.append(u"\r\n");
        pendingBreaks_ = 0;
        pendingSpace_ = false;
        lineStart_ = true;
    }

    std::u16string out_;
    bool pendingSpace_ = false;
    int pendingBreaks_ = 0;
    bool lineStart_ = true;
    bool dropLeadingNewline_ = false;
};

// Source line ends are CR LF, CR or LF; the layout sees LF only.
std::u16string normaliseNewlines(std::u16string text) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < text.size(); ++r) {
        if (text[r] == u'\r') {
            text[w++] = u'\n';
            if (r + 1 < text.size() && text[r + 1] == u'\n') ++r;
        } else {
            text[w++] = text[r];
        }
    }
    text.resize(w);
    return text;
}

// No entity decoding here; bytes that fail to decode become U+FFFD.
std::u16string decodeUtf8Only(std::string_view text) {
    std::u16string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = 0;
        if (!utf8::decode(text, pos, c)) c = 0xFFFD;
        utf8::appendUtf16(out, c);
    }
    return out;
}

// An Entity with an unknown name shows its raw text; raw-text content, comments, doctypes, CDATA
// and cut-off markup give no text.
class PlainTextWalker {
public:
    std::u16string run(std::string_view html) {
        for (const HtmlToken& token : tokenizeHtml(html)) {
            switch (token.kind) {
                case HtmlTokenKind::Text:
                    if (!hidden()) builder_.text(normaliseNewlines(decodeHtmlText(token.raw)), whiteSpace());
                    break;
                case HtmlTokenKind::Entity:
                    if (!hidden()) {
                        const auto decoded = decodeHtmlEntity(token);
                        builder_.text(decoded ? *decoded : decodeUtf8Only(token.raw), whiteSpace());
                    }
                    break;
                case HtmlTokenKind::RawText:
                    // Of the raw-text elements only xmp shows its content, as written.
                    if (!hidden() && htmlNameIs(token.name, "xmp"))
                        builder_.text(normaliseNewlines(decodeUtf8Only(token.raw)), WhiteSpace::Pre);
                    break;
                case HtmlTokenKind::StartTag: startTag(token); break;
                case HtmlTokenKind::EndTag: endTag(lowerName(token.name)); break;
                case HtmlTokenKind::Comment:
                case HtmlTokenKind::Doctype:
                case HtmlTokenKind::Cdata:
                case HtmlTokenKind::Broken: break;
            }
        }
        return builder_.take();
    }

private:
    bool hidden() const { return !open_.empty() && open_.back().hidden; }
    WhiteSpace whiteSpace() const { return open_.empty() ? WhiteSpace::Normal : open_.back().whiteSpace; }

    void startTag(const HtmlToken& token) {
        const std::string name = lowerName(token.name);
        if (name == "body") {  // the head ends where the body starts, closed or not
            // Only entries named head are removed; elements opened inside the head keep their own
            // hidden flag.
            open_.erase(std::remove_if(open_.begin(), open_.end(), [](const Element& e) { return e.name == "head"; }),
                        open_.end());
        }
        // The hidden flag is only ever set, never cleared, so nothing inside a hidden element
        // shows; a style can still override the inherited white-space mode.
        Element element{name, whiteSpace(), hidden()};
        if (contains(kHiddenElements, name)) element.hidden = true;
        if (name == "pre" || name == "listing" || name == "textarea") element.whiteSpace = WhiteSpace::Pre;
        for (const HtmlAttribute& attribute : htmlAttributes(token)) {
            if (htmlNameIs(attribute.name, "hidden")) element.hidden = true;
            if (htmlNameIs(attribute.name, "style")) {
                const StyleFacts style = readStyle(attribute.value);
                if (style.displayNone) element.hidden = true;
                if (style.whiteSpace) element.whiteSpace = *style.whiteSpace;
            }
        }
        if (!element.hidden) layoutAtStart(name);
        // Void and self-closing elements get their start layout above but are never pushed, so
        // they need no end tag.
        if (contains(kVoidElements, name) || token.selfClosing) return;
        if (element.whiteSpace == WhiteSpace::Pre && (name == "pre" || name == "listing" || name == "textarea"))
            builder_.dropLeadingNewline();
        // Each table gets its own cell counter, so a nested table leaves the outer row's count
        // alone.
        if (name == "table") cellCounts_.push_back(0);
        if (open_.size() < kMaxOpenElements) open_.push_back(std::move(element));
    }

    void endTag(const std::string& name) {
        if (name == "br") {  // "</br>" is read as "<br>"
            if (!hidden()) builder_.lineBreak();
            return;
        }
        // Closes the innermost element of that name and everything opened inside it:
        // "<ul><li>a</ul>" closes the li as well. An end tag that matches nothing still gives its
        // break unless the current context is hidden.
        const auto found = std::find_if(open_.rbegin(), open_.rend(), [&](const Element& e) { return e.name == name; });
        bool wasHidden = hidden();
        if (found != open_.rend()) {
            wasHidden = found->hidden;
            open_.erase(std::next(found).base(), open_.end());
        }
        if (name == "table" && !cellCounts_.empty()) cellCounts_.pop_back();
        if (wasHidden) return;
        if (name == "p")
            builder_.requireBreaks(2);
        else if (contains(kBlockElements, name) || name == "tr")
            builder_.requireBreaks(1);
    }

    // Within a row the first cell writes nothing and each later one a tab: "<tr><td>a<td>b" gives
    // "a\tb".
    void layoutAtStart(const std::string& name) {
        if (name == "br") {
            builder_.lineBreak();
        } else if (name == "p") {
            builder_.requireBreaks(2);
        } else if (name == "tr") {
            builder_.requireBreaks(1);
            if (!cellCounts_.empty()) cellCounts_.back() = 0;
        } else if (name == "td" || name == "th") {
            if (cellCounts_.empty()) cellCounts_.push_back(0);  // a cell outside any table
            if (cellCounts_.back()++ > 0) builder_.cellSeparator();
        } else if (contains(kBlockElements, name)) {
            builder_.requireBreaks(1);
        }
    }

    PlainTextBuilder builder_;
    std::vector<Element> open_;
    std::vector<int> cellCounts_;
};

}  // namespace

// Tags, entities and raw-text content are appended as their original bytes; only character data
// passes through transform.
std::string transformHtmlText(std::string_view html,
                              const std::function<std::string(std::string_view)>& transform) {
    std::string out;
    out.reserve(html.size());
    for (const HtmlToken& token : tokenizeHtml(html)) {
        if (token.kind == HtmlTokenKind::Text)
            appendAsText(out, transform(token.raw));
        else
            out.append(token.raw);
    }
    return out;
}

// Entities are separate tokens, so "&eacute;" keeps its spelling while the text around it changes
// case.
std::string upperCaseHtml(std::string_view html) {
    return transformHtmlText(html, [](std::string_view text) { return mapUtf8(text, upperChar); });
}

std::string lowerCaseHtml(std::string_view html) {
    return transformHtmlText(html, [](std::string_view text) { return mapUtf8(text, lowerChar); });
}

std::string toggleCaseHtml(std::string_view html) {
    return transformHtmlText(html, [](std::string_view text) { return mapUtf8(text, toggleChar); });
}

std::u16string htmlToPlainText(std::string_view html) { return PlainTextWalker().run(html); }

}  // namespace tes
