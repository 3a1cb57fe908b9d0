#pragma once
// A client configuration over fresh preference files in a temporary user folder, with a client
// window ("Writer.exe", class "Doc[1]") and a focus window ("Helper.exe", class "Field") whose six
// sections all differ, and [Default Client Config] values that differ from the factory ones.
#include <gtest/gtest.h>

#include <string>

#include "host/clientcfg/ClientConfig.h"
#include "settings/tests/TempFolder.h"

namespace tes::testing {

inline windowIdentityT makeIdentity(platform::WindowId window, std::string executable, std::string className) {
    windowIdentityT identity;
    identity.window = window;
    identity.process = window + 100;
    identity.thread = window + 200;
    identity.executablePath = "/opt/apps/" + executable;
    identity.executableName = std::move(executable);
    identity.className = std::move(className);
    return identity;
}

inline clientConfigValuesT distinctDefaults() {
    clientConfigValuesT d;
    d.useTessary = false;
    d.stationAlignment = 7;  // left middle: vertical
    d.nbStationLines = 3;
    d.stationTableOrder = 4;
    d.wordTableVisible = false;
    d.phraseTableVisible = true;
    d.glossaryTableVisible = false;
    d.nbWordTableLines = 9;
    d.nbPhraseTableLines = 10;
    d.nbGlossaryTableLines = 11;
    return d;
}

// Vertical alignments dock by default, horizontal ones do not.
inline constexpr dockingDefaultT tallNarrowWindow{false, false, true};

class clientConfigFixture : public ::testing::Test {
protected:
    clientConfigFixture()
        : userPref(folder / "Settings/UserPref.ini"),
          techPref(folder / "TechPref.ini"),
          client(makeIdentity(11, "Writer.exe", "Doc[1]")),
          focus(makeIdentity(12, "Helper.exe", "Field")),
          config(clientConfigFilesT{userPref, techPref, folder.str()}, [this] { return defaults; }) {
        writeBytes(userPref, "");
        writeBytes(techPref, "");
    }

    void take() {
        config.readClientConfiguration(client, tallNarrowWindow);
        config.readFocusConfiguration(focus);
    }
    const std::string& file(prefFileT which) const { return which == prefFileT::UserPref ? userPref : techPref; }

    tempFolderT folder;
    std::string userPref;
    std::string techPref;
    windowIdentityT client;
    windowIdentityT focus;
    clientConfigValuesT defaults = distinctDefaults();
    clientConfigT config;
};

}  // namespace tes::testing
