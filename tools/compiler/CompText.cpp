/*
 * Turns a document file into program text. documentText picks an external extractor by extension,
 * the RTF or HTML readers, or else decodeText, which decides by byte-order mark and UTF-8
 * validity. extractionCacheT keeps each file's text keyed by path and checks it against size and
 * modification time. extractTexts reads a list of files across threads through that cache, writing
 * each text at its file's index.
 */
#include "tools/compiler/CompText.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "base/Text.h"
#include "glossary/FileIO.h"
#include "richtext/HtmlText.h"
#include "richtext/Rtf.h"
#include "tools/compiler/Extractor.h"

namespace tes::compiler {

namespace {

// True only for bytes that are well-formed by UTF-8 lead and continuation bits and hold at least
// one multi-byte sequence; pure ASCII gives false and is then copied unchanged.
bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    bool beyondAscii = false;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is
        // 4, and anything else is invalid.
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) >> 6) != 2) return false;
        beyondAscii = beyondAscii || length > 1;
        i += length;
    }
    return beyondAscii;
}

std::string fromUtf16Bytes(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Pairs the bytes into 16-bit units in the given order; an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
    }
    return fromUtf16(units);
}

}  // namespace

std::string decodeText(std::string_view bytes) {
    // A byte-order mark decides first and is removed; FF FE, for example, selects little-endian
    // UTF-16.
    if (bytes.starts_with("\xEF\xBB\xBF")) return fromUtf8(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return fromUtf16Bytes(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return fromUtf16Bytes(bytes.substr(2), true);
    if (isValidUtf8(bytes)) return fromUtf8(bytes);
    return std::string(bytes);
}

std::string documentText(const std::string& fileName) {
    if (const auto command = extractorCommand(fileName)) {
        const extractionT extracted = runExtractor(*command);
        // A failed extraction gives empty text, like an unreadable file.
        return extracted.ok ? decodeText(extracted.output) : std::string();
    }
    const fileReadT file = readWholeFile(fileName);
    if (file.status != readStatusT::Ok) return {};
    const std::string extension = lowerExtension(fileName);
    if (extension == "rtf") return fromUtf16(rtfToPlainText(file.bytes));
    if (extension == "html" || extension == "htm") return fromUtf16(htmlToPlainText(file.bytes));
    return decodeText(file.bytes);
}

std::string extractionCacheT::text(const std::string& fileName) {
    std::error_code error;
    const std::filesystem::path path(toUtf8(fileName));
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A file that cannot be stat'ed is still read, but its text is not cached.
    const auto modified = error ? 0 : std::filesystem::last_write_time(path, error).time_since_epoch().count();
    if (!error) {
        std::lock_guard lock(mutex_);
        if (const auto found = entries_.find(fileName);
            found != entries_.end() && found->second.size == size && found->second.modified == modified)
            return found->second.text;
    }
    // The lock is not held while the document is read, so two threads may read one file at once;
    // the last to finish stores its text.
    std::string text = documentText(fileName);
    if (!error) {
        std::lock_guard lock(mutex_);
        entries_[fileName] = {size, modified, text};
    }
    return text;
}

std::vector<std::string> extractTexts(const std::vector<std::string>& files, extractionCacheT& cache,
                                      const std::atomic<bool>* cancel,
                                      const std::function<void(std::size_t, bool)>& progress) {
    std::vector<std::string> texts(files.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // Each thread takes the next unread index from the shared counter until the files run out.
        for (std::size_t i = next++; i < files.size(); i = next++) {
            if (cancel != nullptr && cancel->load()) return;
            if (progress) progress(i, false);
            texts[i] = cache.text(files[i]);
            if (progress) progress(i, true);
        }
    };
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::jthread> helpers;
    // The calling thread works too, so min(cores, files) threads read in all; an empty list starts
    // no helpers.
    for (std::size_t k = 1; k < std::min(cores, files.size()); ++k) helpers.emplace_back(work);
    work();
    helpers.clear();  // joined before the texts are handed on
    return texts;
}

}  // namespace tes::compiler
