/*
 * Builds a fixed-height caption bar of tool buttons with drawn icons, a title label and a glossary
 * combo box, and routes each user gesture to the matching callback in captionActionsT, doing
 * nothing when that callback is empty. setState stores a captionStateT and paint derives from it
 * the background colour, which indicators are visible, their icons and tooltips, and the combo's
 * items. The filling_ flag keeps paint's own refill of the combo from being reported as a user's
 * choice. An event filter on the icon and on the combo turns a double click into close and a right
 * click into the glossary menu.
 */
#include "host/gui/CaptionBar.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>

#include "base/Text.h"

namespace tes::host {

namespace {

// Background while the main window is not in front and no glossary popup is open.
constexpr char barNavy[] = "#000080";
// Background while the main window is in front or the glossary popup is open; also the program
// icon's fill.
constexpr char barFront[] = "#2A52BE";
// Side of every button icon in logical pixels; the buttons themselves are height pixels square.
constexpr int glyph = 11;
// Fixed width of the combo; paint elides the names to 24 pixels less than this.
constexpr int glossaryListWidth = 140;

// Paints with draw on a pixmap of twice the size, scaled by 2 so that draw works in glyph
// coordinates, then marks the pixmap's device pixel ratio as 2 so it is displayed at size logical
// pixels. For size 11 the pixmap is 22 by 22.
template <class Draw>
QIcon drawnIcon(Draw draw, int size = glyph) {
    QPixmap pixmap(size * 2, size * 2);  // drawn at twice the size: sharp on scaled screens
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2.0, 2.0);
    draw(p);
    p.end();
    pixmap.setDevicePixelRatio(2.0);
    return QIcon(pixmap);
}

// A filled circle 8 units across with a translucent dark outline, used for the linking light.
QIcon light(const QColor& colour) {
    return drawnIcon([colour](QPainter& p) {
        p.setPen(QPen(QColor(0, 0, 0, 160), 0.8));
        p.setBrush(colour);
        p.drawEllipse(QRectF(1.5, 1.5, 8, 8));
    });
}

// A centred letter, white and bold when on and a greyish blue when off, so the indicator shows its
// state by colour and weight.
QIcon letterIcon(const QString& text, bool on) {
    return drawnIcon([text, on](QPainter& p) {
        QFont font = QApplication::font();
        font.setPixelSize(10);
        font.setBold(on);
        p.setFont(font);
        p.setPen(on ? QColor(Qt::white) : QColor(150, 150, 190));
        p.drawText(QRectF(0, 0, glyph, glyph), Qt::AlignCenter, text);
    });
}

// White round-capped strokes with no fill; lines draws them. The lambda holds lines by reference,
// which stays valid because drawnIcon calls it before returning.
QIcon lineIcon(const std::function<void(QPainter&)>& lines) {
    return drawnIcon([&lines](QPainter& p) {
        p.setPen(QPen(Qt::white, 1.3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        lines(p);
    });
}

// Two rectangles: on puts the second flush against the first at x 5, off leaves a gap by starting
// it at x 7.
QIcon dockIcon(bool on) {
    return lineIcon([on](QPainter& p) {
        p.drawRect(QRectF(1, 2, 4, 7));
        p.drawRect(QRectF(on ? 5 : 7, 2, 4, 7));
    });
}

// An open bracket shape, white when on and greyish blue when off, like letterIcon.
QIcon spacingIcon(bool on) {
    return drawnIcon([on](QPainter& p) {
        p.setPen(QPen(on ? QColor(Qt::white) : QColor(150, 150, 190), 1.3));
        p.drawPolyline(QPolygonF({QPointF(1.5, 5), QPointF(1.5, 8.5), QPointF(9.5, 8.5), QPointF(9.5, 5)}));
    });
}

// The glossary combo box: the bar in its active colour while the list is open.
class GlossaryCombo final : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Called with true before the list opens and with false after it closes; the constructor sets
    // it to recolour the bar.
    std::function<void(bool open)> onPopup;

    void showPopup() override {
        if (onPopup) onPopup(true);
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        if (onPopup) onPopup(false);
    }
};

}  // namespace

// Renders one design at 16, 32, 48 and 64 pixels into a single QIcon so each use can pick its
// size: a rounded square in barFront with a white outline and a bold white T at three quarters of
// the size. At 16 pixels the corner radius is 3.2 and the pen 1 pixel; at 64 they are 12.8 and 4.
QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath frame;
        frame.addRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
        p.fillPath(frame, QColor(barFront));
        p.setPen(QPen(Qt::white, std::max(1.0, size / 16.0)));
        p.drawPath(frame);
        QFont font = QApplication::font();
        font.setPixelSize(size * 3 / 4);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("T"));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

CaptionBar::CaptionBar(QWidget* parent) : QWidget(parent) {
    // WA_StyledBackground lets the background-color style sheet set in paint fill this plain
    // QWidget.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(height);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 0, 1, 0);
    layout->setSpacing(1);

    icon_ = addButton(programIcon(), QStringLiteral("Tessary menu"));
    // Filtered so that eventFilter sees the double click on the icon.
    icon_->installEventFilter(this);
    layout->addWidget(icon_);
    title_ = new QLabel(QStringLiteral("Tessary"), this);
    QFont small = title_->font();
    small.setPixelSize(10);
    small.setBold(true);
    title_->setFont(small);
    layout->addWidget(title_);
    link_ = addButton(light(Qt::green), QStringLiteral("Linking"));
    layout->addWidget(link_);
    dock_ = addButton(dockIcon(true), QStringLiteral("Docking"));
    layout->addWidget(dock_);
    layout->addStretch(1);

    glossaries_ = new GlossaryCombo(this);
    QFont listFont = glossaries_->font();
    listFont.setPixelSize(9);
    glossaries_->setFont(listFont);
    glossaries_->setFixedSize(glossaryListWidth, height);
    glossaries_->setFocusPolicy(Qt::NoFocus);
    glossaries_->setToolTip(QStringLiteral("Current glossary"));
    glossaries_->setStyleSheet(QStringLiteral("QComboBox { background: white; color: black; border: 0; padding: 0 2px; }"));
    // Filtered so that eventFilter can replace the combo's context menu with the glossary menu.
    glossaries_->installEventFilter(this);
    layout->addWidget(glossaries_);
    glossaryMenu_ = addButton(lineIcon([](QPainter& p) {
                                  p.setBrush(Qt::white);
                                  p.drawPolygon(QPolygonF({QPointF(2, 4), QPointF(9, 4), QPointF(5.5, 8)}));
                              }),
                              QStringLiteral("Glossary menu (Ctrl+G)"));
    layout->addWidget(glossaryMenu_);
    capitals_ = addButton(letterIcon(QStringLiteral("A"), true), QStringLiteral("Automatic capitalization"));
    layout->addWidget(capitals_);
    spacing_ = addButton(spacingIcon(true), QStringLiteral("Automatic spacing"));
    layout->addWidget(spacing_);
    options_ = addButton(lineIcon([](QPainter& p) {
                             for (const double y : {2.5, 5.5, 8.5}) p.drawLine(QPointF(2, y), QPointF(9, y));
                         }),
                         QStringLiteral("Options (Ctrl+O)"));
    layout->addWidget(options_);
    configurator_ = addButton(lineIcon([](QPainter& p) {
                                  p.drawRect(QRectF(1.5, 2, 8, 7));
                                  p.drawLine(QPointF(1.5, 4.5), QPointF(9.5, 4.5));
                              }),
                              QStringLiteral("Client configurator (Ctrl+.)"));
    layout->addWidget(configurator_);
    help_ = addButton(letterIcon(QStringLiteral("?"), true), QStringLiteral("Help (Ctrl+H)"));
    layout->addWidget(help_);
    minimise_ = addButton(lineIcon([](QPainter& p) { p.drawLine(QPointF(2.5, 8.5), QPointF(8.5, 8.5)); }),
                          QStringLiteral("Minimise"));
    layout->addWidget(minimise_);
    close_ = addButton(lineIcon([](QPainter& p) {
                           p.drawLine(QPointF(2.5, 2.5), QPointF(8.5, 8.5));
                           p.drawLine(QPointF(8.5, 2.5), QPointF(2.5, 8.5));
                       }),
                       QStringLiteral("Close"));
    layout->addWidget(close_);

    // Menus of the indicators open just below them; those of the buttons at the mouse-down point.
    auto below = [](QWidget* w) { return w->mapToGlobal(QPoint(0, w->height())); };
    // The indicators' menus open at their lower left corner in global coordinates.
    connect(link_, &QToolButton::clicked, this, [this, below] { if (actions_.linkMenu) actions_.linkMenu(below(link_)); });
    connect(dock_, &QToolButton::clicked, this, [this, below] { if (actions_.dockMenu) actions_.dockMenu(below(dock_)); });
    // Below the combo box, or below the arrow itself while the combo box is hidden (a hidden widget
    // has no place on the screen).
    connect(glossaryMenu_, &QToolButton::clicked, this, [this, below] {
        QWidget* under = glossaries_->isVisible() ? static_cast<QWidget*>(glossaries_) : glossaryMenu_;
        if (actions_.glossaryMenu) actions_.glossaryMenu(below(under));
    });
    // Options and help menus open at the cursor, which is where the mouse went down.
    connect(options_, &QToolButton::clicked, this, [this] { if (actions_.optionsMenu) actions_.optionsMenu(QCursor::pos()); });
    connect(help_, &QToolButton::clicked, this, [this] { if (actions_.helpMenu) actions_.helpMenu(QCursor::pos()); });
    help_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(help_, &QToolButton::customContextMenuRequested, this,
            [this] { if (actions_.helpMenu) actions_.helpMenu(QCursor::pos()); });
    connect(configurator_, &QToolButton::clicked, this, [this] { if (actions_.clientConfigurator) actions_.clientConfigurator(); });
    // The two toggles use pressed, so they act on mouse down rather than on release.
    connect(capitals_, &QToolButton::pressed, this, [this] { if (actions_.toggleCapitals) actions_.toggleCapitals(); });
    connect(spacing_, &QToolButton::pressed, this, [this] { if (actions_.toggleSpacing) actions_.toggleSpacing(); });
    connect(minimise_, &QToolButton::clicked, this, [this] { if (actions_.minimise) actions_.minimise(); });
    connect(close_, &QToolButton::clicked, this, [this] { if (actions_.close) actions_.close(); });
    // The icon: one click opens the system menu, a double click closes the program. The menu waits
    // for the double-click time so that a second click can still come.
    iconClick_ = new QTimer(this);
    iconClick_->setSingleShot(true);
    iconClick_->setInterval(QApplication::doubleClickInterval());
    // Each click restarts the single-shot timer; the system menu opens only when no double click
    // stops the timer within the interval.
    connect(icon_, &QToolButton::clicked, iconClick_, qOverload<>(&QTimer::start));
    connect(iconClick_, &QTimer::timeout, this, [this, below] { if (actions_.systemMenu) actions_.systemMenu(below(icon_)); });
    // activated reports a user's pick by its index in state_.glossaries; filling_ additionally
    // blocks reporting while paint refills the list.
    connect(glossaries_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (!filling_ && actions_.glossaryChosen) actions_.glossaryChosen(index);
    });
    // The cast holds because glossaries_ was created as a GlossaryCombo above. While the popup is
    // open the bar takes the front colour; on closing it returns to the colour of state_.front and
    // glossaryListClosed is reported.
    static_cast<GlossaryCombo*>(glossaries_)->onPopup = [this](bool open) {
        setStyleSheet(QStringLiteral("background-color: %1;").arg(open || state_.front ? barFront : barNavy));
        if (!open && actions_.glossaryListClosed) actions_.glossaryListClosed();
    };
    // Empty actions leave the configurator button disabled until a callback is set; paint then
    // shows the default state: no link light, no optional indicators and an empty combo.
    setActions({});
    paint();
}

// Every button is a square of the bar's height with the icon at glyph size; NoFocus keeps clicks
// from moving the keyboard focus to the bar.
QToolButton* CaptionBar::addButton(const QIcon& icon, const QString& tip) {
    auto* button = new QToolButton(this);
    button->setIcon(icon);
    button->setIconSize(QSize(glyph, glyph));
    button->setFixedSize(height, height);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    button->setStyleSheet(QStringLiteral("QToolButton { border: 0; padding: 0; } QToolButton:hover { background: #4A72DE; }"));
    return button;
}

void CaptionBar::setActions(captionActionsT actions) {
    actions_ = std::move(actions);
    // The configurator button is enabled exactly when its callback is set.
    configurator_->setEnabled(static_cast<bool>(actions_.clientConfigurator));
}

// Stores the state and repaints every part from it, with no comparison against the previous state.
void CaptionBar::setState(const captionStateT& state) {
    state_ = state;
    paint();
}

void CaptionBar::paint() {
    // Replaces the bar's whole style sheet, so any colour set while the popup was open is
    // overwritten by the one of state_.front.
    setStyleSheet(QStringLiteral("background-color: %1; color: white;").arg(state_.front ? barFront : barNavy));
    // Hidden hides the light; each other value sets its own colour and tooltip.
    link_->setVisible(state_.link != linkLightT::Hidden);
    switch (state_.link) {
        case linkLightT::Green: link_->setIcon(light(QColor(0x22, 0xCC, 0x22))); link_->setToolTip(QStringLiteral("Linked")); break;
        case linkLightT::Orange: link_->setIcon(light(QColor(0xFF, 0x99, 0x00))); link_->setToolTip(QStringLiteral("Link suspended")); break;
        case linkLightT::Red: link_->setIcon(light(QColor(0xE0, 0x20, 0x20))); link_->setToolTip(QStringLiteral("Not linked")); break;
        case linkLightT::Hidden: break;
    }
    // Each optional indicator is hidden while its value is unset and otherwise drawn for that
    // value.
    dock_->setVisible(state_.docking.has_value());
    if (state_.docking) {
        dock_->setIcon(dockIcon(*state_.docking));
        dock_->setToolTip(*state_.docking ? QStringLiteral("Docked") : QStringLiteral("Not docked"));
    }
    capitals_->setVisible(state_.capitals.has_value());
    if (state_.capitals) capitals_->setIcon(letterIcon(QStringLiteral("A"), *state_.capitals));
    spacing_->setVisible(state_.spacing.has_value());
    if (state_.spacing) spacing_->setIcon(spacingIcon(*state_.spacing));

    glossaries_->setVisible(state_.glossaryListShown);
    // filling_ stays set across clear, addItem and setCurrentIndex so that nothing from the refill
    // reaches glossaryChosen.
    filling_ = true;
    glossaries_->clear();
    const QFontMetrics metrics(glossaries_->font());
    for (const std::string& name : state_.glossaries) {
        const QString text = QString::fromStdString(toUtf8(name));
        // The shown text is elided to fit and the full name is kept as item data: with the
        // 140-pixel box a long name is cut with an ellipsis at 116 pixels.
        glossaries_->addItem(metrics.elidedText(text, Qt::ElideRight, glossaryListWidth - 24), text);
        // Each item is right-aligned, so an elided name keeps its beginning on the left and the
        // ellipsis on the right edge.
        glossaries_->setItemData(glossaries_->count() - 1, static_cast<int>(Qt::AlignRight | Qt::AlignVCenter),
                                 Qt::TextAlignmentRole);
    }
    // A currentGlossary of -1 leaves the combo without a current item.
    glossaries_->setCurrentIndex(state_.currentGlossary);
    filling_ = false;
}

bool CaptionBar::eventFilter(QObject* watched, QEvent* event) {
    // The double click stops the pending single-click timer so the system menu does not open, then
    // closes; returning true consumes the event.
    if (watched == icon_ && event->type() == QEvent::MouseButtonDblClick) {
        iconClick_->stop();
        if (actions_.close) actions_.close();
        return true;
    }
    // A right click on the combo opens the glossary menu below it instead of the combo's own
    // context menu.
    if (watched == glossaries_ && event->type() == QEvent::ContextMenu) {
        if (actions_.glossaryMenu) actions_.glossaryMenu(glossaries_->mapToGlobal(QPoint(0, glossaries_->height())));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tes::host
