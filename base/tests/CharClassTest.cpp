/*
 * Checks the 256-entry byte class table behind charClass, the helpers isLetterOrDigit and
 * isWordChar that read it, and makeTriggerTable, which hands out a copy for callers to change.
 * Spot checks cover each class with the bytes on both sides of its ranges, and a full scan counts
 * one class and bounds every value.
 */
#include <gtest/gtest.h>

#include "base/CharClass.h"

namespace tes {
namespace {

// The byte is an int so values above 127 can be written directly; cls is the expected class
// constant.
struct ClassCase {
    int byte;
    std::uint8_t cls;
};

// Every class, with the bytes on both sides of each range.
constexpr ClassCase classCases[] = {
    {'a', charclass::Letter}, {'z', charclass::Letter}, {'A', charclass::Letter}, {'Z', charclass::Letter},
    {'@', charclass::Other}, {'[', charclass::Other}, {'`', charclass::Other}, {'{', charclass::Other},
    {'0', charclass::Digit}, {'9', charclass::Digit}, {'/', charclass::Other},
    {'-', charclass::Hyphen}, {'_', charclass::Underscore},
    {'!', charclass::Punctuation}, {',', charclass::Punctuation}, {'.', charclass::Punctuation},
    {':', charclass::Punctuation}, {';', charclass::Punctuation}, {'?', charclass::Punctuation},
    {'"', charclass::Closing}, {'\'', charclass::Closing}, {')', charclass::Closing},
    {'>', charclass::Closing}, {']', charclass::Closing}, {'}', charclass::Closing},
    {'(', charclass::Other}, {'<', charclass::Other}, {'&', charclass::Other},
    {133, charclass::Closing}, {146, charclass::Closing}, {148, charclass::Closing},
    {155, charclass::Closing}, {187, charclass::Closing},
    {145, charclass::Other}, {147, charclass::Other}, {139, charclass::Other}, {171, charclass::Other},
    {'\t', charclass::Space}, {'\n', charclass::Space}, {'\r', charclass::Space}, {' ', charclass::Space},
    {0, charclass::Other}, {'\v', charclass::Other}, {127, charclass::Other}, {160, charclass::Other},
    {128, charclass::Other}, {137, charclass::Other},
    {138, charclass::Accented}, {140, charclass::Accented}, {141, charclass::Other},
    {142, charclass::Accented}, {143, charclass::Other}, {153, charclass::Other},
    {154, charclass::Accented}, {156, charclass::Accented}, {157, charclass::Other},
    {158, charclass::Accented}, {159, charclass::Accented},
    {181, charclass::Other}, {191, charclass::Other}, {192, charclass::Accented},
    {214, charclass::Accented}, {215, charclass::Other}, {216, charclass::Accented},
    {223, charclass::Accented}, {246, charclass::Accented}, {247, charclass::Other},
    {248, charclass::Accented}, {255, charclass::Accented},
};

TEST(CharClass, TableSpotChecks) {
    for (const auto& c : classCases)
        EXPECT_EQ(charClass(static_cast<char>(c.byte)), c.cls) << "byte " << c.byte;
}

// Class values 3 and 6 must occur for no byte, and no value may exceed Other, so Other is the
// largest class.
TEST(CharClass, NoByteHasTheUnusedClasses) {
    int accented = 0;
    for (int b = 0; b < 256; ++b) {
        // The table is indexed by the unsigned byte value, 0 to 255.
        const auto cls = charClassTable()[b];
        EXPECT_NE(cls, 3) << b;
        EXPECT_NE(cls, 6) << b;
        EXPECT_LE(cls, charclass::Other) << b;
        if (cls == charclass::Accented) ++accented;
    }
    // 7 single bytes plus 192-255 without × and ÷.
    EXPECT_EQ(accented, 7 + 64 - 2);
}

TEST(CharClass, LetterOrDigitAndWordChar) {
    EXPECT_TRUE(isLetterOrDigit('q'));
    EXPECT_TRUE(isLetterOrDigit('7'));
    EXPECT_TRUE(isLetterOrDigit('\xE9'));
    EXPECT_FALSE(isLetterOrDigit('-'));
    // Hyphen and underscore join words without being letters or digits; byte 0xA0 has class Other,
    // so it is no word character.
    EXPECT_TRUE(isWordChar('-'));
    EXPECT_TRUE(isWordChar('_'));
    EXPECT_FALSE(isWordChar('.'));
    EXPECT_FALSE(isWordChar(' '));
    EXPECT_FALSE(isWordChar('\xA0'));
}

// The copy must start equal to the shared table and change apart from it: the edit below shows up
// neither in charClass nor in a later copy.
TEST(CharClass, TriggerTableIsAnIndependentCopy) {
    ByteTable trigger = makeTriggerTable();
    EXPECT_EQ(trigger, charClassTable());
    trigger[' '] = charclass::PhraseExpander;
    EXPECT_EQ(charClass(' '), charclass::Space);
    EXPECT_EQ(makeTriggerTable()[' '], charclass::Space);
}

}  // namespace
}  // namespace tes
