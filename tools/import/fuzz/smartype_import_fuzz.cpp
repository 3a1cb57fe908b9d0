// Fuzz entry point of the Smartype importer: the input is the library, then a line "#mem" and the
// companion file of long forms, written into a private temporary folder.
#include <stdlib.h>

#include <fstream>
#include <string_view>

#include "tools/import/fuzz/ImportFuzz.h"

namespace {

const std::string& folder() {
    static const std::string made = [] {
        std::string pattern = "/tmp/smartype-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find("\n#mem\n");
    const std::string_view library = input.substr(0, split);
    const std::string_view companion = split == std::string_view::npos ? std::string_view() : input.substr(split + 6);
    std::ofstream(folder() + "/input.mem", std::ios::binary | std::ios::trunc)
        .write(companion.data(), static_cast<std::streamsize>(companion.size()));
    tes::fuzzing::readAsFormat(15, reinterpret_cast<const std::uint8_t*>(library.data()), library.size(),
                               folder() + "/input.slb");
    return 0;
}
