#pragma once
// What the importer fuzz targets share: any bytes read by one format's reader into a glossary in
// memory. What a read lets into the glossary must be entries with a short and a long form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "glossary/GlossaryDef.h"
#include "tools/import/Importer.h"

namespace tes::fuzzing {

inline void readAsFormat(int source, const std::uint8_t* data, std::size_t size,
                         const std::string& sourcePath = "/nonexistent/input") {
    const import::importEnvironmentT environment;
    const auto converter = import::makeConverter(source, environment);
    glossaryT glossary("/nonexistent/output.xglo");
    const import::importReportT report =
        converter->readInto(glossary, sourcePath, std::string(reinterpret_cast<const char*>(data), size));
    if (!report.ok && glossary.entryCount() != 0) std::abort();  // a failed read keeps nothing
    for (const pairT* p : glossary.pairs.items())
        if (p->shortView().empty() || p->longView().empty()) std::abort();
}

}  // namespace tes::fuzzing
