/*
 * Bulk changes to glossary files: copying, transferring or deleting marked entries, merging
 * several files into the viewed one, creating an empty glossary, replacing an include list,
 * trimming and reordering a run of entries, and recomputing short forms. Entry-level checks,
 * propagation into open includers and the backup-then-write step are all left to GlossaryMaint,
 * and heldGlossariesT keeps each pool glossary open until the operation returns. Every routine
 * checks writability before it changes anything in memory. It then writes through saveWithBackup
 * and tells the host which glossaries changed.
 */
#include "glossary/maint/MassMaint.h"

#include <algorithm>
#include <map>

#include "base/Xml.h"
#include "glossary/FileIO.h"
#include "glossary/GlossaryBackup.h"
#include "glossary/GlossaryIO.h"
#include "glossary/GlossaryParse_xglo.h"

namespace tes {
namespace {

// Caption shared by every refusal that mergeGlossaries builds through refusal().
constexpr std::string_view mergingCaption = "Merging Glossaries";

// Glossaries of the pool held while a bulk operation runs, each opened once.
class heldGlossariesT {
public:
    explicit heldGlossariesT(GlossaryPool& pool) : pool_(pool) {}
    // Each glossary in held_ came from one successful pool_.open in get, so releasing each one
    // once balances the pool's hold count.
    ~heldGlossariesT() {
        for (auto& [file, glossary] : held_) pool_.release(glossary);
    }
    heldGlossariesT(const heldGlossariesT&) = delete;
    heldGlossariesT& operator=(const heldGlossariesT&) = delete;

    // A file asked for again returns the cached pointer instead of opening it a second time, so
    // the destructor never releases more than was opened. When the pool cannot open the file, the
    // null result is not recorded, so nothing is released for it.
    glossaryT* get(const std::string& file) {
        if (const auto it = held_.find(file); it != held_.end()) return it->second;
        glossaryT* glossary = pool_.open(file);
        if (glossary != nullptr) held_.emplace(file, glossary);
        return glossary;
    }
    std::map<std::string, glossaryT*>& all() { return held_; }

private:
    GlossaryPool& pool_;
    std::map<std::string, glossaryT*> held_;
};

maintResultT refusal(maintCodeT code, std::string text) { return {code, std::string(mergingCaption), std::move(text)}; }

}  // namespace

// A pair is taken only if markedTag is set and its includeIndex names a level of the hierarchy;
// pairs whose index is out of range are passed over. Each taken pair records the path of the file
// it comes from.
std::vector<markedEntryT> collectMarked(const glossaryT& source) {
    std::vector<markedEntryT> marked;
    for (const pairT* p : source.pairs.items()) {
        if ((p->tag & markedTag) == 0 || p->includeIndex() < 0 || p->includeIndex() >= source.hierarchy.count())
            continue;
        marked.push_back({{std::string(p->shortView()), std::string(p->longView()), std::string(p->displayView())},
                          source.hierarchy.path(p->includeIndex())});
    }
    return marked;
}

// Delete has no target, and every other operation adds to targetFile. Entries are first added to
// the target and then removed from their own file, unless the operation is Copy. The result holds
// the first refusal, or the first save failure after it.
massResultT massMaintain(GlossaryMaint& maint, massOperationT operation, const glossaryT& source,
                         const std::string& targetFile, const std::vector<markedEntryT>& entries, bool save) {
    massResultT out;
    GlossaryPool& pool = maint.pool();
    heldGlossariesT held(pool);
    const bool toTarget = operation != massOperationT::Delete;
    const std::string target = toTarget ? normalizePath(targetFile) : std::string();

    glossaryT* to = nullptr;
    if (toTarget) {
        // With save set and no target file, checkWritable reports the target as missing.
        if (save && !fileExists(target)) {
            out.result = checkWritable(target, true);
            return out;
        }
        to = held.get(target);
        if (to == nullptr) {
            out.result = {maintCodeT::TargetNotOpened, {}, {}};
            return out;
        }
        if (maintResultT r = checkSameType(source, *to); !r) {
            out.result = r;
            return out;
        }
    }
    if (save) {
        // The marked entries are removed from their files in every operation except Copy, so the
        // source must be writable for those.
        if (operation != massOperationT::Copy)
            if (maintResultT r = checkWritable(source.fileName, false); !r) {
                out.result = r;
                return out;
            }
        if (toTarget)
            if (maintResultT r = checkWritable(target, true); !r) {
                out.result = r;
                return out;
            }
        // A transfer deletes from the files the entries come from: every one must be writable before
        // anything changes, or the entries would end up in both files.
        if (operation == massOperationT::Transfer)
            for (const markedEntryT& e : entries)
                if (e.file != target)
                    if (maintResultT r = checkWritable(e.file, false); !r) {
                        out.result = r;
                        return out;
                    }
    }

    // Keys are the files whose glossaries changed; only these are written and announced in the
    // loop at the end.
    std::map<std::string, bool> changed;
    for (const markedEntryT& e : entries) {
        // An entry that already lives in the target is left alone and not counted in done.
        if (toTarget && e.file == target) continue;
        glossaryT* from = nullptr;
        if (operation != massOperationT::Copy) {
            // For a delete that saves, entries in a file that is not writable are passed over
            // without a skipped record.
            if (operation == massOperationT::Delete && save && !checkWritable(e.file, false)) continue;
            from = held.get(e.file);
            if (from == nullptr) {
                out.skipped.push_back({e, {maintCodeT::NotOpened, {}, {}}});
                continue;
            }
        }
        if (toTarget) {
            // Each entry as a new entry of the target: short form, duplicate and type rules.
            if (maintResultT r = maint.validateNewEntry(false, *to, true, e.forms); !r) {
                out.skipped.push_back({e, std::move(r)});
                continue;
            }
            maint.addEverywhere(true, *to, e.forms);
            changed[target] = true;
        }
        if (from != nullptr) {
            // The delete comes only after the add succeeded, so an entry the target refuses stays
            // in its own file.
            maint.deleteEverywhere(true, *from, e.forms);
            changed[from->fileName] = true;
        }
        ++out.done;
    }
    if (!out.skipped.empty()) out.result = out.skipped.front().second;

    // A failed save replaces the result, but the other changed files are still written, and the
    // host is told of each one anyway.
    for (auto& [file, glossary] : held.all()) {
        if (!changed.contains(file)) continue;
        if (save)
            if (maintResultT r = maint.saveWithBackup(*glossary, true); !r) out.result = r;
        maint.host().glossaryChanged(*glossary);
    }
    return out;
}

// Files are normalized before they are compared, so one file named two ways counts as already
// selected. Only the viewed file, the first in the list, is written.
maintResultT mergeGlossaries(GlossaryMaint& maint, const std::string& viewedFile,
                             const std::vector<std::string>& otherFiles) {
    std::vector<std::string> files{normalizePath(viewedFile)};
    for (const std::string& other : otherFiles) {
        const std::string name = normalizePath(other);
        for (const std::string& listed : files)
            if (listed == name) return refusal(maintCodeT::MergeRefused, name + " is already selected.");
        files.push_back(name);
    }
    if (files.size() < 2)
        return refusal(maintCodeT::MergeRefused, "You need to add at least 1 glossary to perform a merge.");
    if (maintResultT r = checkWritable(files.front(), false); !r) return r;

    // Everything is read before anything is written.
    std::string typeName, typeFile;
    std::vector<std::string> headIncludes, tailIncludes, data;
    XmlLineReader reader;
    // A file that cannot be read is passed over. Each line goes to the XML line reader on its own,
    // with a trailing carriage return removed, and closing tags are ignored.
    for (const std::string& file : files) {
        const fileReadT read = readWholeFile(file);
        if (read.status != readStatusT::Ok) continue;
        bool dataSeen = false;
        std::size_t start = 0;
        while (start < read.bytes.size()) {
            std::size_t end = read.bytes.find('\n', start);
            if (end == std::string::npos) end = read.bytes.size();
            std::string_view line(read.bytes.data() + start, end - start);
            start = end + 1;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (!reader.read(line) || reader.isClosing()) continue;
            if (reader.name() == "glossary") {
                const std::string* type = reader.attribute("type");
                const std::string name = type ? *type : std::string();
                // The first glossary element fixes the type. Later files are compared by parsed
                // type, so two spellings that parse to the same type are accepted.
                if (typeFile.empty()) {
                    typeName = name;
                    typeFile = file;
                } else if (parseGlossaryType(name) != parseGlossaryType(typeName)) {
                    glossaryT first(typeFile), other(file);
                    return refusal(maintCodeT::TypesDiffer,
                                   "All merged glossaries must be of the same type.\r\n\r\n\x95  " +
                                       first.displayName() + " is of type " + typeName + "\r\n\x95  " +
                                       other.displayName() + " is of type " + name);
                }
            } else if (reader.name() == "include") {
                (dataSeen ? tailIncludes : headIncludes).emplace_back(line);
            } else if (reader.name() == "data") {
                dataSeen = true;
                // Data lines are copied as they stand, in file order, so the viewed file's entries
                // come first.
                data.emplace_back(line);
            }
        }
    }

    std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n\r\n<glossary type=\"" +
                       xmlEscape(typeName) + "\" timestamp=\"" + formatTimestamp(nowDateTime()) + "\" >\r\n\r\n";
    // Writes a group of lines followed by one blank line, or nothing at all when the group is
    // empty.
    const auto block = [&text](const std::vector<std::string>& lines) {
        if (lines.empty()) return;
        for (const std::string& line : lines) text += line + "\r\n";
        text += "\r\n";
    };
    block(headIncludes);
    text += "<entries>\r\n\r\n";
    for (const std::string& line : data) text += line + "\r\n";
    text += "</entries>\r\n\r\n";
    block(tailIncludes);
    text += "</glossary>\r\n";

    // The merged file is not trusted: every line is checked, duplicates go. Should the user stop at a
    // bad line, the viewed file stays as it was.
    GlossaryPool& pool = maint.pool();
    // The pool's context is copied, so the setting for checking every line applies to this load
    // only.
    glossaryContextT context = pool.context();
    context.checkEveryLine = true;
    glossaryT merged(files.front());
    // The merged glossary takes the viewed file's name, so saveWithBackup overwrites that file.
    // The other files are never written.
    if (!loadGlossaryFromText(merged, text, context)) return {maintCodeT::NotOpened, {}, {}};
    if (maintResultT r = maint.saveWithBackup(merged, true); !r) return r;
    // The copy of the viewed file that is already open is read again from the new file, and so are
    // the glossaries that include it.
    if (glossaryT* open = pool.find(files.front())) {
        pool.reload(*open);
        maint.host().glossaryChanged(*open);
    }
    pool.reloadIncluders(files.front());
    return {};
}

maintResultT createNewGlossary(GlossaryMaint& maint, const std::string& file, glossaryTypeT type,
                               const std::function<bool()>& confirmOverwrite) {
    const std::string name = normalizePath(file);
    if (fileExists(name)) {
        // An existing file is kept unless a confirm callback is given and returns true. In that
        // case it is backed up before being replaced, and a non-empty error stops the overwrite.
        if (!confirmOverwrite || !confirmOverwrite()) return {maintCodeT::FileExists, {}, {}};
        if (std::string error = backupWithSnapshot(name); !error.empty())
            return {maintCodeT::SaveFailed, "Cannot Save Glossary", error};
    }
    const saveResultT saved = createEmptyGlossaryFile(name, type, maint.pool().context());
    if (!saved) return {maintCodeT::SaveFailed, "Cannot Save Glossary", saved.error};
    return {};
}

maintResultT checkIncludeCandidate(const includeListT& includes, glossaryTypeT shellType, const std::string& shellFile,
                                   const std::string& candidate) {
    constexpr std::string_view caption = "Editing Includes";
    const std::string name = normalizePath(candidate);
    // The candidate is refused if it is already in the list or is the shell file itself, both
    // compared after normalizing.
    if (includes.indexOf(name) >= 0 || name == normalizePath(shellFile))
        return {maintCodeT::MergeRefused, std::string(caption), name + " is already included."};
    // The type is read from the candidate file with peekGlossaryType and compared to the shell's
    // type.
    const glossaryTypeT type = peekGlossaryType(name);
    if (type != shellType)
        return {maintCodeT::TypesDiffer, std::string(caption),
                "Included and Shell glossary must be of the same type.\r\n\r\n\x95  Included glossary " +
                    glossaryT(name).displayName() + " is of type " + std::string(glossaryTypeName(type)) +
                    "\r\n\x95  Shell glossary " + glossaryT(shellFile).displayName() + " is of type " +
                    std::string(glossaryTypeName(shellType))};
    return {};
}

maintResultT applyIncludeList(GlossaryMaint& maint, const std::string& file, const includeListT& includes) {
    if (maintResultT r = checkWritable(file, false); !r) return r;
    heldGlossariesT held(maint.pool());
    glossaryT* glossary = held.get(normalizePath(file));
    if (glossary == nullptr) return {maintCodeT::NotOpened, {}, {}};
    const includeListT before = glossary->includes;
    glossary->includes = includes;
    // A failed save puts the old include list back, so the open glossary still matches its file.
    if (maintResultT r = maint.saveWithBackup(*glossary); !r) {
        glossary->includes = before;
        return r;
    }
    // Reloading rebuilds the hierarchy from the new list, and reloading includers lets every
    // glossary that includes this one see the change.
    maint.pool().reload(*glossary);
    maint.pool().reloadIncluders(glossary->fileName);
    maint.host().glossaryChanged(*glossary);
    return {};
}

std::vector<entryFormsT> entryRun(glossaryT& glossary, const entryFormsT& entry) {
    pairCollectionT& pairs = glossary.pairs;
    const int own = glossary.ownIndex();
    int at = -1;
    if (!pairs.findPair(entry.shortForm, entry.longForm, entry.displayForm, own, at)) return {};
    // The range grows up and down as long as canMoveUp and canMoveDown allow, which gives the
    // block the entry can move within. Only the glossary's own entries in that block are returned.
    int first = at, last = at;
    while (pairs.canMoveUp(first)) --first;
    while (pairs.canMoveDown(last)) ++last;
    std::vector<entryFormsT> run;
    for (int i = first; i <= last; ++i) {
        const pairT& p = *pairs.at(i);
        if (p.includeIndex() == own)
            run.push_back({std::string(p.shortView()), std::string(p.longView()), std::string(p.displayView())});
    }
    return run;
}

maintResultT reorderRun(GlossaryMaint& maint, const std::string& file, const entryFormsT& entry,
                        const std::vector<entryFormsT>& kept) {
    if (maintResultT r = checkWritable(file, false); !r) return r;
    heldGlossariesT held(maint.pool());
    glossaryT* glossary = held.get(normalizePath(file));
    if (glossary == nullptr) return {maintCodeT::NotOpened, {}, {}};
    const std::vector<entryFormsT> run = entryRun(*glossary, entry);
    if (run.empty()) return entryNotFound(maintVerbT::Move);
    // Each kept entry to the bottom in turn leaves them in this order after the others.
    for (const entryFormsT& e : kept)
        if (std::find(run.begin(), run.end(), e) != run.end())
            maint.moveEverywhere(true, *glossary, moveDirectionT::Bottom, e);
    for (const entryFormsT& e : run)
        if (std::find(kept.begin(), kept.end(), e) == kept.end()) maint.deleteEverywhere(true, *glossary, e);
    // The host is told of the change even when the save fails.
    maintResultT result = maint.saveWithBackup(*glossary);
    maint.host().glossaryChanged(*glossary);
    return result;
}

maintResultT convertShortForms(GlossaryMaint& maint, shortFormComputerT& computer, glossaryT& glossary,
                               const std::vector<markedEntryT>& entries, bool save) {
    const glossaryTypeT type = glossary.glossaryType();
    if (type != glossaryTypeT::W_N_P_GLOSSARY_TYPE && type != glossaryTypeT::SINGLES_GLOSSARY_TYPE)
        return {maintCodeT::NotConvertible, "Invalid Glossary Maintenance",
                "Short forms are computed only for words-and-phrases and singles glossaries."};
    if (save)
        if (maintResultT r = checkWritable(glossary.fileName, false); !r) return r;
    // The new forms are all computed before the collection changes.
    std::vector<std::pair<entryFormsT, std::string>> changes;
    for (const markedEntryT& e : entries) {
        // Only entries whose file is this glossary are converted; marked entries from included
        // files are passed over.
        if (e.file != glossary.fileName) continue;
        std::string shortForm = computer.compute(e.forms.longForm);
        // A singles glossary keeps only the first character, so a computed "abc" becomes "a". An
        // empty or unchanged result makes no change.
        if (type == glossaryTypeT::SINGLES_GLOSSARY_TYPE && shortForm.size() > 1) shortForm.resize(1);
        if (!shortForm.empty() && shortForm != e.forms.shortForm) changes.emplace_back(e.forms, std::move(shortForm));
    }
    const int own = glossary.ownIndex();
    for (const auto& [forms, shortForm] : changes) {
        // An entry no longer found is passed over. Otherwise its old short form is deleted and the
        // entry is added back with the new one.
        if (!glossary.pairs.deletePair(forms.shortForm, forms.longForm, forms.displayForm, own)) continue;
        glossary.pairs.addPair(true, shortForm, forms.longForm, forms.displayForm, own);
    }
    // A new short form can make an entry equal to one already present, so duplicates are removed
    // under the type's rule.
    glossary.pairs.removeDuplicates(removesDuplicatesStrictly(type));
    // Without save the change stays in memory only, and nothing is read again.
    if (save) {
        if (maintResultT r = maint.saveWithBackup(glossary, true); !r) return r;
        // Read again: the clause index and the includers follow the file.
        maint.pool().reload(glossary);
        maint.pool().reloadIncluders(glossary.fileName);
    }
    maint.host().glossaryChanged(glossary);
    return {};
}

}  // namespace tes
