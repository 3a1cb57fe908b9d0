#pragma once
// The caption bar on top of the main window (13 pixels high): from the left the program icon (click:
// system menu; double click: close), the title, the linking and docking indicators; from the right
// close, minimise, help, client configurator, options, the spacing and capitalization indicators and
// the glossary combo box with its menu button. The main window moves the window when the bar itself
// is pressed.
#include <QIcon>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QTimer;
class QToolButton;

namespace tes::host {

enum class linkLightT { Hidden, Green, Orange, Red };

// What the bar shows, refreshed at each re-evaluation of the client.
struct captionStateT {
    bool front = false;                // the main window is the foreground window
    linkLightT link = linkLightT::Hidden;
    std::optional<bool> docking;       // shown when set: docked or not
    std::optional<bool> capitals;      // shown when set: "EnableCaps" for the focus
    std::optional<bool> spacing;       // shown when set: "EnableSpacing" for the focus
    bool glossaryListShown = true;     // while the station's glossary table is hidden
    std::vector<std::string> glossaries;  // the active glossaries' names, in list order
    int currentGlossary = -1;
    bool operator==(const captionStateT&) const = default;
};

struct captionActionsT {
    // Menus open at the given global point.
    std::function<void(QPoint)> systemMenu;
    std::function<void(QPoint)> linkMenu;
    std::function<void(QPoint)> dockMenu;
    std::function<void(QPoint)> helpMenu;
    std::function<void(QPoint)> optionsMenu;
    std::function<void(QPoint)> glossaryMenu;
    std::function<void()> close;
    std::function<void()> minimise;
    std::function<void()> clientConfigurator;  // the button is disabled without it
    std::function<void()> toggleCapitals;
    std::function<void()> toggleSpacing;
    std::function<void(int index)> glossaryChosen;
    std::function<void()> glossaryListClosed;
};

// The program's icon, drawn (no image files needed): window, caption bar, tray.
QIcon programIcon();

class CaptionBar final : public QWidget {
public:
    explicit CaptionBar(QWidget* parent);

    static constexpr int height = 13;

    void setActions(captionActionsT actions);
    void setState(const captionStateT& state);
    const captionStateT& state() const { return state_; }

    // The bar's parts, for the tests and for the shortcut menus' positions.
    QToolButton& iconButton() const { return *icon_; }
    QToolButton& linkIndicator() const { return *link_; }
    QToolButton& dockIndicator() const { return *dock_; }
    QToolButton& capitalsIndicator() const { return *capitals_; }
    QToolButton& spacingIndicator() const { return *spacing_; }
    QToolButton& helpButton() const { return *help_; }
    QToolButton& configuratorButton() const { return *configurator_; }
    QToolButton& optionsButton() const { return *options_; }
    QToolButton& glossaryButton() const { return *glossaryMenu_; }
    QToolButton& minimiseButton() const { return *minimise_; }
    QToolButton& closeButton() const { return *close_; }
    QComboBox& glossaryList() const { return *glossaries_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addButton(const QIcon& icon, const QString& tip);
    void paint();

    captionActionsT actions_;
    captionStateT state_;
    QToolButton* icon_ = nullptr;
    QTimer* iconClick_ = nullptr;
    QLabel* title_ = nullptr;
    QToolButton* link_ = nullptr;
    QToolButton* dock_ = nullptr;
    QToolButton* capitals_ = nullptr;
    QToolButton* spacing_ = nullptr;
    QToolButton* help_ = nullptr;
    QToolButton* configurator_ = nullptr;
    QToolButton* options_ = nullptr;
    QComboBox* glossaries_ = nullptr;
    QToolButton* glossaryMenu_ = nullptr;
    QToolButton* minimise_ = nullptr;
    QToolButton* close_ = nullptr;
    bool filling_ = false;
};

}  // namespace tes::host
