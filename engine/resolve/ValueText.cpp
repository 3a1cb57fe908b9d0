/*
 * Keeps substituted values from being read as keys or commands. asPlainText turns the four token
 * marks into character references, and resolveInText applies it to each variable value found.
 * resolveInContent resolves an argument list one argument at a time and escapes only closing tags.
 * It also holds small helpers for names: trimming, first-entry lookup and the variable lookup
 * built on it.
 */
#include "engine/resolve/ValueText.h"

#include "glossary/GlossaryDef.h"

namespace tes::engine {

std::string asPlainText(std::string_view value) {
    std::string out;
    // Reserves for the common case without marks; each mark adds five characters.
    out.reserve(value.size());
    for (const char c : value) {
        switch (c) {
            case '{': out += "&#x7B;"; break;
            case '}': out += "&#x7D;"; break;
            case '<': out += "&#x3C;"; break;
            case '>': out += "&#x3E;"; break;
            default: out += c; break;
        }
    }
    return out;
}

namespace {

// Inside quotes only a closing tag could end the command early ("<" is escaped by the writer).
std::string asArgumentText(std::string value) {
    // Only the '{' of "{/" is replaced, so "a {/LaunchFile}" becomes "a &#x7B;/LaunchFile}". The
    // search resumes at the inserted '&', which cannot match again.
    for (std::size_t at = value.find("{/"); at != std::string::npos; at = value.find("{/", at))
        value.replace(at, 1, "&#x7B;");
    return value;
}

}  // namespace

std::string resolveInText(std::string_view text, const VariableLookup& lookup) {
    // Without "$(" there is no reference, and the text comes back unchanged.
    if (text.find("$(") == std::string_view::npos) return std::string(text);
    return resolveVariableReferences(text, [&lookup](std::string_view name) -> std::optional<std::string> {
        if (auto value = lookup(name)) return asPlainText(*value);
        return std::nullopt;
    });
}

std::string resolveInContent(std::string_view content, const VariableLookup& lookup) {
    if (content.find("$(") == std::string_view::npos) return std::string(content);
    keyArgsT args = keyArgsT::parse(content);
    // An incomplete or empty argument list is treated as text, so each value is escaped with
    // asPlainText.
    if (!args.complete() || args.empty()) return resolveInText(content, lookup);
    keyArgsT resolved;
    for (const keyArgT& arg : args.items())
        resolved.setText(arg.name, asArgumentText(resolveVariableReferences(arg.value, lookup)));
    return resolved.writeCompact();
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    // Example: "  ab " gives first 2 and last 3, so the length is 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

const pairT* findByShortForm(const glossaryT* glossary, std::string_view shortForm) {
    // Without a comparison, findShort is not called and null is returned.
    if (glossary == nullptr || shortForm.empty() || glossary->pairs.comparison() == nullptr) return nullptr;
    int index = 0;
    // anyIncludeIndex searches every include file, and the first match wins.
    if (!glossary->pairs.findShort(shortForm, anyIncludeIndex, index)) return nullptr;
    return glossary->pairs.at(index);
}

VariableLookup variableLookup(const glossaryT* variables) {
    // Captures the pointer only, so the glossary must outlive the lookup.
    return [variables](std::string_view name) -> std::optional<std::string> {
        if (const pairT* entry = findByShortForm(variables, name)) return std::string(entry->longView());
        return std::nullopt;
    };
}

}  // namespace tes::engine
