#pragma once
// The resolution pass the running program uses: a long form becomes the raw production the producer
// plays. Variable references are replaced (their values stay text), snippets are inserted in place,
// SetVariable sets its variable at once, date and time tokens become their text, Stop, picks and
// forms end the expansion with the rest waiting on the resume stack, Resume continues it, and a
// command that fails ends the production with AbortExpansion.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/expand/Resolution.h"
#include "engine/expand/ResumeStack.h"
#include "engine/resolve/ResolutionSources.h"
#include "glossary/GlossaryDef.h"
#include "production/dates/DateTimeTokens.h"

namespace tes {
class parserT;
}

namespace tes::engine {

class LongFormResolution final : public ResolutionPass {
public:
    // Snippets inside snippets (and the rests they resume) nest this deep at the most: a glossary
    // edited by hand may hold a cycle, which would otherwise never end.
    static constexpr int kMaxSnippetDepth = 256;

    // The sources and the date tokens must outlive the pass.
    LongFormResolution(ResolutionSources& sources, dates::DateTimeTokens& dates);
    LongFormResolution(const LongFormResolution&) = delete;
    LongFormResolution& operator=(const LongFormResolution&) = delete;

    // An expansion starts: the date-time register is unset, then the long form is resolved.
    void resolve(const ResolutionRequest& request, ProductionCollector& out) override;

    ResumeStack& resumeStack() { return stack_; }
    // A value references see before the variable glossary's until the expansion that goes on ends
    // (a form's password: never stored in a glossary). A SetVariable of that name ends it sooner.
    void holdPrivateVariable(std::string_view name, std::string value);
    // The entries SnippetLoop made, one per snippet name (offered again by PickSnippetLoop).
    const glossaryT& snippetLoopGlossary() const { return snippetLoop_; }

private:
    // LevelEnded: a snippet ended this level normally (what followed it was resumed already).
    enum class Outcome { Completed, LevelEnded, Paused, Aborted };
    struct Level;

    Outcome resolveText(std::string_view text, bool boundary, const glossaryT* glossary, bool continueFlag,
                        const ResolutionRequest& request, ProductionCollector& out);
    Outcome resolveToken(const keySequenceT& token, Level& level, ProductionCollector& out);
    Outcome insertSnippet(const keySequenceT& token, Level& level, ProductionCollector& out);
    Outcome resumeTop(const ResolutionRequest& request, ProductionCollector& out);
    Outcome abort(std::string_view message, ProductionCollector& out);
    void appendText(const keySequenceT& token, const Level& level, ProductionCollector& out);
    void appendDate(const keySequenceT& token, const Level& level, ProductionCollector& out);
    void appendDeletePreviousWord(const keySequenceT& token, const ResolutionRequest& request,
                                  ProductionCollector& out);
    std::string loopEntryFor(const pairT& snippet, std::string_view name);
    // The held values first, then the variable glossary.
    VariableLookup variables() const;

    ResolutionSources& sources_;
    dates::DateTimeTokens& dates_;
    ResumeStack stack_;
    glossaryT snippetLoop_;
    int snippetDepth_ = 0;
    std::map<std::string, std::string, std::less<>> privateVariables_;  // by normalized name
};

}  // namespace tes::engine
