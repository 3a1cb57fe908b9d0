/*
 * Edits a rich document line by line: removing blank, empty or duplicate lines, and sorting. Each
 * edit splits the text into lines and picks line indexes in output order. arrangeLines then
 * rebuilds the document by copying those ranges of the source, and the line ends between them,
 * through documentBuilderT. Sorting compares collation keys built under the locale named through
 * setSortLocale, with "C" as the fallback.
 */
#include "production/LineOperations.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <unordered_set>
#include <vector>

#include "production/DocumentBuilder.h"
#include "production/TextClasses.h"
#include "richtext/CaseMap.h"

namespace tes {
namespace {

using LineList = std::vector<TextRange>;

bool endsWithLineEnd(const std::u16string& text) { return !text.empty() && text::isLineEnd(text.back()); }

// The lines of picked (indexes into lines, in output order), each followed by a line end but the last.
// byPosition: the k-th line end is the one that followed the k-th line of the source (the order of
// line ends is kept while the lines move); otherwise each kept line brings the end that followed it.
RichDocument arrangeLines(const RichDocument& document, const LineList& lines, const std::vector<std::size_t>& picked,
                          bool byPosition) {
    documentBuilderT out(document);
    for (std::size_t k = 0; k < picked.size(); ++k) {
        out.copy(lines[picked[k]]);
        if (k + 1 < picked.size()) {
            const std::size_t end = lines[byPosition ? k : picked[k]].end;
            out.copy({end, end + 1});
        }
    }
    // The last picked line gets no end of its own, so a final line end of the document is copied
    // back to end the result the same way; nothing is copied when nothing is picked.
    if (!picked.empty() && endsWithLineEnd(document.text()))
        out.copy({document.length() - 1, document.length()});
    return out.take();
}

RichDocument keepLines(const RichDocument& document, const std::function<bool(std::u16string_view)>& keep) {
    const LineList lines = text::findLines(document.text());
    std::vector<std::size_t> picked;
    const std::u16string_view all(document.text());
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (keep(all.substr(lines[i].start, lines[i].length()))) picked.push_back(i);
    // When every line stays, the input is returned unchanged and no rebuild happens.
    if (picked.size() == lines.size()) return document;
    return arrangeLines(document, lines, picked, false);
}

bool isBlank(std::u16string_view line) {
    std::size_t length = 0;
    // charAt sets length, which steps the loop over whole characters; an empty line counts as
    // blank.
    for (std::size_t pos = 0; pos < line.size(); pos += length)
        if (!text::isWhiteSpace(text::charAt(line, pos, length))) return false;
    return true;
}

// Keeps the first line of each key.
std::vector<std::size_t> firstOfEachKey(const std::vector<std::u16string>& keys) {
    // The views point into keys, which must stay unchanged while seen is in use.
    std::unordered_set<std::u16string_view> seen;
    std::vector<std::size_t> picked;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (seen.insert(keys[i]).second) picked.push_back(i);
    return picked;
}

std::vector<std::u16string> lineKeys(const RichDocument& document, const LineList& lines, bool caseSensitive) {
    std::vector<std::u16string> keys;
    keys.reserve(lines.size());
    for (const TextRange& line : lines) {
        std::u16string key = document.text(line);
        // Case-insensitive keys are lowered with lowerText16, so lines that differ only in case
        // count as duplicates and the first one is kept.
        keys.push_back(caseSensitive ? std::move(key) : lowerText16(key));
    }
    return keys;
}

struct LocaleDeleter {
    void operator()(locale_t locale) const { freelocale(locale); }
};
using LocalePtr = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter>;

std::string& sortLocaleName() {
    // One name serves every sort in the process; setSortLocale replaces it for later sorts.
    static std::string name;
    return name;
}

LocalePtr openCollation() {
    // A name that newlocale rejects falls back to the "C" collation; if that also fails, the
    // pointer is null.
    if (locale_t locale = newlocale(LC_COLLATE_MASK, sortLocaleName().c_str(), nullptr)) return LocalePtr(locale);
    return LocalePtr(newlocale(LC_COLLATE_MASK, "C", nullptr));
}

// The collation key of a line: compared with wcscmp, it orders as wcscoll does.
std::wstring collationKey(std::u16string_view line, locale_t locale) {
    std::wstring wide;
    wide.reserve(line.size());
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < line.size(); pos += length) {
        const char32_t c = text::charAt(line, pos, length);
        // A zero would end the string early; the key of such a line is taken up to it.
        if (c == 0) break;
        wide.push_back(static_cast<wchar_t>(c));
    }
    // Without a locale the raw code points serve as the key.
    if (locale == nullptr) return wide;
    // wcsxfrm_l returns the needed length without the terminator; a first buffer of four times the
    // length plus 16 is tried, and when too small it is resized to needed + 1 and the transform
    // runs again.
    std::wstring key(wide.size() * 4 + 16, L'\0');
    std::size_t needed = wcsxfrm_l(key.data(), wide.c_str(), key.size(), locale);
    if (needed >= key.size()) {
        key.assign(needed + 1, L'\0');
        needed = wcsxfrm_l(key.data(), wide.c_str(), key.size(), locale);
    }
    // Trims the buffer to the transformed length.
    key.resize(std::min(needed, key.size()));
    return key;
}

}  // namespace

RichDocument removeBlankLines(const RichDocument& document) {
    return keepLines(document, [](std::u16string_view line) { return !isBlank(line); });
}

RichDocument removeEmptyLines(const RichDocument& document) {
    return keepLines(document, [](std::u16string_view line) { return !line.empty(); });
}

RichDocument removeDuplicateLines(const RichDocument& document) {
    const LineList lines = text::findLines(document.text());
    // Case is always ignored when finding duplicates.
    const std::vector<std::size_t> picked = firstOfEachKey(lineKeys(document, lines, false));
    if (picked.size() == lines.size()) return document;
    return arrangeLines(document, lines, picked, false);
}

RichDocument sortLines(const RichDocument& document, const sortOptionsT& options) {
    const LineList lines = text::findLines(document.text());
    const std::vector<std::u16string> keys = lineKeys(document, lines, options.caseSensitive);
    std::vector<std::size_t> picked;
    if (options.removeDuplicates) {
        picked = firstOfEachKey(keys);
    } else {
        picked.resize(lines.size());
        std::iota(picked.begin(), picked.end(), std::size_t{0});
    }

    const LocalePtr locale = openCollation();
    std::vector<std::wstring> collation(lines.size());
    // Collation keys come from the case-folded keys unless caseSensitive is set, and are built
    // only for picked lines.
    for (std::size_t i : picked) collation[i] = collationKey(keys[i], locale.get());
    // stable_sort keeps lines with equal keys in source order in both directions, because
    // descending swaps the arguments rather than negating the test.
    std::stable_sort(picked.begin(), picked.end(), [&](std::size_t a, std::size_t b) {
        return options.ascending ? collation[a] < collation[b] : collation[b] < collation[a];
    });
    // Sorting moves lines but keeps each line end in its position.
    return arrangeLines(document, lines, picked, true);
}

void setSortLocale(std::string_view name) { sortLocaleName() = std::string(name); }

}  // namespace tes
