#pragma once
// The short-form rules: a short form derived from a long form by the user's rules ([Short Forms]),
// with the prefix and ending substitutions of Prefixes.txt and Endings.txt. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "glossary/GlossaryDef.h"
#include "settings/TesOptions.h"

namespace tes {

// The words a long form shows: its text items and the texts of its text-bearing commands, each
// preceded by a space; keys and commands without text give nothing, other commands their name.
std::string shortFormWordText(std::string_view longForm);
// A space before each capital that starts a word inside a run of letters: "SomeWord" gives
// "Some Word", "XMLParser" "XML Parser"; "ABC" stays.
std::string splitCamelCase(std::string_view text);
// The first `first` short-form letters of the word, then up to `last` more from its end.
std::string shortFormLetters(std::string_view word, int first, int last);

class shortFormComputerT {
public:
    // Where the substitution glossaries are (null when the file does not exist), and how one of them
    // is read again once its file changed on disk (the pool's reload).
    using glossarySourceT = std::function<const glossaryT*()>;
    using reloadT = std::function<void(const std::string& fileName)>;
    shortFormComputerT(glossarySourceT prefixes, glossarySourceT endings, reloadT reload = {});

    struct resultT {
        std::string shortForm;
        int words = 0;
    };
    // With the rules of the settings.
    std::string compute(std::string_view longForm);
    resultT compute(std::string_view longForm, const shortFormRulesOptionsT& rules);
    // Every word whole, joined by "_" ("Hello World" gives "hello_world").
    std::string computeIdentifier(std::string_view longForm);

    // The word with its prefix and ending substituted (lower case).
    std::string substitute(std::string_view word);

private:
    resultT compose(std::string_view longForm, const shortFormRulesOptionsT& rules, bool identifier);
    void refresh();
    std::string substituteWord(std::string_view word);

    glossarySourceT prefixes_;
    glossarySourceT endings_;
    reloadT reload_;
    // Endings.txt with each key reversed, and the file it was built from.
    std::vector<std::pair<std::string, std::string>> reversedEndings_;
    const glossaryT* reversedFrom_ = nullptr;
    std::optional<dateTimeT> endingsTime_;
    std::optional<dateTimeT> prefixesTime_;
    bool prefixesSeen_ = false;
};

}  // namespace tes
