/*
 * Turns glossaries and include lists into the CR LF separated XML text of .xglo files, and reads
 * include lists and colours back. glossaryFileText produces the whole file: declaration, glossary
 * line with type and timestamp, the level-1 includes split around the first shell item, and the
 * glossary's own entries grouped by blank lines. saveGlossary stamps the glossary, writes that
 * text atomically with a matching file time and reports timing to the context's trace.
 * peekGlossaryType reads only a bounded prefix of a file to find its glossary line. Include paths
 * are written relative to the user folder when they lie inside it and resolved against it when
 * read.
 */
#include "glossary/GlossaryIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "base/AsciiCase.h"
#include "base/Text.h"
#include "base/Xml.h"
#include "glossary/FileIO.h"

namespace tes {
namespace {

constexpr std::string_view crlf = "\r\n";

// Used only to spot a Windows drive letter such as "C:" at the start of a path.
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Returns -1 for anything that is not a hex digit; callers treat that as a malformed colour.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An empty line between two entries that start a new group.
bool startsNewGroup(glossaryTypeT type, const pairT& previous, const pairT& next) {
    // Hotkey glossaries are never split; pick glossaries split where the whole short form changes,
    // ignoring ASCII case; the rest split where the first character of the short form changes.
    switch (type) {
    case glossaryTypeT::HOTKEY_GLOSSARY_TYPE: return false;
    case glossaryTypeT::PICK_GLOSSARY_TYPE: return !equalsIgnoreAsciiCase(previous.shortView(), next.shortView());
    default: return previous.shortForm()[0] != next.shortForm()[0];
    }
}

// With no argument only CR LF is appended, giving an empty line.
void appendLine(std::string& out, std::string_view line = {}) {
    out.append(line);
    out.append(crlf);
}

void appendIncludeLine(std::string& out, const std::string& path, colorT color, const std::string& userFolder) {
    out.append("<include file=\"");
    out.append(xmlEscape(includePathText(path, userFolder)));
    out.append("\" color=\"");
    out.append(colorText(color));
    out.append("\" />");
}

// Splits text into lines ended by CR LF, LF or CR and calls f(line) until it returns false.
template <class F>
void forEachLine(std::string_view text, F&& f) {
    // CR LF counts as one break, and a lone CR or LF ends a line too. A break at the very end adds
    // no empty last line, and empty text calls f not at all.
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        if (!f(text.substr(pos, end - pos))) return;
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        pos = end + 1;
    }
}

}  // namespace

std::string colorText(colorT color) {
    char buffer[8];
    // The low byte is written first, so 0x0000FF becomes "#FF0000"; the buffer holds exactly '#',
    // six digits and the terminator.
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return buffer;
}

colorT parseIncludeColor(const std::string* value, colorT defaultColor) {
    if (value == nullptr || value->empty()) return defaultColor;
    const std::string& v = *value;
    // Hex form: the first pair goes into the low byte, so "#FF8000" becomes 0x0080FF, the inverse
    // of colorText; a wrong length or any non-hex digit gives the default.
    if (v[0] == '#' || v[0] == '$') {
        if (v.size() != 7) return defaultColor;
        colorT channels[3];
        for (int i = 0; i < 3; ++i) {
            const int hi = hexDigit(v[1 + 2 * i]);
            const int lo = hexDigit(v[2 + 2 * i]);
            if (hi < 0 || lo < 0) return defaultColor;
            channels[i] = static_cast<colorT>(hi * 16 + lo);
        }
        return channels[0] | (channels[1] << 8) | (channels[2] << 16);
    }
    // Decimal form with an optional sign; a lone sign, any non-digit or a magnitude above
    // 0xFFFFFFFF gives the default.
    std::size_t pos = 0;
    bool negative = false;
    if (v[0] == '-' || v[0] == '+') {
        negative = v[0] == '-';
        pos = 1;
    }
    if (pos >= v.size()) return defaultColor;
    long long number = 0;
    for (; pos < v.size(); ++pos) {
        if (v[pos] < '0' || v[pos] > '9') return defaultColor;
        number = number * 10 + (v[pos] - '0');
        // Checked after every digit, so the running value never gets far beyond 32 bits and cannot
        // overflow long long.
        if (number > 0xFFFFFFFFLL) return defaultColor;
    }
    if (negative) {
        // Negative values down to -2147483648 are accepted and converted with static_cast, e.g.
        // "-1" gives static_cast<colorT>(-1).
        if (number > 0x80000000LL) return defaultColor;
        return static_cast<colorT>(-number);
    }
    return static_cast<colorT>(number);
}

std::string includePathText(const std::string& fileName, const std::string& userFolder) {
    if (userFolder.empty()) return fileName;
    const std::string folder = normalizePath(userFolder);
    // The trailing slash in the prefix stops a folder "/u" from matching "/ux/a.xglo"; only
    // "/u/a.xglo" becomes "a.xglo". The root folder already ends in a slash.
    const std::string prefix = folder == "/" ? folder : folder + "/";
    // The name must be longer than the prefix, so the folder itself is never written as an empty
    // path.
    if (fileName.size() > prefix.size() && fileName.compare(0, prefix.size(), prefix) == 0)
        return fileName.substr(prefix.size());
    return fileName;
}

std::string resolveIncludePath(std::string_view path, const std::string& userFolder) {
    if (path.empty()) return {};
    // A leading "/" or "\" or a drive letter with a colon counts as absolute and ignores the user
    // folder.
    const bool absolute = path[0] == '/' || path[0] == '\\' || (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':');
    if (absolute || userFolder.empty()) return normalizePath(path);
    // Relative paths are joined to the user folder with "/" and the result is normalized.
    std::string joined = userFolder;
    joined.push_back('/');
    joined.append(path);
    return normalizePath(joined);
}

std::string glossaryFileText(const glossaryT& glossary, const std::string& userFolder) {
    const glossaryTypeT type = glossary.glossaryType();
    std::string out;
    appendLine(out, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>");
    appendLine(out);
    out.append("<glossary type=\"");
    out.append(xmlEscape(glossaryTypeName(type)));
    out.append("\" timestamp=\"");
    out.append(xmlEscape(formatTimestamp(glossary.timestamp())));
    appendLine(out, "\" >");
    appendLine(out);

    // Includes before the first shell item are written before the entries, the others after them.
    int shell = -1;
    // shell becomes the index of the first level-0 item; the loop stops there. Level-0 items
    // themselves are never written as include lines.
    for (int i = 0; i < glossary.includes.count() && shell < 0; ++i)
        if (glossary.includes.item(i).level == 0) shell = i;
    // For includes [A level 1, shell, B level 1], A is written before the entries and B after
    // them; other level-0 items in a range are skipped.
    const auto writeIncludes = [&](int from, int to) {
        bool any = false;
        for (int i = from; i < to; ++i) {
            const includeInfoT& info = glossary.includes.item(i);
            if (info.level == 0) continue;
            appendIncludeLine(out, glossary.includes.path(i), info.color, userFolder);
            out.append(crlf);
            any = true;
        }
        // The separating empty line follows a group only when it wrote at least one include.
        if (any) appendLine(out);
    };
    writeIncludes(0, shell < 0 ? glossary.includes.count() : shell);

    // A null-type glossary gets no entries section at all.
    if (type != glossaryTypeT::NULL_GLOSSARY_TYPE) {
        appendLine(out);
        appendLine(out, "<entries>");
        appendLine(out);
        const int own = glossary.ownIndex();
        const pairT* previous = nullptr;
        for (const pairT* p : glossary.pairs.items()) {
            // Only pairs whose include index is the glossary's own are written; entries merged
            // from includes stay in their own files.
            if (p->includeIndex() != own) continue;
            // previous moves only over written pairs, so skipped include entries never trigger a
            // group break.
            if (previous != nullptr && startsNewGroup(type, *previous, *p)) appendLine(out);
            out.append("<data short=\"");
            out.append(xmlEscape(p->shortView()));
            out.append("\" long=\"");
            out.append(xmlEscape(p->longView()));
            // The display attribute appears only when the pair has a display form.
            if (p->displayForm() != nullptr) {
                out.append("\" display=\"");
                out.append(xmlEscape(p->displayView()));
            }
            appendLine(out, "\" />");
            previous = p;
        }
        appendLine(out);
        appendLine(out, "</entries>");
        appendLine(out);
    }

    if (shell >= 0) writeIncludes(shell + 1, glossary.includes.count());
    appendLine(out);
    appendLine(out, "</glossary>");
    return out;
}

saveResultT saveGlossary(glossaryT& glossary, const glossaryContextT& context, saveOptionsT options) {
    const auto started = std::chrono::steady_clock::now();
    // Checked before the timestamp is touched, so a refused save leaves the glossary as it was.
    if (glossary.loadFailed())
        return {false, "The glossary " + glossary.fileName +
                           " was not loaded completely, so it is not saved.\r\n\r\nLoad it again first."};
    if (glossary.fileName.empty()) return {false, "The glossary has no file name, so it is not saved."};

    const dateTimeT previous = glossary.timestamp();
    // keepTimestamp cannot keep a zero timestamp; the current time is taken instead.
    if (!options.keepTimestamp || previous == 0) glossary.setTimestamp(nowDateTime());
    const std::string text = glossaryFileText(glossary, context.userFolder);
    // The file's last-write time is set from the timestamp, so on the next load the two match and
    // the loader can trust the file.
    if (const std::string error = writeFileAtomically(glossary.fileName, text, toTimeT(glossary.timestamp()));
        !error.empty()) {
        // The old timestamp is restored so the glossary still describes the file that remains on
        // disk.
        glossary.setTimestamp(previous);
        return {false, "Cannot save file: " + glossary.fileName + "\r\n\r\n" + fromUtf8(error)};
    }
    // Only a successful save is timed.
    if (context.trace != nullptr) {
        const auto elapsed = std::chrono::steady_clock::now() - started;
        context.trace->chrono(chronoSlot::Save, std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    return {};
}

saveResultT createEmptyGlossaryFile(const std::string& fileName, glossaryTypeT type, const glossaryContextT& context) {
    // A new glossary holds no entries and no includes, so the file has only the declaration and
    // the glossary line; default options stamp it with the current time.
    glossaryT glossary(fileName);
    glossary.setType(type);
    return saveGlossary(glossary, context);
}

glossaryTypeT peekGlossaryType(const std::string& fileName) {
    // O_NONBLOCK keeps the open from waiting on something like a FIFO; the fstat check then turns
    // away anything that is not a regular file.
    const int fd = ::open(toUtf8(fileName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return glossaryTypeT::NULL_GLOSSARY_TYPE;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return glossaryTypeT::NULL_GLOSSARY_TYPE;
    }
    // The prefix is read once and scanned once, whatever the file's size.
    std::string prefix(glossaryTypePeekBytes, '\0');
    std::size_t got = 0;
    bool atEnd = false;
    // EINTR retries the read. End of file or any other failure stops reading and sets atEnd; when
    // the buffer fills, atEnd stays false even if the file ends exactly there.
    while (got < prefix.size()) {
        const ssize_t n = ::read(fd, prefix.data() + got, prefix.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            atEnd = true;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    prefix.resize(got);

    XmlLineReader reader;
    std::string_view rest = prefix;
    while (!rest.empty()) {
        // CR and LF are each a break, so CR LF yields an empty line in between, which finds no
        // element.
        const std::size_t brk = rest.find_first_of("\r\n");
        // A line cut off by the end of the prefix is not a whole line.
        if (brk == std::string_view::npos && !atEnd) break;
        std::string_view line = rest.substr(0, brk);
        rest = brk == std::string_view::npos ? std::string_view() : rest.substr(brk + 1);
        // The UTF-8 byte order mark is stripped so that a first line carrying it still parses.
        if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        // The first opening glossary element decides; a missing type attribute gives
        // NULL_GLOSSARY_TYPE, and later lines are not read.
        if (reader.read(line) && reader.name() == "glossary" && !reader.isClosing()) {
            const std::string* name = reader.lastAttribute("type");
            return name ? parseGlossaryType(*name) : glossaryTypeT::NULL_GLOSSARY_TYPE;
        }
    }
    return glossaryTypeT::NULL_GLOSSARY_TYPE;
}

std::string includeListText(const includeListT& includes, const std::string& userFolder) {
    std::string out;
    for (int i = 0; i < includes.count(); ++i) {
        out.append(crlf);
        const includeInfoT& info = includes.item(i);
        // The shell line carries no colour; every other item is written as an include line with
        // its colour.
        if (info.level == 0) {
            out.append("<shell file=\"");
            out.append(xmlEscape(includePathText(includes.path(i), userFolder)));
            out.append("\" />");
        } else {
            appendIncludeLine(out, includes.path(i), info.color, userFolder);
        }
    }
    out.append(crlf);
    return out;
}

includeListT parseIncludeListText(std::string_view text, const std::string& userFolder, const glossaryColorsT& colors) {
    includeListT list;
    XmlLineReader reader;
    forEachLine(text, [&](std::string_view line) {
        // Lines that do not parse, closing tags and lines with a missing or empty file attribute
        // add nothing.
        if (!reader.read(line) || reader.isClosing()) return true;
        const std::string* file = reader.lastAttribute("file");
        if (file == nullptr || file->empty()) return true;
        if (reader.name() == "include") {
            // Every include line becomes level 1 without shield or prime flags, whatever level it
            // had, and falls back to the include colour from the settings.
            list.add(resolveIncludePath(*file, userFolder), 1, false, false,
                     parseIncludeColor(reader.lastAttribute("color"), colors.include));
        } else if (reader.name() == "shell") {
            // A shell line always takes the shell colour from the settings.
            list.add(resolveIncludePath(*file, userFolder), 0, false, false, colors.shell);
        }
        return true;
    });
    return list;
}

}  // namespace tes
