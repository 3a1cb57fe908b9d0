#pragma once
// The user help: one HTML page in the shipped data folder ("Help/index.html"), a section per help
// context (anchor "topic-N"), shown by the desktop's browser.
#include <QUrl>
#include <string>

namespace tes::host {

inline constexpr char helpPageFile[] = "Help/index.html";

// The page's file URL, at the context's section (context 0: the top of the page).
QUrl helpPageUrl(const std::string& dataFolder, int context);

}  // namespace tes::host
