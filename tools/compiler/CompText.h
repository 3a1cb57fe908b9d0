#pragma once
// The text of a document for the compiler, as program text (Windows-1252 with references).
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tes::compiler {

// Plain text as its bytes say: UTF-8 (with or without its mark) or UTF-16 after its byte-order mark,
// every character kept (those beyond Windows-1252 as references); anything else read as Windows-1252.
std::string decodeText(std::string_view bytes);

// The text of a file by its extension: PDF, DOCX, ODT, DOC and XLS through their extractors, RTF and
// HTML through their readers, every other file as plain text. Empty when the file cannot be read.
std::string documentText(const std::string& fileName);

// The texts of documents read before, kept while the file is the same: same path, size and
// modification time (a changed file is read again). Safe to use from several threads.
class extractionCacheT {
public:
    std::string text(const std::string& fileName);

private:
    struct entryT {
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
        std::string text;
    };
    std::mutex mutex_;
    std::map<std::string, entryT> entries_;
};

// The texts of the files, read by at most as many threads as the machine has cores (never more
// than files); started and done report each file's index from the thread that read it. Files not
// read because cancel was set give empty texts.
std::vector<std::string> extractTexts(const std::vector<std::string>& files, extractionCacheT& cache,
                                      const std::atomic<bool>* cancel,
                                      const std::function<void(std::size_t index, bool done)>& progress = {});

}  // namespace tes::compiler
