#pragma once
// The text of one INI file and the private-profile operations the program relies on, done on the
// text in place so that a write changes only its own line and leaves every other byte as it was.
//
// Reading rules: a section starts at a line "[name]" (white space around the line and the name
// ignored; the name runs to the last "]" of the line); a key line is "key=value" with white space
// around key and value ignored and one pair of matching quotes around the value removed; lines
// starting with ";" are comments. Section and key names compare without case. When a section or a
// key occurs twice, the first one counts. Names are cut to 255 bytes, values read are cut to 2047
// bytes. Line ends may be CR LF, LF or CR; new lines are written with the file's own line end (CR LF
// in a new file). A file that starts with the UTF-8 byte-order mark is UTF-8 text: names and values
// are converted on the way in and out, and the mark is kept.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tes {

inline constexpr std::size_t iniMaxNameLength = 255;
inline constexpr std::size_t iniMaxValueLength = 2047;

// Reads use an index of the sections and keys, built at the first read and dropped by every change,
// so that reading all settings of a file costs one pass over it. A text is used by one thread at a
// time (even for reading).
class iniTextT {
public:
    iniTextT() = default;
    explicit iniTextT(std::string bytes) : bytes_(std::move(bytes)) {}

    const std::string& bytes() const { return bytes_; }

    // The value of the key in the first section of that name; nullopt when either is missing.
    std::optional<std::string> read(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const { return read(section, key).has_value(); }
    // Section names in file order, each name once; key names of the first section of that name.
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(std::string_view section) const;

    // Sets the key: its first line is rewritten after the "=", a new key goes after the last line of
    // its section, a new section is added at the end of the text. Line breaks inside the section,
    // key or value would start new lines in the file, so each becomes a space. Empty names are
    // ignored.
    void write(std::string_view section, std::string_view key, std::string_view value);
    // Removes the key's first line; false when there was none.
    bool deleteKey(std::string_view section, std::string_view key);
    // Removes the first section of that name with all its lines; false when there was none.
    bool eraseSection(std::string_view section);

private:
    struct lineT;
    struct sectionSpanT;
    struct keyLineT;
    // Offsets into bytes_, so that a copied text's index stays right.
    struct indexT {
        struct keyT {
            std::size_t nameBegin, nameLength, valueBegin, valueEnd;
        };
        struct sectionT {
            std::size_t nameBegin, nameLength;
            std::vector<keyT> keys;
        };
        std::vector<sectionT> sections;
    };

    static lineT lineAt(std::string_view text, std::size_t pos);
    bool isUtf8() const;
    std::size_t textStart() const;
    std::string toFile(std::string_view programText) const;
    std::string fromFile(std::string_view fileText) const;
    bool namesEqual(std::string_view fileName, std::string_view wanted) const;
    std::string_view lineEnding() const;
    std::optional<sectionSpanT> findSection(std::string_view name) const;
    std::optional<keyLineT> findKey(const sectionSpanT& section, std::string_view key) const;
    const indexT& index() const;
    const indexT::sectionT* indexedSection(std::string_view fileName) const;
    std::string_view slice(std::size_t begin, std::size_t length) const { return std::string_view(bytes_).substr(begin, length); }
    void changed() { index_.reset(); }

    std::string bytes_;
    mutable std::optional<indexT> index_;
};

}  // namespace tes
