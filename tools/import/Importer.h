#pragma once
// The import dispatcher: the sources by number (the numbers the glossary viewer's Import menu passes),
// their menu captions and command-line names, and the converter of each.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/import/Converter.h"

namespace tes::import {

struct foreignSourceT {
    int number;
    std::string_view menuCaption;  // "CSV File"
    std::string_view commandName;  // "csv": the name in lower case without spaces
};

// In menu order.
std::span<const foreignSourceT> foreignSources();
const foreignSourceT* findForeignSource(int number);
const foreignSourceT* findForeignSource(std::string_view commandName);

inline constexpr char unknownSourceMessage[] = "Unknown foreign source";

// The converter of the source number; null for a number without one (the caller reports
// unknownSourceMessage).
std::unique_ptr<foreignConverterT> makeConverter(int number, const importEnvironmentT& environment);

// The target name proposed for a source file: its name with the extension ".xglo", without folder.
std::string proposedTargetName(std::string_view sourcePath);

// The question asked after a successful import.
inline constexpr char importerCaption[] = "Importer";
std::string importCompletedQuestion(const std::string& targetPath);
// Asked before a converted previous-version glossary replaces a glossary of the same name.
std::string replaceGlossaryQuestion(const std::string& fileName);

}  // namespace tes::import
