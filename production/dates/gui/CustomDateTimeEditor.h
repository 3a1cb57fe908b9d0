#pragma once
// "Custom Date Time Editor": builds a run of date and time keys with menus and shows, below it, what
// the keys print now, the part of the token under the caret highlighted. OK gives the keys as they
// stand.
#include <QDialog>
#include <string>
#include <vector>

#include "production/dates/gui/DateTimeMenus.h"

class QMenuBar;
class QPlainTextEdit;

namespace tes::gui {

inline constexpr int kCustomDateTimeHelpTopic = 1400;

class CustomDateTimeEditor final : public QDialog {
public:
    explicit CustomDateTimeEditor(const dateTimeContextT& context, QWidget* parent = nullptr);
    ~CustomDateTimeEditor() override;

    // The keys as they stand (program text).
    std::string keys() const;

    QPlainTextEdit& keysEdit() const { return *keys_; }
    QPlainTextEdit& previewEdit() const { return *preview_; }
    QMenuBar& menus() const { return *menus_; }

private:
    // One token of the keys and the text it printed, in editor positions.
    struct spanT {
        int keysStart, keysEnd, textStart, textEnd;
    };

    void addMenus();
    void insertKeys(const std::string& keys);
    void updatePreview();
    void highlightTokenUnderCaret();

    DateTimeResolver resolver_;
    QMenuBar* menus_ = nullptr;
    QPlainTextEdit* keys_ = nullptr;
    QPlainTextEdit* preview_ = nullptr;
    std::vector<spanT> spans_;
};

}  // namespace tes::gui
