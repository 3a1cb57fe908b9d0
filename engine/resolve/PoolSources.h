#pragma once
// The resolution pass's and the pick lists' sources in the running program: the glossary pool's
// special glossaries and active list, variables set in glossary files, pick-list glossaries kept open
// until shutdown.
#include <functional>
#include <string>
#include <vector>

#include "engine/resolve/ResolutionSources.h"
#include "glossary/pool/TesGlossaries.h"

namespace tes::engine {

class PoolSources final : public ResolutionSources, public PickSources {
public:
    // report: shows a pick builder's failure. beforeChange: a glossary's entries are about to be
    // replaced (rows and references to them must go first).
    PoolSources(tesGlossariesT& glossaries, std::function<void(const std::string&)> report,
                std::function<void(const glossaryT&)> beforeChange = {});
    ~PoolSources() override;
    PoolSources(const PoolSources&) = delete;
    PoolSources& operator=(const PoolSources&) = delete;

    const glossaryT* snippets() const override { return glossaries_.special.snippets(); }
    const glossaryT* variables() const override { return glossaries_.special.variables(); }
    const glossaryT* picks() const override { return glossaries_.special.picks(); }
    std::optional<std::string> setVariable(std::string_view glossaryFile, std::string_view name,
                                           std::string_view value) override;

    const glossaryT* pickListGlossary(std::string_view fileName, std::string& error) override;
    std::vector<std::string> activeGlossaryFiles() const override;
    std::vector<std::string> specialGlossaryFiles() const override;
    void reportFailure(const std::string& message) override;
    std::vector<pickWindowT> windows() const override { return windows_ ? windows_() : std::vector<pickWindowT>{}; }
    // Where the desktop's windows come from (none until set).
    void setWindowSource(std::function<std::vector<pickWindowT>()> source) { windows_ = std::move(source); }

    // The pick-list glossaries go back to the pool (before the pool stops).
    void releaseAll();

private:
    std::optional<std::string> changeVariable(glossaryT& glossary, const std::string& path, std::string_view name,
                                              std::string_view value);

    tesGlossariesT& glossaries_;
    std::function<void(const std::string&)> report_;
    std::function<void(const glossaryT&)> beforeChange_;
    std::vector<glossaryT*> pickLists_;  // one reference each
    std::function<std::vector<pickWindowT>()> windows_;
};

}  // namespace tes::engine
