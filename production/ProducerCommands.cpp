/*
 * Turns a Unicode command's comma-separated content into code points, and runs the few command
 * kinds handled here, passing every other kind to the next runner in a chain. parseUnicodeList
 * feeds BasicCommands::run, which appends the code points to the production's input through
 * ProductionSteps and, when the client has a throttle, pushes a throttle step after them.
 */
#include "production/ProducerCommands.h"

#include <algorithm>

#include "production/KeyArgs.h"
#include "production/KeyDef.h"

namespace tes {

namespace {

// Digits only (hexadecimal after "$"), with an optional sign.
bool isNumberText(std::string_view item) {
    // The sign is stripped before the "$" check, so "-$1F" and "+12" count as number text but
    // "$-1" does not.
    if (!item.empty() && (item[0] == '-' || item[0] == '+')) item.remove_prefix(1);
    const bool hex = !item.empty() && item[0] == '$';
    if (hex) item.remove_prefix(1);
    if (item.empty()) return false;
    return std::all_of(item.begin(), item.end(), [hex](char c) {
        return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    });
}

}  // namespace

std::vector<char32_t> parseUnicodeList(std::string_view content, std::string* invalid) {
    std::vector<char32_t> codePoints;
    std::size_t start = 0;
    // The "<=" gives empty content or a trailing comma one last empty item, which is skipped;
    // start becoming size + 1 ends the loop. "41," yields the items "41" and "".
    while (start <= content.size()) {
        std::size_t end = content.find(',', start);
        if (end == std::string_view::npos) end = content.size();
        std::string item(content.substr(start, end - start));
        while (!item.empty() && item.front() == ' ') item.erase(item.begin());
        while (!item.empty() && item.back() == ' ') item.pop_back();
        if (!item.empty() && (item[0] == 'U' || item[0] == 'u' || item[0] == 'X' || item[0] == 'x')) {
            item[0] = '$';
            // "U+41" becomes "$041", a hexadecimal marker followed by digits.
            if (item.size() > 1 && item[1] == '+') item[1] = '0';
        }
        int value = 0;
        const bool read = parseArgumentInt(item, value);
        // A number too large for the register is no character either; anything else that is no
        // number is skipped, as are zeros.
        if ((read && value != 0) || (!read && isNumberText(item))) {
            // Here "!read" means number text that parseArgumentInt could not hold. Only the first
            // such item is kept, as its raw untrimmed slice.
            if (!read || value < 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
                if (invalid != nullptr && invalid->empty()) *invalid = std::string(content.substr(start, end - start));
            } else {
                codePoints.push_back(static_cast<char32_t>(value));
            }
        }
        start = end + 1;
    }
    return codePoints;
}

commandResultT BasicCommands::run(std::uint8_t kind, std::uint8_t subKind, const std::optional<std::string>& text,
                                  ProductionSteps& steps) {
    switch (kind) {
        case ABORT_EXPANSION_KEY: return steps.fail(text.value_or(std::string()));
        case UNICODE_KEY: {
            std::string invalid;
            const std::vector<char32_t> codePoints = parseUnicodeList(text.value_or(std::string()), &invalid);
            // A number that is no character refuses the whole command.
            if (!invalid.empty()) return steps.report(std::string(kInvalidCodePoint) + invalid);
            // Reached only when no item was invalid, so a single bad item appends nothing at all.
            for (char32_t cp : codePoints) steps.appendCodePoint(cp);
            if (const int throttle = steps.client().throttle; throttle > 0)
                steps.pushStep(THROTTLE_KEY, 0, std::to_string(throttle));
            return commandResultT::Continue;
        }
        case NO_ACTION_KEY: return commandResultT::Continue;
        default: break;
    }
    // With no next runner, any other kind simply continues the production.
    return next_ != nullptr ? next_->run(kind, subKind, text, steps) : commandResultT::Continue;
}

}  // namespace tes
