// libFuzzer entry point for the form definition reader: any text, as a glossary edited by hand may
// hold it as the content of a form command. What reads, writes back as a definition that reads the
// same text. (The same characters: a reference "&#xD;" in program text is a carriage return, and the
// writer keeps references as they are, so it may read back as the character itself.)
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Text.h"
#include "production/FormInputDef.h"

namespace {

bool sameText(const std::string& a, const std::string& b) { return a == b || tes::toUtf8(a) == tes::toUtf8(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view definition(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    const std::optional<tes::formT> form = tes::parseFormDefinition(definition, error);
    if (!form) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const std::optional<tes::formT> back = tes::parseFormDefinition(tes::writeFormDefinition(*form), error);
    if (!back || !sameText(back->title, form->title) || !sameText(back->variableGlossary, form->variableGlossary) ||
        back->inputs.size() != form->inputs.size())
        __builtin_trap();
    for (std::size_t i = 0; i < form->inputs.size(); ++i) {
        const tes::inputElementT& a = form->inputs[i];
        const tes::inputElementT& b = back->inputs[i];
        if (a.type != b.type || !sameText(a.label, b.label) || !sameText(a.name, b.name) || !sameText(a.value, b.value))
            __builtin_trap();
        (void)tes::typedIntoField(a.type, a.value);
    }
    return 0;
}
