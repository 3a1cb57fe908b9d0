#pragma once
// "Enrich from Documents - %s": the documents to read, the filters, the compilation on a worker thread
// with a progress bar and the file being read, a cancel that stops it, and the list of compiled
// entries in which the user marks those to add to the target glossary.
#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "glossary/GlossaryEnv.h"
#include "settings/TesOptions.h"
#include "tools/compiler/CompText.h"
#include "tools/compiler/Enrich.h"

class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tes {
class GlossaryMaint;
}

namespace tes::compiler {

struct candidateT {
    std::string shortForm;
    std::string longForm;
};

// Adds marked entries to a target glossary: the number added, -1 when it could not be saved.
using addEntriesT = std::function<int(const std::string& target, const std::vector<candidateT>& entries)>;
// Through the program's glossary maintenance: the open glossary (and the glossaries that include it)
// takes the entries, then it is saved once after its backup; a failed save goes to tell.
addEntriesT addThroughMaintenance(GlossaryMaint& maint,
                                  std::function<void(const std::string& caption, const std::string& text)> tell);

class TCompilerForm final : public QDialog {
public:
    // shortFormOf gives the short form of a long form (the user's short-form rules).
    TCompilerForm(std::string targetFile, glossaryContextT context, compilationSettingsT settings,
                  std::function<std::string(std::string_view)> shortFormOf, QWidget* parent = nullptr);
    ~TCompilerForm() override;

    void addFiles(const std::vector<std::string>& files);
    // "Compile": the worker reads and counts the files; the candidates follow when it ends.
    void compile();
    // The clipboard's text compiled as the only document, from "clipboardText.txt" in the temporary
    // folder, which is removed when the job ends.
    void compileClipboard(std::string_view text, const std::string& tempFolder);
    // "Cancel Compilation": the worker stops at its next check (within a fraction of a second).
    void cancel();
    bool compiling() const { return worker_.joinable(); }
    // "Enrich": the marked candidates are added to the target glossary (after its backup). The
    // number added, -1 when the glossary could not be saved (the user has been told).
    int enrich();

    compilationSettingsT settings() const;
    const std::vector<candidateT>& candidates() const { return candidates_; }
    void setMarked(int row, bool marked);

    QTableWidget& fileList() const { return *files_; }
    QListWidget& candidateList() const { return *list_; }
    QProgressBar& progressBar() const { return *progress_; }
    QLabel& progressText() const { return *progressText_; }

    // Where the compiled entries are written as a glossary ("EnrichFromDocumentsInput.xglo" in the
    // temporary folder); empty: not written.
    std::string resultFile;
    // "Compile" hands the panel's values here to keep them.
    std::function<void(const compilationSettingsT&)> saveSettings;
    // How marked entries reach the target: the program's glossary maintenance (the open glossary
    // changes, with its includers, and is saved after its backup). Unset: the file is changed
    // directly. The number added, -1 when the target could not be saved (the user has been told).
    addEntriesT addEntries;
    // "Help" opens the window's help topic (hidden when unset).
    std::function<void()> openHelp;
    // Errors go here (a message box unless tests replace it).
    std::function<void(const std::string& caption, const std::string& text)> showError;

    void reject() override;

protected:
    // Documents dropped on the window join the list.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setCompiling(bool on);
    void finished(bool completed);
    // The compiled entries with their short forms (those without one left out), and their file.
    void writeResult();
    std::vector<std::string> fileNames() const;

    std::string target_;
    glossaryContextT context_;
    std::function<std::string(std::string_view)> shortFormOf_;
    QTableWidget* files_ = nullptr;
    std::vector<QSpinBox*> values_;
    QComboBox* allowed_ = nullptr;
    int allowedKind_ = 0;
    QProgressBar* progress_ = nullptr;
    QLabel* progressText_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* compileButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* enrichButton_ = nullptr;
    std::vector<QWidget*> idleControls_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::vector<candidateT> candidates_;
    std::vector<std::string> pending_;  // the worker's result, taken on the main thread
    std::vector<candidateT> results_;
    extractionCacheT cache_;           // a second compilation reads only changed files again
    std::unique_ptr<clipboardTextFileT> clipboardFile_;
};

// "Enrich from Clipboard": the checks, then the window compiling the clipboard's text for the
// target. The window runs through run (exec() unless tests look at it instead).
void enrichFromClipboard(const std::string& targetFile, std::string_view clipboardText,
                         const compilationSettingsT& settings, const glossaryContextT& context,
                         const std::string& tempFolder, const std::function<std::string(std::string_view)>& shortFormOf,
                         const std::function<void(const std::string&, const std::string&)>& showError, QWidget* parent,
                         const std::function<void(QDialog&)>& run = {},
                         addEntriesT addEntries = {});

}  // namespace tes::compiler
