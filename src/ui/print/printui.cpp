/*
 * Connects the File menu's print actions to one QPrinter and a painted surface on it that holds
 * the printer font for the whole run. Print and preview first commit open editors, then show Qt's
 * dialog, and printOn reads the session and prints it. The exports build PDF or CSV bytes in
 * memory and hand them to replaceFileContents for the chosen path. The print setup panel is placed
 * first in the window's dialog area, and the window grows by its height while it is shown. The
 * font comes from the settings at start and is copied back into them now and before they are
 * written.
 */
#include "ui/print/printui.h"

#include "print/fontfit.h"
#include "print/printsetup.h"
#include "print/sessioncsv.h"
#include "session/atomicfile.h"
#include "ui/app/mainwindow.h"
#include "ui/print/painter/paintedprintsurface.h"
#include "ui/print/painter/sessionpdf.h"
#include "ui/print/printsetuppanel.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {

QString millimetres(double length, int dotsPerInch)
{
    // Converts device pixels to millimetres: 4800 pixels at 1200 dpi are 4 inches, shown as "101.6
    // mm".
    return QStringLiteral("%1 mm").arg(length / dotsPerInch * 25.4, 0, 'f', 1);
}

PromptMessage sessionUnreadable(const QString& title)
{
    return {title, QStringLiteral("The session file could not be read."), PromptIcon::Exclamation, PromptButtons::Ok};
}

} // namespace

PrintUi::PrintUi(MainWindow& window)
    : QObject(&window), m_window(window), m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("printUi"));
    // Without any printer the pages still have a size: the print dialog then
    // offers a PDF file, and the preview and the exports work as ever.
    if (QPrinterInfo::availablePrinters().isEmpty())
        m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_surface = std::make_unique<PaintedPrintSurface>(&m_printer);
    // The abort reaches this printer, so a cancelled job can drop the pages it holds before the
    // painter ends.
    m_surface->setAbortHandler([this] { m_printer.abort(); });

    // Runs after the surface exists, since it applies the settings font to that surface.
    adoptSettingsFont();

    m_setup = std::make_unique<PrintSetup>(*m_surface, window.workspace().seams.prompt,
                                           window.workspace().settings.printFont.index);
    m_panel = new PrintSetupPanel(
        *m_setup, [this](double length) { return millimetres(length, m_printer.resolution()); }, &window);
    window.dialogArea()->insertWidget(0, m_panel);
    // On close, the window shrinks by the same amount showPrintSetup grew it: the panel's height
    // plus the area's spacing.
    connect(m_panel, &PrintSetupPanel::closed, this,
            [this] { growWindowBy(-(m_panel->sizeHint().height() + m_window.dialogArea()->spacing())); });

    m_chooseSaveFile = [this](const QString& title, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(&m_window, title, suggested, filter);
    };

    const SessionState& s = window.workspace().session;
    // Reads tableShown at each call, so enabling follows the live session state.
    auto withSession = [&s] { return s.tableShown; };
    // Printer setup gets no condition, while the other four actions depend on a shown session
    // table.
    connectAction(QStringLiteral("mnuPrintSetup"), &PrintUi::showPrintSetup, {});
    connectAction(QStringLiteral("mnuPrintSeshn"), &PrintUi::print, withSession);
    connectAction(QStringLiteral("mnuPrintPreview"), &PrintUi::printPreview, withSession);
    connectAction(QStringLiteral("mnuExportPdf"), &PrintUi::exportPdf, withSession);
    connectAction(QStringLiteral("mnuExportCsv"), &PrintUi::exportCsv, withSession);
}

PrintUi::~PrintUi() = default;

void PrintUi::adoptSettingsFont()
{
    // The printer takes the font of the settings file; the settings keep what
    // it accepted, now and again before they are written at exit.
    Settings& settings = m_window.workspace().settings;
    // An empty name means the settings hold no printer font, and the surface keeps its own.
    if (!settings.printFont.name.isEmpty()) {
        applyPrintFont(*m_surface, {settings.printFont.name, settings.printFont.size, settings.printFont.bold,
                                    settings.printFont.italic});
    }
    auto keepPrinterFont = [this, &settings] {
        const PrintFontSettings accepted = currentPrintFont(*m_surface);
        settings.printFont.name = accepted.name;
        settings.printFont.size = accepted.size;
        settings.printFont.bold = accepted.bold;
        settings.printFont.italic = accepted.italic;
    };
    // Copies the font once now, so the settings hold what the printer accepted, including a
    // substituted family or a changed size.
    keepPrinterFont();
    // The hook captures this and the settings, so both must still exist when the settings are
    // written.
    m_window.hooks().beforeSettingsWritten.push_back(keepPrinterFont);
}

PrintSurface& PrintUi::printerSurface()
{
    return *m_surface;
}

void PrintUi::connectAction(const QString& name, void (PrintUi::*slot)(), std::function<bool()> enabledWhen)
{
    QAction* action = m_window.action(name);
    // An action the window does not have is skipped, with nothing connected or implemented.
    if (!action)
        return;
    connect(action, &QAction::triggered, this, slot);
    m_window.implement(name, std::move(enabledWhen));
}

bool PrintUi::commitEditors()
{
    // The session is checked after the editors are committed, and a false result stops the calling
    // action.
    if (m_window.hooks().commitAndCloseEditors)
        m_window.hooks().commitAndCloseEditors();
    return m_window.workspace().session.tableShown;
}

void PrintUi::showPrintSetup()
{
    // The window grows only when the panel was hidden, so a second open while it is shown does not
    // grow it twice.
    if (!m_panel->isVisible())
        growWindowBy(m_panel->sizeHint().height() + m_window.dialogArea()->spacing());
    m_panel->open();
}

void PrintUi::growWindowBy(int delta)
{
    // The window grows by the panel while it is shown, so the table keeps its
    // rows (as far as the screen allows), and shrinks back after.
    if (m_window.isMaximized() || m_window.isMinimized())
        return;
    int height = m_window.height() + delta;
    if (const QScreen* screen = m_window.screen()) {
        // frame is the height of the title bar and borders. With 900 pixels available and a
        // 30-pixel frame, the client height is capped at 870.
        const int frame = m_window.frameGeometry().height() - m_window.height();
        height = std::min(height, screen->availableGeometry().height() - frame);
    }
    // The height never goes below the layout's minimum.
    m_window.resize(m_window.width(), std::max(height, m_window.minimumSizeHint().height()));
}

void PrintUi::print()
{
    if (!commitEditors())
        return;
    QPrintDialog dialog(&m_printer, &m_window);
    dialog.setWindowTitle(tr("Print Session"));
    if (dialog.exec() == QDialog::Accepted)
        printOn(m_printer);
}

void PrintUi::printPreview()
{
    if (!commitEditors())
        return;
    QPrintPreviewDialog dialog(&m_printer, &m_window);
    dialog.setWindowTitle(tr("Print Preview"));
    // The preview requests its pages each time it draws them, and each request goes through
    // printOn on the printer the dialog passes.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { printOn(*printer); });
    dialog.exec();
}

PrintResult PrintUi::printOn(QPrinter& printer)
{
    Prompt& prompt = m_window.workspace().seams.prompt;
    const auto job = openSessionPrintJob(m_window.workspace().document);
    if (!job) {
        prompt.ask(sessionUnreadable(QStringLiteral("Printing Error")));
        return PrintResult::Failed;
    }
    printer.setDocName(job->sessionName);
    // A printer writing to a file is named by that file in the error, otherwise by the printer's
    // name.
    const QString startError =
        printer.outputFileName().isEmpty()
            ? QStringLiteral("The printer %1 could not be started.").arg(printer.printerName())
            : QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(printer.outputFileName()));
    // The program's printer already holds the font, so its surface is reused. Any other printer
    // gets a new surface with its own abort and a copy of that font.
    if (&printer == &m_printer) {
        m_surface->setStartError(startError);
        return printSession(*m_surface, prompt, *job);
    }
    PaintedPrintSurface surface(&printer);
    surface.setAbortHandler([&printer] { printer.abort(); });
    surface.setStartError(startError);
    applyPrintFont(surface, currentPrintFont(*m_surface));
    return printSession(surface, prompt, *job);
}

void PrintUi::exportPdf()
{
    if (!commitEditors())
        return;
    const QString title = tr("Export as PDF");
    const QString path = chooseExportPath(title, QStringLiteral("pdf"), tr("PDF documents (*.pdf)"));
    if (path.isEmpty())
        return;
    Prompt& prompt = m_window.workspace().seams.prompt;
    const auto job = openSessionPrintJob(m_window.workspace().document);
    if (!job) {
        prompt.ask(sessionUnreadable(title));
        return;
    }
    // Uses the program printer's page layout and the font in force on its surface, the same ones
    // used by Print.
    const SessionPdf pdf = printSessionPdf(*job, currentPrintFont(*m_surface), m_printer.pageLayout(), prompt);
    if (pdf.result == PrintResult::Printed)
        writeExport(title, path, pdf.bytes);
}

void PrintUi::exportCsv()
{
    if (!commitEditors())
        return;
    const QString title = tr("Export as CSV");
    const QString path = chooseExportPath(title, QStringLiteral("csv"), tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    const auto job = openSessionPrintJob(m_window.workspace().document);
    if (!job) {
        m_window.workspace().seams.prompt.ask(sessionUnreadable(title));
        return;
    }
    writeExport(title, path, sessionCsv(job->records));
}

QString PrintUi::chooseExportPath(const QString& title, const QString& suffix, const QString& filter)
{
    // Beside the session, under its name; a session in the program folder (the
    // scratch session) is no place of the user's, so its export starts in the
    // user's documents.
    const SessionState& s = m_window.workspace().session;
    // The folder of the session file.
    const QString sessionFolder = QFileInfo(s.currentSessionPath).absolutePath();
    const bool inProgramFolder =
        QDir(sessionFolder).canonicalPath() == QDir(m_window.workspace().folder.path).canonicalPath();
    const QString folder = inProgramFolder ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                           : sessionFolder;
    // For a session named "Evening.ses", the suggestion is Evening.pdf or Evening.csv in the
    // chosen folder.
    const QString suggested = QDir(folder).filePath(QFileInfo(s.currentSessionName).completeBaseName() + u'.' + suffix);
    QString path = m_chooseSaveFile(title, suggested, filter);
    // A name typed without a suffix gets the export's suffix. A name with any suffix, even a
    // different one, is kept as it is.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + suffix;
    return path;
}

void PrintUi::writeExport(const QString& title, const QString& path, const QByteArray& contents)
{
    const FileResult written = replaceFileContents(path, contents);
    // Only a failure is reported. The message shows the path in native form and the error text
    // from the write.
    if (!written) {
        m_window.workspace().seams.prompt.ask(
            {title, QStringLiteral("The file could not be written:\r%1\r%2").arg(QDir::toNativeSeparators(path), written.error),
             PromptIcon::Exclamation, PromptButtons::Ok});
    }
}

PrintUi* installPrintUi(MainWindow& window)
{
    // The window is the QObject parent and owns the object.
    return new PrintUi(window);
}

} // namespace corvane::ui
