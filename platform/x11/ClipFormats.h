#pragma once
// Conversions between the clipboard's logical formats and the MIME data X clients exchange:
//   Text            Windows-1252 bytes      <-> text/plain (UTF-8); characters without a byte: '?'
//   UnicodeText     UTF-16 little-endian    <-> text/plain (UTF-8)
//   Html            "HTML Format" (header)  <-> text/html (UTF-8, the HTML between StartHTML and EndHTML)
//   RichText        RTF bytes               <-> text/rtf (also read: application/rtf, text/richtext)
//   PasteDirective  one byte                <-> application/x-tessary-paste-directive
// The text conversions are the platform's (platform/Clipboard.h), shared with the simulated desktop.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Clipboard.h"

namespace tes::platform::x11 {

inline constexpr const char* kMimeHtml = "text/html";
inline constexpr const char* kMimeRtf = "text/rtf";
inline constexpr const char* kMimeRtfAlternatives[] = {"text/rtf", "application/rtf", "text/richtext"};
inline constexpr const char* kMimePasteDirective = "application/x-tessary-paste-directive";

// "HTML Format": the header with its offsets, then the HTML (wrapped with fragment markers when it
// has none).
std::string buildHtmlFormat(std::string_view html);
// The HTML of an "HTML Format" block: from StartHTML to EndHTML, else the fragment; data without a
// valid header is taken as HTML as it stands.
std::string htmlOfHtmlFormat(std::string_view data);

}  // namespace tes::platform::x11
