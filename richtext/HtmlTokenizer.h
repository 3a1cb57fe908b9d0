#pragma once
// An HTML tokenizer that splits HTML into markup and text without losing a byte: the raw texts of
// the tokens, joined, give back the input exactly. Transformations of the HTML side change text
// tokens only, so that tags, attribute values and entities are never touched.
//
// The input is bytes in an ASCII-compatible encoding (the clipboard's HTML is UTF-8); every markup
// character is ASCII, so multi-byte characters only ever appear inside tokens.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tes {

enum class HtmlTokenKind {
    Text,      // character data
    StartTag,  // <name ...> or <name .../>
    EndTag,    // </name ...>
    Comment,   // <!-- -->, and the bogus comments <? ...> and <! ...>
    Doctype,   // <!DOCTYPE ...>
    Cdata,     // <![CDATA[ ... ]]>
    Entity,    // &name; &#123; &#x7B; (and the legacy names without ";")
    RawText,   // the content of script, style, xmp, iframe, noembed and noframes: not text
    Broken,    // markup cut off by the end of the input
};

struct HtmlToken {
    HtmlTokenKind kind = HtmlTokenKind::Text;
    std::string_view raw;   // the token's bytes in the input
    std::string_view name;  // tag name as written; for RawText the enclosing element; for Entity the
                            // reference without "&" and ";"
    bool selfClosing = false;  // a start tag ending in "/>"
};

std::vector<HtmlToken> tokenizeHtml(std::string_view html);

// True when the "<" or "&" at pos starts markup or an entity, that is, is not plain character data.
bool startsHtmlMarkup(std::string_view html, std::size_t pos);

// Compares a tag name with a lower-case ASCII name, without case.
bool htmlNameIs(std::string_view name, std::string_view lowerName);

struct HtmlAttribute {
    std::string_view name;
    std::string_view value;  // as written, without quotes and undecoded; empty when absent
};

// The attributes of a StartTag token (none for other kinds).
std::vector<HtmlAttribute> htmlAttributes(const HtmlToken& tag);

// The characters an Entity token stands for, as UTF-16; none when the name is unknown or the number
// is no character (the raw text then stands for itself).
std::optional<std::u16string> decodeHtmlEntity(const HtmlToken& entity);

// Decodes the text of an attribute value or of character data: entities replaced, UTF-8 read.
std::u16string decodeHtmlText(std::string_view text);

}  // namespace tes
