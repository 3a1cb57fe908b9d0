#pragma once
// XML attribute escaping shared by glossary files, command arguments and API requests, and the
// line reader that reads one element from one line.
#include <string>
#include <string_view>
#include <vector>

namespace tes {

// LF -> "&#xA;", CR -> "&#xD;", '"' -> "&quot;", '&' -> "&amp;" (unless it starts a valid numeric
// reference, which is copied as is), '<' -> "&lt;", '>' -> "&gt;"; other bytes unchanged.
std::string xmlEscape(std::string_view text);
// Turns "&#xA;", "&#xD;", "&amp;", "&gt;", "&lt;" and "&quot;" back; other references stay.
std::string xmlUnescape(std::string_view text);
// The same into a buffer that is reused (its old content is replaced).
void xmlUnescapeInto(std::string_view text, std::string& out);

struct XmlAttribute {
    std::string name;
    std::string value;  // unescaped
};

// Reads one element from one line: optional white space, "<", an optional "/", a name, then ">" or
// "/>" or attributes name="value" followed by ">" or "/>". One reader is reused line after line so
// that its buffers are kept; it serves one thread.
class XmlLineReader {
public:
    // False when the line is not such an element; the previous result is then cleared.
    bool read(std::string_view line);

    const std::string& name() const { return name_; }
    bool isClosing() const { return closing_; }         // "</name>"
    bool isSelfClosing() const { return selfClosing_; }  // "<name ... />"
    const std::vector<XmlAttribute>& attributes() const { return attributes_; }
    // The first attribute of that name (names compare exactly), or nullptr.
    const std::string* attribute(std::string_view name) const;
    // The last attribute of that name, or nullptr (for readers where a repeated attribute overrides).
    const std::string* lastAttribute(std::string_view name) const;

private:
    std::string name_;
    bool closing_ = false;
    bool selfClosing_ = false;
    std::vector<XmlAttribute> attributes_;
    // Attributes of earlier lines kept for their buffers, so that steady reading does not allocate.
    std::vector<XmlAttribute> spare_;

    void clear();
    XmlAttribute& newAttribute();
};

}  // namespace tes
