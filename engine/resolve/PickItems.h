#pragma once
// The items of a pick list, put into the station's lists when an expansion stops at a pick command:
// the entries of a pick (once, or offered again after each choice), the snippet offered again by
// SnippetLoop, the lines of a QuickPick, the entries of a pick-list glossary, files, folders, the
// active glossaries and the desktop's windows. Items built at run time are entries of their own,
// kept while the last few lists are built (the suggestion lists keep copies of earlier lists).
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resolve/ResolutionSources.h"
#include "engine/suggest/ExpansionListDef.h"
#include "engine/suggest/SuggestSources.h"
#include "glossary/GlossaryDef.h"
#include "production/KeyArgs.h"

namespace tes::engine {

class PickItems final : public PickListBuilder {
public:
    // snippetLoops: the entries SnippetLoop made (the resolution pass owns them).
    PickItems(ResolutionSources& glossaries, PickSources& sources, const glossaryT& snippetLoops);
    PickItems(const PickItems&) = delete;
    PickItems& operator=(const PickItems&) = delete;

    void build(const adviceInfoT& advice, rankedPairListT& wordList, rankedPairListT& phraseList) override;

    const glossaryT& pickLoopGlossary() const { return pickLoop_; }

private:
    struct Item {
        std::string shortForm, longForm, display, extra;
        pairT pair;
    };
    struct Target;

    const Item& makeItem(std::string longForm, std::string display, std::string extra = {});
    void addPick(std::string_view name, Target& target);
    void addPickLoop(std::string_view name, Target& target);
    void addSnippetLoop(std::string_view name, Target& target);
    void addQuickPick(std::string_view lines, Target& target);
    void addPickExpansion(std::string_view fileName, Target& words, Target& phrases);
    void addFiles(const keyArgsT& args, bool folders, Target& target);
    void addActiveGlossaries(const keyArgsT& args, Target& target);
    void addWindows(Target& target);

    ResolutionSources& glossaries_;
    PickSources& sources_;
    const glossaryT& snippetLoops_;
    glossaryT pickLoop_;
    static constexpr std::size_t kGenerationsKept = 4;
    std::deque<std::vector<std::unique_ptr<Item>>> generations_;  // the newest list's items last
};

// "$HOME", "${HOME}" and "%HOME%" replaced from the environment, and a leading "~" by the home folder.
std::string expandEnvironment(std::string_view path);

}  // namespace tes::engine
