/*
 * Declares one factory per foreign source format. Each factory takes the import environment and
 * returns the converter for that format as a foreignConverterT owned by the caller. The shown
 * factories construct their converter from the environment, and QuickCorrect's defaultFolder later
 * reads it through env_.
 */
#pragma once
// The format readers, one class per source format, each in its own file; made by the dispatcher.
#include <memory>

#include "tools/import/Converter.h"

namespace tes::import {

std::unique_ptr<foreignConverterT> makeAutocorrectConverter(const importEnvironmentT& env);
std::unique_ptr<foreignConverterT> makeCsvConverter(const importEnvironmentT& env);
std::unique_ptr<foreignConverterT> makeDictaphoneConverter(const importEnvironmentT& env);
std::unique_ptr<foreignConverterT> makeDocQScribeConverter(const importEnvironmentT& env);
std::unique_ptr<foreignConverterT> makeFastFoxConverter(const importEnvironmentT& env);
std::unique_ptr<foreignConverterT> makeFlashForwardConverter(const importEnvironmentT& env);
std::unique_ptr<foreignConverterT> makeFormulasConverter(const importEnvironmentT& env);
std::unique_ptr<foreignConverterT> makePrdConverter(const importEnvironmentT& env);
std::unique_ptr<foreignConverterT> makeQuickCorrectConverter(const importEnvironmentT& env);
std::unique_ptr<foreignConverterT> makeQuickKeysConverter(const importEnvironmentT& env);
std::unique_ptr<foreignConverterT> makeShortCutConverter(const importEnvironmentT& env);
std::unique_ptr<foreignConverterT> makeShortHandConverter(const importEnvironmentT& env);
std::unique_ptr<foreignConverterT> makeSmartypeConverter(const importEnvironmentT& env);
std::unique_ptr<foreignConverterT> makeTextConverter(const importEnvironmentT& env);

}  // namespace tes::import
