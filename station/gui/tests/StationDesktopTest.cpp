// The station on a real X display (run under Xvfb with a window manager): docked below an xterm
// with the suggestions of a short form, checked through the widgets, and a screenshot saved for
// people to look at. The xterm keeps the focus throughout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include "engine/DefaultServices.h"
#include "engine/TypingEngine.h"
#include "engine/suggest/SuggestionEngine.h"
#include "station/DockGeometry.h"
#include "station/gui/ExpansionTableModel.h"
#include "station/gui/QtConvert.h"
#include "station/gui/StationTable.h"
#include "station/gui/StationWindow.h"
#include "base/testing/QtTestApp.h"
#include "station/tests/StationGlossaries.h"

namespace tes::station::gui {
namespace {

// Starts an xterm on a real display, finds its window and rectangle through xdotool, types the
// same short form into the xterm and into a typing engine, and docks a StationWindow directly
// below the xterm. The fixture's SetUp launches and activates the client and reads its geometry,
// the test builds the engine, suggestion engine and station around a small glossary, and TearDown
// stops the xterm. The run helper returns xdotool's trimmed standard output, or an empty string
// when the call does not finish in time, so a stuck call fails the window-id checks instead of
// hanging. The test checks placement, focus, table rows and one painted pixel, then saves a
// full-screen screenshot.
QString run(const QStringList& args, int timeoutMs = 10000) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    // On timeout the process is killed and waited for before returning, so no xdotool process is
    // left running behind the test.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Holds the xterm's window id as xdotool prints it and a rectangle whose right and bottom edges
// are exclusive (x + width, y + height).
struct clientWindow {
    QString id;
    platform::Rect rect;
};

class StationDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        // If either program is missing the test is skipped, not failed.
        if (QStandardPaths::findExecutable(QStringLiteral("xterm")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xterm or xdotool missing";
        // The title set here is what the search below matches; the geometry is in character cells
        // at a pixel offset.
        xterm.start(QStringLiteral("xterm"), {"-geometry", "90x20+120+80", "-T", "station-client", "-fa", "Monospace", "-fs", "11"});
        ASSERT_TRUE(xterm.waitForStarted(5000));
        // With --sync the search waits until a visible window with that name exists; if several
        // match, only the first id is kept.
        client.id = run({"search", "--sync", "--onlyvisible", "--name", "station-client"}).section('\n', 0, 0);
        ASSERT_FALSE(client.id.isEmpty());
        // The client is activated first so that the later focus checks show the station never took
        // the focus from it.
        run({"windowactivate", "--sync", client.id});
        // The --shell output is KEY=value lines; for example "WIDTH=640" gives key WIDTH and value
        // 640, and any other key is ignored.
        const QStringList shell = run({"getwindowgeometry", "--shell", client.id}).split('\n');
        int x = 0, y = 0, w = 0, h = 0;
        for (const QString& line : shell) {
            const QString key = line.section('=', 0, 0);
            const int value = line.section('=', 1).toInt();
            if (key == "X") x = value;
            if (key == "Y") y = value;
            if (key == "WIDTH") w = value;
            if (key == "HEIGHT") h = value;
        }
        ASSERT_GT(w, 0);
        // For example X=120, Y=80, WIDTH=640, HEIGHT=400 gives {120, 80, 760, 480}, and 480 is the
        // row the station's top edge must match.
        client.rect = {x, y, x + w, y + h};
    }
    void TearDown() override {
        // TearDown also runs after a skip, when the xterm was never started; terminate is tried
        // first and kill only after three seconds.
        if (xterm.state() != QProcess::NotRunning) {
            xterm.terminate();
            if (!xterm.waitForFinished(3000)) {
                xterm.kill();
                xterm.waitForFinished();
            }
        }
    }

    QProcess xterm;
    clientWindow client;
};

TEST_F(StationDesktop, DockedBelowAnXtermWithTheSuggestionsOfAShortForm) {
    auto glossary = test::wordsAndPhrases({
        {"h", "hypertrophy"},
        {"h", "hypothesis"},
        {"h", "hyperbole"},
        {"h", "hypothermia"},
        {"hypt", "hypertrophy of the left ventricle"},
        {"hyptn", "hypertension, treated"},
        {"hpt", "hepatitis"},
    });
    engine::FixedSuggestionGlossaries glossaries;
    glossaries.current = glossary.get();
    engine::EngineServices services;
    engine::TypingEngine typing{services};
    // The suggestion engine reads the typing engine's context, so it is built second and only then
    // hooked into the services.
    engine::SuggestionEngine suggest{typing.context(), glossaries, {}};
    services.suggestions = &suggest;
    glossaryListT active;
    active.add("/home/user/Documents/TessaryWNP/medical.xglo", glossary.get());
    active.setCurrent(0);

    StationWindow station(suggest.wordList(), suggest.phraseList(), active);
    stationActionsT actions;
    // When the station changes how many rows it shows, the suggestion lists are resized to match.
    actions.tableRowsChanged = [&](int w, int p) { suggest.setTableRows(w, p); };
    station.setActions(actions);
    stationSettingsT settings;
    settings.station.fontName = "DejaVu Sans";
    settings.station.fontSize = 11;
    settings.station.skippedColorOddRow = settings.station.skippedColorEvenRow = rgbColor(0x99, 0x99, 0x99);
    settings.station.remainingColorOddRow = settings.station.remainingColorEvenRow = rgbColor(0xC0, 0x30, 0x30);
    settings.alignment = 2;
    settings.stationLines = 6;
    station.resize(client.rect.width(), 100);
    station.applySettings(settings);

    // The short form typed into the client, and the same keys into the engine.
    run({"type", "--window", client.id, "--delay", "30", "hypt"});
    // The engine gets the same bytes that xdotool typed; the station shows the engine's state, not
    // anything read back from the xterm.
    for (const char c : std::string("hypt")) typing.processCharacter(engine::TypedChar::fromByte(c));
    station.refresh();

    station::dockInputT in;
    in.alignment = settings.alignment;
    in.client = client.rect;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Qt's right() and bottom() are inclusive, so each gets +1 to match the exclusive edges of the
    // client rectangle; a 1024x768 screen becomes {0, 0, 1024, 768}.
    in.workArea = in.monitor = {screen.left(), screen.top(), screen.right() + 1, screen.bottom() + 1};
    in.station = station.sizeRules();
    in.width = station::dockWidth(client.rect.width(), station.width(), in.station);
    const platform::Rect rect = station::dockedStationRect(in);
    station.placeAt(rect);
    station.show();
    // The window manager maps and places it, and settles the focus: waited for (with a generous
    // deadline), never slept on.
    (void)QTest::qWaitFor(
        [&] {
            // The wait returns once all three conditions hold; its result is ignored so the
            // EXPECTs below report which one failed.
            return station.isVisible() && station.geometry().top() == client.rect.bottom &&
                   run({"getactivewindow"}) == client.id;
        },
        10000);

    // Beside the client: its top edge at the client's bottom edge.
    EXPECT_EQ(station.geometry().top(), client.rect.bottom);
    // The client kept the focus.
    EXPECT_EQ(run({"getactivewindow"}), client.id);

    // The rows through the widgets.
    const ExpansionTableModel& phrases = station.expansionModel(tableKindT::Phrase);
    ASSERT_EQ(phrases.rowCount(), suggest.phraseList().rowCount());
    ASSERT_GE(phrases.rowCount(), 1);
    EXPECT_EQ(phrases.data(phrases.index(0, ShortColumn), Qt::DisplayRole).toString(), "hypt");
    EXPECT_EQ(phrases.data(phrases.index(0, LongColumn), Qt::DisplayRole).toString(), "hypertrophy of the left ventricle");
    const ExpansionTableModel& words = station.expansionModel(tableKindT::Word);
    ASSERT_EQ(words.rowCount(), suggest.wordList().rowCount());
    bool found = false;
    for (int i = 0; i < words.rowCount(); ++i) {
        if (words.data(words.index(i, LongColumn), Qt::DisplayRole).toString() != "hypertrophy") continue;
        found = true;
        const expansionRowTextT row = words.rowText(i);
        // The typed "hyp" and "t" are matched inside the word, "er" between them is skipped, and
        // "rophy" is what is left to type.
        EXPECT_EQ(row.pieces, (cellPiecesT{{"hyp", engine::pieceKindT::Typed}, {"er", engine::pieceKindT::Skipped},
                                           {"t", engine::pieceKindT::Typed}, {"rophy", engine::pieceKindT::Remaining}}));
    }
    EXPECT_TRUE(found);
    // The highlighted first phrase row is painted in the highlight colour.
    StationTable& phraseTable = station.table(tableKindT::Phrase);
    const QImage image = phraseTable.viewport()->grab().toImage();
    const int rowHeight = phraseTable.verticalHeader()->defaultSectionSize();
    // The pixel is three pixels inside the right edge, halfway down the first row; the highlight
    // colour is left at its default.
    EXPECT_EQ(image.pixelColor(image.width() - 3, rowHeight / 2), toQColor(settings.station.highlightColor));

    // For people to look at.
    QDir().mkpath(QStringLiteral(TES_SCREENSHOT_DIR));
    const QString path = QStringLiteral(TES_SCREENSHOT_DIR "/station.png");
    // Window 0 grabs the whole screen, client and station together.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(path)) << path.toStdString();
}

}  // namespace
}  // namespace tes::station::gui
