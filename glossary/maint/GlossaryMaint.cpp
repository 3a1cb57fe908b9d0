/*
 * Validates and applies entry changes (add, edit, delete, transfer between glossaries, move) to
 * glossary files held in a shared GlossaryPool. Each apply method opens its file through open(),
 * which holds a pool reference for the call and also keeps the glossary in a small
 * most-recently-used list whose recorded last-write times let keep() reload content changed on
 * disk. Validation runs next, then the change is made in the glossary's own pairs and, when
 * propagating, in every other pooled glossary whose hierarchy includes the file. When saving, the
 * file is backed up, then written, and finally the host is told the glossary changed.
 */
#include "glossary/maint/GlossaryMaint.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "base/Case.h"
#include "glossary/FileIO.h"
#include "glossary/GlossaryBackup.h"
#include "glossary/GlossaryIO.h"
#include "production/KeyDef.h"
#include "production/KeyParse.h"
#include "production/KeySequenceDef.h"
#include "settings/SettingsLists.h"

namespace tes {
namespace {

constexpr std::string_view invalidMaintenance = "Invalid Glossary Maintenance";

// Builds a failed result; caption and text may be left empty, as open() does for the NotOpened
// codes.
maintResultT failure(maintCodeT code, std::string caption = {}, std::string text = {}) {
    return {code, std::move(caption), std::move(text)};
}

// A file that cannot be stat'ed counts as read-only; otherwise both the owner write bit and an
// access(W_OK) check must allow writing, so a file with the bit set on a read-only mount is still
// refused.
bool fileIsReadOnly(const std::string& fileName) {
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0) return true;
    return (st.st_mode & S_IWUSR) == 0 || ::access(fileName.c_str(), W_OK) != 0;
}

// Picks the message by glossary type: an empty short form gets the same message for every type,
// hotkeys quote the rejected text, map and typo glossaries share a whitespace and case rule, and
// all other types get the lowercase letters, digits, hyphens and underscores list.
maintResultT shortFormFailure(glossaryTypeT type, std::string_view shortForm) {
    const std::string label = shortFormLabel(type);
    const std::string caption = "Invalid " + label;
    if (shortForm.empty()) return failure(maintCodeT::InvalidShortForm, caption, "The " + label + " must not be empty.");
    switch (type) {
    case glossaryTypeT::HOTKEY_GLOSSARY_TYPE:
        return failure(maintCodeT::InvalidShortForm, caption, "'" + std::string(shortForm) + "' is not a valid key combination");
    case glossaryTypeT::MAP_GLOSSARY_TYPE:
        return failure(maintCodeT::InvalidShortForm, caption,
                       "Map Keys must not have:\r\n    \x95  leading or trailing whitespace\r\n    \x95  uppercase characters");
    case glossaryTypeT::TYPO_GLOSSARY_TYPE:
        return failure(maintCodeT::InvalidShortForm, caption,
                       "Typos must not have:\r\n    \x95  leading or trailing whitespace\r\n    \x95  uppercase characters");
    default:
        return failure(maintCodeT::InvalidShortForm, caption,
                       "The " + label +
                           " can only contain:\r\n    \x95  lowercase letters ('a' to 'z')\r\n    \x95  digits ('0' to "
                           "'9')\r\n    \x95  hyphens ('-')\r\n    \x95  and underscores ('_')");
    }
}

// Compares only the prefix's length, character by character through lower1252, so "The cat" starts
// with "the" but "th" does not start with "the".
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower1252(text[i]) != lower1252(prefix[i])) return false;
    return true;
}

// Index of the file in the includer's hierarchy, -1 when it is not there.
int hierarchyIndex(const glossaryT& includer, const std::string& file) { return includer.hierarchy.indexOf(file); }

}  // namespace

// Scope guard over one pool reference: hold() records the glossary that open() obtained, and the
// destructor hands that reference back when the apply method returns, on whichever path it takes.
// Copying is deleted so the reference is released only once.
class GlossaryMaint::heldT {
public:
    explicit heldT(GlossaryPool& pool) : pool_(pool) {}
    ~heldT() { pool_.release(glossary_); }
    heldT(const heldT&) = delete;
    heldT& operator=(const heldT&) = delete;
    void hold(glossaryT* glossary) { glossary_ = glossary; }
    glossaryT& operator*() const { return *glossary_; }

private:
    GlossaryPool& pool_;
    glossaryT* glossary_ = nullptr;
};

// Maps the verb to its sentence under the common "Entry Not Found" caption; Edit keeps the default
// text.
maintResultT entryNotFound(maintVerbT verb) {
    const char* text = "Cannot edit entry.";
    switch (verb) {
    case maintVerbT::Edit: break;
    case maintVerbT::Delete: text = "Cannot delete entry."; break;
    case maintVerbT::Transfer: text = "Cannot transfer entry."; break;
    case maintVerbT::Move: text = "Cannot move entry."; break;
    }
    return failure(maintCodeT::EntryNotFound, "Entry Not Found", text);
}

// Existence is checked before writability so a missing file is reported as missing; target selects
// the Target codes and wording used for the second file of a transfer. A default result means
// success, as callers test it with !r.
maintResultT checkWritable(const std::string& fileName, bool target) {
    if (!fileExists(fileName))
        return failure(target ? maintCodeT::TargetMissing : maintCodeT::FileMissing, std::string(invalidMaintenance),
                       (target ? "Cannot find target file: " : "Cannot find file: ") + fileName);
    if (fileIsReadOnly(fileName))
        return failure(target ? maintCodeT::TargetReadOnly : maintCodeT::ReadOnly, std::string(invalidMaintenance),
                       (target ? "The target glossary " : "The glossary ") + fileName +
                           " is read-only and cannot be edited.");
    return {};
}

// Compares only glossaryType(); the message names both glossaries with their type names so the
// user sees which side differs.
maintResultT checkSameType(const glossaryT& source, const glossaryT& target) {
    if (source.glossaryType() == target.glossaryType()) return {};
    return failure(maintCodeT::TypesDiffer, std::string(invalidMaintenance),
                   "Source and Target glossaries must be of the same type.\r\n\r\n\x95  Source glossary " +
                       source.displayName() + " is of type " + std::string(glossaryTypeName(source.glossaryType())) +
                       "\r\n\r\n\x95  Target glossary " + target.displayName() + " is of type " +
                       std::string(glossaryTypeName(target.glossaryType())));
}

// True when the long form parses into string, date-time and directive tokens only, so a
// single-letter entry's expansion holds no commands.
bool holdsOnlyTextTokens(std::string_view longForm) {
    // A line break inside a text run is a line break all the same.
    if (longForm.find_first_of("\r\n\v") != std::string_view::npos) return false;
    parserT parser;
    parser.setText(std::string(longForm));
    while (const auto token = parser.next()) {
        const KeyClass c = classOfKind(token->kind());
        if (c != KeyClass::String && c != KeyClass::DateTime && c != KeyClass::Directive) return false;
    }
    return true;
}

// A null host is replaced by the member defaultHost_, so host_ is never null afterwards.
GlossaryMaint::GlossaryMaint(GlossaryPool& pool, maintHostT* host)
    : pool_(pool), host_(host != nullptr ? host : &defaultHost_) {}

// Each kept glossary holds one extra pool reference taken in keep(); it is given back here.
GlossaryMaint::~GlossaryMaint() {
    for (const keptT& k : kept_) pool_.release(k.glossary);
}

// Maintains kept_ as a most-recently-used list: a glossary already kept is rotated to the back,
// and a new one is appended with its file's last-write time, evicting the front, oldest entry once
// there are more than keptCapacity.
void GlossaryMaint::keep(glossaryT& glossary) {
    const auto it = std::find_if(kept_.begin(), kept_.end(), [&](const keptT& k) { return k.glossary == &glossary; });
    if (it != kept_.end()) {
        // Changed on disk by someone else since: its content is read again before it is changed.
        if (it->lastWrite != fileLastWrite(glossary.fileName) && pool_.reload(glossary))
            it->lastWrite = fileLastWrite(glossary.fileName);
        std::rotate(it, it + 1, kept_.end());
        return;
    }
    if (pool_.open(glossary.fileName) != &glossary) return;  // one more reference, for keeping
    kept_.push_back({&glossary, fileLastWrite(glossary.fileName)});
    if (kept_.size() > keptCapacity) {
        // The oldest kept glossary gives back its keeping reference and leaves the list.
        pool_.release(kept_.front().glossary);
        kept_.erase(kept_.begin());
    }
}

// Called after this object saves the glossary: recording the new last-write time stops keep() from
// mistaking that write for an outside change and reloading.
void GlossaryMaint::wrote(const glossaryT& glossary) {
    for (keptT& k : kept_)
        if (k.glossary == &glossary) k.lastWrite = fileLastWrite(glossary.fileName);
}

// ---------------------------------------------------------------- propagating changes

void GlossaryMaint::addEverywhere(bool propagate, glossaryT& glossary, const entryFormsT& e) {
    // Pairs are looked up and added under an index: ownIndex() for the glossary's own entries, the
    // file's hierarchy position for the copies held by including glossaries.
    const int own = glossary.ownIndex();
    int index = -1;
    // An exact pair already present makes the whole call a no-op, propagation included.
    if (glossary.pairs.findPair(e.shortForm, e.longForm, e.displayForm, own, index)) return;
    glossary.pairs.addPair(true, e.shortForm, e.longForm, e.displayForm, own);
    if (!propagate) return;
    for (int i = 0; i < pool_.count(); ++i) {
        glossaryT* other = pool_.at(i);
        if (other == &glossary) continue;
        // Example: if medical's hierarchy lists english at index 2, the pair is added to medical
        // under index 2; glossaries that do not include the file get -1 and are skipped, as are
        // those already holding the pair.
        const int at = hierarchyIndex(*other, glossary.fileName);
        if (at < 0 || other->pairs.findPair(e.shortForm, e.longForm, e.displayForm, at, index)) continue;
        other->pairs.addPair(true, e.shortForm, e.longForm, e.displayForm, at);
    }
}

void GlossaryMaint::deleteEverywhere(bool propagate, glossaryT& glossary, const entryFormsT& e) {
    // No presence check is made here; validateDelete does it before any apply method calls this.
    glossary.pairs.deletePair(e.shortForm, e.longForm, e.displayForm, glossary.ownIndex());
    if (!propagate) return;
    for (int i = 0; i < pool_.count(); ++i) {
        glossaryT* other = pool_.at(i);
        if (other == &glossary) continue;
        if (const int at = hierarchyIndex(*other, glossary.fileName); at >= 0)
            other->pairs.deletePair(e.shortForm, e.longForm, e.displayForm, at);
    }
}

void GlossaryMaint::modifyEverywhere(bool propagate, glossaryT& glossary, const entryFormsT& o, const entryFormsT& n) {
    int index = -1;
    // If the new long and display forms already exist under the old short form, that pair is
    // either the entry itself, so nothing changes, or a second copy, which is deleted everywhere
    // first so the modification leaves no duplicate. Example: old ("ab","x",""), new ("ab","y","")
    // with ("ab","y","") present: that copy goes, then "x" becomes "y".
    if (glossary.pairs.findPair(o.shortForm, n.longForm, n.displayForm, glossary.ownIndex(), index)) {
        if (n.longForm == o.longForm && n.displayForm == o.displayForm) return;
        deleteEverywhere(propagate, glossary, {o.shortForm, n.longForm, n.displayForm});
    }
    glossary.pairs.modifyPair(o.shortForm, o.longForm, o.displayForm, glossary.ownIndex(), n.longForm, n.displayForm);
    if (!propagate) return;
    for (int i = 0; i < pool_.count(); ++i) {
        glossaryT* other = pool_.at(i);
        if (other == &glossary) continue;
        if (const int at = hierarchyIndex(*other, glossary.fileName); at >= 0)
            other->pairs.modifyPair(o.shortForm, o.longForm, o.displayForm, at, n.longForm, n.displayForm);
    }
}

// Returns false when the glossary's own move does not happen, so callers skip saving; the results
// of the propagated moves are not checked.
bool GlossaryMaint::moveEverywhere(bool propagate, glossaryT& glossary, moveDirectionT direction, const entryFormsT& e) {
    if (!glossary.pairs.movePair(direction, e.shortForm, e.longForm, e.displayForm, glossary.ownIndex())) return false;
    if (!propagate) return true;
    for (int i = 0; i < pool_.count(); ++i) {
        glossaryT* other = pool_.at(i);
        if (other == &glossary) continue;
        if (const int at = hierarchyIndex(*other, glossary.fileName); at >= 0)
            other->pairs.movePair(direction, e.shortForm, e.longForm, e.displayForm, at);
    }
    return true;
}

// ---------------------------------------------------------------- checks

bool GlossaryMaint::hasOwnEntry(const glossaryT& glossary, const entryFormsT& e) const {
    // locate() is private; a lookup through a copy of nothing: findPair only moves the current mark.
    int index = -1;
    return const_cast<glossaryT&>(glossary).pairs.findPair(e.shortForm, e.longForm, e.displayForm,
                                                           glossary.ownIndex(), index);
}

// Checks run in a fixed order and the first failure is returned: writability (only when saving),
// short form shape, duplicates, snippet self-reference, then the per-type letter-count rules.
maintResultT GlossaryMaint::validateNewEntry(bool save, const glossaryT& glossary, bool duplicateCheck,
                                             const entryFormsT& e) {
    if (save)
        if (maintResultT r = checkWritable(glossary.fileName, false); !r) return r;
    const glossaryTypeT type = glossary.glossaryType();
    if (e.shortForm.empty() || !isNormalShortForm(type, e.shortForm)) return shortFormFailure(type, e.shortForm);

    int index = -1;
    // duplicateCheck is false for an edit that keeps its short form, since the entry being edited
    // would otherwise match itself.
    if (duplicateCheck && refusesDuplicateShortForms(type) && glossary.pairs.findShort(e.shortForm, glossary.ownIndex(), index))
        return failure(maintCodeT::Duplicate, "Duplicates are not supported",
                       "Duplicate " + shortFormLabel(type) + ": " + e.shortForm);

    if (type == glossaryTypeT::SNIPPET_GLOSSARY_TYPE)
        if (auto refusal = host_->snippetSelfReference(glossary, e.shortForm, e.longForm)) {
            refusal->code = maintCodeT::SnippetSelfReference;
            return *refusal;
        }

    // Example for a one-letter words-and-phrases entry: short form "t" with expansion "the"
    // passes, display "The (article)" passes because it starts with "the" ignoring case, while
    // expansion "and" fails because no character folds to 't'.
    if (type == glossaryTypeT::W_N_P_GLOSSARY_TYPE && e.shortForm.size() == 1) {
        if (!holdsOnlyTextTokens(e.longForm))
            return failure(maintCodeT::CommandsInSingleLetter, "Invalid Expansion",
                           "Commands are only allowed for entries whose short form has two or more letters.");
        if (!e.displayForm.empty() && !startsWithIgnoringCase(e.displayForm, e.longForm))
            return failure(maintCodeT::SingleLetterRule, "Invalid Display Form",
                           "The short form for the entry has a single letter.In this case, the display form must "
                           "start with the expansion itself.");
        const char letter = foldChar(e.shortForm.front());
        bool found = false;
        // The whole long form is scanned, so the letter may sit anywhere in it, not only first.
        for (const char c : e.longForm) found = found || foldChar(c) == letter;
        if (!found)
            return failure(maintCodeT::SingleLetterRule, "Invalid Expansion",
                           "The short form for the entry has a single letter.This letter must be, if not the first "
                           "letter, a letter within the expansion.");
    }
    if (type == glossaryTypeT::SHIELD_GLOSSARY_TYPE && e.shortForm.size() < 2)
        return failure(maintCodeT::ShieldTooShort, "Invalid " + shortFormLabel(type),
                       "A shield glossary entry short form must have at least two letters.");
    if (type == glossaryTypeT::SINGLES_GLOSSARY_TYPE && e.shortForm.size() > 1)
        return failure(maintCodeT::SinglesTooLong, "Invalid " + shortFormLabel(type),
                       "A singles glossary entry must have a single letter as short form.");
    return {};
}

maintResultT GlossaryMaint::validateEdit(bool save, const glossaryT& glossary, const entryFormsT& o,
                                         const entryFormsT& n) {
    // The old entry must exist in the glossary's own pairs before the new forms are checked.
    if (!hasOwnEntry(glossary, o)) return entryNotFound(maintVerbT::Edit);
    return validateNewEntry(save, glossary, n.shortForm != o.shortForm, n);
}

maintResultT GlossaryMaint::validateDelete(bool save, const glossaryT& glossary, const entryFormsT& e) {
    if (!hasOwnEntry(glossary, e)) return entryNotFound(maintVerbT::Delete);
    return save ? checkWritable(glossary.fileName, false) : maintResultT{};
}

maintResultT GlossaryMaint::validateMove(bool save, const glossaryT& glossary, const entryFormsT& e) {
    if (!hasOwnEntry(glossary, e)) return entryNotFound(maintVerbT::Move);
    return save ? checkWritable(glossary.fileName, false) : maintResultT{};
}

maintResultT GlossaryMaint::validateTransfer(bool save, const glossaryT& source, const glossaryT& target,
                                             const entryFormsT& e) {
    // Both files must be writable when saving, the types must match, and the target must not
    // already hold the short form when its type refuses duplicates.
    if (!hasOwnEntry(source, e)) return entryNotFound(maintVerbT::Transfer);
    if (save) {
        if (maintResultT r = checkWritable(source.fileName, false); !r) return r;
        if (maintResultT r = checkWritable(target.fileName, true); !r) return r;
    }
    if (maintResultT r = checkSameType(source, target); !r) return r;
    int index = -1;
    if (refusesDuplicateShortForms(target.glossaryType()) && target.pairs.findShort(e.shortForm, target.ownIndex(), index))
        return failure(maintCodeT::Duplicate, "Duplicates are not supported",
                       "Duplicate " + shortFormLabel(target.glossaryType()) + ": " + e.shortForm);
    return {};
}

// ---------------------------------------------------------------- operations

maintResultT GlossaryMaint::open(const std::string& file, bool save, bool target, heldT& held) {
    // A missing file is reported as missing, not as a load failure with the reader's box.
    if (save && !fileExists(file))
        return failure(target ? maintCodeT::TargetMissing : maintCodeT::FileMissing, std::string(invalidMaintenance),
                       (target ? "Cannot find target file: " : "Cannot find file: ") + file);
    // held owns this reference and releases it when the apply method returns, while keep() takes
    // its own separate one.
    glossaryT* glossary = pool_.open(file);
    if (glossary == nullptr) return failure(target ? maintCodeT::TargetNotOpened : maintCodeT::NotOpened);
    held.hold(glossary);
    // keep() reloads the glossary if its file changed on disk since it was last kept, so
    // validation sees current content.
    keep(*glossary);
    return {};
}

maintResultT GlossaryMaint::saveWithBackup(glossaryT& glossary, bool snapshot) {
    // snapshot chooses backupWithSnapshot over backupOnce; a non-empty string from either is the
    // error to show.
    const std::string backupError = snapshot ? backupWithSnapshot(glossary.fileName) : backupOnce(glossary.fileName);
    // Without its backup the file is not touched: the user relies on it.
    if (!backupError.empty()) return failure(maintCodeT::SaveFailed, "Cannot Save Glossary", backupError);
    const saveResultT saved = saveGlossary(glossary, pool_.context());
    if (!saved) return failure(maintCodeT::SaveFailed, "Cannot Save Glossary", saved.error);
    wrote(glossary);
    return {};
}

maintResultT GlossaryMaint::applyAdd(maintFlagsT flags, const std::string& file, entryFormsT entry, bool moveToTop) {
    heldT held(pool_);
    if (maintResultT r = open(file, flags.save, false, held); !r) return r;
    glossaryT& glossary = *held;
    // The long form is converted with toLfLineBreaks before validation, so checks and lookups use
    // the form that is stored.
    entry.longForm = toLfLineBreaks(entry.longForm);
    if (maintResultT r = validateNewEntry(flags.save, glossary, true, entry); !r) return r;
    addEverywhere(flags.propagate, glossary, entry);
    // The move uses the same entry forms, so it finds the pair just added.
    if (moveToTop) moveEverywhere(flags.propagate, glossary, moveDirectionT::Top, entry);
    maintResultT result = flags.save ? saveWithBackup(glossary) : maintResultT{};
    // The host is told of the change even when the save failed, since the in-memory glossary was
    // already changed; the save result is what is returned.
    host_->glossaryChanged(glossary);
    return result;
}

maintResultT GlossaryMaint::applyEdit(maintFlagsT flags, const std::string& file, const entryFormsT& oldEntry,
                                      entryFormsT newEntry) {
    heldT held(pool_);
    if (maintResultT r = open(file, flags.save, false, held); !r) return r;
    glossaryT& glossary = *held;
    newEntry.longForm = toLfLineBreaks(newEntry.longForm);
    if (maintResultT r = validateEdit(flags.save, glossary, oldEntry, newEntry); !r) return r;
    // A one-letter words-and-phrases entry is always deleted and re-added, even with an unchanged
    // short form, instead of being modified in place.
    const bool singleLetterWnp =
        glossary.glossaryType() == glossaryTypeT::W_N_P_GLOSSARY_TYPE && oldEntry.shortForm.size() == 1;
    if (newEntry.shortForm == oldEntry.shortForm && !singleLetterWnp) {
        modifyEverywhere(flags.propagate, glossary, oldEntry, newEntry);
    } else {
        deleteEverywhere(flags.propagate, glossary, oldEntry);
        addEverywhere(flags.propagate, glossary, newEntry);
    }
    maintResultT result = flags.save ? saveWithBackup(glossary) : maintResultT{};
    host_->glossaryChanged(glossary);
    return result;
}

maintResultT GlossaryMaint::applyDelete(maintFlagsT flags, const std::string& file, const entryFormsT& entry) {
    heldT held(pool_);
    if (maintResultT r = open(file, flags.save, false, held); !r) return r;
    glossaryT& glossary = *held;
    if (maintResultT r = validateDelete(flags.save, glossary, entry); !r) return r;
    deleteEverywhere(flags.propagate, glossary, entry);
    maintResultT result = flags.save ? saveWithBackup(glossary) : maintResultT{};
    host_->glossaryChanged(glossary);
    return result;
}

maintResultT GlossaryMaint::applyTransfer(maintFlagsT flags, const std::string& source, const std::string& target,
                                          const entryFormsT& entry) {
    // Both guards live for the whole call, so each opened glossary's reference is released on
    // every return path.
    heldT heldSource(pool_), heldTarget(pool_);
    if (maintResultT r = open(source, flags.save, false, heldSource); !r) return r;
    if (maintResultT r = open(target, flags.save, true, heldTarget); !r) return r;
    glossaryT& from = *heldSource;
    glossaryT& to = *heldTarget;
    if (maintResultT r = validateTransfer(flags.save, from, to, entry); !r) return r;
    deleteEverywhere(flags.propagate, from, entry);
    addEverywhere(flags.propagate, to, entry);
    maintResultT result;
    if (flags.save) {
        // The target first: should it fail, the entry still lives in the source's file.
        result = saveWithBackup(to);
        if (result) result = saveWithBackup(from);
    }
    // The target joins the recent-targets list for its type whenever the transfer gets this far,
    // whether or not a save was requested or succeeded.
    if (const auto list = recentTargetsOfType(static_cast<int>(to.glossaryType()))) pushRecent(*list, to.fileName);
    host_->glossaryChanged(from);
    host_->glossaryChanged(to);
    return result;
}

maintResultT GlossaryMaint::applyMove(maintFlagsT flags, const std::string& file, int direction,
                                      const entryFormsT& entry) {
    heldT held(pool_);
    if (maintResultT r = open(file, flags.save, false, held); !r) return r;
    glossaryT& glossary = *held;
    if (maintResultT r = validateMove(flags.save, glossary, entry); !r) return r;
    // Direction values outside 1 to 4 are ignored with a success result and no save, as is a move
    // that movePair refuses.
    if (direction < 1 || direction > 4) return {};
    if (!moveEverywhere(flags.propagate, glossary, static_cast<moveDirectionT>(direction), entry)) return {};
    maintResultT result = flags.save ? saveWithBackup(glossary) : maintResultT{};
    host_->glossaryChanged(glossary);
    return result;
}

}  // namespace tes
