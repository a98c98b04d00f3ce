#pragma once
// The biofeedback and supplemental command editors in the main window: the
// panels fraKvctrl and fraXtraCmnds, how they open (menu, toolbar element 8,
// a grid click on a special record), insert, update, send and close.
//
// Names of the document:
//   AuxSegment          m_auxSegment: the record the editors work on
//   EditingExistingAux  the panel's updating(): opened on an existing record
//   CloseAuxEditors     closeAuxEditors(), the editor controller's hook
//   DefaultBFBlock      workspace().settings.defaultBFBlock

#include "editor/auxsegments.h"

#include <QObject>

namespace corvane::ui {

class BiofeedbackPanel;
class EditorController;
class MainWindow;
class SupplementalPanel;

class AuxEditorsUi : public QObject {
    Q_OBJECT
public:
    AuxEditorsUi(MainWindow& window, EditorController& editor);

    BiofeedbackPanel* biofeedbackPanel() const { return m_biofeedback; }
    SupplementalPanel* supplementalPanel() const { return m_supplemental; }

    // Opening: `existing` is a grid click on a pair (its first record) or on a
    // supplemental record; otherwise the editors make a new segment before the
    // segment in the editor.
    void openBiofeedback(int auxSegment, bool existing);
    void openSupplemental(int auxSegment, bool existing);

    // CloseAuxEditors: an editor opened on an existing record stores it; both
    // are hidden. True when a record was written.
    bool closeAuxEditors();

private:
    void insertBiofeedback();
    void insertSupplemental();
    void sendBiofeedback();
    void sendSupplemental();
    // Writes the pair or the supplemental record back at m_auxSegment. True when
    // the records on file changed.
    bool updateBiofeedback();
    bool updateSupplemental();
    bool writeRecords(const SegmentTable& records, SegmentKind firstKind, const QString& change);
    bool insertRecords(const SegmentTable& records, InsertKind kind, const QString& change);
    void commitMainEditor();
    bool sessionOpen() const;

    MainWindow& m_window;
    EditorController& m_editor;
    BiofeedbackPanel* m_biofeedback = nullptr;
    SupplementalPanel* m_supplemental = nullptr;
    int m_auxSegment = 0;
};

// Builds both editors into the window and fills the editor's hooks.
AuxEditorsUi* installAuxEditorsUi(MainWindow& window, EditorController& editor);

} // namespace corvane::ui
