#pragma once
// The bulk operations on glossary files: mass delete, copy and transfer of marked entries, merging
// glossaries into one, and creating a new glossary file. Entries are collected before anything
// changes, so that changing a collection never skips or repeats entries.
#include <functional>
#include <string>
#include <vector>

#include "glossary/maint/GlossaryMaint.h"
#include "glossary/maint/ShortFormRules.h"

namespace tes {

enum class massOperationT { Delete, Copy, Transfer };

// An entry of a source glossary with the file it comes from.
struct markedEntryT {
    entryFormsT forms;
    std::string file;
};

// Bit 1 of an entry's tag: marked for processing by a selection dialog.
inline constexpr std::uint64_t markedTag = 2;

// The marked entries of the glossary (its whole hierarchy), in collection order.
std::vector<markedEntryT> collectMarked(const glossaryT& source);

struct massResultT {
    maintResultT result;  // the first refusal met (entries refused are skipped), or a failed save
    int done = 0;         // entries deleted, copied or transferred
    std::vector<std::pair<markedEntryT, maintResultT>> skipped;
};

// Copy and transfer need a target of the source's type (8). With save, delete and transfer refuse a
// source file that is read-only (6) and copy and transfer a read-only target (7), before anything
// changes. Entries that already live in the target are left alone; entries the target refuses (a
// duplicate short form, 11) are skipped and reported. With save, every changed file gets its backup
// and snapshot and is written.
massResultT massMaintain(GlossaryMaint& maint, massOperationT operation, const glossaryT& source,
                         const std::string& targetFile, const std::vector<markedEntryT>& entries, bool save);

// Merges the other files into the viewed glossary's file: all of them are read first, and the file is
// written only when every file has the type of the first and the merged glossary loaded whole (a
// question answered No changes nothing). Includers open in the pool are reloaded.
maintResultT mergeGlossaries(GlossaryMaint& maint, const std::string& viewedFile,
                             const std::vector<std::string>& otherFiles);

// Writes an empty glossary of the type. An existing file is replaced only when confirmOverwrite
// says so (after its backup and snapshot); otherwise FileExists and nothing changes.
maintResultT createNewGlossary(GlossaryMaint& maint, const std::string& file, glossaryTypeT type,
                               const std::function<bool()>& confirmOverwrite);

// The include editor's refusal of a file to add to the shell's list: one already listed ("%s is
// already included.") or one of another type than the shell; caption "Editing Includes".
maintResultT checkIncludeCandidate(const includeListT& includes, glossaryTypeT shellType, const std::string& shellFile,
                                   const std::string& candidate);

// Writes the glossary of the file with the new include list, its entries unchanged, after the file's
// backup; the glossary and its open includers are read again.
maintResultT applyIncludeList(GlossaryMaint& maint, const std::string& file, const includeListT& includes);

// The run of an own entry: the entries it can move among (same short form, kept together by the
// collection's order), in their order; empty when the entry is not among the glossary's own entries.
std::vector<entryFormsT> entryRun(glossaryT& glossary, const entryFormsT& entry);

// The move entries dialog's OK: the run of the file's glossary takes the order of kept (entries of the
// run), the run's entries missing from kept are deleted (with propagation into open includers), and the
// file is written with its backup.
maintResultT reorderRun(GlossaryMaint& maint, const std::string& file, const entryFormsT& entry,
                        const std::vector<entryFormsT>& kept);

// Recomputes the short forms of the marked own entries of a words-and-phrases or singles glossary
// (NotConvertible for the other types): the file gets its backup and snapshot, the entries their new
// short forms, duplicates go, and the file is written and read again with its open includers.
maintResultT convertShortForms(GlossaryMaint& maint, shortFormComputerT& computer, glossaryT& glossary,
                               const std::vector<markedEntryT>& entries, bool save);

}  // namespace tes
