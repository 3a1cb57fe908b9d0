#pragma once
// The clipboard's formats as the program writes and reads them, as pure functions: line ends and
// terminating zeros, the conversions between program text and the text formats, the "HTML Format"
// envelope, and the paste directive.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tes {

// The one byte of "PASTE DIRECTIVE Format (from Halvorn)". None is never written.
enum class PasteDirective : std::uint8_t {
    None = 0,
    Unchanged = 1,  // the transformation changed nothing: the paste becomes the Right arrow key
    Empty = 2,      // its result is empty: the paste becomes the Delete key
};

// The directive stored in the format's bytes: only the low byte of the first value counts; any
// value other than 1 and 2 is None.
PasteDirective pasteDirectiveFromBytes(std::string_view bytes);
std::string pasteDirectiveBytes(PasteDirective directive);

// Clipboard data up to its first zero (byte or UTF-16 unit): other programs may store the
// terminating zero, or garbage after it.
std::string_view upToFirstZero(std::string_view bytes);
std::u16string_view upToFirstZero(std::u16string_view text);

// Every line break (CR LF, a lone LF, a lone CR) made CR LF.
std::string withCrLf(std::string_view text);
std::u16string withCrLf(std::u16string_view text);

// CF_TEXT holds code page 1252 bytes, one character each.
std::u16string utf16FromAnsi(std::string_view ansi);
// The 1252 form of UTF-16 text: a character the code page lacks becomes "?" (a surrogate pair one
// "?"), as the system's own conversion does.
std::string ansiFromUtf16(std::u16string_view text);

// The UTF-8 HTML of HTML held in program text. Bytes are read as code page 1252; a numeric
// reference stays a character reference, which HTML reads as the same character (written "&#x...;"
// where program text allows "&#$...;", which HTML does not know). Decoding it here instead would
// turn an escaped "&#x3C;" into markup.
std::string htmlUtf8FromProgramText(std::string_view text);

// RTF held in program text, with each numeric reference written as the RTF Unicode control word
// "{\uc1\uN?}", so that a character outside the code page reaches the RTF reader as itself. Text
// that is not RTF is returned unchanged.
std::string rtfFromProgramText(std::string_view text);

// --- "HTML Format" (CF_HTML): a header of "Name:value" lines giving byte offsets into the data,
// then the HTML (UTF-8) with the copied part between "<!--StartFragment-->" and "<!--EndFragment-->".

inline constexpr std::string_view kStartFragmentMarker = "<!--StartFragment-->";
inline constexpr std::string_view kEndFragmentMarker = "<!--EndFragment-->";

// Wraps h as "<html><body><!--StartFragment-->" h "<!--EndFragment--></body></html>" unless it
// already holds both markers (in that order), then puts the header before it: Version 0.9 and the
// four offsets in ten digits each, and a SourceURL line when sourceUrl is given (line breaks in it
// are dropped, as they would end the header line).
std::string buildHtmlFormat(std::string_view html, std::string_view sourceUrl = {});

struct htmlFormatT {
    std::string version;  // empty when missing
    // As read from the first five header lines; -1 when missing or not a number.
    long long startHtml = -1;
    long long endHtml = -1;
    long long startFragment = -1;
    long long endFragment = -1;
    std::optional<std::string> sourceUrl;
    // The data from StartHTML to EndHTML, when both are known and lie inside the data in order.
    std::optional<std::string> html;
    // The data from StartFragment to EndFragment on the same condition; when those offsets are
    // unusable, the text between the fragment markers, if the data has both in order.
    std::optional<std::string> fragment;
    // The fragment came from the markers, not from the header's offsets.
    bool fragmentFromMarkers = false;
};

// Reads the envelope of any program. Offsets are checked against the data, never trusted: an
// offset outside it, or a start after its end, counts as unknown.
htmlFormatT parseHtmlFormat(std::string_view data);

}  // namespace tes
