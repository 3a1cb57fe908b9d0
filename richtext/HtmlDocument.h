#pragma once
// Rich text to and from the HTML that desktop programs copy (most offer HTML, few offer RTF).
//
// Reading lays the formats of the HTML over the plain text of the same copy: the text stays exactly
// what the copying program says it is (HTML collapses and rewrites white space, and its paragraph
// structure need not match), and each character takes the format of its counterpart in the HTML.
// Bold, italic, underline, strike-through, font, size and colours come from tags and style
// attributes. Writing gives a fragment that keeps its white space.
#include <string>
#include <string_view>

#include "richtext/RichDocument.h"

namespace tes {

// plainText: the copy's text (any line ends); html: UTF-8 HTML, a fragment or a whole document.
RichDocument formatFromHtml(std::u16string_view plainText, std::string_view html);

// The document as a UTF-8 HTML fragment: one paragraph inline, several as paragraphs.
std::string writeHtmlFragment(const RichDocument& document);

}  // namespace tes
