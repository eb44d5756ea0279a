#include "recognition/builder/SemPageServices.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// A 20 x 6 page: row 1 ink at columns 3, 4 and 15, row 3 ink at column 0 and 19, the rest paper. Grey 127 is
// ink and 128 paper.
QImage SmallPage()
{
    QImage page(20, 6, QImage::Format_Grayscale8);
    page.fill(255);
    uchar* pRow1 = page.scanLine(1);
    pRow1[3] = 0;
    pRow1[4] = 127;
    pRow1[9] = 128;
    pRow1[15] = 0;
    uchar* pRow3 = page.scanLine(3);
    pRow3[0] = 0;
    pRow3[19] = 0;
    return page;
}

TEST(SemPageServicesTest, TheInkOfARowIsFoundWithinTheColumnsAskedAndThePage)
{
    struct Case
    {
        int nRow, nFrom, nTo;
        bool bFound;
        int nFirst, nLast;
    };
    const Case cases[] = {
        {1, 0, 20, true, 3, 15},    // the whole row
        {1, 4, 15, true, 4, 4},     // the range ends before column 15
        {1, 5, 15, false, 0, 0},    // only paper (and grey 128) between
        {1, -50, 500, true, 3, 15}, // clipped to the page
        {3, 0, 20, true, 0, 19},    // ink at both page edges
        {3, 1, 19, false, 0, 0},
        {0, 0, 20, false, 0, 0}, // a row without ink
        {6, 0, 20, false, 0, 0}, // below the page
        {-1, 0, 20, false, 0, 0},
        {1, 15, 15, false, 0, 0}, // an empty range
        {1, 25, 30, false, 0, 0}, // right of the page
    };
    // The grey page is read through its rows, any other picture pixel by pixel: both must agree.
    for (QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_RGB32}) {
        SemPageServices services;
        services.pageBitmap = SmallPage().convertToFormat(format);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "format " << format << " row " << c.nRow << " from " << c.nFrom
                                            << " to " << c.nTo);
            int nFirst = -7;
            int nLast = -7;
            ASSERT_EQ(services.FindInkInRow(c.nRow, c.nFrom, c.nTo, &nFirst, &nLast), c.bFound);
            if (c.bFound) {
                EXPECT_EQ(nFirst, c.nFirst);
                EXPECT_EQ(nLast, c.nLast);
            } else {
                EXPECT_EQ(nFirst, -7) << "nothing found must leave the answers alone";
                EXPECT_EQ(nLast, -7);
            }
        }
    }
}

} // namespace
