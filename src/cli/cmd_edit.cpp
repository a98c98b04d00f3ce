// corvane edit FILE delete S E | insert-row P | paste P --from OTHER S E |
// insert-spcl P [values] | insert-bf P [--set NAME=VALUE]...: the editor's
// structural edits for scripts. The file is opened, edited and
// reopened exactly as the editor does it (normalized before and after), and
// replaced atomically. A refusal prints the editor's title and text, exits 1
// and leaves FILE untouched.

#include "auxcli.h"
#include "clicommand.h"
#include "sessionio.h"

#include "editor/auxsegments.h"
#include "session/atomicfile.h"
#include "session/selection.h"
#include "session/sessionbuilder.h"
#include "session/sessionfile.h"
#include "session/tableedit_rules.h"

#include <optional>

namespace corvane::cli {
namespace {

// Printed after every usage error's detail and appended to the help description.
const char* const kUsage = "usage: corvane edit FILE delete S E\n"
                           "       corvane edit FILE insert-row P\n"
                           "       corvane edit FILE paste P --from OTHER S E\n"
                           "       corvane edit FILE insert-spcl P [--lfo1 HZ] [--lfo2 HZ] [--pitch VALUE] [--volume N]\n"
                           "                                       [--brightness N] [--ratio TEXT] [--include NAMES]\n"
                           "       corvane edit FILE insert-bf P [--set NAME=VALUE]...";

// For example, the detail "not a segment number: x" is printed on its own line above the usage
// text, on stderr, and the function returns 2.
int usageError(const QString& detail = {})
{
    printError({}, (detail.isEmpty() ? QString() : detail + QStringLiteral("\n")) + QString::fromLatin1(kUsage));
    return ExitUsage;
}

std::optional<int> segmentNumber(const QString& text)
{
    // toInt() accepts only a whole integer, so "3.5" or an empty string gives nullopt; "-3" parses
    // and is rejected later as outside the session.
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// A segment number must name a segment of the file; the editor would never
// let the selection reach beyond it, so a script may not either.
std::optional<QString> outsideSession(int n, int count, const QString& file)
{
    // For a file with 5 segments, n = 0 gives "segment 0 is outside FILE, which has segments 1 to
    // 5".
    if (n >= 1 && n <= count)
        return std::nullopt;
    return QStringLiteral("segment %1 is outside %2, which has segments 1 to %3").arg(n).arg(file).arg(count);
}

// Checks the start, then the end, then their order, and returns the first failure; with 5
// segments, start 4 and end 2 gives "the start 4 lies after the end 2".
std::optional<QString> badRange(int start, int end, int count, const QString& file)
{
    if (auto outside = outsideSession(start, count, file))
        return outside;
    if (auto outside = outsideSession(end, count, file))
        return outside;
    if (start > end)
        return QStringLiteral("the start %1 lies after the end %2").arg(start).arg(end);
    return std::nullopt;
}

// Nothing has been stored when this runs, so a refusal leaves the file as it was.
int refused(const PromptMessage& message)
{
    printError(message.title, message.text);
    return ExitFailed;
}

// A session file as the editor holds it once opened.
bool openSession(const QString& path, SegmentTable& table)
{
    if (!loadWellFormedSession(path, table))
        return false;
    normalizeRecords(table);
    return true;
}

// Selection numbers as ClampSelection leaves them for a table of this size.
SessionState selectionOf(const SegmentTable& table, int start, int finish, int editor = 1)
{
    SessionState state;
    state.segmentCount = static_cast<int>(table.size());
    state.selectionStart = start;
    state.selectionFinish = finish;
    state.segmentInEditor = editor;
    // ClampSelection may change the numbers; callers read the clamped fields back rather than
    // their own arguments.
    ClampSelection(state);
    return state;
}

// The reopen after an edit, then the atomic replacement.
int store(const QString& path, SegmentTable table)
{
    // The table arrives by value, so it is normalized as a copy before storeSession replaces the
    // file.
    normalizeRecords(table);
    return storeSession(path, table);
}

// What Cut does to the selection start..finish, without the clipboard.
int deleteRange(const QString& path, SegmentTable table, int start, int finish)
{
    const SessionState selection = selectionOf(table, start, finish);
    int s = selection.selectionStart;
    int e = selection.selectionFinish;
    BlockEnds ends;
    // The block-end check runs first, then the delete check, as in Cut; either refusal returns
    // before anything is written.
    if (const Refusal refusal = MarkBlockEnds(table, s, e, ends))
        return refused(*refusal);
    if (const Refusal refusal = DeleteRangeChecked(table, s, e))
        return refused(*refusal);
    return store(path, DeleteRange(table, s, e));
}

int insertBlock(const QString& path, const SegmentTable& table, const SegmentTable& block, int editorSegment,
                InsertKind kind, const BlockEnds& pastedEnds = {})
{
    int insertAt = editorSegment;
    // CheckRoom receives the current size and the block size first, then CheckInsertion receives
    // the position that InsertBlock will use.
    if (const Refusal refusal = CheckRoom(static_cast<int>(table.size()), static_cast<int>(block.size()), kind))
        return refused(*refusal);
    if (const Refusal refusal = CheckInsertion(table, insertAt, blockEndsOf(kind, pastedEnds)))
        return refused(*refusal);
    return store(path, InsertBlock(table, block, insertAt));
}

// Insert with segment P in the editor.
int insertRow(const QString& path, const SegmentTable& table, int editorSegment)
{
    // Only the clamped segmentInEditor is used from this state.
    const int p = selectionOf(table, 1, 1, editorSegment).segmentInEditor;
    SegmentRecord row;
    if (const Refusal refusal = TransitionSegment(table, p, row))
        return refused(*refusal);
    return insertBlock(path, table, {row}, p, InsertKind::Row);
}

// Copy of start..finish of OTHER, then Paste with segment P in the editor.
int paste(const QString& path, const SegmentTable& table, int editorSegment, const QString& otherPath, int start,
          int finish)
{
    SegmentTable other;
    // The other file is opened and normalized like FILE; if it is malformed, the command exits 1
    // before FILE is read.
    if (!openSession(otherPath, other))
        return ExitFailed;
    // S and E are checked against the segment count of OTHER, not of FILE.
    if (const auto bad = badRange(start, finish, static_cast<int>(other.size()), otherPath))
        return usageError(*bad);
    const SessionState selection = selectionOf(other, start, finish);
    int s = selection.selectionStart;
    int e = selection.selectionFinish;
    BlockEnds ends;
    // The ends that MarkBlockEnds fills for the copied range are passed on, so the insertion check
    // sees the pasted block's ends.
    if (const Refusal refusal = MarkBlockEnds(other, s, e, ends))
        return refused(*refusal);
    const SegmentTable block = CopyRange(other, s, e);
    const int p = selectionOf(table, 1, 1, editorSegment).segmentInEditor;
    return insertBlock(path, table, block, p, InsertKind::PastedBlock, ends);
}

// "Insert into Session Table" of the supplemental command or biofeedback
// editor with segment P in the editor.
int insertSpecial(const QString& path, const SegmentTable& table, int editorSegment, const SegmentTable& records,
                  InsertKind kind)
{
    SegmentTable result;
    // One call both checks the insertion and builds the resulting table; on a refusal nothing is
    // stored.
    if (const Refusal refusal = insertAuxRecords(table, editorSegment, records, kind, result))
        return refused(*refusal);
    return store(path, result);
}

int runEdit(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Structural edits of a session file, as the editor's Cut, Insert and Paste make them.\n\n")
        + QString::fromLatin1(kUsage)
        + QStringLiteral("\n\ndelete S E       delete segments S to E (widened over biofeedback pairs)\n"
                         "insert-row P     insert a transition segment before segment P\n"
                         "paste P          insert segments S to E of OTHER before segment P\n"
                         "insert-spcl P    insert a supplemental command before segment P; values not given\n"
                         "                 take the editor's initial values, the given ones are included\n"
                         "                 unless --include names the included functions\n"
                         "insert-bf P      insert a biofeedback segment before segment P; settings not given\n"
                         "                 take the default biofeedback block"));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Session file (.KR2), rewritten in place."));
    parser.addPositionalArgument(QStringLiteral("OPERATION"), QStringLiteral("delete, insert-row or paste, with its numbers."));
    parser.addOption({QStringLiteral("from"), QStringLiteral("Session file to copy from (paste)."), QStringLiteral("OTHER")});
    addAuxOptions(parser);
    int exitCode = ExitOk;
    // With negative numbers allowed, "-1" reaches the positional list and is reported as outside
    // the session instead of as an unknown option.
    if (!parseOrExit(parser, args, exitCode, true))
        return exitCode;

    const QStringList positional = positionalArguments(parser);
    if (positional.size() < 2)
        return usageError();
    const QString path = positional[0];
    const QString operation = positional[1];
    std::vector<int> numbers;
    // Every argument after the operation must be an integer; this is checked before the
    // operation's shape.
    for (qsizetype i = 2; i < positional.size(); ++i) {
        const auto n = segmentNumber(positional[i]);
        if (!n)
            return usageError(QStringLiteral("not a segment number: %1").arg(positional[i]));
        numbers.push_back(*n);
    }
    const bool fromGiven = parser.isSet(QStringLiteral("from"));
    const bool special = operation == QLatin1String("insert-spcl") || operation == QLatin1String("insert-bf");
    // The value options are refused for delete, insert-row and paste, since those operations take
    // no values.
    if (!special && auxOptionsGiven(parser))
        return usageError(QStringLiteral("the value options belong to insert-spcl and insert-bf"));
    // Delete takes S E, insert-row takes P, and paste takes P S E plus --from; for example "paste
    // 4 2 6 --from B.KR2" copies segments 2 to 6 of B before segment 4. An unknown operation
    // matches none of these and gets the usage text.
    const bool shapeOk = (operation == QLatin1String("delete") && numbers.size() == 2 && !fromGiven)
                         || (operation == QLatin1String("insert-row") && numbers.size() == 1 && !fromGiven)
                         || (operation == QLatin1String("paste") && numbers.size() == 3 && fromGiven)
                         || (special && numbers.size() == 1 && !fromGiven);
    if (!shapeOk)
        return usageError();

    // The values are checked before the file is touched.
    SegmentTable specialRecords;
    // The values are built from the options and the settings before FILE is opened, so a bad value
    // never touches FILE.
    if (operation == QLatin1String("insert-spcl")) {
        SupplementalValues values;
        if (const int status = supplementalFromOptions(parser, values); status != ExitOk)
            return status;
        specialRecords = supplementalBlockRecords(values);
    } else if (operation == QLatin1String("insert-bf")) {
        BiofeedbackBytes block{};
        if (const int status = biofeedbackFromOptions(parser, block); status != ExitOk)
            return status;
        specialRecords = biofeedbackBlockRecords(block);
    }

    SegmentTable table;
    if (!openSession(path, table))
        return ExitFailed; // a malformed file is never rewritten
    const int count = static_cast<int>(table.size());
    if (operation == QLatin1String("delete")) {
        // A delete checks both S and E against FILE; every other operation checks only P.
        if (const auto bad = badRange(numbers[0], numbers[1], count, path))
            return usageError(*bad);
        return deleteRange(path, table, numbers[0], numbers[1]);
    }
    // P must be an existing segment; with 10 segments, P = 11 is refused, so no operation here
    // inserts after the last segment.
    if (const auto bad = outsideSession(numbers[0], count, path))
        return usageError(*bad);
    if (operation == QLatin1String("insert-row"))
        return insertRow(path, table, numbers[0]);
    if (special)
        return insertSpecial(path, table, numbers[0], specialRecords,
                             operation == QLatin1String("insert-bf") ? InsertKind::Biofeedback
                                                                     : InsertKind::Supplemental);
    // Only paste is left at this point: numbers[1] and numbers[2] are S and E within OTHER.
    return paste(path, table, numbers[0], parser.value(QStringLiteral("from")), numbers[1], numbers[2]);
}

const CliCommandRegistration registerEdit(QStringLiteral("edit"),
                                          QStringLiteral("delete, insert or paste segments of a session file, "
                                                         "insert supplemental commands and biofeedback segments"),
                                          runEdit);

} // namespace
} // namespace corvane::cli
