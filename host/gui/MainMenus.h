#pragma once
// The main window's popup menus: options, glossary, link, dock and help (the rows menu is the
// station's). Each builder fills a menu from what the menu shows (its state) and what its items do
// (the actions): an item whose action is empty is shown disabled, so that items of windows the
// program does not have yet stay in place. Every item carries its help context number.
#include <QImage>
#include <QMenu>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tes::host {

// The options dialog's pages, and the control that gets the focus on the last one.
enum class optionsPageT { Display = 0, Expansion = 1, SpacingCapitalization = 2 };
enum class optionsFocusT { Page, Spacing, Capitalization };

// The special glossaries the glossary menu views, in menu order.
enum class viewedSpecialT { Hotkeys, Picks, Prime, Shields, Singles, Snippets, Typos, Variables };
inline constexpr int viewedSpecialCount = 8;

enum class linkChoiceT { Link, Suspend, Unlink };

struct menuActionsT {
    // Options menu.
    std::function<void()> visualConfiguration;
    std::function<void(optionsPageT, optionsFocusT)> openOptions;
    // Glossary menu.
    std::function<void()> newGlossary;
    std::function<void()> openGlossary;
    std::function<void(const std::string& path)> openRecentGlossary;
    std::function<void()> closeCurrentGlossary;
    std::function<void()> saveGlossaryAs;
    // An import of another product's list, by the importer's source number.
    std::function<void(int source)> importGlossary;
    // The compiler window for the current glossary.
    std::function<void()> enrichFromDocuments;
    std::function<void()> enrichFromClipboard;
    std::function<void()> reorganizeGlossaryList;
    std::function<void()> viewCurrentGlossary;
    std::function<void(viewedSpecialT)> viewSpecialGlossary;
    std::function<void()> toggleHotkeyGlossary;
    std::function<void()> togglePrimeGlossary;
    std::function<void()> toggleTypoGlossary;
    // Help menu.
    std::function<void(int context)> openHelp;
    std::function<void()> tipDuJour;
    std::function<void()> productivity;
    std::function<void()> about;
    // Link and dock menus.
    std::function<void(linkChoiceT)> link;
    std::function<void(bool dock)> dock;
    // The client configurator (caption-bar button, Ctrl+.).
    std::function<void()> clientConfigurator;
};

// What the glossary menu shows; refreshed each time it opens.
struct glossaryMenuStateT {
    bool hasCurrent = false;       // the active list has a current glossary
    bool activeListExists = false;
    std::array<bool, viewedSpecialCount> specialExists{};
    bool phraseExpanderSet = false;  // "View Shield Glossary..." is shown only then
    bool hotkeysEnabled = false;     // [Usage] "Enable hotkeys"
    bool primeIncluded = false;      // [Usage] "Include prime"
    bool typosCorrected = false;     // [Usage] "Correct typos"
    std::vector<std::string> recent; // [Recent Active Glossaries], in list order
};

// The banner of the link and dock menus: the client's icon and name (program or title).
struct clientBannerT {
    std::string name;  // UTF-8
    QImage icon;       // null: none
};

// The property of each item that holds its help context number.
inline constexpr char helpContextProperty[] = "helpContext";

// The recent glossaries listed: existing files and network paths, at most 16.
std::vector<std::string> listedRecentGlossaries(const std::vector<std::string>& recent);

void buildOptionsMenu(QMenu& menu, const menuActionsT& actions);
void buildGlossaryMenu(QMenu& menu, const menuActionsT& actions, const glossaryMenuStateT& state);
// current, docked: the client's state now, marked on its item (nothing marked when unknown).
void buildLinkMenu(QMenu& menu, const menuActionsT& actions, const clientBannerT& banner,
                   std::optional<linkChoiceT> current = std::nullopt);
void buildDockMenu(QMenu& menu, const menuActionsT& actions, const clientBannerT& banner,
                   std::optional<bool> docked = std::nullopt);
void buildHelpMenu(QMenu& menu, const menuActionsT& actions);

// F1 on the highlighted item of the menu or of one of its submenus closes the menu and opens the help
// of the item's context. Nothing happens when no item is highlighted or there is no help.
void installMenuHelp(QMenu& menu, std::function<void(int context)> openHelp);

// The texts of a menu's items as shown ("-" for a separator, "[x]" before a checked item, "(off)"
// after a disabled one): for tests and for the system tray's copy of the menus.
std::vector<std::string> menuItemTexts(const QMenu& menu);

}  // namespace tes::host
