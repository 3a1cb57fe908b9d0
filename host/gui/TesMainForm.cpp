#include "host/gui/TesMainForm.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>

#include "host/gui/CaptionBar.h"

namespace tes::host {

TesMainForm::TesMainForm() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle("Tessary");
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The window is seldom active (the client keeps the keyboard): its tooltips show all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    setMouseTracking(true);
    // The border around the station is the window's frame: navy like the bar.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("tes--host--TesMainForm { background-color: #000080; }"));
    setObjectName(QStringLiteral("TesMainForm"));

    bar_ = new CaptionBar(this);
    bar_->installEventFilter(this);
    for (QWidget* part : bar_->findChildren<QWidget*>()) part->installEventFilter(this);
    station_ = new QWidget(this);
    station_->setMinimumHeight(40);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    auto* frame = new QVBoxLayout;
    frame->setContentsMargins(border, 0, border, border);
    frame->addWidget(station_, 1);
    layout->addLayout(frame, 1);
    resize(600, CaptionBar::height + 60);
}

int TesMainForm::captionBarHeight() const { return CaptionBar::height + border; }

void TesMainForm::addShortcut(const QKeySequence& keys, std::function<void()> action) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [action = std::move(action)] { action(); });
}

void TesMainForm::bringToFront() {
    if (isMinimized()) showNormal();
    show();
    // Raised, not activated: the window never takes the keyboard from the client.
    raise();
}

void TesMainForm::acceptFocus(bool accept) {
    if (QWindow* window = windowHandle()) window->setFlag(Qt::WindowDoesNotAcceptFocus, !accept);
}

void TesMainForm::takeFocus() {
    focusAsked_ = true;
    acceptFocus(true);
    raise();
    activateWindow();
}

void TesMainForm::setStayOnTop(bool on) {
    if (QWindow* window = windowHandle()) window->setFlag(Qt::WindowStaysOnTopHint, on);
    if (on) raise();
}

Qt::Edges TesMainForm::edgesAt(QPoint local) const {
    Qt::Edges edges;
    if (local.x() < border) edges |= Qt::LeftEdge;
    if (local.x() >= width() - border) edges |= Qt::RightEdge;
    if (local.y() < border) edges |= Qt::TopEdge;
    if (local.y() >= height() - border) edges |= Qt::BottomEdge;
    if (!edges) return edges;
    const Qt::Edges locked = lockedEdges_ ? lockedEdges_() : Qt::Edges();
    // A corner on a locked edge acts as its side edge.
    edges &= ~locked;
    return edges;
}

void TesMainForm::beginDrag(QPoint global, Qt::Edges edges) {
    dragging_ = true;
    dragEdges_ = edges;
    dragStart_ = global;
    startGeometry_ = geometry();
}

void TesMainForm::dragTo(QPoint global) {
    if (!dragging_) return;
    const QPoint delta = global - dragStart_;
    if (!dragEdges_) {
        move(startGeometry_.topLeft() + delta);
        return;
    }
    // Sizing: the edge being dragged moves, within the window's least and largest size.
    QRect r = startGeometry_;
    const QSize least = minimumSize();
    const QSize most = maximumSize();
    auto bounded = [](int value, int low, int high) { return std::max(low, std::min(value, high)); };
    if (dragEdges_ & Qt::RightEdge) r.setWidth(bounded(r.width() + delta.x(), least.width(), most.width()));
    if (dragEdges_ & Qt::BottomEdge) r.setHeight(bounded(r.height() + delta.y(), least.height(), most.height()));
    if (dragEdges_ & Qt::LeftEdge) {
        const int w = bounded(r.width() - delta.x(), least.width(), most.width());
        r.setLeft(startGeometry_.right() + 1 - w);
    }
    if (dragEdges_ & Qt::TopEdge) {
        const int h = bounded(r.height() - delta.y(), least.height(), most.height());
        r.setTop(startGeometry_.bottom() + 1 - h);
    }
    setGeometry(r);
}

void TesMainForm::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    if (geometry() != startGeometry_ && onSizeMoveEnded_) onSizeMoveEnded_(startGeometry_.height());
}

void TesMainForm::mousePressEvent(QMouseEvent* event) {
    // Sizing leaves the focus where it is: the client's line count follows the new height.
    if (event->button() == Qt::LeftButton) {
        if (const Qt::Edges edges = edgesAt(event->position().toPoint()))
            beginDrag(event->globalPosition().toPoint(), edges);
    }
    QWidget::mousePressEvent(event);
}

void TesMainForm::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        dragTo(event->globalPosition().toPoint());
        return;
    }
    const Qt::Edges edges = edgesAt(event->position().toPoint());
    const bool diagonal = (edges & (Qt::LeftEdge | Qt::RightEdge)) && (edges & (Qt::TopEdge | Qt::BottomEdge));
    if (diagonal)
        setCursor(edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge) ? Qt::SizeFDiagCursor
                                                                                                       : Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void TesMainForm::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) endDrag();
    QWidget::mouseReleaseEvent(event);
}

bool TesMainForm::eventFilter(QObject* watched, QEvent* event) {
    // A press on a button or indicator of the bar: the window takes the focus (its shortcuts work).
    if (watched != bar_ && event->type() == QEvent::MouseButtonPress) takeFocus();
    // The caption bar's own surface: its top border sizes, the rest moves the window.
    const bool mouseEvent = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                            event->type() == QEvent::MouseButtonRelease;
    if (watched == bar_ && mouseEvent) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                if (mouse->button() != Qt::LeftButton) break;
                // The edges from the press within the bar: the window's idea of its own place on the
                // screen can lag behind a move the desktop has just made.
                if (const Qt::Edges edges = edgesAt(bar_->mapTo(this, mouse->position().toPoint()))) {
                    beginDrag(global, edges);
                } else {
                    takeFocus();
                    beginDrag(global, {});
                }
                return true;
            case QEvent::MouseMove:
                if (dragging_) dragTo(global);
                return dragging_;
            default:
                if (mouse->button() == Qt::LeftButton) endDrag();
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TesMainForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Inactive again: the window goes back to never taking the focus on its own.
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            focusAsked_ = false;
        else if (!focusAsked_)
            acceptFocus(false);
    }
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
