#pragma once
// The commands the producer itself needs while the command modules are not plugged in: AbortExpansion
// (the expander writes it in place of a command that failed before production) and Unicode. Every
// other command goes to the next runner.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "production/ProducerServices.h"

namespace tes {

// The code points of a Unicode command's content: items separated by ",", each an integer after a
// leading "U", "u", "X" or "x" is read as a hexadecimal marker (and a following "+" as "0"); items
// that give 0 or no number are skipped. A number that is no character (above U+10FFFF, or a
// surrogate) is left out and the first such item is given in invalid.
std::vector<char32_t> parseUnicodeList(std::string_view content, std::string* invalid = nullptr);

inline constexpr std::string_view kInvalidCodePoint = "Unicode: not a character: ";

class BasicCommands final : public CommandRunner {
public:
    explicit BasicCommands(CommandRunner* next = nullptr) : next_(next) {}
    void setNext(CommandRunner* next) { next_ = next; }

    commandResultT run(std::uint8_t kind, std::uint8_t subKind, const std::optional<std::string>& text,
                       ProductionSteps& steps) override;

private:
    CommandRunner* next_;
};

}  // namespace tes
