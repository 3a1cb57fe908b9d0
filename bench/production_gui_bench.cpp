// The long-form editor on a long form of 100,000 characters, offscreen: loading it with
// colouring and token protection (target under 200 ms), one typed character in the middle of it
// (the spans re-read, the changed block coloured again; target under 5 ms), one Backspace that
// takes a whole command, and a read-out. Times are per operation.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <memory>
#include <string>

#include "production/gui/LongFormEditor.h"

namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication instance(argc, argv);
    return instance;
}

// Text, keys, commands with content over several lines, dates and directives: about 100,000 characters.
const std::string& longForm() {
    static const std::string text = [] {
        std::string out;
        const std::string block =
            "Dear $(name),\n{Tab}Thank you for your order of {Short_Date}0{/Short_Date}.\n"
            "{Wait}100{/Wait}\n{Ctrl b}Total:{Ctrl b} 42 {Enter 2}"
            "{PasteText}line one\nline two{/PasteText}\n{NoSpacing}{Wrap}\nBest regards, caf\xE9 &#x3A9;\n";
        while (out.size() < 100000) out += block;
        return out;
    }();
    return text;
}

void typeKey(tes::gui::LongFormEditor& editor, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &release);
}

void BM_LoadAndColour100k(benchmark::State& state) {
    app();
    tes::gui::LongFormEditor editor;
    editor.resize(800, 600);
    for (auto _ : state) {
        editor.setLongForm(longForm());
        benchmark::DoNotOptimize(editor.spans().size());
    }
    state.counters["chars"] = static_cast<double>(editor.document()->characterCount());
    state.counters["tokens"] = static_cast<double>(editor.spans().size());
}
BENCHMARK(BM_LoadAndColour100k)->Unit(benchmark::kMillisecond);

void BM_KeystrokeIn100k(benchmark::State& state) {
    app();
    tes::gui::LongFormEditor editor;
    editor.resize(800, 600);
    editor.setLongForm(longForm());
    QTextCursor cursor = editor.textCursor();
    // In the middle, in plain text.
    const int middle = static_cast<int>(editor.toPlainText().indexOf("Thank", editor.document()->characterCount() / 2));
    cursor.setPosition(middle);
    editor.setTextCursor(cursor);
    bool typed = false;
    for (auto _ : state) {
        // A character typed, then taken back: two keystrokes per iteration, timed as one each.
        if (!typed)
            typeKey(editor, Qt::Key_X, "x");
        else
            typeKey(editor, Qt::Key_Backspace, QString());
        typed = !typed;
        benchmark::DoNotOptimize(editor.spans().size());
    }
}
BENCHMARK(BM_KeystrokeIn100k)->Unit(benchmark::kMillisecond);

// The same with the editor on the (offscreen) screen: the load laid out and painted.
void BM_LoadShownAndPainted100k(benchmark::State& state) {
    app();
    tes::gui::LongFormEditor editor;
    editor.resize(800, 600);
    editor.show();
    QApplication::processEvents();
    for (auto _ : state) {
        editor.setLongForm(longForm());
        editor.viewport()->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_LoadShownAndPainted100k)->Unit(benchmark::kMillisecond);

void BM_KeystrokeShown100k(benchmark::State& state) {
    app();
    tes::gui::LongFormEditor editor;
    editor.resize(800, 600);
    editor.show();
    editor.setLongForm(longForm());
    QApplication::processEvents();
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(static_cast<int>(editor.toPlainText().indexOf("Thank", editor.document()->characterCount() / 2)));
    editor.setTextCursor(cursor);
    editor.ensureCursorVisible();
    QApplication::processEvents();
    bool typed = false;
    for (auto _ : state) {
        if (!typed)
            typeKey(editor, Qt::Key_X, "x");
        else
            typeKey(editor, Qt::Key_Backspace, QString());
        typed = !typed;
        editor.viewport()->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_KeystrokeShown100k)->Unit(benchmark::kMillisecond);

// A caret moved by an arrow key: the selection adjustment over the tokens.
void BM_CaretMoveIn100k(benchmark::State& state) {
    app();
    tes::gui::LongFormEditor editor;
    editor.setLongForm(longForm());
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(editor.document()->characterCount() / 2);
    editor.setTextCursor(cursor);
    bool right = true;
    for (auto _ : state) {
        typeKey(editor, right ? Qt::Key_Right : Qt::Key_Left, QString());
        right = !right;
    }
}
BENCHMARK(BM_CaretMoveIn100k)->Unit(benchmark::kMillisecond);

void BM_ReadOut100k(benchmark::State& state) {
    app();
    tes::gui::LongFormEditor editor;
    editor.setLongForm(longForm());
    for (auto _ : state) benchmark::DoNotOptimize(editor.longForm());
}
BENCHMARK(BM_ReadOut100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
