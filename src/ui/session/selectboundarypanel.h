#pragma once
// The selection panel fraSelctSegs: two boxes txtStrtSeg / txtFinSeg and the
// buttons cmdOkSB / cmdCancelSB. In txtStrtSeg, Enter, Tab or Down move to
// txtFinSeg; in txtFinSeg, Enter, Tab or Down press OK and Up goes back.
// Escape cancels, as in any dialog.

#include <QFrame>

class QLineEdit;
class QPushButton;

namespace corvane::ui {

class SelectBoundaryPanel : public QFrame {
    Q_OBJECT
public:
    explicit SelectBoundaryPanel(QWidget* parent = nullptr);

    // Shows the panel with both boxes empty and the focus in txtStrtSeg.
    void open();

    QLineEdit* startBox() const { return m_start; }
    QLineEdit* finishBox() const { return m_finish; }

signals:
    // cmdOkSB with the texts of the two boxes; the panel is hidden already.
    void accepted(const QString& startText, const QString& finishText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accept();

    QLineEdit* m_start = nullptr;
    QLineEdit* m_finish = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace corvane::ui
