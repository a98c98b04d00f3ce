#pragma once
// A main window with the grid and segment editor installed, on a session file
// written by the test.

#include "app/lifecycle.h"
#include "support/fakedeviceport.h"
#include "support/sliderhandle.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/bufferpanel.h"
#include "ui/editor/editorcontroller.h"
#include "editor/sessiongridmodel.h"
#include "ui/editor/gridpanel.h"
#include "ui/editor/hiddentoolsui.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace corvane::test {

class EditorWindowTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    FakeDevicePort livePort;
    std::unique_ptr<ui::MainWindow> window;
    ui::EditorController* editor = nullptr;
    QString path = tw.path(QStringLiteral("session.KR2"));

    void SetUp() override
    {
        writeFileBytes(tw->folder.settingsFile(), firstRunSettings(0, {}));
        startUp(*tw, QSize(20000, 15000), {});
        window = std::make_unique<ui::MainWindow>(*tw);
        editor = ui::installEditorUi(*window);
        window->show();
    }

    void open(const std::vector<SegmentRecord>& records)
    {
        writeSession(path, records);
        window->openSessionFile(path);
        QCoreApplication::processEvents();
    }
    // The window made tall enough for the grid to show `rows` rows (the test
    // screen is small, so the window opens with few).
    void showRows(int rows)
    {
        ui::GridView* view = grid()->grid();
        window->resize(window->width(), window->height() + (rows - view->wholeRowsShown()) * view->rowHeight());
        QCoreApplication::processEvents();
    }
    SegmentRecord stored(int n) { return readSession(path).at(n - 1); }

    // Real-time viewing on a fake port; the frames stay in the transmit queue
    // (no tick runs), where the tests read them.
    void viewLive()
    {
        tw->deviceLink.attachPort(livePort);
        ASSERT_TRUE(tw->realtime.switchOn());
        tw->link.queueCount = 0; // the marker of the open
    }
    // The rows of the live-segment frames queued so far, told apart by the
    // channel 1 frequency code of the editor segment (start and finish differ).
    QList<LiveRow> queuedLiveRows()
    {
        QList<LiveRow> rows;
        const DeviceBytes work = tw->editor.work.deviceBytes();
        for (int i = 0; i < tw->link.queueCount; ++i) {
            const TransmitFrame& frame = tw->link.transmitQueue[static_cast<std::size_t>(i)];
            if (frame[3] != DeviceCommand::LiveSegment)
                continue;
            EXPECT_NE(work[1], work[2]) << "the test segment needs different start and finish";
            rows << (frame[5] == work[1] ? LiveRow::Start : LiveRow::Finish);
        }
        return rows;
    }
    // Segments whose LFO #1 runs from 8 to 20 Hz.
    static std::vector<SegmentRecord> ramps(int count)
    {
        std::vector<SegmentRecord> records = regularSegments(count);
        for (SegmentRecord& r : records)
            r.Ch1FreqFinish = 20.0f;
        return records;
    }

    ui::GridPanel* grid() { return editor->gridPanel(); }
    ui::BufferPanel* buffer() { return editor->bufferPanel(); }
    QSlider* segmentSlider() { return grid()->segmentSlider(); }
    QSlider* valueSlider() { return editor->valueSlider(); }
    // Grid row `row` (1 = the top row shown), parameter column `column`.
    QString cellText(int row, int column) { return grid()->cellText(row, column); }
    QPoint cellCenter(int row, int column) { return grid()->cellRect(row, column).center(); }
    QWidget* gridViewport() { return grid()->grid()->viewport(); }
    bool cellEnabled(int row, int column)
    {
        const QModelIndex index = grid()->model()->index(grid()->topSegment() + row - 2, gridColumnOfParam(column));
        return index.flags() & Qt::ItemIsEnabled;
    }
    // Press on a cell, move `rowsDown` rows down (up when negative), release.
    void dragOverGrid(int fromRow, int column, int rowsDown, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint from = cellCenter(fromRow, column);
        const QPoint to = from + QPoint(0, rowsDown * grid()->grid()->rowHeight());
        QTest::mousePress(gridViewport(), button, Qt::NoModifier, from);
        QTest::mouseMove(gridViewport(), to);
        QTest::mouseRelease(gridViewport(), button, Qt::NoModifier, to);
    }
    QString fieldText(int param) { return buffer()->field(param)->text(); }

    // A press and release on grid cell (row, column), as the user clicks it.
    void clickCell(int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(gridViewport(), button, Qt::NoModifier, cellCenter(row, column));
    }
    void clickField(int param)
    {
        QTest::mouseClick(buffer()->field(param), Qt::LeftButton);
    }
    void typeOnValueSlider(const QString& keys)
    {
        for (const QChar c : keys)
            QTest::keyClick(valueSlider(), c.toLatin1());
    }
};

} // namespace corvane::test
