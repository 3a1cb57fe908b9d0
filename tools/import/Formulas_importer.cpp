// Formulas files: "short = long" lines.
#include "tools/import/Readers.h"
#include "tools/import/TextFormats.h"

namespace tes::import {
namespace {

class formulasConverterT : public foreignConverterT {
public:
    using foreignConverterT::foreignConverterT;
    std::string name() const override { return "Formulas"; }
    std::string dialogTitle() const override { return "Select a Text File Containing Formulas"; }
    std::string fileFilter() const override { return "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"; }

protected:
    bool readEntry(rawEntryT& entry) override {
        const std::string_view line = stream_.line();
        const std::size_t equals = line.find('=');
        // A line without "=" counts as unreadable; line() has already consumed it.
        if (equals == std::string_view::npos) return false;
        // The short form is the trimmed text before the first "="; any later "=" stays in the long
        // form, so "pi = a=b" gives "pi" and "a=b".
        entry.shortForm = trimBlanks(line.substr(0, equals));
        const std::string_view rest = line.substr(equals + 1);
        // Only leading spaces and tabs are dropped. A line ending at "=" leaves the long form
        // empty and is counted as without a long form.
        const std::size_t start = rest.find_first_not_of(" \t");
        if (start != std::string_view::npos) entry.longForm = rest.substr(start);
        return true;
    }
};

}  // namespace

std::unique_ptr<foreignConverterT> makeFormulasConverter(const importEnvironmentT& env) {
    return std::make_unique<formulasConverterT>(env);
}

}  // namespace tes::import
