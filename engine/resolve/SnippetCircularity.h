#pragma once
// The check the entry editor runs before a snippet is saved: a snippet that inserts itself, directly
// or through others, would never end. Saved snippets are therefore free of cycles.
#include <optional>
#include <string>
#include <string_view>

namespace tes {
class glossaryT;
}

namespace tes::engine {

struct circularityErrorT {
    std::string title;    // "Invalid Snippet"
    std::string message;  // the chain of names, ending with the repeated one
};

// The snippet's long form (as it is about to be saved) checked against the snippets of the glossary.
std::optional<circularityErrorT> checkSnippetCircularity(const glossaryT* snippets, std::string_view name,
                                                         std::string_view longForm);

// The same check for a long form about to be resolved (any entry's): a cycle among the snippets it
// inserts (a glossary edited by hand) is found before anything is produced. The chain starts with
// the first snippet of the cycle's path.
std::optional<circularityErrorT> findSnippetCycle(const glossaryT* snippets, std::string_view longForm);

}  // namespace tes::engine
