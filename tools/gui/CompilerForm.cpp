/*
 * A dialog that turns a list of documents into candidate glossary entries and adds the ones the
 * user marks to a target glossary. Compile copies the file list and settings into a worker thread,
 * which extracts texts through cache_ and counts words and phrases, sending progress back to the
 * GUI thread as queued calls. Its last queued call stores the found long forms in pending_ and
 * runs finished, which computes short forms on the GUI thread, writes the result glossary and
 * lists entries the target lacks. Enrich then adds the checked ones, through addEntries when set,
 * otherwise by loading and saving the target. cancel_ is the only state both threads touch.
 */
#include "tools/gui/CompilerForm.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "glossary/gui/MaintUi.h"
#include "glossary/FileIO.h"
#include "glossary/GlossaryBackup.h"
#include "glossary/GlossaryDef.h"
#include "glossary/GlossaryIO.h"
#include "glossary/GlossaryParse_xglo.h"
#include "glossary/maint/GlossaryMaint.h"
#include "glossary/pool/GlossaryPool.h"
#include "tools/compiler/CompExpert.h"
#include "tools/compiler/CompText.h"

namespace tes::compiler {

namespace {

using gui::programText;
using gui::qText;

}  // namespace

TCompilerForm::TCompilerForm(std::string targetFile, glossaryContextT context, compilationSettingsT settings,
                             std::function<std::string(std::string_view)> shortFormOf, QWidget* parent)
    : QDialog(parent), target_(std::move(targetFile)), context_(std::move(context)), shortFormOf_(std::move(shortFormOf)) {
    glossaryT named(target_);
    setWindowTitle(qText("Enrich from Documents - " + named.displayName()));
    resize(760, 560);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* fileSide = new QVBoxLayout;
    files_ = new QTableWidget(0, 2, this);
    files_->setHorizontalHeaderLabels({QStringLiteral("Files"), QStringLiteral("Status")});
    files_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    files_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    files_->setWordWrap(false);
    files_->setSelectionBehavior(QAbstractItemView::SelectRows);
    files_->verticalHeader()->hide();
    fileSide->addWidget(files_);
    auto* fileButtons = new QHBoxLayout;
    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    auto* add = new QPushButton(QStringLiteral("Add"), this);
    auto* remove = new QPushButton(QStringLiteral("Delete"), this);
    for (QPushButton* b : {clear, add, remove}) fileButtons->addWidget(b);
    fileButtons->addStretch();
    fileSide->addLayout(fileButtons);
    top->addLayout(fileSide, 3);

    // The settings panel: words and phrases side by side.
    auto* panel = new QGridLayout;
    panel->addWidget(new QLabel(QStringLiteral("<b>Compilation Settings</b>"), this), 0, 0, 1, 3);
    panel->addWidget(new QLabel(QStringLiteral("Words"), this), 1, 1);
    panel->addWidget(new QLabel(QStringLiteral("Phrases"), this), 1, 2);
    // Each box is appended to values_ as it is made, so the order of calls fixes the indexes
    // settings() reads: 0 to 2 for words, 3 to 5 for phrases.
    const auto spin = [this](int value, int maximum) {
        auto* box = new QSpinBox(this);
        box->setRange(0, maximum);
        box->setValue(value);
        values_.push_back(box);
        return box;
    };
    panel->addWidget(new QLabel(QStringLiteral("Minimum Frequency"), this), 2, 0);
    panel->addWidget(spin(settings.minWordsFrequency, 1000000), 2, 1);
    panel->addWidget(new QLabel(QStringLiteral("Minimum Length"), this), 3, 0);
    panel->addWidget(spin(settings.minWordsLength, 1000), 3, 1);
    panel->addWidget(new QLabel(QStringLiteral("Maximum Length"), this), 4, 0);
    panel->addWidget(spin(settings.maxWordsLength, 1000), 4, 1);
    panel->addWidget(new QLabel(QStringLiteral("Allowed Characters"), this), 5, 0);
    allowed_ = new QComboBox(this);
    allowed_->addItem(QStringLiteral("Letters"), 1);
    allowed_->addItem(QStringLiteral("Letters & Numbers"), 6);
    allowed_->addItem(QStringLiteral("All characters"), 10);
    const int kind = settings.maxAllowedCharKind;
    // A stored kind of 0 or 1 shows Letters, 2 to 6 shows Letters & Numbers, and 7 or more shows
    // All characters; a stored 4, for example, shows the middle choice but allowedKind_ stays 4.
    allowed_->setCurrentIndex(kind <= 1 ? 0 : kind > 6 ? 2 : 1);
    allowedKind_ = kind;  // shown as its choice, kept as stored until the user chooses
    connect(allowed_, &QComboBox::currentIndexChanged, this, [this] { allowedKind_ = allowed_->currentData().toInt(); });
    panel->addWidget(allowed_, 5, 1, 1, 2);
    // The phrase boxes must be made after the three word boxes, or values_ would no longer match
    // the order settings() expects.
    panel->addWidget(spin(settings.minPhrasesFrequency, 1000000), 2, 2);
    panel->addWidget(spin(settings.minPhrasesLength, 100), 3, 2);
    panel->addWidget(spin(settings.maxPhrasesLength, 100), 4, 2);
    panel->setRowStretch(6, 1);
    top->addLayout(panel, 2);
    layout->addLayout(top);

    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progressText_ = new QLabel(this);
    layout->addWidget(progressText_);
    layout->addWidget(progress_);

    list_ = new QListWidget(this);
    layout->addWidget(new QLabel(QStringLiteral("Entries found (mark those to add):"), this));
    layout->addWidget(list_, 1);

    auto* buttons = new QHBoxLayout;
    compileButton_ = new QPushButton(QStringLiteral("Compile"), this);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel Compilation"), this);
    enrichButton_ = new QPushButton(QStringLiteral("Enrich"), this);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    for (QPushButton* b : {compileButton_, cancelButton_, enrichButton_}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(close);
    connect(help, &QPushButton::clicked, this, [this] {
        if (openHelp) openHelp();
    });
    setAcceptDrops(true);
    layout->addLayout(buttons);
    cancelButton_->setEnabled(false);
    enrichButton_->setEnabled(false);
    // These are disabled while a compilation runs; the Enrich button is among them, but
    // setCompiling sets it again afterwards from whether there are candidates.
    idleControls_ = {clear, add, remove, compileButton_, close, enrichButton_, list_};
    for (QSpinBox* box : values_) idleControls_.push_back(box);
    idleControls_.push_back(allowed_);

    // A default that shows a warning box; enrichFromClipboard replaces it with the caller's
    // function.
    showError = [this](const std::string& caption, const std::string& text) {
        QMessageBox::warning(this, qText(caption), qText(text));
    };
    connect(clear, &QPushButton::clicked, this, [this] { files_->setRowCount(0); });
    connect(add, &QPushButton::clicked, this, [this] {
        std::vector<std::string> picked;
        for (const QString& f : QFileDialog::getOpenFileNames(this, QStringLiteral("Add Documents"))) picked.push_back(programText(f));
        addFiles(picked);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // Rows are visited from the last one down, so removing a row never shifts a row not yet
        // checked.
        for (int row = files_->rowCount() - 1; row >= 0; --row)
            if (files_->item(row, 0)->isSelected()) files_->removeRow(row);
    });
    connect(compileButton_, &QPushButton::clicked, this, [this] { compile(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });
    connect(enrichButton_, &QPushButton::clicked, this, [this] { enrich(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Cancel first so a running count stops soon, then join, so the worker never outlives the form
// whose cache_ and cancel_ it uses.
TCompilerForm::~TCompilerForm() {
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

// Every new row also gets an empty status item, because compile and the worker's reports call
// setText on column 1 without checking for null.
void TCompilerForm::addFiles(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        const int row = files_->rowCount();
        files_->insertRow(row);
        files_->setItem(row, 0, new QTableWidgetItem(qText(file)));
        files_->setItem(row, 1, new QTableWidgetItem);
    }
}

// Names come back in row order; the worker's file index i is used directly as the row for its
// status.
std::vector<std::string> TCompilerForm::fileNames() const {
    std::vector<std::string> names;
    for (int row = 0; row < files_->rowCount(); ++row) names.push_back(programText(files_->item(row, 0)->text()));
    return names;
}

// The fields are in the order word minimum frequency, minimum length, maximum length, allowed
// kind, then the three phrase values, matching the braces used in the tests, such as {1, 6, 60, 0,
// 1, 2, 4}.
compilationSettingsT TCompilerForm::settings() const {
    return {values_[0]->value(), values_[1]->value(), values_[2]->value(), allowedKind_,
            values_[3]->value(), values_[4]->value(), values_[5]->value()};
}

// Enrich stays off while compiling and also whenever there are no candidates to add.
void TCompilerForm::setCompiling(bool on) {
    for (QWidget* w : idleControls_) w->setEnabled(!on);
    enrichButton_->setEnabled(!on && !candidates_.empty());
    cancelButton_->setEnabled(on);
}

// Does nothing while a compilation runs or when the list is empty. Old statuses, candidates and
// list entries are cleared and cancel_ is reset before the thread starts, so a cancel from an
// earlier run cannot stop this one.
void TCompilerForm::compile() {
    if (compiling()) return;
    const std::vector<std::string> files = fileNames();
    if (files.empty()) return;
    for (int row = 0; row < files_->rowCount(); ++row) files_->item(row, 1)->setText({});
    candidates_.clear();
    list_->clear();
    cancel_ = false;
    if (saveSettings) saveSettings(settings());
    setCompiling(true);
    progress_->setValue(0);
    // The thread gets its own copies of the file names and settings, so it never reads the
    // widgets.
    worker_ = std::thread([this, files, settings = settings()] {
        // Widgets may only be touched on the GUI thread, so every update is posted there; row -1
        // updates only the bar and its text.
        const auto report = [this](int row, const QString& status, int percent, const QString& text) {
            QMetaObject::invokeMethod(this, [this, row, status, percent, text] {
                if (row >= 0 && row < files_->rowCount()) files_->item(row, 1)->setText(status);
                progress_->setValue(percent);
                progressText_->setText(text);
            }, Qt::QueuedConnection);
        };
        std::atomic<int> done{0};
        const std::vector<std::string> texts = extractTexts(files, cache_, &cancel_, [&](std::size_t i, bool finished) {
            const int row = static_cast<int>(i);
            if (!finished) {
                // Extraction fills the first half of the bar: with 4 files of which 2 are done, a
                // file that starts shows 50 * 2 / 4 = 25 percent, and the next finished one shows
                // 37.
                report(row, QStringLiteral("Extracting Text..."), static_cast<int>(50 * done / files.size()),
                       QStringLiteral("Reading ") + qText(files[i]));
                return;
            }
            report(row, QStringLiteral("Extract Text Done"), static_cast<int>(50 * ++done / files.size()), {});
        });
        compilationExpertT expert(settings);
        report(-1, {}, 50, QStringLiteral("Counting words and phrases..."));
        // A cancel during extraction skips the count altogether, and the result is then reported
        // as not completed.
        const bool completed = !cancel_ && expert.compile(texts, &cancel_);
        // The short forms are computed on the main thread (the rules read the pool's glossaries).
        std::vector<std::string> found;
        // Only the texts are passed back, words before phrases; nothing is sent when the count was
        // cancelled.
        if (completed) {
            for (const auto& list : {expert.keptWords(), expert.keptPhrases()})
                for (const compiledEntryT& entry : list) found.push_back(entry.text);
        }
        // pending_ is written on the GUI thread, just before finished reads it, so the worker
        // never touches it.
        QMetaObject::invokeMethod(this, [this, completed, found = std::move(found)]() mutable {
            pending_ = std::move(found);
            finished(completed);
        }, Qt::QueuedConnection);
    });
}

// Setting resultFile makes writeResult save the found entries as a glossary in tempFolder. When
// the clipboard's text cannot be written, an error is shown and nothing is compiled; otherwise
// that file replaces the list and compile starts at once.
void TCompilerForm::compileClipboard(std::string_view text, const std::string& tempFolder) {
    if (compiling()) return;
    setWindowTitle(qText("Select Enrich Entries for " + glossaryT(target_).displayName()));
    resultFile = tempFolder + "/EnrichFromClipboardInput.xglo";
    clipboardFile_ = std::make_unique<clipboardTextFileT>(tempFolder, text);
    if (!clipboardFile_->written()) {
        clipboardFile_.reset();
        showError("Missing Compilation Input", "The clipboard's text could not be saved in " + tempFolder + ".");
        return;
    }
    files_->setRowCount(0);
    addFiles({clipboardFile_->path()});
    compile();
}

void TCompilerForm::cancel() { cancel_ = true; }

// Runs on the GUI thread after the worker's last posted call, so the join returns quickly. The
// clipboard's temporary file is removed whether or not the count completed.
void TCompilerForm::finished(bool completed) {
    if (worker_.joinable()) worker_.join();
    clipboardFile_.reset();  // the clipboard's text does not stay in the temporary folder
    progress_->setValue(completed ? 100 : 0);
    progressText_->setText(completed ? QStringLiteral("Compilation done") : QStringLiteral("Compilation cancelled"));
    if (completed) {
        writeResult();
        // Entries the target holds already are not offered.
        glossaryT target(target_);
        glossaryContextT context = context_;
        // The target is loaded with a copy of the context whose prompt is cleared; when the target
        // does not exist or fails to load, every result is offered.
        context.prompt = nullptr;
        const bool loaded = fileExists(target_) && loadGlossary(target, context);
        // Each result is either skipped as already in the target or moved into candidates_,
        // keeping list rows and candidates_ at the same indexes.
        for (candidateT& c : results_) {
            int index = -1;
            if ((loaded && target.pairs.findPair(c.shortForm, c.longForm, {}, anyIncludeIndex, index)))
                continue;
            auto* item = new QListWidgetItem(qText(c.shortForm + "\t" + c.longForm), list_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            candidates_.push_back(std::move(c));
        }
    }
    pending_.clear();
    results_.clear();
    setCompiling(false);
}

// Long forms are moved out of pending_, which finished clears afterwards; a long form whose short
// form comes back empty is dropped. Without a resultFile only results_ is filled.
void TCompilerForm::writeResult() {
    results_.clear();
    for (std::string& longForm : pending_)
        if (std::string shortForm = shortFormOf_(longForm); !shortForm.empty())
            results_.push_back({std::move(shortForm), std::move(longForm)});
    if (resultFile.empty()) return;
    glossaryT result(resultFile);
    result.setType(glossaryTypeT::W_N_P_GLOSSARY_TYPE);
    // The result glossary lists itself as its own include and takes its entries in that hierarchy
    // entry, then is sorted before saving; a failed save is only reported, and the candidates are
    // still offered.
    result.includes.add(result.fileName, 0, false, false, context_.colors.shell);
    const int own = result.addToHierarchy(result.fileName, 0, false, false, context_.colors.shell);
    for (const candidateT& c : results_) result.pairs.appendPair(c.shortForm, c.longForm, {}, own);
    result.pairs.sort();
    if (const saveResultT saved = saveGlossary(result, context_); !saved) showError("Enrich Glossary", saved.error);
}

void TCompilerForm::setMarked(int row, bool marked) {
    if (QListWidgetItem* item = list_->item(row)) item->setCheckState(marked ? Qt::Checked : Qt::Unchecked);
}

// Rows are scanned from the last one down so erasing keeps the remaining indexes valid, and each
// marked entry is inserted at the front so marked keeps list order. Marked entries leave the list
// even if adding them later fails. Returns 0 when nothing is marked, -1 on a failure, otherwise
// the count added, as given by addEntries when it is set.
int TCompilerForm::enrich() {
    std::vector<candidateT> marked;
    for (int row = list_->count() - 1; row >= 0; --row) {
        if (list_->item(row)->checkState() != Qt::Checked) continue;
        marked.insert(marked.begin(), std::move(candidates_[static_cast<std::size_t>(row)]));
        delete list_->takeItem(row);
        candidates_.erase(candidates_.begin() + row);
    }
    if (marked.empty()) return 0;
    if (addEntries) return addEntries(target_, marked);

    glossaryT target(target_);
    glossaryContextT context = context_;
    context.prompt = nullptr;
    if (!loadGlossary(target, context)) {
        showError("Invalid Glossary Maintenance", "The glossary " + target_ + " cannot be read.");
        return -1;
    }
    int added = 0;
    for (const candidateT& c : marked)
        if (target.pairs.addPair(true, c.shortForm, c.longForm, {}, target.ownIndex())) ++added;
    // A backup is taken before saving; when it fails the target is not saved.
    std::string error = backupWithSnapshot(target_);
    if (error.empty()) {
        if (const saveResultT saved = saveGlossary(target, context_); !saved) error = saved.error;
    }
    if (!error.empty()) {
        showError("Invalid Glossary Maintenance", error);
        return -1;
    }
    return added;
}

void TCompilerForm::dragEnterEvent(QDragEnterEvent* event) {
    // Drops are refused while compiling, so the file list cannot change under a running count.
    if (!compiling() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TCompilerForm::dropEvent(QDropEvent* event) {
    std::vector<std::string> dropped;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) dropped.push_back(programText(url.toLocalFile()));
    addFiles(dropped);
    event->acceptProposedAction();
}

// Close and Escape during a count only ask the worker to stop; the dialog stays open until it is
// closed again after finished has run.
void TCompilerForm::reject() {
    // Closing while compiling stops the worker first.
    if (compiling()) {
        cancel_ = true;
        return;
    }
    QDialog::reject();
}

// The returned function holds maint by reference, so maint must outlive it. Entries are added one
// by one without saving, then saved once with a backup; when none were added, or the target is not
// in the pool, the count is returned and nothing is saved.
addEntriesT addThroughMaintenance(GlossaryMaint& maint,
                                  std::function<void(const std::string&, const std::string&)> tell) {
    return [&maint, tell = std::move(tell)](const std::string& target, const std::vector<candidateT>& entries) {
        int added = 0;
        for (const candidateT& c : entries)
            if (maint.applyAdd({.propagate = true, .save = false}, target, {c.shortForm, c.longForm, {}})) ++added;
        glossaryT* glossary = maint.pool().find(target);
        if (added == 0 || glossary == nullptr) return added;
        if (const maintResultT saved = maint.saveWithBackup(*glossary, true); !saved) {
            tell(saved.caption, saved.text);
            return -1;
        }
        return added;
    };
}

// Problems such as an empty clipboard, an unsupported glossary type or a read-only target are
// reported before any dialog is made. The count starts before the dialog is shown; run, when
// given, shows the dialog in place of exec.
void enrichFromClipboard(const std::string& targetFile, std::string_view clipboardText,
                         const compilationSettingsT& settings, const glossaryContextT& context,
                         const std::string& tempFolder, const std::function<std::string(std::string_view)>& shortFormOf,
                         const std::function<void(const std::string&, const std::string&)>& showError, QWidget* parent,
                         const std::function<void(QDialog&)>& run,
                         addEntriesT addEntries) {
    if (const auto problem = enrichProblem(targetFile, clipboardText)) {
        showError(problem->caption, problem->text);
        return;
    }
    TCompilerForm form(targetFile, context, settings, shortFormOf, parent);
    form.showError = showError;
    form.addEntries = std::move(addEntries);
    form.compileClipboard(clipboardText, tempFolder);
    if (run)
        run(form);
    else
        form.exec();
}

}  // namespace tes::compiler
