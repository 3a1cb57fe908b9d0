/*
 * Checks that pickableWindows, given the windows of a simulated desktop, offers only the visible,
 * titled, non-shell windows of programs other than this one, ordered by title. Six windows are
 * built; only two of them qualify, and the result is compared handle by handle.
 */
#include "host/core/PickWindows.h"

#include <gtest/gtest.h>

#include "platform/sim/SimDesktop.h"

namespace tes::host {
namespace {

TEST(PickWindowsTest, VisibleTitledWindowsOfOtherProgramsSortedByTitle) {
    platform::sim::SimDesktop desk;
    // Each call makes a new process and thread for the given executable and puts one window on it,
    // so every window belongs to its own program; visibility and the shell flag are the two
    // properties being varied.
    auto window = [&](const std::string& exe, const std::string& title, bool visible = true, bool shell = false) {
        const platform::ThreadId thread = desk.createThread(desk.createProcess(exe));
        platform::sim::WindowSpec shape;
        shape.thread = thread;
        shape.className = "Window";
        shape.visible = visible;
        shape.desktopShell = shell;
        const platform::WindowId w = desk.createWindow(shape);
        desk.setTitle(w, title);
        return w;
    };
    // Zeta is created before alpha, so the expected order below can only come from sorting by
    // title and not from creation order.
    const platform::WindowId zeta = window("/usr/bin/zeta", "zeta notes");
    const platform::WindowId alpha = window("/usr/bin/alpha", "Alpha mail");
    // The hidden window, the shell window and the window with an empty title are each excluded by
    // one rule apiece.
    window("/usr/bin/hidden", "hidden", false);
    window("/usr/bin/panel", "Panel", true, true);
    window("/usr/bin/untitled", "");
    // This window has a title but sits on the program's own thread, so it must be left out as
    // belonging to this program.
    platform::sim::WindowSpec own;
    own.thread = desk.programThread();
    desk.setTitle(desk.createWindow(own), "Tessary");

    // The handles come back as unsigned integers, which is why the expected window ids are cast
    // before they are compared.
    const std::vector<engine::pickWindowT> picks = pickableWindows(desk.platform().windows);
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[0].handle, static_cast<std::uintptr_t>(alpha));
    EXPECT_EQ(picks[0].title, "Alpha mail");
    EXPECT_EQ(picks[0].executable, "/usr/bin/alpha");
    EXPECT_EQ(picks[1].handle, static_cast<std::uintptr_t>(zeta));
}

}  // namespace
}  // namespace tes::host
