#pragma once
// The base of the importers of other products' abbreviation lists: a converter reads its source file
// entry by entry with a format reader of its own, normalizes every entry and writes a words-and-phrases
// glossary. What it met is returned as a report; warnings go to the prompt.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "glossary/GlossaryDef.h"
#include "glossary/GlossaryEnv.h"
#include "tools/import/ByteReader.h"

namespace tes::import {

// The warnings of an import: a box with the status text as caption and a warning icon.
class importPromptT {
public:
    virtual ~importPromptT() = default;
    virtual void warning(const std::string& caption, const std::string& text) = 0;
};

// What converters need from the program.
struct importEnvironmentT {
    std::string documentsFolder;  // the user's documents folder
    glossaryContextT glossary;    // how the result is saved
    importPromptT* prompt = nullptr;
    // The short form the short-form rules compute for a long form (text files).
    std::function<std::string(std::string_view longForm)> shortFormOf;

    // Previous-version glossaries: that version's settings file (where its program folder and its
    // singles glossary are named; empty: none), whether an existing glossary may be replaced (after
    // its backup; unset: yes), and each file as it is converted.
    std::string previousSettingsFile;
    std::function<bool(const std::string& fileName)> confirmReplace;
    std::function<void(const std::string& oldFile)> converting;
};

// The raw fields of one entry as a format reader read it.
struct rawEntryT {
    std::string shortForm;
    std::string displayForm;
    std::string longForm;
};

struct importReportT {
    bool ok = false;
    std::string statusText;  // "Converting CSV File: ..."
    std::string source;
    std::string target;
    std::string error;         // the warning shown when the import failed
    int entriesRead = 0;       // readable entries
    int entriesAdded = 0;      // written to the glossary (duplicates kept)
    int unreadable = 0;        // entries the reader could not read
    int invalidShortForm = 0;  // readable, but no valid short form is left after normalization
    int withoutLongForm = 0;   // readable, but with an empty long form
    // Previous-version glossaries: every glossary written, and those kept because the user chose not
    // to replace them.
    std::vector<std::string> written;
    std::vector<std::string> kept;
};
// The report as text, one fact a line (for the command line and for scripts).
std::string reportText(const importReportT& report);

inline constexpr char cannotLoadMessage[] = "Cannot load file: %s";
inline constexpr char incorrectFormatMessage[] = "Incorrect file format. Conversion failed.";
std::string cannotLoadText(const std::string& path);

class foreignConverterT {
public:
    explicit foreignConverterT(const importEnvironmentT& environment) : env_(environment) {}
    virtual ~foreignConverterT() = default;
    foreignConverterT(const foreignConverterT&) = delete;
    foreignConverterT& operator=(const foreignConverterT&) = delete;

    // Reads the source and writes the target (replaced atomically, after its backup and snapshot);
    // nothing is written when the source cannot be read or is not of the format.
    virtual importReportT convert(const std::string& source, const std::string& target);
    // The entries of the source's bytes into the glossary (given its type, own file and include
    // index), without saving; companion files are looked for beside the source path.
    importReportT readInto(glossaryT& glossary, const std::string& source, std::string sourceBytes);

    virtual std::string name() const = 0;
    virtual std::string dialogTitle() const = 0;
    // Open-dialog filter: description and mask pairs separated by "|".
    virtual std::string fileFilter() const = 0;
    virtual std::string defaultFolder() const { return {}; }

protected:
    // Reads the start of the stream; false rejects the file.
    virtual bool checkHeader() { return true; }
    virtual void goToFirstEntry() {}
    // One entry into the raw fields; false when it is unreadable (what it consumed stays consumed).
    virtual bool readEntry(rawEntryT& entry) = 0;

    std::string statusText() const;
    void warn(const std::string& text) const;

    const importEnvironmentT& env_;
    std::string sourcePath_;
    byteReaderT stream_;

private:
    std::string sourceBytes_;
};

// The normalized forms of an entry, or nothing when the entry is skipped: the short form with "+" read
// as "-" and only folded letters, digits, "-" and "_" kept; the long form with LF line breaks.
struct normalEntryT {
    std::string shortForm;
    std::string displayForm;
    std::string longForm;
};
enum class normalizeResultT { Ok, InvalidShortForm, NoLongForm };
normalizeResultT normalizeEntry(const rawEntryT& raw, normalEntryT& out);

}  // namespace tes::import
