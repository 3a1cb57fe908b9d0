#pragma once
// How the Translate transformation reaches the glossaries: the host looks the text up as a short
// form, so that the producer needs no glossary code.
#include <string>
#include <string_view>

namespace tes {

struct translationLookupT {
    enum class Outcome {
        Found,        // longForm holds the entry's long form
        NotFound,     // no entry has the text as short form, or there is no glossary to look in
        MissingFile,  // the named glossary file does not exist
    };
    Outcome outcome = Outcome::NotFound;
    std::string longForm;  // program text
};

class TranslationGlossaries {
public:
    virtual ~TranslationGlossaries() = default;
    // The entry whose short form is the text (program text, trimmed), normalised as a short form of
    // the glossary: the glossary of fileName (program text, relative to the user folder), or the
    // current glossary when fileName is empty.
    virtual translationLookupT lookUp(std::string_view fileName, std::string_view text) = 0;
};

}  // namespace tes
