/*
 * Converts program text, colours and font settings into Qt types, and measures text with Qt's font
 * metrics for the station's derived sizes.
 */
#pragma once
// Program text (Windows-1252 with references) and colours into Qt's forms.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <string_view>

#include "base/Text.h"
#include "settings/IniUtils.h"
#include "settings/TesOptions.h"

namespace tes::station::gui {

inline QString toQString(std::string_view text) {
    const std::string utf8 = toUtf8(text);
    // Passing the length keeps any embedded null bytes and needs no terminator.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// colorT holds red in the low byte, then green, then blue: 0x0000FF is pure red and 0xFF0000 is
// pure blue.
inline QColor toQColor(colorT color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

inline QFont toQFont(const std::string& name, int pointSize, const fontStyleT& style) {
    QFont font(QString::fromUtf8(name.c_str()));
    // A point size of zero or below falls back to 8 points.
    font.setPointSize(pointSize > 0 ? pointSize : 8);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeout);
    return font;
}

// The screen's font metrics for the station's derived sizes (row heights, number columns).
class QtFontMeasurer final : public fontMeasurerT {
public:
    std::optional<int> cellHeight(const fontSpecT& font) const override {
        // This always yields a value: the font's line height in pixels.
        return QFontMetrics(toQFont(font.name, font.size, font.style)).height();
    }
    std::optional<int> textWidth(const fontSpecT& font, std::string_view text) const override {
        return QFontMetrics(toQFont(font.name, font.size, font.style)).horizontalAdvance(toQString(text));
    }
};

}  // namespace tes::station::gui
