#pragma once
// An engine whose decisions are the expander's, with stand-ins for the suggestion tables, the typo
// check, the client's switches and Caps Lock, and a model of the client's text: keys the engine lets
// pass are typed into it, and productions are played into it.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/TextSteps.h"
#include "engine/TypingEngine.h"
#include "engine/expand/Expander.h"
#include "engine/tests/Recorders.h"
#include "glossary/PairDef.h"
#include "production/KeyParse.h"

namespace tes::engine::test {

class FakeHighlights : public HighlightedSuggestions {
public:
    std::optional<HighlightedEntry> word;
    std::optional<HighlightedEntry> phrase;
    std::optional<HighlightedEntry> highlighted(SuggestionTable table) const override {
        return table == SuggestionTable::Word ? word : phrase;
    }
};

class FakeLocks : public KeyboardLocks {
public:
    bool capsLock = false;
    bool capsLockOn() const override { return capsLock; }
};

class FakeClientSwitches : public ClientTypingOptions {
public:
    bool spacing = true;
    bool caps = true;
    bool enableSpacing() const override { return spacing; }
    bool enableCaps() const override { return caps; }
};

// Misspellings found when the context line ends with them exactly.
class FakeTypos : public TypoCheck {
public:
    std::map<std::string, const pairT*, std::less<>> entries;
    int checks = 0;
    std::optional<TypoCorrection> check(const TypedChar&, const TypingCtxt& context) override {
        ++checks;
        for (const auto& [misspelling, entry] : entries) {
            if (context.line().ends_with(misspelling)) return TypoCorrection{entry, nullptr, misspelling};
        }
        return std::nullopt;
    }
};

// What the client shows when a production is played: text and String contents typed, Space, Enter,
// Tab and Backspace keys pressed, every other key or command written as it stands.
inline void playInto(std::string& client, int backspaces, std::string_view text) {
    eraseTrailingCharacters(client, static_cast<std::size_t>(std::max(backspaces, 0)));
    parserT parser;
    parser.setText(std::string(text));
    while (const auto token = parser.next()) {
        const int count = std::max(token->repeatCount, 0);
        switch (token->kind()) {
            case TEXT_KEY:
            case STRING_KEY:
            case PASTE_TEXT_KEY:
            case PLAY_TEXT_KEY:
                client.append(token->content());
                break;
            case SPACE_KEY:
                client.append(static_cast<std::size_t>(count), ' ');
                break;
            case ENTER_KEY:
                client.append("\r");
                break;
            case TAB_KEY:
                client.append("\t");
                break;
            case BACKSPACE_KEY:
                eraseTrailingCharacters(client, static_cast<std::size_t>(count));
                break;
            default:
                client.append(token->sourceText());
                break;
        }
    }
}

inline void PrintTo(const Production& p, std::ostream* os) { *os << "{" << p.backspaces << ", \"" << p.text << "\"}"; }

class ExpanderFixture : public ::testing::Test {
protected:
    ExpanderFixture() {
        services.producer = &producer;
        services.suggestions = &suggestions;
        services.decisions = &expander;
    }

    ExpanderPorts ports() { return {&highlights, nullptr, &typos, &client, &locks}; }

    // An entry whose strings live as long as the fixture.
    const pairT& entry(std::string_view shortForm, std::string_view longForm) {
        const char* s = strings.emplace_back(shortForm).c_str();
        const char* l = strings.emplace_back(longForm).c_str();
        return pairs.emplace_back(s, l, nullptr, 0);
    }
    static HighlightedEntry row(const pairT& pair, std::uint8_t kind = expansionkind::Word, std::uint32_t flags = 0) {
        return {&pair, kind, nullptr, flags};
    }

    void setOptions(const ExpanderOptions& o) { expander.applyOptions(o); }

    // Types each character; returns whether the last one was swallowed.
    bool type(std::string_view keys) {
        bool swallowed = false;
        for (char c : keys) swallowed = typeChar(TypedChar::fromByte(c));
        return swallowed;
    }
    bool typeChar(const TypedChar& typed) {
        const std::size_t before = producer.productions.size();
        const bool swallowed = engine.processCharacter(typed);
        if (swallowed) {
            EXPECT_EQ(producer.productions.size(), before + 1);
            playLast();
        } else if (typed.is('\b')) {
            eraseTrailingCharacters(clientText, 1);
        } else {
            clientText += typed.text;
        }
        return swallowed;
    }
    void playLast() {
        const Production& p = producer.productions.back();
        playInto(clientText, p.backspaces, p.text);
    }
    Production lastProduction() const {
        return producer.productions.empty() ? Production{} : producer.productions.back();
    }

    EngineServices services;
    RecordingProducer producer;
    RecordingSuggestions suggestions;
    TypingEngine engine{services};
    FakeHighlights highlights;
    FakeTypos typos;
    FakeClientSwitches client;
    FakeLocks locks;
    ExpanderOptions options;  // the shipped settings
    Expander expander{engine, ports(), options};
    std::deque<std::string> strings;
    std::deque<pairT> pairs;
    std::string clientText;
};

}  // namespace tes::engine::test
