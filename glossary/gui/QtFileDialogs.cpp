/*
 * Implements the file dialog interface with QFileDialog. Each request sets the title, filters,
 * default suffix and folder. A selection is returned only when every picked file passes the
 * request's check. A refused pick reopens the same dialog, and cancelling returns an empty list or
 * nullopt.
 */
#include "glossary/gui/QtFileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

#include "glossary/gui/MaintUi.h"

namespace tes::gui {

namespace {

// "Glossary Files (*.xglo)|*.xglo|All Files (*.*)|*.*": the pairs of description and pattern, in Qt's
// form ("Glossary Files (*.xglo);;All Files (*)").
QStringList qtFilters(const std::string& filter) {
    const QStringList parts = qText(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Takes the description at each even index and skips the pattern after it, since Qt reads the
    // pattern from the description's parentheses; an unpaired trailing part is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // Only the all-files pattern is rewritten; other descriptions are kept as written.
        filters << description.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
    }
    return filters;
}

void prepare(QFileDialog& dialog, const fileDialogRequestT& request) {
    dialog.setWindowTitle(qText(request.title));
    dialog.setNameFilters(qtFilters(request.filter));
    dialog.setDefaultSuffix(qText(request.defaultExtension));
    dialog.setDirectory(qText(request.initialFolder));
}

std::vector<std::string> picked(const QFileDialog& dialog) {
    std::vector<std::string> files;
    for (const QString& file : dialog.selectedFiles()) files.push_back(programText(file));
    return files;
}

bool allPass(const fileDialogRequestT& request, const std::vector<std::string>& files) {
    // A request without a check accepts any selection, including an empty one.
    if (!request.check) return true;
    for (const std::string& file : files)
        if (!request.check(file)) return false;
    return true;
}

}  // namespace

std::vector<std::string> QtFileDialogs::pickFilesToOpen(const fileDialogRequestT& request) {
    QFileDialog dialog(owner_);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // Re-running the same dialog object keeps its folder; only Cancel leaves the loop.
    while (dialog.exec() == QDialog::Accepted) {
        std::vector<std::string> files = picked(dialog);
        if (allPass(request, files)) return files;
    }
    return {};
}

std::optional<std::string> QtFileDialogs::pickFileToSave(const fileDialogRequestT& request) {
    QFileDialog dialog(owner_);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Replacing a file is safe: it is backed up first.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Only the proposed file's name is preselected; the folder still comes from initialFolder.
    if (!request.proposedFile.empty()) dialog.selectFile(QFileInfo(qText(request.proposedFile)).fileName());
    while (dialog.exec() == QDialog::Accepted) {
        const std::vector<std::string> files = picked(dialog);
        // An empty selection or a refused file reopens the dialog; otherwise the first file is
        // returned.
        if (!files.empty() && allPass(request, files)) return files.front();
    }
    return std::nullopt;
}

std::optional<std::string> QtFileDialogs::pickFolder(const folderDialogRequestT& request) {
    QFileDialog dialog(owner_);
    dialog.setWindowTitle(qText(request.title));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setDirectory(qText(request.initialFolder));
    dialog.setLabelText(QFileDialog::Accept, qText(request.buttonText));
    // Cancel or an empty selection gives nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return programText(dialog.selectedFiles().front());
}

}  // namespace tes::gui
