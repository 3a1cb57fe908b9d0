/*
 * Converts between the model's RichDocument runs and a QTextDocument, in both directions. Formats
 * go through toQtFormat and fromQtFormat, and text goes through toQtText and appendQtText, which
 * swap the model's line break and paragraph mark for Qt's separator characters. insertRichDocument
 * turns each paragraph mark into a new Qt block, and richDocumentFromRange walks blocks and
 * fragments back into runs, clipped to a position range. setRichDocument and toRichDocument apply
 * these to a whole document.
 */
#include "richtext/gui/QtRichText.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextFragment>
#include <algorithm>
#include <cmath>

namespace tes {
namespace {

// Qt has no double, thick or words-only underline: the model's style travels beside Qt's nearest one.
constexpr int kUnderlineStyleProperty = QTextFormat::UserProperty + 0x7E5;

// The characters Qt puts in fragment text for a line break and a block boundary.
constexpr char16_t kQtLineSeparator = 0x2028;
constexpr char16_t kQtParagraphSeparator = 0x2029;

// Colour holds red in the low byte, green in the next and blue in the third, so 0x0000FF is pure
// red; fromQColor packs the same way and drops alpha.
QColor toQColor(Colour colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

Colour fromQColor(const QColor& colour) {
    return static_cast<Colour>(colour.red()) | (static_cast<Colour>(colour.green()) << 8) |
           (static_cast<Colour>(colour.blue()) << 16);
}

// Styles Qt lacks all become SingleUnderline, and toQtFormat then records the model's own style in
// kUnderlineStyleProperty.
QTextCharFormat::UnderlineStyle qtUnderline(Underline style) {
    switch (style) {
        case Underline::None: return QTextCharFormat::NoUnderline;
        case Underline::Dotted: return QTextCharFormat::DotLine;
        case Underline::Dashed: return QTextCharFormat::DashUnderline;
        case Underline::Wavy: return QTextCharFormat::WaveUnderline;
        case Underline::Single:
        case Underline::Double:
        case Underline::Thick:
        case Underline::Words: return QTextCharFormat::SingleUnderline;
    }
    return QTextCharFormat::SingleUnderline;
}

// Qt's dash-dot styles fold into Dashed and its spell-check style into Wavy.
Underline modelUnderline(const QTextCharFormat& format) {
    switch (format.underlineStyle()) {
        case QTextCharFormat::NoUnderline: return Underline::None;
        case QTextCharFormat::DotLine: return Underline::Dotted;
        case QTextCharFormat::DashUnderline:
        case QTextCharFormat::DashDotLine:
        case QTextCharFormat::DashDotDotLine: return Underline::Dashed;
        case QTextCharFormat::WaveUnderline:
        case QTextCharFormat::SpellCheckUnderline: return Underline::Wavy;
        case QTextCharFormat::SingleUnderline: break;
    }
    // The stored style is used only if it is one that Qt shows as single. A stored Double gives
    // back Double, while a stored Dotted is ignored and gives Single.
    if (format.hasProperty(kUnderlineStyleProperty)) {
        const int stored = format.intProperty(kUnderlineStyleProperty);
        if (stored >= static_cast<int>(Underline::Single) && stored <= static_cast<int>(Underline::Words) &&
            qtUnderline(static_cast<Underline>(stored)) == QTextCharFormat::SingleUnderline)
            return static_cast<Underline>(stored);
    }
    return Underline::Single;
}

// Only line breaks change here; insertRichDocument turns paragraph marks into blocks instead.
QString toQtText(std::u16string_view text) {
    QString out = QString::fromStdU16String(std::u16string(text));
    out.replace(QChar(kLineBreak), QChar(kQtLineSeparator));
    return out;
}

void appendQtText(RichDocument& out, const QString& text, const CharFormat& format) {
    std::u16string units = text.toStdU16String();
    std::replace(units.begin(), units.end(), kQtLineSeparator, kLineBreak);
    std::replace(units.begin(), units.end(), kQtParagraphSeparator, kParagraphMark);
    out.append(units, format);
}

}  // namespace

QTextCharFormat toQtFormat(const CharFormat& format) {
    QTextCharFormat qt;
    if (!format.fontName.empty())
        qt.setFontFamilies(QStringList{QString::fromStdU16String(format.fontName)});
    // Half points become points, so 24 gives 12.0.
    if (format.sizeHalfPoints > 0) qt.setFontPointSize(format.sizeHalfPoints / 2.0);
    if (format.bold) qt.setFontWeight(QFont::Bold);
    if (format.italic) qt.setFontItalic(true);
    if (format.underline != Underline::None) {
        qt.setUnderlineStyle(qtUnderline(format.underline));
        // Single needs no extra property because Qt's SingleUnderline already reads back as
        // Single.
        if (qtUnderline(format.underline) == QTextCharFormat::SingleUnderline && format.underline != Underline::Single)
            qt.setProperty(kUnderlineStyleProperty, static_cast<int>(format.underline));
    }
    if (format.strike) qt.setFontStrikeOut(true);
    if (format.textColour) qt.setForeground(QBrush(toQColor(*format.textColour)));
    if (format.backgroundColour) qt.setBackground(QBrush(toQColor(*format.backgroundColour)));
    return qt;
}

CharFormat fromQtFormat(const QTextCharFormat& qt) {
    CharFormat format;
    if (qt.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = qt.property(QTextFormat::FontFamilies).toStringList();
        if (!families.isEmpty()) format.fontName = families.front().toStdU16String();
    }
    // Points are rounded to half points, so 10.25 pt gives 20.5 and rounds to 21.
    if (qt.hasProperty(QTextFormat::FontPointSize) && qt.fontPointSize() > 0)
        format.sizeHalfPoints = static_cast<int>(std::lround(qt.fontPointSize() * 2));
    // Only a weight that is set and at least DemiBold counts as bold.
    format.bold = qt.hasProperty(QTextFormat::FontWeight) && qt.fontWeight() >= QFont::DemiBold;
    format.italic = qt.fontItalic();
    format.underline = modelUnderline(qt);
    format.strike = qt.fontStrikeOut();
    if (qt.hasProperty(QTextFormat::ForegroundBrush) && qt.foreground().style() != Qt::NoBrush)
        format.textColour = fromQColor(qt.foreground().color());
    if (qt.hasProperty(QTextFormat::BackgroundBrush) && qt.background().style() != Qt::NoBrush)
        format.backgroundColour = fromQColor(qt.background().color());
    return format;
}

void insertRichDocument(QTextCursor& cursor, const RichDocument& document) {
    // One edit block makes the removal and the whole insertion undo as a single step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    for (const Run& run : document.runs()) {
        const QTextCharFormat format = toQtFormat(run.format);
        std::u16string_view text = run.text;
        while (!text.empty()) {
            // The run is split at each mark. For "ab", mark, "cd" the loop inserts "ab", then a
            // block, then "cd". A trailing mark empties the text after its block, and the loop
            // stops.
            const std::size_t mark = text.find(kParagraphMark);
            const std::u16string_view piece = text.substr(0, mark);
            if (!piece.empty()) cursor.insertText(toQtText(piece), format);
            if (mark == std::u16string_view::npos) break;
            // The block separator carries the paragraph mark's format (the new block's char format).
            cursor.insertBlock(cursor.blockFormat(), format);
            text.remove_prefix(mark + 1);
        }
    }
    cursor.endEditBlock();
}

RichDocument richDocumentFromRange(const QTextDocument& document, int from, int to) {
    RichDocument out;
    // characterCount counts the last block's closing separator, so end stops one position before
    // it.
    const int end = std::min(to, document.characterCount() - 1);  // the final separator is no text
    from = std::max(from, 0);
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < end;
         block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(fragment.position(), from);
            const int stop = std::min(fragment.position() + fragment.length(), end);
            // This skips fragments that lie wholly outside [from, end).
            if (start >= stop) continue;
            appendQtText(out, fragment.text().mid(start - fragment.position(), stop - start),
                         fromQtFormat(fragment.charFormat()));
        }
        // A block's separator is its last position. It becomes a paragraph mark only inside the
        // range and before another block. It takes the next block's char format, which is where
        // insertBlock put the mark's format.
        const int separator = block.position() + block.length() - 1;
        const QTextBlock next = block.next();
        if (next.isValid() && separator >= from && separator < end)
            out.append(std::u16string(1, kParagraphMark), fromQtFormat(next.charFormat()));
    }
    return out;
}

void setRichDocument(QTextDocument& target, const RichDocument& source) {
    // Clearing first leaves one empty block, so the cursor inserts from position zero.
    target.clear();
    QTextCursor cursor(&target);
    insertRichDocument(cursor, source);
}

RichDocument toRichDocument(const QTextDocument& document) {
    return richDocumentFromRange(document, 0, document.characterCount() - 1);
}

}  // namespace tes
