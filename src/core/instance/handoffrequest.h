#pragma once
// A second start of the editor on a program folder that is in use hands the file
// it was given to the running editor and exits. This file holds what both sides
// agree on: the name of the running editor's socket and the bytes they exchange.
//
//   request  4 bytes   length n of the path in UTF-8, little-endian
//            n bytes   the absolute path; an empty path only brings the
//                      running editor to the front
//   answer   1 byte    HandoffAnswer

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace corvane {

// Longer paths are refused; no file system takes them.
constexpr qsizetype kMaxHandoffPathBytes = 16 * 1024;

enum class HandoffAnswer : char {
    Opening = 'O', // the running editor came to the front and opens the file
    Busy = 'B',    // it has a dialog open and left the file alone
    Refused = 'R', // the request was malformed
};

// What the second start learns.
enum class HandoffResult { Opening, Busy, NoAnswer };

// The socket name of the editor running on this program folder. Equal folders
// (after resolving links) give equal names; the name is short enough for any
// socket path.
QString instanceServerName(const QString& programFolder);

QByteArray packHandoffRequest(const QString& path);

// Takes the request in whatever pieces the socket delivers.
class HandoffRequestReader {
public:
    enum class State { NeedMore, Complete, Invalid };

    State feed(QByteArrayView bytes);
    State state() const { return m_state; }
    QString path() const { return m_path; } // valid once Complete

private:
    State finish();

    QByteArray m_buffer;
    State m_state = State::NeedMore;
    QString m_path;
};

// The text the second start shows when the file did not reach the running editor:
// the program's "already running" text, then why the file was not opened. `path`
// is empty when the start named no file.
QString handoffFailedText(const QString& alreadyRunning, HandoffResult result, const QString& path);

} // namespace corvane
