#pragma once
// The timeline panel fraTimeline: the graph picTimeline over the list of
// session checks lstSessionChecks, one line per finding ("SEG CODE: message").

#include "timeline/sessionlint.h"
#include "ui/timeline/timelineview.h"

#include <QFrame>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace corvane::ui {

class TimelinePanel : public QFrame {
    Q_OBJECT
public:
    explicit TimelinePanel(QWidget* parent = nullptr);

    TimelineView* view() const { return m_view; }
    QListWidget* findingsList() const { return m_findings; }
    const std::vector<LintFinding>& findings() const { return m_lint; }

    // Redraws the graph and checks the session again.
    void showSession(const std::vector<SegmentRecord>& records);

signals:
    // A finding was clicked: its segment (never 0).
    void findingActivated(int segment);

private:
    void onFindingClicked(QListWidgetItem* item);

    TimelineView* m_view = nullptr;
    QListWidget* m_findings = nullptr;
    QLabel* m_summary = nullptr;
    std::vector<LintFinding> m_lint;
};

} // namespace corvane::ui
