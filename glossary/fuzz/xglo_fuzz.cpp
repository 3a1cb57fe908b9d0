// Fuzz entry point of the .xglo reader: any bytes as the top file of a glossary, every question
// answered Yes so that reading goes on to the end. Includes resolve inside an empty folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "glossary/GlossaryIO.h"
#include "glossary/GlossaryParse_xglo.h"
#include "glossary/fuzz/FuzzSupport.h"

namespace {

const std::string& emptyFolder() {
    static const std::string folder = tes::fuzzing::makePrivateFolder("xglo-fuzz").string();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tes::fuzzing::yesPrompt prompt;
    tes::glossaryContextT context;
    context.userFolder = emptyFolder();
    context.prompt = &prompt;
    context.suggestContinuations = true;
    tes::glossaryT glossary(emptyFolder() + "/input.xglo");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (tes::loadGlossaryFromText(glossary, text, context)) {
        // What a load lets into a collection: a short form, a long form, a file it came from.
        for (const tes::pairT* p : glossary.pairs.items()) {
            if (p->shortForm() == nullptr || p->shortForm()[0] == '\0' || p->longForm() == nullptr) std::abort();
            if (p->includeIndex() < 0 || p->includeIndex() >= glossary.hierarchy.count()) std::abort();
        }
        const std::string written = tes::glossaryFileText(glossary, context.userFolder);
        tes::glossaryT again(emptyFolder() + "/input.xglo");
        if (!tes::loadGlossaryFromText(again, written, context)) std::abort();
    }
    return 0;
}
