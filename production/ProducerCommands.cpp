#include "production/ProducerCommands.h"

#include "production/KeyArgs.h"
#include "production/KeyDef.h"

namespace tes {

std::vector<char32_t> parseUnicodeList(std::string_view content) {
    std::vector<char32_t> codePoints;
    std::size_t start = 0;
    while (start <= content.size()) {
        std::size_t end = content.find(',', start);
        if (end == std::string_view::npos) end = content.size();
        std::string item(content.substr(start, end - start));
        while (!item.empty() && item.front() == ' ') item.erase(item.begin());
        while (!item.empty() && item.back() == ' ') item.pop_back();
        if (!item.empty() && (item[0] == 'U' || item[0] == 'u' || item[0] == 'X' || item[0] == 'x')) {
            item[0] = '$';
            if (item.size() > 1 && item[1] == '+') item[1] = '0';
        }
        int value = 0;
        if (parseArgumentInt(item, value) && value > 0 && value <= 0x10FFFF &&
            !(value >= 0xD800 && value <= 0xDFFF))
            codePoints.push_back(static_cast<char32_t>(value));
        start = end + 1;
    }
    return codePoints;
}

commandResultT BasicCommands::run(std::uint8_t kind, std::uint8_t subKind, const std::optional<std::string>& text,
                                  ProductionSteps& steps) {
    switch (kind) {
        case ABORT_EXPANSION_KEY: return steps.fail(text.value_or(std::string()));
        case UNICODE_KEY: {
            for (char32_t cp : parseUnicodeList(text.value_or(std::string()))) steps.appendCodePoint(cp);
            if (const int throttle = steps.client().throttle; throttle > 0)
                steps.pushStep(THROTTLE_KEY, 0, std::to_string(throttle));
            return commandResultT::Continue;
        }
        case NO_ACTION_KEY: return commandResultT::Continue;
        default: break;
    }
    return next_ != nullptr ? next_->run(kind, subKind, text, steps) : commandResultT::Continue;
}

}  // namespace tes
