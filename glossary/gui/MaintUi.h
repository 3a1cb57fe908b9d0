#pragma once
// What the maintenance dialogs share: program text in Qt widgets, and the warnings and Yes/No
// questions they show. The program routes these through its own message-box routine; tests answer
// them from a script.
#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "glossary/maint/GlossaryMaint.h"

class QWidget;

namespace tes::gui {

QString qText(std::string_view programText);
std::string programText(const QString& text);

struct maintUiT {
    std::function<void(const std::string& caption, const std::string& text)> warn;
    // Yes (the default button) gives true.
    std::function<bool(const std::string& caption, const std::string& text)> ask;
};
// Installs the routines (an empty one falls back to a Qt box).
void setMaintUi(maintUiT ui);

void warn(const std::string& caption, const std::string& text);
bool ask(const std::string& caption, const std::string& text);
// A failure with a message is shown as a warning; one without (the pool has spoken) is not.
void warnIfFailed(const maintResultT& result);

// The dialog entry points refuse a read-only or missing glossary before they open.
bool refuseReadOnly(const std::string& file);

}  // namespace tes::gui
