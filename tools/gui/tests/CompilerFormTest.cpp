// The compiler window: documents of several kinds compiled on the worker into the list of entries,
// marked entries added to the target, entries the target holds not offered again, and cancel.
#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "base/FileList.h"
#include "base/testing/QtTestApp.h"
#include "glossary/GlossaryIO.h"
#include "glossary/GlossaryParse_xglo.h"
#include "tools/gui/CompilerForm.h"

namespace tes::compiler {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder in the system temp directory with an empty target glossary and
// three documents. They are a plain text, an RTF and an HTML page, all sharing the phrase
// quarterly report and the word café.
class compilerFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = (fs::temp_directory_path() / "tes-compiler-form").string();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        clearPathCache();
        context_.userFolder = folder_;
        target_ = normalizePath(folder_ + "/Target.xglo");
        ASSERT_TRUE(createEmptyGlossaryFile(target_, glossaryTypeT::W_N_P_GLOSSARY_TYPE, context_));
        // The text and RTF files spell café with the single byte E9, the HTML file with the UTF-8
        // pair C3 A9; the candidate list shows the UTF-8 form for both.
        write("notes.txt", "The quarterly report is late. Send the quarterly report to caf\xE9 owners.\n");
        write("memo.rtf", "{\\rtf1\\ansi The {\\b quarterly report} is ready for caf\xE9 owners.}");
        write("page.html", "<p>Another <i>quarterly report</i> for caf\xC3\xA9 owners.</p>");
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;
        return folder_ + "/" + name;
    }
    std::unique_ptr<TCompilerForm> form() {
        // Short forms: the initials of the words.
        auto f = std::make_unique<TCompilerForm>(target_, context_, compilationSettingsT{3, 6, 60, 1, 2, 2, 3},
                                                 [](std::string_view text) {
                                                     std::string initials;
                                                     bool start = true;
                                                     for (const char c : text) {
                                                         // A character is kept only at the start or right
                                                         // after a space, lowercased; for "for café owners"
                                                         // the f, c and o give fco.
                                                         if (start && c != ' ') initials.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
                                                         start = c == ' ';
                                                     }
                                                     return initials;
                                                 });
        // Errors are collected instead of shown, so a test can assert that none occurred.
        f->showError = [this](const std::string& caption, const std::string& text) { errors_.push_back(caption + ": " + text); };
        f->addFiles({folder_ + "/notes.txt", folder_ + "/memo.rtf", folder_ + "/page.html"});
        return f;
    }
    // Each list row reads as short form, a tab, then long form.
    static std::vector<std::string> listed(const TCompilerForm& f) {
        std::vector<std::string> out;
        for (int i = 0; i < f.candidateList().count(); ++i) out.push_back(f.candidateList().item(i)->text().toStdString());
        return out;
    }

    std::string folder_;
    std::string target_;
    glossaryContextT context_;
    std::vector<std::string> errors_;
};

TEST_F(compilerFormTest, compiledEntriesAreMarkedAndAddedToTheTarget) {
    auto f = form();
    // Setting resultFile makes the form also write the compiled entries as a glossary, which is
    // loaded below.
    f->resultFile = folder_ + "/EnrichFromDocumentsInput.xglo";
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Enrich from Documents - Target"));
    f->show();
    f->compile();
    // compile returns at once; the test waits, up to 20 seconds, until the worker is no longer
    // joinable.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->compiling(); }, 20000));
    EXPECT_EQ(f->progressBar().value(), 100);
    // Row 2 is page.html, the last file added; column 1 holds its status.
    EXPECT_EQ(f->fileList().item(2, 1)->text(), QStringLiteral("Extract Text Done"));
    // Three single words, then four phrases, each with the short form the initials rule gives.
    EXPECT_EQ(listed(*f), (std::vector<std::string>{"o\towners", "q\tquarterly", "r\treport", "co\tcaf\xC3\xA9 owners",
                                                    "fco\tfor caf\xC3\xA9 owners", "qr\tquarterly report",
                                                    "tqr\tthe quarterly report"}));
#ifdef TES_SCREENSHOT_DIR
    QDir().mkpath(QStringLiteral(TES_SCREENSHOT_DIR));
    QApplication::processEvents();
    EXPECT_TRUE(f->grab().save(QStringLiteral(TES_SCREENSHOT_DIR "/compiler-window.png")));
#endif
    // The compiled entries are also the temporary glossary.
    glossaryT result(f->resultFile);
    ASSERT_TRUE(loadGlossary(result, context_));
    // The temporary glossary holds the same seven entries as the list.
    EXPECT_EQ(result.entryCount(), 7);
    // Rows 3 and 5 are co and qr; only these two are added, so enrich returns 2.
    f->setMarked(3, true);
    f->setMarked(5, true);
    EXPECT_EQ(f->enrich(), 2);
    EXPECT_TRUE(errors_.empty());
    glossaryT target(target_);
    ASSERT_TRUE(loadGlossary(target, context_));
    std::vector<std::string> entries;
    for (const pairT* p : target.pairs.items()) entries.push_back(std::string(p->shortView()) + "=" + std::string(p->longView()));
    // The loaded target's long form compares equal to the single-byte E9 spelling, not the UTF-8
    // one shown in the list.
    EXPECT_EQ(entries, (std::vector<std::string>{"co=caf\xE9 owners", "qr=quarterly report"}));
    // Target.bak beside the target shows that a backup was made before saving.
    EXPECT_TRUE(fs::exists(folder_ + "/Target.bak"));

    // Compiled again, what the target holds is not offered.
    f->compile();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->compiling(); }, 20000));
    // co and qr, now in the target, are left out; the other five keep their order.
    EXPECT_EQ(listed(*f), (std::vector<std::string>{"o\towners", "q\tquarterly", "r\treport", "fco\tfor caf\xC3\xA9 owners",
                                                    "tqr\tthe quarterly report"}));
}

TEST_F(compilerFormTest, theClipboardsTextIsCompiledForTheTargetAndNotKept) {
    std::vector<std::string> listedEntries;
    QString title;
    // Here the short form is the first character, so both quarterly and quarterly report get q.
    enrichFromClipboard(target_, "Quarterly report, quarterly report.", compilationSettingsT{1, 6, 60, 0, 1, 2, 2},
                        context_, folder_ + "/Temp", [](std::string_view text) { return std::string(text.substr(0, 1)); },
                        [this](const std::string& caption, const std::string& text) { errors_.push_back(caption + ": " + text); },
                        nullptr, [&](QDialog& dialog) {
                            // The run hook receives the dialog instead of exec(), so the test
                            // looks at it while its worker compiles.
                            auto& f = dynamic_cast<TCompilerForm&>(dialog);
                            title = f.windowTitle();
                            ASSERT_TRUE(QTest::qWaitFor([&] { return !f.compiling(); }, 10000));
                            listedEntries = listed(f);
                        });
    EXPECT_EQ(title, QStringLiteral("Select Enrich Entries for Target"));
    // Besides quarterly report, the phrase report, quarterly is found across the comma.
    EXPECT_EQ(listedEntries, (std::vector<std::string>{"q\tquarterly", "r\treport", "q\tquarterly report", "r\treport, quarterly"}));
    EXPECT_TRUE(errors_.empty());
    // The clipboard's temporary document is removed when the job ends, while the compiled glossary
    // stays in the Temp folder.
    EXPECT_FALSE(fs::exists(folder_ + "/Temp/clipboardText.txt"));
    EXPECT_TRUE(fs::exists(folder_ + "/Temp/EnrichFromClipboardInput.xglo"));

    // Empty text stops before any window: the run hook would fail the test if it were called.
    enrichFromClipboard(target_, "", {}, context_, folder_ + "/Temp", {},
                        [this](const std::string& caption, const std::string& text) { errors_.push_back(caption + ": " + text); },
                        nullptr, [](QDialog&) { FAIL() << "no window without text"; });
    EXPECT_EQ(errors_, std::vector<std::string>{"Missing Compilation Input: You need to copy some text to the clipboard."});
}

TEST_F(compilerFormTest, documentsDroppedOnTheWindowJoinTheList) {
    auto f = form();
    QMimeData data;
    // extra.txt is never written; the drop adds its path to the list without reading the file.
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder_ + "/extra.txt"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.get(), &enter);
    // The form accepts a drag that carries local file URLs.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.get(), &drop);
    // The three documents from form() plus the dropped one.
    ASSERT_EQ(f->fileList().rowCount(), 4);
    EXPECT_EQ(f->fileList().item(3, 0)->text().toStdString(), folder_ + "/extra.txt");
}

TEST_F(compilerFormTest, cancelStopsTheWorkerWithinASecond) {
    std::string big;
    big.reserve(40u << 20);
    // 40u << 20 is 41,943,040 bytes, enough text that counting it is still going on when cancel is
    // asked.
    for (int i = 0; big.size() < (40u << 20); ++i) big += "word" + std::to_string(i % 50000) + " another phrase here, ";
    write("big.txt", big);
    auto f = form();
    f->addFiles({folder_ + "/big.txt"});
    f->compile();
    // Once the big file is being counted, cancel.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->progressText().text().startsWith(QStringLiteral("Counting")); }, 20000));
    const auto asked = std::chrono::steady_clock::now();
    f->cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->compiling(); }, 5000));
    // The whole stop, from cancel until the worker is joined, must take under a second.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
    EXPECT_EQ(f->progressText().text(), QStringLiteral("Compilation cancelled"));
    // A cancelled compilation offers no candidates.
    EXPECT_EQ(f->candidateList().count(), 0);
}

}  // namespace
}  // namespace tes::compiler
