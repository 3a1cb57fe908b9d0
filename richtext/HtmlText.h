#pragma once
// The text of HTML: transformations of its character data (the HTML side of the text
// transformations) and its plain text (what the clipboard's text formats get for HTML).
#include <functional>
#include <string>
#include <string_view>

namespace tes {

// Applies transform to each run of character data (UTF-8) of the HTML and keeps everything else as it
// stands: tags and their attributes, comments, entities, and the content of script and style.
std::string transformHtmlText(std::string_view html,
                              const std::function<std::string(std::string_view)>& transform);

// Case changes of the HTML's text with the program's case tables. Bytes that are not valid UTF-8 are
// kept unchanged.
std::string upperCaseHtml(std::string_view html);
std::string lowerCaseHtml(std::string_view html);
std::string toggleCaseHtml(std::string_view html);

// The text a reader sees in the HTML (UTF-8), as the clipboard's plain text: white space collapsed as
// a browser lays it out, so that words separated by a line end in the source stay separated; <br>
// and the ends of blocks give line ends (CR LF), a paragraph a blank line, table cells tabs; entities
// decoded; head, script, style and hidden elements left out; white-space "pre" kept as written.
std::u16string htmlToPlainText(std::string_view html);

}  // namespace tes
