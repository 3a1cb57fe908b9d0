#include "production/TransformCache.h"

#include "production/KeyDef.h"
#include "richtext/CaseMap.h"
#include "richtext/HtmlText.h"
#include "richtext/Rtf.h"

namespace tes {
namespace {

// White space as the system's character types have it (C1_SPACE); line breaks included.
bool isWhiteSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

struct FormatTests {
    bool unchanged;
    bool empty;
};

FormatTests testsOf(const formatTransformerT& transformer) {
    return {transformer.isUnchanged(), transformer.isEmpty()};
}

}  // namespace

void formatTransformerT::apply(std::uint8_t subKind, const keyArgsT& args) {
    switch (subKind) {
        case subkind::Capitalize: capitalize(args); break;
        case subkind::LowerCase: lowerCase(args); break;
        case subkind::RemoveBlankLines: removeBlankLines(args); break;
        case subkind::RemoveDuplicateLines: removeDuplicateLines(args); break;
        case subkind::RemoveEmptyLines: removeEmptyLines(args); break;
        case subkind::ReplaceAll: replaceAll(args); break;
        case subkind::SetStyle: setStyle(args); break;
        case subkind::SortLines: sortLines(args); break;
        case subkind::SwissKnife: swissKnife(args); break;
        case subkind::TitleCase: titleCase(args); break;
        case subkind::ToggleCase: toggleCase(args); break;
        case subkind::Translate: translate(args); break;
        case subkind::Trim: trim(args); break;
        case subkind::TrimLeft: trimLeft(args); break;
        case subkind::TrimRight: trimRight(args); break;
        case subkind::Uncapitalize: uncapitalize(args); break;
        case subkind::UpperCase: upperCase(args); break;
        default: deactivate(); break;
    }
}

// --- text

textTransformerT::textTransformerT(RichDocument document, bool fromRichText)
    : document_(document), loaded_(std::move(document)), fromRichText_(fromRichText) {}

std::unique_ptr<textTransformerT> textTransformerT::fromRichText(std::string_view rtf) {
    return std::unique_ptr<textTransformerT>(new textTransformerT(readRtf(rtf).document, true));
}

std::unique_ptr<textTransformerT> textTransformerT::fromPlainText(std::u16string_view text) {
    return std::unique_ptr<textTransformerT>(new textTransformerT(RichDocument::fromPlainText(text), false));
}

std::string textTransformerT::richText() const { return writeRtf(document_); }

void textTransformerT::lowerCase(const keyArgsT&) { document_.overwrite(0, lowerText16(document_.text())); }
void textTransformerT::upperCase(const keyArgsT&) { document_.overwrite(0, upperText16(document_.text())); }
void textTransformerT::toggleCase(const keyArgsT&) { document_.overwrite(0, toggleText16(document_.text())); }

void textTransformerT::trimLeft(const keyArgsT&) {
    const std::u16string& text = document_.text();
    std::size_t end = 0;
    while (end < text.size() && isWhiteSpace(text[end])) ++end;
    document_.erase({0, end});
}

void textTransformerT::trimRight(const keyArgsT&) {
    const std::u16string& text = document_.text();
    std::size_t start = text.size();
    while (start > 0 && isWhiteSpace(text[start - 1])) --start;
    document_.erase({start, text.size()});
}

void textTransformerT::trim(const keyArgsT& args) {
    trimRight(args);
    trimLeft(args);
}

// --- HTML

bool htmlTransformerT::isEmpty() const { return htmlToPlainText(fragment_).empty(); }

void htmlTransformerT::lowerCase(const keyArgsT&) { fragment_ = lowerCaseHtml(fragment_); }
void htmlTransformerT::upperCase(const keyArgsT&) { fragment_ = upperCaseHtml(fragment_); }
void htmlTransformerT::toggleCase(const keyArgsT&) { fragment_ = toggleCaseHtml(fragment_); }

// --- the cache

std::unique_ptr<cacheT> loadCache(const clipboardContentT& content) {
    auto cache = std::make_unique<cacheT>();
    cache->hasText = content.ansiText.has_value();
    cache->hasUnicodeText = content.unicodeText.has_value();
    cache->hasRichText = content.richText.has_value();

    std::optional<std::string> fragment;
    if (content.html && !cache->hasRichText) fragment = parseHtmlFormat(*content.html).fragment;
    // An envelope whose fragment cannot be found is left out: what it would write back is unknown.
    cache->hasHtml = fragment.has_value();

    if (!cache->hasText && !cache->hasUnicodeText && !cache->hasRichText && !cache->hasHtml) return nullptr;

    if (content.richText) cache->text = textTransformerT::fromRichText(*content.richText);
    else if (content.unicodeText) cache->text = textTransformerT::fromPlainText(*content.unicodeText);
    else if (content.ansiText) cache->text = textTransformerT::fromPlainText(utf16FromAnsi(*content.ansiText));
    if (fragment) cache->html = std::make_unique<htmlTransformerT>(std::move(*fragment));
    return cache;
}

clipboardWriteT contentToWrite(const cacheT& cache) {
    clipboardWriteT out;
    std::optional<FormatTests> text, rich, html;
    if (cache.text && cache.text->active()) {
        if (cache.hasText || cache.hasUnicodeText) {
            out.unicodeText = cache.text->plainText();
            text = testsOf(*cache.text);
        }
        if (cache.hasRichText) {
            out.richText = cache.text->richText();
            rich = testsOf(*cache.text);
        }
    }
    if (cache.html && cache.html->active() && cache.hasHtml) {
        out.html = buildHtmlFormat(cache.html->fragment());
        html = testsOf(*cache.html);
    }

    if ((rich && rich->unchanged) || (html && html->unchanged)) {
        out.directive = PasteDirective::Unchanged;
    } else if (text && !text->unchanged &&
               (text->empty || (rich && rich->empty) || (html && html->empty))) {
        out.directive = PasteDirective::Empty;
    }
    return out;
}

bool TransformCache::apply(std::uint8_t subKind, std::string_view arguments) {
    if (!cache_) {
        using platform::ClipFormat;
        if (!access_.hasFormat(ClipFormat::Text) && !access_.hasFormat(ClipFormat::UnicodeText) &&
            !access_.hasFormat(ClipFormat::RichText) && !access_.hasFormat(ClipFormat::Html))
            return true;
        const std::uint64_t discards = discards_;
        const std::optional<clipboardContentT> content = access_.readAll();
        if (!content) return false;
        // Messages are handled while the clipboard is waited for: an abort meanwhile ends this run.
        if (discards != discards_) return true;
        cache_ = loadCache(*content);
        if (!cache_) return true;
    }
    const keyArgsT args = keyArgsT::parse(arguments);
    if (cache_->text && cache_->text->active()) cache_->text->apply(subKind, args);
    if (cache_->html && cache_->html->active()) cache_->html->apply(subKind, args);
    return true;
}

bool TransformCache::flush() {
    // Taken out first: the write may wait for the clipboard while messages are handled, and an
    // abort handled meanwhile must find no cache to discard.
    const std::unique_ptr<cacheT> cache = std::move(cache_);
    if (!cache) return true;
    return access_.write(contentToWrite(*cache));
}

}  // namespace tes
