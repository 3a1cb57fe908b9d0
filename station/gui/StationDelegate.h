#pragma once
// Paints the cells of the station's tables: row and highlight colours, the frame around a highlight
// that has a row's colour, the number column, and the short-form colouring of typed, skipped and
// remaining characters.
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QStringList>
#include <functional>
#include <QStyledItemDelegate>

#include "engine/suggest/ExpansionListDef.h"
#include "settings/TesOptions.h"

namespace tes::station::gui {

struct stationFontsT {
    QFont rows;
    QFont header;
    QFont expansionNumber;
    QFont glossaryNumber;
};

// The pieces of a coloured cell that fit in the width: a piece that runs past it is cut with "…"
// at its end, and the pieces after it are left out.
QStringList piecesThatFit(const QStringList& pieces, const QFontMetrics& metrics, int width);

class StationDelegate final : public QStyledItemDelegate {
public:
    // Reads the options and fonts at each paint; they belong to the station.
    StationDelegate(const stationOptionsT& options, const stationFontsT& fonts, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The small icon of a window-pick row's program (kind 9), drawn before its text; none: no icon.
    using windowIconProviderT = std::function<QIcon(const engine::listEntryT& entry)>;
    void setWindowIconProvider(windowIconProviderT provider) { windowIcon_ = std::move(provider); }

private:
    const stationOptionsT& options_;
    const stationFontsT& fonts_;
    windowIconProviderT windowIcon_;
};

}  // namespace tes::station::gui
