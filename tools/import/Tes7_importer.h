#pragma once
// The previous version's glossaries (.glo): each file with its includes converted into a glossary of
// this version, at its converted name in the user folder.
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "tools/import/Converter.h"

namespace tes::import {

// Where a previous-version glossary goes: a file inside the old program folder keeps its place
// relative to it in the user folder; any other one goes under Glossary/Conversion/ followed by its
// own path (a drive "X:" as "X", a network path's leading "\\" as "__"). The extension becomes ".xglo".
std::string convertedGlossaryName(const std::string& oldFile, const std::string& oldProgramFolder,
                                  const std::string& userFolder);

// A path written by the previous version on Windows, in the Wine prefix it ran in: "C:\\x\\y" is
// prefix/drive_c/x/y.
std::string winePath(std::string_view windowsPath, const std::string& winePrefix);

// A path the previous version's settings file names, on this system: inside the file's Wine prefix
// when the file lies in one; empty stays empty.
std::string previousVersionPath(std::string_view written, const std::string& settingsFile);

class tes7ConverterT : public foreignConverterT {
public:
    explicit tes7ConverterT(const importEnvironmentT& environment);
    // The previous version's folders, when known otherwise than from its settings file (migration).
    void setProgramFolder(std::string folder) { programFolder_ = std::move(folder); }
    void setSinglesFile(std::string file) { singlesFile_ = std::move(file); }

    importReportT convert(const std::string& source, const std::string& target) override;
    std::string convertedName(const std::string& oldFile) const;

    std::string name() const override { return {}; }
    std::string dialogTitle() const override { return "Select an Tessary Glossary"; }
    std::string fileFilter() const override { return "Glossary Files (*.glo)|*.glo|All Files (*.*)|*.*|"; }
    std::string defaultFolder() const override { return glossaryDirectory_; }

protected:
    bool readEntry(rawEntryT&) override { return false; }

private:
    glossaryTypeT typeOf(const std::string& file) const;
    // Converts one file; false when it could not be written (the user has been told).
    bool convertOne(const std::string& file, std::set<std::string>& queue, const std::set<std::string>& done,
                    importReportT& report);

    std::string programFolder_;
    std::string singlesFile_;
    std::string glossaryDirectory_;
};

std::unique_ptr<foreignConverterT> makeTes7Converter(const importEnvironmentT& env);

}  // namespace tes::import
