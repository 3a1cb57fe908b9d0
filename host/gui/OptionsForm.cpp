/*
 * Builds the modal options dialog with three tabs, Display, Expansion and Spacing &
 * Capitalization, each filled from the current option values. Switching tabs validates the page
 * being left; a page that fails is selected again, one that passes is recorded in passed_ and is
 * written on OK. OK validates the shown page, writes all recorded pages through setOption, updates
 * the login autostart if its box changed, closes the dialog and only then reports through
 * onConfirmed what must be rebuilt. F1 opens the help context of the shown tab.
 */
#include "host/gui/OptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "host/gui/TriggerSelectionForm.h"
#include "settings/TesOptions.h"

namespace tes::host {

namespace {

// Help contexts in tab order; keyPressEvent clamps the tab index to 0..2 before indexing.
constexpr int pageHelpContexts[] = {107, 110, 132};
// Dynamic property holding the index a drop-down showed when built; writeList compares against it.
constexpr char initialIndexProperty[] = "initialIndex";

// A drop-down of first..last, each followed by the unit ("1 character", "2 characters"); the stored
// value selects position value - first.
template <class Group>
QComboBox* makeList(QWidget* parent, const optionT<Group, int>& option, const char* singular, const char* plural) {
    auto* list = new QComboBox(parent);
    for (int v = option.min; v <= option.max; ++v) {
        const char* unit = v == 1 ? singular : plural;
        // An empty unit gives the bare number; with min 1, max 3 and "word"/"words" the items are
        // "1 word", "2 words", "3 words".
        list->addItem(*unit ? QStringLiteral("%1 %2").arg(v).arg(QLatin1String(unit)) : QString::number(v));
    }
    // The record holds the default for a stored value out of range: that is what is shown.
    const int index = std::clamp(getOption(option) - option.min, 0, list->count() - 1);
    list->setCurrentIndex(index);
    list->setProperty(initialIndexProperty, index);
    return list;
}

// Written only when the user chose another item.
template <class Group>
void writeList(const QComboBox* list, const optionT<Group, int>& option) {
    // The index maps back by adding the minimum: item 2 with min 1 stores 3.
    if (list->currentIndex() != list->property(initialIndexProperty).toInt())
        setOption(option, list->currentIndex() + option.min);
}

QCheckBox* makeCheck(QWidget* parent, const QString& text, bool on) {
    auto* check = new QCheckBox(text, parent);
    check->setChecked(on);
    return check;
}

// "0" to "5", nothing else.
std::optional<int> spaceCount(const QLineEdit* field) {
    bool ok = false;
    // Text is trimmed first; empty or non-numeric text fails toInt, so " 3 " gives 3 while "" and
    // "7" give nothing.
    const int value = field->text().trimmed().toInt(&ok);
    if (!ok || value < 0 || value > 5) return std::nullopt;
    return value;
}

}  // namespace

OptionsForm::OptionsForm(optionsPageT page, optionsFocusT focus, autostartHookT autostart,
                         std::function<void(const std::string&, const std::string&)> warn, QWidget* parent)
    : QDialog(parent), autostartHook_(std::move(autostart)), warn_(std::move(warn)) {
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->addTab(displayPage(), QStringLiteral("Display"));
    pages_->addTab(expansionPage(), QStringLiteral("Expansion"));
    pages_->addTab(spacingPage(), QStringLiteral("Spacing && Capitalization"));
    layout->addWidget(pages_);
    // The check box exists only when both hook functions are set; accept() tests autostart_ for
    // null.
    if (autostartHook_.enabled && autostartHook_.set) {
        autostart_ = makeCheck(this, QStringLiteral("Start Tessary when I log in"), autostartHook_.enabled());
        layout->addWidget(autostart_);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &OptionsForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OptionsForm::reject);
    layout->addWidget(buttons);

    // Tabs are added in enum order, so the page value is used directly as a tab index; shownPage_
    // remembers the tab being left because currentChanged only reports the new one.
    shownPage_ = static_cast<int>(page);
    pages_->setCurrentIndex(shownPage_);
    // Connected after the initial selection, so opening on a page validates nothing.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) { pageChanged(index); });
    // Opening on the Expansion page focuses the comma cell of the word-marker row.
    if (page == optionsPageT::Expansion) triggers_->cell(triggerRowT::WordMarkers, ',')->setFocus();
    if (focus == optionsFocusT::Spacing) autoSpaces_->setFocus();
    if (focus == optionsFocusT::Capitalization) autoCapitals_->setFocus();
}

QWidget* OptionsForm::displayPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // Empty units: the singles list shows bare numbers.
    singleLines_ = makeList(page, opt::NbSingleLines, "", "");
    form->addRow(QStringLiteral("Number of displayed singles:"), singleLines_);
    displaySingles_ = makeCheck(page, QStringLiteral("Display singles in phrase table"),
                                getOption(opt::DisplaySinglesInPhraseTable));
    form->addRow(displaySingles_);
    minLetters_ = makeList(page, opt::MinLettersForWordSuggestion, "letter", "letters");
    form->addRow(QStringLiteral("Minimum number of letters to type before displaying words:"), minLetters_);
    wildcards_ = makeList(page, opt::WildcardsThreshold, "character", "characters");
    form->addRow(QStringLiteral("Allow skipping letters inside phrase short forms after:"), wildcards_);
    return page;
}

QWidget* OptionsForm::expansionPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Marker keys trigger the expansion and then disappear."), page));
    layout->addWidget(new QLabel(QStringLiteral("Expander keys trigger the expansion and then get appended."), page));
    const expansionOptionsT& e = options().expansion;
    // The trigger grid starts from the stored expansion keys and the Space, Enter and Tab flags.
    triggers_ = new TriggerSelectionForm(
        {e.wordMarkerKeys, e.phraseMarkersKeys, e.phraseExpandersKeys, e.spaceExpands, e.enterExpands, e.tabExpands}, page);
    layout->addWidget(triggers_);

    auto* continuations = new QGroupBox(page);
    auto* form = new QFormLayout(continuations);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    suggestContinuations_ = makeCheck(continuations, QStringLiteral("Suggest continuations"),
                                      getOption(opt::SuggestContinuations));
    form->addRow(suggestContinuations_);
    minWords_ = makeList(continuations, opt::MinWordsBeforeContinue, "word", "words");
    form->addRow(QStringLiteral("After:"), minWords_);
    minLength_ = makeList(continuations, opt::MinContinueLength, "character", "characters");
    form->addRow(QStringLiteral("With a minimum length of:"), minLength_);
    refine_ = makeCheck(continuations, QStringLiteral("Refine continuations upon typing new initial"),
                        getOption(opt::RefineContinuationsUponInitial));
    form->addRow(refine_);
    // Enables or disables the three continuation controls and their labels; rows added without a
    // label give a null label, which is skipped.
    auto follow = [this, form](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(minWords_), static_cast<QWidget*>(minLength_),
                           static_cast<QWidget*>(refine_)}) {
            w->setEnabled(on);
            if (QWidget* label = form->labelForField(w)) label->setEnabled(on);
        }
    };
    connect(suggestContinuations_, &QCheckBox::toggled, this, follow);
    // Applied once so the initial state matches the stored option before any toggle.
    follow(suggestContinuations_->isChecked());
    layout->addWidget(continuations);
    layout->addStretch();
    return page;
}

QWidget* OptionsForm::spacingPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    const spacingOptionsT& s = options().spacing;
    autoSpaces_ = makeCheck(page, QStringLiteral("  Enable automatic spacing"), s.autoSpaces);
    layout->addWidget(autoSpaces_);
    auto* counts = new QWidget(page);
    auto* grid = new QGridLayout(counts);
    static const char* const names[] = {"Period:", "Comma:", "Colon:", "Semi-colon:", "Question mark:", "Exclamation mark:"};
    const int values[] = {s.spacesAfterDot,  s.spacesAfterComma,    s.spacesAfterColon,
                          s.spacesAfterSemi, s.spacesAfterQuestion, s.spacesAfterExclam};
    // Six label-and-field pairs in three rows of two columns: i = 4 (Question mark) goes to row 1,
    // columns 2 and 3.
    for (int i = 0; i < 6; ++i) {
        auto* field = new QLineEdit(QString::number(values[i]), counts);
        field->setMaxLength(1);
        // Wide enough for two digits plus 12 pixels, though only one character can be typed.
        field->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00")) + 12);
        spaces_[static_cast<std::size_t>(i)] = field;
        grid->addWidget(new QLabel(QString::fromLatin1(names[i]), counts), i % 3, (i / 3) * 2);
        grid->addWidget(field, i % 3, (i / 3) * 2 + 1);
    }
    layout->addWidget(counts);
    // Disabling the counts does not exempt them: validate() checks them even when automatic
    // spacing is off.
    connect(autoSpaces_, &QCheckBox::toggled, counts, &QWidget::setEnabled);
    counts->setEnabled(s.autoSpaces);

    const capitalizationOptionsT& c = options().capitalization;
    autoCapitals_ = makeCheck(page, QStringLiteral("  Enable automatic capitalization"), c.autoCapitals);
    layout->addWidget(autoCapitals_);
    auto* after = new QGroupBox(QStringLiteral("Capitalize after:"), page);
    auto* afterLayout = new QVBoxLayout(after);
    const bool on[] = {c.capsAfterEnter, c.capsAfterTab, c.capsAfterColon};
    static const char* const capsNames[] = {"   Enter", "   Tab", "   Colon"};
    for (int i = 0; i < 3; ++i) {
        capsAfter_[static_cast<std::size_t>(i)] = makeCheck(after, QString::fromLatin1(capsNames[i]), on[i]);
        afterLayout->addWidget(capsAfter_[static_cast<std::size_t>(i)]);
    }
    layout->addWidget(after);
    connect(autoCapitals_, &QCheckBox::toggled, after, &QWidget::setEnabled);
    after->setEnabled(c.autoCapitals);
    layout->addStretch();
    return page;
}

bool OptionsForm::validate(int page) {
    // Only the spacing page has checks; every other page passes.
    if (page != static_cast<int>(optionsPageT::SpacingCapitalization)) return true;
    for (QLineEdit* field : spaces_) {
        if (spaceCount(field)) continue;
        // The warning is optional; focus goes to the first invalid field in any case.
        if (warn_) warn_("Invalid option", "The number of spaces after a punctuation must be between 0 and 5.");
        field->setFocus();
        return false;
    }
    return true;
}

void OptionsForm::pageChanged(int page) {
    // Selecting the failed page again emits currentChanged; returning_ stops that nested call from
    // validating.
    if (returning_) return;
    if (!validate(shownPage_)) {
        // The page that failed keeps the focus.
        returning_ = true;
        pages_->setCurrentIndex(shownPage_);
        returning_ = false;
        return;
    }
    // The page left counts as passed even if it was only viewed, so its controls are written on
    // OK.
    passed_.insert(shownPage_);
    shownPage_ = page;
}

void OptionsForm::accept() {
    if (!validate(shownPage_)) return;
    passed_.insert(shownPage_);
    // Read before any write so a change can be detected afterwards.
    const bool singlesBefore = getOption(opt::DisplaySinglesInPhraseTable);
    optionsConfirmedT confirmed;
    // Pages are written in ascending order, each once whatever the number of visits.
    for (const int page : passed_) write(page);
    // True whenever the Expansion page passed, even if none of its values changed.
    confirmed.expansionWritten = passed_.contains(static_cast<int>(optionsPageT::Expansion));
    confirmed.displaySinglesChanged = getOption(opt::DisplaySinglesInPhraseTable) != singlesBefore;
    // The hook is called only when the box differs from the current state; its result is ignored.
    if (autostart_ != nullptr && autostart_->isChecked() != autostartHook_.enabled()) autostartHook_.set(autostart_->isChecked());
    // The dialog is already closed when onConfirmed runs.
    QDialog::accept();
    if (onConfirmed) onConfirmed(confirmed);
}

void OptionsForm::write(int page) {
    switch (static_cast<optionsPageT>(page)) {
        case optionsPageT::Display:
            writeList(singleLines_, opt::NbSingleLines);
            setOption(opt::DisplaySinglesInPhraseTable, displaySingles_->isChecked());
            writeList(minLetters_, opt::MinLettersForWordSuggestion);
            writeList(wildcards_, opt::WildcardsThreshold);
            break;
        case optionsPageT::Expansion: {
            const triggerKeysT keys = triggers_->keys();
            setOption(opt::WordMarkerKeys, keys.wordMarkers);
            setOption(opt::PhraseMarkersKeys, keys.phraseMarkers);
            setOption(opt::PhraseExpandersKeys, keys.phraseExpanders);
            setOption(opt::SpaceExpands, keys.spaceExpands);
            setOption(opt::EnterExpands, keys.enterExpands);
            setOption(opt::TabExpands, keys.tabExpands);
            setOption(opt::SuggestContinuations, suggestContinuations_->isChecked());
            writeList(minWords_, opt::MinWordsBeforeContinue);
            writeList(minLength_, opt::MinContinueLength);
            setOption(opt::RefineContinuationsUponInitial, refine_->isChecked());
            break;
        }
        case optionsPageT::SpacingCapitalization: {
            setOption(opt::AutoSpaces, autoSpaces_->isChecked());
            const std::array<const optionT<spacingOptionsT, int>*, 6> counts{
                &opt::SpacesAfterDot,  &opt::SpacesAfterComma,    &opt::SpacesAfterColon,
                &opt::SpacesAfterSemi, &opt::SpacesAfterQuestion, &opt::SpacesAfterExclam};
            // Each field passed validation, so the fallback of 0 is not expected to apply.
            for (std::size_t i = 0; i < counts.size(); ++i) setOption(*counts[i], spaceCount(spaces_[i]).value_or(0));
            setOption(opt::AutoCapitals, autoCapitals_->isChecked());
            setOption(opt::CapsAfterEnter, capsAfter_[0]->isChecked());
            setOption(opt::CapsAfterTab, capsAfter_[1]->isChecked());
            setOption(opt::CapsAfterColon, capsAfter_[2]->isChecked());
            break;
        }
    }
}

void OptionsForm::keyPressEvent(QKeyEvent* event) {
    // Without openHelp, F1 falls through to the base dialog.
    if (event->key() == Qt::Key_F1 && openHelp) {
        openHelp(pageHelpContexts[std::clamp(pages_->currentIndex(), 0, 2)]);
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tes::host
