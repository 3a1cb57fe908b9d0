/*
 * Routes maintenance warnings and Yes/No questions through the installed routines, falling back to
 * a Qt warning box parented on the active window. It also converts text between program text and
 * QString through UTF-8.
 */
#include "glossary/gui/MaintUi.h"

#include <QApplication>
#include <QMessageBox>

#include "base/Text.h"

namespace tes::gui {

namespace {

// One function-local instance is shared by every call, and setMaintUi replaces it as a whole.
maintUiT& installed() {
    static maintUiT ui;
    return ui;
}

int qtBox(const std::string& caption, const std::string& text, QMessageBox::StandardButtons buttons,
          QMessageBox::StandardButton defaultButton) {
    // With no active window the box has no parent.
    QMessageBox box(QMessageBox::Warning, qText(caption), qText(text), buttons, QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    return box.exec();
}

}  // namespace

QString qText(std::string_view programText) { return QString::fromStdString(toUtf8(programText)); }

std::string programText(const QString& text) { return fromUtf8(text.toStdString()); }

void setMaintUi(maintUiT ui) { installed() = std::move(ui); }

void warn(const std::string& caption, const std::string& text) {
    if (installed().warn)
        installed().warn(caption, text);
    else
        qtBox(caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool ask(const std::string& caption, const std::string& text) {
    if (installed().ask) return installed().ask(caption, text);
    return qtBox(caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

void warnIfFailed(const maintResultT& result) {
    if (!result && !result.text.empty()) warn(result.caption, result.text);
}

bool refuseReadOnly(const std::string& file) {
    const maintResultT check = checkWritable(file, false);
    warnIfFailed(check);
    // Returns true when the file was refused, after the warning has been shown.
    return !check;
}

}  // namespace tes::gui
