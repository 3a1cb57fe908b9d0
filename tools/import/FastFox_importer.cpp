// FastFox files (.dat): length-prefixed records.
#include "tools/import/Readers.h"

namespace tes::import {
namespace {

class fastFoxConverterT : public foreignConverterT {
public:
    using foreignConverterT::foreignConverterT;
    std::string name() const override { return "FastFox"; }
    std::string dialogTitle() const override { return "Select a FastFox File to Import"; }
    std::string fileFilter() const override { return "DAT Files (*.dat)|*.dat|All Files (*.*)|*.*|"; }
    std::string defaultFolder() const override { return env_.documentsFolder; }

protected:
    // Entries start at byte 58, or at the end of a shorter file.
    void goToFirstEntry() override { stream_.seek(std::min<std::size_t>(58, stream_.size())); }
    bool readEntry(rawEntryT& entry) override {
        stream_.skip(8);
        const std::uint32_t shortLength = stream_.u32();
        const std::uint8_t kind = stream_.u8();
        std::uint32_t longLength = 0;
        std::uint32_t extraLength = 0;
        // Kind 1 gives the long length, then the extra length. Kind 3 gives the extra length and
        // four skipped bytes, with no long form. Any other kind gives four skipped bytes, then the
        // long length.
        if (kind == 1) {
            longLength = stream_.u32();
            extraLength = stream_.u32();
        } else if (kind == 3) {
            extraLength = stream_.u32();
            stream_.skip(4);
        } else {
            stream_.skip(4);
            longLength = stream_.u32();
        }
        // Declared lengths go through take, so a length past the end throws badInputT and the
        // whole import fails.
        entry.shortForm = stream_.take(shortLength);
        entry.longForm = stream_.take(longLength);
        stream_.skipDeclared(extraLength);
        // A kind 3 record is consumed in full but counted as unreadable.
        return kind != 3;  // an entry without long form
    }
};

}  // namespace

std::unique_ptr<foreignConverterT> makeFastFoxConverter(const importEnvironmentT& env) {
    return std::make_unique<fastFoxConverterT>(env);
}

}  // namespace tes::import
