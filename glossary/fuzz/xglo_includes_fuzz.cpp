// libFuzzer entry point of the .xglo reader with its include hierarchy: the input is a set of files,
// separated by lines "#file", written as f0.xglo, f1.xglo, ... into a private temporary folder; f0 is
// opened and may include the others (and itself, in cycles, or in chains deeper than the reader
// follows). Every question is answered Yes so that reading goes on to the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "glossary/GlossaryIO.h"
#include "glossary/GlossaryParse_xglo.h"
#include "glossary/fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view separator = "\n#file\n";
// More files than the reader follows levels, so that its depth limit is reached.
constexpr int maxFiles = 200;

const fs::path& privateFolder() {
    static const fs::path folder = tes::fuzzing::makePrivateFolder("xglo-includes-fuzz");
    return folder;
}

void writeFiles(std::string_view input) {
    for (const auto& old : fs::directory_iterator(privateFolder())) fs::remove_all(old.path());
    for (int index = 0; index < maxFiles && !input.empty(); ++index) {
        const std::size_t end = input.find(separator);
        std::ofstream(privateFolder() / ("f" + std::to_string(index) + ".xglo"), std::ios::binary)
            << input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + separator.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeFiles(std::string_view(reinterpret_cast<const char*>(data), size));
    tes::fuzzing::yesPrompt prompt;
    tes::glossaryContextT context;
    context.userFolder = privateFolder().string();
    context.prompt = &prompt;
    tes::glossaryT glossary((privateFolder() / "f0.xglo").string());
    if (tes::loadGlossary(glossary, context)) {
        for (const tes::pairT* p : glossary.pairs.items()) {
            if (p->shortForm() == nullptr || p->shortForm()[0] == '\0' || p->longForm() == nullptr) std::abort();
            if (p->includeIndex() < 0 || p->includeIndex() >= glossary.hierarchy.count()) std::abort();
        }
        (void)tes::glossaryFileText(glossary, context.userFolder);
    }
    (void)tes::peekGlossaryType(glossary.fileName);
    return 0;
}
