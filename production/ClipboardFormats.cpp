/*
 * Implements the clipboard format helpers as pure string functions: line-end and terminating-zero
 * handling, conversions between program text (code page 1252 bytes that may hold numeric
 * references) and the Unicode, HTML and RTF forms, and the "HTML Format" envelope. buildHtmlFormat
 * measures its header once with zero offsets and then writes it again with the real ones. This
 * works because every offset field has a fixed width. parseHtmlFormat reads the header through the
 * small line helpers in the anonymous namespace. It checks each offset pair against the data
 * before slicing, and falls back to the fragment markers when the offsets are unusable.
 */
#include "production/ClipboardFormats.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "base/Text.h"
#include "base/Utf8.h"
#include "platform/Clipboard.h"
#include "richtext/Rtf.h"

namespace tes {
namespace {

// One output break per input break: "a\r\nb\rc\nd" becomes "a\r\nb\r\nc\r\nd". The reserve adds
// one byte in sixteen as room for the CRs that lone LFs gain.
template <typename Char>
std::basic_string<Char> crLfLines(std::basic_string_view<Char> text) {
    std::basic_string<Char> out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Char c = text[i];
        if (c == Char('\r')) {
            out.push_back(Char('\r'));
            out.push_back(Char('\n'));
            // Consuming the LF of a CR LF here keeps it from being seen again as a lone LF, which
            // would turn one break into two.
            if (i + 1 < text.size() && text[i + 1] == Char('\n')) ++i;
        } else if (c == Char('\n')) {
            out.push_back(Char('\r'));
            out.push_back(Char('\n'));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Upper-case hex without leading zeros, so 0x3C gives "3C". Sixteen bytes hold the at most eight
// digits of a 32-bit value plus the zero.
void appendHex(std::string& out, std::uint32_t value) {
    char buffer[16];
    const int n = std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(value));
    out.append(buffer, static_cast<std::size_t>(n));
}

// --- envelope

constexpr int kHeaderLinesRead = 5;
// Lines looked at for SourceURL, which other programs put after the five offsets.
constexpr int kHeaderLinesScanned = 32;
// More digits than a byte offset of any clipboard data can have.
constexpr std::size_t kMaxOffsetDigits = 15;

// Folds only ASCII A to Z; every other byte must match exactly.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Only spaces and tabs are removed; line ends are already gone, because leadingLines strips them.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A decimal offset; -1 for anything else (other programs write "-1" for "none").
long long readOffset(std::string_view value) {
    value = trimBlanks(value);
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    if (value.empty() || value.size() > kMaxOffsetDigits) return -1;
    long long n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// One header line split at its first colon; a line that is not a field ends the header in
// parseHtmlFormat.
struct HeaderLine {
    std::string_view name;
    std::string_view value;
    bool isField = false;  // "Name:value" with a name of letters
};

HeaderLine splitHeaderLine(std::string_view line) {
    HeaderLine out;
    const std::size_t colon = line.find(':');
    // No colon, or an empty name, gives isField false. Thus an empty line, or HTML such as
    // "<html>", ends the header.
    if (colon == std::string_view::npos || colon == 0) return out;
    out.name = line.substr(0, colon);
    out.value = line.substr(colon + 1);
    // A name with any non-letter (e.g. "<a href" before a colon in markup) is not a field, so
    // markup containing a colon also ends the header.
    out.isField = std::all_of(out.name.begin(), out.name.end(),
                              [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    return out;
}

// The first lines of the data, each without its line end (CR LF, LF or CR).
std::vector<std::string_view> leadingLines(std::string_view data, int count) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < data.size() && static_cast<int>(lines.size()) < count) {
        std::size_t end = data.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = data.size();
        lines.push_back(data.substr(pos, end - pos));
        // Steps over the LF of a CR LF, so that pair counts as one break, like a lone CR or LF.
        if (end < data.size() && data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n') ++end;
        pos = end + 1;
    }
    return lines;
}

// Requires 0 <= start <= end <= size. An unknown offset (-1) in either place fails one of the
// first two tests, so the result is empty.
std::optional<std::string> slice(std::string_view data, long long start, long long end) {
    if (start < 0 || end < start || static_cast<unsigned long long>(end) > data.size()) return std::nullopt;
    return std::string(data.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

}  // namespace

// Only the first byte is read; 1 and 2 map to their directives, anything else or no bytes to None.
PasteDirective pasteDirectiveFromBytes(std::string_view bytes) {
    if (bytes.empty()) return PasteDirective::None;
    switch (static_cast<unsigned char>(bytes.front())) {
        case 1: return PasteDirective::Unchanged;
        case 2: return PasteDirective::Empty;
        default: return PasteDirective::None;
    }
}

// One byte holding the enum's value, or nothing for None, so pasteDirectiveFromBytes gives back
// the same directive.
std::string pasteDirectiveBytes(PasteDirective directive) {
    if (directive == PasteDirective::None) return {};
    return std::string(1, static_cast<char>(directive));
}

// find returns npos when there is no zero, and the min then keeps the whole data.
std::string_view upToFirstZero(std::string_view bytes) {
    return bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
}

std::u16string_view upToFirstZero(std::u16string_view text) {
    return text.substr(0, std::min(text.find(u'\0'), text.size()));
}

std::string withCrLf(std::string_view text) { return crLfLines(text); }
std::u16string withCrLf(std::u16string_view text) { return crLfLines(text); }

// Exactly one UTF-16 unit per byte, so the output length equals the input length.
std::u16string utf16FromAnsi(std::string_view ansi) {
    std::u16string out;
    out.reserve(ansi.size());
    for (char c : ansi) out.push_back(static_cast<char16_t>(cp1252ToUnicode(c)));
    return out;
}

std::string ansiFromUtf16(std::u16string_view text) {
    return platform::u32ToAnsi(platform::utf16ToU32(text));  // a surrogate pair is one '?'
}

// Bytes are decoded one by one, except where parseNumericRef recognises a reference at an '&'.
// That reference is written out and skipped by its length. Reserving one extra byte in eight
// allows for bytes that grow when encoded as UTF-8.
std::string htmlUtf8FromProgramText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            if (const auto ref = parseNumericRef(text, i)) {
                // A '$' right after "&#" marks the form HTML lacks. It is rewritten with the code
                // point in hex, so code point 0x3C becomes "&#x3C;". Other reference forms are
                // copied byte for byte.
                if (text[i + 2] == '$') {
                    out.append("&#x");
                    appendHex(out, static_cast<std::uint32_t>(ref->codePoint));
                    out.push_back(';');
                } else {
                    out.append(text.substr(i, ref->length));
                }
                i += ref->length;
                continue;
            }
        }
        appendUtf8(out, cp1252ToUnicode(text[i]));
        ++i;
    }
    return out;
}

// Text that is not RTF, or has no "&#", is returned as it is without scanning.
std::string rtfFromProgramText(std::string_view text) {
    if (!looksLikeRtf(text) || text.find("&#") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            if (const auto ref = parseNumericRef(text, i)) {
                std::string one;
                appendUnicode(one, ref->codePoint);
                for (char16_t unit : toUtf16(one)) {
                    // \uN takes a signed 16-bit number; the group keeps \uc1 from leaking out.
                    out.append("{\\uc1\\u");
                    out.append(std::to_string(static_cast<std::int16_t>(unit)));
                    out.append("?}");
                }
                i += ref->length;
                continue;
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

// The end marker is searched only after the start marker. Data holding them out of order, or only
// one of them, is wrapped.
std::string buildHtmlFormat(std::string_view html, std::string_view sourceUrl) {
    std::string body;
    std::size_t fragmentStart = 0;
    std::size_t fragmentEnd = 0;
    const std::size_t startMarker = html.find(kStartFragmentMarker);
    const std::size_t endMarker = startMarker == std::string_view::npos
                                      ? std::string_view::npos
                                      : html.find(kEndFragmentMarker, startMarker + kStartFragmentMarker.size());
    if (endMarker != std::string_view::npos) {
        body.assign(html);
        // With the caller's markers, the fragment runs from just after the start marker up to the
        // end marker itself.
        fragmentStart = startMarker + kStartFragmentMarker.size();
        fragmentEnd = endMarker;
    } else {
        // Wrapping "abc" gives a 67-byte body, with the fragment at bytes 32 to 35.
        body.append("<html><body>").append(kStartFragmentMarker);
        fragmentStart = body.size();
        body.append(html);
        fragmentEnd = body.size();
        body.append(kEndFragmentMarker).append("</body>").append("</html>");
    }

    std::string urlLine;
    // The SourceURL line follows the offsets and counts toward the header length, so StartHTML
    // points past it.
    if (!sourceUrl.empty()) {
        urlLine = "SourceURL:";
        for (char c : sourceUrl)
            if (c != '\r' && c != '\n') urlLine.push_back(c);
        urlLine.append("\r\n");
    }
    // Every offset takes ten digits, so the header's length does not depend on the values.
    const auto header = [&](std::size_t start, std::size_t end, std::size_t fragStart, std::size_t fragEnd) {
        char buffer[160];
        const int n = std::snprintf(buffer, sizeof buffer,
                                    "Version:0.9\r\nStartHTML:%.10llu\r\nEndHTML:%.10llu\r\n"
                                    "StartFragment:%.10llu\r\nEndFragment:%.10llu\r\n",
                                    static_cast<unsigned long long>(start), static_cast<unsigned long long>(end),
                                    static_cast<unsigned long long>(fragStart),
                                    static_cast<unsigned long long>(fragEnd));
        return std::string(buffer, static_cast<std::size_t>(n)) + urlLine;
    };
    // Measured with zeros: without SourceURL this is 105 bytes (13 + 22 + 20 + 26 + 24). For the
    // wrapped "abc" the offsets become StartHTML 105, EndHTML 172, StartFragment 137 and
    // EndFragment 140.
    const std::size_t headerLength = header(0, 0, 0, 0).size();
    std::string out = header(headerLength, headerLength + body.size(), headerLength + fragmentStart,
                             headerLength + fragmentEnd);
    out.append(body);
    return out;
}

htmlFormatT parseHtmlFormat(std::string_view data) {
    htmlFormatT out;
    // Only the first 32 lines are looked at, and the loop stops at the first line that is not a
    // field.
    const std::vector<std::string_view> lines = leadingLines(data, kHeaderLinesScanned);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const HeaderLine field = splitHeaderLine(lines[i]);
        if (!field.isField) break;  // the header has ended
        if (equalsNoCase(field.name, "SourceURL")) {
            // The first SourceURL wins; later ones are ignored.
            if (!out.sourceUrl) out.sourceUrl = std::string(trimBlanks(field.value));
            continue;
        }
        // The offsets count from the first five lines only.
        if (static_cast<int>(i) >= kHeaderLinesRead) continue;
        // Within the first five lines a repeated name overwrites its earlier value.
        if (equalsNoCase(field.name, "Version")) out.version = std::string(trimBlanks(field.value));
        else if (equalsNoCase(field.name, "StartHTML")) out.startHtml = readOffset(field.value);
        else if (equalsNoCase(field.name, "EndHTML")) out.endHtml = readOffset(field.value);
        else if (equalsNoCase(field.name, "StartFragment")) out.startFragment = readOffset(field.value);
        else if (equalsNoCase(field.name, "EndFragment")) out.endFragment = readOffset(field.value);
    }

    // An offset that is missing or unreadable is -1, so slice leaves html or fragment empty.
    out.html = slice(data, out.startHtml, out.endHtml);
    out.fragment = slice(data, out.startFragment, out.endFragment);
    if (!out.fragment) {
        // The fallback searches the whole data, header included, and the end marker must come
        // after the start marker.
        const std::size_t start = data.find(kStartFragmentMarker);
        if (start != std::string_view::npos) {
            const std::size_t from = start + kStartFragmentMarker.size();
            const std::size_t end = data.find(kEndFragmentMarker, from);
            if (end != std::string_view::npos) {
                out.fragment = std::string(data.substr(from, end - from));
                out.fragmentFromMarkers = true;
            }
        }
    }
    return out;
}

}  // namespace tes
