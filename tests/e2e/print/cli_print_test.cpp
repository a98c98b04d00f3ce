/*
 * Runs the `print` command to produce a PDF, then inspects the result with the poppler tools
 * pdfinfo, pdftotext and pdffonts. writeRegularSession writes a normalized session of new default
 * segments for each test to print. The checks cover the page count and the order of segment rows
 * for a full-size session, the embedded font, and refusals that must leave an existing output PDF
 * unchanged.
 */
#include "session/sessionbuilder.h"
#include "support/clirun.h"
#include "support/testworkspace.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// A poppler tool; the test fails with the remedy when it is missing.
QString popplerTool(const char* name)
{
    // EXPECT, not ASSERT: a missing tool marks the test as failed, but an empty path is returned
    // and the test goes on.
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    EXPECT_FALSE(path.isEmpty()) << name << " is missing: scripts/install-deps installs poppler-utils";
    return path;
}

QString writeRegularSession(const QTemporaryDir& dir, int count)
{
    const QString path = dir.filePath(QStringLiteral("Long.KR2"));
    std::vector<SegmentRecord> records = newSessionRecords(count);
    // The records are normalized before writing, as saved sessions are.
    normalizeRecords(records);
    test::writeSession(path, records);
    return path;
}

} // namespace

TEST(PrintCommand, A500SegmentSessionPrintsEverySegmentNumberInOrderOverSeveralPages)
{
    QTemporaryDir dir;
    // kMaxSegments segments, enough to need more than one page.
    const QString session = writeRegularSession(dir, kMaxSegments);
    const QString pdf = dir.filePath(QStringLiteral("Long.pdf"));
    const CliRun printed = runCli({QStringLiteral("print"), session, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();

    const CliRun info = runProgram(popplerTool("pdfinfo"), {pdf});
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info.out);
    ASSERT_TRUE(pages.hasMatch()) << info.out.toStdString();
    EXPECT_GT(pages.captured(1).toInt(), 1);

    const CliRun text = runProgram(popplerTool("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_TRUE(text.out.contains(QStringLiteral("Long.KR2")));
    EXPECT_TRUE(text.out.contains(QStringLiteral("02:46:40"))); // 500 x 20 s
    // Data rows begin with the segment number, then the time.
    QList<int> numbers;
    // Matches lines that start with a segment number followed by the 0:20.0 time every new segment
    // has; header and total lines do not match.
    const QRegularExpression dataRow(QStringLiteral("^\\s*(\\d+)\\s+0:20\\.0\\s"));
    for (const QString& line : text.out.split(u'\n')) {
        const QRegularExpressionMatch m = dataRow.match(line);
        if (m.hasMatch())
            numbers << m.captured(1).toInt();
    }
    // Every segment must appear once, numbered 1 to N in order, across the page breaks.
    ASSERT_EQ(numbers.size(), kMaxSegments);
    for (int i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], i + 1) << "row " << i;
}

TEST(PrintCommand, TheChosenFontIsTheOneInThePdf)
{
    QTemporaryDir dir;
    const QString session = writeRegularSession(dir, 3);
    const QString pdf = dir.filePath(QStringLiteral("Bold.pdf"));
    const CliRun printed = runCli({QStringLiteral("print"), session, QStringLiteral("--pdf"), pdf, QStringLiteral("--font"),
                                   QStringLiteral("dejavu serif"), QStringLiteral("--bold")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const CliRun fonts = runProgram(popplerTool("pdffonts"), {pdf});
    // pdffonts lists the embedded face by its PostScript name, so both the family and --bold must
    // take effect.
    EXPECT_TRUE(fonts.out.contains(QStringLiteral("DejaVuSerif-Bold"))) << fonts.out.toStdString();
}

TEST(PrintCommand, RefusesWhatItCannotPrintAndLeavesTheOutputAlone)
{
    QTemporaryDir dir;
    const QString good = writeRegularSession(dir, 2);
    writeFileBytes(dir.filePath(QStringLiteral("Short.KR2")), QByteArray(44, '\0'));
    writeFileBytes(dir.filePath(QStringLiteral("Long.KR2x")), QByteArray(46, '\0'));
    const QString pdf = dir.filePath(QStringLiteral("Kept.pdf"));
    // An existing output file; no refused case may change these bytes.
    writeFileBytes(pdf, "an older document");
    const QString readError = QStringLiteral("File read ERROR!: Improper file structure or file corrupt.");
    struct Case {
        QStringList args;
        int exitCode;
        QString message;
    };
    const Case cases[] = {
        {{dir.filePath(QStringLiteral("Missing.KR2")), QStringLiteral("--pdf"), pdf}, 1,
         QStringLiteral("Missing.KR2\nThe file does not exist.")},
        {{dir.filePath(QStringLiteral("Short.KR2")), QStringLiteral("--pdf"), pdf}, 1, readError},
        {{dir.filePath(QStringLiteral("Long.KR2x")), QStringLiteral("--pdf"), pdf}, 1, readError},
        {{good, QStringLiteral("--pdf"), pdf, QStringLiteral("--font"), QStringLiteral("No Such Face")},
         1,
         QStringLiteral("Font name <No Such Face> can not be used\nPlease select another.")},
        {{good}, 2, QStringLiteral("usage: corvane print FILE.KR2 --pdf OUT.pdf")},
    };
    // File and font problems give exit 1; a missing --pdf prints the usage and gives exit 2.
    for (const Case& c : cases) {
        const CliRun r = runCli(QStringList{QStringLiteral("print")} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // Checked after every case, so no refusal may truncate or replace the PDF.
        EXPECT_EQ(readFileBytes(pdf), QByteArray("an older document"));
    }
}
