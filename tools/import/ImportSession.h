#pragma once
// An import as the user runs it: the open dialog for the source, the save dialog for the glossary,
// the conversion and the closing question.
#include <functional>
#include <optional>
#include <string>

#include "glossary/pool/TesDialogs.h"
#include "tools/import/Converter.h"

namespace tes::import {

struct importUiT {
    fileDialogsT* dialogs = nullptr;
    const GlossaryPool* pool = nullptr;
    // Yes or No with the question icon.
    std::function<bool(const std::string& caption, const std::string& text)> askYesNo;
    // The glossary is opened into the active glossary list.
    std::function<void(const std::string& fileName)> openInActiveList;
};

// Imports from the source of that number; the written glossary's path, or nothing when the user
// cancelled or the import failed (the user has been told why). An unknown number is reported as
// "Unknown foreign source".
std::optional<std::string> importForeignGlossary(int source, const importEnvironmentT& environment, const importUiT& ui);

}  // namespace tes::import
