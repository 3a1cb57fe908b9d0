#pragma once
// Where "now" comes from for the date and time tokens: the system's local time, or a fixed moment
// (tests, tes-sim --now).
#include <optional>
#include <string_view>

namespace tes::dates {

// A local date and time, fields as written (month 1-12, day 1-31, hour 0-23).
struct localTimeT {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, milli = 0;
    bool operator==(const localTimeT&) const = default;
};

class DateClock {
public:
    virtual ~DateClock() = default;
    virtual localTimeT now() const = 0;
};

class SystemDateClock final : public DateClock {
public:
    localTimeT now() const override;
};

class FixedDateClock final : public DateClock {
public:
    explicit FixedDateClock(const localTimeT& moment) : moment_(moment) {}
    localTimeT now() const override { return moment_; }
    void set(const localTimeT& moment) { moment_ = moment; }

private:
    localTimeT moment_;
};

// "YYYY-MM-DD HH:MM:SS" with an optional ".mmm"; nothing for any other text or an impossible date.
std::optional<localTimeT> parseLocalTime(std::string_view text);

}  // namespace tes::dates
