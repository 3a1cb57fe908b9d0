#pragma once
// Typed access to INI files: the value encodings of the settings (booleans "Y"/"N", integers in
// decimal or hexadecimal, colours "#RRGGBB", font styles, tri-states, paths relative to the user
// folder), over an iniTextT in memory and, through TSafeIniFile, straight on a file: every call
// opens the file, does its one operation and closes it, so that each change reaches the disk at once
// and another process sees it. Reads never fail: a missing or malformed value gives the default.
// Writes replace the file atomically; a write that fails leaves the old file whole, returns false
// and tells the user once (until a save of that file succeeds again).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/IniText.h"

namespace tes {

// A colour as the program holds it: 0x00BBGGRR, red in the low byte.
using colorT = std::uint32_t;

struct fontStyleT {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    bool operator==(const fontStyleT&) const = default;
};
inline constexpr fontStyleT regularStyle{};
inline constexpr fontStyleT boldStyle{true, false, false, false};

// --- value encodings -----------------------------------------------------------------------------

// "y", "Y", "1" true; "n", "N", "0" false; anything else nullopt. Written "Y" or "N".
std::optional<bool> parseIniBoolean(std::string_view text);
std::string formatIniBoolean(bool value);

// Decimal, or hexadecimal after "0x", "0X" or "$", with an optional sign. Hexadecimal values of up to
// eight digits are 32-bit patterns ("$FFFFFFFF" is -1). Out of range or malformed: nullopt.
std::optional<int> parseIniInteger(std::string_view text);
std::optional<std::int64_t> parseIniInteger64(std::string_view text);

// "#RRGGBB" or "$RRGGBB", or "RRGGBB" without a prefix; written "#RRGGBB" in upper case.
std::optional<colorT> parseIniColor(std::string_view text);
std::string formatIniColor(colorT color);
inline constexpr colorT rgbColor(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

// Read: each of "bold", "italic", "underline", "strikeout" anywhere in the text, any case, sets that
// style. Written "bold" or "regular", then "|italic", "|underline", "|strikeout" as present.
fontStyleT parseIniFontStyle(std::string_view text);
std::string formatIniFontStyle(fontStyleT style);

// "1" true, "2" false, anything else nullopt.
std::optional<bool> parseIniTriState(std::string_view text);
std::string formatIniTriState(bool value);

// A section name made from free text (an executable or window class name): "[" becomes "{" and "]"
// becomes "}", so that the name cannot end its own header early.
std::string iniSectionName(std::string_view freeText);

// Paths: a value relative to the user folder is joined to it; every value is made full and
// canonical, without a trailing separator ("\" and drive letters written on Windows are accepted).
// An empty value stays empty. Written relative to the user folder when the path lies inside it,
// otherwise in full.
std::string resolveIniPath(std::string_view value, std::string_view userFolder);
std::string makeIniPath(std::string_view path, std::string_view userFolder);

// --- typed access to a text in memory ------------------------------------------------------------

bool readBoolean(const iniTextT& ini, std::string_view section, std::string_view key, bool defaultValue);
int readInteger(const iniTextT& ini, std::string_view section, std::string_view key, int defaultValue);
std::int64_t readInteger64(const iniTextT& ini, std::string_view section, std::string_view key,
                           std::int64_t defaultValue);
std::string readString(const iniTextT& ini, std::string_view section, std::string_view key,
                       std::string_view defaultValue);
colorT readColor(const iniTextT& ini, std::string_view section, std::string_view key, colorT defaultValue);
fontStyleT readFontStyle(const iniTextT& ini, std::string_view section, std::string_view key,
                         fontStyleT defaultValue);
bool readTriState(const iniTextT& ini, std::string_view section, std::string_view key, bool defaultValue);
std::string readPath(const iniTextT& ini, std::string_view section, std::string_view key,
                     std::string_view userFolder);

void writeBoolean(iniTextT& ini, std::string_view section, std::string_view key, bool value);
void writeInteger(iniTextT& ini, std::string_view section, std::string_view key, std::int64_t value);
void writeString(iniTextT& ini, std::string_view section, std::string_view key, std::string_view value);
void writeColor(iniTextT& ini, std::string_view section, std::string_view key, colorT value);
void writeFontStyle(iniTextT& ini, std::string_view section, std::string_view key, fontStyleT value);
void writeTriState(iniTextT& ini, std::string_view section, std::string_view key, bool value);
void writePath(iniTextT& ini, std::string_view section, std::string_view key, std::string_view path,
               std::string_view userFolder);

// --- files ---------------------------------------------------------------------------------------

// The file's text; a missing or unreadable file reads as empty.
iniTextT loadIniText(std::string_view file);
// Saves atomically. On failure the user is told once per file (until a save of it succeeds again)
// and false is returned.
bool saveIniText(std::string_view file, const iniTextT& text);
// Loads a file that is about to be changed: false (reported) when it exists but cannot be read.
bool loadIniForEdit(std::string_view file, iniTextT& ini);
// Loads the file, lets edit change its text and saves it once: a batch of keys in one atomic save.
template <class Edit>
bool editIniFile(std::string_view file, Edit&& edit) {
    iniTextT ini;
    if (!loadIniForEdit(file, ini)) return false;
    edit(ini);
    return saveIniText(file, ini);
}
// Forgets which files were reported as failing (tests).
void resetIniSaveReports();

// One operation per call on the named file.
class TSafeIniFile {
public:
    static bool readBoolean(std::string_view file, std::string_view section, std::string_view key, bool defaultValue);
    static int readInteger(std::string_view file, std::string_view section, std::string_view key, int defaultValue);
    static std::string readString(std::string_view file, std::string_view section, std::string_view key,
                                  std::string_view defaultValue);
    static colorT readColor(std::string_view file, std::string_view section, std::string_view key, colorT defaultValue);
    static fontStyleT readFontStyle(std::string_view file, std::string_view section, std::string_view key,
                                    fontStyleT defaultValue);
    static bool readTriState(std::string_view file, std::string_view section, std::string_view key, bool defaultValue);
    static std::string readPath(std::string_view file, std::string_view section, std::string_view key,
                                std::string_view userFolder);
    static bool keyExists(std::string_view file, std::string_view section, std::string_view key);
    static bool sectionExists(std::string_view file, std::string_view section);

    static bool writeBoolean(std::string_view file, std::string_view section, std::string_view key, bool value);
    static bool writeInteger(std::string_view file, std::string_view section, std::string_view key, std::int64_t value);
    static bool writeString(std::string_view file, std::string_view section, std::string_view key,
                            std::string_view value);
    static bool writeColor(std::string_view file, std::string_view section, std::string_view key, colorT value);
    static bool writeFontStyle(std::string_view file, std::string_view section, std::string_view key,
                               fontStyleT value);
    static bool writeTriState(std::string_view file, std::string_view section, std::string_view key, bool value);
    static bool writePath(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view path, std::string_view userFolder);
    // True when the key is gone afterwards (also when it was never there and nothing was written).
    static bool deleteKey(std::string_view file, std::string_view section, std::string_view key);
    static bool eraseSection(std::string_view file, std::string_view section);
};

}  // namespace tes
