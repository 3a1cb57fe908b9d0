#pragma once
// The special glossaries: fixed files of the user folder, each held open by one reference of the
// pool while its file exists (null otherwise; every user tests for null). They serve the hotkeys,
// picks, snippets, typos, variables, singles and the short-form rules, and the shields and prime
// glossaries merged into other glossaries. Their types are not checked when they are opened.
#include <array>

#include "glossary/pool/GlossaryPool.h"
#include "glossary/pool/TesGloNames.h"

namespace tes {

class specialGlossariesT {
public:
    explicit specialGlossariesT(GlossaryPool& pool) : pool_(pool) {}
    specialGlossariesT(const specialGlossariesT&) = delete;
    specialGlossariesT& operator=(const specialGlossariesT&) = delete;
    ~specialGlossariesT() { closeAll(); }

    // For each special glossary in the open order: releases the old reference, then opens the file
    // through the pool when it exists.
    void openAll();
    // Releases every reference (the singles glossary before the singles shields).
    void closeAll();
    // The same as opening, for one (after it was edited or a related option changed).
    glossaryT* reopen(specialGlossaryT special);

    std::string path(specialGlossaryT special) const;
    glossaryT* get(specialGlossaryT special) const { return glossaries_[index(special)]; }

    glossaryT* hotkeys() const { return get(specialGlossaryT::Hotkeys); }
    glossaryT* picks() const { return get(specialGlossaryT::Picks); }
    glossaryT* prime() const { return get(specialGlossaryT::Prime); }
    glossaryT* shields() const { return get(specialGlossaryT::Shields); }
    glossaryT* singles() const { return get(specialGlossaryT::Singles); }
    glossaryT* singlesShields() const { return get(specialGlossaryT::SinglesShields); }
    glossaryT* snippets() const { return get(specialGlossaryT::Snippets); }
    glossaryT* typos() const { return get(specialGlossaryT::Typos); }
    glossaryT* variables() const { return get(specialGlossaryT::Variables); }
    glossaryT* prefixes() const { return get(specialGlossaryT::Prefixes); }
    glossaryT* endings() const { return get(specialGlossaryT::Endings); }

private:
    static std::size_t index(specialGlossaryT special) { return static_cast<std::size_t>(special); }

    GlossaryPool& pool_;
    std::array<glossaryT*, specialGlossaryCount> glossaries_{};
};

}  // namespace tes
