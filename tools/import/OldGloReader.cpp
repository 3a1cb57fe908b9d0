/*
 * Reads a previous-version glossary file and the files it includes into a glossaryT.
 * readOldGlossary builds one oldReaderT per call, and its read walks a file line by line. Section
 * lines turn entry reading on or off. Include lines recurse one level deeper, with the path
 * resolved against the including file. Entry lines pass through parseOldEntryLine and addEntry
 * into the glossary's pairs. The set of met files is shared across the whole recursion, so each
 * file is read at most once, even when includes form a loop.
 */
#include "tools/import/OldGloReader.h"

#include <set>

#include "base/AsciiCase.h"
#include "base/Case.h"
#include "base/CharClass.h"
#include "base/FileList.h"
#include "glossary/FileIO.h"
#include "tools/import/ByteReader.h"
#include "tools/import/DeDeprecate.h"
#include "tools/import/TextFormats.h"

namespace tes::import {

namespace {

// Compares at each start position from from onward, ignoring ASCII case; returns npos once the
// pattern no longer fits, so a from past the end also gives npos.
std::size_t findIgnoringCase(std::string_view text, std::string_view pattern, std::size_t from) {
    for (std::size_t i = from; i + pattern.size() <= text.size(); ++i)
        if (equalsIgnoreAsciiCase(text.substr(i, pattern.size()), pattern)) return i;
    return std::string_view::npos;
}

std::size_t skipBlanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    return pos;
}

// An include name as written, taken from the including file's folder when it is relative.
std::string includePath(std::string_view name, const std::string& includer) {
    // Absolute means a leading slash or backslash, or a drive letter and colon as in "C:x". For a
    // relative name with no '/' in the includer, find_last_of gives npos, npos + 1 wraps to 0, and
    // the name stands alone with no folder prefix.
    const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'));
    if (absolute) return normalizePath(name);
    return normalizePath(includer.substr(0, includer.find_last_of('/') + 1) + std::string(name));
}

class oldReaderT {
public:
    // An empty singles path stays empty instead of being normalized, so the include comparison
    // only excludes a named singles file.
    oldReaderT(glossaryT& glossary, const std::string& singles, const glossaryColorsT& colors)
        : glossary_(glossary), singles_(singles.empty() ? std::string() : normalizePath(singles)), colors_(colors) {}

    void read(const std::string& file, int level) {
        const colorT color = level == 0 ? colors_.shell : colors_.include;
        glossary_.addToIncludesOnly(file, level, color);
        // The file is listed before these checks, so too-deep and repeated includes still appear
        // in the include list. insert's second is false for a file already met, which stops loops
        // such as a file including itself.
        if (level > maxOldIncludeDepth || !met_.insert(file).second) return;
        const fileReadT bytes = readWholeFile(file);
        if (bytes.status != readStatusT::Ok) return;
        byteReaderT lines(bytes.bytes);
        // Stays -1 until the file's first entry section registers it in the hierarchy; a file
        // without entry sections never gets an index.
        int index = -1;
        bool inEntries = false;
        while (!lines.atEnd()) {
            const std::string_view line = lines.line();
            if (startsWithIgnoringCase(line, "[Glossary ") || startsWithIgnoringCase(line, "[end]")) {
                inEntries = false;
            } else if (startsWithIgnoringCase(line, "[Include ")) {
                const std::size_t close = line.find(']');
                // Nine is the length of "[Include "; without a closing bracket the name runs to
                // the end of the line, with blanks trimmed.
                const std::string_view name = trimBlanks(line.substr(9, close == std::string_view::npos ? line.npos : close - 9));
                if (name.empty()) continue;
                const std::string path = includePath(name, file);
                // Skips the singles file and any file already in the hierarchy, whose entries were
                // read before.
                if (path == singles_ || glossary_.hierarchy.contains(path)) continue;
                read(path, level + 1);
            } else if (startsWithIgnoringCase(line, "[Words]") || startsWithIgnoringCase(line, "[FullWords]") ||
                       startsWithIgnoringCase(line, "[Phrases]") || startsWithIgnoringCase(line, "[Tuples]")) {
                inEntries = true;
                // Later entry sections of the same file reuse this index, so all its entries share
                // one hierarchy slot.
                if (index < 0) index = glossary_.addToHierarchy(file, level, false, false, color);
            } else if (!line.empty() && line[0] == '[') {
                continue;
            } else if (inEntries) {
                addEntry(line, index);
            }
        }
    }

private:
    void addEntry(std::string_view line, int index) {
        // Lines that are not entries are dropped silently, as are short forms that normalize to
        // empty under the glossary's type.
        const std::optional<oldEntryT> entry = parseOldEntryLine(line);
        if (!entry) return;
        const std::string shortForm = normalizeShortForm(glossary_.glossaryType(), entry->shortForm);
        if (shortForm.empty()) return;
        glossary_.pairs.appendPair(shortForm, convertOldLongForm(entry->longForm), entry->displayForm, index);
    }

    glossaryT& glossary_;
    std::string singles_;
    glossaryColorsT colors_;
    std::set<std::string> met_;
};

}  // namespace

std::optional<oldEntryT> parseOldEntryLine(std::string_view line) {
    std::size_t pos = 0;
    if (!line.empty() && line[0] == '{') {  // a group, read and not used
        const std::size_t close = line.find('}');
        // A missing closing brace, or one at index 63 or later, means the line is not an entry.
        if (close == std::string_view::npos || close + 1 >= 64) return std::nullopt;
        pos = close + 1;
    }
    pos = skipBlanks(line, pos);
    oldEntryT entry;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') {
        const char c = line[pos++];
        if (c == '"') continue;
        if (!isWordChar(c)) return std::nullopt;
        entry.shortForm.push_back(foldChar(c));
    }
    // A short form with nothing after it has no long form, so the line is not an entry.
    if (entry.shortForm.empty() || pos >= line.size()) return std::nullopt;
    pos = skipBlanks(line, pos);
    const std::string_view rest = line.substr(pos);
    if (!rest.empty() && rest[0] == '\xAB') {
        // The search starts at 1 so the opening byte is not matched. The display form keeps that
        // byte and ends before "{\rtf", and "{\rtf" starts the long form. Without "{\rtf" in the
        // first 256 bytes, the whole rest is the long form.
        const std::size_t rtf = findIgnoringCase(rest, "{\\rtf", 1);
        if (rtf != std::string_view::npos && rtf < 256) {
            entry.displayForm = rest.substr(0, rtf);
            pos += rtf;
        }
    } else if (startsWithIgnoringCase(rest, "<displayform>")) {
        // 13 and 14 are the lengths of the opening and closing tags. For
        // "<displayform>Hi</displayform>text", close is 15, the display form is "Hi", pos advances
        // by 29 and the long form is "text". A missing closing tag, or a display form of 256 bytes
        // or more, leaves the tags in the long form.
        const std::size_t close = findIgnoringCase(rest, "</displayform>", 13);
        if (close != std::string_view::npos && close - 13 < 256) {
            entry.displayForm = rest.substr(13, close - 13);
            pos += close + 14;
        }
    }
    entry.longForm = line.substr(pos);
    for (char& c : entry.longForm)
        if (c == '\xB6') c = '\n';
    return entry;
}

void readOldGlossary(glossaryT& glossary, const std::string& fileName, const std::string& singlesFile,
                     const glossaryColorsT& colors) {
    // The top file's name is normalized like include paths, so the repeat and hierarchy checks
    // compare like strings.
    oldReaderT(glossary, singlesFile, colors).read(normalizePath(fileName), 0);
}

}  // namespace tes::import
