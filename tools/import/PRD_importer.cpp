// PRD+ files (.pp2).
#include <algorithm>

#include "tools/import/Readers.h"

namespace tes::import {
namespace {

class prdConverterT : public foreignConverterT {
public:
    using foreignConverterT::foreignConverterT;
    std::string name() const override { return "PRD"; }
    std::string dialogTitle() const override { return "Select a PRD+ File to Import"; }
    std::string fileFilter() const override { return "PRD+ Files (*.pp2)|*.pp2|All Files (*.*)|*.*|"; }

protected:
    // A file must begin with "PSI"; entries start at offset 6, or at the end of a shorter file.
    bool checkHeader() override { return stream_.startsWith("PSI"); }
    void goToFirstEntry() override { stream_.seek(std::min<std::size_t>(6, stream_.size())); }
    bool readEntry(rawEntryT& entry) override {
        // Each entry is a one-byte short length, the short form, a two-byte long length and the
        // long form; a zero short length ends the list. Bytes 0xFF in the long form become line
        // feeds.
        const std::uint8_t shortLength = stream_.u8();
        if (shortLength == 0) return false;
        entry.shortForm = stream_.take(shortLength);
        entry.longForm = stream_.take(stream_.u16());
        std::replace(entry.longForm.begin(), entry.longForm.end(), '\xFF', '\n');
        return true;
    }
};

}  // namespace

std::unique_ptr<foreignConverterT> makePrdConverter(const importEnvironmentT& env) {
    return std::make_unique<prdConverterT>(env);
}

}  // namespace tes::import
