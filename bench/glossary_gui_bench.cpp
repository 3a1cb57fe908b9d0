// The entry selection dialog over a 100,000-entry glossary (offscreen platform): opening it (its
// marks cleared, its table model built and shown) and marking every entry from the Edit menu.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <fstream>
#include <string>

#include "bench/BenchUserFolder.h"
#include "glossary/gui/SelectPairsForm.h"
#include "glossary/pool/GlossaryPool.h"

namespace {

using namespace tes;

// Sets the offscreen platform only when none is set, before the single QApplication is
// constructed. The static argc and argv stay valid for the application's whole life.
QApplication& app() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_glossary_gui";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: Qt's statics go first at exit.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

struct bigGlossary {
    // user is declared before pool because pool's initialiser reads user.settings().
    bench::benchUserFolder user{false};
    GlossaryPool pool{user.settings()};
    glossaryT* glossary = nullptr;

    explicit bigGlossary(int count) {
        // The file is written into the user folder's Glossary directory and closed before
        // pool.open, so the pool reads the complete file.
        const std::string file = user.path() + "/Glossary/big.xglo";
        std::ofstream out(file, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n\r\n<glossary type=\""
               "W_N_P_GLOSSARY_TYPE\" timestamp=\"12/10/2020 5:44:22 PM\" >\r\n\r\n<entries>\r\n";
        // Short forms run from e0 to e<count-1>, so every entry is distinct.
        for (int i = 0; i < count; ++i)
            out << "<data short=\"e" << i << "\" long=\"entry number " << i << " of the glossary\" />\r\n";
        out << "</entries>\r\n\r\n</glossary>\r\n";
        out.close();
        glossary = pool.open(file);
    }
};

void BM_SelectionDialogOpens(benchmark::State& state) {
    // Creates the QApplication before any widget is built.
    app();
    bigGlossary big(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The dialog is built, shown and its pending events processed inside the timed loop. Its
        // destruction at the end of each iteration is timed as well.
        gui::SelectPairsForm select(*big.glossary, "Mass Delete - from \"Big\"", "Delete");
        select.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SelectionDialogOpens)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MarkEveryEntry(benchmark::State& state) {
    app();
    bigGlossary big(static_cast<int>(state.range(0)));
    gui::SelectPairsForm select(*big.glossary, "Mass Delete - from \"Big\"", "Delete");
    // Alternating between marking and unmarking gives every iteration a change of state for all
    // 100,000 entries.
    bool mark = true;
    for (auto _ : state) {
        // The predicate accepts every pair.
        select.markWhere([](const pairT&) { return true; }, mark);
        mark = !mark;
    }
}
BENCHMARK(BM_MarkEveryEntry)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
