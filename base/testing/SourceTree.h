#pragma once
// The source tree a test or benchmark program was built from: the first folder above the program
// that holds the shipped data and the X test wrapper (builds live inside the tree,
// build/<config>/bin). A path compiled into the program would tie the compiler cache to one clone.
#include <cstdlib>
#include <filesystem>

namespace tes::testing {

inline std::filesystem::path sourceTree() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::path dir = fs::canonical("/proc/self/exe", ec).parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / "data" / "Glossary", ec) && fs::exists(dir / "platform" / "x11" / "tests", ec)) return dir;
        if (dir == dir.root_path()) break;
    }
    return fs::current_path(ec);
}

}  // namespace tes::testing
