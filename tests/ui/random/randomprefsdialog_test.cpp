/*
 * Tests the random preferences dialog directly, shown without a modal loop over a preference file
 * in a temporary folder, with a scripted prompt standing in for message boxes. Each dialog is
 * built over the fixture's prefs record and path. OK writes the edits both into that record and to
 * the file, while cancel or Escape leave both untouched. The tests cover the opening state,
 * enabling and disabling parameters, the slider panel a label click opens and the ordering it
 * keeps, what hides that panel, and a write that fails. openDialog can be called again within a
 * test to rebuild the dialog over the same record.
 */
#include "ui/random/randomprefsdialog.h"

#include "support/scriptedprompt.h"
#include "support/testworkspace.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace corvane;
using namespace corvane::test;

namespace {

// Reads a 4-byte float at a byte offset of the raw record; memcpy avoids an unaligned or
// type-punned read.
float storedFloat(const QByteArray& record, int offset)
{
    float value = 0;
    std::memcpy(&value, record.constData() + offset, 4); // the test machine is little-endian
    return value;
}

// The dialog over a preference file in a temporary folder, shown without a
// modal loop so the test can click through it.
class PrefsDialogTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("RndmPref.da2"));
    // Every dialog in the fixture edits this one record, so what OK stored is what a reopened
    // dialog shows.
    RandomPrefs prefs = LoadRandomPrefs(path);
    ScriptedPrompt prompt;
    std::unique_ptr<ui::RandomPrefsDialog> dialog;

    void SetUp() override { openDialog(); }
    void openDialog()
    {
        // Assigning the new dialog destroys the earlier one, if any.
        dialog = std::make_unique<ui::RandomPrefsDialog>(prefs, path, prompt);
        dialog->show();
        // Waiting for exposure lays out the widgets with real sizes before tests click at computed
        // points.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    QString label(int i) { return dialog->valueLabel(i)->text(); }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // On the box itself: a stretched check box does not take clicks beyond its text.
    void check(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2)); }
    void clickButton(const char* name) { click(dialog->findChild<QPushButton*>(QString::fromLatin1(name))); }
};

TEST_F(PrefsDialogTest, OpensWithTheRecordsLimitsEnableBoxesAndOptions)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Set Random Preferences"));
    // The labels come in pairs, a maximum then a minimum for each parameter; the last pair is a
    // time in minutes, seconds and tenths.
    const QStringList expected = {"20", "4", "15", "0", "20", "4", "15", "0", "350", "150", "1:00.0", "0:10.0"};
    for (int i = 0; i < kRandomLabelCount; ++i) {
        EXPECT_EQ(label(i), expected[i]) << i;
        EXPECT_TRUE(dialog->valueLabel(i)->isEnabled()) << i;
    }
    for (int k = 0; k < kRandomEnableCount; ++k)
        EXPECT_TRUE(dialog->enableBox(k)->isChecked()) << k;
    EXPECT_EQ(dialog->optionsPanel()->title(), QStringLiteral("Check options to be randomized"));
    EXPECT_EQ(dialog->optionBox(5)->text(), QStringLiteral("Allow transistional jumps"));
    for (int k = 0; k < kRandomOptionCount; ++k)
        EXPECT_EQ(dialog->optionBox(k)->isChecked(), k == corvane::RndOptAllowJumps) << k;
    EXPECT_FALSE(dialog->sliderPanel()->isVisible());
}

TEST_F(PrefsDialogTest, ClearingEnableDisablesTheLabelsAndOkayStoresThemNegated)
{
    // Enable box k governs labels 2k and 2k+1, so box 1 greys labels 2 and 3 and box 5 greys label
    // 10.
    check(dialog->enableBox(1)); // channel 1 brightness, 15 and 0
    EXPECT_FALSE(dialog->valueLabel(2)->isEnabled());
    EXPECT_FALSE(dialog->valueLabel(3)->isEnabled());
    check(dialog->enableBox(5)); // segment time
    check(dialog->optionBox(corvane::RndOptSoundMod));
    clickButton("cmdRndm_0");

    EXPECT_FALSE(dialog->isVisible());
    const QByteArray record = readFileBytes(path);
    ASSERT_EQ(record.size(), kRandomPrefsSize);
    // A disabled parameter is stored negated: the maximum 15 of the third float, at offset 8,
    // becomes -15, and its minimum of 0 at offset 12 is stored as -10000. The first float, an
    // enabled parameter, stays 20.
    EXPECT_EQ(storedFloat(record, 8), -15.0f);
    EXPECT_EQ(storedFloat(record, 12), -10000.0f);
    EXPECT_EQ(storedFloat(record, 0), 20.0f);
    EXPECT_EQ(record.mid(58, 7), QByteArray("1234567"));
    EXPECT_EQ(static_cast<unsigned char>(record[65]), 0x30);
    EXPECT_FALSE(prefs.takesPart(1));

    // Reopened: the values are shown as before, disabled.
    openDialog();
    EXPECT_EQ(label(2), QStringLiteral("15"));
    EXPECT_EQ(label(3), QStringLiteral("0"));
    EXPECT_FALSE(dialog->valueLabel(2)->isEnabled());
    EXPECT_FALSE(dialog->enableBox(1)->isChecked());
    EXPECT_FALSE(dialog->valueLabel(10)->isEnabled());
}

TEST_F(PrefsDialogTest, ClickingALabelShowsTheSlidersSetUpForItsParameter)
{
    struct Case {
        int label;
        int minimum;
        int maximum;
        int tick;
        int maxValue;
        int minValue;
    };
    // Slider units depend on the parameter: label 0 shows 20 and its top slider sits at 200
    // tenths, while label 3 and label 8 use whole units; label 11's minimum 0:10.0 sits at 100.
    const Case cases[] = {
        {0, 5, 500, 50, 200, 40}, {3, 0, 15, 1, 15, 0}, {8, 40, 600, 50, 350, 150}, {11, 5, 1200, 100, 600, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        click(dialog->valueLabel(c.label));
        ASSERT_TRUE(dialog->sliderPanel()->isVisible());
        // The panel edits one parameter at a time: label i picks parameter i / 2, so label 11
        // picks parameter 5, and labels 0 and 1 share the same sliders.
        EXPECT_EQ(dialog->sliderParam(), c.label / 2);
        for (QSlider* slider : {dialog->slider(0), dialog->slider(1)}) {
            EXPECT_EQ(slider->minimum(), c.minimum);
            EXPECT_EQ(slider->maximum(), c.maximum);
            EXPECT_EQ(slider->tickInterval(), c.tick);
        }
        EXPECT_EQ(dialog->slider(0)->value(), c.maxValue);
        EXPECT_EQ(dialog->slider(1)->value(), c.minValue);
    }
}

TEST_F(PrefsDialogTest, MovingASliderRewritesItsLabelAndKeepsTheTwoInOrder)
{
    click(dialog->valueLabel(0)); // channel 1 frequency: 20 and 4
    // One step right moves the upper slider from 200 to 201 tenths, shown as 20.1.
    QTest::keyClick(dialog->slider(0), Qt::Key_Right);
    EXPECT_EQ(label(0), QStringLiteral("20.1"));
    QTest::keyClick(dialog->slider(0), Qt::Key_Home); // maximum to 0.5, below the minimum
    EXPECT_EQ(label(0), QStringLiteral("0.5"));
    // The minimum follows the maximum down, so the two never cross.
    EXPECT_EQ(label(1), QStringLiteral("0.5"));
    QTest::keyClick(dialog->slider(1), Qt::Key_End); // minimum to 50, above the maximum
    EXPECT_EQ(label(1), QStringLiteral("50"));
    EXPECT_EQ(label(0), QStringLiteral("50"));

    click(dialog->valueLabel(11)); // segment time, in tenths; tenths digit 0 or 5
    QTest::keyClick(dialog->slider(1), Qt::Key_Right);
    QTest::keyClick(dialog->slider(1), Qt::Key_Right);
    // Two steps take the minimum from 100 to 102 tenths, still shown as 0:10.0; three more reach
    // 105, shown as 0:10.5.
    EXPECT_EQ(label(11), QStringLiteral("0:10.0"));
    QTest::keyClick(dialog->slider(1), Qt::Key_Right);
    QTest::keyClick(dialog->slider(1), Qt::Key_Right);
    QTest::keyClick(dialog->slider(1), Qt::Key_Right);
    EXPECT_EQ(label(11), QStringLiteral("0:10.5"));

    clickButton("cmdRndm_0");
    // Both limits of parameter 0 end at 50, because the last move pushed the minimum up past the
    // maximum.
    EXPECT_EQ(prefs.RndLimits[0], 50.0f);
    EXPECT_EQ(prefs.RndLimits[1], 50.0f);
    EXPECT_EQ(prefs.timeMinText(), QStringLiteral("0:10.5"));
}

TEST_F(PrefsDialogTest, ClicksOnTheBackgroundTheOptionsPanelOrAnOptionBoxHideTheSliders)
{
    // Each call first reopens the panel from label 8, so the three targets are tested
    // independently.
    const auto hiddenBy = [this](QWidget* target, QPoint at) {
        click(dialog->valueLabel(8));
        EXPECT_TRUE(dialog->sliderPanel()->isVisible());
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        return !dialog->sliderPanel()->isVisible();
    };
    // A click near the dialog's top-left corner lands on bare background.
    EXPECT_TRUE(hiddenBy(dialog.get(), QPoint(2, 2)));
    EXPECT_TRUE(hiddenBy(dialog->optionsPanel(), QPoint(3, dialog->optionsPanel()->height() - 3)));
    EXPECT_TRUE(hiddenBy(dialog->optionBox(0), QPoint(6, dialog->optionBox(0)->height() / 2)));
    EXPECT_TRUE(dialog->optionBox(0)->isChecked()); // the click still checks the box
}

TEST_F(PrefsDialogTest, CancelAndEscapeLeaveTheRecordAndTheFileAsTheyWere)
{
    const QByteArray before = readFileBytes(path);
    const RandomPrefs inMemory = prefs;
    // The same edits are abandoned once through the cancel button and once through Escape; both
    // times, the file bytes and the in-memory record must match the copies taken before the loop.
    for (bool escape : {false, true}) {
        openDialog();
        check(dialog->enableBox(0));
        check(dialog->optionBox(0));
        if (escape)
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            clickButton("cmdRndm_1");
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(readFileBytes(path), before);
        EXPECT_EQ(prefs, inMemory);
    }
}

TEST_F(PrefsDialogTest, AFileThatCannotBeWrittenKeepsTheDialogOpenAndTellsWhy)
{
    // The subfolder does not exist, so the write fails; the path is changed before openDialog, so
    // the new dialog targets it.
    path = dir.filePath(QStringLiteral("gone/RndmPref.da2"));
    openDialog();
    const RandomPrefs inMemory = prefs;
    check(dialog->enableBox(4));
    clickButton("cmdRndm_0");
    // The failure is reported exactly once, the dialog stays open, and prefs keep their earlier
    // values.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.last().title, QStringLiteral("File write ERROR!"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(prefs, inMemory);
}

} // namespace
