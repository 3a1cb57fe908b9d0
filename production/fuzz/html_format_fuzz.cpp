// libFuzzer entry point for the "HTML Format" reader: any bytes, as another program may put them on
// the clipboard, and the envelope the program builds around them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "production/ClipboardFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);

    // Whatever the header claims, what is read lies inside the data (the sanitizer watches the
    // reads themselves).
    const tes::htmlFormatT parsed = tes::parseHtmlFormat(data);
    if (parsed.html && parsed.html->size() > size) __builtin_trap();
    if (parsed.fragment && parsed.fragment->size() > size) __builtin_trap();
    if (parsed.fragment && !parsed.fragmentFromMarkers &&
        data.compare(static_cast<std::size_t>(parsed.startFragment), parsed.fragment->size(), *parsed.fragment) != 0)
        __builtin_trap();

    // The envelope built around any HTML gives back, through its offsets, the fragment it marks.
    const std::string envelope = tes::buildHtmlFormat(data);
    const tes::htmlFormatT back = tes::parseHtmlFormat(envelope);
    if (!back.fragment || back.fragmentFromMarkers || !back.html) __builtin_trap();
    if (envelope.compare(envelope.size() - back.html->size(), std::string::npos, *back.html) != 0) __builtin_trap();
    const std::size_t start = data.find(tes::kStartFragmentMarker);
    const bool marked = start != std::string_view::npos &&
                        data.find(tes::kEndFragmentMarker, start + tes::kStartFragmentMarker.size()) !=
                            std::string_view::npos;
    if (!marked && *back.fragment != data) __builtin_trap();
    return 0;
}
