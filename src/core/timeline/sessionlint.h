#pragma once
// Checks a session designer wants before playing or uploading a session. Each
// finding names a segment (0: the session as a whole), a stable code for
// scripts, a level and a sentence for people.
//
//   code              level    finding
//   flicker-15-25     warning  a light channel in use flickers at 15 to 25 Hz
//                              (both included) at its start, finish or on the
//                              ramp between, with brightness above 0
//   abrupt-jump       info     a light frequency or brightness jumps between one
//                              regular segment's finish and the next one's start
//   session-too-long  info     an album cannot hold the session as it is
//   ch2-ignored       info     channel 2 frequencies differ from channel 1 but
//                              are not played: "Dual LFOs" is off
//   short-segment     info     a regular segment plays less than one second
//   stored-rate       info     a light channel plays the unit's stored
//                              supplemental rate ("Do Spcl LF1/LF2"), which the
//                              session does not hold; its own values are not
//                              checked for flicker
//
// Only the warnings can harm (a seizure); the rest inform.

#include "session/segmentrecord.h"

#include <QString>
#include <optional>
#include <vector>

namespace corvane {

enum class LintLevel { Info, Warning };

struct LintFinding {
    int segment = 0;
    QString code;
    LintLevel level = LintLevel::Info;
    QString message;

    bool operator==(const LintFinding&) const = default;
};

// Thresholds of the informative checks.
constexpr double kJumpHz = 4.0;          // a frequency step of this much or more...
constexpr double kJumpRatio = 2.0;       // ...or by this factor or more is abrupt
constexpr int kJumpBrightness = 8;       // brightness steps (of 15)
constexpr int kShortSegmentTenths = 10;  // played time below this is very short
constexpr long long kAlbumMaxSeconds = 0xFFFF; // the duration word of a session in an album

class SessionLint {
public:
    // Every finding of the session, ordered by segment (the session-wide ones first).
    static std::vector<LintFinding> check(const std::vector<SegmentRecord>& records);

    // The flicker warning of one regular segment (segment number n), if any:
    // the check of the segment about to be sent live.
    static std::optional<LintFinding> flicker(const SegmentRecord& record, int n);

    static bool hasWarning(const std::vector<LintFinding>& findings);
};

QString lintLevelName(LintLevel level); // "info", "warning"
// "SEG CODE: message"
QString formatFinding(const LintFinding& finding);

} // namespace corvane
