// The session manager of the window sends an album to the in-process simulated
// unit: the user builds the album, presses "Send to Utility Area" or "Send to
// Primary Area", watches the progress panel, and the image lands at its address.
#include "app/lifecycle.h"
#include "app/settingsfile.h"
#include "link/devicelink.h"
#include "manager/sessionupload.h"
#include "sim/simdeviceport.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/manager/managerui.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::ui::FileManagerDialog;

namespace {

// Each test gets a workspace with a first-run settings file and a shown main window with the
// manager UI installed. An in-process simulated unit is attached to the device link, and simulated
// time moves only while the code under test waits.
class WindowUploadTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    std::unique_ptr<ui::MainWindow> window;
    std::unique_ptr<SimDevicePort> port;
    // This counts wait steps so that only every tenth one ticks the pacing timer.
    int waitSteps = 0;

    void SetUp() override
    {
        writeFileBytes(tw->folder.settingsFile(), firstRunSettings(0, {}));
        startUp(*tw, QSize(20000, 15000), {});
        window = std::make_unique<ui::MainWindow>(*tw);
        ui::installManagerUi(*window);
        window->show();
        // The port shares the workspace clock, so the unit's timing follows the time that the
        // waiter advances.
        port = std::make_unique<SimDevicePort>(tw.clock);
        port->unit().setKeepHistory(true);
        tw->deviceLink.attachPort(*port);
        tw->link.commPortNumber = 1;
        // A wait lets 1 ms pass and, every 10 ms, a tick of the pacing timer run.
        tw.waiter.step = [this] {
            tw.clock.advance(0.001);
            if (++waitSteps % 10 == 0)
                tw->deviceLink.PacingTick();
        };
        QDir().mkpath(sessions());
    }

    QString sessions() const { return tw.path(QStringLiteral("sessions")); }

    QString writeSessionFile(const QString& name, int records)
    {
        const QString path = QDir(sessions()).filePath(name);
        writeSession(path, regularSegments(records));
        return path;
    }

    // Opens the session manager; `user` runs on the dialog once it shows.
    void sessionManager(std::function<void(FileManagerDialog&)> user)
    {
        // This is queued before the menu is triggered, so it runs from inside the modal dialog's
        // event loop, where activeModalWidget is the dialog. Rejecting a dialog that is still open
        // lets trigger() return whatever the user code did.
        QTimer::singleShot(0, [user] {
            auto* dialog = qobject_cast<FileManagerDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no session manager dialog";
                return;
            }
            user(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        window->action(QStringLiteral("mnuSeshnUtes"))->trigger();
    }

    // Finds the button by object name, so a renamed widget yields null.
    static QPushButton* button(FileManagerDialog& d, const char* name)
    {
        return d.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // A new album of the sessions named, added by picking each one.
    static void buildAlbum(FileManagerDialog& d, const QString& folder, const QStringList& names)
    {
        d.setFolder(folder);
        QTest::mouseClick(button(d, "cmdFileOption"), Qt::LeftButton); // "Open (New) Album"
        auto* files = d.findChild<QListWidget*>(QStringLiteral("filFM"));
        for (const QString& name : names) {
            const auto items = files->findItems(name, Qt::MatchExactly);
            // An ASSERT in a void helper returns only from buildAlbum, so the caller's lambda
            // carries on after a failed lookup.
            ASSERT_EQ(items.size(), 1) << name.toStdString();
            files->setCurrentItem(items.constFirst());
            QTest::mouseClick(button(d, "cmdAdd2List"), Qt::LeftButton);
        }
    }
};

} // namespace

TEST_F(WindowUploadTest, SendToUtilityAreaShowsItsProgressAndLandsBelowTheSoundTables)
{
    const QString a = writeSessionFile(QStringLiteral("a.KR2"), 2);
    const QString b = writeSessionFile(QStringLiteral("b.KR2"), 3);
    QStringList progressTexts;
    bool dialogClosedBeforeTheEnd = false;
    sessionManager([&](FileManagerDialog& d) {
        buildAlbum(d, sessions(), {QStringLiteral("a.KR2"), QStringLiteral("b.KR2")});
        auto* panel = d.findChild<QGroupBox*>(QStringLiteral("fraProgBar"));
        auto* label = d.findChild<QLabel*>(QStringLiteral("lblFile2Conv"));
        // The slot records the label only while the progress panel shows, and it notes any
        // progress signal that arrives after the dialog was hidden.
        QObject::connect(&tw->deviceLink, &DeviceLink::uploadProgress, panel, [&, panel, label] {
            if (panel->isVisible())
                progressTexts << label->text();
            dialogClosedBeforeTheEnd |= !d.isVisible();
        });
        EXPECT_EQ(button(d, "cmdFileOption")->text(), QStringLiteral("Send to Utility Area"));
        QTest::mouseClick(button(d, "cmdFileOption"), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible()); // the dialog closes after the upload
    });
    // This is checked after the dialog returns: no progress arrived once the dialog was hidden, so
    // the dialog stayed open for the whole upload.
    EXPECT_FALSE(dialogClosedBeforeTheEnd);
    ASSERT_FALSE(progressTexts.isEmpty());
    EXPECT_EQ(progressTexts.front(), QStringLiteral("Uploading Utility Session Data."));
    EXPECT_TRUE(tw.prompt.messages.empty());
    EXPECT_FALSE(tw->deviceLink.portOpen()); // closed again with the dialog

    // 3 + 4 + 26 + 38 = 71 bytes: one 128-byte image ending at 0xCDFF.
    const sim::SimUnit& unit = port->unit();
    EXPECT_EQ(unit.counters().badChecksums, 0);
    // 26 and 38 are each a word plus 12 device bytes per segment, for a's two and b's three
    // segments. The 71-byte image is padded to two 64-byte messages, 0xCD80 to 0xCDFF.
    const QByteArray image = uploadImageBytes({readSession(a), readSession(b)}, UploadArea::Utility);
    EXPECT_EQ(unit.memoryImage().mid(0xCD80, 128), image);
    // The last four bytes are the trailer: size 0x0080 = 128 and address 0xCD80.
    EXPECT_EQ(unit.memoryImage().mid(0xCDFC, 4), QByteArray::fromHex("0080CD80"));
    ASSERT_FALSE(unit.log().isEmpty());
    // END 2 means two 64-byte data messages were sent.
    EXPECT_EQ(unit.log().last(), QStringLiteral("END 2"));
}

TEST_F(WindowUploadTest, SendToPrimaryAreaAsksBeforeOverwriting)
{
    const QString a = writeSessionFile(QStringLiteral("a.KR2"), 4);
    // Queued answers are used in order: No for the first Send to Primary Area click and Yes for
    // the second.
    tw.prompt.queue(PromptAnswer::No);
    tw.prompt.queue(PromptAnswer::Yes);
    sessionManager([&](FileManagerDialog& d) {
        buildAlbum(d, sessions(), {QStringLiteral("a.KR2")});
        QTest::mouseClick(button(d, "cmdSendPrimary"), Qt::LeftButton); // No: nothing happens
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(button(d, "cmdSendPrimary"), Qt::LeftButton); // Yes
        EXPECT_FALSE(d.isVisible());
    });
    // There is one prompt per click, and only the first prompt's text is checked.
    ASSERT_EQ(tw.prompt.messages.size(), 2u);
    EXPECT_EQ(tw.prompt.messages[0].text, QStringLiteral("Do you want to overwrite the Primary Session Data?"));
    const QByteArray image = uploadImageBytes({readSession(a)}, UploadArea::Primary);
    EXPECT_EQ(port->unit().memoryImage().mid(0x8000, image.size()), image);
    EXPECT_EQ(port->unit().memoryImage().mid(0x8000, 3), QByteArray::fromHex("010080"));
}

TEST_F(WindowUploadTest, HiddenToolsConvertAnSxFileAndUpLoadCodeSendsTheChosenImage)
{
    // Two S-record lines in each section, up to the end at 0xF600.
    auto lineAt = [](int address) {
        QString hex;
        for (int i = 0; i < 32; ++i)
            hex += QStringLiteral("%1").arg((address + i * 7) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
        return QStringLiteral("S123%1").arg(address, 4, 16).toUpper() + hex + QStringLiteral("00");
    };
    QStringList lines{QStringLiteral("S0030000FC")};
    for (const int start : {0x8000, 0xCD80, 0xCE00, 0xCF00, 0xDE00, 0xF500, 0xF580})
        lines << lineAt(start) << lineAt(start + 32);
    lines << lineAt(0xF600) << QStringLiteral("S9030000FC");
    const QString sx = QDir(sessions()).filePath(QStringLiteral("unit.sx"));
    writeFileBytes(sx, lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    const QString data = lineAt(0xCE00).mid(8, 64);

    // The menu entry shows only in the hidden tools mode; its command needs no mode.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<FileManagerDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(button(*d, "cmdFileOption")->text(), QStringLiteral("Convert to binary"));
        d->setFolder(sessions());
        auto* files = d->findChild<QListWidget*>(QStringLiteral("filFM"));
        files->setCurrentItem(files->findItems(QStringLiteral("unit.sx"), Qt::MatchExactly).value(0));
        QTest::mouseClick(button(*d, "cmdFileOption"), Qt::LeftButton);
        if (d->isVisible())
            d->reject();
    });
    window->action(QStringLiteral("mnuConvrtSX"))->trigger();
    const QString image = tw->folder.file(QStringLiteral("unit.kts"));
    // On failure the message shows the last prompt's title and text, if there was one.
    ASSERT_TRUE(QFileInfo::exists(image)) << (tw.prompt.messages.empty() ? std::string() : (tw.prompt.last().title + QStringLiteral(" / ") + tw.prompt.last().text).toStdString());

    // The port is already open when this dialog shows, and it is closed again once the dialog
    // returns.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<FileManagerDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(tw->deviceLink.portOpen()); // at 19200 for the code
        EXPECT_EQ(button(*d, "cmdFileOption")->text(), QStringLiteral("UpLoad Code"));
        auto* files = d->findChild<QListWidget*>(QStringLiteral("filFM"));
        files->setCurrentItem(files->findItems(QStringLiteral("unit.kts"), Qt::MatchExactly).value(0));
        QTest::mouseClick(button(*d, "cmdFileOption"), Qt::LeftButton);
        if (d->isVisible())
            d->reject();
    });
    window->action(QStringLiteral("mnuUpLoadData"))->trigger();
    EXPECT_FALSE(tw->deviceLink.portOpen());
    EXPECT_EQ(port->unit().counters().badChecksums, 0);
    // Only the 32 bytes at 0xCE00 are compared with data.
    EXPECT_EQ(port->unit().memoryImage().mid(0xCE00, 32).toHex().toUpper(), data.toLatin1());
}
