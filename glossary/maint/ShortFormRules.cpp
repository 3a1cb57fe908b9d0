/*
 * Derives short forms from long forms. The long form is parsed into items, and each item gives
 * some text: its own, a converted paste, a file or URL name, or a command name. That text is split
 * into words by the configured delimiters and optional camel-case breaks. Words may get prefix and
 * ending substitutions from two glossaries, which shortFormComputerT reads again when their files
 * change; then the per-word-count rules pick letters from each word. refresh must run before
 * substituteWord so that the reversed endings table matches the current endings glossary, and each
 * public entry point calls it first.
 */
#include "glossary/maint/ShortFormRules.h"

#include <algorithm>
#include <array>

#include "base/Case.h"
#include "base/CharClass.h"
#include "base/Text.h"
#include "glossary/GlossaryTime.h"
#include "glossary/Tokenizer.h"
#include "production/KeyParse.h"
#include "production/KeySequenceDef.h"
#include "richtext/HtmlText.h"
#include "richtext/Rtf.h"

namespace tes {
namespace {

// Upper bound both on the words gathered for an identifier and on the length of any result, which
// compose truncates to it.
constexpr std::size_t maxShortForm = 255;

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string lower(std::string_view text) { return lowerText(text); }

// Compares byte by byte through lower1252, so only single-byte case folding applies; a prefix
// longer than the text never matches.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower1252(text[i]) != lower1252(prefix[i])) return false;
    return true;
}

// The document of a URL without its extension: "https://host/a/report.pdf?x" gives "report".
std::string urlDocument(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("?#"));
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos) return {};
    rest = rest.substr(rest.find_last_of('/') + 1);
    return std::string(rest.substr(0, rest.find('.')));
}

// Both slash kinds end the directory part and only the last dot is cut: "dir\list.v2.txt" gives
// "list.v2"; a name without a dot stays whole.
std::string fileStem(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

// The text one item of a long form gives the short form.
std::string itemText(const keySequenceT& token) {
    // Checks run in order and the first that applies wins. LaunchUrl must come before the general
    // Launch prefix, and any command not named here falls through to its own name in lower case.
    if (token.items.empty()) return {};
    if (token.kind() == TEXT_KEY) return std::string(token.content());
    const KeyClass c = token.keyClass();
    if (c == KeyClass::Keyboard || c == KeyClass::LineBreak || c == KeyClass::None) return {};
    const std::string_view name = token.first().name;
    const std::string_view content = token.content();
    if (oneOf(name, {"PasteText", "PlayText", "Snippet", "SnippetLoop", "Boilerplate", "String", "Pick", "PickList"}))
        return std::string(content);
    // Only content that begins with an RTF header is converted; other content is taken as plain
    // text.
    if (name == "PasteRichText")
        return startsWithNoCase(content, "{\\rtf") ? fromUtf16(rtfToPlainText(content)) : std::string(content);
    if (name == "PasteHtml") return fromUtf16(htmlToPlainText(content));
    // A pick of an expansion file contributes the file's name without folder or extension.
    if (name == "PickExpansion") return fileStem(token.arguments().getText("filename"));
    if (oneOf(name, {"QuickPick", "PickLoop", "PickSnippetLoop"})) return {};
    if (name == "LaunchUrl") {
        const std::string url = token.arguments().getText("filename");
        // The filename argument is preferred; the command's content is the fallback when that
        // argument is empty.
        return urlDocument(url.empty() ? content : std::string_view(url));
    }
    if (name.starts_with("Launch")) return {};
    if (oneOf(name, {"CompleteLastWord", "DeclareTypingContextUnchanged", "NoSpacing", "NoCapitalization",
                     "ResetTypingContext", "Unicode", "Wrap"}))
        return {};
    return lower(name);
}

bool isAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isAsciiLetter(char c) { return isAsciiUpper(c) || (c >= 'a' && c <= 'z'); }

// Folds the character first and tests the class of the folded character; callers append the folded
// form, not the original.
bool keptLetter(char c, char& folded) {
    folded = foldChar(c);
    const std::uint8_t cls = charClass(folded);
    return cls == 0 || cls == 2 || cls == 4 || cls == 5;
}

// Only hyphen and underscore are ever added; with both options off the set is empty.
delimiterSetT delimitersOf(bool hyphens, bool underscores) {
    delimiterSetT d;
    if (hyphens) d.set(static_cast<unsigned char>('-'));
    if (underscores) d.set(static_cast<unsigned char>('_'));
    return d;
}

// The word from its raw start to its end without trailing punctuation.
std::string_view wordOf(std::string_view text, const wordSpanT& span) {
    return text.substr(span.rawStart, span.end + 1 - span.rawStart);
}

// The longest key the word starts with (ignoring case): its length and its substitution; nothing
// when no key matches or the longest has no substitution. Tables are short, and their order depends
// on the type their file declares: each key is looked at.
template <class Keys>
std::optional<std::pair<std::size_t, std::string>> longestKey(const Keys& keys, const std::string& word) {
    std::size_t best = 0;
    std::string_view substitution;
    // A longer key replaces the best only on a strict size increase, so among equal-length
    // matching keys the first in table order wins; an empty key can never be chosen.
    for (const auto& [key, value] : keys) {
        if (key.size() > best && startsWithNoCase(word, key)) {
            best = key.size();
            substitution = value;
        }
    }
    if (best == 0 || substitution.empty()) return std::nullopt;
    return std::pair{best, std::string(substitution)};
}

// Rebuilt on each substitution; the views point into the glossary's pairs and are used only within
// the call that built them.
std::vector<std::pair<std::string_view, std::string_view>> entriesOf(const glossaryT& glossary) {
    std::vector<std::pair<std::string_view, std::string_view>> out;
    out.reserve(static_cast<std::size_t>(glossary.pairs.count()));
    for (const pairT* p : glossary.pairs.items()) out.emplace_back(p->shortView(), p->longView());
    return out;
}

}  // namespace

std::string shortFormWordText(std::string_view longForm) {
    parserT parser;
    // Line breaks are normalised to LF before parsing. Each token adds a space even when its item
    // gives no text, so the texts of neighbouring items never run together; an empty long form
    // gives an empty string.
    parser.setText(toLfLineBreaks(longForm));
    std::string out;
    while (const auto token = parser.next()) {
        out += ' ';
        out += itemText(*token);
    }
    return out;
}

std::string splitCamelCase(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A capital gets a space only after an ASCII letter and not inside an all-capital run. In
        // "XMLParser", M and L sit between capitals and get none, while P is followed by a
        // lower-case letter and gets one. A final capital after a capital counts as inside the
        // run, so "ABC" stays.
        if (isAsciiUpper(c) && i > 0 && isAsciiLetter(text[i - 1])) {
            const bool before = isAsciiUpper(text[i - 1]);
            const bool after = i + 1 >= text.size() || isAsciiUpper(text[i + 1]);
            if (!(before && after)) out += ' ';
        }
        out += c;
    }
    return out;
}

std::string shortFormLetters(std::string_view word, int first, int last) {
    std::string lead;
    std::size_t i = 0;
    char folded = 0;
    // The lead scan stops where it found `first` kept letters, and the trailing scan never goes
    // back past that point, so no letter is used twice. With first 2 and last 1, a word of five
    // kept letters gives letters one, two and five, and a two-letter word gives only its two.
    for (; i < word.size() && static_cast<int>(lead.size()) < first; ++i)
        if (keptLetter(word[i], folded)) lead += folded;
    std::string trail;
    for (std::size_t j = word.size(); j > i && static_cast<int>(trail.size()) < last; --j)
        if (keptLetter(word[j - 1], folded)) trail.insert(trail.begin(), folded);
    return lead + trail;
}

shortFormComputerT::shortFormComputerT(glossarySourceT prefixes, glossarySourceT endings, reloadT reload)
    : prefixes_(std::move(prefixes)), endings_(std::move(endings)), reload_(std::move(reload)) {}

void shortFormComputerT::refresh() {
    // A substitution file changed on disk is read again before it is used.
    if (const glossaryT* prefixes = prefixes_ ? prefixes_() : nullptr) {
        const auto time = fileLastWrite(prefixes->fileName);
        if (prefixesSeen_ && time != prefixesTime_ && reload_) reload_(prefixes->fileName);
        prefixesSeen_ = true;
        prefixesTime_ = time;
    }
    const glossaryT* endings = endings_ ? endings_() : nullptr;
    // Without an endings glossary the reversed table is emptied, so substituteWord finds no
    // ending.
    if (endings == nullptr) {
        reversedEndings_.clear();
        reversedFrom_ = nullptr;
        return;
    }
    const auto time = fileLastWrite(endings->fileName);
    // The cached table is kept only for the same glossary object with a known, unchanged write
    // time. A missing or changed time for the same object makes it reload and rebuild; a different
    // glossary object is rebuilt without a reload.
    if (endings == reversedFrom_ && time && time == endingsTime_) return;
    if (endings == reversedFrom_ && reload_) reload_(endings->fileName);
    reversedEndings_.clear();
    // Keys are stored reversed so that an ending can be matched as a prefix of the reversed word:
    // "ing" is stored as "gni".
    for (const pairT* p : endings->pairs.items())
        reversedEndings_.emplace_back(std::string(p->shortView().rbegin(), p->shortView().rend()), p->longView());
    reversedFrom_ = endings;
    endingsTime_ = time;
}

std::string shortFormComputerT::substitute(std::string_view word) {
    refresh();
    return substituteWord(word);
}

std::string shortFormComputerT::substituteWord(std::string_view word) {
    // The prefix is removed first and the ending is matched only on what remains, so the two never
    // overlap. With a prefix "un"→"u" and an ending "ing"→"g", "Undoing" becomes "undoing", then
    // "u" + "doing", then "do" with ending "g", giving "udog".
    std::string rest = lower(word);
    std::string prefix, ending;
    if (const glossaryT* prefixes = prefixes_ ? prefixes_() : nullptr)
        if (auto match = longestKey(entriesOf(*prefixes), rest)) {
            prefix = std::move(match->second);
            rest.erase(0, match->first);
        }
    std::string reversed(rest.rbegin(), rest.rend());
    if (auto match = longestKey(reversedEndings_, reversed)) {
        ending = std::move(match->second);
        rest.erase(rest.size() - match->first);
    }
    return prefix + rest + ending;
}

shortFormComputerT::resultT shortFormComputerT::compose(std::string_view longForm, const shortFormRulesOptionsT& rules,
                                                        bool identifier) {
    refresh();
    std::string text = shortFormWordText(longForm);
    if (rules.capitalsSeparateWords) text = splitCamelCase(text);
    const delimiterSetT delimiters = delimitersOf(rules.hyphensSeparateWords, rules.underscoresSeparateWords);

    // A scan that reaches a clause end without a word is tried again from the cursor, so clause
    // punctuation does not end the word list. It returns nothing only when no further word exists.
    const auto nextWord = [&](std::size_t& cursor, scanDirectionT direction, std::string_view in) -> std::optional<wordSpanT> {
        while (true) {
            const wordScanT scan = scanWord(in, false, cursor, delimiters, direction);
            if (scan.found) return scan.span;
            if (!scan.clauseEnd) return std::nullopt;
        }
    };
    // With substitutionsOnlyFor1Word set, at most two words are counted and substitution applies
    // only when the text has exactly one: "running" is substituted and "running fast" is not.
    bool substituting = !rules.substitutionsOnlyFor1Word;
    if (!substituting) {
        std::size_t cursor = 0;
        int count = 0;
        while (count < 2 && nextWord(cursor, scanDirectionT::Forward, text)) ++count;
        substituting = count == 1;
    }
    const auto take = [&](std::string_view word) { return substituting ? substituteWord(word) : std::string(word); };

    // Outside identifiers at least five front words are gathered even when fewer initials are
    // configured, because five or more words switch to the initials-only branch below.
    const std::size_t firstLimit =
        identifier ? maxShortForm : static_cast<std::size_t>(std::max(5, rules.nbFirstInitials));
    std::vector<std::string> first, last;
    std::size_t cursor = 0;
    while (first.size() < firstLimit) {
        const auto span = nextWord(cursor, scanDirectionT::Forward, text);
        if (!span) break;
        // Words that come out empty are dropped and do not count toward the limit.
        if (std::string word = take(wordOf(text, *span)); !word.empty()) first.push_back(std::move(word));
    }
    // Trailing words are sought only when the front list is full, and only in the text after where
    // the front scan stopped, so no word is taken twice. With the limit 5 and one last initial, a
    // seven-word text yields words one to five and seven; the sixth is skipped.
    if (!identifier && first.size() == firstLimit && rules.nbLastInitials > 0) {
        const std::string_view tail = std::string_view(text).substr(std::min(cursor, text.size()));
        std::size_t back = tail.size();
        while (static_cast<int>(last.size()) < rules.nbLastInitials) {
            const auto span = nextWord(back, scanDirectionT::Backward, tail);
            if (!span) break;
            // Inserting at the front keeps the trailing words in text order although they are
            // scanned backwards.
            if (std::string word = take(wordOf(tail, *span)); !word.empty()) last.insert(last.begin(), std::move(word));
        }
    }

    resultT result;
    // The count covers only the front words, not the trailing ones.
    result.words = static_cast<int>(first.size());
    const std::size_t n = first.size();
    if (identifier) {
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) result.shortForm += '_';
            result.shortForm += shortFormLetters(first[i], static_cast<int>(maxShortForm), 0);
        }
    } else if (n >= 1 && n <= 4) {
        // Rules are indexed by word count. A rule listing fewer first or last counts than there
        // are words gives the remaining words one leading letter and no trailing ones.
        const wordCountRuleT& rule = rules.rules[n - 1];
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) result.shortForm += rule.separator;
            const int f = i < rule.first.size() ? rule.first[i] : 1;
            const int l = i < rule.last.size() ? rule.last[i] : 0;
            result.shortForm += shortFormLetters(first[i], f, l);
        }
    } else if (n >= 5) {
        // Five or more words give one initial each, front words then trailing words, without a
        // separator.
        for (const std::string& word : first) result.shortForm += shortFormLetters(word, 1, 0);
        for (const std::string& word : last) result.shortForm += shortFormLetters(word, 1, 0);
    }
    // Identifiers and long rule outputs are cut to the same bound.
    if (result.shortForm.size() > maxShortForm) result.shortForm.resize(maxShortForm);
    return result;
}

shortFormComputerT::resultT shortFormComputerT::compute(std::string_view longForm, const shortFormRulesOptionsT& rules) {
    return compose(longForm, rules, false);
}

std::string shortFormComputerT::compute(std::string_view longForm) {
    return compose(longForm, options().shortForms, false).shortForm;
}

std::string shortFormComputerT::computeIdentifier(std::string_view longForm) {
    shortFormRulesOptionsT rules;
    // Every separator option is on and substitution applies to every word; the identifier branch
    // ignores the per-count rules.
    rules.hyphensSeparateWords = rules.underscoresSeparateWords = rules.capitalsSeparateWords = true;
    rules.substitutionsOnlyFor1Word = false;
    return compose(longForm, rules, true).shortForm;
}

}  // namespace tes
