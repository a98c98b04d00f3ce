// Saves a picture of the window with a 30-segment session when
// CORVANE_SCREENSHOT names a file (run under xvfb-run to look at the real look).

#include "editorfixture.h"

using namespace corvane;
using namespace corvane::test;

TEST_F(EditorWindowTest, Screenshot)
{
    const QString target = qEnvironmentVariable("CORVANE_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "set CORVANE_SCREENSHOT to a PNG path";
    std::vector<SegmentRecord> records = regularSegments(30);
    for (int i = 0; i < 30; ++i) {
        records[i].Ch1FreqStart = static_cast<float>((140 - i * 4) / 10.0);
        records[i].Ch1FreqFinish = static_cast<float>((136 - i * 4) / 10.0);
        records[i].PitchStart = static_cast<std::int16_t>(150 + i * 10);
        records[i].setSegTimeText(QStringLiteral(" 1:%1.0").arg(i % 60, 2, 10, QLatin1Char('0')));
    }
    records[5] = specialSegment(SegmentKind::Biofeedback1, 6);
    records[6] = specialSegment(SegmentKind::Biofeedback2, 7);
    records[12] = specialSegment(SegmentKind::Supplemental, 13);
    open(records);
    clickCell(3, 1);
    dragOverGrid(9, 2, 2);
    clickCell(10, 1);
    typeOnValueSlider(QStringLiteral("12"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->grab().save(target));

    // The same window in set-all mode on the time column, and with a short session.
    QTest::mouseClick(grid()->setAllLabel(11), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->grab().save(QString(target).replace(QStringLiteral(".png"), QStringLiteral("-setall.png"))));
    window->closeSession();
    path = tw.path(QStringLiteral("short.KR2"));
    open(regularSegments(4));
    clickCell(2, 11);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->grab().save(QString(target).replace(QStringLiteral(".png"), QStringLiteral("-short.png"))));
}
