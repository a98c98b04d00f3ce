#pragma once
// A Workspace in a temporary program folder with scripted seams.

#include "app/workspace.h"
#include "session/segmentrecord.h"
#include "support/fakeseams.h"
#include "support/scriptedprompt.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace corvane::test {

class TestWorkspace {
public:
    TestWorkspace();
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    SteppingWaiter waiter;
    ManualClock clock;
    ScriptedUniformSource uniform;
    std::unique_ptr<Workspace> ws;

    Workspace& operator*() { return *ws; }
    Workspace* operator->() { return ws.get(); }
    QString path(const QString& name) const { return dir.filePath(name); }
};

// Helpers for building session files in tests.
QByteArray readFileBytes(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);
void writeSession(const QString& path, const std::vector<SegmentRecord>& records);
std::vector<SegmentRecord> readSession(const QString& path);
SegmentRecord regularSegment(int n = 1);
// Regular segments numbered 1..count.
std::vector<SegmentRecord> regularSegments(int count);
SegmentRecord specialSegment(SegmentKind kind, int n = 1);

} // namespace corvane::test
