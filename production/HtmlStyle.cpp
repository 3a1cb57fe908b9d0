/*
 * Wraps an HTML fragment in a span that carries the new declarations and rewrites the style
 * attribute of each start tag inside it. Declarations of properties the new style sets are
 * dropped. clearedStyle splits a style value at semicolons and keeps what isCleared lets through.
 * Everything outside style values is copied byte for byte from the tokens.
 */
#include "production/HtmlStyle.h"

#include <functional>

#include "base/AsciiCase.h"
#include "base/Text.h"
#include "richtext/HtmlTokenizer.h"

namespace tes {
namespace {

// Does a declaration of this property set something the new style sets? A shorthand or a longhand
// of a set property counts too (font for font-size, text-decoration-line for text-decoration).
bool isCleared(std::string_view property, const std::vector<cssDeclarationT>& css) {
    for (const cssDeclarationT& d : css) {
        if (equalsIgnoreAsciiCase(property, d.property)) return true;
        const std::string_view set = d.property;
        // A longhand of a set shorthand: with font set, font-size and font-weight are cleared
        // because they start with "font" and a hyphen.
        if (property.size() > set.size() && equalsIgnoreAsciiCase(property.substr(0, set.size()), set) &&
            property[set.size()] == '-')
            return true;
        // A shorthand holding a set longhand: font-size set clears font, and background-color set
        // clears background. The set property is compared here with its case as written.
        if (set.starts_with("font-") && equalsIgnoreAsciiCase(property, "font")) return true;
        if (set == "background-color" && equalsIgnoreAsciiCase(property, "background")) return true;
    }
    return false;
}

// The style attribute's value without the cleared declarations.
std::string clearedStyle(std::string_view style, const std::vector<cssDeclarationT>& css) {
    std::string out;
    std::size_t start = 0;
    // The <= lets the piece after the last semicolon be read. start then passes the size and ends
    // the loop. An empty piece, as after a trailing semicolon, is dropped.
    while (start <= style.size()) {
        std::size_t end = style.find(';', start);
        if (end == std::string_view::npos) end = style.size();
        const std::string_view declaration = trimAsciiSpace(style.substr(start, end - start));
        // A declaration without a colon is taken whole as its property. With font set, "color:
        // red;font-size:2px" becomes "color: red".
        const std::string_view property = trimAsciiSpace(declaration.substr(0, declaration.find(':')));
        if (!declaration.empty() && !isCleared(property, css)) {
            if (!out.empty()) out += "; ";
            out.append(declaration);
        }
        start = end + 1;
    }
    return out;
}

}  // namespace

std::string styleHtmlFragment(std::string_view fragment, const std::vector<cssDeclarationT>& css) {
    if (css.empty()) return std::string(fragment);
    std::string out = "<span style=\"";
    for (std::size_t i = 0; i < css.size(); ++i) {
        if (i > 0) out += "; ";
        out += css[i].property + ": " + css[i].value;
    }
    out += "\">";
    for (const HtmlToken& token : tokenizeHtml(fragment)) {
        if (token.kind != HtmlTokenKind::StartTag) {
            out.append(token.raw);
            continue;
        }
        std::size_t copied = 0;
        for (const HtmlAttribute& attribute : htmlAttributes(token)) {
            if (!htmlNameIs(attribute.name, "style")) continue;
            // The value is a view into the token's text: replaced there, quotes and all else kept.
            const char* begin = token.raw.data();
            const char* value = attribute.value.data();
            // Only a non-empty value lying inside the token, after what is already copied, can be
            // spliced. std::less gives a total order even for pointers into unrelated strings.
            if (attribute.value.empty() || std::less<>{}(value, begin + copied) ||
                std::less<>{}(begin + token.raw.size(), value + attribute.value.size()))
                continue;
            const auto offset = static_cast<std::size_t>(value - begin);
            out.append(token.raw.substr(copied, offset - copied));
            out += clearedStyle(attribute.value, css);
            // A style left with nothing stays as an empty attribute.
            copied = offset + attribute.value.size();
        }
        out.append(token.raw.substr(copied));
    }
    out += "</span>";
    return out;
}

}  // namespace tes
