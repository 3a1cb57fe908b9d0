/*
 * Finds a typo correction at the end of the context line. typoCandidates walks the line backwards
 * and collects up to eight suffixes that begin at a word start, shortest first. check then tries
 * them longest first, normalizes each as a typo short form and returns the first glossary pair
 * found, along with the candidate as it stands in the line.
 */
#include "engine/typos/TypoCorrector.h"

#include <string>

#include "base/CharClass.h"
#include "engine/TypingCtxt.h"
#include "glossary/EntryType.h"
#include "glossary/GlossaryDef.h"
#include "glossary/PairDef.h"

namespace tes::engine {

namespace {

// Bytes up to 32, the space and the control characters, count as blank.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

bool isWordStart(std::string_view line, std::size_t at) {
    if (isBlank(line[at])) return false;
    // A letter or digit starts a word only at the line start or after a non-letter-or-digit, so
    // "re-use" yields word starts at r, '-' and u.
    return !isLetterOrDigit(line[at]) || at == 0 || !isLetterOrDigit(line[at - 1]);
}

}  // namespace

typoCandidatesT typoCandidates(std::string_view line) {
    typoCandidatesT candidates;
    // The scan stops at eight, so a long line keeps only the word starts nearest its end.
    for (std::size_t at = line.size(); at-- > 0 && candidates.count < candidates.items.size();) {
        if (isWordStart(line, at)) candidates.items[candidates.count++] = line.substr(at);
    }
    return candidates;
}

std::optional<TypoCorrection> TypoCorrector::check(const TypedChar&, const TypingCtxt& context) {
    // Without an enabled callback, correction is on.
    if (enabled_ && !enabled_()) return std::nullopt;
    const glossaryT* typos = typos_ ? typos_() : nullptr;
    if (typos == nullptr || typos->entryCount() == 0) return std::nullopt;
    const std::string_view line = context.line();
    // An empty line, or one ending in a blank, has no word at its end to correct.
    if (line.empty() || isBlank(line.back())) return std::nullopt;

    // The longest candidate first.
    const typoCandidatesT candidates = typoCandidates(line);
    for (std::size_t i = candidates.count; i-- > 0;) {
        const std::string_view candidate = candidates.items[i];
        const std::string key = normalizeShortForm(glossaryTypeT::TYPO_GLOSSARY_TYPE, candidate);
        int index = 0;
        // A candidate that normalizes to an empty key is skipped.
        if (!key.empty() && typos->pairs.findShort(key, anyIncludeIndex, index))
            return TypoCorrection{typos->pairs.at(index), typos, std::string(candidate)};
    }
    return std::nullopt;
}

}  // namespace tes::engine
