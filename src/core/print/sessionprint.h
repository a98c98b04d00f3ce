#pragma once
// Printing the session table: the font is fitted to the page, then the header
// band with the session name and total time, the regular headings, and every
// segment in order - regular segments as data rows under the regular headings,
// biofeedback pairs and supplemental commands each as a block with its own
// headings. Any failure shows "Printing Error" with the surface's description
// and cancels the job (or ends it when nothing was printed yet).

#include "session/segmentrecord.h"

#include <QString>
#include <optional>
#include <vector>

namespace corvane {

class Prompt;
class PrintSurface;
class SessionDocument;

struct SessionPrintJob {
    QString sessionName;                // as the main window shows it
    std::vector<SegmentRecord> records; // every record of the session, in order
};

enum class PrintResult {
    Printed,
    FontRefused, // the font fit found no size; its message was shown
    Failed,      // "Printing Error" was shown
};

PrintResult printSession(PrintSurface& surface, Prompt& prompt, const SessionPrintJob& job);

// The open session as the window shows it: its name and every record; nullopt
// when its records cannot all be read.
std::optional<SessionPrintJob> openSessionPrintJob(SessionDocument& document);

} // namespace corvane
