// The start-up window (offscreen): shown with its text in the middle of the screen without taking
// the focus, its text changed while it is up, hidden at the end; an image is saved for people to
// look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>

#include "host/gui/QtMessageBoxes.h"
#include "base/testing/QtTestApp.h"

namespace tes::host {
namespace {

QLabel* splash() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "TessarySplash") return qobject_cast<QLabel*>(widget);
    return nullptr;
}

TEST(SplashTest, ShownWithItsTextInTheMiddleAndHiddenAtTheEnd) {
    QtMessageBoxes boxes;
    boxes.showStartupWindow("Starting Tessary Pro...");
    QLabel* window = splash();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->text(), "Starting Tessary Pro...");
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 2);
    QDir().mkpath(TES_SCREENSHOT_DIR);
    window->grab().save(QStringLiteral(TES_SCREENSHOT_DIR "/tessary-splash.png"));

    boxes.showStartupWindow("Reloading all glossaries...");
    EXPECT_EQ(window->text(), "Reloading all glossaries...");
    EXPECT_EQ(splash(), window);  // one window, its text changed
    boxes.hideStartupWindow();
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace tes::host
