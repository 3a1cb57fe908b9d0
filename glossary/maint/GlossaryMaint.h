#pragma once
// The operations that change glossary content one entry at a time, with the checks that guard them:
// add, edit, delete, transfer and move. The same routines serve the entry editor, the viewer, the
// long-form commands and the client API. Each returns a code (1 for success) with the caption and
// text of its message; callers show it as a warning or discard it.
//
// Two flags go with every operation: propagate (the change is also made in every other open glossary
// whose hierarchy holds the file, so that includers see it at once) and save (the file must exist and
// be writable before the change; afterwards its backup is taken once per run and it is written).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "glossary/GlossaryDef.h"
#include "glossary/pool/GlossaryPool.h"

namespace tes {

enum class maintCodeT : int {
    Success = 1,
    FileMissing = 2,
    TargetMissing = 3,
    NotOpened = 4,
    TargetNotOpened = 5,
    ReadOnly = 6,
    TargetReadOnly = 7,
    TypesDiffer = 8,
    EntryNotFound = 9,
    InvalidShortForm = 10,
    Duplicate = 11,
    SnippetSelfReference = 12,
    CommandsInSingleLetter = 13,
    SingleLetterRule = 14,
    ShieldTooShort = 16,
    SinglesTooLong = 17,
    // Beyond the checks: the change was made in memory but the file could not be written; the files
    // to merge were refused; the file to create exists and was kept; the type has no computed short forms.
    SaveFailed = 20,
    MergeRefused = 21,
    FileExists = 22,
    NotConvertible = 23,
};

struct maintResultT {
    maintCodeT code = maintCodeT::Success;
    std::string caption;
    std::string text;
    bool ok() const { return code == maintCodeT::Success; }
    explicit operator bool() const { return ok(); }
};

struct entryFormsT {
    std::string shortForm;
    std::string longForm;
    std::string displayForm;
    bool operator==(const entryFormsT&) const = default;
};

struct maintFlagsT {
    bool propagate = true;
    bool save = true;
};

enum class maintVerbT { Edit, Delete, Transfer, Move };

// What the operations need from the rest of the program.
class maintHostT {
public:
    virtual ~maintHostT() = default;
    // A glossary's entries changed: the viewer's tab of it and the station's suggestions follow.
    virtual void glossaryChanged(const glossaryT& glossary) { (void)glossary; }
    // A snippet long form that would insert itself, directly or through other snippets: the caption
    // and text of the refusal, nothing when the snippet is sound.
    virtual std::optional<maintResultT> snippetSelfReference(const glossaryT& snippets, std::string_view name,
                                                             std::string_view longForm) {
        (void)snippets, (void)name, (void)longForm;
        return std::nullopt;
    }
};

// The file exists and is not read-only: 1, else 2 or 6 (3 or 7 for the target).
maintResultT checkWritable(const std::string& fileName, bool target);
// 1, or 8 with both display names and type names.
maintResultT checkSameType(const glossaryT& source, const glossaryT& target);
// True when the long form holds only text, date-time and directive tokens.
bool holdsOnlyTextTokens(std::string_view longForm);

class GlossaryMaint {
public:
    explicit GlossaryMaint(GlossaryPool& pool, maintHostT* host = nullptr);
    ~GlossaryMaint();
    GlossaryMaint(const GlossaryMaint&) = delete;
    GlossaryMaint& operator=(const GlossaryMaint&) = delete;

    // Changes of a glossary's own entries, with propagation into open includers.
    void addEverywhere(bool propagate, glossaryT& glossary, const entryFormsT& entry);
    void deleteEverywhere(bool propagate, glossaryT& glossary, const entryFormsT& entry);
    void modifyEverywhere(bool propagate, glossaryT& glossary, const entryFormsT& oldEntry,
                          const entryFormsT& newEntry);
    bool moveEverywhere(bool propagate, glossaryT& glossary, moveDirectionT direction, const entryFormsT& entry);

    maintResultT validateNewEntry(bool save, const glossaryT& glossary, bool duplicateCheck,
                                  const entryFormsT& entry);
    maintResultT validateEdit(bool save, const glossaryT& glossary, const entryFormsT& oldEntry,
                              const entryFormsT& newEntry);
    maintResultT validateDelete(bool save, const glossaryT& glossary, const entryFormsT& entry);
    maintResultT validateMove(bool save, const glossaryT& glossary, const entryFormsT& entry);
    maintResultT validateTransfer(bool save, const glossaryT& source, const glossaryT& target,
                                  const entryFormsT& entry);

    maintResultT applyAdd(maintFlagsT flags, const std::string& file, entryFormsT entry, bool moveToTop = false);
    maintResultT applyEdit(maintFlagsT flags, const std::string& file, const entryFormsT& oldEntry,
                           entryFormsT newEntry);
    maintResultT applyDelete(maintFlagsT flags, const std::string& file, const entryFormsT& entry);
    maintResultT applyTransfer(maintFlagsT flags, const std::string& source, const std::string& target,
                               const entryFormsT& entry);
    // A move that moves nothing succeeds and writes nothing.
    maintResultT applyMove(maintFlagsT flags, const std::string& file, int direction, const entryFormsT& entry);

    // Takes the once-per-run backup and writes the glossary: SaveFailed with the reason when it
    // could not be written.
    maintResultT saveWithBackup(glossaryT& glossary, bool snapshot = false);

    GlossaryPool& pool() { return pool_; }
    maintHostT& host() { return *host_; }

private:
    // Holds a glossary of the pool for the duration of an operation.
    class heldT;

    maintResultT open(const std::string& file, bool save, bool target, heldT& held);
    bool hasOwnEntry(const glossaryT& glossary, const entryFormsT& entry) const;

    // The last few files changed stay open, so that a run of changes to a large glossary that
    // nothing else holds does not load it each time; one whose file changed since is loaded again.
    struct keptT {
        glossaryT* glossary = nullptr;
        std::optional<dateTimeT> lastWrite;
    };
    void keep(glossaryT& glossary);
    void wrote(const glossaryT& glossary);
    static constexpr std::size_t keptCapacity = 4;

    GlossaryPool& pool_;
    maintHostT defaultHost_;
    maintHostT* host_;
    std::vector<keptT> kept_;  // oldest first
};

// The "Entry Not Found" message of a verb.
maintResultT entryNotFound(maintVerbT verb);

}  // namespace tes
