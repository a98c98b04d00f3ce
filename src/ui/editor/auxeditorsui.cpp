/*
 * Puts the biofeedback and supplemental command panels into the main window and connects them to
 * the session document. Both panels are created hidden in the window's dialog area. They open from
 * a menu action, from a toolbar element, or from a grid click on a special record. Opening one
 * panel hides the other, so at most one is visible at a time. m_auxSegment holds the 1-based
 * record that the open panel works on: each open call sets it, and the update and insert paths
 * read it. closeAuxEditors is installed as the editor controller's hook, so the main editor can
 * store the contents of an updating panel before it acts.
 */
#include "ui/editor/auxeditorsui.h"

#include "session/tableedit.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/biofeedbackpanel.h"
#include "ui/editor/editorcontroller.h"
#include "ui/editor/supplementalpanel.h"

#include <QAction>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {
// The toolbar element that opens these editors: a right-button click opens the supplemental panel
// and any other button opens the biofeedback panel.
constexpr int kToolbarEditAux = 8;
} // namespace

// The window is the QObject parent, so the window deletes this object; the lambdas below capture
// this and references into the workspace, which the window keeps alive.
AuxEditorsUi::AuxEditorsUi(MainWindow& window, EditorController& editor)
    : QObject(&window), m_window(window), m_editor(editor)
{
    setObjectName(QStringLiteral("auxEditorsUi"));
    m_biofeedback = new BiofeedbackPanel(&window);
    m_supplemental = new SupplementalPanel(&window);
    window.dialogArea()->addWidget(m_biofeedback);
    window.dialogArea()->addWidget(m_supplemental);
    m_biofeedback->hide();
    m_supplemental->hide();

    // The panel starts with the values of the settings file and gives them back
    // at exit.
    Settings& settings = window.workspace().settings;
    m_supplemental->showValues(supplementalValuesOfCaptions(settings.spclValueChecked, settings.spclValueCaption));
    // The hook runs whenever settings are about to be written, not now, so it saves whatever
    // values the panel shows at that moment.
    window.hooks().beforeSettingsWritten.push_back([this, &settings] {
        const SupplementalValues& shown = m_supplemental->shownValues();
        settings.spclValueChecked = shown.included;
        settings.spclValueCaption = supplementalCaptions(shown);
    });

    connect(m_biofeedback, &BiofeedbackPanel::insertClicked, this, &AuxEditorsUi::insertBiofeedback);
    connect(m_biofeedback, &BiofeedbackPanel::sendClicked, this, &AuxEditorsUi::sendBiofeedback);
    // Cancel only closes the panel. Unlike closeAuxEditors, it writes nothing, even when the panel
    // was opened on an existing record.
    connect(m_biofeedback, &BiofeedbackPanel::cancelClicked, m_biofeedback, [this] {
        m_biofeedback->closeFloatingEditors();
        m_biofeedback->hide();
    });
    connect(m_supplemental, &SupplementalPanel::insertClicked, this, &AuxEditorsUi::insertSupplemental);
    connect(m_supplemental, &SupplementalPanel::sendClicked, this, &AuxEditorsUi::sendSupplemental);
    connect(m_supplemental, &SupplementalPanel::cancelClicked, m_supplemental, [this] {
        m_supplemental->closeFloatingEditors();
        m_supplemental->hide();
    });

    // A grid click passes existing=true, which makes the panel load that record and later update
    // it in place.
    connect(&editor, &EditorController::biofeedbackRecordClicked, this,
            [this](int record) { openBiofeedback(record, true); });
    connect(&editor, &EditorController::supplementalRecordClicked, this,
            [this](int record) { openSupplemental(record, true); });
    // The controller learns from the return value whether a record was written.
    editor.hooks().closeAuxEditors = [this] { return closeAuxEditors(); };

    // s is captured by reference, so segmentInEditor is read when the action fires, not at
    // construction. The menu paths first run the window's commit hook; the toolbar path does not,
    // because the toolbar has already done so.
    const SessionState& s = window.workspace().session;
    connect(window.action(QStringLiteral("mnuEditBFseg")), &QAction::triggered, this, [this, &s] {
        commitMainEditor();
        openBiofeedback(s.segmentInEditor, false);
    });
    connect(window.action(QStringLiteral("mnuSendSupCmnds")), &QAction::triggered, this, [this, &s] {
        commitMainEditor();
        openSupplemental(s.segmentInEditor, false);
    });
    // Sending works without a session, so both are always offered.
    window.implement(QStringLiteral("mnuEditBFseg"));
    window.implement(QStringLiteral("mnuSendSupCmnds"));
    // The toolbar has committed and closed the editors before this runs.
    window.implementToolbar(kToolbarEditAux, [this, &s](Qt::MouseButton button) {
        if (button == Qt::RightButton)
            openSupplemental(s.segmentInEditor, false);
        else
            openBiofeedback(s.segmentInEditor, false);
    });
}

// Uses the tableShown flag, not whether a file is loaded, as the test for whether there is a
// session to insert into or update.
bool AuxEditorsUi::sessionOpen() const { return m_window.workspace().session.tableShown; }

void AuxEditorsUi::commitMainEditor()
{
    // The hook may be unset; in that case nothing is committed and the panel still opens.
    if (m_window.hooks().commitAndCloseEditors)
        m_window.hooks().commitAndCloseEditors();
}

// The order matters: setInsertMode decides updating() (true only with a session and
// existing=true), and the load below depends on it. The other panel's floating editors are closed
// before it hides.
void AuxEditorsUi::openBiofeedback(int auxSegment, bool existing)
{
    m_auxSegment = auxSegment;
    m_supplemental->closeFloatingEditors();
    m_supplemental->hide();
    m_biofeedback->setInsertMode(sessionOpen(), existing, auxSegment);
    m_biofeedback->closeFloatingEditors();
    m_biofeedback->show();
    m_window.growToFitPanels();

    // LoadBFEditor: a pair that does not load leaves the panel as it was.
    Workspace& ws = m_window.workspace();
    // A new segment, or no session, starts from defaultBFBlock, which sendBiofeedback overwrites
    // with every block it sends.
    if (!m_biofeedback->updating()) {
        m_biofeedback->showBlock(ws.settings.defaultBFBlock);
        return;
    }
    // m_auxSegment is passed by address, so the loader may change which record the later update
    // writes to.
    if (const auto block = loadBiofeedbackPair(ws.document.readAllSegments(), auxSegment, &m_auxSegment))
        m_biofeedback->showBlock(*block);
}

// Unlike biofeedback, a new supplemental segment does not reset to defaults: the panel keeps what
// it last showed, which at first is the values loaded from settings.
void AuxEditorsUi::openSupplemental(int auxSegment, bool existing)
{
    m_auxSegment = auxSegment;
    m_biofeedback->closeFloatingEditors();
    m_biofeedback->hide();
    m_supplemental->setInsertMode(sessionOpen(), existing, auxSegment);
    m_supplemental->closeFloatingEditors();
    m_supplemental->show();
    m_window.growToFitPanels();
    // LoadSpclEditor; a new segment keeps the values the panel shows.
    SegmentRecord record;
    // All three must hold: the panel is updating, the read succeeds, and the record really is
    // supplemental; otherwise the shown values stay unchanged.
    if (m_supplemental->updating() && m_window.workspace().document.readSegment(auxSegment, record)
        && record.kind() == SegmentKind::Supplemental)
        m_supplemental->showValues(supplementalValuesOfRecord(record));
}

// Only visible panels are touched, and only an updating panel writes; a panel building a new
// segment is hidden and its unsaved edits are dropped.
bool AuxEditorsUi::closeAuxEditors()
{
    bool committed = false;
    if (m_supplemental->isVisible()) {
        if (m_supplemental->updating())
            committed = updateSupplemental();
        m_supplemental->closeFloatingEditors();
        m_supplemental->hide();
    }
    if (m_biofeedback->isVisible()) {
        if (m_biofeedback->updating())
            committed = updateBiofeedback() || committed;
        m_biofeedback->closeFloatingEditors();
        m_biofeedback->hide();
    }
    return committed;
}

bool AuxEditorsUi::updateBiofeedback()
{
    // buildBlock first commits any typed entry that is still pending, so a typed value that was
    // never confirmed is still written.
    return writeRecords(biofeedbackBlockRecords(m_biofeedback->buildBlock()), SegmentKind::Biofeedback1,
                        tr("update of the biofeedback segment at %1").arg(m_auxSegment));
}

bool AuxEditorsUi::updateSupplemental()
{
    return writeRecords(supplementalBlockRecords(m_supplemental->values()), SegmentKind::Supplemental,
                        tr("update of the supplemental command at %1").arg(m_auxSegment));
}

bool AuxEditorsUi::writeRecords(const SegmentTable& records, SegmentKind firstKind, const QString& change)
{
    Workspace& ws = m_window.workspace();
    // Without a session nothing is written, and the update reports false.
    if (!sessionOpen())
        return false;
    const SegmentTable table = ws.document.readAllSegments();
    // Only the records the editor was opened on are replaced: after an undo
    // they may be gone, and a regular segment is never overwritten.
    if (m_auxSegment < 1 || m_auxSegment + static_cast<int>(records.size()) - 1 > static_cast<int>(table.size())
        || table[m_auxSegment - 1].kind() != firstKind
        || (firstKind == SegmentKind::Biofeedback1 && table[m_auxSegment].kind() != SegmentKind::Biofeedback2))
        return false;
    const SegmentTable updated = replaceAuxRecords(table, m_auxSegment, records);
    // Writing identical records would still mark the document modified and log a change, so an
    // unchanged result returns false first.
    if (updated == table)
        return false;
    // Each record goes to its 1-based position m_auxSegment+i from updated's 0-based index
    // m_auxSegment-1+i. On the first failed write it returns false, before the document is marked
    // modified.
    for (int i = 0; i < static_cast<int>(records.size()); ++i)
        if (!ws.document.writeSegment(m_auxSegment + i, updated[m_auxSegment - 1 + i]))
            return false;
    ws.document.setModified(true);
    m_window.recordSessionEdit(change);
    return true;
}

bool AuxEditorsUi::insertRecords(const SegmentTable& records, InsertKind kind, const QString& change)
{
    Workspace& ws = m_window.workspace();
    SessionState& s = ws.session;
    const int remembered = s.segmentInEditor;
    // segmentInEditor is set to the insert position derived from m_auxSegment before the table
    // editor runs. The lines below put it back or shift it.
    s.segmentInEditor = auxInsertPosition(ws.document.readAllSegments(), m_auxSegment);
    TableEditor editor(ws.document, ws.tableEdit);
    const bool inserted = editor.insertSpecialBlock(records, kind);
    // The editor stays on the segment it showed, which moved down past the insert.
    if (!inserted)
        s.segmentInEditor = remembered;
    else if (remembered != m_auxSegment)
        s.segmentInEditor = remembered >= m_auxSegment ? remembered + static_cast<int>(records.size()) : remembered;
    // On failure the session state has already been restored, and nothing is marked modified or
    // logged.
    if (!inserted)
        return false;
    ws.document.setModified(true);
    // The table is redrawn only when the hook is set; the change is still logged either way.
    if (m_window.hooks().showSessionTable)
        m_window.hooks().showSessionTable();
    m_window.recordSessionEdit(change);
    m_window.refreshCommands();
    return true;
}

// The Insert button doubles as Update when the panel was opened on an existing record
// (setInsertMode changes its caption).
void AuxEditorsUi::insertBiofeedback()
{
    if (!sessionOpen())
        return;
    // Building the block commits any pending typed entry and closes the floating editors before
    // either path runs.
    const BiofeedbackBytes block = m_biofeedback->buildBlock();
    if (m_biofeedback->updating()) {
        updateBiofeedback();
        // In the update path the panel hides whether or not the update changed any record.
        m_biofeedback->hide();
        if (m_window.hooks().showSessionTable)
            m_window.hooks().showSessionTable();
        return;
    }
    // A refusal was shown; the panel stays open with what the user made.
    if (insertRecords(biofeedbackBlockRecords(block), InsertKind::Biofeedback,
                      tr("insert of a biofeedback segment")))
        m_biofeedback->hide();
}

// Mirrors insertBiofeedback for the supplemental record, including the update path that hides the
// panel whatever the update returns.
void AuxEditorsUi::insertSupplemental()
{
    if (!sessionOpen())
        return;
    const SupplementalValues values = m_supplemental->values();
    if (m_supplemental->updating()) {
        updateSupplemental();
        m_supplemental->hide();
        if (m_window.hooks().showSessionTable)
            m_window.hooks().showSessionTable();
        return;
    }
    if (insertRecords(supplementalBlockRecords(values), InsertKind::Supplemental,
                      tr("insert of a supplemental command")))
        m_supplemental->hide();
}

// Sending needs no session. Storing the block as defaultBFBlock makes it the starting point for
// the next new biofeedback segment.
void AuxEditorsUi::sendBiofeedback()
{
    Workspace& ws = m_window.workspace();
    const BiofeedbackBytes block = m_biofeedback->buildBlock();
    ws.settings.defaultBFBlock = block;
    // The second argument is the panel's "Update default settings" checkbox.
    ws.deviceLink.SendBiofeedbackSettings(block, m_biofeedback->updateDefaults());
}

void AuxEditorsUi::sendSupplemental()
{
    Workspace& ws = m_window.workspace();
    // Unlike biofeedback, nothing is stored here; supplemental values reach the settings only
    // through the beforeSettingsWritten hook.
    ws.deviceLink.SendSupplementalCommand(buildSupplementalBlock(m_supplemental->values()),
                                          m_supplemental->updateDefaults());
}

AuxEditorsUi* installAuxEditorsUi(MainWindow& window, EditorController& editor)
{
    // The caller gets a raw pointer, but the window owns the object as its QObject parent.
    return new AuxEditorsUi(window, editor);
}

} // namespace corvane::ui
