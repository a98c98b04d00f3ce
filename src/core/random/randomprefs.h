#pragma once
// The random preferences: one 66-byte record in "RndmPref.da2" of the program
// folder, loaded once at start-up, read by the randomizer and rewritten by the
// preference dialog. Read and written field by field, little-endian.
//
//   document name    field / function
//   RndLimits        RandomPrefs::RndLimits (maximum 2k, minimum 2k + 1 of parameter k)
//   RndTimeMax/Min   RandomPrefs::RndTimeMax / RndTimeMin
//   RndTimeEnable    RandomPrefs::RndTimeEnable
//   RndOptions       RandomPrefs::RndOptions
//   LoadRandomPrefs  LoadRandomPrefs

#include "session/atomicfile.h"
#include "session/programfolder.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace corvane {

constexpr int kRandomPrefsSize = 66;
constexpr int kRandomParamCount = 5;    // numeric parameters: ch1 freq, ch1 brite, ch2 freq, ch2 brite, pitch
constexpr int kRandomTimeParam = 5;     // the duration, parameter 5 of the dialog
constexpr int kRandomOptionCount = 6;   // chkRndmOpts 0..5
constexpr float kNegativeZero = -10000.0f; // a disabled limit of 0 (a zero carries no sign)

// Option bits of RndOptions: bit k is option box k.
enum RandomOption : int {
    RndOptDualLFOs = 0,
    RndOptSyncAlt = 1,
    RndOptDualBBs = 2,
    RndOptBinaural = 3,
    RndOptSoundMod = 4,
    RndOptAllowJumps = 5,
};

struct RandomPrefs {
    std::array<float, 11> RndLimits{};
    std::array<char, 7> RndTimeMax{};
    std::array<char, 7> RndTimeMin{};
    std::array<char, 7> RndTimeEnable{};
    std::uint8_t RndOptions = 0;

    // Parameter k (0..4) takes part: its stored maximum is not negative.
    bool takesPart(int k) const;
    // Absolute maximum and minimum of parameter k as the dialog shows them
    // (-10000.0 reads as 0).
    float shownMaximum(int k) const;
    float shownMinimum(int k) const;
    // Stores parameter k by the enable rule: a parameter that does not take
    // part keeps both limits negated, a zero as -10000.0.
    void setLimits(int k, bool enabled, float maximum, float minimum);

    // Durations take part unless RndTimeEnable is "1234567".
    bool timeTakesPart() const;
    void setTimeTakesPart(bool enabled);
    QString timeMaxText() const;
    QString timeMinText() const;
    void setTimeTexts(const QString& maximum, const QString& minimum);

    bool option(int k) const { return (RndOptions >> k) & 1; }

    bool operator==(const RandomPrefs&) const = default;
};

// The record written when the file is missing or has the wrong length. The
// options draw no flags and allow jumps, so a first run randomizes exactly the
// values and durations; bits 6 and 7 are set as in every first-run file.
RandomPrefs defaultRandomPrefs();

std::array<std::uint8_t, kRandomPrefsSize> packRandomPrefs(const RandomPrefs& prefs);
RandomPrefs unpackRandomPrefs(const std::uint8_t* bytes); // reads exactly 66 bytes
// The record of a file's contents; nothing when the length is not 66.
std::optional<RandomPrefs> randomPrefsFromBytes(const QByteArray& contents);

QString randomPrefsPath(const ProgramFolder& folder); // "RndmPref.da2" in the program folder

// Reads the preference file; a file of any length but 66 bytes (missing, empty,
// damaged) is replaced by the defaults without a message.
RandomPrefs LoadRandomPrefs(const QString& path);
inline RandomPrefs LoadRandomPrefs(const ProgramFolder& folder) { return LoadRandomPrefs(randomPrefsPath(folder)); }

// Writes the record as the whole file, by atomic replacement.
FileResult writeRandomPrefs(const QString& path, const RandomPrefs& prefs);

} // namespace corvane
