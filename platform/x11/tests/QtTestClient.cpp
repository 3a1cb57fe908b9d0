// A Qt rich-text client for the desktop tests: one window (class "TesQtClient") holding a QTextEdit.
// After every burst of changes it rewrites TEXT_FILE with the editor's whole plain text (UTF-8), and before
// every paste it appends one line to PASTE_LOG:
//
//   offered MIME formats, sorted, comma-separated <TAB> format used <TAB> content of that format
//
// The format used is the first of text/html, text/rtf, application/rtf, text/plain that is offered.
// In the content, backslash, tab, CR and LF are written \\, \t, \r and \n, so that each paste is one
// line and the content reads back exactly.
//
//   tes_qt_testclient TEXT_FILE PASTE_LOG [TITLE]
#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QSaveFile>
#include <QStringList>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

namespace {

// Rich text as Qt's own editor reads it, then RTF (Qt reads none: the editor shows the plain text
// that comes with it), then plain text.
constexpr std::array<std::string_view, 4> kPreferredFormats{"text/html", "text/rtf", "application/rtf", "text/plain"};

QByteArray escaped(const QByteArray& content) {
    QByteArray out;
    out.reserve(content.size());
    for (char c : content) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default: out += c; break;
        }
    }
    return out;
}

class PasteLoggingEdit : public QTextEdit {
public:
    PasteLoggingEdit(QString textFile, QString pasteLog)
        : textFile_(std::move(textFile)), pasteLog_(std::move(pasteLog)) {
        // Written once the changes of a burst have been made: rewritten at every key of a long form,
        // the file held the client seconds behind its input.
        saveLater_.setSingleShot(true);
        saveLater_.setInterval(0);
        connect(&saveLater_, &QTimer::timeout, this, [this] { saveText(); });
        connect(this, &QTextEdit::textChanged, &saveLater_, qOverload<>(&QTimer::start));
    }

    // A reader of the file never sees half of it: it is written aside and renamed.
    void saveText() const {
        QSaveFile file(textFile_);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(toPlainText().toUtf8());
        file.commit();
    }

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return !usedFormat(source).empty() || QTextEdit::canInsertFromMimeData(source);
    }

    void insertFromMimeData(const QMimeData* source) override {
        const std::string_view format = usedFormat(source);
        if (format.empty()) {
            QTextEdit::insertFromMimeData(source);
            return;
        }
        const QByteArray content = format == "text/html"    ? source->html().toUtf8()
                                   : format == "text/plain" ? source->text().toUtf8()
                                                            : source->data(mimeType(format));
        QStringList offered = source->formats();
        offered.sort();
        logPaste(offered.join(u',').toUtf8() + '\t' + QByteArray(format.data(), static_cast<qsizetype>(format.size())) +
                 '\t' + escaped(content) + '\n');
        QTextCursor cursor = textCursor();
        if (format == "text/html") {
            cursor.insertHtml(source->html());
        } else {
            cursor.insertText(source->text());
        }
        setTextCursor(cursor);
    }

private:
    static QString mimeType(std::string_view format) {
        return QString::fromLatin1(format.data(), static_cast<qsizetype>(format.size()));
    }

    // Empty when the data offers none of the formats this editor takes.
    static std::string_view usedFormat(const QMimeData* source) {
        for (std::string_view format : kPreferredFormats) {
            if (source->hasFormat(mimeType(format))) return format;
        }
        return {};
    }

    void logPaste(const QByteArray& line) const {
        QFile log(pasteLog_);
        if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) {
            std::fprintf(stderr, "cannot append to %s\n", qPrintable(pasteLog_));
            return;
        }
        log.write(line);
    }

    QString textFile_;
    QTimer saveLater_;
    QString pasteLog_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TEXT_FILE PASTE_LOG [TITLE]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    // The window's WM_CLASS class (its instance is the program's file name).
    QApplication::setApplicationName(QStringLiteral("TesQtClient"));

    const QString pasteLog = QString::fromLocal8Bit(argv[2]);
    QFile log(pasteLog);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    log.close();

    PasteLoggingEdit editor(QString::fromLocal8Bit(argv[1]), pasteLog);
    editor.setWindowTitle(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("tes Qt test client"));
    editor.resize(500, 250);
    editor.saveText();
    editor.show();
    editor.activateWindow();
    return QApplication::exec();
}
