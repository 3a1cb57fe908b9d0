/*
 * Rewrites a rich document line by line: each line is cut into a leading separator run, words with
 * the separator runs between them, and a trailing run, and each piece is transformed and written
 * through a document builder that keeps the source formats. The options, read once from the
 * arguments, choose trimming, prefixes, recasing, splitting at capitals and separator replacement;
 * line breaks may first become spaces.
 */
#include "production/SwissKnife.h"

#include <optional>
#include <string_view>

#include "base/AsciiCase.h"
#include "base/Text.h"
#include "production/CaseOperations.h"
#include "production/DocumentBuilder.h"
#include "production/TextClasses.h"
#include "richtext/CaseMap.h"

namespace tes {
namespace {

runTransformT parseRunTransform(std::string_view value) {
    if (equalsIgnoreAsciiCase(value, "delete")) return runTransformT::Delete;
    if (equalsIgnoreAsciiCase(value, "trim")) return runTransformT::Trim;
    if (equalsIgnoreAsciiCase(value, "trimLeft")) return runTransformT::TrimLeft;
    if (equalsIgnoreAsciiCase(value, "trimRight")) return runTransformT::TrimRight;
    if (equalsIgnoreAsciiCase(value, "replaceChars")) return runTransformT::ReplaceChars;
    // Unknown or absent names give None, which copies a run as it is.
    return runTransformT::None;
}

wordTransformT parseWordTransform(std::string_view value) {
    if (equalsIgnoreAsciiCase(value, "capitalize")) return wordTransformT::Capitalize;
    if (equalsIgnoreAsciiCase(value, "lowerCase")) return wordTransformT::LowerCase;
    if (equalsIgnoreAsciiCase(value, "upperCase")) return wordTransformT::UpperCase;
    if (equalsIgnoreAsciiCase(value, "toggleCase")) return wordTransformT::ToggleCase;
    return wordTransformT::None;
}

std::u16string transformWord(wordTransformT transform, std::u16string_view word) {
    switch (transform) {
        case wordTransformT::Capitalize: return capitalizeWord(word);
        case wordTransformT::LowerCase: return lowerText16(word);
        case wordTransformT::UpperCase: return upperText16(word);
        case wordTransformT::ToggleCase: return toggleText16(word);
        case wordTransformT::None: break;
    }
    return std::u16string(word);
}

// Where a word splits when capitals separate words: before a capital that follows a character that
// is not one (helloWorld), and before the last capital of a run that a lower-case letter follows
// (XMLParser: XML, Parser). A run of capitals alone (NASA) is one word.
std::vector<TextRange> splitAtCapitals(std::u16string_view text, TextRange word) {
    std::vector<TextRange> parts;
    std::size_t start = word.start;
    std::size_t length = 0;
    bool previousUpper = false;
    for (std::size_t pos = word.start; pos < word.end; pos += length) {
        const char32_t c = text::charAt(text, pos, length);
        const bool upper = isUpperChar(c);
        // pos > start keeps the first character of a part from opening a new one: "iPhone" gives
        // i, Phone; "ABc" gives A, Bc; in "x2D" the digit is not a capital, so D splits.
        if (upper && pos > start) {
            std::size_t nextLength = 0;
            const bool nextLower = pos + length < word.end && isLowerChar(text::charAt(text, pos + length, nextLength));
            if (!previousUpper || nextLower) {
                parts.push_back({start, pos});
                start = pos;
            }
        }
        previousUpper = upper;
    }
    parts.push_back({start, word.end});
    return parts;
}

// One line's worth of output.
class lineWriterT {
public:
    lineWriterT(const swissKnifeOptionsT& options, const std::u16string& text, documentBuilderT& out)
        : options_(options), text_(text), out_(out) {}

    void write(TextRange line) {
        std::size_t length = 0;
        std::size_t firstWord = line.start;
        while (firstWord < line.end && text::isSeparator(text::charAt(text_, firstWord, length))) firstWord += length;
        std::size_t lastWordEnd = line.end;
        while (lastWordEnd > firstWord && text::isSeparator(text::charBefore(text_, lastWordEnd, length)))
            lastWordEnd -= length;

        // The prefix takes the format of the line's first character, the suffix that of its last.
        out_.add(options_.linePrefix, line.start);
        endRun({line.start, firstWord}, options_.startOfLine, options_.startOfLineChar);
        std::size_t pos = firstWord;
        while (pos < lastWordEnd) {
            std::size_t end = pos;
            while (end < lastWordEnd && text::isWordChar(text::charAt(text_, end, length))) end += length;
            word({pos, end});
            pos = end;
            while (end < lastWordEnd && text::isSeparator(text::charAt(text_, end, length))) end += length;
            innerRun({pos, end});
            pos = end;
        }
        if (lastWordEnd > firstWord) endRun({lastWordEnd, line.end}, options_.endOfLine, options_.endOfLineChar);
        out_.add(options_.lineSuffix, line.end > line.start ? line.end - 1 : line.start);
    }

private:
    // Delete drops the run; ReplaceChars writes the replacement once per character in that
    // character's format, so two spaces with "_" give "__". The trims strip only white space,
    // keeping other separators; None copies the run.
    void endRun(TextRange run, runTransformT transform, const std::u16string& replacement) {
        if (run.empty()) return;
        TextRange kept = run;
        std::size_t length = 0;
        const bool trimStart = transform == runTransformT::Trim || transform == runTransformT::TrimLeft;
        const bool trimEnd = transform == runTransformT::Trim || transform == runTransformT::TrimRight;
        switch (transform) {
            case runTransformT::Delete: return;
            case runTransformT::ReplaceChars:
                for (std::size_t pos = run.start; pos < run.end; pos += length) {
                    text::charAt(text_, pos, length);
                    out_.add(replacement, pos);
                }
                return;
            default: break;
        }
        while (trimStart && !kept.empty() && text::isWhiteSpace(text::charAt(text_, kept.start, length)))
            kept.start += length;
        while (trimEnd && !kept.empty() && text::isWhiteSpace(text::charBefore(text_, kept.end, length)))
            kept.end -= length;
        out_.copy(kept);
    }

    void innerRun(TextRange run) {
        if (run.empty()) return;
        // A run that is exactly one hyphen or one underscore has its own replacement; any other
        // run becomes wordSeparator, so with the default " " the run " - " turns into one space.
        const std::u16string_view separators = std::u16string_view(text_).substr(run.start, run.length());
        const std::u16string& by = separators == u"-"   ? options_.replaceHyphensBy
                                   : separators == u"_" ? options_.replaceUnderscoresBy
                                                        : options_.wordSeparator;
        // A replacement equal to the run copies it with its formats; otherwise the new text takes
        // the format of the run's first character.
        if (by == separators) out_.copy(run);
        else out_.add(by, run.start);
    }

    void word(TextRange word) {
        const std::vector<TextRange> parts =
            options_.capitalsSeparateWords ? splitAtCapitals(text_, word) : std::vector<TextRange>{word};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i > 0) out_.add(options_.wordSeparator, parts[i].start);
            part(parts[i]);
        }
    }

    void part(TextRange part) {
        // The part is transformed as a whole, so Capitalize sees where it begins; each letter's
        // new text is then taken at its offset in changed, which lines up only while the transform
        // keeps the number of code units.
        const std::u16string changed =
            transformWord(options_.wordTransform, std::u16string_view(text_).substr(part.start, part.length()));
        if (options_.letterSeparator.empty()) {
            out_.copyAs(part, changed);
            return;
        }
        std::size_t length = 0;
        for (std::size_t pos = part.start; pos < part.end; pos += length) {
            text::charAt(text_, pos, length);
            if (pos > part.start) out_.add(options_.letterSeparator, pos);
            out_.copyAs({pos, pos + length}, std::u16string_view(changed).substr(pos - part.start, length));
        }
    }

    // The writer holds references only; options, text and builder must outlive it, as the locals
    // of apply do.
    const swissKnifeOptionsT& options_;
    const std::u16string& text_;
    documentBuilderT& out_;
};

}  // namespace

swissKnifeOptionsT swissKnifeOptionsT::fromArguments(const keyArgsT& args) {
    swissKnifeOptionsT o;
    // An absent argument takes the fallback, while one given empty stays empty, so wordSeparator
    // "" joins words with nothing.
    const auto text = [&](std::string_view name, std::u16string fallback) {
        const std::string* value = args.find(name);
        return value ? toUtf16(*value) : fallback;
    };
    o.removeLineBreaks = args.getBool("removeLineBreaks", false);
    o.removeEmptyLines = args.getBool("removeEmptyLines", false);
    o.startOfLine = parseRunTransform(args.getText("startOfLineTransform"));
    o.startOfLineChar = text("startOfLineChar", {});
    o.endOfLine = parseRunTransform(args.getText("endOfLineTransform"));
    o.endOfLineChar = text("endOfLineChar", {});
    o.linePrefix = text("linePrefix", {});
    o.lineSuffix = text("lineSuffix", {});
    o.capitalsSeparateWords = args.getBool("capitalsSeparateWords", false);
    o.wordTransform = parseWordTransform(args.getText("wordTransform"));
    o.wordSeparator = text("wordSeparator", u" ");
    o.letterSeparator = text("letterSeparator", {});
    // These defaults give hyphens, underscores and single spaces back unchanged, so innerRun
    // copies them with their formats.
    o.replaceHyphensBy = text("replaceHyphensBy", u"-");
    o.replaceUnderscoresBy = text("replaceUnderscoresBy", u"_");
    return o;
}

RichDocument swissKnifeWorkerT::apply(const RichDocument& document) const {
    RichDocument joined;
    const RichDocument* source = &document;
    // Each line-end unit of a copy is overwritten by a space so findLines sees the joined text;
    // source then points at the copy, which the builder also reads.
    if (options_.removeLineBreaks) {
        joined = document;
        for (std::size_t pos = 0; pos < joined.length(); ++pos)
            if (text::isLineEnd(joined.text()[pos])) joined.overwrite(pos, u" ");
        source = &joined;
    }
    const std::u16string& text = source->text();
    documentBuilderT out(*source);
    lineWriterT writer(options_, text, out);
    for (const TextRange& line : text::findLines(text)) {
        // A last line without a final break has no end unit, so nothing is copied after it.
        const bool hasEnd = line.end < text.size();
        if (line.empty()) {
            // An empty line keeps its break unless removeEmptyLines is set; an empty line at the
            // very end writes nothing.
            if (!options_.removeEmptyLines && hasEnd) out.copy({line.end, line.end + 1});
            continue;
        }
        writer.write(line);
        if (hasEnd) out.copy({line.end, line.end + 1});
    }
    return out.take();
}

}  // namespace tes
