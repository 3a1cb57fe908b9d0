#pragma once
// The system clipboard in logical formats. Payloads are bytes without a terminating zero:
//   Text            Windows-1252 text (program text without references)
//   UnicodeText     UTF-16 little-endian
//   RichText        "Rich Text Format" bytes
//   Html            "HTML Format" bytes (header and UTF-8 HTML)
//   PasteDirective  one byte: 1 nothing changed, 2 the result is empty
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tes::platform {

enum class ClipFormat { Text, UnicodeText, RichText, Html, PasteDirective };

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Fails while another program holds the clipboard open. Reading and writing need it open.
    virtual bool open() = 0;
    virtual void close() = 0;
    // Removes every format; this program becomes the owner.
    virtual bool empty() = 0;
    virtual bool setData(ClipFormat format, std::string_view bytes) = 0;
    virtual std::optional<std::string> data(ClipFormat format) const = 0;

    // Without opening the clipboard.
    virtual bool hasFormat(ClipFormat format) const = 0;
    // Changes with every change of the content.
    virtual std::uint32_t sequenceNumber() const = 0;
};

// Keeps the clipboard open for one scope.
class ClipboardSession {
public:
    explicit ClipboardSession(Clipboard& clipboard) : clipboard_(clipboard), open_(clipboard.open()) {}
    ~ClipboardSession() {
        if (open_) clipboard_.close();
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;

    bool isOpen() const { return open_; }

private:
    Clipboard& clipboard_;
    bool open_;
};

// UTF-16 text payload helpers (little-endian bytes).
std::string utf16ToClipBytes(std::u16string_view text);
std::u16string clipBytesToUtf16(std::string_view bytes);

}  // namespace tes::platform
