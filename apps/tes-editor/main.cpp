// tes-editor [--ok] [--prettify] [FILE]: the long-form editor form on a long form read from FILE or
// standard input (UTF-8); on OK the long form as the editor reads it out goes to standard output
// (UTF-8), and the exit status is 0; Cancel exits 1. --ok presses OK at once (scripts, tests),
// --prettify applies the canonical layout first (Ctrl+P). The form has the command menu of the entry
// editor (Key, Command, Directive), its dialogs writing names relative to the current folder.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "base/Text.h"
#include <QMenuBar>
#include <filesystem>

#include "production/gui/CommandMenu.h"
#include "production/gui/LongFormEditor.h"
#include "production/gui/LongFormEditorForm.h"

namespace {

int usage() {
    std::cerr << "usage: tes-editor [--ok] [--prettify] [FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool ok = false, prettify = false;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--ok") ok = true;
        else if (arg == "--prettify") prettify = true;
        else if (arg == "--help" || arg == "-h") return usage(), 0;
        else if (!arg.empty() && arg[0] == '-' && arg != "-") return usage();
        else if (file.empty()) file = arg;
        else return usage();
    }
    std::string utf8;
    if (file.empty() || file == "-") {
        utf8.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "tes-editor: cannot read " << file << "\n";
            return 2;
        }
        utf8.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    QApplication app(argc, argv);
    tes::gui::LongFormEditorForm form;
    tes::gui::commandMenuContextT commands;
    commands.inputs.userFolder = std::filesystem::current_path().string();
    auto* menus = new tes::gui::CommandMenus(form.editor(), commands, &form);
    menus->addKeyAndCommandMenus(form.menuBar());
    menus->keyMenu().addSeparator();
    menus->addPrettifyItem(menus->keyMenu());
    menus->addDirectiveMenu(form.menuBar());
    form.setLongForm(tes::fromUtf8(utf8));
    if (prettify) form.editor().prettify();
    if (ok) QTimer::singleShot(0, &form, &QDialog::accept);
    if (form.exec() != QDialog::Accepted) return 1;
    std::cout << tes::toUtf8(form.longForm());
    return 0;
}
