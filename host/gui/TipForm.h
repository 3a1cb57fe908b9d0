#pragma once
// The tip window ("Tip du Jour"): one tip at a time from the tips glossary "Tips.xglo", the tip's
// number in the top right corner, First / Previous / Next / Last, and "Show tips at startup". Every
// move writes [Tips] "Last Tip"; the window's place is [Layout] "Tips".
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QTextBrowser;

namespace tes::host {

// The index a stored "Last Tip" continues from: the next one, wrapping modulo the tip count (a stored
// index beyond the tips, from a longer tips file, starts again from the beginning). -1 without tips.
int firstTipShown(int lastTip, int count);
// Moving with wrap-around: "&Next" after the last gives the first, "&Previous" before the first the last.
int nextTip(int index, int count);
int previousTip(int index, int count);

// The tips of a glossary file, in entry order; nullopt when it cannot be loaded.
std::optional<std::vector<std::string>> loadTips(const std::string& fileName);
// Where "Tips.xglo" is: the program folder, else the user folder (a copy of the shipped data).
std::string tipsFile(const std::string& programFolder, const std::string& userFolder);

class TipForm final : public QWidget {
public:
    explicit TipForm(std::vector<std::string> tips, QWidget* parent = nullptr);

    // Shown again: advances to the next tip first.
    void showNextTime();
    void moveTo(int index);
    int index() const { return index_; }
    QString shownText() const;
    QString numberText() const;
    QCheckBox& showAtStartup() const { return *showAtStartup_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:

    std::vector<std::string> tips_;
    int index_ = -1;
    QTextBrowser* text_ = nullptr;
    QLabel* number_ = nullptr;
    QCheckBox* showAtStartup_ = nullptr;
};

}  // namespace tes::host
