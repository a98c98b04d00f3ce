/*
 * Checks sessionCsv. It writes a header line, then one line per record: number, kind, quoted time,
 * start and finish values, and the device bytes as spaced hex. A final total line carries the
 * session time, and a quote inside a time is doubled.
 */
#include "print/sessioncsv.h"
#include "support/testworkspace.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(SessionCsv, OneRowPerSegmentWithValuesAndDeviceBytesThenTheTotal)
{
    SegmentRecord regular = test::regularSegment(1);
    SegmentRecord special = test::specialSegment(SegmentKind::Supplemental, 2);
    special.Ch1FreqStart = 7.83f;
    special.setSegTimeText(QStringLiteral("Spc\"Seg")); // a quote inside stays one field
    EXPECT_EQ(sessionCsv({regular, special}),
              QByteArray("number,kind,time,ch1_freq_start,ch1_brite_start,ch2_freq_start,ch2_brite_start,pitch_start,"
                         "ch1_freq_finish,ch1_brite_finish,ch2_freq_finish,ch2_brite_finish,pitch_finish,device_bytes\n"
                         "1,regular,\" 0:20.0\",8,15,4,15,150,8,15,4,15,150,C8 28 28 FF FF 33 F0 40 03 01 14 14\n"
                         "2,special,\"Spc\"\"Seg\",7.83,15,4,15,150,8,15,4,15,150,C8 28 28 FF FF 33 F0 11 22 60 14 14\n"
                         "total,,\"00:00:20\",200\n"));
}
