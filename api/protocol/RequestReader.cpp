/*
 * Reads a request's name="value" pairs with a small forward-only Scanner and offers typed lookups
 * over them. parse keeps each pair up to the first one that does not fit the pattern; text,
 * integer, flag and fileName all go through find, so with duplicate names the first wins, and
 * attribute order is otherwise irrelevant.
 */
#include "api/protocol/RequestReader.h"

#include <charconv>
#include <cstdint>

#include "base/CharClass.h"
#include "base/FileList.h"

namespace tes {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isLetter(char c) { return charClass(c) <= charclass::Accented; }
bool isNameStart(char c) { return isLetter(c) || c == '_' || c == ':'; }
bool isNameChar(char c) { return isLetterOrDigit(c) || c == '_' || c == ':' || c == '-' || c == '.'; }

// A cursor over the text whose methods advance only when they succeed, so a failed step leaves the
// position unchanged.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    void skipBlanks() {
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    }
    bool expect(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    std::string_view name() {
        if (pos_ >= text_.size() || !isNameStart(text_[pos_])) return {};
        const std::size_t start = pos_++;
        while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }
    // The raw value up to the next double quote, which is consumed; false when there is none.
    bool quotedRest(std::string_view& value) {
        // There is no escape inside the quotes: the value ends at the next double quote, so a
        // literal quote must arrive as an entity.
        const std::size_t close = text_.find('"', pos_);
        if (close == std::string_view::npos) return false;
        value = text_.substr(pos_, close - pos_);
        pos_ = close + 1;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A leading slash or backslash, or a drive letter followed by a colon and a separator: "C:/x" is
// absolute, "C:x" is not.
bool isAbsolutePath(std::string_view p) {
    if (!p.empty() && (p[0] == '/' || p[0] == '\\')) return true;
    return p.size() >= 3 && isAsciiLetter(p[0]) && p[1] == ':' && (p[2] == '/' || p[2] == '\\');
}

}  // namespace

ParsedRequest ParsedRequest::parse(std::string_view text) {
    ParsedRequest request;
    Scanner in(text);
    while (true) {
        in.skipBlanks();
        const std::string_view name = in.name();
        if (name.empty()) break;
        in.skipBlanks();
        if (!in.expect('=')) break;
        in.skipBlanks();
        if (!in.expect('"')) break;
        std::string_view raw;
        if (!in.quotedRest(raw)) break;
        // Values are unescaped here; names are kept as written, so lookups stay case-sensitive.
        request.attributes_.push_back(XmlAttribute{std::string(name), xmlUnescape(raw)});
    }
    return request;
}

const std::string* ParsedRequest::find(std::string_view name) const {
    for (const XmlAttribute& a : attributes_)
        if (a.name == name) return &a.value;
    return nullptr;
}

std::string ParsedRequest::text(std::string_view name, std::string_view fallback) const {
    const std::string* value = find(name);
    return value ? *value : std::string(fallback);
}

std::int64_t ParsedRequest::integer(std::string_view name, std::int64_t fallback) const {
    const std::string* value = find(name);
    if (!value || value->empty()) return fallback;
    std::string_view digits = *value;
    // The sign is removed by hand because from_chars for an unsigned type rejects "-"; a lone sign
    // or a second sign gives the fallback.
    const bool negative = digits.front() == '-';
    if (negative || digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return fallback;
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return fallback;
    constexpr std::uint64_t maxPositive = static_cast<std::uint64_t>(INT64_MAX);
    // A negative magnitude may reach INT64_MAX + 1: "-9223372036854775808" gives INT64_MIN through
    // the modular subtraction, while the same digits without a sign give the fallback.
    if (magnitude > maxPositive + (negative ? 1 : 0)) return fallback;
    const std::int64_t result = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return result;
}

bool ParsedRequest::flag(std::string_view name, bool fallback) const {
    const std::string* value = find(name);
    if (!value) return fallback;
    // Present but empty reads as false, not as the fallback; "n", "0" or "false" are false too.
    if (value->empty()) return false;
    const char c = value->front();
    return c == '1' || c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

std::string ParsedRequest::fileName(std::string_view name, std::string_view userFolder) const {
    const std::string* value = find(name);
    return value ? resolveRequestPath(*value, userFolder) : std::string();
}

std::string resolveRequestPath(std::string_view path, std::string_view userFolder) {
    if (path.empty()) return {};
    if (isAbsolutePath(path) || userFolder.empty()) return normalizePath(path);
    std::string joined(userFolder);
    // userFolder is non-empty here, so back() is valid; "/home/u/Docs" and "g.xglo" join as
    // "/home/u/Docs/g.xglo" before normalizing.
    if (joined.back() != '/' && joined.back() != '\\') joined.push_back('/');
    joined.append(path);
    return normalizePath(joined);
}

}  // namespace tes
