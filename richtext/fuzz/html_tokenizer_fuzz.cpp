// libFuzzer entry point for the HTML tokenizer and what is built on it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "richtext/HtmlDocument.h"
#include "richtext/HtmlText.h"
#include "richtext/HtmlTokenizer.h"

namespace {

// The markup of HTML, less the escapes "&amp;" and "&lt;" that a case change may add to keep text
// from turning into markup.
std::string markupOf(std::string_view html) {
    std::string markup;
    for (const tes::HtmlToken& token : tes::tokenizeHtml(html))
        if (token.kind != tes::HtmlTokenKind::Text && token.raw != "&amp;" && token.raw != "&lt;")
            markup.append(token.raw);
    return markup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    std::string joined;
    for (const tes::HtmlToken& token : tes::tokenizeHtml(html)) {
        joined.append(token.raw);
        if (token.kind == tes::HtmlTokenKind::StartTag) (void)tes::htmlAttributes(token);
        if (token.kind == tes::HtmlTokenKind::Entity) (void)tes::decodeHtmlEntity(token);
    }
    // The tokens give back the input exactly, and a case change keeps the markup.
    if (joined != html) __builtin_trap();
    // The formats of the HTML over its own text: the text stays exactly that text.
    const std::u16string plain = tes::htmlToPlainText(html);
    const tes::RichDocument formatted = tes::formatFromHtml(plain, html);
    if (formatted.text() != tes::RichDocument::fromPlainText(plain).text()) __builtin_trap();
    (void)tes::writeHtmlFragment(formatted);
    if (markupOf(tes::upperCaseHtml(html)) != markupOf(html)) __builtin_trap();
    if (markupOf(tes::toggleCaseHtml(html)) != markupOf(html)) __builtin_trap();
    return 0;
}
