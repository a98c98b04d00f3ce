#pragma once
// Sending a code image to the unit section by section: the session sections
// (primary and utility), the two code sections and their tail, and the default
// user preferences, each chosen by a check box of the send panel.
//
// Every run of records whose addresses follow on without a gap goes out as
// its own address, data and end messages, so a record always lands at its own
// address, also after a gap in the S-records it came from.

#include "link/devicelink.h"
#include "link/transmitframe.h"
#include "manager/codeimage.h"

namespace corvane {

// chkData2Send(0..2): "Send Session Data", "Send New Code", "Send Default User Preferences".
struct CodeSendChoice {
    bool sessions = true;
    bool code = true;
    bool preferences = true;
};

enum class CodeSendOutcome { Sent, Refused, Aborted };

// SendCodeImage on records already read. Refuses (with a message) when the
// port is not open; otherwise queues the chosen sections and waits after each
// until it has left. AbortWaits aborts the upload.
CodeSendOutcome SendCodeImage(DeviceLink& link, const std::vector<CodeImageRecord>& records,
                              const CodeSendChoice& choice,
                              const std::array<std::uint8_t, 4>& codeArea = kCodeAreaValue);
// The same from a code image file; a file that cannot be read is reported.
CodeSendOutcome SendCodeImageFile(DeviceLink& link, const QString& path, const CodeSendChoice& choice,
                                  const std::array<std::uint8_t, 4>& codeArea = kCodeAreaValue);

} // namespace corvane
