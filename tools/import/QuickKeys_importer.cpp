// QuickKeys files: a text export in which each entry follows a line "Active" or the column headings.
#include <array>

#include "tools/import/Readers.h"

namespace tes::import {
namespace {

class quickKeysConverterT : public foreignConverterT {
public:
    using foreignConverterT::foreignConverterT;
    std::string name() const override { return "Quick Keys"; }
    std::string dialogTitle() const override { return "Select a Quick Keys File to Import"; }
    std::string fileFilter() const override { return {}; }

protected:
    // Reads lines until the latest one is "Active", or the latest three are the headings "Code",
    // "Description" and "Status". The window in last_ carries over from the previous call.
    bool readEntry(rawEntryT& entry) override {
        for (;;) {
            if (stream_.atEnd()) return false;
            remember(stream_.line());
            if (last_[2] == "Active") break;
            if (last_[0] == "Code" && last_[1] == "Description" && last_[2] == "Status") break;
        }
        if (stream_.atEnd()) return false;
        // The next line is the short form. The lines after it, up to but not including the next
        // "Active" line, are joined with carriage returns into the long form.
        entry.shortForm = stream_.line();
        remember(entry.shortForm);
        bool first = true;
        while (!stream_.atEnd()) {
            // The copy peeks at the next line without consuming it, so the following call reads
            // "Active" itself.
            byteReaderT ahead = stream_;
            if (ahead.line() == "Active") break;
            const std::string_view line = stream_.line();
            remember(line);
            if (!first) entry.longForm.push_back('\r');
            entry.longForm.append(line);
            first = false;
        }
        return true;
    }

private:
    void remember(std::string_view line) {
        last_[0] = std::move(last_[1]);
        last_[1] = std::move(last_[2]);
        last_[2] = line;
    }

    // The last three lines read, oldest first.
    std::array<std::string, 3> last_;
};

}  // namespace

std::unique_ptr<foreignConverterT> makeQuickKeysConverter(const importEnvironmentT& env) {
    return std::make_unique<quickKeysConverterT>(env);
}

}  // namespace tes::import
