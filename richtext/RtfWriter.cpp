// RTF writer: the header word processors expect, then the runs with the format words that change
// between one run and the next.
#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "base/Text.h"
#include "richtext/Rtf.h"

namespace tes {
namespace {

void appendNumber(std::string& out, long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendWord(std::string& out, std::string_view word, long value) {
    out.push_back('\\');
    out.append(word);
    appendNumber(out, value);
}

// One character of text, 7-bit clean: code page 1252 above 127 as \'hh, anything else as \uN
// (a signed 16-bit number) followed by "?" for readers that do not know \u.
void appendChar(std::string& out, char16_t c) {
    static constexpr char hex[] = "0123456789abcdef";
    if (c == u'\\' || c == u'{' || c == u'}') {
        // As \'hh rather than \\, \{ and \}: every reader takes these, some converters lose the others.
        out.append(c == u'\\' ? "\\'5c" : c == u'{' ? "\\'7b" : "\\'7d");
    } else if (c < 0x20) {
        // Control characters have no place in RTF text (tabs and breaks are written as words).
    } else if (c < 0x7F) {
        out.push_back(static_cast<char>(c));
    } else if (const auto byte = unicodeTo1252(c); byte && c != 0x7F) {
        const auto b = static_cast<unsigned char>(*byte);
        out.append("\\'");
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 0xF]);
    } else {
        appendWord(out, "u", c > 32767 ? static_cast<long>(c) - 65536 : static_cast<long>(c));
        out.push_back('?');
    }
}

const char* underlineWord(Underline style) {
    switch (style) {
        case Underline::None: return "\\ulnone";
        case Underline::Single: return "\\ul";
        case Underline::Double: return "\\uldb";
        case Underline::Dotted: return "\\uld";
        case Underline::Dashed: return "\\uldash";
        case Underline::Wavy: return "\\ulwave";
        case Underline::Thick: return "\\ulth";
        case Underline::Words: return "\\ulw";
    }
    return "\\ul";
}

// The format as the writer tracks it: font and colours as table indexes.
struct WrittenFormat {
    int font = 0;
    int sizeHalfPoints = 0;
    bool bold = false;
    bool italic = false;
    Underline underline = Underline::None;
    bool strike = false;
    int textColour = 0;
    int backgroundColour = 0;
};

class Tables {
public:
    explicit Tables(const std::u16string& defaultFont) { fonts_.push_back(defaultFont); }

    int font(const std::u16string& name) {
        if (name.empty() || name == fonts_.front()) return 0;
        const auto [it, added] = fontIndex_.try_emplace(name, static_cast<int>(fonts_.size()));
        if (added) fonts_.push_back(name);
        return it->second;
    }

    int colour(const std::optional<Colour>& colour) {
        if (!colour) return 0;
        const Colour value = *colour & 0xFFFFFF;
        const auto [it, added] = colourIndex_.try_emplace(value, static_cast<int>(colours_.size()) + 1);
        if (added) colours_.push_back(value);
        return it->second;
    }

    void write(std::string& out) const {
        out.append("{\\fonttbl");
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            out.append("{\\f");
            appendNumber(out, static_cast<long>(i));
            out.append("\\fnil\\fcharset0 ");
            for (const char16_t c : fonts_[i])
                if (c != u';') appendChar(out, c);  // a font name cannot hold its own terminator
            out.append(";}");
        }
        out.append("}\r\n");
        if (!colours_.empty()) {
            out.append("{\\colortbl ;");
            for (const Colour c : colours_) {
                appendWord(out, "red", c & 0xFF);
                appendWord(out, "green", (c >> 8) & 0xFF);
                appendWord(out, "blue", (c >> 16) & 0xFF);
                out.push_back(';');
            }
            out.append("}\r\n");
        }
    }

private:
    std::vector<std::u16string> fonts_;
    std::map<std::u16string, int> fontIndex_;
    std::vector<Colour> colours_;
    std::map<Colour, int> colourIndex_;
};

void appendFormatChange(std::string& out, WrittenFormat& current, const WrittenFormat& wanted) {
    const std::size_t before = out.size();
    // A size back to the default has no word of its own: \plain resets everything.
    if (wanted.sizeHalfPoints == 0 && current.sizeHalfPoints != 0) {
        out.append("\\plain");
        current = WrittenFormat{};
    }
    if (wanted.font != current.font) appendWord(out, "f", wanted.font);
    if (wanted.sizeHalfPoints != current.sizeHalfPoints) appendWord(out, "fs", wanted.sizeHalfPoints);
    if (wanted.bold != current.bold) out.append(wanted.bold ? "\\b" : "\\b0");
    if (wanted.italic != current.italic) out.append(wanted.italic ? "\\i" : "\\i0");
    if (wanted.underline != current.underline) out.append(underlineWord(wanted.underline));
    if (wanted.strike != current.strike) out.append(wanted.strike ? "\\strike" : "\\strike0");
    if (wanted.textColour != current.textColour) appendWord(out, "cf", wanted.textColour);
    if (wanted.backgroundColour != current.backgroundColour) appendWord(out, "highlight", wanted.backgroundColour);
    if (out.size() != before) out.push_back(' ');
    current = wanted;
}

}  // namespace

std::string writeRtf(const RichDocument& document, const RtfWriteOptions& options) {
    const std::vector<Run> runs = document.runs();
    Tables tables(options.defaultFontName);
    std::vector<WrittenFormat> formats;
    formats.reserve(runs.size());
    for (const Run& run : runs) {
        const CharFormat& f = run.format;
        WrittenFormat w;
        w.font = tables.font(f.fontName);
        w.sizeHalfPoints = f.sizeHalfPoints > 0 ? f.sizeHalfPoints : 0;
        w.bold = f.bold;
        w.italic = f.italic;
        w.underline = f.underline;
        w.strike = f.strike;
        w.textColour = tables.colour(f.textColour);
        w.backgroundColour = tables.colour(f.backgroundColour);
        formats.push_back(w);
    }

    std::string out;
    out.reserve(256 + document.length() + document.length() / 4);
    out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033");
    tables.write(out);
    out.append("\\viewkind4\\uc1\\pard\\plain\\f0 ");
    WrittenFormat current;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        appendFormatChange(out, current, formats[r]);
        for (const char16_t c : runs[r].text) {
            if (c == kParagraphMark)
                out.append("\\par\r\n");
            else if (c == kLineBreak)
                out.append("\\line ");
            else if (c == u'\t')
                out.append("\\tab ");
            else
                appendChar(out, c);
        }
    }
    // Every paragraph ends with a mark, the last one too, as word processors write it.
    out.append("\\par\r\n}\r\n");
    return out;
}

}  // namespace tes
