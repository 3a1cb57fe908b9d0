/*
 * Turns a long form into the production a collector receives, one token at a time. resolve resets
 * the date register, refuses a snippet cycle up front, then hands the text to resolveText.
 * resolveText walks a private copy of the text with a parser and sends each token to resolveToken,
 * together with a Level that bundles that parser, the glossary, the continue flag, the request and
 * the current variable lookup. Stop, picks and forms save the unread rest, with its date register,
 * on the resume stack and return Paused, which unwinds every nested level. resumeTop pops a rest
 * and resolves it the same way. Snippets recurse through resolveText, counted by snippetDepth_.
 * Held private variables survive a pause and are cleared when the expansion ends any other way.
 */
#include "engine/resolve/LongFormResolution.h"

#include "base/Xml.h"
#include "engine/resolve/SnippetCircularity.h"
#include "engine/resolve/ValueText.h"
#include "glossary/EntryType.h"
#include "production/KeyParse.h"

namespace tes::engine {

namespace {

// Directive tokens are only reported to the collector as met; they add nothing to the output.
bool isDirective(std::uint8_t kind) {
    return kind == COMPLETE_LAST_WORD_KEY || kind == DECLARE_TYPING_CONTEXT_UNCHANGED_KEY ||
           kind == NO_SPACING_KEY || kind == RESET_TYPING_CONTEXT_KEY;
}

// For these kinds the content is resolved as text, and the collector also records the typed value
// of the references.
bool isTextCommand(std::uint8_t kind) {
    return kind == STRING_KEY || kind == PASTE_TEXT_KEY || kind == PLAY_TEXT_KEY || kind == POST_TEXT_KEY;
}

// The token as it stands with its content replaced.
std::string withContent(const keySequenceT& token, std::string_view content) {
    const std::string_view source = token.source;
    // Keeps the source from tokenStart up to contentStart, then the new content, then the source
    // from the old content's end to tokenEnd. For example, with tokenStart 0, contentStart 8,
    // contentLength 3 and tokenEnd 12, the first 8 characters and the last 1 frame the new
    // content.
    std::string out(source.substr(token.tokenStart, token.contentStart - token.tokenStart));
    out += content;
    const std::size_t contentEnd = token.contentStart + token.contentLength;
    out += source.substr(contentEnd, token.tokenEnd - contentEnd);
    return out;
}

}  // namespace

// One level of resolving: a long form, a snippet's long form or a resumed rest.
struct LongFormResolution::Level {
    parserT& parser;
    const glossaryT* glossary;
    bool continueFlag;
    const ResolutionRequest& request;
    // Built by variables() when the level starts. If no value was held at that moment, it reads
    // the variable glossary only until SetVariable rebuilds it.
    VariableLookup lookup;

    // True while unread text follows the current token. It decides whether a pause pushes a rest
    // and whether a form resumes on OK.
    bool restFollows() const { return !parser.rest().empty(); }
};

LongFormResolution::LongFormResolution(ResolutionSources& sources, dates::DateTimeTokens& dates)
    : sources_(sources), dates_(dates) {
    // Entries made by loopEntryFor are kept here under the snippet glossary type.
    snippetLoop_.setType(glossaryTypeT::SNIPPET_GLOSSARY_TYPE);
}

void LongFormResolution::resolve(const ResolutionRequest& request, ProductionCollector& out) {
    // Each expansion starts with an unset date register; a resumed rest restores its own register
    // in resumeTop.
    dates_.resetRegister();
    // A cycle of snippets (a glossary edited by hand) is refused before anything is typed.
    if (const auto cycle = findSnippetCycle(sources_.snippets(), request.longForm)) {
        abort(cycle->message, out);
        // The expansion ends here, so nothing held may carry over to the next one.
        privateVariables_.clear();
        return;
    }
    // A fresh long form is parsed without the boundary flag; the request's continue flag decides
    // whether waiting rests run once its text ends.
    const Outcome outcome = resolveText(request.longForm, false, request.glossary, request.continueFlag, request, out);
    // Held values last while the expansion waits for another form or pick, and end with it.
    if (outcome != Outcome::Paused) privateVariables_.clear();
}

void LongFormResolution::holdPrivateVariable(std::string_view name, std::string value) {
    // Keyed by the normalized name, so any spelling that normalizes the same way finds this value.
    privateVariables_[normalizeShortForm(glossaryTypeT::VARIABLE_GLOSSARY_TYPE, name)] = std::move(value);
}

VariableLookup LongFormResolution::variables() const {
    VariableLookup stored = variableLookup(sources_.variables());
    // With nothing held, the glossary lookup is used unchanged.
    if (privateVariables_.empty()) return stored;
    // Captures this and reads privateVariables_ on every call, so it sees later changes and must
    // not outlive the pass.
    return [this, stored = std::move(stored)](std::string_view name) -> std::optional<std::string> {
        const auto held = privateVariables_.find(normalizeShortForm(glossaryTypeT::VARIABLE_GLOSSARY_TYPE, name));
        if (held != privateVariables_.end()) return held->second;
        return stored(name);
    };
}

LongFormResolution::Outcome LongFormResolution::resumeTop(const ResolutionRequest& request, ProductionCollector& out) {
    std::optional<ResumeRest> rest = stack_.pop();
    // An empty stack means nothing is waiting; the expansion just ends.
    if (!rest) return Outcome::Completed;
    // The rest goes on with the moment its expansion fixed.
    dates_.restoreRegister(rest->dateRegister);
    // A rest is parsed with the boundary flag set and keeps the glossary and continue flag saved
    // with it.
    return resolveText(rest->text, true, rest->glossary, rest->continueFlag, request, out);
}

LongFormResolution::Outcome LongFormResolution::resolveText(std::string_view text, bool boundary,
                                                            const glossaryT* glossary, bool continueFlag,
                                                            const ResolutionRequest& request,
                                                            ProductionCollector& out) {
    // The parser holds its own copy: a SetVariable or a snippet never changes the text being walked.
    parserT parser;
    parser.setText(std::string(text), boundary);
    Level level{parser, glossary, continueFlag, request, variables()};
    while (const auto token = parser.next()) {
        const Outcome outcome = resolveToken(*token, level, out);
        // LevelEnded means a snippet already took over the rest of this text through the stack, so
        // walking stops and the caller sees Completed.
        if (outcome == Outcome::LevelEnded) return Outcome::Completed;
        // Paused and Aborted pass up unchanged, so every enclosing level stops as well.
        if (outcome != Outcome::Completed) return outcome;
    }
    // A continuing level runs the next waiting rest when its own text is used up, so a chain of
    // rests runs one after another.
    if (continueFlag) return resumeTop(request, out);
    return Outcome::Completed;
}

LongFormResolution::Outcome LongFormResolution::resolveToken(const keySequenceT& token, Level& level,
                                                             ProductionCollector& out) {
    const std::uint8_t kind = token.kind();
    // Saves the unread text with this level's glossary, flag and current date register. When the
    // pausing token is the last one, nothing is pushed.
    auto pushRest = [&] {
        if (level.restFollows())
            stack_.push({std::string(level.parser.rest()), level.glossary, level.continueFlag, dates_.registerValue()});
    };
    if (kind == LINE_BREAK_KEY || kind == WRAP_KEY) return Outcome::Completed;  // layout, not output
    if (isDirective(kind)) {
        out.itemMet(token);
        return Outcome::Completed;
    }
    switch (kind) {
        case TEXT_KEY:
            appendText(token, level, out);
            return Outcome::Completed;
        case DATE_TIME_KEY:
            appendDate(token, level, out);
            return Outcome::Completed;
        case DELETE_PREVIOUS_WORD_KEY:
            appendDeletePreviousWord(token, level.request, out);
            return Outcome::Completed;
        case SET_VARIABLE_KEY: {
            const keyArgsT args = token.arguments();
            // Every argument has its references resolved with the level's current lookup before it
            // is used.
            auto value = [&](std::string_view name) { return resolveVariableReferences(args.getText(name), level.lookup); };
            out.itemMet(token);
            const std::string name = value("variableName");
            // A failing set ends the whole production with the source's message.
            if (auto error = sources_.setVariable(value("variableGlossary"), name, value("variableValue")))
                return abort(*error, out);
            // Later references see the new value.
            privateVariables_.erase(normalizeShortForm(glossaryTypeT::VARIABLE_GLOSSARY_TYPE, name));
            // The held value was erased just before this, so the rebuilt lookup gives the value
            // just stored in the glossary, not the held one.
            level.lookup = variables();
            return Outcome::Completed;
        }
        case SNIPPET_KEY:
            return insertSnippet(token, level, out);
        case STOP_KEY:
            out.itemMet(token);
            pushRest();
            return Outcome::Paused;
        case RESUME_KEY: {
            out.itemMet(token);
            const Outcome outcome = resumeTop(level.request, out);
            // Only an abort passes through directly. Otherwise a pause at the collector's last
            // item stops this level, and anything else goes on with the tokens after Resume.
            if (outcome == Outcome::Aborted) return outcome;
            return out.pausedAtLastItem() ? Outcome::Paused : Outcome::Completed;
        }
        case CANCEL_RESUME_KEY:
            out.itemMet(token);
            // Every waiting rest is discarded; a later Resume finds an empty stack.
            stack_.clear();
            return Outcome::Completed;
        case TESSARY_FORM_KEY: {
            // The definition is XML: values put into it are escaped for XML.
            const std::string definition =
                resolveVariableReferences(token.content(), [&level](std::string_view name) -> std::optional<std::string> {
                    if (auto v = level.lookup(name)) return xmlEscape(*v);
                    return std::nullopt;
                });
            keyArgsT args;
            args.setText("xml", definition);
            // The form is told whether text waits after it, which matches whether pushRest below
            // saves a rest.
            args.setBool("resumeUponOK", level.restFollows());
            out.itemMet(token);
            out.append(writeCommand("TessaryForm", args.writePretty()));
            pushRest();
            return Outcome::Paused;
        }
        case PICK_KEY: {
            const std::uint8_t sub = token.subKind();
            // A QuickPick's lines are resolved as text; other picks resolve their content as
            // command arguments.
            std::string argument = sub == subkind::QuickPick ? resolveInText(token.content(), level.lookup)
                                                             : resolveInContent(token.content(), level.lookup);
            // The glossary goes along only for QuickPick. The last field says whether a chosen
            // item should continue: it is true when this level continues or a rest is being saved.
            out.pickMet(token, {sub, std::move(argument), token.tokenStart,
                                sub == subkind::QuickPick ? level.glossary : nullptr,
                                level.continueFlag || level.restFollows()});
            out.append(writeCommand("RefreshClient"));
            pushRest();
            return Outcome::Paused;
        }
        default:
            break;
    }
    // Every other token as it stands, the references of its content resolved.
    if (token.keyClass() == KeyClass::Meta && token.first().takesContent) {
        // Text commands record the plainly resolved content as their typed value; other commands
        // record an empty string.
        const bool text = isTextCommand(kind);
        const std::string content =
            text ? resolveInText(token.content(), level.lookup) : resolveInContent(token.content(), level.lookup);
        out.itemMet(token, text ? resolveVariableReferences(token.content(), level.lookup) : std::string());
        out.append(withContent(token, content));
    } else {
        // Tokens that are not content-taking meta commands are copied exactly as written.
        out.itemMet(token);
        out.append(token.sourceText());
    }
    return Outcome::Completed;
}

void LongFormResolution::appendText(const keySequenceT& token, const Level& level, ProductionCollector& out) {
    // Two forms of the same content: the plain resolution is recorded as the typed value, and the
    // text form is what gets written out.
    const std::string typed = resolveVariableReferences(token.content(), level.lookup);
    std::string text = resolveInText(token.content(), level.lookup);
    const bool first = out.producedNothing();
    out.itemMet(token, typed);
    if (!first) {
        // Text after earlier output is always wrapped in a String command.
        out.append(writeCommand("String", text));
        return;
    }
    // First in the production: as it stands, its trailing line feeds as a String command.
    std::size_t feeds = 0;
    while (feeds < text.size() && text[text.size() - 1 - feeds] == '\n') ++feeds;
    text.resize(text.size() - feeds);
    out.append(text);
    if (feeds > 0) out.append(writeCommand("String", std::string(feeds, '\n')));
}

void LongFormResolution::appendDate(const keySequenceT& token, const Level& level, ProductionCollector& out) {
    std::optional<std::string> content;
    // Only tokens that take content pass any; the others evaluate with no content.
    if (token.first().takesContent) content = resolveVariableReferences(token.content(), level.lookup);
    const std::optional<std::string> text = dates_.evaluate(token.subKind(), content);
    out.itemMet(token, text.value_or(std::string()));
    // A failed or empty evaluation is still recorded as met, with empty text, but writes nothing.
    if (text && !text->empty()) out.append(writeCommand("String", asPlainText(*text)));
}

void LongFormResolution::appendDeletePreviousWord(const keySequenceT& token, const ResolutionRequest& request,
                                                  ProductionCollector& out) {
    // A backspace count is tried only when nothing was produced yet, from the context line and the
    // typed length. Later, or without a count, the key combination below is used.
    const auto count =
        out.producedNothing() ? deletePreviousWordBackspaces(request.contextLine, request.typedLength) : std::nullopt;
    out.itemMet(token);
    if (count) {
        // A count of zero writes nothing.
        if (*count > 0) out.append(writeKey("Backspace", *count));
    } else {
        // Ctrl+Shift+Left selects the previous word, and Backspace removes it.
        out.append(writeCombination({.ctrl = true, .shift = true}, "Left") + writeKey("Backspace"));
    }
}

LongFormResolution::Outcome LongFormResolution::insertSnippet(const keySequenceT& token, Level& level,
                                                              ProductionCollector& out) {
    // The snippet name is trimmed after its references are resolved.
    const std::string name(trimmed(resolveVariableReferences(token.content(), level.lookup)));
    const glossaryT* snippets = sources_.snippets();
    const pairT* snippet = findByShortForm(snippets, name);
    if (snippet == nullptr) return abort("Cannot find snippet name: " + name, out);
    if (snippetDepth_ >= kMaxSnippetDepth) {
        // At the depth limit, the cycle check supplies a detailed message when it finds one;
        // otherwise the message names just this snippet.
        const auto cycle = checkSnippetCircularity(snippets, name, snippet->longView());
        return abort(cycle ? cycle->message : "The following snippets circularity was detected:\n\n" + name, out);
    }
    out.itemMet(token);

    // The rest is saved before descending, so the end of the snippet resumes it. The same flag is
    // the continue flag of the snippet's level.
    const bool pushed = level.restFollows();
    if (pushed)
        stack_.push({std::string(level.parser.rest()), level.glossary, level.continueFlag, dates_.registerValue()});
    const std::string longForm =
        token.subKind() == subkind::SnippetLoop ? loopEntryFor(*snippet, name) : std::string(snippet->longView());
    // The depth is balanced around the recursion on every outcome.
    ++snippetDepth_;
    const Outcome outcome = resolveText(longForm, false, snippets, pushed, level.request, out);
    --snippetDepth_;
    // Pauses and aborts pass up; resolveText never returns LevelEnded.
    if (outcome != Outcome::Completed) return outcome;
    // With a rest pushed, the snippet's end resumed it, and that rest resumes what lies below when
    // its own flag says so: resuming here as well would continue a rest twice.
    if (!pushed && level.continueFlag && !out.pausedAtLastItem()) {
        const Outcome resumed = resumeTop(level.request, out);
        if (resumed != Outcome::Completed) return resumed;
    }
    // Tells the enclosing resolveText to stop walking its text, because any rest of it was handed
    // over.
    return Outcome::LevelEnded;
}

std::string LongFormResolution::loopEntryFor(const pairT& snippet, std::string_view name) {
    int index = 0;
    // Removes every earlier loop entry for this name, so exactly one remains. A failed delete
    // stops the loop, which would otherwise find the same entry forever.
    while (snippetLoop_.pairs.findShort(name, anyIncludeIndex, index)) {
        const pairT* old = snippetLoop_.pairs.at(index);
        if (!snippetLoop_.pairs.deletePair(old->shortView(), old->longView(), old->displayView(), old->includeIndex()))
            break;
    }
    // Choosing the entry types the snippet again and then offers PickSnippetLoop for the same
    // name, which lists this entry once more.
    const std::string longForm = writeCommand("Snippet", name) + writeCommand("PickSnippetLoop", name);
    // A missing display text counts as empty before " [AGAIN]" is appended.
    const std::string display = std::string(snippet.displayText() ? snippet.displayText() : "") + " [AGAIN]";
    snippetLoop_.pairs.addPair(true, name, longForm, display, 0);
    return longForm;
}

LongFormResolution::Outcome LongFormResolution::abort(std::string_view message, ProductionCollector& out) {
    const std::string command = writeCommand("AbortExpansion", asPlainText(message));
    // If the built command parses back into a token, it is recorded as met. It is appended either
    // way, and Aborted is passed up by every caller.
    if (const auto token = parseKeyToken(command, 0)) out.itemMet(*token);
    out.append(command);
    return Outcome::Aborted;
}

}  // namespace tes::engine
