#pragma once
// Builds a new rich document from pieces of a source document in one pass: copied ranges keep their
// formats, and inserted text takes the format of a position of the source. Transformations that
// change the text's length (line operations, replace-all, the swiss knife) use it instead of editing
// the document in place, which would move the rest of a large text at every edit.
#include <cstddef>
#include <string_view>
#include <vector>

#include "richtext/RichDocument.h"

namespace tes {

class documentBuilderT {
public:
    explicit documentBuilderT(const RichDocument& source);

    // Copies a range of the source with its formats.
    void copy(TextRange range);
    // Appends text of the same length as range, each character taking the format of the source
    // character at its position (a case change of that range).
    void copyAs(TextRange range, std::u16string_view text);
    // Appends text in the format of the source character at pos (that of the last one at the end).
    void add(std::u16string_view text, std::size_t pos);
    // Appends a document with its own formats.
    void add(const RichDocument& formatted) { out_.append(formatted); }

    const std::u16string& text() const { return out_.text(); }
    RichDocument take() { return std::move(out_); }

private:
    // Index of the source run holding pos (the last run at or after the end).
    std::size_t runAt(std::size_t pos) const;

    const RichDocument& source_;
    std::vector<Run> runs_;
    std::vector<std::size_t> starts_;  // start of each run in the source
    RichDocument out_;
};

}  // namespace tes
