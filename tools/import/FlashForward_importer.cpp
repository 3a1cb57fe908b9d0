// Flash Forward files (.ff1): entries found after runs of three zero bytes.
#include "tools/import/Readers.h"

namespace tes::import {
namespace {

class flashForwardConverterT : public foreignConverterT {
public:
    using foreignConverterT::foreignConverterT;
    std::string name() const override { return "Flash Forward"; }
    std::string dialogTitle() const override { return "Select a Flash Forward File to Import"; }
    std::string fileFilter() const override { return "Flash Forward Files (*.ff1)|*.ff1|All Files (*.*)|*.*|"; }

protected:
    void goToFirstEntry() override { stream_.seek(std::min<std::size_t>(512, stream_.size())); }

    bool readEntry(rawEntryT& entry) override {
        std::uint16_t longLength = 0;
        std::uint8_t shortLength = 0;
        for (;;) {
            if (!passThreeZeros()) return false;
            if (stream_.remaining() < 6) {
                stream_.skip(stream_.remaining());
                return false;
            }
            longLength = stream_.u16();
            shortLength = stream_.u8();
            if (stream_.u8() == 0 && stream_.u8() == 0 && stream_.u8() == 0) break;
        }
        const std::string_view longBytes = stream_.take(longLength);
        for (std::size_t i = 0; i < longBytes.size(); ++i) {
            if (longBytes[i] == '\xFF')
                ++i;  // a formatting code and its argument
            else
                entry.longForm.push_back(longBytes[i]);
        }
        entry.shortForm = stream_.take(shortLength);
        return true;
    }

private:
    // Reads up to and including three zero bytes in a row; false at the end without them.
    bool passThreeZeros() {
        int zeros = 0;
        while (!stream_.atEnd()) {
            zeros = stream_.u8() == 0 ? zeros + 1 : 0;
            if (zeros == 3) return true;
        }
        return false;
    }
};

}  // namespace

std::unique_ptr<foreignConverterT> makeFlashForwardConverter(const importEnvironmentT& env) {
    return std::make_unique<flashForwardConverterT>(env);
}

}  // namespace tes::import
