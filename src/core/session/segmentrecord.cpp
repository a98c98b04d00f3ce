#include "session/segmentrecord.h"

#include <cstring>

namespace corvane {

namespace {

class Packer {
public:
    explicit Packer(std::uint8_t* out) : m_out(out) {}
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
        std::memcpy(&u, &v, 4);
        for (int i = 0; i < 4; ++i)
            u8(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF));
    }
    void text(const std::array<char, kSegTimeSize>& t)
    {
        for (char c : t)
            u8(static_cast<std::uint8_t>(c));
    }
    int position() const { return m_pos; }

private:
    std::uint8_t* m_out;
    int m_pos = 0;
};

class Unpacker {
public:
    explicit Unpacker(const std::uint8_t* in) : m_in(in) {}
    std::uint8_t u8() { return m_in[m_pos++]; }
    std::int16_t i16()
    {
        const std::uint16_t lo = u8();
        const std::uint16_t hi = u8();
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
    void text(std::array<char, kSegTimeSize>& t)
    {
        for (char& c : t)
            c = static_cast<char>(u8());
    }

private:
    const std::uint8_t* m_in;
    int m_pos = 0;
};

} // namespace

QString SegmentRecord::segTimeText() const
{
    return QString::fromLatin1(SegTime.data(), kSegTimeSize);
}

void SegmentRecord::setSegTimeText(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    for (int i = 0; i < kSegTimeSize; ++i)
        SegTime[i] = i < latin.size() ? latin[i] : ' ';
}

std::array<std::uint8_t, kDeviceBytesSize> SegmentRecord::deviceBytes() const
{
    return {CodeTime, CodeCh1Start, CodeCh1Finish, CodeBrite1, CodeBrite2, CodePitch,
            CodeScale, SoftFlags, ActiveFlags, ModeFlags, CodeCh2Start, CodeCh2Finish};
}

void SegmentRecord::setDeviceBytes(const std::array<std::uint8_t, kDeviceBytesSize>& b)
{
    CodeTime = b[0];
    CodeCh1Start = b[1];
    CodeCh1Finish = b[2];
    CodeBrite1 = b[3];
    CodeBrite2 = b[4];
    CodePitch = b[5];
    CodeScale = b[6];
    SoftFlags = b[7];
    ActiveFlags = b[8];
    ModeFlags = b[9];
    CodeCh2Start = b[10];
    CodeCh2Finish = b[11];
}

std::array<std::uint8_t, kSegmentRecordSize> packSegment(const SegmentRecord& r)
{
    std::array<std::uint8_t, kSegmentRecordSize> out{};
    Packer p(out.data());
    p.i16(r.SegNum);
    p.f32(r.Ch1FreqStart);
    p.u8(r.Ch1BriteStart);
    p.f32(r.Ch2FreqStart);
    p.u8(r.Ch2BriteStart);
    p.i16(r.PitchStart);
    p.f32(r.Ch1FreqFinish);
    p.u8(r.Ch1BriteFinish);
    p.f32(r.Ch2FreqFinish);
    p.u8(r.Ch2BriteFinish);
    p.i16(r.PitchFinish);
    p.text(r.SegTime);
    for (std::uint8_t b : r.deviceBytes())
        p.u8(b);
    Q_ASSERT(p.position() == kSegmentRecordSize);
    return out;
}

QByteArray packSegmentBytes(const SegmentRecord& record)
{
    const auto bytes = packSegment(record);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), kSegmentRecordSize);
}

SegmentRecord unpackSegment(const std::uint8_t* bytes)
{
    SegmentRecord r;
    Unpacker u(bytes);
    r.SegNum = u.i16();
    r.Ch1FreqStart = u.f32();
    r.Ch1BriteStart = u.u8();
    r.Ch2FreqStart = u.f32();
    r.Ch2BriteStart = u.u8();
    r.PitchStart = u.i16();
    r.Ch1FreqFinish = u.f32();
    r.Ch1BriteFinish = u.u8();
    r.Ch2FreqFinish = u.f32();
    r.Ch2BriteFinish = u.u8();
    r.PitchFinish = u.i16();
    u.text(r.SegTime);
    std::array<std::uint8_t, kDeviceBytesSize> device{};
    for (auto& b : device)
        b = u.u8();
    r.setDeviceBytes(device);
    return r;
}

QString kindTag(SegmentKind kind)
{
    switch (kind) {
    case SegmentKind::Biofeedback1: return QStringLiteral("BF Seg1");
    case SegmentKind::Biofeedback2: return QStringLiteral("BF Seg2");
    case SegmentKind::Supplemental: return QStringLiteral("SpclSeg");
    case SegmentKind::Regular: break;
    }
    return {};
}

} // namespace corvane
