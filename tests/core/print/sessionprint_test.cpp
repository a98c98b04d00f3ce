// Printing a session onto the recording surface: 540 x 720 points, fitted to
// 9 points (4.5 points a character, rows 10.8 high).
#include "print/columntable.h"
#include "print/sessionprint.h"
#include "recordingsurface.h"
#include "support/scriptedprompt.h"
#include "support/testworkspace.h"

#include <gtest/gtest.h>
#include <set>

using namespace corvane;
using corvane::test::RecordingSurface;
using corvane::test::regularSegment;
using corvane::test::regularSegments;
using corvane::test::ScriptedPrompt;
using corvane::test::specialSegment;

namespace {

constexpr double kChar = 4.5;      // width of a character at the fitted 9 points
constexpr double kLine = 10.8;     // row pitch
const double kColumn2 = 3 * kChar; // segment numbers
const double kColumn3 = 7 * kChar; // times and sensors

// Numbers the records 1, 2, ... in list order, so that printed numbers and pair ranges follow the
// list.
void renumber(std::vector<SegmentRecord>& records)
{
    for (size_t i = 0; i < records.size(); ++i)
        records[i].SegNum = static_cast<std::int16_t>(i + 1);
}

// Prints once in its constructor and keeps the surface and prompt so the test can inspect them.
struct Printed {
    RecordingSurface surface;
    ScriptedPrompt prompt;
    PrintResult result = PrintResult::Failed;

    explicit Printed(const std::vector<SegmentRecord>& records, double pageHeight = 720)
        : surface(540, pageHeight)
    {
        result = printSession(surface, prompt, {QStringLiteral("Relax.KR2"), records});
    }

    // The printed rows of one page, each as its texts left to right.
    QList<QStringList> rows(int page) const
    {
        QList<QStringList> result;
        // Rows come from distinct text heights, so an empty row, whose cells are all blank, does
        // not appear.
        for (double y : surface.rowHeights(page))
            result << surface.rowAt(page, y);
        return result;
    }
};

// Blank cells print nothing.
const QStringList kHeading1{"Channel #1", "Channel #2", "LF options", "Pitch", "Sound options", "Bio"};
const QStringList kHeading3{"No.", "Time", "Start", "Fin", "St", "Fn", "Start", "Fin", "St", "Fn", "ive",
                            "On",  "LFO",  "LF1", "LF2", "Off", "Strt", "Fin", "Tbl", "ive",
                            "On",  "Bs",   "BB",    "Mod", "Snd", "Off", "Ctl"};

// Counts rows that match exactly, cell for cell.
int countRows(const QList<QStringList>& rows, const QStringList& row)
{
    return static_cast<int>(std::count(rows.begin(), rows.end(), row));
}

} // namespace

TEST(SessionPrint, OnePageOfRegularSegmentsHasTheHeaderAndTheHeadingsOnce)
{
    const Printed p(regularSegments(3));
    ASSERT_EQ(p.result, PrintResult::Printed);
    EXPECT_EQ(p.surface.page, 1);
    EXPECT_EQ(p.surface.endCount, 1);
    EXPECT_EQ(p.surface.cancelCount, 0);
    const QList<QStringList> rows = p.rows(1);
    // One header row, three heading rows and three data rows.
    ASSERT_EQ(rows.size(), 1 + 3 + 3);
    EXPECT_EQ(rows[0], (QStringList{"Name:", "Relax.KR2", "Session Time", "00:01:00"}));
    EXPECT_EQ(rows[1], kHeading1);
    EXPECT_EQ(rows[3], kHeading3);
    EXPECT_EQ(rows[4].mid(0, 3), (QStringList{"1", "0:20.0", "8"}));
    // Column 2 from top to bottom holds "Name:", the two heading cells above the numbers, then the
    // segment numbers.
    EXPECT_EQ(p.surface.textsAt(kColumn2), (QStringList{"Name:", "Segment", "No.", "1", "2", "3"}));
    // Header cells at their columns: name in 4, "Session Time" in 19, total in 24.
    EXPECT_EQ(p.surface.textsAt(15 * kChar),
              (QStringList{"Relax.KR2", "Channel #1", "Frequency", "Start", "8", "8", "8"}));
    EXPECT_EQ(p.surface.textsAt(76 * kChar).first(), QStringLiteral("Session Time"));
    EXPECT_EQ(p.surface.textsAt(93 * kChar).first(), QStringLiteral("00:01:00"));
    for (const auto& t : p.surface.texts)
        EXPECT_DOUBLE_EQ(t.fontSize, 9);
}

TEST(SessionPrint, RowsFillEachPageAndEveryNewPageStartsWithTheRegularHeadings)
{
    const int count = 150;
    const Printed p(regularSegments(count));
    ASSERT_EQ(p.result, PrintResult::Printed);
    ASSERT_GE(p.surface.page, 3);
    // 720 - 11.88 = 708.12.
    const double lastTop = 720 - 1.1 * kLine; // a row may start no lower than this

    QStringList numbers;
    for (int page = 1; page <= p.surface.page; ++page) {
        const QList<QStringList> rows = p.rows(page);
        const QList<double> heights = p.surface.rowHeights(page);
        ASSERT_FALSE(heights.isEmpty());
        for (double y : heights)
            EXPECT_LE(y, lastTop) << "page " << page;
        if (page < p.surface.page) {
            // Every page but the last must be full: one more row would have started below lastTop.
            EXPECT_GT(heights.back() + kLine, lastTop) << "page " << page << " ends early";
        }
        if (page > 1) {
            EXPECT_EQ(rows[0], kHeading1) << "page " << page;
            EXPECT_EQ(rows[2], kHeading3) << "page " << page;
        }
        // Each page shows the regular column headings exactly once.
        EXPECT_EQ(countRows(rows, kHeading3), 1) << "page " << page;
        // Only the digit-led texts in column 2 are segment numbers; across all pages they must run
        // 1 to 150 with none lost or repeated at a break.
        for (const QString& text : p.surface.textsAt(kColumn2, page)) {
            if (text.front().isDigit())
                numbers << text;
        }
    }
    QStringList expected;
    for (int n = 1; n <= count; ++n)
        expected << QString::number(n);
    EXPECT_EQ(numbers, expected);
}

TEST(SessionPrint, BandsOfEightRowsAreRuled)
{
    const Printed p(regularSegments(20));
    // Boxes round the header, the headings, then 8 + 8 + 4 data rows; each box
    // starts on the line that ends the one before.
    std::set<double> rules;
    for (const auto& line : p.surface.lines) {
        if (line.y1 == line.y2) {
            rules.insert(line.y1);
            EXPECT_DOUBLE_EQ(line.x1, kColumn2 - 1.5 * kChar);
            EXPECT_DOUBLE_EQ(line.x2, 111 * kChar);
        }
    }
    // Six heights: the top of the header, the ends of the header and of the headings, and the end
    // of each of the three bands.
    ASSERT_EQ(rules.size(), 6u);
    const std::vector<double> y(rules.begin(), rules.end());
    // Index 0 is the header, 1 to 3 the headings, and 4 onwards the data rows.
    const QList<double> rowTops = p.surface.rowHeights(1); // header, 3 headings, rows 1..20
    // y[3] closes the first band, so it lies below row 8's top and above row 9's.
    EXPECT_GT(y[3], rowTops[4 + 7]);  // rows 1..8
    EXPECT_LT(y[3], rowTops[4 + 8]);
    EXPECT_GT(y[4], rowTops[4 + 15]); // rows 9..16
    EXPECT_LT(y[4], rowTops[4 + 16]);
    EXPECT_GT(y[5], rowTops[4 + 19]); // rows 17..20
}

TEST(SessionPrint, ABiofeedbackPairAndASupplementalSegmentPrintAsBlocksWithTheirOwnHeadings)
{
    std::vector<SegmentRecord> records = regularSegments(2);
    records.push_back(specialSegment(SegmentKind::Biofeedback1));
    records.push_back(specialSegment(SegmentKind::Biofeedback2));
    records.push_back(regularSegment());
    records.push_back(specialSegment(SegmentKind::Supplemental));
    records.push_back(regularSegment());
    renumber(records);
    const Printed p(records);
    ASSERT_EQ(p.result, PrintResult::Printed);
    const QList<QStringList> rows = p.rows(1);
    QStringList firstCells;
    for (const QStringList& row : rows)
        firstCells << row.first();
    EXPECT_EQ(firstCells, (QStringList{"Name:", "Channel #1", "Segment", "No.", "1", "2",         // regular
                                       "Channel #1 Frequency", "Sensor", "none", "Pitch", "Sensor", // biofeedback
                                       "EDR 2",
                                       "Channel #1", "Segment", "No.", "5",                        // regular again
                                       "LFO #1", "Freq.", "Data",                                  // supplemental
                                       "Channel #1", "Segment", "No.", "7"}));
    EXPECT_EQ(rows[7], (QStringList{"Sensor", "Start", "Finish", "Senstv", "Sensor", "Start", "Finish", "Senstv",
                                    "Sensor", "Start", "Finish", "Senstv", "Sensor", "Start", "Finish", "Senstv"}));
    // The pair here is segments 3 and 4, and every sensor of these default records reads EDR 2.
    EXPECT_EQ(rows[11], (QStringList{"EDR 2", "150", "150", "4", "EDR 2", "15", "15", "4", "3-4"}));
    EXPECT_EQ(rows[18].mid(0, 3), (QStringList{"Data", "8", "y"}));
    // The supplemental data row ends with its segment number, 6.
    EXPECT_EQ(rows[18].last(), QStringLiteral("6"));
}

TEST(SessionPrint, ATextMayUseTheBlankCellsAfterItAndIsSqueezedBeyondThem)
{
    std::vector<SegmentRecord> records = regularSegments(1);
    records.push_back(specialSegment(SegmentKind::Biofeedback1));
    records.push_back(specialSegment(SegmentKind::Biofeedback2));
    records.push_back(regularSegment());
    renumber(records);
    const Printed p(records);
    struct Case {
        const char* text;
        double x;    // in characters of 4.5 points
        double span; // the columns up to the next text, in characters
    };
    const Case cases[] = {
        {"Relax.KR2", 15, 61},            // header: columns 4 .. 18
        {"Session Time", 76, 17},         // columns 19 .. 23
        {"LF options", 55, 21},           // columns 12 .. 18
        {"LFO", 61, 6},                   // column 14 and the blank (" ") column 15
        {"Channel #2 Frequency", 51, 13}, // columns 11 .. 14: squeezed
        {"Senstv", 27, 4},                // column 6, "Sensor" follows at once: squeezed
    };
    for (const Case& c : cases) {
        const auto found = std::find_if(p.surface.texts.begin(), p.surface.texts.end(),
                                        [&c](const auto& t) { return t.text == QLatin1String(c.text); });
        ASSERT_NE(found, p.surface.texts.end()) << c.text;
        EXPECT_DOUBLE_EQ(found->x, c.x * kChar) << c.text;
        // For the squeezed cases the span is shorter than the text, e.g. "Senstv" has 6 characters
        // but gets (4 - 1) x 4.5 = 13.5 points.
        EXPECT_DOUBLE_EQ(found->maxWidth, (c.span - 1) * kChar) << c.text; // less a space
    }
}

TEST(SessionPrint, ABlockIsNeverSplitOverTwoPages)
{
    // Move a biofeedback pair and a supplemental segment down the first page
    // so that each in turn meets the page end.
    int blocksMoved = 0;
    // Between 50 and 62 rows before them, the blocks cross the point where the first page ends.
    for (int before = 50; before <= 62; ++before) {
        std::vector<SegmentRecord> records = regularSegments(before);
        records.push_back(specialSegment(SegmentKind::Biofeedback1));
        records.push_back(specialSegment(SegmentKind::Biofeedback2));
        records.push_back(regularSegment());
        records.push_back(specialSegment(SegmentKind::Supplemental));
        records.push_back(regularSegment());
        renumber(records);
        const Printed p(records);
        ASSERT_EQ(p.result, PrintResult::Printed);
        // Every block's heading rows and data rows share a page.
        int blockPage = 0;
        for (const auto& t : p.surface.texts) {
            // A block's first heading text sets the page that its range and its "Data" row must
            // share.
            if (t.text == QLatin1String("Channel #1 Frequency") || t.text == QLatin1String("Supplemental")) {
                blockPage = t.page;
                blocksMoved += t.page > 1 ? 1 : 0;
            }
            // A digit-led text containing a hyphen is the pair's range, such as "51-52" when 50
            // rows come first.
            if (t.text.contains(u'-') && t.text.front().isDigit()) {
                EXPECT_EQ(t.page, blockPage) << before << " regular segments before the pair";
            }
            if (t.text == QLatin1String("Data")) {
                EXPECT_EQ(t.page, blockPage) << before << " regular segments before the supplemental segment";
            }
        }
    }
    // Without this check the loop could pass with every block fitting on page 1.
    EXPECT_GT(blocksMoved, 0); // some blocks did meet the end of the first page
}

TEST(SessionPrint, ARecordOfAPairWithoutItsPartnerPrintsItsNumberAndTag)
{
    std::vector<SegmentRecord> records = regularSegments(1);
    records.push_back(specialSegment(SegmentKind::Biofeedback2));
    records.push_back(specialSegment(SegmentKind::Biofeedback1));
    renumber(records);
    const Printed p(records);
    ASSERT_EQ(p.result, PrintResult::Printed);
    // The second record comes before the first here, so the two do not form a pair; each prints
    // its tag in the time column instead.
    EXPECT_EQ(p.surface.textsAt(kColumn3).mid(1), (QStringList{"0:20.0", "BF Seg2", "BF Seg1"}));
}

TEST(SessionPrint, AFailureShowsPrintingErrorAndCancelsTheJob)
{
    struct Case {
        int failingText;
        int cancels;
        int ends;
    };
    // Failing on the first text ends the job without cancelling it, while failing on the 12th
    // cancels it without ending it. In both cases a single "Printing Error" message carries the
    // surface's error text.
    for (const Case c : {Case{1, 0, 1}, Case{12, 1, 0}}) {
        RecordingSurface surface;
        surface.failAtText(c.failingText, QStringLiteral("The printer is out of paper."));
        ScriptedPrompt prompt;
        EXPECT_EQ(printSession(surface, prompt, {QStringLiteral("Relax.KR2"), regularSegments(5)}), PrintResult::Failed);
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.last().title, QStringLiteral("Printing Error"));
        EXPECT_EQ(prompt.last().text, QStringLiteral("The printer is out of paper."));
        EXPECT_EQ(surface.cancelCount, c.cancels) << "failing at text " << c.failingText;
        EXPECT_EQ(surface.endCount, c.ends) << "failing at text " << c.failingText;
    }
}

TEST(SessionPrint, AFontThatCanNotBeUsedPrintsNothing)
{
    RecordingSurface surface;
    // Fixed Bitmap keeps size 10 on this surface, so the font can not be fitted; the job is
    // cancelled before any text is drawn.
    surface.setFontName(QStringLiteral("Fixed Bitmap"));
    ScriptedPrompt prompt;
    EXPECT_EQ(printSession(surface, prompt, {QStringLiteral("Relax.KR2"), regularSegments(5)}), PrintResult::FontRefused);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.last().text, QStringLiteral("Font name <Fixed Bitmap> can not be used\r\nPlease select another."));
    EXPECT_TRUE(surface.texts.isEmpty());
    EXPECT_EQ(surface.cancelCount, 1);
}

TEST(SessionPrint, APageTooShortForTwoRowsStillEnds)
{
    // On a page 12 points high only a row at the very top fits under the 0.12-point limit;
    // printing must still get every segment number out and end.
    const Printed p(regularSegments(4), 12);
    ASSERT_EQ(p.result, PrintResult::Printed);
    QStringList numbers;
    for (const QString& text : p.surface.textsAt(kColumn2)) {
        if (text.front().isDigit())
            numbers << text;
    }
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4"}));
}
