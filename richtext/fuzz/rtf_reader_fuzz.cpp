// libFuzzer entry point for the RTF reader: any input, read, written and read again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "richtext/Rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const tes::RtfReadResult first = tes::readRtf(input);
    if (!first.isRtf) return 0;
    // What we write from it must read back to the same text.
    const tes::RtfReadResult second = tes::readRtf(tes::writeRtf(first.document));
    if (second.document.text() != first.document.text()) __builtin_trap();
    return 0;
}
