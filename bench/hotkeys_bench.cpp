// The keyboard hook with 1,000 hotkeys defined: every key with a name (a navigation key, a shortcut
// that is no hotkey, a function key that is one) is looked up in the hotkey glossary. Target: under
// 2 microseconds a key.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchDesk.h"
#include "engine/expand/Expander.h"
#include "engine/hotkeys/HotkeyGlossary.h"
#include "glossary/GlossaryDef.h"
#include "production/KeyDef.h"

namespace {

using namespace tes::bench;

struct HotkeyDesk : BenchDesk {
    tes::glossaryT glossary;
    Expander expander{engine, ExpanderPorts{}, ExpanderOptions{}};
    HotkeyGlossary hotkeys{[this] { return &glossary; }, expander};

    HotkeyDesk() {
        glossary.setType(tes::glossaryTypeT::HOTKEY_GLOSSARY_TYPE);
        glossary.addToHierarchy("/mem/#Hotkeys.xglo", 0, false, false, 0xFFFFFF);
        // Every combination of modifiers with the function keys and digits, up to 1,000 names.
        const char* modifiers[] = {"Ctrl ", "Alt ", "Ctrl Alt ", "Ctrl Shift ", "Alt Shift ", "WinL ", "Ctrl WinL ",
                                   "Ctrl Alt Shift "};
        int n = 0;
        for (const char* m : modifiers) {
            for (int k = 1; k <= 24 && n < 1000; ++k, ++n)
                glossary.pairs.appendPair(std::string(m) + "F" + std::to_string(k), "{DeclareTypingContextUnchanged}", "", 0);
            for (char c = 'a'; c <= 'z' && n < 1000; ++c, ++n)
                glossary.pairs.appendPair(std::string(m) + c, "{DeclareTypingContextUnchanged}", "", 0);
        }
        for (int i = 0; n < 1000; ++i, ++n)
            glossary.pairs.appendPair("Ctrl Alt Shift WinL F" + std::to_string(1 + i % 24) + "#" + std::to_string(i),
                                      "x", "", 0);
        glossary.pairs.sort();
        services.decisions = &expander;
        services.hotkeys = &hotkeys;
    }
};

void BM_HookNamedKeysWith1000Hotkeys(benchmark::State& state) {
    HotkeyDesk desk;
    const bool hit = state.range(0) != 0;
    // Ctrl+Home is no hotkey; Ctrl+F5 is one (its long form changes nothing).
    const std::uint32_t code = hit ? vk::F1 + 4 : vk::Home;  // F5
    desk.keyboard.held[vk::Control] = true;
    desk.keyboard.held[vk::LControl] = true;
    const tes::platform::KeyEvent down = key(code, false);
    const tes::platform::KeyEvent up = key(code, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(desk.hook.onKey(down));
        benchmark::DoNotOptimize(desk.hook.onKey(up));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(hit ? "hotkey pressed (down and up)" : "named key, no hotkey (down and up)");
}
BENCHMARK(BM_HookNamedKeysWith1000Hotkeys)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
