#include "host/core/HostAdapters.h"

#include "host/config/TesOptions.h"

namespace tes::host {

producerSettingsT ProducerHostAdapter::settings() const {
    const technicalOptionsT& t = options().technical;
    producerSettingsT s;
    s.sliceDelimiterVk = validSliceDelimiter(t.sliceDelimiterVk);
    s.slowKeyThrottle = t.slowKeyThrottle < 0 ? 0 : t.slowKeyThrottle;
    s.showAddEntryModally = t.showAddEntryModally;
    s.showEditEntryModally = t.showEditEntryModally;
    s.showDeleteEntryModally = t.showDeleteEntryModally;
    return s;
}

std::optional<engine::HighlightedEntry> HighlightedRows::highlighted(engine::SuggestionTable table) const {
    const engine::listEntryT* entry = suggestions_.highlightedEntry(
        table == engine::SuggestionTable::Word ? engine::suggestionTableT::Word : engine::suggestionTableT::Phrase);
    if (entry == nullptr || entry->pair == nullptr) return std::nullopt;
    return engine::HighlightedEntry{entry->pair, entry->kind, entry->glossary, entry->flags};
}

void PoolMessages::showError(const glossaryMessageT& message) {
    boxes_.showMessage(message.caption, messageBoxText(message), MessageIcon::Error);
}

bool PoolMessages::askYesNo(const glossaryMessageT& message) {
    boxes_.showMessage(message.caption, messageBoxText(message), MessageIcon::Error);
    return false;
}

void PoolMessages::showWarning(const glossaryMessageT& message) {
    boxes_.showMessage(message.caption, messageBoxText(message), MessageIcon::Warning);
}

}  // namespace tes::host
