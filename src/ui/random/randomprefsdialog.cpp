/*
 * Edits the random preferences on a working copy of the record. Each parameter has a maximum and a
 * minimum label and an enable box. One pair of sliders is shown beside whichever label is clicked
 * or activated by key. Slider moves are kept in order by the pair rules and written back as label
 * text, while option and enable boxes update the copy directly. Okay writes the copy to the file
 * and replaces the record and closes only when the write succeeds. Clicks on the background, the
 * options panel or an option box hide the sliders.
 */
#include "ui/random/randomprefsdialog.h"

#include "seams/prompt.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {

// Heading of each parameter row, its channel heading (if it opens a channel)
// and the index of its "Max      Min" heading.
struct ParamRow {
    const char* name;
    int nameHeading;
    const char* channel;
    int channelHeading;
};
// One entry per enable box. A row with a channel opens that channel with a bold heading above it.
// Heading indices 0 to 7 come from this table and 8 onward from kMaxMinHeading.
constexpr ParamRow kParamRows[kRandomEnableCount] = {
    {"Frequency", 2, "Channel 1", 0}, {"Brightness", 3, nullptr, -1}, {"Frequency", 4, "Channel 2", 1},
    {"Brightness", 5, nullptr, -1},   {"Pitch", 6, nullptr, -1},      {"Segment Time", 7, nullptr, -1},
};
constexpr int kMaxMinHeading = 8; // lblHeading(8 + k) over the labels of parameter k

QLabel* heading(const QString& text, int index, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Each heading is named lblHeading_<index> after its index.
    label->setObjectName(QStringLiteral("lblHeading_%1").arg(index));
    return label;
}

} // namespace

RandomPrefsDialog::RandomPrefsDialog(RandomPrefs& prefs, QString path, Prompt& prompt, QWidget* parent)
    : QDialog(parent), m_prefs(prefs), m_path(std::move(path)), m_prompt(prompt)
{
    setObjectName(QStringLiteral("frmEditRndmPrefs"));
    setWindowTitle(tr("Set Random Preferences"));

    auto* top = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(8);
    top->addLayout(m_grid);
    // The grid and options panel are built before the form is loaded, so showForm finds every
    // label, box and slider in place.
    buildValueGrid(m_grid);
    buildOptions();
    top->addWidget(m_optionsPanel);

    auto* buttons = new QDialogButtonBox(this);
    auto* okay = buttons->addButton(tr("Okay"), QDialogButtonBox::AcceptRole);
    okay->setObjectName(QStringLiteral("cmdRndm_0"));
    okay->setDefault(true);
    auto* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdRndm_1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &RandomPrefsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RandomPrefsDialog::reject);
    top->addWidget(buttons);

    // m_form is the working copy, and m_prefs is replaced only by a successful accept.
    m_form = RandomPrefsForm::fromPrefs(m_prefs);
    showForm();
}

void RandomPrefsDialog::buildValueGrid(QGridLayout* grid)
{
    // Each parameter takes a Max/Min heading row and a value row, plus a channel row when it opens
    // one. Parameter 0 uses rows 0 to 2 with its values on row 2, and parameter 1 uses rows 3 and
    // 4.
    int row = 0;
    for (int k = 0; k < kRandomEnableCount; ++k) {
        const ParamRow& p = kParamRows[k];
        if (p.channel) {
            QLabel* channel = heading(tr(p.channel), p.channelHeading, this);
            QFont bold = channel->font();
            bold.setBold(true);
            channel->setFont(bold);
            grid->addWidget(channel, row++, 0, 1, 3);
        }
        grid->addWidget(heading(tr("Max      Min"), kMaxMinHeading + k, this), row++, 1, 1, 2);
        grid->addWidget(heading(tr(p.name), p.nameHeading, this), row, 0);
        for (int side = 0; side < 2; ++side) {
            // Labels pair up per parameter: 2k is the maximum and 2k+1 the minimum, so parameter 3
            // owns labels 6 and 7.
            const int i = 2 * k + side;
            auto* value = new QLabel(this);
            value->setObjectName(QStringLiteral("lblRndParam_%1").arg(i));
            value->setFrameShape(QFrame::Panel);
            value->setFrameShadow(QFrame::Sunken);
            value->setAlignment(Qt::AlignCenter);
            value->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00:00.0")) + 12);
            value->setFocusPolicy(Qt::StrongFocus); // Space or Enter opens the sliders
            value->setCursor(Qt::PointingHandCursor);
            value->setToolTip(tr("Click to set the limit with the sliders"));
            // The filter turns a click, or Space or Enter, on this label into opening the sliders.
            value->installEventFilter(this);
            m_values[i] = value;
            grid->addWidget(value, row, 1 + side);
        }
        auto* enable = new QCheckBox(tr("Enable"), this);
        enable->setObjectName(QStringLiteral("chkEnblRnd_%1").arg(k));
        connect(enable, &QCheckBox::toggled, this, [this, k](bool on) { setParamEnabled(k, on); });
        m_enable[k] = enable;
        grid->addWidget(enable, row, 3);
        m_rows[k] = row++;
    }

    // One slider pair serves every parameter. showSliders sets its range and places it beside the
    // chosen parameter's rows.
    m_sliderPanel = new QWidget(this);
    m_sliderPanel->setObjectName(QStringLiteral("fraRndSliders"));
    auto* sliders = new QGridLayout(m_sliderPanel);
    sliders->setContentsMargins(0, 0, 0, 0);
    for (int which = 0; which < 2; ++which) {
        auto* slider = new QSlider(Qt::Horizontal, m_sliderPanel);
        slider->setObjectName(QStringLiteral("sldrRnd_%1").arg(which));
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setMinimumWidth(220);
        connect(slider, &QSlider::valueChanged, this, [this, which](int value) { sliderMoved(which, value); });
        m_sliders[which] = slider;
        sliders->addWidget(new QLabel(which == 0 ? tr("Max") : tr("Min"), m_sliderPanel), which, 0);
        sliders->addWidget(slider, which, 1);
    }
    m_sliderPanel->hide();
    // Column 4 keeps room for the slider panel.
    grid->setColumnMinimumWidth(4, 280);
}

void RandomPrefsDialog::buildOptions()
{
    m_optionsPanel = new QGroupBox(tr("Check options to be randomized"), this);
    m_optionsPanel->setObjectName(QStringLiteral("fraOthrOpts"));
    // The options panel and its boxes are filtered so that a press on them hides the sliders.
    m_optionsPanel->installEventFilter(this);
    auto* grid = new QGridLayout(m_optionsPanel);
    for (int k = 0; k < kRandomOptionCount; ++k) {
        auto* box = new QCheckBox(randomOptionCaption(k), m_optionsPanel);
        box->setObjectName(QStringLiteral("chkRndmOpts_%1").arg(k));
        box->setToolTip(randomOptionToolTip(k));
        box->installEventFilter(this);
        connect(box, &QCheckBox::toggled, this, [this, k](bool on) { m_form.options[k] = on; });
        m_options[k] = box;
        // Three boxes to a column: option k sits at row k % 3, column k / 3, so option 4 is at row
        // 1, column 1.
        grid->addWidget(box, k % 3, k / 3);
    }
}

// Dialog load: the labels, their enabling and the option boxes from the record.
void RandomPrefsDialog::showForm()
{
    // Reads from a copy, since each setChecked can emit toggled and write into m_form while it is
    // being read.
    const RandomPrefsForm loaded = m_form;
    for (int i = 0; i < kRandomLabelCount; ++i)
        m_values[i]->setText(loaded.labels[i]);
    for (int k = 0; k < kRandomEnableCount; ++k) {
        m_enable[k]->setChecked(loaded.enabled[k]);
        // setChecked emits toggled only when the state changes, so this call sets the labels'
        // enabling even for a box that kept its state.
        setParamEnabled(k, loaded.enabled[k]);
    }
    for (int k = 0; k < kRandomOptionCount; ++k)
        m_options[k]->setChecked(loaded.options[k]);
}

void RandomPrefsDialog::setParamEnabled(int k, bool enabled)
{
    m_form.enabled[k] = enabled;
    m_values[2 * k]->setEnabled(enabled);
    m_values[2 * k + 1]->setEnabled(enabled);
    // Disabling the parameter whose sliders are shown hides them.
    if (!enabled && m_sliderParam == k)
        hideSliders();
}

void RandomPrefsDialog::showSliders(int label)
{
    const int k = label / 2;
    m_sliderParam = k;
    const RandomSliderConfig config = randomSliderConfig(k);
    // m_settingUp makes sliderMoved ignore the changes made while the range and values are set, so
    // half-set sliders do not rewrite the labels.
    m_settingUp = true;
    for (int which = 0; which < 2; ++which) {
        QSlider* slider = m_sliders[which];
        slider->setRange(config.minimum, config.maximum);
        slider->setTickInterval(config.tickSpacing);
        slider->setPageStep(config.tickSpacing);
        slider->setSingleStep(1);
        // Each slider starts at the value that its label's current text stands for.
        slider->setValue(randomSliderValue(k, m_form.labels[2 * k + which]));
    }
    m_settingUp = false;
    // The panel spans two rows, from the parameter's Max/Min heading row to its value row.
    m_grid->addWidget(m_sliderPanel, m_rows[k] - 1, 4, 2, 1); // beside the parameter's labels
    m_sliderPanel->show();
    // Focus goes to the slider for the label used: an even label to the maximum slider, an odd one
    // to the minimum.
    m_sliders[label % 2]->setFocus(Qt::OtherFocusReason);
}

void RandomPrefsDialog::hideSliders()
{
    m_sliderParam = -1;
    m_sliderPanel->hide();
}

void RandomPrefsDialog::sliderMoved(int which, int value)
{
    // Ignores the code's own slider changes and any move made while no parameter's sliders are
    // shown.
    if (m_settingUp || m_sliderParam < 0)
        return;
    const SliderPair now{m_sliders[0]->value(), m_sliders[1]->value()};
    // The move rule returns a consistent maximum and minimum. Both sliders are set to it with
    // m_settingUp on, so their own valueChanged signals are ignored.
    const SliderPair kept = which == 0 ? moveMaximumSlider(now, value) : moveMinimumSlider(now, value);
    m_settingUp = true;
    m_sliders[0]->setValue(kept.maximum);
    m_sliders[1]->setValue(kept.minimum);
    m_settingUp = false;
    const int k = m_sliderParam;
    // The labels and the form are rewritten from the kept values, so their text matches the
    // sliders.
    m_form.labels[2 * k] = randomLabelText(k, kept.maximum);
    m_form.labels[2 * k + 1] = randomLabelText(k, kept.minimum);
    m_values[2 * k]->setText(m_form.labels[2 * k]);
    m_values[2 * k + 1]->setText(m_form.labels[2 * k + 1]);
}

bool RandomPrefsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // find returns end for anything that is not a value label, which gives kRandomLabelCount, so
    // label < kRandomLabelCount marks a value label.
    const int label = static_cast<int>(std::find(m_values.begin(), m_values.end(), watched) - m_values.begin());
    const bool isLabel = label < kRandomLabelCount;
    if (event->type() == QEvent::MouseButtonPress) {
        if (isLabel) {
            showSliders(label);
            return true; // not on to the dialog, whose background hides them
        }
        // The press is still passed on after hiding, so the option box under it toggles as usual.
        hideSliders(); // the options panel or an option box
    } else if (isLabel && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            showSliders(label);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RandomPrefsDialog::mousePressEvent(QMouseEvent* event)
{
    // Presses on the value labels are consumed by the filter and never reach this handler.
    hideSliders(); // a click on the dialog's background
    QDialog::mousePressEvent(event);
}

void RandomPrefsDialog::accept()
{
    const RandomPrefs chosen = m_form.toPrefs();
    if (const FileResult written = writeRandomPrefs(m_path, chosen); !written) {
        // The dialog stays open with the user's choices; the record in memory is unchanged.
        m_prompt.tell(tr("File write ERROR!"), tr("The random preferences could not be saved to %1:\n%2")
                                                    .arg(m_path, written.error),
                      PromptIcon::Exclamation);
        return;
    }
    // The record changes only after the file has been written.
    m_prefs = chosen;
    QDialog::accept();
}

} // namespace corvane::ui
