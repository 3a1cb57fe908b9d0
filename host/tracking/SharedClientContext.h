#pragma once
// The shared client context: the named shared-memory block "Halvorn.CLIENTCTXT.Map" that tells other
// processes which application the user is typing into and how it is configured. Its 3188-byte
// layout is a published interface, so it is spelled out field by field below and every offset is
// checked at compile time. Integers are 32-bit little-endian whatever the machine; texts are
// zero-terminated 8-bit program text in 261-byte fields; Booleans are -1 (true) or 0.
//
// Only the main program writes the block, on its main thread and without a lock; readers in other
// processes must tolerate a record that changes under them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/clientcfg/ClientConfig.h"
#include "platform/SharedObjects.h"
#include "platform/Types.h"

namespace tes::platform {
class Windows;
}

namespace tes::tracking {

// A 32-bit little-endian integer at any address.
struct le32T {
    std::array<unsigned char, 4> bytes;

    std::int32_t get() const {
        const std::uint32_t v = std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                                (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
        return static_cast<std::int32_t>(v);
    }
    void set(std::int32_t value) {
        const auto v = static_cast<std::uint32_t>(value);
        bytes = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                 static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    }
};

inline constexpr std::size_t contextTextSize = 261;  // 260 bytes and the terminating zero
using contextTextT = std::array<char, contextTextSize>;

struct subscriberSlotT {
    le32T window;         // 0: free
    le32T clientMessage;  // posted when the client part changes
    le32T focusMessage;   // posted when the focus part changes
};

inline constexpr std::size_t subscriberSlotCount = 10;

struct clientContextT {
    std::array<subscriberSlotT, subscriberSlotCount> subscribers;
    le32T applicationFrameHost;
    le32T ignored;
    contextTextT ignoredPath;
    contextTextT ignoredClass;
    std::array<unsigned char, 2> padding1;
    le32T excluded;
    contextTextT excludedPath;
    contextTextT excludedClass;
    std::array<unsigned char, 2> padding2;
    le32T clientWindow;
    le32T clientProcess;
    le32T clientThread;
    contextTextT clientPath;
    contextTextT clientFile;
    contextTextT clientClass;
    std::array<unsigned char, 1> padding3;
    le32T useTessary;
    le32T positionTessaryManually;
    le32T stationAlignment;
    le32T enableDocking;
    le32T stationTableOrder;
    le32T wordTableVisibility;
    le32T phraseTableVisibility;
    le32T glossaryTableVisibility;
    le32T nbWordTableLines;
    le32T nbPhraseTableLines;
    le32T nbGlossaryTableLines;
    le32T nbStationLines;
    le32T tessaryX;
    le32T tessaryY;
    le32T tessaryW;
    le32T tessaryWantedW;
    le32T tabCommandId;
    le32T returnCommandId;
    le32T copyCommandId;
    le32T pasteCommandId;
    le32T selectAllCommandId;
    le32T leftCommandId;
    le32T selectAllMethod;
    le32T copySelectionMethod;
    le32T leftArrowMethod;
    le32T focusWindow;
    le32T focusProcess;
    le32T focusThread;
    contextTextT focusPath;
    contextTextT focusFile;
    contextTextT focusClass;
    contextTextT glossary;
    le32T activateLinking;
    le32T enableSpacing;
    le32T enableCaps;
    le32T copyPasteLevel;
    le32T smartPaste;
    le32T sendOneByOneMethod;
    le32T postBackspaceMethod;
    le32T postTabMethod;
    le32T postReturnMethod;
    le32T postOtherCharacterMethod;
    le32T pasteMethod;
    le32T throttle;
    le32T attachInput;
    le32T bypassOtherHooks;
};

inline constexpr std::size_t clientContextSize = 3188;

static_assert(std::is_standard_layout_v<clientContextT> && std::is_trivially_copyable_v<clientContextT>);
static_assert(alignof(clientContextT) == 1, "the block is read at any address, with no padding of its own");
static_assert(sizeof(le32T) == 4 && sizeof(subscriberSlotT) == 12);
static_assert(sizeof(clientContextT) == clientContextSize);
static_assert(offsetof(clientContextT, subscribers) == 0);
static_assert(offsetof(clientContextT, applicationFrameHost) == 120);
static_assert(offsetof(clientContextT, ignored) == 124);
static_assert(offsetof(clientContextT, ignoredPath) == 128);
static_assert(offsetof(clientContextT, ignoredClass) == 389);
static_assert(offsetof(clientContextT, padding1) == 650);
static_assert(offsetof(clientContextT, excluded) == 652);
static_assert(offsetof(clientContextT, excludedPath) == 656);
static_assert(offsetof(clientContextT, excludedClass) == 917);
static_assert(offsetof(clientContextT, padding2) == 1178);
static_assert(offsetof(clientContextT, clientWindow) == 1180);
static_assert(offsetof(clientContextT, clientProcess) == 1184);
static_assert(offsetof(clientContextT, clientThread) == 1188);
static_assert(offsetof(clientContextT, clientPath) == 1192);
static_assert(offsetof(clientContextT, clientFile) == 1453);
static_assert(offsetof(clientContextT, clientClass) == 1714);
static_assert(offsetof(clientContextT, padding3) == 1975);
static_assert(offsetof(clientContextT, useTessary) == 1976);
static_assert(offsetof(clientContextT, positionTessaryManually) == 1980);
static_assert(offsetof(clientContextT, stationAlignment) == 1984);
static_assert(offsetof(clientContextT, enableDocking) == 1988);
static_assert(offsetof(clientContextT, stationTableOrder) == 1992);
static_assert(offsetof(clientContextT, wordTableVisibility) == 1996);
static_assert(offsetof(clientContextT, phraseTableVisibility) == 2000);
static_assert(offsetof(clientContextT, glossaryTableVisibility) == 2004);
static_assert(offsetof(clientContextT, nbWordTableLines) == 2008);
static_assert(offsetof(clientContextT, nbPhraseTableLines) == 2012);
static_assert(offsetof(clientContextT, nbGlossaryTableLines) == 2016);
static_assert(offsetof(clientContextT, nbStationLines) == 2020);
static_assert(offsetof(clientContextT, tessaryX) == 2024);
static_assert(offsetof(clientContextT, tessaryY) == 2028);
static_assert(offsetof(clientContextT, tessaryW) == 2032);
static_assert(offsetof(clientContextT, tessaryWantedW) == 2036);
static_assert(offsetof(clientContextT, tabCommandId) == 2040);
static_assert(offsetof(clientContextT, returnCommandId) == 2044);
static_assert(offsetof(clientContextT, copyCommandId) == 2048);
static_assert(offsetof(clientContextT, pasteCommandId) == 2052);
static_assert(offsetof(clientContextT, selectAllCommandId) == 2056);
static_assert(offsetof(clientContextT, leftCommandId) == 2060);
static_assert(offsetof(clientContextT, selectAllMethod) == 2064);
static_assert(offsetof(clientContextT, copySelectionMethod) == 2068);
static_assert(offsetof(clientContextT, leftArrowMethod) == 2072);
static_assert(offsetof(clientContextT, focusWindow) == 2076);
static_assert(offsetof(clientContextT, focusProcess) == 2080);
static_assert(offsetof(clientContextT, focusThread) == 2084);
static_assert(offsetof(clientContextT, focusPath) == 2088);
static_assert(offsetof(clientContextT, focusFile) == 2349);
static_assert(offsetof(clientContextT, focusClass) == 2610);
static_assert(offsetof(clientContextT, glossary) == 2871);
static_assert(offsetof(clientContextT, activateLinking) == 3132);
static_assert(offsetof(clientContextT, enableSpacing) == 3136);
static_assert(offsetof(clientContextT, enableCaps) == 3140);
static_assert(offsetof(clientContextT, copyPasteLevel) == 3144);
static_assert(offsetof(clientContextT, smartPaste) == 3148);
static_assert(offsetof(clientContextT, sendOneByOneMethod) == 3152);
static_assert(offsetof(clientContextT, postBackspaceMethod) == 3156);
static_assert(offsetof(clientContextT, postTabMethod) == 3160);
static_assert(offsetof(clientContextT, postReturnMethod) == 3164);
static_assert(offsetof(clientContextT, postOtherCharacterMethod) == 3168);
static_assert(offsetof(clientContextT, pasteMethod) == 3172);
static_assert(offsetof(clientContextT, throttle) == 3176);
static_assert(offsetof(clientContextT, attachInput) == 3180);
static_assert(offsetof(clientContextT, bypassOtherHooks) == 3184);

inline constexpr const char* clientContextName = "Halvorn.CLIENTCTXT.Map";

// The field of the block that carries a per-application key (every key but "Glossary").
le32T clientContextT::*contextFieldOf(clientKeyIdT key);
// The offset of that field in the block.
std::size_t contextOffsetOf(clientKeyIdT key);

// What a key reads as when the block does not exist: "ActivateLinking", "EnableSpacing" and
// "EnableCaps" true, "CopyPasteLevel" 64, everything else 0.
int contextFallbackValue(clientKeyIdT key);

// Text for a 261-byte field: cut to 260 bytes, never inside a "&#x...;" reference.
std::string fitContextText(std::string_view text);

struct subscriberT {
    platform::WindowId window = platform::kNoWindow;
    std::uint32_t clientMessage = 0;
    std::uint32_t focusMessage = 0;
    bool operator==(const subscriberT&) const = default;
};

enum class contextRoleT {
    Owner,   // the main program: initialises the block whatever it holds
    Reader,  // another process: uses the block as it is
};

class SharedClientContext {
public:
    SharedClientContext() = default;
    SharedClientContext(const SharedClientContext&) = delete;
    SharedClientContext& operator=(const SharedClientContext&) = delete;

    // Maps the block, creating it when missing. The owner clears it in every case: a block that
    // already exists when the single running instance starts was left by a run that ended without
    // closing it (a crash), and its subscriber slots and windows name windows that may now belong to
    // anyone. False on failure (failedCall() and errorCode() say why).
    bool open(platform::SharedObjects& shared, contextRoleT role = contextRoleT::Owner);
    // The owner clears the client and focus parts first; then the mapping is released.
    void close();
    bool isOpen() const { return block_ != nullptr; }
    const std::string& failedCall() const { return failedCall_; }
    int errorCode() const { return errorCode_; }
    // The owner found and cleared what an earlier run had left in the block.
    bool staleStateReset() const { return staleReset_; }
    // "CLIENTCTXT.Initializations failed" with the failing call and the system error.
    std::string failureMessage() const;

    // --- the whole record (for tests and for readers that copy it at once)
    std::optional<clientContextT> snapshot() const;

    // --- subscribers
    // Takes the first free slot; false when the window does not exist or all slots are taken.
    bool subscribe(const platform::Windows& windows, platform::WindowId window, std::uint32_t clientMessage,
                   std::uint32_t focusMessage);
    void unsubscribe(platform::WindowId window);
    std::vector<subscriberT> subscribers() const;
    // Posts each subscriber's message of that part (both parameters 0). A slot whose window no longer
    // exists is freed instead: its number may be handed to a new window that never asked for it.
    void notify(platform::Windows& windows, clientPartT part);
    void clearSubscribers();

    // --- written by the client tracking
    void setIgnored(std::string_view executablePath, std::string_view className);
    void setExcluded(std::string_view executablePath, std::string_view className);
    void clearClassification();
    // The identity and the client keys (client part) or the focus keys (focus part).
    void writeClient(const windowIdentityT& identity, const clientConfigT& config);
    void writeFocus(const windowIdentityT& identity, const clientConfigT& config);
    // The values only, after a setter changed one.
    void writeClientValues(const clientConfigT& config);
    void writeFocusValues(const clientConfigT& config);
    void writeValue(clientKeyIdT key, int value);
    void clearClient();
    void clearFocus();

    // --- getters (fixed values when the block does not exist)
    int value(clientKeyIdT key) const;
    bool flag(clientKeyIdT key) const { return value(key) != 0; }
    bool applicationFrameHost() const;
    bool ignored() const;
    std::string ignoredPath() const;
    std::string ignoredClass() const;
    bool excluded() const;
    std::string excludedPath() const;
    std::string excludedClass() const;
    platform::WindowId clientWindow() const;
    platform::ProcessId clientProcess() const;
    platform::ThreadId clientThread() const;
    std::string clientPath() const;
    std::string clientFile() const;
    std::string clientClass() const;
    platform::WindowId focusWindow() const;
    platform::ProcessId focusProcess() const;
    platform::ThreadId focusThread() const;
    std::string focusPath() const;
    std::string focusFile() const;
    std::string focusClass() const;
    std::string glossary() const;

    // Derived readings. Docking in force: "EnableDocking", but never for a caption-less window of
    // "msedge.exe". Console focus: the focus program is "cmd.exe" or "ntvdm.exe". VirtualBox client:
    // "virtualbox.exe" or "virtualboxvm.exe".
    bool dockingInForce(bool clientHasCaption) const;
    bool consoleFocus() const;
    bool virtualBoxClient() const;

private:
    clientContextT* record() const;
    void initialise();
    std::string textOf(contextTextT clientContextT::*field) const;
    std::uint32_t numberOf(le32T clientContextT::*field) const;

    std::unique_ptr<platform::SharedMemory> block_;
    contextRoleT role_ = contextRoleT::Owner;
    std::string failedCall_;
    int errorCode_ = 0;
    bool staleReset_ = false;
};

}  // namespace tes::tracking
