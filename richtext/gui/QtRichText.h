#pragma once
// Conversion between the rich-document model and Qt's QTextDocument, for the editors.
//
// Positions agree on both sides: a paragraph mark is one position (Qt's block separator) and a line
// break is one (Qt's U+2028), so a range found in one is the same range in the other. Properties a
// format leaves unset stay unset in Qt and inherit the document's default font, and the other way
// round.
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "richtext/RichDocument.h"

namespace tes {

QTextCharFormat toQtFormat(const CharFormat& format);
CharFormat fromQtFormat(const QTextCharFormat& format);

// Inserts the document at the cursor, in place of its selection, as one undo step; the cursor ends
// after the inserted text.
void insertRichDocument(QTextCursor& cursor, const RichDocument& document);

// The text between two positions of a QTextDocument, with its formats.
RichDocument richDocumentFromRange(const QTextDocument& document, int from, int to);

// Whole documents.
void setRichDocument(QTextDocument& target, const RichDocument& source);
RichDocument toRichDocument(const QTextDocument& document);

}  // namespace tes
