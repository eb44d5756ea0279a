// A dynamic that changes its letters takes the room of the new ones: its bounding rectangle (the refresh area
// and the hit area) is measured again, whichever way the change came.
#include "../barattributes/SignatureDrawing.h"
#include "../barsymbols/GuideSymbolsFixture.h"

#include "kit/InkCanvas.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"

#include <functional>

namespace {

// The fixture adds marks to one bar of the score and can draw them there. The test draws a mark
// with its old letters, changes it, and compares its rectangle with that of a second mark given
// the new letters from the start.
class DynamicRemeasureTest : public GuideSymbolsTest
{
protected:
    void SetUp() override
    {
        GuideSymbolsTest::SetUp();
        PrepareMusicDrawing();
    }
    CScDynamicMsg* Add(short kind, const char* text = "")
    {
        auto* mark = new CScDynamicMsg(Bar(0, 1));
        Bar(0, 1)->AddSubObject(mark);
        mark->SetDynamicKind(kind);
        mark->SetDynamicString(CMString(QString::fromLatin1(text)));
        return mark;
    }
    // The picture is thrown away. The draw is run so that the mark has been shown with its current
    // letters before something changes them.
    void Draw(CScObject* mark)
    {
        kit::Canvas canvas(300, 300);
        canvas.dc.SetViewportOrg(150, 150);
        mark->Draw(&canvas.dc, &score);
    }
};

TEST_F(DynamicRemeasureTest, AChangedDynamicReportsTheRectangleOfItsNewLetters)
{
    struct Row
    {
        const char* name;
        short fromKind;
        const char* fromText;
        short toKind;
        const char* toText;
        // Receives a mark already drawn with the from values and must leave it with toKind. New
        // free text is checked through the rectangle alone.
        std::function<void(CScDynamicMsg*)> change;
    } const rows[] = {
        {"kind set", 3, "", 8, "", [](CScDynamicMsg* mark) { mark->SetDynamicKind(8); }},
        {"palette replace", 3, "", 10, "",
         [](CScDynamicMsg* mark) {
             short kind = 10;
             mark->SetAttribute(MakeActionCode("RpDy"), 0, &kind);
         }},
        {"next kind", 15, "", 16, "",
         [](CScDynamicMsg* mark) { mark->SetAttribute(MakeActionCode("ChKn"), 0, nullptr); }},
        {"free text", 0, "p", 0, "sfzp",
         [](CScDynamicMsg* mark) { mark->SetDynamicString(CMString(QStringLiteral("sfzp"))); }},
        // Drawn narrow after the change, then taken back to the wide letters.
        {"undo", 8, "", 8, "",
         [this](CScDynamicMsg* mark) {
             CMString name(QStringLiteral("Kind"));
             // The change has to sit inside a process for Undo to take it back: kind 8 becomes 3,
             // is drawn as 3, and returns to 8.
             CScActionProcess::StartProcess(MakeActionCode("MOFS"), &score, &name, true);
             mark->SetDynamicKind(3);
             CScActionProcess::EndProcess(false, &score, nullptr, false);
             Draw(mark);
             score.GetActionManager()->Undo();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CScDynamicMsg* mark = Add(row.fromKind, row.fromText);
        Draw(mark);
        const CMRect before = mark->GetBoundRect();
        row.change(mark);
        ASSERT_EQ(mark->GetDynamicKind(), row.toKind);
        // This mark has not been drawn, so its rectangle cannot be left over from an earlier
        // picture.
        CScDynamicMsg* fresh = Add(row.toKind, row.toText);
        const CMRect expected = fresh->GetBoundRect();
        // The undo row starts and ends at kind 8 without text, so equal widths are right there. In
        // the other rows an equal width would let a stale rectangle pass the last check.
        if (row.fromKind != row.toKind ||
            QString::fromLatin1(row.fromText) != QString::fromLatin1(row.toText)) {
            ASSERT_NE(expected.width(), before.width()) << "the fixture changes the width";
        }
        EXPECT_EQ(mark->GetBoundRect(), expected);
    }
}

} // namespace
