/*
 * Keeps an INI file as its raw bytes. Reads are answered from an index of byte offsets into those
 * bytes, built on first use. Writes splice the bytes in place, so comments, blank lines, key order
 * and the file's line ending survive. A file that starts with the UTF-8 byte order mark is treated
 * as UTF-8, and its names and values are converted to and from program text; any other file is
 * taken as program text byte for byte. Writes find their target with a fresh line scan
 * (findSection, findKey) and call changed() before touching the bytes.
 */
#include "settings/IniText.h"

#include <algorithm>

#include "base/Case.h"
#include "base/Text.h"

namespace tes {
namespace {

constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";
// Line-end characters are left out because lines are already split on them before trimming.
constexpr std::string_view blanks = " \t\v\f";

// Always a view into s (an empty one at its end when s is blank): the index keeps offsets.
std::string_view trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return s.substr(s.size());
    const std::size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

// Lookups cut names the same way write does, so an overlong name still finds the entry stored
// under its cut form.
std::string_view cutName(std::string_view name) { return name.substr(0, std::min(name.size(), iniMaxNameLength)); }

// Line breaks in a name or value would start new lines (and so new keys or sections) in the file.
std::string singleLine(std::string_view text) {
    std::string result(text);
    std::replace(result.begin(), result.end(), '\r', ' ');
    std::replace(result.begin(), result.end(), '\n', ' ');
    return result;
}

enum class lineKindT { Blank, Comment, Section, Key, Other };

struct parsedLineT {
    lineKindT kind = lineKindT::Other;
    std::string_view name;       // section or key name, trimmed
    std::size_t valueBegin = 0;  // offsets in the line of the text after "=" (key lines)
};

// Checks run in order: blank, ';' comment, section, key. A '[' line with no ']' after it falls
// through, so "[a=b" is a key named "[a". The last ']' closes the name, so "[a]b]" names "a]b".
// "=x" has an empty name and stays Other.
parsedLineT parseLine(std::string_view content) {
    parsedLineT parsed;
    const std::size_t first = content.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        parsed.kind = lineKindT::Blank;
        return parsed;
    }
    if (content[first] == ';') {
        parsed.kind = lineKindT::Comment;
        return parsed;
    }
    if (content[first] == '[') {
        const std::size_t close = content.rfind(']');
        if (close != std::string_view::npos && close > first) {
            parsed.kind = lineKindT::Section;
            parsed.name = trim(content.substr(first + 1, close - first - 1));
            return parsed;
        }
    }
    const std::size_t equals = content.find('=');
    if (equals != std::string_view::npos) {
        parsed.name = trim(content.substr(0, equals));
        if (!parsed.name.empty()) {
            parsed.kind = lineKindT::Key;
            parsed.valueBegin = equals + 1;
        }
    }
    return parsed;
}

// The value as read: white space around it dropped, then one pair of matching quotes.
std::string_view valueOf(std::string_view raw) {
    std::string_view value = trim(raw);
    // Quotes are removed only when the same kind opens and closes: "a b" gives a b, while "a' and
    // a lone " stay as they are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// Cuts program text to at most max bytes without splitting a character reference.
std::string cutValue(std::string value) {
    if (value.size() <= iniMaxValueLength) return value;
    std::size_t pos = 0;
    // Whole characters are added while they still fit. The first one that would pass the limit
    // ends the loop, so the result can be a few bytes short of the limit.
    while (pos < value.size()) {
        const std::size_t length = characterLength(value, pos);
        if (pos + length > iniMaxValueLength) break;
        pos += length;
    }
    value.resize(pos);
    return value;
}

}  // namespace

struct iniTextT::lineT {
    std::size_t begin = 0;  // first byte of the line
    std::size_t end = 0;    // end of its content, before the line end
    std::size_t next = 0;   // first byte of the next line
};

struct iniTextT::sectionSpanT {
    std::size_t headerBegin = 0;
    std::size_t bodyBegin = 0;
    std::size_t end = 0;              // start of the next section header, or the end of the text
    std::size_t insertAt = 0;         // after the section's last non-blank line
    bool insertNeedsLineEnd = false;  // that line is the last of the text and has no line end
};

struct iniTextT::keyLineT {
    std::size_t begin = 0;
    std::size_t next = 0;
    std::size_t valueBegin = 0;  // text offsets of what follows "=" up to the line end
    std::size_t valueEnd = 0;
};

bool iniTextT::isUtf8() const { return std::string_view(bytes_).starts_with(utf8Bom); }

std::size_t iniTextT::textStart() const { return isUtf8() ? utf8Bom.size() : 0; }

std::string iniTextT::toFile(std::string_view programText) const {
    return isUtf8() ? toUtf8(programText) : std::string(programText);
}

std::string iniTextT::fromFile(std::string_view fileText) const {
    return isUtf8() ? fromUtf8(fileText) : std::string(fileText);
}

// Lengths are compared in bytes first. Then each byte is case-folded: ASCII letters only in UTF-8
// files, lower1252 in others.
bool iniTextT::namesEqual(std::string_view fileName, std::string_view wanted) const {
    if (fileName.size() != wanted.size()) return false;
    const bool utf8 = isUtf8();
    for (std::size_t i = 0; i < fileName.size(); ++i) {
        char a = fileName[i];
        char b = wanted[i];
        if (utf8) {
            // Only ASCII letters have a case in UTF-8 bytes; lead and trail bytes compare exactly.
            if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
            if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        } else {
            a = lower1252(a);
            b = lower1252(b);
        }
        if (a != b) return false;
    }
    return true;
}

std::string_view iniTextT::lineEnding() const {
    // The first line break in the file decides: \n alone, \r\n, or a lone \r. A file with no break
    // gets \r\n.
    const std::size_t pos = bytes_.find_first_of("\r\n");
    if (pos == std::string::npos) return "\r\n";
    if (bytes_[pos] == '\n') return "\n";
    return pos + 1 < bytes_.size() && bytes_[pos + 1] == '\n' ? "\r\n" : "\r";
}

iniTextT::lineT iniTextT::lineAt(std::string_view text, std::size_t pos) {
    lineT line;
    line.begin = pos;
    const std::size_t stop = text.find_first_of("\r\n", pos);
    if (stop == std::string_view::npos) {
        line.end = line.next = text.size();
        return line;
    }
    line.end = stop;
    line.next = stop + 1;
    // \r\n counts as one break, so next skips both bytes. next equals end only on a last line that
    // has no line end.
    if (text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n') line.next = stop + 2;
    return line;
}

std::optional<iniTextT::sectionSpanT> iniTextT::findSection(std::string_view name) const {
    const std::string wanted = toFile(cutName(name));
    const std::string_view text = bytes_;
    std::optional<sectionSpanT> span;
    // Scanning starts after any byte order mark. The first matching header wins, and its span ends
    // at the next header of any name, so writes never reach a later section with the same name.
    for (std::size_t pos = textStart(); pos < text.size();) {
        const lineT line = lineAt(text, pos);
        pos = line.next;
        const parsedLineT parsed = parseLine(text.substr(line.begin, line.end - line.begin));
        if (parsed.kind == lineKindT::Section) {
            if (span) {
                span->end = line.begin;
                return span;
            }
            if (namesEqual(parsed.name, wanted)) {
                // insertAt starts just after the header, so a key added to an empty section goes
                // directly below it. Later non-blank lines move insertAt down, which leaves
                // trailing blank lines below new keys.
                span = sectionSpanT{line.begin, line.next, text.size(), line.next, line.next == line.end};
            }
        } else if (span && parsed.kind != lineKindT::Blank) {
            span->insertAt = line.next;
            span->insertNeedsLineEnd = line.next == line.end;
        }
    }
    return span;
}

std::optional<iniTextT::keyLineT> iniTextT::findKey(const sectionSpanT& section, std::string_view key) const {
    const std::string wanted = toFile(cutName(key));
    const std::string_view text = bytes_;
    // Only the first matching key within the section is found; section.end stops the scan at the
    // next header.
    for (std::size_t pos = section.bodyBegin; pos < section.end;) {
        const lineT line = lineAt(text, pos);
        pos = line.next;
        const parsedLineT parsed = parseLine(text.substr(line.begin, line.end - line.begin));
        if (parsed.kind == lineKindT::Key && namesEqual(parsed.name, wanted))
            return keyLineT{line.begin, line.next, line.begin + parsed.valueBegin, line.end};
    }
    return std::nullopt;
}

const iniTextT::indexT& iniTextT::index() const {
    if (index_) return *index_;
    indexT index;
    const std::string_view text = bytes_;
    for (std::size_t pos = textStart(); pos < text.size();) {
        const lineT line = lineAt(text, pos);
        pos = line.next;
        const std::string_view content = text.substr(line.begin, line.end - line.begin);
        const parsedLineT parsed = parseLine(content);
        // parsed.name views into text, so its pointer difference from the start of text is its
        // byte offset.
        const auto nameBegin = [&] { return static_cast<std::size_t>(parsed.name.data() - text.data()); };
        if (parsed.kind == lineKindT::Section) {
            index.sections.push_back({nameBegin(), parsed.name.size(), {}});
        } else if (parsed.kind == lineKindT::Key && !index.sections.empty()) {
            index.sections.back().keys.push_back(
                {nameBegin(), parsed.name.size(), line.begin + parsed.valueBegin, line.end});
        }
    }
    index_ = std::move(index);
    return *index_;
}

const iniTextT::indexT::sectionT* iniTextT::indexedSection(std::string_view fileName) const {
    for (const indexT::sectionT& section : index().sections)
        if (namesEqual(slice(section.nameBegin, section.nameLength), fileName)) return &section;
    return nullptr;
}

std::optional<std::string> iniTextT::read(std::string_view section, std::string_view key) const {
    const indexT::sectionT* found = indexedSection(toFile(cutName(section)));
    if (!found) return std::nullopt;
    const std::string wanted = toFile(cutName(key));
    for (const indexT::keyT& k : found->keys) {
        if (namesEqual(slice(k.nameBegin, k.nameLength), wanted))
            return cutValue(fromFile(valueOf(slice(k.valueBegin, k.valueEnd - k.valueBegin))));
    }
    return std::nullopt;
}

bool iniTextT::hasSection(std::string_view section) const {
    return indexedSection(toFile(cutName(section))) != nullptr;
}

std::vector<std::string> iniTextT::sectionNames() const {
    std::vector<std::string_view> fileNames;
    for (const indexT::sectionT& section : index().sections) {
        const std::string_view name = slice(section.nameBegin, section.nameLength);
        // Names that are equal up to case appear once, in their first spelling.
        if (std::none_of(fileNames.begin(), fileNames.end(), [&](std::string_view n) { return namesEqual(n, name); }))
            fileNames.push_back(name);
    }
    std::vector<std::string> names;
    for (const std::string_view n : fileNames) names.push_back(fromFile(n));
    return names;
}

std::vector<std::string> iniTextT::keyNames(std::string_view section) const {
    const indexT::sectionT* found = indexedSection(toFile(cutName(section)));
    if (!found) return {};
    std::vector<std::string_view> fileNames;
    for (const indexT::keyT& k : found->keys) {
        const std::string_view name = slice(k.nameBegin, k.nameLength);
        if (std::none_of(fileNames.begin(), fileNames.end(), [&](std::string_view n) { return namesEqual(n, name); }))
            fileNames.push_back(name);
    }
    std::vector<std::string> names;
    for (const std::string_view n : fileNames) names.push_back(fromFile(n));
    return names;
}

void iniTextT::write(std::string_view section, std::string_view key, std::string_view value) {
    const std::string sectionName = singleLine(cutName(section));
    const std::string keyName = singleLine(cutName(key));
    // A name that is empty or all blanks after cutting leaves the text unchanged.
    if (trim(sectionName).empty() || trim(keyName).empty()) return;
    const std::string fileValue = toFile(singleLine(value));
    const std::string eol(lineEnding());
    changed();

    if (const std::optional<sectionSpanT> span = findSection(sectionName)) {
        if (const std::optional<keyLineT> line = findKey(*span, keyName)) {
            // Only the bytes after '=' are replaced, so "key = old" becomes "key =new". The key's
            // spelling and the spacing before '=' stay.
            bytes_.replace(line->valueBegin, line->valueEnd - line->valueBegin, fileValue);
            return;
        }
        // When the section's last line ends the file without a line end, one is added first so the
        // new key starts its own line.
        std::string added = span->insertNeedsLineEnd ? eol : std::string();
        added += toFile(keyName) + "=" + fileValue + eol;
        bytes_.insert(span->insertAt, added);
        return;
    }

    // A new section goes at the end, after a blank line that separates it from the one before.
    std::string added;
    if (bytes_.size() > textStart()) {
        std::size_t trailingEnds = 0;
        std::size_t pos = bytes_.size();
        while (pos > textStart() && trailingEnds < 2) {
            if (bytes_[pos - 1] == '\n') {
                --pos;
                if (pos > textStart() && bytes_[pos - 1] == '\r') --pos;
            } else if (bytes_[pos - 1] == '\r') {
                --pos;
            } else {
                break;
            }
            ++trailingEnds;
        }
        // Line ends are added until there are two in a row, so a blank line separates the
        // sections. "a=1\r\n" gets one more and "x" gets two; a text that is empty after its byte
        // order mark gets none.
        for (std::size_t i = trailingEnds; i < 2; ++i) added += eol;
    }
    added.append("[").append(toFile(sectionName)).append("]").append(eol);
    added.append(toFile(keyName)).append("=").append(fileValue).append(eol);
    bytes_ += added;
}

bool iniTextT::deleteKey(std::string_view section, std::string_view key) {
    const std::optional<sectionSpanT> span = findSection(section);
    if (!span) return false;
    const std::optional<keyLineT> line = findKey(*span, key);
    if (!line) return false;
    changed();
    // The whole line is removed, its line end included.
    bytes_.erase(line->begin, line->next - line->begin);
    return true;
}

bool iniTextT::eraseSection(std::string_view section) {
    const std::optional<sectionSpanT> span = findSection(section);
    if (!span) return false;
    changed();
    // Everything from the header up to the next header is removed, including comments and blank
    // lines inside the section.
    bytes_.erase(span->headerBegin, span->end - span->headerBegin);
    return true;
}

}  // namespace tes
