// Saves pictures of the wave table generator when CORVANE_SCREENSHOT names a
// PNG file (run under xvfb-run to see the real look): the graph, and the table text.
#include "wavegenfixture.h"

using namespace corvane;
using namespace corvane::test;

TEST_F(WaveGenTest, Screenshot)
{
    const QString target = qEnvironmentVariable("CORVANE_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "set CORVANE_SCREENSHOT to a PNG path";
    hiddenTools = true;
    openGenerator();
    dialog->resize(1000, 640);
    keyOnSlider(slider("sldAmp", 1), Qt::Key_Home);
    keyOnSlider(slider("sldAmp", 2), Qt::Key_Home);
    QTest::mouseClick(picture("Image1", 3), Qt::LeftButton);
    QTest::mouseClick(picture("Image2", 1), Qt::LeftButton);
    keyOnSlider(slider("sldPhase", 3), Qt::Key_PageUp);
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog->grab().save(target));

    QTest::mouseClick(command(4), Qt::LeftButton);
    QTest::mouseClick(command(5), Qt::LeftButton);
    QTest::mouseClick(picture("Image1", 0), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog->grab().save(QString(target).replace(QStringLiteral(".png"), QStringLiteral("-text.png"))));
}
