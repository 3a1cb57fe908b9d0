#include "platform/x11/ClipFormats.h"

#include <array>
#include <cstdio>
#include <string>

#include "base/Text.h"
#include "platform/Clipboard.h"

namespace tes::platform::x11 {

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Code points of UTF-8; an invalid sequence gives U+FFFD and resumes at the next byte.
std::u32string decode(std::string_view s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        char32_t cp = ok ? (extra == 0 ? c : (c & (0x3F >> extra))) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

long headerNumber(std::string_view data, std::string_view name) {
    // The first five lines hold "name:value".
    std::size_t pos = 0;
    for (int line = 0; line < 5 && pos < data.size(); ++line) {
        std::size_t end = data.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = data.size();
        std::string_view l = data.substr(pos, end - pos);
        std::size_t colon = l.find(':');
        if (colon != std::string_view::npos && l.substr(0, colon) == name) {
            std::string_view v = l.substr(colon + 1);
            if (v.empty() || v.size() > 10) return -1;
            long n = 0;
            for (char c : v) {
                if (c < '0' || c > '9') return -1;
                n = n * 10 + (c - '0');
            }
            return n;
        }
        pos = end;
        while (pos < data.size() && (data[pos] == '\r' || data[pos] == '\n')) ++pos;
    }
    return -1;
}

}  // namespace

std::string ansiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char b : ansi) appendUtf8(out, cp1252ToUnicode(b));
    return out;
}

std::string utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : decode(utf8)) {
        std::optional<char> b = unicodeTo1252(c);
        out.push_back(b ? *b : '?');
    }
    return out;
}

std::string utf16leToUtf8(std::string_view bytes) {
    std::u16string units = clipBytesToUtf16(bytes);
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string utf8ToUtf16le(std::string_view utf8) {
    std::u16string units;
    for (char32_t c : decode(utf8)) {
        if (c >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return utf16ToClipBytes(units);
}

std::string buildHtmlFormat(std::string_view html) {
    static constexpr std::string_view kStart = "<!--StartFragment-->";
    static constexpr std::string_view kEnd = "<!--EndFragment-->";
    std::string h(html);
    if (h.find(kStart) == std::string::npos || h.find(kEnd) == std::string::npos) {
        h = "<html><body>" + std::string(kStart) + h + std::string(kEnd) + "</body></html>";
    }
    const char* format = "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\nEndFragment:%010zu\r\n";
    std::array<char, 160> header{};
    int len = std::snprintf(header.data(), header.size(), format, std::size_t{0}, std::size_t{0}, std::size_t{0},
                            std::size_t{0});
    const auto l = static_cast<std::size_t>(len);
    const std::size_t startFragment = l + h.find(kStart) + kStart.size();
    const std::size_t endFragment = l + h.find(kEnd);
    std::snprintf(header.data(), header.size(), format, l, l + h.size(), startFragment, endFragment);
    return std::string(header.data(), l) + h;
}

std::string htmlOfHtmlFormat(std::string_view data) {
    const long startHtml = headerNumber(data, "StartHTML");
    const long endHtml = headerNumber(data, "EndHTML");
    const long startFragment = headerNumber(data, "StartFragment");
    const long endFragment = headerNumber(data, "EndFragment");
    auto slice = [&](long from, long to) -> std::optional<std::string> {
        if (from < 0 || to < from || static_cast<std::size_t>(to) > data.size()) return std::nullopt;
        return std::string(data.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    };
    if (auto whole = slice(startHtml, endHtml)) return *whole;
    if (auto fragment = slice(startFragment, endFragment)) return *fragment;
    if (headerNumber(data, "Version") >= 0 || data.substr(0, 8) == "Version:") return {};
    return std::string(data);
}

}  // namespace tes::platform::x11
