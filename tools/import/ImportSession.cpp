/*
 * Runs one interactive import: the converter for the number, an open dialog for the source, a save
 * dialog for the target, the conversion, and an offer to open the result. Each cancel or failure
 * returns nothing; a failed conversion has already warned through the converter's prompt.
 */
#include "tools/import/ImportSession.h"

#include "glossary/pool/TesGloNames.h"
#include "tools/import/Importer.h"

namespace tes::import {

std::optional<std::string> importForeignGlossary(int source, const importEnvironmentT& env, const importUiT& ui) {
    const auto converter = makeConverter(source, env);
    // An unknown number is reported through the environment's prompt, if one is set, before any
    // dialog opens.
    if (converter == nullptr) {
        if (env.prompt != nullptr) env.prompt->warning(importerCaption, unknownSourceMessage);
        return std::nullopt;
    }
    fileDialogRequestT request;
    request.title = converter->dialogTitle();
    request.filter = converter->fileFilter();
    request.initialFolder = converter->defaultFolder();
    request.defaultExtension.clear();
    const std::vector<std::string> picked = ui.dialogs->pickFilesToOpen(request);
    if (picked.empty()) return std::nullopt;
    // Only the first picked file is converted.
    const std::string& sourceFile = picked.front();

    // The proposed name in the folder of words-and-phrases glossaries (a bare name would open the
    // dialog in the working folder).
    const glossaryTypeT type = glossaryTypeT::W_N_P_GLOSSARY_TYPE;
    const std::string proposed = initialGlossaryFolder(type) + "/" + proposedTargetName(sourceFile);
    const std::optional<std::string> target = saveGlossaryDialog(*ui.dialogs, *ui.pool, type, "Save Glossary As", proposed);
    if (!target) return std::nullopt;
    if (!converter->convert(sourceFile, *target).ok) return std::nullopt;
    // The question is asked only when both callbacks are set; the path is returned whatever the
    // answer.
    if (ui.askYesNo && ui.openInActiveList && ui.askYesNo(importerCaption, importCompletedQuestion(*target)))
        ui.openInActiveList(*target);
    return target;
}

}  // namespace tes::import
