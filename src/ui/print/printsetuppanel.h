#pragma once
// The print setup panel fraPrintSetup ("Print Setup") at the top of the main
// window: the printer's fonts in Combo1, "Set Font Bold" and "Set Font Italic"
// (chkPrintOpt 0 and 1), the sample txPrntrSample, the fitted size and table
// width (lblSW 0 and 1), the note, "Apply Font" (cmdSelectFont) and "Cancel"
// (cmdEndPrintSetup). Enter is Apply Font, Escape is Cancel.

#include "print/printsetup.h"

#include <QFrame>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvane::ui {

class PrintSetupPanel : public QFrame {
    Q_OBJECT
public:
    // lengthText writes a width of the printer's units for the user.
    PrintSetupPanel(PrintSetup& setup, std::function<QString(double)> lengthText, QWidget* parent = nullptr);

    // mnuPrintSetup: fill the font list, select the font and fit it, show.
    void open();

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fontChosen(int entry);
    void showFit(const std::optional<FontFit>& fit);
    void apply();
    void cancel();

    PrintSetup& m_setup;
    std::function<QString(double)> m_lengthText;
    QComboBox* m_fonts = nullptr;     // Combo1
    QCheckBox* m_bold = nullptr;      // chkPrintOpt(0)
    QCheckBox* m_italic = nullptr;    // chkPrintOpt(1)
    QLineEdit* m_sample = nullptr;    // txPrntrSample
    QLabel* m_size = nullptr;         // lblSW(0)
    QLabel* m_width = nullptr;        // lblSW(1)
    QPushButton* m_apply = nullptr;   // cmdSelectFont
    QPushButton* m_cancel = nullptr;  // cmdEndPrintSetup
};

} // namespace corvane::ui
