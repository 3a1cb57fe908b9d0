// ShortCut files (.sc): an indexed layout (version 1) and a sequential one.
#include "tools/import/Readers.h"
#include "tools/import/ShortCut_translator.h"

namespace tes::import {
namespace {

// Index records start at offset 18, and each takes 13 bytes: a 10-byte short form, then a 3-byte
// body offset counted from the end of the index.
constexpr std::size_t indexStart = 18;
constexpr std::size_t indexRecordSize = 13;

class shortcutConverterT : public foreignConverterT {
public:
    using foreignConverterT::foreignConverterT;
    std::string name() const override { return "ShortCut"; }
    std::string dialogTitle() const override { return "Select a ShortCut File to Import"; }
    std::string fileFilter() const override { return "Shortcut Files (*.sc)|*.sc|All Files (*.*)|*.*|"; }
    // The Windows program's registered path has no Linux counterpart.

protected:
    bool checkHeader() override {
        // A 7-byte signature comes first; then byte 7 chooses the layout, 1 for indexed and
        // anything else for sequential.
        if (!stream_.startsWith(std::string_view("HTIATr\x05", 7)) || stream_.size() < 8) return false;
        indexed_ = stream_.bytes()[7] == 1;
        return true;
    }

    void goToFirstEntry() override {
        if (!indexed_) {
            // Sequential entries start at offset 43, or at the end of a shorter file.
            stream_.seek(std::min<std::size_t>(43, stream_.size()));
            return;
        }
        stream_.seek(14);
        // The entry count is 3 bytes at offset 14, and the bodies follow the index: 2 entries put
        // them at 18 + 26 = 44.
        count_ = stream_.u24();
        // The index must lie inside the file.
        bodies_ = indexStart + indexRecordSize * count_;
        if (bodies_ > stream_.size()) throw badInputT("index beyond the end of the file");
        next_ = 0;
        stream_.seek(count_ == 0 ? stream_.size() : indexStart);
    }

    bool readEntry(rawEntryT& entry) override {
        if (!indexed_) {
            // A sequential entry has a one-byte short length and the short form, then a one-byte
            // long length in which 255 means a two-byte length follows.
            entry.shortForm = stream_.take(stream_.u8());
            std::uint16_t longLength = stream_.u8();
            if (longLength == 255) longLength = stream_.u16();
            entry.longForm = translateShortCutVirtualKeys(stream_.take(longLength));
            return true;
        }
        stream_.seek(indexStart + indexRecordSize * next_);
        entry.shortForm = stream_.take(10);
        // A second reader over the whole file reads the body, so stream_ stays on the index. The
        // body skips a counted list of items, each one byte plus a declared length, before its
        // two-byte long-form length.
        byteReaderT body(stream_.bytes());
        body.seek(bodies_ + stream_.u24());
        const std::uint8_t items = body.u8();
        for (int i = 0; i < items; ++i) {
            body.skip(1);
            body.skipDeclared(body.u16());
        }
        entry.longForm = translateShortCutBiosKeys(body.take(body.u16()));
        ++next_;
        // After the last record the stream moves to its end, marking that no entries remain.
        stream_.seek(next_ < count_ ? indexStart + indexRecordSize * next_ : stream_.size());
        return true;
    }

private:
    bool indexed_ = false;
    std::size_t count_ = 0;
    std::size_t bodies_ = 0;
    std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<foreignConverterT> makeShortCutConverter(const importEnvironmentT& env) {
    return std::make_unique<shortcutConverterT>(env);
}

}  // namespace tes::import
