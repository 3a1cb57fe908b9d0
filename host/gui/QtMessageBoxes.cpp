#include "host/gui/QtMessageBoxes.h"

#include <QMessageBox>
#include <QString>
#include <cstdio>

#include "base/Text.h"

namespace tes::host {

namespace {

QString toQString(std::string_view programText) { return QString::fromStdString(toUtf8(programText)); }

}  // namespace

void QtMessageBoxes::show(std::string_view caption, std::string_view text, MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Warning, toQString(caption),
                    toQString(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
}

void showStartupMessage(std::string_view text, bool displayUsable) {
    constexpr std::string_view caption = "Tessary Startup";
    std::fprintf(stderr, "%s: %s\n", std::string(caption).c_str(), toUtf8(text).c_str());
    if (!displayUsable) return;
    QtMessageBoxes().show(caption, text, MessageIcon::Error);
}

}  // namespace tes::host
