/*
 * The folder is made with mkdtemp under the system temp directory, and its canonical path is kept,
 * so paths built from it have no symlinks or dot segments. Copying is disabled, so only one object
 * removes the folder.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards, with small file helpers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/FileList.h"

namespace tes::testing {

namespace fs = std::filesystem;

class tempFolderT {
public:
    tempFolderT() {
        std::string pattern = (fs::temp_directory_path() / "tes_config_XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place in pattern's buffer, so pattern then names the
        // created folder. A null result throws instead of leaving the object without a path.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = fs::canonical(pattern);
        clearPathCache();
    }
    tempFolderT(const tempFolderT&) = delete;
    tempFolderT& operator=(const tempFolderT&) = delete;
    ~tempFolderT() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
        clearPathCache();
    }

    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
    // Missing parent folders are created first. trunc replaces any earlier content, and binary
    // mode keeps \r\n bytes as given.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes. A file that cannot be opened gives an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace tes::testing
