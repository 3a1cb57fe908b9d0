/*
 * Finds and loads the tips, and holds the tip window with the index arithmetic it uses. The free
 * functions move an index with wrap-around and give -1 when there are no tips. TipForm keeps the
 * tips and a current index, and every button goes through moveTo, which shows the tip and stores
 * it as the last tip. The constructor sets index_ to the stored last tip without displaying
 * anything; showNextTime displays the tip after it. Every close writes the window's geometry back
 * for the next opening.
 */
#include "host/gui/TipForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <filesystem>

#include "base/Text.h"
#include "glossary/GlossaryParse_xglo.h"
#include "host/gui/ScreenAreas.h"
#include "settings/TesOptions.h"
#include "settings/WindowPlacement.h"

namespace tes::host {

namespace {

constexpr char placementName[] = "Tips";

}  // namespace

// Example: lastTip 4 with 5 tips gives (4 + 1) % 5 = 0; lastTip -7 is raised to -1 and gives 0.
// The sum is taken in long long, so a lastTip of INT_MAX does not overflow.
int firstTipShown(int lastTip, int count) {
    if (count <= 0) return -1;
    return static_cast<int>((static_cast<long long>(std::max(lastTip, -1)) + 1) % count);
}

// An index out of range, negative ones included, goes to 0; index 2 of 3 also wraps to 0.
int nextTip(int index, int count) { return count <= 0 ? -1 : (index + 1 >= count || index < 0 ? 0 : index + 1); }

// Index 0, or any index out of range, goes to the last tip: with 3 tips, index 0 gives 2.
int previousTip(int index, int count) { return count <= 0 ? -1 : (index <= 0 || index >= count ? count - 1 : index - 1); }

std::optional<std::vector<std::string>> loadTips(const std::string& fileName) {
    glossaryT glossary(fileName);
    // A failed load gives nullopt; a glossary that loads with no entries gives an empty vector.
    if (!loadGlossary(glossary, glossaryContextT{})) return std::nullopt;
    std::vector<std::string> tips;
    // The long text of each pair becomes one tip, in the glossary's order.
    for (const pairT* entry : glossary.pairs.items()) tips.emplace_back(entry->longView());
    return tips;
}

std::string tipsFile(const std::string& programFolder, const std::string& userFolder) {
    const std::filesystem::path inProgram = std::filesystem::path(toUtf8(programFolder)) / "Tips.xglo";
    std::error_code error;
    // The program folder's file wins when it exists. With no user folder, or when neither file
    // exists, the program path is returned anyway. An error from exists counts as the file being
    // absent.
    if (std::filesystem::exists(inProgram, error) || userFolder.empty()) return fromUtf8(inProgram.string());
    const std::filesystem::path inUser = std::filesystem::path(toUtf8(userFolder)) / "Tips.xglo";
    return fromUtf8((std::filesystem::exists(inUser, error) ? inUser : inProgram).string());
}

TipForm::TipForm(std::vector<std::string> tips, QWidget* parent) : QWidget(parent, Qt::Window), tips_(std::move(tips)) {
    setWindowTitle(QStringLiteral("Tip du Jour"));
    // Closing destroys the form, so any pointer to it is dangling after close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Did you know..."), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    heading->setFont(bold);
    top->addWidget(heading);
    top->addStretch();
    number_ = new QLabel(this);
    number_->setFont(heading->font());
    top->addWidget(number_);
    layout->addLayout(top);
    text_ = new QTextBrowser(this);
    text_->setOpenLinks(false);
    QFont larger = text_->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.2);
    text_->setFont(larger);
    layout->addWidget(text_, 1);

    auto* buttons = new QHBoxLayout;
    showAtStartup_ = new QCheckBox(QStringLiteral("&Show tips at startup "), this);
    showAtStartup_->setChecked(options().tips.tipsDuJour);
    // Each click writes the option at once.
    connect(showAtStartup_, &QCheckBox::clicked, this, [](bool on) { setOption(opt::TipsDuJour, on); });
    buttons->addWidget(showAtStartup_);
    buttons->addStretch();
    auto addButton = [&](const char* caption, auto move) {
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        connect(button, &QPushButton::clicked, this, move);
        buttons->addWidget(button);
    };
    // Captured by value in the buttons below; tips_ never changes after construction.
    const int count = static_cast<int>(tips_.size());
    addButton("&First", [this] { moveTo(0); });
    addButton("&Previous", [this, count] { moveTo(previousTip(index_, count)); });
    addButton("&Next", [this, count] { moveTo(nextTip(index_, count)); });
    // With no tips, count - 1 is -1, which moveTo treats as nothing to show.
    addButton("&Last", [this, count] { moveTo(count - 1); });
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    const windowPlacementT place = readWindowPlacement(placementName, 360, 220, 480, 260, screenWorkAreas());
    setGeometry(place.x, place.y, place.w, place.h);
    // Example: lastTip 4 with 10 tips gives a first tip of 5 and index_ 4; no text appears until
    // showNextTime or a button.
    index_ = previousTip(firstTipShown(options().tips.lastTip, count), count);
}

void TipForm::showNextTime() {
    // The stored index is where the last opening stopped: this one shows the tip after it.
    moveTo(firstTipShown(options().tips.lastTip, static_cast<int>(tips_.size())));
    show();
    raise();
    activateWindow();
}

void TipForm::moveTo(int index) {
    index_ = index;
    // An index out of range still becomes index_, but it clears the text and the number and leaves
    // the stored last tip unchanged.
    const bool shown = index >= 0 && index < static_cast<int>(tips_.size());
    // setPlainText shows any markup in a tip literally.
    text_->setPlainText(shown ? QString::fromStdString(toUtf8(tips_[static_cast<std::size_t>(index)])) : QString());
    // The number shown counts from one.
    number_->setText(shown ? QString::number(index + 1) : QString());
    if (shown) setOption(opt::LastTip, index);
}

QString TipForm::shownText() const { return text_->toPlainText(); }

QString TipForm::numberText() const { return number_->text(); }

void TipForm::keyPressEvent(QKeyEvent* event) {
    // Escape goes through close(), so the placement is still saved.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TipForm::closeEvent(QCloseEvent* event) {
    // The place the user left it at, for the next opening.
    const QRect r = geometry();
    // Written on every close, before the base class accepts the event.
    writeWindowPlacement(placementName, {r.x(), r.y(), r.width(), r.height()});
    QWidget::closeEvent(event);
}

}  // namespace tes::host
