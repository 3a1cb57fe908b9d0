#pragma once
// The glossary file dialogs as Qt's file dialogs. A check that refuses a picked file has told the
// user why; the dialog then opens again on the same folder.
#include "glossary/pool/TesDialogs.h"

class QWidget;

namespace tes::gui {

class QtFileDialogs final : public fileDialogsT {
public:
    explicit QtFileDialogs(QWidget* owner) : owner_(owner) {}
    std::vector<std::string> pickFilesToOpen(const fileDialogRequestT& request) override;
    std::optional<std::string> pickFileToSave(const fileDialogRequestT& request) override;
    std::optional<std::string> pickFolder(const folderDialogRequestT& request) override;

private:
    QWidget* owner_;
};

}  // namespace tes::gui
