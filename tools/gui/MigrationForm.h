#pragma once
// "Tessary Migration": offers to take over the previous version's glossaries and settings; the
// migration runs on a worker thread while the dialog shows the file being converted.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "glossary/GlossaryEnv.h"
#include "settings/TesConfig.h"
#include "tools/migration/PreviousVersion.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tes::migration {

class TMigrationForm final : public QDialog {
public:
    TMigrationForm(const previousVersionT& previous, tessaryConfigT config, glossaryContextT context,
                   QWidget* parent = nullptr);
    ~TMigrationForm() override;

    // What the dialog asks of the desktop (Qt's dialogs unless tests script them).
    std::function<std::optional<std::string>(const std::string& initialFolder)> pickSettingsFile;
    std::function<std::optional<std::string>()> pickFolder;
    std::function<void(const std::string& caption, const std::string& text)> showWarning;
    // The report of a finished migration.
    std::function<void(const std::string& text)> showReport;

    // "&OK": the migration starts unless the folder is missing.
    void startMigration();
    // "Cancel and do not ask anymore".
    void declineForGood();
    bool running() const { return worker_.joinable() && !finished_; }
    // The window stays open while the migration runs.
    void reject() override;

    QLineEdit& settingsFileField() const { return *settingsFile_; }
    QLineEdit& folderField() const { return *folder_; }
    QLabel& statusLine() const { return *status_; }

private:
    void enableButtons(bool enabled);
    void finish(bool ok, const std::string& report);

    tessaryConfigT config_;
    glossaryContextT context_;
    QLineEdit* settingsFile_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QLabel* status_ = nullptr;
    std::vector<QPushButton*> buttons_;
    std::thread worker_;
    bool finished_ = false;
};

// At start-up: when the previous version is found and the offer was neither taken nor declined for
// good, the dialog runs modally. True when a migration was done (the settings changed). Its warnings
// and report go to tell when given.
bool offerMigration(const tessaryConfigT& config, const glossaryContextT& context, QWidget* parent,
                    const std::function<void(const std::string& caption, const std::string& text)>& tell = {});

}  // namespace tes::migration
