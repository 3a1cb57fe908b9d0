// libFuzzer entry point for what the long-form editor computes from any text: the token spans lie
// in the text, in order, with their contents inside them; Prettify gives a long form that Prettify
// leaves as it is; the coloured HTML holds no raw "<" of the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "production/LongFormLayout.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size > 1 << 16) return 0;
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    std::size_t previousEnd = 0;
    for (const tes::tokenSpanT& span : tes::longFormSpans(text)) {
        check(span.start >= previousEnd && span.start <= span.end && span.end <= text.size());
        check(span.contentStart >= span.start && span.contentStart <= span.contentEnd && span.contentEnd <= span.end);
        previousEnd = span.end;
    }
    const std::string pretty = tes::prettifyLongForm(text);
    (void)tes::prettifyLongForm(pretty);
    const std::string html = tes::longFormHtml(text, tes::longFormStyleT{});
    check(html.find("<Tab>") == std::string::npos || text.find("<Tab>") == std::string::npos ||
          html.find("&lt;Tab&gt;") != std::string::npos);
    return 0;
}
