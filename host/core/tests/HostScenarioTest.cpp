// Productions end to end: the keyboard hook, the expander and the producer on the simulated desktop,
// with the hook library confirming the slices, the client configuration read from the user folder,
// and glossaries written for the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "base/Text.h"
#include "host/core/SimHost.h"
#include "host/core/tests/HostTestSupport.h"
#include "production/ClipboardFormats.h"
#include "production/KeyDef.h"

namespace tes::host {
namespace {

using platform::sim::KeyDirection;
namespace vk = platform::vk;

// The main window as the commands of long forms reach it.
class RecordingWindows : public HostWindows {
public:
    std::function<std::string()> clientText;
    std::vector<std::pair<commands::mainWindowActionT, std::string>> calls;  // action, client text then
    void mainWindowCommand(commands::mainWindowActionT action) override {
        calls.emplace_back(action, clientText ? clientText() : std::string());
    }
};

class HostScenario : public ::testing::Test {
protected:
    // Starts a host on the test's user folder with a glossary of these entries made current.
    void start(const std::vector<std::pair<std::string, std::string>>& entries, std::string layout = "us") {
        const std::string glossary = folder_.writeGlossary("Scenario", entries);
        simHostOptionsT options;
        options.userFolder = folder_.path().string();
        options.glossaries = {glossary};
        options.layout = std::move(layout);
        options.windows = &windows_;
        options.executable = executable_;
        host_.emplace(options);
        windows_.clientText = [this] { return host_->clientText(); };
        std::string error;
        ASSERT_TRUE(host_->start(error)) << error;
    }
    void type(std::string_view utf8) {
        std::string error;
        ASSERT_TRUE(host_->type(fromUtf8(utf8), {}, error)) << error;
    }
    platform::sim::SimDesktop& desk() { return host_->desktop(); }
    const std::vector<platform::KeyEvent>& clientKeys() { return desk().keysReceived(host_->client().edit); }

    std::string executable_ = "gedit";
    testing::TestUserFolder folder_;
    RecordingWindows windows_;
    std::optional<SimHost> host_;
};

TEST_F(HostScenario, ACommandAfterTextRunsOnceTheTextIsInTheClient) {
    start({{"hw", "Hello {ActivateTessary}world"}});
    type("hw;");
    ASSERT_EQ(windows_.calls.size(), 1u);
    EXPECT_EQ(windows_.calls[0].first, commands::mainWindowActionT::Activate);
    EXPECT_EQ(windows_.calls[0].second, "Hello ");
    EXPECT_EQ(host_->clientText(), "Hello world ");
}

TEST_F(HostScenario, ActivateGlossaryAtIndexMakesAnEntryOfTheActiveListCurrent) {
    const std::string g1 = "{ActivateGlossaryAtIndex}1{/ActivateGlossaryAtIndex}";
    start({{"g1", g1}, {"g99", "{ActivateGlossaryAtIndex}99{/ActivateGlossaryAtIndex}"}});
    const std::string second = folder_.writeGlossary("Second", {{"g1", g1}});
    ASSERT_TRUE(host_->core().activateGlossary(second, true));
    const activeGlossaryListT& active = host_->core().glossaries().active;
    const int last = active.count() - 1;
    ASSERT_EQ(active.currentIndex(), last);
    type("g1;");
    EXPECT_EQ(active.currentIndex(), 0);
    // Back to the last one: a position past the end changes nothing.
    ASSERT_TRUE(host_->core().makeGlossaryCurrent(static_cast<std::size_t>(last)));
    ASSERT_TRUE(host_->core().makeGlossaryCurrent(static_cast<std::size_t>(last - 1)));
    type("g99;");
    EXPECT_EQ(host_->clientText().find("g99"), std::string::npos) << "not expanded: " << host_->clientText();
    EXPECT_EQ(active.currentIndex(), last - 1);
    EXPECT_TRUE(host_->boxes().shown().empty());
}

TEST_F(HostScenario, AnEntryClosesItsOwnGlossaryAndTheProductionGoesOn) {
    start({{"zqcg", "closing{CloseCurrentGlossary} done"}});
    const activeGlossaryListT& active = host_->core().glossaries().active;
    const int before = active.count();
    type("zqcg;");
    EXPECT_EQ(host_->clientText(), "closing done ");
    EXPECT_EQ(active.count(), before - 1);
    // Its entries are gone from the suggestions: the short form is typed as it is.
    type("zqcg;");
    EXPECT_EQ(host_->clientText(), "closing done zqcg; ");
}

TEST_F(HostScenario, AReloadedGlossaryForgetsTheStoppedRestsThatCameFromIt) {
    start({{"zqst", "A{Stop}B"}, {"zqrs", "{Resume}"}});
    type("zqst; zqrs;");
    const std::string resumed = host_->clientText();
    EXPECT_EQ(std::count(resumed.begin(), resumed.end(), 'B'), 1) << resumed;
    type("zqst;");
    ASSERT_TRUE(host_->core().glossaries().handler.reloadCurrent());
    type("zqrs;");
    const std::string after = host_->clientText();
    EXPECT_EQ(std::count(after.begin(), after.end(), 'B'), 1) << "the rest was resumed after the reload: " << after;
    EXPECT_EQ(std::count(after.begin(), after.end(), 'A'), 2) << after;
}

TEST_F(HostScenario, EditGlossaryIncludesWritesTheIncludeListOfTheGlossaryItNames) {
    const std::string other = folder_.writeGlossary("Other", {{"oo", "o1"}});
    const std::string extra = folder_.writeGlossary("Extra", {{"ee", "e1"}});
    const auto command = [](const std::string& list) { return "{EditGlossaryIncludes}" + list + "{/EditGlossaryIncludes}"; };
    start({{"zqinc", command("\r\n<shell file=\"" + other + "\" />\r\n<include file=\"" + extra + "\" color=\"#00FF00\" />\r\n")},
           {"zqbad", command("no list")}});
    const auto fileText = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    type("zqinc;");
    EXPECT_TRUE(host_->boxes().shown().empty()) << host_->boxes().shown().front().text;
    EXPECT_NE(fileText(other).find("<include file=\"Glossary/Extra.xglo\" color=\"#00FF00\""), std::string::npos)
        << fileText(other);
    EXPECT_NE(fileText(other).find("short=\"oo\""), std::string::npos);

    type("zqbad;");
    ASSERT_EQ(host_->boxes().shown().size(), 1u);
    EXPECT_EQ(host_->boxes().shown()[0].text, "Invalid include list");
    std::filesystem::permissions(other, std::filesystem::perms::owner_read);
    type("zqinc;");
    ASSERT_EQ(host_->boxes().shown().size(), 2u);
    EXPECT_EQ(host_->boxes().shown()[1].text, "The glossary " + other + " is read-only and cannot be edited.");
}

TEST_F(HostScenario, EscapeEndsTheWaitForALaunchedProgramAndTheExpansion) {
    start({{"lw", "a{LaunchWait}filename=\"sh\"{/LaunchWait}b"}});
    desk().setLaunchHandler([](const platform::LaunchRequest&) { return platform::sim::SimLaunch{true, std::nullopt, 0}; });
    // Escape is typed while the program waits for the launched one (which never ends by itself).
    type("lw;{Escape}x");
    EXPECT_FALSE(host_->core().producer().isProducing());
    EXPECT_EQ(host_->clientText(), "ax");
    ASSERT_EQ(desk().launches().size(), 1u);
}

TEST_F(HostScenario, ALongExpansionGoesInSlicesEachEndedByTheDelimiter) {
    std::string body;
    for (int i = 0; i < 3000; ++i) body += static_cast<char>('a' + i % 26);
    start({{"long", "{PlayText}" + body + "{/PlayText}"}});
    type("long;");
    EXPECT_EQ(host_->clientText(), body + " ");
    // The hook library is engaged for this client: the delimiters reach the client, one after each
    // slice, and no slice is larger than the limit.
    std::vector<std::size_t> sliceSizes{0};
    for (const auto& e : clientKeys()) {
        if (e.extraInfo != producerextra::Produced) continue;
        if (e.vk == 252) sliceSizes.push_back(0);
        else ++sliceSizes.back();
    }
    EXPECT_GE(sliceSizes.size(), 7u);  // 6000 records and more, at most about 1000 a slice
    for (std::size_t size : sliceSizes) EXPECT_LE(size, kSliceLimit + 4);
}

TEST_F(HostScenario, ALostDelimiterIsSentAgainAndAClientThatTakesNothingEndsTheProduction) {
    // A client the hook library cannot watch: the program's own hook confirms the slices.
    executable_ = "/opt/apps/ApplicationFrameHost.exe";
    start({{"ok", "resent text"}, {"no", "never delivered{ActivateTessary}"}});
    int toLose = 1;
    // Newest hook: sees the delimiter before the program and the hook library do.
    desk().platform().keyboard.installHook([&](const platform::KeyEvent& e) {
        if (e.vk == 252 && e.extraInfo == producerextra::Produced && toLose > 0) {
            --toLose;
            return platform::HookResult::Swallow;
        }
        return platform::HookResult::Pass;
    });
    type("ok;");
    EXPECT_EQ(host_->clientText(), "resent text ");
    EXPECT_TRUE(host_->boxes().shown().empty());

    toLose = 1000;
    type("no;");
    EXPECT_FALSE(host_->core().producer().isProducing());
    ASSERT_EQ(host_->boxes().shown().size(), 1u);
    EXPECT_EQ(host_->boxes().shown()[0].caption, "Expansion Aborted");
    EXPECT_EQ(host_->boxes().shown()[0].text, kPlaybackStalled);
    EXPECT_TRUE(windows_.calls.empty());
    EXPECT_EQ(host_->core().engine().context().line(), "");  // reset
}

TEST_F(HostScenario, KeysTypedDuringAProductionFollowItAndEscapeDropsThem) {
    start({{"sig", "Best regards"}});
    desk().typeText("sig");
    // The marker starts the production; the keys after it arrive while it runs.
    desk().queueKey(vk::Oem1, KeyDirection::Down);
    desk().queueKey(vk::Oem1, KeyDirection::Up);
    for (std::uint32_t key : {'X', 'Y'}) {
        desk().queueKey(key, KeyDirection::Down);
        desk().queueKey(key, KeyDirection::Up);
    }
    host_->settle();
    EXPECT_EQ(host_->clientText(), "Best regards xy");

    desk().editBox(host_->client().edit)->setTextUtf8("");
    desk().typeText("sig");
    desk().queueKey(vk::Oem1, KeyDirection::Down);
    desk().queueKey(vk::Oem1, KeyDirection::Up);
    desk().queueKey('Z', KeyDirection::Down);
    desk().queueKey('Z', KeyDirection::Up);
    desk().queueKey(vk::Escape, KeyDirection::Down);
    desk().queueKey(vk::Escape, KeyDirection::Up);
    host_->settle();
    EXPECT_EQ(host_->clientText().find('z'), std::string::npos);
    EXPECT_FALSE(host_->core().producer().isProducing());
}

// The replay of the keys typed during a production comes back through the hook some time after it
// went out; keys the user types in that time (here: queued as the production ends, so that the hook
// sees them before the replay) still come after the replayed keys.
TEST_F(HostScenario, KeysTypedWhileTheReplayIsOnItsWayFollowIt) {
    start({{"sig", "Best regards"}});
    auto queueKeys = [this](std::string_view keys) {
        for (char key : keys) {
            const std::uint32_t v = key == ';' ? vk::Oem1 : static_cast<std::uint8_t>(key);
            desk().queueKey(v, KeyDirection::Down);
            desk().queueKey(v, KeyDirection::Up);
        }
    };
    struct Case {
        std::string typedDuring;  // after the short form and its marker
        std::string typedAtTheEnd;
        std::string expected;
    };
    const Case cases[] = {
        {"X", "Y", "Best regards xy"},
        // The replay holds a short form: its production runs while the rest of the replay and the
        // held keys come back, and they follow that production in order.
        {"SIG;Z", "QW", "Best regards Best regards zqw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typedDuring);
        desk().editBox(host_->client().edit)->setTextUtf8("");
        host_->core().engine().resetTypingContext();
        desk().typeText("sig");
        queueKeys(";" + c.typedDuring);
        Producer& producer = host_->core().producer();
        ASSERT_TRUE(desk().runUntil([&] { return producer.isProducing(); }));
        producer.registerEndAction([&] { queueKeys(c.typedAtTheEnd); });
        host_->settle();
        EXPECT_EQ(host_->clientText(), c.expected);
    }
}

TEST_F(HostScenario, TextUpToTheCopyPasteLevelIsTypedAndLongerTextPasted) {
    // The automatic space after the expansion is part of the text produced.
    start({{"sixty", std::string(63, 'q')}, {"more", std::string(64, 'p')}});
    desk().clipboard().putText("untouched");
    type("sixty;");
    EXPECT_EQ(desk().clipboard().textUtf8(), "untouched");
    type("more;");
    EXPECT_EQ(desk().clipboard().textUtf8(), std::string(64, 'p') + " ");
    EXPECT_EQ(host_->clientText(), std::string(63, 'q') + " " + std::string(64, 'p') + " ");
}

TEST_F(HostScenario, TheClientsSettingsChooseSmartPaste) {
    folder_.append("Settings/UserPref.ini", "[gedit]\nCopyPasteLevel=10\n");
    folder_.append("TechPref.ini", "[gedit]\nSmartPaste=Y\n");
    start({{"para", "Therefore the committee decided to adjourn"}});
    type("para;");
    EXPECT_EQ(host_->clientText(), "Therefore the committee decided to adjourn ");
    EXPECT_EQ(desk().clipboard().textUtf8(), "the committee decided to adjourn");
}

TEST_F(HostScenario, HtmlWithCharactersBeyondLatin1RoundTripsThroughTheClipboard) {
    start({{"gr", "{PasteHtml}<i>Gr\xFC\xDF" "e &#x3A9; \x80</i>{/PasteHtml}"}});
    type("gr;");
    const auto& content = desk().clipboard().content();
    ASSERT_TRUE(content.count(platform::ClipFormat::Html));
    const htmlFormatT parsed = parseHtmlFormat(content.at(platform::ClipFormat::Html));
    EXPECT_EQ(parsed.fragment, "<i>Grüße &#x3A9; €</i>");
    EXPECT_EQ(desk().clipboard().textUtf8(), "Grüße Ω €");
    EXPECT_EQ(host_->clientText(), "Grüße Ω €");
}

TEST_F(HostScenario, AnInternationalLayoutClientGetsAccentsEuroAndCharactersBeyondCodePage1252) {
    start({{"intl", "caf\xE9 \x80 &#x3A9;&#x20AC;"}}, "us-intl");
    type("intl;");
    EXPECT_EQ(host_->clientText(), "café € Ω€ ");
    EXPECT_EQ(host_->clientText().find("&#"), std::string::npos);
}

}  // namespace
}  // namespace tes::host
