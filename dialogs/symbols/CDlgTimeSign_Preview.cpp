#include "dialogs/symbols/CDlgTimeSign_Preview.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/MusicFonts.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/fonts/CScKayFontCode.h"

#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>

namespace {

// A line space of the preview in model units: 8 pixels at 4 units per pixel, the spacing of the picture.
constexpr int kLineSpace = 32;
constexpr int kPictureWidth = 210;
constexpr int kPictureHeight = 135;
constexpr int kTopLineY = 52;
constexpr int kLineGap = 8;

} // namespace

CDlgTimeSign_Preview::CDlgTimeSign_Preview(QWidget* parent) : QWidget(parent)
{
    setStyleSheet(QStringLiteral("background: transparent;"));
}

void CDlgTimeSign_Preview::FillStaffPicture(QGraphicsView* view)
{
    if (!view)
        return;
    auto* scene = new QGraphicsScene(0, 0, kPictureWidth, kPictureHeight, view);
    scene->setBackgroundBrush(Qt::white);
    const QPen pen(Qt::black, 1);
    for (int i = 0; i < 5; ++i)
        scene->addLine(0, kTopLineY + i * kLineGap, kPictureWidth, kTopLineY + i * kLineGap, pen);
    scene->addLine(0, 0, kPictureWidth, 0, QPen(Qt::gray, 1));
    scene->addLine(0, kPictureHeight - 1, kPictureWidth, kPictureHeight - 1, QPen(Qt::gray, 1));
    RegisterMusicFonts();
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    QFont font(QString(table->GetMusicFontName()));
    // The clef glyph is four line spaces high at the font's em.
    font.setPixelSize(4 * kLineGap);
    auto* clef = scene->addSimpleText(QString(table->GetGClef()), font);
    // The glyph's origin is its baseline on the G line, the second line from the bottom.
    const QFontMetrics metrics(font);
    clef->setPos(6, kTopLineY + 3 * kLineGap - metrics.ascent());
    view->setScene(scene);
    view->setSceneRect(0, 0, kPictureWidth, kPictureHeight);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::NoFrame);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view->setInteractive(false);
}

void CDlgTimeSign_Preview::paintEvent(QPaintEvent*)
{
    auto* time = qobject_cast<CScTimeSignMsg*>(m_pTimeSign.data());
    CScScore* score = time ? time->GetScore() : nullptr;
    if (!score)
        return;
    CMDC dc(this);
    dc.SetAntialiasing(true);
    CMFont font;
    font.SetFontForDC(CScKayFontCode::GetInstance()->GetMusicFontName(), 4 * kLineSpace, &dc, 0);
    const QFont old = *dc.SelectFont(&font);
    dc.SetWindowOrg(148, 340);
    if (m_bCompoundAlone) {
        // A copy that no undo list hears of, with only the compound time switched on.
        CScTimeSignMsg alone(time->GetSuperObject());
        alone.CopyData(time);
        alone.SetNoUndoable(true);
        alone.SetStyleFlag0(false);
        alone.SetStyleFlag3(true);
        alone.DrawTimeSignAt(&dc, score, kLineSpace, true);
    } else {
        time->DrawTimeSignAt(&dc, score, kLineSpace, true);
    }
    dc.SelectFont(&old);
}
