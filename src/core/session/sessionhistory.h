#pragma once
// The undo history of the open session, without the undo stack itself (that
// is the window's, in Qt Gui). Every change to a session is one step that
// holds the session's bytes before and after it: applying a step writes the
// records that differ in place when the length is the same, and replaces the
// file atomically (then reopens it) when the structure changed. So a step
// restores exactly what the change did, however it was made.
//
// The history keeps the bytes of the session as last seen; a caller that has
// changed the session asks takeStep() for the step from there to now.

#include "session/sessiondocument.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace corvane {

struct SessionStep {
    QString text;      // names the change: "set-all of LFO #1 start over 1-40"
    QString mergeKey;  // steps with the same key in a row become one (a drag, key repeats)
    QByteArray before;
    QByteArray after;
    int segmentBefore = 1; // the segment in the editor before and after
    int segmentAfter = 1;

    bool structural() const { return before.size() != after.size(); }
};

class SessionHistory {
public:
    explicit SessionHistory(SessionDocument& document) : m_document(document) {}

    // The session as it is now becomes the starting point (open, after an
    // undo or redo); nothing is kept of earlier sessions.
    void reset();
    bool hasSession() const { return m_document.state().tableShown; }

    // The step from the last seen bytes to the session now, or nothing when the
    // session did not change. The session now becomes the last seen.
    std::optional<SessionStep> takeStep(const QString& text, const QString& mergeKey);

    // Undo (to `before`) or redo (to `after`) of a step. The editor's segment
    // is set to the step's; the session is marked modified.
    bool undo(const SessionStep& step) { return apply(step.after, step.before, step.segmentBefore); }
    bool redo(const SessionStep& step) { return apply(step.before, step.after, step.segmentAfter); }

    QByteArray currentBytes();

private:
    bool apply(const QByteArray& from, const QByteArray& to, int segment);
    bool writeChangedRecords(const QByteArray& from, const QByteArray& to);
    bool replaceStructure(const QByteArray& to);

    SessionDocument& m_document;
    QByteArray m_lastSeen;
    int m_lastSegment = 1;
};

} // namespace corvane
