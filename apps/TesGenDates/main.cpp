// TesGenDates: the window that writes a dates glossary. The save dialog opens in the Glossary folder
// of the user folder that tessary last published; without one, in that of the default user folder.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>

#include "base/Text.h"
#include "gendates/gui/DatesGlossaryForm.h"
#include "settings/KeyStore.h"
#include "settings/TesConfig.h"

namespace {

using namespace tes;

QString qText(std::string_view text) { return QString::fromStdString(toUtf8(text)); }

std::string glossaryFolderForOutput() {
    const registeredConfigT registered = readRegisteredConfig(configKeyStore());
    if (!registered.userFolder.empty()) return registered.userFolder + "/Glossary";
    return configEnvironment().documentsFolder + "/TessaryWNP/Glossary";
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const dates::SystemDateClock clock;
    const dates::DateLocale locale;
    gendates::TGenericDatesGlossaryForm form(clock, locale);
    form.outputFolder = glossaryFolderForOutput();
    form.pickOutputFile = [&form](const std::string& folder) -> std::optional<std::string> {
        QFileDialog dialog(&form, QStringLiteral("Save Dates Glossary"), qText(folder));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({QStringLiteral("Glossary Files(*.xglo)"), QStringLiteral("All Files(*)")});
        dialog.setDefaultSuffix(QStringLiteral("xglo"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return fromUtf8(dialog.selectedFiles().front().toStdString());
    };
    form.askYesNo = [&form](const std::string& caption, const std::string& text) {
        return QMessageBox::question(&form, qText(caption), qText(text), QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    // The desktop's program for the file, run without a shell.
    form.showFile = [](const std::string& file) { QProcess::startDetached(QStringLiteral("xdg-open"), {qText(file)}); };
    form.show();
    return app.exec();
}
