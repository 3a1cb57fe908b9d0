#pragma once
// The glossary compiler's counting: the words and word sequences (phrases) of texts that pass the
// frequency, length and character filters, and the glossary of them with their short forms.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "glossary/GlossaryEnv.h"
#include "glossary/GlossaryIO.h"
#include "settings/TesOptions.h"

namespace tes::compiler {

enum class caseKindT { Lower = 0, Upper = 1, Capitalized = 2, Mixed = 3 };
caseKindT caseKindOf(std::string_view word);

struct wordT {
    int length = 0;  // characters
    caseKindT kind = caseKindT::Lower;
    int count = 0;   // this spelling
    int total = 0;   // with its lower-case, upper-case and capitalized spellings
};

struct compiledEntryT {
    std::string text;
    int count = 0;
};

// Hash maps keyed by text that are searched with views, without a copy of the key.
struct textHashT {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
template <class Value>
using textMapT = std::unordered_map<std::string, Value, textHashT, std::equal_to<>>;

class compilationExpertT {
public:
    explicit compilationExpertT(const compilationSettingsT& settings) : settings_(settings) {}
    // At most this many threads count (0: as many as there are cores).
    void setWorkers(std::size_t workers) { workers_ = workers; }

    // Counts the texts: words first, then the phrases of the words frequent enough; the texts are
    // shared among as many threads as there are cores. False when cancel was set (polled as the
    // texts are scanned); the counts are then incomplete.
    bool compile(const std::vector<std::string>& texts, const std::atomic<bool>* cancel = nullptr);

    // Kept words (without a capitalized or upper-case spelling whose lower case occurs) and kept
    // phrases, each sorted by text.
    std::vector<compiledEntryT> keptWords() const;
    std::vector<compiledEntryT> keptPhrases() const;
    const textMapT<wordT>& words() const { return words_; }

    // The words and phrases as a words-and-phrases glossary file, each with the short form the rules
    // give (entries without one are left out), replacing the file.
    saveResultT writeResult(const std::string& fileName, const glossaryContextT& context,
                            const std::function<std::string(std::string_view)>& shortFormOf) const;

private:
    bool countWords(std::string_view text, const std::atomic<bool>* cancel, textMapT<wordT>& words) const;
    void addCaseVariants();
    // A first pass only counts each phrase's hash (the sketch), so that the second keeps the text
    // of the phrases that can reach the minimum frequency, not of the many that occur once.
    enum class phrasePassT { Sketch, Count };
    // The sketch is written in the first pass and only read in the second.
    bool countPhrases(std::string_view text, const std::atomic<bool>* cancel, phrasePassT pass,
                      std::vector<std::uint8_t>& sketch, textMapT<int>& phrases) const;

    compilationSettingsT settings_;
    std::size_t workers_ = 0;
    textMapT<wordT> words_;
    textMapT<int> phrases_;
};

}  // namespace tes::compiler
