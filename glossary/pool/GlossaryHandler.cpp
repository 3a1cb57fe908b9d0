#include "glossary/pool/GlossaryHandler.h"

#include <charconv>

#include "glossary/GlossaryIO.h"
#include "settings/SettingsLists.h"

namespace tes {
namespace {

// A position counted from 1, as decimal digits with optional blanks around them; 0 when the text is
// not such a number (or too large for one).
int parsePosition(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
    return value;
}

}  // namespace

void glossaryHandlerT::finish() {
    list_.saveToSettings();
    if (host_ == nullptr) return;
    const int current = list_.currentIndex();
    host_->recordClientGlossary(current >= 0 ? list_.path(current) : std::string());
    host_->currentGlossaryChanged();
}

bool glossaryHandlerT::openGlossary(std::string_view fileName) {
    removeRecent(recentListT::ActiveGlossaries, fileName);
    if (const int listed = list_.indexOfFile(fileName); listed >= 0) {
        const bool reloaded = list_.reloadAt(listed);
        // Even when the reload failed the glossary is current now: the display must follow.
        finish();
        return reloaded;
    }
    if (list_.append(fileName) != insertResultT::Inserted) return false;
    finish();
    return true;
}

bool glossaryHandlerT::replaceCurrent(std::string_view fileName) {
    const int current = list_.currentIndex();
    if (current < 0) return openGlossary(fileName);
    pushRecent(recentListT::ActiveGlossaries, list_.path(current));
    list_.closeAt(current);
    const insertResultT result = list_.insert(fileName, current);
    // The old glossary is closed whatever became of the new one: the settings and the display must
    // not keep it.
    finish();
    return result == insertResultT::Inserted || result == insertResultT::AlreadyListed;
}

bool glossaryHandlerT::closeCurrent() {
    const int current = list_.currentIndex();
    if (current < 0) return false;
    pushRecent(recentListT::ActiveGlossaries, list_.path(current));
    list_.closeAt(current);
    list_.saveToSettings();
    if (host_ != nullptr) {
        host_->recordClientGlossary(std::string());
        host_->currentGlossaryChanged();
    }
    return true;
}

bool glossaryHandlerT::makeCurrent(int index) {
    if (!list_.setCurrent(index)) return false;
    finish();
    return true;
}

int glossaryHandlerT::findReference(int kind, std::string_view text) const {
    switch (static_cast<glossaryReferenceT>(kind)) {
    case glossaryReferenceT::FileName:
        if (text.empty()) return -1;
        return list_.indexOfFile(resolveIncludePath(text, list_.pool().settings().folders.userFolder));
    case glossaryReferenceT::DisplayName: return list_.indexOfDisplayName(text);
    case glossaryReferenceT::Position: {
        const int position = parsePosition(text);
        return position >= 1 && position <= list_.count() ? position - 1 : -1;
    }
    }
    return -1;
}

bool glossaryHandlerT::activateByReference(int kind, std::string_view text) {
    const int index = findReference(kind, text);
    return index >= 0 && makeCurrent(index);
}

bool glossaryHandlerT::reloadCurrent() {
    const int current = list_.currentIndex();
    if (current < 0 || !list_.reloadAt(current)) return false;
    finish();
    return true;
}

}  // namespace tes
