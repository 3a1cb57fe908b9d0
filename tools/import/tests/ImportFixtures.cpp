/*
 * Builds byte images of each foreign format for the tests. It provides little-endian helpers and a
 * Windows-1252 sample text. Each fixtureT holds a name, the source number, a file extension, the
 * bytes, companion bytes (used by Smartype only) and the expected entries as "short|long" or
 * "short|long|description". The expected lists are sorted and keep duplicates, such as "btw"
 * twice. Most fixtures also carry an entry the reader must drop, such as "nil" with an empty long
 * form. allFixtures returns all sixteen.
 */
#include "tools/import/tests/ImportFixtures.h"

namespace tes::import::testing {

// Low byte first: le16(0x1234) gives "\x34\x12". Bits beyond each width are dropped.
std::string le16(std::uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string le24(std::uint32_t v) { return le16(v) + static_cast<char>((v >> 16) & 0xFF); }
std::string le32(std::uint32_t v) { return le16(v) + le16(v >> 16); }
// A longer input is cut, not kept: padTo("abc", 2) gives "ab".
std::string padTo(std::string bytes, std::size_t size, char fill) {
    bytes.resize(size, fill);
    return bytes;
}

namespace {

using namespace std::string_literals;
std::string byte(int b) { return std::string(1, static_cast<char>(b)); }

// "café crème" in Windows-1252.
const std::string cafe = "caf\xE9 cr\xE8me";

fixtureT autocorrect8() {
    // The header is 19 bytes beginning 3, 0, 149. Each entry is a zero byte, a length byte and the
    // text, once for the short form and once for the long form.
    std::string b = padTo(byte(3) + byte(0) + byte(149), 19);
    const auto entry = [](std::string_view s, std::string_view l) {
        return byte(0) + byte(static_cast<int>(s.size())) + std::string(s) + byte(0) +
               byte(static_cast<int>(l.size())) + std::string(l);
    };
    b += entry("btw", "by the way") + entry("cafe", cafe) + entry("btw", "by the way");
    b += byte(0) + byte(40) + std::string(40, 'x');  // a short form longer than 32: unreadable
    b += byte(0) + byte(3) + "nil" + byte(0) + byte(0);  // an empty long form: unreadable
    // Only one "cafe" is expected, and neither the 40-byte short form nor "nil" appears.
    return {"autocorrect8", 1, ".acl", b, {}, {"btw|by the way", "btw|by the way", "cafe|" + cafe}};
}

// UTF-16 units of the text (Windows-1252 bytes as themselves).
std::string units(std::u16string_view text) {
    std::string out;
    for (const char16_t u : text) out += le16(u);
    return out;
}

fixtureT autocorrect16() {
    // The header is 16 bytes starting 4, 1, 150, followed by one zero unit.
    std::string b = padTo(byte(4) + byte(1) + byte(150), 16) + le16(0);
    const auto entry = [](std::u16string_view s, std::u16string_view l) {
        // Unit 3 marks the short string and unit 0x55 the long string; each ends with a zero unit.
        return le16(3) + units(s) + le16(0) + le16(0x55) + units(l) + le16(0);
    };
    b += entry(u"btw", u"by the way");
    b += le16(0x41) + units(u"skipped") + le16(0);  // a string before the entry's marker
    b += entry(u"cafe", u"caf\u00E9 \u2019r\u00E8me\x19");
    b += entry(u"nil", u"");  // an empty long form
    b += entry(u"btw", u"by the way");
    // The expected text shows U+00E9 and U+00E8 becoming single Windows-1252 bytes, U+2019 (8217)
    // becoming a {Unicode} tag, and the unit 0x19 becoming an apostrophe.
    return {"autocorrect16", 1, ".acl", b, {}, {"btw|by the way", "btw|by the way", "cafe|caf\xE9 {Unicode}8217{/Unicode}r\xE8me'"}};
}

fixtureT csv() {
    // Doubled quotes inside a quoted field become one quote. "lonely" has no long form and "nil,"
    // has an empty one; both are dropped. A third field is kept as the description. A lone \r ends
    // a line, and the last line is read without a newline.
    const std::string b = "btw,by the way\r\n\"cafe\",\"" + cafe + ", \"\"noir\"\"\"\nlonely\nnil,\n"
                          "sig,Best regards,Signature\rbtw,by the way";
    return {"csv", 2, ".csv", b, {}, {"btw|by the way", "btw|by the way", "cafe|" + cafe + ", \"noir\"", "sig|Best regards|Signature"}};
}

fixtureT dictaphone() {
    // The header is "ESP" and a zero byte, padded to 112. Each entry starts with the marker 01 02
    // 03 04 and holds a zero-terminated short form and long form.
    std::string b = padTo("ESP"s + byte(0), 112);
    const auto entry = [](std::string_view s, std::string_view l) {
        return "\x01\x02\x03\x04"s + std::string(s) + byte(0) + std::string(l) + byte(0);
    };
    b += entry("btw", "by the way") + entry("cafe", cafe + "{bold ON}x{Bold off}{Bksp}\x1E") +
         entry("nil", "") + entry("btw", "by the way");
    // The expected text shows both "{bold ON}" and "{Bold off}" becoming "{Ctrl B}", "{Bksp}"
    // becoming "{Backspace}", and 0x1E becoming "-".
    return {"dictaphone", 3, ".esp", b, {}, {"btw|by the way", "btw|by the way", "cafe|" + cafe + "{Ctrl B}x{Ctrl B}{Backspace}-"}};
}

fixtureT docQScribe() {
    // Each line is 0, the quoted short form and the quoted long form, ended by CRLF.
    const std::string b = "0 \"btw\" \"by the way\"\r\n0 \"cafe\" \"" + cafe + "\"\r\n0 \"nil\" \"\"\r\n0 \"btw\" \"by the way\"\r\n";
    return {"docqscribe", 4, ".aco", b, {}, {"btw|by the way", "btw|by the way", "cafe|" + cafe}};
}

fixtureT fastFox() {
    std::string b = padTo("", 58);
    // Each entry has an 8-byte prefix, the short form's length and a kind byte. Kind 1 then gives
    // the long and extra lengths. Kind 3 gives the extra length and "pass", with no long text.
    // Other kinds give "pass" and the long length. The texts follow in the order short, long,
    // extra.
    const auto entry = [](int kind, std::string_view s, std::string_view l, std::string_view extra) {
        std::string e = "12345678" + le32(static_cast<std::uint32_t>(s.size())) + byte(kind);
        if (kind == 1) e += le32(static_cast<std::uint32_t>(l.size())) + le32(static_cast<std::uint32_t>(extra.size()));
        else if (kind == 3) e += le32(static_cast<std::uint32_t>(extra.size())) + "pass";
        else e += "pass" + le32(static_cast<std::uint32_t>(l.size()));
        return e + std::string(s) + std::string(l) + std::string(extra);
    };
    b += entry(1, "btw", "by the way", "extra") + entry(2, "cafe", cafe, "") + entry(3, "nil", "", "folder") +
         entry(1, "btw", "by the way", "");
    // The extra text never appears in the expected entries.
    return {"fastfox", 5, ".dat", b, {}, {"btw|by the way", "btw|by the way", "cafe|" + cafe}};
}

fixtureT flashForward() {
    std::string b = padTo("", 512);
    const auto entry = [](std::string_view s, std::string_view l) {
        // Each entry is the marker 07 00 00 00, a 16-bit long length, a short length byte and
        // three zeros. The long form comes before the short form.
        return "\x07"s + byte(0) + byte(0) + byte(0) + le16(static_cast<std::uint32_t>(l.size())) +
               byte(static_cast<int>(s.size())) + byte(0) + byte(0) + byte(0) + std::string(l) + std::string(s);
    };
    // The expected entries show the leading "\xFF\x05" dropped from the long form.
    b += entry("btw", "by the way") + entry("cafe", "\xFF\x05" + cafe) + entry("nil", "") + entry("btw", "by the way");
    return {"flashforward", 6, ".ff1", b, {}, {"btw|by the way", "btw|by the way", "cafe|" + cafe}};
}

fixtureT formulas() {
    // Spaces around '=' are trimmed and short forms are lowercased, with "c+" turning into "c-".
    // Blank lines, lines without '=' and lines with an empty short form are dropped.
    const std::string b = "H2O =  water\n\nc+ = C plus plus\nno formula here\ncafe=" + cafe + "\nH2O = water\n= nothing\n";
    return {"formulas", 7, ".txt", b, {}, {"c-|C plus plus", "cafe|" + cafe, "h2o|water", "h2o|water"}};
}

fixtureT prd() {
    // Each entry is a short length byte, the short form, a 16-bit long length and the long form. A
    // lone zero byte between entries is passed over, and 0xFF inside a long form becomes a
    // newline.
    std::string b = "PSI" + "\x01\x02\x03"s;
    const auto entry = [](std::string_view s, std::string_view l) {
        return byte(static_cast<int>(s.size())) + std::string(s) + le16(static_cast<std::uint32_t>(l.size())) + std::string(l);
    };
    b += entry("btw", "by the way") + entry("cafe", cafe + "\xFFnoir") + byte(0) + entry("btw", "by the way");
    return {"prd", 10, ".pp2", b, {}, {"btw|by the way", "btw|by the way", "cafe|" + cafe + "\nnoir"}};
}

// Text as WordPerfect pairs: ASCII in set 0, "é" and "è" from set 1.
std::string wordPerfect(std::string_view text) {
    // Each character becomes a pair of (character, set). Only é and è are mapped to set 1; every
    // other byte goes to set 0 unchanged, as the 0x95 in the QuickCorrect expectation shows.
    std::string out;
    for (const char c : text) {
        if (c == '\xE9') out += byte(41) + byte(1);
        else if (c == '\xE8') out += byte(47) + byte(1);
        else out += std::string(1, c) + byte(0);
    }
    return out;
}

fixtureT quickCorrect() {
    // The header is "\xFFWPC" followed by twelve bytes of 5.
    std::string b = "\xFFWPC" + padTo("", 12, '\x05');
    const auto entry = [](std::string_view s, std::string_view l) {
        const std::string ws = wordPerfect(s);
        const std::string wl = wordPerfect(l);
        // The short length byte counts the pair bytes plus 4, and the long length byte counts the
        // long form's pair bytes. Both fit in one byte only for short texts.
        return "\x09\x01"s + byte(0) + byte(static_cast<int>(ws.size() + 4)) + byte(0) + ws +
               byte(static_cast<int>(wl.size())) + byte(0) + wl;
    };
    b += entry("btw", "by the way") + entry("cafe", cafe + "\x95") + entry("btw", "by the way");
    // The length byte 4 means 0 pair bytes plus 4, so the short form is empty.
    b += "\x01"s + byte(0) + byte(4) + byte(0);  // a short form of no characters: unreadable
    return {"quickcorrect", 11, ".uwl", b, {}, {"btw|by the way", "btw|by the way", "cafe|" + cafe + "\x95"}};
}

fixtureT quickKeys() {
    // A title line comes first, then the headings Code, Description and Status. Each record then
    // gives the code, one or more description lines and the status. Two description lines are
    // joined with a newline, and "nil" with no description is dropped.
    const std::string b = "QuickKeys export\nCode\nDescription\nStatus\nbtw\nby the way\nActive\ncafe\n" + cafe +
                          "\nsecond line\nActive\nnil\nActive\nbtw\nby the way\n";
    return {"quickkeys", 12, ".txt", b, {}, {"btw|by the way", "btw|by the way", "cafe|" + cafe + "\nsecond line"}};
}

fixtureT shortCutIndexed() {
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"btw", "by the way"}, {"cafe", cafe + byte(0) + byte(59) + byte(8)}, {"nil", ""}, {"btw", "by the way"}};
    std::string index;
    std::string bodies;
    for (const auto& [s, l] : entries) {
        // Each index entry is the short form padded to 10 bytes, then a 24-bit offset into the
        // bodies taken before this body is appended. The first offset is therefore 0.
        index += padTo(s, 10, '\0') + le24(static_cast<std::uint32_t>(bodies.size()));
        // Each body is 1 and 9, a 16-bit length with the 4 bytes "skip", then the 16-bit long
        // length and the long form.
        bodies += byte(1) + byte(9) + le16(4) + "skip" + le16(static_cast<std::uint32_t>(l.size())) + l;
    }
    // The 14-byte header carries version bytes 5 and 1. A 24-bit entry count and one zero byte
    // follow, then the index, then the bodies.
    const std::string b = padTo("HTIATr\x05"s + byte(1), 14, '\0') + le24(static_cast<std::uint32_t>(entries.size())) +
                          byte(0) + index + bodies;
    return {"shortcut-indexed", 13, ".sc", b, {}, {"btw|by the way", "btw|by the way", "cafe|" + cafe + "{F1}{Backspace}"}};
}

fixtureT shortCutSequential() {
    // The sequential layout has 2 after the 5, and its header is 43 bytes.
    std::string b = padTo("HTIATr\x05"s + byte(2), 43, '\0');
    const auto entry = [](std::string_view s, std::string_view l) {
        std::string e = byte(static_cast<int>(s.size())) + std::string(s);
        // A long form of 255 bytes or more is written as 255 followed by a 16-bit length. The
        // 300-byte "long" entry exercises this.
        if (l.size() >= 255) return e + byte(255) + le16(static_cast<std::uint32_t>(l.size())) + std::string(l);
        return e + byte(static_cast<int>(l.size())) + std::string(l);
    };
    // Text is coded as virtual keys: letters by their capitals.
    b += entry("btw", "BY THE WAY") + entry("cafe", "CAF\x03S\x02" "1" "\x02" "A\xBA\x09") + entry("nil", "") +
         entry("btw", "BY THE WAY") + entry("long", std::string(300, 'Z'));
    return {"shortcut-sequential", 13, ".sc", b, {}, {"btw|by the way", "btw|by the way", "cafe|caf{Ctrl s}!A;\t", "long|" + std::string(300, 'z')}};
}

fixtureT shortHand() {
    std::string b = padTo("", 212);
    const auto entry = [](std::string_view s, std::string_view d, std::string_view l) {
        // Each entry is four zero bytes, then the length-prefixed short form and description, then
        // a 32-bit long length and the long form. The description appears as the third field.
        return le32(0) + byte(static_cast<int>(s.size())) + std::string(s) + byte(static_cast<int>(d.size())) +
               std::string(d) + le32(static_cast<std::uint32_t>(l.size())) + std::string(l);
    };
    b += entry("btw", "", "by the way") + entry("cafe", "Caf\xE9", cafe + "{@PAUSE 2.5}{@KEY ctrl+pgdn 2}") +
         "\x01\x02\x03\x04garbage" + le32(0) + byte(0) +  // an invalid entry header, then five zero bytes
         entry("nil", "", "") + entry("btw", "", "by the way");
    // The expected text shows "{@PAUSE 2.5}" becoming 2500 in a Wait tag, and "{@KEY ctrl+pgdn 2}"
    // becoming two "{Ctrl PageDown}".
    return {"shorthand", 14, ".spf", b, {}, {"btw|by the way", "btw|by the way",
            "cafe|" + cafe + "{Wait}2500{/Wait}{Ctrl PageDown}{Ctrl PageDown}|Caf\xE9"}};
}

fixtureT smartype() {
    std::string b = padTo("shlib", 160, '\0');
    std::string mem;
    for (const auto& [s, l] : std::vector<std::pair<std::string, std::string>>{
             {"btw", "by the way"}, {"cafe", cafe}, {"nil", ""}, {"btw", "by the way"}}) {
        b += padTo(s, 32, '\0');
        // Each companion record is a 16-bit length, the long form and 0x1A, in the same order as
        // the short-form records.
        mem += le16(static_cast<std::uint32_t>(l.size())) + l + "\x1A";
    }
    return {"smartype", 15, ".slb", b, mem, {"btw|by the way", "btw|by the way", "cafe|" + cafe}};
}

fixtureT text() {
    // Blank lines are skipped, spaces at the ends are trimmed, and "...!" yields no entry.
    const std::string b = "by the way\n\n   " + cafe + "  \n...!\nby the way\n";
    return {"text", 16, ".txt", b, {}, {"btw|by the way", "btw|by the way", "cc|" + cafe}};
}

}  // namespace

std::vector<fixtureT> allFixtures() {
    // Source numbers 1 and 13 each appear twice, once per layout of that format.
    return {autocorrect8(), autocorrect16(), csv(),        dictaphone(),      docQScribe(),         fastFox(),
            flashForward(), formulas(),      prd(),        quickCorrect(),    quickKeys(),          shortCutIndexed(),
            shortCutSequential(), shortHand(), smartype(), text()};
}

}  // namespace tes::import::testing
