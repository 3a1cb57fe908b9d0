// The client library as other programs use it: through its C exports, against a running endpoint.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <functional>
#include <thread>

#include "TesApi.h"
#include "api/tests/RecordingSink.h"
#include "api/tests/ServerThread.h"
#include "api/tests/TestClient.h"

namespace tes {
namespace {

using namespace std::chrono_literals;
using testing::ScopedEnv;

// The same expected-answer rule as the endpoint tests: 100 plus the request's enum value.
int answer(ApiRequest r) { return 100 + static_cast<int>(r); }

class LibraryTest : public ::testing::Test {
protected:
    // The members are built in order: the server starts first, and socket then points the library
    // at the server's socket path.
    testing::RecordingSink sink;
    testing::ServerThread server{sink};
    ScopedEnv socket{apiSocketVariable, server.socketPath().c_str()};
    // With DISPLAY unset, window handles cannot be checked and no window can be found. The
    // Link_By_Name and Link_to_MS_Word cases therefore send nothing.
    ScopedEnv noDisplay{"DISPLAY", nullptr};  // handles cannot be checked; no window is found
};

// One export call: its display name, a lambda that calls it, the value it must return while the
// program runs, and the request text the sink must receive.
struct ExportCase {
    const char* name;
    std::function<intptr_t()> call;
    intptr_t result;
    const char* request;  // as the program reads it; nullptr: nothing is sent
};

// The table pins down the encoding. Null string arguments become empty attributes. Characters, &,
// <, >, quotes, CR and LF are escaped. An ampersand starting "&#" passes through, while any other
// ampersand, even one in "&amp;", becomes "&amp;". A wide character beyond the basic plane is sent
// as its two surrogate halves. A nonzero moveToTop becomes "y" and zero becomes "n". Link_Tessary
// with 0 sends nothing and returns 0, while a nonzero window sends LinkToClient and returns -1.
const ExportCase exportCases[] = {
    {"Activate_Glossary", [] { return Activate_Glossary(u"/g/Main.xglo"); }, answer(ApiRequest::ActivateGlossary),
     R"(api="ActivateGlossary" filename="/g/Main.xglo")"},
    {"Activate_Glossary_A", [] { return Activate_Glossary_A("/g/Caf\xE9.xglo"); }, answer(ApiRequest::ActivateGlossary),
     "api=\"ActivateGlossary\" filename=\"/g/Caf\xE9.xglo\""},
    {"Activate_Glossary wide, outside 1252", [] { return Activate_Glossary(u"/g/\u4E2D\u00E9.xglo"); },
     answer(ApiRequest::ActivateGlossary), "api=\"ActivateGlossary\" filename=\"/g/&#x4E2D;\xE9.xglo\""},
    {"Activate_Glossary null", [] { return Activate_Glossary(nullptr); }, answer(ApiRequest::ActivateGlossary),
     R"(api="ActivateGlossary" filename="")"},
    {"Activate_Glossary_Number", [] { return Activate_Glossary_Number(-7); }, answer(ApiRequest::ActivateGlossaryNumber),
     R"(api="ActivateGlossaryNumber" glossaryNumber="-7")"},
    {"Add_Glossary_Entry", [] { return Add_Glossary_Entry(u"g.xglo", u"thx", u"thank you", u""); },
     answer(ApiRequest::AddGlossaryEntry),
     R"(api="AddGlossaryEntry" filename="g.xglo" shortForm="thx" longForm="thank you" displayForm="")"},
    {"Add_Glossary_Entry_A", [] { return Add_Glossary_Entry_A("g.xglo", "a&b", "<p>\"q\"\r\n</p>", "&#65;&amp;"); },
     answer(ApiRequest::AddGlossaryEntry),
     R"(api="AddGlossaryEntry" filename="g.xglo" shortForm="a&amp;b" longForm="&lt;p&gt;&quot;q&quot;&#xD;&#xA;&lt;/p&gt;" displayForm="&#65;&amp;amp;")"},
    {"Add_Glossary_Entry_Dialog", [] { return Add_Glossary_Entry_Dialog(u"g.xglo", 7, u"s", u"l", u"d"); },
     answer(ApiRequest::AddGlossaryEntryDialog),
     R"(api="AddGlossaryEntryDialog" filename="g.xglo" moveToTop="y" shortForm="s" longForm="l" displayForm="d")"},
    {"Add_Glossary_Entry_Dialog_A", [] { return Add_Glossary_Entry_Dialog_A("g.xglo", 0, nullptr, "", nullptr); },
     answer(ApiRequest::AddGlossaryEntryDialog),
     R"(api="AddGlossaryEntryDialog" filename="g.xglo" moveToTop="n" shortForm="" longForm="" displayForm="")"},
    {"Close_Current_Glossary", [] { return Close_Current_Glossary(); }, answer(ApiRequest::CloseCurrentGlossary),
     R"(api="CloseCurrentGlossary")"},
    {"Close_Tessary", [] { return Close_Tessary(); }, answer(ApiRequest::CloseTessary), R"(api="CloseTessary")"},
    {"Create_Glossary", [] { return Create_Glossary(u"n.xglo", u"PICK_GLOSSARY_TYPE"); },
     answer(ApiRequest::CreateGlossary), R"(api="CreateGlossary" filename="n.xglo" glossaryType="PICK_GLOSSARY_TYPE")"},
    {"Create_Glossary_A", [] { return Create_Glossary_A("n.xglo", ""); }, answer(ApiRequest::CreateGlossary),
     R"(api="CreateGlossary" filename="n.xglo" glossaryType="")"},
    {"Delete_Glossary_Entry", [] { return Delete_Glossary_Entry(u"g.xglo", u"s", u"l", u"d"); },
     answer(ApiRequest::DeleteGlossaryEntry),
     R"(api="DeleteGlossaryEntry" filename="g.xglo" shortForm="s" longForm="l" displayForm="d")"},
    {"Delete_Glossary_Entry_A", [] { return Delete_Glossary_Entry_A("g.xglo", "s", "l\n", "d"); },
     answer(ApiRequest::DeleteGlossaryEntry),
     R"(api="DeleteGlossaryEntry" filename="g.xglo" shortForm="s" longForm="l&#xA;" displayForm="d")"},
    {"Edit_Glossary_Entry", [] { return Edit_Glossary_Entry(u"g.xglo", u"s", u"l", u"d", u"S", u"L", u"D"); },
     answer(ApiRequest::EditGlossaryEntry),
     R"(api="EditGlossaryEntry" filename="g.xglo" shortForm="s" longForm="l" displayForm="d" newShortForm="S" newLongForm="L" newDisplayForm="D")"},
    {"Edit_Glossary_Entry_A", [] { return Edit_Glossary_Entry_A("g.xglo", "s", "l", "d", "", "", ""); },
     answer(ApiRequest::EditGlossaryEntry),
     R"(api="EditGlossaryEntry" filename="g.xglo" shortForm="s" longForm="l" displayForm="d" newShortForm="" newLongForm="" newDisplayForm="")"},
    {"Expand", [] { return Expand(u"\u03A9 \U0001F600 &#x41; &#$41; &#65; &amp;"); }, answer(ApiRequest::Expand),
     R"(api="Expand" longForm="&#x3A9; &#xD83D;&#xDE00; &#x41; &#$41; &#65; &amp;amp;")"},
    {"Expand_A", [] { return Expand_A("\x80 5"); }, answer(ApiRequest::Expand), "api=\"Expand\" longForm=\"\x80 5\""},
    {"Link_By_Name (no window)", [] { Link_By_Name(u"Word"); return intptr_t{0}; }, 0, nullptr},
    {"Link_By_Name_A (no window)", [] { Link_By_Name_A("Word"); return intptr_t{0}; }, 0, nullptr},
    {"Link_Tessary", [] { return Link_Tessary(4194310); }, -1, R"(api="LinkToClient" clientWindow="4194310")"},
    {"Link_Tessary 0", [] { return Link_Tessary(0); }, 0, nullptr},
    {"Link_to_MS_Word (no window)", [] { Link_to_MS_Word(); return intptr_t{0}; }, 0, nullptr},
    {"Minimize_Tessary", [] { return Minimize_Tessary(); }, answer(ApiRequest::MinimizeTessary),
     R"(api="MinimizeTessary")"},
    {"Move_Glossary_Entry", [] { return Move_Glossary_Entry(2, u"g.xglo", u"s", u"l", u"d"); },
     answer(ApiRequest::MoveGlossaryEntry),
     R"(api="MoveGlossaryEntry" moveDirection="2" filename="g.xglo" shortForm="s" longForm="l" displayForm="d")"},
    {"Move_Glossary_Entry_A", [] { return Move_Glossary_Entry_A(0, "g.xglo", "s", "l", "d"); },
     answer(ApiRequest::MoveGlossaryEntry),
     R"(api="MoveGlossaryEntry" moveDirection="0" filename="g.xglo" shortForm="s" longForm="l" displayForm="d")"},
    {"Open_Glossary", [] { return Open_Glossary(u"g.xglo"); }, answer(ApiRequest::OpenGlossary),
     R"(api="OpenGlossary" filename="g.xglo")"},
    {"Open_Glossary_A", [] { return Open_Glossary_A("g.xglo"); }, answer(ApiRequest::OpenGlossary),
     R"(api="OpenGlossary" filename="g.xglo")"},
    {"Refresh_Advice", [] { return Refresh_Advice(); }, answer(ApiRequest::RefreshAdvice), R"(api="RefreshAdvice")"},
    {"Reopen_Current_Glossary", [] { return Reopen_Current_Glossary(); }, answer(ApiRequest::ReopenCurrentGlossary),
     R"(api="ReopenCurrentGlossary")"},
    {"Reset_Expander_Context", [] { return Reset_Expander_Context(); }, answer(ApiRequest::ResetExpanderContext),
     R"(api="ResetExpanderContext")"},
    {"Restore_Tessary", [] { return Restore_Tessary(); }, answer(ApiRequest::RestoreTessary), R"(api="RestoreTessary")"},
    {"Set_Station_Lines", [] { return Set_Station_Lines(25); }, answer(ApiRequest::SetStationLines),
     R"(api="SetStationLines" lines="25")"},
    {"Start_Tessary", [] { Start_Tessary(); return intptr_t{0}; }, 0, nullptr},
    {"Transfer_Glossary_Entry", [] { return Transfer_Glossary_Entry(u"a.xglo", u"b.xglo", u"s", u"l", u"d"); },
     answer(ApiRequest::TransferGlossaryEntry),
     R"(api="TransferGlossaryEntry" filename="a.xglo" targetFilename="b.xglo" shortForm="s" longForm="l" displayForm="d")"},
    {"Transfer_Glossary_Entry_A", [] { return Transfer_Glossary_Entry_A("a.xglo", "", "s", "l", "d"); },
     answer(ApiRequest::TransferGlossaryEntry),
     R"(api="TransferGlossaryEntry" filename="a.xglo" targetFilename="" shortForm="s" longForm="l" displayForm="d")"},
    {"Unlink_Tessary", [] { return Unlink_Tessary(); }, answer(ApiRequest::UnlinkFromClient),
     R"(api="UnlinkFromClient")"},
    {"View_Current_Glossary", [] { return View_Current_Glossary(); }, answer(ApiRequest::ViewCurrentGlossary),
     R"(api="ViewCurrentGlossary")"},
    {"View_Glossary", [] { return View_Glossary(u"g.xglo"); }, answer(ApiRequest::ViewGlossary),
     R"(api="ViewGlossary" filename="g.xglo")"},
    {"View_Glossary_A", [] { return View_Glossary_A("g.xglo"); }, answer(ApiRequest::ViewGlossary),
     R"(api="ViewGlossary" filename="g.xglo")"},
};

TEST_F(LibraryTest, EachExportSendsItsRequestAndReturnsTheAnswer) {
    for (const ExportCase& c : exportCases) {
        // Clearing the sink before each call means the check below sees only that call's request.
        sink.clear();
        EXPECT_EQ(c.call(), c.result) << c.name;
        const auto requests = sink.requests();
        if (c.request == nullptr) {
            EXPECT_TRUE(requests.empty()) << c.name;
        } else {
            ASSERT_EQ(requests.size(), 1u) << c.name;
            // Each comparison goes through testing::printable on both sides, and the export's name
            // is attached to any failure.
            EXPECT_EQ(testing::printable(requests[0]), testing::printable(c.request)) << c.name;
        }
    }
}

TEST_F(LibraryTest, RunningAndHandleNameTheListeningProcess) {
    // While the program is listening, Tessary_Running gives -1. Tessary_Handle gives the listening
    // process's ID, which is this test process because the server runs on a thread of it. Neither
    // call sends a request.
    EXPECT_EQ(Tessary_Running(), -1);
    EXPECT_EQ(Tessary_Handle(), static_cast<intptr_t>(::getpid()));
    EXPECT_TRUE(sink.requests().empty());
}

TEST_F(LibraryTest, AnOpenModalDialogGives4) {
    // The library returns the endpoint's refusal of 4 unchanged, and no request reaches the sink.
    server.endpoint().setModalDialogOpen(true);
    EXPECT_EQ(Expand(u"x"), 4);
    EXPECT_EQ(Open_Glossary_A("g.xglo"), 4);
    EXPECT_TRUE(sink.requests().empty());
}

TEST_F(LibraryTest, LargeRequestsArriveWhole) {
    std::u16string longForm(1 << 20, u'\u00E9');
    longForm += u"\"end\"";
    EXPECT_EQ(Expand(longForm.c_str()), answer(ApiRequest::Expand));
    const auto requests = sink.requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& got = requests[0];
    // Each of the 1,048,576 wide characters is expected to arrive as a single byte. The received
    // size is therefore the size of the request with only the quoted end marker, plus 1,048,576,
    // and the escaped marker must still be at the end.
    EXPECT_EQ(got.size(), std::string(R"(api="Expand" longForm="&quot;end&quot;")").size() + (1u << 20));
    EXPECT_TRUE(got.ends_with(R"(&quot;end&quot;")"));
}

TEST_F(LibraryTest, ARequestLargerThanAnyProgramTakesIsNotSent) {
    // A body of apiMaxRequestBytes bytes plus the request's own attributes is over the limit. The
    // library refuses it before sending and returns 3, the same value a caller gets when no
    // program answers.
    const std::string huge(apiMaxRequestBytes, 'x');
    EXPECT_EQ(Expand_A(huge.c_str()), 3);
    EXPECT_TRUE(sink.requests().empty());
}

TEST_F(LibraryTest, CallsFromSeveralThreadsAreIndependent) {
    std::vector<std::thread> threads;
    std::atomic<int> wrong = 0;
    // Four threads make 25 calls each, so exactly 100 requests must reach the sink, and every
    // answer must belong to its own call.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i)
                if (Refresh_Advice() != answer(ApiRequest::RefreshAdvice)) ++wrong;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(sink.requests().size(), 100u);
}

TEST(LibraryNotRunning, EveryRequestGives3AndLinkReportsNoSuccess) {
    testing::TempDir dir;
    // The socket path sits in an empty temporary directory, so no program listens there.
    ScopedEnv socket(apiSocketVariable, dir.file("nobody-listens.sock").c_str());
    ScopedEnv noDisplay("DISPLAY", nullptr);
    // Start_Tessary starts this instead of the program.
    ScopedEnv program("TESSARY_PROGRAM", "/bin/true");
    // A short time-out keeps each failing call, and Start_Tessary's wait, brief.
    ScopedEnv timeout(apiTimeoutVariable, "100");
    for (const ExportCase& c : exportCases) {
        // Exports that send nothing keep their usual result. Every other export gives 3, except
        // Link_Tessary, which gives 0 for any window.
        const intptr_t expected = c.request == nullptr ? c.result : 3;
        EXPECT_EQ(c.call(), std::string_view(c.name).starts_with("Link_Tessary") ? 0 : expected) << c.name;
    }
    EXPECT_EQ(Tessary_Running(), 0);
    EXPECT_EQ(Tessary_Handle(), 0);
}

// A program that takes the connection but never answers must not hang the caller.
TEST(LibraryNotRunning, NoAnswerInTimeGives3) {
    testing::TempDir dir;
    const std::string path = dir.file("hung.sock");
    UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(listener.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    // The connection succeeds at the kernel level, so only the library's time-out can end the wait
    // for an answer.
    ASSERT_EQ(::listen(listener.get(), 4), 0);  // connections wait in the backlog, never accepted

    ScopedEnv socket(apiSocketVariable, path.c_str());
    ScopedEnv timeout(apiTimeoutVariable, "100");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Expand(u"x"), 3);
    // A link attempt that times out reports no success with 0.
    EXPECT_EQ(Link_Tessary(5), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST(LibraryNotRunning, StartTessaryStartsTheProgramInASessionOfItsOwn) {
    testing::TempDir dir;
    const std::string marker = dir.file("started");
    const std::string script = dir.file("fake-tessary");
    {
        std::ofstream out(script);
        // The script writes its own session ID to a temporary file and then renames it. The marker
        // only appears once it is complete, so the polling loop never reads half a value.
        out << "#!/bin/sh\nps -o sid= -p $$ > '" << marker << ".tmp' && mv '" << marker << ".tmp' '" << marker << "'\n";
    }
    ::chmod(script.c_str(), 0700);
    ScopedEnv socket(apiSocketVariable, dir.file("nobody-listens.sock").c_str());
    ScopedEnv program("TESSARY_PROGRAM", script.c_str());
    ScopedEnv timeout(apiTimeoutVariable, "2000");
    Start_Tessary();  // returns after the time-out: the fake never answers
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(std::filesystem::exists(marker));
    std::ifstream in(marker);
    long sid = 0;
    in >> sid;
    // A session ID different from the test's own shows the program was started in a new session.
    EXPECT_NE(sid, static_cast<long>(::getsid(0)));
}

}  // namespace
}  // namespace tes
