/*
 * Loads .xglo glossary files line by line into a glossaryT, following include lines recursively
 * and reading the implicit includes right after the top file's glossary line. load builds a fresh
 * glossary through loadInto and swaps it into the target only on success; on failure the target
 * keeps its content and is marked as failed. Inside xgloLoader, readFile gets one file's text,
 * readLines classifies each line and hands it to glossaryStart, data or a nested readFile. Errors
 * either stop the current file or ask the user whether to skip the line. The set of files read and
 * the current include chain are shared across the recursion, and after reading the pairs are
 * sorted, deduplicated unless the top file is trusted, and get clauses when continuations are on.
 */
#include "glossary/GlossaryParse_xglo.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/AsciiCase.h"
#include "base/Text.h"
#include "base/Xml.h"
#include "glossary/FileIO.h"
#include "glossary/GlossaryIO.h"

namespace tes {
namespace {

using clockT = std::chrono::steady_clock;

// Caption for errors that keep a file from being read at all.
constexpr std::string_view openFails = "Attempt to Open Glossary Fails";
// Longer lines are shortened in messages; the box must stay readable.
constexpr std::size_t maxShownLine = 2000;
// Includes nest no deeper: each level holds its file's text and a reader while the levels below are
// read, so an endless chain of files must end somewhere well before memory or the stack does.
constexpr int maxIncludeLevel = 128;
// The refused chain of a too deep include is shown with its middle left out.
constexpr std::size_t maxShownChain = 12;

enum class lineKindT { Declaration, GlossaryStart, GlossaryEnd, Include, EntriesStart, EntriesEnd, Data, Shell, Empty, Other };

// CR and LF are absent here because lines arrive already split.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Declarations are recognised from the raw text and never reach the reader. A closing include tag
// is Other and so goes to the user as a bad line; data and shell lines count whether closing or
// not.
lineKindT classify(std::string_view line, XmlLineReader& reader) {
    std::size_t pos = 0;
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    if (pos == line.size()) return lineKindT::Empty;
    if (line.substr(pos).starts_with("<?xml")) return lineKindT::Declaration;
    if (!reader.read(line)) return lineKindT::Other;
    const std::string& name = reader.name();
    if (name == "glossary") return reader.isClosing() ? lineKindT::GlossaryEnd : lineKindT::GlossaryStart;
    if (name == "include") return reader.isClosing() ? lineKindT::Other : lineKindT::Include;
    if (name == "entries") return reader.isClosing() ? lineKindT::EntriesEnd : lineKindT::EntriesStart;
    if (name == "data") return lineKindT::Data;
    if (name == "shell") return lineKindT::Shell;
    return lineKindT::Other;
}

// An absent attribute reads the same as an empty one.
std::string_view orEmpty(const std::string* s) { return s ? std::string_view(*s) : std::string_view(); }

long long millisecondsSince(clockT::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clockT::now() - start).count();
}

// Per-file reading state: the two flags track the glossary and entries sections, trusted comes
// from the timestamp check, and hierarchyIndex stays -1 until the file is registered in the
// glossary's hierarchy.
struct fileStateT {
    std::string name;
    int level = 0;
    bool isShield = false;
    bool isPrime = false;
    colorT color = 0;
    bool inGlossary = false;
    bool inEntries = false;
    bool trusted = false;
    int hierarchyIndex = -1;
};

// One loader serves one load; it keeps references to the glossary and context, so neither may go
// away while it reads.
class xgloLoader {
public:
    xgloLoader(glossaryT& glossary, const glossaryContextT& context) : g_(glossary), context_(context) {}

    // Reads the top file, or the given text in its place.
    bool readTop(const std::optional<std::string_view>& text) {
        // The top file is level 0, neither shield nor prime, and is coloured with the shell
        // colour.
        return readFile(g_.fileName, 0, false, false, context_.colors.shell, text);
    }
    bool topTrusted() const { return topTrusted_; }

private:
    bool readFile(const std::string& name, int level, bool isShield, bool isPrime, colorT color,
                  const std::optional<std::string_view>& givenText = std::nullopt);
    bool readLines(fileStateT& file, std::string_view text);
    bool glossaryStart(fileStateT& file, const XmlLineReader& reader, int lineNumber, std::string_view line);
    bool data(fileStateT& file, const XmlLineReader& reader, int lineNumber, std::string_view line);

    std::string header(const fileStateT& file, int lineNumber, std::string_view line) const;
    // The include chain from the top file down, one file a line (at most maxShown of them).
    std::string includeHierarchy(std::size_t maxShown = SIZE_MAX) const;
    void showError(std::string_view caption, std::string text) const;
    // An error that stops reading this file.
    bool stop(const fileStateT& file, int lineNumber, std::string_view line, std::string_view caption,
              std::string_view detail) const;
    // An error the user answers: true (Yes) skips the line.
    bool ask(const fileStateT& file, int lineNumber, std::string_view line, std::string_view caption,
             std::string_view detail) const;

    glossaryT& g_;
    const glossaryContextT& context_;
    // readSet_ holds every file name read in this load; chain_ is the path of files from the top
    // down to the one being read.
    std::unordered_set<std::string> readSet_;
    std::vector<std::string> chain_;
    // Set only from the level-0 file's glossary line.
    bool topTrusted_ = false;
};

std::string xgloLoader::header(const fileStateT& file, int lineNumber, std::string_view line) const {
    // A 2500-character line is shown as its first 2000 characters followed by "...".
    std::string shown(line.substr(0, std::min(line.size(), maxShownLine)));
    if (line.size() > maxShownLine) shown.append("...");
    std::string text = "Loading glossary: " + g_.fileName + "\r\n";
    if (file.level > 0) text += "Include glossary: " + file.name + "\r\n";
    text += "Line number " + std::to_string(lineNumber) + ":\r\n\r\n" + shown + "\r\n\r\n";
    return text;
}

std::string xgloLoader::includeHierarchy(std::size_t maxShown) const {
    std::string text = "\r\n\r\nInclude Hierarchy: \r\n\r\n";
    const std::size_t half = maxShown / 2;
    for (std::size_t i = 0; i < chain_.size(); ++i) {
        // With maxShown 12 and a chain of 20, half is 6: entries 0 to 5, one "..." line, then
        // entries 14 to 19.
        if (chain_.size() <= maxShown || i < half || i >= chain_.size() - half) text += chain_[i] + "\r\n";
        else if (i == half) text += "...\r\n";
    }
    return text;
}

void xgloLoader::showError(std::string_view caption, std::string text) const {
    // Without a prompt the error is dropped silently.
    if (context_.prompt != nullptr) context_.prompt->showError({std::string(caption), std::move(text), false});
}

bool xgloLoader::stop(const fileStateT& file, int lineNumber, std::string_view line, std::string_view caption,
                      std::string_view detail) const {
    showError(caption, header(file, lineNumber, line) + std::string(detail));
    return false;
}

bool xgloLoader::ask(const fileStateT& file, int lineNumber, std::string_view line, std::string_view caption,
                     std::string_view detail) const {
    // Without a prompt every question counts as No, so the first such error aborts the file.
    if (context_.prompt == nullptr) return false;
    return context_.prompt->askYesNo({std::string(caption), header(file, lineNumber, line) + std::string(detail), true});
}

bool xgloLoader::readFile(const std::string& name, int level, bool isShield, bool isPrime, colorT color,
                          const std::optional<std::string_view>& givenText) {
    // Each file is read once per load: this ends include cycles.
    if (readSet_.contains(name)) {
        g_.addToIncludesOnly(name, level, color);
        return true;
    }
    // The chain is cut to this level before the name is added, so a sibling replaces the previous
    // one: [top, A, B] then C at level 2 gives [top, A, C].
    chain_.resize(std::min(chain_.size(), static_cast<std::size_t>(level)));
    chain_.push_back(name);
    // Not marked as read: the same file may still be read where it is included less deeply.
    if (level > maxIncludeLevel) {
        showError(openFails, "Invalid include list" + includeHierarchy(maxShownChain));
        return false;
    }
    readSet_.insert(name);

    fileStateT file;
    file.name = name;
    file.level = level;
    file.isShield = isShield;
    file.isPrime = isPrime;
    file.color = color;
    // Registers the file in the hierarchy at most once, since an entries line may already have
    // done so.
    const auto addToHierarchyOnce = [this, &file] {
        if (file.hierarchyIndex < 0)
            file.hierarchyIndex = g_.addToHierarchy(file.name, file.level, file.isShield, file.isPrime, file.color);
    };

    std::string content;
    // Only readTop passes text; includes are always read from disk.
    if (givenText) {
        content.assign(*givenText);
    } else {
        fileReadT read = readWholeFile(name);
        if (read.status == readStatusT::Missing) {
            // A missing file goes into the includes list only, not the hierarchy; the include
            // chain is shown only for includes.
            g_.addToIncludesOnly(name, level, color);
            showError(openFails, "Cannot find file: " + name + (level >= 1 ? includeHierarchy() : std::string()));
            return false;
        }
        if (read.status != readStatusT::Ok) {
            showError(openFails, "Cannot load file: " + name);
            // The include line stays in the including file.
            addToHierarchyOnce();
            return false;
        }
        content = std::move(read.bytes);
    }
    // Text after a UTF-8 byte order mark is converted with fromUtf8; text without one is used byte
    // for byte.
    if (content.starts_with("\xEF\xBB\xBF")) content = fromUtf8(std::string_view(content).substr(3));

    bool ok = readLines(file, content);
    // A file whose lines never set a valid type, such as a top file without a glossary line, fails
    // here.
    if (ok && !isValidGlossaryType(g_.glossaryType())) {
        showError("Invalid glossary type", "Cannot load file: " + name);
        ok = false;
    }
    // A file without an entries section is registered only now, after the includes it read.
    addToHierarchyOnce();
    return ok;
}

bool xgloLoader::readLines(fileStateT& file, std::string_view text) {
    // Each file has its own reader, so an include read between two lines leaves this file's alone.
    XmlLineReader reader;
    int lineNumber = 0;
    std::size_t pos = 0;
    do {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        const std::string_view line = text.substr(pos, end - pos);
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        pos = end + 1;
        ++lineNumber;

        const lineKindT kind = classify(line, reader);
        if (lineNumber == 1) {
            if (kind != lineKindT::Declaration)
                return stop(file, lineNumber, line, "Invalid glossary format",
                            "A valid glossary starts with an XML declaration line.\r\n\r\nGlossary will not be loaded.");
            continue;
        }
        switch (kind) {
        case lineKindT::Declaration:
        case lineKindT::Empty:
        // Shell lines are ignored while loading.
        case lineKindT::Shell: break;
        case lineKindT::Other:
            // Yes skips the line; No makes the whole file fail.
            if (!ask(file, lineNumber, line, "Incorrect glossary line", "The current line is syntactically incorrect."))
                return false;
            break;
        case lineKindT::GlossaryStart:
            if (!glossaryStart(file, reader, lineNumber, line)) return false;
            break;
        // Closing the glossary element leaves the entries flag untouched.
        case lineKindT::GlossaryEnd: file.inGlossary = false; break;
        case lineKindT::Include: {
            // An include outside the glossary element is asked about and, on Yes, not followed.
            if (!file.inGlossary) {
                if (!ask(file, lineNumber, line, "Out of context line",
                         "This line is out of context.\r\nIt should be inside a section."))
                    return false;
                break;
            }
            const std::string* path = reader.lastAttribute("file");
            if (path == nullptr || path->empty()) {
                if (!ask(file, lineNumber, line, "Incorrect glossary line", "The current line is syntactically incorrect."))
                    return false;
                break;
            }
            // The colour falls back to the include colour from the settings.
            const std::string includeName = resolveIncludePath(*path, context_.userFolder);
            const colorT includeColor = parseIncludeColor(reader.lastAttribute("color"), context_.colors.include);
            // An include that fails does not affect this file.
            readFile(includeName, file.level + 1, file.isShield, file.isPrime, includeColor);
            break;
        }
        case lineKindT::EntriesStart:
            if (!file.inGlossary) {
                if (!ask(file, lineNumber, line, "Out of context line",
                         "This line is out of context.\r\nIt should be inside a section."))
                    return false;
                break;
            }
            file.inEntries = true;
            // Registering here gives every following data line a valid hierarchy index, and it
            // puts this file ahead of includes that come after its entries line.
            if (file.hierarchyIndex < 0)
                file.hierarchyIndex = g_.addToHierarchy(file.name, file.level, file.isShield, file.isPrime, file.color);
            break;
        case lineKindT::EntriesEnd: file.inEntries = false; break;
        case lineKindT::Data:
            if (!data(file, reader, lineNumber, line)) return false;
            break;
        }
    } while (pos < text.size());
    return true;
}

bool xgloLoader::glossaryStart(fileStateT& file, const XmlLineReader& reader, int lineNumber,
                               std::string_view line) {
    // Set before validation, so an invalid type still counts as inside the glossary if the file
    // goes on.
    file.inGlossary = true;
    const std::string typeName(orEmpty(reader.lastAttribute("type")));
    const glossaryTypeT type = parseGlossaryType(typeName);
    if (!isValidGlossaryType(type))
        return stop(file, lineNumber, line, "Invalid glossary type",
                    "Glossary type " + typeName + " is not a valid glossary type.\r\n\r\nGlossary will not be loaded.");

    // Trusted: the file's last-write time is the timestamp this program wrote into it. A timestamp
    // that cannot be read is never trusted.
    const std::vector<dateTimeT> stamps = parseTimestamp(orEmpty(reader.lastAttribute("timestamp")));
    const std::optional<dateTimeT> lastWrite = fileLastWrite(file.name);
    std::optional<dateTimeT> stamp;
    for (const dateTimeT s : stamps) {
        if (lastWrite && dateTimeSeconds(roundToFileTime(s)) == dateTimeSeconds(*lastWrite)) {
            stamp = s;
            file.trusted = !context_.checkEveryLine;
            break;
        }
    }
    if (!stamp && !stamps.empty()) stamp = stamps.front();

    // The top file fixes the type and timestamp, taking the current time when there is none.
    // Implicit includes are read at level 2 right here, before any later line of the top file.
    if (file.level == 0) {
        g_.setType(type);
        g_.setTimestamp(stamp ? *stamp : nowDateTime());
        topTrusted_ = file.trusted;
        if (context_.implicitIncludes != nullptr) {
            for (const implicitIncludeT& inc : context_.implicitIncludes->implicitIncludes(type))
                readFile(normalizePath(inc.fileName), 2, inc.isShield, inc.isPrime, inc.color);
        }
        return true;
    }
    const glossaryTypeT own = g_.glossaryType();
    // An include must have the top file's type, except that a shield glossary may be included in a
    // words-and-phrases glossary. On mismatch only that include stops and the including file goes
    // on.
    if (type != own && !(own == glossaryTypeT::W_N_P_GLOSSARY_TYPE && type == glossaryTypeT::SHIELD_GLOSSARY_TYPE))
        return stop(file, lineNumber, line, "Incompatible include file ",
                    "Include must be of the same type as the loaded glossary:\r\n\r\n        " +
                        std::string(glossaryTypeName(own)) + "\r\n\r\nInclude will be skipped.");
    return true;
}

bool xgloLoader::data(fileStateT& file, const XmlLineReader& reader, int lineNumber, std::string_view line) {
    const std::string* shortForm = reader.lastAttribute("short");
    const std::string* longForm = reader.lastAttribute("long");
    const std::string* displayForm = reader.lastAttribute("display");
    // Files only this program has written are taken as they stand, but never a line without its
    // short or long form, nor one outside the entries section.
    if (file.trusted && file.inEntries && shortForm != nullptr && !shortForm->empty() && longForm != nullptr) {
        // The fast path also skips short-form normalization and the long-form prefix rules.
        g_.pairs.appendPair(*shortForm, *longForm, orEmpty(displayForm), file.hierarchyIndex);
        return true;
    }
    // The order of these checks decides which message the user sees. Each ask returns true on Yes,
    // which skips the line, and false on No, which aborts the file.
    if (!file.inEntries)
        return ask(file, lineNumber, line, "Out of context line",
                   "This line is out of context.\r\nIt should be inside a section.");
    if (shortForm == nullptr || shortForm->empty())
        return ask(file, lineNumber, line, "Missing short form", "A glossary entry needs to have a short form.");
    if (longForm == nullptr)
        return ask(file, lineNumber, line, "Missing long form", "A glossary entry needs to have a long form.");
    const glossaryTypeT type = g_.glossaryType();
    const std::string normalized = normalizeShortForm(type, *shortForm);
    // normalizeShortForm returns an empty string for a short form the type does not accept.
    if (normalized.empty())
        return ask(file, lineNumber, line, "Invalid short form",
                   "Short form \"" + *shortForm + "\" is not a valid short form.");
    std::string expansion = applyLongFormPrefixRules(*longForm);
    std::string_view display = orEmpty(displayForm);
    // In a shield entry the long form must equal the normalized short form, ignoring ASCII case;
    // the stored expansion becomes the normalized short form with no display.
    if (type == glossaryTypeT::SHIELD_GLOSSARY_TYPE) {
        if (!equalsIgnoreAsciiCase(normalized, expansion))
            return ask(file, lineNumber, line, "Invalid Shield glossary entry",
                       "For a Shield glossary entry, the short must match the expansion:\r\n\r\nShort:\t\t\"" +
                           *shortForm + "\"\r\nExpansion:\t\"" + *longForm + "\"");
        display = {};
        expansion = normalized;
    }
    // A singles entry needs a normalized short form of at most one byte.
    if (type == glossaryTypeT::SINGLES_GLOSSARY_TYPE && normalized.size() > 1)
        return ask(file, lineNumber, line, "Invalid Singles glossary entry",
                   "\"" + *shortForm + "\" is not a valid short for a Singles glossary entry.");
    g_.pairs.appendPair(normalized, expansion, display, file.hierarchyIndex);
    return true;
}

bool loadInto(glossaryT& glossary, const glossaryContextT& context, const std::optional<std::string_view>& text) {
    const auto started = clockT::now();
    const auto chrono = [&context](int slot, clockT::time_point since) {
        if (context.trace != nullptr) context.trace->chrono(slot, millisecondsSince(since));
    };
    // Clauses are detached before reading, and they are attached again only when rebuilt below.
    glossary.pairs.attachClauses(nullptr);
    xgloLoader loader(glossary, context);
    const bool read = loader.readTop(text);
    // The pairs timing is reported even when reading fails.
    chrono(chronoSlot::LoadPairs, started);
    if (!read) return false;

    auto step = clockT::now();
    glossary.pairs.sort();
    chrono(chronoSlot::SortPairs, step);

    step = clockT::now();
    // Only the top file's trust counts: a trusted top file skips deduplication even if its
    // includes were not trusted.
    if (!loader.topTrusted()) glossary.pairs.removeDuplicates(removesDuplicatesStrictly(glossary.glossaryType()));
    chrono(chronoSlot::RemoveDuplicates, step);

    // Clauses are built, sorted and attached only for words-and-phrases glossaries with
    // continuations on.
    if (glossary.glossaryType() == glossaryTypeT::W_N_P_GLOSSARY_TYPE && context.suggestContinuations) {
        step = clockT::now();
        glossary.buildClauses(context.continuations);
        chrono(chronoSlot::LoadClauses, step);
        step = clockT::now();
        glossary.sortClauses();
        chrono(chronoSlot::SortClauses, step);
        glossary.attachClauses();
    }
    chrono(chronoSlot::LoadTotal, started);
    return true;
}

bool load(glossaryT& glossary, const glossaryContextT& context, const std::optional<std::string_view>& text) {
    // A fresh glossary with the same file name is loaded, so a failed load cannot leave the target
    // half filled.
    glossaryT fresh(glossary.fileName);
    if (!loadInto(fresh, context, text)) {
        // The target keeps its old content but is marked failed, and saveGlossary then refuses to
        // write it.
        glossary.setLoadFailed(true);
        return false;
    }
    glossary.clear();
    // The target is cleared first and then takes the fresh content.
    glossary.swapContent(fresh);
    glossary.setLoadFailed(false);
    return true;
}

}  // namespace

std::string applyLongFormPrefixRules(std::string_view longForm) {
    // "{command}" is nine characters; it is removed and the rest is returned as it stands.
    if (longForm.starts_with("{command}")) return std::string(longForm.substr(9));
    // RTF text is wrapped in PasteRichText markers, with CR LF and lone CR turned into LF. For
    // example "{\rtf1 a\r\nb}" becomes "{PasteRichText}{\rtf1 a\nb}{/PasteRichText}"; a lone LF is
    // kept.
    if (longForm.starts_with("{\\rtf")) {
        std::string out = "{PasteRichText}";
        for (std::size_t i = 0; i < longForm.size(); ++i) {
            if (longForm[i] == '\r') {
                out.push_back('\n');
                if (i + 1 < longForm.size() && longForm[i + 1] == '\n') ++i;
            } else {
                out.push_back(longForm[i]);
            }
        }
        out.append("{/PasteRichText}");
        return out;
    }
    return std::string(longForm);
}

bool loadGlossary(glossaryT& glossary, const glossaryContextT& context) { return load(glossary, context, std::nullopt); }

// The given text replaces only the top file's contents; its includes are still read from disk.
bool loadGlossaryFromText(glossaryT& glossary, std::string_view text, const glossaryContextT& context) {
    return load(glossary, context, text);
}

}  // namespace tes
