/*
 * Drives a rich-text view and the editor wrapped around it along four paths: saving to and loading
 * from a byte block, breaking text into lines, handling key, mouse and clipboard input, and
 * drawing or measuring a saved block on a canvas. The usual sequence is to start the document with
 * InitText, set an insert style, insert text, and then read the layout or pass a saved block to a
 * second view. Text whose layout is checked is set in one pinned face, and expected positions are
 * mostly computed from widths read back from a probe view. The character box collection, the last
 * drag point and the application font outlive a single view, so the tests that touch them put them
 * back before they end.
 */
#include "foundation/containers/CMRectArray.h"
#include "kit/InkCanvas.h"
#include "score/texts/CMTextEditor.h"
#include "score/texts/CTextEditView.h"
#include "score/texts/CTextUndoManager.h"
#include "score/texts/NumberedIndentRepair.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QFontMetrics>
#include <QSize>
#include <QKeyEvent>
#include <QMimeData>
#include <QtEndian>

#include <thread>

#include <gtest/gtest.h>

namespace {

// Texts that are measured use a pinned face, so that widths do not depend on what fontconfig picks.
const char* const kFace = "Liberation Sans";

// Fields other than face, size and h space keep the style's defaults. A test that needs a colour
// or a font style sets it on the returned copy before handing it to SetInsertStyle.
CTextStyle PinnedStyle(int size, int hSpace = 0)
{
    CTextStyle style;
    style.SetFontName(CMString(kFace));
    style.SetFontSize(size);
    style.SetHSpace(static_cast<short>(hSpace));
    return style;
}

// A view holding the text in one pinned style, laid out in a frame of the given width (logical units).
void Fill(CTextEditView* view, const QString& text, const CTextStyle& style, int frameWidth = 100000)
{
    view->SetTextFrame(CMRect(0, 0, frameWidth, 10000));
    view->ClearDocument();
    view->InitText();
    // The insert style has to be set before InsertString, because characters take the style in
    // force when they go in. A later SetInsertStyle leaves the characters already inserted alone,
    // which is how a test gets two styles into one text.
    view->SetInsertStyle(style);
    view->InsertString(text);
    view->SetTextFrame(CMRect(0, 0, frameWidth, 10000));
    view->LayoutText();
}

// Hands the press straight to the view, with no widget, event loop or key release involved. The
// key code and the text are separate inputs: shortcuts pass both, as in Control+Z with "z", while
// a key such as Right is sent with empty text.
void Key(CTextEditView* view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    view->KeyPressEvent(&event);
}

// Qt's codes for letter keys are the codes of the capital letters, so "a" is sent as key 0x41 with
// the text "a". Capitals are sent without a Shift modifier. One event is sent per character, so
// with undo enabled a typed word gives as many undo steps as it has letters.
void Type(CTextEditView* view, const QString& text)
{
    for (QChar c : text)
        Key(view, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

// The two length prefixes of a block are big-endian, while the fields inside its style part are
// little-endian, hence the separate readers. None of them checks the range: the caller must know
// that the block reaches past the bytes it asks for.
int BE32(const QByteArray& bytes, int at)
{
    return qFromBigEndian<qint32>(bytes.constData() + at);
}

int LE32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}

// Reads through a signed 16-bit type, so the bytes FF FF give -1 and not 65535. Run counts are
// fields of this kind, and a negative one is among the malformed cases below.
int LE16(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<qint16>(bytes.constData() + at);
}

// The view's own GetText includes the end marker that closes the document. This removes that
// character wherever it occurs in the copy, so it suits comparisons of visible text but not tests
// about where the marker stands.
QString Plain(const CTextEditView& view)
{
    QString text = view.GetText();
    return text.remove(QChar(CTextEditView::kEndMarker));
}

// Pins the block layout byte by byte. First comes a 4-byte text length, here 6 for "a", "b" and
// the end marker 0x1A at two bytes each, then the text, then a 4-byte style length at offset 10,
// then the style part at offset 14. That part holds a 40-byte header, run records of 440 bytes,
// two bytes of width per character and 8 bytes per paragraph. With two runs the style part is 40 +
// 880 + 6 + 8 = 934 bytes and the whole block 948.
TEST(CTextEditViewBlockTest, TwoCharactersInTheDefaultStyleGiveTheDocumentedBytesAndReadBackToThem)
{
    CTextEditView view;
    view.InitText();
    view.InsertString(QStringLiteral("ab"));
    QByteArray block;
    ASSERT_TRUE(view.SaveRichText(&block));
    ASSERT_GE(block.size(), 14 + 40);
    EXPECT_EQ(block.left(4), QByteArray::fromHex("00000006"));
    EXPECT_EQ(block.mid(4, 6), QByteArray::fromHex("610062001a00"));
    const int m = BE32(block, 10);
    EXPECT_EQ(block.mid(14, 8), QByteArray("VREDIT10"));
    // These three header fields give the byte sizes of the runs, the widths and the paragraph
    // records, at offsets 8, 12 and 16 of the style part. Later tests patch the same fields to
    // build damaged or unusual blocks.
    const int s = LE32(block, 22);
    const int w = LE32(block, 26);
    const int p = LE32(block, 30);
    // "a" and "b" share a run; the end marker measures as width 0 and so starts a second one.
    EXPECT_EQ(s % 440, 0);
    EXPECT_GE(s, 440);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(p, 8);
    EXPECT_EQ(LE16(block, 34), 1);
    EXPECT_EQ(block.mid(36, 18), QByteArray(18, '\0'));
    EXPECT_EQ(m, 40 + s + w + p);
    EXPECT_EQ(block.size(), 4 + 6 + 4 + m);

    // Saving what was loaded must give identical bytes. This catches a field that the loader drops
    // or normalises, even where no getter shows it.
    CTextEditView back;
    ASSERT_TRUE(back.LoadRichText(block));
    QByteArray again;
    back.SaveRichText(&again);
    EXPECT_EQ(again, block);
}

// The empty document still holds its end marker, so the size is 4 + 2 + 4 + 40 + 440 + 2 + 8 = 500
// bytes: text length, marker, style length, header, one run, one width and one paragraph record.
// The style length at offset 6 leaves out the first ten bytes and is therefore 490.
TEST(CTextEditViewBlockTest, TheMinimalDocumentIsFiveHundredBytesOfOneRun)
{
    CTextEditView view;
    view.InitText();
    QByteArray block;
    view.SaveRichText(&block);
    ASSERT_EQ(block.size(), 500);
    EXPECT_EQ(BE32(block, 6), 490);
    // The run starts at 50, after 4 bytes of text length, 2 of marker, 4 of style length and 40 of
    // header. It ends at 490, the marker's width follows, and the paragraph record begins at 492.
    const QByteArray run = block.mid(50, 440);
    EXPECT_EQ(LE16(run, 0), 1);
    EXPECT_EQ(LE16(run, 4), 30);
    EXPECT_EQ(LE16(run, 12), 1);
    // The invalid colour: model 0, alpha 65535.
    EXPECT_EQ(run.mid(24, 8), QByteArray::fromHex("00000000ffff0000"));
    // The default face, as UTF-32.
    EXPECT_EQ(run.mid(40, 8), QByteArray::fromHex("4100000072000000"));
    // One paragraph, automatic spacing.
    EXPECT_EQ(block.mid(492, 8), QByteArray::fromHex("0000000001000100"));
}

TEST(CTextEditViewBlockTest, StylesColoursNamesAndParagraphsSurviveAWriteAndALoad)
{
    CTextEditView view;
    view.InitText();
    CTextStyle red = PinnedStyle(20, 2);
    red.SetColor(CMColorRef(200, 10, 30));
    red.SetFontStyle(5);
    view.SetInsertStyle(red);
    view.InsertString(QStringLiteral("Al\nto"));
    // In "Al\nto" the line feed is at 2, so the range from 3 to 5 covers just "to". The centring
    // must reach the second paragraph and leave the first at 0, which shows that the paragraph
    // records are written and read back separately.
    view.SetSelection(3, 5);
    view.SetLineAdjust(CParagInfo::kAdjustCenter);
    QByteArray block;
    view.SaveRichText(&block);

    CTextEditView back;
    CMString text;
    QByteArray summary;
    ASSERT_TRUE(back.LoadRichText(block, &text, &summary));
    EXPECT_EQ(back.GetParagCount(), 2);
    EXPECT_EQ(back.GetParagByIndex(0)->GetLineAdjust(), 0);
    EXPECT_EQ(back.GetParagByIndex(1)->GetLineAdjust(), 1);
    const CTextStyle* t = back.GetStyleAt(3);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetFontName(), CMString(kFace));
    EXPECT_EQ(t->GetFontSize(), 20);
    EXPECT_EQ(t->GetHSpace(), 2);
    EXPECT_EQ(t->GetFontStyle(), 5);
    EXPECT_EQ(t->GetColor(), CMColorRef(200, 10, 30));
    EXPECT_EQ(t->GetWidth(), view.GetStyleAt(3)->GetWidth());
    EXPECT_EQ(text, view.GetText());
    CMTE_Property property;
    // The summary filled by LoadRichText is passed on here, so the property read has to agree with
    // what the full load just reported.
    ASSERT_TRUE(CTextEditView::GetTextProperty(block, &property, &summary));
    EXPECT_EQ(property.GetFontSize(), 20);
    EXPECT_EQ(property.GetFontName(), CMString(kFace));

    // A font name of 120 characters keeps its first 99 code points.
    CTextStyle longName = PinnedStyle(12);
    // The face name starts at byte 40 of a 440-byte run record and is stored as UTF-32, which
    // leaves 400 bytes, or room for 100 code points. A longer name is cut to 99 and the load still
    // succeeds.
    longName.SetFontName(CMString(QString(120, QLatin1Char('x'))));
    CTextEditView named;
    named.InitText();
    named.SetInsertStyle(longName);
    named.InsertString(QStringLiteral("q"));
    QByteArray namedBlock;
    named.SaveRichText(&namedBlock);
    CTextEditView namedBack;
    ASSERT_TRUE(namedBack.LoadRichText(namedBlock));
    EXPECT_EQ(namedBack.GetStyleAt(0)->GetFontName().size(), 99);
}

TEST(CTextEditViewBlockTest, MalformedBlocksFailCleanlyAndLeaveTheMinimalDocument)
{
    CTextEditView source;
    source.InitText();
    source.InsertString(QStringLiteral("abc"));
    QByteArray good;
    source.SaveRichText(&good);
    // Offset of the style length: the 4-byte prefix plus the text bytes. For "abc" with its marker
    // that is 4 + 8 = 12, so the style part starts at 16, its run size field is at 24, its width
    // size field at 28 and the first run at 56.
    const int styleAt = 4 + BE32(good, 0);
    // Both helpers patch a fresh copy of the good block, so a case differs from a loadable block
    // in one field and a refusal can be put down to that field.
    auto withLE32 = [&](int at, int value) {
        QByteArray bytes = good;
        qToLittleEndian<qint32>(value, bytes.data() + at);
        return bytes;
    };
    auto withBE32 = [&](int at, int value) {
        QByteArray bytes = good;
        qToBigEndian<qint32>(value, bytes.data() + at);
        return bytes;
    };
    QByteArray runTooLong = good;
    // A run record begins with its character count. The text has four units, so 200 claims far
    // more characters than exist, and the -3 below tests that the count is taken as signed.
    qToLittleEndian<qint16>(200, runTooLong.data() + styleAt + 4 + 40);
    QByteArray negativeRun = good;
    qToLittleEndian<qint16>(-3, negativeRun.data() + styleAt + 4 + 40);
    struct Case
    {
        // The cases move inwards through the format: no complete length, no style part, half a
        // header, then sizes and counts that contradict the data. The text length 0x7FFFFFF0 is 15
        // below the largest 32-bit signed value, so a bounds check that adds 16 or more to it in
        // that type would overflow. The last case leaves 2 bytes of widths for four characters
        // that need 8.
        const char* name;
        QByteArray block;
    } cases[] = {
        {"empty", QByteArray()},
        {"three bytes", QByteArray("\0\0\0", 3)},
        {"text part only", good.left(styleAt)},
        {"header cut", good.left(styleAt + 4 + 20)},
        {"runs past the style part", withLE32(styleAt + 4 + 8, 440 * 50)},
        {"negative widths", withLE32(styleAt + 4 + 12, -2)},
        {"a run counting more than the text", runTooLong},
        {"a negative run", negativeRun},
        {"text length past the block", withBE32(0, 0x7FFFFFF0)},
        {"fewer widths than characters", withLE32(styleAt + 4 + 12, 2)},
    };
    for (const Case& c : cases) {
        CTextEditView view;
        view.InitText();
        // The view holds text before the load, so a refused block must replace it with the minimal
        // document. Keeping "old", or ending with lists of differing lengths, would fail the four
        // counts below.
        view.InsertString(QStringLiteral("old"));
        EXPECT_FALSE(view.LoadRichText(c.block)) << c.name;
        EXPECT_EQ(view.GetUnitCount(), 1) << c.name;
        EXPECT_EQ(view.GetStyleCount(), 1) << c.name;
        EXPECT_EQ(view.GetParagCount(), 1) << c.name;
        EXPECT_EQ(view.GetLineCount(), 1) << c.name;
    }
}

// A damaged block may either be refused, leaving one unit, or be accepted, in which case the
// result must be consistent and reach a stable saved form. Which bytes lead to which outcome is
// deliberately not fixed here.
TEST(CTextEditViewBlockTest, EveryDamagedByteEitherFailsCleanlyOrSavesStably)
{
    // The fuzz target's property over every single-byte change of a small two-paragraph block.
    CTextEditView source;
    source.InitText();
    CTextStyle style = PinnedStyle(12);
    style.SetColor(CMColorRef(1, 2, 3));
    source.SetInsertStyle(style);
    source.InsertString(QStringLiteral("p\nq"));
    QByteArray good;
    source.SaveRichText(&good);
    for (int at = 0; at < good.size(); ++at) {
        // Many bytes of the block are zero already, so writing 0 there changes nothing. Such a
        // block has to load, and it goes through the same stability check as the others.
        for (char value : {'\x00', '\x7F', '\xFF'}) {
            QByteArray block = good;
            block[at] = value;
            CTextEditView view;
            if (!view.LoadRichText(block)) {
                ASSERT_EQ(view.GetUnitCount(), 1) << at;
                continue;
            }
            // These two invariants must hold after a successful load: there is one style per unit,
            // and the last unit is the end marker.
            ASSERT_EQ(view.GetStyleCount(), view.GetUnitCount()) << at;
            ASSERT_TRUE(view.IsEndMarkerAt(view.GetUnitCount() - 1)) << at;
            // The first save may differ from the damaged input, because loading can repair it.
            // Comparison therefore starts with the repaired form: once written, it must load and
            // be written again without a change.
            QByteArray first;
            view.SaveRichText(&first);
            CTextEditView again;
            ASSERT_TRUE(again.LoadRichText(first)) << at;
            QByteArray second;
            again.SaveRichText(&second);
            ASSERT_EQ(second, first) << at << " " << int(value);
        }
    }
}

// A run count is a signed 16-bit field and stops at 32767, while 40000 equal characters follow one
// another here. The writer has to spread them over more than one record, and the reader must join
// them again to 40001 units with the end marker.
TEST(CTextEditViewBlockTest, AStretchOfOneStyleLongerThanARunCountSplitsIntoRuns)
{
    CTextEditView view;
    view.InitText();
    view.InsertString(QString(40000, QLatin1Char('x')));
    QByteArray block;
    view.SaveRichText(&block);
    CTextEditView back;
    ASSERT_TRUE(back.LoadRichText(block));
    EXPECT_EQ(back.GetUnitCount(), 40001);
}

TEST(CTextEditViewBlockTest, LoadRepairsAMissingEndMarkerAndSurplusParagraphs)
{
    CTextEditView view;
    view.InitText();
    view.InsertString(QStringLiteral("ab"));
    QByteArray block;
    view.SaveRichText(&block);
    // The same text without its end marker, in one run of 2, with two paragraph records.
    QByteArray text = QByteArray::fromHex("00000004") + QByteArray::fromHex("61006200");
    // The style part begins at 14, after the text length, three 2-byte units and the style length.
    // Its first run and header are reused, so only the count and the three sizes need rewriting
    // for the hand-made block.
    const QByteArray style = block.mid(4 + 6 + 4);
    QByteArray header = style.left(40);
    QByteArray run = style.mid(40, 440);
    qToLittleEndian<qint16>(2, run.data());
    // The sizes must match the parts joined below: one run of 440 bytes, two widths in 4 bytes and
    // two paragraph records in 16. With the 40-byte header the style part is 500 bytes, which
    // becomes its big-endian prefix. A wrong size would test refusal and not repair.
    qToLittleEndian<qint32>(440, header.data() + 8);
    qToLittleEndian<qint32>(4, header.data() + 12);
    qToLittleEndian<qint32>(16, header.data() + 16);
    const QByteArray widths = QByteArray::fromHex("28002800");
    const QByteArray parags = QByteArray::fromHex("0000000001000300") + QByteArray::fromHex("0200000001000000");
    QByteArray stylePart = header + run + widths + parags;
    QByteArray prefix(4, '\0');
    qToBigEndian<qint32>(stylePart.size(), prefix.data());
    CTextEditView back;
    ASSERT_TRUE(back.LoadRichText(text + prefix + stylePart));
    EXPECT_EQ(back.GetText(), CMString(QStringLiteral("ab") + QChar(0x1A)));
    // The count is 3 because the restored marker gets a style of its own. The text has no line
    // feed, so it may have one paragraph, and the second record is dropped.
    EXPECT_EQ(back.GetStyleCount(), 3);
    EXPECT_EQ(back.GetParagCount(), 1);
    // The repaired end marker takes the style before it and no width.
    EXPECT_EQ(back.GetStyleAt(2)->GetWidth(), 0);
    EXPECT_EQ(back.GetStyleAt(2)->GetFontSize(), back.GetStyleAt(1)->GetFontSize());
}

// The two widths match the two characters of the run, so this block loads although its text has
// four units: "cd" has no run and is dropped. In the malformed case with too few widths, the runs
// cover four characters and there is one width, and that block is refused.
TEST(CTextEditViewBlockTest, UnitsBeyondTheRunsAreDroppedAndAMissingParagraphListGetsADefaultParagraph)
{
    CTextEditView view;
    view.InitText();
    view.InsertString(QStringLiteral("ab"));
    QByteArray block;
    view.SaveRichText(&block);
    // Four code units, one run of two, two widths and no paragraph records.
    const QByteArray text = QByteArray::fromHex("00000008") + QByteArray::fromHex("6100620063006400");
    QByteArray header = block.mid(4 + 6 + 4, 40);
    QByteArray run = block.mid(4 + 6 + 4 + 40, 440);
    qToLittleEndian<qint16>(2, run.data());
    qToLittleEndian<qint32>(440, header.data() + 8);
    qToLittleEndian<qint32>(4, header.data() + 12);
    qToLittleEndian<qint32>(0, header.data() + 16);
    const QByteArray stylePart = header + run + QByteArray::fromHex("28002800");
    QByteArray prefix(4, '\0');
    qToBigEndian<qint32>(stylePart.size(), prefix.data());
    CTextEditView back;
    CMString loaded;
    QByteArray summary;
    ASSERT_TRUE(back.LoadRichText(text + prefix + stylePart, &loaded, &summary));
    EXPECT_EQ(back.GetText(), CMString(QStringLiteral("ab") + QChar(0x1A)));
    // The summary is taken from the block as read, before the repairs.
    EXPECT_EQ(loaded, CMString(QStringLiteral("ab")));
    // The summary has a fixed 448 bytes, 8 more than one run record. Its two leading integers, 2
    // and 0, agree with the two characters and the absent paragraph records of the block as read,
    // not with the three units and one paragraph of the repaired view.
    ASSERT_EQ(summary.size(), 448);
    EXPECT_EQ(qFromLittleEndian<qint32>(summary.constData()), 2);
    EXPECT_EQ(qFromLittleEndian<qint32>(summary.constData() + 4), 0);
    // A text without paragraph records would draw nothing; it gets one paragraph and is laid out.
    ASSERT_EQ(back.GetParagCount(), 1);
    EXPECT_TRUE(back.GetParagByIndex(0)->IsAutoSpaceMode());
    EXPECT_EQ(back.GetLineCount(), 1);
    // The line counts "a", "b" and the restored end marker, so the marker belongs to the layout as
    // an ordinary unit.
    EXPECT_EQ(back.GetLine(0).nCount, 3);
}

TEST(CTextEditViewDocumentTest, TheStyleAndParagraphListsHoldAtTheirEdges)
{
    CTextEditView view;
    EXPECT_EQ(view.GetUnitCount(), 0);
    EXPECT_EQ(view.GetStyleAt(0), nullptr);
    EXPECT_EQ(view.GetParagAt(0), nullptr);
    // Only the end marker starts an empty style list.
    const CTextStyle style = PinnedStyle(40);
    // On an empty list an ordinary character adds no style node, with or without a style passed
    // in. InitText further down is what brings in the marker and its node.
    view.InsertStyle(0, QChar('a'), &style);
    view.InsertStyle(0, QChar('a'), nullptr);
    EXPECT_EQ(view.GetStyleCount(), 0);

    view.InitText();
    ASSERT_EQ(view.GetText(), CMString(QString(QChar(0x1A))));
    ASSERT_EQ(view.GetStyleCount(), 1);
    EXPECT_EQ(view.GetStyleAt(0)->GetWidth(), 0);
    ASSERT_EQ(view.GetParagCount(), 1);
    EXPECT_TRUE(view.GetParagByIndex(0)->IsAutoSpaceMode());
    EXPECT_EQ(view.GetLineCount(), 1);
    // The lookup is lenient on one side: a negative position gives the first style, while a
    // position at or past the unit count gives null. A caller stepping forward must therefore
    // check the result, and one stepping backward must notice position 0 itself.
    EXPECT_EQ(view.GetStyleAt(-5), view.GetStyleAt(0));
    EXPECT_EQ(view.GetStyleAt(view.GetUnitCount()), nullptr);
    EXPECT_EQ(view.GetParagAt(view.GetUnitCount()), nullptr);

    // A lone node has no predecessor to take its style from.
    view.GetStyleAt(0)->SetFontSize(44);
    // The repair copies the style of the node before the last one. With a single node there is
    // nothing to copy, so the size of 44 set just before has to stay.
    view.RepairLastStyle();
    EXPECT_EQ(view.GetStyleAt(0)->GetFontSize(), 44);

    // A document keeps at least one paragraph. Both deletions are refused when it is the last one
    // left, so the count stays at 1.
    view.DeleteParag(0);
    view.DeleteLastParag();
    EXPECT_EQ(view.GetParagCount(), 1);

    // Two line feeds put in without their paragraphs: two copies of the last paragraph are added.
    view.GetParagByIndex(0)->SetLineAdjust(CParagInfo::kAdjustRight);
    // InsertCharAt puts in the bare character and no paragraph, which leaves two line feeds beside
    // one paragraph. MatchParagraphs restores the rule of one paragraph more than there are line
    // feeds, here three, and right alignment set beforehand shows where the new ones were copied
    // from.
    view.InsertCharAt(0, QChar(0x0A));
    view.InsertCharAt(0, QChar(0x0A));
    view.MatchParagraphs();
    ASSERT_EQ(view.GetParagCount(), 3);
    EXPECT_EQ(view.GetParagByIndex(2)->GetLineAdjust(), CParagInfo::kAdjustRight);

    // Deleting the first of several makes the next the first.
    view.GetParagByIndex(1)->SetVSpace(7);
    view.DeleteParag(0);
    ASSERT_EQ(view.GetParagCount(), 2);
    EXPECT_EQ(view.GetParagByIndex(0)->GetVSpace(), 7);

    // Surplus paragraphs of a text without line feeds go from the end; the first stays.
    CTextEditView surplus;
    surplus.InitText();
    // The 3 tells the first paragraph from the two default ones appended after it. If the surplus
    // were removed from the front, a default paragraph would remain and the value would be lost.
    surplus.GetParagByIndex(0)->SetVSpace(3);
    surplus.AppendParag(CParagInfo());
    surplus.AppendParag(CParagInfo());
    surplus.MatchParagraphs();
    ASSERT_EQ(surplus.GetParagCount(), 1);
    EXPECT_EQ(surplus.GetParagByIndex(0)->GetVSpace(), 3);
}

// What a view asks of the widget that shows it.
class RecordingHost : public CTextViewHost
{
public:
    // Repaint requests are ignored, and the two queries below give fixed answers, that there is no
    // parent widget and that the width is 0. What the tests read back is the last size asked for
    // and the number of times the focus was taken.
    void RequestRepaint() override {}
    void ResizeWidget(int width, int height) override { size = QSize(width, height); }
    bool HasParentWidget() const override { return false; }
    // Counts the calls instead of setting a flag, so a start that took the focus twice would fail
    // as well as one that did not take it.
    void TakeFocus() override { ++focused; }
    int GetHWidth() const override { return 0; }
    QSize size;
    int focused = 0;
};

TEST(CTextEditViewDocumentTest, StartingAnEditSizesTheWidgetToTheRectangleWithRoomAndGivesItTheFocus)
{
    const CMRect rect(20, 30, 219, 79);
    CTextEditView shown;
    RecordingHost host;
    shown.SetHost(&host);
    shown.StartEdit(rect);
    // The widget gets 10 more than the rectangle in both directions. The rectangle's corner at 20,
    // 30 does not enter the size.
    EXPECT_EQ(host.size, QSize(rect.Width() + 10, rect.Height() + 10));
    EXPECT_EQ(host.focused, 1);
    // Shown or not, the view holds the minimal document.
    CTextEditView hidden;
    // This view has no host, so StartEdit must skip the sizing and the focus and still build the
    // document. The loop then asks the same of both views.
    hidden.StartEdit(rect);
    for (const CTextEditView* view : {&shown, &hidden}) {
        EXPECT_EQ(view->GetText(), CMString(QString(QChar(0x1A))));
        EXPECT_EQ(view->GetStyleCount(), 1);
        EXPECT_EQ(view->GetParagCount(), 1);
        EXPECT_EQ(view->GetLineCount(), 1);
    }
    // Local objects are destroyed in reverse order, so the host goes before the view that points
    // to it. Detaching it here keeps the view from being left with a pointer to a destroyed host.
    shown.SetHost(nullptr);
}

TEST(CTextEditViewDocumentTest, TheSelectionGuardRestoresOnlyInOneStyleMode)
{
    for (const bool oneStyle : {false, true}) {
        CTextEditView view;
        view.InitText();
        view.InsertString(QStringLiteral("abcdef"));
        view.SetOneStyleMode(oneStyle);
        view.SetSelection(1, 3);
        const int caret = view.GetCaretPos();
        {
            // The inner block ends the guard's life before the checks, because the restoring
            // happens when the guard is destroyed. Inside it the caret goes to 0 and the selection
            // to 4 and 6; outside one-style mode both stay so, which also shows that SetSelection
            // does not move the caret.
            CTextEditView::SelectionGuard guard(&view);
            view.SetCaretPos(0);
            view.SetSelection(4, 6);
        }
        EXPECT_EQ(view.GetSelAnchor(), oneStyle ? 1 : 4) << oneStyle;
        EXPECT_EQ(view.GetSelEnd(), oneStyle ? 3 : 6) << oneStyle;
        EXPECT_EQ(view.GetCaretPos(), oneStyle ? caret : 0) << oneStyle;
    }
}

// The marker at index 2 is followed by "c", which is overwritten with a zero unit, while "d" and
// the final marker remain. The text keeps its six units, so lists kept in step with it, such as
// the styles, need no change in length.
TEST(CTextEditViewBlockTest, EnsureEndMarkerBlanksTheUnitAfterAnEarlyMarker)
{
    CTextEditView view;
    view.InitText();
    view.InsertString(QStringLiteral("ab") + QChar(0x1A) + QStringLiteral("cd"));
    view.EnsureEndMarker();
    EXPECT_EQ(view.GetText(), CMString(QStringLiteral("ab") + QChar(0x1A) + QChar(0) + QStringLiteral("d") +
                                       QChar(0x1A)));
}

TEST(CTextEditViewBlockTest, SetTextPropertyLeavesAnUnreadableBlockAsItWas)
{
    CMTE_Property property;
    property.SetFontSize(40);
    // The literal is split after \x02 because "a" is a hexadecimal digit and would otherwise be
    // read as part of the escape. The length 15 is given since the data contains zeros: 4 for the
    // text length, 2 for "a", 4 for the style length and 5 for a style part far shorter than its
    // 40-byte header.
    QByteArray broken("\0\0\0\x02" "a\0" "\0\0\0\x05" "VREDI", 15);
    const QByteArray before = broken;
    EXPECT_FALSE(CTextEditView::SetTextProperty(&broken, property, CMTE_Property::kFontSize));
    EXPECT_EQ(broken, before);

    CTextEditView view;
    view.InitText();
    view.InsertString(QStringLiteral("forte"));
    QByteArray block;
    view.SaveRichText(&block);
    ASSERT_TRUE(CTextEditView::SetTextProperty(&block, property, CMTE_Property::kFontSize));
    CTextEditView back;
    ASSERT_TRUE(back.LoadRichText(block));
    // The loop runs over the style count, so the end marker must have taken the new size too, not
    // just the five letters.
    for (int i = 0; i < back.GetStyleCount(); ++i)
        EXPECT_EQ(back.GetStyleAt(i)->GetFontSize(), 40) << i;
    EXPECT_EQ(Plain(back), QStringLiteral("forte"));
}

TEST(CTextEditViewBlockTest, TheBlockFormOfEarlierBuildsConvertsWithItsTextAndSizes)
{
    // "CTXB", version 1, two characters "pp" at 18 pt with letter spacing 1, one paragraph record each.
    QByteArray legacy("CTXB\x01", 5);
    legacy += QByteArray::fromHex("02000000") + QByteArray::fromHex("70007000");
    legacy += QByteArray::fromHex("12000100") + QByteArray::fromHex("12000100");
    legacy += QByteArray::fromHex("02000000") + QByteArray::fromHex("0000000001000000") +
              QByteArray::fromHex("0100000001000000");
    // The older form names itself by its first bytes and carries, after the text, four bytes per
    // character: 18 and 1 here, the size and the letter spacing. It holds no widths, so the
    // positive width checked below has to be measured during conversion. Both its paragraph
    // records end up as one paragraph, as the text has no line feed.
    ASSERT_TRUE(CTextEditView::IsLegacyBlock(legacy));
    QByteArray block;
    ASSERT_TRUE(CTextEditView::ConvertLegacyBlock(legacy, &block));
    CTextEditView view;
    ASSERT_TRUE(view.LoadRichText(block));
    EXPECT_EQ(Plain(view), QStringLiteral("pp"));
    EXPECT_EQ(view.GetStyleAt(1)->GetFontSize(), 18);
    EXPECT_EQ(view.GetStyleAt(1)->GetHSpace(), 1);
    EXPECT_GT(view.GetStyleAt(1)->GetWidth(), 0);
    EXPECT_EQ(view.GetParagCount(), 1);

    QByteArray untouched;
    // The text occupies bytes 9 to 12, so a cut to 12 bytes ends inside the second "p". A number
    // other than 1 after the four letters is refused as well, and in both cases the output array
    // stays empty.
    EXPECT_FALSE(CTextEditView::ConvertLegacyBlock(legacy.left(12), &untouched));
    EXPECT_FALSE(CTextEditView::ConvertLegacyBlock(QByteArray("CTXB\x02", 5) + legacy.mid(5), &untouched));
    EXPECT_TRUE(untouched.isEmpty());
}

TEST(CTextEditViewBlockTest, AWorkerThreadBuildsTheSameBlockAsTheGuiThread)
{
    // The recognition worker owns a view of its own; nothing in it may need the GUI thread.
    auto build = [] {
        CTextEditView view;
        view.SetFixedDeviceSize(1000, 1000);
        view.InitText();
        view.SetInsertStyle(PinnedStyle(18, 1));
        view.InsertString(QStringLiteral("Allegro ma non troppo"));
        view.LayoutText();
        QByteArray block;
        view.SaveRichText(&block);
        return block;
    };
    // The lambda captures nothing and makes its own view, so the two runs share no document.
    // Comparing whole blocks includes the measured widths, and a difference in font measuring
    // between the threads would show.
    const QByteArray here = build();
    QByteArray there;
    std::thread worker([&] { there = build(); });
    worker.join();
    EXPECT_EQ(there, here);
    // Equal blocks alone would prove little if both threads had failed to measure. The block must
    // also load and have a positive width for its first letter.
    CTextEditView check;
    ASSERT_TRUE(check.LoadRichText(there));
    EXPECT_GT(check.GetStyleAt(0)->GetWidth(), 0);
}

TEST(CTextEditViewLayoutTest, SpacingAdvancesAtFourteenPoints)
{
    struct Case
    {
        int hSpace;
        int spacing;
    } cases[] = {{0, 1}, {3, 15}, {-2, -7}};
    for (const Case& c : cases) {
        CTextEditView view;
        Fill(&view, QStringLiteral("HH"), PinnedStyle(14, c.hSpace));
        const int w = view.GetStyleAt(0)->GetWidth();
        ASSERT_GT(w, 0);
        EXPECT_EQ(view.GetStyleAt(0)->GetCharSpacing(), c.spacing) << c.hSpace;
        // Two characters: both widths and the spacing of the first.
        EXPECT_EQ(view.GetLineWidth(0), 2 * w + c.spacing) << c.hSpace;
    }
    // Without any h space the spacing grows with the font size: 1 at 14 points, 2 at 30 and 6 at
    // 72.
    EXPECT_EQ(PinnedStyle(30).GetCharSpacing(), 2);
    EXPECT_EQ(PinnedStyle(72).GetCharSpacing(), 6);
}

TEST(CTextEditViewLayoutTest, AnEndMarkerAloneAfterALineFeedHasItsOwnLineWithItsMetrics)
{
    CTextEditView minimal;
    minimal.SetTextFrame(CMRect(0, 0, 100000, 10000));
    minimal.InitText();
    const CTextStyle* marker = minimal.GetStyleAt(0);
    // The natural line height is the sum of ascent, descent and leading. The marker has width 0
    // but real metrics, so an empty document still has a line tall enough for a caret.
    const int natural = marker->GetAscent() + marker->GetDescent() + marker->GetLeading();
    ASSERT_GT(natural, 0);
    ASSERT_EQ(minimal.GetLineCount(), 1);
    EXPECT_EQ(minimal.GetLine(0).nCount, 1);
    EXPECT_EQ(minimal.GetLine(0).nHeight, natural);

    CTextEditView view;
    Fill(&view, QStringLiteral("ab\n"), PinnedStyle(40));
    // Positions 0 to 2 hold "a", "b" and the line feed, and the marker is at 3. The line feed
    // belongs to the line and paragraph it ends, which is why the counts below are 3 and 1.
    // GetByteCount counts text units here, not bytes.
    ASSERT_EQ(view.GetLineCount(), 2);
    const CTextLine& last = view.GetLine(1);
    EXPECT_EQ(last.nStart, 3);
    EXPECT_EQ(last.nCount, 1);
    EXPECT_TRUE(last.bParagStart);
    EXPECT_TRUE(last.bParagEnd);
    const CTextStyle* end = view.GetStyleAt(3);
    EXPECT_EQ(last.nAscent, end->GetAscent());
    EXPECT_EQ(last.nHeight, end->GetAscent() + end->GetDescent() + end->GetLeading());
    EXPECT_EQ(view.GetParagByIndex(0)->GetByteCount(), 3);
    EXPECT_EQ(view.GetParagByIndex(1)->GetByteCount(), 1);
    // The line holds one unit, but GetLineCharCount leaves out the end marker, so the last line
    // reports no characters.
    EXPECT_EQ(view.GetLineCharCount(1), 0);
}

TEST(CTextEditViewLayoutTest, TheLineTableStopsAtItsLastLine)
{
    struct Case
    {
        const char* name;
        QString text;
        int frame;
    } cases[] = {
        {"line feeds", QString(2500, QLatin1Char('\n')), 100000},
        {"wrapped characters", QString(2500, QLatin1Char('x')), 10},
    };
    for (const Case& c : cases) {
        CTextEditView view;
        Fill(&view, c.text, PinnedStyle(14), c.frame);
        // Both texts would need more lines than the table takes: 2500 line feeds make 2501 lines,
        // and in a frame of 10 units each character wraps. Layout has to stop at kMaxLines - 1
        // lines without writing further. With one unit per line, the last line's index is also its
        // start position.
        ASSERT_EQ(view.GetLineCount(), CTextEditView::kMaxLines - 1) << c.name;
        const CTextLine& last = view.GetLine(CTextEditView::kMaxLines - 2);
        EXPECT_EQ(last.nStart, CTextEditView::kMaxLines - 2) << c.name;
        EXPECT_EQ(last.nCount, 1) << c.name;
        // Walking the lines reaches no position past the table.
        EXPECT_EQ(view.GetLineOfPos(2400), CTextEditView::kMaxLines - 2) << c.name;
    }
}

TEST(CTextEditViewLayoutTest, LinesBreakOnlyWhenTheAdvanceExceedsTheFrame)
{
    CTextEditView probe;
    Fill(&probe, QStringLiteral("abc"), PinnedStyle(14));
    // The end marker's spacing belongs to the line too.
    int advance = 0;
    // Four units are added up, the three letters and the end marker, each with its spacing. A
    // frame exactly that wide holds one line, and one unit less gives two, so the comparison is
    // strictly greater than the frame.
    for (int i = 0; i < 4; ++i)
        advance += probe.GetStyleAt(i)->GetWidth() + probe.GetStyleAt(i)->GetCharSpacing();
    struct Case
    {
        int frame;
        int lines;
    } cases[] = {{advance, 1}, {advance - 1, 2}};
    for (const Case& c : cases) {
        CTextEditView view;
        Fill(&view, QStringLiteral("abc"), PinnedStyle(14), c.frame);
        EXPECT_EQ(view.GetLineCount(), c.lines) << c.frame;
    }
}

TEST(CTextEditViewLayoutTest, ACommaThatDoesNotFitHangsAtTheEndOfTheLine)
{
    CTextEditView probe;
    Fill(&probe, QStringLiteral("ab"), PinnedStyle(14));
    // The frame is exactly as wide as "ab" with its spacing, so neither comma has room. One comma
    // may hang past the edge, which makes the first line three units long, and the second comma at
    // index 3 starts a new line.
    const int word = probe.GetStyleAt(0)->GetWidth() + probe.GetStyleAt(0)->GetCharSpacing() +
                     probe.GetStyleAt(1)->GetWidth() + probe.GetStyleAt(1)->GetCharSpacing();
    CTextEditView view;
    Fill(&view, QStringLiteral("ab,,c"), PinnedStyle(14), word);
    ASSERT_GE(view.GetLineCount(), 2);
    EXPECT_EQ(view.GetLine(0).nStart, 0);
    EXPECT_EQ(view.GetLine(0).nCount, 3);
    // The second comma begins the next line.
    EXPECT_EQ(view.GetLine(1).nStart, 3);
    // After a line feed nothing hangs: the comma begins the new line.
    CTextEditView fed;
    Fill(&fed, QStringLiteral("ab\n,"), PinnedStyle(14), word + 8);
    ASSERT_EQ(fed.GetLineCount(), 2);
    EXPECT_EQ(fed.GetLine(0).nCount, 3);
    EXPECT_EQ(fed.GetLine(1).nStart, 3);
}

// The rotated text's lines break between words: a word that does not fit moves whole, a word wider than the
// frame stays whole on its own line; without the mode the same frame cuts inside the word.
TEST(CTextEditViewLayoutTest, BetweenWordsALineBreaksAtASpaceAndALongWordStaysWhole)
{
    CTextEditView probe;
    Fill(&probe, QStringLiteral("abc abc"), PinnedStyle(14));
    // Adds the widths and spacings of the first letters as laid out in a wide frame. The results
    // serve as frames, so a case is tied to how many letters fit and not to a glyph width written
    // into the test.
    auto advance = [&](int count) {
        int sum = 0;
        for (int i = 0; i < count; ++i)
            sum += probe.GetStyleAt(i)->GetWidth() + probe.GetStyleAt(i)->GetCharSpacing();
        return sum;
    };
    const int three = advance(3);
    // Room for "abc a": the sixth character no longer fits.
    const int fiveFit = advance(5);
    auto starts = [](const QString& text, int frame, bool words) {
        CTextEditView view;
        // The mode is set before Fill, because Fill ends by laying the text out. Set afterwards,
        // it would not be part of the line starts read below.
        view.SetBreakBetweenWords(words);
        Fill(&view, text, PinnedStyle(14), frame);
        QVector<int> found;
        for (int i = 0; i < view.GetLineCount(); ++i)
            found.append(view.GetLine(i).nStart);
        return found;
    };
    struct Case
    {
        const char* text;
        int frame;
        bool words;
        // Traced for "abc abc" with room for five: by words the second word starts a line at 4,
        // after the space at 3, while without the mode the cut falls at 5, between "a" and "b". In
        // "abcabcabc ab" the start at 9 is the space itself.
        QVector<int> starts;
    } cases[] = {
        // The second word moves whole behind the space instead of leaving its first letter behind.
        {"abc abc", fiveFit, true, {0, 4}},
        {"abc abc", fiveFit, false, {0, 5}},
        // "abcabcabc" is wider than the frame: it stays on one line, the next word begins a line.
        {"abcabcabc ab", three, true, {0, 9}},
        {"abcabcabc ab", three, false, {0, 3, 6, 9}},
        // A line feed ends its line in a wide frame, and the word before it stays on that line.
        {"ab cd\nef", 100000, true, {0, 6}},
        {"ab cd\nef", 100000, false, {0, 6}},
        {"ab cd\nef", three + fiveFit, true, {0, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(starts(QString::fromLatin1(c.text), c.frame, c.words), c.starts) << c.text << " " << c.words;
}

TEST(CTextEditViewLayoutTest, FixedLineSpacingScalesTheNaturalHeight)
{
    struct Case
    {
        bool automatic;
        int value;
        // In the fixed cases a step of the value is worth 5 percent: -10 gives 100 - 50 = 50 and
        // 20 gives 100 + 100 = 200. In automatic mode the value is stored but has no effect, so 3
        // still gives 100.
        int percent;
    } cases[] = {{false, -10, 50}, {false, 20, 200}, {false, 0, 100}, {true, 3, 100}};
    for (const Case& c : cases) {
        CTextEditView view;
        Fill(&view, QStringLiteral("Ag"), PinnedStyle(14));
        CMTE_Property property;
        property.SetVSpaceMode(c.automatic);
        property.SetVSpaceValue(c.value);
        // The mask names both fields, so mode and value change together. The line height is read
        // straight afterwards, which means SetProperty has to renew the layout itself.
        view.SetProperty(property, CMTE_Property::kVSpaceMode | CMTE_Property::kVSpaceValue);
        const CTextLine& line = view.GetLine(0);
        const int natural = line.nAscent + line.nDescent + line.nLeading;
        ASSERT_GT(natural, 0);
        EXPECT_EQ(line.nHeight, natural * c.percent / 100) << c.value;
    }
}

TEST(CTextEditViewPropertyTest, AlignmentFollowsTheSelectedParagraphsAndSpacingIsClampedByTheFirst)
{
    CTextEditView view;
    Fill(&view, QStringLiteral("one\ntwo\nthree"), PinnedStyle(14));
    ASSERT_EQ(view.GetParagCount(), 3);
    // From inside the second paragraph into the third.
    view.SetSelection(5, 10);
    // The second paragraph starts at 4 and the third at 8. A selection from 5 to 10 covers neither
    // of them fully, yet alignment applies to a paragraph as a whole, so both change and the first
    // does not.
    view.SetLineAdjust(CParagInfo::kAdjustRight);
    EXPECT_EQ(view.GetParagByIndex(0)->GetLineAdjust(), 0);
    EXPECT_EQ(view.GetParagByIndex(1)->GetLineAdjust(), 2);
    EXPECT_EQ(view.GetParagByIndex(2)->GetLineAdjust(), 2);
    // Placing the caret drops the selection. Without one, an alignment goes to the whole text and
    // not just to the paragraph with the caret, so all three paragraphs become centred.
    view.SetCaretPos(1);
    view.SetLineAdjust(CParagInfo::kAdjustCenter);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(view.GetParagByIndex(p)->GetLineAdjust(), 1) << p;

    struct Case
    {
        bool automaticFirst;
        int value;
        // The stored value shows the limits: 0 to 3 in automatic mode, where 5 becomes 3 and -2
        // becomes 0, and -10 to 999 in fixed mode, where -20 becomes -10 and 1200 becomes 999.
        int stored;
    } cases[] = {{true, 5, 3}, {true, -2, 0}, {false, -20, -10}, {false, 1200, 999}};
    for (const Case& c : cases) {
        view.GetParagByIndex(0)->SetAutoSpaceMode(c.automaticFirst);
        // The last paragraph gets the opposite mode on purpose. If each paragraph were limited by
        // its own mode, the stored values would differ; the first one's limits must decide for all
        // three.
        view.GetParagByIndex(2)->SetAutoSpaceMode(!c.automaticFirst);
        view.SetVSpaceValue(c.value);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(view.GetParagByIndex(p)->GetVSpace(), c.stored) << c.value << " " << p;
    }

    // Bold changes no width: widths are measured in the plain font.
    const int width = view.GetStyleAt(0)->GetWidth();
    view.SetFontStyle(1);
    EXPECT_EQ(view.GetStyleAt(0)->GetWidth(), width);
    // A new size measures the letters again and also becomes the insert style, so text typed next
    // continues at 28 points.
    view.SetFontSize(28);
    EXPECT_GT(view.GetStyleAt(0)->GetWidth(), width);
    EXPECT_EQ(view.GetInsertStyle().GetFontSize(), 28);
}

TEST(CTextEditViewPropertyTest, TheSummaryIsFilledOnceAndAnswersLikeTheBlock)
{
    CTextEditView view;
    view.InitText();
    CTextStyle style = PinnedStyle(22, 3);
    style.SetFontStyle(2);
    style.SetColor(CMColorRef(0, 90, 0));
    view.SetInsertStyle(style);
    view.InsertString(QStringLiteral("cresc."));
    view.SetLineAdjust(CParagInfo::kAdjustRight);
    QByteArray block;
    view.SaveRichText(&block);
    QByteArray summary;
    CMTE_Property fromBlock;
    ASSERT_TRUE(CTextEditView::GetTextProperty(block, &fromBlock, &summary));
    EXPECT_EQ(summary.size(), 448);
    CMTE_Property fromSummary;
    // An empty block is passed in, so a true result can come from the summary alone. A caller that
    // keeps the summary can ask for properties without reading the block again, but must drop it
    // when the block changes.
    ASSERT_TRUE(CTextEditView::GetTextProperty(QByteArray(), &fromSummary, &summary));
    for (const CMTE_Property* p : {&fromBlock, &fromSummary}) {
        EXPECT_EQ(p->GetFontName(), CMString(kFace));
        EXPECT_EQ(p->GetFontSize(), 22);
        EXPECT_EQ(p->GetFontStyle(), 2);
        EXPECT_EQ(p->GetHSpace(), 3);
        EXPECT_EQ(p->GetColor(), CMColorRef(0, 90, 0));
        EXPECT_TRUE(p->GetVSpaceMode());
        EXPECT_EQ(p->GetLineAdjust(), 2);
    }
}

TEST(CTextEditViewLayoutTest, CentredAndJustifiedLinesTakeTheirRoomFromTheFrame)
{
    struct Case
    {
        int adjust;
        // Indented means that free room is put before the line, and stretched that it is spread
        // between the letters. Centre and right do the first, one justification does the second,
        // and left does neither.
        bool indented;
        bool stretched;
    } cases[] = {{CParagInfo::kAdjustLeft, false, false},
                 {CParagInfo::kAdjustCenter, true, false},
                 {CParagInfo::kAdjustRight, true, false},
                 // A paragraph of one line is stretched by the one justification and not by the other.
                 {CParagInfo::kAdjustJustify, false, true},
                 {CParagInfo::kAdjustJustifyAll, false, false}};
    for (const Case& c : cases) {
        CTextEditView view;
        Fill(&view, QStringLiteral("abc"), PinnedStyle(14), 2000);
        view.SetLineAdjust(c.adjust);
        const int indent = view.GetLineIndent(0);
        EXPECT_EQ(indent > 0, c.indented) << c.adjust;
        EXPECT_EQ(view.GetXOfPos(0, 0), indent) << c.adjust;
        EXPECT_EQ(view.GetJustifySpace(0) > 0, c.stretched) << c.adjust;
        // Left of the indent every offset hits the first position.
        EXPECT_EQ(view.GetPosAtX(0, indent / 2), 0) << c.adjust;
    }
    // A line that a hanging comma makes wider than its frame closes up: a negative gap.
    CTextEditView probe;
    Fill(&probe, QStringLiteral("W"), PinnedStyle(14));
    const int w = probe.GetStyleAt(0)->GetWidth() + probe.GetStyleAt(0)->GetCharSpacing();
    CTextEditView narrow;
    // The frame is one unit wider than "W", too narrow for the comma, which therefore hangs and
    // makes the line wider than its frame. The excess is taken back from the gaps, so position 1
    // lies further left than after a lone "W" in a wide frame.
    Fill(&narrow, QStringLiteral("W,"), PinnedStyle(14), w + 1);
    // The comma hangs and the end marker after it joins the same line.
    ASSERT_EQ(narrow.GetLineCount(), 1);
    ASSERT_EQ(narrow.GetLineCharCount(0), 2);
    EXPECT_GT(narrow.GetCompressSpace(0), 0.0f);
    EXPECT_LT(narrow.GetXOfPos(0, 1), probe.GetXOfPos(0, 1));
}

TEST(CTextEditViewPaintTest, TheCharacterBoxCollectionTakesEveryDrawnCharacterAndDrawsNone)
{
    CTextEditView view;
    view.InitText();
    view.SetInsertStyle(PinnedStyle(20));
    view.InsertString(QStringLiteral("Fine\nD.C."));
    QByteArray block;
    view.SaveRichText(&block);
    CMRectArray boxes;
    std::vector<short> lines;
    QString characters;
    kit::Canvas canvas(300, 100);
    // While these arrays are installed, a drawing call fills them and puts nothing on the canvas.
    // The line feed gives no box, so nine characters in the text yield eight entries, and the
    // second array says on which line each one stands.
    CTextEditView::InstallCharBoxCollection(&boxes, &lines, &characters);
    CMRect frame;
    // The frame covers 1200 by 400 units, which is the 300 by 100 pixel canvas at four units to a
    // pixel.
    frame.SetRect(0, 0, 1199, 399);
    CMTextEditor::DrawData(canvas.DC(), block, nullptr, nullptr, frame, 100, nullptr);
    CTextEditView::InstallCharBoxCollection(nullptr, nullptr, nullptr);
    EXPECT_EQ(characters, QStringLiteral("FineD.C."));
    ASSERT_EQ(boxes.GetSize(), 8);
    EXPECT_EQ(lines, (std::vector<short>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_GT(boxes.GetAt(4).top(), boxes.GetAt(0).top());
    EXPECT_EQ(kit::InkCount(canvas.Finish()), 0);
}

// The boxes collected for the search shading stand where the letters are drawn: a tab, drawn without room,
// moves neither the letters after it nor their boxes.
TEST(CTextEditViewPaintTest, ACollectedBoxStandsWhereItsLetterIsDrawnAlsoAfterATab)
{
    struct Drawn
    {
        QRect ink;
        CMRect lastBox;
    };
    const auto draw = [](const QString& text) {
        CTextEditView view;
        view.InitText();
        view.SetInsertStyle(PinnedStyle(20));
        view.InsertString(text);
        QByteArray block;
        view.SaveRichText(&block);
        CMRect frame;
        frame.SetRect(0, 0, 1199, 399);
        Drawn drawn;
        kit::Canvas canvas(300, 100);
        // The block is drawn twice, since a collecting pass leaves no ink: first normally for the
        // ink bounds, then on a second canvas for the boxes. Block, frame and zoom are the same in
        // both, so the results can be compared.
        CMTextEditor::DrawData(canvas.DC(), block, nullptr, nullptr, frame, 100, nullptr);
        drawn.ink = kit::InkBounds(canvas.Finish());
        CMRectArray boxes;
        std::vector<short> lines;
        QString characters;
        kit::Canvas collecting(300, 100);
        CTextEditView::InstallCharBoxCollection(&boxes, &lines, &characters);
        CMTextEditor::DrawData(collecting.DC(), block, nullptr, nullptr, frame, 100, nullptr);
        // The collection holds pointers to local arrays, so it has to be removed before the lambda
        // returns. Left installed, it would catch the next drawing on this thread and write to
        // arrays that no longer exist.
        CTextEditView::InstallCharBoxCollection(nullptr, nullptr, nullptr);
        if (boxes.GetSize() > 0)
            drawn.lastBox = boxes.GetAt(boxes.GetSize() - 1);
        return drawn;
    };
    const Drawn plain = draw(QStringLiteral("AW"));
    const Drawn tabbed = draw(QStringLiteral("A\tW"));
    ASSERT_FALSE(plain.ink.isNull());
    EXPECT_EQ(tabbed.ink, plain.ink);
    EXPECT_EQ(tabbed.lastBox, plain.lastBox);
}

// A collection installed on one thread (a text's letters measured by the recognition worker) leaves the
// drawing of another thread (the window painting its texts) alone, and collects nothing of it.
TEST(CTextEditViewPaintTest, TheCharacterBoxCollectionOfOneThreadLeavesAnothersDrawingAlone)
{
    CTextEditView view;
    view.InitText();
    view.SetInsertStyle(PinnedStyle(20));
    view.InsertString(QStringLiteral("dolce"));
    QByteArray block;
    view.SaveRichText(&block);
    CMRectArray boxes;
    std::vector<short> lines;
    QString characters;
    // Installed on the test's thread and kept in place while the other thread paints. A collection
    // shared by all threads would swallow the painter's ink and fill these arrays.
    CTextEditView::InstallCharBoxCollection(&boxes, &lines, &characters);
    int ink = 0;
    std::thread painter([&] {
        kit::Canvas canvas(300, 100);
        CMRect frame;
        frame.SetRect(0, 0, 1199, 399);
        CMTextEditor::DrawData(canvas.DC(), block, nullptr, nullptr, frame, 100, nullptr);
        ink = kit::InkCount(canvas.Finish());
    });
    // The join comes before the collection is removed, so the whole painting falls within the time
    // it is installed. It also makes the ink count written by the painter readable here.
    painter.join();
    CTextEditView::InstallCharBoxCollection(nullptr, nullptr, nullptr);
    EXPECT_GT(ink, 0);
    EXPECT_EQ(boxes.GetSize(), 0);
    EXPECT_TRUE(characters.isEmpty());
}

TEST(CTextEditViewPaintTest, AMeasuredBlockIsItsWidestParagraphAndItsLinesWithTheParentlessMargin)
{
    // The canvas has 10 by 10 pixels, smaller than the measured text. It supplies the measuring
    // context and does not limit the extent.
    auto measure = [](const QString& text) {
        CTextEditView view;
        view.InitText();
        view.SetInsertStyle(PinnedStyle(20));
        view.InsertString(text);
        QByteArray block;
        view.SaveRichText(&block);
        kit::Canvas canvas(10, 10);
        return CMTextEditor::GetDataExtent(canvas.DC(), block, nullptr, nullptr, 100);
    };
    const CMRect one = measure(QStringLiteral("pp"));
    const CMRect two = measure(QStringLiteral("pp\npp"));
    const CMRect wide = measure(QStringLiteral("pppp\npp"));
    EXPECT_GT(one.Width(), 0);
    // Both paragraphs of the second text are as wide as the first text, so a further line adds
    // height alone. In the third text the wider first paragraph decides the width, not the last
    // one.
    EXPECT_EQ(two.Width(), one.Width());
    EXPECT_GT(two.Height(), one.Height());
    EXPECT_GT(wide.Width(), one.Width());
    kit::Canvas canvas(10, 10);
    EXPECT_TRUE(CMTextEditor::GetDataExtent(nullptr, QByteArray(), nullptr, nullptr, 100).IsRectNull());
}

// The room a measured block keeps beyond its lines (for the caret of an editor opened over it) is one "H"
// at the zoom it is measured at: a frame fits its text. Counted in the wrong units it
// came out four times that, and a word's frame three times the word.
TEST(CTextEditViewPaintTest, AMeasuredBlockKeepsOneLetterOfRoomBelowItsLines)
{
    CTextEditView view;
    view.InitText();
    view.SetInsertStyle(PinnedStyle(14));
    view.InsertString(QStringLiteral("dolce"));
    QByteArray block;
    view.SaveRichText(&block);
    for (const int zoom : {100, 200}) {
        SCOPED_TRACE(zoom);
        kit::Canvas canvas(10, 10);
        const CMRect extent = CMTextEditor::GetDataExtent(canvas.DC(), block, nullptr, nullptr, zoom);
        int baseline = 0;
        int linesHeight = 0;
        int linesWidth = 0;
        CTextEditView::MeasureTextLines(canvas.DC(), block, zoom, &baseline, &linesHeight, &linesWidth);
        ASSERT_GT(linesHeight, 0);
        // One H in device pixels at the zoom, in the canvas's units at that zoom (as the extent is given); a
        // pixel either way for the rounding.
        const int before = canvas.DC()->SetZoom(zoom);
        // The margin is a pixel count at 100 percent. It is scaled to the zoom first and then
        // converted to logical units while the canvas has that zoom, as DPtoLP depends on it.
        // Omitting either step gives a letter size that fits at one zoom and not at the other.
        const int letter = canvas.DC()->DPtoLP(CTextEditView::GetParentlessMargin() * zoom / 100);
        const int pixel = canvas.DC()->DPtoLP(1);
        canvas.DC()->SetZoom(before);
        EXPECT_GE(extent.Height() - linesHeight, letter - pixel);
        EXPECT_LE(extent.Height() - linesHeight, letter + pixel);
        EXPECT_LT(extent.Height(), 2 * linesHeight);
    }
}

// Each display platform has its own default font (a 12-point face offscreen, a 9-point one under X). A frame
// that took its room from that font made a text's frame, and the file written for a score, differ between
// the window under X and the converter.
TEST(CTextEditViewPaintTest, AMeasuredBlockDoesNotFollowTheApplicationFont)
{
    CTextEditView view;
    view.InitText();
    view.SetInsertStyle(PinnedStyle(12));
    view.InsertString(QStringLiteral("-"));
    QByteArray block;
    view.SaveRichText(&block);
    auto measure = [&block] {
        kit::Canvas canvas(10, 10);
        return CMTextEditor::GetDataExtent(canvas.DC(), block, nullptr, nullptr, 100);
    };
    const QFont original = QApplication::font();
    const CMRect before = measure();
    // Checked before the application font is changed, because a failed assertion leaves the test
    // at once.
    ASSERT_GT(before.Height(), 0);
    for (const int points : {9, 24}) {
        SCOPED_TRACE(points);
        QFont platformLike(QStringLiteral("DejaVu Serif"));
        platformLike.setPointSize(points);
        QApplication::setFont(platformLike);
        const CMRect after = measure();
        // The font is put back straight after measuring and before the comparisons, so that it
        // does not reach later tests, which share the same application object.
        QApplication::setFont(original);
        EXPECT_EQ(after.Width(), before.Width());
        EXPECT_EQ(after.Height(), before.Height());
    }
}

TEST(CTextEditViewLayoutTest, WordStepsStopAtWordsAndPunctuation)
{
    CTextEditView view;
    Fill(&view, QStringLiteral("Adagio, molto"), PinnedStyle(14));
    // Backwards from inside "molto": its start, then the comma, then "Adagio".
    EXPECT_EQ(view.GetWordStep(10, true).GetStart(), 8);
    EXPECT_EQ(view.GetWordStep(8, true).GetStart(), 6);
    EXPECT_EQ(view.GetWordStep(6, true).GetStart(), 0);
    EXPECT_EQ(view.GetWordStep(0, false).GetStart(), 6);
    EXPECT_EQ(view.GetWordStep(6, false).GetStart(), 8);
    EXPECT_EQ(view.GetWordStep(8, false).GetStart(), 13);
    // Asked for a word at the space, the view gives the space itself with a length of 1, not a
    // neighbouring word.
    EXPECT_EQ(view.GetWordAt(7).GetByteCount(), 1);
    EXPECT_EQ(view.GetWordAt(2).GetStart(), 0);
    EXPECT_EQ(view.GetWordAt(2).GetByteCount(), 6);
}

// Gives a key test a fresh view with undo switched on and the pinned style set, so expected undo
// counts start from the state made here. Tests that need undo off, or a view without it, arrange
// that themselves.
class CTextEditViewKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.InitText();
        view.SetUndoEnable(true);
        view.SetInsertStyle(PinnedStyle(14));
    }
    CTextEditView view;
};

TEST_F(CTextEditViewKeysTest, TypingReturnUndoAndRedo)
{
    Type(&view, QStringLiteral("abc"));
    // The key sends a carriage return, but the text receives a line feed and a second paragraph.
    // It counts as one undo step, which makes five steps with the four letters.
    Key(&view, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Type(&view, QStringLiteral("d"));
    EXPECT_EQ(Plain(view), QStringLiteral("abc\nd"));
    EXPECT_EQ(view.GetParagCount(), 2);
    EXPECT_EQ(view.GetLineCount(), 2);
    for (int i = 0; i < 5; ++i)
        Key(&view, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z"));
    EXPECT_EQ(Plain(view), QString());
    EXPECT_EQ(view.GetParagCount(), 1);
    // One more undo keeps the empty text; Control+Shift+Z is not redo.
    Key(&view, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z"));
    // If Control+Shift+Z were a redo, the text would be "a" again after this key. It stays empty,
    // and the first Control+Y below is what brings back "a".
    Key(&view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("Z"));
    EXPECT_EQ(Plain(view), QString());
    const QString steps[] = {"a", "ab", "abc", "abc\n", "abc\nd"};
    for (const QString& step : steps) {
        Key(&view, Qt::Key_Y, Qt::ControlModifier, QStringLiteral("y"));
        EXPECT_EQ(Plain(view), step);
    }
    EXPECT_EQ(view.GetCaretPos(), 5);
}

TEST_F(CTextEditViewKeysTest, WithUndoOffNothingIsRecorded)
{
    view.SetUndoEnable(false);
    Type(&view, QStringLiteral("ab"));
    Key(&view, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z"));
    EXPECT_EQ(Plain(view), QStringLiteral("ab"));
    // The unchanged text could also mean that the key was ignored. The count of 0 shows that
    // nothing was recorded in the first place.
    EXPECT_EQ(view.GetUndoManager()->GetUndoCount(), 0);
}

TEST_F(CTextEditViewKeysTest, ShiftRightSelectsAndTheSelectionPaintsInItsColour)
{
    Type(&view, QStringLiteral("abcd"));
    view.SetCaretPos(0);
    Key(&view, Qt::Key_Right, Qt::ShiftModifier);
    Key(&view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view.GetSelectionRange().GetStart(), 0);
    EXPECT_EQ(view.GetSelectionRange().GetByteCount(), 2);
    // Shift and Right extend the selection's end, while the caret stays at 0, where the selection
    // began. Code that wants the moving end has to ask for the selection and not for the caret.
    EXPECT_EQ(view.GetCaretPos(), 0);
    view.SetTextFrame(CMRect(0, 0, 800, 200));
    view.LayoutText();
    kit::Canvas canvas(200, 50);
    view.Paint(canvas.DC());
    const QImage& image = canvas.Finish();
    const int selected = kit::ColourCount(image, qRgb(181, 213, 255));
    EXPECT_GT(selected, 0);
    // The fill spans the first two characters: its right edge lies at the offset of position 2.
    QRect fill;
    // Collects the bounding rectangle of the pixels in the selection colour. As right() is the
    // last pixel inside, 1 is added before comparing it with the offset of position 2, which is
    // divided by 4 to turn units into pixels, with 2 pixels allowed for rounding.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(181, 213, 255))
                fill |= QRect(x, y, 1, 1);
    EXPECT_NEAR(fill.right() + 1, view.GetXOfPos(0, 2) / 4, 2);
    kit::SaveTestImage(image);
}

TEST_F(CTextEditViewKeysTest, CopyCutAndPasteGoThroughTheClipboardOneUndoStepEach)
{
    Type(&view, QStringLiteral("abcd"));
    view.SetSelection(0, 2);
    Key(&view, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ab"));
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasHtml());
    // Moving the caret to the end clears the selection of "ab", so the paste is added there and
    // replaces nothing. Its two characters count as one undo step.
    view.SetCaretPos(4);
    const int before = view.GetUndoManager()->GetUndoCount();
    view.InsertFromMimeData(QApplication::clipboard()->mimeData());
    EXPECT_EQ(Plain(view), QStringLiteral("abcdab"));
    EXPECT_EQ(view.GetUndoManager()->GetUndoCount(), before + 1);
    view.SetSelection(1, 3);
    Key(&view, Qt::Key_X, Qt::ControlModifier, QStringLiteral("x"));
    EXPECT_EQ(Plain(view), QStringLiteral("adab"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("bc"));
    // The first undo takes back the cut as a whole and the second the paste, so the text returns
    // to "abcd" in two steps. The clipboard is not part of undo.
    Key(&view, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z"));
    EXPECT_EQ(Plain(view), QStringLiteral("abcdab"));
    Key(&view, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z"));
    EXPECT_EQ(Plain(view), QStringLiteral("abcd"));
    QMimeData image;
    image.setImageData(QImage(2, 2, QImage::Format_RGB32));
    EXPECT_FALSE(CTextEditView::CanInsertFromMimeData(&image));
}

TEST_F(CTextEditViewKeysTest, APastedTextOfSeveralLinesOpensParagraphsLikeTheOneItWentInto)
{
    Type(&view, QStringLiteral("ab"));
    view.SetLineAdjust(CParagInfo::kAdjustCenter);
    view.SetCaretPos(1);
    QMimeData data;
    data.setText(QStringLiteral("x\ny\nz"));
    // Pasting at position 1 splits "ab" around the new text. Two line feeds open two paragraphs
    // that copy the centring of the one they went into, and the caret ends at 1 + 5 = 6. A single
    // undo must remove the text and both paragraphs again.
    view.InsertFromMimeData(&data);
    EXPECT_EQ(Plain(view), QStringLiteral("ax\ny\nzb"));
    ASSERT_EQ(view.GetParagCount(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(view.GetParagByIndex(p)->GetLineAdjust(), CParagInfo::kAdjustCenter) << p;
    EXPECT_EQ(view.GetLineCount(), 3);
    EXPECT_EQ(view.GetCaretPos(), 6);
    Key(&view, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z"));
    EXPECT_EQ(Plain(view), QStringLiteral("ab"));
    EXPECT_EQ(view.GetParagCount(), 1);
}

TEST_F(CTextEditViewKeysTest, DeletingLineFeedsMergesIntoTheParagraphBeforeThem)
{
    Type(&view, QStringLiteral("a"));
    Key(&view, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Type(&view, QStringLiteral("b"));
    Key(&view, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Type(&view, QStringLiteral("c"));
    ASSERT_EQ(view.GetParagCount(), 3);
    view.GetParagByIndex(0)->SetLineAdjust(CParagInfo::kAdjustRight);
    view.GetParagByIndex(2)->SetLineAdjust(CParagInfo::kAdjustCenter);
    // The text is "a\nb\nc", so 1 to 4 covers both line feeds and the "b" between them. Two
    // paragraphs have to go with the line feeds, and the right alignment of the first is kept, not
    // the centring of the third.
    view.SetSelection(1, 4);
    Key(&view, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(Plain(view), QStringLiteral("ac"));
    ASSERT_EQ(view.GetParagCount(), 1);
    EXPECT_EQ(view.GetParagByIndex(0)->GetLineAdjust(), CParagInfo::kAdjustRight);
    EXPECT_EQ(view.GetLineCount(), 1);
}

TEST_F(CTextEditViewKeysTest, EditingKeysTable)
{
    struct Case
    {
        const char* name;
        int caret;
        int key;
        Qt::KeyboardModifiers modifiers;
        // The text sent with the key is part of the case, since a key press can carry characters
        // that must not be inserted: Escape brings 0x1B, and Alt+Q brings a plain "q". With Shift
        // the same key does type its text.
        const char* text;
        const char* expected;
        int expectedCaret;
    } cases[] = {
        {"backspace", 2, Qt::Key_Backspace, Qt::NoModifier, "\b", "acd", 1},
        {"backspace at 0", 0, Qt::Key_Backspace, Qt::NoModifier, "\b", "abcd", 0},
        {"delete removes the next character", 1, Qt::Key_Delete, Qt::NoModifier, "", "acd", 1},
        {"delete before the end marker", 4, Qt::Key_Delete, Qt::NoModifier, "", "abcd", 4},
        {"right at the end stays before the marker", 4, Qt::Key_Right, Qt::NoModifier, "", "abcd", 4},
        {"control right to the line end", 1, Qt::Key_Right, Qt::ControlModifier, "", "abcd", 4},
        {"up on the first line to 0", 3, Qt::Key_Up, Qt::NoModifier, "", "abcd", 0},
        {"down on the last line before the marker", 1, Qt::Key_Down, Qt::NoModifier, "", "abcd", 4},
        {"alt text is not typed", 1, Qt::Key_Q, Qt::AltModifier, "q", "abcd", 1},
        {"shift text is typed", 1, Qt::Key_Q, Qt::ShiftModifier, "Q", "aQbcd", 2},
        {"escape inserts nothing", 1, Qt::Key_Escape, Qt::NoModifier, "\x1b", "abcd", 1},
    };
    for (const Case& c : cases) {
        // A view of its own is used instead of the fixture's, so a case starts from "abcd"
        // whatever the one before it did.
        CTextEditView v;
        v.InitText();
        v.InsertString(QStringLiteral("abcd"));
        v.SetCaretPos(c.caret);
        Key(&v, c.key, c.modifiers, QString::fromLatin1(c.text));
        EXPECT_EQ(Plain(v), QString::fromLatin1(c.expected)) << c.name;
        EXPECT_EQ(v.GetCaretPos(), c.expectedCaret) << c.name;
    }
}

TEST_F(CTextEditViewKeysTest, SingleLineModeSwallowsReturnAndRecordsNothing)
{
    view.SetSingleLineMode(true);
    Type(&view, QStringLiteral("ab"));
    const int recorded = view.GetUndoManager()->GetUndoCount();
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    view.KeyPressEvent(&event);
    // Qt creates key events as accepted, so this fails if the view calls ignore() on the key. An
    // ignored Return would travel on to the parent widget, where it could have another effect.
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(Plain(view), QStringLiteral("ab"));
    EXPECT_EQ(view.GetUndoManager()->GetUndoCount(), recorded);
}

TEST_F(CTextEditViewKeysTest, InIgnoreSpaceModeATypedPlainSpaceIsTakenButNotInserted)
{
    view.SetIgnoreSpaceKey(true);
    Type(&view, QStringLiteral("Eve"));
    const int recorded = view.GetUndoManager()->GetUndoCount();
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    view.KeyPressEvent(&plain);
    // The space is consumed but neither inserted nor recorded. The mode concerns the unmodified
    // space alone: Shift with space, and the ideographic space U+3000, still go into the text, and
    // switching the mode off brings back the plain one.
    EXPECT_TRUE(plain.isAccepted());
    EXPECT_EQ(Plain(view), QStringLiteral("Eve"));
    EXPECT_EQ(view.GetUndoManager()->GetUndoCount(), recorded);
    Key(&view, Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "));
    Key(&view, 0x3000, Qt::NoModifier, QString(QChar(0x3000)));
    EXPECT_EQ(Plain(view), QStringLiteral("Eve ") + QChar(0x3000));
    view.SetIgnoreSpaceKey(false);
    Key(&view, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(Plain(view), QStringLiteral("Eve ") + QChar(0x3000) + QLatin1Char(' '));
}

TEST(CTextEditViewMouseTest, ClicksDoubleClicksAndDragsSelectByCharacterAndWord)
{
    // The last drag point is shared by the views and not kept in one of them, so it is reset
    // before and after. Otherwise a drag left by another test could affect the first move here.
    CTextEditView::ResetLastDragPoint();
    CTextEditView view;
    Fill(&view, QStringLiteral("Andante con moto"), PinnedStyle(14));
    // Device points at the default mapping: 4 logical units to a pixel.
    view.MousePress(CMPoint(2, 400), true);
    // A click far below the text puts the caret at the last position before the end marker, and
    // one to the left of the line puts it at 0. Points outside the text are thus moved to the
    // nearest valid position and not rejected.
    EXPECT_EQ(view.GetCaretPos(), view.GetUnitCount() - 1);
    view.MousePress(CMPoint(-5, 2), true);
    EXPECT_EQ(view.GetCaretPos(), 0);
    view.MousePress(CMPoint(-5, 2), false);
    // Position 9 is the "o" of "con", which spans 8 to 10, so the double click lands inside the
    // word and must select all three letters. The offset is in units and the mouse point in
    // pixels, hence the division by 4.
    const int con = view.GetXOfPos(0, 9) / 4;
    view.MouseDoubleClick(CMPoint(con, 4), true);
    EXPECT_EQ(view.GetSelectionRange().GetStart(), 8);
    EXPECT_EQ(view.GetSelectionRange().GetByteCount(), 3);
    EXPECT_FALSE(view.IsCaretVisible());
    // A drag from the start: the first move only takes the point, the next ones select up to the pointer.
    view.MousePress(CMPoint(0, 4), true);
    view.MouseMove(CMPoint(0, 4), true);
    // The division drops a remainder, so one pixel is added to make sure that the pointer has
    // reached position 3. The caret stays at 0, where the drag began, as it does with Shift and
    // the arrow keys.
    view.MouseMove(CMPoint(view.GetXOfPos(0, 3) / 4 + 1, 4), true);
    EXPECT_EQ(view.GetSelectionRange().GetStart(), 0);
    EXPECT_EQ(view.GetSelectionRange().GetByteCount(), 3);
    EXPECT_EQ(view.GetCaretPos(), 0);
    CTextEditView::ResetLastDragPoint();
}

TEST(CTextEditViewPaintTest, ARotatedBlockTurnsAboutItsFirstPoint)
{
    CTextEditView view;
    view.InitText();
    view.SetInsertStyle(PinnedStyle(24));
    view.InsertString(QStringLiteral("glissando"));
    QByteArray block;
    view.SaveRichText(&block);
    struct Case
    {
        CMPoint to;
        bool tall;
    } cases[] = {{CMPoint(1000, 200), false}, {CMPoint(200, 1000), true}};
    // The two points give the direction of the text: the same y runs it to the right, the same x
    // runs it downwards. Both start at 200, 200, which is pixel 50, 50, so the horizontal text
    // must begin near x 50 and the vertical one near y 50.
    for (const Case& c : cases) {
        kit::Canvas canvas(300, 300);
        CMTextEditor::DrawDataAt(canvas.DC(), block, CMPoint(200, 200), c.to, 1200, 100, nullptr);
        const QRect ink = kit::InkBounds(canvas.Finish());
        ASSERT_FALSE(ink.isNull());
        EXPECT_EQ(ink.height() > ink.width(), c.tall) << ink.width() << "x" << ink.height();
        // The turn is about the first point (50, 50 in pixels): the text starts there.
        EXPECT_NEAR(c.tall ? ink.top() : ink.left(), 50, 6);
    }
}

TEST(CMTextEditorTest, TheLengthLimitCutsInsertedTextSilently)
{
    CMTextEditor editor;
    editor.InitEdit();
    EXPECT_TRUE(editor.IsEmpty());
    EXPECT_TRUE(editor.IsChanged());
    EXPECT_EQ(editor.GetLimitLength(), 100000);
    editor.SetLimitLength(5);
    // Four of the five places are taken, so the next insertion keeps its "x" and loses "yz"
    // without any message. The editor's GetText also leaves out the end marker, unlike the view's.
    editor.InsertText(QStringLiteral("abcd"));
    editor.InsertText(QStringLiteral("xyz"));
    EXPECT_EQ(editor.GetText(), CMString("abcdx"));
    // Return still breaks the paragraph at the limit.
    editor.InsertReturn();
    // The line feed takes the length to 6, one above the limit, since the limit is not applied to
    // a break. GetTextLength counts that line feed but not the end marker.
    EXPECT_EQ(editor.GetTextLength(), 6);
    editor.ReplaceText(QStringLiteral("abc") + QChar(0x1A));
    EXPECT_EQ(editor.GetText(), CMString("abc"));
}

// Each bit of a font record's mask carries its one field into the text, and no other.
TEST(CMTextEditorTest, AFontRecordSetsTheFieldsItsMaskNames)
{
    CMTE_FontInfo given;
    given.faceName = CMString(QStringLiteral("Liberation Serif"));
    given.nStyle = 1;
    given.nSize = 21;
    given.color = CMColorRef(200, 10, 30);
    // The bits stand for face, style, size and colour in that order. The value 0 must change
    // nothing, and 0xFF must act like 0x0F, so bits beyond the four have no effect on these
    // fields.
    for (const int mask : {0x00, 0x01, 0x02, 0x04, 0x08, 0x0F, 0xFF}) {
        SCOPED_TRACE(mask);
        CMTextEditor editor;
        editor.InitEdit();
        editor.InsertText(QStringLiteral("la"));
        editor.SelectAll();
        CMTE_FontInfo before;
        editor.GetCurFontInfo(&before);
        // These preconditions keep the test meaningful: if a given field equalled the editor's
        // default, a carried field and an ignored one would look the same.
        ASSERT_NE(QString(before.faceName), QString(given.faceName));
        ASSERT_NE(before.nStyle, given.nStyle);
        ASSERT_NE(before.nSize, given.nSize);
        ASSERT_NE(before.color, given.color);
        editor.SetFontInfo(given, mask);
        CMTE_FontInfo after;
        editor.GetCurFontInfo(&after);
        EXPECT_EQ(QString(after.faceName), QString((mask & 0x01) ? given.faceName : before.faceName));
        EXPECT_EQ(after.nStyle, (mask & 0x02) ? given.nStyle : before.nStyle);
        EXPECT_EQ(after.nSize, (mask & 0x04) ? given.nSize : before.nSize);
        EXPECT_EQ(after.color, (mask & 0x08) ? given.color : before.color);
    }
}

TEST(CMTextEditorTest, ReplaceTextKeepsTheUndoSettingAndAfterwardsUndoReachesTheOldDocument)
{
    CMTextEditor editor;
    editor.InitEdit();
    CTextEditView* view = editor.GetTextEditView();
    view->SetUndoEnable(true);
    Type(view, QStringLiteral("ab"));
    editor.ReplaceText(QStringLiteral("xyz"));
    EXPECT_TRUE(view->GetUndoEnable());
    Key(view, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z"));
    // The two typed letters are two recorded steps, and the replacement adds none. One undo
    // therefore goes back past "xyz" to the text before "b" was typed, which is "a".
    EXPECT_EQ(editor.GetText(), CMString("a"));
}

TEST(CMTextEditorTest, DrawDataPaintsTheBlockAndLeavesTheContextAsItWas)
{
    // Two styles, centred, underlined.
    CTextEditView view;
    view.InitText();
    CTextStyle first = PinnedStyle(24);
    // Bit 4 of the font style underlines and bit 1 makes bold, so both halves of the word are
    // underlined and the second is bold as well. Both checks on the image rely on this.
    first.SetFontStyle(4);
    first.SetColor(CMColorRef(0, 0, 0));
    view.SetInsertStyle(first);
    view.InsertString(QStringLiteral("Fl"));
    CTextStyle second = PinnedStyle(24);
    second.SetFontStyle(4 | 1);
    second.SetColor(CMColorRef(200, 0, 0));
    view.SetInsertStyle(second);
    view.InsertString(QStringLiteral("ute"));
    view.SetLineAdjust(CParagInfo::kAdjustCenter);
    QByteArray block;
    view.SaveRichText(&block);

    for (int zoom : {100, 150}) {
        kit::Canvas canvas(400, 120);
        CMDC* dc = canvas.DC();
        dc->SetZoom(zoom);
        dc->SetWindowOrg(CMPoint(-8, -4));
        CMRect frame;
        // The width in units shrinks as the zoom grows, so the frame stays about 250 pixels wide:
        // 1000 units at 100 percent, 666 at 150. The expected middle can then be the same number
        // for both.
        frame.SetRect(0, 0, 1000 * 100 / zoom - 1, 300);
        const int height = CMTextEditor::DrawData(dc, block, nullptr, nullptr, frame, zoom, nullptr);
        EXPECT_GT(height, 0) << zoom;
        EXPECT_EQ(dc->GetZoom(), zoom);
        EXPECT_EQ(dc->GetWindowOrg(), CMPoint(-8, -4));
        const QImage& image = canvas.Finish();
        const QRect ink = kit::InkBounds(image);
        ASSERT_FALSE(ink.isNull()) << zoom;
        // Centred in the 250-pixel-wide frame (offset by 2 pixels of origin).
        const int middle = (ink.left() + ink.right()) / 2;
        EXPECT_NEAR(middle, 2 + 125, 12) << zoom;
        // The second style is red; the underline runs below the glyphs.
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += qRed(image.pixel(x, y)) > 150 && qGreen(image.pixel(x, y)) < 80;
        EXPECT_GT(red, 20) << zoom;
        // "Flute" has no letter that reaches below the baseline, so the lowest inked row belongs
        // to the underline. It must be inked over more than half the width, which the feet of the
        // letters alone would not do.
        const int row = ink.bottom();
        EXPECT_GT(kit::InkCount(image, QRect(0, row, image.width(), 1)), ink.width() / 2) << zoom;
        kit::SaveTestImage(image, QString::number(zoom));
    }
    kit::Canvas none;
    EXPECT_EQ(CMTextEditor::DrawData(nullptr, block, nullptr, nullptr, CMRect(0, 0, 10, 10), 100, nullptr), 0);
}

// The repair measures with the widths the block stores and the h space as points (4 units each), not with
// the platform's glyphs: "1. " and a later paragraph led by U+3000 whose widths are set by hand. The word
// of the later line gets one more U+3000 only when one ideographic space puts it within 12 units of the
// indent, the end points of that window excluded.
TEST(CTextEditViewBlockTest, NumberedIndentRepairMeasuresWithTheStoredWidths)
{
    const struct
    {
        int hSpace;
        int ideographicWidth;
        bool repaired;
    } cases[] = {
        // Indent 3 x 40 = 120: repaired for widths strictly between 108 and 132.
        {0, 115, true}, {0, 131, true}, {0, 132, false}, {0, 108, false}, {0, 100, false},
        // An h space of 2 points adds 8 units to every advance: indent 3 x 48 = 144, and one U+3000 brings
        // its width and 8, so widths strictly between 124 and 148.
        {2, 130, true}, {2, 110, false}};
    for (const auto& c : cases) {
        CTextEditView view;
        Fill(&view, QStringLiteral("1. Allegro\n") + QChar(0x3000) + QStringLiteral("word"), PinnedStyle(12, c.hSpace),
             4000);
        // The widths are overwritten after Fill, because inserting text measures it. The end
        // marker and the line feed are left as they are. Saving then stores these numbers, and the
        // repair has to work from them.
        for (int p = 0; p < view.GetUnitCount() - 1; ++p) {
            const ushort code = view.GetCharAt(p).unicode();
            if (code != 0x0A)
                view.GetStyleAt(p)->SetWidth(static_cast<short>(code == 0x3000 ? c.ideographicWidth : 40));
        }
        view.LayoutText();
        QByteArray block;
        ASSERT_TRUE(view.SaveRichText(&block));
        QByteArray copy = block;
        // The repair changes the array in place, so it gets a copy. Traced with an h space of 2: a
        // width of 130 gives 130 + 8 = 138, 6 from the indent of 144, so a space is added, while
        // 110 gives 118, 26 away, and nothing is.
        RepairNumberedIndent(&copy, CMRect(0, 0, 4000, 1000));
        CTextEditView back;
        ASSERT_TRUE(back.LoadRichText(copy));
        const QString expected = QStringLiteral("1. Allegro\n") + QString(c.repaired ? 2 : 1, QChar(0x3000)) +
                                 QStringLiteral("word");
        EXPECT_EQ(Plain(back), expected) << c.hSpace << " " << c.ideographicWidth;
        if (!c.repaired) {
            // Where no repair applies, the bytes themselves must be unchanged. Loading and saving
            // the block regardless could keep the text and still alter other data.
            EXPECT_EQ(copy, block) << c.hSpace << " " << c.ideographicWidth;
        }
    }
}

// The indent is the x of the text after the list number, whichever way the number is written; a first line
// led by U+3000 or by no one-digit number, and a later line not led by U+3000, are left alone. A later line
// gets one U+3000, before its first letter, even when its next narrow letters would fall in the window too.
TEST(CTextEditViewBlockTest, NumberedIndentRepairFindsTheIndentAfterTheNumber)
{
    const QString ideographic(QChar(0x3000));
    const struct
    {
        QString first;
        QString later;
        // The width is chosen so that a case fails for its one reason. For "12. Allegro" the text
        // after the number would start at 160 and 155 is within 12 of it, so it stays unrepaired
        // because of the two digits. For "1 Allegro" the indent is 80: 75 is close enough and 115
        // is not.
        int ideographicWidth;
        QString expectedLater;
    } cases[] = {
        // Every character 40 wide: "1. " puts the indent at 120, "1 " and "1." at 80.
        {QStringLiteral("1. Allegro"), ideographic + QStringLiteral("word"), 115,
         ideographic + ideographic + QStringLiteral("word")},
        {QStringLiteral("1 Allegro"), ideographic + QStringLiteral("word"), 75,
         ideographic + ideographic + QStringLiteral("word")},
        {QStringLiteral("1.Allegro"), ideographic + QStringLiteral("word"), 75,
         ideographic + ideographic + QStringLiteral("word")},
        // A space before the number takes no room.
        {QStringLiteral(" 1. Allegro"), ideographic + QStringLiteral("word"), 115,
         ideographic + ideographic + QStringLiteral("word")},
        {QStringLiteral("1 Allegro"), ideographic + QStringLiteral("word"), 115, ideographic + QStringLiteral("word")},
        {ideographic + QStringLiteral("1. Allegro"), ideographic + QStringLiteral("word"), 115,
         ideographic + QStringLiteral("word")},
        {QStringLiteral("12. Allegro"), ideographic + QStringLiteral("word"), 155, ideographic + QStringLiteral("word")},
        {QStringLiteral("A. Allegro"), ideographic + QStringLiteral("word"), 115, ideographic + QStringLiteral("word")},
        {QStringLiteral("1. Allegro"), QStringLiteral(" word"), 115, QStringLiteral(" word")},
        // "i" is 4 wide: each of the four would be within 12 of the indent after one more U+3000.
        {QStringLiteral("1. Allegro"), ideographic + QStringLiteral("iiii"), 110,
         ideographic + ideographic + QStringLiteral("iiii")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.first + QLatin1Char('|') + c.later).toStdString());
        CTextEditView view;
        Fill(&view, c.first + QLatin1Char('\n') + c.later, PinnedStyle(12), 4000);
        // As above, the marker at the end is left out and the widths are set by hand. The narrow
        // "i" occurs in one later line, where offsets of 110, 114, 118 and 122 all lie near 120,
        // so a repair that went on past the first letter would add more than one space.
        for (int p = 0; p < view.GetUnitCount() - 1; ++p) {
            const ushort code = view.GetCharAt(p).unicode();
            if (code != 0x0A)
                view.GetStyleAt(p)->SetWidth(static_cast<short>(code == 0x3000 ? c.ideographicWidth
                                                                : code == 'i'  ? 4
                                                                               : 40));
        }
        view.LayoutText();
        QByteArray block;
        ASSERT_TRUE(view.SaveRichText(&block));
        QByteArray copy = block;
        RepairNumberedIndent(&copy, CMRect(0, 0, 4000, 1000));
        CTextEditView back;
        ASSERT_TRUE(back.LoadRichText(copy));
        EXPECT_EQ(Plain(back), c.first + QLatin1Char('\n') + c.expectedLater);
    }
}

} // namespace

// A tab takes 128 units and its spacing wherever it stands; a space that begins a paragraph or a wrapped line
// takes no room on it.
TEST(CTextEditViewLayoutTest, ATabIsAFixedStepAndASpaceStartingALineTakesNoRoom)
{
    for (const QString& text : {QStringLiteral("\tH"), QStringLiteral("H\t"), QStringLiteral("HHHH\tH")}) {
        CTextEditView view;
        Fill(&view, text, PinnedStyle(14));
        // The tab stands at 0, at 1 and at 4 in the three texts. A tab that ran to the next stop
        // would get a different width in each of them.
        const int tab = text.indexOf(QLatin1Char('\t'));
        EXPECT_EQ(view.GetStyleAt(tab)->GetWidth(), 128) << tab;
    }
    CTextEditView plain;
    Fill(&plain, QStringLiteral("cd"), PinnedStyle(14));
    CTextEditView spaced;
    Fill(&spaced, QStringLiteral(" cd"), PinnedStyle(14));
    ASSERT_EQ(spaced.GetLineCount(), 1);
    // With the leading space taking no room, " cd" must be as wide as "cd". Code that adds up a
    // line's widths has to leave that space out, or its positions will not match the drawn text.
    EXPECT_EQ(spaced.GetLineWidth(0), plain.GetLineWidth(0));

    CTextEditView probe;
    Fill(&probe, QStringLiteral("ab"), PinnedStyle(14));
    const int word = probe.GetStyleAt(0)->GetWidth() + probe.GetStyleAt(0)->GetCharSpacing() +
                     probe.GetStyleAt(1)->GetWidth() + probe.GetStyleAt(1)->GetCharSpacing();
    CTextEditView wrapped;
    // The frame is exactly as wide as "ab", so the space at index 2 no longer fits and starts the
    // second line. It remains part of that line as a unit but adds nothing to its width, just as
    // at the start of a paragraph.
    Fill(&wrapped, QStringLiteral("ab cd"), PinnedStyle(14), word);
    ASSERT_EQ(wrapped.GetLineCount(), 2);
    EXPECT_EQ(wrapped.GetLine(1).nStart, 2) << "the space begins the second line";
    EXPECT_EQ(wrapped.GetLineWidth(1), plain.GetLineWidth(0));
}
