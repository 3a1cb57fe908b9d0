#pragma once
// What the clipboard tests share: a simulated desktop, a display that records message boxes, and
// readers of the simulated clipboard's raw formats.
#include <string>
#include <vector>

#include "platform/sim/SimDesktop.h"
#include "production/ClipboardAccess.h"
#include "production/MessageDisplay.h"

namespace tes::testing {

struct ShownMessage {
    std::string caption;
    std::string text;
    MessageIcon icon;
};

class RecordingDisplay : public MessageDisplay {
public:
    void showMessage(std::string_view caption, std::string_view text, MessageIcon icon) override {
        shown.push_back({std::string(caption), std::string(text), icon});
    }
    std::vector<ShownMessage> shown;
};

class ClipboardFixture {
protected:
    // The raw bytes of a format as the simulated clipboard holds them, or "<absent>".
    std::string raw(platform::ClipFormat format) {
        const auto& content = desk_.clipboard().content();
        const auto it = content.find(format);
        return it == content.end() ? std::string("<absent>") : it->second;
    }
    std::u16string unicode() {
        return platform::clipBytesToUtf16(raw(platform::ClipFormat::UnicodeText));
    }
    bool has(platform::ClipFormat format) { return desk_.clipboard().content().count(format) != 0; }

    platform::sim::SimDesktop desk_;
    platform::Platform p_ = desk_.platform();
    RecordingDisplay display_;
    ClipboardAccess access_{p_.clipboard, p_.messages, display_};
};

}  // namespace tes::testing
