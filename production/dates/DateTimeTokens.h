#pragma once
// The date and time tokens of long forms: the printing tokens give text, the register tokens
// (GetDateTime, Adjust...) move the date-time register that the printing tokens read, so that a
// long form can fix a moment once and shift it before printing its parts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "production/dates/DateClock.h"
#include "production/dates/DateLocale.h"
#include "production/dates/DateSerial.h"

namespace tes::dates {

class DateTimeTokens {
public:
    // The clock and the locale must outlive this object.
    DateTimeTokens(const DateClock& clock, const DateLocale& locale) : clock_(clock), locale_(locale) {}

    // An expansion starts: the register is unset (0).
    void resetRegister() { register_ = 0; }
    dateSerialT registerValue() const { return register_; }
    // A stopped expansion resumes with the moment it had fixed.
    void restoreRegister(dateSerialT value) { register_ = value; }

    // The token's text (sub-kinds of the date time keys). content: the token's content for the
    // names written with content (Short_Date, Long_Date, AM_PM_string, Adjust...), nothing for the
    // others. Register tokens and tokens whose locale result is too long give nothing.
    std::optional<std::string> evaluate(std::uint8_t subKind, std::optional<std::string_view> content);

private:
    // The register, set to now first when it is unset.
    dateSerialT& moment();

    const DateClock& clock_;
    const DateLocale& locale_;
    dateSerialT register_ = 0;
};

// "st", "nd", "rd" or "th" for a day of the month.
std::string_view dayOrdinalIndicator(int day);

}  // namespace tes::dates
