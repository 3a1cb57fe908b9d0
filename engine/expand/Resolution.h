#pragma once
// Turning a glossary entry's long form into the raw production: the resolution pass (variables,
// snippets, Stop and Resume, forms, picks; owned by the production side) walks the long form and
// reports every item it meets to a ProductionCollector, which gathers what the expander needs for
// composition, spacing and the typing context.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "production/KeySequenceDef.h"

namespace tes {
class glossaryT;
}

namespace tes::engine {

// A pick command met while resolving.
struct PickFacts {
    std::uint8_t subKind = 0;
    std::string argument;               // the command's content, references resolved
    std::size_t quickPickPosition = 0;  // QuickPick: where the command stands in the entry's long form
    const glossaryT* quickPickGlossary = nullptr;
    bool continueAfter = false;         // the continue flag is set, or text follows the command
};

// What the pass leaves behind for the expander.
struct ProductionFacts {
    std::string raw;                  // the raw production (command language)
    std::uint8_t lastCommand = 0;     // kind of the last item met
    char32_t lastProduced = 0;        // last character the production types, as far as known (0: unknown)
    bool caseConversionAllowed = true;  // false once a command with content was met
    bool noSpacing = false;           // NoSpacing or CompleteLastWord
    bool wordCompletion = false;      // CompleteLastWord
    bool resetAfter = false;          // ResetTypingContext / NoCapitalization
    bool contextUnchanged = false;    // DeclareTypingContextUnchanged
    bool deferredRefresh = false;     // a command acts on the highlighted suggestion
    bool pickFirst = false;           // a pick came before anything was produced
    std::optional<PickFacts> pick;
    // What the client is believed to show before the caret once the production is typed, as far as
    // text tells it: the tests of the spacing rule look at it.
    std::string lineAfter;
};

class ProductionCollector {
public:
    // lineBefore: the context line once the typed text (and any pending spaces) are erased.
    explicit ProductionCollector(std::string lineBefore);

    // The raw production grows by resolved text.
    void append(std::string_view resolved);
    // An item of the long form was met. produced: the text it types, for text runs, String and the
    // text commands (their content, references resolved) and for date and time items (their value).
    void itemMet(const keySequenceT& item, std::string_view produced = {});
    // A pick command was met; call it before appending what stands for the pick.
    void pickMet(const keySequenceT& item, PickFacts pick);

    bool producedNothing() const { return facts_.raw.empty(); }
    std::uint8_t lastCommand() const { return facts_.lastCommand; }
    // The last item met was the form command, a pick or Stop: a resumed rest ends there.
    bool pausedAtLastItem() const;

    const ProductionFacts& facts() const { return facts_; }
    ProductionFacts take() { return std::move(facts_); }

private:
    void appendToLine(std::string_view text);

    ProductionFacts facts_;
};

// What the pass is asked to resolve.
struct ResolutionRequest {
    std::string_view longForm;
    const glossaryT* glossary = nullptr;  // the glossary the entry belongs to (none for requests)
    bool continueFlag = false;            // entry flag 0x10: resume the stacked rest when this ends
    std::string_view contextLine;         // DeletePreviousWord counts in it...
    std::size_t typedLength = 0;          // ...less the characters of the typed text it replaces
};

class ResolutionPass {
public:
    virtual ~ResolutionPass() = default;
    // Resolves the long form, appending the raw production to the collector and reporting each item.
    virtual void resolve(const ResolutionRequest& request, ProductionCollector& out) = 0;
};

// DeletePreviousWord with an exact count: the word before the typed text (after skipping spaces,
// tabs and non-breaking spaces back, the run of characters of one sort, word characters or not, up
// to white space) and the spaces after it, in characters. Nothing when that run reaches the start
// of the context line, where the line may not show the whole word.
std::optional<int> deletePreviousWordBackspaces(std::string_view contextLine, std::size_t typedLength);

}  // namespace tes::engine
