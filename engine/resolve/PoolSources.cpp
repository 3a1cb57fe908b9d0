/*
 * Connects the glossary pool to the resolution and pick-list sources. Special glossaries come from
 * the pool's special set, variables are written into glossary files opened from the pool, and
 * pick-list glossaries are opened once and held in pickLists_ until releaseAll. Each pool.open is
 * matched by a release: setVariable releases at once, while pick lists are released by releaseAll
 * or the destructor. Failures come back as message strings, and reportFailure passes a message to
 * the report callback only when one is set.
 */
#include "engine/resolve/PoolSources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/FileList.h"
#include "base/Text.h"
#include "glossary/EntryType.h"
#include "settings/IniUtils.h"

namespace tes::engine {

namespace {

// The error_code overload makes a missing or unreadable path give false instead of throwing.
bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(toUtf8(path), ec);
}

}  // namespace

PoolSources::PoolSources(tesGlossariesT& glossaries, std::function<void(const std::string&)> report,
                         std::function<void(const glossaryT&)> beforeChange)
    : glossaries_(glossaries), report_(std::move(report)), beforeChange_(std::move(beforeChange)) {}

// Returns the held pick-list references to the pool even when releaseAll was never called.
PoolSources::~PoolSources() { releaseAll(); }

void PoolSources::releaseAll() {
    for (glossaryT* glossary : pickLists_) glossaries_.pool.release(glossary);
    pickLists_.clear();
}

std::optional<std::string> PoolSources::setVariable(std::string_view glossaryFile, std::string_view name,
                                                    std::string_view value) {
    GlossaryPool& pool = glossaries_.pool;
    // An empty file name targets the special variable glossary, which is taken from the special
    // set rather than opened, so it is not released here.
    if (glossaryFile.empty()) {
        glossaryT* special = glossaries_.special.variables();
        if (special == nullptr) return std::string("Technical error.");
        return changeVariable(*special, special->fileName, name, value);
    }
    const std::string path = resolveIniPath(glossaryFile, pool.settings().folders.userFolder);
    // The file must exist as a regular file before the pool is asked to open it.
    if (!fileExists(path)) return "Cannot find file: " + std::string(glossaryFile);
    glossaryT* glossary = pool.open(path);
    if (glossary == nullptr) return std::string("Technical error.");
    std::optional<std::string> result = changeVariable(*glossary, path, name, value);
    // Released whether or not the change succeeded, so the reference taken by pool.open never
    // stays held.
    pool.release(glossary);
    return result;
}

std::optional<std::string> PoolSources::changeVariable(glossaryT& glossary, const std::string& path,
                                                       std::string_view name, std::string_view value) {
    if (glossary.isReadOnly()) return "The glossary " + path + " is read-only and cannot be edited.";
    if (glossary.glossaryType() != glossaryTypeT::VARIABLE_GLOSSARY_TYPE)
        return "The submitted glossary is not a variable glossary.\n\nGlossary " + path + " is of type " +
               std::string(glossaryTypeName(glossary.glossaryType())) + ".";
    if (!isNormalShortForm(glossaryTypeT::VARIABLE_GLOSSARY_TYPE, name))
        return "Invalid variable name: " + std::string(name);

    // A negative own index is clamped to 0 before being used as the include index for finding,
    // deleting and adding.
    const std::int32_t own = std::max(glossary.ownIndex(), 0);
    int index = 0;
    // Deletes each entry of that name, one per pass, so the add below normally leaves a single
    // one; the break stops a failed delete from finding the same entry again without end.
    while (glossary.pairs.findShort(name, own, index)) {
        const pairT* old = glossary.pairs.at(index);
        if (!glossary.pairs.deletePair(old->shortView(), old->longView(), old->displayView(), own)) break;
    }
    glossary.pairs.addPair(true, name, value, {}, own);
    // The save result is kept while includers are notified and reloaded; a failed save is reported
    // only afterwards.
    const saveResultT saved = glossaries_.pool.save(glossary);
    // The glossaries that include this one take the change; their rows go before their entries do.
    if (beforeChange_) {
        // Each other pool glossary whose hierarchy contains this path gets beforeChange_ before
        // reloadIncluders replaces its entries.
        for (int i = 0; i < glossaries_.pool.count(); ++i) {
            const glossaryT* other = glossaries_.pool.at(i);
            if (other != nullptr && other != &glossary && other->hierarchy.contains(path)) beforeChange_(*other);
        }
    }
    glossaries_.pool.reloadIncluders(path);
    // A failed save with no message still returns an error text, never nullopt.
    if (!saved) return saved.error.empty() ? std::string("Technical error.") : saved.error;
    return std::nullopt;
}

const glossaryT* PoolSources::pickListGlossary(std::string_view fileName, std::string& error) {
    GlossaryPool& pool = glossaries_.pool;
    // Normalizing the path lets different spellings of one file match a glossary already held.
    const std::string path = normalizePath(resolveIniPath(fileName, pool.settings().folders.userFolder));
    // A held glossary is returned without another open, so each file keeps one pool reference.
    for (glossaryT* held : pickLists_)
        if (held->fileName == path) return held;
    if (!fileExists(path)) {
        error = "Cannot find file: " + std::string(fileName);
        return nullptr;
    }
    glossaryT* glossary = pool.open(path);
    if (glossary == nullptr) {
        error = "Cannot find file: " + std::string(fileName);
        return nullptr;
    }
    if (glossary->glossaryType() != glossaryTypeT::PICK_GLOSSARY_TYPE) {
        error = "The submitted glossary is not a pick glossary.\n\nGlossary " + path + " is of type " +
                std::string(glossaryTypeName(glossary->glossaryType())) + ".";
        // A glossary of the wrong type is released at once, so pickLists_ holds only pick
        // glossaries.
        pool.release(glossary);
        return nullptr;
    }
    pickLists_.push_back(glossary);
    return glossary;
}

std::vector<std::string> PoolSources::activeGlossaryFiles() const {
    std::vector<std::string> files;
    const activeGlossaryListT& active = glossaries_.active;
    for (int i = 0; i < active.count(); ++i) files.push_back(active.path(i));
    return files;
}

std::vector<std::string> PoolSources::specialGlossaryFiles() const {
    std::vector<std::string> files;
    // Follows specialOpenOrder; special glossaries for which get returns null are skipped.
    for (const specialGlossaryT special : specialOpenOrder) {
        // The substitution lists are no glossaries a variable would name.
        if (special == specialGlossaryT::Prefixes || special == specialGlossaryT::Endings) continue;
        if (const glossaryT* glossary = glossaries_.special.get(special)) files.push_back(glossary->fileName);
    }
    return files;
}

void PoolSources::reportFailure(const std::string& message) {
    if (report_) report_(message);
}

}  // namespace tes::engine
