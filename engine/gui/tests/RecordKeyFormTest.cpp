// The Record Key dialog: its title by direction, names shown or only remembered, Enter recording
// itself into an empty box and confirming once it holds a name, Escape cancelling.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "base/testing/QtTestApp.h"
#include "engine/gui/RecordKeyForm.h"

namespace tes::engine::gui {
namespace {

TEST(RecordKeyForm, TitlesByDirection) {
    EXPECT_EQ(RecordKeyForm(RecordDirection::KeyUp, nullptr).windowTitle(), "Record a Hotkey");
    EXPECT_EQ(RecordKeyForm(RecordDirection::KeyDown, nullptr).windowTitle(), "Record a Key");
}

TEST(RecordKeyForm, EnterRecordsItselfThenConfirms) {
    RecordKeyForm form(RecordDirection::KeyDown, nullptr);
    form.show();
    form.keyReported("Enter");  // the hook saw the key go down first
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.boxText(), "Enter");
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.result(), std::optional<std::string>("Enter"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.QDialog::result(), QDialog::Accepted);
}

TEST(RecordKeyForm, AHotkeyIsShownAndEscapeThenCancels) {
    RecordKeyForm form(RecordDirection::KeyUp, nullptr);
    form.show();
    form.keyReported("LoneLeftShift");
    EXPECT_EQ(form.boxText(), "LoneLeftShift");
    form.keyReported("Tab");  // only remembered
    EXPECT_EQ(form.boxText(), "LoneLeftShift");
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.QDialog::result(), QDialog::Rejected);
}

TEST(RecordKeyForm, RecordingKeyUpsTheBoxWaitsForTheReleasedKey) {
    RecordKeyForm form(RecordDirection::KeyUp, nullptr);
    form.show();
    form.keyReported("Tab");  // released before
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible()) << "Escape into an empty box records itself";
    EXPECT_EQ(form.boxText(), "");
    form.keyReported("Escape");
    EXPECT_EQ(form.boxText(), "Escape");
}

}  // namespace
}  // namespace tes::engine::gui
