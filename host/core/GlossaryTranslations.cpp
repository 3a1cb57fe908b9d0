/*
 * Finds the long form for a text's short form in a glossary. An empty file name uses the active
 * list's current glossary. Otherwise the name is resolved against the user folder, and the pool's
 * already open glossary is used, or the file is opened for this look-up alone. A default result
 * means nothing was found or no glossary could be used. MissingFile is returned only when the path
 * resolves empty or the file does not exist.
 */
#include "host/core/GlossaryTranslations.h"

#include <memory>

#include "glossary/EntryType.h"
#include "glossary/FileIO.h"
#include "settings/IniUtils.h"
#include "settings/TesConfig.h"

namespace tes::host {
namespace {

translationLookupT lookUpIn(const glossaryT& glossary, std::string_view text) {
    const std::string shortForm = normalizeShortForm(glossary.glossaryType(), text);
    int index = 0;
    // An empty normalized short form is reported as not found without a search; a found index
    // selects the pair in items().
    if (shortForm.empty() || !glossary.pairs.findShort(shortForm, anyIncludeIndex, index)) return {};
    return {translationLookupT::Outcome::Found, std::string(glossary.pairs.items()[static_cast<std::size_t>(index)]->longView())};
}

}  // namespace

translationLookupT GlossaryTranslations::lookUp(std::string_view fileName, std::string_view text) {
    if (fileName.empty()) {
        const glossaryT* current = glossaries_.active.currentGlossary();
        return current ? lookUpIn(*current, text) : translationLookupT{};
    }
    const std::string path = resolveIniPath(fileName, userFolder());
    if (path.empty() || !fileExists(path)) return {translationLookupT::Outcome::MissingFile, {}};
    if (const glossaryT* open = glossaries_.pool.find(path)) return lookUpIn(*open, text);
    // Opened for this look-up only.
    GlossaryPool& pool = glossaries_.pool;
    const auto release = [&pool](glossaryT* glossary) { pool.release(glossary); };
    // The unique_ptr with pool.release as its deleter hands the glossary back to the pool on every
    // return path; if open fails it holds null, the deleter is not run and the default result is
    // returned.
    const std::unique_ptr<glossaryT, decltype(release)> opened(pool.open(path), release);
    return opened ? lookUpIn(*opened, text) : translationLookupT{};
}

}  // namespace tes::host
