/*
 * Escapes program text for XML attribute values and reads one-line elements back. xmlEscape leaves
 * valid numeric references intact, and xmlUnescapeInto turns back only the six spellings xmlEscape
 * writes, so references carrying other characters survive a round trip. XmlLineReader::read parses
 * one tag into a name, closing and self-closing flags and an attribute list, unescaping each
 * value. Its vectors are reused between calls: clear moves old attributes into a spare pool that
 * newAttribute draws from.
 */
#include "base/Xml.h"

#include <cstring>

#include "base/CharClass.h"
#include "base/Text.h"

namespace tes {
namespace {

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Classes Letter and Accented are ASCII and accented letters. '&' and bytes of class Other neither
// start nor continue a name.
bool isNameStart(char c) { return charClass(c) <= charclass::Accented || c == ':' || c == '_'; }

bool isNameChar(char c) {
    const auto cls = charClass(c);
    // Digits may continue a name but not start it.
    return cls <= charclass::Digit || c == '-' || c == '.' || c == ':' || c == '_';
}

// Length of the name starting at pos, 0 when there is none.
std::size_t nameLength(std::string_view line, std::size_t pos) {
    if (pos >= line.size() || !isNameStart(line[pos])) return 0;
    std::size_t end = pos + 1;
    while (end < line.size() && isNameChar(line[end])) ++end;
    return end - pos;
}

std::size_t skipSpace(std::string_view line, std::size_t pos) {
    while (pos < line.size() && isXmlSpace(line[pos])) ++pos;
    return pos;
}

}  // namespace

std::string xmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        switch (c) {
        // Line breaks are escaped so that an element with its values stays on one line, as
        // XmlLineReader requires.
        case '\n': out.append("&#xA;"); break;
        case '\r': out.append("&#xD;"); break;
        case '"': out.append("&quot;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        // A valid reference is copied unchanged, so a character carried as a reference is not
        // escaped twice. Any other '&' becomes "&amp;".
        case '&':
            if (const auto ref = parseNumericRef(text, i)) {
                out.append(text.substr(i, ref->length));
                i += ref->length;
                continue;
            }
            out.append("&amp;");
            break;
        default: out.push_back(c);
        }
        ++i;
    }
    return out;
}

void xmlUnescapeInto(std::string_view text, std::string& out) {
    struct Entity {
        std::string_view spelling;
        char value;
    };
    static constexpr Entity entities[] = {
        {"&#xA;", '\n'}, {"&#xD;", '\r'}, {"&amp;", '&'}, {"&gt;", '>'}, {"&lt;", '<'}, {"&quot;", '"'},
    };
    // The old content is dropped first; appends then reuse the buffer's capacity.
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        // memchr jumps to the next '&', and the bytes before it are appended in one piece.
        const void* amp = std::memchr(text.data() + i, '&', text.size() - i);
        if (amp == nullptr) break;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(amp) - text.data());
        out.append(text.substr(i, at - i));
        const std::string_view rest = text.substr(at);
        // Works in one pass: after an entity, scanning resumes past its spelling, so "&amp;lt;"
        // gives "&lt;", not "<". An unknown '&', as in "&#x41;", is kept and scanning resumes
        // right after it, which leaves the reference intact.
        i = at + 1;
        char value = '&';
        for (const Entity& e : entities) {
            if (rest.starts_with(e.spelling)) {
                value = e.value;
                i = at + e.spelling.size();
                break;
            }
        }
        out.push_back(value);
    }
    // Appends what follows the last '&', or the whole text when there is no '&'.
    out.append(text.substr(i));
}

std::string xmlUnescape(std::string_view text) {
    std::string out;
    xmlUnescapeInto(text, out);
    return out;
}

void XmlLineReader::clear() {
    name_.clear();
    closing_ = false;
    selfClosing_ = false;
    // Attributes move to spare_ instead of being destroyed, so their strings keep their buffers
    // for the next line.
    while (!attributes_.empty()) {
        spare_.push_back(std::move(attributes_.back()));
        attributes_.pop_back();
    }
}

XmlAttribute& XmlLineReader::newAttribute() {
    // A reused attribute still holds old text. read overwrites its name with assign and its value
    // with xmlUnescapeInto.
    if (spare_.empty()) return attributes_.emplace_back();
    attributes_.push_back(std::move(spare_.back()));
    spare_.pop_back();
    return attributes_.back();
}

bool XmlLineReader::read(std::string_view line) {
    clear();
    // fail clears everything read so far, so a rejected line never leaves a half-filled name or
    // attribute list.
    const auto fail = [this] {
        clear();
        return false;
    };
    std::size_t pos = skipSpace(line, 0);
    if (pos >= line.size() || line[pos] != '<') return fail();
    ++pos;
    if (pos < line.size() && line[pos] == '/') {
        closing_ = true;
        ++pos;
    }
    const std::size_t nameLen = nameLength(line, pos);
    if (nameLen == 0) return fail();
    name_.assign(line.substr(pos, nameLen));
    pos += nameLen;

    while (true) {
        const std::size_t afterSpace = skipSpace(line, pos);
        if (afterSpace >= line.size()) return fail();  // no ">"
        // Anything after the first ">" or "/>" on the line is ignored.
        if (line[afterSpace] == '>') return true;
        if (line[afterSpace] == '/') {
            // A closing tag cannot be self-closing, and '/' must be followed directly by '>'.
            if (closing_ || afterSpace + 1 >= line.size() || line[afterSpace + 1] != '>') return fail();
            selfClosing_ = true;
            return true;
        }
        // An attribute: separated by white space, never on a closing tag.
        if (closing_ || afterSpace == pos) return fail();
        pos = afterSpace;
        const std::size_t attrLen = nameLength(line, pos);
        if (attrLen == 0) return fail();
        const std::string_view attrName = line.substr(pos, attrLen);
        pos = skipSpace(line, pos + attrLen);
        if (pos >= line.size() || line[pos] != '=') return fail();
        pos = skipSpace(line, pos + 1);
        if (pos >= line.size() || line[pos] != '"') return fail();
        ++pos;
        // The value ends at the next '"'. xmlEscape writes '"' as "&quot;", so escaped values
        // contain none; a raw '>' inside a value is accepted.
        const std::size_t close = line.find('"', pos);
        if (close == std::string_view::npos) return fail();
        XmlAttribute& attr = newAttribute();
        attr.name.assign(attrName);
        xmlUnescapeInto(line.substr(pos, close - pos), attr.value);
        pos = close + 1;
    }
}

// Repeated names are all kept in line order, so attribute and lastAttribute differ only when a
// name repeats.
const std::string* XmlLineReader::attribute(std::string_view name) const {
    for (const XmlAttribute& a : attributes_)
        if (a.name == name) return &a.value;
    return nullptr;
}

const std::string* XmlLineReader::lastAttribute(std::string_view name) const {
    for (auto it = attributes_.rbegin(); it != attributes_.rend(); ++it)
        if (it->name == name) return &it->value;
    return nullptr;
}

}  // namespace tes
