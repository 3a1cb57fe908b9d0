/*
 * Tests ApiEndpoint, which listens on a Unix socket, reads framed requests, passes their text to
 * an ApiRequestSink and writes the handler's integer back to the caller. The EndpointTest fixture
 * creates the endpoint in a temporary directory with a RecordingSink. Its tests run the endpoint
 * on the test thread through handleEvents and pumpUntil, writing raw frames with RawClient. Other
 * tests run the endpoint on a ServerThread and call it through sendApiRequest, as a real caller
 * would. Together they cover answer order, partial frames, modal refusals, bad frames, stall
 * time-outs, connection limits, throwing and nested handlers, keep-alives, socket-file handling
 * and checks on the peer's user.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>
#include <stdexcept>

#include "api/endpoint/ApiEndpoint.h"
#include "api/protocol/ApiClient.h"
#include "api/tests/RecordingSink.h"
#include "api/tests/ServerThread.h"
#include "api/tests/TestClient.h"

namespace tes {
namespace {

using namespace std::chrono_literals;
using testing::RawClient;
using testing::frame;
using testing::frameHeader;
using testing::pumpUntil;

// The answers the tests expect from the recording sink are 100 plus the request's enum value, so
// each request type can be told apart by its answer.
constexpr int expandAnswer = 100 + static_cast<int>(ApiRequest::Expand);
constexpr int openAnswer = 100 + static_cast<int>(ApiRequest::OpenGlossary);
// The user and group ID that the root-only tests switch a forked child to.
constexpr uid_t nobody = 65534;

class EndpointTest : public ::testing::Test {
protected:
    // Every fixture test calls this before it touches endpoint. Tests pass their own options to
    // set limits and time-outs, and error carries listen's failure text into the assertion
    // message.
    void start(ApiEndpointOptions options = {}) {
        std::string error;
        endpoint = ApiEndpoint::listen(dir.file("api.sock"), sink, options, &error);
        ASSERT_NE(endpoint, nullptr) << error;
    }
    // Pumps the endpoint on this thread until the client either holds an answer or sees the
    // connection closed. It returns nullopt when pumpUntil gives up, so a missing answer shows up
    // as a failed comparison instead of a hang.
    std::optional<std::int32_t> answerOf(RawClient& client) {
        if (!pumpUntil(*endpoint, [&] { return client.hasAnswer() || client.closed(); })) return std::nullopt;
        return client.takeAnswer();
    }

    // The members are destroyed in reverse order: the endpoint goes first, while the sink it was
    // handed by reference and the directory holding its socket still exist.
    testing::TempDir dir;
    testing::RecordingSink sink;
    std::unique_ptr<ApiEndpoint> endpoint;
};

TEST_F(EndpointTest, AnswersWithTheHandlersResultAndHandsOverProgramText) {
    start();
    RawClient client(endpoint->path());
    // The frame body is raw bytes on the wire, and the sink should receive it re-encoded as
    // program text, not byte for byte.
    client.write(frame("api=\"Expand\" longForm=\"\xCE\xA9 \xC3\xA9\""));
    EXPECT_EQ(answerOf(client), expandAnswer);
    ASSERT_EQ(sink.requests().size(), 1u);
    EXPECT_EQ(sink.requests()[0], "api=\"Expand\" longForm=\"&#x3A9; \xE9\"");
    EXPECT_EQ(endpoint->stats().answered, 1u);
}

TEST_F(EndpointTest, FramesOnOneConnectionAreAnsweredInOrder) {
    start();
    RawClient client(endpoint->path());
    // All three frames arrive in a single write. The endpoint must split them and answer each in
    // turn on the same connection.
    client.write(frame(R"(api="Expand")") + frame(R"(api="OpenGlossary")") + frame(""));
    EXPECT_EQ(answerOf(client), expandAnswer);
    EXPECT_EQ(answerOf(client), openAnswer);
    EXPECT_EQ(answerOf(client), 5);  // an empty request names nothing
}

TEST_F(EndpointTest, AFrameArrivingByteByByteIsAnsweredOnce) {
    start();
    RawClient client(endpoint->path());
    const std::string bytes = frame(R"(api="Expand" longForm="x")");
    // Pumping after each byte makes the endpoint see the header and body in many small pieces. It
    // must buffer them and handle the request only once the frame is complete.
    for (const char b : bytes) {
        client.write(std::string_view(&b, 1));
        endpoint->handleEvents();
    }
    EXPECT_EQ(answerOf(client), expandAnswer);
    EXPECT_EQ(sink.requests().size(), 1u);
}

TEST_F(EndpointTest, WhileAModalDialogIsOpenEveryRequestIsRefusedWith4) {
    start();
    // The flag is set before the caller connects. Every frame is then refused with 4, even the
    // unparsable "nonsense" one, and only the refusal count reaches the sink.
    endpoint->setModalDialogOpen(true);
    RawClient client(endpoint->path());
    client.write(frame(R"(api="Expand")") + frame("nonsense"));
    EXPECT_EQ(answerOf(client), 4);
    EXPECT_EQ(answerOf(client), 4);
    EXPECT_TRUE(sink.requests().empty());
    EXPECT_EQ(sink.refusals(), 2);

    // Clearing the flag lets the same connection be served normally again.
    endpoint->setModalDialogOpen(false);
    client.write(frame(R"(api="Expand")"));
    EXPECT_EQ(answerOf(client), expandAnswer);
}

TEST_F(EndpointTest, BadFramesAreDroppedWithoutAnAnswer) {
    ApiEndpointOptions options;
    options.maxRequestBytes = 1024;
    start(options);
    // The four cases are an identifier other than apiFrameIdentifier, a zero identifier with zero
    // length, a length one byte over maxRequestBytes, and the largest 32-bit length. Each one must
    // be counted in badFrames.
    const std::string cases[] = {
        frameHeader(0xFACADF, 2) + "ab",
        frameHeader(0, 0),
        frameHeader(apiFrameIdentifier, 1025),  // too long: dropped before any body is read
        frameHeader(apiFrameIdentifier, 0xFFFFFFFF),
    };
    // Each case gets a fresh connection, because the endpoint closes the connection that sent the
    // bad frame.
    for (const std::string& bytes : cases) {
        RawClient client(endpoint->path());
        client.write(bytes);
        ASSERT_TRUE(pumpUntil(*endpoint, [&] { return client.closed(); }));
        EXPECT_FALSE(client.hasAnswer());
    }
    EXPECT_EQ(endpoint->stats().badFrames, 4u);
    EXPECT_TRUE(sink.requests().empty());

    RawClient atLimit(endpoint->path());
    // After the four drops, a frame whose body stays within maxRequestBytes is still answered.
    atLimit.write(frame(R"(api="Expand" longForm=")" + std::string(1024 - 25, 'x') + "\""));
    EXPECT_EQ(answerOf(atLimit), expandAnswer);
}

TEST_F(EndpointTest, AStalledCallerIsDroppedAndDoesNotHoldUpOthers) {
    ApiEndpointOptions options;
    options.stallTimeout = 100ms;
    start(options);
    // With a 100 ms stall time-out, one caller sends half a frame and another sends nothing at
    // all. Neither may delay the prompt caller.
    RawClient stalled(endpoint->path());
    const std::string bytes = frame(R"(api="Expand" longForm="never finished")");
    stalled.write(bytes.substr(0, bytes.size() / 2));
    RawClient silent(endpoint->path());  // never sends anything

    RawClient prompt(endpoint->path());
    prompt.write(frame(R"(api="OpenGlossary")"));
    EXPECT_EQ(answerOf(prompt), openAnswer);
    // This check relies on the prompt answer arriving well within the 100 ms, before the half-sent
    // frame times out.
    EXPECT_FALSE(stalled.closed());

    ASSERT_TRUE(pumpUntil(*endpoint, [&] { return stalled.closed() && silent.closed(); }));
    EXPECT_FALSE(stalled.hasAnswer());
    // At least two stalls are counted: the half-sent frame and the silent connection.
    EXPECT_GE(endpoint->stats().stalled, 2u);
    EXPECT_EQ(sink.requests().size(), 1u);
}

// A caller beyond the limit is not dropped: it is accepted as soon as another connection ends.
TEST_F(EndpointTest, CallersBeyondTheLimitWaitTheirTurn) {
    ApiEndpointOptions options;
    options.maxConnections = 2;
    start(options);
    // Held through a unique_ptr so the test can hang it up partway through with reset.
    auto a = std::make_unique<RawClient>(endpoint->path());
    RawClient b(endpoint->path());
    // Waiting until both connections are accepted ensures c is the caller that finds the limit
    // reached.
    ASSERT_TRUE(pumpUntil(*endpoint, [&] { return endpoint->connectionCount() == 2; }));
    RawClient c(endpoint->path());
    c.write(frame(R"(api="OpenGlossary")"));
    b.write(frame(R"(api="Expand")"));
    EXPECT_EQ(answerOf(b), expandAnswer);
    EXPECT_FALSE(c.closed());
    EXPECT_EQ(endpoint->connectionCount(), 2u) << "the waiting caller is not taken in yet";

    a.reset();  // a hangs up: c's turn
    EXPECT_EQ(answerOf(c), openAnswer);
    // a, b and c were each accepted once.
    EXPECT_EQ(endpoint->stats().accepted, 3u);
}

// Many threads of one caller at once: every call gets the program's answer, none "not running".
TEST(EndpointThreads, MoreCallersThanConnectionsAllGetAnswers) {
    testing::RecordingSink sink;
    testing::ServerThread server(sink);
    testing::ScopedEnv socket(apiSocketVariable, server.socketPath().c_str());
    // 64 callers at once make 1280 calls in total. Every one must come back as expandAnswer, so a
    // call that waits for a free connection must still succeed within its 10 s.
    constexpr int threads = 64;
    constexpr int callsEach = 20;
    std::atomic<int> answered = 0;
    std::atomic<int> wrong = 0;
    std::vector<std::thread> callers;
    for (int t = 0; t < threads; ++t) {
        callers.emplace_back([&] {
            for (int i = 0; i < callsEach; ++i) {
                if (sendApiRequest(R"(api="Expand")", 10s) == expandAnswer) ++answered;
                else ++wrong;
            }
        });
    }
    for (std::thread& caller : callers) caller.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(answered.load(), threads * callsEach);
}

// A handler exception must not escape the event loop: the caller gets 2 instead. The test uses its
// own socket and endpoint so that the throwing sink is the one in use.
TEST_F(EndpointTest, AHandlerThatThrowsAnswers2) {
    class ThrowingSink : public ApiRequestSink {
        int handleRequest(std::string_view) override { throw std::runtime_error("boom"); }
    } throwing;
    auto e = ApiEndpoint::listen(dir.file("t.sock"), throwing);
    ASSERT_NE(e, nullptr);
    RawClient client(e->path());
    client.write(frame(R"(api="Expand")"));
    ASSERT_TRUE(pumpUntil(*e, [&] { return client.hasAnswer(); }));
    EXPECT_EQ(client.takeAnswer(), 2);
}

// A handler may run a nested event loop (a modal dialog). Requests arriving meanwhile are served (and
// refused with 4 while the dialog is open); the connection being handled is neither read nor expired.
TEST_F(EndpointTest, NestedEventLoopInsideAHandler) {
    // The handler opens a "dialog" and pumps the same endpoint from inside handleRequest. The
    // second connection's request is refused with 4 during that time. The handler then keeps
    // pumping for 150 ms, three times the 50 ms stall time-out, to show that the connection being
    // handled is not expired.
    class DialogSink : public ApiRequestSink {
    public:
        ApiEndpoint* endpoint = nullptr;
        RawClient* other = nullptr;
        std::optional<std::int32_t> otherAnswer;
        int handleRequest(std::string_view) override {
            endpoint->setModalDialogOpen(true);
            other->write(frame(R"(api="Expand")"));
            pumpUntil(*endpoint, [&] { return other->hasAnswer(); });
            otherAnswer = other->takeAnswer();
            // Stay "open" past the stall time-out.
            const auto until = std::chrono::steady_clock::now() + 150ms;
            pumpUntil(*endpoint, [&] { return std::chrono::steady_clock::now() > until; });
            endpoint->setModalDialogOpen(false);
            return 1;
        }
    } dialog;
    ApiEndpointOptions options;
    options.stallTimeout = 50ms;
    auto e = ApiEndpoint::listen(dir.file("n.sock"), dialog, options);
    ASSERT_NE(e, nullptr);
    RawClient first(e->path());
    RawClient second(e->path());
    // These pointers are set after listen but before any frame is written, which is before the
    // handler can run.
    dialog.endpoint = e.get();
    dialog.other = &second;
    first.write(frame(R"(api="AddGlossaryEntryDialog")"));
    ASSERT_TRUE(pumpUntil(*e, [&] { return first.hasAnswer() || first.closed(); }));
    EXPECT_EQ(first.takeAnswer(), 1);
    EXPECT_EQ(dialog.otherAnswer, 4);
}

// A request whose handler shows a dialog: the caller waits as long as the program says it is still
// at it, and only a program that says nothing at all runs into the caller's time-out.
TEST_F(EndpointTest, ACallerWaitsWhileTheProgramIsStillHandlingItsRequest) {
    class SlowSink : public ApiRequestSink {
    public:
        ApiEndpoint* endpoint = nullptr;
        bool pump = true;
        int handleRequest(std::string_view) override {
            if (!pump) {
                std::this_thread::sleep_for(600ms);  // hung: nothing is said on the connection
                return 1;
            }
            // A dialog's event loop, open for many of the caller's time-outs.
            const std::uint64_t start = endpoint->stats().keepAlives;
            pumpUntil(*endpoint, [&] { return endpoint->stats().keepAlives >= start + 40; });
            return 7;
        }
    } slow;
    ApiEndpointOptions options;
    options.keepAliveInterval = 20ms;
    testing::ServerThread server(slow, options);
    // Set before the first request, so the handler always has an endpoint to pump.
    slow.endpoint = &server.endpoint();
    testing::ScopedEnv socket(apiSocketVariable, server.socketPath().c_str());
    EXPECT_EQ(sendApiRequest(R"(api="AddGlossaryEntryDialog")", 400ms), 7);
    slow.pump = false;
    EXPECT_EQ(sendApiRequest(R"(api="AddGlossaryEntryDialog")", 100ms), toInt(ApiResult::NotRunning));
}

TEST_F(EndpointTest, TheSocketFileIsPrivateAndRemovedWhenDone) {
    start();
    const std::string path = endpoint->path();
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // Only the owner may read and write the socket. Resetting the endpoint must then remove the
    // file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    endpoint.reset();
    EXPECT_NE(::lstat(path.c_str(), &st), 0);
}

TEST_F(EndpointTest, ASocketFileReplacedByAnotherProgramIsNotRemoved) {
    start();
    const std::string path = endpoint->path();
    ::unlink(path.c_str());
    std::ofstream(path) << "someone else's";
    endpoint.reset();
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0);
}

TEST_F(EndpointTest, AStaleSocketIsReplacedALiveOneIsKept) {
    const std::string path = dir.file("api.sock");
    {
        // A socket file whose program is gone.
        UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // addr is zeroed and at most size minus one bytes are copied, so sun_path stays
        // null-terminated.
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        ASSERT_EQ(::bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    }
    start();
    RawClient client(path);
    client.write(frame(R"(api="Expand")"));
    EXPECT_EQ(answerOf(client), expandAnswer);

    testing::RecordingSink other;
    std::string error;
    // A second listen on a path that a live endpoint serves fails with a message, and the first
    // endpoint keeps answering.
    EXPECT_EQ(ApiEndpoint::listen(path, other, {}, &error), nullptr);
    EXPECT_NE(error.find("another program listens"), std::string::npos) << error;
    RawClient still(path);
    still.write(frame(R"(api="Expand")"));
    EXPECT_EQ(answerOf(still), expandAnswer);
}

TEST_F(EndpointTest, SomethingElseAtThePathIsLeftAlone) {
    const std::string path = dir.file("api.sock");
    std::ofstream(path) << "data";
    std::string error;
    // A regular file at the path makes listen fail with "not a socket", and its content is not
    // changed.
    EXPECT_EQ(ApiEndpoint::listen(path, sink, {}, &error), nullptr);
    EXPECT_NE(error.find("not a socket"), std::string::npos) << error;
    std::ifstream in(path);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "data");

    // A symbolic link is replaced; what it points to is not touched.
    const std::string link = dir.file("link.sock");
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    auto e = ApiEndpoint::listen(link, sink, {}, &error);
    ASSERT_NE(e, nullptr) << error;
    struct stat st {};
    // lstat does not follow links, so these checks look at the link path and its target
    // separately.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(EndpointTest, APathTooLongIsReported) {
    std::string error;
    // A name of 200 characters makes the path longer than sockaddr_un's sun_path can hold, so
    // listen reports it instead of cutting it short.
    EXPECT_EQ(ApiEndpoint::listen(dir.file(std::string(200, 'x')), sink, {}, &error), nullptr);
    EXPECT_NE(error.find("too long"), std::string::npos);
}

// Runs as root only: the child becomes another user.
TEST_F(EndpointTest, ACallerOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a caller as another user";
    start();
    // Let the other user reach the socket at all, so that the peer check is what refuses it.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(endpoint->path().c_str(), 0666), 0);

    // The child switches its group before its user, because setgid is no longer permitted once the
    // user is not root. Its exit codes are: 0 refused by hang-up, 1 answered, 2 nothing within 3
    // s, 3 exception, 10 could not switch. _exit skips the atexit handlers and static destructors
    // of the forked test process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(10);
        try {
            RawClient client(endpoint->path());
            try {
                client.write(frame(R"(api="Expand")"));
            } catch (...) {
                // The endpoint may have hung up already.
            }
            const auto end = std::chrono::steady_clock::now() + 3s;
            while (std::chrono::steady_clock::now() < end) {
                if (client.hasAnswer()) ::_exit(1);  // answered: not refused
                if (client.closed()) ::_exit(0);
                ::usleep(1000);
            }
            ::_exit(2);
        } catch (...) {
            ::_exit(3);
        }
    }
    int status = 0;
    // The endpoint runs on this thread, so the parent must keep pumping it while it waits.
    // Otherwise the child's connection would never be accepted or refused.
    ASSERT_TRUE(pumpUntil(*endpoint, [&] { return ::waitpid(child, &status, WNOHANG) == child; }));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(endpoint->stats().refusedPeers, 1u);
    EXPECT_TRUE(sink.requests().empty());
}

// The caller checks the listener too: a socket of another user's program gets nothing.
TEST_F(EndpointTest, AServerOfAnotherUserGetsNoRequest) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a server as another user";
    // The directory is opened up so the child, running as another user, can create its socket in
    // it.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string path = dir.file("other.sock");
    int ready[2];
    // The pipe tells the parent that the child's endpoint is listening before any request is sent.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(10);
        class AnswerOne : public ApiRequestSink {
            int handleRequest(std::string_view) override { return 1; }
        } one;
        auto e = ApiEndpoint::listen(path, one);
        if (!e) ::_exit(11);
        [[maybe_unused]] const ssize_t w = ::write(ready[1], "r", 1);
        const auto end = std::chrono::steady_clock::now() + 10s;
        // The child serves for up to 10 s and is killed by the parent once the parent's checks are
        // done.
        pumpUntil(*e, [&] { return std::chrono::steady_clock::now() > end; }, 11s);
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);

    testing::ScopedEnv socket(apiSocketVariable, path.c_str());
    // The caller checks who owns the listener. Against another user's endpoint, it sends nothing,
    // returns 3, and does not report the process.
    EXPECT_EQ(sendApiRequest(R"(api="Expand")", 2s), 3);
    EXPECT_EQ(apiServerProcess(2s), std::nullopt);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

}  // namespace
}  // namespace tes
