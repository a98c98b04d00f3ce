/*
 * Builds the timeline panel: a TimelineView above a summary label and a list of session check
 * findings, each item storing its segment number under kSegmentRole. showSession rebuilds the
 * graph on every call but rebuilds the list only when the findings change. Clicking or activating
 * an item emits findingActivated with that item's segment.
 */
#include "ui/timeline/timelinepanel.h"

#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

namespace {

constexpr int kSegmentRole = Qt::UserRole;

} // namespace

TimelinePanel::TimelinePanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraTimeline"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    m_view = new TimelineView(this);
    layout->addWidget(m_view, 1);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblSessionChecks"));
    layout->addWidget(m_summary);
    m_findings = new QListWidget(this);
    m_findings->setObjectName(QStringLiteral("lstSessionChecks"));
    // Four findings in view, two on a crowded screen; a long line ends in "..."
    // and its tool tip holds all of it.
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize);
    m_findings->setIconSize(QSize(icon, icon));
    // Row height is the larger of a text line and the icon plus 4: a 16 px font and 16 px icons
    // give 20, so the list holds between 40 and 80 px of rows plus its frame.
    const int row = std::max(m_findings->fontMetrics().height(), icon) + 4;
    m_findings->setMaximumHeight(row * 4 + 2 * m_findings->frameWidth());
    m_findings->setMinimumHeight(row * 2 + 2 * m_findings->frameWidth());
    m_findings->setUniformItemSizes(true);
    m_findings->setTextElideMode(Qt::ElideRight);
    m_findings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_findings->setToolTip(tr("Click a finding to show its segment in the editor"));
    layout->addWidget(m_findings);
    connect(m_findings, &QListWidget::itemClicked, this, &TimelinePanel::onFindingClicked);
    connect(m_findings, &QListWidget::itemActivated, this, &TimelinePanel::onFindingClicked);
}

void TimelinePanel::showSession(const std::vector<SegmentRecord>& records)
{
    m_view->setTimeline(buildTimeline(records));
    std::vector<LintFinding> lint = SessionLint::check(records);
    // Equal findings with the list still holding one item for each leave the list untouched.
    if (lint == m_lint && m_findings->count() == static_cast<int>(lint.size()))
        return; // keeps the list's scroll position and current row while values change elsewhere
    m_lint = std::move(lint);
    m_findings->clear();
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon info = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    int warnings = 0;
    for (const LintFinding& f : m_lint) {
        auto* item = new QListWidgetItem(f.level == LintLevel::Warning ? warning : info, formatFinding(f), m_findings);
        item->setData(kSegmentRole, f.segment);
        // A 15-25 Hz flicker finding's tool tip adds the explanation of the risk.
        item->setToolTip(f.code == QStringLiteral("flicker-15-25")
                             ? formatFinding(f) + QLatin1Char('\n') + flickerRiskExplanation()
                             : formatFinding(f));
        // A bool adds 1 for each warning; every other level counts as a note.
        warnings += f.level == LintLevel::Warning;
    }
    const int infos = static_cast<int>(m_lint.size()) - warnings;
    m_summary->setText(m_lint.empty() ? tr("Session checks: nothing found")
                                      : tr("Session checks: %1 warning(s), %2 note(s)").arg(warnings).arg(infos));
}

void TimelinePanel::onFindingClicked(QListWidgetItem* item)
{
    // A null item or segment 0 emits nothing, so the signal never carries 0.
    const int segment = item ? item->data(kSegmentRole).toInt() : 0;
    if (segment > 0)
        emit findingActivated(segment);
}

} // namespace corvane::ui
