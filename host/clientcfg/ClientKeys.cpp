/*
 * Implements the lookups over the key table. It finds a key by name, decodes a stored text into
 * the key's value, works out a key's default, and builds the section name for a scheme from the
 * client and focus identities.
 */
#include "host/clientcfg/ClientKeys.h"

#include <algorithm>

#include "settings/IniUtils.h"

namespace tes {
namespace {

constexpr bool tableInKeyOrder() {
    for (std::size_t i = 0; i < clientKeyCount; ++i)
        if (keyIndex(clientkeys::table[i].id) != i) return false;
    return true;
}
// clientKeyDef indexes the table by the enum value, so an entry out of order would hand back
// another key's definition. This check stops the build instead.
static_assert(tableInKeyOrder(), "the key table is indexed by clientKeyIdT");

bool namesEqualNoCase(std::string_view a, std::string_view b) {
    // The four-iterator std::equal also compares lengths, so "Throttle" does not match
    // "ThrottleX".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

std::optional<clientKeyIdT> findClientKey(std::string_view name) {
    for (const clientKeyDefT& key : clientkeys::table)
        if (namesEqualNoCase(key.name, name)) return key.id;
    return std::nullopt;
}

int decodeClientKeyValue(const clientKeyDefT& key, const std::optional<std::string>& stored, int defaultValue) {
    if (!stored) return defaultValue;
    switch (key.type) {
    case keyTypeT::Boolean: {
        const std::optional<bool> value = parseIniBoolean(*stored);
        return value ? (*value ? 1 : 0) : defaultValue;
    }
    case keyTypeT::TriState: {
        const std::optional<bool> value = parseIniTriState(*stored);
        return value ? (*value ? 1 : 0) : defaultValue;
    }
    case keyTypeT::Integer: {
        const std::optional<int> value = parseIniInteger(*stored);
        if (!value) return defaultValue;
        // Out-of-range values follow the key's rule. For example, a stored StationAlignment of
        // "20" (range 1..14, Default) reads as the default, while a Throttle of "250" (range
        // 0..100, Clamped) reads as 100.
        if (*value >= key.min && *value <= key.max) return *value;
        switch (key.outOfRange) {
        case outOfRangeT::Accepted: return *value;
        case outOfRangeT::Default: return defaultValue;
        case outOfRangeT::Clamped: return std::clamp(*value, key.min, key.max);
        }
        return defaultValue;
    }
    // Path keys are not decoded here, and every such key reads its default.
    case keyTypeT::Path: break;
    }
    return defaultValue;
}

int clientKeyDefault(const clientKeyDefT& key, const clientConfigValuesT& defaults, const dockingDefaultT& docking,
                     int alignment) {
    const keyDefaultT& d = key.defaultValue;
    // Checked in order: docking, then a [Default Client Config] flag, then a number, then the
    // fixed value. Only the first source present is used.
    if (d.docking) return dockingDefault(docking, alignment) ? 1 : 0;
    if (d.flag != nullptr) return defaults.*(d.flag) ? 1 : 0;
    if (d.number != nullptr) return defaults.*(d.number);
    return d.fixed;
}

std::optional<std::string> clientSectionName(sectionSchemeT scheme, const windowIdentityT& client,
                                             const windowIdentityT& focus) {
    const std::string& a = client.executableName;
    const std::string& c = client.className;
    const std::string& f = focus.executableName;
    const std::string& d = focus.className;
    const bool usesClient = scheme != sectionSchemeT::Focus && scheme != sectionSchemeT::FocusClass;
    const bool usesFocus = scheme != sectionSchemeT::App && scheme != sectionSchemeT::AppClass;
    // Only executable names are required. Class names may be empty and still take part, so
    // "a.exe::" is a valid AppClass section.
    if ((usesClient && a.empty()) || (usesFocus && f.empty())) return std::nullopt;

    std::string name;
    switch (scheme) {
    case sectionSchemeT::App: name = a; break;
    case sectionSchemeT::AppClass: name = a + "::" + c; break;
    case sectionSchemeT::Focus: name = f; break;
    case sectionSchemeT::FocusClass: name = f + "::" + d; break;
    case sectionSchemeT::AppFocus: name = a + "::" + f; break;
    // For example, client "word.exe" with class "W" and focus "ime.exe" with class "I" give
    // "word.exe::W::ime.exe::I".
    case sectionSchemeT::AppClassFocusClass: name = a + "::" + c + "::" + f + "::" + d; break;
    }
    return iniSectionName(name);
}

}  // namespace tes
