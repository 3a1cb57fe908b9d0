#pragma once
// What resolving long forms and building pick lists read and change outside themselves: the special
// glossaries of snippets, variables and picks, setting a variable, the pick-list glossaries opened
// by file name, the active glossary list and the desktop's windows. The host plugs in the glossary
// pool's; tests plug in glossaries held in memory.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tes {
class glossaryT;
}

namespace tes::engine {

class ResolutionSources {
public:
    virtual ~ResolutionSources() = default;

    // "#Snippets", "#Variables", "#Picks"; null when the file does not exist.
    virtual const glossaryT* snippets() const = 0;
    virtual const glossaryT* variables() const = 0;
    virtual const glossaryT* picks() const = 0;

    // Sets the variable (replacing an entry of that name) in the glossary file, or in the special
    // variable glossary when the file is empty, and saves it. The error message on failure.
    virtual std::optional<std::string> setVariable(std::string_view glossaryFile, std::string_view name,
                                                   std::string_view value) = 0;
};

// A top-level window a PickWindow list offers.
struct pickWindowT {
    std::uintptr_t handle = 0;
    std::string title;       // program text
    std::string executable;  // the path of its program
};

class PickSources {
public:
    virtual ~PickSources() = default;
    // A pick-list glossary by file name (resolved against the user folder), opened once and kept
    // open; null with the error message when it cannot be opened.
    virtual const glossaryT* pickListGlossary(std::string_view fileName, std::string& error) = 0;
    // The glossary files of the active list, and those of the special glossaries that exist.
    virtual std::vector<std::string> activeGlossaryFiles() const = 0;
    virtual std::vector<std::string> specialGlossaryFiles() const = 0;
    // The visible top-level windows with a title, the shell's own windows left out.
    virtual std::vector<pickWindowT> windows() const { return {}; }
    // A pick builder's failure ("Cannot find folder: %s"), shown in the "Expansion Aborted" box.
    virtual void reportFailure(const std::string& message) = 0;
};

}  // namespace tes::engine
