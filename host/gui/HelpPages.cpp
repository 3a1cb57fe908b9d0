/*
 * Builds the help page's local file URL under the data folder; a nonzero context such as 5 adds
 * the fragment "topic-5".
 */
#include "host/gui/HelpPages.h"

#include <filesystem>

#include "base/Text.h"

namespace tes::host {

QUrl helpPageUrl(const std::string& dataFolder, int context) {
    const std::filesystem::path page = std::filesystem::path(toUtf8(dataFolder)) / helpPageFile;
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(page.string()));
    if (context != 0) url.setFragment(QStringLiteral("topic-%1").arg(context));
    return url;
}

}  // namespace tes::host
