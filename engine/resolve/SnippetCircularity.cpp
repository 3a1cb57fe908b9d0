/*
 * Finds snippet cycles with a depth-first walk. scan parses a long form, follows each Snippet
 * command into that snippet's long form, and keeps the path of names in chain. A name already on
 * the chain ends the walk with Cycle and is appended once more. A Pick or Stop ends it with Ended,
 * because what follows is not produced. checkSnippetCircularity seeds the chain with the snippet
 * being saved; findSnippetCycle starts empty and cuts the chain down to the cycle.
 */
#include "engine/resolve/SnippetCircularity.h"

#include <algorithm>
#include <vector>

#include "engine/resolve/ValueText.h"
#include "glossary/GlossaryDef.h"
#include "production/KeyParse.h"

namespace tes::engine {

namespace {

// Clean: scanned to the end with no repeat. Ended: stopped at a pick or Stop. Cycle: the chain
// ends with the repeated name.
enum class Scan { Clean, Ended, Cycle };

// Depth is bounded by the number of snippets: a name is never in the chain twice.
Scan scan(const glossaryT* snippets, std::string_view longForm, std::vector<std::string>& chain) {
    parserT parser;
    parser.setText(std::string(longForm));
    while (const auto token = parser.next()) {
        const std::uint8_t kind = token->kind();
        // What follows a pick or a Stop is not produced by this expansion.
        if (kind == PICK_KEY || kind == STOP_KEY) return Scan::Ended;
        if (kind != SNIPPET_KEY) continue;
        const std::string name(trimmed(token->content()));
        for (const std::string& held : chain) {
            if (held == name) {
                chain.push_back(name);
                return Scan::Cycle;
            }
        }
        const pairT* snippet = findByShortForm(snippets, name);
        // An unknown name adds nothing to the chain, and the scan goes on.
        if (snippet == nullptr) continue;
        chain.push_back(name);
        const Scan inner = scan(snippets, snippet->longView(), chain);
        // Ended also propagates: a Stop inside a nested snippet ends the outer long form too.
        if (inner != Scan::Clean) return inner;
        // Popping keeps siblings from seeing this name, so one snippet inserted twice in a row is
        // no cycle.
        chain.pop_back();
    }
    return Scan::Clean;
}

}  // namespace

namespace {

circularityErrorT errorOf(const std::vector<std::string>& chain) {
    std::string message = "The following snippets circularity was detected:\n";
    for (const std::string& link : chain) message += "\n" + link;
    return circularityErrorT{"Invalid Snippet", std::move(message)};
}

}  // namespace

std::optional<circularityErrorT> checkSnippetCircularity(const glossaryT* snippets, std::string_view name,
                                                         std::string_view longForm) {
    // Example: s1 → s2 → s3 → s1 gives the chain s1, s2, s3, s1.
    std::vector<std::string> chain{std::string(name)};
    if (scan(snippets, longForm, chain) != Scan::Cycle) return std::nullopt;
    return errorOf(chain);
}

std::optional<circularityErrorT> findSnippetCycle(const glossaryT* snippets, std::string_view longForm) {
    // A long form without '{' holds no Snippet command, so parsing is skipped.
    if (snippets == nullptr || longForm.find('{') == std::string_view::npos) return std::nullopt;
    std::vector<std::string> chain;
    if (scan(snippets, longForm, chain) != Scan::Cycle) return std::nullopt;
    // The chain from the snippet that is met again.
    const auto first = std::find(chain.begin(), chain.end(), chain.back());
    return errorOf(std::vector<std::string>(first, chain.end()));
}

}  // namespace tes::engine
