// AutoCorrect lists (.acl), in an 8-bit and a 16-bit layout.
#include "production/KeySequenceDef.h"
#include "tools/import/Readers.h"

namespace tes::import {
namespace {

// checkHeader picks the layout from the first three bytes and goToFirstEntry skips the header.
// Each readEntry call then reads one entry and returns false on a malformed one.
class autocorrectConverterT : public foreignConverterT {
public:
    using foreignConverterT::foreignConverterT;
    std::string name() const override { return "Autocorrect"; }
    std::string dialogTitle() const override { return "Select an AutoCorrect File to Import"; }
    std::string fileFilter() const override { return "AutoCorrect Files (*.acl)|*.acl|All Files (*.*)|*.*|"; }
    // The Windows program's folder under %AppData% has no Linux counterpart.

protected:
    bool checkHeader() override {
        const std::string_view b = stream_.bytes();
        if (b.size() < 3) return false;
        const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(b[i]); };
        // A file passing neither test, or shorter than three bytes, is rejected; wide_ records
        // which layout matched for the later calls.
        if (at(0) == 3 && at(1) == 0 && at(2) == 149) {
            wide_ = false;
            return true;
        }
        if (at(0) == 4 && (at(1) == 0 || at(1) == 1) && at(2) == 150) {
            wide_ = true;
            return true;
        }
        return false;
    }

    void goToFirstEntry() override {
        if (!wide_) {
            // Narrow entries start at byte 19; the min keeps the seek inside a file shorter than
            // that.
            stream_.seek(std::min<std::size_t>(19, stream_.size()));
            return;
        }
        // The scan starts at byte 16 and reads units until one with low byte 0 is followed by one
        // with low byte 32 or below, or by the end. It then steps back, so readWide sees that unit
        // first.
        stream_.seek(std::min<std::size_t>(16, stream_.size()));
        while (!stream_.atEnd()) {
            if (low(stream_.u16()) != 0) continue;
            const std::size_t remembered = stream_.position();
            if (stream_.atEnd() || low(stream_.u16()) <= 32) {
                stream_.seek(remembered);
                return;
            }
        }
    }

    bool readEntry(rawEntryT& entry) override { return wide_ ? readWide(entry) : readNarrow(entry); }

private:
    static std::uint8_t low(std::uint16_t unit) { return static_cast<std::uint8_t>(unit & 0xFF); }

    bool readNarrow(rawEntryT& entry) {
        // A narrow entry is a zero byte, a length of 1 to 32, the short form, another zero byte, a
        // nonzero length and the long form; any other value ends reading.
        if (stream_.u8() != 0) return false;
        const std::uint8_t shortLength = stream_.u8();
        if (shortLength < 1 || shortLength > 32) return false;
        entry.shortForm = stream_.take(shortLength);
        if (stream_.u8() != 0) return false;
        const std::uint8_t longLength = stream_.u8();
        if (longLength == 0) return false;
        entry.longForm = stream_.take(longLength);
        return true;
    }

    bool readWide(rawEntryT& entry) {
        // Strings whose first unit has a low byte above 32 are skipped up to their unit with low
        // byte 0; a unit with low byte 0 then ends reading, while one from 1 to 32 leads to the
        // short form.
        std::uint16_t unit = stream_.u16();
        while (low(unit) > 32) {
            while (low(unit) != 0) unit = stream_.u16();  // the string this unit starts
            unit = stream_.u16();
        }
        if (low(unit) == 0) return false;
        // Short-form units of 256 and above are dropped, while in the long form they become
        // Unicode commands.
        for (unit = stream_.u16(); unit != 0; unit = stream_.u16())
            if (unit < 256) entry.shortForm.push_back(static_cast<char>(unit));
        // The unit between the short form's terminator and the long form is skipped unread.
        stream_.u16();
        for (unit = stream_.u16(); unit != 0; unit = stream_.u16()) {
            // The list codes an apostrophe as 25; a character whose low byte happens to be 25
            // (U+2019) stays itself.
            if (unit == 25) unit = 39;
            // For example, unit 233 (é) stays one char, while U+2014 becomes
            // writeCommand("Unicode", "8212").
            if (unit < 256)
                entry.longForm.push_back(static_cast<char>(unit));
            else
                entry.longForm += writeCommand("Unicode", std::to_string(unit));
        }
        return true;
    }

    bool wide_ = false;
};

}  // namespace

std::unique_ptr<foreignConverterT> makeAutocorrectConverter(const importEnvironmentT& env) {
    return std::make_unique<autocorrectConverterT>(env);
}

}  // namespace tes::import
