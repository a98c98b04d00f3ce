#pragma once
// Printing in the main window. File menu: "Printer Setup..." (mnuPrintSetup)
// opens fraPrintSetup; "Print..." (mnuPrintSeshn) asks the standard print
// dialog, then prints; "Print Preview..." (mnuPrintPreview) shows the pages
// first; "Export as PDF..." (mnuExportPdf) writes the same pages into a PDF
// file and "Export as CSV..." (mnuExportCsv) the segments as comma-separated
// text. Both exports choose their file in the standard save dialog - the
// session manager serves session and album files, a PDF or CSV file goes
// wherever the user keeps documents - and replace a file only whole.
//
// The printer keeps the printer font of the settings file for the whole run
// and gives it back to the settings before they are written at exit.

#include "print/sessionprint.h"

#include <QObject>
#include <QPrinter>
#include <functional>
#include <memory>

namespace corvane {
class PaintedPrintSurface;
class PrintSetup;
} // namespace corvane

namespace corvane::ui {

class MainWindow;
class PrintSetupPanel;

class PrintUi : public QObject {
    Q_OBJECT
public:
    explicit PrintUi(MainWindow& window);
    ~PrintUi() override;

    QPrinter& printer() { return m_printer; }
    PrintSurface& printerSurface();
    PrintSetupPanel* setupPanel() const { return m_panel; }

    void showPrintSetup(); // mnuPrintSetup
    void print();          // mnuPrintSeshn
    void printPreview();   // mnuPrintPreview
    void exportPdf();      // mnuExportPdf
    void exportCsv();      // mnuExportCsv

    // Prints the open session on a printer in the printer font (after the
    // print dialog, and for each drawing of the preview).
    PrintResult printOn(QPrinter& printer);

    // The save dialog of the exports: (title, suggested path, filter) -> chosen
    // path, empty when cancelled. Tests put their own.
    using SaveFileChooser = std::function<QString(const QString&, const QString&, const QString&)>;
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooseSaveFile = std::move(chooser); }

private:
    void adoptSettingsFont();
    void connectAction(const QString& name, void (PrintUi::*slot)(), std::function<bool()> enabledWhen);
    bool commitEditors();
    void growWindowBy(int delta);
    QString chooseExportPath(const QString& title, const QString& suffix, const QString& filter);
    void writeExport(const QString& title, const QString& path, const QByteArray& contents);

    MainWindow& m_window;
    QPrinter m_printer;
    std::unique_ptr<PaintedPrintSurface> m_surface;
    std::unique_ptr<PrintSetup> m_setup;
    PrintSetupPanel* m_panel = nullptr;
    SaveFileChooser m_chooseSaveFile;
};

// Adds printing to the window (once, from main()).
PrintUi* installPrintUi(MainWindow& window);

} // namespace corvane::ui
