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
    // What other programs did with data this program put on the clipboard; nothing where the
    // desktop does not tell (then pastes wait fixed times).
    struct Fetches {
        std::uint64_t requested = 0;  // requests for data answered
        std::uint64_t received = 0;   // answers the requester has taken in
    };
    virtual std::optional<Fetches> fetches() const { return std::nullopt; }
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

// Unicode characters and the forms desktops exchange them in. An unpaired surrogate, a number above
// U+10FFFF, or a byte that starts no valid UTF-8 sequence becomes U+FFFD, one per byte, so that a
// broken sequence never swallows the text after it.
std::u32string utf16ToU32(std::u16string_view text);
std::u16string u32ToUtf16(std::u32string_view text);
std::u32string utf8ToU32(std::string_view utf8);
std::string u32ToUtf8(std::u32string_view text);
// Windows-1252, '?' for what it lacks (as the system's own conversion does).
std::string u32ToAnsi(std::u32string_view text);

// Text and UnicodeText payloads to and from UTF-8.
std::string ansiToUtf8(std::string_view ansi);
std::string utf8ToAnsi(std::string_view utf8);
std::string utf16leToUtf8(std::string_view bytes);
std::string utf8ToUtf16le(std::string_view utf8);

}  // namespace tes::platform
