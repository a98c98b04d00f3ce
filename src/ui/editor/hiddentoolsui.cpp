/*
 * Switches a hidden tools mode on or off from single characters typed at the editor's value
 * slider, which the constructor hands to m_words to classify. setMode stores the flag in the
 * workspace's editor state, relabels and retitles one toolbar label, shows or hides two menu
 * actions, and then has the window refresh its commands. The object is parented to the window, and
 * the mode always starts off.
 */
#include "ui/editor/hiddentoolsui.h"

#include "ui/app/mainwindow.h"
#include "ui/editor/editorcontroller.h"

#include <QAction>
#include <QLabel>

namespace corvane::ui {

namespace {

constexpr int kConvertToolbar = 10;

} // namespace

HiddenToolsUi::HiddenToolsUi(MainWindow& window, EditorController& editor) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("hiddenToolsUi"));
    connect(&editor, &EditorController::valueSliderKeyTyped, this, [this](QChar typed) {
        switch (m_words.type(typed)) {
        case HiddenToolsWords::Switch::On: setMode(true); break;
        case HiddenToolsWords::Switch::Off: setMode(false); break;
        case HiddenToolsWords::Switch::None: break;
        }
    });
    setMode(false);
}

void HiddenToolsUi::setMode(bool on)
{
    m_window.workspace().editor.hiddenToolsMode = on;
    QLabel* convert = m_window.toolbarLabel(kConvertToolbar);
    convert->setText(on ? tr("Convert SX file") : tr("Convert Ses Files"));
    convert->setToolTip(on ? tr("Convert SX files to KTS format") : tr("Convert old session files to new format"));
    for (const char* name : {"mnuConvrtSX", "mnuSeshnIncFile"}) {
        // An action that cannot be found is skipped.
        if (QAction* action = m_window.action(QString::fromLatin1(name)))
            action->setVisible(on);
    }
    m_window.refreshCommands();
}

HiddenToolsUi* installHiddenToolsUi(MainWindow& window, EditorController& editor)
{
    return new HiddenToolsUi(window, editor);
}

} // namespace corvane::ui
