// The Productivity window: both columns from the run and the stored history, Reset History with its
// question, and the printed text; a screenshot for a look at the window.
#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QTimer>

#include "base/testing/QtTestApp.h"
#include "engine/gui/ProductivityForm.h"

namespace tes::engine::gui {
namespace {

class ProductivityFormTest : public ::testing::Test {
protected:
    // The callbacks read and write the fixture's fields. A test sets run_, stored_ and answer_
    // before building the form, then checks stored_, asked_ and printed_.
    productivitySourceT source() {
        productivitySourceT s;
        s.run = [this] { return run_; };
        s.stored = [this] { return stored_; };
        s.store = [this](const productivityHistoryT& h) { stored_ = h; };
        // A fixed today makes the session date and the reset date predictable.
        s.today = [] { return calendarDateT{2026, 12, 13}; };
        s.confirm = [this](const std::string& caption, const std::string&) {
            asked_ = caption;
            return answer_;
        };
        s.print = [this](const std::string& title, const std::string& text) {
            // Records the title and text joined by a newline and reports success, as if the user
            // did not cancel.
            printed_ = title + "\n" + text;
            return true;
        };
        return s;
    }

    ProductivityCounters run_;
    // A history dated 2024-02-03 with 96 keys typed and a second count of 193.
    productivityHistoryT stored_{{2024, 2, 3}, 96, 193};
    bool answer_ = false;
    std::string asked_;
    std::string printed_;
};

TEST_F(ProductivityFormTest, SessionAndHistoryColumns) {
    run_.addKeysTyped(4);
    run_.addCharacters(7);
    ProductivityForm form(source());
    EXPECT_EQ(form.windowTitle(), "Productivity");
    const auto session = form.columnTexts(0);
    // With 4 keys and 7 characters, the column shows 7−4=3, then 3/7 as 42% (truncated, not
    // rounded), 3/4 as 75% and 7/4 as 1.75.
    EXPECT_EQ(std::vector<std::string>(session.begin() + 1, session.end()),
              (std::vector<std::string>{"4", "3", "7", "42%", "75%", "1.75"}));
    EXPECT_EQ(session[0], shortDateText({2026, 12, 13}));
    const auto history = form.columnTexts(1);
    EXPECT_EQ(history[0], shortDateText({2024, 2, 3}));
    // The history column adds the run to the stored figures: 96+4=100 and 193+7=200. That gives a
    // difference of 100, 100/200 as 50%, 100/100 as 100% and 200/100 as 2.00.
    EXPECT_EQ(std::vector<std::string>(history.begin() + 1, history.end()),
              (std::vector<std::string>{"100", "100", "200", "50%", "100%", "2.00"}));

    // A screenshot is saved only when TES_SCREENSHOT_DIR is non-empty.
    if (const char* dir = TES_SCREENSHOT_DIR; *dir != 0) {
        QDir().mkpath(dir);
        form.adjustSize();
        form.grab().save(QString(dir) + "/productivity.png");
    }
}

TEST_F(ProductivityFormTest, ResetHistoryAsksAndKeepsTheSession) {
    run_.addKeysTyped(2);
    run_.addCharacters(5);
    ProductivityForm form(source());
    form.resetHistory();  // No
    EXPECT_EQ(asked_, "Reset Productivity History");
    // The answer was No, so the stored history is unchanged.
    EXPECT_EQ(stored_.keysTyped, 96);
    answer_ = true;
    form.resetHistory();
    EXPECT_EQ(stored_, (productivityHistoryT{{2026, 12, 13}, 0, 0}));
    // After Yes, the history restarts today with zero counts and the column is refilled, so it
    // equals the session column.
    EXPECT_EQ(form.columnTexts(1), form.columnTexts(0));
}

TEST_F(ProductivityFormTest, PrintsBothColumnsAsOneDocument) {
    ProductivityForm form(source());
    form.print();
    // The document named without the colon: a print to a file proposes "Productivity Summary.pdf".
    EXPECT_EQ(printed_.rfind("Productivity Summary\n   \nSESSION", 0), 0u) << printed_;
    // run_ is left empty, so the history shows the stored 96 alone.
    EXPECT_NE(printed_.find("Keystrokes Typed:          \t96\n"), std::string::npos) << printed_;
}

TEST_F(ProductivityFormTest, PrintingLeavesTheWindowOpen) {
    ProductivityForm form(source());
    bool openAfterPrint = false;
    // Zero-delay timers run print inside exec(), while the dialog is modal. A second timer checks
    // visibility one turn later and then accepts, so that exec() returns.
    QTimer::singleShot(0, &form, [&] {
        form.print();
        // Still in its exec() one turn of the event loop later.
        QTimer::singleShot(0, &form, [&] {
            openAfterPrint = form.isVisible();
            form.accept();
        });
    });
    form.exec();
    EXPECT_TRUE(openAfterPrint);
}

}  // namespace
}  // namespace tes::engine::gui
