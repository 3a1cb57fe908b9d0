// The Record Key dialog: its title by direction, names shown or only remembered, Enter recording
// itself into an empty box and confirming once it holds a name, Escape cancelling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>

#include "engine/gui/RecordKeyForm.h"

namespace tes::engine::gui {
namespace {

class RecordKeyFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "engine_gui_tests";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr) new QApplication(argc, argv);
    }
};

TEST_F(RecordKeyFormTest, TitlesByDirection) {
    EXPECT_EQ(RecordKeyForm(RecordDirection::KeyUp, nullptr).windowTitle(), "Record a Hotkey");
    EXPECT_EQ(RecordKeyForm(RecordDirection::KeyDown, nullptr).windowTitle(), "Record a Key");
}

TEST_F(RecordKeyFormTest, EnterRecordsItselfThenConfirms) {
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

TEST_F(RecordKeyFormTest, AHotkeyIsShownAndEscapeThenCancels) {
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

TEST_F(RecordKeyFormTest, RecordingKeyUpsTheBoxWaitsForTheReleasedKey) {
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
