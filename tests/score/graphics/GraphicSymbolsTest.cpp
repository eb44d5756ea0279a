#include "../selection/SelectionFixture.h"

#include "kit/HeadlessHost.h"
#include "kit/InkCanvas.h"
#include "kit/TempFolder.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/core/CScActionProcess.h"
#include "score/core/ObjectStream.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/graphics/CScBezierBraceMsg.h"
#include "score/graphics/CScBezierMsg.h"
#include "score/graphics/CScBraceMsg.h"
#include "score/graphics/CScCustomSymbolMsg.h"
#include "score/graphics/CScEllipseMsg.h"
#include "score/graphics/CScImageMsg.h"
#include "score/graphics/CScLineMsg.h"
#include "score/graphics/CScMultiLineMsg.h"
#include "score/graphics/CScMusicSymbolMsg.h"
#include "score/graphics/CScPolygonMsg.h"
#include "score/graphics/CScRectMsg.h"
#include "score/graphics/CScRotatedTextMsg.h"
#include "score/graphics/CScRoundBraceMsg.h"
#include "score/graphics/CScRoundRectMsg.h"
#include "score/texts/CMTE_Property.h"
#include "score/texts/RichTextLine.h"
#include "score/texts/CMTextEditor.h"

#include "foundation/shortkeys/CShortKeyPress.h"

#include <QBuffer>
#include <QtEndian>

#include <cstring>
#include <QFile>
#include <QPoint>

#include <functional>

namespace {

// Every kind of the family, each with its own fields set away from their defaults.
struct KindCase
{
    const char* code;
    const QMetaObject* meta;
    std::function<void(CScObject*)> shape;
};

const QVector<KindCase>& AllKinds()
{
    static const QVector<KindCase> kinds = {
        {"RECT", &CScRectMsg::staticMetaObject,
         [](CScObject* o) {
             auto* r = qobject_cast<CScRectMsg*>(o);
             r->SetWidth(200);
             r->SetHeight(-100);
             r->SetLineWidth(0);
             r->SetLineStyle(3);
             r->SetFillColor(CMColorRef(10, 20, 30));
             r->SetPatternIndex(0);
         }},
        {"ROUN", &CScRoundRectMsg::staticMetaObject,
         [](CScObject* o) {
             auto* r = qobject_cast<CScRoundRectMsg*>(o);
             r->SetWidth(120);
             r->SetHeight(80);
             r->SetOvalX(17);
             r->SetLineWidth(8);
             r->SetPatternIndex(4);
         }},
        {"ELLI", &CScEllipseMsg::staticMetaObject,
         [](CScObject* o) {
             auto* e = qobject_cast<CScEllipseMsg*>(o);
             e->SetWidth(-60);
             e->SetHeight(90);
             e->SetLineStyle(1);
             e->SetFillColor(CMColorRef(200, 0, 0));
         }},
        {"LINE", &CScLineMsg::staticMetaObject,
         [](CScObject* o) {
             auto* l = qobject_cast<CScLineMsg*>(o);
             l->SetWidth(-300);
             l->SetHeight(40);
             l->SetLineWidth(6);
             l->SetArrowKind(3);
         }},
        {"MULT", &CScMultiLineMsg::staticMetaObject,
         [](CScObject* o) {
             auto* m = qobject_cast<CScMultiLineMsg*>(o);
             m->SetTriped(true);
             m->SetWidth(150);
             m->SetHeight(-20);
             m->SetGapLine(14);
             m->SetLineWidth(3);
         }},
        {"BEZI", &CScBezierMsg::staticMetaObject,
         [](CScObject* o) {
             auto* b = qobject_cast<CScBezierMsg*>(o);
             b->SetLineWidth(3);
             for (int i = 0; i < 4; ++i)
                 b->SetBezPos(i, CMPoint(i * 50, i % 2 ? -40 : 0));
         }},
        {"BRAC", &CScBraceMsg::staticMetaObject,
         [](CScObject* o) {
             auto* b = qobject_cast<CScBraceMsg*>(o);
             b->SetWidth(-300);
             b->SetHeight(120);
             b->SetLineWidth(0);
             b->SetLineStyle(3);
         }},
        {"BEBR", &CScBezierBraceMsg::staticMetaObject,
         [](CScObject* o) {
             auto* b = qobject_cast<CScBezierBraceMsg*>(o);
             b->SetWidth(40);
             b->SetHeight(-480);
             b->SetLineWidth(9);
         }},
        {"RUBR", &CScRoundBraceMsg::staticMetaObject,
         [](CScObject* o) {
             auto* b = qobject_cast<CScRoundBraceMsg*>(o);
             b->SetWidth(-35);
             b->SetHeight(200);
             b->SetLineStyle(1);
         }},
        {"ARPE", &CScArpeggioMsg::staticMetaObject,
         [](CScObject* o) {
             auto* a = qobject_cast<CScArpeggioMsg*>(o);
             a->SetWidth(5);
             a->SetHeight(120);
             a->SetDivPerBeat(24);
         }},
        {"POLY", &CScPolygonMsg::staticMetaObject,
         [](CScObject* o) {
             auto* polygon = qobject_cast<CScPolygonMsg*>(o);
             for (CMPoint node : {CMPoint(0, 0), CMPoint(120, 10), CMPoint(60, 90)})
                 polygon->AddNode(node);
             polygon->SetClosed(true);
             polygon->SetPatternIndex(0);
             polygon->SetFillColor(CMColorRef(0, 200, 0));
             polygon->SetLineWidth(5);
         }},
        {"ROTE", &CScRotatedTextMsg::staticMetaObject,
         [](CScObject* o) {
             auto* text = qobject_cast<CScRotatedTextMsg*>(o);
             text->SetWidth(300);
             text->SetHeight(-120);
             text->SetSizePercent(150);
             text->SetLineTexts({QStringLiteral("Allegro"), QString::fromUtf8("ma non troppo \xE2\x99\xAA")});
         }},
        {"MUSY", &CScMusicSymbolMsg::staticMetaObject,
         [](CScObject* o) {
             auto* symbol = qobject_cast<CScMusicSymbolMsg*>(o);
             symbol->SetText(CMString(QString(QChar(0xF026))));
             symbol->SetFontSize(96);
             symbol->SetSizePercent(150);
             symbol->SetVariant(1);
         }},
        {"IMAG", &CScImageMsg::staticMetaObject,
         [](CScObject* o) {
             auto* image = qobject_cast<CScImageMsg*>(o);
             QImage picture(6, 4, QImage::Format_RGB32);
             picture.fill(Qt::red);
             QByteArray bytes;
             QBuffer buffer(&bytes);
             buffer.open(QIODevice::WriteOnly);
             picture.save(&buffer, "PNG");
             image->LoadImageBytes(bytes);
         }},
        {"CuSy", &CScCustomSymbolMsg::staticMetaObject,
         [](CScObject* o) {
             auto* group = qobject_cast<CScCustomSymbolMsg*>(o);
             group->SetSizePercent(150);
             auto* r = new CScRectMsg(group);
             r->SetWidth(50);
             r->SetHeight(30);
             group->AddSubObject(r);
             auto* l = new CScLineMsg(group);
             l->SetWidth(70);
             group->AddSubObject(l);
         }},
    };
    return kinds;
}

class GraphicSymbolsTest : public SelectionTest
{
protected:
    // The steps done and not undone.
    int Done() { return score.GetActionManager()->GetActionCount() - score.GetActionManager()->GetRedoCount(); }
    CScEdit* Edit() { return score.GetEdit(); }

    // A point on the drawing plane inside bar 1 of a staff, below its top line.
    QPoint InBar(int staff, int dx = 40, int dy = 10)
    {
        const CMPoint origin = Bar(staff, 1)->GetPositionOnPages();
        return QPoint(origin.x() + dx, origin.y() + dy);
    }

    // Draws with the tool of a class from a point over a distance, as the view passes the mouse on.
    void DrawWithTool(const QMetaObject* meta, QPoint from, QPoint by, int modifiers = 0)
    {
        Edit()->BeginCreateObject(meta);
        QPoint press = from;
        Edit()->MouseDown(nullptr, &press, 0);
        QPoint halfway = from + by / 2;
        Edit()->MouseMove(nullptr, &halfway, modifiers);
        QPoint to = from + by;
        Edit()->MouseMove(nullptr, &to, modifiers);
        Edit()->MouseUp(nullptr, &to, modifiers);
    }

    QVector<CScObject*> OfKind(CScObjectList* list, int kind)
    {
        QVector<CScObject*> found;
        for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (sub->IsKindOf(kind))
                found.append(sub);
        }
        return found;
    }
};

TEST_F(GraphicSymbolsTest, EveryKindComesBackFromTheStreamByteForByte)
{
    for (const KindCase& kind : AllKinds()) {
        SCOPED_TRACE(kind.code);
        for (bool compact : {false, true}) {
            StreamContextHolder context(compact);
            std::unique_ptr<CScObject> original(CreateScObject(kind.meta, nullptr));
            ASSERT_NE(original, nullptr);
            EXPECT_EQ(KindCodeText(original->GetObjectKind()), QString(kind.code));
            kind.shape(original.get());
            const QByteArray bytes = WriteObjectBytes(original.get(), context.Get());
            std::unique_ptr<CScObject> read(ReadObjectBytes(bytes, nullptr, context.Get()));
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->metaObject(), kind.meta);
            EXPECT_EQ(WriteObjectBytes(read.get(), context.Get()).toHex(), bytes.toHex());
        }
    }
}

TEST_F(GraphicSymbolsTest, DefaultsWriteNoneOfTheirOwnTags)
{
    const QByteArray base = OwnProperties(std::make_unique<CScObject>(nullptr).get());
    for (const QMetaObject* meta : {&CScRectMsg::staticMetaObject, &CScRoundRectMsg::staticMetaObject,
                                    &CScEllipseMsg::staticMetaObject, &CScLineMsg::staticMetaObject,
                                    &CScMultiLineMsg::staticMetaObject, &CScBraceMsg::staticMetaObject,
                                    &CScBezierBraceMsg::staticMetaObject, &CScRoundBraceMsg::staticMetaObject}) {
        std::unique_ptr<CScObject> object(CreateScObject(meta, nullptr));
        EXPECT_EQ(OwnProperties(object.get()).toHex(), base.toHex()) << meta->className();
    }
    // A line width of 0 is not the default and travels: tag 52, one byte.
    CScRectMsg rect(nullptr);
    rect.SetLineWidth(0);
    EXPECT_EQ(OwnProperties(&rect).left(2).toHex(), QByteArray("3400"));
    // Pattern 0 with the default black: tag 55 only.
    CScRectMsg filled(nullptr);
    filled.SetPatternIndex(0);
    EXPECT_EQ(OwnProperties(&filled).left(3).toHex(), QByteArray("370000"));
}

TEST_F(GraphicSymbolsTest, AValueCutShortFailsTheRead)
{
    StreamContextHolder context(false);
    for (const KindCase& kind : AllKinds()) {
        SCOPED_TRACE(kind.code);
        std::unique_ptr<CScObject> original(CreateScObject(kind.meta, nullptr));
        kind.shape(original.get());
        const QByteArray bytes = WriteObjectBytes(original.get(), context.Get());
        const int headerBytes = 8; // kind and length
        // Every cut inside the properties loses a value or a tag: nothing half read stands.
        for (int cut = headerBytes + 1; cut < bytes.size(); cut += 3) {
            QByteArray damaged = bytes.left(cut);
            // The length still claims the whole body.
            std::unique_ptr<CScObject> read(ReadObjectBytes(damaged, nullptr, context.Get()));
            EXPECT_EQ(read, nullptr) << "cut at " << cut;
        }
    }
}

TEST_F(GraphicSymbolsTest, ADragWithTheToolMakesOneSymbolInTheBarInOneStep)
{
    for (const KindCase& kind : AllKinds()) {
        if ( QString(kind.code) == "ARPE" ||
            QString(kind.code) == "CuSy" || QString(kind.code) == "IMAG" || QString(kind.code) == "POLY" ||
            QString(kind.code) == "MUSY" || QString(kind.code) == "RUBR")
            continue; // placed by their own gestures
        SCOPED_TRACE(kind.code);
        CScBar* bar = Bar(0, 1);
        std::unique_ptr<CScObject> probe(CreateScObject(kind.meta, nullptr));
        const int code = probe->GetObjectKind();
        const int steps = Done();
        DrawWithTool(kind.meta, InBar(0), QPoint(200, 100));
        const QVector<CScObject*> made = OfKind(bar, code);
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(Done(), steps + 1) << "one undo step";
        auto* symbol = qobject_cast<CScBaseGraphicMsg*>(made.first());
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->GetExtentX(), 200);
        EXPECT_EQ(symbol->GetExtentY(), 100);
        EXPECT_FALSE(symbol->IsNoUndoable());
        EXPECT_FALSE(symbol->IsEditStarted());
        // Where the press was, relative to the bar.
        EXPECT_EQ(GetPositionOnPages(symbol), CMPoint(InBar(0).x(), InBar(0).y()));
        auto* prototype = qobject_cast<CScBaseGraphicMsg*>(Edit()->GetEditObject());
        ASSERT_NE(prototype, nullptr);
        EXPECT_EQ(prototype->GetExtentX(), 0) << "ready for the next one";
        score.GetActionManager()->Undo();
        EXPECT_TRUE(OfKind(bar, code).isEmpty());
        Edit()->EndEdit(true);
    }
}

TEST_F(GraphicSymbolsTest, AnInsertionUnderEightPixelsMakesNothing)
{
    CScBar* bar = Bar(0, 1);
    const int steps = Steps();
    // 28 units are 7 pixels at 100 %.
    DrawWithTool(&CScRectMsg::staticMetaObject, InBar(0), QPoint(28, 28));
    EXPECT_TRUE(OfKind(bar, ScKind::kRect).isEmpty());
    EXPECT_EQ(Steps(), steps);
    // 8 pixels one way are enough.
    DrawWithTool(&CScRectMsg::staticMetaObject, InBar(0), QPoint(32, 4));
    EXPECT_EQ(OfKind(bar, ScKind::kRect).size(), 1);
}

TEST_F(GraphicSymbolsTest, ADragUpAndLeftEndsAsAPositiveBoxButALineKeepsItsDirection)
{
    const QPoint from = InBar(0, 300, 60);
    DrawWithTool(&CScRectMsg::staticMetaObject, from, QPoint(-200, -40));
    DrawWithTool(&CScLineMsg::staticMetaObject, from, QPoint(-200, -40));
    CScObject* rect = nullptr;
    CScObject* line = nullptr;
    for (CScStaff* staff : staves) {
        for (int b = 0; b < 4; ++b) {
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                rect = sub->IsKindOf(ScKind::kRect) ? sub : rect;
                line = sub->IsKindOf(ScKind::kLine) ? sub : line;
            }
        }
    }
    ASSERT_TRUE(rect && line);
    auto* box = qobject_cast<CScRectMsg*>(rect);
    EXPECT_EQ(box->GetWidth(), 200);
    EXPECT_EQ(box->GetHeight(), 40);
    EXPECT_EQ(GetPositionOnPages(box), CMPoint(from.x() - 200, from.y() - 40));
    auto* stroke = qobject_cast<CScLineMsg*>(line);
    EXPECT_EQ(stroke->GetWidth(), -200);
    EXPECT_EQ(stroke->GetHeight(), -40);
    EXPECT_EQ(GetPositionOnPages(stroke), CMPoint(from.x(), from.y()));
}

TEST_F(GraphicSymbolsTest, TheProportionalModifierDrawsSquaresAndSnapsLines)
{
    DrawWithTool(&CScRectMsg::staticMetaObject, InBar(0), QPoint(200, -120), CShortKeyPress::kShift);
    auto rects = OfKind(Bar(0, 1), ScKind::kRect);
    ASSERT_FALSE(rects.isEmpty());
    auto* square = qobject_cast<CScRectMsg*>(rects.first());
    EXPECT_EQ(square->GetWidth(), 120);
    EXPECT_EQ(square->GetHeight(), 120);

    struct
    {
        QPoint by;
        QPoint end;
    } const snaps[] = {{{100, -30}, {100, 0}}, {{30, 100}, {0, 100}}, {{100, -80}, {80, -80}}};
    CScLineMsg line(nullptr);
    for (const auto& snap : snaps) {
        line.SetWidth(static_cast<short>(snap.by.x()));
        line.SetHeight(static_cast<short>(snap.by.y()));
        line.ConstrainExtent();
        EXPECT_EQ(QPoint(line.GetWidth(), line.GetHeight()), snap.end) << snap.by.x() << "," << snap.by.y();
    }
}


// The start handle dragged with the snap modifier turns the line about its end, which stays where it was.
TEST_F(GraphicSymbolsTest, AStartHandleDraggedWithTheSnapModifierTurnsTheLineAboutItsEnd)
{
    struct Case
    {
        const char* what;
        bool multiple;
        QPoint to;       // the pointer, from the start as it was
        QPoint extent;   // the line from its new start to the end
    };
    // The end stands at (200, 100) from the old start.
    const Case cases[] = {
        {"nearly level", false, {-100, 140}, {300, 0}},
        {"nearly upright", false, {180, 300}, {0, -200}},
        {"diagonal, the longer side cut", false, {0, 260}, {160, -160}},
        {"a multiple line nearly level", true, {-100, 140}, {300, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select()->ClearSelection(true);
        CScBar* bar = Bar(0, 1);
        CScBaseGraphicMsg* line = nullptr;
        if (c.multiple) {
            auto* lines = new CScMultiLineMsg(bar);
            lines->SetWidth(200);
            lines->SetHeight(100);
            // Its gap handle well away from the start.
            lines->SetGapLine(60);
            line = lines;
        } else {
            auto* single = new CScLineMsg(bar);
            single->SetWidth(200);
            single->SetHeight(100);
            line = single;
        }
        line->SetOffsetPoint(40, 10);
        bar->AddSubObject(line);
        const CMPoint origin = GetPositionOnPages(line);
        const CMPoint end = origin + CMPoint(200, 100);
        Select()->SelectObject(line, 0, true);
        QPoint start(origin.x(), origin.y());
        ASSERT_TRUE(Select()->MouseDown(nullptr, &start, 0));
        ASSERT_EQ(line->GetHitPartID(), 1);
        QPoint to = start + c.to;
        Select()->MouseMove(nullptr, &to, Qt::ShiftModifier);
        Select()->MouseUp(nullptr, &to, Qt::ShiftModifier);
        EXPECT_EQ(QPoint(line->GetExtentX(), line->GetExtentY()), c.extent);
        EXPECT_EQ(GetPositionOnPages(line) + CMPoint(line->GetExtentX(), line->GetExtentY()), end);
        line->Delete(true);
    }
}
TEST_F(GraphicSymbolsTest, AShiftResizeKeepsTheRatioInOneStep)
{
    DrawWithTool(&CScRectMsg::staticMetaObject, InBar(0), QPoint(200, 100));
    Edit()->EndEdit(true);
    auto* rect = qobject_cast<CScRectMsg*>(OfKind(Bar(0, 1), ScKind::kRect).value(0));
    ASSERT_NE(rect, nullptr);
    const CMPoint origin = GetPositionOnPages(rect);
    // Its handles are grabbed once it is selected.
    Select()->SelectObject(rect, 0, true);
    const int steps = Steps();
    // Press on the bottom-right corner, drag it out with Shift.
    QPoint corner(origin.x() + 200, origin.y() + 100);
    ASSERT_TRUE(Select()->MouseDown(nullptr, &corner, 0));
    EXPECT_EQ(rect->GetHitPartID(), 2);
    QPoint to(origin.x() + 300, origin.y() + 400);
    Select()->MouseMove(nullptr, &to, CShortKeyPress::kShift);
    Select()->MouseUp(nullptr, &to, CShortKeyPress::kShift);
    EXPECT_EQ(rect->GetWidth(), 800);
    EXPECT_EQ(rect->GetHeight(), 400);
    EXPECT_EQ(Steps(), steps + 1) << "the resize is one step";

    // The start corner dragged past the end corner: the box turns over and stays positive.
    const int before = Steps();
    QPoint start(origin.x(), origin.y());
    ASSERT_TRUE(Select()->MouseDown(nullptr, &start, 0));
    EXPECT_EQ(rect->GetHitPartID(), 1);
    QPoint past(origin.x() + 900, origin.y() + 500);
    Select()->MouseMove(nullptr, &past, 0);
    Select()->MouseUp(nullptr, &past, 0);
    EXPECT_EQ(GetPositionOnPages(rect), CMPoint(origin.x() + 800, origin.y() + 400));
    EXPECT_EQ(rect->GetWidth(), 100);
    EXPECT_EQ(rect->GetHeight(), 100);
    EXPECT_EQ(Steps(), before + 1);
    score.GetActionManager()->Undo();
    EXPECT_EQ(GetPositionOnPages(rect), origin);
    EXPECT_EQ(rect->GetWidth(), 800);
}

TEST_F(GraphicSymbolsTest, ADropOverAnotherStaffMovesItThereAndOutsideEveryStaffOntoThePage)
{
    DrawWithTool(&CScRectMsg::staticMetaObject, InBar(0), QPoint(200, 100));
    Edit()->EndEdit(true);
    auto* rect = qobject_cast<CScRectMsg*>(OfKind(Bar(0, 1), ScKind::kRect).value(0));
    ASSERT_NE(rect, nullptr);
    const CMPoint origin = GetPositionOnPages(rect);
    // The top edge, away from the corners.
    QPoint grab(origin.x() + 100, origin.y());
    ASSERT_TRUE(Select()->MouseDown(nullptr, &grab, 0));
    EXPECT_EQ(rect->GetHitPartID(), 0);
    const int steps = Steps();
    const CMPoint target = Bar(2, 1)->GetPositionOnPages();
    QPoint to(grab.x(), target.y() + 10);
    Select()->MouseMove(nullptr, &to, 0);
    Select()->MouseUp(nullptr, &to, 0);
    EXPECT_EQ(rect->GetSuperObject(), Bar(2, 1));
    EXPECT_EQ(Bar(2, 1)->GetSubObjectIndex(rect) >= 0, true) << "in the bar's chain";
    EXPECT_EQ(Steps(), steps + 1);

    // Low on the page, under every system.
    const CMPoint page = pages[0]->GetAbsolutePos();
    QPoint regrab(GetPositionOnPages(rect).x() + 100, GetPositionOnPages(rect).y());
    ASSERT_TRUE(Select()->MouseDown(nullptr, &regrab, 0));
    QPoint low(regrab.x(), page.y() + pages[0]->GetHeight() - 200);
    Select()->MouseMove(nullptr, &low, 0);
    Select()->MouseUp(nullptr, &low, 0);
    EXPECT_EQ(rect->GetSuperObject(), pages[0]->GetAuxiSystemFirstBar());
    EXPECT_TRUE(rect->IsPageAnchored());
    score.GetActionManager()->Undo();
    EXPECT_EQ(rect->GetSuperObject(), Bar(2, 1));
}

TEST_F(GraphicSymbolsTest, AttributesScaleAlignAndRestyle)
{
    CScRectMsg rect(nullptr);
    rect.SetWidth(100);
    rect.SetHeight(40);
    qint32 percent = 150;
    rect.SetAttribute(MakeActionCode("ZomC"), 0, &percent);
    EXPECT_EQ(rect.GetWidth(), 150);
    EXPECT_EQ(rect.GetHeight(), 60);
    EXPECT_EQ(rect.GetLineWidth(), 3);
    CScRectMsg thin(nullptr);
    thin.SetLineWidth(1);
    qint32 half = 50;
    thin.SetAttribute(MakeActionCode("ZomC"), 0, &half);
    EXPECT_EQ(thin.GetLineWidth(), 0);

    CScRoundRectMsg round(nullptr);
    round.SetWidth(100);
    round.SetHeight(400);
    round.OnInsertionStep();
    EXPECT_EQ(round.GetOvalX(), 50);
    round.SetWidth(400);
    round.OnInsertionStep();
    EXPECT_EQ(round.GetOvalX(), 80);
    const short ovalY = 5;
    round.SetProperty(CScRoundRectMsg::kPropOvalY, &ovalY);
    round.SetAttribute(MakeActionCode("ZomC"), 0, &percent);
    EXPECT_EQ(round.GetWidth(), 600);
    EXPECT_EQ(round.GetOvalX(), 120) << "the corners scale with the shape";
    EXPECT_EQ(round.GetOvalY(), 5);

    qint32 style = 1;
    rect.SetAttribute(MakeActionCode("LSty"), 0, &style);
    EXPECT_EQ(rect.GetLineStyle(), 1);
    qint32 width = 20;
    rect.SetAttribute(MakeActionCode("LWid"), 0, &width);
    EXPECT_EQ(rect.GetLineWidth(), 20);
}

TEST_F(GraphicSymbolsTest, ARubberBandSelectsSymbolsInBarsAndOnThePageAlike)
{
    CScBar* holder = pages[0]->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    auto* onPage = new CScRectMsg(holder);
    onPage->SetWidth(100);
    onPage->SetHeight(50);
    onPage->SetOffsetPoint(300, 1500);
    holder->AddSubObject(onPage);
    auto* inStaff = new CScRectMsg(Bar(0, 1));
    inStaff->SetWidth(100);
    inStaff->SetHeight(50);
    inStaff->SetOffsetPoint(40, 10);
    Bar(0, 1)->AddSubObject(inStaff);
    CMRect band = GetRectOnPages(onPage);
    const CMRect other = GetRectOnPages(inStaff);
    band.UnionRect(&band, &other, true);
    band.InflateRect(20, 20);
    Select()->SelectInRect(band, false);
    EXPECT_TRUE(onPage->IsSelected()) << "a symbol drawn outside every staff";
    EXPECT_TRUE(inStaff->IsSelected());

    // Dragged with the mouse from empty space.
    Select()->ClearSelection(true);
    QPoint from(band.left(), band.top());
    QPoint to(band.right(), band.bottom());
    QPoint halfway = (from + to) / 2;
    Select()->MouseDown(nullptr, &from, 0);
    Select()->MouseMove(nullptr, &halfway, 0);
    Select()->MouseMove(nullptr, &to, 0);
    Select()->MouseUp(nullptr, &to, 0);
    EXPECT_TRUE(onPage->IsSelected());
    EXPECT_TRUE(inStaff->IsSelected());
}


// A band is tested against the shape a symbol shows, not against the room its handles take; a group is
// taken whole, never as its members.
TEST_F(GraphicSymbolsTest, ARubberBandJustAroundASymbolsShapeSelectsItAndAGroupComesAsOne)
{
    CScBar* bar = Bar(0, 1);
    auto* rect = new CScRectMsg(bar);
    rect->SetWidth(100);
    rect->SetHeight(50);
    rect->SetOffsetPoint(40, 10);
    bar->AddSubObject(rect);
    auto* lines = new CScMultiLineMsg(bar);
    lines->SetWidth(200);
    lines->SetHeight(20);
    lines->SetOffsetPoint(300, 10);
    bar->AddSubObject(lines);
    auto* group = new CScCustomSymbolMsg(bar);
    group->SetOffsetPoint(600, 10);
    auto* member = new CScRectMsg(group);
    member->SetWidth(80);
    member->SetHeight(40);
    group->AddSubObject(member);
    bar->AddSubObject(group);
    // Nodes to the left of and above the origin: the band must hold them, not the extent from the origin.
    auto* polygon = new CScPolygonMsg(bar);
    for (CMPoint node : {CMPoint(-40, -30), CMPoint(60, 0), CMPoint(0, 40)})
        polygon->AddNode(node);
    polygon->SetOffsetPoint(900, 60);
    bar->AddSubObject(polygon);

    auto bandOf = [&](CScObject* object, CMRect shape, int grow) {
        const CMPoint origin = GetPositionOnPages(object);
        CMRect band;
        band.SetRect(origin.x() + shape.left() - grow, origin.y() + shape.top() - grow,
                     origin.x() + shape.right() + grow, origin.y() + shape.bottom() + grow);
        return band;
    };
    struct Case
    {
        const char* what;
        CScObject* object;
        CMRect band;
        bool selected;
    };
    const Case cases[] = {
        {"a rectangle held by a band one unit wider", rect, bandOf(rect, CMRect(0, 0, 100, 50), 1), true},
        {"a rectangle cut by the band", rect, bandOf(rect, CMRect(0, 0, 60, 50), 1), false},
        // The multiple line is taken by its base line; the lines below it may stand out of the band.
        {"a multiple line whose base line the band holds", lines, bandOf(lines, CMRect(0, 0, 200, 20), 1), true},
        {"a multiple line whose base line is cut", lines, bandOf(lines, CMRect(0, 0, 150, 20), 1), false},
        {"a group held by the band", group, bandOf(group, group->GetRect(), 1), true},
        {"a polygon whose nodes the band holds", polygon, bandOf(polygon, CMRect(-40, -30, 60, 40), 1), true},
        {"a polygon held only from its origin on", polygon, bandOf(polygon, CMRect(0, 0, 60, 40), 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select()->ClearSelection(true);
        Select()->SelectInRect(c.band, false);
        EXPECT_EQ(c.object->IsSelected(), c.selected);
        EXPECT_FALSE(Select()->IsObjectSelected(member)) << "a member is never taken out of its group";
    }
}
TEST_F(GraphicSymbolsTest, PageAlignmentOnlyForPageAnchoredSymbols)
{
    CScBar* holder = pages[0]->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    auto* rect = new CScRectMsg(holder);
    rect->SetWidth(200);
    rect->SetHeight(50);
    rect->SetOffsetPoint(500, 300);
    holder->AddSubObject(rect);
    rect->SetAttribute(MakeActionCode("FixL"), 0, nullptr);
    // The left edge on the margin, the half line width inside it.
    EXPECT_EQ(rect->GetPosX(), pages[0]->GetLeftMargin() + 1);
    // A polygon's nodes stand on the margins themselves.
    auto* polygon = new CScPolygonMsg(holder);
    for (CMPoint node : {CMPoint(0, 0), CMPoint(300, 20), CMPoint(120, 90)})
        polygon->AddNode(node);
    polygon->SetLineWidth(8);
    polygon->SetOffsetPoint(500, 300);
    holder->AddSubObject(polygon);
    polygon->SetAttribute(MakeActionCode("FixL"), 0, nullptr);
    EXPECT_EQ(polygon->GetPosX(), pages[0]->GetLeftMargin());
    polygon->SetAttribute(MakeActionCode("FixR"), 0, nullptr);
    EXPECT_EQ(polygon->GetPosX() + 300, pages[0]->GetWidth() - pages[0]->GetRightMargin());

    auto* inBar = new CScRectMsg(Bar(0, 1));
    inBar->SetWidth(200);
    inBar->SetOffsetPoint(40, 10);
    Bar(0, 1)->AddSubObject(inBar);
    const CMPoint before = GetPositionOnPages(inBar);
    inBar->SetAttribute(MakeActionCode("FixR"), 0, nullptr);
    EXPECT_EQ(GetPositionOnPages(inBar), before);
}

// A symbol without an extent of its own is aligned by what it covers: a music symbol by its glyphs, a rotated
// text by its baseline at its size percent.
TEST_F(GraphicSymbolsTest, PageAlignmentPutsTheGlyphsOrTheScaledBaselineBetweenTheMargins)
{
    CScBar* holder = pages[0]->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    auto* symbol = new CScMusicSymbolMsg(holder);
    symbol->SetText(CMString(QString(QChar(0xF026))));
    symbol->SetFontSize(24);
    auto* text = new CScRotatedTextMsg(holder);
    text->SetWidth(400);
    text->SetSizePercent(50);
    ASSERT_TRUE(text->SetLineTexts({QStringLiteral("Allegro")}));
    const int left = pages[0]->GetLeftMargin();
    const int right = pages[0]->GetWidth() - pages[0]->GetRightMargin();
    const struct
    {
        const char* name;
        CScObject* object;
        std::function<std::pair<int, int>()> span; // left and right edge relative to the origin
    } cases[] = {
        {"music symbol", symbol, [symbol]() { return std::make_pair(symbol->GetBoundRect().left(), symbol->GetBoundRect().right()); }},
        {"rotated text at half size", text, []() { return std::make_pair(0, 200); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.object->SetOffsetPoint(500, 300);
        holder->AddSubObject(c.object);
        ASSERT_NE(c.span().first, c.span().second);
        c.object->SetAttribute(MakeActionCode("FixL"), 0, nullptr);
        EXPECT_EQ(c.object->GetPosX() + c.span().first, left);
        c.object->SetAttribute(MakeActionCode("FixR"), 0, nullptr);
        EXPECT_EQ(c.object->GetPosX() + c.span().second, right);
        c.object->SetAttribute(MakeActionCode("FixC"), 0, nullptr);
        EXPECT_LE(std::abs(2 * c.object->GetPosX() + c.span().first + c.span().second - (left + right)), 1);
    }
}

// Drawn on a canvas at 4 units to a pixel, the context's origin at (40, 40) units.
QImage DrawAlone(CScObject* object)
{
    kit::Canvas canvas(120, 120);
    canvas.DC()->SetWindowOrg(40, 40);
    object->Draw(canvas.DC(), nullptr);
    return canvas.Finish().copy();
}

TEST_F(GraphicSymbolsTest, EveryBoxKindIsDrawnWhereItStandsAndFilledOnlyWithAPattern)
{
    for (const QMetaObject* meta : {&CScRectMsg::staticMetaObject, &CScRoundRectMsg::staticMetaObject,
                                    &CScEllipseMsg::staticMetaObject}) {
        SCOPED_TRACE(meta->className());
        std::unique_ptr<CScObject> object(CreateScObject(meta, nullptr));
        auto* box = qobject_cast<CScRectMsg*>(object.get());
        box->SetWidth(200);
        box->SetHeight(160);
        box->SetLineWidth(8);
        QImage outline = DrawAlone(box);
        // 200 x 160 units from (40, 40): pixels 10 to 60 across and 10 to 50 down.
        const QRect ink = kit::InkBounds(outline);
        EXPECT_LE(std::abs(ink.left() - 10), 2);
        EXPECT_LE(std::abs(ink.right() - 60), 2);
        EXPECT_LE(std::abs(ink.bottom() - 50), 2);
        const QRect middle(30, 25, 10, 10);
        EXPECT_EQ(kit::InkCount(outline, middle), 0) << "hollow without a pattern";
        box->SetPatternIndex(0);
        box->SetFillColor(CMColorRef(0, 0, 200));
        QImage filled = DrawAlone(box);
        EXPECT_EQ(kit::ColourCount(filled.copy(middle), qRgb(0, 0, 200)), 100) << "filled in the fill colour";
        if (::testing::Test::HasFailure())
            kit::SaveTestImage(filled, meta->className());
    }
}

TEST_F(GraphicSymbolsTest, ALineIsDrawnFromItsStartWithItsHeadsAndAZeroLineDrawsSafely)
{
    CScLineMsg line(nullptr);
    line.SetWidth(300);
    line.SetHeight(0);
    // Heads grow with the pen in device pixels: four pixels wide here.
    line.SetLineWidth(16);
    QImage plain = DrawAlone(&line);
    const QRect ink = kit::InkBounds(plain);
    // The pen's square ends stand half its width beyond the points.
    EXPECT_LE(std::abs(ink.left() - 10), 2);
    EXPECT_LE(std::abs(ink.right() - 85), 2);
    EXPECT_LE(ink.height(), 5);
    line.SetArrowKind(2);
    QImage headed = DrawAlone(&line);
    EXPECT_GT(kit::InkBounds(headed).height(), ink.height()) << "the head is wider than the stroke";
    EXPECT_LE(std::abs(kit::InkBounds(headed).right() - 85), 2) << "its tip on the end point";
    EXPECT_GT(kit::InkCount(headed), kit::InkCount(plain));

    CScLineMsg point(nullptr);
    point.SetArrowKind(3);
    DrawAlone(&point);
    EXPECT_FALSE(point.GetBoundRect().IsRectNull());
    // A head of line width 2: 4 x 2 + 80 / 2 units on every side, then the handle margin.
    CScLineMsg arrow(nullptr);
    arrow.SetArrowKind(3);
    arrow.SetWidth(100);
    const CMRect bound = arrow.GetBoundRect();
    EXPECT_EQ(bound.left(), -48 - arrow.GetHandleMargin());
}

TEST_F(GraphicSymbolsTest, HandlesAreHitBeforeTheBody)
{
    CScRectMsg small(nullptr);
    small.SetWidth(10);
    small.SetHeight(10);
    // Smaller than twice the tolerance: the end corner wins.
    QPoint middle(5, 5);
    EXPECT_EQ(small.HitPart(nullptr, &middle), 2);
    CScEllipseMsg ellipse(nullptr);
    ellipse.SetWidth(200);
    ellipse.SetHeight(100);
    QPoint right(200, 50);
    EXPECT_EQ(ellipse.HitPart(nullptr, &right), 8);
    QPoint top(100, 0);
    EXPECT_EQ(ellipse.HitPart(nullptr, &top), 5);
}

} // namespace

namespace {

TEST_F(GraphicSymbolsTest, TheArpeggioToolPlacesOneBeforeTheChordRightOfAClick)
{
    CScBar* bar = Bar(0, 1);
    CScStem* chord = AddChord(bar, 0, {28, 30, 32});
    // Clear of the bar line, as the spacing would put it.
    chord->SetTimeSliceOffsetX(120);
    ASSERT_EQ(chord->GetPosX(), 120);
    const CMPoint at = bar->GetPositionOnPages() + CMPoint(chord->GetPosX() - 30, chord->GetPosY());
    const int steps = Done();
    auto* tool = qobject_cast<CScArpeggioMsg*>(Edit()->BeginCreateObject(&CScArpeggioMsg::staticMetaObject));
    ASSERT_NE(tool, nullptr);
    tool->SetThicked(true);
    QPoint click(at.x(), at.y());
    Edit()->MouseDown(nullptr, &click, 0);
    Edit()->MouseUp(nullptr, &click, 0);
    const QVector<CScObject*> made = OfKind(bar, ScKind::kArpeggio);
    ASSERT_EQ(made.size(), 1);
    auto* arpeggio = qobject_cast<CScArpeggioMsg*>(made.first());
    EXPECT_EQ(Done(), steps + 1);
    EXPECT_EQ(arpeggio->GetStoredTimePosition(), chord->GetTimePosition());
    EXPECT_EQ(arpeggio->GetWidth(), 0);
    EXPECT_GT(arpeggio->GetHeight(), 0) << "as long as the heads span";
    EXPECT_LT(arpeggio->GetPosX(), chord->GetPosX()) << "before the chord";
    EXPECT_TRUE(arpeggio->IsThicked()) << "the tool's weight";
    EXPECT_EQ(arpeggio->GetDivPerBeat(), 48);
    // A second click there adds nothing.
    Edit()->MouseDown(nullptr, &click, 0);
    Edit()->MouseUp(nullptr, &click, 0);
    EXPECT_EQ(OfKind(bar, ScKind::kArpeggio).size(), 1);
    score.GetActionManager()->Undo();
    EXPECT_TRUE(OfKind(bar, ScKind::kArpeggio).isEmpty());
}

TEST_F(GraphicSymbolsTest, TheChordCommandPassesItsWeightToTheArpeggio)
{
    CScStem* chord = AddChord(Bar(0, 2), 0, {28, 32});
    auto* arpeggio = qobject_cast<CScArpeggioMsg*>(chord->ToggleArpeggio(1, false));
    ASSERT_NE(arpeggio, nullptr);
    EXPECT_TRUE(arpeggio->IsThicked());
    CScStem* other = AddChord(Bar(0, 3), 0, {28, 32});
    auto* thin = qobject_cast<CScArpeggioMsg*>(other->ToggleArpeggio(0, false));
    ASSERT_NE(thin, nullptr);
    EXPECT_FALSE(thin->IsThicked());
}

TEST_F(GraphicSymbolsTest, AnArpeggioLengthensAndShortensByHalfALineSpace)
{
    auto* arpeggio = new CScArpeggioMsg(Bar(0, 1));
    Bar(0, 1)->AddSubObject(arpeggio);
    ASSERT_EQ(arpeggio->GetLineSpace(), 24);
    struct
    {
        short height;
        const char* code;
        short expected;
    } const cases[] = {{-30, "EdBk", -42}, {30, "EdBk", 42}, {0, "EdFr", 24}, {-30, "EdFr", -24}, {100, "EdFr", 88}};
    for (const auto& c : cases) {
        arpeggio->SetHeight(c.height);
        arpeggio->SetAttribute(MakeActionCode(reinterpret_cast<const char(&)[5]>(*c.code)), 0, nullptr);
        EXPECT_EQ(arpeggio->GetHeight(), c.expected) << c.code << " on " << c.height;
    }
    CScArpeggioMsg slanted(nullptr);
    slanted.SetWidth(5);
    slanted.SetHeight(50);
    EXPECT_TRUE(slanted.IsVertical());
    slanted.SetHeight(49);
    EXPECT_FALSE(slanted.IsVertical());
}

TEST_F(GraphicSymbolsTest, AnArpeggioIsDrawnAsAWaveDownItsLength)
{
    CScArpeggioMsg arpeggio(nullptr);
    arpeggio.SetHeight(300);
    const QImage tall = DrawAlone(&arpeggio);
    const QRect ink = kit::InkBounds(tall);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.height(), 40) << "waves over most of its 75 pixels";
    EXPECT_LT(ink.width(), 12) << "a narrow upright line";
    if (::testing::Test::HasFailure())
        kit::SaveTestImage(tall);
    arpeggio.SetHeight(48);
    EXPECT_EQ(kit::InkCount(DrawAlone(&arpeggio)), 0) << "two line spaces or less show no wave";

    // Arrowheads with their tips on the ends: above the first wave at the start, down to the end point.
    arpeggio.SetHeight(300);
    const QRect start(4, 10, 12, 5);
    const QRect end(4, 80, 12, 5);
    struct
    {
        unsigned char kind;
        bool atStart;
        bool atEnd;
    } const heads[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    const int plainEnd = kit::InkCount(DrawAlone(&arpeggio), end);
    for (const auto& h : heads) {
        arpeggio.SetArrowKind(h.kind);
        const QImage drawn = DrawAlone(&arpeggio);
        EXPECT_EQ(kit::InkCount(drawn, start) > 0, h.atStart) << int(h.kind);
        EXPECT_EQ(kit::InkCount(drawn, end) > plainEnd, h.atEnd) << int(h.kind);
        if (::testing::Test::HasFailure())
            kit::SaveTestImage(drawn, QStringLiteral("arrow%1").arg(h.kind));
    }
    // A line of no length with heads draws them without dividing by its length.
    CScArpeggioMsg point(nullptr);
    point.SetArrowKind(3);
    EXPECT_GT(kit::InkCount(DrawAlone(&point)), 0);
}

} // namespace

namespace {

QByteArray PngOf(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(10, 120, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The host of a window that answers the picture question with a path (empty: the user cancelled).
class PictureAnsweringHost : public HeadlessScEditorHost
{
public:
    QString AskImageFileName() override
    {
        ++nAsked;
        return answer;
    }
    QString answer;
    int nAsked = 0;
};

TEST_F(GraphicSymbolsTest, APictureTakesFourUnitsAPixelAndItsPrintedSizeOnAPage)
{
    CScImageMsg image(nullptr);
    ASSERT_TRUE(image.LoadImageBytes(PngOf(100, 50)));
    EXPECT_EQ(image.GetWidth(), 400);
    EXPECT_EQ(image.GetHeight(), 200);
    image.FitToResolution(300);
    EXPECT_EQ(image.GetWidth(), 96);
    EXPECT_EQ(image.GetHeight(), 48);

    // Too large for 16 bits: scaled to fit, never wrapped; on the resolution path as well.
    short w = 0;
    short h = 0;
    CScImageMsg::ExtentOfPixels(9000, 3000, 4, 1, &w, &h);
    EXPECT_EQ(w, 32767);
    EXPECT_EQ(h, 10922);
    CScImageMsg::ExtentOfPixels(40000, 100, 4 * 72, 72, &w, &h);
    EXPECT_EQ(w, 32767);
    EXPECT_GT(h, 0);

    struct
    {
        int width;
        int height;
        short expectedWidth;
        short expectedHeight;
    } const inserted[] = {{4000, 3000, 12000, 9000}, {3000, 4000, 9000, 12000}, {3500, 3500, 12000, 12000},
                          {100, 50, 400, 200}};
    for (const auto& c : inserted) {
        CScImageMsg placed(nullptr);
        placed.SetWidth(static_cast<short>(c.width * 4 > 32767 ? 32767 : c.width * 4));
        placed.SetHeight(static_cast<short>(c.height * 4 > 32767 ? 32767 : c.height * 4));
        placed.LimitToInsertedExtent();
        EXPECT_EQ(placed.GetWidth(), c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(placed.GetHeight(), c.expectedHeight) << c.width << "x" << c.height;
    }
}

TEST_F(GraphicSymbolsTest, APicturesBytesComeBackExactlyAndBytesThatAreNoPictureToo)
{
    StreamContextHolder context(false);
    const QByteArray png = PngOf(30, 20);
    CScImageMsg image(nullptr);
    ASSERT_TRUE(image.LoadImageBytes(png));
    std::unique_ptr<CScObject> read(ReadObjectBytes(WriteObjectBytes(&image, context.Get()), nullptr, context.Get()));
    auto* copy = qobject_cast<CScImageMsg*>(read.get());
    ASSERT_NE(copy, nullptr);
    const CMMemBuffer& data = copy->GetImageData();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(data.GetBuffer()), data.GetBufferSize()), png);
    EXPECT_EQ(copy->GetPicture().size(), QSize(30, 20));

    // Three bytes that are no picture: tag 52, a count of 3, the bytes.
    CScImageMsg junk(nullptr);
    const QByteArray three("abc");
    CMMemBuffer buffer;
    buffer.SetBuffer(reinterpret_cast<const unsigned char*>(three.constData()), 3);
    junk.SetProperty(CScImageMsg::kPropImageData, &buffer);
    const QByteArray bytes = WriteObjectBytes(&junk, context.Get());
    std::unique_ptr<CScObject> back(ReadObjectBytes(bytes, nullptr, context.Get()));
    auto* junkCopy = qobject_cast<CScImageMsg*>(back.get());
    ASSERT_NE(junkCopy, nullptr);
    EXPECT_TRUE(junkCopy->GetPicture().isNull());
    EXPECT_EQ(WriteObjectBytes(junkCopy, context.Get()).toHex(), bytes.toHex());
    EXPECT_EQ(kit::InkCount(DrawAlone(junkCopy)), 0);

    // An empty picture still writes tag 52 with a count of 0.
    CScImageMsg empty(nullptr);
    const QByteArray own = OwnProperties(&empty);
    EXPECT_EQ(own.left(5).toHex(), QByteArray("3400000000"));
}

TEST_F(GraphicSymbolsTest, ADamagedPictureCountFailsTheRead)
{
    StreamContextHolder context(false);
    CScImageMsg image(nullptr);
    const QByteArray good = WriteObjectBytes(&image, context.Get());
    const int countAt = good.indexOf(QByteArray::fromHex("3400000000")) + 1;
    ASSERT_GT(countAt, 0);
    for (const QByteArray& count : {QByteArray::fromHex("ffffffff"), QByteArray::fromHex("00010000")}) {
        QByteArray damaged = good;
        damaged.replace(countAt, 4, count);
        std::unique_ptr<CScObject> read(ReadObjectBytes(damaged, nullptr, context.Get()));
        EXPECT_EQ(read, nullptr) << count.toHex().constData();
    }
}

TEST_F(GraphicSymbolsTest, ThePictureToolPlacesTheAnsweredFileAndNothingWhenCancelled)
{
    PictureAnsweringHost host;
    ScEditorHost::Register(&host);
    kit::TempFolder folder;
    const QString path = folder.file(QStringLiteral("p.png"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PngOf(100, 50));
    }
    CScBar* bar = Bar(0, 1);
    Edit()->BeginCreateObject(&CScImageMsg::staticMetaObject);
    const int steps = Done();
    QPoint click = InBar(0);
    for (const QString& answer : {QString(), folder.file(QStringLiteral("missing.png")), path}) {
        host.answer = answer;
        Edit()->MouseDown(nullptr, &click, 0);
        Edit()->MouseUp(nullptr, &click, 0);
    }
    EXPECT_EQ(host.nAsked, 3);
    const QVector<CScObject*> images = OfKind(bar, ScKind::kImage);
    ASSERT_EQ(images.size(), 1) << "the cancel and the missing file placed nothing";
    EXPECT_EQ(Done(), steps + 1);
    auto* image = qobject_cast<CScImageMsg*>(images.first());
    EXPECT_EQ(image->GetWidth(), 400);
    EXPECT_EQ(GetPositionOnPages(image), CMPoint(click.x(), click.y()));
    Edit()->EndEdit(true);
    ScEditorHost::Unregister(&host);
}

} // namespace

namespace {

// Damage of every kind's stream, byte by byte: a read fails cleanly, or what it read writes back and reads
// again to the very same bytes.
TEST_F(GraphicSymbolsTest, FlippedBytesReadCleanlyOrComeBackTheSame)
{
    StreamContextHolder context(false);
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (const KindCase& kind : AllKinds()) {
        SCOPED_TRACE(kind.code);
        std::unique_ptr<CScObject> original(CreateScObject(kind.meta, nullptr));
        kind.shape(original.get());
        const QByteArray bytes = WriteObjectBytes(original.get(), context.Get());
        for (int round = 0; round < 400; ++round) {
            QByteArray damaged = bytes;
            const int flips = 1 + int(next() % 3);
            for (int f = 0; f < flips; ++f)
                damaged[int(8 + next() % quint32(damaged.size() - 8))] = char(next() & 0xFF);
            std::unique_ptr<CScObject> read(ReadObjectBytes(damaged, nullptr, context.Get()));
            if (!read)
                continue;
            const QByteArray once = WriteObjectBytes(read.get(), context.Get());
            std::unique_ptr<CScObject> again(ReadObjectBytes(once, nullptr, context.Get()));
            ASSERT_NE(again, nullptr) << "round " << round;
            EXPECT_EQ(WriteObjectBytes(again.get(), context.Get()).toHex(), once.toHex()) << "round " << round;
        }
    }
}

} // namespace

namespace {

TEST_F(GraphicSymbolsTest, ClickClickDoubleClickPlacesATwoNodePolygonAndADoubleClickEditsItsNodes)
{
    CScBar* bar = Bar(0, 1);
    Edit()->BeginCreateObject(&CScPolygonMsg::staticMetaObject);
    const int steps = Done();
    QPoint a = InBar(0, 40, 10);
    QPoint b = InBar(0, 240, 90);
    // As the view hands them on: press and release, press and release, then the double click.
    Edit()->MouseDown(nullptr, &a, 0);
    Edit()->MouseUp(nullptr, &a, 0);
    QPoint halfway = (a + b) / 2;
    Edit()->MouseMove(nullptr, &halfway, 0);
    Edit()->MouseDown(nullptr, &b, 0);
    Edit()->MouseUp(nullptr, &b, 0);
    EXPECT_TRUE(OfKind(bar, ScKind::kPolygon).isEmpty()) << "a release ends nothing";
    Edit()->DoubleClick(nullptr, &b, 0);
    const QVector<CScObject*> made = OfKind(bar, ScKind::kPolygon);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(Done(), steps + 1);
    auto* polygon = qobject_cast<CScPolygonMsg*>(made.first());
    ASSERT_EQ(polygon->GetNodeCount(), 2);
    EXPECT_EQ(polygon->GetNodePos(0), CMPoint(0, 0));
    EXPECT_EQ(polygon->GetNodePos(1), CMPoint(200, 80));
    EXPECT_EQ(GetPositionOnPages(polygon), CMPoint(a.x(), a.y()));
    auto* prototype = qobject_cast<CScPolygonMsg*>(Edit()->GetEditObject());
    EXPECT_EQ(prototype->GetNodeCount(), 0) << "the next click begins a new one";
    Edit()->EndEdit(true);

    // A double click on the placed one turns node editing on; a node then drags alone, in one step.
    // As the view hands on a double click: the press and release of its first click select it.
    QPoint onLine(a.x() + 100, a.y() + 40);
    ASSERT_TRUE(Select()->MouseDown(nullptr, &onLine, 0));
    Select()->MouseUp(nullptr, &onLine, 0);
    EXPECT_TRUE(polygon->IsSelected());
    EXPECT_FALSE(polygon->IsReSelected());
    EXPECT_TRUE(Select()->MouseDoubleClick(nullptr, &onLine, 0));
    EXPECT_TRUE(polygon->GetFlag(1u << 9));
    const int before = Steps();
    QPoint node(a.x() + 200, a.y() + 80);
    ASSERT_TRUE(Select()->MouseDown(nullptr, &node, 0));
    EXPECT_EQ(polygon->GetHitPartID(), 6);
    QPoint to(a.x() + 260, a.y() + 20);
    Select()->MouseMove(nullptr, &to, 0);
    Select()->MouseUp(nullptr, &to, 0);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(polygon->GetNodePos(1), CMPoint(260, 20));
    EXPECT_EQ(polygon->GetNodePos(0), CMPoint(0, 0));
}

TEST_F(GraphicSymbolsTest, AClosedFilledPolygonIsFilledThenOutlined)
{
    CScPolygonMsg polygon(nullptr);
    for (CMPoint node : {CMPoint(0, 0), CMPoint(240, 0), CMPoint(120, 200)})
        polygon.AddNode(node);
    polygon.SetLineWidth(8);
    polygon.SetPatternIndex(0);
    polygon.SetFillColor(CMColorRef(0, 0, 200));
    const QImage open = DrawAlone(&polygon);
    // Open: the two segments only, nothing inside and no closing edge.
    const QRect inside(35, 18, 8, 8);
    EXPECT_EQ(kit::InkCount(open, inside), 0);
    polygon.SetClosed(true);
    const QImage closed = DrawAlone(&polygon);
    EXPECT_EQ(kit::ColourCount(closed.copy(inside), qRgb(0, 0, 200)), 64) << "filled in the fill colour";
    // The outline over the fill: black along the top edge.
    EXPECT_GT(kit::ColourCount(closed.copy(QRect(30, 9, 20, 2)), qRgb(0, 0, 0)), 10);
    if (::testing::Test::HasFailure())
        kit::SaveTestImage(closed);
}

TEST_F(GraphicSymbolsTest, ANegativeOrOverlongNodeCountFailsTheRead)
{
    StreamContextHolder context(false);
    CScPolygonMsg polygon(nullptr);
    polygon.AddNode(CMPoint(1, 2));
    polygon.AddNode(CMPoint(3, 4));
    const QByteArray good = WriteObjectBytes(&polygon, context.Get());
    const int countAt = good.indexOf(QByteArray::fromHex("320200")) + 1;
    ASSERT_GT(countAt, 0);
    for (const QByteArray& count : {QByteArray::fromHex("ffff"), QByteArray::fromHex("0040")}) {
        QByteArray damaged = good;
        damaged.replace(countAt, 2, count);
        std::unique_ptr<CScObject> read(ReadObjectBytes(damaged, nullptr, context.Get()));
        EXPECT_EQ(read, nullptr) << count.toHex().constData();
    }
}

} // namespace

namespace {

TEST_F(GraphicSymbolsTest, ACustomSymbolScaledByItsCornerAndTakenApartLeavesMembersTwiceTheirSize)
{
    // A bar of the second part, which no part score shows.
    CScBar* bar = Bar(2, 1);
    auto* group = new CScCustomSymbolMsg(bar);
    group->SetOffsetPoint(40, 10);
    auto* rect = new CScRectMsg(group);
    rect->SetWidth(100);
    rect->SetHeight(50);
    group->AddSubObject(rect);
    auto* line = new CScLineMsg(group);
    line->SetWidth(80);
    line->SetOffsetPoint(0, 60);
    group->AddSubObject(line);
    bar->AddSubObject(group);

    // A press on a member takes the whole symbol.
    const CMPoint origin = GetPositionOnPages(group);
    QPoint local(50, 0);
    EXPECT_EQ(group->HitPart(nullptr, &local), 0);
    Select()->SelectObject(group, 0, true);
    const CMRect box = group->GetRect();
    ASSERT_EQ(box.bottom() - box.top(), 60);
    QPoint corner(origin.x() + box.right(), origin.y() + box.bottom());
    ASSERT_TRUE(Select()->MouseDown(nullptr, &corner, 0));
    EXPECT_EQ(group->GetHitPartID(), 2);
    const int steps = Steps();
    QPoint doubled(corner.x() + 100, origin.y() + box.top() + 2 * box.Height());
    Select()->MouseMove(nullptr, &doubled, 0);
    Select()->MouseUp(nullptr, &doubled, 0);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(group->GetSizePercent(), 200);
    EXPECT_EQ(GetPositionOnPages(group), origin) << "the grabbed corner's opposite stays";
    EXPECT_EQ(rect->GetWidth(), 100) << "the members keep their own size while grouped";
    EXPECT_EQ(group->GetRect().right(), 2 * box.right());

    // Taken apart, the members take the size and the places they were shown at.
    Select()->ClearSelection(true);
    Select()->SelectObject(group, 0, true);
    ASSERT_EQ(score.GroupSelectedSymbols(), 1);
    const QVector<CScObject*> rects = OfKind(bar, ScKind::kRect);
    // The line, shown lower now, stands nearer the staff below: it goes to that staff's bar.
    EXPECT_TRUE(OfKind(bar, ScKind::kLine).isEmpty());
    const QVector<CScObject*> lines = OfKind(Bar(3, 1), ScKind::kLine);
    ASSERT_EQ(rects.size(), 1);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(qobject_cast<CScRectMsg*>(rects.first())->GetWidth(), 200);
    EXPECT_EQ(qobject_cast<CScRectMsg*>(rects.first())->GetHeight(), 100);
    EXPECT_EQ(qobject_cast<CScLineMsg*>(lines.first())->GetWidth(), 160);
    EXPECT_EQ(GetPositionOnPages(lines.first()), origin + CMPoint(0, 120));
}

TEST_F(GraphicSymbolsTest, ACustomSymbolsCornerDragScalesBetweenOneAndFourHundredPercentAboutTheOppositeCorner)
{
    // Grabbed at its top-left corner and pulled up: the bottom-right corner stays; 100 units of members pulled
    // to 200 are 200 %, to 700 stop at 400 %, to no height are 1 %.
    struct Case
    {
        int dy;
        int percent;
    } cases[] = {{-100, 200}, {-600, 400}, {100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        CScBar* bar = Bar(2, 1);
        auto* group = new CScCustomSymbolMsg(bar);
        group->SetOffsetPoint(300, 100);
        auto* rect = new CScRectMsg(group);
        rect->SetWidth(50);
        rect->SetHeight(100);
        group->AddSubObject(rect);
        bar->AddSubObject(group);
        Select()->SelectObject(group, 0, true);
        const CMPoint origin = GetPositionOnPages(group);
        const CMRect box = group->GetRect();
        const CMPoint bottomRight(origin.x() + box.right(), origin.y() + box.bottom());
        const int steps = Steps();
        QPoint press(origin.x(), origin.y());
        ASSERT_TRUE(Select()->MouseDown(nullptr, &press, 0));
        EXPECT_EQ(group->GetHitPartID(), 1);
        QPoint to(press.x() - 5, origin.y() + c.dy);
        Select()->MouseMove(nullptr, &to, 0);
        Select()->MouseUp(nullptr, &to, 0);
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(group->GetSizePercent(), c.percent);
        if (c.percent == 200) {
            const CMRect scaled = group->GetRect();
            const CMPoint now = GetPositionOnPages(group);
            EXPECT_NEAR(now.x() + scaled.right(), bottomRight.x(), 2);
            EXPECT_NEAR(now.y() + scaled.bottom(), bottomRight.y(), 2);
        }
        Select()->ClearSelection(true);
    }
}

TEST_F(GraphicSymbolsTest, ACustomSymbolBeingScaledPointsToWhereTheReleaseWouldHangIt)
{
    CScBar* bar = Bar(2, 1);
    auto* group = new CScCustomSymbolMsg(bar);
    group->SetOffsetPoint(300, 100);
    auto* rect = new CScRectMsg(group);
    rect->SetWidth(50);
    rect->SetHeight(100);
    group->AddSubObject(rect);
    bar->AddSubObject(group);
    Select()->SelectObject(group, 0, true);
    const CMPoint origin = GetPositionOnPages(group);
    QPoint press(origin.x(), origin.y());
    ASSERT_TRUE(Select()->MouseDown(nullptr, &press, 0));
    QPoint to(press.x() - 5, origin.y() - 100);
    Select()->MouseMove(nullptr, &to, 0);
    // The grey of the line from a symbol to its time; the symbol's origin 300 pixels into the canvas.
    const auto arrowInk = [&](CScScore* withScore) {
        kit::Canvas canvas(600, 600);
        canvas.DC()->SetWindowOrg(1200, 1200);
        group->Draw(canvas.DC(), withScore);
        return kit::ColourCount(canvas.Finish(), qRgb(100, 100, 100));
    };
    EXPECT_GT(arrowInk(&score), 0);
    // No score (printing, export), no feedback.
    EXPECT_EQ(arrowInk(nullptr), 0);
    Select()->MouseUp(nullptr, &to, 0);
    Select()->ClearSelection(true);
}

TEST_F(GraphicSymbolsTest, ACustomSymbolsPercentScalesItsBoxAndReachesTheStreamAndItsMembersTakeItsCommands)
{
    CScCustomSymbolMsg group(nullptr);
    auto* rect = new CScRectMsg(&group);
    rect->SetWidth(200);
    rect->SetHeight(100);
    group.AddSubObject(rect);
    auto* text = new CScRotatedTextMsg(&group);
    text->SetWidth(100);
    group.AddSubObject(text);

    StreamContextHolder context(false);
    const QByteArray plain = WriteObjectBytes(&group, context.Get());
    group.SetSizePercent(50);
    const CMRect half = group.GetRect();
    EXPECT_EQ(half.left(), 0);
    EXPECT_EQ(half.top(), 0);
    EXPECT_EQ(half.right(), 99);
    EXPECT_EQ(half.bottom(), 49);
    const QByteArray scaled = WriteObjectBytes(&group, context.Get());
    EXPECT_EQ(scaled.size(), plain.size() + 3) << "tag 50 and two bytes, only when not 100";
    std::unique_ptr<CScObject> read(ReadObjectBytes(scaled, nullptr, context.Get()));
    auto* back = qobject_cast<CScCustomSymbolMsg*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSizePercent(), 50);
    ASSERT_NE(qobject_cast<CScRectMsg*>(back->GetFirstSubObject()), nullptr);

    group.SetSizePercent(150);
    qint32 doubled = 200;
    group.SetAttribute(MakeActionCode("ZomC"), 0, &doubled);
    EXPECT_EQ(group.GetSizePercent(), 300);
    qint32 set = 80;
    group.SetAttribute(MakeActionCode("SymZ"), 0, &set);
    EXPECT_EQ(group.GetSizePercent(), 80);
    EXPECT_EQ(rect->GetWidth(), 200) << "the percent is the symbol's own";

    CMColorRef red(200, 0, 0);
    group.SetAttribute(MakeActionCode("SetC"), 0, &red);
    EXPECT_EQ(group.GetColor(), red);
    EXPECT_EQ(rect->GetColor(), red);
    qint32 width = 6;
    group.SetAttribute(MakeActionCode("LWid"), 0, &width);
    EXPECT_EQ(rect->GetLineWidth(), 6);

    // Font commands leave a rotated text inside a symbol as it is.
    const CMMemBuffer before = text->GetTextBuffer();
    CMString font(QStringLiteral("Liberation Serif"));
    group.SetAttribute(MakeActionCode("FtNm"), 0, &font);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(text->GetTextBuffer().GetBuffer()),
                         text->GetTextBuffer().GetBufferSize()),
              QByteArray(reinterpret_cast<const char*>(before.GetBuffer()), before.GetBufferSize()));
}

TEST_F(GraphicSymbolsTest, ACustomSymbolDrawsItsMembersAtItsPercent)
{
    CScCustomSymbolMsg group(nullptr);
    auto* rect = new CScRectMsg(&group);
    rect->SetWidth(400);
    rect->SetHeight(200);
    rect->SetLineWidth(4);
    group.AddSubObject(rect);
    for (int percent : {100, 50}) {
        SCOPED_TRACE(percent);
        group.SetSizePercent(static_cast<short>(percent));
        kit::Canvas canvas(200, 120);
        canvas.DC()->SetWindowOrg(20, 20);
        group.Draw(canvas.DC(), nullptr);
        // Four units a pixel: 100 by 50 pixels at 100 %, half of that at 50 %, from the origin at (5, 5).
        const QRect ink = kit::InkBounds(canvas.Finish());
        EXPECT_NEAR(ink.left(), 5, 2);
        EXPECT_NEAR(ink.right(), 5 + 100 * percent / 100, 2);
        EXPECT_NEAR(ink.bottom(), 5 + 50 * percent / 100, 2);
    }
}

TEST_F(GraphicSymbolsTest, NestedCustomSymbolsCopyDeeply)
{
    CScCustomSymbolMsg outer(nullptr);
    auto* inner = new CScCustomSymbolMsg(&outer);
    auto* rect = new CScRectMsg(inner);
    rect->SetWidth(30);
    inner->AddSubObject(rect);
    outer.AddSubObject(inner);
    CScCustomSymbolMsg copy(nullptr);
    copy.CopyData(&outer);
    auto* innerCopy = qobject_cast<CScCustomSymbolMsg*>(copy.GetFirstSubObject());
    ASSERT_NE(innerCopy, nullptr);
    ASSERT_NE(innerCopy, inner);
    auto* rectCopy = qobject_cast<CScRectMsg*>(innerCopy->GetFirstSubObject());
    ASSERT_NE(rectCopy, nullptr);
    EXPECT_NE(rectCopy, rect);
    rect->SetWidth(90);
    EXPECT_EQ(rectCopy->GetWidth(), 30) << "the copy owns its own members";
    // Empty: no box, nothing to scale, no division.
    CScCustomSymbolMsg empty(nullptr);
    EXPECT_TRUE(empty.GetBoundRect().IsRectNull());
    qint32 doubled = 200;
    empty.SetAttribute(MakeActionCode("ZomC"), 0, &doubled);
    QPoint anywhere(5, 5);
    EXPECT_EQ(empty.HitPart(nullptr, &anywhere), -1);
}

} // namespace

namespace {

TEST_F(GraphicSymbolsTest, AMultipleLineDrawsItsLinesBelowOrBesideAndItsGapHandleSharesTheWay)
{
    CScMultiLineMsg line(nullptr);
    line.SetWidth(200);
    line.SetHeight(0);
    line.SetLineWidth(4);
    // Gap 8 and line width 4: the second line 12 units (3 pixels) below the first.
    QImage two = DrawAlone(&line);
    EXPECT_GT(kit::InkCount(two, QRect(20, 10, 30, 1)), 20) << "the base line";
    EXPECT_GT(kit::InkCount(two, QRect(20, 13, 30, 1)), 20) << "the second line";
    EXPECT_EQ(kit::InkCount(two, QRect(20, 16, 30, 1)), 0) << "no third";
    qint32 none = 0;
    line.SetAttribute(MakeActionCode("ChKn"), 0, &none);
    EXPECT_TRUE(line.IsTriped());
    QImage three = DrawAlone(&line);
    EXPECT_GT(kit::InkCount(three, QRect(20, 16, 30, 1)), 20) << "the third line";
    line.SetAttribute(MakeActionCode("ChKn"), 0, &none);
    EXPECT_FALSE(line.IsTriped()) << "twice leaves it as it was";

    // The far end of the last line is its gap handle; across by 20 more widens the gap by 10 with two gaps.
    line.SetTriped(true);
    const int q = 2 * line.GetLineStep();
    QPoint handle(200, q);
    EXPECT_EQ(line.HitPart(nullptr, &handle), 3);
    // The press takes the handle where it is.
    line.MouseDown(nullptr, &handle, 0);
    line.DragOtherHandle(3, CMPoint(), CMPoint(200, q + 20));
    EXPECT_EQ(line.GetGapLine(), 18);
    line.DragOtherHandle(3, CMPoint(), CMPoint(200, 1000));
    EXPECT_EQ(line.GetGapLine(), 120);
    line.DragOtherHandle(3, CMPoint(), CMPoint(200, 0));
    EXPECT_EQ(line.GetGapLine(), 4);
}

} // namespace

namespace {

TEST_F(GraphicSymbolsTest, ARotatedTextStartsAsOneEmptyLineInOneStepAndRefusesAnOverlongText)
{
    CScBar* bar = Bar(0, 1);
    const int steps = Done();
    DrawWithTool(&CScRotatedTextMsg::staticMetaObject, InBar(0), QPoint(200, -200));
    const QVector<CScObject*> made = OfKind(bar, ScKind::kRotatedText);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(Done(), steps + 1);
    auto* text = qobject_cast<CScRotatedTextMsg*>(made.first());
    EXPECT_EQ(text->GetLineTexts(), QStringList{QString()});
    EXPECT_EQ(text->GetWidth(), 200);
    EXPECT_EQ(text->GetHeight(), -200) << "the baseline keeps its direction";
    // A click gives a level baseline.
    QPoint click = InBar(0, 400, 10);
    Edit()->MouseDown(nullptr, &click, 0);
    Edit()->MouseUp(nullptr, &click, 0);
    EXPECT_EQ(OfKind(bar, ScKind::kRotatedText).size(), 2);
    Edit()->EndEdit(true);

    // 32,768 bytes would wrap the stream's count: refused, the text kept.
    CMMemBuffer huge;
    huge.SetBufferSize(CScRotatedTextMsg::kMaximumTextBytes + 1);
    EXPECT_FALSE(text->SetTextBuffer(huge));
    EXPECT_EQ(text->GetLineTexts(), QStringList{QString()});
    CMMemBuffer largest;
    largest.SetBufferSize(CScRotatedTextMsg::kMaximumTextBytes);
    EXPECT_TRUE(text->SetTextBuffer(largest));
}

// The host of a window that answers the rotated text's question with lines, or cancels.
class WordsAnsweringHost : public HeadlessScEditorHost
{
public:
    bool AskRotatedTextLines(QStringList* lines) override
    {
        ++nAsked;
        *lines = answer;
        return !cancel;
    }
    QStringList answer;
    bool cancel = false;
    int nAsked = 0;
};

TEST_F(GraphicSymbolsTest, TheRotatedTextToolPlacesTheWordsItAsksForAndNothingOnACancel)
{
    WordsAnsweringHost host;
    ScEditorHost::Register(&host);
    CScBar* bar = Bar(0, 1);
    const int steps = Done();
    host.cancel = true;
    DrawWithTool(&CScRotatedTextMsg::staticMetaObject, InBar(0), QPoint(300, 0));
    EXPECT_TRUE(OfKind(bar, ScKind::kRotatedText).isEmpty());
    EXPECT_EQ(Done(), steps);

    host.cancel = false;
    host.answer = QStringList{QStringLiteral("dolce"), QStringLiteral("sempre")};
    DrawWithTool(&CScRotatedTextMsg::staticMetaObject, InBar(0), QPoint(300, 0));
    // Too many words for a text place nothing either.
    host.answer = QStringList{QString(CScRotatedTextMsg::kMaximumTextBytes / 2, QLatin1Char('x'))};
    DrawWithTool(&CScRotatedTextMsg::staticMetaObject, InBar(0), QPoint(300, 0));
    EXPECT_EQ(host.nAsked, 3);
    const QVector<CScObject*> made = OfKind(bar, ScKind::kRotatedText);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(Done(), steps + 1);
    EXPECT_EQ(qobject_cast<CScRotatedTextMsg*>(made.first())->GetLineTexts(),
              (QStringList{QStringLiteral("dolce"), QStringLiteral("sempre")}));
    Edit()->EndEdit(true);
    ScEditorHost::Unregister(&host);
}

TEST_F(GraphicSymbolsTest, ARotatedTextAnswersTheSpacingAndAdjustmentOfItsFirstLine)
{
    CScRotatedTextMsg text(nullptr);
    EXPECT_EQ(text.GetLineAdjust(), 0) << "no line: the defaults";
    EXPECT_FALSE(text.GetVSpaceMode());

    // Two lines adjusted differently: the first one answers.
    QByteArray bytes;
    for (int adjust : {2, 1}) {
        CMTextEditor editor;
        editor.InitEdit();
        ASSERT_TRUE(RichTextLine::Load(&editor, RichTextLine::MakeContent(QStringLiteral("tr"))));
        editor.SetLineAdjust(adjust);
        const CMMemBuffer content = RichTextLine::Save(editor);
        const quint32 header[2] = {qToBigEndian<quint32>(20 * 65537),
                                   qToBigEndian<quint32>(static_cast<quint32>(content.GetBufferSize()))};
        bytes.append(reinterpret_cast<const char*>(header), sizeof header);
        bytes.append(reinterpret_cast<const char*>(content.GetBuffer()), content.GetBufferSize());
    }
    CMMemBuffer lines;
    lines.SetBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    ASSERT_TRUE(text.SetTextBuffer(lines));
    EXPECT_EQ(text.GetLineAdjust(), 2);

    qint32 space = 6;
    text.SetAttribute(MakeActionCode("HSpc"), 0, &space);
    unsigned char spacing[16] = {};
    const qint32 mode = 1;
    // An automatic spacing is a step of 0 to 3.
    const double value = 2.0;
    std::memcpy(spacing, &mode, sizeof mode);
    std::memcpy(spacing + 8, &value, sizeof value);
    text.SetAttribute(MakeActionCode("VSpc"), 0, spacing);
    EXPECT_EQ(text.GetHSpace(), 6);
    EXPECT_TRUE(text.GetVSpaceMode());
    EXPECT_EQ(text.GetVSpaceValue(), 2);
    EXPECT_EQ(text.GetLineAdjust(), 2) << "the spacing leaves the adjustment";
}

TEST_F(GraphicSymbolsTest, ARotatedTextIsDrawnAlongItsBaseline)
{
    // The origin at (60, 20) pixels: a line turned downward hangs to the left of its baseline.
    auto draw = [](CScObject* object) {
        kit::Canvas canvas(160, 160);
        canvas.DC()->SetWindowOrg(240, 80);
        object->Draw(canvas.DC(), nullptr);
        return canvas.Finish().copy();
    };
    CScRotatedTextMsg level(nullptr);
    // The line is laid out in a box as wide as the baseline is long.
    level.SetWidth(400);
    level.SetLineTexts({QStringLiteral("MMM")});
    const QRect across = kit::InkBounds(draw(&level));
    ASSERT_FALSE(across.isNull());
    EXPECT_GT(across.width(), 2 * across.height()) << "a level line runs across";
    EXPECT_GE(across.left(), 58) << "from its origin";

    CScRotatedTextMsg upright(nullptr);
    upright.SetHeight(400);
    upright.SetLineTexts({QStringLiteral("MMM")});
    const QRect down = kit::InkBounds(draw(&upright));
    ASSERT_FALSE(down.isNull());
    EXPECT_GT(down.height(), 2 * down.width()) << "a baseline pointing down turns the line down";
    EXPECT_GE(down.top(), 18) << "it starts at its origin";

    CScRotatedTextMsg none(nullptr);
    none.SetLineTexts({QStringLiteral("MMMM")});
    EXPECT_EQ(kit::InkCount(draw(&none)), 0) << "no baseline, nothing drawn";
}

TEST_F(GraphicSymbolsTest, FontCommandsChangeEveryLineOfARotatedTextInOneRecordedChange)
{
    CScBar* bar = Bar(2, 1);
    auto* text = new CScRotatedTextMsg(bar);
    text->SetWidth(300);
    bar->AddSubObject(text);
    ASSERT_TRUE(text->SetLineTexts({QStringLiteral("pizz."), QStringLiteral("arco")}));
    const QByteArray before = QByteArray(reinterpret_cast<const char*>(text->GetTextBuffer().GetBuffer()),
                                         text->GetTextBuffer().GetBufferSize());
    const auto firstWord = [text] { return qFromBigEndian<qint32>(text->GetTextBuffer().GetBuffer()); };
    const qint32 wordBefore = firstWord();

    const int done = Done();
    CMString name("Font");
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("Test"), &score, &name, true));
    CMString font(QStringLiteral("Liberation Serif"));
    text->SetAttribute(MakeActionCode("FtNm"), 0, &font);
    qint32 size = 200;
    text->SetAttribute(MakeActionCode("FtSz"), 0, &size);
    CMColorRef red(200, 0, 0);
    text->SetAttribute(MakeActionCode("SetC"), 0, &red);
    CScActionProcess::EndProcess(true, &score, nullptr, false);
    EXPECT_EQ(Done(), done + 1);
    EXPECT_EQ(text->GetLineTexts(), (QStringList{QStringLiteral("pizz."), QStringLiteral("arco")}));
    CMTE_Property property;
    text->GetTextProperty(&property);
    EXPECT_EQ(QString(property.GetFontName()), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(property.GetFontSize(), CScRotatedTextMsg::kMaximumFontSize) << "sizes above 90 are 90";
    EXPECT_EQ(property.GetColor(), red);
    EXPECT_EQ(text->GetColor(), red);
    EXPECT_GT(firstWord(), wordBefore) << "a bigger font makes a higher line";
    EXPECT_EQ(firstWord() >> 16, firstWord() & 0xFFFF) << "both halves a quarter of the line";

    // A finished in-place edit hands the text its new lines in one more step.
    CScRotatedTextMsg typed(nullptr);
    ASSERT_TRUE(typed.SetLineTexts({QStringLiteral("rit.")}));
    CMString edit("Edit");
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MOFS"), &score, &edit, true));
    text->CompleteAction(MakeActionCode("MOFS"), &typed);
    CScActionProcess::EndProcess(true, &score, nullptr, false);
    EXPECT_EQ(text->GetLineTexts(), QStringList{QStringLiteral("rit.")});
    EXPECT_EQ(Done(), done + 2);

    while (Done() > done)
        score.GetActionManager()->Undo();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(text->GetTextBuffer().GetBuffer()),
                         text->GetTextBuffer().GetBufferSize()),
              before);
}

} // namespace

namespace {

TEST_F(GraphicSymbolsTest, AMusicSymbolDrawsItsGlyphsAtItsSizeAndHasNoHandles)
{
    CScMusicSymbolMsg symbol(nullptr);
    symbol.SetText(CMString(QString(QChar(0xF026))));
    symbol.SetFontSize(24);
    // Glyphs stand on their baseline: the origin low on the canvas.
    auto draw = [](CScObject* object) {
        kit::Canvas canvas(160, 160);
        canvas.DC()->SetWindowOrg(40, 480);
        object->Draw(canvas.DC(), nullptr);
        return canvas.Finish().copy();
    };
    const QRect normal = kit::InkBounds(draw(&symbol));
    ASSERT_FALSE(normal.isNull()) << "the glyph is drawn";
    qint32 twice = 200;
    symbol.SetAttribute(MakeActionCode("SymZ"), 0, &twice);
    EXPECT_EQ(symbol.GetSizePercent(), 200);
    const QRect large = kit::InkBounds(draw(&symbol));
    EXPECT_GT(large.height(), normal.height() * 3 / 2) << "twice the size";
    QPoint origin(0, 0);
    EXPECT_NE(symbol.HitPart(nullptr, &origin), 1) << "no handles";
    CScMusicSymbolMsg fresh(nullptr);
    EXPECT_EQ(fresh.GetSizePercent(), 100);
    EXPECT_EQ(fresh.GetFontSize(), 12);
}

TEST_F(GraphicSymbolsTest, AMusicSymbolsBarredVariantsKeepTheBarOnTheLineAndTheToolPlacesByAClick)
{
    auto drawn = [](CScMusicSymbolMsg* symbol) {
        kit::Canvas canvas(160, 160);
        canvas.DC()->SetWindowOrg(40, 320);
        symbol->Draw(canvas.DC(), nullptr);
        return kit::InkBounds(canvas.Finish());
    };
    CScMusicSymbolMsg standing(nullptr);
    standing.SetFontSize(24);
    standing.SetVariant(2);
    CScMusicSymbolMsg lowered(nullptr);
    lowered.SetFontSize(24);
    lowered.SetVariant(1);
    const QRect high = drawn(&standing);
    const QRect low = drawn(&lowered);
    ASSERT_FALSE(high.isNull());
    ASSERT_FALSE(low.isNull());
    // The bar runs across y = -1 (pixel 80) in both; the first glyph stands on it, the second hangs below.
    EXPECT_LE(high.top(), 79);
    EXPECT_GE(low.bottom(), high.bottom());
    EXPECT_GT(lowered.GetBoundRect().bottom(), standing.GetBoundRect().bottom());
    const int depth = standing.GetBoundRect().bottom() - 4;
    EXPECT_NEAR(lowered.GetBoundRect().top(), standing.GetBoundRect().top() + depth, 1)
        << "moved down by its depth";

    // A click of the tool places what the prototype holds, in one step; without glyphs nothing.
    CScBar* bar = Bar(0, 1);
    const int steps = Done();
    auto* prototype = qobject_cast<CScMusicSymbolMsg*>(Edit()->BeginCreateObject(&CScMusicSymbolMsg::staticMetaObject));
    ASSERT_NE(prototype, nullptr);
    QPoint click = InBar(0, 80, 10);
    Edit()->MouseDown(nullptr, &click, 0);
    Edit()->MouseUp(nullptr, &click, 0);
    EXPECT_TRUE(OfKind(bar, ScKind::kMusicSymbol).isEmpty());
    EXPECT_EQ(Done(), steps);
    prototype->SetText(CMString(QString(QChar(0xF026))));
    Edit()->MouseDown(nullptr, &click, 0);
    Edit()->MouseUp(nullptr, &click, 0);
    const QVector<CScObject*> made = OfKind(bar, ScKind::kMusicSymbol);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(Done(), steps + 1);
    EXPECT_EQ(GetPositionOnPages(made.first()), CMPoint(click.x(), click.y()));
    EXPECT_EQ(qobject_cast<CScMusicSymbolMsg*>(made.first())->GetText(), prototype->GetText());
    Edit()->EndEdit(true);
}

} // namespace

namespace {

TEST_F(GraphicSymbolsTest, ALeftToRightCurveDragArchesLikeASlurAndIsDrawnWhereItStands)
{
    CScBar* bar = Bar(0, 1);
    DrawWithTool(&CScBezierMsg::staticMetaObject, InBar(0, 40, -60), QPoint(300, 0));
    const QVector<CScObject*> made = OfKind(bar, ScKind::kBezier);
    ASSERT_EQ(made.size(), 1);
    auto* curve = qobject_cast<CScBezierMsg*>(made.first());
    EXPECT_EQ(curve->GetBezPos(0), CMPoint(0, 0));
    EXPECT_EQ(curve->GetBezPos(3), CMPoint(300, 0));
    // An upward arch: both inner points above the chord, the first nearer the start.
    EXPECT_LT(curve->GetBezPos(1).y(), 0);
    EXPECT_LT(curve->GetBezPos(2).y(), 0);
    EXPECT_LT(curve->GetBezPos(1).x(), curve->GetBezPos(2).x());
    Edit()->EndEdit(true);

    CScBezierMsg alone(nullptr);
    alone.SetLineWidth(8);
    alone.SetBezPos(1, CMPoint(60, -80));
    alone.SetBezPos(2, CMPoint(240, -80));
    alone.SetBezPos(3, CMPoint(300, 0));
    alone.SetOffsetPoint(0, 200);
    kit::Canvas canvas(120, 120);
    canvas.DC()->SetWindowOrg(40, 40);
    alone.Draw(canvas.DC(), nullptr);
    const QRect ink = kit::InkBounds(canvas.Finish());
    ASSERT_FALSE(ink.isNull());
    // About its origin (the context's), not about its place once more: from pixel 10 across 75.
    EXPECT_LE(std::abs(ink.left() - 10), 2);
    EXPECT_LE(std::abs(ink.right() - 85), 2);
    EXPECT_LT(ink.top(), 10) << "the arch rises above its ends";
}

} // namespace

namespace {

// Drawn on a canvas at 4 units to a pixel with unit (0, 0) at pixel (x, 10).
QImage DrawAt(CScObject* object, int x, int width = 120, int height = 120)
{
    kit::Canvas canvas(width, height);
    canvas.DC()->SetWindowOrg(x * 4, 40);
    object->Draw(canvas.DC(), nullptr);
    return canvas.Finish().copy();
}

TEST_F(GraphicSymbolsTest, BracesKeepTheSidesTheyWereDrawnToAndTurnOverWithBaPl)
{
    for (const QMetaObject* meta : {&CScBraceMsg::staticMetaObject, &CScBezierBraceMsg::staticMetaObject}) {
        SCOPED_TRACE(meta->className());
        const QPoint from = InBar(0, 300, 60);
        std::unique_ptr<CScObject> probe(CreateScObject(meta, nullptr));
        const int kind = probe->GetObjectKind();
        const int steps = Done();
        DrawWithTool(meta, from, QPoint(-200, -40));
        Edit()->EndEdit(true);
        EXPECT_EQ(Done(), steps + 1);
        CScObject* made = nullptr;
        for (int b = 0; b < 4 && !made; ++b)
            made = OfKind(Bar(0, b), kind).value(0);
        auto* brace = qobject_cast<CScBraceShapeMsg*>(made);
        ASSERT_NE(brace, nullptr);
        EXPECT_EQ(brace->GetWidth(), -200);
        EXPECT_EQ(brace->GetHeight(), -40);
        EXPECT_EQ(GetPositionOnPages(brace), CMPoint(from.x(), from.y())) << "the origin at the press";
        brace->SetAttribute(MakeActionCode("BaPl"), 0, nullptr);
        EXPECT_EQ(brace->GetWidth(), 200);
        brace->SetAttribute(MakeActionCode("BaPl"), 0, nullptr);
        EXPECT_EQ(brace->GetWidth(), -200);
    }
    // A negative width travels signed.
    CScBraceMsg bracket(nullptr);
    bracket.SetWidth(-300);
    EXPECT_EQ(OwnProperties(&bracket).left(3).toHex(), QByteArray("32d4fe"));
}

TEST_F(GraphicSymbolsTest, ASquareBracketIsDrawnSharpAndOpenOnItsArmsSide)
{
    CScBraceMsg bracket(nullptr);
    bracket.SetWidth(100);
    bracket.SetHeight(200);
    bracket.SetLineWidth(8);
    kit::Canvas canvas(120, 120);
    canvas.DC()->SetWindowOrg(40, 40);
    canvas.DC()->SetAntialiasing(true);
    bracket.Draw(canvas.DC(), nullptr);
    EXPECT_TRUE(canvas.DC()->IsAntialiasing()) << "the view's setting comes back";
    const QImage image = canvas.Finish().copy();
    // The stroke on x = 0 (pixel 10) from row 10 to 60, the arms to pixel 35.
    const QRect ink = kit::InkBounds(image);
    EXPECT_LE(std::abs(ink.left() - 10), 2);
    EXPECT_LE(std::abs(ink.right() - 35), 2);
    EXPECT_LE(std::abs(ink.top() - 10), 2);
    EXPECT_LE(std::abs(ink.bottom() - 60), 2);
    EXPECT_GT(kit::InkCount(image, QRect(9, 30, 3, 10)), 0) << "the vertical stroke";
    EXPECT_EQ(kit::InkCount(image, QRect(25, 25, 10, 20)), 0) << "open on the right";
    if (::testing::Test::HasFailure())
        kit::SaveTestImage(image);

    // Smaller than twice the tolerance: the origin corner wins; then (W, H), (0, H), (W, 0).
    CScBraceMsg small(nullptr);
    small.SetWidth(10);
    small.SetHeight(10);
    QPoint middle(5, 5);
    EXPECT_EQ(small.HitPart(nullptr, &middle), 1);
    struct
    {
        QPoint at;
        short part;
    } const corners[] = {{{100, 200}, 2}, {{100, 0}, 3}, {{0, 200}, 4}, {{0, 0}, 1}};
    for (const auto& c : corners) {
        QPoint at = c.at;
        EXPECT_EQ(bracket.HitPart(nullptr, &at), c.part) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(GraphicSymbolsTest, ACurlyBraceBendsByItsHeightAndIsABandWidestInTheMiddleOfEachHalf)
{
    CScBezierBraceMsg brace(nullptr);
    brace.SetWidth(100);
    brace.SetHeight(48);
    CMPoint points[7];
    brace.OuterCurve(points);
    EXPECT_EQ(points[1], CMPoint(-50, 2));
    EXPECT_EQ(points[2], CMPoint(150, 22));
    EXPECT_EQ(points[3], CMPoint(0, 24));
    EXPECT_EQ(points[4], CMPoint(150, 26));
    EXPECT_EQ(points[5], CMPoint(-50, 46));
    brace.SetHeight(23);
    brace.OuterCurve(points);
    EXPECT_EQ(points[1].y(), 0) << "e is 0";
    EXPECT_EQ(points[2].y(), 11) << "on the middle line";

    brace.SetHeight(400);
    brace.SetLineWidth(24);
    const QImage band = DrawAt(&brace, 10);
    const QRect ink = kit::InkBounds(band);
    // The tip at pixel 10, the ends at 35, from row 10 to 110.
    EXPECT_LE(std::abs(ink.left() - 10), 2);
    EXPECT_LE(std::abs(ink.right() - 35), 3);
    EXPECT_LE(std::abs(ink.top() - 10), 2);
    EXPECT_LE(std::abs(ink.bottom() - 110), 2);
    brace.SetLineWidth(2);
    const QImage thin = DrawAt(&brace, 10);
    EXPECT_GT(kit::InkCount(band), kit::InkCount(thin) + 100) << "the band widens with the line width";
    brace.SetLineStyle(2);
    brace.SetLineWidth(24);
    const QImage stroked = DrawAt(&brace, 10);
    EXPECT_GT(kit::InkCount(stroked), 0);
    if (::testing::Test::HasFailure()) {
        kit::SaveTestImage(band, "band");
        kit::SaveTestImage(stroked, "stroked");
    }

    // Turned over, the tip lies right of the ends.
    brace.SetLineStyle(0);
    brace.SetAttribute(MakeActionCode("BaPl"), 0, nullptr);
    const QRect turned = kit::InkBounds(DrawAt(&brace, 60));
    EXPECT_LE(std::abs(turned.right() - 60), 2);
    EXPECT_LE(std::abs(turned.left() - 35), 3);
}

TEST_F(GraphicSymbolsTest, DraggingABraceHandleMovesOnlyItsOwnPoints)
{
    // A curly brace's tip moves sideways only; a round brace's first end keeps the far point in place.
    auto* curly = new CScBezierBraceMsg(Bar(0, 1));
    curly->SetWidth(60);
    curly->SetHeight(200);
    curly->SetOffsetPoint(40, 10);
    Bar(0, 1)->AddSubObject(curly);
    auto* round = new CScRoundBraceMsg(Bar(0, 2));
    round->SetWidth(60);
    round->SetHeight(200);
    round->SetLineStyle(1);
    round->SetOffsetPoint(40, 10);
    Bar(0, 2)->AddSubObject(round);
    struct
    {
        CScBraceShapeMsg* brace;
        QPoint handle;
        short part;
    } const cases[] = {{curly, {0, 100}, 1}, {round, {0, 0}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brace->metaObject()->className());
        Select()->SelectObject(c.brace, 0, true);
        const CMPoint origin = GetPositionOnPages(c.brace);
        const CMPoint far = origin + CMPoint(c.brace->GetWidth(), c.brace->GetHeight());
        QPoint press(origin.x() + c.handle.x(), origin.y() + c.handle.y());
        ASSERT_TRUE(Select()->MouseDown(nullptr, &press, 0));
        EXPECT_EQ(c.brace->GetHitPartID(), c.part);
        const int steps = Steps();
        QPoint to(press.x() - 20, press.y() - 30);
        Select()->MouseMove(nullptr, &to, 0);
        Select()->MouseUp(nullptr, &to, 0);
        EXPECT_EQ(Steps(), steps + 1);
        const CMPoint moved = GetPositionOnPages(c.brace);
        const CMPoint movedFar = moved + CMPoint(c.brace->GetWidth(), c.brace->GetHeight());
        if (c.brace == curly) {
            EXPECT_EQ(moved, origin - CMPoint(20, 0)) << "the tip moves sideways only";
            EXPECT_EQ(movedFar, far) << "the ends stay";
        } else {
            EXPECT_EQ(moved, origin - CMPoint(20, 30));
            EXPECT_EQ(movedFar, far) << "the far point stays";
        }
        score.GetActionManager()->Undo();
        EXPECT_EQ(GetPositionOnPages(c.brace), origin);
    }
}

TEST_F(GraphicSymbolsTest, ARoundBraceIsInsertedFromItsBulgeAndBentWithControlHeld)
{
    const QPoint from = InBar(0, 300, 20);
    const int steps = Done();
    DrawWithTool(&CScRoundBraceMsg::staticMetaObject, from, QPoint(200, 100));
    Edit()->EndEdit(true);
    EXPECT_EQ(Done(), steps + 1);
    CScObject* made = nullptr;
    for (int b = 0; b < 4 && !made; ++b)
        made = OfKind(Bar(0, b), ScKind::kRoundBrace).value(0);
    auto* brace = qobject_cast<CScRoundBraceMsg*>(made);
    ASSERT_NE(brace, nullptr);
    // The ends at the mouse's x, the bulge at the pressed x.
    EXPECT_EQ(GetPositionOnPages(brace), CMPoint(from.x() + 200, from.y()));
    EXPECT_EQ(brace->GetWidth(), -200);
    EXPECT_EQ(brace->GetHeight(), 100);

    // Control held on the body: the drag bends the bulge, the ends stay, in one step.
    Select()->SelectObject(brace, 0, true);
    const CMPoint origin = GetPositionOnPages(brace);
    // On the curve: three quarters of the width out at half the height.
    QPoint body(origin.x() - 150, origin.y() + 50);
    ASSERT_TRUE(Select()->MouseDown(nullptr, &body, CShortKeyPress::kControl));
    EXPECT_EQ(brace->GetHitPartID(), 0);
    EXPECT_TRUE(brace->IsDirCtrl());
    const int before = Steps();
    QPoint to(body.x() + 10, body.y() + 7);
    Select()->MouseMove(nullptr, &to, CShortKeyPress::kControl);
    Select()->MouseUp(nullptr, &to, CShortKeyPress::kControl);
    EXPECT_EQ(brace->GetWidth(), -190);
    EXPECT_EQ(GetPositionOnPages(brace), origin);
    EXPECT_FALSE(brace->IsDirCtrl());
    EXPECT_EQ(Steps(), before + 1);
    score.GetActionManager()->Undo();
    EXPECT_EQ(brace->GetWidth(), -200);

    // The crescent's controls lie the larger half of the line width inside the bulge, the smaller outside.
    CScRoundBraceMsg shape(nullptr);
    shape.SetWidth(40);
    shape.SetHeight(100);
    CMPoint curve[4];
    shape.CurvePoints(curve);
    EXPECT_EQ(curve[1], CMPoint(40, 20));
    EXPECT_EQ(curve[2], CMPoint(40, 80));
    shape.SetLineWidth(2);
    EXPECT_EQ(shape.GetShapeRect().right(), 40);
    shape.SetLineWidth(5);
    EXPECT_EQ(shape.GetShapeRect().right(), 42);
    EXPECT_GT(kit::InkCount(DrawAlone(&shape)), 0);
    qint32 tenth = 10;
    shape.SetLineWidth(2);
    shape.SetAttribute(MakeActionCode("ZomC"), 0, &tenth);
    EXPECT_EQ(shape.GetLineWidth(), 0);
}

} // namespace

namespace {

// One curve object as a stream of a version holds it: its kind, its length and the properties.
QByteArray CurveStream(const QByteArray& ownTags)
{
    CScBezierMsg probe(nullptr);
    const QByteArray kind = WriteObjectBytes(&probe, nullptr).left(4);
    const QByteArray body = ownTags + OwnProperties(std::make_unique<CScObject>(nullptr).get());
    QByteArray length(4, '\0');
    qToLittleEndian<qint32>(body.size(), length.data());
    return kind + length + body;
}

TEST_F(GraphicSymbolsTest, ACurveWritesItsPointsInOneBlockAndStillReadsTheFormerTags)
{
    // Defaults: tag 52 alone, the count 4 and sixteen bytes.
    CScBezierMsg curve(nullptr);
    curve.SetBezPos(3, CMPoint(300, -2));
    const QByteArray own = OwnProperties(&curve);
    EXPECT_EQ(own.left(18).toHex(), QByteArray("3404" "00000000" "00000000" "00000000" "2c01feff"));
    EXPECT_EQ(curve.GetLineWidth(), 2);
    CScBezierMsg thin(nullptr);
    thin.SetLineWidth(0);
    thin.SetLineStyle(1);
    EXPECT_EQ(OwnProperties(&thin).left(4).toHex(), QByteArray("32003301"));

    // The former form: the width only when not 0, each coordinate under its own tag.
    const struct
    {
        QByteArray tags;
        int width;
        CMPoint end;
    } former[] = {{QByteArray::fromHex("3a2c013bfeff"), 0, CMPoint(300, -2)},
                  {QByteArray::fromHex("32053a0a00"), 5, CMPoint(10, 0)}};
    for (const auto& f : former) {
        SCOPED_TRACE(f.tags.toHex().toStdString());
        StreamContextHolder context(false);
        static_cast<CScStreamContext*>(context.Get())->nVersion = 1043;
        std::unique_ptr<CScObject> read(ReadObjectBytes(CurveStream(f.tags), nullptr, context.Get()));
        auto* old = qobject_cast<CScBezierMsg*>(read.get());
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(old->GetLineWidth(), f.width);
        EXPECT_EQ(old->GetBezPos(3), f.end);
    }

    // A count above four is read past, never into anything beyond the points.
    StreamContextHolder context(false);
    QByteArray many = QByteArray::fromHex("3406");
    for (int i = 0; i < 6; ++i)
        many += QByteArray::fromHex("0100") + QByteArray::fromHex("0200");
    std::unique_ptr<CScObject> read(ReadObjectBytes(CurveStream(many), nullptr, context.Get()));
    auto* six = qobject_cast<CScBezierMsg*>(read.get());
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->GetBezPos(3), CMPoint(1, 2));
    // One pair short fails the read.
    std::unique_ptr<CScObject> cut(ReadObjectBytes(CurveStream(QByteArray::fromHex("340401000200")), nullptr, context.Get()));
    EXPECT_EQ(cut, nullptr);
}

} // namespace

namespace {

TEST_F(GraphicSymbolsTest, AnAltPressCopiesEveryKindToTheBarUnderThePointInOneStep)
{
    for (const KindCase& kind : AllKinds()) {
        SCOPED_TRACE(kind.code);
        CScObject* original = CreateScObject(kind.meta, Bar(0, 1));
        ASSERT_NE(original, nullptr);
        kind.shape(original);
        original->SetOffsetPoint(40, 10);
        Bar(0, 1)->AddSubObject(original);
        Select()->SelectObject(original, 0, true);
        const int code = original->GetObjectKind();
        const int steps = Steps();
        QPoint to = InBar(2, 60, 20);
        ASSERT_TRUE(Select()->MouseDown(nullptr, &to, CShortKeyPress::kAlt));
        Select()->MouseUp(nullptr, &to, CShortKeyPress::kAlt);
        const QVector<CScObject*> copies = OfKind(Bar(2, 1), code);
        ASSERT_EQ(copies.size(), 1);
        CScObject* copy = copies.first();
        EXPECT_EQ(GetPositionOnPages(copy), CMPoint(to.x(), to.y()));
        if (auto* graphic = qobject_cast<CScBaseGraphicMsg*>(copy)) {
            EXPECT_EQ(graphic->GetExtentX(), qobject_cast<CScBaseGraphicMsg*>(original)->GetExtentX());
            EXPECT_EQ(graphic->GetExtentY(), qobject_cast<CScBaseGraphicMsg*>(original)->GetExtentY());
        }
        if (auto* group = qobject_cast<CScCustomSymbolMsg*>(copy)) {
            EXPECT_EQ(group->GetSizePercent(), 150);
            EXPECT_NE(group->GetFirstSubObject(), nullptr) << "the members travel";
        }
        EXPECT_EQ(Steps(), steps + 1);
        score.GetActionManager()->Undo();
        EXPECT_TRUE(OfKind(Bar(2, 1), code).isEmpty());
        Select()->ClearSelection(false);
    }
}

TEST_F(GraphicSymbolsTest, AnAltPressCopiesASelectedBraceToThePointInOneStep)
{
    for (const QMetaObject* meta : {&CScBraceMsg::staticMetaObject, &CScBezierBraceMsg::staticMetaObject,
                                    &CScRoundBraceMsg::staticMetaObject}) {
        SCOPED_TRACE(meta->className());
        auto* brace = qobject_cast<CScBraceShapeMsg*>(CreateScObject(meta, Bar(0, 1)));
        ASSERT_NE(brace, nullptr);
        brace->SetWidth(-40);
        brace->SetHeight(160);
        brace->SetLineWidth(6);
        brace->SetOffsetPoint(40, 10);
        Bar(0, 1)->AddSubObject(brace);
        Select()->SelectObject(brace, 0, true);
        const int kind = brace->GetObjectKind();
        const int steps = Steps();
        QPoint to = InBar(2, 60, 20);
        ASSERT_TRUE(Select()->MouseDown(nullptr, &to, CShortKeyPress::kAlt));
        Select()->MouseUp(nullptr, &to, CShortKeyPress::kAlt);
        const QVector<CScObject*> copies = OfKind(Bar(2, 1), kind);
        ASSERT_EQ(copies.size(), 1);
        auto* copy = qobject_cast<CScBraceShapeMsg*>(copies.first());
        EXPECT_EQ(GetPositionOnPages(copy), CMPoint(to.x(), to.y()));
        EXPECT_EQ(copy->GetWidth(), -40) << "the side it opens to travels";
        EXPECT_EQ(copy->GetHeight(), 160);
        EXPECT_EQ(copy->GetLineWidth(), 6);
        EXPECT_EQ(Steps(), steps + 1);
        score.GetActionManager()->Undo();
        EXPECT_TRUE(OfKind(Bar(2, 1), kind).isEmpty());
        Select()->ClearSelection(false);
    }
}

} // namespace

namespace {

// A rounded rectangle's handles are grabbed only while it is selected alone; one shrunk by its corner keeps
// no radius wider than half its shorter side.
TEST_F(GraphicSymbolsTest, AShrunkRoundedRectangleKeepsItsRadiusInsideAndItsHandlesOnlyWhenSelected)
{
    DrawWithTool(&CScRoundRectMsg::staticMetaObject, InBar(0), QPoint(100, 100));
    Edit()->EndEdit(true);
    auto* round = qobject_cast<CScRoundRectMsg*>(OfKind(Bar(0, 1), ScKind::kRoundRect).value(0));
    ASSERT_NE(round, nullptr);
    ASSERT_EQ(round->GetOvalX(), 50) << "half the side of a square";
    const CMPoint origin = GetPositionOnPages(round);
    QPoint corner(100, 100);
    EXPECT_EQ(round->HitPart(nullptr, &corner), 0) << "unselected: the corner is body";
    QPoint radius(50, 50);
    EXPECT_NE(round->HitPart(nullptr, &radius), 5) << "unselected: no radius handle";

    Select()->SelectObject(round, 0, true);
    EXPECT_EQ(round->HitPart(nullptr, &corner), 2);
    EXPECT_EQ(round->HitPart(nullptr, &radius), 5);
    QPoint press(origin.x() + 100, origin.y() + 100);
    ASSERT_TRUE(Select()->MouseDown(nullptr, &press, 0));
    ASSERT_EQ(round->GetHitPartID(), 2);
    QPoint to(origin.x() + 90, origin.y() + 30);
    Select()->MouseMove(nullptr, &to, 0);
    Select()->MouseUp(nullptr, &to, 0);
    EXPECT_EQ(round->GetWidth(), 90);
    EXPECT_EQ(round->GetHeight(), 30);
    EXPECT_EQ(round->GetOvalX(), 15);
    score.GetActionManager()->Undo();
    EXPECT_EQ(round->GetHeight(), 100);
    EXPECT_EQ(round->GetOvalX(), 50) << "the resize and its radius are one step";
}

// The radius handle follows the pointer's way since the last step, wherever in its tolerance it was
// grabbed, and waits at either limit: past one, the way back counts from there.
TEST_F(GraphicSymbolsTest, TheRadiusHandleFollowsThePointersWayAndWaitsAtItsLimits)
{
    DrawWithTool(&CScRoundRectMsg::staticMetaObject, InBar(0), QPoint(200, 400));
    Edit()->EndEdit(true);
    auto* round = qobject_cast<CScRoundRectMsg*>(OfKind(Bar(0, 1), ScKind::kRoundRect).value(0));
    ASSERT_NE(round, nullptr);
    ASSERT_EQ(round->GetOvalX(), 80);
    Select()->SelectObject(round, 0, true);
    const CMPoint origin = GetPositionOnPages(round);
    // Eight units right of and below the handle's centre, inside its tolerance.
    QPoint press(origin.x() + 88, origin.y() + 88);
    ASSERT_TRUE(Select()->MouseDown(nullptr, &press, 0));
    ASSERT_EQ(round->GetHitPartID(), 5);
    const struct
    {
        int dx;
        int radius;
    } steps[] = {{10, 90}, {50, 100}, {45, 95}, {-200, 0}, {-190, 10}};
    QPoint to = press;
    for (const auto& step : steps) {
        to = QPoint(press.x() + step.dx, press.y() + 30);
        Select()->MouseMove(nullptr, &to, 0);
        // The gesture shapes the drag copy; the rectangle itself waits for the release.
        auto* copy = qobject_cast<CScRoundRectMsg*>(Select()->GetPrototype());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetOvalX(), step.radius) << step.dx;
        EXPECT_EQ(round->GetOvalX(), 80) << step.dx;
    }
    Select()->MouseUp(nullptr, &to, 0);
    EXPECT_EQ(round->GetOvalX(), 10) << "the release gives the radius the way of the whole drag";
    EXPECT_EQ(round->GetWidth(), 200);
    EXPECT_EQ(round->GetHeight(), 400);
    score.GetActionManager()->Undo();
    EXPECT_EQ(round->GetOvalX(), 80);
}

// Control points shown by the preference: false.
class HiddenControlPoints : public HeadlessScPreferenceStates
{
public:
    bool GetState_CtrlPointVisible() const override { return false; }
};

// A curved outline selected alone shows the thin frame of its shape rectangle, where its corner handles lie,
// while control points are shown; unselected, or with them hidden, it shows none.
// Selected alone, a polygon shows the frame of its nodes' rectangle and a mark at each corner, and nothing more:
// the marks are small squares, the frame a thin line.
TEST_F(GraphicSymbolsTest, ASelectedPolygonShowsItsNodesFrameAndFourCornerMarks)
{
    auto* polygon = new CScPolygonMsg(Bar(0, 1));
    for (CMPoint node : {CMPoint(0, 0), CMPoint(400, 100), CMPoint(200, 400)})
        polygon->AddNode(node);
    polygon->SetOffsetPoint(40, 40);
    Bar(0, 1)->AddSubObject(polygon);
    Select()->SelectObject(polygon, 0, true);
    kit::Canvas canvas(140, 140);
    canvas.DC()->SetWindowOrg(40, 40);
    polygon->Draw(canvas.DC(), &score);
    const QImage image = canvas.Finish().copy();
    // The node rectangle spans pixels 10 to 110 both ways. Its top edge, away from the corners and the path.
    EXPECT_GE(kit::ColourCount(image.copy(QRect(70, 9, 20, 3)), qRgb(28, 100, 224)), 10);
    // The marks: a few pixels at each corner, none inside.
    EXPECT_GT(kit::ColourCount(image.copy(QRect(105, 105, 10, 10)), qRgb(34, 40, 159)), 0);
    EXPECT_EQ(kit::ColourCount(image.copy(QRect(30, 60, 30, 30)), qRgb(34, 40, 159)), 0);
    EXPECT_LT(kit::ColourCount(image, qRgb(34, 40, 159)), 4 * 49);
    if (::testing::Test::HasFailure())
        kit::SaveTestImage(image);
    Select()->ClearSelection(false);
    Bar(0, 1)->RemoveSubObject(polygon, true);
}

TEST_F(GraphicSymbolsTest, ACurvedBoxSelectedAloneShowsTheFrameOfItsCornersWhileControlPointsAreShown)
{
    const struct
    {
        bool selected;
        bool pointsShown;
        bool framed;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const QMetaObject* meta : {&CScRoundRectMsg::staticMetaObject, &CScEllipseMsg::staticMetaObject}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QString("%1 selected %2 shown %3")
                             .arg(meta->className())
                             .arg(c.selected)
                             .arg(c.pointsShown)
                             .toStdString());
            auto* box = qobject_cast<CScRectMsg*>(CreateScObject(meta, Bar(0, 1)));
            box->SetWidth(400);
            box->SetHeight(400);
            if (auto* round = qobject_cast<CScRoundRectMsg*>(box))
                round->SetOvalX(200);
            box->SetOffsetPoint(40, 40);
            Bar(0, 1)->AddSubObject(box);
            if (c.selected)
                Select()->SelectObject(box, 0, true);
            HiddenControlPoints hidden;
            if (!c.pointsShown)
                ScPreferenceStates::Register(&hidden);
            kit::Canvas canvas(140, 140);
            canvas.DC()->SetWindowOrg(40, 40);
            box->Draw(canvas.DC(), &score);
            kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
            const QImage image = canvas.Finish().copy();
            // Pixels 10 to 110 across and down. The top edge 60 to 84 units from the left corner, where the
            // outline is 40 units lower still and no corner mark reaches.
            const QRect topEdge(25, 8, 6, 5);
            const int framePixels = kit::ColourCount(image.copy(topEdge), qRgb(28, 100, 224));
            if (c.framed)
                EXPECT_GE(framePixels, 5);
            else
                EXPECT_EQ(framePixels, 0);
            if (::testing::Test::HasFailure())
                kit::SaveTestImage(image, meta->className());
            Select()->ClearSelection(false);
            Bar(0, 1)->RemoveSubObject(box, true);
        }
    }
}

// An ellipse's corners are grabbed only while it is selected alone, its edge middles always; its copy goes
// through the recorded setters, so a copy made inside a step is undone with it.
TEST_F(GraphicSymbolsTest, AnEllipsesCornersNeedTheSelectionAndItsCopyIsUndoneWithItsStep)
{
    DrawWithTool(&CScEllipseMsg::staticMetaObject, InBar(0), QPoint(200, 100));
    Edit()->EndEdit(true);
    auto* ellipse = qobject_cast<CScEllipseMsg*>(OfKind(Bar(0, 1), ScKind::kEllipse).value(0));
    ASSERT_NE(ellipse, nullptr);
    QPoint start(0, 0);
    QPoint right(200, 50);
    EXPECT_NE(ellipse->HitPart(nullptr, &start), 1);
    EXPECT_EQ(ellipse->HitPart(nullptr, &right), 8);
    Select()->SelectObject(ellipse, 0, true);
    EXPECT_EQ(ellipse->HitPart(nullptr, &start), 1);
    Select()->ClearSelection(false);

    CScEllipseMsg source(nullptr);
    source.SetWidth(120);
    source.SetHeight(60);
    source.SetLineWidth(6);
    source.SetPatternIndex(0);
    source.SetFillColor(CMColorRef(200, 0, 0));
    CMString name(QStringLiteral("copy"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgMv"), &score, &name, true));
    ellipse->CopyData(&source);
    CScActionProcess::EndProcess(true, &score, nullptr, true);
    EXPECT_EQ(ellipse->GetWidth(), 120);
    EXPECT_EQ(ellipse->GetPatternIndex(), 0);
    score.GetActionManager()->Undo();
    EXPECT_EQ(ellipse->GetWidth(), 200);
    EXPECT_EQ(ellipse->GetHeight(), 100);
    EXPECT_EQ(ellipse->GetLineWidth(), 2);
    EXPECT_EQ(ellipse->GetPatternIndex(), -1);
    EXPECT_EQ(ellipse->GetFillColor(), CMColorRef(0, 0, 0));
}

// The kinds whose copy goes through their recorded setters leave those fields' records in a step that is open
// while they are copied, so that undoing the step takes them back; the other fields, and every field of the
// kinds that copy plainly, keep what the copy gave them.
TEST_F(GraphicSymbolsTest, ACopyInsideAnOpenStepIsUndoneWithItForTheFieldsItsKindSetsThroughItsSetters)
{
    const auto describe = [](CScObject* o) -> QString {
        if (auto* m = qobject_cast<CScMultiLineMsg*>(o))
            return QStringLiteral("%1 %2 gap %3 line %4 style %5")
                .arg(m->GetWidth()).arg(m->GetHeight()).arg(m->GetGapLine()).arg(m->GetLineWidth()).arg(m->GetLineStyle());
        if (auto* p = qobject_cast<CScPolygonMsg*>(o))
            return QStringLiteral("nodes %1 line %2 fill %3 pattern %4")
                .arg(p->GetNodeCount()).arg(p->GetLineWidth()).arg(p->GetFillColor().red()).arg(p->GetPatternIndex());
        if (auto* b = qobject_cast<CScBezierMsg*>(o))
            return QStringLiteral("end %1 line %2 style %3")
                .arg(b->GetBezPos(3).x()).arg(b->GetLineWidth()).arg(b->GetLineStyle());
        if (auto* r = qobject_cast<CScRectMsg*>(o))
            return QStringLiteral("%1 %2 line %3").arg(r->GetWidth()).arg(r->GetHeight()).arg(r->GetLineWidth());
        if (auto* l = qobject_cast<CScLineMsg*>(o))
            return QStringLiteral("%1 %2 line %3").arg(l->GetWidth()).arg(l->GetHeight()).arg(l->GetLineWidth());
        return QString();
    };
    const struct
    {
        const char* code;
        const char* afterUndo;
    } cases[] = {
        {"MULT", "0 0 gap 8 line 2 style 0"},
        {"POLY", "nodes 3 line 5 fill 0 pattern -1"},
        {"BEZI", "end 150 line 2 style 0"},
        {"ELLI", "0 0 line 2"},
        {"RECT", "200 -100 line 0"},
        {"LINE", "-300 40 line 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const KindCase* kind = nullptr;
        for (const KindCase& k : AllKinds())
            kind = QLatin1String(k.code) == QLatin1String(c.code) ? &k : kind;
        ASSERT_NE(kind, nullptr);
        std::unique_ptr<CScObject> source(CreateScObject(kind->meta, nullptr));
        kind->shape(source.get());
        CScObject* target = CreateScObject(kind->meta, Bar(0, 1));
        ASSERT_NE(target, nullptr);
        Bar(0, 1)->AddSubObject(target);
        CMString name(QStringLiteral("copy"));
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgMv"), &score, &name, true));
        target->CopyData(source.get());
        CScActionProcess::EndProcess(true, &score, nullptr, true);
        EXPECT_EQ(describe(target).toStdString(), describe(source.get()).toStdString());
        score.GetActionManager()->Undo();
        EXPECT_EQ(describe(target).toStdString(), std::string(c.afterUndo));
    }
}

// Each edge handle of an ellipse moves its own edge only; one dragged past the opposite edge turns the
// ellipse over, and the end of the drag gives it a positive extent from its new top-left corner.
TEST_F(GraphicSymbolsTest, AnEllipsesEdgeHandlesMoveTheirOwnEdgeAndTheEndNormalisesIt)
{
    const struct
    {
        const char* name;
        QPoint handle;
        QPoint by;
        CMPoint at; // the new origin from the old
        int width;
        int height;
    } cases[] = {
        {"top up", {100, 0}, {30, -20}, {0, -20}, 200, 120},
        {"top past the bottom", {100, 0}, {0, 150}, {0, 100}, 200, 50},
        {"left out", {0, 50}, {-40, 10}, {-40, 0}, 240, 100},
        {"bottom down", {100, 100}, {-20, 30}, {0, 0}, 200, 130},
        {"right past the left", {200, 50}, {-250, 0}, {-50, 0}, 50, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* ellipse = new CScEllipseMsg(Bar(0, 1));
        ellipse->SetWidth(200);
        ellipse->SetHeight(100);
        ellipse->SetOffsetPoint(300, 300);
        Bar(0, 1)->AddSubObject(ellipse);
        Select()->SelectObject(ellipse, 0, true);
        const CMPoint origin = GetPositionOnPages(ellipse);
        QPoint press(origin.x() + c.handle.x(), origin.y() + c.handle.y());
        ASSERT_TRUE(Select()->MouseDown(nullptr, &press, 0));
        QPoint to = press + c.by;
        Select()->MouseMove(nullptr, &to, 0);
        Select()->MouseUp(nullptr, &to, 0);
        const CMPoint at = GetPositionOnPages(ellipse) - origin;
        EXPECT_EQ(at, c.at);
        EXPECT_EQ(ellipse->GetWidth(), c.width);
        EXPECT_EQ(ellipse->GetHeight(), c.height);
        Select()->ClearSelection(false);
        Bar(0, 1)->RemoveSubObject(ellipse, true);
    }
}

TEST_F(GraphicSymbolsTest, ASymbolSelectedAloneShowsTheLineToItsBarAndItsRepaintCoversIt)
{
    // Every kind of the family, placed well below its bar's top line: the line runs up to it, about 1000 units.
    for (const KindCase& kind : AllKinds()) {
        SCOPED_TRACE(kind.code);
        CScObject* symbol = CreateScObject(kind.meta, Bar(0, 1));
        kind.shape(symbol);
        symbol->SetOffsetPoint(40, 1000);
        Bar(0, 1)->AddSubObject(symbol);
        auto drawnTop = [&]() {
            symbol->ResetCachedRect();
            kit::Canvas canvas(400, 400);
            canvas.DC()->SetWindowOrg(400, 1200);
            symbol->Draw(canvas.DC(), &score);
            const QImage image = canvas.Finish().copy();
            int grey = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // The line's grey, softened at its edges; nothing else of the family is drawn grey.
                    const QColor c(image.pixel(x, y));
                    grey += c.red() == c.green() && c.green() == c.blue() && c.red() >= 90 && c.red() <= 180;
                }
            }
            return std::make_pair(symbol->GetCachedRect().top(), grey);
        };
        const auto plain = drawnTop();
        EXPECT_GT(plain.first, -1000) << "not selected: no line";
        Select()->SelectObject(symbol, 0, true);
        const auto alone = drawnTop();
        EXPECT_LT(alone.first, -1000) << "selected alone: the line up to the bar and its head";
        EXPECT_GT(alone.second, 20) << "drawn in its grey";
        symbol->SetEditStarted(true);
        EXPECT_GT(drawnTop().first, -1000) << "while it is being moved, the drag shows where it goes";
        symbol->SetEditStarted(false);
        if (auto* polygon = qobject_cast<CScPolygonMsg*>(symbol)) {
            polygon->SetReSelected(true);
            EXPECT_GT(drawnTop().first, -1000) << "node editing shows the nodes only";
            polygon->SetReSelected(false);
        }
        CScRectMsg other(Bar(0, 1));
        Bar(0, 1)->AddSubObject(&other);
        Select()->AddSelectObject(&other);
        EXPECT_GT(drawnTop().first, -1000) << "among several selected: no line";
        Select()->ClearSelection(false);
        Bar(0, 1)->RemoveSubObject(&other, false);
    }
}

} // namespace
