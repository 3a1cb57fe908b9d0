#pragma once
// "Create Dates Glossary": the year list, the date format editor with its token menus, the preview of
// the format for today's day in the chosen year, and the button that writes the glossary.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "production/dates/DateClock.h"
#include "production/dates/DateLocale.h"

class QComboBox;
class QMenuBar;
class QTextEdit;

namespace tes::gendates {

class TGenericDatesGlossaryForm final : public QDialog {
public:
    // The clock gives today; clock and locale must outlive the window.
    TGenericDatesGlossaryForm(const dates::DateClock& clock, const dates::DateLocale& locale, QWidget* parent = nullptr);

    // What the window asks of the desktop (the program sets them; tests script them).
    // The output file from the save dialog opened in the folder; nothing when cancelled.
    std::function<std::optional<std::string>(const std::string& initialFolder)> pickOutputFile;
    // Yes or No.
    std::function<bool(const std::string& caption, const std::string& text)> askYesNo;
    // Shows the written file (the desktop's viewer for it).
    std::function<void(const std::string& fileName)> showFile;
    // The folder the save dialog opens in.
    std::string outputFolder;

    int selectedYear() const;
    // Today's day in the selected year.
    dates::localTimeT referenceDay() const;
    // Inserts "{" + token + "}" at the caret of the format editor, replacing a selection.
    void insertToken(const std::string& token);
    // "Generate Dates Glossary": asks for the file, writes it and offers to show it. False when
    // cancelled or the file could not be written (the user has been told).
    bool generate();

    QComboBox& yearList() const { return *years_; }
    QTextEdit& formatEdit() const { return *format_; }
    QTextEdit& previewEdit() const { return *preview_; }
    QMenuBar& menus() const { return *menus_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addMenus();
    void updatePreview();
    void followCaret();

    const dates::DateClock& clock_;
    const dates::DateLocale& locale_;
    QMenuBar* menus_ = nullptr;
    QComboBox* years_ = nullptr;
    QTextEdit* format_ = nullptr;
    QTextEdit* preview_ = nullptr;
};

}  // namespace tes::gendates
