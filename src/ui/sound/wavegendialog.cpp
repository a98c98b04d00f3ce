/*
 * WaveGenDialog edits a sound table built from harmonics. Each harmonic has a shape picture and
 * amplitude and phase sliders; there are also parameter boxes, hidden waveform chooser and include
 * file panels, a graph or text view and a row of commands. m_controls is the model: slider changes
 * store into it, showControls writes it back to the widgets, and computeSoundTable reads the typed
 * boxes, computes the table and shows it. While the player is playing, each new table restarts
 * playback. File commands work on the shared SoundFileState and reach the file manager through the
 * caller's hooks.
 */
#include "ui/sound/wavegendialog.h"

#include "sound/soundmessages.h"
#include "sound/wavfile.h"
#include "ui/sound/tableplayer.h"
#include "ui/sound/wavepictures.h"

#include <QEvent>
#include <QKeyEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {

// Frequency multiple shown in each harmonic's captions, indexed by harmonic.
const char* const kMultiplierText[kHarmonicCount] = {"1.0", "1.25", "1.5", "2.0"};
const char* const kShapeNames[kWaveShapeCount] = {"sine", "triangle", "square", "sawtooth"};

// Text2 boxes in the order they are shown, with their Label1 captions.
struct ParameterBox {
    int index;
    const char* caption;
    bool typed;
};
// The index gives both the slot in m_parameter and the object name suffix, so the display order
// can differ from it. Only typed boxes can be edited; the others show values.
constexpr ParameterBox kParameters[] = {
    {2, "Number of root cycles", true}, {3, "Amplification Factor", true}, {4, "Offset value", false},
    {0, "Max table value", false},      {1, "Min table value", false},
};

QString arrayName(const char* name, int index)
{
    // For example, arrayName("sldAmp", 2) gives "sldAmp_2".
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

QLineEdit* valueBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(56);
    // These boxes only echo a slider's value, so they take neither typing nor focus.
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

QString amplitudeText(int amplitude)
{
    // The slider works in hundredths: for example, 125 gives "1.25" and 100 gives "1".
    return QString::number(amplitude / 100.0);
}

WaveGenDialog::WaveGenDialog(SoundFileState& sound, const QString& programFolder, Prompt& prompt,
                             bool hiddenToolsMode, WaveGenHooks hooks, TablePlayer* player, QWidget* parent)
    : QDialog(parent), m_sound(sound), m_programFolder(programFolder), m_prompt(prompt),
      m_hiddenToolsMode(hiddenToolsMode), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("frmWaveGen"));
    setWindowTitle(tr("Wave Table Generator"));
    // Without a caller's player the dialog owns one on the default output, so m_player is never
    // null after this.
    if (!player) {
        m_ownPlayer = std::make_unique<TablePlayer>();
        player = m_ownPlayer.get();
    }
    m_player = player;

    auto* top = new QHBoxLayout;
    auto* harmonics = new QGroupBox(this);
    // The Maximum vertical policy keeps the harmonics box from stretching, leaving the extra
    // height to the view.
    harmonics->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    buildHarmonics(harmonics);
    top->addWidget(harmonics, 1, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    auto* parameters = new QGroupBox(this);
    buildParameters(parameters);
    right->addWidget(parameters);
    buildChooser();
    right->addWidget(m_chooser);
    buildIncludePanel();
    right->addWidget(m_includePanel);
    right->addStretch(1);
    top->addLayout(right);

    m_soundFile = new QLabel(this);
    m_soundFile->setObjectName(QStringLiteral("lblSoundFile"));
    m_graph = new WaveGraph(this);
    m_graph->setObjectName(QStringLiteral("Picture1"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_view = new QStackedWidget(this);
    m_view->addWidget(m_graph);
    m_view->addWidget(m_text);

    auto* buttons = new QWidget(this);
    buildButtons(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_soundFile);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);

    // A click on the graph computes the table again from the current controls and typed boxes.
    connect(m_graph, &WaveGraph::clicked, this, [this] { computeSoundTable(); });
    connect(m_player, &TablePlayer::playingChanged, this, [this](bool playing) {
        m_play->setText(playing ? tr("Stop") : tr("Play"));
    });
    // formLoad comes last because it writes to and reads from every widget built above.
    formLoad();
}

WaveGenDialog::~WaveGenDialog()
{
    // Playback stops with the dialog, since the player may be the caller's and outlive it.
    m_player->stop();
}

void WaveGenDialog::buildHarmonics(QWidget* box)
{
    auto* grid = new QGridLayout(box);
    for (int h = 0; h < kHarmonicCount; ++h) {
        // Each harmonic takes two grid rows, captions over slider and value. The picture spans
        // both rows.
        const int row = 2 * h;
        m_shapePicture[h] = new WaveShapePicture(WaveShape::Sine, box);
        m_shapePicture[h]->setObjectName(arrayName("Image1", h));
        m_shapePicture[h]->setToolTip(tr("Click to change the waveshape"));
        grid->addWidget(m_shapePicture[h], row, 0, 2, 1);

        m_ampCaption[h] = new QLabel(tr("Amplitude f=%1").arg(QLatin1String(kMultiplierText[h])), box);
        m_ampCaption[h]->setObjectName(arrayName("Label2", h));
        m_amp[h] = new QSlider(Qt::Horizontal, box);
        m_amp[h]->setObjectName(arrayName("sldAmp", h));
        m_amp[h]->setRange(0, kMaxAmplitude);
        m_amp[h]->setPageStep(10);
        m_ampText[h] = valueBox(arrayName("Text4", h), box);
        grid->addWidget(m_ampCaption[h], row, 1, 1, 2);
        grid->addWidget(m_amp[h], row + 1, 1);
        grid->addWidget(m_ampText[h], row + 1, 2);

        m_phaseCaption[h] = new QLabel(tr("Phase f=%1").arg(QLatin1String(kMultiplierText[h])), box);
        m_phaseCaption[h]->setObjectName(arrayName("Label3", h));
        m_phase[h] = new QSlider(Qt::Horizontal, box);
        m_phase[h]->setObjectName(arrayName("sldPhase", h));
        m_phase[h]->setRange(0, kPhaseCycle);
        m_phase[h]->setPageStep(16);
        m_phaseText[h] = valueBox(arrayName("Text3", h), box);
        grid->addWidget(m_phaseCaption[h], row, 3, 1, 2);
        grid->addWidget(m_phase[h], row + 1, 3);
        grid->addWidget(m_phaseText[h], row + 1, 4);

        // A value change only shows the value; the table follows when the
        // button or key is let go.
        connect(m_amp[h], &QSlider::valueChanged, this, [this, h](int value) {
            // This also fires when showControls calls setValue, which only writes the same value
            // back into m_controls.
            m_controls.harmonics[h].amplitude = value;
            m_ampText[h]->setText(amplitudeText(value));
        });
        connect(m_phase[h], &QSlider::valueChanged, this, [this, h](int value) {
            m_controls.harmonics[h].phase = value;
            m_phaseText[h]->setText(QString::number(value));
        });
        // The dialog watches each slider's release to start the table computation; see
        // eventFilter.
        m_amp[h]->installEventFilter(this);
        m_phase[h]->installEventFilter(this);
        connect(m_shapePicture[h], &WaveShapePicture::clicked, this, [this, h] { openChooser(h); });
    }
    auto* hint = new QLabel(tr("Click on picture to change waveshape"), box);
    hint->setObjectName(QStringLiteral("Label4"));
    // The hint takes the row after the last harmonic's pair of rows.
    grid->addWidget(hint, 2 * kHarmonicCount, 0, 1, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void WaveGenDialog::buildParameters(QWidget* box)
{
    auto* grid = new QGridLayout(box);
    int row = 0;
    for (const ParameterBox& p : kParameters) {
        auto* caption = new QLabel(tr(p.caption), box);
        caption->setObjectName(arrayName("Label1", p.index));
        auto* edit = new QLineEdit(box);
        edit->setObjectName(arrayName("Text2", p.index));
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(72);
        // Only root cycles and amplification can be typed; Return in either recomputes the table.
        edit->setReadOnly(!p.typed);
        if (!p.typed)
            edit->setFocusPolicy(Qt::NoFocus);
        else
            connect(edit, &QLineEdit::returnPressed, this, [this] { computeSoundTable(); });
        caption->setBuddy(edit);
        // Storing each box at its index keeps m_parameter[2] as root cycles whatever the display
        // order.
        m_parameter[static_cast<std::size_t>(p.index)] = edit;
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
}

void WaveGenDialog::buildButtons(QWidget* box)
{
    const char* const captions[6] = {"Open Sound File",  "Save Sound File",   "Save Sound File As...",
                                     "Send Sound Tables to Corvane", "View Table Values", "Cancel"};
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 6; ++i) {
        m_command[i] = new QPushButton(tr(captions[i]), box);
        m_command[i]->setObjectName(arrayName("Command1", i));
        // With autoDefault off, none of these buttons becomes the dialog's default, so Return in a
        // typed box only recomputes the table.
        m_command[i]->setAutoDefault(false);
        row->addWidget(m_command[i]);
    }
    row->addStretch(1);
    auto* pitchCaption = new QLabel(tr("Pitch"), box);
    m_pitch = new QSpinBox(box);
    m_pitch->setObjectName(QStringLiteral("txtPlayPitch"));
    // The play pitch runs from 20 to 2000 Hz and starts at the default root pitch, truncated to an
    // integer.
    m_pitch->setRange(20, 2000);
    m_pitch->setValue(static_cast<int>(kDefaultRootPitchHz));
    m_pitch->setSuffix(tr(" Hz"));
    m_pitch->setToolTip(tr("Frequency of the root cycles when the table is played"));
    pitchCaption->setBuddy(m_pitch);
    m_play = new QPushButton(tr("Play"), box);
    m_play->setObjectName(QStringLiteral("cmdPlay"));
    m_play->setAutoDefault(false);
    row->addWidget(pitchCaption);
    row->addWidget(m_pitch);
    row->addWidget(m_play);

    connect(m_command[0], &QPushButton::clicked, this, &WaveGenDialog::openSoundFile);
    connect(m_command[1], &QPushButton::clicked, this, &WaveGenDialog::saveSoundFile);
    connect(m_command[2], &QPushButton::clicked, this, &WaveGenDialog::saveSoundFileAs);
    connect(m_command[3], &QPushButton::clicked, this, &WaveGenDialog::sendSoundTables);
    connect(m_command[4], &QPushButton::clicked, this, &WaveGenDialog::toggleView);
    // This button is Cancel or Save As Include File, depending on the hidden tools mode; formLoad
    // sets its caption.
    connect(m_command[5], &QPushButton::clicked, this, &WaveGenDialog::cancelOrInclude);
    connect(m_play, &QPushButton::clicked, this, &WaveGenDialog::togglePlay);
}

void WaveGenDialog::buildChooser()
{
    m_chooser = new QGroupBox(tr("Select Waveform"), this);
    m_chooser->setObjectName(QStringLiteral("fraSelectWave"));
    auto* row = new QHBoxLayout(m_chooser);
    for (int j = 0; j < kWaveShapeCount; ++j) {
        m_choice[j] = new WaveShapePicture(static_cast<WaveShape>(j), m_chooser);
        m_choice[j]->setObjectName(arrayName("Image2", j));
        m_choice[j]->setToolTip(tr(kShapeNames[j]));
        row->addWidget(m_choice[j]);
        connect(m_choice[j], &WaveShapePicture::clicked, this, [this, j] { chooseShape(j); });
    }
    m_chooserCancel = new QPushButton(tr("Cancel"), m_chooser);
    m_chooserCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_chooserCancel->setAutoDefault(false);
    row->addWidget(m_chooserCancel);
    // The chooser's Cancel only hides it, leaving the harmonic's shape as it was.
    connect(m_chooserCancel, &QPushButton::clicked, m_chooser, &QWidget::hide);
    m_chooser->hide();
}

void WaveGenDialog::buildIncludePanel()
{
    m_includePanel = new QGroupBox(tr("Save As Include File"), this);
    m_includePanel->setObjectName(QStringLiteral("fraMakeIncFile"));
    auto* grid = new QGridLayout(m_includePanel);
    for (int i = 0; i < 4; ++i) {
        m_includeOption[i] = new QRadioButton(tr("SoundTable %1").arg(i + 1), m_includePanel);
        m_includeOption[i]->setObjectName(arrayName("Option1", i));
        // The options fill a 2 by 2 grid: option 0 at row 0, column 0, and option 3 at row 1,
        // column 1.
        grid->addWidget(m_includeOption[i], i / 2, i % 2);
        // A click writes at once; option i is written as include file number i + 1.
        connect(m_includeOption[i], &QRadioButton::clicked, this, [this, i] { writeIncludeFile(i); });
    }
    m_includeCancel = new QPushButton(tr("Cancel"), m_includePanel);
    m_includeCancel->setObjectName(QStringLiteral("Command2"));
    m_includeCancel->setAutoDefault(false);
    grid->addWidget(m_includeCancel, 2, 0, 1, 2);
    connect(m_includeCancel, &QPushButton::clicked, m_includePanel, &QWidget::hide);
    // A mouse press on the panel outside its buttons hides it; see eventFilter.
    m_includePanel->installEventFilter(this);
    m_includePanel->hide();
}

void WaveGenDialog::formLoad()
{
    // Every load starts from default controls; nothing of an earlier table is kept in them.
    m_controls = GeneratorControls{};
    m_command[5]->setText(m_hiddenToolsMode ? tr("Save As Include File") : tr("Cancel"));
    // Without an output Play stays disabled, and its tooltip gives the player's reason.
    m_play->setEnabled(m_player->available());
    m_play->setToolTip(m_player->available() ? tr("Play the table through the computer's audio output")
                                             : m_player->unavailableReason());
    showControls();
    // The window opens with the table of its controls, so that what it shows
    // and what a save writes belong together.
    computeSoundTable();
}

void WaveGenDialog::showControls()
{
    m_showing = true;
    for (std::size_t h = 0; h < kHarmonicCount; ++h) {
        const Harmonic& harmonic = m_controls.harmonics[h];
        m_amp[h]->setValue(harmonic.amplitude);
        m_ampText[h]->setText(amplitudeText(harmonic.amplitude));
        m_phase[h]->setValue(harmonic.phase);
        m_phaseText[h]->setText(QString::number(harmonic.phase));
        m_shapePicture[h]->setShape(harmonic.shape);
    }
    // Box indices: 2 root cycles, 3 amplification, 4 offset, 0 maximum value, 1 minimum value.
    m_parameter[2]->setText(m_controls.rootCycles);
    m_parameter[3]->setText(m_controls.amplification);
    m_parameter[4]->setText(m_controls.offset);
    m_parameter[0]->setText(m_controls.maxValue);
    m_parameter[1]->setText(m_controls.minValue);
    m_showing = false;
}

void WaveGenDialog::showTable()
{
    m_graph->setSamples(m_samples);
    m_text->setPlainText(m_tableText);
    // Playback restarts with the new samples; play() stops the old sink first.
    if (m_player->playing())
        startPlaying(); // the new table is heard at once
}

void WaveGenDialog::readTypedBoxes()
{
    // Only the two typed boxes are read back; the other boxes only show values.
    m_controls.rootCycles = m_parameter[2]->text();
    m_controls.amplification = m_parameter[3]->text();
}

bool WaveGenDialog::graphShown() const
{
    return m_view->currentWidget() == m_graph;
}

bool WaveGenDialog::computeSoundTable()
{
    readTypedBoxes();
    // On failure the message is shown and the previous samples, text and boxes stay as they were.
    // The false result stops writeIncludeFile from writing.
    const ComputeOutcome outcome = ComputeSoundTable(m_controls);
    if (outcome.status != ComputeStatus::Done) {
        m_prompt.ask(computeMessage(outcome.status));
        return false;
    }
    m_samples = outcome.table.samples;
    m_tableText = outcome.table.tableText;
    // The boxes are rewritten so they show m_controls as it stands after the computation.
    showControls();
    showTable();
    return true;
}

bool WaveGenDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Presses on the panel's buttons are taken by the buttons, so this catches presses on the
    // panel's background.
    if (watched == m_includePanel && event->type() == QEvent::MouseButtonPress) {
        m_includePanel->hide();
        return true;
    }
    const bool slider = std::find(m_amp.begin(), m_amp.end(), watched) != m_amp.end()
                        || std::find(m_phase.begin(), m_phase.end(), watched) != m_phase.end();
    if (slider && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease)) {
        // Let the slider finish with the event first, then build the table.
        const bool handled = QDialog::eventFilter(watched, event);
        // Auto-repeat releases while a key is held are skipped, so holding an arrow key builds the
        // table once, when the key is finally let go.
        const bool repeat = event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->isAutoRepeat();
        if (!repeat)
            QMetaObject::invokeMethod(this, [this] { computeSoundTable(); }, Qt::QueuedConnection);
        return handled;
    }
    return QDialog::eventFilter(watched, event);
}

void WaveGenDialog::openSoundFile()
{
    m_sound.clearOutcome();
    // A missing hook, or a dialog that read nothing, leaves the table and controls untouched.
    if (!m_hooks.openSoundFile || !m_hooks.openSoundFile())
        return;
    // The block just read into m_sound is turned into controls here.
    File2SoundTable(m_sound.block, m_controls);
    // The table shown is the one in the file: the factor and root cycles it was
    // made with are not stored, so it is not computed again.
    m_samples = samplesOf(m_sound.block);
    m_tableText = makeTableText(m_samples);
    // The file's own extremes fill the maximum and minimum boxes, and the offset box is emptied.
    const auto [max, min] = sampleExtremes(m_samples);
    m_controls.maxValue = QString::number(max);
    m_controls.minValue = QString::number(min);
    m_controls.offset.clear();
    showControls();
    showTable();
    m_soundFile->setText(m_sound.fileName);
}

void WaveGenDialog::saveSoundFile()
{
    // No file name has been shown yet, from an open or an earlier Save As, so there is no file to
    // save to.
    if (m_soundFile->text().isEmpty()) {
        saveSoundFileAs();
        return;
    }
    // The block is built from the current controls and samples before it is written.
    SoundTable2File(m_controls, m_samples, m_sound.block);
    showControls();
    corvane::saveSoundFile(m_sound, m_prompt);
}

void WaveGenDialog::saveSoundFileAs()
{
    SoundTable2File(m_controls, m_samples, m_sound.block);
    showControls();
    // The outcome is cleared so the hook's flag reflects only this run. The label changes only
    // when the file was written.
    m_sound.clearOutcome();
    if (m_hooks.saveSoundFileAs && m_hooks.saveSoundFileAs())
        m_soundFile->setText(m_sound.fileName);
}

void WaveGenDialog::sendSoundTables()
{
    if (m_hooks.sendSoundTables)
        m_hooks.sendSoundTables();
}

void WaveGenDialog::toggleView()
{
    const bool toText = graphShown();
    // After the switch the table is computed again, so edits in the typed boxes that were never
    // confirmed with Return also show up.
    m_view->setCurrentWidget(toText ? static_cast<QWidget*>(m_text) : m_graph);
    m_command[4]->setText(toText ? tr("View Graph") : tr("View Table Values"));
    computeSoundTable();
}

void WaveGenDialog::cancelOrInclude()
{
    if (!m_hiddenToolsMode) {
        reject();
        return;
    }
    // An auto-exclusive radio button cannot be unchecked, so exclusivity is turned off briefly and
    // every option is shown unchosen when the panel opens.
    for (QRadioButton* option : m_includeOption) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    m_includePanel->show();
}

void WaveGenDialog::openChooser(int harmonic)
{
    m_chooserHarmonic = harmonic;
    m_chooser->setToolTip(tr("Waveshape of f=%1").arg(QLatin1String(kMultiplierText[harmonic])));
    m_chooser->show();
}

void WaveGenDialog::chooseShape(int shape)
{
    // m_chooserHarmonic was set by openChooser, the only place that shows the chooser.
    m_controls.harmonics[static_cast<std::size_t>(m_chooserHarmonic)].shape = static_cast<WaveShape>(shape);
    m_shapePicture[static_cast<std::size_t>(m_chooserHarmonic)]->setShape(static_cast<WaveShape>(shape));
    m_chooser->hide();
    computeSoundTable();
}

void WaveGenDialog::writeIncludeFile(int option)
{
    // Nothing is written when the table fails to compute, because the message has already been
    // shown. The panel closes either way.
    if (computeSoundTable()) {
        const FileResult written = corvane::writeIncludeFile(m_programFolder, option + 1, m_tableText);
        if (!written)
            m_prompt.ask(SoundMessages::writeFailed(includeFileName(option + 1), written.error));
    }
    m_includePanel->hide();
}

void WaveGenDialog::togglePlay()
{
    if (m_player->playing())
        m_player->stop();
    else
        startPlaying();
}

void WaveGenDialog::startPlaying()
{
    bool ok = false;
    // The root cycles text is parsed and passed through roundToNearestEven. Text that does not
    // parse, or a result of zero or less, counts as 1 cycle; for example, "abc" gives 1.
    const int cycles = static_cast<int>(roundToNearestEven(m_controls.rootCycles.toDouble(&ok)));
    m_player->play(m_samples, loopsPerSecond(m_pitch->value(), ok && cycles > 0 ? cycles : 1));
}

} // namespace corvane::ui
