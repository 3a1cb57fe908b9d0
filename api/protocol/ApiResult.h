#pragma once
// The integer a request is answered with. The numbers are what callers of the client library see.
namespace tes {

enum class ApiResult : int {
    Done = 1,                      // also for requests whose target does not exist
    EntryOperationFailed = 2,      // an entry operation failed for another reason
    NotRunning = 3,                // given by the library itself: nobody answered
    Busy = 4,                      // a modal dialog is open in the program
    UnknownRequest = 5,
    GlossaryNotFound = 6,
    TargetGlossaryNotFound = 7,
    GlossaryNotLoaded = 8,
    TargetGlossaryNotLoaded = 9,
    UnknownGlossaryType = 10,
    GlossaryReadOnly = 11,
    TargetGlossaryReadOnly = 12,
    GlossaryTypesDiffer = 13,
    EntryNotFound = 14,
    InvalidShortForm = 15,
    DuplicateEntry = 16,
    SnippetCircularity = 17,
    CommandsInOneLetterEntry = 18,
    OneLetterRuleBroken = 19,
    ShieldShortFormTooShort = 21,
    SinglesShortFormNotSingle = 22,
};

constexpr int toInt(ApiResult r) { return static_cast<int>(r); }

// Maps the result of a glossary entry operation (1 done, 2 file not found, 3 target not found,
// 4 and 5 not loaded, 6 to 17 validation results) into the API's numbering.
ApiResult apiResultFromEntryOperation(int operationResult);

}  // namespace tes
