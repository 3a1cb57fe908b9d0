#pragma once
// What loading and saving glossary files needs from the rest of the program: settings, the user's
// answers to error messages, the implicit includes that the glossary pool provides, and timing events.
#include <string>
#include <string_view>
#include <vector>

#include "glossary/ClausesDef.h"
#include "glossary/EntryType.h"
#include "glossary/GlossaryDef.h"

namespace tes {

// Section "Viewer": background colours of entries by the file they come from.
struct glossaryColorsT {
    colorT shell = 0xFFFFFF;     // "Shell Color"
    colorT include = 15197180;   // "Include Color"
    colorT shield = 15790320;    // "Shield Color"
    colorT prime = 16378587;     // "Prime Color"
};

// An error met while loading. With ask set the user chooses: Yes skips the line, No aborts.
struct glossaryMessageT {
    std::string caption;
    std::string text;
    bool ask = false;
};
// The text of the message box: the message, and for a question the explanation of the two buttons.
std::string messageBoxText(const glossaryMessageT& message);

class glossaryPromptT {
public:
    virtual ~glossaryPromptT() = default;
    // An error box with an OK button.
    virtual void showError(const glossaryMessageT& message) = 0;
    // An error box with Yes and No buttons; true for Yes.
    virtual bool askYesNo(const glossaryMessageT& message) = 0;
};

// A special glossary merged into every glossary of some type, at level 2.
struct implicitIncludeT {
    std::string fileName;
    colorT color = 0;
    bool isShield = false;
    bool isPrime = false;
};

class implicitIncludesT {
public:
    virtual ~implicitIncludesT() = default;
    // In the order they are merged.
    virtual std::vector<implicitIncludeT> implicitIncludes(glossaryTypeT type) const = 0;
};

// The rule for the special glossaries: a words-and-phrases glossary merges the shields glossary when
// a phrase expander key is configured and the prime glossary when "Include prime" is on; a singles
// glossary merges the singles shields glossary when a phrase expander key is configured. A file that
// does not exist is left out.
class standardImplicitIncludesT : public implicitIncludesT {
public:
    std::string shieldsFile;         // "#Shields.xglo"
    std::string primeFile;           // "#Prime.xglo"
    std::string singlesShieldsFile;  // "#SinglesShields.xglo"
    bool phraseExpanderConfigured = false;
    bool includePrime = false;
    glossaryColorsT colors;

    std::vector<implicitIncludeT> implicitIncludes(glossaryTypeT type) const override;
};

// Timing events of loading and saving (slots 1 to 7 of the trace's chronometers).
class glossaryTraceT {
public:
    virtual ~glossaryTraceT() = default;
    virtual void chrono(int slot, long long milliseconds) = 0;
};

namespace chronoSlot {
inline constexpr int LoadPairs = 1;
inline constexpr int SortPairs = 2;
inline constexpr int RemoveDuplicates = 3;
inline constexpr int LoadClauses = 4;
inline constexpr int SortClauses = 5;
inline constexpr int LoadTotal = 6;
inline constexpr int Save = 7;
}  // namespace chronoSlot

struct glossaryContextT {
    // Base of relative include paths, and include paths inside it are written relative to it.
    std::string userFolder;
    glossaryColorsT colors;
    // Section "Continuations".
    bool suggestContinuations = false;
    clauseSettingsT continuations;
    // Check every line even of files that only this program has written (no trusted fast path).
    bool checkEveryLine = false;
    // Without a prompt errors are not shown and every question is answered No.
    glossaryPromptT* prompt = nullptr;
    const implicitIncludesT* implicitIncludes = nullptr;
    glossaryTraceT* trace = nullptr;
};

}  // namespace tes
