/*
 * Converts a segment record to and from its 45-byte little-endian file form, and between its named
 * device fields and the twelve-byte array that goes to the unit. packSegment and unpackSegment
 * walk the fields in one fixed order, so a field added or moved must change both and keep the
 * total at kSegmentRecordSize. deviceBytes and setDeviceBytes must likewise use the same index for
 * each field.
 */
#include "session/segmentrecord.h"

#include "session/littleendian.h"

namespace corvane {


QString SegmentRecord::segTimeText() const
{
    return QString::fromLatin1(SegTime.data(), kSegTimeSize);
}

void SegmentRecord::setSegTimeText(const QString& text)
{
    // A shorter text is padded with blanks and a longer one is cut, so the six characters "1:05.0"
    // are stored as "1:05.0 " with one trailing blank.
    const QByteArray latin = text.toLatin1();
    for (int i = 0; i < kSegTimeSize; ++i)
        SegTime[i] = i < latin.size() ? latin[i] : ' ';
}

std::array<std::uint8_t, kDeviceBytesSize> SegmentRecord::deviceBytes() const
{
    // Index 0 is CodeTime and index 11 is CodeCh2Finish, matching the byte order from
    // kDeviceBytesOffset in the file.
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
    LittleEndianWriter p(out.data());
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
    // The values before this take 2+4+1+4+1+2 + 4+1+4+1+2 + 7 = 33 bytes, so the twelve device
    // bytes fill offsets 33..44.
    for (std::uint8_t b : r.deviceBytes())
        p.u8(b);
    Q_ASSERT(p.position() == kSegmentRecordSize);
    return out;
}

QByteArray packSegmentBytes(const SegmentRecord& record)
{
    const auto bytes = packSegment(record);
    // The same 45 bytes as packSegment, as a QByteArray.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), kSegmentRecordSize);
}

// The caller must supply at least 45 readable bytes; the length is not checked here.
SegmentRecord unpackSegment(const std::uint8_t* bytes)
{
    SegmentRecord r;
    LittleEndianReader u(bytes);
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
    // Regular has no tag. ModeFlags AND 96 can only give the four listed kinds.
    return {};
}

} // namespace corvane
