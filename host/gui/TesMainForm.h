#pragma once
// The main window: a borderless, resizable strip (window class "Tessary") with the caption bar on
// top and the station panel below it. It never takes the focus from the client when it appears.
#include <QWidget>
#include <functional>

class QLabel;

namespace tes::host {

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

    // Bar colour: lighter while the main window itself is in front.
    void setForeground(bool mainWindowInFront);
    QWidget* stationPanel() const { return station_; }
    int captionBarHeight() const;
    // Restores a minimised window and brings it to the front (a second start of the program).
    void bringToFront();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* bar_ = nullptr;
    QWidget* station_ = nullptr;
    std::function<void()> onCloseRequest_;
    std::function<bool()> closeRefused_;
    std::function<void()> onClosing_;
    std::function<void()> onRestored_;
};

}  // namespace tes::host
