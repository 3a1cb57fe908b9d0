#pragma once
// The resolution pass the expander falls back on when none is plugged in (the engine on its own, its
// tests); the running program plugs in engine/resolve's LongFormResolution. The long form passes
// through unchanged, except that directives only set their facts, layout line breaks are dropped,
// DeletePreviousWord becomes its backspaces, and Stop, Resume and CancelResume work on the resume
// stack.
#include "production/KeyParse.h"
#include "engine/expand/Resolution.h"
#include "engine/expand/ResumeStack.h"

namespace tes::engine {

class PassThroughResolution final : public ResolutionPass {
public:
    void resolve(const ResolutionRequest& request, ProductionCollector& out) override;

    ResumeStack& resumeStack() { return stack_; }

private:
    // Resolves one text; boundary: the text continues other text (a resumed rest).
    void resolveText(std::string_view text, bool boundary, const glossaryT* glossary, bool continueFlag,
                     const ResolutionRequest& request, ProductionCollector& out);
    // Pops the most recent rest and resolves it in place.
    void resumeTop(const ResolutionRequest& request, ProductionCollector& out);

    ResumeStack stack_;
};

}  // namespace tes::engine
