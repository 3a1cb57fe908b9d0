/*
 * Drives TesXMLHandler with request texts and checks which handler it calls, with which typed
 * arguments, and what number it answers. RecordingHandlers turns each call into a line of text and
 * either returns a fixed result or forwards to the base TesAPIHandlers. The table therefore checks
 * routing, attribute defaults, path resolution and unescaping together, and also the base's own
 * answers where a call is forwarded. Further tests cover the base handlers alone, the accepted
 * glossary type names and the refusal while a modal dialog is open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/endpoint/TesXMLHandler.h"

namespace tes {
namespace {

// Renders every field in a fixed order so that one string comparison checks them all: upper-case P
// and F mean the maintenance flags are on, the part after > is the target file, " top" appears
// only with moveToTop, and the brackets hold the entry forms and then the new entry forms.
std::string show(const EntryRequestArgs& a) {
    return std::string(a.poolMaintenance ? "P" : "p") + (a.fileMaintenance ? "F" : "f") + " " + a.filename +
           " > " + a.targetFilename + (a.moveToTop ? " top" : "") + " dir=" + std::to_string(a.moveDirection) +
           " [" + a.entry.shortForm + "|" + a.entry.longForm + "|" + a.entry.displayForm + "] [" +
           a.newEntry.shortForm + "|" + a.newEntry.longForm + "|" + a.newEntry.displayForm + "]";
}

// Records each call with its typed attributes and answers what the base answers.
class RecordingHandlers : public TesAPIHandlers {
public:
    // One line per handler call, in call order.
    std::vector<std::string> calls;
    int broughtToFront = 0;

    // Relative file names in requests are expected to be resolved against this folder.
    std::string userFolder() const override { return "/home/u/Docs"; }
    void bringModalDialogToFront() override { ++broughtToFront; }

    // activateGlossary, addGlossaryEntry, addGlossaryEntryDialog and createGlossary forward to the
    // base, so their rows also check the base's answer; the other overrides return a fixed result.
    ApiResult activateGlossary(const std::string& f) override { return record("activate " + f, TesAPIHandlers::activateGlossary(f)); }
    ApiResult activateGlossaryNumber(std::int64_t n) override { return record("activateNumber " + std::to_string(n), ApiResult::Done); }
    ApiResult addGlossaryEntry(const EntryRequestArgs& a) override { return record("add " + show(a), TesAPIHandlers::addGlossaryEntry(a)); }
    ApiResult addGlossaryEntryDialog(const EntryRequestArgs& a) override { return record("addDialog " + show(a), TesAPIHandlers::addGlossaryEntryDialog(a)); }
    ApiResult closeCurrentGlossary() override { return record("closeCurrent", ApiResult::Done); }
    ApiResult closeTessary() override { return record("close", ApiResult::Done); }
    ApiResult createGlossary(const std::string& f, const std::string& t) override { return record("create " + f + " " + t, TesAPIHandlers::createGlossary(f, t)); }
    ApiResult deleteGlossaryEntry(const EntryRequestArgs& a) override { return record("delete " + show(a), ApiResult::Done); }
    // The fixed EntryNotFound (14) shows that a handler's result reaches the caller unchanged.
    ApiResult editGlossaryEntry(const EntryRequestArgs& a) override { return record("edit " + show(a), ApiResult::EntryNotFound); }
    ApiResult expand(const std::string& l) override { return record("expand " + l, ApiResult::Done); }
    ApiResult linkToClient(std::int64_t w) override { return record("link " + std::to_string(w), ApiResult::Done); }
    ApiResult minimizeTessary() override { return record("minimize", ApiResult::Done); }
    ApiResult moveGlossaryEntry(const EntryRequestArgs& a) override { return record("move " + show(a), ApiResult::Done); }
    ApiResult openGlossary(const std::string& f) override { return record("open " + f, ApiResult::Done); }
    ApiResult refreshAdvice() override { return record("refresh", ApiResult::Done); }
    ApiResult reopenCurrentGlossary() override { return record("reopen", ApiResult::Done); }
    ApiResult resetExpanderContext() override { return record("reset", ApiResult::Done); }
    ApiResult restoreTessary() override { return record("restore", ApiResult::Done); }
    ApiResult setStationLines(int n) override { return record("lines " + std::to_string(n), ApiResult::Done); }
    ApiResult transferGlossaryEntry(const EntryRequestArgs& a) override { return record("transfer " + show(a), ApiResult::Done); }
    ApiResult unlinkFromClient() override { return record("unlink", ApiResult::Done); }
    ApiResult viewCurrentGlossary() override { return record("viewCurrent", ApiResult::Done); }
    ApiResult viewGlossary(const std::string& f) override { return record("view " + f, ApiResult::Done); }

private:
    // Stores the call and passes the result through, so each override stays a single expression.
    ApiResult record(std::string call, ApiResult result) {
        calls.push_back(std::move(call));
        return result;
    }
};

// Each row gives a request text, the recorded call or none, and the expected answer.
TEST(TesXMLHandler, RoutesEachRequestWithItsTypedAttributesAndDefaults) {
    struct Case {
        const char* text;
        const char* call;  // nullptr: no handler runs
        // The number handleRequest must return, as an ApiResult value.
        int result;
    };
    // Rows worth knowing: "two" is not a number, so glossaryNumber falls back to -1; the base
    // answers 8 (glossary not loaded) for adding, and 10 (unknown glossary type) for an empty or
    // missing type; line counts above 20 or below 0 are expected to come out as 20 and 0, and a
    // missing count as 0; &amp; and &#xA; are expected to be decoded while &#x3A9; stays as
    // written; an unclosed quote drops only that attribute.
    const Case cases[] = {
        {R"(api="ActivateGlossary" filename="Main.xglo")", "activate /home/u/Docs/Main.xglo", 1},
        {R"(api="ActivateGlossary")", "activate ", 1},
        {R"(api="ActivateGlossaryNumber" glossaryNumber="2")", "activateNumber 2", 1},
        {R"(api="ActivateGlossaryNumber" glossaryNumber="two")", "activateNumber -1", 1},
        {R"(api="AddGlossaryEntry" filename="/g.xglo" shortForm="s" longForm="l" displayForm="d")",
         "add PF /g.xglo >  dir=3 [s|l|d] [||]", 8},
        {R"(api="AddGlossaryEntryDialog" filename="g.xglo" moveToTop="y" shortForm="s")",
         "addDialog PF /home/u/Docs/g.xglo >  top dir=3 [s||] [||]", 1},
        {R"(api="AddGlossaryEntry" poolMaintenance="n" fileMaintenance="f" filename="/g.xglo")",
         "add pf /g.xglo >  dir=3 [||] [||]", 8},
        {R"(api="CloseCurrentGlossary")", "closeCurrent", 1},
        {R"(api="CloseTessary")", "close", 1},
        {R"(api="CreateGlossary" filename="/n.xglo" glossaryType="boilerplate_glossary_type")",
         "create /n.xglo boilerplate_glossary_type", 1},
        {R"(api="CreateGlossary" filename="/n.xglo" glossaryType="")", "create /n.xglo ", 10},
        {R"(api="CreateGlossary" filename="/n.xglo")", "create /n.xglo ", 10},
        {R"(api="DeleteGlossaryEntry" filename="/g.xglo" shortForm="s" longForm="l" displayForm="")",
         "delete PF /g.xglo >  dir=3 [s|l|] [||]", 1},
        {R"(api="EditGlossaryEntry" filename="/g.xglo" shortForm="s" newShortForm="S" newLongForm="L" newDisplayForm="D")",
         "edit PF /g.xglo >  dir=3 [s||] [S|L|D]", 14},
        {R"(api="Expand" longForm="a&amp;b&#xA;&#x3A9;")", "expand a&b\n&#x3A9;", 1},
        {R"(api="LinkToClient" clientWindow="4194310")", "link 4194310", 1},
        {R"(api="LinkToClient")", "link 0", 1},
        {R"(api="MinimizeTessary")", "minimize", 1},
        {R"(api="MoveGlossaryEntry" moveDirection="1" filename="/g.xglo")", "move PF /g.xglo >  dir=1 [||] [||]", 1},
        {R"(api="MoveGlossaryEntry" filename="/g.xglo")", "move PF /g.xglo >  dir=3 [||] [||]", 1},
        {R"(api="OpenGlossary" filename="/x/../g.xglo")", "open /g.xglo", 1},
        {R"(api="RefreshAdvice")", "refresh", 1},
        {R"(api="ReopenCurrentGlossary")", "reopen", 1},
        {R"(api="ResetExpanderContext")", "reset", 1},
        {R"(api="RestoreTessary")", "restore", 1},
        {R"(api="SetStationLines" lines="7")", "lines 7", 1},
        {R"(api="SetStationLines" lines="25")", "lines 20", 1},
        {R"(api="SetStationLines" lines="-3")", "lines 0", 1},
        {R"(api="SetStationLines")", "lines 0", 1},
        {R"(api="TransferGlossaryEntry" filename="a.xglo" targetFilename="/t/b.xglo" shortForm="s")",
         "transfer PF /home/u/Docs/a.xglo > /t/b.xglo dir=3 [s||] [||]", 1},
        {R"(api="UnlinkFromClient")", "unlink", 1},
        {R"(api="ViewCurrentGlossary")", "viewCurrent", 1},
        {R"(api="ViewGlossary" filename="/g.xglo")", "view /g.xglo", 1},
        // The request name is compared without case; attribute names are not.
        {R"(api="openGLOSSARY" filename="/g.xglo")", "open /g.xglo", 1},
        {R"(api="OpenGlossary" FileName="/g.xglo")", "open ", 1},
        // A malformed request runs with what was read before the fault.
        {R"(api="OpenGlossary" filename="/g.xglo)", "open ", 1},
        {R"(api="Nothing")", nullptr, 5},
        {R"(API="OpenGlossary")", nullptr, 5},
        {R"(filename="/g.xglo" api="OpenGlossary")", "open /g.xglo", 1},
        {"", nullptr, 5},
        {"garbage", nullptr, 5},
    };
    // A fresh handler and dispatcher for each row keep the calls of one row out of the next.
    for (const Case& c : cases) {
        RecordingHandlers handlers;
        TesXMLHandler dispatcher(handlers);
        EXPECT_EQ(dispatcher.handleRequest(c.text), c.result) << c.text;
        // Exactly one handler call is expected for a routed request, and none for an unknown name,
        // a missing api attribute or empty text.
        if (c.call) {
            ASSERT_EQ(handlers.calls.size(), 1u) << c.text;
            EXPECT_EQ(handlers.calls[0], c.call) << c.text;
        } else {
            EXPECT_TRUE(handlers.calls.empty()) << c.text;
        }
    }
}

// With no overrides, the base handlers answer 8 for adding, deleting, editing, moving and
// transferring entries, and 1 for the other rows, except 10 for the unknown type "WORDS".
TEST(TesXMLHandler, BaseHandlersAnswerAsForARequestThatCannotBeCarriedOut) {
    TesAPIHandlers base;
    TesXMLHandler dispatcher(base);
    const std::pair<const char*, int> cases[] = {
        {R"(api="AddGlossaryEntry" filename="/g.xglo" shortForm="s")", 8},
        {R"(api="DeleteGlossaryEntry" filename="/g.xglo")", 8},
        {R"(api="EditGlossaryEntry" filename="/g.xglo")", 8},
        {R"(api="MoveGlossaryEntry" filename="/g.xglo")", 8},
        {R"(api="TransferGlossaryEntry" filename="/g.xglo" targetFilename="/h.xglo")", 8},
        {R"(api="AddGlossaryEntryDialog" filename="/g.xglo")", 1},
        {R"(api="CreateGlossary" filename="/g.xglo" glossaryType="W_N_P_GLOSSARY_TYPE")", 1},
        {R"(api="CreateGlossary" filename="/g.xglo" glossaryType="WORDS")", 10},
        {R"(api="OpenGlossary" filename="/g.xglo")", 1},
        {R"(api="ActivateGlossaryNumber" glossaryNumber="0")", 1},
        {R"(api="Expand" longForm="x")", 1},
        {R"(api="CloseTessary")", 1},
    };
    for (const auto& [text, result] : cases) EXPECT_EQ(dispatcher.handleRequest(text), result) << text;
}

// Names are expected to match a fixed set of type names regardless of case, as the lower-case and
// mixed-case rows show.
TEST(TesXMLHandler, GlossaryTypeNames) {
    for (const char* name : {"NULL_GLOSSARY_TYPE", "hotkey_glossary_type", "MAP_GLOSSARY_TYPE", "PICK_GLOSSARY_TYPE",
                             "SHIELD_GLOSSARY_TYPE", "SINGLES_GLOSSARY_TYPE", "SNIPPET_GLOSSARY_TYPE",
                             "TYPO_GLOSSARY_TYPE", "VARIABLE_GLOSSARY_TYPE", "W_N_P_GLOSSARY_TYPE",
                             "BOILERPLATE_GLOSSARY_TYPE", "SHORTS_GLOSSARY_TYPE", "Pick_List_Glossary_Type"})
        EXPECT_TRUE(isGlossaryTypeName(name)) << name;
    // Empty text, a prefix without the suffix, a trailing space and the suffix alone are refused.
    for (const char* name : {"", "W_N_P", "W_N_P_GLOSSARY_TYPE ", "GLOSSARY_TYPE"})
        EXPECT_FALSE(isGlossaryTypeName(name)) << name;
}

// refusedWhileModal is expected to call bringModalDialogToFront exactly once.
TEST(TesXMLHandler, RefusalWhileModalBringsTheDialogToFront) {
    RecordingHandlers handlers;
    TesXMLHandler dispatcher(handlers);
    dispatcher.refusedWhileModal();
    EXPECT_EQ(handlers.broughtToFront, 1);
}

}  // namespace
}  // namespace tes
