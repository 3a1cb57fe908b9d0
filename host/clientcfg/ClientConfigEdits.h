#pragma once
// What the client configurator changed. Each key the dialog writes has its stored text remembered the
// first time, so that Cancel puts back exactly those keys and nothing else: writes that other parts of
// the program made meanwhile to the same files (a station resize, a glossary switch, another key of
// the same section) stay as they are.
#include <optional>
#include <string>
#include <vector>

#include "host/clientcfg/ClientConfig.h"

namespace tes {

class clientConfigEditsT {
public:
    explicit clientConfigEditsT(clientConfigT& config) : config_(config) {}

    // The setters of clientConfigT, the stored text remembered first.
    bool setFlag(clientKeyIdT key, bool value);
    bool setInteger(clientKeyIdT key, int value);

    bool empty() const { return remembered_.empty(); }
    // Puts back the remembered texts (a key that was not there is removed again), one save per file,
    // and forgets them. False when a file could not be saved (the user has been told).
    bool restore();

private:
    struct storedKeyT {
        std::string file;
        std::string section;
        std::string key;
        std::optional<std::string> text;  // nullopt: the key was not there
    };
    void remember(clientKeyIdT key);

    clientConfigT& config_;
    std::vector<storedKeyT> remembered_;
};

// Copies of "UserPref.ini" and "TechPref.ini" beside them with the extension ".old", made each time
// the configurator opens and left in place (a backup the user can go back to by hand). Failures are
// ignored.
void backUpPreferenceFiles(const clientConfigFilesT& files);

}  // namespace tes
