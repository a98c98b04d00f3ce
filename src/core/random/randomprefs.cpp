/*
 * Converts the 66-byte random-preferences record between its in-memory fields, the file bytes and
 * the values the dialog shows. Each numeric limit carries its parameter's enable state in its
 * sign, and kNegativeZero stands for a disabled zero. The duration's enable state is a seven-byte
 * marker. Loading falls back to the defaults for a file of any other length and writes them back,
 * while saving packs the fields and replaces the file atomically. Pack and unpack walk the fields
 * in the same order: eleven floats (44 bytes), three 7-byte texts (21) and one option byte, 66 in
 * all.
 */
#include "random/randomprefs.h"

#include "session/littleendian.h"

#include <QFile>
#include <cmath>
#include <cstring>

namespace corvane {

namespace {

constexpr char kTimeDisabled[] = "1234567";
constexpr char kTimeEnabled[] = "7654321";

template <std::size_t N>
std::array<char, N> fixedText(const QString& text)
{
    // Blank padding fills what the text leaves, and a longer text is cut at N: "1:00.0" becomes
    // "1:00.0 " for N = 7.
    std::array<char, N> out;
    out.fill(' ');
    const QByteArray latin = text.toLatin1();
    std::memcpy(out.data(), latin.constData(), std::min<std::size_t>(N, static_cast<std::size_t>(latin.size())));
    return out;
}

// The text of a fixed field without its padding (blanks or zero bytes).
template <std::size_t N>
QString fieldText(const std::array<char, N>& field)
{
    QString text = QString::fromLatin1(field.data(), static_cast<qsizetype>(N));
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == QChar(0)))
        text.chop(1);
    return text;
}

// The sign is dropped, so a disabled 15 stored as -15 shows as 15.
float shownValue(float stored)
{
    return stored == kNegativeZero || !std::isfinite(stored) ? 0.0f : std::fabs(stored);
}

// A disabled zero cannot be stored as -0.0f, because takesPart's test -0.0f >= 0.0f holds; the
// marker is used instead. Examples: (0, false) gives -10000, (4, false) gives -4 and (-4, true)
// gives 4.
float storedValue(float value, bool enabled)
{
    value = std::fabs(value);
    if (enabled)
        return value;
    return value == 0.0f ? kNegativeZero : -value;
}

} // namespace

// Only the maximum is consulted; the sign of the minimum does not decide.
bool RandomPrefs::takesPart(int k) const
{
    // A damaged record may hold a NaN or an infinity: such a parameter stays out.
    const float maximum = RndLimits[2 * k];
    return std::isfinite(maximum) && maximum >= 0.0f;
}

float RandomPrefs::shownMaximum(int k) const { return shownValue(RndLimits[2 * k]); }
float RandomPrefs::shownMinimum(int k) const { return shownValue(RndLimits[2 * k + 1]); }

// Both limits share one enable state, and any sign on the inputs is discarded first.
void RandomPrefs::setLimits(int k, bool enabled, float maximum, float minimum)
{
    RndLimits[2 * k] = storedValue(maximum, enabled);
    RndLimits[2 * k + 1] = storedValue(minimum, enabled);
}

// Any other content enables durations, including the zero bytes of the defaults and kTimeEnabled.
bool RandomPrefs::timeTakesPart() const
{
    return std::memcmp(RndTimeEnable.data(), kTimeDisabled, 7) != 0;
}

void RandomPrefs::setTimeTakesPart(bool enabled)
{
    // Exactly seven bytes are copied, leaving out the literal's terminating zero.
    std::memcpy(RndTimeEnable.data(), enabled ? kTimeEnabled : kTimeDisabled, 7);
}

QString RandomPrefs::timeMaxText() const { return fieldText(RndTimeMax); }
QString RandomPrefs::timeMinText() const { return fieldText(RndTimeMin); }

void RandomPrefs::setTimeTexts(const QString& maximum, const QString& minimum)
{
    RndTimeMax = fixedText<7>(maximum);
    RndTimeMin = fixedText<7>(minimum);
}

RandomPrefs defaultRandomPrefs()
{
    RandomPrefs prefs;
    // Pairs of maximum and minimum for parameters 0..4 are all non-negative, so every parameter
    // takes part; index 10 belongs to no parameter.
    prefs.RndLimits = {20.0f, 4.0f, 15.0f, 0.0f, 20.0f, 4.0f, 15.0f, 0.0f, 350.0f, 150.0f, 0.0f};
    prefs.setTimeTexts(QStringLiteral("1:00.0"), QStringLiteral("0:10.0"));
    prefs.RndTimeEnable.fill('\0'); // neither marker: durations take part
    // Bits 6 and 7 plus bit 5 give 0xE0.
    prefs.RndOptions = 0xC0 | (1u << RndOptAllowJumps);
    return prefs;
}

std::array<std::uint8_t, kRandomPrefsSize> packRandomPrefs(const RandomPrefs& prefs)
{
    std::array<std::uint8_t, kRandomPrefsSize> bytes{};
    LittleEndianWriter out(bytes.data());
    for (float limit : prefs.RndLimits)
        out.f32(limit);
    out.text(prefs.RndTimeMax);
    out.text(prefs.RndTimeMin);
    out.text(prefs.RndTimeEnable);
    out.u8(prefs.RndOptions);
    return bytes;
}

RandomPrefs unpackRandomPrefs(const std::uint8_t* bytes)
{
    RandomPrefs prefs;
    LittleEndianReader in(bytes);
    for (float& limit : prefs.RndLimits)
        limit = in.f32();
    in.text(prefs.RndTimeMax);
    in.text(prefs.RndTimeMin);
    in.text(prefs.RndTimeEnable);
    prefs.RndOptions = in.u8();
    return prefs;
}

std::optional<RandomPrefs> randomPrefsFromBytes(const QByteArray& contents)
{
    // An empty array, as from a missing file, also fails here.
    if (contents.size() != kRandomPrefsSize)
        return std::nullopt;
    return unpackRandomPrefs(reinterpret_cast<const std::uint8_t*>(contents.constData()));
}

QString randomPrefsPath(const ProgramFolder& folder)
{
    return folder.file(QStringLiteral("RndmPref.da2"));
}

RandomPrefs LoadRandomPrefs(const QString& path)
{
    QFile file(path);
    QByteArray contents;
    if (file.open(QIODevice::ReadOnly))
        contents = file.read(kRandomPrefsSize + 1); // enough to tell a longer file
    file.close();
    if (const std::optional<RandomPrefs> prefs = randomPrefsFromBytes(contents))
        return *prefs;
    const RandomPrefs defaults = defaultRandomPrefs();
    // A folder that cannot be written still leaves the defaults in memory.
    writeRandomPrefs(path, defaults);
    return defaults;
}

FileResult writeRandomPrefs(const QString& path, const RandomPrefs& prefs)
{
    const auto bytes = packRandomPrefs(prefs);
    // Exactly the packed bytes become the whole new file.
    return replaceFileContents(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), kRandomPrefsSize));
}

} // namespace corvane
