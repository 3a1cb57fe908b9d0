/*
 * Builds the modal migration dialog, runs the migration on a worker thread and hands the result
 * back to the dialog's thread. The constructor lays out two read-only path fields with Change
 * buttons, a status line and the OK, Cancel and decline buttons. It also installs default desktop
 * hooks (file dialogs and message boxes) that callers may replace before use. startMigration
 * checks the folder, disables every button and starts the worker. The worker relays warnings with
 * a blocking call and progress with queued calls, then queues finish, which joins the thread,
 * re-enables the buttons and, on success, shows the report and accepts.
 */
#include "tools/gui/MigrationForm.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "glossary/gui/MaintUi.h"
#include "tools/migration/Migration.h"

namespace tes::migration {

namespace {

using gui::programText;
using gui::qText;

// The status line starts with this text; the worker's progress messages overwrite it, and nothing
// here restores it.
constexpr char initialStatus[] = " If you want to import your settings and your glossaries, click OK, otherwise Cancel.";

}  // namespace

TMigrationForm::TMigrationForm(const previousVersionT& previous, tessaryConfigT config, glossaryContextT context,
                               QWidget* parent)
    : QDialog(parent), config_(std::move(config)), context_(std::move(context)) {
    setWindowTitle(QStringLiteral("Tessary Migration"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("A previous version of Tessary was detected..."), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* fields = new QGridLayout;
    // Each field takes two grid rows: the caption spans both columns on row*2, and the edit and
    // its Change button share row*2+1, so field 0 uses rows 0–1 and field 1 rows 2–3. The Change
    // button also goes into buttons_, so it is greyed out during a migration.
    const auto field = [&](int row, const char* caption, const std::string& value) {
        fields->addWidget(new QLabel(QString::fromLatin1(caption), this), row * 2, 0, 1, 2);
        auto* edit = new QLineEdit(qText(value), this);
        // Read-only, so the paths change only through the Change buttons' pickers.
        edit->setReadOnly(true);
        edit->setMinimumWidth(420);
        auto* change = new QPushButton(QStringLiteral("Change"), this);
        fields->addWidget(edit, row * 2 + 1, 0);
        fields->addWidget(change, row * 2 + 1, 1);
        buttons_.push_back(change);
        return std::pair{edit, change};
    };
    const auto [iniEdit, changeIni] = field(0, "Previous version Tessary ini file:", previous.settingsFile);
    const auto [folderEdit, changeFolder] = field(1, "Previous version Tessary folder:", previous.folder);
    settingsFile_ = iniEdit;
    folder_ = folderEdit;
    layout->addLayout(fields);
    status_ = new QLabel(QString::fromLatin1(initialStatus), this);
    status_->setWordWrap(true);
    layout->addWidget(status_);

    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* never = new QPushButton(QStringLiteral("Cancel and do not ask anymore"), this);
    // The three dialog buttons join the two Change buttons in buttons_, so enableButtons switches
    // all five together.
    for (QPushButton* b : {ok, cancel, never}) {
        row->addWidget(b);
        buttons_.push_back(b);
    }
    layout->addLayout(row);

    // The default pickers return nullopt when the user cancels (an empty path), so the Change
    // handlers leave the field as it was.
    pickSettingsFile = [this](const std::string& folder) -> std::optional<std::string> {
        const QString file = QFileDialog::getOpenFileName(
            this, QStringLiteral("Select the Tessary ini file of your previous Tessary installation"), qText(folder),
            QStringLiteral("Ini Files (*.ini)"));
        if (file.isEmpty()) return std::nullopt;
        return programText(file);
    };
    pickFolder = [this]() -> std::optional<std::string> {
        const QString folder = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Select the Tessary folder of your previous Tessary installation"));
        if (folder.isEmpty()) return std::nullopt;
        return programText(folder);
    };
    // offerMigration and tests replace these after construction; the handlers connected below call
    // them through the members, so a replacement takes effect.
    showWarning = [this](const std::string& caption, const std::string& text) {
        QMessageBox::warning(this, qText(caption), qText(text));
    };
    showReport = [this](const std::string& text) {
        QMessageBox::information(this, QStringLiteral("Tessary Migration"), qText(text));
    };

    connect(changeIni, &QPushButton::clicked, this, [this] {
        // The ini picker opens in whatever folder the folder field holds now, not the one the
        // dialog started with.
        if (const auto file = pickSettingsFile(programText(folder_->text()))) settingsFile_->setText(qText(*file));
    });
    connect(changeFolder, &QPushButton::clicked, this, [this] {
        if (const auto folder = pickFolder()) folder_->setText(qText(*folder));
    });
    connect(ok, &QPushButton::clicked, this, [this] { startMigration(); });
    // A pointer to the virtual QDialog::reject dispatches to the override below, so Cancel does
    // nothing while a migration runs.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(never, &QPushButton::clicked, this, [this] { declineForGood(); });
}

TMigrationForm::~TMigrationForm() {
    // Destroying a joinable std::thread calls std::terminate, so a worker whose queued finish
    // never ran is joined here.
    if (worker_.joinable()) worker_.join();
}

void TMigrationForm::enableButtons(bool enabled) {
    for (QPushButton* b : buttons_) b->setEnabled(enabled);
}

void TMigrationForm::startMigration() {
    // A second OK while the worker runs is ignored.
    if (running()) return;
    const std::string folder = programText(folder_->text());
    // Only the folder is checked; an empty or missing settings file path is passed on as it is.
    if (folder.empty() || !QDir(qText(folder)).exists()) {
        showWarning("Tessary Folder Not Found",
                    "Please click on change to select the Tessary folder\r\nof your previous installation.");
        return;
    }
    // Assigning to a joinable std::thread calls std::terminate, so any earlier worker is joined
    // first.
    if (worker_.joinable()) worker_.join();
    enableButtons(false);
    // Cleared before the thread starts, so running() is true as soon as worker_ becomes joinable.
    finished_ = false;
    // The field texts are copied on the dialog's thread; the worker reads no widget.
    const migrationInputT input{programText(settingsFile_->text()), folder};
    worker_ = std::thread([this, input] {
        // Warnings and progress reach the dialog on its own thread.
        class relayPrompt : public import::importPromptT {
        public:
            explicit relayPrompt(TMigrationForm& form) : form_(form) {}
            void warning(const std::string& caption, const std::string& text) override {
                QMetaObject::invokeMethod(&form_, [this, caption, text] { form_.showWarning(caption, text); },
                                          Qt::BlockingQueuedConnection);
            }

        private:
            TMigrationForm& form_;
        } prompt(*this);
        // Progress is queued without waiting; the worker keeps converting while the status line
        // catches up.
        const auto progress = [this](const std::string& file) {
            QMetaObject::invokeMethod(this, [this, file] { status_->setText(qText("Converting " + file)); },
                                      Qt::QueuedConnection);
        };
        // The copy keeps context_ unchanged; only this run loses its prompt.
        glossaryContextT context = context_;
        context.prompt = nullptr;  // loading on the worker asks nothing
        const migrationReportT report = migrationT(input, config_, context, &prompt, progress).run();
        // ok and the report text are captured by value, and finish runs on the dialog's thread,
        // where it may join the worker and touch widgets.
        QMetaObject::invokeMethod(this, [this, ok = report.ok, text = reportText(report)] { finish(ok, text); },
                                  Qt::QueuedConnection);
    });
}

void TMigrationForm::finish(bool ok, const std::string& report) {
    // Set first, so running() turns false even before the join.
    finished_ = true;
    if (worker_.joinable()) worker_.join();
    enableButtons(true);
    // A failed migration leaves the dialog open with its buttons enabled and shows no report.
    if (!ok) return;
    showReport(report);
    accept();
}

void TMigrationForm::reject() {
    // Cancel, Escape and closing the window all end here and are ignored while the worker runs.
    if (!running()) QDialog::reject();
}

void TMigrationForm::declineForGood() {
    // After this, migrationDone on the same file reports true (as the tests check), so
    // offerMigration stops offering.
    declineMigration(config_.mainSettingsFile);
    reject();
}

bool offerMigration(const tessaryConfigT& config, const glossaryContextT& context, QWidget* parent,
                    const std::function<void(const std::string&, const std::string&)>& tell) {
    // No window appears when the offer was taken or declined before, or when findPreviousVersion
    // finds nothing under the Wine prefix.
    if (migrationDone(config.mainSettingsFile)) return false;
    const std::optional<previousVersionT> previous = findPreviousVersion(winePrefix());
    if (!previous) return false;
    TMigrationForm form(*previous, config, context, parent);
    // With tell given, warnings and the report both go through it, the report under the dialog's
    // title as caption.
    if (tell) {
        form.showWarning = tell;
        form.showReport = [tell](const std::string& text) { tell("Tessary Migration", text); };
    }
    // Only accept(), reached after a successful migration, yields true; Cancel and decline give
    // false.
    return form.exec() == QDialog::Accepted;
}

}  // namespace tes::migration
