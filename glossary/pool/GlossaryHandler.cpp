#include "glossary/pool/GlossaryHandler.h"

#include <charconv>
#include <filesystem>

#include "base/AtomicFile.h"
#include "base/FileList.h"
#include "base/Text.h"
#include "glossary/GlossaryBackup.h"
#include "glossary/GlossaryIO.h"
#include "glossary/pool/TesDialogs.h"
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

// The source's bytes replace the target's, with the source's permissions; an error text, empty on
// success.
std::string copyGlossaryFile(const std::string& source, const std::string& target) {
    std::string error;
    if (copyFileAtomically(source, target, &error)) return {};
    return error.empty() ? "Cannot find file: " + source : error;
}

}  // namespace

void glossaryHandlerT::finish() {
    list_.saveToSettings();
    if (host_ == nullptr) return;
    const int current = list_.currentIndex();
    host_->recordClientGlossary(current >= 0 ? list_.path(current) : std::string());
    host_->currentGlossaryChanged();
}

void glossaryHandlerT::closeAt(int index) {
    const glossaryT* glossary = list_.glossaryAt(index);
    if (glossary == nullptr) return;
    if (host_ != nullptr) host_->glossaryClosing(*glossary);
    list_.closeAt(index);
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
    closeAt(current);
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
    closeAt(current);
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

bool glossaryHandlerT::saveCurrentAs(std::string_view newFile) {
    const int current = list_.currentIndex();
    if (current < 0 || newFile.empty()) return false;
    const std::string oldPath = list_.path(current);
    const std::string target = normalizePath(newFile);
    // The same file under another spelling: nothing to copy.
    if (target == oldPath) return false;
    GlossaryPool& pool = list_.pool();
    // Never copy over a glossary that is open: the file would change under it.
    if (const auto problem = saveNameProblem(pool, target, oldPath)) {
        pool.ui().showError(*problem);
        return false;
    }
    std::error_code ec;
    std::string error;
    if (std::filesystem::exists(std::filesystem::path(toUtf8(target)), ec)) error = backupWithSnapshot(target);
    if (error.empty()) error = copyGlossaryFile(oldPath, target);
    if (!error.empty()) {
        pool.ui().showError({"Save As", "Cannot save " + target + ":\r\n" + error, false});
        return false;
    }
    // The copy goes in first: should it fail to load, the list keeps the old glossary.
    if (list_.insert(target, current) != insertResultT::Inserted) return false;
    removeRecent(recentListT::ActiveGlossaries, target);
    pushRecent(recentListT::ActiveGlossaries, oldPath);
    closeAt(current + 1);
    finish();
    return true;
}

void glossaryHandlerT::reorganize(const std::vector<std::string>& files) {
    const int current = list_.currentIndex();
    const std::string currentPath = current >= 0 ? list_.path(current) : std::string();
    int placed = 0;
    for (const std::string& file : files) {
        const int listed = list_.indexOfFile(file);
        if (listed >= 0 && listed < placed) continue;  // named twice
        if (listed >= 0 ? list_.move(listed, placed) : list_.insert(file, placed) == insertResultT::Inserted) ++placed;
    }
    for (int i = list_.count() - 1; i >= placed; --i) closeAt(i);
    const int stays = currentPath.empty() ? -1 : list_.indexOfFile(currentPath);
    if (!list_.setCurrent(stays)) list_.setCurrent(0);
    listReorganized();
}

}  // namespace tes
