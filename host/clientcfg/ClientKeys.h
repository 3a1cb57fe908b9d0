#pragma once
// The per-application settings: every key of the client and the focus part with the file it lives
// in, the section it is filed under and its default. The table below is the one description of
// them; reading, writing and the tests all go by it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "host/clientcfg/ClientIdentity.h"
#include "settings/TesOptions.h"

namespace tes {

// "UserPref.ini" (settings folder) and "TechPref.ini" (user folder).
enum class prefFileT { UserPref, TechPref };

// The six ways a section is named. A: the client's executable; C: the client's class; F: the focus
// window's executable; D: the focus window's class. Parts are joined by "::".
enum class sectionSchemeT {
    App,                 // A
    AppClass,            // A::C
    Focus,               // F
    FocusClass,          // F::D
    AppFocus,            // A::F
    AppClassFocusClass,  // A::C::F::D
};

// Client keys are read when the client window changes, focus keys when the focus window does.
enum class clientPartT { Client, Focus };

enum class keyTypeT {
    Boolean,   // "Y" / "N"
    Integer,
    TriState,  // "1" yes, "2" no
    Path,      // relative to the user folder when inside it
};

// What a stored integer outside the key's range reads as.
enum class outOfRangeT {
    Accepted,  // no range
    Default,   // the key's default
    Clamped,   // the nearest end of the range
};

// Where a key's default comes from: a fixed value, a value of [Default Client Config] in the main
// settings file, or the docking default of the client window.
struct keyDefaultT {
    int fixed = 0;
    bool clientConfigValuesT::*flag = nullptr;
    int clientConfigValuesT::*number = nullptr;
    bool docking = false;
};
constexpr keyDefaultT fixedDefault(int value) { return keyDefaultT{value, nullptr, nullptr, false}; }
constexpr keyDefaultT fixedDefault(bool value) { return keyDefaultT{value ? 1 : 0, nullptr, nullptr, false}; }
constexpr keyDefaultT defaultClientConfig(bool clientConfigValuesT::*flag) { return keyDefaultT{0, flag, nullptr, false}; }
constexpr keyDefaultT defaultClientConfig(int clientConfigValuesT::*number) { return keyDefaultT{0, nullptr, number, false}; }
constexpr keyDefaultT dockingDefaultValue() { return keyDefaultT{0, nullptr, nullptr, true}; }

enum class clientKeyIdT : std::uint8_t {
    // client keys
    UseTessary,
    PositionTessaryManually,
    StationAlignment,
    EnableDocking,
    StationTableOrder,
    WordTableVisibility,
    PhraseTableVisibility,
    GlossaryTableVisibility,
    NbWordTableLines,
    NbPhraseTableLines,
    NbGlossaryTableLines,
    NbStationLines,
    TessaryX,
    TessaryY,
    TessaryW,
    TessaryWantedW,
    TabCommandId,
    ReturnCommandId,
    CopyCommandId,
    PasteCommandId,
    SelectAllCommandId,
    LeftCommandId,
    SelectAllMethod,
    CopySelectionMethod,
    LeftArrowMethod,
    // focus keys
    Glossary,
    ActivateLinking,
    EnableSpacing,
    EnableCaps,
    CopyPasteLevel,
    SmartPaste,
    SendOneByOneMethod,
    PostBackspaceMethod,
    PostTabMethod,
    PostReturnMethod,
    PostOtherCharacterMethod,
    PasteMethod,
    Throttle,
    AttachInput,
    BypassOtherHooks,
};
inline constexpr std::size_t clientKeyCount = static_cast<std::size_t>(clientKeyIdT::BypassOtherHooks) + 1;
constexpr std::size_t keyIndex(clientKeyIdT id) { return static_cast<std::size_t>(id); }

struct clientKeyDefT {
    clientKeyIdT id;
    std::string_view name;  // the INI key
    clientPartT part;
    prefFileT file;
    sectionSchemeT scheme;
    keyTypeT type;
    keyDefaultT defaultValue;
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
    outOfRangeT outOfRange = outOfRangeT::Accepted;
    // A change made through a setter is announced to those who follow the client (the station,
    // the caption bar); other keys take effect at the next reading.
    bool announced = false;
};

// The longest "Glossary" path the shared client context can carry.
inline constexpr std::size_t maxGlossaryPathLength = 260;

namespace clientkeys {
using enum clientKeyIdT;
constexpr clientPartT ofClient = clientPartT::Client;
constexpr clientPartT ofFocus = clientPartT::Focus;
using enum prefFileT;
using enum sectionSchemeT;
using enum keyTypeT;
using D = clientConfigValuesT;
constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();
constexpr outOfRangeT toDefault = outOfRangeT::Default;
constexpr outOfRangeT clamped = outOfRangeT::Clamped;
constexpr outOfRangeT accepted = outOfRangeT::Accepted;

// Alignments, table orders and line counts are indexes into the station's layouts; an invalid one
// reads as the default. Delivery methods outside their range act as method 1, the default, so they
// read as it. Widths, the clipboard threshold and the throttle (a pause in milliseconds, at most the
// 100 the configurator offers) are brought into range.
inline constexpr std::array<clientKeyDefT, clientKeyCount> table{{
    {UseTessary, "UseTessary", ofClient, UserPref, App, Boolean, defaultClientConfig(&D::useTessary), intMin, intMax, accepted, true},
    {PositionTessaryManually, "PositionTessaryManually", ofClient, UserPref, App, Boolean, fixedDefault(false), intMin, intMax, accepted, false},
    {StationAlignment, "StationAlignment", ofClient, UserPref, App, Integer, defaultClientConfig(&D::stationAlignment), 1, 14, toDefault, true},
    {EnableDocking, "EnableDocking", ofClient, UserPref, AppClass, Boolean, dockingDefaultValue(), intMin, intMax, accepted, true},
    {StationTableOrder, "StationTableOrder", ofClient, UserPref, App, Integer, defaultClientConfig(&D::stationTableOrder), 1, 6, toDefault, false},
    {WordTableVisibility, "WordTableVisibility", ofClient, UserPref, App, TriState, defaultClientConfig(&D::wordTableVisible), intMin, intMax, accepted, false},
    {PhraseTableVisibility, "PhraseTableVisibility", ofClient, UserPref, App, TriState, defaultClientConfig(&D::phraseTableVisible), intMin, intMax, accepted, false},
    {GlossaryTableVisibility, "GlossaryTableVisibility", ofClient, UserPref, App, TriState, defaultClientConfig(&D::glossaryTableVisible), intMin, intMax, accepted, false},
    {NbWordTableLines, "NbWordTableLines", ofClient, UserPref, App, Integer, defaultClientConfig(&D::nbWordTableLines), 0, 20, toDefault, true},
    {NbPhraseTableLines, "NbPhraseTableLines", ofClient, UserPref, App, Integer, defaultClientConfig(&D::nbPhraseTableLines), 0, 20, toDefault, true},
    {NbGlossaryTableLines, "NbGlossaryTableLines", ofClient, UserPref, App, Integer, defaultClientConfig(&D::nbGlossaryTableLines), 0, 20, toDefault, true},
    {NbStationLines, "NbStationLines", ofClient, UserPref, App, Integer, defaultClientConfig(&D::nbStationLines), 0, 20, toDefault, true},
    {TessaryX, "TessaryX", ofClient, UserPref, App, Integer, fixedDefault(0), intMin, intMax, accepted, true},
    {TessaryY, "TessaryY", ofClient, UserPref, App, Integer, fixedDefault(0), intMin, intMax, accepted, true},
    {TessaryW, "TessaryW", ofClient, UserPref, App, Integer, fixedDefault(0), 0, intMax, clamped, true},
    {TessaryWantedW, "TessaryWantedW", ofClient, UserPref, App, Integer, fixedDefault(0), 0, intMax, clamped, true},
    {TabCommandId, "TabCommandId", ofClient, TechPref, AppClass, Integer, fixedDefault(0)},
    {ReturnCommandId, "ReturnCommandId", ofClient, TechPref, AppClass, Integer, fixedDefault(0)},
    {CopyCommandId, "CopyCommandId", ofClient, TechPref, AppClass, Integer, fixedDefault(0)},
    {PasteCommandId, "PasteCommandId", ofClient, TechPref, AppClass, Integer, fixedDefault(0)},
    {SelectAllCommandId, "SelectAllCommandId", ofClient, TechPref, AppClass, Integer, fixedDefault(0)},
    {LeftCommandId, "LeftCommandId", ofClient, TechPref, AppClass, Integer, fixedDefault(0)},
    {SelectAllMethod, "SelectAllMethod", ofClient, TechPref, AppClass, Integer, fixedDefault(1), 1, 2, toDefault},
    {CopySelectionMethod, "CopySelectionMethod", ofClient, TechPref, AppClass, Integer, fixedDefault(1), 1, 4, toDefault},
    {LeftArrowMethod, "LeftArrowMethod", ofClient, TechPref, AppClass, Integer, fixedDefault(1), 1, 3, toDefault},

    {Glossary, "Glossary", ofFocus, UserPref, Focus, Path, fixedDefault(0), intMin, intMax, accepted, true},
    {ActivateLinking, "ActivateLinking", ofFocus, UserPref, Focus, Boolean, fixedDefault(true), intMin, intMax, accepted, true},
    {EnableSpacing, "EnableSpacing", ofFocus, UserPref, AppClassFocusClass, Boolean, fixedDefault(true), intMin, intMax, accepted, true},
    {EnableCaps, "EnableCaps", ofFocus, UserPref, AppClassFocusClass, Boolean, fixedDefault(true), intMin, intMax, accepted, true},
    {CopyPasteLevel, "CopyPasteLevel", ofFocus, UserPref, Focus, Integer, fixedDefault(64), 0, intMax, clamped, true},
    {SmartPaste, "SmartPaste", ofFocus, TechPref, Focus, Boolean, fixedDefault(false), intMin, intMax, accepted, true},
    {SendOneByOneMethod, "SendOneByOneMethod", ofFocus, TechPref, FocusClass, Integer, fixedDefault(1), 1, 3, toDefault, true},
    {PostBackspaceMethod, "PostBackspaceMethod", ofFocus, TechPref, FocusClass, Integer, fixedDefault(1), 1, 5, toDefault, true},
    {PostTabMethod, "PostTabMethod", ofFocus, TechPref, FocusClass, Integer, fixedDefault(1), 1, 5, toDefault, true},
    {PostReturnMethod, "PostReturnMethod", ofFocus, TechPref, FocusClass, Integer, fixedDefault(1), 1, 5, toDefault, true},
    {PostOtherCharacterMethod, "PostOtherCharacterMethod", ofFocus, TechPref, FocusClass, Integer, fixedDefault(1), 1, 2, toDefault, true},
    {PasteMethod, "PasteMethod", ofFocus, TechPref, FocusClass, Integer, fixedDefault(1), 1, 2, toDefault, true},
    {Throttle, "Throttle", ofFocus, UserPref, AppFocus, Integer, fixedDefault(0), 0, 100, clamped, true},
    {AttachInput, "AttachInput", ofFocus, TechPref, Focus, Boolean, fixedDefault(false), intMin, intMax, accepted, true},
    {BypassOtherHooks, "BypassOtherHooks", ofFocus, TechPref, Focus, Boolean, fixedDefault(false), intMin, intMax, accepted, true},
}};
}  // namespace clientkeys

constexpr const clientKeyDefT& clientKeyDef(clientKeyIdT id) { return clientkeys::table[keyIndex(id)]; }
// The key of that INI name (names compare without case, as in the files).
std::optional<clientKeyIdT> findClientKey(std::string_view name);

// What a stored text of the key reads as (the default when missing or unreadable, then the range
// rule). Boolean and tri-state keys give 0 or 1. Not for the path key.
int decodeClientKeyValue(const clientKeyDefT& key, const std::optional<std::string>& stored, int defaultValue);
// The default of the key for these [Default Client Config] values, docking default and alignment.
int clientKeyDefault(const clientKeyDefT& key, const clientConfigValuesT& defaults, const dockingDefaultT& docking,
                     int alignment);

// The section of a scheme for these windows, "[" and "]" turned into "{" and "}". nullopt when an
// executable it is made of is unknown: such a window's settings are not stored, since every unknown
// program would otherwise share them.
std::optional<std::string> clientSectionName(sectionSchemeT scheme, const windowIdentityT& client,
                                             const windowIdentityT& focus);

}  // namespace tes
