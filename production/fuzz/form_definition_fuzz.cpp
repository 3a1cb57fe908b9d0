// libFuzzer entry point for the form definition reader: any text, as a glossary edited by hand may
// hold it as the content of a form command. What reads, writes back as a definition that reads the
// same.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "production/FormInputDef.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view definition(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    const std::optional<tes::formT> form = tes::parseFormDefinition(definition, error);
    if (!form) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const std::optional<tes::formT> back = tes::parseFormDefinition(tes::writeFormDefinition(*form), error);
    if (!back || back->title != form->title || back->variableGlossary != form->variableGlossary ||
        back->inputs.size() != form->inputs.size())
        __builtin_trap();
    for (std::size_t i = 0; i < form->inputs.size(); ++i) {
        const tes::inputElementT& a = form->inputs[i];
        const tes::inputElementT& b = back->inputs[i];
        if (a.type != b.type || a.label != b.label || a.name != b.name || a.value != b.value) __builtin_trap();
        (void)tes::typedIntoField(a.type, a.value);
    }
    return 0;
}
