/*
 * Checks keyArgsT, the name and value list inside key commands: its two writers, parse, the typed
 * getters with defaults, replacing and removing entries, and the old pipe-separated launch syntax.
 * The round trips chain the pieces. Setters fill a list, a writer renders it, writeCommand wraps
 * it in a named command, and parserT or keyArgsT::parse reads it back. A change to escaping on
 * either side therefore shows up here as a mismatch.
 */
#include "production/KeyArgs.h"

#include <gtest/gtest.h>

#include <string>

#include "production/KeyParse.h"

namespace tes {
namespace {

TEST(KeyArgs, ExactPrettyPrintedBytes) {
    keyArgsT args;
    args.setText("filename", "C:\\Program Files\\a.exe");
    args.setText("commandLine", "-x \"y\" <z> & w");
    args.setBool("waitForTermination", true);
    args.setInt("timeout", -250);
    // In the pretty form each entry sits on its own CRLF line, indented four spaces. Names are
    // padded to the longest one (waitForTermination, 18 characters) so the = signs line up. true
    // is written as y. Quote, <, > and & are escaped, while backslashes are not.
    EXPECT_EQ(args.writePretty(),
              "\r\n"
              "    filename           = \"C:\\Program Files\\a.exe\"\r\n"
              "    commandLine        = \"-x &quot;y&quot; &lt;z&gt; &amp; w\"\r\n"
              "    waitForTermination = \"y\"\r\n"
              "    timeout            = \"-250\"\r\n");
    // The compact form uses the same escaping, with single spaces between entries and no padding.
    EXPECT_EQ(args.writeCompact(),
              "filename=\"C:\\Program Files\\a.exe\" commandLine=\"-x &quot;y&quot; &lt;z&gt; &amp; w\" "
              "waitForTermination=\"y\" timeout=\"-250\"");
    // Wrapped by the command writer, the list's line breaks become LF.
    EXPECT_EQ(writeCommand("LaunchExe", args.writePretty()),
              "{LaunchExe}\n"
              "    filename           = \"C:\\Program Files\\a.exe\"\n"
              "    commandLine        = \"-x &quot;y&quot; &lt;z&gt; &amp; w\"\n"
              "    waitForTermination = \"y\"\n"
              "    timeout            = \"-250\"\n"
              "{/LaunchExe}");
    // An empty list writes nothing, not even the leading line break.
    EXPECT_EQ(keyArgsT().writePretty(), "");
}

TEST(KeyArgs, ValuesRoundTrip) {
    // Each value targets a different parsing trap: embedded quotes and markup, raw line breaks,
    // references that must stay literal, trailing space, empty, text shaped like an attribute, and
    // a closing command tag.
    const std::string tricky[] = {
        "say \"hi\"\r\nthen <b>bold</b> & more",
        "line1\nline2",
        "&#x3A9; stays a reference",
        "&amp; literally",
        "trailing space ",
        "",
        "a=\"b\" c",
        "{/SetVariable}",
    };
    for (const std::string& value : tricky) {
        keyArgsT args;
        args.setText("variableName", "v");
        args.setText("variableValue", value);
        // Both writer forms must parse back complete, with the value unchanged.
        for (const std::string& written : {args.writePretty(), args.writeCompact()}) {
            const keyArgsT back = keyArgsT::parse(written);
            EXPECT_TRUE(back.complete()) << written;
            EXPECT_EQ(back.getText("variableValue"), value) << written;
        }
    }
    keyArgsT args;
    args.setText("v", "quote \" break \n less <");
    // The compact writer escapes a line break as &#xA;, alongside &quot; and &lt;.
    EXPECT_EQ(args.writeCompact(), "v=\"quote &quot; break &#xA; less &lt;\"");
}

// Through a whole command: written with the writer, read with the parser, arguments unchanged.
TEST(KeyArgs, CommandRoundTrip) {
    keyArgsT args;
    args.setText("variableGlossary", "");
    args.setText("variableName", "city");
    args.setText("variableValue", "Paris \"Lutetia\"\r\n<Tab> & {Tab}");
    // The x and y around the command check that the parser stops exactly at its end. The first
    // next() yields the x, the second yields the command, and rest() leaves the y.
    const std::string text = "x" + writeCommand("SetVariable", args.writePretty()) + "y";
    parserT parser;
    parser.setText(text);
    ASSERT_TRUE(parser.next());
    const auto t = parser.next();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->kind(), SET_VARIABLE_KEY);
    const keyArgsT back = t->arguments();
    EXPECT_TRUE(back.complete());
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back.getText("variableValue"), "Paris \"Lutetia\"\r\n<Tab> & {Tab}");
    // The empty value is present, so the default is not used.
    EXPECT_EQ(back.getText("variableGlossary", "default"), "");
    // canonicalText reproduces the writer's bytes exactly, down to the LF line breaks.
    EXPECT_EQ(t->canonicalText(), writeCommand("SetVariable", args.writePretty()));
    EXPECT_EQ(parser.rest(), "y");
}

TEST(KeyArgs, TypedReads) {
    const keyArgsT args = keyArgsT::parse(
        "a=\"Yes\" b=\"false\" c=\"0\" d=\"true\" e=\"\" f=\"12\" g=\"$1F\" h=\"-3\" i=\"abc\" "
        "j=\"99999999999\" k=\" 7\" l=\"7 \" m=\"+5\" n=\"$\" o=\"-2147483648\" p=\"2147483648\" q=\"1\"");
    ASSERT_TRUE(args.complete());
    // Yes, true and 1 read as true. false, 0 and an empty value read as false. Only a missing name
    // returns the default.
    EXPECT_TRUE(args.getBool("a", false));
    EXPECT_FALSE(args.getBool("b", true));
    EXPECT_FALSE(args.getBool("c", true));
    EXPECT_TRUE(args.getBool("d", false));
    EXPECT_FALSE(args.getBool("e", true));
    EXPECT_TRUE(args.getBool("q", false));
    EXPECT_TRUE(args.getBool("missing", true));
    EXPECT_FALSE(args.getBool("missing", false));
    // getInt reads decimal with an optional sign or $ hex ($1F is 31), and accepts a leading
    // space. It returns the default for letters, a trailing space, a lone $, an empty value, or
    // any value outside int.
    EXPECT_EQ(args.getInt("f", 0), 12);
    EXPECT_EQ(args.getInt("g", 0), 31);
    EXPECT_EQ(args.getInt("h", 0), -3);
    EXPECT_EQ(args.getInt("i", 500), 500);
    EXPECT_EQ(args.getInt("j", 500), 500);
    EXPECT_EQ(args.getInt("k", 0), 7);
    EXPECT_EQ(args.getInt("l", 9), 9);
    EXPECT_EQ(args.getInt("m", 0), 5);
    EXPECT_EQ(args.getInt("n", 9), 9);
    // The literal is written as a subtraction because 2147483648 does not fit in int. The lowest
    // int parses, and one past the highest (p) falls back to 9.
    EXPECT_EQ(args.getInt("o", 0), -2147483647 - 1);
    EXPECT_EQ(args.getInt("p", 9), 9);
    EXPECT_EQ(args.getInt("e", 4), 4);
    EXPECT_EQ(args.getInt("missing", 500), 500);
    EXPECT_EQ(args.getText("missing", "dflt"), "dflt");
}

TEST(KeyArgs, ParsingIsLenientAboutWhiteSpaceOnly) {
    struct Case {
        const char* content;
        std::size_t count;
        bool complete;
    };
    // count is the number of attributes read before the first fault. complete is false once
    // anything but whitespace is left unread. The cases show that values must be double-quoted,
    // attributes need whitespace between them, and a name may not start with a digit.
    const Case cases[] = {
        {"", 0, true},
        {"  \r\n\t ", 0, true},
        {"a=\"1\"", 1, true},
        {"\r\n    a  = \"1\"\r\n    bb = \"2\"\r\n", 2, true},
        {"a=\"1\"\tb=\"2\"\nc=\"3\"", 3, true},
        {"_x:y.z-1=\"1\"", 1, true},
        {"a=\"1\"b=\"2\"", 1, false},
        {"a=\"1\" junk", 1, false},
        {"a=1", 0, false},
        {"a=\"unclosed", 0, false},
        {"1a=\"1\"", 0, false},
        {"a=\"1\" =\"2\"", 1, false},
        {"notepad.exe|c:\\x.txt", 0, false},
        {"a='1'", 0, false},
    };
    for (const Case& c : cases) {
        const keyArgsT args = keyArgsT::parse(c.content);
        EXPECT_EQ(args.size(), c.count) << c.content;
        EXPECT_EQ(args.complete(), c.complete) << c.content;
    }
    // The first of two attributes of the same name counts.
    EXPECT_EQ(keyArgsT::parse("a=\"1\" a=\"2\"").getText("a"), "1");
}

TEST(KeyArgs, SetReplacesAndRemoves) {
    keyArgsT args;
    args.setText("a", "1");
    args.setText("b", "2");
    // setBool on an existing name replaces the entry in place (a stays first) and writes false as
    // n.
    args.setBool("a", false);
    EXPECT_EQ(args.writeCompact(), "a=\"n\" b=\"2\"");
    args.remove("a");
    EXPECT_EQ(args.writeCompact(), "b=\"2\"");
}

TEST(KeyArgs, OldLaunchSyntax) {
    const deprecatedKeyArgsT old = deprecatedKeyArgsT::parse("notepad.exe|c:\\x.txt|3");
    // Three pipe-separated fields give count 3, and fields[2] holds the third.
    EXPECT_EQ(old.count, 3u);
    EXPECT_EQ(old.file(), "notepad.exe");
    EXPECT_EQ(old.commandLine(), "c:\\x.txt");
    EXPECT_EQ(old.fields[2], "3");

    const deprecatedKeyArgsT many = deprecatedKeyArgsT::parse("0|1|2|3|4|5|6|7|8|9|10|11");
    // Splitting stops at ten fields; the tenth keeps the rest of the text, pipes included.
    EXPECT_EQ(many.count, 10u);
    EXPECT_EQ(many.fields[9], "9|10|11");
    // Even an empty string yields one (empty) field.
    EXPECT_EQ(deprecatedKeyArgsT::parse("").count, 1u);

    struct Case {
        const char* text;
        const char* filename;
        const char* commandLine;
        bool waits;
    };
    // Launch and LaunchWait in the old syntax never set waitForTermination. LaunchExe accepts both
    // forms: a.exe|| is read as pipe fields, while proper attributes give "-v|x" with its pipe
    // kept.
    const Case cases[] = {
        {"{Launch}notepad.exe|c:\\x.txt{/Launch}", "notepad.exe", "c:\\x.txt", false},
        {"{LaunchWait}calc.exe{/LaunchWait}", "calc.exe", "", false},
        {"{LaunchExe}a.exe||{/LaunchExe}", "a.exe", "", false},
        {"{LaunchExe}filename=\"a.exe\" commandLine=\"-v|x\" waitForTermination=\"yes\"{/LaunchExe}",
         "a.exe", "-v|x", true},
    };
    for (const Case& c : cases) {
        const auto t = parseKeyToken(c.text, 0);
        ASSERT_TRUE(t) << c.text;
        const keyArgsT args = t->arguments();
        EXPECT_EQ(args.getText("filename"), c.filename) << c.text;
        EXPECT_EQ(args.getText("commandLine"), c.commandLine) << c.text;
        EXPECT_EQ(args.getBool("waitForTermination", false), c.waits) << c.text;
    }
    // Only the three launch commands know the old syntax.
    const auto url = parseKeyToken("{LaunchUrl}http://a|b{/LaunchUrl}", 0);
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->arguments().empty());
    // Text commands have no arguments to read.
    EXPECT_TRUE(parseKeyToken("{Tab}", 0)->arguments().empty());
}

}  // namespace
}  // namespace tes
