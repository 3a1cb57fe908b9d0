/*
 * Decides what each typed character produces. If an expander key finds a highlighted suggestion,
 * it expands it; if not, automatic spacing and capital rules apply, and then a character that may
 * end a word can start a typo correction. An expansion is resolved through a ResolutionPass into a
 * ProductionCollector, and composeExpansion uses the collected facts to set case, spacing and
 * backspaces in a KeyProduction. Each call builds a fresh KeyState, and pending spaces pass
 * between keys through the typing context. expandEntry, expandText and resume run the same
 * startExpansion and compose steps without a key and hand the result to the engine's finish.
 */
#include "engine/expand/Expander.h"

#include <algorithm>

#include "base/Case.h"
#include "base/CharClass.h"
#include "base/Text.h"
#include "engine/DefaultServices.h"
#include "engine/TextSteps.h"
#include "engine/expand/Composition.h"
#include "engine/expand/SpacingRules.h"
#include "glossary/PairDef.h"

namespace tes::engine {

// The per-key production state: cleared at the start of every typed character and of every
// expansion request.
struct Expander::KeyState {
    TypedChar typed;                // the typed character (empty for requests)
    std::uint8_t triggerClass = 0;  // the expander key's class when one started the expansion
    std::string typedText;          // what the expansion replaces: the current word or a typo
    int spacesToRemove = 0;         // pending automatic spaces to erase first
    int spacesToAdd = 0;            // spaces after the output; the next key's pending spaces
    // Set by applyTypingRules when a lower-case letter starts a sentence; compose then writes
    // capital instead of the typed byte.
    bool autoCapital = false;
    char capital = 0;
    // True once startExpansion has run. It makes the typing rules and the typo check stand aside
    // and routes compose to composeExpansion.
    bool expanding = false;
    // An expansionkind value; only Hotkey and TypoCorrection change what is composed.
    std::uint8_t kind = 0;
    std::size_t eraseLength = 0;    // characters of the typed text to erase
    // From the Capitalize and AllCapitals entry flags; they force the case change even when the
    // typed text has none.
    bool capitalize = false;
    bool allCapitals = false;
    // The typed key is written again after the production, for a phrase expander or typo
    // correction started by a key other than space.
    bool retypeTrigger = false;
    // What the resolution pass reported about the production, filled once per expansion by
    // startExpansion.
    ProductionFacts facts;
    // Goes out with the production; startExpansion fills it when the production stopped at a pick
    // list.
    adviceInfoT advice;
};

namespace {

// A byte is mapped from code page 1252, and a reference-only character is read from its reference
// text; 0 means neither could be read.
char32_t codePointOf(const TypedChar& typed) {
    if (typed.byte != 0) return cp1252ToUnicode(typed.byte);
    if (const auto ref = parseNumericRef(typed.text, 0)) return ref->codePoint;
    return 0;
}

// Negative counts give an empty string, so a count below zero writes nothing.
std::string spaces(int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), ' '); }


}  // namespace

// The trigger table is built from the expansion options here and again in applyOptions, so it
// always matches options_.
Expander::Expander(TypingEngine& engine, const ExpanderPorts& ports, const ExpanderOptions& options)
    : engine_(engine), ports_(ports), options_(options), triggers_(options.expansion) {}

void Expander::applyOptions(const ExpanderOptions& options) {
    options_ = options;
    triggers_ = TriggerTable(options.expansion);
}

// The options switch and the client's own switch must both be on; without a client port only the
// options decide.
bool Expander::spacingActive() const {
    return options_.spacing.autoSpaces && (ports_.client == nullptr || ports_.client->enableSpacing());
}

bool Expander::capitalsActive() const {
    return options_.capitalization.autoCapitals && (ports_.client == nullptr || ports_.client->enableCaps());
}

// Runs fixed steps on a fresh KeyState: highlighted expansion first, then typing rules only if
// nothing expanded, then the typo check (which returns at once when expanding), then compose.
KeyProduction Expander::processCharacter(const TypedChar& typed, const TypingCtxt& context) {
    // Backspace only tells the suggestions which character it erased.
    if (typed.is('\b')) return plainKeyProduction(typed, context);

    KeyState key;
    key.typed = typed;
    // The current word is what an expansion would erase; the typo check may replace it with the
    // misspelling.
    key.typedText = context.word();
    key.advice.typedChar = typed.text;

    // A character that only a reference carries has no class of its own: it is an "other" character.
    const std::uint8_t baseClass = typed.byte != 0 ? charClass(typed.byte) : charclass::Other;
    // The trigger table can give a byte an expander class its base class lacks; classes from
    // WordMarker up are expander keys.
    const std::uint8_t triggerClass = typed.byte != 0 ? triggers_.classOf(typed.byte) : charclass::Other;
    if (triggerClass >= charclass::WordMarker) expandHighlighted(key, context, triggerClass);
    // An expander key with nothing to expand is the character its base class says.
    if (!key.expanding) applyTypingRules(key, context, baseClass);
    checkTypo(key, context, baseClass);
    return compose(key, context);
}

// WordMarker prefers the word table and PhraseMarker the phrase table, each falling back to the
// other; any other expander class reads only the phrase table.
void Expander::expandHighlighted(KeyState& key, const TypingCtxt& context, std::uint8_t triggerClass) {
    if (ports_.suggestions == nullptr) return;
    auto highlighted = [this](SuggestionTable table) { return ports_.suggestions->highlighted(table); };
    std::optional<HighlightedEntry> entry;
    switch (triggerClass) {
        case charclass::WordMarker:
            entry = highlighted(SuggestionTable::Word);
            if (!entry) entry = highlighted(SuggestionTable::Phrase);
            break;
        case charclass::PhraseMarker:
            entry = highlighted(SuggestionTable::Phrase);
            if (!entry) entry = highlighted(SuggestionTable::Word);
            break;
        default:
            entry = highlighted(SuggestionTable::Phrase);
            break;
    }
    // No highlighted row, or a row without a pair, leaves key.expanding false, so the key is typed
    // as its base class.
    if (!entry || entry->pair == nullptr) return;
    // A phrase expander never expands a word into itself.
    if (triggerClass == charclass::PhraseExpander && entry->pair->longView() == context.word()) return;
    // Stored before startExpansion because retypeTrigger is computed from it there.
    key.triggerClass = triggerClass;
    startExpansion(key, context, *entry->pair, entry->kind, entry->glossary, entry->flags);
}

// Resolves the pair's long form and records what composing needs: eraseLength in characters, the
// collector's facts, the case flags, whether to retype the key, the spaces to add, and pick-list
// advice.
void Expander::startExpansion(KeyState& key, const TypingCtxt& context, const pairT& pair, std::uint8_t kind,
                              const glossaryT* glossary, std::uint32_t entryFlags) {
    key.expanding = true;
    key.kind = kind;
    key.eraseLength = characterCount(key.typedText);

    // The collector starts from the line as it will stand once the typed text and removed spaces
    // are erased, so its lineAfter follows what the client will show. Example: line "see teh" with
    // typed text "teh" erases 3 characters and leaves "see ".
    std::string lineBefore = context.line();
    eraseTrailingCharacters(lineBefore, key.eraseLength + static_cast<std::size_t>(std::max(key.spacesToRemove, 0)));
    ProductionCollector collector(std::move(lineBefore));
    // Without a plugged-in pass, the built-in pass-through pass and its resume stack are used.
    ResolutionPass& pass = ports_.resolution != nullptr ? *ports_.resolution : passThrough_;
    pass.resolve({pair.longView(), glossary, (entryFlags & entryflag::Resume) != 0, context.line(), key.eraseLength},
                 collector);
    key.facts = collector.take();

    key.capitalize = (entryFlags & entryflag::Capitalize) != 0;
    key.allCapitals = (entryFlags & entryflag::AllCapitals) != 0;
    // Requests and hotkeys have an empty typed text, so they never retype a key.
    const bool startedByKey = !key.typed.text.empty();
    key.retypeTrigger = startedByKey &&
                        (key.triggerClass == charclass::PhraseExpander || kind == expansionkind::TypoCorrection) &&
                        !key.typed.is(' ');
    // Computed last because spacesAfterExpansion reads both retypeTrigger and facts.
    key.spacesToAdd = spacesAfterExpansion(key);

    if (key.facts.pick) {
        const PickFacts& pick = *key.facts.pick;
        key.advice.kind = advice::ShowPickList;
        key.advice.pickSubKind = pick.subKind;
        key.advice.pickArgument = pick.argument;
        key.advice.quickPickPosition = pick.quickPickPosition;
        key.advice.quickPickGlossary = pick.quickPickGlossary;
        if (pick.continueAfter) key.advice.flags |= advice::ResumeOrTextFollows;
    }
    if (key.facts.wordCompletion) key.advice.fullRecompute = key.advice.prefixOnly = true;
}

// Checked in order. A NoSpacing directive gives 0. A retyped key is spaced by its own rule against
// the whole line after. An empty production gives 0. Otherwise the last produced character is
// judged against the text before it.
int Expander::spacesAfterExpansion(const KeyState& key) const {
    const bool active = spacingActive();
    const ProductionFacts& facts = key.facts;
    if (facts.noSpacing) return 0;
    if (key.retypeTrigger) return spacingRule(codePointOf(key.typed), facts.lineAfter, 0, options_.spacing, active);
    if (facts.raw.empty()) return 0;
    // Space expanded the phrase and was swallowed: without automatic spacing it still needs its space.
    if (key.typed.is(' ') && !active) return isBlank(facts.lastProduced) ? 0 : 1;
    // A line ending in a dotted abbreviation gets exactly one space, whatever the spacing rule
    // says.
    if (active && endsWithDottedAbbreviation(facts.lineAfter)) return 1;
    // The rule looks at the text before the last produced character.
    const std::string_view lineBefore =
        std::string_view(facts.lineAfter).substr(0, lastCharacterStart(facts.lineAfter));
    return spacingRule(facts.lastProduced, lineBefore, 1, options_.spacing, active);
}

// Decides which pending automatic spaces this key erases and whether it becomes an automatic
// capital; pending spaces count only while spacing is active.
void Expander::applyTypingRules(KeyState& key, const TypingCtxt& context, std::uint8_t baseClass) const {
    const bool spacing = spacingActive();
    const int pending = spacing ? context.pendingSpaces() : 0;
    const std::string_view line = context.line();
    // Counts only pending spaces that really end the line, so a pending count larger than the
    // trailing blanks cannot cut into text. Example: line "end.  " with 3 pending gives trailing 2
    // and bare "end.".
    std::size_t trailing = 0;
    while (trailing < static_cast<std::size_t>(pending) && trailing < line.size() &&
           line[line.size() - 1 - trailing] == ' ')
        ++trailing;
    // The line as it was before the pending spaces were added.
    const std::string_view bare = line.substr(0, line.size() - trailing);
    const char last = bare.empty() ? '\0' : bare.back();
    const char beforeLast = bare.size() < 2 ? '\0' : bare[bare.size() - 2];

    switch (baseClass) {
        case charclass::Punctuation:
            // Punctuation takes back the pending spaces and gets its own spaces from the spacing
            // rule, judged on the line without them.
            key.spacesToRemove = pending;
            key.spacesToAdd = spacingRule(codePointOf(key.typed), bare, 0, options_.spacing, spacing);
            break;
        case charclass::Closing:
            key.spacesToRemove = pending;
            break;
        case charclass::Space:
            // A line feed keeps the pending spaces; other space-class characters remove them
            // first.
            if (!key.typed.is('\n')) key.spacesToRemove = pending;
            break;
        case charclass::Digit:
            // "3." and its spaces, then 5, reads "3.5".
            if ((last == ',' || last == '.' || last == ':') && isAsciiDigit(beforeLast)) key.spacesToRemove = pending;
            break;
        case charclass::Hyphen:
            // Example: "Note:" with a pending space, then '-', reads "Note:-".
            if (last == ':' || last == ';') key.spacesToRemove = pending;
            break;
        case charclass::Letter:
        case charclass::Accented: {
            if (!capitalsActive()) break;
            // Only the byte is read. A reference-only character has byte 0 and class Other, so it
            // never reaches this case.
            const char c = key.typed.byte;
            const char upper = upper1252(c);
            // Upper-case letters and letters without an upper-case form are left as typed.
            if (isUpper1252(c) || upper == c) break;
            // startsSentence is given the full line, pending spaces included.
            if (startsSentence(line, options_.capitalization)) {
                key.autoCapital = true;
                key.capital = upper;
            }
            break;
        }
        default:
            break;
    }
}

// Runs only when no expansion started. A misspelling that is found replaces typedText, so its
// length is erased instead of the current word's.
void Expander::checkTypo(KeyState& key, const TypingCtxt& context, std::uint8_t baseClass) {
    if (ports_.typos == nullptr || key.expanding || key.typed.is('\b') || key.typed.is('\n')) return;
    // Reference-only characters have byte 0 and go on to the check whatever their class.
    if (key.typed.byte != 0 && baseClass <= 3) return;  // letters and digits do not end a word
    const std::optional<TypoCorrection> correction = ports_.typos->check(key.typed, context);
    if (!correction || correction->entry == nullptr) return;
    key.typedText = correction->typedText;
    // Entry flags are 0: a correction never forces capitals and never resumes the stacked rest.
    startExpansion(key, context, *correction->entry, expansionkind::TypoCorrection, correction->glossary, 0);
}

// A key that does not expand writes its own String only when a capital or spacing change is
// needed; otherwise the engine's plain production is used. Example: one pending space, then ','
// with a rule result of 1, gives 1 backspace and a String of ", ".
KeyProduction Expander::compose(KeyState& key, const TypingCtxt& context) const {
    if (key.expanding) return composeExpansion(key);
    KeyProduction production;
    if (key.autoCapital || key.spacesToRemove > 0 || key.spacesToAdd > 0) {
        production.typed = key.typed;
        production.advice = key.advice;
        production.backspaces = key.spacesToRemove;
        const std::string character = key.autoCapital ? std::string(1, key.capital) : key.typed.text;
        production.text = writeCommand("String", character + spaces(key.spacesToAdd));
        production.produced = true;
        production.capital = key.autoCapital ? key.capital : 0;
    } else {
        production = plainKeyProduction(key.typed, context);
    }
    // Set on both branches so the engine can store the next key's pending spaces.
    production.spacesToAdd = key.spacesToAdd;
    return production;
}

// Builds the text in a fixed order: resolved production, retyped key, case changes, removal of the
// prefix already typed, trailing spaces, then the leading text merged into one String.
KeyProduction Expander::composeExpansion(KeyState& key) const {
    const ProductionFacts& facts = key.facts;
    KeyProduction production;
    production.typed = key.typed;
    production.expanding = true;
    production.hotkey = key.kind == expansionkind::Hotkey;
    production.wordCompletion = facts.wordCompletion;
    production.resetAfter = facts.resetAfter;
    production.contextUnchanged = facts.contextUnchanged;
    production.deferredRefresh = facts.deferredRefresh;
    production.stoppedAtPick = facts.pick.has_value();
    production.spacesToAdd = key.spacesToAdd;

    // Backspaces cover the erased typed text plus the removed pending spaces; the common prefix
    // below lowers them.
    int backspaces = static_cast<int>(key.eraseLength) + std::max(key.spacesToRemove, 0);
    std::string text = facts.raw;
    // Appended before the case steps, so an all-capitals conversion covers the retyped key too.
    if (key.retypeTrigger) text += writeCommand("String", key.typed.text);

    const bool typedCapital = beginsWithCapital(key.typedText);
    const bool typedAllCapitals = isAllCapitals(key.typedText);
    const bool capsLock = ports_.locks != nullptr && ports_.locks->capsLockOn();
    // Example: typed "Teh" corrected to "the" begins with a capital, so the production starts
    // "The".
    if (typedCapital || key.capitalize) text = capitalizeFirstCharacter(text);
    // Upper-casing is skipped when resolution met a command that takes content, even with Caps
    // Lock on.
    if (facts.caseConversionAllowed && (typedAllCapitals || key.allCapitals || capsLock))
        text = upperCaseProduction(text);
    if (facts.pickFirst) {
        // The entry picked from the list later is to get the case of what was typed.
        if (typedCapital) key.advice.flags |= advice::TypedCapital;
        if (typedAllCapitals) key.advice.flags |= advice::TypedAllCapitals;
    }

    // Keeps what the user already typed. Typed "ex" with production "example" share 2 characters,
    // so 2 bytes are cut from the text and 2 fewer backspaces are sent. The case steps run first,
    // so typed "Ex" also matches a capitalized "Example".
    const CommonPrefix prefix = commonPrefix(key.typedText, text);
    text.erase(0, prefix.bytes);
    backspaces -= static_cast<int>(prefix.characters);
    // Added after the prefix step, so trailing spaces are never matched against typed text.
    if (key.spacesToAdd > 0) text += writeCommand("String", spaces(key.spacesToAdd));

    production.backspaces = backspaces;
    production.text = mergeLeadingText(text);
    production.produced = true;
    production.advice = key.advice;
    return production;
}

// The KeyState has no typed character, so nothing is retyped and neither the typing rules nor the
// typo check run.
bool Expander::expandEntry(bool eraseTypedWord, const pairT& pair, std::uint8_t kind, std::uint32_t entryFlags,
                           const glossaryT* glossary, bool fromOutside) {
    const TypingCtxt& context = engine_.context();
    KeyState key;
    if (eraseTypedWord) key.typedText = context.word();
    startExpansion(key, context, pair, kind, glossary, entryFlags);
    KeyProduction production = compose(key, context);
    // A production with no backspaces and no text counts as nothing produced.
    production.produced = production.backspaces > 0 || !production.text.empty();
    production.fromOutside = fromOutside;
    // Stored in the context before finish, so the next typed key can remove these spaces.
    engine_.context().setPendingSpaces(production.spacesToAdd);
    return engine_.finish(production);
}

// The text becomes the long form of a temporary pair; longForm stays alive for the whole
// expandEntry call that reads the pair.
bool Expander::expandText(std::string_view text, bool fromOutside) {
    const std::string longForm(text);
    const pairT pair(nullptr, longForm.c_str(), nullptr, 0);
    return expandEntry(false, pair, expansionkind::Request, 0, nullptr, fromOutside);
}

// A lone Resume command as a request; the resolution pass continues the most recently stopped long
// form.
bool Expander::resume() { return expandText(writeCommand("Resume")); }

}  // namespace tes::engine
