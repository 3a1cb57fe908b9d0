/*
 * Loads the clipboard's formats into a cache of transformers, applies each transformation to them,
 * and decides what to write back. apply loads the cache on first use. It then runs the
 * transformation on the text transformer, the HTML transformer and the formatted-text transformer
 * in that order, and skips the last two once a failure is reported. flush takes the cache out and
 * writes what contentToWrite picks: the formats, and a paste directive drawn from each
 * transformer's unchanged and empty tests.
 */
#include "production/TransformCache.h"

#include "richtext/HtmlText.h"

namespace tes {
namespace {

struct FormatTests {
    bool unchanged;
    bool empty;
};

// A snapshot of both tests, taken once for each written format.
FormatTests testsOf(const formatTransformerT& transformer) {
    return {transformer.isUnchanged(), transformer.isEmpty()};
}

}  // namespace

// --- the cache

std::unique_ptr<cacheT> loadCache(const clipboardContentT& content) {
    auto cache = std::make_unique<cacheT>();
    cache->hasText = content.ansiText.has_value();
    cache->hasUnicodeText = content.unicodeText.has_value();
    cache->hasRichText = content.richText.has_value();

    std::optional<std::string> fragment;
    // The HTML is parsed only when there is no rich text, so with rich text hasHtml stays false
    // and no HTML is written back.
    if (content.html && !cache->hasRichText) fragment = parseHtmlFormat(*content.html).fragment;
    // An envelope whose fragment cannot be found is left out: what it would write back is unknown.
    cache->hasHtml = fragment.has_value();

    // With none of the four formats held, no cache exists.
    if (!cache->hasText && !cache->hasUnicodeText && !cache->hasRichText && !cache->hasHtml) return nullptr;

    // One text transformer, from the first format present in this order: rich text, then Unicode
    // text, then ANSI text.
    if (content.richText) cache->text = textTransformerT::fromRichText(*content.richText);
    else if (content.unicodeText) cache->text = textTransformerT::fromPlainText(*content.unicodeText);
    else if (content.ansiText) cache->text = textTransformerT::fromPlainText(utf16FromAnsi(*content.ansiText));
    if (fragment) {
        // When a text transformer exists, the formatted-text transformer starts from its
        // characters, so both text sides hold the same text.
        const std::u16string plain = cache->text ? cache->text->document().text() : htmlToPlainText(*fragment);
        cache->htmlText = textTransformerT::fromHtml(plain, *fragment);
        cache->html = std::make_unique<htmlTransformerT>(std::move(*fragment));
    }
    return cache;
}

clipboardWriteT contentToWrite(const cacheT& cache) {
    clipboardWriteT out;
    std::optional<FormatTests> text, rich, html;
    if (cache.text && cache.text->active()) {
        // Unicode text is written even when only ANSI text was held.
        if (cache.hasText || cache.hasUnicodeText) {
            out.unicodeText = cache.text->plainText();
            text = testsOf(*cache.text);
        }
        if (cache.hasRichText) {
            out.richText = cache.text->richText();
            rich = testsOf(*cache.text);
        }
    }
    // The HTML transformer wins while it is active; the formatted text is written only after it
    // has dropped out.
    if (cache.html && cache.html->active() && cache.hasHtml) {
        out.html = buildHtmlFormat(cache.html->fragment());
        html = testsOf(*cache.html);
    } else if (cache.htmlText && cache.htmlText->active() && cache.hasHtml) {
        out.html = buildHtmlFormat(cache.htmlText->html());
        html = testsOf(*cache.htmlText);
    }

    // Unchanged takes precedence over Empty. Text and rich text share one transformer, so their
    // tests agree.
    if ((rich && rich->unchanged) || (html && html->unchanged)) {
        out.directive = PasteDirective::Unchanged;
    } else if (text && !text->unchanged &&
               (text->empty || (rich && rich->empty) || (html && html->empty))) {
        out.directive = PasteDirective::Empty;
    }
    return out;
}

TransformCache::applyResultT TransformCache::apply(std::uint8_t subKind, std::string_view arguments) {
    if (!cache_) {
        using platform::ClipFormat;
        // When none of the four formats is present, the default result reports success and no
        // cache is made.
        if (!access_.hasFormat(ClipFormat::Text) && !access_.hasFormat(ClipFormat::UnicodeText) &&
            !access_.hasFormat(ClipFormat::RichText) && !access_.hasFormat(ClipFormat::Html))
            return {};
        const std::uint64_t discards = discards_;
        const std::optional<clipboardContentT> content = access_.readAll();
        // A failed read reports that the clipboard could not be opened.
        if (!content) return {false, {}};
        // Messages are handled while the clipboard is waited for: an abort meanwhile ends this run.
        if (discards != discards_) return {};
        cache_ = loadCache(*content);
        if (!cache_) return {};
    }
    const keyArgsT args = keyArgsT::parse(arguments);
    transformServicesT services{glossaries_, {}};
    // The text side runs first, so its failure keeps the HTML sides from running.
    if (cache_->text && cache_->text->active()) cache_->text->apply(subKind, args, services);
    if (services.failure.empty() && cache_->html && cache_->html->active()) cache_->html->apply(subKind, args, services);
    if (services.failure.empty() && cache_->htmlText && cache_->htmlText->active()) {
        transformServicesT quiet{glossaries_, {}};  // its failures are the text side's, reported once
        cache_->htmlText->apply(subKind, args, quiet);
    }
    return {true, std::move(services.failure)};
}

bool TransformCache::flush() {
    // Taken out first: the write may wait for the clipboard while messages are handled, and an
    // abort handled meanwhile must find no cache to discard.
    const std::unique_ptr<cacheT> cache = std::move(cache_);
    // No cache counts as a successful write.
    if (!cache) return true;
    // The cache is freed when this function returns, whether or not the write succeeds.
    return access_.write(contentToWrite(*cache));
}

}  // namespace tes
