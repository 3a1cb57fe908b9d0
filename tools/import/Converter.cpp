/*
 * Turns a foreign file into a words-and-phrases glossary. convert loads the whole source and hands
 * it to readInto. readInto points the byteReaderT at a member copy of the bytes and drives the
 * hooks checkHeader, goToFirstEntry and readEntry until the end, passing each entry through
 * normalizeEntry before appending it. convert then backs up any existing target and saves. Counts
 * go into an importReportT, which reportText renders one fact a line; each failure is both
 * returned in the report and shown through the prompt when one is set.
 */
#include "tools/import/Converter.h"

#include "base/Text.h"
#include "glossary/FileIO.h"
#include "glossary/GlossaryBackup.h"
#include "glossary/GlossaryDef.h"
#include "glossary/GlossaryIO.h"
#include "production/KeySequenceDef.h"

namespace tes::import {

std::string cannotLoadText(const std::string& path) {
    std::string text = cannotLoadMessage;
    // The two characters "%s" are replaced by the path, giving for example "Cannot load file:
    // C:/a.csv".
    text.replace(text.find("%s"), 2, path);
    return text;
}

std::string reportText(const importReportT& r) {
    std::string out = r.statusText + "\n";
    // A failed report lists only its status and its error, without the counts.
    if (!r.ok) return out + r.error + "\n";
    out += "entries read: " + std::to_string(r.entriesRead) + "\n";
    out += "entries added: " + std::to_string(r.entriesAdded) + "\n";
    out += "unreadable entries: " + std::to_string(r.unreadable) + "\n";
    out += "entries without a valid short form: " + std::to_string(r.invalidShortForm) + "\n";
    out += "entries without a long form: " + std::to_string(r.withoutLongForm) + "\n";
    for (const std::string& file : r.written) out += "converted: " + file + "\n";
    for (const std::string& file : r.kept) out += "kept unchanged: " + file + "\n";
    out += "written: " + r.target + "\n";
    return out;
}

normalizeResultT normalizeEntry(const rawEntryT& raw, normalEntryT& out) {
    std::string shortForm = raw.shortForm;
    for (char& c : shortForm)
        if (c == '+') c = '-';
    out.shortForm = normalizeShortForm(glossaryTypeT::W_N_P_GLOSSARY_TYPE, shortForm);
    if (!isNormalShortForm(glossaryTypeT::W_N_P_GLOSSARY_TYPE, out.shortForm))
        return normalizeResultT::InvalidShortForm;
    out.displayForm = raw.displayForm;
    out.longForm = toLfLineBreaks(raw.longForm);
    // The collection keeps strings up to their first zero byte.
    if (out.longForm.empty() || out.longForm.front() == '\0') return normalizeResultT::NoLongForm;
    return normalizeResultT::Ok;
}

std::string foreignConverterT::statusText() const {
    return "Converting " + name() + " File: " + sourcePath_;
}

void foreignConverterT::warn(const std::string& text) const {
    if (env_.prompt != nullptr) env_.prompt->warning(statusText(), text);
}

importReportT foreignConverterT::convert(const std::string& source, const std::string& target) {
    fileReadT file = readWholeFile(source);
    glossaryT glossary(target);
    // sourcePath_ is set here because readInto, which normally sets it, is not reached on this
    // path, and statusText needs it; nothing is saved.
    if (file.status != readStatusT::Ok) {
        sourcePath_ = source;
        importReportT report;
        report.statusText = statusText();
        report.source = source;
        report.target = target;
        report.error = cannotLoadText(source);
        warn(report.error);
        return report;
    }
    importReportT report = readInto(glossary, source, std::move(file.bytes));
    report.target = target;
    // A rejected source returns before the backup, so an existing target is left untouched.
    if (!report.ok) return report;
    // The glossary a user replaces is kept.
    std::string error = fileExists(target) ? backupWithSnapshot(target) : std::string();
    if (error.empty()) {
        // Saving is skipped when the backup returned an error, so the target is not replaced
        // without its copy.
        if (const saveResultT saved = saveGlossary(glossary, env_.glossary); !saved) error = saved.error;
    }
    if (!error.empty()) {
        report.ok = false;
        report.error = error;
        warn(error);
    }
    return report;
}

importReportT foreignConverterT::readInto(glossaryT& glossary, const std::string& source, std::string sourceBytes) {
    sourcePath_ = source;
    importReportT report;
    report.statusText = statusText();
    report.source = source;
    report.target = glossary.fileName;
    // fail shows the message and returns a copy of the report, whose ok is still false.
    const auto fail = [&](const std::string& message) {
        warn(message);
        report.error = message;
        return report;
    };
    sourceBytes_ = std::move(sourceBytes);
    // The reader views the member sourceBytes_, so the string_views it hands out stay valid until
    // the next readInto replaces the bytes.
    stream_ = byteReaderT(sourceBytes_);

    glossary.setType(glossaryTypeT::W_N_P_GLOSSARY_TYPE);
    glossary.includes.add(glossary.fileName, 0, false, false, env_.glossary.colors.shell);
    const int own = glossary.addToHierarchy(glossary.fileName, 0, false, false, env_.glossary.colors.shell);
    try {
        if (!checkHeader()) return fail(incorrectFormatMessage);
        goToFirstEntry();
        rawEntryT raw;
        normalEntryT entry;
        while (!stream_.atEnd()) {
            raw = {};
            const std::size_t before = stream_.position();
            // An unreadable entry is only counted; the loop goes on with the next bytes.
            if (!readEntry(raw)) {
                ++report.unreadable;
            } else {
                ++report.entriesRead;
                switch (normalizeEntry(raw, entry)) {
                case normalizeResultT::InvalidShortForm: ++report.invalidShortForm; break;
                case normalizeResultT::NoLongForm: ++report.withoutLongForm; break;
                case normalizeResultT::Ok:
                    if (glossary.pairs.appendPair(entry.shortForm, entry.longForm, entry.displayForm, own) != nullptr)
                        ++report.entriesAdded;
                    break;
                }
            }
            // A reader that consumed nothing would read the same bytes forever.
            if (stream_.position() == before) break;
        }
    } catch (const badInputT&) {
        glossary.pairs.clear();
        return fail(incorrectFormatMessage);
    }
    // Appended in file order and sorted once: a stable sort puts each entry where a sorted insert
    // would, duplicates in the order read.
    glossary.pairs.sort();
    report.ok = true;
    return report;
}

}  // namespace tes::import
