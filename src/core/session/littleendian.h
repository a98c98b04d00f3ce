/*
 * LittleEndianWriter and LittleEndianReader each keep a byte position that starts at zero and
 * moves on by one for every u8 call. i16, f32 and text are built from u8, so the same sequence of
 * calls on both sides round-trips a record. Neither class checks bounds, so the caller must supply
 * a buffer at least as long as the fields written or read.
 */
#pragma once
// Field-by-field little-endian reading and writing of fixed-layout records.

#include <array>
#include <cstdint>
#include <cstring>

namespace corvane {

class LittleEndianWriter {
public:
    explicit LittleEndianWriter(std::uint8_t* out) : m_out(out) {}
    void u8(std::uint8_t v) { m_out[m_pos++] = v; }
    void i16(std::int16_t v)
    {
        const auto u = static_cast<std::uint16_t>(v);
        u8(static_cast<std::uint8_t>(u & 0xFF));
        u8(static_cast<std::uint8_t>(u >> 8));
    }
    void f32(float v)
    {
        std::uint32_t u;
        // The float's bit pattern is copied rather than converted, then written low byte first:
        // 1.0f (bits 0x3F800000) is written as 00 00 80 3F.
        std::memcpy(&u, &v, 4);
        for (int i = 0; i < 4; ++i)
            u8(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF));
    }
    template <std::size_t N>
    void text(const std::array<char, N>& t)
    {
        for (char c : t)
            u8(static_cast<std::uint8_t>(c));
    }
    int position() const { return m_pos; }

private:
    std::uint8_t* m_out;
    int m_pos = 0;
};

class LittleEndianReader {
public:
    explicit LittleEndianReader(const std::uint8_t* in) : m_in(in) {}
    std::uint8_t u8() { return m_in[m_pos++]; }
    std::int16_t i16()
    {
        const std::uint16_t lo = u8();
        const std::uint16_t hi = u8();
        // The shift happens in int and the result is cast back, so the bytes FF FF give 0xFFFF,
        // which becomes -1 as int16.
        return static_cast<std::int16_t>(lo | (hi << 8));
    }
    float f32()
    {
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<std::uint32_t>(u8()) << (8 * i);
        float v;
        std::memcpy(&v, &u, 4);
        return v;
    }
    template <std::size_t N>
    void text(std::array<char, N>& t)
    {
        for (char& c : t)
            c = static_cast<char>(u8());
    }
    int position() const { return m_pos; }

private:
    const std::uint8_t* m_in;
    int m_pos = 0;
};

} // namespace corvane
