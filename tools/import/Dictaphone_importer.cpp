// Dictaphone files (.esp): zero-terminated short and long forms with the product's own key names.
#include <algorithm>

#include "tools/import/Readers.h"
#include "tools/import/TextFormats.h"

namespace tes::import {
namespace {

// The product's formatting and key names in the command language.
std::string translateDictaphone(std::string longForm) {
    // Byte 0x1E becomes a hyphen before the key names are translated.
    std::replace(longForm.begin(), longForm.end(), '\x1E', '-');
    static constexpr std::pair<std::string_view, std::string_view> names[] = {
        {"{Bold on}", "{Ctrl B}"},           {"{Bold off}", "{Ctrl B}"}, {"{Underline on}", "{Ctrl U}"},
        {"{Underline off}", "{Ctrl U}"},     {"{Bksp}", "{Backspace}"}};
    // Matches ignore case and run in table order over the whole text; the on and off forms map to
    // the same toggle key.
    for (const auto& [from, to] : names) longForm = replaceAllIgnoringCase(longForm, from, to);
    return longForm;
}

class dictaphoneConverterT : public foreignConverterT {
public:
    using foreignConverterT::foreignConverterT;
    std::string name() const override { return "Dictaphone"; }
    std::string dialogTitle() const override { return "Select a Dictaphone File to Import"; }
    std::string fileFilter() const override { return "Dictaphone Files (*.esp)|*.esp|All Files (*.*)|*.*|"; }

protected:
    // The length argument keeps the trailing zero byte as part of the four-byte header to match.
    bool checkHeader() override { return stream_.startsWith(std::string_view("ESP\0", 4)); }
    // Entries start at a fixed offset; a shorter file seeks to its end, so no entries are read.
    void goToFirstEntry() override { stream_.seek(std::min<std::size_t>(112, stream_.size())); }
    bool readEntry(rawEntryT& entry) override {
        // Four bytes before each entry are passed unread; skip stops at the end instead of
        // throwing.
        stream_.skip(4);
        entry.shortForm = stream_.upTo('\0');
        // A missing terminator takes the rest of the file and leaves the stream at its end, so
        // this reader never throws and never reports an unreadable entry.
        entry.longForm = translateDictaphone(std::string(stream_.upTo('\0')));
        return true;
    }
};

}  // namespace

std::unique_ptr<foreignConverterT> makeDictaphoneConverter(const importEnvironmentT& env) {
    return std::make_unique<dictaphoneConverterT>(env);
}

}  // namespace tes::import
