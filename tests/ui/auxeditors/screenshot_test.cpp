// Saves pictures of both auxiliary editors in the window when
// CORVANE_SCREENSHOT names a file (run under xvfb-run to look at the real look).

#include "ui/editor/auxeditorsui.h"
#include "../editor/editorfixture.h"

using namespace corvane;
using namespace corvane::test;

// Installs the auxiliary editors on the fixture's window and opens twelve regular segments. It
// then reaches three views by menu actions and label clicks, grabbing the whole window after each.
// The grabs are saved to the target path, then to the same path with ".png" replaced by
// "-bits.png" and by "-spcl.png".
TEST_F(EditorWindowTest, AuxEditorsScreenshot)
{
    const QString target = qEnvironmentVariable("CORVANE_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "set CORVANE_SCREENSHOT to a PNG path";
    ui::installAuxEditorsUi(*window, *editor);
    open(regularSegments(12));
    window->action(QStringLiteral("mnuEditBFseg"))->trigger();
    QWidget* field = window->findChild<QWidget*>(QStringLiteral("LblKvParm_4"));
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
    // The click's repaint must be handled before grab, or the picture shows the window as it was
    // before the click.
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->grab().save(target));
    QWidget* more = window->findChild<QWidget*>(QStringLiteral("lblBFsetBits"));
    QTest::mouseClick(more, Qt::LeftButton, Qt::NoModifier, more->rect().center());
    QCoreApplication::processEvents();
    // QString::replace changes nothing when the target lacks ".png", so this grab then overwrites
    // the first file.
    ASSERT_TRUE(window->grab().save(QString(target).replace(QStringLiteral(".png"), QStringLiteral("-bits.png"))));

    window->action(QStringLiteral("mnuSendSupCmnds"))->trigger();
    QWidget* label = window->findChild<QWidget*>(QStringLiteral("lblSpclValu_0"));
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->grab().save(QString(target).replace(QStringLiteral(".png"), QStringLiteral("-spcl.png"))));
}
