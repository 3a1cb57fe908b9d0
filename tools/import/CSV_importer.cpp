// CSV files: short, long and an optional display form per line.
#include <vector>

#include "tools/import/Readers.h"

namespace tes::import {
namespace {

// Fields split at commas; a field in double quotes keeps its commas, and "" in it stands for one ".
std::vector<std::string> splitCsvLine(std::string_view line) {
    // Starts with one empty field, so an empty line gives one field and readEntry rejects it,
    // while "a,b" gives two.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"') {
                fields.back().push_back(c);
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                fields.back().push_back('"');
                ++i;
            } else {
                // A quote that is not doubled ends quoting, but the characters after it still go
                // to the same field, so "ab"c gives abc.
                quoted = false;
            }
        } else if (c == '"') {
            // A quote opens quoting anywhere in an unquoted field, not only at its start.
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back().push_back(c);
        }
    }
    return fields;
}

class csvConverterT : public foreignConverterT {
public:
    using foreignConverterT::foreignConverterT;
    std::string name() const override { return "CSV"; }
    std::string dialogTitle() const override { return "Select a CSV File to Import"; }
    std::string fileFilter() const override {
        return "CSV Files (*.csv)|*.csv|TXT Files (*.txt)|*.txt|All Files (*.*)|*.*|";
    }

protected:
    bool readEntry(rawEntryT& entry) override {
        std::vector<std::string> fields = splitCsvLine(stream_.line());
        // A line without a comma is counted as unreadable; line() has already moved past it, so
        // the read loop still advances.
        if (fields.size() < 2) return false;
        entry.shortForm = std::move(fields[0]);
        entry.longForm = std::move(fields[1]);
        // The third field becomes the display form; any fields after it are ignored.
        if (fields.size() > 2) entry.displayForm = std::move(fields[2]);
        return true;
    }
};

}  // namespace

std::unique_ptr<foreignConverterT> makeCsvConverter(const importEnvironmentT& env) {
    return std::make_unique<csvConverterT>(env);
}

}  // namespace tes::import
