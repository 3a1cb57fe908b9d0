// The form editor (offscreen): lines added and removed, moved, checked on OK, loaded
// from a definition, and the definition written exactly as documented for it it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "base/testing/QtTestApp.h"
#include "production/gui/FormEditor.h"

namespace tes::gui {
namespace {

// The type is set last on purpose. Choosing the type rewrites the value, so with "uppercase text"
// a value "Doe" becomes "DOE", as the expected definition below shows. Setting the value after the
// type would bypass that adaptation.
void fill(FormEditor& editor, std::size_t index, const char* type, const char* label, const char* name,
          const char* value = "") {
    const FormEditor::Line& line = editor.line(index);
    line.label->setText(label);
    line.name->setText(name);
    line.value->setText(value);
    line.type->setCurrentText(type);  // choosing the type adapts the value
}

TEST(FormEditor, WritesTheDefinitionThePartGives) {
    // With no definition the editor starts with a single empty line, as the assertion below
    // checks.
    FormEditor editor(std::nullopt);
    std::vector<std::string> warnings;
    // Replacing warn collects warnings instead of showing them. The first one is printed if the
    // result check fails.
    editor.warn = [&](const std::string& caption, const std::string& text) { warnings.push_back(caption + ": " + text); };
    ASSERT_EQ(editor.lineCount(), 1u);
    EXPECT_TRUE(editor.line(0).remove->isHidden()) << "the only line's x is hidden";
    editor.titleEdit().setText("Letter & Co");
    fill(editor, 0, "text", "First name", "first");
    // The plus of a line inserts a new line below it and selects that new line.
    editor.line(0).add->click();
    ASSERT_EQ(editor.lineCount(), 2u);
    EXPECT_EQ(editor.selected(), 1u);
    fill(editor, 1, "uppercase text", "Last name", "last", "Doe");
    editor.accept();
    ASSERT_TRUE(editor.result().has_value()) << (warnings.empty() ? "" : warnings[0]);
    // The written definition opens with a CRLF and ends each element with CRLF. The & of the title
    // is escaped as &amp;, a line with an empty value gets no value attribute, and the uppercase
    // line carries its already uppercased value.
    EXPECT_EQ(*editor.result(),
              "\r\n<form title=\"Letter &amp; Co\" variableGlossary=\"\">\r\n"
              "<input type=\"text\" label=\"First name\" name=\"first\"/>\r\n"
              "<input type=\"uppercase text\" label=\"Last name\" name=\"last\" value=\"DOE\"/>\r\n"
              "</form>\r\n");
}

TEST(FormEditor, OkRefusesABadLineAndSelectsIt) {
    FormEditor editor(std::nullopt);
    std::vector<std::string> warnings;
    editor.warn = [&](const std::string& caption, const std::string& text) { warnings.push_back(caption + ": " + text); };
    fill(editor, 0, "text", "Name", "name");
    editor.addBelow(0);
    fill(editor, 1, "text", "", "x");
    editor.select(0);
    editor.accept();
    EXPECT_FALSE(editor.result().has_value());
    EXPECT_EQ(editor.selected(), 1u);
    // setText bypasses the folding that typed keys get, so the space in "bad name" survives and
    // the name is refused.
    fill(editor, 1, "text", "City", "bad name");
    editor.accept();
    EXPECT_FALSE(editor.result().has_value());
    // Exactly one warning per refused accept, both under the caption "Invalid Input Line".
    EXPECT_EQ(warnings, (std::vector<std::string>{"Invalid Input Line: Missing Input Label",
                                                  "Invalid Input Line: Invalid Input Name: bad name"}));
}

TEST(FormEditor, PlusDisappearsAtTenLinesAndXRemoves) {
    FormEditor editor(std::nullopt);
    // Each call adds below the current last line. Twelve attempts from one line stop at ten, so
    // calls at the cap change nothing.
    for (int i = 0; i < 12; ++i) editor.addBelow(editor.lineCount() - 1);
    EXPECT_EQ(editor.lineCount(), 10u);
    EXPECT_TRUE(editor.line(0).add->isHidden());
    fill(editor, 3, "text", "Three", "three");
    editor.select(3);
    editor.line(3).remove->click();
    EXPECT_EQ(editor.lineCount(), 9u);
    EXPECT_EQ(editor.selected(), 3u);
    EXPECT_TRUE(editor.line(3).label->text().isEmpty());
    EXPECT_FALSE(editor.line(0).add->isHidden());
}

TEST(FormEditor, UpDownTopAndBottomMoveTheSelectedLine) {
    FormEditor editor(std::nullopt);
    fill(editor, 0, "text", "A", "a");
    editor.addBelow(0);
    fill(editor, 1, "text", "B", "b");
    editor.addBelow(1);
    fill(editor, 2, "number", "C", "c", "12");
    // The last line added is the selected one, so at the bottom Down is disabled.
    EXPECT_FALSE(editor.button("Down").isEnabled());
    // Top moves the selected line "C" to index 0 and keeps its type "number"; the other lines
    // shift down by one.
    editor.button("Top").click();
    EXPECT_EQ(editor.selected(), 0u);
    EXPECT_EQ(editor.line(0).label->text(), "C");
    EXPECT_EQ(editor.line(1).label->text(), "A");
    EXPECT_EQ(editor.line(0).type->currentText(), "number");
    EXPECT_FALSE(editor.button("Up").isEnabled());
    editor.button("Down").click();
    EXPECT_EQ(editor.selected(), 1u);
    EXPECT_EQ(editor.line(1).label->text(), "C");
}

TEST(FormEditor, TypesAdaptTheValueAndNamesFold) {
    FormEditor editor(std::nullopt);
    const FormEditor::Line& line = editor.line(0);
    line.value->setText("Paris 75");
    // Switching to "uppercase text" uppercases the existing value. Switching to "number" clears a
    // value that is not a number, such as "PARIS 75".
    line.type->setCurrentText("uppercase text");
    EXPECT_EQ(line.value->text(), "PARIS 75");
    line.type->setCurrentText("number");
    EXPECT_EQ(line.value->text(), "");
    line.value->setFocus();
    // keyClicks go through the widget's input handling. The letter is rejected in a number value,
    // so "4a2" gives "42".
    QTest::keyClicks(line.value, "4a2");
    EXPECT_EQ(line.value->text(), "42");
    // Typed names are lowercased and lose their spaces, so "Ville N" becomes "villen".
    QTest::keyClicks(line.name, "Ville N");
    EXPECT_EQ(line.name->text(), "villen");
}

TEST(FormEditor, ADefinitionOfTwelveInputsShowsTwelveLines) {
    // The definition uses the same CRLF layout the editor writes, so the round trip below can
    // compare text exactly.
    std::string definition = "\r\n<form title=\"Many\" variableGlossary=\"\">\r\n";
    for (int i = 0; i < 12; ++i)
        definition += "<input type=\"text\" label=\"L" + std::to_string(i) + "\" name=\"n" + std::to_string(i) + "\"/>\r\n";
    definition += "</form>\r\n";
    // Twelve inputs load as twelve lines. The ten-line cap only limits adding lines.
    FormEditor editor(definition);
    EXPECT_EQ(editor.lineCount(), 12u);
    EXPECT_EQ(editor.titleEdit().text(), "Many");
    EXPECT_EQ(editor.line(11).label->text(), "L11");
    editor.accept();
    // Accepting without edits reproduces the loaded definition byte for byte.
    EXPECT_EQ(editor.result(), std::optional<std::string>(definition));
}

#ifdef TES_SCREENSHOT_DIR
TEST(FormEditorLook, AFormOfThreeInputs) {
    FormEditor editor(std::string("\r\n<form title=\"Letter\" variableGlossary=\"\">\r\n"
                                  "<input type=\"text\" label=\"First name\" name=\"first\"/>\r\n"
                                  "<input type=\"uppercase text\" label=\"Last name\" name=\"last\" value=\"DOE\"/>\r\n"
                                  "<input type=\"number\" label=\"Amount\" name=\"amount\" value=\"42\"/>\r\n"
                                  "</form>\r\n"));
    editor.show();
    editor.select(1);
    // Processing events lets the layout and painting settle before the widget is grabbed.
    QApplication::processEvents();
    // mkpath creates the directory and any missing parents, and succeeds if they already exist.
    QDir().mkpath(QStringLiteral(TES_SCREENSHOT_DIR));
    EXPECT_TRUE(editor.grab().save(QStringLiteral(TES_SCREENSHOT_DIR "/form-editor.png")));
}
#endif

}  // namespace
}  // namespace tes::gui
