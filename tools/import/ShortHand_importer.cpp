// ShortHand files (.spf): entries behind four zero bytes, with a display form and commands.
#include "tools/import/Readers.h"
#include "tools/import/ShortHand_translator.h"

namespace tes::import {
namespace {

class shorthandConverterT : public foreignConverterT {
public:
    using foreignConverterT::foreignConverterT;
    std::string name() const override { return "ShortHand"; }
    std::string dialogTitle() const override { return "Select a ShortHand File to Import"; }
    std::string fileFilter() const override { return "Shorthand Files (*.spf)|*.spf|All Files (*.*)|*.*|"; }
    // The Windows program's registered path has no Linux counterpart.

protected:
    void goToFirstEntry() override { stream_.seek(std::min<std::size_t>(212, stream_.size())); }

    bool readEntry(rawEntryT& entry) override {
        const std::size_t start = stream_.position();
        if (stream_.remaining() < 4) {
            stream_.skip(4);
            return false;
        }
        if (stream_.u32() != 0) {
            // An invalid entry header: the entry is given up up to the next five zero bytes.
            stream_.seek(start);
            for (int zeros = 0; zeros < 5 && !stream_.atEnd();) zeros = stream_.u8() == 0 ? zeros + 1 : 0;
            return false;
        }
        if (stream_.atEnd()) return false;  // the zero bytes that end the file
        entry.shortForm = stream_.take(stream_.u8());
        entry.displayForm = stream_.take(stream_.u8());
        entry.longForm = translateShortHandCommands(stream_.take(stream_.u32()));
        return true;
    }
};

}  // namespace

std::unique_ptr<foreignConverterT> makeShortHandConverter(const importEnvironmentT& env) {
    return std::make_unique<shorthandConverterT>(env);
}

}  // namespace tes::import
