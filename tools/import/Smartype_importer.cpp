// Smartype libraries (.slb): 32-byte records of short forms; the long forms in the companion ".mem".
#include "base/FileList.h"
#include "glossary/FileIO.h"
#include "glossary/GlossaryBackup.h"
#include "tools/import/Readers.h"

namespace tes::import {
namespace {

// Each library record is 32 bytes long. The short form is the record's text up to its first zero
// byte, or the whole record if it has none.
constexpr std::size_t recordSize = 32;
// Records start at byte 160. Before that is the header, whose first bytes must be "shlib".
constexpr std::size_t firstRecord = 160;

class smartypeConverterT : public foreignConverterT {
public:
    using foreignConverterT::foreignConverterT;
    std::string name() const override { return "Smartype"; }
    std::string dialogTitle() const override { return "Select a Smartype File to Import"; }
    std::string fileFilter() const override { return "smartype Files (*.slb)|*.slb|"; }

protected:
    // The companion ".mem" is loaded during the header check, so a library without one fails
    // before any record is read. The test expects two warnings in that case: first cannot-load,
    // then the format warning.
    bool checkHeader() override {
        if (!stream_.startsWith("shlib")) return false;
        const std::string companion = withExtension(sourcePath_, ".mem");
        fileReadT file = readWholeFile(companion);
        if (file.status != readStatusT::Ok) {
            warn(cannotLoadText(companion));
            return false;
        }
        memBytes_ = std::move(file.bytes);
        mem_ = byteReaderT(memBytes_);
        return true;
    }

    // Taking the minimum leaves a file shorter than 160 bytes positioned at its end rather than
    // past it.
    void goToFirstEntry() override { stream_.seek(std::min(firstRecord, stream_.size())); }

    bool readEntry(rawEntryT& entry) override {
        const std::size_t start = stream_.position();
        // A last record shorter than 32 bytes is taken as it is.
        const std::string_view record = stream_.take(std::min(recordSize, stream_.remaining()));
        entry.shortForm = record.substr(0, record.find('\0'));
        stream_.seek(start + record.size());
        if (mem_.atEnd()) return false;  // a record past the last long form: a free slot
        // Long forms are read in order: a 16-bit length, that many bytes, then one byte that is
        // skipped (the fixture writes 0x1A there). The nth record is therefore paired with the nth
        // long form.
        entry.longForm = mem_.take(mem_.u16());
        mem_.skip(1);
        return true;
    }

private:
    std::string memBytes_;
    byteReaderT mem_;
};

}  // namespace

std::unique_ptr<foreignConverterT> makeSmartypeConverter(const importEnvironmentT& env) {
    return std::make_unique<smartypeConverterT>(env);
}

}  // namespace tes::import
