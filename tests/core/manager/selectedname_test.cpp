/*
 * Checks the rules that turn a name picked or typed in the session manager into a full path.
 * buildSelectedPath joins folder and name. NormalizeSelectedName forces the expected extension and
 * refuses the scratch name 'new', reporting through a ScriptedPrompt that records each message.
 * resolveTypedName turns typed text into a path or a named problem, which typedNameMessage puts
 * into words. The TypedNames fixture builds a real folder tree in a temporary directory so folder
 * checks hit the file system, and one test passes accepted typed names through
 * NormalizeSelectedName as a Save As would.
 */
#include "manager/managermessages.h"
#include "manager/managerstate.h"
#include "manager/selectedname.h"
#include "manager/startfolder.h"
#include "support/scriptedprompt.h"
#include "support/testworkspace.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;

// Both spellings of the folder give the same path, and the root '/' keeps its single separator, so
// the join yields '/x.KR2' rather than '//x.KR2'.
TEST(SelectedPathRule, OneTrailingSeparatorOfTheFolderIsDropped)
{
    EXPECT_EQ(buildSelectedPath(QStringLiteral("/s/a"), QStringLiteral("x.KR2")), QStringLiteral("/s/a/x.KR2"));
    EXPECT_EQ(buildSelectedPath(QStringLiteral("/s/a/"), QStringLiteral("x.KR2")), QStringLiteral("/s/a/x.KR2"));
    EXPECT_EQ(buildSelectedPath(QStringLiteral("/"), QStringLiteral("x.KR2")), QStringLiteral("/x.KR2"));
}

// A recognised extension in any letter case ('.kr2', '.kal') is swapped for the expected one,
// while a foreign suffix such as '.txt' or '.v2' stays part of the name. A lone trailing dot is
// dropped and a dot-file is left as it is. 'new' is refused in any case, even with a recognised
// extension, for Save As and Rename. It is accepted when opening, when another suffix follows it,
// or when the expected extension is '.kts'.
TEST(NormalizeSelectedName, ForcesTheExpectedExtensionAndRefusesTheScratchName)
{
    const QString save = ActionCaption::SaveAs;
    const QString rename = ActionCaption::RenameFile;
    const QString open = ActionCaption::Open;
    // folder runs up to and including the last separator and is filled even when no name follows,
    // as the '/s/' row shows: it gets an empty SelectedPath and no refusal.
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
        // A fresh prompt per row, so the message count checked below belongs to that row alone.
        test::ScriptedPrompt prompt;
        const NormalizedName result = NormalizeSelectedName(QString::fromLatin1(c.path), QString::fromLatin1(c.extension),
                                                            c.caption, prompt);
        // Tags each failing expectation below with the row's path, since the rows are otherwise
        // indistinguishable in the output.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(result.selectedPath, QString::fromLatin1(c.expected));
        EXPECT_EQ(result.folder, QString::fromLatin1(c.folder));
        EXPECT_EQ(result.refused, c.refused);
        // A refusal shows exactly one message; an accepted name shows none.
        EXPECT_EQ(prompt.messages.size(), c.refused ? 1u : 0u);
    }
}

TEST(NormalizeSelectedName, RefusalTextsAreWordForWord)
{
    // Both calls share one prompt, so the messages arrive in call order. The quoted name is
    // 'New.KR2' for the lower-case input too, and lines are split by a bare carriage return.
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
    // A relative path is refused with one message and an empty path rather than being joined to
    // any folder.
    const QString path = QStringLiteral("sessions/abc"); // neither a drive letter nor a root
    const NormalizedName result = NormalizeSelectedName(path, QStringLiteral(".KR2"), ActionCaption::SaveAs, prompt);
    EXPECT_TRUE(result.refused);
    EXPECT_TRUE(result.selectedPath.isEmpty());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.last().text, QStringLiteral("Should have found a ':' at pos. # 3"));
}

// Either slash kind counts as a separator, the folder keeps its trailing separator, and a bare
// name has an empty folder. '2024.05 calm' yields no extension, which agrees with the Save As row
// above that appends '.KR2' to that name.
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

namespace {

// A folder shown in the dialog ("shown") beside another ("other"), with a
// folder "sub" and a file "calm.KR2" inside the one shown.
class TypedNames : public ::testing::Test {
protected:
    // Each test gets its own temporary tree, so the folders and the file exist before any case
    // runs and disappear with dir.
    TypedNames()
    {
        QDir().mkpath(shown() + QStringLiteral("/sub"));
        QDir().mkpath(other());
        // Only the file's existence matters: it gives the typed names a file to collide with, both
        // as a target and as a would-be folder.
        test::writeFileBytes(shown() + QStringLiteral("/calm.KR2"), QByteArray(45, '\0'));
    }
    // cleanPath gives the form the expected paths are written in, so text built by '@'
    // substitution compares equal to resolved paths.
    QString root() const { return QDir::cleanPath(dir.path()); }
    QString shown() const { return root() + QStringLiteral("/shown"); }
    QString other() const { return root() + QStringLiteral("/other"); }

    QTemporaryDir dir;
};

} // namespace

// Accepted text is trimmed, either separator works, '..' and repeated separators are folded, and a
// relative name is resolved from the shown folder. An existing file is accepted because
// overwriting is the action's own question. On refusal, culprit holds one of these: the typed text
// for blank or separator-ending input, the dotted last part, the first missing folder as a full
// path (a file in that place counts as missing), or the folder that was named.
TEST_F(TypedNames, ANameOrAPathNamesAFileInAFolderThatExists)
{
    // "@" stands for the temporary root folder.
    const struct {
        const char* typed;
        TypedNameProblem problem;
        const char* expected; // accepted: the path as saved (".KR2" forced); refused: what is blamed
    } cases[] = {
        {"evening", TypedNameProblem::None, "@/shown/evening.KR2"},
        {"  evening.kr2 ", TypedNameProblem::None, "@/shown/evening.KR2"},
        {"sub/evening.txt", TypedNameProblem::None, "@/shown/sub/evening.txt.KR2"},
        {"sub\\evening", TypedNameProblem::None, "@/shown/sub/evening.KR2"},
        {"../other/evening", TypedNameProblem::None, "@/other/evening.KR2"},
        {"sub/../evening", TypedNameProblem::None, "@/shown/evening.KR2"},
        {"@/other/evening", TypedNameProblem::None, "@/other/evening.KR2"},
        {"@//other///evening", TypedNameProblem::None, "@/other/evening.KR2"},
        {"calm.KR2", TypedNameProblem::None, "@/shown/calm.KR2"}, // an existing file: the action asks
        {".quiet", TypedNameProblem::None, "@/shown/.quiet"},     // taken as it stands
        {"", TypedNameProblem::Empty, ""},
        {"   ", TypedNameProblem::Empty, ""},
        {".", TypedNameProblem::OnlyDots, "."},
        {"..", TypedNameProblem::OnlyDots, ".."},
        {"sub/...", TypedNameProblem::OnlyDots, "..."},
        {"sub/..", TypedNameProblem::OnlyDots, ".."},
        {"sub/", TypedNameProblem::EndsInFolder, "sub/"},
        {"sub\\", TypedNameProblem::EndsInFolder, "sub\\"},
        {"/", TypedNameProblem::EndsInFolder, "/"},
        {"@/other/", TypedNameProblem::EndsInFolder, "@/other/"},
        {"nowhere/evening", TypedNameProblem::NoSuchFolder, "@/shown/nowhere"},
        {"@/gone/evening", TypedNameProblem::NoSuchFolder, "@/gone"},
        {"calm.KR2/evening", TypedNameProblem::NoSuchFolder, "@/shown/calm.KR2"}, // a file, no folder
        {"sub", TypedNameProblem::NamesAFolder, "@/shown/sub"},
        {"../other", TypedNameProblem::NamesAFolder, "@/other"},
    };
    for (const auto& c : cases) {
        // '@' is replaced in both the typed and the expected text, so one table works whatever
        // temporary root the run gets.
        const QString typed = QString::fromLatin1(c.typed).replace(u'@', root());
        const QString expected = QString::fromLatin1(c.expected).replace(u'@', root());
        SCOPED_TRACE(typed.toStdString());
        const TypedName name = resolveTypedName(shown(), typed);
        EXPECT_EQ(name.problem, c.problem);
        // A problem leaves path empty; only accepted names go on to the save step.
        if (c.problem != TypedNameProblem::None) {
            EXPECT_TRUE(name.path.isEmpty());
            EXPECT_EQ(name.culprit, expected);
            continue;
        }
        test::ScriptedPrompt prompt;
        // The accepted path goes through the Save As rule as a dialog would send it: '.KR2' is
        // forced, and no name in the table trips a refusal.
        const NormalizedName saved = NormalizeSelectedName(name.path, QStringLiteral(".KR2"), ActionCaption::SaveAs, prompt);
        EXPECT_EQ(saved.selectedPath, expected);
        EXPECT_TRUE(prompt.messages.empty());
    }
}

TEST_F(TypedNames, ARefusalSaysWhatIsWrongAndThatNothingWasWritten)
{
    const auto text = [this](const char* typed) {
        return typedNameMessage(resolveTypedName(shown(), QString::fromLatin1(typed))).text;
    };
    EXPECT_EQ(text(" "), QStringLiteral("No file name was typed.\rType a name, or a path to a file."));
    EXPECT_EQ(text(".."), QStringLiteral("'..' is not a file name.\rType a name, or a path to a file."));
    EXPECT_EQ(text("sub/"), QStringLiteral("'sub/' ends in a folder separator and names no file.\rType the file name after it."));
    // Folder paths in the text go through toNativeSeparators, while typed text such as 'sub/' is
    // quoted exactly as typed.
    EXPECT_EQ(text("nowhere/evening"),
              QStringLiteral("There is no folder\r%1\rNothing was written.").arg(QDir::toNativeSeparators(shown() + "/nowhere")));
    EXPECT_EQ(text("sub"), QStringLiteral("%1\ris a folder, not a file.\rOpen it in the folder list, or type a file name.")
                               .arg(QDir::toNativeSeparators(shown() + "/sub")));
    const PromptMessage message = typedNameMessage(resolveTypedName(shown(), QStringLiteral("sub")));
    EXPECT_EQ(message.icon, PromptIcon::Exclamation);
    EXPECT_EQ(message.buttons, PromptButtons::Ok);
}

using StartFolder = TypedNames;

// The open session's folder wins when it still exists, then the last session's folder, then
// programFolder. Only the folder has to exist, not the file itself.
TEST_F(StartFolder, TheFolderOfTheOpenSessionElseOfTheLastElseTheFallback)
{
    // Its folder is never created, so it stands for a session whose folder has been removed.
    const QString gone = root() + QStringLiteral("/gone/a.KR2");
    const QString programFolder = root();
    const struct {
        QString open;
        QString last;
        QString expected;
    } cases[] = {
        {shown() + "/calm.KR2", other() + "/b.KR2", shown()},
        {{}, other() + "/b.KR2", other()},          // no session open
        {{}, other() + "/deleted.KR2", other()},    // only the folder must still be there
        {gone, other() + "/b.KR2", other()},        // the open session's folder went away
        {{}, gone, programFolder},
        {{}, {}, programFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.open + " | " + c.last).toStdString());
        EXPECT_EQ(startFolder(c.open, c.last, programFolder), c.expected);
    }
}
