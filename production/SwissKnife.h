#pragma once
// The swiss knife: a line and word processor of the text side (line breaks, empty lines, the
// separators at both ends of each line and between words, word case, separators inside words, line
// prefixes and suffixes), driven by the SwissKnife arguments.
#include <string>

#include "production/KeyArgs.h"
#include "richtext/RichDocument.h"

namespace tes {

enum class runTransformT { None, Delete, Trim, TrimLeft, TrimRight, ReplaceChars };
enum class wordTransformT { None, Capitalize, LowerCase, UpperCase, ToggleCase };

struct swissKnifeOptionsT {
    bool removeLineBreaks = false;
    bool removeEmptyLines = false;
    runTransformT startOfLine = runTransformT::None;
    std::u16string startOfLineChar;
    runTransformT endOfLine = runTransformT::None;
    std::u16string endOfLineChar;
    std::u16string linePrefix;
    std::u16string lineSuffix;
    bool capitalsSeparateWords = false;
    wordTransformT wordTransform = wordTransformT::None;
    std::u16string wordSeparator = u" ";
    std::u16string letterSeparator;
    std::u16string replaceHyphensBy = u"-";
    std::u16string replaceUnderscoresBy = u"_";

    // From the arguments (program text); values compared without case, unknown ones are None.
    static swissKnifeOptionsT fromArguments(const keyArgsT& args);
};

class swissKnifeWorkerT {
public:
    explicit swissKnifeWorkerT(swissKnifeOptionsT options) : options_(std::move(options)) {}
    RichDocument apply(const RichDocument& document) const;

private:
    swissKnifeOptionsT options_;
};

}  // namespace tes
