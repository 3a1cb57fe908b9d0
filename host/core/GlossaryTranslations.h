#pragma once
// The glossaries of the running program as the Translate transformation looks them up: the named
// glossary file (relative to the user folder; opened for the look-up when it is not open) or the
// current glossary of the active list.
#include <string_view>

#include "glossary/pool/TesGlossaries.h"
#include "production/TranslationGlossaries.h"

namespace tes::host {

class GlossaryTranslations final : public TranslationGlossaries {
public:
    explicit GlossaryTranslations(tesGlossariesT& glossaries) : glossaries_(glossaries) {}
    translationLookupT lookUp(std::string_view fileName, std::string_view text) override;

private:
    tesGlossariesT& glossaries_;
};

}  // namespace tes::host
