// The shared client context: its published layout, what readers get, the subscribers, and the
// owner's reset of whatever an earlier run left in the block.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/clientcfg/tests/ClientConfigFixture.h"
#include "host/tracking/SharedClientContext.h"
#include "platform/posix/PosixSharedObjects.h"
#include "platform/sim/SimDesktop.h"

namespace tes::tracking {
namespace {

using Key = clientKeyIdT;
using platform::sim::SimDesktop;

// Assembles four bytes at a byte offset of the record, lowest byte first, so the check reads the
// published little-endian layout whatever the host's byte order or alignment. For example, bytes
// FE FF FF FF give 0xFFFFFFFF, which the cast turns into -2.
std::int32_t int32At(const clientContextT& c, std::size_t offset) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&c) + offset;
    return static_cast<std::int32_t>(std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                                     (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24));
}

// Reads the characters from the offset up to the first zero byte, so it returns the text a field
// holds without its terminator.
std::string textAt(const clientContextT& c, std::size_t offset) {
    return std::string(reinterpret_cast<const char*>(&c) + offset);
}

// Pins each configuration key to its byte offset in the shared block. Integer keys sit four bytes
// apart (1976, 1980, …). Glossary at 2871 is a text field, and the keys resume at 3132 after it.
TEST(SharedClientContextLayout, EveryKeyHasItsPublishedOffset) {
    const struct {
        Key key;
        std::size_t offset;
    } cases[] = {
        {Key::UseTessary, 1976},          {Key::PositionTessaryManually, 1980}, {Key::StationAlignment, 1984},
        {Key::EnableDocking, 1988},       {Key::StationTableOrder, 1992},       {Key::WordTableVisibility, 1996},
        {Key::PhraseTableVisibility, 2000}, {Key::GlossaryTableVisibility, 2004}, {Key::NbWordTableLines, 2008},
        {Key::NbPhraseTableLines, 2012},  {Key::NbGlossaryTableLines, 2016},    {Key::NbStationLines, 2020},
        {Key::TessaryX, 2024},            {Key::TessaryY, 2028},                {Key::TessaryW, 2032},
        {Key::TessaryWantedW, 2036},      {Key::TabCommandId, 2040},            {Key::ReturnCommandId, 2044},
        {Key::CopyCommandId, 2048},       {Key::PasteCommandId, 2052},          {Key::SelectAllCommandId, 2056},
        {Key::LeftCommandId, 2060},       {Key::SelectAllMethod, 2064},         {Key::CopySelectionMethod, 2068},
        {Key::LeftArrowMethod, 2072},     {Key::Glossary, 2871},                {Key::ActivateLinking, 3132},
        {Key::EnableSpacing, 3136},       {Key::EnableCaps, 3140},              {Key::CopyPasteLevel, 3144},
        {Key::SmartPaste, 3148},          {Key::SendOneByOneMethod, 3152},      {Key::PostBackspaceMethod, 3156},
        {Key::PostTabMethod, 3160},       {Key::PostReturnMethod, 3164},        {Key::PostOtherCharacterMethod, 3168},
        {Key::PasteMethod, 3172},         {Key::Throttle, 3176},                {Key::AttachInput, 3180},
        {Key::BypassOtherHooks, 3184},
    };
    // The row count must equal clientKeyCount before the loop runs, so a key added without a row
    // here fails outright instead of going unchecked.
    ASSERT_EQ(std::size(cases), clientKeyCount);
    for (const auto& c : cases) EXPECT_EQ(contextOffsetOf(c.key), c.offset) << clientKeyDef(c.key).name;
}

// le32T keeps its value as four bytes, lowest first. -2 is 0xFFFFFFFE in two's complement, so it
// is stored FE FF FF FF. 0x01020304 is stored 04 03 02 01, and get() reassembles the same number.
TEST(SharedClientContextLayout, IntegersAreLittleEndianWhateverTheMachine) {
    le32T v{};
    v.set(-2);
    EXPECT_EQ(v.bytes, (std::array<unsigned char, 4>{0xFE, 0xFF, 0xFF, 0xFF}));
    v.set(0x01020304);
    EXPECT_EQ(v.bytes, (std::array<unsigned char, 4>{0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(v.get(), 0x01020304);
}

// Texts are capped at 260 bytes, so 300 'a's become 260. The nine-byte reference after 255 'a's
// would take bytes 255 to 263 and cross the cap, so it is dropped whole along with the 'b' after
// it. In the last case the reference takes bytes 250 to 258 and fits, which leaves room for one
// 'b' at 259, giving exactly 260.
TEST(SharedClientContextLayout, LongTextsAreCutOutsideCharacterReferences) {
    EXPECT_EQ(fitContextText(std::string(300, 'a')).size(), 260u);
    const std::string withReference = std::string(255, 'a') + "&#x1F600;" + "b";
    EXPECT_EQ(fitContextText(withReference), std::string(255, 'a'));
    const std::string whole = std::string(250, 'a') + "&#x1F600;" + std::string(20, 'b');
    EXPECT_EQ(fitContextText(whole), std::string(250, 'a') + "&#x1F600;" + "b");
}

// ---------------------------------------------------------------- writing and reading

class SharedClientContextTest : public testing::clientConfigFixture {
protected:
    // Each test opens the block on the simulated desktop first. The preference files, take(),
    // client, focus and config used below belong to the base fixture.
    SharedClientContextTest() { EXPECT_TRUE(context.open(desk.sharedObjects())); }

    // Copies the whole block. If there is no snapshot, the expectation fails and a zeroed record
    // is returned, so the checks that follow still run and report.
    clientContextT record() const {
        const auto s = context.snapshot();
        EXPECT_TRUE(s.has_value());
        return s.value_or(clientContextT{});
    }

    // desk is declared before context, so it is built first and outlives context, whose block
    // lives in desk's shared objects.
    SimDesktop desk;
    SharedClientContext context;
};

TEST_F(SharedClientContextTest, ClientAndFocusPartsLandAtTheirOffsets) {
    // The user preferences set keys for the client Writer.exe, for a focus section under it and
    // for the focus program Helper.exe. The technical preferences add AttachInput for Helper.exe.
    // take() loads both into config before the client part and then the focus part are written.
    testing::writeBytes(userPref,
                        "[Writer.exe]\r\nStationAlignment=11\r\nTessaryX=-40\r\n"
                        "[Writer.exe::Doc{1}::Helper.exe::Field]\r\nEnableCaps=N\r\n"
                        "[Helper.exe]\r\nCopyPasteLevel=512\r\n");
    testing::writeBytes(techPref, "[Helper.exe]\r\nAttachInput=Y\r\n");
    take();
    context.writeClient(client, config);
    context.writeFocus(focus, config);

    const clientContextT c = record();
    // 1180 holds 11, the same value clientWindow() returns further down.
    EXPECT_EQ(int32At(c, 1180), 11);
    EXPECT_EQ(int32At(c, 1184), 111);
    EXPECT_EQ(int32At(c, 1188), 211);
    // Text fields lie 261 bytes apart (1192, 1453, 1714), which is the 260-byte cap plus a
    // terminator. The same spacing holds for 2349/2610, 128/389 and 656/917.
    EXPECT_EQ(textAt(c, 1192), "/opt/apps/Writer.exe");
    EXPECT_EQ(textAt(c, 1453), "Writer.exe");
    // The window text is stored as Doc[1], and the focus section written as Doc{1} still applies
    // to it: EnableCaps reads 0 below.
    EXPECT_EQ(textAt(c, 1714), "Doc[1]");
    EXPECT_EQ(int32At(c, 1976), 0) << "[Default Client Config] of the fixture: not used";
    // StationAlignment=11 comes from the [Writer.exe] section, and TessaryX's -40 checks that a
    // negative value is stored as written.
    EXPECT_EQ(int32At(c, 1984), 11);
    EXPECT_EQ(int32At(c, 2024), -40);
    EXPECT_EQ(int32At(c, 2064), 1);
    // 2076 holds 12, the value focusWindow() returns, so the focus part starts right after the
    // last client key at 2072.
    EXPECT_EQ(int32At(c, 2076), 12);
    EXPECT_EQ(textAt(c, 2349), "Helper.exe");
    EXPECT_EQ(textAt(c, 2610), "Field");
    // A true flag is stored with all bits set, not as 1.
    EXPECT_EQ(int32At(c, 3132), -1) << "Booleans are -1";
    EXPECT_EQ(int32At(c, 3140), 0);
    // CopyPasteLevel comes from [Helper.exe], the focus program's section, and AttachInput=Y from
    // the technical preferences reads -1.
    EXPECT_EQ(int32At(c, 3144), 512);
    EXPECT_EQ(int32At(c, 3180), -1);

    // The accessors read the same block: value() gives the stored integer, and flag() turns -1
    // into true and 0 into false.
    EXPECT_EQ(context.value(Key::StationAlignment), 11);
    EXPECT_TRUE(context.flag(Key::ActivateLinking));
    EXPECT_FALSE(context.flag(Key::EnableCaps));
    EXPECT_EQ(context.clientFile(), "Writer.exe");
    EXPECT_EQ(context.focusWindow(), 12u);

    // clearFocus zeroes the focus window and blanks the focus texts, such as the file name at
    // 2349, but leaves the client part as it was.
    context.clearFocus();
    EXPECT_EQ(record().focusWindow.get(), 0);
    EXPECT_EQ(textAt(record(), 2349), "");
    EXPECT_EQ(context.clientWindow(), 11u) << "the client part stays";
}

// setIgnored writes its flag at 124 with a path at 128 and a class at 389. setExcluded sets 652
// and zeroes 124, so at most one of the two flags reads -1. clearClassification clears both.
TEST_F(SharedClientContextTest, IgnoredAndExcludedFlagsExcludeEachOther) {
    context.setIgnored("/usr/bin/tessary", "Tessary");
    clientContextT c = record();
    EXPECT_EQ(int32At(c, 124), -1);
    EXPECT_EQ(textAt(c, 128), "/usr/bin/tessary");
    EXPECT_EQ(textAt(c, 389), "Tessary");
    context.setExcluded("C:\\Windows\\taskmgr.exe", "TaskManagerWindow");
    c = record();
    EXPECT_EQ(int32At(c, 124), 0);
    EXPECT_EQ(int32At(c, 652), -1);
    EXPECT_EQ(textAt(c, 656), "C:\\Windows\\taskmgr.exe");
    EXPECT_EQ(textAt(c, 917), "TaskManagerWindow");
    context.clearClassification();
    EXPECT_FALSE(context.ignored());
    EXPECT_FALSE(context.excluded());
}

// Docking is switched on in config after take(), so the written client part has it on. With
// msedge.exe as the client, dockingInForce holds only when its argument is true. The focus program
// CMD.EXE counts as a console even though it is upper case.
TEST_F(SharedClientContextTest, DerivedReadings) {
    client.executableName = "msedge.exe";
    focus.executableName = "CMD.EXE";
    take();
    config.setFlag(Key::EnableDocking, true);
    context.writeClient(client, config);
    context.writeFocus(focus, config);
    EXPECT_TRUE(context.dockingInForce(true));
    EXPECT_FALSE(context.dockingInForce(false)) << "Edge's caption-less windows never dock";
    EXPECT_TRUE(context.consoleFocus());
    EXPECT_FALSE(context.virtualBoxClient());
}

// A context that was never opened returns fixed values. ActivateLinking, EnableSpacing and
// EnableCaps read 1 (not the block's -1), CopyPasteLevel reads 64, and every other non-path key
// reads 0. Path-typed keys are not checked.
TEST(SharedClientContextReader, WithoutTheBlockReadersGetFixedValues) {
    const SharedClientContext context;
    for (const clientKeyDefT& key : clientkeys::table) {
        if (key.type == keyTypeT::Path) continue;
        const int expected = key.id == Key::ActivateLinking || key.id == Key::EnableSpacing || key.id == Key::EnableCaps
                                 ? 1
                                 : (key.id == Key::CopyPasteLevel ? 64 : 0);
        EXPECT_EQ(context.value(key.id), expected) << key.name;
    }
    EXPECT_EQ(context.clientWindow(), 0u);
    EXPECT_EQ(context.glossary(), "");
}

TEST(SharedClientContextOpen, AFailureNamesTheCall) {
    SimDesktop desk;
    // The next shared-memory request fails, so open returns false and isOpen stays false. rfind at
    // position 0 checks that the message starts with the fixed prefix, and failedCall must name
    // the failing call.
    desk.sharedObjects().failNextSharedMemory(true);
    SharedClientContext context;
    EXPECT_FALSE(context.open(desk.sharedObjects()));
    EXPECT_FALSE(context.isOpen());
    EXPECT_EQ(context.failureMessage().rfind("CLIENTCTXT.Initializations failed", 0), 0u);
    EXPECT_FALSE(context.failedCall().empty());
}

// ---------------------------------------------------------------- subscribers

class SubscriberTest : public ::testing::Test {
protected:
    // The subscriber windows belong to another simulated process and thread, and their messages
    // arrive only when runUntilIdle runs the desktop.
    SubscriberTest() {
        EXPECT_TRUE(context.open(desk.sharedObjects()));
        other = desk.createProcess("/usr/bin/configurator");
        thread = desk.createThread(other);
    }

    platform::WindowId newWindow() {
        platform::sim::WindowSpec desc;
        desc.thread = thread;
        return desk.createWindow(desc);
    }
    // Lists only the message ids, in the order they arrived.
    std::vector<std::uint32_t> received(platform::WindowId window) const {
        std::vector<std::uint32_t> ids;
        for (const platform::Message& m : desk.messagesReceived(window)) ids.push_back(m.id);
        return ids;
    }

    SimDesktop desk;
    platform::Platform p = desk.platform();
    SharedClientContext context;
    platform::ProcessId other = 0;
    platform::ThreadId thread = 0;
};

// There are ten slots, so an eleventh subscription is refused and that window gets nothing. A
// Client notice sends each subscriber its first id and a Focus notice its second, which is why
// windows 0 and 9 receive 0x8001 then 0x8002.
TEST_F(SubscriberTest, TenSlotsAndAnEleventhGetsNothing) {
    std::vector<platform::WindowId> windows;
    for (int i = 0; i < 11; ++i) windows.push_back(newWindow());
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(context.subscribe(p.windows, windows[i], 0x8001, 0x8002)) << i;
    EXPECT_FALSE(context.subscribe(p.windows, windows[10], 0x8001, 0x8002));
    EXPECT_EQ(context.subscribers().size(), 10u);

    context.notify(p.windows, clientPartT::Client);
    context.notify(p.windows, clientPartT::Focus);
    desk.runUntilIdle();
    EXPECT_EQ(received(windows[0]), (std::vector<std::uint32_t>{0x8001, 0x8002}));
    EXPECT_EQ(received(windows[9]), (std::vector<std::uint32_t>{0x8001, 0x8002}));
    EXPECT_TRUE(received(windows[10]).empty());

    // A freed slot is taken again.
    context.unsubscribe(windows[3]);
    // A new subscription takes the freed slot 3 rather than a slot at the end.
    EXPECT_TRUE(context.subscribe(p.windows, windows[10], 0x8003, 0x8004));
    EXPECT_EQ(context.subscribers()[3], (subscriberT{windows[10], 0x8003, 0x8004}));
}

// subscribe rejects a handle that names no window. notify drops the slot of a destroyed window,
// and the window that remains gets only 0x8001 because only the client part was announced.
TEST_F(SubscriberTest, AWindowThatIsGoneLosesItsSlot) {
    const platform::WindowId gone = newWindow();
    const platform::WindowId stays = newWindow();
    EXPECT_FALSE(context.subscribe(p.windows, 0xDEAD, 1, 2)) << "only a window that exists";
    ASSERT_TRUE(context.subscribe(p.windows, gone, 0x8001, 0x8002));
    ASSERT_TRUE(context.subscribe(p.windows, stays, 0x8001, 0x8002));
    desk.destroyWindow(gone);
    context.notify(p.windows, clientPartT::Client);
    desk.runUntilIdle();
    EXPECT_EQ(context.subscribers(), (std::vector<subscriberT>{{stays, 0x8001, 0x8002}}));
    EXPECT_EQ(received(stays), (std::vector<std::uint32_t>{0x8001}));
}

// ---------------------------------------------------------------- what a crashed run leaves

TEST(SharedClientContextStale, TheOwnerResetsWhatAnEarlierRunLeft) {
    // Creates the block before any context, filling a subscriber, the client window, the ignored
    // flag and the client file the way a crashed run leaves them. The owner that opens it
    // afterwards finds the block already there, reports the reset, and clears those fields in the
    // same memory that old still points to.
    SimDesktop desk;
    // The crashed run's block: still there, full of its windows.
    platform::SharedMemoryResult leftover = desk.sharedObjects().openSharedMemory(clientContextName, clientContextSize);
    ASSERT_TRUE(leftover.memory);
    auto* old = reinterpret_cast<clientContextT*>(leftover.memory->bytes().data());
    old->subscribers[0].window.set(0x10010);
    old->subscribers[0].clientMessage.set(0x8001);
    old->clientWindow.set(0x4242);
    old->ignored.set(-1);
    std::strcpy(old->clientFile.data(), "gone.exe");

    SharedClientContext owner;
    ASSERT_TRUE(owner.open(desk.sharedObjects()));
    EXPECT_TRUE(owner.staleStateReset());
    EXPECT_TRUE(owner.subscribers().empty());
    EXPECT_EQ(owner.clientWindow(), 0u);
    EXPECT_FALSE(owner.ignored());
    EXPECT_EQ(owner.clientFile(), "");
    EXPECT_EQ(old->clientWindow.get(), 0) << "the same block, cleared";
}

TEST(SharedClientContextStale, AReaderUsesTheBlockAsItIs) {
    SimDesktop desk;
    SharedClientContext owner;
    ASSERT_TRUE(owner.open(desk.sharedObjects()));
    // A block the owner creates itself is new, so there is no reset to report.
    EXPECT_FALSE(owner.staleStateReset()) << "a new block has nothing to reset";
    owner.setIgnored("/usr/bin/tessary", "Tessary");

    SharedClientContext reader;
    // The Reader role takes the block as it is, so it sees the owner's ignored state and class.
    ASSERT_TRUE(reader.open(desk.sharedObjects(), contextRoleT::Reader));
    EXPECT_TRUE(reader.ignored());
    EXPECT_EQ(reader.ignoredClass(), "Tessary");
}

// The block is a file in a folder only the owner may enter. The test creates the file with mode
// 0600 and O_EXCL, sizes it with ftruncate so the map covers the whole record, writes stale values
// and unmaps it. It keeps fd open so that, after the owner's open, fstat can check that the file's
// permission bits are still 0600 and the reset happened.
TEST(SharedClientContextStale, APosixBlockLeftBehindIsResetAndStaysPrivate) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tessary-test-" + std::to_string(::getpid()));
    platform::posix::PosixSharedObjects shared(folder);
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    const std::string name = shared.sharedMemoryPath(clientContextName).string();

    // A run that died: its block was never removed.
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, clientContextSize), 0);
    void* data = ::mmap(nullptr, clientContextSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ASSERT_NE(data, MAP_FAILED);
    auto* old = static_cast<clientContextT*>(data);
    old->subscribers[2].window.set(0x3400007);
    old->focusWindow.set(77);
    ::munmap(data, clientContextSize);

    {
        SharedClientContext owner;
        ASSERT_TRUE(owner.open(shared)) << owner.failureMessage();
        EXPECT_TRUE(owner.staleStateReset());
        EXPECT_TRUE(owner.subscribers().empty());
        EXPECT_EQ(owner.focusWindow(), 0u);
        struct stat st {};
        ASSERT_EQ(::fstat(fd, &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    ::close(fd);
    // Removes the folder together with the block file inside it.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tes::tracking
