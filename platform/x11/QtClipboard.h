#pragma once
// The clipboard through Qt (the X CLIPBOARD selection). Opening never fails: X has no clipboard
// lock. What is set between open and close is offered to other programs at close; the sequence
// number changes whenever the content changes (ours or another program's).
#include <QMetaObject>
#include <cstdint>
#include <memory>

#include "platform/Clipboard.h"

class QMimeData;

namespace tes::platform::x11 {

struct RawInput;

class QtClipboard final : public Clipboard {
public:
    // Needs a QGuiApplication. The atoms are the server's CLIPBOARD, TARGETS and TIMESTAMP.
    QtClipboard(std::uint32_t clipboardAtom, std::uint32_t targetsAtom, std::uint32_t timestampAtom);
    ~QtClipboard() override;
    QtClipboard(const QtClipboard&) = delete;
    QtClipboard& operator=(const QtClipboard&) = delete;

    bool open() override;
    void close() override;
    bool empty() override;
    bool setData(ClipFormat format, std::string_view bytes) override;
    std::optional<std::string> data(ClipFormat format) const override;
    bool hasFormat(ClipFormat format) const override;
    std::uint32_t sequenceNumber() const override { return sequence_; }
    // The requests for data (not for the list of formats) that other programs made of the
    // clipboard while this program owned it, and the answers they have taken in: read from the
    // property that carried them (a client inserts what it read before it handles the input that
    // comes after).
    std::optional<Fetches> fetches() const override { return fetches_; }
    // A request for a selection, a property written or read, as the key capture saw it.
    void observe(const RawInput& request);

private:
    const QMimeData* source() const;

    bool open_ = false;
    std::unique_ptr<QMimeData> pending_;  // what this program is setting
    bool unicodeSet_ = false;
    std::uint32_t sequence_ = 1;
    QMetaObject::Connection changed_;
    class Transfers;
    std::unique_ptr<Transfers> transfers_;
    Fetches fetches_;
};

}  // namespace tes::platform::x11
