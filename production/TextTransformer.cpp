/*
 * Holds the clipboard's text as a RichDocument and applies each transformation to it in place,
 * mostly by handing the document to a case, line, replace, title-case, swiss-knife or style helper
 * and keeping the result. Construction keeps a second copy of the document as loaded, which
 * isUnchanged compares against. The case maps overwrite the text from position 0, so each
 * character keeps its format. Trimming erases ranges, and translate rebuilds the document through
 * a builder.
 */
#include "production/TextTransformer.h"

#include "base/Text.h"
#include "production/CaseOperations.h"
#include "production/DocumentBuilder.h"
#include "production/LineOperations.h"
#include "production/ReplaceAll.h"
#include "production/StyleArguments.h"
#include "production/SwissKnife.h"
#include "production/TextClasses.h"
#include "production/TitleCase.h"
#include "richtext/CaseMap.h"
#include "richtext/HtmlDocument.h"
#include "richtext/Rtf.h"

namespace tes {
namespace {

// The white space at both ends of the text, as the range of what is left.
TextRange withoutOuterWhiteSpace(std::u16string_view text) {
    // Half-open: an all-white text ends with start == end == size, so "  ab " gives {2,4} and "
    // " gives {3,3}.
    TextRange r{0, text.size()};
    std::size_t length = 0;
    while (r.start < r.end && text::isWhiteSpace(text::charAt(text, r.start, length))) r.start += length;
    while (r.end > r.start && text::isWhiteSpace(text::charBefore(text, r.end, length))) r.end -= length;
    return r;
}

// An argument's text as a document's: UTF-16 with line ends as paragraph marks.
std::u16string documentText(const keyArgsT& args, std::string_view name) {
    // The argument's text gets the same line ends as the document, so a findWhat typed with line
    // breaks can match the document's paragraph marks.
    return normaliseLineEnds(toUtf16(args.getText(name)));
}

}  // namespace

// document_ is declared before loaded_, so it is copied from document before loaded_ moves from
// it; reversing the members would copy a moved-from document.
textTransformerT::textTransformerT(RichDocument document, bool fromRichText)
    : document_(document), loaded_(std::move(document)), fromRichText_(fromRichText) {}

std::unique_ptr<textTransformerT> textTransformerT::fromRichText(std::string_view rtf) {
    // Documents read from HTML are also marked as rich text; only plain text loads with false.
    return std::unique_ptr<textTransformerT>(new textTransformerT(readRtf(rtf).document, true));
}

std::unique_ptr<textTransformerT> textTransformerT::fromPlainText(std::u16string_view text) {
    return std::unique_ptr<textTransformerT>(new textTransformerT(RichDocument::fromPlainText(text), false));
}

std::unique_ptr<textTransformerT> textTransformerT::fromHtml(std::u16string_view text, std::string_view html) {
    return std::unique_ptr<textTransformerT>(new textTransformerT(formatFromHtml(text, html), true));
}

std::string textTransformerT::richText() const { return writeRtf(document_); }

std::string textTransformerT::html() const { return writeHtmlFragment(document_); }

// --- case

void textTransformerT::lowerCase(const keyArgsT&) { document_.overwrite(0, lowerText16(document_.text())); }
void textTransformerT::upperCase(const keyArgsT&) { document_.overwrite(0, upperText16(document_.text())); }
void textTransformerT::toggleCase(const keyArgsT&) { document_.overwrite(0, toggleText16(document_.text())); }
void textTransformerT::capitalize(const keyArgsT&) { capitalizeText(document_); }
void textTransformerT::uncapitalize(const keyArgsT&) { uncapitalizeText(document_); }

void textTransformerT::titleCase(const keyArgsT& args) {
    titleCaseExpertT(parseTitleCaseStyle(args.getText("titleCaseStyle", "Chicago"))).apply(document_);
}

// --- trimming

void textTransformerT::trimLeft(const keyArgsT&) {
    // In an all-white text, start reaches the end of the text, so the whole text is erased.
    document_.erase({0, withoutOuterWhiteSpace(document_.text()).start});
}

void textTransformerT::trimRight(const keyArgsT&) {
    const std::u16string& text = document_.text();
    std::size_t end = text.size();
    std::size_t length = 0;
    while (end > 0 && text::isWhiteSpace(text::charBefore(text, end, length))) end -= length;
    document_.erase({end, text.size()});
}

void textTransformerT::trim(const keyArgsT& args) {
    // Each half measures the current text again, so trimLeft sees the text that trimRight left.
    trimRight(args);
    trimLeft(args);
}

// --- lines

void textTransformerT::removeBlankLines(const keyArgsT&) { document_ = tes::removeBlankLines(document_); }
void textTransformerT::removeEmptyLines(const keyArgsT&) { document_ = tes::removeEmptyLines(document_); }
void textTransformerT::removeDuplicateLines(const keyArgsT&) { document_ = tes::removeDuplicateLines(document_); }

void textTransformerT::sortLines(const keyArgsT& args) {
    sortOptionsT options;
    // Defaults: ascending, case-sensitive order, duplicates kept.
    options.ascending = args.getBool("ascending", true);
    options.caseSensitive = args.getBool("caseSensitive", true);
    options.removeDuplicates = args.getBool("removeDuplicates", false);
    document_ = tes::sortLines(document_, options);
}

void textTransformerT::swissKnife(const keyArgsT& args) {
    // A new worker is built for each call, so options never carry over from one call to the next.
    document_ = swissKnifeWorkerT(swissKnifeOptionsT::fromArguments(args)).apply(document_);
}

// --- replacing

void textTransformerT::replaceAll(const keyArgsT& args) {
    replaceOptionsT options;
    options.findWhat = documentText(args, "findWhat");
    options.replaceWith = documentText(args, "replaceWith");
    options.wholeWord = args.getBool("wholeWord", false);
    options.matchCase = args.getBool("matchCase", false);
    options.preserveCase = args.getBool("preserveCase", false);
    // The raw argument is tested for RTF before any line-end change; text that is not RTF becomes
    // a plain document built from the normalised replacement.
    if (args.getBool("replaceWithFormat", false)) {
        const std::string replaceWith = args.getText("replaceWith");
        options.formattedReplacement = looksLikeRtf(replaceWith) ? readRtf(replaceWith).document
                                                                 : RichDocument::fromPlainText(options.replaceWith);
    }
    document_ = tes::replaceAll(document_, options);
}

void textTransformerT::translate(const keyArgsT& args, transformServicesT& services) {
    // Without glossaries nothing is looked up and no failure is reported.
    if (services.glossaries == nullptr) return;
    const std::u16string_view all(document_.text());
    const TextRange kept = withoutOuterWhiteSpace(all);
    const std::u16string text(all.substr(kept.start, kept.length()));
    // A text that is empty or all white space is never looked up.
    if (text.empty()) return;
    const std::string fileName = args.getText("filename");
    const translationLookupT found = services.glossaries->lookUp(fileName, fromUtf16(text));
    // The failure is left in services for the caller to report, and the document is not changed.
    if (found.outcome == translationLookupT::Outcome::MissingFile) {
        services.failure = "Cannot find file: " + fileName;
        return;
    }
    if (found.outcome != translationLookupT::Outcome::Found) return;

    std::u16string longForm = normaliseLineEnds(toUtf16(found.longForm));
    // Short forms are mostly typed in lower case: that leaves the long form as written (names and
    // sentences keep their capitals); upper case and capitalized text are carried over.
    const casePatternT pattern = casePatternOf(text);
    // preserveCase defaults to true. When the long form differs from the text only in case, it is
    // kept as the glossary wrote it and the case pattern is not applied.
    if (args.getBool("preserveCase", true) && pattern != casePatternT::Lower &&
        lowerText16(longForm) != lowerText16(text))
        longForm = applyCasePattern(pattern, longForm);
    // The builder starts from the current document and receives the long form at the position
    // where the trimmed text began; take() then becomes the new document.
    documentBuilderT out(document_);
    out.add(longForm, kept.start);
    document_ = out.take();
}

// --- style

void textTransformerT::setStyle(const keyArgsT& args) { applyStyle(document_, styleRequestT::fromArguments(args)); }

}  // namespace tes
