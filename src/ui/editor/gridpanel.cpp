#include "ui/editor/gridpanel.h"

#include "ui/app/mainwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {

constexpr int kHeaderLineTwips = 240;
constexpr int kHeaderHeightTwips = 3 * kHeaderLineTwips + 60;
constexpr int kGridWidthTwips = 8205;    // right edge of the last column
constexpr int kSliderLeftTwips = 8250;   // VSlider2 beside the grid
constexpr int kSliderWidthTwips = 300;
constexpr int kMarkerGapTwips = 30;      // Line4 stands 30 units above its row

int px(double twips) { return twipsToPixels(twips); }

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(left + width) - px(left), px(top + height) - px(top));
}

QLabel* headingLabel(QWidget* parent, const QString& text, int left, int line, int width)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(twipsRect(left, 30 + line * kHeaderLineTwips, width, kHeaderLineTwips));
    return label;
}

} // namespace

// fraGrid2: the cells, the marker line and the mouse and keys over them.
class GridCells : public QWidget {
public:
    explicit GridCells(GridPanel* panel) : QWidget(panel), m_panel(panel)
    {
        setObjectName(QStringLiteral("fraGrid2"));
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Window);
        for (int row = 1; row <= GridPanel::kRows; ++row) {
            for (int column = 0; column < kGridColumns; ++column) {
                const int index = (row - 1) * kGridColumns + column;
                auto* cell = new QLabel(QStringLiteral("_"), this);
                cell->setObjectName(QStringLiteral("lblGrid_%1").arg(index));
                cell->setAttribute(Qt::WA_TransparentForMouseEvents);
                cell->setAutoFillBackground(true);
                cell->setAlignment(Qt::AlignCenter);
                if (column < kGridShownColumns) {
                    const ColumnPlace place = gridColumnPlace(column);
                    cell->setGeometry(twipsRect(place.left, (row - 1) * kRowPitchTwips, place.width, kCellHeightTwips));
                } else {
                    cell->hide(); // columns 12..15 exist but are never shown
                }
                m_cells[index] = cell;
            }
        }
        m_marker = new QFrame(this);
        m_marker->setObjectName(QStringLiteral("Line4"));
        m_marker->setFrameShape(QFrame::NoFrame);
        m_marker->setAutoFillBackground(true);
        m_marker->setBackgroundRole(QPalette::Highlight);
        m_marker->hide();
    }

    QLabel* cell(int index) const { return m_cells[index]; }
    QFrame* marker() const { return m_marker; }

    int cellAt(const QPoint& pos) const
    {
        const int pitch = m_panel->rowPitchPixels();
        const int row = std::clamp(pos.y() / std::max(pitch, 1), 0, GridPanel::kRows - 1);
        int best = 0;
        int bestDistance = INT_MAX;
        for (int column = 0; column < kGridShownColumns; ++column) {
            const QRect r = m_cells[column]->geometry();
            const int distance = pos.x() < r.left() ? r.left() - pos.x() : (pos.x() > r.right() ? pos.x() - r.right() : 0);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = column;
            }
        }
        return row * kGridColumns + best;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        setFocus(Qt::MouseFocusReason);
        m_pressed = cellAt(event->position().toPoint());
        m_anchorTop = (m_pressed / kGridColumns) * m_panel->rowPitchPixels();
        emit m_panel->cellPressed(m_pressed, event->button());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_pressed >= 0 && (event->buttons() & (Qt::LeftButton | Qt::RightButton)))
            emit m_panel->cellDragged(qRound(event->position().y()) - m_anchorTop);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_pressed < 0)
            return;
        const int pressed = m_pressed;
        m_pressed = -1;
        emit m_panel->cellReleased();
        // Only the left button clicks; the right button selects by dragging.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
            && cellAt(event->position().toPoint()) == pressed)
            emit m_panel->cellClicked(pressed);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
        case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Return: case Qt::Key_Enter:
        case Qt::Key_Escape:
            emit m_panel->gridKey(event->key(), event->modifiers());
            return;
        default:
            QWidget::keyPressEvent(event);
        }
    }
    void wheelEvent(QWheelEvent* event) override
    {
        m_wheel += event->angleDelta().y();
        const int steps = m_wheel / 120;
        m_wheel -= steps * 120;
        if (steps != 0)
            emit m_panel->gridWheel(-steps);
        event->accept();
    }

private:
    GridPanel* m_panel;
    std::array<QLabel*, GridPanel::kRows * kGridColumns> m_cells{};
    QFrame* m_marker = nullptr;
    int m_pressed = -1;
    int m_anchorTop = 0;
    int m_wheel = 0;
};

GridPanel::GridPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("gridPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    buildHeader();
    layout->addWidget(m_header);

    // The grid and the segment slider beside it, placed by hand in 1/1440 inch.
    m_gridArea = new QWidget(this);
    m_gridArea->setObjectName(QStringLiteral("gridArea"));
    m_gridArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_gridArea->setMinimumHeight(px(kMinVisibleRows * kRowPitchTwips));
    m_gridArea->installEventFilter(this);
    m_cells = new GridCells(this);
    m_cells->setParent(m_gridArea);
    m_slider = new QSlider(Qt::Vertical, m_gridArea);
    m_slider->setObjectName(QStringLiteral("VSlider2"));
    m_slider->setInvertedAppearance(true); // segment 1 at the top, like the grid
    m_slider->setInvertedControls(true);   // Up moves to the segment above
    m_slider->setTickPosition(QSlider::TicksRight); // clear of the grid's cells
    m_slider->setMinimum(1);
    m_slider->setFocusPolicy(Qt::StrongFocus);
    m_typed = new QLineEdit(m_gridArea);
    m_typed->setObjectName(QStringLiteral("txtVSliderValu2"));
    m_typed->setFocusPolicy(Qt::NoFocus);
    m_typed->setReadOnly(true);
    m_typed->setAlignment(Qt::AlignCenter);
    m_typed->setToolTip(tr("Segment number: Enter to go there, Escape to cancel"));
    m_typed->hide();
    layout->addWidget(m_gridArea, 1);

    buildTotals();
    setRowCount(0, kMinVisibleRows, false);
}

QWidget* GridPanel::grid() const { return m_cells; }
QLabel* GridPanel::cell(int index) const { return m_cells->cell(index); }

void GridPanel::buildHeader()
{
    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("fraSeg2Edit"));
    m_header->setFrameShape(QFrame::StyledPanel);
    m_header->setFixedHeight(px(kHeaderHeightTwips));
    QFont bold = font();
    bold.setBold(true);

    // Line 0: what the columns belong to; line 1: the quantity; line 2: the set-all buttons.
    headingLabel(m_header, tr("Segment"), 0, 1, 1455)->setFont(bold);
    headingLabel(m_header, tr("Channel 1"), 1485, 0, 2580)->setFont(bold);
    headingLabel(m_header, tr("Channel 2"), 4095, 0, 2580)->setFont(bold);
    headingLabel(m_header, tr("Audio"), 6705, 0, 1500)->setFont(bold);
    headingLabel(m_header, tr("Frequency"), 1485, 1, 1320);
    headingLabel(m_header, tr("Brightness"), 2835, 1, 1230);
    headingLabel(m_header, tr("Frequency"), 4095, 1, 1320);
    headingLabel(m_header, tr("Brightness"), 5445, 1, 1230);
    headingLabel(m_header, tr("Pitch"), 6705, 1, 1500);
    headingLabel(m_header, tr("No."), 0, 2, 420);

    for (int p = 1; p <= 11; ++p) {
        const QString caption = p == 11 ? tr("Time") : (p <= 5 ? tr("Start") : tr("Finish"));
        auto* button = new QLabel(caption, m_header);
        button->setObjectName(QStringLiteral("lblSetAll_%1").arg(p));
        button->setProperty("param", p);
        button->setAlignment(Qt::AlignCenter);
        button->setFrameShape(QFrame::Panel);
        button->setFrameShadow(QFrame::Raised);
        button->setAutoFillBackground(true);
        button->setBackgroundRole(QPalette::Button);
        button->setForegroundRole(QPalette::ButtonText);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(p == 11 ? tr("Set the time of every selected segment")
                                   : tr("Set this value in every selected segment"));
        const ColumnPlace place = gridColumnPlace(p);
        button->setGeometry(twipsRect(place.left, 30 + 2 * kHeaderLineTwips, place.width, kHeaderLineTwips));
        button->installEventFilter(this);
        m_setAll[p] = button;
    }

    auto* range = headingLabel(m_header, tr("Range"), kSliderLeftTwips - 60, 0, 520);
    range->setToolTip(tr("Selected segments; click to choose them by number"));
    auto makeSelection = [this](const char* name, int line) {
        auto* label = new QLabel(QStringLiteral("1"), m_header);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Base);
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(tr("Selected segments; click to choose them by number"));
        label->setGeometry(twipsRect(kSliderLeftTwips - 20, 30 + line * kHeaderLineTwips, 440, kHeaderLineTwips - 15));
        label->installEventFilter(this);
        return label;
    };
    m_selStart = makeSelection("lblStrtSeg", 1);
    m_selFinish = makeSelection("lblFinSeg", 2);
}

void GridPanel::buildTotals()
{
    auto* totals = new QFrame(this);
    totals->setObjectName(QStringLiteral("fraTimeManager"));
    totals->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(totals);
    row->setContentsMargins(6, 2, 6, 2);
    auto addTotal = [&](int index, const QString& caption) {
        auto* label = new QLabel(caption, totals);
        m_timeTrack[index] = new QLabel(QStringLiteral("00:00:00"), totals);
        m_timeTrack[index]->setObjectName(QStringLiteral("lblTimeTrack_%1").arg(index));
        QFont bold = m_timeTrack[index]->font();
        bold.setBold(true);
        m_timeTrack[index]->setFont(bold);
        row->addWidget(label);
        row->addWidget(m_timeTrack[index]);
        row->addSpacing(12);
    };
    addTotal(0, tr("Time to end of selected Segment"));
    addTotal(1, tr("Total Session Time"));
    row->addStretch(1);
    m_sessionName = new QLabel(totals);
    m_sessionName->setObjectName(QStringLiteral("lblTest"));
    row->addWidget(m_sessionName);
    layout()->addWidget(totals);
}

int GridPanel::rowPitchPixels() const
{
    return px(kRowPitchTwips);
}

int GridPanel::gridAreaMinimumHeight() const
{
    return m_gridArea->minimumHeight();
}

int GridPanel::rowsForHeight() const
{
    return visibleRowsForHeight(pixelsToTwips(m_gridArea->height()));
}

void GridPanel::setRowCount(int rows, int visibleRows, bool sliderShown)
{
    const int gridHeight = px(std::max(rows, 1) * kRowPitchTwips);
    m_cells->setGeometry(0, 0, px(kGridWidthTwips), gridHeight);
    for (int row = 1; row <= kRows; ++row)
        for (int column = 0; column < kGridShownColumns; ++column)
            m_cells->cell((row - 1) * kGridColumns + column)->setVisible(row <= rows);
    m_slider->setGeometry(px(kSliderLeftTwips), 0, px(kSliderWidthTwips), px(visibleRows * kRowPitchTwips) - px(30));
    m_slider->setVisible(sliderShown);
    m_typed->setGeometry(px(kSliderLeftTwips - 600), 0, px(560), px(kRowPitchTwips));
}

void GridPanel::showRow(int row, const GridRowCells& cells, bool insertMark)
{
    QPalette::ColorRole background = QPalette::Base;
    QPalette::ColorRole text = QPalette::Text;
    switch (cells.role) {
    case RowRole::Editor: background = QPalette::Button; text = QPalette::ButtonText; break;
    case RowRole::Selected: background = QPalette::Highlight; text = QPalette::HighlightedText; break;
    case RowRole::Special: background = QPalette::Midlight; text = QPalette::WindowText; break;
    case RowRole::Normal: break;
    }
    for (int column = 0; column < kGridShownColumns; ++column) {
        QLabel* label = cell((row - 1) * kGridColumns + column);
        QString caption = cells.text[column];
        if (column == 0 && insertMark)
            caption = QStringLiteral("x");
        if (label->text() != caption)
            label->setText(caption);
        label->setBackgroundRole(background);
        if (label->font().bold() != (cells.role == RowRole::Editor)) {
            QFont font = label->font();
            font.setBold(cells.role == RowRole::Editor);
            label->setFont(font);
        }
        if (cells.role == RowRole::Special) {
            // Black text on the 3-D highlight, whatever the style's colours.
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, Qt::black);
            label->setPalette(palette);
            label->setForegroundRole(QPalette::WindowText);
        } else {
            label->setPalette(QPalette());
            label->setForegroundRole(text);
        }
        if (column == 3 || column == 8)
            label->setEnabled(cells.channel2Enabled);
    }
}

void GridPanel::placeMarker(int row)
{
    QFrame* marker = m_cells->marker();
    if (row < 1) {
        marker->hide();
        return;
    }
    const int top = px((row - 1) * kRowPitchTwips) - px(kMarkerGapTwips);
    marker->setGeometry(0, std::max(top, 0), px(kGridWidthTwips), 2);
    marker->show();
    marker->raise();
}

void GridPanel::setSetAllActive(int param)
{
    for (int p = 1; p <= 11; ++p) {
        const bool active = p == param;
        m_setAll[p]->setBackgroundRole(active ? QPalette::Highlight : QPalette::Button);
        m_setAll[p]->setForegroundRole(active ? QPalette::HighlightedText : QPalette::ButtonText);
        m_setAll[p]->setFrameShadow(active ? QFrame::Sunken : QFrame::Raised);
        m_setAll[p]->setAutoFillBackground(true);
    }
}

void GridPanel::toggleSetAllOpaque(int param)
{
    if (param < 1 || param > 11)
        return;
    QLabel* button = m_setAll[param];
    button->setAutoFillBackground(!button->autoFillBackground());
    button->update();
}

void GridPanel::setSelection(int start, int finish)
{
    m_selStart->setText(QString::number(start));
    m_selFinish->setText(QString::number(finish));
}

bool GridPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_gridArea && event->type() == QEvent::Resize) {
        emit heightChanged();
        return false;
    }
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label)
        return QWidget::eventFilter(watched, event);
    const bool isSelection = label == m_selStart || label == m_selFinish;
    const QVariant param = label->property("param");
    if (event->type() == QEvent::MouseButtonPress) {
        if (param.isValid())
            emit setAllPressed(param.toInt(), static_cast<QMouseEvent*>(event)->button());
        return param.isValid() || isSelection;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!label->rect().contains(mouse->position().toPoint()))
            return true;
        if (param.isValid())
            emit setAllClicked(param.toInt());
        else if (isSelection)
            emit selectionLabelClicked();
        return param.isValid() || isSelection;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvane::ui
