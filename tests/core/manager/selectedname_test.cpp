#include "manager/managermessages.h"
#include "manager/managerstate.h"
#include "manager/selectedname.h"
#include "support/scriptedprompt.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(SelectedPathRule, OneTrailingSeparatorOfTheFolderIsDropped)
{
    EXPECT_EQ(buildSelectedPath(QStringLiteral("/s/a"), QStringLiteral("x.KR2")), QStringLiteral("/s/a/x.KR2"));
    EXPECT_EQ(buildSelectedPath(QStringLiteral("/s/a/"), QStringLiteral("x.KR2")), QStringLiteral("/s/a/x.KR2"));
    EXPECT_EQ(buildSelectedPath(QStringLiteral("/"), QStringLiteral("x.KR2")), QStringLiteral("/x.KR2"));
}

TEST(NormalizeSelectedName, ForcesTheExpectedExtensionAndRefusesTheScratchName)
{
    const QString save = ActionCaption::SaveAs;
    const QString rename = ActionCaption::RenameFile;
    const QString open = ActionCaption::Open;
    const struct {
        const char* path;
        const char* extension;
        QString caption;
        const char* expected; // SelectedPath after the call
        const char* folder;
        bool refused;
    } cases[] = {
        {"/s/abc.txt", ".KR2", save, "/s/abc.txt.KR2", "/s/", false}, // not one of ours: part of the name
        {"/s/abc", ".KR2", save, "/s/abc.KR2", "/s/", false},
        {"/s/a.b.c", ".KA2", open, "/s/a.b.c.KA2", "/s/", false},
        {"/s/calm.v2.KR2", ".KR2", open, "/s/calm.v2.KR2", "/s/", false},
        {"/s/calm.v2.Kr2", ".Kr2", open, "/s/calm.v2.Kr2", "/s/", false},
        {"/s/calm.v2.kr2", ".KR2", save, "/s/calm.v2.KR2", "/s/", false},
        {"/s/2024.05 calm", ".KR2", save, "/s/2024.05 calm.KR2", "/s/", false},
        {"/s/trip.v2.kal", ".KA2", save, "/s/trip.v2.KA2", "/s/", false},
        {"/s/calm.", ".KR2", save, "/s/calm.KR2", "/s/", false},
        {"/my.folder/calm", ".KR2", open, "/my.folder/calm.KR2", "/my.folder/", false},
        {"/s/.hidden", ".KR2", save, "/s/.hidden", "/s/", false}, // taken as it stands
        {"/s/", ".KR2", save, "", "/s/", false},                  // no name
        {"/s/new", ".KR2", save, "", "/s/", true},
        {"/s/NEW.Kro", ".KR2", save, "", "/s/", true},
        {"/s/new.v2", ".KR2", save, "/s/new.v2.KR2", "/s/", false},
        {"/s/new.kr2", ".KR2", rename, "", "/s/", true},
        {"/s/new", ".KR2", open, "/s/new.KR2", "/s/", false},     // opening it is fine
        {"/s/new", ".kts", save, "/s/new.kts", "/s/", false},
    };
    for (const auto& c : cases) {
        test::ScriptedPrompt prompt;
        const NormalizedName result = NormalizeSelectedName(QString::fromLatin1(c.path), QString::fromLatin1(c.extension),
                                                            c.caption, prompt);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(result.selectedPath, QString::fromLatin1(c.expected));
        EXPECT_EQ(result.folder, QString::fromLatin1(c.folder));
        EXPECT_EQ(result.refused, c.refused);
        EXPECT_EQ(prompt.messages.size(), c.refused ? 1u : 0u);
    }
}

TEST(NormalizeSelectedName, RefusalTextsAreWordForWord)
{
    test::ScriptedPrompt prompt;
    NormalizeSelectedName(QStringLiteral("/s/new"), QStringLiteral(".KR2"), ActionCaption::SaveAs, prompt);
    NormalizeSelectedName(QStringLiteral("/s/New.KR2"), QStringLiteral(".KR2"), ActionCaption::RenameFile, prompt);
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Cannot Save As 'New.KR2'\rUse another name"));
    EXPECT_EQ(prompt.messages[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompt.messages[1].text, QStringLiteral("Cannot use 'New.KR2' as the source or\rdestination when renaming a session\r"
                                                      "Select another session name."));
}

TEST(NormalizeSelectedName, APathWithoutDriveOrRootIsRefused)
{
    test::ScriptedPrompt prompt;
    const QString path = QStringLiteral("sessions/abc"); // neither a drive letter nor a root
    const NormalizedName result = NormalizeSelectedName(path, QStringLiteral(".KR2"), ActionCaption::SaveAs, prompt);
    EXPECT_TRUE(result.refused);
    EXPECT_TRUE(result.selectedPath.isEmpty());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.last().text, QStringLiteral("Should have found a ':' at pos. # 3"));
}

TEST(AlbumLines, SplitAtTheLastSeparatorOfEitherKind)
{
    EXPECT_EQ(splitAtLastSeparator(QStringLiteral("C:\\S\\a.KR2")).folder, QStringLiteral("C:\\S\\"));
    EXPECT_EQ(splitAtLastSeparator(QStringLiteral("/s/a.KR2")).name, QStringLiteral("a.KR2"));
    EXPECT_EQ(splitAtLastSeparator(QStringLiteral("a.KR2")).folder, QString());
    EXPECT_EQ(extensionOf(QStringLiteral("tone.snd")), QStringLiteral(".snd"));
    EXPECT_EQ(extensionOf(QStringLiteral("code.sx")), QStringLiteral(".sx"));
    EXPECT_EQ(extensionOf(QStringLiteral("calm.v2.KR2")), QStringLiteral(".KR2"));
    EXPECT_EQ(extensionOf(QStringLiteral("2024.05 calm")), QString());
}
