#pragma once

// Little-endian numbers of binary file formats: metafiles, bitmaps, compound files and spreadsheet records.
// Plain C++ on purpose: the metafile player, whose library headers clash with Qt's, uses it too.
// Nothing here checks bounds: the caller makes sure the bytes are there.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace velloq::le {

inline std::uint16_t u16(const void* at) {
    const auto* p = static_cast<const unsigned char*>(at);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::int16_t s16(const void* at) { return static_cast<std::int16_t>(u16(at)); }

inline std::uint32_t u32(const void* at) {
    const auto* p = static_cast<const unsigned char*>(at);
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::int32_t s32(const void* at) { return static_cast<std::int32_t>(u32(at)); }

inline std::uint64_t u64(const void* at) {
    const auto* p = static_cast<const unsigned char*>(at);
    return static_cast<std::uint64_t>(u32(p)) | (static_cast<std::uint64_t>(u32(p + 4)) << 32);
}

// An IEEE 754 double stored as eight little-endian bytes.
inline double f64(const void* at) { return std::bit_cast<double>(u64(at)); }

// The same at a byte offset into a byte array (QByteArray, std::vector<unsigned char>, ...).
template <typename Bytes>
std::uint16_t u16(const Bytes& bytes, std::ptrdiff_t offset) {
    return u16(bytes.data() + offset);
}
template <typename Bytes>
std::int16_t s16(const Bytes& bytes, std::ptrdiff_t offset) {
    return s16(bytes.data() + offset);
}
template <typename Bytes>
std::uint32_t u32(const Bytes& bytes, std::ptrdiff_t offset) {
    return u32(bytes.data() + offset);
}
template <typename Bytes>
std::int32_t s32(const Bytes& bytes, std::ptrdiff_t offset) {
    return s32(bytes.data() + offset);
}
template <typename Bytes>
double f64(const Bytes& bytes, std::ptrdiff_t offset) {
    return f64(bytes.data() + offset);
}

inline void put16(void* at, std::uint16_t value) {
    auto* p = static_cast<unsigned char*>(at);
    p[0] = static_cast<unsigned char>(value & 0xFF);
    p[1] = static_cast<unsigned char>(value >> 8);
}

inline void put32(void* at, std::uint32_t value) {
    auto* p = static_cast<unsigned char*>(at);
    put16(p, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(p + 2, static_cast<std::uint16_t>(value >> 16));
}

inline void put64(void* at, std::uint64_t value) {
    auto* p = static_cast<unsigned char*>(at);
    put32(p, static_cast<std::uint32_t>(value & 0xFFFFFFFF));
    put32(p + 4, static_cast<std::uint32_t>(value >> 32));
}

// Appends the value's bytes to a byte array with append(const char*, size) (QByteArray).
template <typename Bytes>
void append16(Bytes& out, std::uint16_t value) {
    char bytes[2];
    put16(bytes, value);
    out.append(bytes, 2);
}
template <typename Bytes>
void append32(Bytes& out, std::uint32_t value) {
    char bytes[4];
    put32(bytes, value);
    out.append(bytes, 4);
}

}  // namespace velloq::le
