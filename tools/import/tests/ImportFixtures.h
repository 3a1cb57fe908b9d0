#pragma once
// Small source files of every import format, built from the formats' descriptions: each holds an
// entry with accented text, a duplicate and an empty or unreadable entry.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tes::import::testing {

struct fixtureT {
    std::string name;       // the case's name, and the file name's stem
    int source = 0;         // the source number
    std::string extension;  // ".csv"
    std::string bytes;
    std::string companion;  // Smartype: the ".mem" file
    // The entries of the imported glossary in collection order, "short|long" or "short|long|display".
    std::vector<std::string> expected;
};

std::vector<fixtureT> allFixtures();

// Little-endian builders.
std::string le16(std::uint32_t value);
std::string le24(std::uint32_t value);
std::string le32(std::uint32_t value);
std::string padTo(std::string bytes, std::size_t size, char fill = '\x01');

}  // namespace tes::import::testing
