/*
 * Indexes where each source run starts, then builds the output piece by piece. copy and copyAs
 * split a range at run boundaries so that each piece keeps its run's format, and add takes the
 * format of a single position.
 */
#include "production/DocumentBuilder.h"

#include <algorithm>

namespace tes {

documentBuilderT::documentBuilderT(const RichDocument& source) : source_(source), runs_(source.runs()) {
    starts_.reserve(runs_.size());
    std::size_t offset = 0;
    for (const Run& run : runs_) {
        starts_.push_back(offset);
        offset += run.text.size();
    }
}

// upper_bound finds the first run that starts after pos, and the run before it holds pos. With
// starts 0, 5, 5, 9 and pos 5 it gives index 2, so an empty run is passed over. A pos past the end
// gives the last run.
std::size_t documentBuilderT::runAt(std::size_t pos) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
    return it == starts_.begin() ? 0 : static_cast<std::size_t>(it - starts_.begin()) - 1;
}

void documentBuilderT::copyAs(TextRange range, std::u16string_view text) {
    range.end = std::min(range.end, source_.length());
    if (range.empty() || runs_.empty()) return;
    // With starts 0, 5, 9 and range [3, 7), run 0 gets text[0, 2) and run 1 gets text[2, 4). Run 2
    // starts at 9, not before 7, so the loop ends.
    for (std::size_t i = runAt(range.start); i < runs_.size() && starts_[i] < range.end; ++i) {
        const std::size_t from = std::max(range.start, starts_[i]);
        const std::size_t to = std::min(range.end, starts_[i] + runs_[i].text.size());
        out_.append(text.substr(from - range.start, to - from), runs_[i].format);
    }
}

void documentBuilderT::copy(TextRange range) {
    range.end = std::min(range.end, source_.length());
    if (range.empty()) return;
    copyAs(range, std::u16string_view(source_.text()).substr(range.start, range.length()));
}

void documentBuilderT::add(std::u16string_view text, std::size_t pos) {
    if (text.empty()) return;
    if (runs_.empty()) {
        out_.append(text, CharFormat{});
        return;
    }
    out_.append(text, runs_[runAt(std::min(pos, source_.length() - 1))].format);
}

}  // namespace tes
