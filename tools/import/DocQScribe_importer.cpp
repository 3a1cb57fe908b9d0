// DocQScribe files (.aco): lines 0 "short" "long".
#include "tools/import/Readers.h"

namespace tes::import {
namespace {

class docQScribeConverterT : public foreignConverterT {
public:
    using foreignConverterT::foreignConverterT;
    std::string name() const override { return "DocQScribe"; }
    std::string dialogTitle() const override { return "Select a DocQscribe File to Import"; }
    std::string fileFilter() const override { return "DocQscribe Files (*.aco)|*.aco|All Files (*.*)|*.*|"; }

protected:
    // The file must start with a 0, a space and a quote.
    bool checkHeader() override { return stream_.startsWith("0 \""); }
    bool readEntry(rawEntryT& entry) override {
        // Passes those three bytes; upTo consumes each closing quote, and each skip(2) steps over
        // the two bytes that follow it.
        stream_.skip(3);
        entry.shortForm = stream_.upTo('"');
        stream_.skip(2);
        entry.longForm = stream_.upTo('"');
        stream_.skip(2);
        return true;
    }
};

}  // namespace

std::unique_ptr<foreignConverterT> makeDocQScribeConverter(const importEnvironmentT& env) {
    return std::make_unique<docQScribeConverterT>(env);
}

}  // namespace tes::import
