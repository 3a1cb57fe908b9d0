/*
 * Turns the SetStyle argument strings into a request of optional values, each parser giving none
 * for text it does not recognise, then renders that request either as one format change over the
 * whole rich document or as CSS declarations. Toggles are resolved only against the rich document,
 * by checking whether every run already has the decoration.
 */
#include "production/StyleArguments.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "base/AsciiCase.h"
#include "base/Text.h"
#include "production/TextClasses.h"

namespace tes {
namespace {

// Words are the pieces between single spaces, compared ignoring ASCII case: "Bold Italic" contains
// "italic"; doubled spaces give empty pieces, which match none of the words asked for.
bool containsWord(std::string_view text, std::string_view word) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        if (equalsIgnoreAsciiCase(text.substr(start, end - start), word)) return true;
        start = end + 1;
    }
    return false;
}

std::optional<switchT> parseSwitch(std::string_view value) {
    value = trimAsciiSpace(value);
    for (std::string_view yes : {"y", "yes", "set"})
        if (equalsIgnoreAsciiCase(value, yes)) return switchT::Set;
    for (std::string_view no : {"n", "no", "reset"})
        if (equalsIgnoreAsciiCase(value, no)) return switchT::Reset;
    for (std::string_view toggle : {"t", "toggle"})
        if (equalsIgnoreAsciiCase(value, toggle)) return switchT::Toggle;
    return std::nullopt;
}

std::optional<Underline> parseUnderlineStyle(std::string_view value) {
    value = trimAsciiSpace(value);
    constexpr std::pair<std::string_view, Underline> kStyles[] = {{"solid", Underline::Single},
                                                                  {"double", Underline::Double},
                                                                  {"dotted", Underline::Dotted},
                                                                  {"dashed", Underline::Dashed},
                                                                  {"wavy", Underline::Wavy}};
    for (const auto& [name, style] : kStyles)
        if (equalsIgnoreAsciiCase(value, name)) return style;
    return std::nullopt;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A leading # takes three or six hex digits, two per channel or one repeated: in "#F80" each digit
// times 17 gives 255, 136, 0. Channels are packed red in the low byte, so "#FF8000" becomes
// 0x0080FF; a plain number is taken as already packed that way.
std::optional<Colour> parseColour(std::string_view value) {
    value = trimAsciiSpace(value);
    if (!value.empty() && value.front() == '#') {
        value.remove_prefix(1);
        if (value.size() != 3 && value.size() != 6) return std::nullopt;
        int rgb[3] = {0, 0, 0};
        const std::size_t width = value.size() / 3;
        for (std::size_t i = 0; i < 3; ++i) {
            int channel = 0;
            for (std::size_t j = 0; j < width; ++j) {
                const int digit = hexDigit(value[i * width + j]);
                if (digit < 0) return std::nullopt;
                channel = channel * 16 + digit;
            }
            rgb[i] = width == 1 ? channel * 17 : channel;
        }
        return static_cast<Colour>(rgb[0] | (rgb[1] << 8) | (rgb[2] << 16));
    }
    int number = 0;
    if (parseArgumentInt(value, number) && number >= 0 && number <= 0xFFFFFF) return static_cast<Colour>(number);
    return std::nullopt;
}

// A trailing "pt" or "px" is cut only when something precedes it; pixels count three quarters of a
// point. The result is rounded to half points and must lie in 2..3276: "12px" gives 12 × 0.75 × 2
// = 18, "10.5" gives 21, "0.2" rounds to 0 and is refused.
std::optional<int> parseSizeHalfPoints(std::string_view value) {
    value = trimAsciiSpace(value);
    double factor = 1.0;
    if (value.size() > 2 && equalsIgnoreAsciiCase(value.substr(value.size() - 2), "pt")) {
        value.remove_suffix(2);
    } else if (value.size() > 2 && equalsIgnoreAsciiCase(value.substr(value.size() - 2), "px")) {
        value.remove_suffix(2);
        factor = 0.75;
    }
    const std::string number(trimAsciiSpace(value));
    // Only digits and dots reach sscanf, so signs, exponents and other text are refused here.
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    double points = 0;
    if (std::sscanf(number.c_str(), "%lf", &points) != 1) return std::nullopt;
    const double half = std::round(points * factor * 2);
    if (!(half >= 2 && half <= 3276)) return std::nullopt;
    return static_cast<int>(half);
}

std::optional<bool> parseWeight(std::string_view value) {
    value = trimAsciiSpace(value);
    if (equalsIgnoreAsciiCase(value, "bold") || equalsIgnoreAsciiCase(value, "bolder")) return true;
    if (equalsIgnoreAsciiCase(value, "normal") || equalsIgnoreAsciiCase(value, "regular") ||
        equalsIgnoreAsciiCase(value, "lighter"))
        return false;
    int weight = 0;
    // Numeric weights 1..1000 split at 600: "700" is bold, "500" is not.
    if (parseArgumentInt(value, weight) && weight > 0 && weight <= 1000) return weight >= 600;
    return std::nullopt;
}

// The font name as a CSS string: characters that could end the value or the attribute are left out.
std::string cssFontFamily(std::u16string_view name) {
    std::string utf8 = toUtf8(fromUtf16(name));
    std::erase_if(utf8, [](char c) {
        // The cast to unsigned keeps the bytes of multi-byte UTF-8 characters, which, where char
        // is signed, would compare below 0x20 and be erased.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '&' || c == ';' ||
               c == '{' || c == '}';
    });
    return "'" + utf8 + "'";
}

std::string cssColour(Colour colour) {
    char buffer[8];
    // Red sits in the low byte, so 0x0080FF prints as "#FF8000"; seven characters and the
    // terminator fill the buffer.
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return buffer;
}

std::string_view cssUnderlineStyle(Underline style) {
    switch (style) {
        case Underline::Double: return "double";
        case Underline::Dotted: return "dotted";
        case Underline::Dashed: return "dashed";
        case Underline::Wavy: return "wavy";
        // Underline::Single and any style without a CSS name fall back to solid.
        default: return "solid";
    }
}

// Does every character of the document have the property?
template <typename Has>
bool everywhere(const RichDocument& document, Has has) {
    const std::vector<Run> runs = document.runs();
    // A document without runs counts as lacking the property, so a toggle on it sets the
    // decoration.
    return !runs.empty() && std::all_of(runs.begin(), runs.end(), [&](const Run& run) { return has(run.format); });
}

}  // namespace

styleRequestT styleRequestT::fromArguments(const keyArgsT& args) {
    styleRequestT style;
    // A name of only spaces is ignored; otherwise the trimmed name is kept.
    if (const std::string* name = args.find("fontName"); name && !trimAsciiSpace(*name).empty())
        style.fontName = toUtf16(trimAsciiSpace(*name));
    // An unrecognised fontWeight leaves bold unset, so fontStyle may still decide it below.
    if (const std::string* weight = args.find("fontWeight")) style.bold = parseWeight(*weight);
    if (const std::string* fontStyle = args.find("fontStyle")) {
        // Italic comes from "italic" or "oblique"; without them "normal", "regular" or "bold"
        // clears it, so "bold italic" sets italic and "bold" alone clears it.
        if (containsWord(*fontStyle, "italic") || containsWord(*fontStyle, "oblique")) style.italic = true;
        else if (containsWord(*fontStyle, "normal") || containsWord(*fontStyle, "regular") ||
                 containsWord(*fontStyle, "bold"))
            style.italic = false;
        // The editor's styles carry the weight too; fontWeight, when given, wins.
        if (!style.bold) {
            // "Bold Italic" sets bold, "Regular" and exactly "italic" clear it, and "oblique"
            // leaves it unset.
            if (containsWord(*fontStyle, "bold")) style.bold = true;
            else if (containsWord(*fontStyle, "regular") || equalsIgnoreAsciiCase(trimAsciiSpace(*fontStyle), "italic"))
                style.bold = false;
        }
    }
    if (const std::string* size = args.find("fontSize")) style.sizeHalfPoints = parseSizeHalfPoints(*size);
    if (const std::string* colour = args.find("fontColor")) style.textColour = parseColour(*colour);
    if (const std::string* colour = args.find("backgroundColor")) style.backgroundColour = parseColour(*colour);
    if (const std::string* value = args.find("textDecorationUnderline")) style.underline = parseSwitch(*value);
    if (const std::string* value = args.find("textDecorationLineThrough")) style.lineThrough = parseSwitch(*value);
    // An unknown decoration style falls back to solid rather than being left out.
    if (const std::string* value = args.find("textDecorationStyle"))
        style.underlineStyle = parseUnderlineStyle(*value).value_or(Underline::Single);
    return style;
}

void applyStyle(RichDocument& document, const styleRequestT& style) {
    FormatChange change;
    change.fontName = style.fontName;
    change.bold = style.bold;
    change.italic = style.italic;
    change.sizeHalfPoints = style.sizeHalfPoints;
    if (style.textColour) change.textColour = std::optional<Colour>(*style.textColour);
    if (style.backgroundColour) change.backgroundColour = std::optional<Colour>(*style.backgroundColour);
    // A toggle underlines everything unless every run already is underlined; Set uses the
    // requested style, Reset gives Underline::None.
    if (style.underline) {
        bool set = *style.underline == switchT::Set;
        if (*style.underline == switchT::Toggle)
            set = !everywhere(document, [](const CharFormat& f) { return f.underline != Underline::None; });
        change.underline = set ? style.underlineStyle : Underline::None;
    }
    if (style.lineThrough) {
        bool set = *style.lineThrough == switchT::Set;
        // Line-through toggles by the same rule: removed only when every run is struck through.
        if (*style.lineThrough == switchT::Toggle) set = !everywhere(document, [](const CharFormat& f) { return f.strike; });
        change.strike = set;
    }
    // One change over the whole document carries every given field at once.
    document.applyFormat({0, document.length()}, change);
}

std::vector<cssDeclarationT> cssDeclarations(const styleRequestT& style) {
    std::vector<cssDeclarationT> css;
    if (style.fontName) css.push_back({"font-family", cssFontFamily(*style.fontName)});
    if (style.bold) css.push_back({"font-weight", *style.bold ? "bold" : "normal"});
    if (style.italic) css.push_back({"font-style", *style.italic ? "italic" : "normal"});
    if (style.sizeHalfPoints) {
        // Half points print as points with an optional .5: 21 becomes "10.5pt", 24 becomes "12pt".
        std::string points = std::to_string(*style.sizeHalfPoints / 2);
        if (*style.sizeHalfPoints % 2 != 0) points += ".5";
        css.push_back({"font-size", points + "pt"});
    }
    if (style.textColour) css.push_back({"color", cssColour(*style.textColour)});
    if (style.backgroundColour) css.push_back({"background-color", cssColour(*style.backgroundColour)});
    const bool underline = style.underline == switchT::Set;
    const bool lineThrough = style.lineThrough == switchT::Set;
    // text-decoration is written when either decoration is Set or Reset; a toggle alone writes
    // nothing.
    const bool anyDecoration = (style.underline && style.underline != switchT::Toggle) ||
                               (style.lineThrough && style.lineThrough != switchT::Toggle);
    if (anyDecoration) {
        std::string value;
        if (underline) value = "underline";
        if (lineThrough) value += value.empty() ? "line-through" : " line-through";
        // Both reset, or one reset and the other toggled, give "none"; the underline style follows
        // the lines, as in "underline line-through wavy".
        if (value.empty()) value = "none";
        else if (underline) value += " " + std::string(cssUnderlineStyle(style.underlineStyle));
        css.push_back({"text-decoration", value});
    }
    return css;
}

}  // namespace tes
