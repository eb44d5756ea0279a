/*
 * Checks the running texts at the top and bottom of score pages: how field codes expand, where a
 * text is anchored and drawn, how it streams and undoes, and how much room it takes from the
 * layout. Most tests hand a bare CScHeaderFooter a page index, a PageFrame and a time, so the
 * clock has no say in the result; the later ones go through pages of a CScScore. Tests that
 * hit-test draw first, since drawing fills the box GetCachedRect returns. Hosts and the action
 * process are static state, so tests that use them reset them at the end.
 */
#include "score/headers/CScHeaderFooter.h"
#include "kit/HeadlessHost.h"

#include "foundation/draw/CMDC.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/ScHeaderFooterHost.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>

namespace {

// 5 March 2024, 9:07 in the morning.
const QDateTime kMorning(QDate(2024, 3, 5), QTime(9, 7, 41));

// The four margins all differ, so mixing up two sides changes a coordinate. The text area runs
// from x 100 to 2880 - 120 = 2760 and from y 140 to 4073 - 160 = 3913.
CScHeaderFooter::PageFrame A4Frame()
{
    CScHeaderFooter::PageFrame frame;
    frame.nWidth = 2880;
    frame.nHeight = 4073;
    frame.nLeftMargin = 100;
    frame.nRightMargin = 120;
    frame.nTopMargin = 140;
    frame.nBottomMargin = 160;
    return frame;
}

// The page index counts from 0 and includes the title pages. The printed number is index - title
// pages + start number: index 4 with one title page and start 1 gives 4, index 3 with none and
// start 10 gives 13. An index below the title page count gives an empty text.
struct ExpansionCase
{
    const char* pText;
    unsigned short nTitlePages;
    unsigned short nStartNumber;
    int nPageIndex;
    QDateTime now;
    const char* pExpected;
};

TEST(CScHeaderFooterTest, FieldsExpandToPageNumberDateAndTime)
{
    // The last second of the year shows that time is cut to the minute, not rounded: 23:59:59
    // stays 23:59 and the date does not roll over.
    const QDateTime newYearsEve(QDate(2023, 12, 31), QTime(23, 59, 59));
    // Codes work in either case. Dates carry no leading zeros (2024/3/5) while times do (09:07).
    // An unknown code gives up only its own # sign before the scan goes on: in ##P the first #
    // stays, and the second still forms #P, which gives #1.
    const ExpansionCase cases[] = {
        {"Page #P", 1, 1, 0, kMorning, ""}, // the title page carries nothing
        {"Page #P", 1, 1, 1, kMorning, "Page 1"},
        {"Page #P", 1, 1, 4, kMorning, "Page 4"},
        {"#P", 2, 5, 2, kMorning, "5"},
        {"Page #P - #p", 0, 1, 0, kMorning, "Page 1 - 1"},
        {"#D", 0, 1, 0, kMorning, "2024/3/5"},
        {"#T", 0, 1, 0, kMorning, "09:07"},
        {"#d at #t", 0, 1, 0, newYearsEve, "2023/12/31 at 23:59"},
        {"#P of #P", 0, 10, 3, kMorning, "13 of 13"},
        {"##P #x #", 0, 1, 0, kMorning, "#1 #x #"}, // unknown codes stay as they are
        {"", 0, 1, 0, kMorning, ""},
    };
    for (const ExpansionCase& c : cases) {
        CScHeaderFooter footer;
        footer.SetText(CMString(c.pText));
        footer.SetTitlePageCount(c.nTitlePages);
        footer.SetStartPageNo(c.nStartNumber);
        EXPECT_EQ(footer.ExpandText(c.nPageIndex, c.now), CMString(c.pExpected))
            << c.pText << " on page index " << c.nPageIndex;
    }
}

// Identities 1 and 2 hang from the top margin, 3 and 4 stand at the bottom one. Alignment 0 is
// left, 1 centre and 2 right. The expected flags tell the drawing which point of the text lies on
// the anchor: its top for headers, its baseline for footers.
struct AnchorCase
{
    unsigned char nIdentity;
    unsigned char nAlign;
    unsigned char nFlip;
    int nPageIndex;
    int nX;
    int nY;
    int nFlags;
};

TEST(CScHeaderFooterTest, AnchorFollowsIdentityAlignmentAndFlip)
{
    // The inset moves a text into the page vertically only; sideways the anchor lies on the margin
    // itself.
    const int top = 140 + CScHeaderFooter::kMarginInset;
    const int bottom = 4073 - 160 - CScHeaderFooter::kMarginInset;
    const int left = 100;
    const int right = 2880 - 120;
    // Centred between the margins, not on the paper: 100 + 2660 / 2 = 1430, whereas the middle of
    // the paper is 1440.
    const int centre = 100 + (2880 - 100 - 120) / 2;
    const AnchorCase cases[] = {
        {1, 0, 0, 0, left, top, CMDC::kAlignTop | CMDC::kAlignLeft},
        {2, 1, 0, 1, centre, top, CMDC::kAlignTop | CMDC::kAlignCenter},
        {3, 2, 0, 1, right, bottom, CMDC::kAlignBaseline | CMDC::kAlignRight},
        // Flipped: the outer edge changes on odd page indexes only.
        {4, 2, 1, 0, right, bottom, CMDC::kAlignBaseline | CMDC::kAlignRight},
        {4, 2, 1, 1, left, bottom, CMDC::kAlignBaseline | CMDC::kAlignLeft},
        {1, 0, 1, 3, right, top, CMDC::kAlignTop | CMDC::kAlignRight},
        {1, 1, 1, 3, centre, top, CMDC::kAlignTop | CMDC::kAlignCenter},
        // An alignment the program does not know places nothing horizontally.
        {3, 7, 0, 0, 0, bottom, CMDC::kAlignBaseline},
    };
    for (const AnchorCase& c : cases) {
        CScHeaderFooter text;
        text.SetIdentity(c.nIdentity);
        text.SetAlign(c.nAlign);
        // Flipping swaps left and right on odd page indexes: alignment 2 moves from x 2760 on
        // index 0 to x 100 on index 1. A centred text has no outer edge and stays where it is.
        text.SetFlipOddEven(c.nFlip);
        // Starts with every bit set, so GetAnchor has to overwrite the value; flags it left alone
        // or merely combined with the old ones would fail the comparison.
        short flags = -1;
        const CMPoint anchor = text.GetAnchor(c.nPageIndex, A4Frame(), &flags);
        EXPECT_EQ(anchor.x(), c.nX) << "identity " << int(c.nIdentity) << " align " << int(c.nAlign);
        EXPECT_EQ(anchor.y(), c.nY) << "identity " << int(c.nIdentity) << " align " << int(c.nAlign);
        EXPECT_EQ(flags, c.nFlags) << "identity " << int(c.nIdentity) << " align " << int(c.nAlign);
    }
    CScHeaderFooter text;
    EXPECT_EQ(text.GetAnchor(0, A4Frame(), nullptr).x(), left); // the flags out-place may be null
}

// Fixes the font at 12 points before scaling, so the result depends on the ratio of size to
// reference alone and not on the default font of the machine.
int PointSizeAfterScaling(int size, int reference)
{
    CScHeaderFooter text;
    QFont font = text.GetFontText();
    font.setPointSize(12);
    text.SetFont(font);
    text.ScaleFontSize(size, reference);
    return text.GetFontText().pointSize();
}

TEST(CScHeaderFooterTest, ScaledFontsShrinkLessThanTheMusicAndNeverGrow)
{
    // Proportional scaling of 12 points would give 6 at 50 %, but the result stays at 9 from 50 %
    // to 75 %. At 40 % it is 7 instead of 4.8, and at 90 % the 10.8 comes out as 10. Above 100 %
    // the font keeps its 12 points, and a reference of 0 must not lead to a division.
    const struct
    {
        int nSize;
        int nReference;
        int nPointSize;
    } cases[] = {
        {50, 100, 9}, {70, 100, 9},  {75, 100, 9},   {60, 100, 9}, // 60 % no longer jumps to 90 %
        {40, 100, 7}, {90, 100, 10}, {150, 100, 12}, {100, 100, 12}, {100, 0, 12}, // no reference: unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointSizeAfterScaling(c.nSize, c.nReference), c.nPointSize)
            << c.nSize << "/" << c.nReference;

    // Walks through the percentages one by one, because single samples could miss a step where the
    // rule changes and the font jumps back. The lower limit of 1 matters at the small end: 1 % of
    // 12 points is far below one point, and QFont takes only sizes above zero.
    int previous = 0;
    for (int size = 1; size <= 200; ++size) {
        const int points = PointSizeAfterScaling(size, 100);
        EXPECT_GE(points, previous) << "a larger scale gave a smaller font at " << size << " %";
        EXPECT_GE(points, 1);
        previous = points;
    }
}

// Returns the body with its length field in front. The check inside is an EXPECT because an ASSERT
// cannot be used in a function that returns a value, so after a failed write the caller still gets
// whatever reached the buffer.
QByteArray WrittenBody(CScHeaderFooter& text, CScStreamContext* context)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    EXPECT_TRUE(text.WriteBody(&buffer, context));
    return buffer.data();
}

TEST(CScHeaderFooterTest, DefaultsWriteOnlyFontIdentityAndSize)
{
    CScHeaderFooter text;
    text.SetIdentity(CScHeaderFooter::kFooter1);
    const QByteArray body = WrittenBody(text, nullptr);
    // int32 length, tag 50 + font record, tag 56 + 1 byte, tag 57 + 2 bytes.
    ASSERT_GT(body.size(), 4 + 1 + 5);
    // The length takes bytes 0 to 3, so the first tag stands at index 4. The size check before it
    // keeps this access and the last five bytes within the array.
    EXPECT_EQ(body.at(4), char(50));
    // Hex 38 is tag 56 with identity 3, the first footer; hex 39 is tag 57 with the size 12 as two
    // bytes, low byte first (0c 00).
    EXPECT_EQ(body.right(5), QByteArray::fromHex("3803390c00"));
}

TEST(CScHeaderFooterTest, EverySettingSurvivesTheStream)
{
    // Right alignment, two title pages and start number 7 differ from a new object's left, 0 and
    // 1, so a setting lost on the way shows up in the copy instead of passing as a default.
    CScHeaderFooter text;
    QFont font = text.GetFontText();
    font.setFamily(QStringLiteral("Times New Roman"));
    text.SetFont(font);
    text.SetAlign(CScHeaderFooter::kAlignRight);
    text.SetFlipOddEven(1);
    text.SetTitlePageCount(2);
    text.SetStartPageNo(7);
    text.SetText(CMString("Seite #P, #D"));
    text.SetIdentity(CScHeaderFooter::kHeader2);
    text.SetFontSize(15);

    // Without a context and with one that announces 16-bit strings, as the chunk writer does.
    CScStreamContext context;
    context.nHeaderBytes[1] = 1;
    // Writer and reader get the same context in each round, because it decides the form of the
    // strings, and a body has to be read in the form in which it was written.
    for (CScStreamContext* given : {static_cast<CScStreamContext*>(nullptr), &context}) {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        ASSERT_TRUE(text.WriteBody(&buffer, given));
        buffer.seek(0);
        CScHeaderFooter copy;
        ASSERT_TRUE(copy.ReadBody(&buffer, given));
        EXPECT_EQ(copy.GetFontText().family(), QStringLiteral("Times New Roman"));
        EXPECT_EQ(copy.GetAlign(), CScHeaderFooter::kAlignRight);
        EXPECT_EQ(copy.GetFlipOddEven(), 1);
        EXPECT_EQ(copy.GetTitlePageCount(), 2);
        EXPECT_EQ(copy.GetStartPageNo(), 7);
        EXPECT_EQ(copy.GetText(), CMString("Seite #P, #D"));
        EXPECT_EQ(copy.GetIdentity(), CScHeaderFooter::kHeader2);
        EXPECT_EQ(copy.GetFontSize(), 15);
        // The reader has to use up the body exactly. If it stopped early or ran on, whatever
        // follows in the same stream would be read from the wrong place.
        EXPECT_EQ(buffer.pos(), buffer.size());
    }
}

TEST(CScHeaderFooterTest, TruncatedStreamFailsTheObject)
{
    CScHeaderFooter text;
    text.SetText(CMString("Page #P"));
    QByteArray body = WrittenBody(text, nullptr);
    // Keep the length field but cut the body: every cut must fail, none may read past the data.
    for (int cut = 5; cut < body.size(); ++cut) {
        // Cuts start at 5, so the length field and the first tag byte remain and the length still
        // announces the full body. The reader therefore has to notice by itself that the device
        // ends too soon.
        QByteArray damaged = body.left(cut);
        QBuffer buffer(&damaged);
        buffer.open(QIODevice::ReadOnly);
        CScHeaderFooter copy;
        EXPECT_FALSE(copy.ReadBody(&buffer, nullptr)) << "cut at " << cut;
    }
}

TEST(CScHeaderFooterTest, AssignFromIsOneUndoStepAndKeepsTheIdentity)
{
    // The process state is static and outlives a test, so it is cleared before and after; a
    // process left open elsewhere would otherwise mix with this one.
    CScActionProcess::Reset();
    CScScore score;
    CScHeaderFooter source;
    source.SetText(CMString("#P"));
    source.SetAlign(CScHeaderFooter::kAlignCenter);
    source.SetStartPageNo(3);
    source.SetFontSize(20);
    source.SetIdentity(CScHeaderFooter::kHeader1);

    CScHeaderFooter* footer = score.GetFooter1();
    CMString name("Edit footer");
    // The process has to be open before AssignFrom, so that the changes to the score's footer are
    // recorded, and closed before Undo, which then finds them as a single step.
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("HdFt"), &score, &name, true));
    footer->AssignFrom(&source);
    CScActionProcess::EndProcess(true, &score, nullptr, false);

    EXPECT_EQ(footer->GetText(), CMString("#P"));
    EXPECT_EQ(footer->GetStartPageNo(), 3);
    // The source is a header, yet the target stays a footer: the identity says which of the
    // score's texts this is and is not part of what gets copied.
    EXPECT_EQ(footer->GetIdentity(), CScHeaderFooter::kFooter1);
    // One Undo has to bring back text, alignment, start number and font size together; if
    // AssignFrom made a step for each setting, only the last would return.
    EXPECT_EQ(score.GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(footer->GetText(), CMString());
    EXPECT_EQ(footer->GetAlign(), CScHeaderFooter::kAlignLeft);
    EXPECT_EQ(footer->GetStartPageNo(), 1);
    EXPECT_EQ(footer->GetFontSize(), CScHeaderFooter::kDefaultFontSize);
    CScActionProcess::Reset();
}

// A white page at the default mapping (4 logical units to a pixel).
class PageCanvas : public kit::Canvas
{
public:
    // The canvas just holds the A4 frame: 2880 / 4 = 720 pixels across and 4073 / 4, a little over
    // 1018, down.
    PageCanvas() : kit::Canvas(720, 1020) {}
    // Non-white pixels in a device rectangle (right and bottom exclusive).
    int InkIn(int left, int top, int right, int bottom)
    {
        // A QRect made from two corner points includes both of them, so 1 is taken off to leave
        // out the right and bottom edges.
        return kit::InkCount(Finish(), QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    }
};

TEST(CScHeaderFooterTest, DrawsOnPagesAfterTheTitlePagesAndHitsItsBox)
{
    CScHeaderFooter footer;
    footer.SetIdentity(CScHeaderFooter::kFooter1);
    footer.SetAlign(CScHeaderFooter::kAlignRight);
    footer.SetTitlePageCount(1);
    footer.SetText(CMString("Page #P"));
    const CScHeaderFooter::PageFrame frame = A4Frame();
    const CMPoint anchor = footer.GetAnchor(1, frame, nullptr);

    {
        PageCanvas title;
        // Index 0 is below the title page count of 1, so neither ink nor a box may result. The
        // empty box also proves that the one checked further down comes from the second drawing.
        footer.DrawOnPage(title.DC(), 0, frame, kMorning);
        EXPECT_TRUE(footer.GetCachedRect().IsRectEmpty());
        EXPECT_EQ(title.InkIn(0, 0, 720, 1020), 0);
    }

    PageCanvas page;
    footer.DrawOnPage(page.DC(), 1, frame, kMorning);
    const CMRect box = footer.GetCachedRect();
    EXPECT_GT(box.right() - box.left(), 0);
    EXPECT_LT(box.top(), 0); // a footer sits on its baseline
    // Right-aligned at the right margin: the ink lies just left of the anchor, none right of it.
    const int anchorX = anchor.x() / 4;
    // Logical units become pixels by dividing by 4: the anchor at x 2760 lies at pixel 690, so the
    // ink is looked for between 630 and 690, and from 692 on the paper must be white.
    const int anchorY = anchor.y() / 4;
    EXPECT_GT(page.InkIn(anchorX - 60, anchorY - 12, anchorX, anchorY + 2), 0);
    EXPECT_EQ(page.InkIn(anchorX + 2, 0, 720, 1020), 0);

    // These points are in logical units. Eight units left of and above the anchor lie within a
    // right-aligned text on its baseline, while 40 units to the right lie beyond its end. A hit
    // gives 0, a miss -1.
    QPoint inside(anchor.x() - 8, anchor.y() - 8);
    QPoint outside(anchor.x() + 40, anchor.y() - 8);
    EXPECT_EQ(footer.HitTestOnPage(nullptr, &inside, 1, frame), 0);
    EXPECT_EQ(footer.HitTestOnPage(nullptr, &outside, 1, frame), -1);
    EXPECT_EQ(footer.HitTestOnPage(nullptr, &inside, 0, frame), -1); // title page

    // An empty text draws nothing and keeps the box of the last drawing.
    footer.SetText(CMString());
    // A fresh canvas, because the ink of the earlier drawing would still be on the first one.
    PageCanvas again;
    footer.DrawOnPage(again.DC(), 1, frame, kMorning);
    EXPECT_EQ(again.InkIn(0, 0, 720, 1020), 0);
    EXPECT_EQ(footer.GetCachedRect(), box);
}

// Stands in for the dialog: it notes which score and identity it was asked to edit, and m_bAccept
// gives the user's answer. Register takes its address, so another host must be in place before it
// goes out of scope.
class RecordingHost : public HeadlessScHeaderFooterHost
{
public:
    bool EditHeaderFooter(CScScore* score, int identity) override
    {
        m_pEditedScore = score;
        m_nEditedIdentity = identity;
        return m_bAccept;
    }
    void RedrawScoreWithLayout(CScScore* score) override { m_pRedrawn = score; }

    bool m_bAccept = true;
    CScScore* m_pEditedScore = nullptr;
    int m_nEditedIdentity = 0;
    CScScore* m_pRedrawn = nullptr;
};

TEST(CScHeaderFooterTest, DoubleClickOnTheTextOpensTheDialogAndRedrawsWhenAccepted)
{
    CScScore score;
    CScHeaderFooter* header = score.GetHeader2();
    header->SetText(CMString("Title"));
    const CScHeaderFooter::PageFrame frame = A4Frame();
    PageCanvas page;
    // Drawn before any click, so that the box of the text is known.
    header->DrawOnPage(page.DC(), 0, frame, kMorning);
    const CMPoint anchor = header->GetAnchor(0, frame, nullptr);

    RecordingHost host;
    ScHeaderFooterHost::Register(&host);
    // The header is left-aligned, so its text begins at the anchor and a point 50 units to the
    // left misses it.
    QPoint miss(anchor.x() - 50, anchor.y());
    EXPECT_FALSE(header->OnDoubleClick(nullptr, &miss, 0, frame));
    EXPECT_EQ(host.m_pEditedScore, nullptr);

    QPoint hit(anchor.x() + 4, anchor.y() + 4);
    host.m_bAccept = false;
    // A refused dialog still receives the right score and identity, but must not cause a redraw,
    // since nothing has changed.
    EXPECT_FALSE(header->OnDoubleClick(nullptr, &hit, 0, frame));
    EXPECT_EQ(host.m_pEditedScore, &score);
    EXPECT_EQ(host.m_nEditedIdentity, CScHeaderFooter::kHeader2);
    EXPECT_EQ(host.m_pRedrawn, nullptr);

    host.m_bAccept = true;
    EXPECT_FALSE(header->OnDoubleClick(nullptr, &hit, 0, frame)); // the page goes on with its own handling
    EXPECT_EQ(host.m_pRedrawn, &score);
    kit::UseHeadless<ScHeaderFooterHost, HeadlessScHeaderFooterHost>();
}

} // namespace

namespace {

TEST(CScHeaderFooterPageTest, PagesOfTheScoreGiveIndexAndGeometry)
{
    CScScore score;
    CScPage* pages[2];
    for (CScPage*& page : pages) {
        // Two pages with the measurements of A4Frame, this time read from the pages themselves.
        // Their order in the page list gives them the indexes 0 and 1.
        page = new CScPage(score.GetPageList());
        score.GetPageList()->AddSubObject(page);
        page->SetWidth(2880);
        page->SetHeight(4073);
        page->SetLeftMargin(100);
        page->SetRightMargin(120);
        page->SetTopMargin(140);
        page->SetBottomMargin(160);
    }
    CScHeaderFooter* footer = score.GetFooter1();
    footer->SetText(CMString("#P"));
    footer->SetTitlePageCount(1);
    footer->SetAlign(CScHeaderFooter::kAlignCenter);
    EXPECT_EQ(footer->GetPageIndex(pages[1]), 1);
    const CMPoint anchor = footer->GetAnchor(1, pages[1], nullptr);
    EXPECT_EQ(anchor.x(), 100 + (2880 - 220) / 2);
    EXPECT_EQ(anchor.y(), 4073 - 160 - CScHeaderFooter::kMarginInset);

    PageCanvas canvas;
    footer->DrawOnPage(canvas.DC(), pages[0]); // the title page
    EXPECT_TRUE(footer->GetCachedRect().IsRectEmpty());
    footer->DrawOnPage(canvas.DC(), pages[1]);
    EXPECT_FALSE(footer->GetCachedRect().IsRectEmpty());
    // The anchor is the middle of the baseline, so a point 4 units above it falls into the digit's
    // box. The same point misses on the first page, which is a title page.
    QPoint onText(anchor.x(), anchor.y() - 4);
    EXPECT_EQ(footer->HitTestOnPage(nullptr, &onText, pages[1]), 0);
    EXPECT_EQ(footer->HitTestOnPage(nullptr, &onText, pages[0]), -1);

    CScPage stray(nullptr); // not in the score: carries no text
    EXPECT_EQ(footer->GetPageIndex(&stray), -1);
    EXPECT_EQ(footer->HitTestOnPage(nullptr, &onText, &stray), -1);
}

TEST(CScHeaderFooterPageTest, ADoubleClickOnAPageOpensTheTextUnderThePoint)
{
    CScScore score;
    auto* page = new CScPage(score.GetPageList());
    score.GetPageList()->AddSubObject(page);
    page->SetWidth(2880);
    page->SetHeight(4073);
    page->SetLeftMargin(100);
    page->SetRightMargin(120);
    page->SetTopMargin(140);
    page->SetBottomMargin(160);
    score.GetHeader1()->SetText(CMString("Title"));
    score.GetFooter2()->SetText(CMString("#P"));
    score.GetFooter2()->SetAlign(CScHeaderFooter::kAlignRight);
    PageCanvas canvas;
    // The page draws its headers and footers itself, which gives them the boxes the clicks below
    // are tested against.
    page->Draw(canvas.DC(), &score);

    RecordingHost host;
    ScHeaderFooterHost::Register(&host);
    const CMPoint headerAt = score.GetHeader1()->GetAnchor(0, page, nullptr);
    const CMPoint footerAt = score.GetFooter2()->GetAnchor(0, page, nullptr);
    const struct
    {
        QPoint point;
        CScScore* pEdited;
        int nIdentity;
    } cases[] = {
        {QPoint(headerAt.x() + 4, headerAt.y() + 4), &score, CScHeaderFooter::kHeader1},
        {QPoint(footerAt.x() - 4, footerAt.y() - 4), &score, CScHeaderFooter::kFooter2},
        {QPoint(1400, 2000), nullptr, 0}, // the middle of the paper holds no text
    };
    for (const auto& c : cases) {
        // Cleared for each case, or the click on bare paper would still show the footer recorded
        // before it.
        host.m_pEditedScore = nullptr;
        host.m_nEditedIdentity = 0;
        QPoint point = c.point;
        page->MouseDoubleClick(nullptr, &point, 0);
        EXPECT_EQ(host.m_pEditedScore, c.pEdited) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(host.m_nEditedIdentity, c.nIdentity) << c.point.x() << "," << c.point.y();
    }
    kit::UseHeadless<ScHeaderFooterHost, HeadlessScHeaderFooterHost>();
}

// What a header's text covers, measured in the drawing: its ink never reaches below the bottom the layout
// keeps clear for it.
TEST(CScHeaderFooterPageTest, TheBottomOnAPageCoversTheDrawnText)
{
    const CScHeaderFooter::PageFrame frame = A4Frame();
    for (unsigned short size : {9, 12, 24}) {
        CScHeaderFooter header;
        header.SetIdentity(CScHeaderFooter::kHeader1);
        header.SetTitlePageCount(1);
        header.SetFontSize(size);
        // The letters with tails take the ink as far below the baseline as the text can go, which
        // is what the bottom has to cover.
        header.SetText(CMString("Fugue, page #P - gjpqy"));
        // Zero means that nothing has to be kept clear on this page.
        EXPECT_EQ(header.GetBottomOnPage(0, frame), 0) << "title page";
        PageCanvas canvas;
        header.DrawOnPage(canvas.DC(), 1, frame, kMorning);
        const QRect ink = kit::InkBounds(canvas.Finish());
        ASSERT_FALSE(ink.isNull()) << size;
        const int bottom = header.GetBottomOnPage(1, frame);
        // ink.bottom() is the last inked pixel row, and a row covers four logical units, so its
        // lower edge is 4 * (row + 1): ink down to row 49 needs a bottom of at least 200.
        EXPECT_GE(bottom, 4 * (ink.bottom() + 1)) << size;
        // Not a page's worth either: the text's own height and a little.
        EXPECT_LE(bottom, frame.nTopMargin + CScHeaderFooter::kMarginInset + 4 * 3 * size) << size;
    }
    CScHeaderFooter footer;
    footer.SetIdentity(CScHeaderFooter::kFooter1);
    footer.SetText(CMString("#P"));
    EXPECT_EQ(footer.GetBottomOnPage(1, frame), 0);
}

class HeaderLayoutTest : public kit::ScoreTest
{
};

// A header set on a score laid out without one: the first system of every page that shows it moves below
// it, with the systems after it, and the title page stays as it was.
TEST_F(HeaderLayoutTest, FirstSystemsMoveBelowAHeaderThatShowsOnTheirPage)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 4);
    CScPage* first = score->GetPage(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetSystemAt(0), nullptr);
    CScPage* second = kit::AppendPage(score.get());
    second->SetWidth(first->GetWidth());
    second->SetHeight(first->GetHeight());
    second->SetLeftMargin(first->GetLeftMargin());
    second->SetRightMargin(first->GetRightMargin());
    second->SetTopMargin(first->GetTopMargin());
    second->SetBottomMargin(first->GetBottomMargin());
    kit::AppendColumns(score.get(), 4);
    CScSystem* top = kit::AppendSystem(second, 2);
    CScSystem* next = kit::AppendSystem(second, 2);
    // Laid out without a header, the page's first system stands at the top margin.
    ASSERT_EQ(top->GetPosY(), second->GetTopMargin());
    // The positions are noted before the header is set; they are the measure for what may move
    // afterwards and what may not.
    const int firstPageY = first->GetSystemAt(0)->GetPosY();
    const int gap = next->GetPosY() - top->GetPosY();

    CScHeaderFooter* header = score->GetHeaderFooter(CScHeaderFooter::kHeader1);
    header->SetTitlePageCount(1);
    header->SetText(CMString("Fugue, page #P"));
    // Called once text and title page count are set, because both decide on which pages the header
    // shows and how far down it reaches.
    score->KeepFirstSystemsBelowHeaders();

    CScHeaderFooter::PageFrame frame = CScHeaderFooter::GetPageFrame(second);
    const int headerBottom = header->GetBottomOnPage(1, frame);
    // Guards the test itself: if the header ended above the top margin, the system would have no
    // need to move and the checks below would prove nothing.
    ASSERT_GT(headerBottom, second->GetTopMargin());
    EXPECT_EQ(top->GetPage(), second);
    EXPECT_GE(top->GetPosY(), headerBottom);
    EXPECT_EQ(second->GetFirstSystemTop(), top->GetPosY());
    // The following system moves by the same amount, so the distance between the two stays as it
    // was laid out.
    EXPECT_EQ(next->GetPosY() - top->GetPosY(), gap);
    EXPECT_EQ(first->GetSystemAt(0)->GetPosY(), firstPageY);

    // A system that starts a page afresh starts below the header too.
    CScPage* third = kit::AppendPage(score.get());
    third->SetTopMargin(second->GetTopMargin());
    kit::AppendColumns(score.get(), 2);
    CScSystem* fresh = kit::AppendSystem(third, 2);
    EXPECT_GE(fresh->GetPosY(), header->GetBottomOnPage(2, CScHeaderFooter::GetPageFrame(third)));
}

} // namespace
