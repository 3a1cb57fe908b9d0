// The compiler's counting on small texts whose words and phrases are counted by hand, the text of
// documents in their encodings, and cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "glossary/GlossaryParse_xglo.h"
#include "glossary/maint/ShortFormRules.h"
#include "tools/compiler/CompExpert.h"
#include "tools/compiler/CompText.h"
#include "tools/compiler/Enrich.h"
#include "tools/compiler/Extractor.h"
#include "glossary/GlossaryIO.h"

namespace tes::compiler {
namespace {

const compilationSettingsT clipboard{1, 6, 60, 0, 1, 2, 4};
const compilationSettingsT documents{5, 6, 60, 0, 2, 2, 8};

std::vector<std::string> texts(const std::vector<compiledEntryT>& entries) {
    std::vector<std::string> out;
    for (const compiledEntryT& e : entries) out.push_back(e.text + "=" + std::to_string(e.count));
    return out;
}

TEST(compilerTest, caseVariantsShareTheirCountAndTheLowerCaseOneIsKept) {
    compilationExpertT expert(documents);
    ASSERT_TRUE(expert.compile({"Report on the Report. Report report, report REPORT! Reported."}));
    EXPECT_EQ(expert.words().at("Report").total, 6);
    EXPECT_EQ(expert.words().at("report").total, 6);
    EXPECT_EQ(expert.words().at("REPORT").total, 6);
    EXPECT_EQ(expert.words().at("Reported").total, 1);
    EXPECT_EQ(texts(expert.keptWords()), std::vector<std::string>{"report=6"});
}

TEST(compilerTest, phrasesFollowTheLengthSentenceAndQuoteRules) {
    struct caseT {
        std::string text;
        std::vector<std::string> phrases;
    };
    const caseT cases[] = {
        // Two-word phrases need words of four letters, longer ones first and last words of three. At
        // the start of a sentence "The" becomes "the" (which occurs), "Then" stays (no "then").
        {"The quick brown fox. Then the dog ran.",
         {"Then the dog=1", "Then the dog ran=1", "quick brown=1", "quick brown fox=1", "the dog ran=1",
          "the quick brown=1", "the quick brown fox=1"}},
        // In the middle of a sentence capitals stay; no phrase starts with a word of one letter.
        {"I love New York City.", {"New York City=1", "York City=1", "love New York=1", "love New York City=1"}},
        // A quoted phrase counts with and without its quotes; a comma inside a phrase stays.
        {"Say \"good morning\" to them, please",
         {"\"good morning\"=1", "\"good morning\" to them=1", "Say \"good morning\"=1", "good morning=1",
          "them, please=1"}},
        // "in the" is never a phrase; "the in the" has three words.
        {"in the in the in the", {"the in the=2"}},
        // A comma at the end of a phrase is left out.
        {"quarterly report, today", {"quarterly report=1", "quarterly report, today=1", "report, today=1"}},
    };
    for (const caseT& c : cases) {
        compilationExpertT expert(clipboard);
        ASSERT_TRUE(expert.compile({c.text}));
        EXPECT_EQ(texts(expert.keptPhrases()), c.phrases) << c.text;
    }
}

TEST(compilerTest, phrasesOfOneWordWithAnUnmatchedMark) {
    // A minimum of one word lets a single word with an unmatched closing mark be a phrase.
    compilationExpertT expert(compilationSettingsT{1, 1, 60, 10, 1, 1, 2});
    ASSERT_TRUE(expert.compile({"said: endings\" then \"openings"}));
    const std::vector<std::string> phrases = texts(expert.keptPhrases());
    EXPECT_NE(std::find(phrases.begin(), phrases.end(), "endings=1"), phrases.end());
    EXPECT_NE(std::find(phrases.begin(), phrases.end(), "openings=1"), phrases.end());
}

TEST(compilerTest, phrasesAndTheirWordsMustBeFrequentEnough) {
    compilationExpertT expert(documents);
    ASSERT_TRUE(expert.compile({"Please send the quarterly report today. Please send the quarterly report soon.",
                                "Nothing else repeats here."}));
    EXPECT_EQ(texts(expert.keptPhrases()),
              (std::vector<std::string>{"Please send=2", "Please send the=2", "Please send the quarterly=2",
                                        "Please send the quarterly report=2",
                                        "quarterly report=2", "send the quarterly=2", "send the quarterly report=2",
                                        "the quarterly report=2"}));
}

TEST(compilerTest, documentsAreReadInTheirEncoding) {
    struct caseT {
        std::string bytes;
        std::string text;
    };
    const caseT cases[] = {
        {"caf\xE9 \x80 \x93quoted\x94", "caf\xE9 \x80 \x93quoted\x94"},  // Windows-1252
        {"caf\xC3\xA9 \xE2\x82\xAC \xC5\x91", "caf\xE9 \x80 &#x151;"},      // UTF-8, a character beyond 1252 kept
        {"\xEF\xBB\xBFplain", "plain"},
        {std::string("\xFF\xFE" "c\0a\0f\0\xE9\0\x51\x01", 12), "caf\xE9&#x151;"},
        {std::string("\xFE\xFF\0x\x20\xAC", 6), "x\x80"},
    };
    for (const caseT& c : cases) EXPECT_EQ(decodeText(c.bytes), c.text) << c.bytes;
}

TEST(compilerTest, rtfAndHtmlDocumentsGiveTheirText) {
    const auto folder = std::filesystem::temp_directory_path() / "tes-compiler-test";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "a.rtf") << "{\\rtf1\\ansi {\\b quarterly} report}";
    std::ofstream(folder / "a.html") << "<html><body><p>quarterly <b>report</b></p><script>hidden()</script></body></html>";
    EXPECT_EQ(documentText((folder / "a.rtf").string()).find("quarterly report"), 0u) << documentText((folder / "a.rtf").string());
    EXPECT_NE(documentText((folder / "a.html").string()).find("quarterly report"), std::string::npos);
    EXPECT_EQ(documentText((folder / "a.html").string()).find("hidden"), std::string::npos);
    EXPECT_EQ(documentText((folder / "none.txt").string()), "");
    std::filesystem::remove_all(folder);
}

TEST(compilerTest, theResultIsAGlossaryWithShortForms) {
    const auto folder = std::filesystem::temp_directory_path() / "tes-compiler-result";
    std::filesystem::create_directories(folder);
    compilationExpertT expert(clipboard);
    ASSERT_TRUE(expert.compile({"Quarterly report, quarterly report."}));
    glossaryContextT context;
    context.userFolder = folder.string();
    const std::string file = (folder / "EnrichFromClipboardInput.xglo").string();
    shortFormComputerT rules([] { return nullptr; }, [] { return nullptr; });
    ASSERT_TRUE(expert.writeResult(file, context, [&](std::string_view text) { return rules.compute(text, {}).shortForm; }));
    glossaryT glossary(file);
    ASSERT_TRUE(loadGlossary(glossary, context));
    std::vector<std::string> entries;
    for (const pairT* p : glossary.pairs.items()) entries.push_back(std::string(p->shortView()) + "=" + std::string(p->longView()));
    // The sentence's first word is taken in lower case, so both halves count as one phrase.
    EXPECT_EQ(entries, (std::vector<std::string>{"q=quarterly", "r=report", "qr=quarterly report",
                                                 "qrq=quarterly report, quarterly",
                                                 "qrqr=quarterly report, quarterly report", "rq=report, quarterly",
                                                 "rqr=report, quarterly report"}));
    std::filesystem::remove_all(folder);
}

TEST(compilerTest, extractorsRunWithoutAShellWithinTheirLimits) {
    // The arguments reach the program as they are.
    const extractionT echoed = runExtractor({"printf", "%s", "a; echo injected $(id)"});
    EXPECT_TRUE(echoed.ok);
    EXPECT_EQ(echoed.output, "a; echo injected $(id)");
    // Output beyond the limit is cut and the program ended.
    const extractionT bounded = runExtractor({"yes"}, 1000);
    EXPECT_EQ(bounded.output.size(), 1000u);
    // A program that takes too long is ended at the limit.
    const auto started = std::chrono::steady_clock::now();
    const extractionT slow = runExtractor({"sleep", "10"}, 1000, std::chrono::milliseconds(300));
    EXPECT_FALSE(slow.ok);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(runExtractor({"tes-no-such-program"}).ok);
    EXPECT_FALSE(runExtractor({"false"}).ok);
    // A document named like an option stays a document.
    EXPECT_EQ(extractorCommand("-rf.pdf")->at(4), "./-rf.pdf");
    EXPECT_EQ(extractorCommand("/d/Report.DOCX")->front(), "docx2txt");
    EXPECT_FALSE(extractorCommand("/d/notes.txt").has_value());
}

TEST(compilerTest, textsAreReusedOnlyWhileTheirFileIsUnchanged) {
    const auto folder = std::filesystem::temp_directory_path() / "tes-compiler-cache";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "a.txt").string();
    std::ofstream(file) << "first text";
    extractionCacheT cache;
    EXPECT_EQ(cache.text(file), "first text");
    std::ofstream(file) << "other text";  // the same size: the modification time tells
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    EXPECT_EQ(cache.text(file), "other text");
    std::ofstream(file) << "a longer text";
    EXPECT_EQ(cache.text(file), "a longer text");

    // Many files are read by no more threads than there are cores, each text in its place.
    std::vector<std::string> files;
    for (int i = 0; i < 64; ++i) {
        files.push_back((folder / ("f" + std::to_string(i) + ".txt")).string());
        std::ofstream(files.back()) << "text " << i;
    }
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    const std::vector<std::string> texts = extractTexts(files, cache, nullptr, [&](std::size_t, bool done) {
        const int now = done ? --running : ++running;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
    });
    EXPECT_LE(most.load(), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    ASSERT_EQ(texts.size(), 64u);
    EXPECT_EQ(texts[63], "text 63");
    std::filesystem::remove_all(folder);
}

TEST(compilerTest, enrichGlossaryArgumentsDefaultToThePanelsValues) {
    EXPECT_EQ(enrichSettings(""), (compilationSettingsT{1, 6, 60, 0, 1, 2, 4}));
    EXPECT_EQ(enrichSettings("minFrequencyWords=\"2\" maxLenWords=\"12\" maxLenPhrases=\"6\""),
              (compilationSettingsT{2, 6, 12, 0, 1, 2, 6}));
}

TEST(compilerTest, clipboardEnrichmentChecksItsTargetAndItsInput) {
    const auto folder = std::filesystem::temp_directory_path() / "tes-compiler-enrich";
    std::filesystem::create_directories(folder);
    glossaryContextT context;
    context.userFolder = folder.string();
    const std::string words = (folder / "Words.xglo").string();
    const std::string typos = (folder / "Typos.xglo").string();
    ASSERT_TRUE(createEmptyGlossaryFile(words, glossaryTypeT::W_N_P_GLOSSARY_TYPE, context));
    ASSERT_TRUE(createEmptyGlossaryFile(typos, glossaryTypeT::TYPO_GLOSSARY_TYPE, context));
    EXPECT_FALSE(enrichProblem(words, "some text").has_value());
    EXPECT_EQ(enrichProblem(words, " \r\n")->text, "You need to copy some text to the clipboard.");
    EXPECT_EQ(enrichProblem(typos, "text")->text,
              "Target glossary Typos is of type TYPO_GLOSSARY_TYPE.\r\n\r\nEnrich is not supported for this type of glossary.");
    std::filesystem::permissions(words, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    EXPECT_EQ(enrichProblem(words, "text")->text, "The glossary Words is read-only and cannot be edited.");

    // The clipboard's text is in the temporary folder while the job runs, and only then.
    std::string path;
    {
        const clipboardTextFileT file(folder.string(), "caf\xE9 &#x151;");
        ASSERT_TRUE(file.written());
        path = file.path();
        EXPECT_EQ(documentText(path), "caf\xE9 &#x151;");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    std::filesystem::remove_all(folder);
}

TEST(compilerTest, oneOrSeveralWorkersCountTheSame) {
    std::vector<std::string> many;
    for (int i = 0; i < 9; ++i)
        many.push_back("The quarterly report " + std::to_string(i % 3) + " is late. Send the quarterly report to Report owners.");
    compilationExpertT one(clipboard), two(clipboard);
    one.setWorkers(1);
    two.setWorkers(2);
    ASSERT_TRUE(one.compile(many));
    ASSERT_TRUE(two.compile(many));
    EXPECT_EQ(texts(one.keptWords()), texts(two.keptWords()));
    EXPECT_EQ(texts(one.keptPhrases()), texts(two.keptPhrases()));
    EXPECT_FALSE(one.keptPhrases().empty());
}

TEST(compilerTest, cancelStopsTheCount) {
    std::string big;
    for (int i = 0; i < 20000; ++i) big += "alpha beta gamma delta ";
    std::atomic<bool> cancel{true};
    compilationExpertT expert(clipboard);
    EXPECT_FALSE(expert.compile({big}, &cancel));
}

}  // namespace
}  // namespace tes::compiler
