/*
 * Fills the word and phrase lists of a pick from the advice that a paused expansion left. build
 * starts a new generation of owned items, keeps only the carried row flags, and dispatches on the
 * pick subkind to one add function. Each add function fills the lists through Target, stopping
 * once a list is full. Rows built on the fly point into Item objects held in generations_, so they
 * stay valid while their generation is kept. A missing pick, file, folder or invalid variable name
 * is reported through sources_ and adds no rows.
 */
#include "engine/resolve/PickItems.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/Text.h"
#include "engine/resolve/ValueText.h"
#include "glossary/EntryType.h"
#include "production/KeyArgs.h"
#include "production/KeyDef.h"
#include "production/KeySequenceDef.h"

namespace tes::engine {

namespace fs = std::filesystem;

namespace {

std::string environmentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // An unset variable expands to an empty string.
    return value != nullptr ? value : "";
}

// Letters, digits and underscore make up a $NAME or ${NAME} reference.
bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string stem(const fs::path& path) { return fromUtf8(path.stem().string()); }

// The file name matches one of the masks ("*.txt;*.md"); an empty mask matches every file.
bool matchesMask(const std::string& fileName, std::string_view masks) {
    if (trimmed(masks).empty()) return true;
    std::size_t start = 0;
    // Using <= means the segment after the last ';' is checked too. For example, "*.txt; *.md"
    // tries "*.txt" and then "*.md". Empty segments are skipped, and matching ignores case.
    while (start <= masks.size()) {
        const std::size_t end = std::min(masks.find(';', start), masks.size());
        const std::string mask(trimmed(masks.substr(start, end - start)));
        if (!mask.empty() && fnmatch(mask.c_str(), fileName.c_str(), FNM_CASEFOLD) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::string setVariableItem(const keyArgsT& pick, const std::string& value) {
    // Copies the pick's target glossary and variable name, so choosing the item sets that variable
    // to the given value.
    keyArgsT args;
    args.setText("variableGlossary", pick.getText("variableGlossary"));
    args.setText("variableName", pick.getText("variableName"));
    args.setText("variableValue", value);
    return writeCommand("SetVariable", args.writeCompact());
}

}  // namespace

// Replaces a leading ~, %NAME%, $NAME and ${NAME} with environment values. With HOME=/h and
// USER=u, "~/x/$USER" gives "/h/x/u". An unclosed %, an empty %%, a ${ with no closing } and a
// lone $ stay as written.
std::string expandEnvironment(std::string_view path) {
    std::string out;
    std::size_t i = 0;
    // The tilde counts only at the start, and only alone or before '/'; "~user" is kept as
    // written.
    if (!path.empty() && path.front() == '~' && (path.size() == 1 || path[1] == '/')) {
        out = environmentValue("HOME");
        i = 1;
    }
    while (i < path.size()) {
        const char c = path[i];
        if (c == '%') {
            const std::size_t end = path.find('%', i + 1);
            if (end != std::string_view::npos && end > i + 1) {
                out += environmentValue(std::string(path.substr(i + 1, end - i - 1)));
                i = end + 1;
                continue;
            }
        } else if (c == '$' && i + 1 < path.size()) {
            const bool braced = path[i + 1] == '{';
            std::size_t end = i + (braced ? 2 : 1);
            const std::size_t nameStart = end;
            while (end < path.size() && isNameChar(path[end])) ++end;
            if (end > nameStart && (!braced || (end < path.size() && path[end] == '}'))) {
                out += environmentValue(std::string(path.substr(nameStart, end - nameStart)));
                i = end + (braced ? 1 : 0);
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// A list being filled, with the row kind and flags of its items.
struct PickItems::Target {
    rankedPairListT& list;
    std::uint32_t flags;
    bool add(const pairT& pair, std::uint8_t kind, const glossaryT* glossary) {
        // Returns false once the list is full, including right after the item that fills it, so
        // callers stop at that point.
        if (list.full()) return false;
        list.insert(listEntryT::make(&pair, kind, 0, flags, glossary));
        return !list.full();
    }
    // A built item, its extra text (a full path) as the row's data.
    bool add(const Item& item, std::uint8_t kind) {
        if (list.full()) return false;
        // An empty extra is passed as null rather than an empty string.
        list.insert(listEntryT::make(&item.pair, kind, 0, flags, nullptr, item.extra.empty() ? nullptr : item.extra.c_str()));
        return !list.full();
    }
};

PickItems::PickItems(ResolutionSources& glossaries, PickSources& sources, const glossaryT& snippetLoops)
    : glossaries_(glossaries), sources_(sources), snippetLoops_(snippetLoops) {
    pickLoop_.setType(glossaryTypeT::PICK_GLOSSARY_TYPE);
}

const PickItems::Item& PickItems::makeItem(std::string longForm, std::string display, std::string extra) {
    auto item = std::make_unique<Item>();
    item->longForm = std::move(longForm);
    item->display = std::move(display);
    item->extra = std::move(extra);
    // The pair points into the item's own strings, which stay put because the item lives on the
    // heap. The short form is left as default.
    item->pair = pairT(item->shortForm.c_str(), item->longForm.c_str(),
                       item->display.empty() ? nullptr : item->display.c_str(), 0);
    generations_.back().push_back(std::move(item));
    return *generations_.back().back();
}

void PickItems::build(const adviceInfoT& advice, rankedPairListT& wordList, rankedPairListT& phraseList) {
    // The items of older lists are shown nowhere any more.
    generations_.emplace_back();
    while (generations_.size() > kGenerationsKept) generations_.pop_front();
    // Items chosen from the list continue the stopped expansion and take the case of what was typed.
    const std::uint32_t flags = advice.flags & (rowflag::ResumeAfter | rowflag::Capitalize | rowflag::AllCapitals);
    Target words{wordList, flags};
    Target phrases{phraseList, flags};
    const std::string_view argument = advice.pickArgument;
    switch (advice.pickSubKind) {
        case subkind::Pick: addPick(trimmed(argument), phrases); break;
        case subkind::PickLoop: addPickLoop(trimmed(argument), phrases); break;
        case subkind::PickSnippetLoop: addSnippetLoop(trimmed(argument), phrases); break;
        // QuickPick is not trimmed; its lines are split and handled in addQuickPick.
        case subkind::QuickPick: addQuickPick(argument, phrases); break;
        case subkind::PickExpansion: {
            // The filename="..." argument, or a bare file name as written by hand.
            const keyArgsT args = keyArgsT::parse(argument);
            if (const std::string* file = args.find("filename"); file != nullptr)
                addPickExpansion(trimmed(*file), words, phrases);
            else
                addPickExpansion(trimmed(argument), words, phrases);
            break;
        }
        case subkind::PickFile: addFiles(keyArgsT::parse(argument), false, phrases); break;
        case subkind::PickFolder: addFiles(keyArgsT::parse(argument), true, phrases); break;
        case subkind::PickActiveGlossary: addActiveGlossaries(keyArgsT::parse(argument), phrases); break;
        case subkind::PickWindow: addWindows(phrases); break;
        // Unknown subkinds leave both lists empty.
        default: break;
    }
}

void PickItems::addPick(std::string_view name, Target& target) {
    const glossaryT* picks = glossaries_.picks();
    const pairT* first = findByShortForm(picks, name);
    if (first == nullptr) {
        sources_.reportFailure("Cannot find pick name: " + std::string(name));
        return;
    }
    int index = 0;
    picks->pairs.findShort(name, anyIncludeIndex, index);
    // Walks the consecutive entries that share the name, starting where findShort placed index.
    for (; index < picks->pairs.count() && picks->pairs.at(index)->shortView() == name; ++index)
        if (!target.add(*picks->pairs.at(index), rowkind::PickEntry, picks)) return;
}

void PickItems::addPickLoop(std::string_view name, Target& target) {
    const glossaryT* picks = glossaries_.picks();
    if (findByShortForm(picks, name) == nullptr) {
        sources_.reportFailure("Cannot find pick name: " + std::string(name));
        return;
    }
    // Deleted entries keep their text until the glossary is cleared: rows that still show them stay valid.
    int index = 0;
    // Old loop entries for this name are removed before the fresh copies are made.
    while (pickLoop_.pairs.findShort(name, anyIncludeIndex, index)) {
        const pairT* old = pickLoop_.pairs.at(index);
        if (!pickLoop_.pairs.deletePair(old->shortView(), old->longView(), old->displayView(), old->includeIndex()))
            break;
    }
    picks->pairs.findShort(name, anyIncludeIndex, index);
    for (; index < picks->pairs.count() && picks->pairs.at(index)->shortView() == name; ++index) {
        const pairT* item = picks->pairs.at(index);
        // Each copy runs the pick's long form and then PickLoop for the same name, so choosing it
        // offers the list again.
        pickLoop_.pairs.appendPair(name, std::string(item->longView()) + writeCommand("PickLoop", name),
                                   item->displayText() != nullptr ? item->displayText() : "", 0);
    }
    int first = 0;
    pickLoop_.pairs.findShort(name, anyIncludeIndex, first);
    // Rows come from the fresh copies and carry no glossary.
    for (int i = first; i < pickLoop_.pairs.count() && pickLoop_.pairs.at(i)->shortView() == name; ++i)
        if (!target.add(*pickLoop_.pairs.at(i), rowkind::DynamicPickItem, nullptr)) return;
}

void PickItems::addSnippetLoop(std::string_view name, Target& target) {
    int index = 0;
    // Entries exist only after a SnippetLoop for the name ran in this process; otherwise a failure
    // is reported.
    if (!snippetLoops_.pairs.findShort(name, anyIncludeIndex, index)) {
        sources_.reportFailure("Cannot find pick name: " + std::string(name));
        return;
    }
    for (; index < snippetLoops_.pairs.count() && snippetLoops_.pairs.at(index)->shortView() == name; ++index)
        if (!target.add(*snippetLoops_.pairs.at(index), rowkind::DynamicPickItem, nullptr)) return;
}

void PickItems::addQuickPick(std::string_view lines, Target& target) {
    std::size_t start = 0;
    // Splits on line feeds and drops a trailing carriage return. Blank lines are skipped, but
    // other lines keep their spaces: "a\r\n\n b" gives "a" and " b".
    while (start < lines.size()) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string_view::npos) end = lines.size();
        std::string_view line = lines.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        if (trimmed(line).empty()) continue;
        if (!target.add(makeItem(std::string(line), {}), rowkind::QuickPickItem)) return;
    }
}

void PickItems::addPickExpansion(std::string_view fileName, Target& words, Target& phrases) {
    std::string error;
    const glossaryT* glossary = sources_.pickListGlossary(fileName, error);
    if (glossary == nullptr) {
        sources_.reportFailure(error);
        return;
    }
    // Entries sorting before "--" go to the word table, the others to the phrase table.
    const pairT divider("--", "", nullptr, anyIncludeIndex);
    // Without a comparison, the split is 0 and every entry goes to the phrase table.
    const int split = glossary->pairs.comparison() != nullptr ? glossary->pairs.lowerBound(divider) : 0;
    for (int i = 0; i < glossary->pairs.count(); ++i) {
        const pairT& entry = *glossary->pairs.at(i);
        const int from = entry.includeIndex();
        // Entries that come from shield or prime includes are left out; an include index outside
        // the hierarchy keeps the entry.
        if (from >= 0 && from < glossary->hierarchy.count()) {
            const includeInfoT& info = glossary->hierarchy.item(from);
            if (info.isShield || info.isPrime) continue;
        }
        (i < split ? words : phrases).add(entry, rowkind::PickEntry, glossary);
    }
}

void PickItems::addFiles(const keyArgsT& args, bool folders, Target& target) {
    const std::string folder = expandEnvironment(args.getText("foldername"));
    std::error_code ec;
    const fs::path path(toUtf8(folder));
    // The error-code overloads report a problem instead of throwing; an empty folder name fails as
    // well.
    if (folder.empty() || !fs::is_directory(path, ec)) {
        sources_.reportFailure("Cannot find folder: " + folder);
        return;
    }
    const std::string variable = args.getText("variableName");
    if (!isNormalShortForm(glossaryTypeT::VARIABLE_GLOSSARY_TYPE, variable)) {
        sources_.reportFailure("Invalid variable name: " + variable);
        return;
    }
    std::vector<fs::path> subfolders, files;
    // Listing stops at the first iteration error, keeping what was read up to then.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        // An entry whose kind cannot be read is treated as a file.
        if (it->is_directory(kindError))
            subfolders.push_back(it->path());
        else if (!folders && matchesMask(it->path().filename().string(), args.getText("filemask")))
            files.push_back(it->path());
    }
    std::sort(subfolders.begin(), subfolders.end());
    // Both lists are sorted by full path.
    std::sort(files.begin(), files.end());

    // Copies all arguments with only foldername replaced, so a subfolder row reopens the same pick
    // one level down, with the same mask and variable.
    auto below = [&args](const char* command, const fs::path& subfolder) {
        keyArgsT next = args;
        next.setText("foldername", fromUtf8(subfolder.string()));
        return writeCommand(command, next.writeCompact());
    };
    if (folders) {
        std::string self = fromUtf8(path.string());
        while (self.size() > 1 && self.back() == '/') self.pop_back();
        // For folder picks, the first row selects the folder itself; its subfolders follow.
        if (!target.add(makeItem(setVariableItem(args, self), self, self), rowkind::DynamicPickItem)) return;
        for (const fs::path& sub : subfolders) {
            const Item& item = makeItem(below("PickFolder", sub), fromUtf8(sub.filename().string()),
                                         fromUtf8(sub.string()));
            if (!target.add(item, rowkind::DynamicPickItem)) return;
        }
        return;
    }
    // Subfolders are listed unless showSubfolders is false.
    if (args.getBool("showSubfolders", true)) {
        for (const fs::path& sub : subfolders) {
            const Item& item = makeItem(below("PickFile", sub), fromUtf8(sub.filename().string()),
                                         fromUtf8(sub.string()));
            if (!target.add(item, rowkind::DynamicPickItem)) return;
        }
    }
    const bool extensions = args.getBool("showFileExtensions", true);
    for (const fs::path& file : files) {
        const std::string full = fromUtf8(file.string());
        // Without extensions, only the last extension is dropped from the shown name.
        const std::string shown = extensions ? fromUtf8(file.filename().string()) : stem(file);
        if (!target.add(makeItem(setVariableItem(args, full), shown, full), rowkind::DynamicPickItem)) return;
    }
}

void PickItems::addActiveGlossaries(const keyArgsT& args, Target& target) {
    const std::string variable = args.getText("variableName");
    if (!isNormalShortForm(glossaryTypeT::VARIABLE_GLOSSARY_TYPE, variable)) {
        sources_.reportFailure("Invalid variable name: " + variable);
        return;
    }
    std::vector<std::string> files;
    // Special glossaries come first, each group sorted on its own. Duplicates are not removed.
    if (args.getBool("showSpecialGlossaries", true)) {
        files = sources_.specialGlossaryFiles();
        std::sort(files.begin(), files.end());
    }
    std::vector<std::string> active = sources_.activeGlossaryFiles();
    std::sort(active.begin(), active.end());
    files.insert(files.end(), active.begin(), active.end());
    for (const std::string& file : files) {
        // The row shows the file's stem and keeps the full name as its data.
        const Item& item = makeItem(setVariableItem(args, file), stem(fs::path(toUtf8(file))), file);
        if (!target.add(item, rowkind::DynamicPickItem)) return;
    }
}

void PickItems::addWindows(Target& target) {
    for (const pickWindowT& window : sources_.windows()) {
        keyArgsT args;
        args.setInt("handle", static_cast<long long>(window.handle));
        args.setText("title", window.title);
        // Choosing the row activates the window by handle and title; the executable is kept as the
        // row's data.
        const Item& item = makeItem(writeCommand("ActivateWindow", args.writeCompact()), window.title, window.executable);
        if (!target.add(item, rowkind::WindowPickItem)) return;
    }
}

}  // namespace tes::engine
