/*
 * Builds the session grid panel: a header frame of heading labels, a table view over the session
 * model with a custom cell painter, a segment slider column, a hidden segment-entry box and a
 * totals frame, stacked in a vertical layout. GridView sizes its columns from bold font metrics
 * and spreads spare viewport width over the value columns. It then emits columnsPlaced so the
 * panel can position each header label over the view columns it spans. Presses, drags, clicks and
 * keys on the view, and clicks on the set-all and selection labels, become panel signals carrying
 * 1-based segment numbers and parameter numbers. Nothing here acts on them. Until setModel is
 * called, header placement and cell lookups do nothing.
 */
#include "ui/editor/gridpanel.h"

#include "editor/sessiongridmodel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace corvane::ui {

namespace {

// Colours of a row by its role, the bold editor row, the greyed channel 2
// cells, the marker line above the editor's row and the segment a run plays.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Colours are chosen in a fixed order: the row role from the model's RowRoleRole sets the base
    // pair, then disabled cells get disabled text, then playing cells are tinted toward the Link
    // colour. A disabled editor-row cell therefore keeps the Button background and bold font but
    // shows disabled text.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QPalette& palette = option.palette;
        // The model hands the role over as an int; the cast assumes it holds a RowRole value.
        const auto role = static_cast<RowRole>(index.data(SessionGridModel::RowRoleRole).toInt());
        QColor background = palette.color(QPalette::Base);
        QColor text = palette.color(QPalette::Text);
        switch (role) {
        case RowRole::Editor:
            background = palette.color(QPalette::Button);
            text = palette.color(QPalette::ButtonText);
            break;
        case RowRole::Selected:
            background = palette.color(QPalette::Highlight);
            text = palette.color(QPalette::HighlightedText);
            break;
        case RowRole::Special:
            background = palette.color(QPalette::Midlight);
            text = Qt::black;
            break;
        case RowRole::Normal: break;
        }
        if (!(index.flags() & Qt::ItemIsEnabled))
            text = palette.color(QPalette::Disabled, QPalette::Text);
        const bool playing = index.data(SessionGridModel::PlayingRole).toBool();
        // The tint is applied after the role colours, so a playing Selected or Editor row still
        // shows its own hue, mixed 35% toward Link.
        if (playing)
            background = blend(background, palette.color(QPalette::Link), 0.35);

        // drawPlayMark switches on antialiasing, NoPen and a brush; save/restore keeps those and
        // the bold font from carrying into the next cell painted.
        painter->save();
        painter->fillRect(option.rect, background);
        QFont font = option.font;
        font.setBold(role == RowRole::Editor);
        painter->setFont(font);
        painter->setPen(text);
        painter->drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        // Drawing the mark only in column 0 gives a playing row a single triangle at its left end.
        if (playing && index.column() == 0)
            drawPlayMark(painter, option.rect, palette.color(QPalette::Link));
        // The 2-pixel marker line is painted last, so it lies over both the background and the
        // text of the cell's top edge.
        if (index.data(SessionGridModel::MarkerAboveRole).toBool())
            painter->fillRect(QRect(option.rect.left(), option.rect.top(), option.rect.width(), 2),
                              palette.color(QPalette::Highlight));
        painter->restore();
    }

private:
    // Linear mix per channel: share 0 gives a and share 1 gives b. With share 0.35, red 1.0 in a
    // and 0.0 in b gives 0.65. Alpha is not carried over, so the result is opaque.
    static QColor blend(const QColor& a, const QColor& b, double share)
    {
        return QColor::fromRgbF(float(a.redF() * (1 - share) + b.redF() * share),
                                float(a.greenF() * (1 - share) + b.greenF() * share),
                                float(a.blueF() * (1 - share) + b.blueF() * share));
    }
    static void drawPlayMark(QPainter* painter, const QRect& cell, const QColor& colour)
    {
        // The triangle is half the cell height but never under 4 pixels. For a 20-pixel cell, size
        // is 10: it starts 2 pixels in, runs 5 above to 5 below the centre, and its point lies 7
        // pixels right (10*3/4 in integers). For a 6-pixel cell, 3 is raised to 4.
        const int size = std::max(cell.height() / 2, 4);
        const int left = cell.left() + 2;
        const int top = cell.center().y() - size / 2;
        const QPoint points[3] = {{left, top}, {left, top + size}, {left + size * 3 / 4, top + size / 2}};
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        painter->drawPolygon(points, 3);
    }
};

// The texts a value column must have room for, beside its heading.
QString widestText(int column)
{
    // Option columns share one narrow sample; value columns are sized by a sample string chosen
    // from the column's parameter number.
    if (column >= kGridFirstOptionColumn)
        return QStringLiteral("M"); // a tick, a heading letter or a table number
    switch (gridParamOfColumn(column)) {
    case 0: return QStringLiteral("0000");
    case 11: return QStringLiteral("00:00.00");
    case 1: case 3: case 6: case 8: return QStringLiteral("Finish0");
    case 5: case 10: return QStringLiteral("Finish00");
    default: return QStringLiteral("Finish");
    }
}

} // namespace

// The view neither selects nor edits, because every press is forwarded to the panel's signals. Its
// own headers are hidden because the panel's header frame stands over the columns instead.
GridView::GridView(GridPanel* panel) : QTableView(panel), m_panel(panel)
{
    setObjectName(QStringLiteral("fraGrid2"));
    // The delegate is parented to the view, so it is deleted with it.
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Whole rows scroll; the segment slider beside the grid is the scroll bar
    // users move the editor with, so the view shows none of its own.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // With the bars hidden, the vertical scroll bar still holds the position that topSegment and
    // showFromSegment read and write.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Fixed sections stop users dragging widths; fitColumns alone sets them.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1); // the option columns are narrow
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(rowHeight());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Reserves kMinVisibleRows whole rows plus the frame on top and bottom; changeEvent repeats
    // this when the font changes.
    setMinimumHeight(kMinVisibleRows * rowHeight() + 2 * frameWidth());
}

int GridView::rowHeight() const
{
    // Font height plus 4 pixels of padding; the same formula as the header's line height, so
    // header lines and rows match when both use the same font.
    return fontMetrics().height() + 4;
}

int GridView::wholeRowsShown() const
{
    // Integer division drops a partly visible row: a 130-pixel viewport with 20-pixel rows gives
    // 6. The inner max guards against dividing by zero, and the outer max keeps a collapsed
    // viewport at 1.
    return std::max(viewport()->height() / std::max(rowHeight(), 1), 1);
}

int GridView::topSegment() const
{
    // Under ScrollPerItem the scroll value is the 0-based index of the top row, so adding 1 gives
    // its 1-based segment number.
    return verticalScrollBar()->value() + 1;
}

void GridView::showFromSegment(int top)
{
    // The scroll range follows the rows and the height only once the view has
    // laid them out; bring it up to date before moving.
    updateGeometries();
    // The slider clamps the value to its range, so asking for a segment past the end shows the
    // last page of rows.
    verticalScrollBar()->setValue(top - 1);
}

// Measured in bold because the editor row is drawn bold, so its text must fit too. Option columns
// get 5 pixels of padding, value columns 10.
int GridView::naturalColumnWidth(int column) const
{
    QFont bold = font();
    bold.setBold(true);
    const int padding = column >= kGridFirstOptionColumn ? 5 : 10;
    return QFontMetrics(bold).horizontalAdvance(widestText(column)) + padding;
}

int GridView::naturalWidth() const
{
    int width = 2 * frameWidth();
    for (int column = 0; column < kGridColumnCount; ++column)
        width += naturalColumnWidth(column);
    return width;
}

void GridView::setRowsWanted(int rows)
{
    // Skipping an unchanged count avoids a needless layout request.
    if (rows == m_rowsWanted)
        return;
    m_rowsWanted = rows;
    updateGeometry();
}

QSize GridView::sizeHint() const
{
    // The height asks for m_rowsWanted whole rows plus the frame; the width is the sum of the
    // natural column widths.
    return {naturalWidth(), m_rowsWanted * rowHeight() + 2 * frameWidth()};
}

// Example with three value columns each 30 wide (valueNatural 90) and 100 spare pixels: the first
// two get 100*30/90 = 33 each, and the last gets 100-66 = 34. Option columns keep their natural
// width. The padding keeps every value column's natural width above zero, so the division is
// defined.
void GridView::fitColumns()
{
    if (!model())
        return;
    const int natural = naturalWidth() - 2 * frameWidth();
    int valueNatural = 0;
    for (int column = 0; column < kGridValueColumns; ++column)
        valueNatural += naturalColumnWidth(column);
    // When the viewport is narrower than the columns need, extra is 0 and every column keeps its
    // natural width.
    const int extra = std::max(viewport()->width() - natural, 0);
    int given = 0;
    for (int column = 0; column < kGridColumnCount; ++column) {
        int width = naturalColumnWidth(column);
        if (column < kGridValueColumns) {
            // The value columns share what the window gives beyond their needs.
            const int share = column == kGridValueColumns - 1 ? extra - given
                                                              : extra * naturalColumnWidth(column) / valueNatural;
            given += share;
            width += share;
        }
        setColumnWidth(column, width);
    }
    // Connected to placeHeader, so the header labels move to the new column edges.
    emit columnsPlaced();
}

void GridView::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first so the viewport has its new size before the widths and the row
    // count are measured.
    QTableView::resizeEvent(event);
    fitColumns();
    const int rows = wholeRowsShown();
    // The signal fires only when the count of whole rows changes, not on every pixel of a resize.
    if (rows != m_rowsShown) {
        m_rowsShown = rows;
        emit rowsShownChanged();
    }
}

void GridView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // Row height, minimum height and column widths all derive from the font, so each is recomputed
    // together after a font change.
    if (event->type() == QEvent::FontChange) {
        verticalHeader()->setDefaultSectionSize(rowHeight());
        setMinimumHeight(kMinVisibleRows * rowHeight() + 2 * frameWidth());
        fitColumns();
    }
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    // An invalid index is stored too, so a press on empty space clears any earlier press; later
    // moves and the release are then ignored.
    m_pressed = index;
    if (!index.isValid())
        return;
    // Rows are reported as 1-based segments and columns as parameter numbers, the same numbering
    // cellClicked uses.
    emit m_panel->cellPressed(index.row() + 1, gridParamOfColumn(index.column()), event->button());
}

void GridView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed.isValid() || !(event->buttons() & (Qt::LeftButton | Qt::RightButton)))
        return;
    // Pixel distance from the pressed row's current top. floor makes positions above it negative:
    // with 20-pixel rows, 5 pixels above gives -1 and 45 below gives 2. Scrolling during the drag
    // moves that row, so the offset follows the grid rather than the screen.
    const double offset = event->position().y() - rowViewportPosition(m_pressed.row());
    emit m_panel->cellDragged(static_cast<int>(std::floor(offset / std::max(rowHeight(), 1))));
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed.isValid())
        return;
    const QModelIndex pressed = m_pressed;
    // Clearing the press first ends the drag, so moves after the release emit nothing.
    m_pressed = QModelIndex();
    // Only the left button clicks; the right button selects by dragging. Known
    // before the release is handled, which may scroll the grid.
    const bool click = event->button() == Qt::LeftButton && indexAt(event->position().toPoint()) == pressed;
    // cellReleased is always sent before any cellClicked, carrying whether the click will follow.
    emit m_panel->cellReleased(click);
    if (click)
        emit m_panel->cellClicked(pressed.row() + 1, gridParamOfColumn(pressed.column()));
}

// Qt sends a double-click in place of the second press and a release after it, so treating it as a
// press keeps the press/release pairs intact.
void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event); // a second press like the first
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Return: case Qt::Key_Enter:
    case Qt::Key_Escape:
        // These keys go to the controller instead of QTableView's own cursor handling, which would
        // move a current index the grid does not use.
        emit m_panel->gridKey(event->key(), event->modifiers());
        return;
    default:
        // Ignored keys propagate to the parent widgets.
        event->ignore();
    }
}

GridPanel::GridPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("gridPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    m_view = new GridView(this);
    buildHeader();
    layout->addWidget(m_header);

    // The grid, and the segment slider in a column of its own beside it.
    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(2);
    gridRow->addWidget(m_view, 1);
    m_sliderColumn = new QWidget(this);
    m_sliderColumn->setObjectName(QStringLiteral("segmentSliderColumn"));
    auto* sliderLayout = new QVBoxLayout(m_sliderColumn);
    sliderLayout->setContentsMargins(0, 0, 0, 0);
    m_slider = new QSlider(Qt::Vertical, m_sliderColumn);
    m_slider->setObjectName(QStringLiteral("VSlider2"));
    m_slider->setInvertedAppearance(true); // segment 1 at the top, like the grid
    m_slider->setInvertedControls(true);   // Up moves to the segment above
    m_slider->setTickPosition(QSlider::TicksRight);
    m_slider->setMinimum(1);
    m_slider->setFocusPolicy(Qt::StrongFocus);
    sliderLayout->addWidget(m_slider, 0, Qt::AlignHCenter);
    // buildHeader must run before this line because it creates m_selStart. The column is made wide
    // enough for the selection labels, which placeHeader puts over this column.
    m_sliderColumn->setFixedWidth(std::max(m_slider->sizeHint().width(), m_selStart->sizeHint().width()) + 4);
    gridRow->addWidget(m_sliderColumn);
    layout->addLayout(gridRow, 1);

    // The box is a child of the panel outside any layout; placeTypedSegment positions it by hand.
    // Read-only with no focus, so its text is set only by code and keys stay with the grid or
    // slider.
    m_typed = new QLineEdit(this);
    m_typed->setObjectName(QStringLiteral("txtVSliderValu2"));
    m_typed->setFocusPolicy(Qt::NoFocus);
    m_typed->setReadOnly(true);
    m_typed->setAlignment(Qt::AlignCenter);
    m_typed->setToolTip(tr("Segment number: Enter to go there, Escape to cancel"));
    m_typed->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    m_typed->hide();

    buildTotals();
    connect(m_view, &GridView::columnsPlaced, this, &GridPanel::placeHeader);
    connect(m_view, &GridView::rowsShownChanged, this, &GridPanel::rowsShownChanged);
    // Starts with the slider hidden; this also puts the entry box in its first position.
    setSliderShown(false);
}

void GridPanel::setModel(SessionGridModel* model)
{
    m_model = model;
    m_view->setModel(model);
    // fitColumns returns at once without a model, so the widths are fitted here once the model is
    // attached.
    m_view->fitColumns();
    // Minimum width is the grid's natural width plus the slider column plus the 2-pixel spacing of
    // the row that holds them.
    setMinimumWidth(m_view->naturalWidth() + m_sliderColumn->width() + 2);
}

QLabel* GridPanel::addHeading(const QString& text, int firstColumn, int lastColumn, int line)
{
    auto* label = new QLabel(text, m_header);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    // The label sits in no layout; placeHeader sets its geometry from this record on each column
    // or header change.
    m_headerItems.push_back({label, firstColumn, lastColumn, line});
    return label;
}

int GridPanel::headerLineHeight() const
{
    return fontMetrics().height() + 4;
}

void GridPanel::buildHeader()
{
    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("fraSeg2Edit"));
    m_header->setFrameShape(QFrame::StyledPanel);
    // Three lines plus 6 pixels, matching placeHeader's 3-pixel top margin and the line pitch used
    // there.
    m_header->setFixedHeight(3 * headerLineHeight() + 6);
    // The filter on the header frame re-places all labels whenever the header is resized.
    m_header->installEventFilter(this);
    QFont bold = font();
    bold.setBold(true);
    const auto column = [](int param) { return gridColumnOfParam(param); };

    // Line 0: what the columns belong to; line 1: the quantity; line 2: the set-all buttons.
    addHeading(tr("Segment"), column(0), column(11), 1)->setFont(bold);
    addHeading(tr("Channel 1"), column(1), column(7), 0)->setFont(bold);
    addHeading(tr("Channel 2"), column(3), column(9), 0)->setFont(bold);
    addHeading(tr("Audio"), column(5), column(10), 0)->setFont(bold);
    addHeading(tr("Frequency"), column(1), column(6), 1);
    addHeading(tr("Brightness"), column(2), column(7), 1);
    addHeading(tr("Frequency"), column(3), column(8), 1);
    addHeading(tr("Brightness"), column(4), column(9), 1);
    addHeading(tr("Pitch"), column(5), column(10), 1);
    addHeading(tr("No."), column(0), column(0), 2);

    // The option flags, a narrow column each, named in full by their tool tips.
    addHeading(tr("Options"), kGridFirstOptionColumn, kGridSoundTableColumn, 0)->setFont(bold);
    addHeading(tr("Light"), kGridFirstOptionColumn, kGridFirstOptionColumn + kGridLightOptionColumns - 1, 1);
    addHeading(tr("Sound"), kGridFirstOptionColumn + kGridLightOptionColumns, kGridSoundTableColumn, 1);
    for (int c = kGridFirstOptionColumn; c <= kGridSoundTableColumn; ++c) {
        QLabel* letter = addHeading(SessionGridModel::columnHeading(c), c, c, 2);
        letter->setToolTip(SessionGridModel::columnName(c));
    }

    // Indices 1 to 11 are filled; index 0 of m_setAll stays null. The "param" property is how
    // eventFilter tells these labels from the selection labels.
    for (int p = 1; p <= 11; ++p) {
        const QString caption = p == 11 ? tr("Time") : (p <= 5 ? tr("Start") : tr("Finish"));
        auto* button = new QLabel(caption, m_header);
        button->setObjectName(QStringLiteral("lblSetAll_%1").arg(p));
        button->setProperty("param", p);
        button->setAlignment(Qt::AlignCenter);
        button->setFrameShape(QFrame::Panel);
        button->setFrameShadow(QFrame::Raised);
        // Fill is on so the Button background is painted; toggleSetAllOpaque flips this flag to
        // blink a button.
        button->setAutoFillBackground(true);
        button->setBackgroundRole(QPalette::Button);
        button->setForegroundRole(QPalette::ButtonText);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(p == 11 ? tr("Set the time of every selected segment")
                                   : tr("Set this value in every selected segment"));
        // QLabel has no click signal, so presses and releases are caught by this panel's
        // eventFilter.
        button->installEventFilter(this);
        m_setAll[p] = button;
        m_headerItems.push_back({button, column(p), column(p), 2});
    }

    // The selected range, over the segment slider's column (-1).
    m_range = new QLabel(tr("Range"), m_header);
    m_range->setObjectName(QStringLiteral("Label1"));
    m_range->setAlignment(Qt::AlignCenter);
    m_range->setToolTip(tr("Selected segments; click to choose them by number"));
    // Column -1 makes placeHeader put the item over the slider column rather than over grid
    // columns.
    m_headerItems.push_back({m_range, -1, -1, 0});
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
        // Room for four digits, as the segment numbers shown here.
        label->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
        label->installEventFilter(this);
        m_headerItems.push_back({label, -1, -1, line});
        return label;
    };
    m_selStart = makeSelection("lblStrtSeg", 1);
    m_selFinish = makeSelection("lblFinSeg", 2);
}

void GridPanel::placeHeader()
{
    // Without a model the view has no columns, so their positions would be meaningless.
    if (!m_view->model())
        return;
    const int lineHeight = headerLineHeight();
    // Both stand in this panel beside the header, not inside it.
    const QPoint origin = m_view->viewport()->mapTo(this, QPoint(0, 0)) - m_header->pos();
    const QPoint sliderLeft = m_sliderColumn->mapTo(this, QPoint(0, 0)) - m_header->pos();
    for (const HeaderItem& item : m_headerItems) {
        // Items without columns span from 8 pixels left of the slider column to 2 pixels short of
        // the header's right edge.
        int left = sliderLeft.x() - 8;
        int right = m_header->width() - 2;
        if (item.firstColumn >= 0) {
            left = right = origin.x() + m_view->columnViewportPosition(item.firstColumn);
            for (int c = item.firstColumn; c <= item.lastColumn; ++c) {
                const int x = origin.x() + m_view->columnViewportPosition(c);
                left = std::min(left, x);
                right = std::max(right, x + m_view->columnWidth(c));
            }
        }
        const int top = 3 + item.line * lineHeight;
        // Every item added is a QLabel, so the cast holds. Framed labels are inset 1 pixel on each
        // side so neighbouring buttons do not touch.
        const bool framed = qobject_cast<QLabel*>(item.widget)->frameShape() != QFrame::NoFrame;
        // Height is one pixel under the line pitch, leaving a 1-pixel gap between lines.
        item.widget->setGeometry(left + (framed ? 1 : 0), top, right - left - (framed ? 2 : 0), lineHeight - 1);
    }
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
    // layout() is the vertical layout made in the constructor, so the totals frame goes below the
    // grid row.
    layout()->addWidget(totals);
}

QRect GridPanel::cellRect(int row, int column) const
{
    if (!m_model)
        return {};
    // Both row and topSegment are 1-based, hence the -2: with segment 5 at the top, row 1 is model
    // row 4, which is segment 5. A row past the last segment gives an invalid index and so an
    // empty rectangle.
    return m_view->visualRect(m_model->index(topSegment() + row - 2, gridColumnOfParam(column)));
}

QString GridPanel::cellText(int row, int column) const
{
    if (!m_model)
        return {};
    // Same row mapping as cellRect; an invalid index yields an empty string.
    return m_model->index(topSegment() + row - 2, gridColumnOfParam(column)).data().toString();
}

void GridPanel::setSliderShown(bool shown)
{
    m_slider->setVisible(shown);
    placeTypedSegment();
}

void GridPanel::placeTypedSegment()
{
    // The entry box stands over the top of the grid, left of the slider.
    const QPoint at = m_sliderColumn->mapTo(this, QPoint(0, 0));
    // The box's top aligns with the slider column's top, 2 pixels to its left, clamped at x 0 so
    // it never runs off the panel's left edge.
    m_typed->move(std::max(at.x() - m_typed->width() - 2, 0), at.y());
}

void GridPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the box beside the slider column as the panel resizes.
    placeTypedSegment();
}

void GridPanel::setSetAllActive(int param)
{
    // Only the matching button is highlighted and sunken, so 0 or any number outside 1 to 11
    // leaves all raised. Fill is switched back on for all, ending any blink.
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
    // Each call flips whether the background is painted, so repeated calls make the button blink;
    // update forces the repaint.
    button->setAutoFillBackground(!button->autoFillBackground());
    button->update();
}

void GridPanel::setSelection(int start, int finish)
{
    m_selStart->setText(QString::number(start));
    // The numbers are shown as given, with no check on their order.
    m_selFinish->setText(QString::number(finish));
}

bool GridPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::Resize) {
        placeHeader();
        // Returning false lets the header frame handle its resize as usual.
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
        // Presses on set-all or selection labels are consumed; selection labels report only on
        // release.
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
