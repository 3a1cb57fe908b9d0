// The suggestion update after one key: real words typed letter by letter (and a space after each)
// through the typing engine into the suggestion engine, with 100,000 and 1,000,000 generated entries
// in the current glossary. Each key is timed on its own; the counters give the median, the 99th
// percentile and the slowest key, in microseconds of the thread's CPU time (so that other processes
// on the core do not count). Target at 1,000,000 entries: median under 50 and the slowest key under
// 1000, on one core (run it under taskset -c 0). The glossary's search table is built before timing
// (its build time is reported as mask_build_ms). With SUGGEST_BENCH_TRACE set, keys over 300
// microseconds are printed with the word and the list sizes.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DefaultServices.h"
#include "engine/TypingEngine.h"
#include "engine/suggest/SuggestionEngine.h"
#include "glossary/GlossaryDef.h"

namespace {

using namespace tes;
using namespace tes::engine;

// Common English words: typed by the benchmark and the stems of the generated entries.
constexpr std::string_view vocabulary[] = {
    "about", "above", "accept", "according", "account", "across", "action", "activity", "actually", "address",
    "administration", "admit", "adult", "affect", "after", "again", "against", "agency", "agent", "agree",
    "agreement", "ahead", "allow", "almost", "alone", "along", "already", "although", "always", "among",
    "amount", "analysis", "animal", "another", "answer", "anyone", "anything", "appear", "apply", "approach",
    "area", "argue", "around", "arrive", "article", "artist", "assume", "attack", "attention", "attorney",
    "audience", "author", "authority", "available", "avoid", "away", "baby", "back", "ball", "bank", "base",
    "beautiful", "because", "become", "before", "begin", "behavior", "behind", "believe", "benefit", "best",
    "better", "between", "beyond", "billion", "black", "blood", "board", "body", "book", "born", "both",
    "break", "bring", "brother", "budget", "build", "building", "business", "call", "camera", "campaign",
    "cancer", "candidate", "capital", "card", "care", "career", "carry", "case", "catch", "cause", "cell",
    "center", "central", "century", "certain", "certainly", "chair", "challenge", "chance", "change",
    "character", "charge", "check", "child", "choice", "choose", "church", "citizen", "city", "civil", "claim",
    "class", "clear", "clearly", "close", "coach", "cold", "collection", "college", "color", "come",
    "commercial", "common", "community", "company", "compare", "computer", "concern", "condition",
    "conference", "congress", "consider", "consumer", "contain", "continue", "control", "cost", "could",
    "country", "couple", "course", "court", "cover", "create", "crime", "cultural", "culture", "current",
    "customer", "dark", "data", "daughter", "dead", "deal", "death", "debate", "decade", "decide", "decision",
    "deep", "defense", "degree", "democrat", "democratic", "describe", "design", "despite", "detail",
    "determine", "develop", "development", "difference", "different", "difficult", "dinner", "direction",
    "director", "discover", "discuss", "discussion", "disease", "doctor", "door", "down", "draw", "dream",
    "drive", "drop", "drug", "during", "each", "early", "east", "easy", "economic", "economy", "edge",
    "education", "effect", "effort", "eight", "either", "election", "else", "employee", "energy", "enjoy",
    "enough", "enter", "entire", "environment", "environmental", "especially", "establish", "even", "evening",
    "event", "ever", "every", "everybody", "everyone", "everything", "evidence", "exactly", "example",
    "executive", "exist", "expect", "experience", "expert", "explain", "face", "fact", "factor", "fail",
    "fall", "family", "father", "fear", "federal", "feel", "feeling", "field", "fight", "figure", "fill",
    "film", "final", "finally", "financial", "find", "fine", "finger", "finish", "fire", "firm", "first",
    "fish", "five", "floor", "focus", "follow", "food", "foot", "force", "foreign", "forget", "form",
    "former", "forward", "four", "free", "friend", "from", "front", "full", "fund", "future", "game",
    "garden", "general", "generation", "girl", "give", "glass", "goal", "good", "government", "great",
    "green", "ground", "group", "grow", "growth", "guess", "hair", "half", "hand", "hang", "happen", "happy",
    "hard", "have", "head", "health", "hear", "heart", "heat", "heavy", "help", "herself", "high", "himself",
    "history", "hold", "home", "hope", "hospital", "hotel", "hour", "house", "however", "huge", "human",
    "hundred", "husband", "idea", "identify", "image", "imagine", "impact", "important", "improve",
    "include", "including", "increase", "indeed", "indicate", "individual", "industry", "information",
    "inside", "instead", "institution", "interest", "interesting", "international", "interview", "into",
    "investment", "involve", "issue", "itself", "join", "just", "keep", "kill", "kind", "kitchen", "know",
    "knowledge", "land", "language", "large", "last", "late", "later", "laugh", "lawyer", "lead", "leader",
    "learn", "least", "leave", "left", "legal", "less", "letter", "level", "life", "light", "like", "likely",
    "line", "list", "listen", "little", "live", "local", "long", "look", "lose", "loss", "love", "machine",
    "magazine", "main", "maintain", "major", "majority", "make", "manage", "management", "manager", "many",
    "market", "marriage", "material", "matter", "maybe", "mean", "measure", "media", "medical", "meet",
    "meeting", "member", "memory", "mention", "message", "method", "middle", "might", "military", "million",
    "mind", "minute", "miss", "mission", "model", "modern", "moment", "money", "month", "more", "morning",
    "most", "mother", "mouth", "move", "movement", "movie", "much", "music", "must", "myself", "name",
    "nation", "national", "natural", "nature", "near", "nearly", "necessary", "need", "network", "never",
    "news", "newspaper", "next", "nice", "night", "none", "north", "note", "nothing", "notice", "number",
    "occur", "offer", "office", "officer", "official", "often", "once", "only", "onto", "open", "operation",
    "opportunity", "option", "order", "organization", "other", "others", "outside", "over", "owner", "page",
    "pain", "painting", "paper", "parent", "part", "participant", "particular", "particularly", "partner",
    "party", "pass", "past", "patient", "pattern", "peace", "people", "perform", "performance", "perhaps",
    "period", "person", "personal", "phone", "physical", "pick", "picture", "piece", "place", "plan",
    "plant", "play", "player", "point", "police", "policy", "political", "politics", "poor", "popular",
    "population", "position", "positive", "possible", "power", "practice", "prepare", "present", "president",
    "pressure", "pretty", "prevent", "price", "private", "probably", "problem", "process", "produce",
    "product", "production", "professional", "professor", "program", "project", "property", "protect",
    "prove", "provide", "public", "pull", "purpose", "push", "quality", "question", "quickly", "quite",
    "race", "radio", "raise", "range", "rate", "rather", "reach", "read", "ready", "real", "reality",
    "realize", "really", "reason", "receive", "recent", "recently", "recognize", "record", "reduce",
    "reflect", "region", "relate", "relationship", "religious", "remain", "remember", "remove", "report",
    "represent", "republican", "require", "research", "resource", "respond", "response", "responsibility",
    "rest", "result", "return", "reveal", "rich", "right", "rise", "risk", "road", "rock", "role", "room",
    "rule", "safe", "same", "save", "scene", "school", "science", "scientist", "score", "season", "seat",
    "second", "section", "security", "seek", "seem", "sell", "send", "senior", "sense", "series", "serious",
    "serve", "service", "seven", "several", "shake", "share", "shoot", "short", "shot", "should", "shoulder",
    "show", "side", "sign", "significant", "similar", "simple", "simply", "since", "sing", "single", "sister",
    "site", "situation", "size", "skill", "skin", "small", "smile", "social", "society", "soldier", "some",
    "somebody", "someone", "something", "sometimes", "song", "soon", "sort", "sound", "source", "south",
    "southern", "space", "speak", "special", "specific", "speech", "spend", "sport", "spring", "staff",
    "stage", "stand", "standard", "star", "start", "state", "statement", "station", "stay", "step", "still",
    "stock", "stop", "store", "story", "strategy", "street", "strong", "structure", "student", "study",
    "stuff", "style", "subject", "success", "successful", "such", "suddenly", "suffer", "suggest", "summer",
    "support", "sure", "surface", "system", "table", "take", "talk", "task", "teach", "teacher", "team",
    "technology", "television", "tell", "tend", "term", "test", "thank", "thanks", "that", "their", "them",
    "themselves", "then", "theory", "there", "these", "they", "thing", "think", "third", "this", "those",
    "though", "thought", "thousand", "threat", "three", "through", "throughout", "throw", "thus", "time",
    "today", "together", "tonight", "total", "tough", "toward", "town", "trade", "traditional", "training",
    "travel", "treat", "treatment", "tree", "trial", "trip", "trouble", "true", "truth", "turn", "type",
    "under", "understand", "unit", "until", "upon", "usually", "value", "various", "very", "victim", "view",
    "violence", "visit", "voice", "vote", "wait", "walk", "wall", "want", "watch", "water", "weapon", "wear",
    "week", "weight", "well", "west", "western", "what", "whatever", "when", "where", "whether", "which",
    "while", "white", "whole", "whom", "whose", "wide", "wife", "will", "wind", "window", "wish", "with",
    "within", "without", "woman", "wonder", "word", "work", "worker", "world", "worry", "would", "write",
    "writer", "wrong", "yard", "yeah", "year", "young", "yourself",
};

// 16 endings, the first of them empty, so every stem also appears bare.
constexpr std::string_view suffixes[] = {"", "s", "ed", "ing", "er", "ers", "ly", "ness", "able", "ment",
                                         "ful", "less", "ist", "ism", "ize", "ation"};
// 15 beginnings, the first of them empty. The prefix is the outermost loop below, so all
// unprefixed words come first.
constexpr std::string_view prefixes[] = {"", "un", "re", "pre", "over", "under", "non", "anti", "co",
                                         "inter", "mis", "out", "sub", "super", "trans"};

// Letters only, as short forms are normalized.
std::string initials(const std::vector<std::string_view>& words, int extra) {
    // Takes the first letter of every word, plus the second letter of each of the first extra
    // words that has one. For black, bank and dark with extra 2 this gives "blbad". Each word must
    // be non-empty, since front() is read.
    std::string s;
    for (std::size_t i = 0; i < words.size(); ++i) {
        s += words[i].front();
        if (static_cast<int>(i) < extra && words[i].size() > 1) s += words[i][1];
    }
    return s;
}

// About 40% words (one-letter short forms: stems with prefixes and suffixes, then compounds) and 60%
// phrases (short forms from the initials of 2 to 5 words, with a second letter of some words).
std::unique_ptr<glossaryT> makeGlossary(std::size_t count) {
    // count splits into count * 2 / 5 words, and the rest are phrases. 100,000 gives 40,000 words
    // and 60,000 phrases; 1,000,000 gives 400,000 and 600,000.
    auto g = std::make_unique<glossaryT>();
    g->setType(glossaryTypeT::W_N_P_GLOSSARY_TYPE);
    g->addToHierarchy("/bench/current.xglo", 0, false, false, 0xFFFFFF);
    g->pairs.reserve(count);
    // A fixed seed gives the same entries, and so the same workload, on every run.
    std::mt19937 rng(42);
    const std::size_t words = count * 2 / 5;
    std::size_t made = 0;
    // The order is prefix, then suffix, then stem: all stems bare, then with "s", and so on
    // through each prefix. break leaves only the stem loop, so once the quota is met the outer
    // loops still run, but each inner loop stops at once.
    for (std::string_view prefix : prefixes)
        for (std::string_view suffix : suffixes)
            for (std::string_view stem : vocabulary) {
                if (made >= words) break;
                const std::string word = std::string(prefix) + std::string(stem) + std::string(suffix);
                // The short form is the word's first letter, so the prefix decides it: "un" words
                // are filed under "u".
                g->pairs.appendPair(std::string(1, word.front()), word, "", 0);
                ++made;
            }
    std::uniform_int_distribution<std::size_t> pickWord(0, std::size(vocabulary) - 1);
    // If the 240 prefix–suffix pairs times the vocabulary fall short of the quota, compounds of
    // two random words joined fill the rest.
    while (made < words) {
        const std::string word = std::string(vocabulary[pickWord(rng)]) + std::string(vocabulary[pickWord(rng)]);
        g->pairs.appendPair(std::string(1, word.front()), word, "", 0);
        ++made;
    }
    // Phrases take 2 to 5 random words and 0 to 2 second letters, so their short forms run from 2
    // to 7 letters.
    std::uniform_int_distribution<int> length(2, 5);
    std::uniform_int_distribution<int> extra(0, 2);
    std::vector<std::string_view> phrase;
    while (made < count) {
        phrase.clear();
        const int n = length(rng);
        std::string longForm;
        for (int i = 0; i < n; ++i) {
            phrase.push_back(vocabulary[pickWord(rng)]);
            if (i > 0) longForm += ' ';
            longForm += phrase.back();
        }
        g->pairs.appendPair(initials(phrase, extra(rng)), longForm, "", 0);
        ++made;
    }
    // Sorted once, after every pair has been added.
    g->pairs.sort();
    return g;
}

// CPU time of this thread: a key's own work, not the time other processes held the core.
double threadMicros() {
    // Converts seconds and nanoseconds to microseconds: tv_sec 2 and tv_nsec 500,000 give
    // 2,000,500. Only this thread's CPU time counts, so a key's figure leaves out the time the
    // thread was not running.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

std::unique_ptr<glossaryT> makeSingles() {
    // Each of the 26 letters maps to itself and to the letter plus "ll", 52 pairs in all; "a"
    // gives "a" and "all".
    auto g = std::make_unique<glossaryT>();
    g->setType(glossaryTypeT::SINGLES_GLOSSARY_TYPE);
    for (char c = 'a'; c <= 'z'; ++c) {
        g->pairs.appendPair(std::string(1, c), std::string(1, c), "", 0);
        g->pairs.appendPair(std::string(1, c), std::string(1, c) + "ll", "", 0);
    }
    g->pairs.sort();
    return g;
}

const glossaryT& benchGlossary(std::size_t count) {
    // Keeps one glossary per count for the whole process, so the 1,000,000-entry glossary is built
    // once however often that argument runs. operator[] inserts an empty pointer on first use,
    // which is then filled. Map nodes do not move, so the returned reference stays valid.
    static std::map<std::size_t, std::unique_ptr<glossaryT>> glossaries;
    auto& g = glossaries[count];
    if (!g) g = makeGlossary(count);
    return *g;
}

double percentile(std::vector<double> values, double p) {
    // values is taken by copy, so nth_element reorders only that copy. Afterwards the k-th element
    // holds the value of rank k.
    if (values.empty()) return 0;
    // k = floor(p × (n − 1)), with no interpolation. With 1001 keys, p = 0.5 picks rank 500 and p
    // = 0.99 picks rank 990.
    const auto k = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

void BM_SuggestionUpdatePerKey(benchmark::State& state) {
    // range(0) is the entry count, 100,000 or 1,000,000, taken from the registration below.
    const glossaryT& glossary = benchGlossary(static_cast<std::size_t>(state.range(0)));
    // The singles glossary is built fresh for each run, unlike the cached current glossary.
    const auto singles = makeSingles();
    FixedSuggestionGlossaries glossaries;
    glossaries.current = &glossary;
    glossaries.singles = singles.get();

    EngineServices services;
    TypingEngine engine(services);
    SuggestionEngine suggest(engine.context(), glossaries);  // factory settings: threshold 1, 6 rows
    // Set after the suggestion engine exists, since that engine is built from the typing engine's
    // context.
    services.suggestions = &suggest;

    // The build is timed by steady_clock wall time, outside the timed loop, and is reported as
    // mask_build_ms.
    const auto buildStart = std::chrono::steady_clock::now();
    suggest.prepare(glossary);
    const double buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - buildStart).count();

    // The words typed: every third word of the vocabulary, in order, each followed by a space.
    std::string text;
    // i += 3 takes indices 0, 3, 6 and so on: "about", "according", "action".
    for (std::size_t i = 0; i < std::size(vocabulary); i += 3) {
        text += vocabulary[i];
        text += ' ';
    }

    std::vector<double> micros;
    // Iterations(3) types the text three times, so reserving four values per character leaves room
    // without regrowth.
    micros.reserve(text.size() * 4);
    for (auto _ : state) {
        for (const char c : text) {
            // Each key is timed on its own, around processCharacter only. The trace check and the
            // print come after the end time is taken.
            const double start = threadMicros();
            engine.processCharacter(TypedChar::fromByte(c));
            micros.push_back(threadMicros() - start);
            // getenv is read on every key, but after the measurement. A key over 300 µs prints its
            // time, the word so far and both list sizes.
            if (std::getenv("SUGGEST_BENCH_TRACE") && micros.back() > 300)
                std::fprintf(stderr, "%8.0f us  %s  words=%d phrases=%d\n", micros.back(),
                             engine.context().word().c_str(), suggest.wordList().size(), suggest.phraseList().size());
        }
        benchmark::DoNotOptimize(suggest.phraseList().size());
    }
    // Items are the keys timed over all iterations, so the items rate is keys per second of the
    // benchmark's timing.
    state.SetItemsProcessed(static_cast<std::int64_t>(micros.size()));
    state.counters["keys"] = static_cast<double>(micros.size());
    // percentile works on its own copy, so micros keeps its contents for the next call and for
    // max_element.
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    // micros cannot be empty here: text holds every third vocabulary word, and each pass records
    // one value per character.
    state.counters["max_us"] = *std::max_element(micros.begin(), micros.end());
    state.counters["mask_build_ms"] = buildMs;
}

// Three fixed iterations, each typing the whole text. The per-key counters carry the targets, not
// the iteration time in milliseconds.
BENCHMARK(BM_SuggestionUpdatePerKey)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
