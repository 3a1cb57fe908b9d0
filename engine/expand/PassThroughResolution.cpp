/*
 * Walks a long form token by token and reports each token to the collector; most commands are
 * copied into the output unchanged. Stop and Pick push the unread rest onto the resume stack and
 * end the walk, and Resume pops the latest rest and resolves it in place. A text walked with its
 * continue flag set resumes the stack top after its last token.
 */
#include "engine/expand/PassThroughResolution.h"

namespace tes::engine {

namespace {

// Directives only set facts in the collector and add nothing to the output text.
bool isDirective(std::uint8_t kind) {
    return kind == COMPLETE_LAST_WORD_KEY || kind == DECLARE_TYPING_CONTEXT_UNCHANGED_KEY ||
           kind == NO_SPACING_KEY || kind == RESET_TYPING_CONTEXT_KEY;
}

// Text items pass their content to the collector, which tracks the last produced character and the
// line from it.
bool isTextItem(std::uint8_t kind) {
    return kind == TEXT_KEY || kind == STRING_KEY || kind == PASTE_TEXT_KEY || kind == PLAY_TEXT_KEY ||
           kind == POST_TEXT_KEY;
}

}  // namespace

void PassThroughResolution::resolve(const ResolutionRequest& request, ProductionCollector& out) {
    resolveText(request.longForm, false, request.glossary, request.continueFlag, request, out);
}

void PassThroughResolution::resumeTop(const ResolutionRequest& request, ProductionCollector& out) {
    std::optional<ResumeRest> rest = stack_.pop();
    if (!rest) return;
    resolveText(rest->text, true, rest->glossary, rest->continueFlag, request, out);
}

void PassThroughResolution::resolveText(std::string_view text, bool boundary, const glossaryT* glossary,
                                        bool continueFlag, const ResolutionRequest& request,
                                        ProductionCollector& out) {
    parserT parser;
    parser.setText(std::string(text), boundary);
    // The rest keeps the glossary and continue flag of the text it came from, so resuming it
    // behaves as the unbroken text would.
    auto pushRest = [&] {
        if (const std::string_view rest = parser.rest(); !rest.empty())
            stack_.push({std::string(rest), glossary, continueFlag});
    };
    while (const auto token = parser.next()) {
        const std::uint8_t kind = token->kind();
        if (kind == LINE_BREAK_KEY || kind == WRAP_KEY) continue;  // layout between commands, not output
        if (isDirective(kind)) {
            out.itemMet(*token);
            continue;
        }
        switch (kind) {
            case STOP_KEY:
                out.itemMet(*token);
                pushRest();
                return;
            case RESUME_KEY:
                out.itemMet(*token);
                resumeTop(request, out);
                // A resumed rest that itself ended at a form, pick or stop ends this walk too.
                if (out.pausedAtLastItem()) return;
                continue;
            case CANCEL_RESUME_KEY:
                out.itemMet(*token);
                stack_.clear();
                continue;
            case PICK_KEY:
                // The pick continues afterwards when text follows it or the continue flag is set;
                // only a QuickPick carries the glossary.
                out.pickMet(*token, {token->subKind(), std::string(token->content()), token->tokenStart,
                                     token->subKind() == subkind::QuickPick ? glossary : nullptr,
                                     continueFlag || !parser.rest().empty()});
                out.append(token->sourceText());
                pushRest();
                return;
            case DELETE_PREVIOUS_WORD_KEY: {
                // Backspaces are counted from the context line only while nothing has been
                // produced yet. Otherwise, or when counting fails, a Ctrl+Shift+Left selection and
                // one Backspace delete the word in the client.
                const auto count =
                    out.producedNothing() ? deletePreviousWordBackspaces(request.contextLine, request.typedLength)
                                          : std::nullopt;
                out.itemMet(*token);
                if (count) {
                    if (*count > 0) out.append(writeKey("Backspace", *count));
                } else {
                    out.append(writeCombination({.ctrl = true, .shift = true}, "Left") + writeKey("Backspace"));
                }
                continue;
            }
            default:
                out.itemMet(*token, isTextItem(kind) ? token->content() : std::string_view());
                out.append(token->sourceText());
                continue;
        }
    }
    if (continueFlag) resumeTop(request, out);
}

}  // namespace tes::engine
