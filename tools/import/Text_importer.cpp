// Text files: each line a long form, its short form computed by the short-form rules.
#include "tools/import/Readers.h"
#include "tools/import/TextFormats.h"

namespace tes::import {
namespace {

class textConverterT : public foreignConverterT {
public:
    using foreignConverterT::foreignConverterT;
    std::string name() const override { return "Text"; }
    std::string dialogTitle() const override { return "Select a Text File"; }
    std::string fileFilter() const override { return "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"; }
    std::string defaultFolder() const override { return env_.documentsFolder; }

protected:
    // A blank line only returns false for that line; the text fixture reads an entry after one.
    // Without a shortFormOf callback, no line yields an entry.
    bool readEntry(rawEntryT& entry) override {
        const std::string_view line = trimBlanks(stream_.line());
        if (line.empty() || !env_.shortFormOf) return false;
        entry.longForm = line;
        // The short form comes from the environment's rule. The fixture expects "btw" for "by the
        // way" and "cc" for "café crème".
        entry.shortForm = env_.shortFormOf(line);
        return true;
    }
};

}  // namespace

std::unique_ptr<foreignConverterT> makeTextConverter(const importEnvironmentT& env) {
    return std::make_unique<textConverterT>(env);
}

}  // namespace tes::import
