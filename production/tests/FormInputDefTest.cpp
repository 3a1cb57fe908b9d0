/*
 * Checks the form definition text both ways: writeFormDefinition turns a formT into exact text,
 * and parseFormDefinition reads text back or reports the first fault. The remaining tests pin down
 * what the parser tolerates, the exact spelling of input type names, and how each input type
 * filters typed text.
 */
#include "production/FormInputDef.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Text.h"

namespace tes {
namespace {

// Parses a definition expected to be valid. On failure the expectation prints the parser's error,
// and value_or hands back a default formT so the caller's checks fail instead of the run ending on
// bad_optional_access.
formT parsed(std::string_view definition) {
    std::string error;
    const std::optional<formT> form = parseFormDefinition(definition, error);
    EXPECT_TRUE(form.has_value()) << error;
    return form.value_or(formT{});
}

TEST(FormInputDef, WritesTheExactDefinitionWithEveryValueEscaped) {
    formT form;
    form.title = "Patient & \"Visit\" <1>";
    form.inputs = {
        {inputTypeT::Text, "First name", "first", "Ann"},
        {inputTypeT::UppercaseText, "Code:", "code", ""},
        {inputTypeT::Number, "Line\nbreak", "n", "a\"b&#x3A9;"},
    };
    // Every line ends in CRLF, including a leading empty one. A bare & becomes &amp;, but an
    // existing reference such as &#x3A9; is written as it stands. A newline in a label becomes
    // &#xA;. An empty value is left out, while an empty variableGlossary is still written.
    EXPECT_EQ(writeFormDefinition(form),
              "\r\n"
              "<form title=\"Patient &amp; &quot;Visit&quot; &lt;1&gt;\" variableGlossary=\"\">\r\n"
              "<input type=\"text\" label=\"First name\" name=\"first\" value=\"Ann\"/>\r\n"
              "<input type=\"uppercase text\" label=\"Code:\" name=\"code\"/>\r\n"
              "<input type=\"number\" label=\"Line&#xA;break\" name=\"n\" value=\"a&quot;b&#x3A9;\"/>\r\n"
              "</form>\r\n");
}

TEST(FormInputDef, ReadsBackWhatItWrites) {
    formT form;
    form.title = "Caf\xE9 &#x3A9; \"x\" </form>";
    form.variableGlossary = "Glossary/Vars.xglo";
    form.inputs = {
        {inputTypeT::Text, "A & B", "a-b", "{Tab}<b>&amp;"},
        {inputTypeT::LowercaseText, "l", "l", ""},
        {inputTypeT::Number, "n", "n", "12"},
        {inputTypeT::Password, "p", "p_1", "s\r\ne\"cret"},
    };
    // The values hold a high byte, a literal reference, a fake closing form tag and CRLF inside a
    // value, so equality here shows that escaping and unescaping undo each other.
    const formT back = parsed(writeFormDefinition(form));
    EXPECT_EQ(back.title, form.title);
    EXPECT_EQ(back.variableGlossary, form.variableGlossary);
    // ASSERT stops the loop from indexing past back.inputs when the counts differ.
    ASSERT_EQ(back.inputs.size(), form.inputs.size());
    for (std::size_t i = 0; i < form.inputs.size(); ++i) {
        EXPECT_EQ(back.inputs[i].type, form.inputs[i].type) << i;
        EXPECT_EQ(back.inputs[i].label, form.inputs[i].label) << i;
        EXPECT_EQ(back.inputs[i].name, form.inputs[i].name) << i;
        EXPECT_EQ(back.inputs[i].value, form.inputs[i].value) << i;
    }
}

// The type lookup is case sensitive, and a missing attribute reads as empty. The label is checked
// before the name, so in the last case the second line fails on its empty label and the third line
// is never read.
TEST(FormInputDef, TheFirstFaultEndsTheParseWithItsMessage) {
    const struct {
        const char* definition;
        const char* error;
    } cases[] = {
        {"<input type=\"Text\" label=\"L\" name=\"a\"/>", "Invalid Input Type: Text"},
        {"<input label=\"L\" name=\"a\"/>", "Invalid Input Type: "},
        {"<input type=\"text\" name=\"a\"/>", "Missing Input Label"},
        {"<input type=\"text\" label=\"\" name=\"a\"/>", "Missing Input Label"},
        {"<input type=\"text\" label=\"L\" name=\"my name\"/>", "Invalid Input Name: my name"},
        {"<input type=\"text\" label=\"L\" name=\"City\"/>", "Invalid Input Name: City"},
        {"<input type=\"text\" label=\"L\"/>", "Invalid Input Name: "},
        // The first faulty line decides, whatever follows.
        {"<input type=\"text\" label=\"L\" name=\"ok\"/>\n<input type=\"number\" label=\"\" name=\"b c\"/>\n"
         "<input type=\"x\" label=\"L\" name=\"a\"/>",
         "Missing Input Label"},
    };
    // Each case gets a fresh error string, so a message left by an earlier case cannot satisfy the
    // check.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseFormDefinition(c.definition, error).has_value()) << c.definition;
        EXPECT_EQ(error, c.error) << c.definition;
    }
}

TEST(FormInputDef, LenientWhereTheFormatIs) {
    // No form tag: still a form, with the default title and the special variable glossary.
    formT form = parsed("<input type=\"password\" label=\"Secret\" name=\"pw\"/>");
    EXPECT_EQ(form.title, "Accepting Input");
    EXPECT_EQ(form.variableGlossary, "");
    ASSERT_EQ(form.inputs.size(), 1u);
    EXPECT_EQ(form.inputs[0].type, inputTypeT::Password);

    // An empty title is the default one; the last form tag wins; other elements and text lines are
    // passed over; inputs count wherever they stand; two of one name are both kept.
    form = parsed("\n<form title=\"First\" variableGlossary=\"a.xglo\">\r\n"
                  "<input type=\"text\" label=\"One\" name=\"x\" value=\"1\"/>\r\n"
                  "not xml at all\n<note text=\"hi\"/>\n</form>\n"
                  "<form title=\"\" variableGlossary=\"b.xglo\">\n"
                  "<input type=\"text\" label=\"Two\" name=\"x\" value=\"2\"/>\n");
    // The second form tag wins: its empty title falls back to the default, and b.xglo replaces
    // a.xglo. Both inputs named x are kept, and the second one holds "2".
    EXPECT_EQ(form.title, "Accepting Input");
    EXPECT_EQ(form.variableGlossary, "b.xglo");
    ASSERT_EQ(form.inputs.size(), 2u);
    EXPECT_EQ(form.inputs[1].value, "2");

    // A form without inputs, and an empty definition.
    EXPECT_TRUE(parsed("<form title=\"T\"></form>").inputs.empty());
    // An empty definition is a valid, empty form, not an error.
    EXPECT_EQ(parsed("").title, "Accepting Input");
}

// Every valid name survives a round trip through both functions. Case, surrounding spaces, an
// empty name or a bare prefix all give Invalid.
TEST(FormInputDef, TypeNamesAreExact) {
    for (const char* name : {"text", "lowercase text", "uppercase text", "number", "password"})
        EXPECT_EQ(inputTypeName(inputTypeFromName(name)), name);
    for (const char* name : {"Text", "TEXT", " text", "text ", "", "lowercase"})
        EXPECT_EQ(inputTypeFromName(name), inputTypeT::Invalid) << name;
}

TEST(FormInputDef, WhatAFieldKeepsOfTypedText) {
    const struct {
        inputTypeT type;
        const char* typed;
        const char* kept;
    } cases[] = {
        {inputTypeT::Text, "Mixed {Tab} 12", "Mixed {Tab} 12"},
        {inputTypeT::Password, "Se cret", "Se cret"},
        {inputTypeT::LowercaseText, "ÉCOLE Straße &#x3A9;", "école straße &#x3C9;"},
        {inputTypeT::UppercaseText, "école &#x3C9;x", "ÉCOLE &#x3A9;X"},
        {inputTypeT::Number, "1a2 3-4", "1234"},
        {inputTypeT::Number, "7&#x3A9;8&#65;", "78"},
    };
    // Case types also fold non-ASCII letters and references (&#x3A9; to &#x3C9;), and Number drops
    // references whole. The literals are UTF-8, so fromUtf8 converts both sides to the encoding
    // typedIntoField works in.
    for (const auto& c : cases) {
        const std::string typed = fromUtf8(c.typed);
        EXPECT_EQ(typedIntoField(c.type, typed), fromUtf8(c.kept)) << c.typed;
    }
}

}  // namespace
}  // namespace tes
