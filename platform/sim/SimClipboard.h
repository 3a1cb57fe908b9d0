#pragma once
// The simulated clipboard: formats in memory, a sequence number, and ways for a test to make opening
// it fail, as when another program holds it.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clipboard.h"

namespace tes::platform::sim {

class SimClipboard final : public Clipboard {
public:
    // Program side.
    bool open() override;
    void close() override;
    bool empty() override;
    bool setData(ClipFormat format, std::string_view bytes) override;
    std::optional<std::string> data(ClipFormat format) const override;
    bool hasFormat(ClipFormat format) const override;
    std::uint32_t sequenceNumber() const override { return sequence_; }
    std::optional<Fetches> fetches() const override {
        if (!reportsFetches_) return std::nullopt;
        if (!clock_) return fetches_;
        // A loaded client: its fetches come lagMs after its paste.
        const auto told = static_cast<std::uint64_t>(std::count_if(
            fetchTimes_.begin(), fetchTimes_.end(), [&](std::uint64_t t) { return t + lagMs_ <= clock_(); }));
        return Fetches{told, receiptsHeld_ ? 0 : told};
    }

    // Test side.
    void failNextOpens(int count) { failuresLeft_ = count; }
    void setHeldByOtherProgram(bool held) { heldByOther_ = held; }
    bool isOpen() const { return open_; }
    int openAttempts() const { return openAttempts_; }

    // What another program (a simulated client) does: replaces the whole content at once, without
    // going through open and close.
    void replaceContent(std::map<ClipFormat, std::string> formats);
    // Sets Unicode text and its Windows-1252 form from UTF-8, as a client copying text would.
    void putText(std::string_view utf8);
    // The text a client pasting would get, as UTF-8 (Unicode text, else the 1252 text).
    std::string textUtf8() const;
    const std::map<ClipFormat, std::string>& content() const { return formats_; }
    // A client pasting: it fetches the content (counted when the desktop reports fetches), and has
    // taken it in at once unless the receipts are held back.
    const std::map<ClipFormat, std::string>& fetch() {
        ++fetches_.requested;
        if (!receiptsHeld_) ++fetches_.received;
        if (clock_) fetchTimes_.push_back(clock_());
        return formats_;
    }
    void setReportsFetches(bool reports) { reportsFetches_ = reports; }
    // The client's fetches are told lagMs after it pasted, by the desktop's clock.
    void setFetchLag(std::function<std::uint64_t()> clock, std::uint64_t lagMs) {
        clock_ = std::move(clock);
        lagMs_ = lagMs;
    }
    // A requester that never reports the data taken in (it reads it and leaves it).
    void setReceiptsHeld(bool held) { receiptsHeld_ = held; }

private:
    std::map<ClipFormat, std::string> formats_;
    std::uint32_t sequence_ = 1;
    bool open_ = false;
    bool heldByOther_ = false;
    bool reportsFetches_ = false;
    bool receiptsHeld_ = false;
    Fetches fetches_;
    std::function<std::uint64_t()> clock_;
    std::uint64_t lagMs_ = 0;
    std::vector<std::uint64_t> fetchTimes_;
    int failuresLeft_ = 0;
    int openAttempts_ = 0;
};

}  // namespace tes::platform::sim
