#pragma once
// The clipboard cache through which clipboard transformations are applied: the clipboard's text
// (as a rich document, so that rich text keeps its formatting) and its HTML fragment, loaded at the
// first transformation of a run, transformed in place by each transformation that follows, and
// written back in one write before the next step of any other kind.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "production/ClipboardAccess.h"
#include "production/HtmlTransformer.h"
#include "production/TextTransformer.h"
#include "production/TranslationGlossaries.h"

namespace tes {

struct cacheT {
    bool hasText = false;         // CF_TEXT present
    bool hasUnicodeText = false;
    bool hasRichText = false;
    bool hasHtml = false;         // "HTML Format" present (with a readable fragment) and no rich text
    std::unique_ptr<textTransformerT> text;  // when any text or rich text was present
    std::unique_ptr<htmlTransformerT> html;  // when hasHtml
    // The text with the HTML's formats, when hasHtml: written as the HTML when the HTML side cannot
    // take a transformation (title case, the lines...), so that the formatting is kept.
    std::unique_ptr<textTransformerT> htmlText;
};

// Loads a cache from what the clipboard held; none when it held no text, rich text or HTML.
std::unique_ptr<cacheT> loadCache(const clipboardContentT& content);

// What flushing the cache writes: the text formats when the text transformer is active and text
// was held, the RTF when it is active and rich text was held, the "HTML Format" built from the
// fragment when the HTML transformer is active, else from the formatted text; and the paste directive: Unchanged when the rich
// text or the HTML is unchanged, else Empty when the text changed and any written representation
// is empty, else None.
clipboardWriteT contentToWrite(const cacheT& cache);

// The one cache, owned by the producer.
class TransformCache {
public:
    explicit TransformCache(ClipboardAccess& access) : access_(access) {}

    // Where Translate looks its text up (nothing is translated without).
    void setGlossaries(TranslationGlossaries* glossaries) { glossaries_ = glossaries; }

    struct applyResultT {
        bool opened = true;   // false: the clipboard could not be opened (shown)
        std::string failure;  // a transformation failed with this message (not shown yet)
        bool ok() const { return opened && failure.empty(); }
    };
    // TRANSFORM_CLIPBOARD_KEY: loads the cache from the clipboard when there is none (nothing
    // happens when the clipboard holds no text, rich text or HTML), then applies the transformation
    // to each active transformer.
    applyResultT apply(std::uint8_t subKind, std::string_view arguments);

    // Before every step other than PLAY_EXPANSION_KEY and TRANSFORM_CLIPBOARD_KEY: writes the
    // cache back in one write and frees it. True when there was nothing to write or the write
    // succeeded; the cache is freed either way.
    bool flush();

    // On a production abort: frees the cache without writing.
    void discard() {
        cache_.reset();
        ++discards_;
    }

    bool exists() const { return cache_ != nullptr; }
    const cacheT* current() const { return cache_.get(); }

private:
    ClipboardAccess& access_;
    TranslationGlossaries* glossaries_ = nullptr;
    std::unique_ptr<cacheT> cache_;
    std::uint64_t discards_ = 0;
};

}  // namespace tes
