#pragma once
// Reads the text of one request (program text, already decoded from the wire) into its attributes.
// A malformed request is not an error: reading stops at the first attribute that does not parse and
// the request is run with the attributes read so far.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Xml.h"

namespace tes {

class ParsedRequest {
public:
    static ParsedRequest parse(std::string_view text);

    // The first attribute of that name (names compare exactly, with case), or nullptr.
    const std::string* find(std::string_view name) const;

    std::string text(std::string_view name, std::string_view fallback = {}) const;
    // Decimal with an optional sign; a missing, malformed or out-of-range value gives the fallback.
    std::int64_t integer(std::string_view name, std::int64_t fallback) const;
    // Missing gives the fallback; otherwise true when the value starts with 1, T, t, Y or y.
    bool flag(std::string_view name, bool fallback) const;
    // A path: made absolute against the user folder when relative, then canonical, without a trailing
    // separator. A missing or empty value stays empty.
    std::string fileName(std::string_view name, std::string_view userFolder) const;

    const std::vector<XmlAttribute>& attributes() const { return attributes_; }

private:
    std::vector<XmlAttribute> attributes_;
};

// The path made absolute against the folder when relative ("/", "\" or a drive letter start an
// absolute one), then normalized; empty stays empty.
std::string resolveRequestPath(std::string_view path, std::string_view userFolder);

}  // namespace tes
