// QuickCorrect files (.uwl, .qcs): WordPerfect character pairs.
#include <array>

#include "tools/import/Readers.h"

namespace tes::import {
namespace {

// WordPerfect characters (code, set) to Windows-1252; 0 where a pair has no byte.
std::uint8_t wordPerfectByte(std::uint8_t code, std::uint8_t set) {
    // Set 1 codes 26 to 89 index this table directly: code 26 gives its first byte and code 89 its
    // last.
    static constexpr std::array<std::uint8_t, 64> set1Letters = {
        193, 225, 194, 226, 196, 228, 192, 224, 197, 229, 198, 230, 199, 231, 201, 233,
        202, 234, 203, 235, 200, 232, 205, 237, 206, 238, 207, 239, 204, 236, 209, 241,
        211, 243, 212, 244, 214, 246, 210, 242, 218, 250, 219, 251, 220, 252, 217, 249,
        159, 255, 195, 227, 208, 100, 216, 248, 213, 245, 221, 253, 208, 240, 222, 254};
    struct mapT {
        std::uint8_t code;
        std::uint8_t byte;
    };
    static constexpr mapT set1Others[] = {{2, 126}, {3, 94},   {4, 45},   {5, 47},   {7, 168},  {14, 176},
                                          {21, 175}, {23, 223}, {166, 140}, {167, 156}, {176, 138}, {177, 154}};
    static constexpr mapT set4[] = {{3, 149},  {6, 167},  {7, 128},  {9, 171},  {11, 162}, {12, 165}, {14, 131},
                                    {15, 169}, {17, 189}, {19, 161}, {22, 174}, {24, 163}, {28, 146}, {29, 145},
                                    {31, 148}, {32, 147}, {33, 150}, {34, 151}, {35, 139}, {36, 155}, {39, 134},
                                    {40, 135}, {41, 153}, {56, 133}, {62, 130}, {63, 132}, {75, 137}};
    static constexpr mapT set6[] = {{8, 247}, {20, 172}, {39, 215}};
    // Linear search of a code table; 0 when the code is not listed, which callers treat as no
    // byte.
    const auto lookup = [code](const auto& table) -> std::uint8_t {
        for (const mapT& m : table)
            if (m.code == code) return m.byte;
        return 0;
    };
    switch (set) {
    // Set 0 passes the code through unchanged, 0 included.
    case 0: return code;
    case 1:
        if (code >= 26 && code <= 89) return set1Letters[code - 26];
        switch (code) {
        // These set 1 codes all become a full stop.
        case 1: case 6: case 8: case 9: case 10: case 11: case 12: case 13: case 15: case 16: case 17:
        case 18: case 19: case 20: case 22: case 24: case 25: return '.';
        default: return lookup(set1Others);
        }
    case 4: return lookup(set4);
    case 6: return lookup(set6);
    // Set 254 maps only code 16; every set not listed gives 0.
    case 254: return code == 16 ? 128 : 0;
    default: return 0;
    }
}

// Reads the input as (code, set) byte pairs and ignores an odd last byte. Pairs that give 0 are
// dropped, except in set 0. Example: the bytes 'a', 0, 'b', 0 give "ab".
std::string fromWordPerfect(std::string_view pairs) {
    std::string out;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const std::uint8_t byte =
            wordPerfectByte(static_cast<std::uint8_t>(pairs[i]), static_cast<std::uint8_t>(pairs[i + 1]));
        // Set 0 gives its code, a zero byte included; the zero ends a stored string anyway.
        if (byte != 0 || pairs[i + 1] == 0) out.push_back(static_cast<char>(byte));
    }
    return out;
}

class quickCorrectConverterT : public foreignConverterT {
public:
    using foreignConverterT::foreignConverterT;
    std::string name() const override { return "QuickCorrect"; }
    std::string dialogTitle() const override { return "Select a QuickCorrect File to Import"; }
    std::string fileFilter() const override {
        return "QuickCorrect Files (*.uwl)|*.uwl|QuickCorrect 6.1 Files (*.qcs)|*.qcs|All Files (*.*)|*.*|";
    }
    // No default folder when the environment has no documents folder.
    std::string defaultFolder() const override {
        return env_.documentsFolder.empty() ? std::string() : env_.documentsFolder + "/Corel User Files";
    }

protected:
    bool checkHeader() override {
        // Bytes 1 to 3 must be "WPC"; entries are searched from offset 4.
        if (stream_.size() < 4 || stream_.bytes().substr(1, 3) != "WPC") return false;
        stream_.seek(4);
        return true;
    }

    bool readEntry(rawEntryT& entry) override {
        // The entry starts after a byte 1 followed by a zero byte.
        std::uint8_t previous = 0xFF;
        // Moves to just after the first byte 1 that is followed by a zero byte; reaching the end
        // first gives no entry.
        for (;;) {
            if (stream_.atEnd()) return false;
            const std::uint8_t byte = stream_.u8();
            if (byte == 0 && previous == 1) break;
            previous = byte;
        }
        // The stored short length counts 4 bytes more than are taken: 10 takes 6 bytes, which is
        // three pairs and at most three characters. A length of 4 or less, or a nonzero byte after
        // either length, gives no entry.
        const std::uint8_t shortLength = stream_.u8();
        if (shortLength <= 4 || stream_.u8() != 0) return false;
        entry.shortForm = fromWordPerfect(stream_.take(shortLength - 4u));
        // The long length is used as it stands; zero gives no entry.
        const std::uint8_t longLength = stream_.u8();
        if (longLength == 0 || stream_.u8() != 0) return false;
        entry.longForm = fromWordPerfect(stream_.take(longLength));
        return true;
    }
};

}  // namespace

std::unique_ptr<foreignConverterT> makeQuickCorrectConverter(const importEnvironmentT& env) {
    return std::make_unique<quickCorrectConverterT>(env);
}

}  // namespace tes::import
