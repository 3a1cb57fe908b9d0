/*
 * Fills the main window's popup menus from a table of callbacks and a state snapshot, storing each
 * item's help context number as a Qt property. Helpers shape the callbacks: bind fixes arguments,
 * when drops a callback whose condition fails, and addItem disables any item left without one. The
 * link and dock menus also get a style sheet, an inert banner row and a check mark on the current
 * state. An event filter over a built menu tree turns F1 into a help call with the highlighted
 * item's property, and menuItemTexts reads built items back as strings.
 */
#include "host/gui/MainMenus.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QWidgetAction>
#include <filesystem>

#include "base/Text.h"
#include "tools/import/Importer.h"

namespace tes::host {

namespace {

// Cap on the recent glossaries listed; entries dropped for not existing do not count toward it.
constexpr int maxRecentItems = 16;

QString fromText(std::string_view text) { return QString::fromStdString(toUtf8(text)); }

// An item that runs the action; disabled when there is none.
QAction* addItem(QMenu& menu, const QString& caption, int helpContext, const std::function<void()>& action) {
    QAction* item = menu.addAction(caption);
    item->setProperty(helpContextProperty, helpContext);
    // An empty action leaves the item in the menu but disabled.
    item->setEnabled(static_cast<bool>(action));
    // The menu is the connection's context, so the connection ends when the menu is destroyed; the
    // lambda holds its own copy of the action.
    if (action) QObject::connect(item, &QAction::triggered, &menu, [action] { action(); });
    return item;
}

// The item of the state now carries a check mark (the others none, not even an empty box).
template <class T>
void markCurrent(QAction* item, const std::optional<T>& current, const T& value) {
    // Only the matching item is made checkable, e.g. docked=false marks Undock and leaves Dock
    // plain.
    if (!current || *current != value) return;
    item->setCheckable(true);
    item->setChecked(true);
}

template <class Action, class... Args>
std::function<void()> bind(const Action& action, Args... args) {
    // An empty action yields an empty function, which addItem turns into a disabled item;
    // otherwise action and arguments are copied into the closure, e.g. bind(a.openHelp, 0) calls
    // openHelp(0).
    if (!action) return {};
    return [action, args...] { action(args...); };
}

// Enabled only when the condition holds and there is an action.
std::function<void()> when(bool condition, std::function<void()> action) {
    return condition ? std::move(action) : std::function<void()>{};
}

bool isNetworkPath(const std::string& path) {
    return path.starts_with("\\\\") || path.starts_with("//") || path.find("://") != std::string::npos;
}

// The banner of the link and dock menus: the client's icon, and its name in Tahoma 8 cut to 300
// pixels.
void addBanner(QMenu& menu, const clientBannerT& banner) {
    auto* strip = new QWidget(&menu);
    strip->setStyleSheet(QStringLiteral("background-color: #000080;"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(6);
    // A null icon leaves only the name in the row.
    if (!banner.icon.isNull()) {
        constexpr int kIconSide = 24;
        auto* icon = new QLabel(strip);
        // Scaling keeps the aspect ratio within 24 by 24, e.g. a 48x32 image becomes 24x16.
        icon->setPixmap(QPixmap::fromImage(
            banner.icon.scaled(kIconSide, kIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        row->addWidget(icon);
    }
    auto* label = new QLabel(strip);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    label->setFont(font);
    // An empty name falls back to the program name.
    const QString name = banner.name.empty() ? QStringLiteral("Tessary") : QString::fromStdString(banner.name);
    label->setText(QFontMetrics(font).elidedText(name, Qt::ElideRight, 300));
    label->setStyleSheet(QStringLiteral("color: white;"));
    row->addWidget(label, 1);
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(strip);
    // Disabled, the banner cannot be highlighted or triggered, and menuItemTexts skips it as a
    // widget action.
    action->setEnabled(false);
    menu.addAction(action);
}

void paintClientMenu(QMenu& menu) {
    menu.setStyleSheet(QStringLiteral(
        "QMenu { background-color: #2A52BE; border: 1px solid #000080; }"
        "QMenu::item { color: white; font-weight: bold; padding: 3px 24px 3px 12px; }"
        "QMenu::item:selected { background-color: black; }"
        "QMenu::item:disabled { color: #A0A0A0; }"));
}

// Catches F1 in the menus it watches (the menu and its submenus).
class menuHelpFilter final : public QObject {
public:
    // Object name by which installMenuHelp finds and deletes an earlier filter on the same menu.
    static constexpr char name[] = "tesMenuHelp";
    menuHelpFilter(QMenu& top, std::function<void(int)> openHelp)
        : QObject(&top), top_(top), openHelp_(std::move(openHelp)) {
        setObjectName(QLatin1String(name));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every other event passes through untouched.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        const QAction* item = menu != nullptr ? menu->activeAction() : nullptr;
        const QVariant context = item != nullptr ? item->property(helpContextProperty) : QVariant();
        // F1 is consumed even when the highlighted item has no help context or nothing is
        // highlighted.
        if (!context.isValid()) return true;
        // The help window comes up in front of a desktop without the menu's grab.
        menu->close();
        // Closing the top menu as well ends the whole popup chain when F1 was pressed in a
        // submenu.
        top_.close();
        openHelp_(context.toInt());
        return true;
    }

private:
    QMenu& top_;
    std::function<void(int)> openHelp_;
};

// Only submenus present now are watched, so install after the menu is fully built; one filter
// object serves the whole tree.
void watchForHelp(QMenu& menu, menuHelpFilter& filter) {
    menu.installEventFilter(&filter);
    for (const QAction* item : menu.actions())
        if (QMenu* submenu = item->menu()) watchForHelp(*submenu, filter);
}

}  // namespace

void installMenuHelp(QMenu& menu, std::function<void(int context)> openHelp) {
    // A menu filled again (the tray's) gets one filter, not one more each time.
    for (QObject* old : menu.findChildren<QObject*>(QLatin1String(menuHelpFilter::name), Qt::FindDirectChildrenOnly))
        delete old;
    // With no help callback the old filter is still removed, leaving the menu without F1 help.
    if (!openHelp) return;
    // The filter is owned by the top menu through its Qt parent.
    watchForHelp(menu, *new menuHelpFilter(menu, std::move(openHelp)));
}

std::vector<std::string> listedRecentGlossaries(const std::vector<std::string>& recent) {
    std::vector<std::string> listed;
    for (const std::string& path : recent) {
        if (static_cast<int>(listed.size()) == maxRecentItems) break;
        std::error_code error;
        // The error_code overload does not throw; a path whose check fails is treated as missing
        // and skipped. Network paths are kept without touching the file system.
        if (isNetworkPath(path) || std::filesystem::exists(std::filesystem::path(toUtf8(path)), error))
            listed.push_back(path);
    }
    return listed;
}

void buildOptionsMenu(QMenu& menu, const menuActionsT& a) {
    addItem(menu, QStringLiteral("&Visual Configuration Wizard..."), 6104, a.visualConfiguration);
    menu.addSeparator();
    using P = optionsPageT;
    using F = optionsFocusT;
    addItem(menu, QStringLiteral("&Display Options..."), 6102, bind(a.openOptions, P::Display, F::Page));
    addItem(menu, QStringLiteral("&Expansion Options..."), 6103, bind(a.openOptions, P::Expansion, F::Page));
    // Both spacing and capitalization open the same page and differ only in which control gets the
    // focus.
    addItem(menu, QStringLiteral("Automatic S&pacing..."), 6101, bind(a.openOptions, P::SpacingCapitalization, F::Spacing));
    addItem(menu, QStringLiteral("Automatic Capitali&zation..."), 6100,
            bind(a.openOptions, P::SpacingCapitalization, F::Capitalization));
}

void buildGlossaryMenu(QMenu& menu, const menuActionsT& a, const glossaryMenuStateT& s) {
    addItem(menu, QStringLiteral("&New..."), 2101, a.newGlossary);
    addItem(menu, QStringLiteral("&Open..."), 2102, a.openGlossary);
    const std::vector<std::string> recent = listedRecentGlossaries(s.recent);
    // The submenu appears only when some recent entry survives the filter.
    if (!recent.empty()) {
        QMenu* submenu = menu.addMenu(QStringLiteral("Open Recent Glossary"));
        submenu->menuAction()->setProperty(helpContextProperty, 2103);
        for (const std::string& path : recent) {
            QString caption = fromText(path);
            // Doubling '&' shows it literally instead of making the next letter a mnemonic, e.g.
            // "A&B.gls" becomes "A&&B.gls".
            caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
            addItem(*submenu, caption, 2103, bind(a.openRecentGlossary, path));
        }
    }
    addItem(menu, QStringLiteral("&Close Current Glossary"), 2100, when(s.hasCurrent, a.closeCurrentGlossary));
    addItem(menu, QStringLiteral("Save &As..."), 2105, when(s.hasCurrent, a.saveGlossaryAs));
    QMenu* imports = menu.addMenu(QStringLiteral("&Import"));
    imports->menuAction()->setProperty(helpContextProperty, 2118);
    // One import item per source the importer reports, each passing its source number.
    for (const import::foreignSourceT& source : import::foreignSources())
        addItem(*imports, fromText(source.menuCaption), 2118, bind(a.importGlossary, source.number));
    addItem(menu, QStringLiteral("Enrich from &Documents..."), 2119, when(s.hasCurrent, a.enrichFromDocuments));
    addItem(menu, QStringLiteral("Enrich from Clip&board..."), 2120, when(s.hasCurrent, a.enrichFromClipboard));
    menu.addSeparator();
    addItem(menu, QStringLiteral("Reorganize Glossary &List..."), 2104, when(s.activeListExists, a.reorganizeGlossaryList));
    menu.addSeparator();
    addItem(menu, QStringLiteral("&View Current Glossary..."), 2109, when(s.hasCurrent, a.viewCurrentGlossary));
    // Captions are indexed by viewedSpecialT and must stay in its order.
    static const char* const viewCaptions[viewedSpecialCount] = {
        "View &Hotkey Glossary...", "View &Pick Glossary...",    "View Prime Glossary...",  "View Shield Glossary...",
        "View Singles Glossary...", "View &Snippet Glossary...", "View &Typo Glossary...", "View Variable Glossary..."};
    for (int i = 0; i < viewedSpecialCount; ++i) {
        const auto which = static_cast<viewedSpecialT>(i);
        // When the shield item is skipped, the following items keep their numbering, e.g. Typos at
        // index 6 still gets context 2116.
        if (which == viewedSpecialT::Shields && !s.phraseExpanderSet) continue;
        addItem(menu, QString::fromLatin1(viewCaptions[i]), 2110 + i,
                when(s.specialExists[static_cast<std::size_t>(i)], bind(a.viewSpecialGlossary, which)));
    }
    menu.addSeparator();
    auto exists = [&](viewedSpecialT which) { return s.specialExists[static_cast<std::size_t>(which)]; };
    // Each toggle's caption shows the action its click would take from the current setting, and
    // the item is enabled only when that special glossary exists.
    addItem(menu, s.hotkeysEnabled ? QStringLiteral("Deactivate Hotkey Glossary") : QStringLiteral("Activate Hotkey Glossary"),
            2106, when(exists(viewedSpecialT::Hotkeys), a.toggleHotkeyGlossary));
    addItem(menu, s.primeIncluded ? QStringLiteral("Deactivate Prime Glossary") : QStringLiteral("Activate Prime Glossary"),
            2107, when(exists(viewedSpecialT::Prime), a.togglePrimeGlossary));
    addItem(menu, s.typosCorrected ? QStringLiteral("Deactivate Typo Glossary") : QStringLiteral("Activate Typo Glossary"),
            2108, when(exists(viewedSpecialT::Typos), a.toggleTypoGlossary));
}

void buildLinkMenu(QMenu& menu, const menuActionsT& a, const clientBannerT& banner, std::optional<linkChoiceT> current) {
    paintClientMenu(menu);
    addBanner(menu, banner);
    const std::pair<const char*, linkChoiceT> items[] = {
        {"Link", linkChoiceT::Link}, {"Suspend Link", linkChoiceT::Suspend}, {"Unlink", linkChoiceT::Unlink}};
    // Contexts are numbered in item order: Link 5001, Suspend Link 5002, Unlink 5003.
    int helpContext = 5001;
    for (const auto& [caption, choice] : items)
        markCurrent(addItem(menu, QString::fromLatin1(caption), helpContext++, bind(a.link, choice)), current, choice);
}

void buildDockMenu(QMenu& menu, const menuActionsT& a, const clientBannerT& banner, std::optional<bool> docked) {
    paintClientMenu(menu);
    addBanner(menu, banner);
    markCurrent(addItem(menu, QStringLiteral("Dock"), 501, bind(a.dock, true)), docked, true);
    markCurrent(addItem(menu, QStringLiteral("Undock"), 502, bind(a.dock, false)), docked, false);
}

void buildHelpMenu(QMenu& menu, const menuActionsT& a) {
    // Context 0 opens the top of the help page.
    QAction* contents = addItem(menu, QStringLiteral("&Contents..."), 4101, bind(a.openHelp, 0));
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    addItem(menu, QStringLiteral("&Keyboard Shortcuts..."), 4102, bind(a.openHelp, 117));
    menu.addSeparator();
    addItem(menu, QStringLiteral("Tip du &Jour..."), 4104, a.tipDuJour);
    addItem(menu, QStringLiteral("&Productivity..."), 4103, a.productivity);
    menu.addSeparator();
    addItem(menu, QStringLiteral("&About Tessary..."), 4100, a.about);
}

std::vector<std::string> menuItemTexts(const QMenu& menu) {
    std::vector<std::string> texts;
    for (const QAction* item : menu.actions()) {
        if (item->isSeparator()) {
            texts.emplace_back("-");
            continue;
        }
        if (qobject_cast<const QWidgetAction*>(item) != nullptr) continue;  // the banner
        // Marks combine, e.g. a checked disabled item "Dock" reads "[x] Dock (off)", and a submenu
        // reads "Open Recent Glossary >".
        std::string text = (item->isChecked() ? "[x] " : "") + item->text().toStdString();
        if (item->menu() != nullptr) text += " >";
        if (!item->isEnabled()) text += " (off)";
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace tes::host
