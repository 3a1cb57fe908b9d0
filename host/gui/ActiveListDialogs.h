#pragma once
// The glossary menu's dialogs on the active glossary list: "Save As..." of the current glossary and
// "Reorganize Glossary List...". The file dialogs are the caller's (tests answer them), and so is the
// running of the reorganize form.
#include <functional>

#include "glossary/pool/TesDialogs.h"

class QWidget;

namespace tes::gui {
class ReorganizeListForm;
}

namespace tes::host {

class HostCore;

class ActiveListDialogs {
public:
    ActiveListDialogs(HostCore& core, fileDialogsT& files, QWidget* owner = nullptr)
        : core_(core), files_(files), owner_(owner) {}

    // The save dialog titled after the current glossary, starting with its file; another file chosen
    // takes its place in the list (its content copied there).
    void saveCurrentAs();
    // The reorganize form, placed where the user left it; OK applies its list.
    void reorganize();

    // How the reorganize form runs (default: modally): true when the user confirmed.
    std::function<bool(gui::ReorganizeListForm&)> runReorganize;

private:
    HostCore& core_;
    fileDialogsT& files_;
    QWidget* owner_;
};

}  // namespace tes::host
