/*
 * Counts the words of a set of texts, then the phrases built only from words frequent enough, and
 * writes what passes the filters as a glossary. compile splits the texts among threads by index,
 * each thread filling its own table, and merges the tables after each parallel pass. Words come
 * first, and their case variants are then summed into totals. countPhrases reads those totals from
 * words_, so word counting and addCaseVariants must finish before it. Phrase counting may run
 * twice: a first pass fills a saturating hash sketch, and a second pass keeps text only for
 * phrases whose counter reaches the minimum.
 */
#include "tools/compiler/CompExpert.h"

#include <algorithm>
#include <thread>

#include "base/Case.h"
#include "base/CharClass.h"
#include "base/Text.h"
#include "glossary/GlossaryDef.h"
#include "glossary/Tokenizer.h"

namespace tes::compiler {

namespace {

const delimiterSetT noDelimiters;

// Counters of the phrase sketch (a power of two).
constexpr std::size_t sketchSize = std::size_t{1} << 25;

// Cancel is polled every this many bytes scanned.
constexpr std::size_t cancelStride = 1 << 16;

// A null cancel pointer means the scan cannot be cancelled.
bool cancelled(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }

// The word's text: with the marks around it when they enclose it on both sides and balance, else
// without them.
std::string_view wordText(std::string_view text, const wordSpanT& s) {
    // The marks are kept only when the raw span reaches past the word on both sides and its quote
    // balance is zero; a word with only an opening mark (balance 1) loses it.
    if (s.rawStart < s.start && s.rawEnd > s.end && s.quoteBalance == 0)
        return text.substr(s.rawStart, s.rawEnd - s.rawStart + 1);
    return text.substr(s.start, s.end - s.start + 1);
}

std::string lowerText(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower1252(c);
    return out;
}
std::string upperText(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upper1252(c);
    return out;
}
std::string capitalizedText(std::string_view text) {
    std::string out = lowerText(text);
    if (!out.empty()) out[0] = upper1252(out[0]);
    return out;
}

// Only these four ASCII bytes count as white space when phrase text is rebuilt.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The scan of one text: words in order, with the clause ends the tokenizer reports.
template <class OnWord, class OnPunctuation>
bool scanText(std::string_view text, const std::atomic<bool>* cancel, OnWord&& onWord, OnPunctuation&& onPunctuation) {
    std::size_t cursor = 0;
    std::size_t nextPoll = cancelStride;
    while (cursor < text.size()) {
        // Polling only when cursor passes nextPoll keeps the atomic load off the per-word path;
        // with a 64 KiB stride, a 1 MB text is checked about 16 times.
        if (cursor >= nextPoll) {
            if (cancelled(cancel)) return false;
            nextPoll = cursor + cancelStride;
        }
        const std::size_t before = cursor;
        // scanWord moves cursor past what it read; a found word goes to onWord, and a clause end
        // without a word goes to onPunctuation.
        const wordScanT scan = scanWord(text, false, cursor, noDelimiters);
        if (scan.found)
            onWord(scan);
        else if (scan.clauseEnd)
            onPunctuation();
        // Forcing one byte of progress makes the loop end even when scanWord does not advance.
        if (cursor <= before) cursor = before + 1;  // a zero byte: passed over
    }
    // A cancel set after the last poll still makes the scan report failure.
    return !cancelled(cancel);
}

}  // namespace

// Counts the letters of each case: "42" (no letters) and "paris" give Lower, "NASA" gives Upper,
// "Paris" (one upper-case letter, and it comes first) gives Capitalized, and "aB" gives Mixed.
caseKindT caseKindOf(std::string_view word) {
    int upper = 0, lower = 0;
    for (const char c : word) {
        upper += isUpper1252(c) ? 1 : 0;
        lower += isLower1252(c) ? 1 : 0;
    }
    if (upper == 0) return caseKindT::Lower;
    if (lower == 0) return caseKindT::Upper;
    const auto first = std::find_if(word.begin(), word.end(), [](char c) { return isUpper1252(c) || isLower1252(c); });
    if (upper == 1 && isUpper1252(*first)) return caseKindT::Capitalized;
    return caseKindT::Mixed;
}

bool compilationExpertT::compile(const std::vector<std::string>& texts, const std::atomic<bool>* cancel) {
    words_.clear();
    phrases_.clear();
    // The limit from setWorkers, or else the core count, taken as 1 when the hardware reports 0.
    const std::size_t most = workers_ != 0 ? workers_ : std::max(1u, std::thread::hardware_concurrency());
    // Never more workers than texts and never fewer than one: 3 texts on 8 cores give 3 workers,
    // and worker 1 takes texts 1, 4, 7 and so on.
    const std::size_t workers = std::max<std::size_t>(1, std::min(texts.size(), most));
    // Each worker counts every workers-th text into its own tables, merged when all are done.
    std::atomic<bool> ok{true};
    // Runs count on every worker's share; once any call returns false, the shared ok flag stops
    // each worker before its next text.
    const auto parallel = [&](const std::function<bool(std::size_t worker, const std::string& text)>& count) {
        std::vector<std::jthread> threads;
        for (std::size_t w = 0; w < workers; ++w)
            threads.emplace_back([&, w] {
                for (std::size_t i = w; i < texts.size() && ok; i += workers)
                    if (!count(w, texts[i])) ok = false;
            });
        // Clearing the jthreads joins them, so every table is complete before the caller merges
        // it.
        threads.clear();
        return ok.load();
    };

    std::vector<textMapT<wordT>> words(workers);
    if (!parallel([&](std::size_t w, const std::string& text) { return countWords(text, cancel, words[w]); })) return false;
    for (auto& part : words) {
        for (auto& [text, word] : part) {
            // The first table to hold a spelling brings its length and kind; later tables only add
            // their counts.
            auto [it, added] = words_.try_emplace(text, word);
            if (!added) it->second.count += word.count;
        }
        part.clear();
    }
    // Totals must be set before phrase counting, which tests them.
    addCaseVariants();

    if (settings_.maxPhrasesLength >= settings_.minPhrasesLength && settings_.maxPhrasesLength > 1) {
        // A phrase that must occur twice or more is first counted by hash only: a phrase whose hash
        // count stays below the minimum cannot reach it (counts by hash are never too low).
        std::vector<std::vector<std::uint8_t>> sketches(workers);
        std::vector<textMapT<int>> phrases(workers);
        // With a minimum of 1 no sketch is made: sketches[0] stays empty, and add then stores
        // every phrase.
        if (settings_.minPhrasesFrequency > 1) {
            for (auto& sketch : sketches) sketch.assign(sketchSize, 0);
            if (!parallel([&](std::size_t w, const std::string& text) {
                    return countPhrases(text, cancel, phrasePassT::Sketch, sketches[w], phrases[w]);
                }))
                return false;
            // Sums all the sketches into the first, capping each counter at 255, and frees each of
            // the others once it is added.
            for (std::size_t w = 1; w < workers; ++w) {
                for (std::size_t i = 0; i < sketchSize; ++i)
                    sketches[0][i] = static_cast<std::uint8_t>(std::min(255, sketches[0][i] + sketches[w][i]));
                sketches[w] = {};
            }
        }
        // The second pass only reads sketches[0], so all workers share it.
        if (!parallel([&](std::size_t w, const std::string& text) {
                return countPhrases(text, cancel, phrasePassT::Count, sketches[0], phrases[w]);
            }))
            return false;
        for (auto& part : phrases) {
            for (auto& [text, count] : part) phrases_[text] += count;
            part.clear();
        }
    }
    // Hash collisions let some rarer phrases past the sketch, and with no sketch every phrase is
    // stored, so the exact counts are filtered here.
    std::erase_if(phrases_, [this](const auto& p) { return p.second < settings_.minPhrasesFrequency; });
    return true;
}

bool compilationExpertT::countWords(std::string_view text, const std::atomic<bool>* cancel,
                                    textMapT<wordT>& words) const {
    return scanText(text, cancel, [&](const wordScanT& scan) {
        const wordSpanT& s = scan.span;
        // A word that ends in a hyphen is not counted.
        if (text[s.end] == '-') return;
        for (std::size_t i = s.start; i <= s.end; ++i) {
            const char c = text[i];
            // Any character whose class is above the allowed kind drops the word, except the ASCII
            // apostrophe and byte 0x92.
            if (c != '\'' && c != '\x92' && charClass(c) > settings_.maxAllowedCharKind) return;
        }
        const std::string_view word = wordText(text, s);
        auto it = words.find(word);
        if (it == words.end()) {
            // A spelling's length and kind are worked out only when it is first seen.
            it = words.emplace(std::string(word), wordT{}).first;
            it->second.length = static_cast<int>(characterCount(word));
            it->second.kind = caseKindOf(word);
        }
        ++it->second.count;
    }, [] {});
}

void compilationExpertT::addCaseVariants() {
    // Lower-case, upper-case and capitalized spellings share their counts; a word without letters
    // and a mixed-case one count alone.
    for (auto& [text, word] : words_) {
        word.total = word.count;
        // A Lower word that its upper-case form leaves unchanged has no letters; neither it nor a
        // Mixed word has variants.
        if (word.kind == caseKindT::Mixed || (word.kind == caseKindT::Lower && upperText(text) == text)) continue;
        // Example: "paris" 5, "PARIS" 2 and "Paris" 3 each get a total of 10, since each spelling
        // adds the other two.
        for (const std::string& variant : {lowerText(text), upperText(text), capitalizedText(text)}) {
            if (variant == text) continue;
            if (const auto other = words_.find(variant); other != words_.end() && other->second.kind != caseKindT::Mixed)
                word.total += other->second.count;
        }
    }
}

bool compilationExpertT::countPhrases(std::string_view text, const std::atomic<bool>* cancel, phrasePassT pass,
                                      std::vector<std::uint8_t>& sketch, textMapT<int>& phrases) const {
    struct slotT {
        wordSpanT span;
        bool lowerFirst = false;
    };
    const auto minimum = static_cast<std::size_t>(std::max(1, settings_.minPhrasesLength));
    const auto maximum = static_cast<std::size_t>(settings_.maxPhrasesLength);
    // The latest eligible words, at most maximum of them, never spanning a clause end or an
    // ineligible word.
    std::vector<slotT> window;
    bool startsSentence = true;

    // Quote balance of the window's words from up to (not including) end.
    const auto balance = [&](std::size_t from, std::size_t end) {
        int sum = 0;
        for (std::size_t k = from; k < end; ++k) sum += window[k].span.quoteBalance;
        return sum;
    };
    std::string phrase;  // reused: only a new phrase is copied
    // Builds the text between two byte offsets and counts it, or only bumps its counter in the
    // Sketch pass.
    const auto add = [&](std::size_t from, std::size_t to, bool lowerFirst) {
        phrase.clear();
        // The runs between white space are copied whole, each white-space run as one space.
        std::size_t k = from;
        while (k <= to) {
            std::size_t end = k;
            while (end <= to && !isSpace(text[end])) ++end;
            phrase.append(text.data() + k, end - k);
            k = end;
            while (k <= to && isSpace(text[k])) ++k;
            // No space goes before the first run or after the last, so "big \t dog" becomes "big
            // dog".
            if (k <= to && !phrase.empty()) phrase.push_back(' ');
        }
        // A trailing comma is dropped, so "cats and dogs," counts with "cats and dogs".
        if (!phrase.empty() && phrase.back() == ',') phrase.pop_back();
        if (lowerFirst) {
            const auto letter = std::find_if(phrase.begin(), phrase.end(), [](char c) { return isUpper1252(c) || isLower1252(c); });
            if (letter != phrase.end()) *letter = lower1252(*letter);
        }
        if (phrase.empty()) return;
        if (!sketch.empty()) {
            // The low bits of the hash pick the counter; because the size is a power of two, the
            // mask acts as a modulo.
            std::uint8_t& hashed = sketch[textHashT{}(phrase) & (sketchSize - 1)];
            if (pass == phrasePassT::Sketch) {
                if (hashed < 255) ++hashed;
                return;
            }
            // In the Count pass, only phrases whose counter reached the minimum are stored.
            if (hashed < settings_.minPhrasesFrequency) return;
        }
        // Looking up by view first copies the text only for a phrase not yet stored.
        if (const auto found = phrases.find(std::string_view(phrase)); found != phrases.end())
            ++found->second;
        else
            phrases.emplace(phrase, 1);
    };
    const auto emit = [&](std::size_t i, std::size_t j) {
        const std::size_t n = j - i + 1;
        const wordSpanT& first = window[i].span;
        const wordSpanT& last = window[j].span;
        // In a phrase of one or two words, the first and last words need at least 4 bytes each; in
        // a longer phrase, at least 3. "of the cat" fails because "of" has 2.
        const std::size_t shortest = n <= 2 ? 4 : 3;
        if (first.end - first.start + 1 < shortest || last.end - last.start + 1 < shortest) return;
        const int all = balance(i, j + 1);
        // Balanced marks: the phrase runs from the first word's raw start to the last word's raw
        // end.
        if (all == 0) {
            add(first.rawStart, last.rawEnd, window[i].lowerFirst);
            // An enclosed phrase is also counted without its marks.
            if (first.quoteBalance == 1 && last.quoteBalance == -1 && balance(i + 1, j) == 0)
                add(first.start, last.end, window[i].lowerFirst);
        } else if (all == -1 && balance(i, j) == 0) {
            // A single unmatched closing mark on the last word is left off; the first word's marks
            // are kept.
            add(first.rawStart, last.end, window[i].lowerFirst);
        } else if (all == 1 && balance(i + 1, j + 1) == 0) {
            // The mirror case: a single unmatched opening mark on the first word is left off.
            add(first.start, last.rawEnd, window[i].lowerFirst);
        }
    };
    // Every phrase starting at window word i, from minimum words up to the end of the window.
    const auto emitFrom = [&](std::size_t i) {
        for (std::size_t n = minimum; i + n <= window.size(); ++n) emit(i, i + n - 1);
    };
    // Called at clause ends, at ineligible words and at the end of the text, so no phrase crosses
    // them.
    const auto flush = [&] {
        for (std::size_t i = 0; i < window.size(); ++i) emitFrom(i);
        window.clear();
    };

    const bool done = scanText(text, cancel, [&](const wordScanT& scan) {
        const std::string_view word = wordText(text, scan.span);
        const auto found = words_.find(word);
        // Needs the word's case-merged total to reach the phrase minimum, since a phrase occurs no
        // more often than its words.
        const bool eligible = found != words_.end() && found->second.total >= settings_.minPhrasesFrequency;
        if (!eligible) {
            flush();
            // After an ineligible word, a new sentence starts only if that word ended a clause.
            startsSentence = scan.clauseEnd;
            return;
        }
        // A capitalized sentence-opening word is lowered only when its lower-case spelling occurs
        // too; a word seen only capitalized keeps its capital.
        const bool lowerFirst = startsSentence && found->second.kind == caseKindT::Capitalized &&
                                words_.contains(lowerText(word));
        window.push_back({scan.span, lowerFirst});
        startsSentence = false;
        if (scan.clauseEnd) {
            flush();
            startsSentence = true;
        } else if (window.size() >= maximum) {
            emitFrom(0);
            window.erase(window.begin());
        }
    }, [&] {
        flush();
        startsSentence = true;
    });
    // Counts the last clause when the text ends without a clause end.
    flush();
    return done;
}

std::vector<compiledEntryT> compilationExpertT::keptWords() const {
    std::vector<compiledEntryT> kept;
    for (const auto& [text, word] : words_) {
        // The test uses the case-merged total, which is also the count the entry carries.
        if (word.total < settings_.minWordsFrequency || word.length < settings_.minWordsLength ||
            word.length > settings_.maxWordsLength)
            continue;
        // The lower-case spelling stands for its capitalized and upper-case ones.
        if ((word.kind == caseKindT::Upper || word.kind == caseKindT::Capitalized) && words_.contains(lowerText(text)))
            continue;
        kept.push_back({text, word.total});
    }
    // Sorted by the bytes of the text, not by count.
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.text < b.text; });
    return kept;
}

std::vector<compiledEntryT> compilationExpertT::keptPhrases() const {
    std::vector<compiledEntryT> kept;
    for (const auto& [text, count] : phrases_) kept.push_back({text, count});
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.text < b.text; });
    return kept;
}

saveResultT compilationExpertT::writeResult(const std::string& fileName, const glossaryContextT& context,
                                            const std::function<std::string(std::string_view)>& shortFormOf) const {
    glossaryT glossary(fileName);
    glossary.setType(glossaryTypeT::W_N_P_GLOSSARY_TYPE);
    glossary.includes.add(glossary.fileName, 0, false, false, context.colors.shell);
    // The glossary includes itself, and the value addToHierarchy returns is passed with every
    // pair.
    const int own = glossary.addToHierarchy(glossary.fileName, 0, false, false, context.colors.shell);
    // Words, then phrases, each added as short form then text; the sort afterwards orders them all
    // together.
    for (const auto& list : {keptWords(), keptPhrases()}) {
        for (const compiledEntryT& entry : list) {
            const std::string shortForm = shortFormOf(entry.text);
            if (!shortForm.empty()) glossary.pairs.appendPair(shortForm, entry.text, {}, own);
        }
    }
    glossary.pairs.sort();
    return saveGlossary(glossary, context);
}

}  // namespace tes::compiler
