/*
 * Maps the published client-context block and moves values between it and the program. The owner
 * zeroes the block on open and clears its client and focus parts on close; a reader uses what it
 * finds. Every accessor goes through record(), which is null while nothing is mapped, so writers
 * then do nothing and readers return 0, empty text or the fallback values. Per-application keys
 * reach their 32-bit fields through the fields table of member pointers, and flag keys are stored
 * as -1/0 but read back as 1/0. Subscriber slots in the block let other windows be told by message
 * when the client or focus part changes.
 */
#include "host/tracking/SharedClientContext.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "host/tracking/WindowClassification.h"
#include "platform/Windows.h"

namespace tes::tracking {
namespace {

using Key = clientKeyIdT;
using C = clientContextT;

// Every key of the per-application settings with its field; "Glossary" is a text of its own.
constexpr std::array<std::pair<Key, le32T C::*>, clientKeyCount - 1> fields{{
    {Key::UseTessary, &C::useTessary},
    {Key::PositionTessaryManually, &C::positionTessaryManually},
    {Key::StationAlignment, &C::stationAlignment},
    {Key::EnableDocking, &C::enableDocking},
    {Key::StationTableOrder, &C::stationTableOrder},
    {Key::WordTableVisibility, &C::wordTableVisibility},
    {Key::PhraseTableVisibility, &C::phraseTableVisibility},
    {Key::GlossaryTableVisibility, &C::glossaryTableVisibility},
    {Key::NbWordTableLines, &C::nbWordTableLines},
    {Key::NbPhraseTableLines, &C::nbPhraseTableLines},
    {Key::NbGlossaryTableLines, &C::nbGlossaryTableLines},
    {Key::NbStationLines, &C::nbStationLines},
    {Key::TessaryX, &C::tessaryX},
    {Key::TessaryY, &C::tessaryY},
    {Key::TessaryW, &C::tessaryW},
    {Key::TessaryWantedW, &C::tessaryWantedW},
    {Key::TabCommandId, &C::tabCommandId},
    {Key::ReturnCommandId, &C::returnCommandId},
    {Key::CopyCommandId, &C::copyCommandId},
    {Key::PasteCommandId, &C::pasteCommandId},
    {Key::SelectAllCommandId, &C::selectAllCommandId},
    {Key::LeftCommandId, &C::leftCommandId},
    {Key::SelectAllMethod, &C::selectAllMethod},
    {Key::CopySelectionMethod, &C::copySelectionMethod},
    {Key::LeftArrowMethod, &C::leftArrowMethod},
    {Key::ActivateLinking, &C::activateLinking},
    {Key::EnableSpacing, &C::enableSpacing},
    {Key::EnableCaps, &C::enableCaps},
    {Key::CopyPasteLevel, &C::copyPasteLevel},
    {Key::SmartPaste, &C::smartPaste},
    {Key::SendOneByOneMethod, &C::sendOneByOneMethod},
    {Key::PostBackspaceMethod, &C::postBackspaceMethod},
    {Key::PostTabMethod, &C::postTabMethod},
    {Key::PostReturnMethod, &C::postReturnMethod},
    {Key::PostOtherCharacterMethod, &C::postOtherCharacterMethod},
    {Key::PasteMethod, &C::pasteMethod},
    {Key::Throttle, &C::throttle},
    {Key::AttachInput, &C::attachInput},
    {Key::BypassOtherHooks, &C::bypassOtherHooks},
}};

// Booleans in the block are -1 for true, as the layout requires.
constexpr std::int32_t contextBool(bool value) { return value ? -1 : 0; }

// Boolean and tri-state keys are both stored and read as flags, so a tri-state's third value
// cannot survive the round trip.
bool isFlagKey(Key key) {
    const keyTypeT type = clientKeyDef(key).type;
    return type == keyTypeT::Boolean || type == keyTypeT::TriState;
}

void writeText(contextTextT& field, std::string_view text) {
    // fitted is at most 260 bytes, so the zero fill leaves at least the final byte as a terminator
    // and zeroes whatever an older, longer text left.
    const std::string fitted = fitContextText(text);
    field.fill('\0');
    std::copy(fitted.begin(), fitted.end(), field.begin());
}

std::string readText(const contextTextT& field) {
    // Another process may have left the field without its zero: never read past it.
    const auto end = std::find(field.begin(), field.end(), '\0');
    return std::string(field.begin(), end);
}

// With an empty call only the text is returned; otherwise, e.g. call "mmap" and error 22, a line
// "mmap: 22" is added after a CR LF.
std::string failureWithCall(const char* what, const std::string& call, int error) {
    std::string message = what;
    if (!call.empty()) message += "\r\n" + call + ": " + std::to_string(error);
    return message;
}

}  // namespace

// Linear search of the fields table; null for "Glossary" and for any key not in the table, which
// callers must check before dereferencing.
le32T clientContextT::*contextFieldOf(clientKeyIdT key) {
    for (const auto& [k, field] : fields) {
        if (k == key) return field;
    }
    return nullptr;
}

std::size_t contextOffsetOf(clientKeyIdT key) {
    // A static probe record gives a real object whose member addresses can be subtracted; e.g.
    // UseTessary yields 1976.
    static const clientContextT probe{};
    const le32T C::*field = contextFieldOf(key);
    // Keys without an integer field report the glossary text's offset, 2871.
    if (field == nullptr) return offsetof(clientContextT, glossary);
    return static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(&(probe.*field)) -
                                    reinterpret_cast<const unsigned char*>(&probe));
}

int contextFallbackValue(clientKeyIdT key) {
    // These are the values readers get when no block is mapped; flags are given as 1, the
    // read-side form.
    switch (key) {
        case Key::ActivateLinking:
        case Key::EnableSpacing:
        case Key::EnableCaps:
            return 1;
        case Key::CopyPasteLevel:
            return 64;
        default:
            return 0;
    }
}

std::string fitContextText(std::string_view text) {
    constexpr std::size_t limit = contextTextSize - 1;
    // Texts of up to 260 bytes are kept whole.
    if (text.size() <= limit) return std::string(text);
    std::string_view cut = text.substr(0, limit);
    // A reference "&#x...;" is at most 11 bytes: drop one that the cut left open.
    const std::size_t amp = cut.rfind("&#");
    // Example: a 300-byte text is cut to 260; if its last "&#" sits at 252 with no ';' after it,
    // 260 - 252 = 8 < 12 and the cut ends at 252. An "&#" at 200 with no ';' leaves 60 bytes and
    // is kept.
    if (amp != std::string_view::npos && cut.find(';', amp) == std::string_view::npos && limit - amp < 12) {
        cut = cut.substr(0, amp);
    }
    return std::string(cut);
}

// ---------------------------------------------------------------- mapping

bool SharedClientContext::open(platform::SharedObjects& shared, contextRoleT role) {
    // close() runs before role_ is replaced, so a block mapped earlier is cleared or not according
    // to the role it was opened with.
    close();
    failedCall_.clear();
    errorCode_ = 0;
    staleReset_ = false;
    role_ = role;
    platform::SharedMemoryResult result = shared.openSharedMemory(clientContextName, clientContextSize);
    // On failure block_ stays null, so every accessor behaves as though no block exists.
    if (!result.memory) {
        failedCall_ = result.failedCall;
        errorCode_ = result.errorCode;
        return false;
    }
    // A mapping of any other size is dropped here, reported as "mmap" with EINVAL.
    if (result.memory->bytes().size() != clientContextSize) {
        failedCall_ = "mmap";
        errorCode_ = EINVAL;
        return false;
    }
    block_ = std::move(result.memory);
    if (role == contextRoleT::Owner) {
        // Only a block that already existed is checked; any non-zero byte in it counts as stale.
        if (!block_->created()) {
            const auto bytes = block_->bytes();
            staleReset_ = std::any_of(bytes.begin(), bytes.end(), [](std::byte b) { return b != std::byte{0}; });
        }
        // Readers never get here, so they never wipe a block the owner is using.
        initialise();
    }
    return true;
}

void SharedClientContext::close() {
    // The owner's clears happen while the mapping is still held; a reader releases it untouched.
    if (block_ && role_ == contextRoleT::Owner) {
        clearClient();
        clearFocus();
    }
    block_.reset();
}

std::string SharedClientContext::failureMessage() const {
    return failureWithCall("CLIENTCTXT.Initializations failed", failedCall_, errorCode_);
}

clientContextT* SharedClientContext::record() const {
    if (!block_) return nullptr;
    // Layout alignment is 1 (checked in the header), so the record may sit at any address of the
    // mapping.
    return std::launder(reinterpret_cast<clientContextT*>(block_->bytes().data()));
}

void SharedClientContext::initialise() {
    const auto bytes = block_->bytes();
    std::fill(bytes.begin(), bytes.end(), std::byte{0});
    clearClient();
    clearFocus();
}

std::optional<clientContextT> SharedClientContext::snapshot() const {
    const clientContextT* r = record();
    if (r == nullptr) return std::nullopt;
    clientContextT copy;
    // One copy of the whole record: it can still change halfway, but the caller then works on
    // values that stay put.
    std::memcpy(&copy, r, sizeof copy);
    return copy;
}

// ---------------------------------------------------------------- subscribers

bool SharedClientContext::subscribe(const platform::Windows& windows, platform::WindowId window,
                                    std::uint32_t clientMessage, std::uint32_t focusMessage) {
    clientContextT* r = record();
    // A window that no longer exists is refused, so a dead window's number is never stored.
    if (r == nullptr || window == platform::kNoWindow || !windows.exists(window)) return false;
    for (subscriberSlotT& slot : r->subscribers) {
        // A non-zero window marks a slot taken; a window already subscribed takes another slot,
        // and unsubscribe frees every slot naming it.
        if (slot.window.get() != 0) continue;
        slot.clientMessage.set(static_cast<std::int32_t>(clientMessage));
        slot.focusMessage.set(static_cast<std::int32_t>(focusMessage));
        // The window goes in last, so the slot is marked taken only once its messages are in
        // place.
        slot.window.set(static_cast<std::int32_t>(window));
        return true;
    }
    return false;
}

void SharedClientContext::unsubscribe(platform::WindowId window) {
    clientContextT* r = record();
    if (r == nullptr || window == platform::kNoWindow) return;
    for (subscriberSlotT& slot : r->subscribers) {
        // A slot is reset whole, all three fields to 0.
        if (static_cast<platform::WindowId>(slot.window.get()) == window) slot = subscriberSlotT{};
    }
}

std::vector<subscriberT> SharedClientContext::subscribers() const {
    std::vector<subscriberT> list;
    const clientContextT* r = record();
    if (r == nullptr) return list;
    // Slots are listed in order, free ones skipped.
    for (const subscriberSlotT& slot : r->subscribers) {
        if (slot.window.get() == 0) continue;
        list.push_back({static_cast<platform::WindowId>(slot.window.get()),
                        static_cast<std::uint32_t>(slot.clientMessage.get()),
                        static_cast<std::uint32_t>(slot.focusMessage.get())});
    }
    return list;
}

void SharedClientContext::notify(platform::Windows& windows, clientPartT part) {
    clientContextT* r = record();
    if (r == nullptr) return;
    for (subscriberSlotT& slot : r->subscribers) {
        const auto window = static_cast<platform::WindowId>(slot.window.get());
        if (window == platform::kNoWindow) continue;
        // Freeing a dead window's slot here keeps a later window that reuses the number from
        // getting messages it never asked for.
        if (!windows.exists(window)) {
            slot = subscriberSlotT{};
            continue;
        }
        const le32T& message = part == clientPartT::Client ? slot.clientMessage : slot.focusMessage;
        windows.postMessage(window, static_cast<std::uint32_t>(message.get()), 0, 0);
    }
}

void SharedClientContext::clearSubscribers() {
    if (clientContextT* r = record()) r->subscribers.fill(subscriberSlotT{});
}

// ---------------------------------------------------------------- writing

void SharedClientContext::setIgnored(std::string_view executablePath, std::string_view className) {
    clientContextT* r = record();
    if (r == nullptr) return;
    writeText(r->ignoredPath, executablePath);
    writeText(r->ignoredClass, className);
    r->ignored.set(contextBool(true));
    r->excluded.set(contextBool(false));
}

void SharedClientContext::setExcluded(std::string_view executablePath, std::string_view className) {
    clientContextT* r = record();
    if (r == nullptr) return;
    writeText(r->excludedPath, executablePath);
    writeText(r->excludedClass, className);
    r->excluded.set(contextBool(true));
    r->ignored.set(contextBool(false));
}

// Only the flags are cleared; the path and class texts stay as they were.
void SharedClientContext::clearClassification() {
    clientContextT* r = record();
    if (r == nullptr) return;
    r->ignored.set(0);
    r->excluded.set(0);
}

void SharedClientContext::writeValue(clientKeyIdT key, int value) {
    clientContextT* r = record();
    le32T C::*field = contextFieldOf(key);
    // Keys without a field, and calls with no block mapped, are silently ignored.
    if (r == nullptr || field == nullptr) return;
    (r->*field).set(isFlagKey(key) ? contextBool(value != 0) : value);
}

void SharedClientContext::writeClientValues(const clientConfigT& config) {
    for (const clientKeyDefT& key : clientkeys::table) {
        if (key.part == clientPartT::Client) writeValue(key.id, config.value(key.id));
    }
}

void SharedClientContext::writeFocusValues(const clientConfigT& config) {
    for (const clientKeyDefT& key : clientkeys::table) {
        // Path-type keys are skipped; the glossary text is written on its own below.
        if (key.part == clientPartT::Focus && key.type != keyTypeT::Path) writeValue(key.id, config.value(key.id));
    }
    if (clientContextT* r = record()) writeText(r->glossary, config.glossary());
}

void SharedClientContext::writeClient(const windowIdentityT& identity, const clientConfigT& config) {
    clientContextT* r = record();
    if (r == nullptr) return;
    // Identities go into the block as 32-bit values.
    r->clientWindow.set(static_cast<std::int32_t>(identity.window));
    r->clientProcess.set(static_cast<std::int32_t>(identity.process));
    r->clientThread.set(static_cast<std::int32_t>(identity.thread));
    writeText(r->clientPath, identity.executablePath);
    writeText(r->clientFile, identity.executableName);
    writeText(r->clientClass, identity.className);
    r->applicationFrameHost.set(contextBool(identity.applicationFrameHost));
    // The identity is written first, then the client part's key values.
    writeClientValues(config);
}

void SharedClientContext::writeFocus(const windowIdentityT& identity, const clientConfigT& config) {
    clientContextT* r = record();
    if (r == nullptr) return;
    r->focusWindow.set(static_cast<std::int32_t>(identity.window));
    r->focusProcess.set(static_cast<std::int32_t>(identity.process));
    r->focusThread.set(static_cast<std::int32_t>(identity.thread));
    writeText(r->focusPath, identity.executablePath);
    writeText(r->focusFile, identity.executableName);
    writeText(r->focusClass, identity.className);
    writeFocusValues(config);
}

void SharedClientContext::clearClient() {
    clientContextT* r = record();
    if (r == nullptr) return;
    r->applicationFrameHost.set(0);
    r->clientWindow.set(0);
    r->clientProcess.set(0);
    r->clientThread.set(0);
    r->clientPath.fill('\0');
    r->clientFile.fill('\0');
    r->clientClass.fill('\0');
    for (const clientKeyDefT& key : clientkeys::table) {
        // Client keys are zeroed whatever their fallback is; the fallbacks apply only when no
        // block is mapped.
        if (key.part == clientPartT::Client) (r->*contextFieldOf(key.id)).set(0);
    }
}

void SharedClientContext::clearFocus() {
    clientContextT* r = record();
    if (r == nullptr) return;
    r->focusWindow.set(0);
    r->focusProcess.set(0);
    r->focusThread.set(0);
    r->focusPath.fill('\0');
    r->focusFile.fill('\0');
    r->focusClass.fill('\0');
    // The glossary belongs to the focus part and is cleared with it.
    r->glossary.fill('\0');
    for (const clientKeyDefT& key : clientkeys::table) {
        if (key.part == clientPartT::Focus && key.type != keyTypeT::Path) (r->*contextFieldOf(key.id)).set(0);
    }
}

// ---------------------------------------------------------------- reading

int SharedClientContext::value(clientKeyIdT key) const {
    const clientContextT* r = record();
    const le32T C::*field = contextFieldOf(key);
    // A key without a field reads as 0, with a block or without.
    if (field == nullptr) return 0;
    if (r == nullptr) return contextFallbackValue(key);
    const std::int32_t stored = (r->*field).get();
    // Flags read back as 1 or 0, so a stored -1 gives 1.
    return isFlagKey(key) ? (stored != 0 ? 1 : 0) : stored;
}

std::string SharedClientContext::textOf(contextTextT clientContextT::*field) const {
    const clientContextT* r = record();
    return r == nullptr ? std::string() : readText(r->*field);
}

std::uint32_t SharedClientContext::numberOf(le32T clientContextT::*field) const {
    const clientContextT* r = record();
    // Stored 32-bit values are returned unsigned, so a negative number reads back as a large one.
    return r == nullptr ? 0 : static_cast<std::uint32_t>((r->*field).get());
}

std::string SharedClientContext::ignoredPath() const { return textOf(&C::ignoredPath); }
std::string SharedClientContext::ignoredClass() const { return textOf(&C::ignoredClass); }
std::string SharedClientContext::excludedPath() const { return textOf(&C::excludedPath); }
std::string SharedClientContext::excludedClass() const { return textOf(&C::excludedClass); }
std::string SharedClientContext::clientPath() const { return textOf(&C::clientPath); }
std::string SharedClientContext::clientFile() const { return textOf(&C::clientFile); }
std::string SharedClientContext::clientClass() const { return textOf(&C::clientClass); }
std::string SharedClientContext::focusPath() const { return textOf(&C::focusPath); }
std::string SharedClientContext::focusFile() const { return textOf(&C::focusFile); }
std::string SharedClientContext::focusClass() const { return textOf(&C::focusClass); }
std::string SharedClientContext::glossary() const { return textOf(&C::glossary); }
platform::WindowId SharedClientContext::clientWindow() const { return numberOf(&C::clientWindow); }
platform::ProcessId SharedClientContext::clientProcess() const { return numberOf(&C::clientProcess); }
platform::ThreadId SharedClientContext::clientThread() const { return numberOf(&C::clientThread); }
platform::WindowId SharedClientContext::focusWindow() const { return numberOf(&C::focusWindow); }
platform::ProcessId SharedClientContext::focusProcess() const { return numberOf(&C::focusProcess); }
platform::ThreadId SharedClientContext::focusThread() const { return numberOf(&C::focusThread); }

bool SharedClientContext::applicationFrameHost() const {
    const clientContextT* r = record();
    // Any non-zero value counts as true, not just -1.
    return r != nullptr && r->applicationFrameHost.get() != 0;
}

bool SharedClientContext::ignored() const {
    const clientContextT* r = record();
    return r != nullptr && r->ignored.get() != 0;
}

bool SharedClientContext::excluded() const {
    const clientContextT* r = record();
    return r != nullptr && r->excluded.get() != 0;
}

bool SharedClientContext::dockingInForce(bool clientHasCaption) const {
    // With docking enabled, a captioned client always docks; a caption-less one docks only when
    // isEdgeProgram rejects its file name.
    if (!flag(Key::EnableDocking)) return false;
    return clientHasCaption || !isEdgeProgram(clientFile());
}

// Decided from the file name alone, as isConsoleProgram judges it.
bool SharedClientContext::consoleFocus() const { return isConsoleProgram(focusFile()); }

// Decided from the client's file name alone, through isVirtualBoxProgram.
bool SharedClientContext::virtualBoxClient() const { return isVirtualBoxProgram(clientFile()); }

}  // namespace tes::tracking
