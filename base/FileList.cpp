#include "base/FileList.h"

#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "base/Text.h"

namespace tes {
namespace {

namespace fs = std::filesystem;

// Paths already resolved, keyed by the absolute spelling they were asked for. Resolving touches the
// file system, and lists look paths up often.
struct PathCache {
    std::mutex mutex;
    std::unordered_map<std::string, std::string> map;
};

PathCache& pathCache() {
    static PathCache cache;
    return cache;
}

// Keeps the cache bounded when a program resolves very many different paths.
constexpr std::size_t maxCachedPaths = 20000;

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The path as the file system spells it: UTF-8, "/" separators, no drive letter, absolute.
std::string absoluteSpelling(std::string_view path) {
    // A drive letter ("C:\\dir" or "C:dir") names no folder here; the rest is kept.
    if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') path.remove_prefix(2);
    std::string p = toUtf8(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    if (!p.empty() && p.front() == '/') return p;
    std::error_code ec;
    fs::path base = fs::current_path(ec);
    if (ec) base = "/";
    return (base / p).string();
}

std::string resolve(const std::string& absolute) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(fs::path(absolute), ec);
    if (ec) canonical = fs::path(absolute).lexically_normal();
    std::string result = canonical.string();
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    if (result.empty()) return std::string(1, '/');
    return fromUtf8(result);
}

}  // namespace

std::string normalizePath(std::string_view path) {
    if (path.empty()) return {};
    std::string key = absoluteSpelling(path);
    PathCache& cache = pathCache();
    {
        std::lock_guard lock(cache.mutex);
        if (const auto it = cache.map.find(key); it != cache.map.end()) return it->second;
    }
    std::string result = resolve(key);
    std::lock_guard lock(cache.mutex);
    if (cache.map.size() >= maxCachedPaths) cache.map.clear();
    cache.map.emplace(std::move(key), result);
    return result;
}

void clearPathCache() {
    PathCache& cache = pathCache();
    std::lock_guard lock(cache.mutex);
    cache.map.clear();
}

}  // namespace tes
