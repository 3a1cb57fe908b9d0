#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "base/testing/QtTestApp.h"
#include "base/Text.h"
#include "commands/gui/FormGui.h"

namespace tes::commands::gui {
namespace {

formT visitForm() {
    formT form;
    form.title = "Visit &#x3A9;";
    form.inputs = {
        {inputTypeT::Text, "Name & title", "name", ""},
        {inputTypeT::LowercaseText, "Mail", "mail", ""},
        {inputTypeT::UppercaseText, "Code", "code", ""},
        {inputTypeT::Number, "Age", "age", "4x"},
        {inputTypeT::Password, "PIN", "pin", ""},
    };
    return form;
}

// Types each character as a key whose text it is (as a keyboard layout gives it, accents included).
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Runs the form as the form command does; keys are typed once it is on screen, field after field.
formAnswerT typeInto(const formT& form, const std::vector<QString>& texts, Qt::Key last) {
    return runForm(form, nullptr, std::nullopt, [&texts, last](QWidget& dialog) {
        // The widget with the dialog's focus (offscreen, no window is ever active).
        auto focused = [&dialog] { return dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog; };
        for (const QString& text : texts) {
            // After the initial value (Tab selects it on a real display).
            QTest::keyClick(focused(), Qt::Key_End);
            typeText(focused(), text);
            QTest::keyClick(focused(), Qt::Key_Tab);
        }
        QTest::keyClick(focused(), last);
    });
}

TEST(FormGui, TypedAnswersFollowEachFieldsTypeAndEnterAccepts) {
    const formAnswerT answer =
        typeInto(visitForm(), {"Ann {Tab}", "Ann@X.ORG", QString::fromUtf8("ab-é"), "12y3", "s3cret"}, Qt::Key_Return);
    ASSERT_EQ(answer.answer, dialogAnswerT::Ok);
    // A number's initial value stays as given, only typed letters are refused.
    const std::vector<std::string> expected = {"Ann {Tab}", "ann@x.org", fromUtf8("AB-É"), "4x123", "s3cret"};
    EXPECT_EQ(answer.values, expected);
}

TEST(FormGui, EscapeCancels) {
    const formAnswerT answer = typeInto(visitForm(), {"typed"}, Qt::Key_Escape);
    EXPECT_EQ(answer.answer, dialogAnswerT::Cancel);
    EXPECT_TRUE(answer.values.empty());
}

TEST(FormGui, ShowsTitleLabelsAndInitialValuesAsWritten) {
    const FormGui dialog(visitForm(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Visit Ω"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    // The ampersand is shown, not taken as an accelerator of the next letter.
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 5);
    EXPECT_EQ(labels[0]->text(), "Name && title");
    EXPECT_EQ(labels[0]->buddy(), dialog.field(0));
    EXPECT_EQ(dialog.field(3)->text(), "4x");
    EXPECT_EQ(dialog.field(4)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.field(0)->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(dialog.values()[3], "4x");
}

TEST(FormGui, AFormWithoutInputsHasOnlyItsButtons) {
    formT form;
    form.title = "";
    const formAnswerT answer = typeInto(form, {}, Qt::Key_Return);
    EXPECT_EQ(answer.answer, dialogAnswerT::Ok);
    EXPECT_TRUE(answer.values.empty());
    const FormGui dialog(form, nullptr);
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 2);
    EXPECT_TRUE(dialog.findChildren<QLineEdit*>().isEmpty());
}

TEST(FormGui, CentredOnTheClientsWindow) {
    FormGui dialog(visitForm(), nullptr);
    dialog.centreOn(QRect(100, 50, 801, 601));
    const QSize size = dialog.frameGeometry().size();
    EXPECT_EQ(dialog.frameGeometry().left(), 100 + (801 - size.width()) / 2);
    EXPECT_EQ(dialog.frameGeometry().top(), 50 + (601 - size.height()) / 2);
}

}  // namespace
}  // namespace tes::commands::gui
