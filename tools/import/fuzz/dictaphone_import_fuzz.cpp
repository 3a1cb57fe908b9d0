// Fuzz entry point of the dictaphone importer: any bytes as its source file.
#include "tools/import/fuzz/ImportFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tes::fuzzing::readAsFormat(3, data, size);
    return 0;
}
