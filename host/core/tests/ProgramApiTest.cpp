/*
 * Sends encoded requests, built with RequestWriter, through a ProgramApiSink attached to a started
 * SimHost whose user folder holds two written glossaries. Each test checks the integer code a
 * request returns and what it changes: glossary files, the active glossary list, the settings
 * files, the client's text and the message boxes. DialogWindows stands in for the program's
 * windows, so a test can pretend that a modal dialog is open and can count front and close
 * requests. The fixture's order matters: the glossaries are written before the host is built, and
 * the sink is built only after start, because it takes the core and its api.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "api/protocol/RequestWriter.h"
#include "api/protocol/TesFacade.h"
#include "glossary/GlossaryIO.h"
#include "host/core/ProgramApi.h"
#include "host/core/SimHost.h"
#include "host/core/tests/HostTestSupport.h"

namespace tes::host {
namespace {

// The modal flag is the only thing that modalDialogOpen reports, and the two counters record how
// often the core asked to raise the dialog or to close the main window.
class DialogWindows : public HostWindows {
public:
    bool modal = false;
    int broughtToFront = 0;
    int closed = 0;
    bool modalDialogOpen() const override { return modal; }
    void bringModalDialogToFront() override { ++broughtToFront; }
    void closeMainWindow() override { ++closed; }
};

// Reads the file in binary mode, so the searches below see the bytes exactly as written.
std::string readText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ProgramApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        first_ = folder_.writeGlossary("First", {{"aa", "alpha"}});
        second_ = folder_.writeGlossary("Second", {{"bb", "beta"}});
        simHostOptionsT options;
        options.userFolder = folder_.path().string();
        options.glossaries = {first_, second_};
        options.windows = &windows_;
        host_.emplace(options);
        std::string error;
        ASSERT_TRUE(host_->start(error)) << error;
        // The sink is emplaced only once start has succeeded; a failed start ends SetUp through
        // the ASSERT above, before this line is reached.
        sink_.emplace(host_->core(), host_->core().api());
    }
    int request(const RequestWriter& w) { return sink_->handleRequest(w.str()); }
    // Every entry request carries all four fields, with an empty display form, so that only the
    // file, the short form and the long form differ between calls.
    RequestWriter entry(ApiRequest r, const std::string& file, const std::string& s, const std::string& l) {
        RequestWriter w(r);
        w.text(facade::filename, file).text(facade::shortForm, s).text(facade::longForm, l).text(facade::displayForm, "");
        return w;
    }
    // The main settings file is where the current glossary is recorded as a "Current=" line
    // relative to the user folder.
    std::string settingsText() { return readText(activeConfig().mainSettingsFile); }

    testing::TestUserFolder folder_;
    DialogWindows windows_;
    std::string first_, second_;
    std::optional<SimHost> host_;
    std::optional<ProgramApiSink> sink_;
};

TEST_F(ProgramApiTest, EntryRequestsChangeTheFileAndAModalDialogRefusesThem) {
    // While a modal dialog is open, the add request returns 4, asks once for the dialog to be
    // brought to the front and leaves the file untouched.
    windows_.modal = true;
    EXPECT_EQ(request(entry(ApiRequest::AddGlossaryEntry, first_, "ab", "about")), 4);
    EXPECT_EQ(windows_.broughtToFront, 1);
    EXPECT_EQ(readText(first_).find("short=\"ab\""), std::string::npos);

    windows_.modal = false;
    // Relative names are taken against the user folder.
    EXPECT_EQ(request(entry(ApiRequest::AddGlossaryEntry, "Glossary/First.xglo", "ab", "about")), 1);
    EXPECT_NE(readText(first_).find("short=\"ab\" long=\"about\""), std::string::npos);
    // After "ab" has been added, "Ab" is refused with 15. Deleting an absent short form gives 14,
    // and naming a file that does not exist gives 6.
    EXPECT_EQ(request(entry(ApiRequest::AddGlossaryEntry, first_, "Ab", "about")), 15);
    EXPECT_EQ(request(entry(ApiRequest::DeleteGlossaryEntry, first_, "zz", "none")), 14);
    EXPECT_EQ(request(entry(ApiRequest::AddGlossaryEntry, folder_.path().string() + "/Glossary/Gone.xglo", "ab", "x")),
              6);
    EXPECT_EQ(request(entry(ApiRequest::DeleteGlossaryEntry, first_, "ab", "about")), 1);
    EXPECT_EQ(readText(first_).find("short=\"ab\""), std::string::npos);
    EXPECT_TRUE(host_->boxes().shown().empty());  // entry requests show no message

    // The close request is passed to the windows' closeMainWindow and returns 1.
    EXPECT_EQ(request(RequestWriter(ApiRequest::CloseTessary)), 1);
    EXPECT_EQ(windows_.closed, 1);
}

TEST_F(ProgramApiTest, GlossaryRequestsGoThroughTheGlossaryHandler) {
    activeGlossaryListT& active = host_->core().glossaries().active;
    const int count = active.count();
    const int second = active.indexOfFile(second_);
    ASSERT_GE(second, 0);
    active.setCurrent(0);
    // Glossary numbers are one-based: asking for second + 1 makes index second current. The next
    // request asks for count + 1, one past the list; it still returns 1 but leaves the current
    // glossary as it was.
    EXPECT_EQ(request(RequestWriter(ApiRequest::ActivateGlossaryNumber).integer(facade::glossaryNumber, second + 1)), 1);
    EXPECT_EQ(active.currentIndex(), second);
    EXPECT_NE(settingsText().find("Current=Glossary/Second.xglo"), std::string::npos) << settingsText();
    EXPECT_EQ(request(RequestWriter(ApiRequest::ActivateGlossaryNumber).integer(facade::glossaryNumber, count + 1)), 1);
    EXPECT_EQ(active.currentIndex(), second);

    RequestWriter open(ApiRequest::OpenGlossary);
    open.text(facade::filename, "Glossary/Missing.xglo");
    EXPECT_EQ(request(open), 6);

    // A bad line asks; Yes opens the glossary without the line, No leaves it out.
    const std::string bad = (folder_.path() / "Glossary" / "Bad.xglo").string();
    // The "cc" entry has no long form, which is the bad line that makes the open ask a question;
    // "dd" is a complete entry.
    std::ofstream(bad, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
           "<glossary type=\"W_N_P_GLOSSARY_TYPE\" timestamp=\"6/1/2025 12:00:00 PM\" >\n<entries>\n"
           "<data short=\"cc\" />\n<data short=\"dd\" long=\"delta\" />\n</entries>\n</glossary>\n";
    RequestWriter openBad(ApiRequest::OpenGlossary);
    openBad.text(facade::filename, bad);
    // The scripted answer No still returns 1 but adds nothing to the list; Yes opens the glossary,
    // makes it current and drops only the bad entry.
    host_->boxes().scriptAnswers({false});
    EXPECT_EQ(request(openBad), 1);
    EXPECT_EQ(active.count(), count);
    host_->boxes().scriptAnswers({true});
    EXPECT_EQ(request(openBad), 1);
    ASSERT_EQ(active.count(), count + 1);
    const glossaryT& opened = *active.currentGlossary();
    int index = -1;
    // findShort searches this glossary's own pairs and reports the position through index; only
    // the return value is checked here.
    EXPECT_TRUE(opened.pairs.findShort("dd", opened.ownIndex(), index));
    EXPECT_FALSE(opened.pairs.findShort("cc", opened.ownIndex(), index));
    EXPECT_NE(settingsText().find("Current=Glossary/Bad.xglo"), std::string::npos);
}

TEST_F(ProgramApiTest, CreateGlossaryNeverReplacesAFile) {
    const std::string before = readText(first_);
    RequestWriter create(ApiRequest::CreateGlossary);
    create.text(facade::filename, first_).text(facade::glossaryType, "TYPO_GLOSSARY_TYPE");
    // Creating over an existing file returns 2 and leaves its bytes unchanged.
    EXPECT_EQ(request(create), 2);
    EXPECT_EQ(readText(first_), before);

    RequestWriter fresh(ApiRequest::CreateGlossary);
    // A lower-case type name is accepted and produces a file whose stored type reads back as
    // SNIPPET_GLOSSARY_TYPE; an empty type is refused with 10.
    fresh.text(facade::filename, "Glossary/Fresh.xglo").text(facade::glossaryType, "boilerplate_glossary_type");
    EXPECT_EQ(request(fresh), 1);
    EXPECT_EQ(peekGlossaryType((folder_.path() / "Glossary" / "Fresh.xglo").string()),
              glossaryTypeT::SNIPPET_GLOSSARY_TYPE);
    RequestWriter unknown(ApiRequest::CreateGlossary);
    unknown.text(facade::filename, "Glossary/Other.xglo").text(facade::glossaryType, "");
    EXPECT_EQ(request(unknown), 10);
}

TEST_F(ProgramApiTest, LinkAndUnlinkWriteTheClientsPreference) {
    const std::string prefs = (folder_.path() / "Settings" / "UserPref.ini").string();
    // Unlinking writes ActivateLinking=N into the user's preference file, and the current client's
    // configuration then reports linking as off.
    EXPECT_EQ(request(RequestWriter(ApiRequest::UnlinkFromClient)), 1);
    EXPECT_NE(readText(prefs).find("ActivateLinking=N"), std::string::npos);
    EXPECT_FALSE(currentClientConfig().activateLinking());
    const auto window = static_cast<std::int64_t>(host_->client().top);
    // Linking to the client's top window removes that line again. The following request names a
    // window id that the simulated desktop never created and still returns 1.
    EXPECT_EQ(request(RequestWriter(ApiRequest::LinkToClient).integer(facade::clientWindow, window)), 1);
    EXPECT_EQ(readText(prefs).find("ActivateLinking=N"), std::string::npos) << readText(prefs);
    EXPECT_TRUE(currentClientConfig().activateLinking());
    EXPECT_EQ(request(RequestWriter(ApiRequest::LinkToClient).integer(facade::clientWindow, 987654)), 1);
}

TEST_F(ProgramApiTest, ExpandTypesTheTextIntoTheClient) {
    EXPECT_EQ(request(RequestWriter(ApiRequest::Expand).text(facade::longForm, "from outside")), 1);
    // settle lets the queued output reach the simulated client; rfind with position 0 checks that
    // the client's text starts with the expanded text.
    host_->settle();
    EXPECT_EQ(host_->clientText().rfind("from outside", 0), 0u) << host_->clientText();
}

// Another program's text never launches a program: the production ends there, with a message.
TEST_F(ProgramApiTest, AnExpandedTextThatLaunchesAProgramIsRefused) {
    // The text after the launch block must never reach the client, and a message box must contain
    // kOutsideCannotLaunch; the text before the block is not checked.
    const std::string longForm = "before{LaunchExe}filename=\"xterm\"{/LaunchExe}after";
    EXPECT_EQ(request(RequestWriter(ApiRequest::Expand).text(facade::longForm, longForm)), 1);
    host_->settle();
    EXPECT_EQ(host_->clientText().find("after"), std::string::npos) << host_->clientText();
    ASSERT_FALSE(host_->boxes().shown().empty());
    EXPECT_NE(host_->boxes().shown().back().text.find(kOutsideCannotLaunch), std::string::npos)
        << host_->boxes().shown().back().text;
}

}  // namespace
}  // namespace tes::host
