#pragma once
// frmWaveGen ("Wave Table Generator"): four harmonics with their amplitude and
// phase sliders and waveshape pictures, the table parameter boxes, the graph
// Picture1 and the table text Text1 shown in turn, the six command buttons,
// the waveshape chooser fraSelectWave and the include-file panel
// fraMakeIncFile, and a player to hear the table.
//
// Control arrays carry name_index as objectName ("sldAmp_2", "Command1_5").
// The window works on a GeneratorControls and the program's sound table block
// (SoundFileState); the file dialogs and the upload come in as hooks.

#include "seams/prompt.h"
#include "sound/soundfileactions.h"
#include "sound/wavegenerator.h"

#include <QDialog>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;

namespace corvane::ui {

class TablePlayer;
class WaveGraph;
class WaveShapePicture;

struct WaveGenHooks {
    // "Open Table" in the session manager; true when a block was read.
    std::function<bool()> openSoundFile;
    // "Save Table As" in the session manager; true when the file was written.
    std::function<bool()> saveSoundFileAs;
    // "Send Sound Data" in the session manager, the port opened around it.
    std::function<void()> sendSoundTables;
};

class WaveGenDialog : public QDialog {
    Q_OBJECT
public:
    // hiddenToolsMode: the fifth button reads "Save As Include File" instead of
    // "Cancel". player: null makes one on the system's audio output.
    WaveGenDialog(SoundFileState& sound, const QString& programFolder, Prompt& prompt, bool hiddenToolsMode,
                  WaveGenHooks hooks, TablePlayer* player = nullptr, QWidget* parent = nullptr);
    ~WaveGenDialog() override;

    const GeneratorControls& controls() const { return m_controls; }
    const SoundSamples& soundTable() const { return m_samples; }
    const QString& tableText() const { return m_tableText; }
    bool graphShown() const;

    // ComputeSoundTable with the window's boxes; a refusal is shown.
    bool computeSoundTable();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHarmonics(QWidget* box);
    void buildParameters(QWidget* box);
    void buildButtons(QWidget* box);
    void buildChooser();
    void buildIncludePanel();
    void formLoad();

    void showControls();
    void showTable();
    void readTypedBoxes();

    void openSoundFile();        // Command1(0)
    void saveSoundFile();        // Command1(1)
    void saveSoundFileAs();      // Command1(2)
    void sendSoundTables();      // Command1(3)
    void toggleView();           // Command1(4)
    void cancelOrInclude();      // Command1(5)
    void openChooser(int harmonic);
    void chooseShape(int shape);
    void writeIncludeFile(int option);
    void togglePlay();
    void startPlaying();

    SoundFileState& m_sound;
    QString m_programFolder;
    Prompt& m_prompt;
    bool m_hiddenToolsMode;
    WaveGenHooks m_hooks;
    std::unique_ptr<TablePlayer> m_ownPlayer;
    TablePlayer* m_player;

    GeneratorControls m_controls;
    SoundSamples m_samples{}; // SoundTable
    QString m_tableText;      // TableText
    int m_chooserHarmonic = 0;
    bool m_showing = false;   // the widgets are being set from the controls

    std::array<QLabel*, kHarmonicCount> m_ampCaption{};    // Label2(h)
    std::array<QSlider*, kHarmonicCount> m_amp{};          // sldAmp(h)
    std::array<QLineEdit*, kHarmonicCount> m_ampText{};    // Text4(h)
    std::array<QLabel*, kHarmonicCount> m_phaseCaption{};  // Label3(h)
    std::array<QSlider*, kHarmonicCount> m_phase{};        // sldPhase(h)
    std::array<QLineEdit*, kHarmonicCount> m_phaseText{};  // Text3(h)
    std::array<WaveShapePicture*, kHarmonicCount> m_shapePicture{}; // Image1(h)
    std::array<QLineEdit*, 5> m_parameter{};               // Text2(0..4)
    QStackedWidget* m_view = nullptr;
    WaveGraph* m_graph = nullptr;                          // Picture1
    QPlainTextEdit* m_text = nullptr;                      // Text1
    QLabel* m_soundFile = nullptr;                         // lblSoundFile
    std::array<QPushButton*, 6> m_command{};               // Command1(0..5)
    QPushButton* m_play = nullptr;                         // cmdPlay
    QSpinBox* m_pitch = nullptr;                           // txtPlayPitch
    QGroupBox* m_chooser = nullptr;                        // fraSelectWave
    std::array<WaveShapePicture*, kWaveShapeCount> m_choice{}; // Image2(j)
    QPushButton* m_chooserCancel = nullptr;                // cmdCancel
    QGroupBox* m_includePanel = nullptr;                   // fraMakeIncFile
    std::array<QRadioButton*, 4> m_includeOption{};        // Option1(i)
    QPushButton* m_includeCancel = nullptr;                // Command2
};

// The amplitude as Text4 shows it: value / 100 as a trimmed decimal ("0.75", "1").
QString amplitudeText(int amplitude);

} // namespace corvane::ui
