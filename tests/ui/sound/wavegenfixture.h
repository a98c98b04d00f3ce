#pragma once
// The main window with the sound commands installed over a fake port, and the
// wave table generator shown as mnuSndTable makes it.

#include "app/lifecycle.h"
#include "app/settingsfile.h"
#include "link/devicelink.h"
#include "support/fakedeviceport.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/manager/filemanagerdialog.h"
#include "ui/sound/soundui.h"
#include "ui/sound/tableplayer.h"
#include "ui/sound/wavegendialog.h"
#include "ui/sound/wavepictures.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace corvane::test {

class WaveGenTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    FakeDevicePort port;
    std::unique_ptr<ui::MainWindow> window;
    std::unique_ptr<ui::TablePlayer> player =
        ui::TablePlayer::withoutOutput(QStringLiteral("No audio output was found on this computer."));
    ui::SoundUi* soundUi = nullptr;
    std::unique_ptr<ui::WaveGenDialog> dialog;
    bool hiddenTools = false;
    int managerDialogsSeen = 0;

    void SetUp() override
    {
        writeFileBytes(tw->folder.settingsFile(), firstRunSettings(0, {}));
        startUp(*tw, QSize(20000, 15000), {});
        tw->deviceLink.attachPort(port);
        tw->link.commPortNumber = 1;
        tw.waiter.step = [this] { tw->deviceLink.PacingTick(); };
        window = std::make_unique<ui::MainWindow>(*tw);
        soundUi = ui::installSoundUi(*window, [this] { return hiddenTools; });
        soundUi->setPlayer(player.get());
        openGenerator();
    }

    void openGenerator()
    {
        dialog.reset();
        dialog = soundUi->makeWaveGenerator();
        dialog->show();
        QCoreApplication::processEvents();
    }

    template <typename T>
    T* child(const QString& name) const
    {
        T* w = dialog->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QSlider* slider(const char* name, int h) const { return child<QSlider>(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(h)); }
    QLineEdit* box(const char* name, int i) const { return child<QLineEdit>(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i)); }
    QPushButton* command(int i) const { return child<QPushButton>(QStringLiteral("Command1_%1").arg(i)); }
    ui::WaveShapePicture* picture(const char* name, int i) const
    {
        return child<ui::WaveShapePicture>(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
    }
    ui::WaveGraph* graph() const { return child<ui::WaveGraph>(QStringLiteral("Picture1")); }

    // Presses and releases a key on a slider that has the focus, then lets the
    // table be built.
    void keyOnSlider(QSlider* s, Qt::Key key)
    {
        s->setFocus();
        QTest::keyClick(s, key);
        QCoreApplication::processEvents();
    }

    // Runs `user` on the session manager dialog once it is shown modally; a
    // dialog the user left open is cancelled so that the test cannot hang.
    void whenManagerShows(std::function<void(ui::FileManagerDialog&)> user)
    {
        QTimer::singleShot(0, [this, user] {
            auto* d = qobject_cast<ui::FileManagerDialog*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no session manager dialog";
                return;
            }
            ++managerDialogsSeen;
            user(*d);
            if (d->isVisible())
                d->reject();
        });
    }

    static QPushButton* button(ui::FileManagerDialog& d, const char* name)
    {
        return d.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static void pick(ui::FileManagerDialog& d, const QString& name)
    {
        auto* files = d.findChild<QListWidget*>(QStringLiteral("filFM"));
        const auto items = files->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        files->setCurrentItem(items.constFirst());
    }

    // The table the generator makes from the controls now shown.
    SoundSamples expectedTable() const
    {
        GeneratorControls c = dialog->controls();
        return ComputeSoundTable(c).table.samples;
    }
};

} // namespace corvane::test
