/*
 * Implements the setting value encodings, the typed read and write helpers over iniTextT, and the
 * file layer built on them. Each typed read takes the raw string from iniTextT::read and hands it
 * to a parse function. It falls back to the caller's default when the key is missing or the parse
 * gives nullopt. Each typed write formats the value and passes it to iniTextT::write. TSafeIniFile
 * loads the file anew on every call, and its writes go through loadIniForEdit, a change to the
 * text, then saveIniText. Save failures share one program-wide set of file names, so each failing
 * file is reported once until a save of it succeeds.
 */
#include "settings/IniUtils.h"

#include <cstdio>
#include <limits>
#include <set>

#include "base/AtomicFile.h"
#include "base/FileList.h"
#include "settings/ConfigMessages.h"

namespace tes {
namespace {

// Value of one hexadecimal digit in either case, or -1 for any other byte; every caller treats a
// negative result as a malformed value.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Lowers only the bytes A to Z and copies every other byte unchanged, UTF-8 sequences included, so
// matching against ASCII words stays byte-wise.
std::string asciiLower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

// Judged by spelling alone, without touching the file system: a leading "/" or "\" or a letter
// followed by ":" counts, so "C:notes" is taken as absolute and "notes" as relative.
bool isAbsoluteSpelling(std::string_view path) {
    if (path.empty()) return false;
    if (path[0] == '/' || path[0] == '\\') return true;
    const bool letter = (path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z');
    return path.size() >= 2 && letter && path[1] == ':';
}

// Files whose last save failed and was reported; a file is reported again only after a save of it
// has succeeded in between, so that a full disk does not bring one message per key.
std::set<std::string>& failingFiles() {
    // One set for the whole program, made at first use; entries are the file argument exactly as
    // spelled, so two spellings of one file are tracked apart.
    static std::set<std::string> files;
    return files;
}

}  // namespace

// Exact matches only: "yes", "true" or "Y " give nullopt, and readBoolean then falls back to its
// default.
std::optional<bool> parseIniBoolean(std::string_view text) {
    if (text == "y" || text == "Y" || text == "1") return true;
    if (text == "n" || text == "N" || text == "0") return false;
    return std::nullopt;
}

std::string formatIniBoolean(bool value) { return value ? "Y" : "N"; }

// Reads an optional sign, an optional hex prefix, then at least one digit; a sign or prefix with
// nothing after it, such as "-" or "0x", gives nullopt. The magnitude is built unsigned and the
// sign is applied at the end.
std::optional<std::int64_t> parseIniInteger64(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (text.substr(i).starts_with("0x") || text.substr(i).starts_with("0X")) {
        hex = true;
        i += 2;
    } else if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    }
    if (i >= text.size()) return std::nullopt;
    // Digit count after the prefix, leading zeros included; it decides below whether hexadecimal
    // is read as 32 or 64 bits.
    const std::size_t digits = text.size() - i;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        if (hex) {
            const int d = hexDigit(text[i]);
            // Rejects before multiplying, so sixteen significant hex digits still fit, but
            // "10000000000000000" (seventeen) gives nullopt; leading zeros keep the value at zero
            // and cost nothing.
            if (d < 0 || value > (std::numeric_limits<std::uint64_t>::max() >> 4)) return std::nullopt;
            value = value * 16 + static_cast<unsigned>(d);
        } else {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            const unsigned d = static_cast<unsigned>(text[i] - '0');
            // Checks that value * 10 + d stays within 64 bits: "18446744073709551615" passes here
            // and "18446744073709551616" does not.
            if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return std::nullopt;
            value = value * 10 + d;
        }
    }
    std::int64_t result = 0;
    // "$FFFFFFFF" has eight digits, so 0xFFFFFFFF is taken as a 32-bit pattern and gives -1.
    // "$0FFFFFFFF" has nine digits and gives 4294967295. The sign comes afterwards, so
    // "-$FFFFFFFF" gives 1.
    if (hex) {
        // Hexadecimal spells a bit pattern: of 32 bits when it has up to eight digits.
        result = digits <= 8 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(value))
                             : static_cast<std::int64_t>(value);
        return negative ? -result : result;
    }
    constexpr auto maxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // The negative range reaches one further than the positive, so "-9223372036854775808" maps
    // straight to the minimum; negating it as a positive int64 would not fit.
    if (negative) {
        if (value > maxPositive + 1) return std::nullopt;
        return value == maxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                        : -static_cast<std::int64_t>(value);
    }
    if (value > maxPositive) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

// Parses at 64 bits and then rejects anything outside int, so "$FFFFFFFF" gives -1 while
// "4294967295" gives nullopt.
std::optional<int> parseIniInteger(std::string_view text) {
    const std::optional<std::int64_t> value = parseIniInteger64(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

// Exactly six hex digits, after "#", "$" or no prefix; any other length, surrounding text
// included, gives nullopt. Both letter cases are read.
std::optional<colorT> parseIniColor(std::string_view text) {
    std::string_view digits;
    if (text.size() == 7 && (text[0] == '#' || text[0] == '$'))
        digits = text.substr(1);
    else if (text.size() == 6)
        digits = text;
    else
        return std::nullopt;
    colorT color = 0;
    // Pairs go into the low byte first: "#FF8000" puts FF as red in bits 0-7 and 80 as green in
    // bits 8-15, giving 0x000080FF.
    for (int channel = 0; channel < 3; ++channel) {
        const int high = hexDigit(digits[static_cast<std::size_t>(channel) * 2]);
        const int low = hexDigit(digits[static_cast<std::size_t>(channel) * 2 + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        color |= static_cast<colorT>(high * 16 + low) << (8 * channel);
    }
    return color;
}

std::string formatIniColor(colorT color) {
    char text[8];
    // The buffer of eight holds "#", six digits and the terminating null. Bytes are written red
    // first, so 0x000080FF comes back out as "#FF8000", the inverse of parseIniColor apart from
    // letter case.
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text;
}

fontStyleT parseIniFontStyle(std::string_view text) {
    // Substring search on the lowered text, so the words may be joined by any separator and a word
    // inside a longer one also counts: "Semibold" sets bold. Text with none of the words,
    // "regular" included, gives the plain style.
    const std::string lower = asciiLower(text);
    fontStyleT style;
    style.bold = lower.find("bold") != std::string::npos;
    style.italic = lower.find("italic") != std::string::npos;
    style.underline = lower.find("underline") != std::string::npos;
    style.strikeout = lower.find("strikeout") != std::string::npos;
    return style;
}

std::string formatIniFontStyle(fontStyleT style) {
    // The first part is "regular" only when not bold, so italic alone is written "regular|italic",
    // which parseIniFontStyle reads back as italic alone.
    std::string text = style.bold ? "bold" : "regular";
    if (style.italic) text += "|italic";
    if (style.underline) text += "|underline";
    if (style.strikeout) text += "|strikeout";
    return text;
}

// Only "1" and "2" count; "0" and empty text give nullopt, so readTriState falls back to its
// default.
std::optional<bool> parseIniTriState(std::string_view text) {
    if (text == "1") return true;
    if (text == "2") return false;
    return std::nullopt;
}

std::string formatIniTriState(bool value) { return value ? "1" : "2"; }

// Each bracket is swapped byte by byte and nothing else changes, e.g. "app[1].exe" becomes
// "app{1}.exe".
std::string iniSectionName(std::string_view freeText) {
    std::string name(freeText);
    for (char& c : name) {
        if (c == '[') c = '{';
        if (c == ']') c = '}';
    }
    return name;
}

std::string resolveIniPath(std::string_view value, std::string_view userFolder) {
    // Empty stays empty rather than becoming the user folder itself.
    if (value.empty()) return {};
    // Absolute values, and any value when there is no user folder, are only normalized. A relative
    // "logs/a.txt" with folder "/data/u" is first joined with "/" to "/data/u/logs/a.txt".
    if (isAbsoluteSpelling(value) || userFolder.empty()) return normalizePath(value);
    std::string joined(userFolder);
    joined += '/';
    joined += value;
    return normalizePath(joined);
}

std::string makeIniPath(std::string_view path, std::string_view userFolder) {
    if (path.empty()) return {};
    const std::string full = normalizePath(path);
    if (userFolder.empty()) return full;
    const std::string base = normalizePath(userFolder);
    // base.size() > 1 keeps a one-byte root folder from stripping every path. The byte after the
    // base must be "/" with at least one more byte after it. With base "/data/u", "/data/u/logs/a"
    // is written "logs/a", while "/data/user/a" and "/data/u" itself stay in full. The comparison
    // is byte-wise and case-sensitive.
    if (base.size() > 1 && full.size() > base.size() + 1 && full.starts_with(base) && full[base.size()] == '/')
        return full.substr(base.size() + 1);
    return full;
}

// Every typed read below follows this pattern: a missing key and a value its parser rejects both
// give the default.
bool readBoolean(const iniTextT& ini, std::string_view section, std::string_view key, bool defaultValue) {
    const std::optional<std::string> text = ini.read(section, key);
    if (!text) return defaultValue;
    return parseIniBoolean(*text).value_or(defaultValue);
}

int readInteger(const iniTextT& ini, std::string_view section, std::string_view key, int defaultValue) {
    const std::optional<std::string> text = ini.read(section, key);
    if (!text) return defaultValue;
    return parseIniInteger(*text).value_or(defaultValue);
}

std::int64_t readInteger64(const iniTextT& ini, std::string_view section, std::string_view key,
                           std::int64_t defaultValue) {
    const std::optional<std::string> text = ini.read(section, key);
    if (!text) return defaultValue;
    return parseIniInteger64(*text).value_or(defaultValue);
}

std::string readString(const iniTextT& ini, std::string_view section, std::string_view key,
                       std::string_view defaultValue) {
    std::optional<std::string> text = ini.read(section, key);
    // A key that is present but empty returns the empty string, not the default.
    return text ? std::move(*text) : std::string(defaultValue);
}

colorT readColor(const iniTextT& ini, std::string_view section, std::string_view key, colorT defaultValue) {
    const std::optional<std::string> text = ini.read(section, key);
    if (!text) return defaultValue;
    return parseIniColor(*text).value_or(defaultValue);
}

fontStyleT readFontStyle(const iniTextT& ini, std::string_view section, std::string_view key,
                         fontStyleT defaultValue) {
    const std::optional<std::string> text = ini.read(section, key);
    // A present key always goes through the parser, which cannot fail, so text without any style
    // words gives the plain style rather than the default.
    return text ? parseIniFontStyle(*text) : defaultValue;
}

bool readTriState(const iniTextT& ini, std::string_view section, std::string_view key, bool defaultValue) {
    const std::optional<std::string> text = ini.read(section, key);
    if (!text) return defaultValue;
    return parseIniTriState(*text).value_or(defaultValue);
}

std::string readPath(const iniTextT& ini, std::string_view section, std::string_view key,
                     std::string_view userFolder) {
    const std::optional<std::string> text = ini.read(section, key);
    // No default here: a missing key gives an empty path, and a present one goes through
    // resolveIniPath.
    return text ? resolveIniPath(*text, userFolder) : std::string();
}

void writeBoolean(iniTextT& ini, std::string_view section, std::string_view key, bool value) {
    ini.write(section, key, formatIniBoolean(value));
}

void writeInteger(iniTextT& ini, std::string_view section, std::string_view key, std::int64_t value) {
    // Always decimal, so a value read from "$FFFFFFFF" is written back as "-1".
    ini.write(section, key, std::to_string(value));
}

void writeString(iniTextT& ini, std::string_view section, std::string_view key, std::string_view value) {
    ini.write(section, key, value);
}

void writeColor(iniTextT& ini, std::string_view section, std::string_view key, colorT value) {
    ini.write(section, key, formatIniColor(value));
}

void writeFontStyle(iniTextT& ini, std::string_view section, std::string_view key, fontStyleT value) {
    ini.write(section, key, formatIniFontStyle(value));
}

void writeTriState(iniTextT& ini, std::string_view section, std::string_view key, bool value) {
    ini.write(section, key, formatIniTriState(value));
}

void writePath(iniTextT& ini, std::string_view section, std::string_view key, std::string_view path,
               std::string_view userFolder) {
    // The path is stored relative to the user folder when makeIniPath can make it so; readPath
    // reverses this with the same folder.
    ini.write(section, key, makeIniPath(path, userFolder));
}

iniTextT loadIniText(std::string_view file) {
    std::optional<std::string> bytes = readWholeFile(file);
    // Any failed read gives an empty text and the error is dropped, so every typed read on it
    // returns its default.
    return bytes ? iniTextT(std::move(*bytes)) : iniTextT();
}

namespace {

bool reportSaveFailure(std::string_view file, const std::string& error) {
    // insert reports true only when the name was not yet in the set, so a file that keeps failing
    // shows the message once. Returning false always lets callers return this result directly.
    if (failingFiles().insert(std::string(file)).second) {
        showConfigMessage(messageIconT::Error, "Settings Not Saved",
                          std::string("Cannot save the settings file\r\n\r\n        ").append(file) + "\r\n\r\n" +
                              error + "\r\n\r\nThe file was left as it was.");
    }
    return false;
}

}  // namespace

bool loadIniForEdit(std::string_view file, iniTextT& ini) {
    std::string error;
    std::optional<std::string> bytes = readWholeFile(file, &error);
    // A file that exists but cannot be read must not be replaced by the few keys being written.
    if (!bytes && !error.empty()) return reportSaveFailure(file, error);
    // No bytes with no error text starts from an empty text, which the following save writes out
    // in full.
    ini = bytes ? iniTextT(std::move(*bytes)) : iniTextT();
    return true;
}

bool saveIniText(std::string_view file, const iniTextT& text) {
    std::string error;
    if (writeFileAtomically(file, text.bytes(), &error)) {
        // A success takes the file out of the set, so its next failure is reported again.
        failingFiles().erase(std::string(file));
        return true;
    }
    return reportSaveFailure(file, error);
}

// Empties the shared set, so the next failure of every file is reported.
void resetIniSaveReports() { failingFiles().clear(); }


bool TSafeIniFile::readBoolean(std::string_view file, std::string_view section, std::string_view key,
                               bool defaultValue) {
    // Each read loads and indexes the whole file again, so reading many keys this way repeats the
    // load; one loadIniText and the in-memory reads avoid that.
    return tes::readBoolean(loadIniText(file), section, key, defaultValue);
}

int TSafeIniFile::readInteger(std::string_view file, std::string_view section, std::string_view key,
                              int defaultValue) {
    return tes::readInteger(loadIniText(file), section, key, defaultValue);
}

std::string TSafeIniFile::readString(std::string_view file, std::string_view section, std::string_view key,
                                     std::string_view defaultValue) {
    return tes::readString(loadIniText(file), section, key, defaultValue);
}

colorT TSafeIniFile::readColor(std::string_view file, std::string_view section, std::string_view key,
                               colorT defaultValue) {
    return tes::readColor(loadIniText(file), section, key, defaultValue);
}

fontStyleT TSafeIniFile::readFontStyle(std::string_view file, std::string_view section, std::string_view key,
                                       fontStyleT defaultValue) {
    return tes::readFontStyle(loadIniText(file), section, key, defaultValue);
}

bool TSafeIniFile::readTriState(std::string_view file, std::string_view section, std::string_view key,
                                bool defaultValue) {
    return tes::readTriState(loadIniText(file), section, key, defaultValue);
}

std::string TSafeIniFile::readPath(std::string_view file, std::string_view section, std::string_view key,
                                   std::string_view userFolder) {
    return tes::readPath(loadIniText(file), section, key, userFolder);
}

bool TSafeIniFile::keyExists(std::string_view file, std::string_view section, std::string_view key) {
    // A key present with an empty value still counts, since hasKey only asks whether read gave a
    // value.
    return loadIniText(file).hasKey(section, key);
}

bool TSafeIniFile::sectionExists(std::string_view file, std::string_view section) {
    return loadIniText(file).hasSection(section);
}

bool TSafeIniFile::writeBoolean(std::string_view file, std::string_view section, std::string_view key,
                                bool value) {
    // Every write loads, changes and saves the whole file, and saves even when the value was
    // already there. A failed load returns false before anything is written.
    return editIniFile(file, [&](iniTextT& ini) { tes::writeBoolean(ini, section, key, value); });
}

bool TSafeIniFile::writeInteger(std::string_view file, std::string_view section, std::string_view key,
                                std::int64_t value) {
    return editIniFile(file, [&](iniTextT& ini) { tes::writeInteger(ini, section, key, value); });
}

bool TSafeIniFile::writeString(std::string_view file, std::string_view section, std::string_view key,
                               std::string_view value) {
    return editIniFile(file, [&](iniTextT& ini) { tes::writeString(ini, section, key, value); });
}

bool TSafeIniFile::writeColor(std::string_view file, std::string_view section, std::string_view key,
                              colorT value) {
    return editIniFile(file, [&](iniTextT& ini) { tes::writeColor(ini, section, key, value); });
}

bool TSafeIniFile::writeFontStyle(std::string_view file, std::string_view section, std::string_view key,
                                  fontStyleT value) {
    return editIniFile(file, [&](iniTextT& ini) { tes::writeFontStyle(ini, section, key, value); });
}

bool TSafeIniFile::writeTriState(std::string_view file, std::string_view section, std::string_view key,
                                 bool value) {
    return editIniFile(file, [&](iniTextT& ini) { tes::writeTriState(ini, section, key, value); });
}

bool TSafeIniFile::writePath(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view path, std::string_view userFolder) {
    return editIniFile(file, [&](iniTextT& ini) { tes::writePath(ini, section, key, path, userFolder); });
}

bool TSafeIniFile::deleteKey(std::string_view file, std::string_view section, std::string_view key) {
    iniTextT ini;
    if (!loadIniForEdit(file, ini)) return false;
    // A key that is not there returns true without saving, so the file is left untouched and no
    // save failure can be reported.
    if (!ini.deleteKey(section, key)) return true;
    return saveIniText(file, ini);
}

bool TSafeIniFile::eraseSection(std::string_view file, std::string_view section) {
    iniTextT ini;
    if (!loadIniForEdit(file, ini)) return false;
    // Same pattern as deleteKey: a missing section gives true with no save.
    if (!ini.eraseSection(section)) return true;
    return saveIniText(file, ini);
}

}  // namespace tes
