/*
 * Exercises the print user interface installed on a main window: which print commands are enabled,
 * font choice in the print setup panel with apply and cancel, CSV and PDF export, preview,
 * printing through the print dialog, and error reporting. Each fixture test writes a settings file
 * naming a serif print font, starts the app, builds the window and installs the print UI. It then
 * replaces the save-file chooser so that exports go to a path the test picks. Modal dialogs are
 * handled by zero-delay timers queued before the action, because the action blocks in the dialog's
 * event loop until it closes. Messages shown to the user are checked through the workspace's
 * recorded prompts.
 */
#include "app/lifecycle.h"
#include "print/columntable.h"
#include "print/sessioncsv.h"
#include "session/sessionbuilder.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/print/printsetuppanel.h"
#include "ui/print/printui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::ui::MainWindow;

namespace {

// Print font written into the settings file; tests that expect the setup panel to show it rely on
// this family being installed.
const QString kSerif = QStringLiteral("DejaVu Serif");

class PrintUiTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    std::unique_ptr<MainWindow> window;
    ui::PrintUi* printUi = nullptr;
    // Initialising from tw is valid here because members initialise in declaration order and tw is
    // declared first.
    QString sessionPath = tw.path(QStringLiteral("Evening.KR2"));
    QStringList chosenTitles;
    // An empty answer acts as a cancelled dialog; the PDF test shows that nothing is written and
    // no message appears.
    QString chosenPath; // what the save dialog answers

    void SetUp() override
    {
        writeFileBytes(tw->folder.settingsFile(), firstRunSettings(0, {kSerif, 10, false, false}));
        startUp(*tw, QSize(20000, 15000), {});
        window = std::make_unique<MainWindow>(*tw);
        printUi = ui::installPrintUi(*window);
        // Each title asked for is recorded, so a test can check which dialog was requested; the
        // answer is whatever chosenPath holds at that moment.
        printUi->setSaveFileChooser([this](const QString& title, const QString&, const QString&) {
            chosenTitles << title;
            return chosenPath;
        });
        window->show();
        QApplication::setActiveWindow(window.get());
        // Later key clicks need the window to have focus, so the test stops here if it never
        // becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Needs at least two segments because record 1 is edited; its distinctive start frequency lets
    // the CSV test find that row's value.
    void openSession(int segments)
    {
        std::vector<SegmentRecord> records = newSessionRecords(segments);
        records[1].Ch1FreqStart = 7.83f;
        writeSession(sessionPath, records);
        window->openSessionFile(sessionPath);
        // Drops any messages raised while opening, so tests count only the messages their own
        // actions cause.
        tw.prompt.clear();
    }

    QAction* act(const char* name) { return window->action(QString::fromLatin1(name)); }
    template <typename T> T* child(const char* name) { return window->findChild<T*>(QString::fromLatin1(name)); }
    PrintFontSettings printerFont() { return currentPrintFont(printUi->printerSurface()); }
};

} // namespace

TEST_F(PrintUiTest, PrintingCommandsNeedAnOpenSessionAndSetupDoesNot)
{
    // These four commands must stay disabled until a session is open, while setup is enabled from
    // the start.
    const char* withSession[] = {"mnuPrintSeshn", "mnuPrintPreview", "mnuExportPdf", "mnuExportCsv"};
    EXPECT_TRUE(act("mnuPrintSetup")->isEnabled());
    for (const char* name : withSession)
        EXPECT_FALSE(act(name)->isEnabled()) << name;
    openSession(2);
    for (const char* name : withSession)
        EXPECT_TRUE(act(name)->isEnabled()) << name;
}

TEST_F(PrintUiTest, SetupOpensOnThePrinterFontFitsItAndApplyKeepsTheChoice)
{
    EXPECT_EQ(printerFont().name, kSerif); // from the settings file
    act("mnuPrintSetup")->trigger();
    auto* panel = child<QFrame>("fraPrintSetup");
    auto* fonts = child<QComboBox>("Combo1");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(fonts->count(), QFontDatabase::families().size());
    EXPECT_EQ(fonts->currentText(), kSerif);

    // The size shown is the largest whose table still fits the page.
    PrintSurface& printer = printUi->printerSurface();
    // Checks that the shown size is the largest that fits: the table fits at this size, overflows
    // one point larger, and the size is then restored for the sample checks.
    const int size = child<QLabel>("lblSW_0")->text().toInt();
    EXPECT_EQ(printer.fontSize(), size);
    EXPECT_LE(ColumnTable(printer).tableWidth(), printer.printableWidth());
    printer.setFontSize(size + 1);
    EXPECT_GT(ColumnTable(printer).tableWidth(), printer.printableWidth());
    printer.setFontSize(size);
    EXPECT_TRUE(child<QLabel>("lblSW_1")->text().endsWith(QStringLiteral(" mm")));

    // Another font by keyboard, then bold; the sample follows the printer.
    fonts->setFocus();
    // Down arrow selects the next family in the list; the assert guards against the selection
    // staying on the serif font.
    QTest::keyClick(fonts, Qt::Key_Down);
    const QString chosen = fonts->currentText();
    ASSERT_NE(chosen, kSerif);
    EXPECT_EQ(printer.fontName(), chosen);
    QTest::mouseClick(child<QCheckBox>("chkPrintOpt_0"), Qt::LeftButton);
    EXPECT_TRUE(printer.bold());
    const QFont sample = child<QLineEdit>("txPrntrSample")->font();
    EXPECT_EQ(sample.family(), chosen);
    EXPECT_TRUE(sample.bold());
    EXPECT_EQ(sample.pointSizeF(), printer.fontSize());

    QTest::mouseClick(child<QPushButton>("cmdSelectFont"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    // Applying stores the index at once, but name, bold and size reach the settings only when the
    // beforeSettingsWritten hooks run, which the test invokes by hand.
    EXPECT_EQ(tw->settings.printFont.index, fonts->currentIndex());
    for (const auto& hook : window->hooks().beforeSettingsWritten)
        hook();
    EXPECT_EQ(tw->settings.printFont.name, chosen);
    EXPECT_TRUE(tw->settings.printFont.bold);
    EXPECT_EQ(tw->settings.printFont.size, printer.fontSize());
}

TEST_F(PrintUiTest, CancelAndEscapePutTheFontBackExactly)
{
    // Runs the same scenario closed by the button and then by Escape; the starting font differs
    // from the settings file and the index is set to 3, so an exact restore proves that cancel
    // applied nothing.
    for (const bool byEscape : {false, true}) {
        const PrintFontSettings before{kSerif, 9.5, true, true};
        applyPrintFont(printUi->printerSurface(), before);
        tw->settings.printFont.index = 3;
        act("mnuPrintSetup")->trigger();
        auto* fonts = child<QComboBox>("Combo1");
        fonts->setFocus();
        QTest::keyClick(fonts, Qt::Key_Down);
        // Toggling the second option ensures the font differs from the starting one even if the
        // family change did not.
        QTest::mouseClick(child<QCheckBox>("chkPrintOpt_1"), Qt::LeftButton);
        ASSERT_NE(printerFont(), before);
        if (byEscape)
            QTest::keyClick(fonts, Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>("cmdEndPrintSetup"), Qt::LeftButton);
        EXPECT_FALSE(child<QFrame>("fraPrintSetup")->isVisible()) << "escape " << byEscape;
        EXPECT_EQ(printerFont(), before) << "escape " << byEscape;
        EXPECT_EQ(tw->settings.printFont.index, 3);
    }
}

TEST_F(PrintUiTest, ExportAsCsvWritesTheRowsOfTheSessionAsOpened)
{
    openSession(3);
    // A stale file at the target checks that the export overwrites it silently instead of asking.
    writeFileBytes(tw.path(QStringLiteral("Evening.csv")), "an older export");
    // The chooser answers without an extension; the test then reads the file with .csv appended.
    chosenPath = tw.path(QStringLiteral("Evening")); // the extension is added
    act("mnuExportCsv")->trigger();
    EXPECT_EQ(chosenTitles, QStringList{QStringLiteral("Export as CSV")});
    const QByteArray csv = readFileBytes(tw.path(QStringLiteral("Evening.csv")));
    // The export must match the CSV built from the session as re-read from disk.
    EXPECT_EQ(csv, sessionCsv(readSession(sessionPath)));
    EXPECT_TRUE(csv.contains(",7.83,"));
    EXPECT_TRUE(tw.prompt.messages.empty());
}

TEST_F(PrintUiTest, ExportAsPdfWritesTheDocumentOrSaysWhyNot)
{
    openSession(3);
    chosenPath = tw.path(QStringLiteral("Evening.pdf"));
    act("mnuExportPdf")->trigger();
    const QByteArray pdf = readFileBytes(chosenPath);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    EXPECT_TRUE(tw.prompt.messages.empty());

    // A cancelled dialog writes nothing; a folder that is not there is reported.
    chosenPath.clear();
    act("mnuExportPdf")->trigger();
    EXPECT_TRUE(tw.prompt.messages.empty());
    // A path in a folder that does not exist must produce exactly one message and leave no file
    // behind.
    chosenPath = tw.path(QStringLiteral("missing/Evening.pdf"));
    act("mnuExportPdf")->trigger();
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("Export as PDF"));
    EXPECT_TRUE(tw.prompt.last().text.startsWith(QStringLiteral("The file could not be written:\r")));
    EXPECT_FALSE(QFile::exists(chosenPath));
}

TEST_F(PrintUiTest, PreviewShowsTheSamePagesAsThePdf)
{
    // 300 segments make the document span several pages, so the page counts below are meaningful.
    openSession(300);
    int previewPages = 0;
    // Fires once the preview dialog's modal loop is running, reads its page count, then rejects it
    // so the trigger call returns.
    QTimer::singleShot(0, [&previewPages] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        previewPages = preview->pageCount();
        dialog->reject();
    });
    act("mnuPrintPreview")->trigger();

    chosenPath = tw.path(QStringLiteral("Evening.pdf"));
    act("mnuExportPdf")->trigger();
    const QString pdf = QString::fromLatin1(readFileBytes(chosenPath));
    // Counts each page object; the lookahead skips the /Type /Pages tree node so it is not counted
    // as a page.
    const auto pdfPages = pdf.count(QRegularExpression(QStringLiteral("/Type /Page\\b(?!s)")));
    EXPECT_GE(pdfPages, 4);
    EXPECT_EQ(previewPages, pdfPages);
    EXPECT_TRUE(tw.prompt.messages.empty());
}

TEST_F(PrintUiTest, PrintGoesThroughThePrintDialogToThePrinter)
{
    openSession(3);
    QPrinter& printer = printUi->printer();
    // Sends printing to a PDF file so the output can be checked without a printer device.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString out = tw.path(QStringLiteral("Printed.pdf"));
    printer.setOutputFileName(out);
    QString dialogTitle;
    QTimer::singleShot(0, [&dialogTitle] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialogTitle = dialog->windowTitle();
        dialog->accept();
    });
    act("mnuPrintSeshn")->trigger();
    EXPECT_EQ(dialogTitle, QStringLiteral("Print Session"));
    EXPECT_TRUE(readFileBytes(out).startsWith("%PDF-"));
    // The printed document takes its name from the session file.
    EXPECT_EQ(printer.docName(), QStringLiteral("Evening.KR2"));
    EXPECT_TRUE(tw.prompt.messages.empty());
}

TEST_F(PrintUiTest, APrinterThatCannotStartShowsPrintingError)
{
    openSession(3);
    QPrinter& printer = printUi->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString out = tw.path(QStringLiteral("missing/Printed.pdf"));
    printer.setOutputFileName(out);
    // Calls printOn directly, skipping the dialog; the missing folder makes the printer fail to
    // start, which must return Failed and show one Printing Error naming the path with native
    // separators.
    EXPECT_EQ(printUi->printOn(printer), PrintResult::Failed);
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("Printing Error"));
    EXPECT_EQ(tw.prompt.last().text, QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(out)));
}

// A generic family name in the settings is replaced by an installed family, which is also written
// back to the settings.
TEST(PrintUiSettings, AGenericFontNameIsKeptAsTheFamilyThePrinterUses)
{
    TestWorkspace tw;
    writeFileBytes(tw->folder.settingsFile(), firstRunSettings(0, {QStringLiteral("Sans Serif"), 10, false, false}));
    startUp(*tw, QSize(20000, 15000), {});
    MainWindow window(*tw);
    ui::PrintUi* printUi = ui::installPrintUi(window);
    const QString family = printUi->printerSurface().fontName();
    EXPECT_TRUE(QFontDatabase::families().contains(family)) << family.toStdString();
    EXPECT_EQ(tw->settings.printFont.name, family);
    // The setup panel then opens on that family, not on the first of the list.
    window.action(QStringLiteral("mnuPrintSetup"))->trigger();
    EXPECT_EQ(window.findChild<QComboBox*>(QStringLiteral("Combo1"))->currentText(), family);
}
