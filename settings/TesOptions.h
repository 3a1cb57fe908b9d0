#pragma once
// The option groups of the main settings file. All groups are read at each engine start into one
// in-memory record; the program then reads the record, and every setter changes the record and
// writes its one key through to the active main settings file at once.
//
// Each key is described once, below, by an optionT constant: section, key, the field of the record
// it fills and, for integers, the valid range with what an out-of-range value reads as. Defaults are
// the records' member initialisers (the factory values); widths marked "scaled" have their default
// scaled from 96 dots per inch to the screen. Settings that the program uses as counts or indexes are
// range-checked when read, so a hand-edited file cannot push them out of what the code handles.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "settings/IniUtils.h"

namespace tes {

inline constexpr colorT colorBlack = 0x000000;
inline constexpr colorT colorWhite = 0xFFFFFF;

struct adviceOptionsT {
    int nbSingleLines = 3;
    bool displaySinglesInPhraseTable = false;
    int minLettersForWordSuggestion = 2;
    bool operator==(const adviceOptionsT&) const = default;
};

struct capitalizationOptionsT {
    bool autoCapitals = true;
    bool capsAfterEnter = true;
    bool capsAfterTab = false;
    bool capsAfterColon = true;
    bool operator==(const capitalizationOptionsT&) const = default;
};

struct colorPickerOptionsT {
    int colorWheel = 1;  // 0 "Light", 1 "Pastel", 2 "Dark"
    bool operator==(const colorPickerOptionsT&) const = default;
};

// The glossary compiler's thresholds; one set for the clipboard, one for documents.
struct compilationSettingsT {
    int minWordsFrequency = 1;
    int minWordsLength = 6;
    int maxWordsLength = 60;
    int maxAllowedCharKind = 0;
    int minPhrasesFrequency = 1;
    int minPhrasesLength = 2;
    int maxPhrasesLength = 4;
    bool operator==(const compilationSettingsT&) const = default;
};

struct continuationOptionsT {
    bool suggestContinuations = true;
    int minWordsBeforeContinue = 2;
    int minContinueLength = 6;
    bool refineUponInitial = true;
    bool operator==(const continuationOptionsT&) const = default;
};

// [Default Client Config]: what a client application without its own configuration gets.
struct clientConfigValuesT {
    bool useTessary = true;
    int stationAlignment = 2;   // 1..14: side + 4 x place
    int nbStationLines = 6;     // 0..20
    int stationTableOrder = 1;  // 1..6: "PWG", "PGW", "WPG", "WGP", "GPW", "GWP"
    bool wordTableVisible = true;
    bool phraseTableVisible = true;
    bool glossaryTableVisible = true;
    int nbWordTableLines = 6;
    int nbPhraseTableLines = 6;
    int nbGlossaryTableLines = 6;
    bool operator==(const clientConfigValuesT&) const = default;
};

struct expansionOptionsT {
    int wildcardsThreshold = 1;
    std::string wordMarkerKeys = "][";
    std::string phraseMarkersKeys = ";";
    std::string phraseExpandersKeys;
    bool spaceExpands = false;
    bool enterExpands = false;
    bool tabExpands = false;
    bool operator==(const expansionOptionsT&) const = default;
};

// Leading and trailing letters kept of each word of an n-word expansion, and the separator.
struct wordCountRuleT {
    std::vector<int> first;
    std::vector<int> last;
    std::string separator;
    bool operator==(const wordCountRuleT&) const = default;
};

struct shortFormRulesOptionsT {
    bool hyphensSeparateWords = true;
    bool underscoresSeparateWords = false;
    bool capitalsSeparateWords = false;
    bool substitutionsOnlyFor1Word = false;
    // rules[n - 1] for expansions of n = 1..4 words; first[i], last[i] for word i + 1.
    std::array<wordCountRuleT, 4> rules{{{{1}, {0}, ""},
                                         {{1, 1}, {0, 0}, ""},
                                         {{1, 1, 1}, {0, 0, 0}, ""},
                                         {{1, 1, 1, 1}, {0, 0, 0, 0}, ""}}};
    int nbFirstInitials = 32;
    int nbLastInitials = 0;
    bool operator==(const shortFormRulesOptionsT&) const = default;
};

struct spacingOptionsT {
    bool autoSpaces = true;
    int spacesAfterDot = 2;
    int spacesAfterComma = 1;
    int spacesAfterColon = 1;
    int spacesAfterSemi = 1;
    int spacesAfterQuestion = 2;
    int spacesAfterExclam = 2;
    bool operator==(const spacingOptionsT&) const = default;
};

// [Station]; the same keys make up a visual configuration file.
struct stationOptionsT {
    std::string headerFontName = "Arial";
    int headerFontSize = 8;
    fontStyleT headerFontStyle = boldStyle;
    std::string fontName = "Segoe UI";
    int fontSize = 12;
    fontStyleT fontStyle = regularStyle;
    bool showWordNumberColumn = true;
    bool showPhraseNumberColumn = true;
    int wordVsPhraseWidthRatio = 33;
    std::string expansionNumberFontName = "Segoe UI";
    int expansionNumberFontSize = 8;
    fontStyleT expansionNumberFontStyle = regularStyle;
    int expansionShortColumnWidth = 120;  // scaled
    colorT expansionNumberColumnColor = rgbColor(0xF0, 0xF0, 0xF0);
    colorT expansionNumberColumnTextColor = colorBlack;
    colorT evenRowColor = colorWhite;
    colorT oddRowColor = colorWhite;
    colorT highlightColor = rgbColor(0xD5, 0xE3, 0xFB);
    // Defaults: the contrast colour of the row colour read.
    colorT skippedColorEvenRow = colorBlack;
    colorT skippedColorOddRow = colorBlack;
    colorT remainingColorEvenRow = colorBlack;
    colorT remainingColorOddRow = colorBlack;
    bool showGlossaryNumberColumn = true;
    int glossaryTableWidth = 150;  // scaled
    std::string glossaryNumberFontName = "Segoe UI";
    int glossaryNumberFontSize = 8;
    fontStyleT glossaryNumberFontStyle = boldStyle;
    colorT glossaryRowColor = rgbColor(0x0D, 0x4A, 0x79);
    colorT glossaryRowTextColor = rgbColor(0xF8, 0xFA, 0xFD);
    colorT glossaryHighlightColor = rgbColor(0xF8, 0xFA, 0xFD);
    colorT glossaryHighlightTextColor = rgbColor(0x0D, 0x4A, 0x79);
    bool operator==(const stationOptionsT&) const = default;
};

struct technicalOptionsT {
    int sliceDelimiterVk = 252;
    int slowKeyThrottle = 40;
    bool showAddEntryModally = false;
    bool showEditEntryModally = false;
    bool showDeleteEntryModally = false;
    bool showTransferEntryModally = false;
    bool allowUseInAddEntry = true;
    bool allowUseInEditEntry = true;
    bool operator==(const technicalOptionsT&) const = default;
};

struct tipsOptionsT {
    bool tipsDuJour = false;
    int lastTip = 3;
    bool operator==(const tipsOptionsT&) const = default;
};

struct usageOptionsT {
    bool enableHotkeys = true;
    bool includePrime = true;
    bool correctTypos = true;
    bool tesOnTop = false;
    bool operator==(const usageOptionsT&) const = default;
};

struct viewerOptionsT {
    int shortColumnWidth = 250;  // scaled
    std::string fontName = "Arial";
    int fontSize = 10;
    fontStyleT fontStyle = regularStyle;
    bool previewVisible = true;
    int previewHeight = 100;  // scaled
    bool sideBarVisible = true;
    bool findBarVisible = true;
    bool statusBarVisible = true;
    colorT shellColor = colorWhite;
    colorT includeColor = rgbColor(0xFC, 0xE3, 0xE7);
    colorT shieldColor = rgbColor(0xF0, 0xF0, 0xF0);
    colorT primeColor = rgbColor(0xDB, 0xEA, 0xF9);
    colorT stringKeyColor = colorBlack;
    colorT hardwareKeyboardKeyColor = rgbColor(0x00, 0x00, 0xFF);
    colorT compoundKeyboardKeyColor = rgbColor(0x80, 0x00, 0x80);
    colorT metaKeyColor = rgbColor(0x80, 0x80, 0x00);
    colorT metaKeyDataColor = rgbColor(0x00, 0x59, 0x59);
    colorT dateTimeKeyColor = rgbColor(0x00, 0x80, 0x00);
    colorT dateTimeKeyDataColor = rgbColor(0x00, 0x80, 0x00);
    colorT directiveKeyColor = rgbColor(0x80, 0x80, 0x80);
    colorT wrapKeyColor = rgbColor(0xB8, 0xCC, 0xE4);
    bool operator==(const viewerOptionsT&) const = default;
};

struct calendarDateT {
    int year = 1970;
    int month = 1;
    int day = 1;
    bool operator==(const calendarDateT&) const = default;
};

struct productivityHistoryT {
    calendarDateT historyDate;  // today when missing or unreadable
    std::int64_t keysTyped = 0;
    std::int64_t characters = 0;
    bool operator==(const productivityHistoryT&) const = default;
};

struct migrationOptionsT {
    bool migrated = false;
    bool operator==(const migrationOptionsT&) const = default;
};

struct tessaryOptionsT {
    adviceOptionsT advice;
    capitalizationOptionsT capitalization;
    colorPickerOptionsT colorPicker;
    compilationSettingsT compilationClipboard{1, 6, 60, 0, 1, 2, 4};
    compilationSettingsT compilationDocuments{5, 6, 60, 0, 2, 2, 8};
    continuationOptionsT continuations;
    clientConfigValuesT defaultClientConfig;  // as stored
    clientConfigValuesT currentClientConfig;  // in force for the current client (client configuration sets it)
    bool linkedToClient = false;              // linked to a client now; false after reading
    expansionOptionsT expansion;
    shortFormRulesOptionsT shortForms;
    spacingOptionsT spacing;
    stationOptionsT station;
    technicalOptionsT technical;
    tipsOptionsT tips;
    usageOptionsT usage;
    viewerOptionsT viewer;
    productivityHistoryT productivity;
    migrationOptionsT migration;
    bool operator==(const tessaryOptionsT&) const = default;
};

// --- key descriptions ----------------------------------------------------------------------------

inline constexpr int readsAsDefault = std::numeric_limits<int>::min();

template <class Group, class T>
struct optionT {
    std::string_view section;
    std::string_view key;
    Group tessaryOptionsT::*group;
    T Group::*field;
    // Integers only: the valid range, and what a value outside it reads as.
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
    int invalid = readsAsDefault;

    bool inRange(const T& value) const {
        if constexpr (std::is_same_v<T, int>) return value >= min && value <= max;
        else return true;
    }
};

namespace opt {
using T = tessaryOptionsT;
constexpr int intMax = std::numeric_limits<int>::max();

// [Advice]
inline constexpr optionT<adviceOptionsT, int> NbSingleLines{"Advice", "Nb Single Lines", &T::advice, &adviceOptionsT::nbSingleLines, 0, 20};
inline constexpr optionT<adviceOptionsT, bool> DisplaySinglesInPhraseTable{"Advice", "Display Singles in Phrase Table", &T::advice, &adviceOptionsT::displaySinglesInPhraseTable};
inline constexpr optionT<adviceOptionsT, int> MinLettersForWordSuggestion{"Advice", "Minimum Letters for Word Suggestion", &T::advice, &adviceOptionsT::minLettersForWordSuggestion, 2, 7};

// [Capitalization]
inline constexpr optionT<capitalizationOptionsT, bool> AutoCapitals{"Capitalization", "Auto Capitals", &T::capitalization, &capitalizationOptionsT::autoCapitals};
inline constexpr optionT<capitalizationOptionsT, bool> CapsAfterEnter{"Capitalization", "Caps after enter", &T::capitalization, &capitalizationOptionsT::capsAfterEnter};
inline constexpr optionT<capitalizationOptionsT, bool> CapsAfterTab{"Capitalization", "Caps after tab", &T::capitalization, &capitalizationOptionsT::capsAfterTab};
inline constexpr optionT<capitalizationOptionsT, bool> CapsAfterColon{"Capitalization", "Caps after colon", &T::capitalization, &capitalizationOptionsT::capsAfterColon};

// [Color Picker]
inline constexpr optionT<colorPickerOptionsT, int> ColorWheel{"Color Picker", "Color Wheel", &T::colorPicker, &colorPickerOptionsT::colorWheel, 0, 2};

// [Compilation]
using C = compilationSettingsT;
inline constexpr optionT<C, int> MinWordsFrequencyClipboard{"Compilation", "Minimum words frequency clipboard", &T::compilationClipboard, &C::minWordsFrequency, 0, intMax};
inline constexpr optionT<C, int> MinWordsLengthClipboard{"Compilation", "Minimum words length clipboard", &T::compilationClipboard, &C::minWordsLength, 0, intMax};
inline constexpr optionT<C, int> MaxWordsLengthClipboard{"Compilation", "Maximum words length clipboard", &T::compilationClipboard, &C::maxWordsLength, 0, intMax};
inline constexpr optionT<C, int> MaxAllowedCharKindClipboard{"Compilation", "Maximum allowed char kind clipboard", &T::compilationClipboard, &C::maxAllowedCharKind, 0, 10};
inline constexpr optionT<C, int> MinPhrasesFrequencyClipboard{"Compilation", "Minimum phrases frequency clipboard", &T::compilationClipboard, &C::minPhrasesFrequency, 0, intMax};
inline constexpr optionT<C, int> MinPhrasesLengthClipboard{"Compilation", "Minimum phrases length clipboard", &T::compilationClipboard, &C::minPhrasesLength, 0, intMax};
inline constexpr optionT<C, int> MaxPhrasesLengthClipboard{"Compilation", "Maximum phrases length clipboard", &T::compilationClipboard, &C::maxPhrasesLength, 0, intMax};
inline constexpr optionT<C, int> MinWordsFrequencyDocuments{"Compilation", "Minimum words frequency documents", &T::compilationDocuments, &C::minWordsFrequency, 0, intMax};
inline constexpr optionT<C, int> MinWordsLengthDocuments{"Compilation", "Minimum words length documents", &T::compilationDocuments, &C::minWordsLength, 0, intMax};
inline constexpr optionT<C, int> MaxWordsLengthDocuments{"Compilation", "Maximum words length documents", &T::compilationDocuments, &C::maxWordsLength, 0, intMax};
inline constexpr optionT<C, int> MaxAllowedCharKindDocuments{"Compilation", "Maximum allowed char kind documents", &T::compilationDocuments, &C::maxAllowedCharKind, 0, 10};
inline constexpr optionT<C, int> MinPhrasesFrequencyDocuments{"Compilation", "Minimum phrases frequency documents", &T::compilationDocuments, &C::minPhrasesFrequency, 0, intMax};
inline constexpr optionT<C, int> MinPhrasesLengthDocuments{"Compilation", "Minimum phrases length documents", &T::compilationDocuments, &C::minPhrasesLength, 0, intMax};
inline constexpr optionT<C, int> MaxPhrasesLengthDocuments{"Compilation", "Maximum phrases length documents", &T::compilationDocuments, &C::maxPhrasesLength, 0, intMax};

// [Continuations]
inline constexpr optionT<continuationOptionsT, bool> SuggestContinuations{"Continuations", "Suggest Continuations", &T::continuations, &continuationOptionsT::suggestContinuations};
inline constexpr optionT<continuationOptionsT, int> MinWordsBeforeContinue{"Continuations", "Min Words before Continue", &T::continuations, &continuationOptionsT::minWordsBeforeContinue, 2, 5};
inline constexpr optionT<continuationOptionsT, int> MinContinueLength{"Continuations", "Min Continue Length", &T::continuations, &continuationOptionsT::minContinueLength, 1, 16};
inline constexpr optionT<continuationOptionsT, bool> RefineContinuationsUponInitial{"Continuations", "Refine Continuations Upon Initial", &T::continuations, &continuationOptionsT::refineUponInitial};

// [Default Client Config]
using D = clientConfigValuesT;
inline constexpr optionT<D, bool> UseTessary{"Default Client Config", "Use Tessary", &T::defaultClientConfig, &D::useTessary};
inline constexpr optionT<D, int> StationAlignment{"Default Client Config", "Station alignment", &T::defaultClientConfig, &D::stationAlignment, 1, 14};
inline constexpr optionT<D, int> NbStationLines{"Default Client Config", "Nb station Lines", &T::defaultClientConfig, &D::nbStationLines, 0, 20};
// An invalid order reads as 2, not as the default 1 (as files in the field expect).
inline constexpr optionT<D, int> StationTableOrder{"Default Client Config", "Station table order", &T::defaultClientConfig, &D::stationTableOrder, 1, 6, 2};
inline constexpr optionT<D, bool> WordTableVisibility{"Default Client Config", "Word table visibility", &T::defaultClientConfig, &D::wordTableVisible};
inline constexpr optionT<D, bool> PhraseTableVisibility{"Default Client Config", "Phrase table visibility", &T::defaultClientConfig, &D::phraseTableVisible};
inline constexpr optionT<D, bool> GlossaryTableVisibility{"Default Client Config", "Glossary table visibility", &T::defaultClientConfig, &D::glossaryTableVisible};
inline constexpr optionT<D, int> NbWordTableLines{"Default Client Config", "Nb word table Lines", &T::defaultClientConfig, &D::nbWordTableLines, 0, 20};
inline constexpr optionT<D, int> NbPhraseTableLines{"Default Client Config", "Nb phrase table Lines", &T::defaultClientConfig, &D::nbPhraseTableLines, 0, 20};
inline constexpr optionT<D, int> NbGlossaryTableLines{"Default Client Config", "Nb glossary table Lines", &T::defaultClientConfig, &D::nbGlossaryTableLines, 0, 20};

// [Expansion]
using E = expansionOptionsT;
inline constexpr optionT<E, int> WildcardsThreshold{"Expansion", "Wildcards threshold", &T::expansion, &E::wildcardsThreshold, 1, 9};
inline constexpr optionT<E, std::string> WordMarkerKeys{"Expansion", "Word Marker Keys", &T::expansion, &E::wordMarkerKeys};
inline constexpr optionT<E, std::string> PhraseMarkersKeys{"Expansion", "Phrase Markers Keys", &T::expansion, &E::phraseMarkersKeys};
inline constexpr optionT<E, std::string> PhraseExpandersKeys{"Expansion", "Phrase Expanders Keys", &T::expansion, &E::phraseExpandersKeys};
inline constexpr optionT<E, bool> SpaceExpands{"Expansion", "Space expands", &T::expansion, &E::spaceExpands};
inline constexpr optionT<E, bool> EnterExpands{"Expansion", "Enter expands", &T::expansion, &E::enterExpands};
inline constexpr optionT<E, bool> TabExpands{"Expansion", "Tab expands", &T::expansion, &E::tabExpands};

// [Spacing]: counts of spaces, 0 to 5 as the options dialog allows.
using P = spacingOptionsT;
inline constexpr optionT<P, bool> AutoSpaces{"Spacing", "Auto Spaces", &T::spacing, &P::autoSpaces};
inline constexpr optionT<P, int> SpacesAfterDot{"Spacing", "Spaces after dot", &T::spacing, &P::spacesAfterDot, 0, 5};
inline constexpr optionT<P, int> SpacesAfterComma{"Spacing", "Spaces after comma", &T::spacing, &P::spacesAfterComma, 0, 5};
inline constexpr optionT<P, int> SpacesAfterColon{"Spacing", "Spaces after colon", &T::spacing, &P::spacesAfterColon, 0, 5};
inline constexpr optionT<P, int> SpacesAfterSemi{"Spacing", "Spaces after semi", &T::spacing, &P::spacesAfterSemi, 0, 5};
inline constexpr optionT<P, int> SpacesAfterQuestion{"Spacing", "Spaces after question", &T::spacing, &P::spacesAfterQuestion, 0, 5};
inline constexpr optionT<P, int> SpacesAfterExclam{"Spacing", "Spaces after exclam", &T::spacing, &P::spacesAfterExclam, 0, 5};

// [Station]: font sizes from 1 to 500 points, widths and the percentage never negative.
using S = stationOptionsT;
inline constexpr optionT<S, std::string> StationHeaderFontName{"Station", "Station Header Font Name", &T::station, &S::headerFontName};
inline constexpr optionT<S, int> StationHeaderFontSize{"Station", "Station Header Font Size", &T::station, &S::headerFontSize, 1, 500};
inline constexpr optionT<S, fontStyleT> StationHeaderFontStyle{"Station", "Station Header Font Style", &T::station, &S::headerFontStyle};
inline constexpr optionT<S, std::string> StationFontName{"Station", "Station Font Name", &T::station, &S::fontName};
inline constexpr optionT<S, int> StationFontSize{"Station", "Station Font Size", &T::station, &S::fontSize, 1, 500};
inline constexpr optionT<S, fontStyleT> StationFontStyle{"Station", "Station Font Style", &T::station, &S::fontStyle};
inline constexpr optionT<S, bool> ShowWordNumberColumn{"Station", "Show Word Number Column", &T::station, &S::showWordNumberColumn};
inline constexpr optionT<S, bool> ShowPhraseNumberColumn{"Station", "Show Phrase Number Column", &T::station, &S::showPhraseNumberColumn};
inline constexpr optionT<S, int> WordVsPhraseTableWidthRatio{"Station", "Word vs Phrase Table Width Ratio", &T::station, &S::wordVsPhraseWidthRatio, 0, 100};
inline constexpr optionT<S, std::string> ExpansionNumberColumnFontName{"Station", "Expansion Number Column Font Name", &T::station, &S::expansionNumberFontName};
inline constexpr optionT<S, int> ExpansionNumberColumnFontSize{"Station", "Expansion Number Column Font Size", &T::station, &S::expansionNumberFontSize, 1, 500};
inline constexpr optionT<S, fontStyleT> ExpansionNumberColumnFontStyle{"Station", "Expansion Number Column Font Style", &T::station, &S::expansionNumberFontStyle};
inline constexpr optionT<S, int> ExpansionShortColumnWidth{"Station", "Expansion Short Column width", &T::station, &S::expansionShortColumnWidth, 0, intMax};
inline constexpr optionT<S, colorT> ExpansionNumberColumnColor{"Station", "Expansion Number Column Color", &T::station, &S::expansionNumberColumnColor};
inline constexpr optionT<S, colorT> ExpansionNumberColumnTextColor{"Station", "Expansion Number Column Text Color", &T::station, &S::expansionNumberColumnTextColor};
inline constexpr optionT<S, colorT> ExpansionEvenRowColor{"Station", "Expansion Even Row Color", &T::station, &S::evenRowColor};
inline constexpr optionT<S, colorT> ExpansionOddRowColor{"Station", "Expansion Odd Row Color", &T::station, &S::oddRowColor};
inline constexpr optionT<S, colorT> ExpansionHighlightColor{"Station", "Expansion Highlight Color", &T::station, &S::highlightColor};
inline constexpr optionT<S, colorT> SkippedShortCharsColorEvenRow{"Station", "Skipped Short Chars Color Even Row", &T::station, &S::skippedColorEvenRow};
inline constexpr optionT<S, colorT> SkippedShortCharsColorOddRow{"Station", "Skipped Short Chars Color Odd Row", &T::station, &S::skippedColorOddRow};
inline constexpr optionT<S, colorT> RemainingShortCharsColorEvenRow{"Station", "Remaining Short Chars Color Even Row", &T::station, &S::remainingColorEvenRow};
inline constexpr optionT<S, colorT> RemainingShortCharsColorOddRow{"Station", "Remaining Short Chars Color Odd Row", &T::station, &S::remainingColorOddRow};
inline constexpr optionT<S, bool> ShowGlossaryNumberColumn{"Station", "Show Glossary Number Column", &T::station, &S::showGlossaryNumberColumn};
inline constexpr optionT<S, int> GlossaryTableWidth{"Station", "Glossary Table width", &T::station, &S::glossaryTableWidth, 0, intMax};
inline constexpr optionT<S, std::string> GlossaryNumberColumnFontName{"Station", "Glossary Number Column Font Name", &T::station, &S::glossaryNumberFontName};
inline constexpr optionT<S, int> GlossaryNumberColumnFontSize{"Station", "Glossary Number Column Font Size", &T::station, &S::glossaryNumberFontSize, 1, 500};
inline constexpr optionT<S, fontStyleT> GlossaryNumberColumnFontStyle{"Station", "Glossary Number Column Font Style", &T::station, &S::glossaryNumberFontStyle};
inline constexpr optionT<S, colorT> GlossaryRowColor{"Station", "Glossary Row Color", &T::station, &S::glossaryRowColor};
inline constexpr optionT<S, colorT> GlossaryRowTextColor{"Station", "Glossary Row Text Color", &T::station, &S::glossaryRowTextColor};
inline constexpr optionT<S, colorT> GlossaryHighlightColor{"Station", "Glossary Highlight Color", &T::station, &S::glossaryHighlightColor};
inline constexpr optionT<S, colorT> GlossaryHighlightTextColor{"Station", "Glossary Highlight Text Color", &T::station, &S::glossaryHighlightTextColor};

// [Technical]: the throttle is a delay in milliseconds and so never negative.
using K = technicalOptionsT;
inline constexpr optionT<K, int> SliceDelimiterVk{"Technical", "Slice delimiter VK", &T::technical, &K::sliceDelimiterVk, 1, 254};
inline constexpr optionT<K, int> SlowKeyThrottle{"Technical", "Slow Key Throttle", &T::technical, &K::slowKeyThrottle, 0, intMax};
inline constexpr optionT<K, bool> ShowAddGlossaryEntryModally{"Technical", "Show Add Glossary Entry Modally", &T::technical, &K::showAddEntryModally};
inline constexpr optionT<K, bool> ShowEditGlossaryEntryModally{"Technical", "Show Edit Glossary Entry Modally", &T::technical, &K::showEditEntryModally};
inline constexpr optionT<K, bool> ShowDeleteGlossaryEntryModally{"Technical", "Show Delete Glossary Entry Modally", &T::technical, &K::showDeleteEntryModally};
inline constexpr optionT<K, bool> ShowTransferGlossaryEntryModally{"Technical", "Show Transfer Glossary Entry Modally", &T::technical, &K::showTransferEntryModally};
inline constexpr optionT<K, bool> AllowUseInAddGlossaryEntry{"Technical", "Allow Use in Add Glossary Entry", &T::technical, &K::allowUseInAddEntry};
inline constexpr optionT<K, bool> AllowUseInEditGlossaryEntry{"Technical", "Allow Use in Edit Glossary Entry", &T::technical, &K::allowUseInEditEntry};

// [Tips]: the last tip is an index into the tips.
inline constexpr optionT<tipsOptionsT, bool> TipsDuJour{"Tips", "Tips du Jour", &T::tips, &tipsOptionsT::tipsDuJour};
inline constexpr optionT<tipsOptionsT, int> LastTip{"Tips", "Last Tip", &T::tips, &tipsOptionsT::lastTip, 0, intMax};

// [Usage]
inline constexpr optionT<usageOptionsT, bool> EnableHotkeys{"Usage", "Enable hotkeys", &T::usage, &usageOptionsT::enableHotkeys};
inline constexpr optionT<usageOptionsT, bool> IncludePrime{"Usage", "Include prime", &T::usage, &usageOptionsT::includePrime};
inline constexpr optionT<usageOptionsT, bool> CorrectTypos{"Usage", "Correct typos", &T::usage, &usageOptionsT::correctTypos};
inline constexpr optionT<usageOptionsT, bool> TesOnTop{"Usage", "Tes On Top", &T::usage, &usageOptionsT::tesOnTop};

// [Viewer]
using V = viewerOptionsT;
inline constexpr optionT<V, int> ViewerShortColumnWidth{"Viewer", "Viewer Short Column width", &T::viewer, &V::shortColumnWidth, 0, intMax};
inline constexpr optionT<V, std::string> ViewerFontName{"Viewer", "Viewer Font Name", &T::viewer, &V::fontName};
inline constexpr optionT<V, int> ViewerFontSize{"Viewer", "Viewer Font Size", &T::viewer, &V::fontSize, 1, 500};
inline constexpr optionT<V, fontStyleT> ViewerFontStyle{"Viewer", "Viewer Font Style", &T::viewer, &V::fontStyle};
inline constexpr optionT<V, bool> ViewerPreviewVisible{"Viewer", "Viewer Preview Visible", &T::viewer, &V::previewVisible};
inline constexpr optionT<V, int> ViewerPreviewHeight{"Viewer", "Viewer Preview height", &T::viewer, &V::previewHeight, 0, intMax};
inline constexpr optionT<V, bool> ViewerSideBarVisible{"Viewer", "Viewer Side Bar Visible", &T::viewer, &V::sideBarVisible};
inline constexpr optionT<V, bool> ViewerFindBarVisible{"Viewer", "Viewer Find Bar Visible", &T::viewer, &V::findBarVisible};
inline constexpr optionT<V, bool> ViewerStatusBarVisible{"Viewer", "Viewer Status Bar Visible", &T::viewer, &V::statusBarVisible};
inline constexpr optionT<V, colorT> ShellColor{"Viewer", "Shell Color", &T::viewer, &V::shellColor};
inline constexpr optionT<V, colorT> IncludeColor{"Viewer", "Include Color", &T::viewer, &V::includeColor};
inline constexpr optionT<V, colorT> ShieldColor{"Viewer", "Shield Color", &T::viewer, &V::shieldColor};
inline constexpr optionT<V, colorT> PrimeColor{"Viewer", "Prime Color", &T::viewer, &V::primeColor};
inline constexpr optionT<V, colorT> StringKeyColor{"Viewer", "String Key Color", &T::viewer, &V::stringKeyColor};
inline constexpr optionT<V, colorT> HardwareKeyboardKeyColor{"Viewer", "Hardware Keyboard Key Color", &T::viewer, &V::hardwareKeyboardKeyColor};
inline constexpr optionT<V, colorT> CompountKeyboardKeyColor{"Viewer", "Compount Keyboard Key Color", &T::viewer, &V::compoundKeyboardKeyColor};
inline constexpr optionT<V, colorT> MetaKeyColor{"Viewer", "Meta Key Color", &T::viewer, &V::metaKeyColor};
inline constexpr optionT<V, colorT> MetaKeyDataColor{"Viewer", "Meta Key Data Color", &T::viewer, &V::metaKeyDataColor};
inline constexpr optionT<V, colorT> DateTimeKeyColor{"Viewer", "Date Time Key Color", &T::viewer, &V::dateTimeKeyColor};
inline constexpr optionT<V, colorT> DateTimeKeyDataColor{"Viewer", "Date Time Key Data Color", &T::viewer, &V::dateTimeKeyDataColor};
inline constexpr optionT<V, colorT> DirectiveKeyColor{"Viewer", "Directive Key Color", &T::viewer, &V::directiveKeyColor};
inline constexpr optionT<V, colorT> WrapKeyColor{"Viewer", "Wrap Key Color", &T::viewer, &V::wrapKeyColor};

// [Migration]
inline constexpr optionT<migrationOptionsT, bool> Migrated{"Migration", "Migrated", &T::migration, &migrationOptionsT::migrated};

}  // namespace opt

// The keys of a visual configuration file ([Station]), in file order.
inline constexpr auto stationKeys = std::make_tuple(
    opt::StationHeaderFontName, opt::StationHeaderFontSize, opt::StationHeaderFontStyle, opt::StationFontName,
    opt::StationFontSize, opt::StationFontStyle, opt::ShowWordNumberColumn, opt::ShowPhraseNumberColumn,
    opt::WordVsPhraseTableWidthRatio, opt::ExpansionNumberColumnFontName, opt::ExpansionNumberColumnFontSize,
    opt::ExpansionNumberColumnFontStyle, opt::ExpansionShortColumnWidth, opt::ExpansionNumberColumnColor,
    opt::ExpansionNumberColumnTextColor, opt::ExpansionEvenRowColor, opt::ExpansionOddRowColor,
    opt::ExpansionHighlightColor, opt::SkippedShortCharsColorEvenRow, opt::SkippedShortCharsColorOddRow,
    opt::RemainingShortCharsColorEvenRow, opt::RemainingShortCharsColorOddRow, opt::ShowGlossaryNumberColumn,
    opt::GlossaryTableWidth, opt::GlossaryNumberColumnFontName, opt::GlossaryNumberColumnFontSize,
    opt::GlossaryNumberColumnFontStyle, opt::GlossaryRowColor, opt::GlossaryRowTextColor, opt::GlossaryHighlightColor,
    opt::GlossaryHighlightTextColor);

// --- reading and writing -------------------------------------------------------------------------

// Screen resolution for the scaled defaults (96 until the host sets it).
void setScreenPixelsPerInch(int pixelsPerInch);
int screenPixelsPerInch();
// value x pixels-per-inch / 96, rounded as the system's multiply-divide does.
int scaleToScreen(int valueAt96, int pixelsPerInch);

// The factory values, with the scaled widths for this resolution and today as history date.
tessaryOptionsT defaultOptions(int pixelsPerInch, calendarDateT today);
calendarDateT todayDate();

// Reads every group from the text (pure; for tests and tools).
tessaryOptionsT readOptions(const iniTextT& ini, int pixelsPerInch, calendarDateT today);
// [Station] with the given defaults. With contrast defaults (the main settings file), the four
// short-form colours default to the contrast colour of the row colour read; without (a visual
// configuration read over the current look), they default to the given values like every other key.
stationOptionsT readStationOptions(const iniTextT& ini, const stationOptionsT& defaults, bool contrastDefaults);
shortFormRulesOptionsT readShortFormRules(const iniTextT& ini);
productivityHistoryT readProductivityHistory(const iniTextT& ini, calendarDateT today);

// Reads all groups from the active main settings file into the record (at each engine start).
void readAllOptions();
const tessaryOptionsT& options();
// The record itself, for the client configuration that keeps the current client's values in it
// and for tests.
tessaryOptionsT& mutableOptions();

// Setters of one key: a value outside the key's valid range is refused (false, nothing changes);
// otherwise the record takes it and the key is written through (false when the save failed; the
// user has been told and the record keeps the new value for this run).
bool writeOptionValue(std::string_view section, std::string_view key, bool value);
bool writeOptionValue(std::string_view section, std::string_view key, int value);
bool writeOptionValue(std::string_view section, std::string_view key, const std::string& value);
bool writeOptionValue(std::string_view section, std::string_view key, colorT value);
bool writeOptionValue(std::string_view section, std::string_view key, fontStyleT value);

template <class Group, class T>
bool setOption(const optionT<Group, T>& option, const std::type_identity_t<T>& value) {
    if (!option.inRange(value)) return false;
    (mutableOptions().*(option.group)).*(option.field) = value;
    return writeOptionValue(option.section, option.key, value);
}

template <class Group, class T>
const T& getOption(const optionT<Group, T>& option) {
    return (options().*(option.group)).*(option.field);
}

// All short-form rule keys in one save (the rules dialog's OK).
bool setShortFormRules(const shortFormRulesOptionsT& rules);
// The station's look as the visual configuration wizard confirms it: the fonts, colours, number
// columns and glossary table width, in one save.
bool setStationLook(const stationOptionsT& look);
bool setProductivityHistory(const productivityHistoryT& history);
std::string formatHistoryDate(calendarDateT date);
std::optional<calendarDateT> parseHistoryDate(std::string_view text);

// Visual configurations: the [Station] keys alone in a file of any name.
bool saveVisualConfiguration(std::string_view file, const stationOptionsT& station);
// Keys missing from the file keep the given (current) values.
stationOptionsT loadVisualConfiguration(std::string_view file, const stationOptionsT& current);

// --- colours and the station's derived sizes -----------------------------------------------------

// WCAG 2.0 relative luminance and contrast ratio.
double relativeLuminance(colorT color);
double contrastRatio(colorT a, colorT b);
// Black when it contrasts more with the colour than white does, else white (a tie gives white).
colorT contrastColor(colorT color);

struct fontSpecT {
    std::string name;
    int size = 0;
    fontStyleT style;
};

// Font metrics on the screen, supplied by the user interface. nullopt when not available.
class fontMeasurerT {
public:
    virtual ~fontMeasurerT() = default;
    virtual std::optional<int> cellHeight(const fontSpecT& font) const = 0;
    virtual std::optional<int> textWidth(const fontSpecT& font, std::string_view text) const = 0;
};

struct stationDerivedT {
    int headerRowHeight = 0;
    int rowHeight = 0;
    int expansionNumberColumnWidth = 0;
    int glossaryNumberColumnWidth = 0;
};

// The values the station derives from [Station]; without metrics (measurer null or silent) a font is
// size x pixels-per-inch / 72 high and its digits about six tenths of that wide.
stationDerivedT deriveStationValues(const stationOptionsT& station, int pixelsPerInch, const fontMeasurerT* measurer);
int headerRowHeight(int headerFontHeight);
int stationRowHeight(int fontHeight, int pixelsPerInch);

}  // namespace tes
