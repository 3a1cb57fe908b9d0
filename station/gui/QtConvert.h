#pragma once
// Program text (Windows-1252 with references) and colours into Qt's forms.
#include <QColor>
#include <QFont>
#include <QString>
#include <string_view>

#include "base/Text.h"
#include "settings/IniUtils.h"

namespace tes::station::gui {

inline QString toQString(std::string_view text) {
    const std::string utf8 = toUtf8(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QColor toQColor(colorT color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

inline QFont toQFont(const std::string& name, int pointSize, const fontStyleT& style) {
    QFont font(QString::fromUtf8(name.c_str()));
    font.setPointSize(pointSize > 0 ? pointSize : 8);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeout);
    return font;
}

}  // namespace tes::station::gui
