#pragma once
// The clause index: pointers into the long forms of a glossary at the starts of clause tails from
// which a continuation can be offered. It holds no strings of its own.
#include <cstddef>
#include <string_view>
#include <vector>

namespace tes {

// Settings of section "Continuations".
struct clauseSettingsT {
    int minWordsBeforeContinue = 2;  // "Min Words before Continue"
    int minContinueLength = 4;       // "Min Continue Length"
};

enum class clauseModeT { Append, Insert, Remove };

// Orders clause tails by their first 64 characters without ASCII case, then by address.
int compareClauses(const char* a, const char* b);

class clauseCollectionT {
public:
    // The clause tails of one long form (plain text only) are appended, inserted in order, or removed.
    void addClauses(const char* longForm, clauseModeT mode);
    void sort();
    void clear() { items_.clear(); }

    void setSettings(const clauseSettingsT& settings) { settings_ = settings; }
    const clauseSettingsT& settings() const { return settings_; }

    int count() const { return static_cast<int>(items_.size()); }
    const char* at(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    const std::vector<const char*>& items() const { return items_; }

    // First tail whose first characters are not below the prefix (compared as the index compares,
    // at most 64 characters).
    int lowerBound(std::string_view prefix) const;

    // The tails one long form yields, in text order (for tests and for the index itself).
    static std::vector<const char*> clauseTails(const char* longForm, const clauseSettingsT& settings);

private:
    std::vector<const char*> items_;
    clauseSettingsT settings_;
};

}  // namespace tes
