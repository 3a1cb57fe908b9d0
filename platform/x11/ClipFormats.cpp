#include "platform/x11/ClipFormats.h"

#include <array>
#include <cstdio>
#include <string>

namespace tes::platform::x11 {

namespace {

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
