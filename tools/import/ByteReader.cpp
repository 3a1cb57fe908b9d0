/*
 * Bounds-checked reads over a string_view of file bytes. Fixed-size numbers and declared lengths
 * go through take or peek, which throw badInputT before the position could pass the end. upTo and
 * line scan for a delimiter and stop at the end without throwing. Multi-byte numbers are built
 * little-endian from unsigned bytes.
 */
#include "tools/import/ByteReader.h"

namespace tes::import {

void byteReaderT::seek(std::size_t offset) {
    if (offset > bytes_.size()) throw badInputT("offset beyond the end of the file");
    pos_ = offset;
}

std::string_view byteReaderT::take(std::uint64_t count) {
    if (count > remaining()) throw badInputT("length beyond the end of the file");
    // count is at most remaining(), which is a size_t, so the cast cannot cut a length down.
    const std::string_view part = bytes_.substr(pos_, static_cast<std::size_t>(count));
    pos_ += part.size();
    return part;
}

std::uint8_t byteReaderT::peek() const {
    if (atEnd()) throw badInputT("number beyond the end of the file");
    return static_cast<std::uint8_t>(bytes_[pos_]);
}

std::uint8_t byteReaderT::u8() {
    const std::uint8_t value = peek();
    ++pos_;
    return value;
}

std::uint16_t byteReaderT::u16() {
    const std::string_view b = take(2);
    // Each byte is cast to uint8_t first so that a negative char cannot sign-extend; the bytes
    // 0x34 0x12 give 0x1234.
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[0]) | static_cast<std::uint8_t>(b[1]) << 8);
}

std::uint32_t byteReaderT::u24() {
    const std::string_view b = take(3);
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[0])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[2])) << 16;
}

std::uint32_t byteReaderT::u32() {
    // The low half is read into its own variable because the operands of | are unsequenced, so the
    // order of two u16 calls in one expression would be unspecified; the bytes 78 56 34 12 give
    // 0x12345678.
    const std::uint32_t low = u16();
    return low | static_cast<std::uint32_t>(u16()) << 16;
}

std::string_view byteReaderT::upTo(char terminator) {
    const std::size_t end = bytes_.find(terminator, pos_);
    const std::size_t stop = end == std::string_view::npos ? bytes_.size() : end;
    const std::string_view part = bytes_.substr(pos_, stop - pos_);
    // When the terminator is found, the position moves past it, so it is consumed. Otherwise the
    // position goes to the end, so atEnd is true afterwards.
    pos_ = end == std::string_view::npos ? bytes_.size() : end + 1;
    return part;
}

std::string_view byteReaderT::line() {
    const std::size_t end = bytes_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) {
        const std::string_view part = bytes_.substr(pos_);
        pos_ = bytes_.size();
        return part;
    }
    const std::string_view part = bytes_.substr(pos_, end - pos_);
    pos_ = end + 1;
    // A CR followed by LF is one break, not two, so CR LF files give no empty lines between
    // entries.
    if (bytes_[end] == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    return part;
}

}  // namespace tes::import
