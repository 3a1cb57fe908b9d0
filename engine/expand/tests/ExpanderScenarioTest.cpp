// The expander behind the keyboard hook on the simulated desktop: keys typed into a simulated text
// client, a small glossary behind the highlighted suggestion, and a producer that plays what the
// expander composed back into the client.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/Text.h"
#include "engine/KeyboardHook.h"
#include "engine/expand/Expander.h"
#include "engine/tests/Recorders.h"
#include "glossary/PairDef.h"
#include "platform/sim/SimDesktop.h"
#include "production/KeyParse.h"

namespace tes::engine {
namespace {

using platform::InputEvent;
using platform::Message;
using platform::sim::SimClient;
using platform::sim::SimDesktop;
namespace vk = platform::vk;

// Drives the expander end to end through the keyboard hook on the simulated desktop. Taps go into
// a simulated text client, and the expander finds entries through GlossaryHighlights.
// PlayingProducer injects each production back as tagged input, then posts this message id right
// after sending. The fixture's handler clears the producer's producing and playing flags when that
// message arrives.
constexpr std::uint32_t kEndOfProduction = 0x9001;  // the test producer's own message

// Plays a production as the producer would: backspaces, then text and String contents as Unicode
// input and Space, Enter, Tab and Backspace as keys, all tagged as the producer's own keys.
class PlayingProducer : public test::RecordingProducer {
public:
    PlayingProducer(platform::InputInjector& input, platform::MessageQueue& messages)
        : input_(input), messages_(messages) {}

    // The production is recorded first, then both busy flags are set; they stay set until the end
    // message is handled.
    void startProduction(int backspaces, std::string_view text) override {
        RecordingProducer::startProduction(backspaces, text);
        producing = playing = true;
        std::vector<InputEvent> events;
        // Each tap is a key-down then key-up pair tagged Produced, repeated count times; a count
        // of zero or less adds nothing.
        auto tap = [&events](std::uint16_t key, int count) {
            for (int i = 0; i < count; ++i) {
                events.push_back(InputEvent::key(key, 0, false, extrainfo::Produced));
                events.push_back(InputEvent::key(key, 0, true, extrainfo::Produced));
            }
        };
        // The production's backspaces come before any text, erasing what they replace.
        tap(static_cast<std::uint16_t>(vk::Back), backspaces);
        parserT parser;
        parser.setText(std::string(text));
        while (const auto token = parser.next()) {
            switch (token->kind()) {
                case TEXT_KEY:
                case STRING_KEY:
                    // Text goes out as UTF-16 units with one down-up pair per unit, so a character
                    // outside the basic plane takes two pairs.
                    for (char16_t unit : toUtf16(token->content())) {
                        events.push_back(InputEvent::unicode(unit, false, extrainfo::Produced));
                        events.push_back(InputEvent::unicode(unit, true, extrainfo::Produced));
                    }
                    break;
                case BACKSPACE_KEY:
                    tap(static_cast<std::uint16_t>(vk::Back), token->repeatCount);
                    break;
                case SPACE_KEY:
                    tap(static_cast<std::uint16_t>(vk::Space), token->repeatCount);
                    break;
                // Any other token, Enter and Tab included, fails the test instead of being played.
                default:
                    ADD_FAILURE() << "the test producer does not play " << token->sourceText();
            }
        }
        input_.sendInput(events);
        messages_.post({kEndOfProduction, 0, 0});
    }

private:
    platform::InputInjector& input_;
    platform::MessageQueue& messages_;
};

// The highlighted row of each table: the glossary entry whose short form is the folded word.
class GlossaryHighlights : public HighlightedSuggestions {
public:
    explicit GlossaryHighlights(const TypingEngine& engine) : engine_(engine) {}

    // Adding a short form again overwrites its entry in place. The pair points into the entry's
    // own strings, which stay put because map nodes never move.
    void add(std::string shortForm, std::string longForm, SuggestionTable table) {
        auto& storage = table == SuggestionTable::Word ? words_ : phrases_;
        Entry& e = storage[shortForm];
        e.shortForm = std::move(shortForm);
        e.longForm = std::move(longForm);
        e.pair = pairT(e.shortForm.c_str(), e.longForm.c_str(), nullptr, 0);
    }

    // The lookup uses the engine's folded current word, so typed Thx finds thx; the kind follows
    // the table asked about.
    std::optional<HighlightedEntry> highlighted(SuggestionTable table) const override {
        const auto& storage = table == SuggestionTable::Word ? words_ : phrases_;
        const auto it = storage.find(engine_.context().foldedWord());
        if (it == storage.end()) return std::nullopt;
        return HighlightedEntry{&it->second.pair,
                                table == SuggestionTable::Word ? expansionkind::Word : expansionkind::Phrase,
                                nullptr, 0};
    }

private:
    struct Entry {
        std::string shortForm;
        std::string longForm;
        pairT pair;
    };
    const TypingEngine& engine_;
    std::map<std::string, Entry, std::less<>> words_;
    std::map<std::string, Entry, std::less<>> phrases_;
};

class ExpanderScenario : public ::testing::Test {
protected:
    ExpanderScenario() {
        services.client = &facts;
        services.producer = &producer;
        services.decisions = &expander;
        // The client facts are marked used and linking, and the client's thread is copied in
        // before any key is typed.
        facts.used = true;
        facts.linking = true;
        p.messages.setHandler([this](const Message& m) -> std::intptr_t {
            if (m.id == kEndOfProduction) producer.producing = producer.playing = false;
            return 0;
        });
        EXPECT_EQ(hook.install(), HookInstall::Installed);
        hook.setEnabled(true);
        client = desk.createTextClient("/usr/bin/gedit", "GeditWindow", "us");
        facts.thread = client.thread;
        desk.activate(client.edit);

        // thx is a word entry while btw and eg are phrase entries, so which triggers expand each
        // depends on its table.
        glossary.add("thx", "thanks", SuggestionTable::Word);
        glossary.add("btw", "by the way", SuggestionTable::Phrase);
        glossary.add("eg", "for example", SuggestionTable::Phrase);
    }

    std::string clientText() { return desk.editBox(client.edit)->textUtf8(); }
    // Only real key-downs count, not injected ones, so a swallowed marker counts zero and produced
    // keys are ignored.
    int keysReceived(std::uint32_t key) const {
        int n = 0;
        for (const auto& e : desk.keysReceived(client.edit)) n += !e.isInjected() && e.isKeyDown() && e.vk == key;
        return n;
    }

    SimDesktop desk;
    platform::Platform p = desk.platform();
    SimClient client;
    BasicClientFacts facts;
    PlayingProducer producer{p.input, p.messages};
    EngineServices services;
    TypingEngine engine{services};
    GlossaryHighlights glossary{engine};
    PlatformKeyboardLocks locks{p.keyboard};
    ExpanderOptions options;
    Expander expander{engine, ExpanderPorts{&glossary, nullptr, nullptr, nullptr, &locks}, options};
    KeyboardHook hook{HookPlatform::from(p), engine, services};
};

TEST_F(ExpanderScenario, WordMarkerExpandsTheTypedShortForm) {
    // The capital T carries into Thanks, and the space after it is held as one pending automatic
    // space.
    desk.typeText("Thx]");
    EXPECT_EQ(clientText(), "Thanks ");
    EXPECT_EQ(keysReceived(vk::Oem6), 0) << "the marker never reaches the client";
    EXPECT_EQ(engine.context().line(), "Thanks ");
    EXPECT_EQ(engine.context().pendingSpaces(), 1);
    desk.typeText(".");
    EXPECT_EQ(clientText(), "Thanks.  ") << "the period takes the automatic space's place";
    // The semicolon expands the phrase btw, capitalised because the period before it ends a
    // sentence.
    desk.typeText("btw;");
    EXPECT_EQ(clientText(), "Thanks.  By the way ");
}

TEST_F(ExpanderScenario, CapsLockPutsTheExpansionInCapitals) {
    // With Caps Lock on, the whole expansion is in capitals, not just its first letter.
    desk.setToggled(vk::Capital, true);
    desk.typeText("thx");
    desk.tapKey(vk::Oem6);  // ]
    EXPECT_EQ(clientText(), "THANKS ");
}

TEST_F(ExpanderScenario, SpaceExpandsPhrasesWhenSwitchedOn) {
    options.expansion.spaceExpands = true;
    expander.applyOptions(options);
    // The option reaches the expander through applyOptions before the typing. Only eg expands,
    // while thx and each typed space pass through as typed, leaving one production.
    desk.typeText("see eg thx ");
    EXPECT_EQ(clientText(), "see for example thx ") << "Space expands phrase entries only";
    EXPECT_EQ(producer.productions.size(), 1u);
}

TEST_F(ExpanderScenario, SentenceEndsAndEnterBringCapitals) {
    // The period gets two automatic spaces and "two" starts a sentence. Enter shows as \r in the
    // engine's line and as \n in the edit box, and starts a sentence while capsAfterEnter holds.
    desk.typeText("one.two");
    desk.tapKey(vk::Return);
    desk.typeText("three");
    EXPECT_EQ(engine.context().line(), "\rThree");
    EXPECT_EQ(clientText(), "one.  Two\nThree");

    // With capsAfterEnter off, startsSentence returns false after the return, so "four" stays
    // lowercase.
    options.capitalization.capsAfterEnter = false;
    expander.applyOptions(options);
    desk.tapKey(vk::Return);
    desk.typeText("four");
    EXPECT_EQ(clientText(), "one.  Two\nThree\nfour");
}

TEST_F(ExpanderScenario, UnmatchedMarkerIsTypedAsItself) {
    // xyz has no entry, so the bracket reaches the client exactly once. The semicolon after ok is
    // typed too, followed by its automatic space.
    desk.typeText("xyz] ok;");
    EXPECT_EQ(clientText(), "xyz] ok; ");
    EXPECT_EQ(keysReceived(vk::Oem6), 1);
}

}  // namespace
}  // namespace tes::engine
