// Time to repaint the station after a key, at 20 visible rows per table (offscreen platform): the
// models read the new lists and every visible cell is painted, with and without the suggestion
// update of the key itself.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>

#include "engine/DefaultServices.h"
#include "engine/TypingEngine.h"
#include "engine/suggest/SuggestionEngine.h"
#include "station/tests/StationGlossaries.h"
#include "station/gui/StationWindow.h"

namespace {

using namespace tes;
using namespace tes::station;

QApplication& app() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_station_gui";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: Qt's statics go first at exit.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

std::vector<test::entry> entries() {
    std::vector<test::entry> out;
    const char* stems[] = {"hyper", "hypo", "hydro", "hygien", "hymn"};
    for (int i = 0; i < 400; ++i) {
        const std::string stem = stems[i % 5];
        const std::string tail = std::to_string(i);
        out.push_back({"h", stem + "trophy" + tail});
        out.push_back({"hy" + tail, stem + "trophy of the left ventricle, case " + tail});
    }
    return out;
}

struct benchStation {
    benchStation() {
        app();
        glossaries.current = glossary.get();
        services.suggestions = &suggest;
        station = std::make_unique<gui::StationWindow>(suggest.wordList(), suggest.phraseList(), active);
        gui::stationActionsT actions;
        actions.tableRowsChanged = [this](int w, int p) { suggest.setTableRows(w, p); };
        station->setActions(actions);
        gui::stationSettingsT settings;
        settings.stationLines = 20;
        station->resize(1200, 600);
        station->applySettings(settings);
        station->show();
        QApplication::processEvents();
    }
    void key(char c) {
        typing.processCharacter(engine::TypedChar::fromByte(c));
        station->refresh();
        station->repaint();
    }

    std::unique_ptr<glossaryT> glossary = test::wordsAndPhrases(entries());
    engine::FixedSuggestionGlossaries glossaries;
    engine::EngineServices services;
    engine::TypingEngine typing{services};
    engine::SuggestionEngine suggest{typing.context(), glossaries, {}};
    glossaryListT active;
    std::unique_ptr<gui::StationWindow> station;
};

void BM_RepaintAfterKey(benchmark::State& state) {
    benchStation b;
    b.key('h');
    b.key('y');
    if (b.suggest.wordList().rowCount() < 20 || b.suggest.phraseList().rowCount() < 20) {
        state.SkipWithError("fewer than 20 rows");
        return;
    }
    for (auto _ : state) {
        b.station->refresh();
        b.station->repaint();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepaintAfterKey)->Unit(benchmark::kMicrosecond);

// The key's suggestion update included: "p" then Backspace, each followed by the repaint.
void BM_KeyUpdateAndRepaint(benchmark::State& state) {
    benchStation b;
    b.key('h');
    b.key('y');
    for (auto _ : state) {
        b.key('p');
        b.key('\b');
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_KeyUpdateAndRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
