#pragma once
// The main window: a borderless, resizable strip (window class "Tessary") with the caption bar on
// top and the station panel below it. It never takes the focus from the client when it appears; it
// takes it when the user presses on its caption bar (and its shortcuts then work), and lets it go
// again when it is no longer the active window; sizing it by an edge leaves the focus where it is. It moves by its caption bar and sizes by its edges; when a move
// or a size ends, the host hears of it (the height is then snapped to whole station lines).
#include <QWidget>
#include <functional>

class QKeySequence;

namespace tes::host {

class CaptionBar;

class TesMainForm final : public QWidget {
public:
    TesMainForm();

    // The caption bar's close button and a double click on its icon ask for this.
    void setOnCloseRequest(std::function<void()> action) { onCloseRequest_ = std::move(action); }
    // Closing is refused while this answers true (a modal dialog is open).
    void setCloseRefused(std::function<bool()> refused) { closeRefused_ = std::move(refused); }
    void setOnClosing(std::function<void()> action) { onClosing_ = std::move(action); }
    // The window came back from being minimised.
    void setOnRestored(std::function<void()> action) { onRestored_ = std::move(action); }
    // A move or a size by the user ended; the height the window had when it began.
    void setOnSizeMoveEnded(std::function<void(int startHeight)> action) { onSizeMoveEnded_ = std::move(action); }
    // The edges that cannot be dragged now (the edge facing a docked client; top and bottom of a
    // stacked station).
    void setLockedEdges(std::function<Qt::Edges()> locked) { lockedEdges_ = std::move(locked); }

    // A shortcut of the main window: active only while the main window is the active window.
    void addShortcut(const QKeySequence& keys, std::function<void()> action);

    CaptionBar& captionBar() const { return *bar_; }
    QWidget* stationPanel() const { return station_; }
    // The height the main window adds to the station: the caption bar and the bottom border.
    int captionBarHeight() const;
    // Restores a minimised window and brings it to the front (a second start of the program).
    void bringToFront();
    // The window accepts the focus and takes it (a press on it, its activation hotkey).
    void takeFocus();
    // "Tes On Top": a stay-on-top hint to the window manager.
    void setStayOnTop(bool on);

    // The edges of a point in the window's coordinates (empty: not on a sizing border).
    Qt::Edges edgesAt(QPoint local) const;
    // Moves and sizes as the mouse does them (the tests drive these directly).
    void beginDrag(QPoint global, Qt::Edges edges);
    void dragTo(QPoint global);
    void endDrag();

    static constexpr int border = 3;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void acceptFocus(bool accept);

    CaptionBar* bar_ = nullptr;
    QWidget* station_ = nullptr;
    std::function<void()> onCloseRequest_;
    std::function<bool()> closeRefused_;
    std::function<void()> onClosing_;
    std::function<void()> onRestored_;
    std::function<void(int)> onSizeMoveEnded_;
    std::function<Qt::Edges()> lockedEdges_;
    // The drag in progress: where it began and what it moves.
    bool dragging_ = false;
    // takeFocus asked the desktop for the keyboard and the window has not been activated since: a
    // deactivation Qt reports late (it waits a moment after the window lost the focus) must not
    // refuse the keyboard asked for after it.
    bool focusAsked_ = false;
    Qt::Edges dragEdges_;
    QPoint dragStart_;
    QRect startGeometry_;
};

}  // namespace tes::host
