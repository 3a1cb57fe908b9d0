#pragma once
// The settings of the current client: the per-application configuration of the client window and
// the focus window, read from "UserPref.ini" and "TechPref.ini" whenever either window changes, with
// one setter per key that writes the key into its file and section at once.
//
// The rest of the program asks currentClientConfig() (the keyboard hook whether to work and link,
// the producer how to deliver text, the station where to stand). The client tracking takes the
// windows (readClientConfiguration, readFocusConfiguration) and mirrors the values into the shared
// client context.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/clientcfg/ClientIdentity.h"
#include "host/clientcfg/ClientKeys.h"
#include "settings/TesOptions.h"

namespace tes {

struct clientConfigFilesT {
    std::string userPreferences;       // "UserPref.ini"
    std::string technicalPreferences;  // "TechPref.ini"
    std::string userFolder;            // paths inside it are stored relative to it
    bool operator==(const clientConfigFilesT&) const = default;
};

// The files of the active configuration.
clientConfigFilesT clientConfigFilesFromActiveConfig();

class clientConfigT {
public:
    // [Default Client Config] as the program holds it now; asked at each reading.
    using defaultsProviderT = std::function<clientConfigValuesT()>;
    // Told after a setter changed a key that those who follow the client show.
    using changeListenerT = std::function<void(clientPartT)>;

    // Not set up: every key reads its default and nothing is written.
    clientConfigT();
    // Without a provider the defaults are options().defaultClientConfig.
    explicit clientConfigT(clientConfigFilesT files, defaultsProviderT defaults = {});

    void setUp(clientConfigFilesT files, defaultsProviderT defaults = {});
    const clientConfigFilesT& files() const { return files_; }
    void setChangeListener(changeListenerT listener) { listener_ = std::move(listener); }

    // --- taking windows

    // The client window changed: reads the client keys for it in table order (the docking default
    // follows the alignment just read).
    void readClientConfiguration(const windowIdentityT& client, const dockingDefaultT& docking);
    // The focus window changed: reads the focus keys for it and the current client (some focus keys
    // are filed per client and focus program, so the client is taken first).
    void readFocusConfiguration(const windowIdentityT& focus);
    // The windows are gone: their identities are cleared and the keys read their defaults
    // ("UseTessary" and "EnableDocking" read false: there is nothing to work with).
    void clearClient();
    void clearFocus();

    bool hasClient() const { return client_.window != platform::kNoWindow; }
    bool hasFocus() const { return focus_.window != platform::kNoWindow; }
    const windowIdentityT& client() const { return client_; }
    const windowIdentityT& focus() const { return focus_; }
    const dockingDefaultT& docking() const { return docking_; }
    // The section a scheme names for the current windows; nullopt when it cannot be named.
    std::optional<std::string> section(sectionSchemeT scheme) const;
    std::optional<std::string> section(clientKeyIdT key) const { return section(clientKeyDef(key).scheme); }

    // --- values (Boolean and tri-state keys hold 0 or 1)

    int value(clientKeyIdT key) const { return values_[keyIndex(key)]; }
    bool flag(clientKeyIdT key) const { return value(key) != 0; }

    bool useTessary() const { return flag(clientKeyIdT::UseTessary); }
    bool positionTessaryManually() const { return flag(clientKeyIdT::PositionTessaryManually); }
    int stationAlignment() const { return value(clientKeyIdT::StationAlignment); }
    bool enableDocking() const { return flag(clientKeyIdT::EnableDocking); }
    int stationTableOrder() const { return value(clientKeyIdT::StationTableOrder); }
    bool wordTableVisibility() const { return flag(clientKeyIdT::WordTableVisibility); }
    bool phraseTableVisibility() const { return flag(clientKeyIdT::PhraseTableVisibility); }
    bool glossaryTableVisibility() const { return flag(clientKeyIdT::GlossaryTableVisibility); }
    int nbWordTableLines() const { return value(clientKeyIdT::NbWordTableLines); }
    int nbPhraseTableLines() const { return value(clientKeyIdT::NbPhraseTableLines); }
    int nbGlossaryTableLines() const { return value(clientKeyIdT::NbGlossaryTableLines); }
    int nbStationLines() const { return value(clientKeyIdT::NbStationLines); }
    int tessaryX() const { return value(clientKeyIdT::TessaryX); }
    int tessaryY() const { return value(clientKeyIdT::TessaryY); }
    int tessaryW() const { return value(clientKeyIdT::TessaryW); }
    int tessaryWantedW() const { return value(clientKeyIdT::TessaryWantedW); }
    int tabCommandId() const { return value(clientKeyIdT::TabCommandId); }
    int returnCommandId() const { return value(clientKeyIdT::ReturnCommandId); }
    int copyCommandId() const { return value(clientKeyIdT::CopyCommandId); }
    int pasteCommandId() const { return value(clientKeyIdT::PasteCommandId); }
    int selectAllCommandId() const { return value(clientKeyIdT::SelectAllCommandId); }
    int leftCommandId() const { return value(clientKeyIdT::LeftCommandId); }
    int selectAllMethod() const { return value(clientKeyIdT::SelectAllMethod); }
    int copySelectionMethod() const { return value(clientKeyIdT::CopySelectionMethod); }
    int leftArrowMethod() const { return value(clientKeyIdT::LeftArrowMethod); }

    // The current glossary of the focus application (full path; empty: none).
    const std::string& glossary() const { return glossary_; }
    bool activateLinking() const { return flag(clientKeyIdT::ActivateLinking); }
    bool enableSpacing() const { return flag(clientKeyIdT::EnableSpacing); }
    bool enableCaps() const { return flag(clientKeyIdT::EnableCaps); }
    int copyPasteLevel() const { return value(clientKeyIdT::CopyPasteLevel); }
    bool smartPaste() const { return flag(clientKeyIdT::SmartPaste); }
    int sendOneByOneMethod() const { return value(clientKeyIdT::SendOneByOneMethod); }
    int postBackspaceMethod() const { return value(clientKeyIdT::PostBackspaceMethod); }
    int postTabMethod() const { return value(clientKeyIdT::PostTabMethod); }
    int postReturnMethod() const { return value(clientKeyIdT::PostReturnMethod); }
    int postOtherCharacterMethod() const { return value(clientKeyIdT::PostOtherCharacterMethod); }
    int pasteMethod() const { return value(clientKeyIdT::PasteMethod); }
    int throttle() const { return value(clientKeyIdT::Throttle); }
    bool attachInput() const { return flag(clientKeyIdT::AttachInput); }
    bool bypassOtherHooks() const { return flag(clientKeyIdT::BypassOtherHooks); }

    // The client's station values in the shape of [Default Client Config]: what becomes the values
    // in force when the client is linked.
    clientConfigValuesT stationValues() const;

    // --- setters: each writes its key into its file and the current windows' section at once and
    // keeps the value for the current client. A client key needs a client, a focus key a client and
    // a focus. Refused (false, nothing changes) without them, for a section that cannot be named, for
    // a key of another type, or for an integer outside the key's range. When the file cannot be
    // saved the user has been told, the value is kept for this run, and false is returned.

    bool setFlag(clientKeyIdT key, bool value);     // Boolean and tri-state keys
    bool setInteger(clientKeyIdT key, int value);   // integer keys
    // The user made another glossary current: remembered as "Glossary" of the focus application.
    // A path longer than maxGlossaryPathLength bytes is refused.
    bool setGlossary(std::string_view path);

    // The index in the active glossary list of the focus application's glossary, when it is there
    // (paths compared by their canonical form).
    std::optional<std::size_t> focusGlossaryIndex(const std::vector<std::string>& activeGlossaries) const;

    // At each engine start: the program's own executable gets "UseTessary" = N unless its section
    // says otherwise. False only when that write failed.
    bool disableOwnExecutable(std::string_view ownExecutableName);

private:
    const std::string& fileOf(const clientKeyDefT& key) const;
    clientConfigValuesT defaults() const;
    void readPart(clientPartT part);
    bool writable(const clientKeyDefT& key) const;
    void changed(const clientKeyDefT& key);

    clientConfigFilesT files_;
    defaultsProviderT defaults_;
    changeListenerT listener_;
    windowIdentityT client_;
    windowIdentityT focus_;
    dockingDefaultT docking_;
    std::array<int, clientKeyCount> values_{};
    std::string glossary_;
};

// The program's one client configuration (set up at engine start with the active files).
clientConfigT& currentClientConfig();
void resetClientConfigForTests();

}  // namespace tes
