/*
 * Puts up the program's message boxes and its start-up splash with Qt widgets. show and ask both
 * go through runBox, which builds a modal QMessageBox on the stack and blocks in exec until a
 * button is clicked. ask answers true only for Yes. The splash is a single QLabel held in splash_;
 * it is created on first use, reused with new text on each later call, and only hidden, never
 * destroyed, until the object goes.
 */
#include "host/gui/QtMessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QString>
#include <cstdio>

#include "base/Text.h"

namespace tes::host {

namespace {

// The program text is converted to UTF-8 first, because QString::fromStdString reads its bytes as
// UTF-8.
QString toQString(std::string_view programText) { return QString::fromStdString(toUtf8(programText)); }

// A modal box kept on top and brought to the front; the button clicked.
int runBox(std::string_view caption, std::string_view text, MessageIcon icon, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton defaultButton) {
    // Only Error gets the critical icon; every other MessageIcon value falls back to the warning
    // icon.
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Warning, toQString(caption),
                    toQString(text), buttons);
    box.setDefaultButton(defaultButton);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The box is shown, raised and activated before exec, so it is already in front with the
    // keyboard when the modal loop starts.
    box.show();
    box.raise();
    box.activateWindow();
    return box.exec();
}

}  // namespace

QtMessageBoxes::QtMessageBoxes() = default;
QtMessageBoxes::~QtMessageBoxes() = default;

void QtMessageBoxes::showStartupWindow(std::string_view text) {
    // The label is built and styled once; later calls only change its text and position.
    if (!splash_) {
        splash_ = std::make_unique<QLabel>();
        splash_->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        splash_->setAttribute(Qt::WA_ShowWithoutActivating);
        splash_->setObjectName(QStringLiteral("TessarySplash"));
        splash_->setWindowTitle(QStringLiteral("Tessary"));
        splash_->setAlignment(Qt::AlignCenter);
        splash_->setStyleSheet(QStringLiteral("QLabel { background: #2A52BE; color: white; border: 1px solid #0D2E80;"
                                              " padding: 18px 36px; font-size: 13pt; }"));
    }
    splash_->setText(toQString(text));
    // The label is resized to the new text before it is centred, so the centring uses the new
    // size.
    splash_->adjustSize();
    // Without a primary screen the label keeps its last position; otherwise its centre is put on
    // the centre of the screen's available area.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        splash_->move(screen->availableGeometry().center() - splash_->rect().center());
    splash_->show();
    // repaint paints at once, and processEvents lets the window system show it while no event loop
    // runs yet; mouse and key input stay queued meanwhile.
    splash_->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtMessageBoxes::hideStartupWindow() {
    if (splash_) splash_->hide();
}

void QtMessageBoxes::show(std::string_view caption, std::string_view text, MessageIcon icon) {
    runBox(caption, text, icon, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessageBoxes::ask(std::string_view caption, std::string_view text, MessageIcon icon) {
    // Any button other than Yes gives false.
    return runBox(caption, text, icon, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

void showStartupMessage(std::string_view text, bool displayUsable) {
    constexpr std::string_view caption = "Tessary Startup";
    // The line is written even when a box follows, so the message reaches standard error in every
    // case.
    std::fprintf(stderr, "%s: %s\n", std::string(caption).c_str(), toUtf8(text).c_str());
    if (!displayUsable) return;
    QtMessageBoxes().show(caption, text, MessageIcon::Error);
}

}  // namespace tes::host
