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

class QtClipboard final : public Clipboard {
public:
    QtClipboard();  // needs a QGuiApplication
    ~QtClipboard() override;

    bool open() override;
    void close() override;
    bool empty() override;
    bool setData(ClipFormat format, std::string_view bytes) override;
    std::optional<std::string> data(ClipFormat format) const override;
    bool hasFormat(ClipFormat format) const override;
    std::uint32_t sequenceNumber() const override { return sequence_; }

private:
    const QMimeData* source() const;

    bool open_ = false;
    std::unique_ptr<QMimeData> pending_;  // what this program is setting
    bool unicodeSet_ = false;
    std::uint32_t sequence_ = 1;
    QMetaObject::Connection changed_;
};

}  // namespace tes::platform::x11
