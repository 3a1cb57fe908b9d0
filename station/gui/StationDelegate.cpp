/*
 * Paints every cell of the station's tables by hand. paint finds the model type by dynamic_cast,
 * takes the row's text from the model's rowText and its colours from the RowColors functions. It
 * fills the background, draws the text either plain or as coloured pieces, and frames highlighted
 * rows that need it. Models of any other type are painted the default way.
 */
#include "station/gui/StationDelegate.h"

#include <QPainter>
#include <algorithm>

#include "station/RowColors.h"
#include "station/gui/ExpansionTableModel.h"
#include "station/gui/GlossaryTableModel.h"
#include "station/gui/QtConvert.h"

namespace tes::station::gui {
namespace {

// The number of pixels kept free on both sides of a cell's text.
constexpr int textMargin = 3;

// A text wider than its cell ends in "…", so that the user sees there is more.
void drawPlain(QPainter& p, const QRect& rect, const QString& text, colorT color, Qt::Alignment align) {
    p.setPen(toQColor(color));
    const QRect inner = rect.adjusted(textMargin, 0, -textMargin, 0);
    // Text is always centred vertically and kept to one line; align sets only the horizontal
    // placement.
    p.drawText(inner, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine),
               p.fontMetrics().elidedText(text, Qt::ElideRight, inner.width()));
}

void drawPieces(QPainter& p, const QRect& rect, const cellPiecesT& pieces, const rowColorsT& colors) {
    int x = rect.left() + textMargin;
    const int right = rect.right() - textMargin;
    QStringList texts;
    for (const cellPieceT& piece : pieces) texts << toQString(piece.text);
    // shown may hold fewer entries than pieces, but entry i still belongs to piece i, so its
    // colour comes from the same index.
    const QStringList shown = piecesThatFit(texts, p.fontMetrics(), right - x);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        p.setPen(toQColor(colors.pieceColor(pieces[static_cast<std::size_t>(i)].kind)));
        p.drawText(QRect(x, rect.top(), right - x, rect.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   shown[i]);
        // Each piece starts where the previous piece's drawn width ended.
        x += p.fontMetrics().horizontalAdvance(shown[i]);
    }
}

// The part of the row's frame that falls in this cell.
void drawFrame(QPainter& p, const QRect& rect, colorT color, bool firstColumn, bool lastColumn) {
    p.setPen(toQColor(color));
    // Top and bottom lines go in every cell and the sides only in the outer columns, so the cells
    // of a row together draw one rectangle.
    p.drawLine(rect.topLeft(), rect.topRight());
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (firstColumn) p.drawLine(rect.topLeft(), rect.bottomLeft());
    if (lastColumn) p.drawLine(rect.topRight(), rect.bottomRight());
}

}  // namespace

// Fits the pieces of one line into width. If their joined text fits, they come back unchanged;
// otherwise the joined text is elided once and that many characters are kept, piece by piece.
// Example: "ab" and "cdef" elided to "abc…" keep 3 characters and give "ab" and "c…". If the cut
// falls exactly at a piece's end, that piece stays whole and gets the "…", as in "ab…".
QStringList piecesThatFit(const QStringList& pieces, const QFontMetrics& metrics, int width) {
    QStringList shown;
    const QString whole = pieces.join(QString());
    if (metrics.horizontalAdvance(whole) <= width) return pieces;
    // Cut as the whole text would be, then shared out over the pieces again.
    const QString elided = metrics.elidedText(whole, Qt::ElideRight, std::max(width, 0));
    // kept counts the characters before the ellipsis; an elided text without one keeps its whole
    // length.
    const qsizetype kept = elided.endsWith(QChar(0x2026)) ? elided.size() - 1 : elided.size();
    qsizetype used = 0;
    for (const QString& piece : pieces) {
        if (used + piece.size() < kept) {
            shown << piece;
            used += piece.size();
            continue;
        }
        shown << piece.left(kept - used) + QChar(0x2026);
        break;
    }
    return shown;
}

StationDelegate::StationDelegate(const stationOptionsT& options, const stationFontsT& fonts, QObject* parent)
    : QStyledItemDelegate(parent), options_(options), fonts_(fonts) {}

void StationDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QPainter& p = *painter;
    // Saved so that the pen and font set below do not carry over to the next cell; the state is
    // restored at the end.
    p.save();
    const QRect rect = option.rect;
    const int column = index.column();
    // The frame needs to know the last column to draw its right edge.
    const bool lastColumn = column == index.model()->columnCount() - 1;

    if (const auto* model = dynamic_cast<const ExpansionTableModel*>(index.model())) {
        const expansionRowTextT row = model->rowText(index.row());
        // Colours are worked out for the number column too, because the frame runs across it.
        const rowColorsT colors = expansionRowColors(options_, index.row(), row.highlighted);
        if (column == NumberColumn) {
            const cellColorsT number = numberColumnColors(options_);
            p.fillRect(rect, toQColor(number.background));
            p.setFont(fonts_.expansionNumber);
            drawPlain(p, rect, toQString(row.number), number.text, Qt::AlignHCenter);
        } else {
            p.fillRect(rect, toQColor(colors.background));
            p.setFont(fonts_.rows);
            QRect textRect = rect;
            // A window-pick row can show an icon before its long form, but only when a windowIcon_
            // callback is set.
            if (column == LongColumn && row.kind == engine::rowkind::WindowPickItem && windowIcon_) {
                const engine::rowViewT view = model->list().row(index.row());
                // The icon is at most 16 pixels, and 2 less than the row height, centred
                // vertically. A row too short for it gets no icon.
                const int side = std::min(16, rect.height() - 2);
                if (view.entry != nullptr && side > 0) {
                    const QIcon icon = windowIcon_(*view.entry);
                    if (!icon.isNull()) {
                        icon.paint(&p, QRect(rect.left() + textMargin, rect.top() + (rect.height() - side) / 2, side, side));
                        // The text moves past the icon, and drawPlain then adds its own margin as
                        // the gap.
                        textRect.setLeft(rect.left() + textMargin + side);
                    }
                }
            }
            // Only the cell that the list marks as coloured is drawn in pieces; the other cell
            // keeps the plain row text colour.
            const bool coloured = (column == ShortColumn && row.coloured == engine::colouredCellT::ShortForm) ||
                                  (column == LongColumn && row.coloured == engine::colouredCellT::LongForm);
            if (coloured)
                drawPieces(p, textRect, row.pieces, colors);
            else
                drawPlain(p, textRect, toQString(column == ShortColumn ? row.shortForm : row.longForm), colors.text, Qt::AlignLeft);
        }
        // The frame is drawn last, so it lies over the fill and the text.
        if (colors.framed) drawFrame(p, rect, colors.frameColor, column == NumberColumn, lastColumn);
    } else if (const auto* glossaries = dynamic_cast<const GlossaryTableModel*>(index.model())) {
        const glossaryRowTextT row = glossaries->rowText(index.row());
        const cellColorsT colors = glossaryRowColors(options_, row.highlighted);
        p.fillRect(rect, toQColor(colors.background));
        // The number column has its own font, while the name and path columns share the rows font.
        p.setFont(column == 0 ? fonts_.glossaryNumber : fonts_.rows);
        const std::string& text = column == 0 ? row.number : column == 1 ? row.name : row.path;
        drawPlain(p, rect, toQString(text), colors.text, column == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
    } else {
        QStyledItemDelegate::paint(painter, option, index);
    }
    p.restore();
}

}  // namespace tes::station::gui
