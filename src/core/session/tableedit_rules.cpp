/*
 * Holds the rules for structural table edits and the refusal messages they return. Each rule
 * function takes the table and 1-based segment numbers and returns an empty Refusal when the edit
 * may go ahead, or a prompt message otherwise. Some rules widen the range or move the insertion
 * point through reference parameters so that biofeedback pairs stay whole. firstTableFault checks
 * a whole table against the same kind rules. CopyRange, DeleteRange and InsertBlock build the new
 * tables and renumber them from 1, and TransitionSegment builds a bridging regular row.
 */
#include "session/tableedit_rules.h"

#include "session/segmentencoding.h"

#include <QStringList>

namespace corvane {

namespace TableEditMessages {

namespace {
// Message lines are joined with CRLF.
const QString kCrLf = QStringLiteral("\r\n");

PromptMessage refusal(const QString& title, const QStringList& lines)
{
    return {title, lines.join(kCrLf), PromptIcon::Exclamation, PromptButtons::Ok};
}
} // namespace

// Numbers 2 to 6 each name one rule; any other number, 1 included, shows the corrupt-file text
// under the title of error 1.
PromptMessage deletionError(int number)
{
    const QString title = QStringLiteral("Deletion error (%1)!").arg(number);
    const QString notAllowed = QStringLiteral("Deletion not allowed!");
    switch (number) {
    case 2: return refusal(title, {QStringLiteral("Can not cut all the segments")});
    case 3:
        return refusal(title, {notAllowed, QStringLiteral("The last segment cannot be a Biofeedback or"),
                               QStringLiteral("a Supplemental Command segment.")});
    case 4:
        return refusal(title, {notAllowed, QStringLiteral("There must be at least one regular"),
                               QStringLiteral("segment in the session table.")});
    case 5:
        return refusal(title, {notAllowed, QStringLiteral("There must be one regular segment placed"),
                               QStringLiteral("between two Biofeedback control"),
                               QStringLiteral("segments in the session table.")});
    case 6:
        return refusal(title, {notAllowed, QStringLiteral("There must be one regular segment placed"),
                               QStringLiteral("between two supplemental command"),
                               QStringLiteral("segments in the session table.")});
    default: return refusal(QStringLiteral("Deletion error (1)!"), {QStringLiteral("File is corrupt!")});
    }
}

// 2 and 3 name the pair and supplemental spacing rules; every other number falls to error 1.
PromptMessage insertionError(int number)
{
    const QString title = QStringLiteral("Insertion error (%1)!").arg(number);
    const QString notAllowed = QStringLiteral("Insertion not allowed!");
    switch (number) {
    case 2:
        return refusal(title, {notAllowed, QStringLiteral("There must be one regular segment placed"),
                               QStringLiteral("between two Biofeedback control"),
                               QStringLiteral("segments in the session table.")});
    case 3:
        return refusal(title, {notAllowed, QStringLiteral("There must be one regular segment placed"),
                               QStringLiteral("between two Supplementary Command"),
                               QStringLiteral("segments in the session table.")});
    default: return refusal(QStringLiteral("Insertion error (1)!"), {QStringLiteral("File is corrupt!")});
    }
}

PromptMessage markingError()
{
    return refusal(QStringLiteral("Marking error (1)!"), {QStringLiteral("File is corrupt!")});
}

PromptMessage insertRowError()
{
    return refusal(QStringLiteral("Insert row ERROR (1)"),
                   {QStringLiteral("File corrupt!"), QStringLiteral(" Last segment is not a regular segments !")});
}

PromptMessage pasteTooMany()
{
    return refusal(QString(), {QStringLiteral("Cannot Paste so many segments"),
                               QStringLiteral("Maximum number of segmnets = ") + QStringLiteral(" 500")});
}

PromptMessage insertTooMany()
{
    return refusal(QStringLiteral("Insertion error"),
                   {QStringLiteral("Insertion not allowed!"), QStringLiteral("The maximum number of segments allowed"),
                    QStringLiteral("in a session is 500.")});
}

PromptMessage deleteQuestion()
{
    return {QString(), QStringLiteral("Do you really want to delete this segment?"), PromptIcon::Exclamation,
            PromptButtons::YesNo};
}

PromptMessage replaceFailed(const QString& systemError)
{
    return refusal(QStringLiteral("File write ERROR!"),
                   {QStringLiteral("The session file could not be rewritten:"), systemError,
                    QStringLiteral("The session file is unchanged.")});
}

} // namespace TableEditMessages

namespace {

using Kind = SegmentKind;

// Kind of segment n, or nothing when n lies outside the table.
std::optional<Kind> kindAt(const SegmentTable& table, int n)
{
    // An n out of range, including 0 and negative values, gives nothing, so the helpers below can
    // test the neighbours of the first and last records without their own bounds checks.
    if (n < 1 || n > static_cast<int>(table.size()))
        return std::nullopt;
    return table[n - 1].kind();
}

bool is(const SegmentTable& table, int n, Kind kind)
{
    const auto k = kindAt(table, n);
    return k && *k == kind;
}

bool isNoneOrRegular(const SegmentTable& table, int n)
{
    const auto k = kindAt(table, n);
    // A missing neighbour passes like a regular one: the start or end of the table needs no
    // separating segment.
    return !k || *k == Kind::Regular;
}

bool exists(const SegmentTable& table, int n) { return kindAt(table, n).has_value(); }

bool anyRegularAfter(const SegmentTable& table, int n)
{
    // Only records after n are tested; for n at or past the last record the result is false.
    for (int i = n + 1; i <= static_cast<int>(table.size()); ++i)
        if (is(table, i, Kind::Regular))
            return true;
    return false;
}

bool endsWithPair(int code) { return code == 2 || code == 130 || code == 131; }
bool endsWithSupplemental(int code) { return code == 3 || code == 131 || code == 130; }

void renumber(SegmentTable& table)
{
    // SegNum becomes the 1-based position, so records stay numbered consecutively after any
    // insert, delete or copy.
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i].SegNum = static_cast<std::int16_t>(i + 1);
}

Refusal deletion(int number) { return TableEditMessages::deletionError(number); }
Refusal insertion(int number) { return TableEditMessages::insertionError(number); }

// Deletion decided by the segment B after the range when B starts a pair.
Refusal checkPairAfterRange(const SegmentTable& table, int start, int end)
{
    // B at end + 1 is a "BF Seg1", so its "BF Seg2" is at end + 2 and afterPair is the record
    // after the pair; without that record the pair would end the session.
    const int a = start - 1;
    const int afterPair = end + 3;
    if (!exists(table, afterPair))
        return deletion(1);
    // A at start - 1 will sit right before the pair once the range is gone; no record or a regular
    // one there needs no separation.
    if (isNoneOrRegular(table, a))
        return std::nullopt;
    if (is(table, a, Kind::Biofeedback1))
        return deletion(1);
    // A second half directly before another pair would leave two pairs with no regular segment
    // between them.
    if (is(table, a, Kind::Biofeedback2))
        return deletion(5);
    // A is a supplemental segment.
    if (is(table, afterPair, Kind::Supplemental))
        return deletion(6);
    // d is the record before a supplemental A; a pair ending at d would face the new pair with
    // only A between them.
    const int d = a - 1;
    if (isNoneOrRegular(table, d))
        return std::nullopt;
    if (is(table, d, Kind::Biofeedback2))
        return deletion(5);
    // Any other kind at d ends in error 1.
    return deletion(1);
}

// Deletion decided by the segment B after the range when B is supplemental.
Refusal checkSupplementalAfterRange(const SegmentTable& table, int start, int end)
{
    const int a = start - 1;
    // B at end + 1 is supplemental, so afterB is the record after it, which must exist so that B
    // does not end the session.
    const int afterB = end + 2;
    if (!exists(table, afterB))
        return deletion(1);
    if (isNoneOrRegular(table, a))
        return std::nullopt;
    if (is(table, a, Kind::Biofeedback1))
        return deletion(1);
    // Two supplemental segments would become neighbours.
    if (is(table, a, Kind::Supplemental))
        return deletion(6);
    // A is the second half of a pair.
    if (is(table, afterB, Kind::Biofeedback1))
        return deletion(5);
    const int d = a - 2; // the segment before A's pair
    if (isNoneOrRegular(table, d))
        return std::nullopt;
    // A supplemental record before A's pair would meet B through the pair with no regular one
    // between.
    if (is(table, d, Kind::Supplemental))
        return deletion(6);
    return deletion(1);
}

} // namespace

std::optional<TableFault> firstTableFault(const SegmentTable& table)
{
    const int count = static_cast<int>(table.size());
    // An empty table fails at record 0, which names no segment.
    if (count == 0)
        return TableFault{0, QStringLiteral("there must be at least one regular segment")};
    // The flags note whether a pair or a supplemental segment has been seen since the last regular
    // one, so two of the same kind with only the other kind between them still fail: Regular, BF
    // Seg1, BF Seg2, Supplemental, BF Seg1 fails at record 5.
    bool pairSinceRegular = false;
    bool supplementalSinceRegular = false;
    for (int n = 1; n <= count; ++n) {
        switch (table[n - 1].kind()) {
        case Kind::Regular:
            pairSinceRegular = supplementalSinceRegular = false;
            break;
        case Kind::Biofeedback1:
            // The pair is checked from its first half, and an n + 1 past the end fails as well.
            if (!is(table, n + 1, Kind::Biofeedback2))
                return TableFault{n, QStringLiteral("a \"BF Seg1\" must be followed directly by its \"BF Seg2\"")};
            if (pairSinceRegular)
                return TableFault{n, QStringLiteral("two biofeedback control segments need a regular segment "
                                                    "between them")};
            pairSinceRegular = true;
            break;
        case Kind::Biofeedback2:
            // A second half is accepted only directly after a first half; the spacing rule was
            // already counted at the first half.
            if (!is(table, n - 1, Kind::Biofeedback1))
                return TableFault{n, QStringLiteral("a \"BF Seg2\" must directly follow its \"BF Seg1\"")};
            break;
        case Kind::Supplemental:
            if (supplementalSinceRegular)
                return TableFault{n, QStringLiteral("two supplemental command segments need a regular segment "
                                                    "between them")};
            supplementalSinceRegular = true;
            break;
        }
    }
    // The last record being regular also gives the session a regular segment.
    if (!table.back().isRegular())
        return TableFault{count, QStringLiteral("the last segment must be a regular segment")};
    return std::nullopt;
}

bool isWellFormedTable(const SegmentTable& table)
{
    return !firstTableFault(table).has_value();
}

Refusal MarkBlockEnds(const SegmentTable& table, int& rangeStart, int& rangeEnd, BlockEnds& ends)
{
    const int count = static_cast<int>(table.size());
    // A range starting on a "BF Seg2" is moved back onto its "BF Seg1"; if that record is not a
    // first half, the table is treated as corrupt.
    if (is(table, rangeStart, Kind::Biofeedback2)) {
        --rangeStart;
        if (!is(table, rangeStart, Kind::Biofeedback1))
            return TableEditMessages::markingError();
    }
    if (is(table, rangeEnd, Kind::Biofeedback1)) {
        // A range ending on a "BF Seg1" is moved onto its "BF Seg2", which may not be the last
        // record: with 10 records, end 9 grows to 10 and is refused.
        ++rangeEnd;
        // A completed pair may not end the session.
        if (rangeEnd > count - 1 || !is(table, rangeEnd, Kind::Biofeedback2))
            return TableEditMessages::markingError();
    }
    // This runs after the widening, so a start moved below 1 or an end past the table is caught
    // here too.
    if (!exists(table, rangeStart) || !exists(table, rangeEnd) || rangeStart > rangeEnd)
        return TableEditMessages::markingError();

    const auto inside = [&](int n) { return n >= rangeStart && n <= rangeEnd; };
    // The start code tells what begins the block: kBlockPair or kBlockSupplemental, with
    // kBlockChained added when the other special kind follows directly inside the range, and
    // kBlockRegular for anything else.
    switch (table[rangeStart - 1].kind()) {
    case Kind::Biofeedback1:
        ends.startCode = kBlockPair
                         + (inside(rangeStart + 2) && is(table, rangeStart + 2, Kind::Supplemental) ? kBlockChained : 0);
        break;
    case Kind::Supplemental:
        ends.startCode = kBlockSupplemental
                         + (inside(rangeStart + 1) && is(table, rangeStart + 1, Kind::Biofeedback1) ? kBlockChained : 0);
        break;
    default: ends.startCode = kBlockRegular; break;
    }
    // The end code mirrors this from the back: a closing pair counts as chained when a
    // supplemental record directly precedes it inside the range, and a closing supplemental one
    // when a pair directly precedes it.
    switch (table[rangeEnd - 1].kind()) {
    case Kind::Biofeedback2:
        ends.endCode = kBlockPair
                       + (inside(rangeEnd - 2) && is(table, rangeEnd - 2, Kind::Supplemental) ? kBlockChained : 0);
        break;
    case Kind::Supplemental:
        ends.endCode = kBlockSupplemental
                       + (inside(rangeEnd - 1) && is(table, rangeEnd - 1, Kind::Biofeedback2) ? kBlockChained : 0);
        break;
    default: ends.endCode = kBlockRegular; break;
    }
    return std::nullopt;
}

SegmentTable CopyRange(const SegmentTable& table, int start, int end)
{
    const int count = static_cast<int>(table.size());
    SegmentTable block;
    // The range is clipped to the table, so ends out of range copy fewer records instead of
    // failing, and a start past the end copies none.
    for (int n = std::max(start, 1); n <= std::min(end, count); ++n) {
        // Only the table's last record, when regular, has its soft flags cut down to the
        // sound-table bits and the binaural-beat flag; every other record is copied whole.
        SegmentRecord record = table[n - 1];
        // Only a regular segment's soft flags are flags; in a special segment
        // the byte is part of its command data.
        if (n == count && record.isRegular())
            record.SoftFlags &= kSoftSoundTableMask | kSoftBinauralBeat;
        block.push_back(record);
    }
    // The copy is renumbered from 1, whatever range it came from.
    renumber(block);
    return block;
}

Refusal EditorSegmentRange(const SegmentTable& table, int segment, int& start, int& end)
{
    const int count = static_cast<int>(table.size());
    start = end = segment;
    // On a "BF Seg2" the range starts at its "BF Seg1"; on a "BF Seg1" it ends at its "BF Seg2".
    if (is(table, start, Kind::Biofeedback2))
        --start;
    bool pairCompleted = false;
    if (is(table, end, Kind::Biofeedback1)) {
        ++end;
        pairCompleted = true;
    }
    // The range is refused when it leaves the table or when a completed pair would reach the last
    // record: with 10 records, a "BF Seg1" at 9 gives end 10 and is refused.
    if (start < 1 || (pairCompleted && end >= count) || !exists(table, end))
        return deletion(1);
    return std::nullopt;
}

Refusal DeleteRangeChecked(const SegmentTable& table, int start, int& end)
{
    const int count = static_cast<int>(table.size());
    // A range that starts inside a pair would tear it apart.
    if (start < 1 || end > count || start > end || is(table, start, Kind::Biofeedback2))
        return deletion(1);
    // The checks repeat each time end grows over a "BF Seg2", since the grown range may now reach
    // the end of the table.
    for (;;) {
        // Deleting record 1 through the last would empty the table.
        if (end == count && start == 1)
            return deletion(2);
        // A range reaching the end leaves start - 1 as the new last record, which must be regular.
        if (end == count && !is(table, start - 1, Kind::Regular))
            return deletion(3);
        // A range from the first record must leave a regular segment after it.
        if (start == 1 && !anyRegularAfter(table, end))
            return deletion(4);
        if (!is(table, end + 1, Kind::Biofeedback2))
            break;
        // The range ends inside a pair: the pair goes with it.
        ++end;
        // If the pair's second half is the last record, the table is refused as corrupt.
        if (end == count)
            return deletion(1);
    }
    // B will follow the range and here cannot be a "BF Seg2"; none or a regular one needs no more
    // checks, and otherwise the two helpers decide by what lies around B.
    const int b = end + 1;
    if (isNoneOrRegular(table, b))
        return std::nullopt;
    if (is(table, b, Kind::Biofeedback1))
        return checkPairAfterRange(table, start, end);
    return checkSupplementalAfterRange(table, start, end);
}

SegmentTable DeleteRange(const SegmentTable& table, int start, int end)
{
    SegmentTable result;
    result.reserve(table.size());
    // Every record outside start..end is kept in order; when start > end, all records are kept.
    for (int n = 1; n <= static_cast<int>(table.size()); ++n)
        if (n < start || n > end)
            result.push_back(table[n - 1]);
    renumber(result);
    return result;
}

BlockEnds blockEndsOf(InsertKind kind, const BlockEnds& pastedEnds)
{
    switch (kind) {
    // A row, a new pair and a new supplemental segment begin and end with their own kind,
    // unchained; a pasted block uses the ends marked when it was copied.
    case InsertKind::Row: return {kBlockRegular, kBlockRegular};
    case InsertKind::Biofeedback: return {kBlockPair, kBlockPair};
    case InsertKind::Supplemental: return {kBlockSupplemental, kBlockSupplemental};
    case InsertKind::PastedBlock: break;
    }
    return pastedEnds;
}

Refusal CheckRoom(int segmentCount, int blockSize, InsertKind kind)
{
    // The limit applies to the total after insertion: 498 records take a block of 2 but not a
    // block of 3.
    if (segmentCount + blockSize <= kMaxSegments)
        return std::nullopt;
    return kind == InsertKind::PastedBlock ? TableEditMessages::pasteTooMany() : TableEditMessages::insertTooMany();
}

Refusal CheckInsertion(const SegmentTable& table, int& insertAt, const BlockEnds& blockEnds)
{
    // An insertion point on a "BF Seg2" moves back onto its "BF Seg1", so a block never goes
    // between the halves of a pair.
    while (is(table, insertAt, Kind::Biofeedback2))
        --insertAt;
    const int p = insertAt;
    // The block goes before p, so p must exist and nothing can be added after the last record.
    if (!exists(table, p))
        return insertion(1);
    const int startCode = blockEnds.startCode;
    const int endCode = blockEnds.endCode;

    // Right junction: the block's end against segment p.
    if (is(table, p, Kind::Biofeedback1)) {
        // p starts a pair, so c is the record after the pair and must exist; a block ending in a
        // pair would touch this pair, and a supplemental end would meet a supplemental c through
        // it.
        const int c = p + 2;
        if (!exists(table, c))
            return insertion(1);
        if (endsWithPair(endCode))
            return insertion(2);
        if (endCode == kBlockSupplemental && is(table, c, Kind::Supplemental))
            return insertion(3);
    } else if (is(table, p, Kind::Supplemental)) {
        // p is supplemental and c follows it; a supplemental end would touch p, and a pair end
        // would meet a pair at c through p.
        const int c = p + 1;
        if (!exists(table, c))
            return insertion(1);
        if (endsWithSupplemental(endCode))
            return insertion(3);
        if (endCode == kBlockPair && is(table, c, Kind::Biofeedback1))
            return insertion(2);
    }

    // Left junction: segment p - 1 against the block's start.
    const int before = p - 1;
    // After insertAt was moved off any "BF Seg2", a "BF Seg1" just before p can only come from a
    // corrupt table.
    if (is(table, before, Kind::Biofeedback1))
        return insertion(1);
    if (is(table, before, Kind::Biofeedback2)) {
        // d is the record before the pair that ends at before; a block starting with a pair would
        // touch that pair, and a supplemental start would meet a supplemental d through it.
        const int d = before - 2; // the segment before that pair
        if (endsWithPair(startCode))
            return insertion(2);
        if (startCode == kBlockSupplemental && is(table, d, Kind::Supplemental))
            return insertion(3);
    } else if (is(table, before, Kind::Supplemental)) {
        // d precedes a supplemental record; a supplemental start would touch that record, and a
        // pair start would meet a pair ending at d.
        const int d = before - 1;
        if (endsWithSupplemental(startCode))
            return insertion(3);
        if (startCode == kBlockPair && is(table, d, Kind::Biofeedback2))
            return insertion(2);
    }
    return std::nullopt;
}

SegmentTable InsertBlock(const SegmentTable& table, const SegmentTable& block, int insertAt)
{
    SegmentTable result;
    result.reserve(table.size() + block.size());
    // The block goes before record insertAt: with insertAt 3 the result is records 1 and 2, then
    // the block, then record 3 onward; insertAt must lie in 1..table.size() + 1.
    result.insert(result.end(), table.begin(), table.begin() + (insertAt - 1));
    result.insert(result.end(), block.begin(), block.end());
    result.insert(result.end(), table.begin() + (insertAt - 1), table.end());
    // When the block goes first, the former first record sits at index block.size() of the result.
    if (insertAt == 1 && !block.empty() && !table.empty()) {
        SegmentRecord& formerFirst = result[block.size()];
        // No longer the first segment. A special segment's byte is command data.
        if (formerFirst.isRegular())
            formerFirst.SoftFlags &= static_cast<std::uint8_t>(~(kSoftLightOn | kSoftSoundOn));
    }
    renumber(result);
    return result;
}

Refusal TransitionSegment(const SegmentTable& table, int segmentInEditor, SegmentRecord& row)
{
    const int count = static_cast<int>(table.size());
    // On a "BF Seg2" the row is built as if it were inserted before the whole pair.
    int p = segmentInEditor;
    if (is(table, p, Kind::Biofeedback2))
        --p;
    int next = 0;
    // next is the first regular record at or after p; with none, the row is refused.
    for (int n = std::max(p, 1); n <= count && next == 0; ++n)
        if (is(table, n, Kind::Regular))
            next = n;
    if (next == 0)
        return TableEditMessages::insertRowError();
    int previous = 0;
    // previous is the last regular record before p; with none, the row starts from next's own
    // finish values.
    for (int n = std::min(p, count + 1) - 1; n >= 1 && previous == 0; --n)
        if (is(table, n, Kind::Regular))
            previous = n;

    const SegmentRecord& to = table[next - 1];
    const SegmentRecord& from = table[(previous ? previous : next) - 1];
    // The row copies every field of next, then ends at next's start values and begins at
    // previous's finish values, so it runs from where previous stops to where next begins.
    row = to;
    row.Ch1FreqFinish = to.Ch1FreqStart;
    row.Ch1BriteFinish = to.Ch1BriteStart;
    row.Ch2FreqFinish = to.Ch2FreqStart;
    row.Ch2BriteFinish = to.Ch2BriteStart;
    row.PitchFinish = to.PitchStart;
    row.Ch1FreqStart = from.Ch1FreqFinish;
    row.Ch1BriteStart = from.Ch1BriteFinish;
    row.Ch2FreqStart = from.Ch2FreqFinish;
    row.Ch2BriteStart = from.Ch2BriteFinish;
    row.PitchStart = from.PitchFinish;

    // Normalized as a first segment that gets no forced soft on.
    NormalizeContext context;
    context.segmentCount = count;
    context.insertInProgress = true;
    NormalizeSegment(row, 1, context);
    // When next is the last record, the row goes before it and is not last, so its sound-off,
    // light-off and last-segment flags are cleared.
    if (next == count)
        row.SoftFlags &= static_cast<std::uint8_t>(~(kSoftSoundOff | kSoftLightOff | kSoftLastSegment));
    return std::nullopt;
}

} // namespace corvane
