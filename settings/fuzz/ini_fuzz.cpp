// Fuzz entry point for the INI reader: any bytes as a settings file, then the reads and edits the
// program does on it. Nothing may crash, hang or leak, and an edit must leave a file that reads
// back the value written.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "settings/IniText.h"
#include "settings/IniUtils.h"
#include "settings/TesOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tes;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    iniTextT ini(bytes);

    // Reading every group with its validation.
    const tessaryOptionsT read = readOptions(ini, 96, calendarDateT{2024, 1, 1});
    (void)read;
    int reads = 0;
    for (const std::string& section : ini.sectionNames()) {
        for (const std::string& key : ini.keyNames(section)) {
            if (++reads > 64) break;
            (void)ini.read(section, key);
        }
    }

    // A name taken from the input itself, then edits.
    const std::string name = bytes.substr(0, std::min<std::size_t>(bytes.size(), 16));
    ini.write("Station", "Station Font Size", "14");
    if (ini.read("Station", "Station Font Size") != std::optional<std::string>("14")) std::abort();
    ini.write(name.empty() ? "S" : name, "Key", name);
    ini.deleteKey("Advice", "Nb Single Lines");
    ini.eraseSection("Spacing");
    ini.write("Spacing", "Auto Spaces", "N");
    if (readBoolean(ini, "Spacing", "Auto Spaces", true)) std::abort();
    return 0;
}
