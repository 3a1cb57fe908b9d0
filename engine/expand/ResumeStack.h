#pragma once
// The rests of long forms that stopped (Stop, a pick, a form) and wait to be resumed, most recent
// on top. Each rest is kept as its own copy, so releasing or editing the entry it came from never
// leaves it pointing at freed text.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace tes {
class glossaryT;
class pairCollectionT;
}

namespace tes::engine {

struct ResumeRest {
    std::string text;                     // the long form after the point where it stopped
    const glossaryT* glossary = nullptr;  // the glossary it came from (none for requests)
    bool continueFlag = false;            // when it ends normally, the rest below it continues too
    std::int64_t dateRegister = 0;        // the date-time register when it stopped (0: unset)
};

class ResumeStack {
public:
    static constexpr std::size_t kCapacity = 64;

    // On a full stack the oldest rest is forgotten: counted, and handed to the drop hook first.
    void push(ResumeRest rest);
    using dropHookT = std::function<void(const ResumeRest& dropped)>;
    void setDropHook(dropHookT hook) { onDrop_ = std::move(hook); }
    std::size_t droppedCount() const { return dropped_; }
    std::optional<ResumeRest> pop();
    void clear() { rests_.clear(); }
    // A glossary changed: when one of the rests came from it, the whole stack is emptied.
    void glossaryChanged(const glossaryT* glossary);
    // The entries of a glossary are about to be freed (a reload, a close): the same, for the
    // glossary that holds them. Every rest's glossary is alive here, since its release comes first.
    void entriesReleased(const pairCollectionT& entries);

    bool empty() const { return rests_.empty(); }
    std::size_t size() const { return rests_.size(); }
    const ResumeRest* top() const { return rests_.empty() ? nullptr : &rests_.back(); }

private:
    std::deque<ResumeRest> rests_;
    dropHookT onDrop_;
    std::size_t dropped_ = 0;
};

}  // namespace tes::engine
