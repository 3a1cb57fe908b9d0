// libFuzzer entry point for the long-form command parser: any text, as a glossary or an API request
// may carry it. The tokens come in text order, each within the text and after the one before, the
// parser always moves on, and every token can be written back and its arguments read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "production/KeyParse.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const tes::VariableLookup lookup = [](std::string_view name) -> std::optional<std::string> {
        if (name.empty()) return std::nullopt;
        return "$(" + std::string(name) + ")";  // a value that is itself a reference: never resolved again
    };
    for (const bool boundary : {false, true}) {
        tes::parserT parser;
        parser.setText(text, boundary);
        std::size_t previousEnd = 0;
        std::size_t tokens = 0;
        while (const std::optional<tes::keySequenceT> token = parser.next()) {
            check(++tokens <= text.size() + 1);
            check(token->tokenStart >= previousEnd && token->tokenStart <= token->tokenEnd);
            check(token->tokenEnd <= text.size());
            check(token->contentStart <= text.size() && token->contentLength <= text.size() - token->contentStart);
            check(!token->items.empty());
            check(token->repeatCount >= 0 && token->repeatCount <= tes::kMaxRepeatCount);
            previousEnd = token->tokenEnd;
            (void)token->canonicalText();
            (void)token->formattedContent();
            (void)token->arguments();
            (void)token->resolvedContent(lookup);
        }
        (void)parser.rest();
    }
    (void)tes::isOneToken(text);
    (void)tes::isPlainText(text);
    return 0;
}
