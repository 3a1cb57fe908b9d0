#pragma once
// A read position over the bytes of a file that cannot be led outside them: every number, length and
// offset read from the file is checked against its size. A read that would pass the end throws
// badInputT, which ends the import of that file; scans for a terminator stop at the end instead.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tes::import {

// The file's own numbers point outside it: the file is damaged or not of the format.
class badInputT : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class byteReaderT {
public:
    byteReaderT() = default;
    explicit byteReaderT(std::string_view bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ >= bytes_.size(); }
    std::string_view bytes() const { return bytes_; }

    // Throws when the offset lies beyond the end (the end itself is allowed).
    void seek(std::size_t offset);
    // Fixed steps of the format past fields without meaning: stops at the end.
    void skip(std::size_t count) { pos_ += count < remaining() ? count : remaining(); }
    // A length read from the file: throws when fewer bytes are left.
    void skipDeclared(std::uint64_t count) { take(count); }

    std::uint8_t u8();
    std::uint16_t u16();  // little-endian, as every number below
    std::uint32_t u24();
    std::uint32_t u32();
    // The next byte without moving; throws at the end.
    std::uint8_t peek() const;

    // That many bytes (a length read from the file): throws when fewer are left.
    std::string_view take(std::uint64_t count);
    // The bytes up to the terminator, which is consumed; at the end without one, the rest.
    std::string_view upTo(char terminator);
    // A line ending at LF, CR or CR LF (not part of the line); the last line may lack one.
    std::string_view line();
    // Whether the bytes at the position are these.
    bool startsWith(std::string_view prefix) const { return bytes_.substr(pos_).starts_with(prefix); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace tes::import
