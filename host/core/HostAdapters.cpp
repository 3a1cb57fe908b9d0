/*
 * Defines the adapters' out-of-line members: producer settings from the technical options, the
 * client delivery from the client configuration, the highlighted suggestion row and the glossary
 * pool's message boxes. clientDeliveryFrom fills the same fields as ClientTracker::delivery, so a
 * field added to clientDeliveryT has to be set in both for the producer and the tracker to agree.
 */
#include "host/core/HostAdapters.h"

#include "settings/TesOptions.h"

namespace tes::host {

producerSettingsT ProducerHostAdapter::settings() const {
    const technicalOptionsT& t = options().technical;
    producerSettingsT s;
    // The configured delimiter key goes through validSliceDelimiter, as in
    // ClientTracker::sliceDelimiterVk.
    s.sliceDelimiterVk = validSliceDelimiter(t.sliceDelimiterVk);
    // A negative throttle becomes zero (-5 gives 0), and zero or positive values pass unchanged.
    s.slowKeyThrottle = t.slowKeyThrottle < 0 ? 0 : t.slowKeyThrottle;
    s.showAddEntryModally = t.showAddEntryModally;
    s.showEditEntryModally = t.showEditEntryModally;
    s.showDeleteEntryModally = t.showDeleteEntryModally;
    return s;
}

clientDeliveryT clientDeliveryFrom(const clientConfigT& config_) {
    clientDeliveryT d;
    // Without a client the default delivery is returned, with hasClientContext left at its
    // default.
    if (!config_.hasClient()) return d;
    const windowIdentityT& client = config_.client();
    const windowIdentityT& focus = config_.hasFocus() ? config_.focus() : client;
    d.hasClientContext = true;
    d.executableName = client.executableName;
    d.topWindow = client.window;
    d.focusWindow = focus.window;
    d.focusProcess = focus.process;
    d.thread = focus.thread;
    d.applicationFrameHost = client.applicationFrameHost;
    d.packagedApplication = false;  // no packaged applications here
    d.copyPasteLevel = config_.copyPasteLevel();
    d.smartPaste = config_.smartPaste();
    d.sendOneByOneMethod = config_.sendOneByOneMethod();
    d.postTabMethod = config_.postTabMethod();
    d.postReturnMethod = config_.postReturnMethod();
    d.postOtherCharacterMethod = config_.postOtherCharacterMethod();
    d.pasteMethod = config_.pasteMethod();
    d.throttle = config_.throttle();
    d.tabCommandId = config_.tabCommandId();
    d.returnCommandId = config_.returnCommandId();
    d.copyCommandId = config_.copyCommandId();
    d.selectAllCommandId = config_.selectAllCommandId();
    d.leftCommandId = config_.leftCommandId();
    d.selectAllMethod = config_.selectAllMethod();
    d.copySelectionMethod = config_.copySelectionMethod();
    d.leftArrowMethod = config_.leftArrowMethod();
    return d;
}

std::optional<engine::HighlightedEntry> HighlightedRows::highlighted(engine::SuggestionTable table) const {
    // Word maps to the word table, and every other table value maps to the phrase table.
    const engine::listEntryT* entry = suggestions_.highlightedEntry(
        table == engine::SuggestionTable::Word ? engine::suggestionTableT::Word : engine::suggestionTableT::Phrase);
    // A highlighted row without a pair is reported like no highlighted row at all.
    if (entry == nullptr || entry->pair == nullptr) return std::nullopt;
    return engine::HighlightedEntry{entry->pair, entry->kind, entry->glossary, entry->flags};
}

void PoolMessages::showError(const glossaryMessageT& message) {
    boxes_.showMessage(message.caption, messageBoxText(message), MessageIcon::Error);
}

bool PoolMessages::askYesNo(const glossaryMessageT& message) {
    // The Yes/No question uses the same error icon as showError.
    return boxes_.ask(message.caption, messageBoxText(message), MessageIcon::Error);
}

void PoolMessages::showWarning(const glossaryMessageT& message) {
    boxes_.showMessage(message.caption, messageBoxText(message), MessageIcon::Warning);
}

}  // namespace tes::host
