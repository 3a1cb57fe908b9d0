// Finding windows by title on a real X server. These cases change the root window's properties, so
// they run only on a private display (ctest's api_link_by_name starts one with xvfb-run).
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "TesApi.h"
#include "api/tests/RecordingSink.h"
#include "api/tests/ServerThread.h"
#include "api/tests/TestClient.h"

namespace tes {
namespace {

using testing::ScopedEnv;

// Each case talks to the X server named by DISPLAY and to a ServerThread whose socket path is set
// in the API's socket variable, so requests made by the API calls here land in sink.
class LinkByName : public ::testing::Test {
protected:
    void SetUp() override {
        // Both variables must be set; a skip here leaves c_ null, which TearDown checks before
        // touching the connection.
        if (std::getenv("TES_PRIVATE_DISPLAY") == nullptr || std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a private X display (TES_PRIVATE_DISPLAY)";
        // With a null display name xcb uses DISPLAY; xcb_connect returns a connection object even
        // when it fails, so only the error flag tells.
        c_ = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(c_), 0);
        // Test windows are made as children of the first listed screen's root, and the stacking
        // property is set on that same root.
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    void TearDown() override {
        if (c_ == nullptr) return;
        // Removing the stacking property keeps a list set by one case from ordering the next
        // case's windows; the closing round trip waits until the server has done all of it.
        xcb_delete_property(c_, root_, atom("_NET_CLIENT_LIST_STACKING"));
        for (const xcb_window_t w : windows_) xcb_destroy_window(c_, w);
        sync();
        xcb_disconnect(c_);
    }

    xcb_atom_t atom(const char* name) {
        // only_if_exists is 0, so a missing atom is created; a failed reply yields 0.
        auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        std::free(r);
        return a;
    }
    // GetInputFocus is a cheap round trip: the server handles one connection's requests in order,
    // so its reply means every earlier request is done.
    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    // A top-level window with a title: WM_NAME as Latin-1, or _NET_WM_NAME as UTF-8.
    xcb_window_t window(const std::string& title, bool utf8, bool mapped = true) {
        const xcb_window_t w = xcb_generate_id(c_);
        // A 50x50 window at the root's origin with no border, taking depth and visual from the
        // parent.
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, 0, 0, 50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        if (utf8)
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                                static_cast<std::uint32_t>(title.size()), title.data());
        else
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                static_cast<std::uint32_t>(title.size()), title.data());
        // Unmapped windows stay in the window tree, which lets a case check that they are not
        // matched.
        if (mapped) xcb_map_window(c_, w);
        // Waits so the window and its title exist on the server before the API searches for them.
        sync();
        windows_.push_back(w);
        return w;
    }

    std::string linkRequest(xcb_window_t w) {
        // The exact text Link_By_Name, Link_to_MS_Word and Link_Tessary are expected to send, with
        // the window id in decimal.
        return R"(api="LinkToClient" clientWindow=")" + std::to_string(w) + "\"";
    }
    // Clearing after each read makes every expectation see only the requests since the previous
    // one.
    std::vector<std::string> takeRequests() {
        auto r = sink.requests();
        sink.clear();
        return r;
    }

    // Declaration order matters: server needs sink, socket needs the server's path, and
    // destruction in reverse restores the variable before the server stops.
    testing::RecordingSink sink;
    testing::ServerThread server{sink};
    ScopedEnv socket{apiSocketVariable, server.socketPath().c_str()};
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    std::vector<xcb_window_t> windows_;
};

TEST_F(LinkByName, FindsTheTopmostVisibleWindowWhoseTitleContainsTheText) {
    const xcb_window_t word = window("Report.docx - Word", false);
    const xcb_window_t notes = window("\xC3\x9C" "berblick \xE2\x80\x93 Notes", true);  // "Überblick – Notes"
    window("Hidden Word", false, /*mapped=*/false);
    window("", false);

    Link_By_Name(u"Word");
    EXPECT_EQ(takeRequests(), std::vector<std::string>{linkRequest(word)});
    Link_to_MS_Word();
    EXPECT_EQ(takeRequests(), std::vector<std::string>{linkRequest(word)});
    Link_By_Name(u"\u00DCberblick \u2013");
    EXPECT_EQ(takeRequests(), std::vector<std::string>{linkRequest(notes)});
    // The 8-bit entry point must convert its input before it can match the UTF-8 _NET_WM_NAME of
    // the notes window.
    Link_By_Name_A("\xDC" "berblick \x96");  // the same title part in Windows-1252
    EXPECT_EQ(takeRequests(), std::vector<std::string>{linkRequest(notes)});

    Link_By_Name(u"word");  // case-sensitive
    Link_By_Name(u"No such title");
    Link_By_Name(nullptr);
    Link_By_Name_A(nullptr);
    // One check covers all four calls above: none of them may send a request.
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(LinkByName, TheWindowManagersStackingOrderComesFirst) {
    const xcb_window_t a = window("First Word", false);
    const xcb_window_t b = window("Second Word", false);
    Link_By_Name(u"Word");
    EXPECT_EQ(takeRequests(), std::vector<std::string>{linkRequest(b)});  // created last: on top

    // A window manager lists its windows bottom first.
    const xcb_window_t stacking[] = {b, a};
    // With the property holding {b, a}, bottom first, a is topmost, so the window manager's list
    // overrides the server's order in which b was on top.
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 32, 2,
                        stacking);
    sync();
    Link_By_Name(u"Word");
    EXPECT_EQ(takeRequests(), std::vector<std::string>{linkRequest(a)});
}

TEST_F(LinkByName, LinkTessaryChecksTheHandleIsAWindow) {
    const xcb_window_t w = window("Client", false);
    // For a real window the call returns -1 and sends LinkToClient; a handle expected to name no
    // window returns 0 and sends nothing.
    EXPECT_EQ(Link_Tessary(static_cast<intptr_t>(w)), -1);
    EXPECT_EQ(takeRequests(), std::vector<std::string>{linkRequest(w)});
    EXPECT_EQ(Link_Tessary(0x7FFFFFF), 0);
    EXPECT_TRUE(takeRequests().empty());
}

}  // namespace
}  // namespace tes
