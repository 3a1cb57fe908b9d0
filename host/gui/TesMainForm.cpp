#include "host/gui/TesMainForm.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace tes::host {

namespace {

constexpr int kBarHeight = 13;
constexpr char kBarNavy[] = "#000080";
constexpr char kBarFront[] = "#2A52BE";

// Pressing the mouse on the bar moves the whole window (the window has no frame of its own).
class CaptionBar final : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onIconDoubleClick;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && window()->windowHandle() != nullptr)
            window()->windowHandle()->startSystemMove();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->position().x() < kBarHeight && onIconDoubleClick) onIconDoubleClick();
    }
};

void paintBar(QWidget* bar, const char* colour) {
    bar->setStyleSheet(QString("background-color: %1; color: white;").arg(colour));
}

}  // namespace

TesMainForm::TesMainForm() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle("Tessary");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);

    auto* bar = new CaptionBar(this);
    bar_ = bar;
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(kBarHeight);
    bar->onIconDoubleClick = [this] {
        if (onCloseRequest_) onCloseRequest_();
    };
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(2, 0, 0, 0);
    barLayout->setSpacing(2);
    auto* title = new QLabel("Tessary", bar);
    QFont small = title->font();
    small.setPixelSize(10);
    title->setFont(small);
    barLayout->addWidget(title);
    barLayout->addStretch();
    auto* minimise = new QToolButton(bar);
    minimise->setText("_");
    minimise->setFixedSize(kBarHeight, kBarHeight);
    minimise->setFocusPolicy(Qt::NoFocus);
    connect(minimise, &QToolButton::clicked, this, [this] { showMinimized(); });
    barLayout->addWidget(minimise);
    auto* close = new QToolButton(bar);
    close->setText("x");
    close->setFixedSize(kBarHeight, kBarHeight);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QToolButton::clicked, this, [this] {
        if (onCloseRequest_) onCloseRequest_();
    });
    barLayout->addWidget(close);
    paintBar(bar_, kBarNavy);

    station_ = new QWidget(this);
    station_->setMinimumHeight(40);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(station_, 1);
    resize(600, kBarHeight + 60);
}

int TesMainForm::captionBarHeight() const { return kBarHeight; }

void TesMainForm::setForeground(bool mainWindowInFront) { paintBar(bar_, mainWindowInFront ? kBarFront : kBarNavy); }

void TesMainForm::bringToFront() {
    if (isMinimized()) showNormal();
    show();
    // Raised, not activated: the window never takes the keyboard from the client.
    raise();
}

void TesMainForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if ((change->oldState() & Qt::WindowMinimized) && !isMinimized() && onRestored_) onRestored_();
}

void TesMainForm::closeEvent(QCloseEvent* event) {
    if (closeRefused_ && closeRefused_()) {
        event->ignore();
        return;
    }
    if (onClosing_) onClosing_();
    event->accept();
}

}  // namespace tes::host
