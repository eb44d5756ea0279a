// The drawing tools of the graphic symbols and the lines put over selected notes. The form has no actions for
// them, so the window makes its own, named like form actions, which the score view's context menu shows in its
// "Graphics" and "Lines" submenus.
#include "app/window/VorlisWindow.h"

#include "editor/CFrameView.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/barattributes/CScStaffLineKind.h"
#include "score/core/KindCode.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/graphics/CScBezierBraceMsg.h"
#include "score/graphics/CScBezierMsg.h"
#include "score/graphics/CScBraceMsg.h"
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
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/spanners/CScHalfPedal1Msg.h"
#include "score/spanners/CScHalfPedal2Msg.h"
#include "score/spanners/CScHighlightMsg.h"
#include "score/spanners/CScRongumMsg.h"
#include "score/spanners/CScStaffGraphicLineMsg.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Builds the window's own actions for graphic symbols and selection lines, and routes every
// trigger to one of a few entry points. The table's drawing tools share StartDrawingTool, which
// asks the working score's editor for a prototype of the given class and resets its pen. The
// music-symbol tool first runs a glyph dialog and then fills in the returned prototype. Staff
// lines go through BeginSymbolPlacement instead, while the glissando is applied to the selection
// at once. The working score is looked up at trigger time, so actions made before a score is open
// still work later.
struct DrawingTool
{
    const char* pszObjectName;
    const char* pszText;
    const QMetaObject* pClass;
};

// CreateGraphicActions walks this array, so a new row is enough to get a new action. Texts are
// only marked for translation here and looked up when the action is made; the object names have to
// stay distinct, because actions are told apart by them.
const DrawingTool kDrawingTools[] = {
    {"actionGraphic_Rectangle", QT_TRANSLATE_NOOP("VorlisScanClass", "Rectangle"), &CScRectMsg::staticMetaObject},
    {"actionGraphic_RoundRectangle", QT_TRANSLATE_NOOP("VorlisScanClass", "Rounded Rectangle"),
     &CScRoundRectMsg::staticMetaObject},
    {"actionGraphic_Ellipse", QT_TRANSLATE_NOOP("VorlisScanClass", "Ellipse"), &CScEllipseMsg::staticMetaObject},
    {"actionGraphic_Line", QT_TRANSLATE_NOOP("VorlisScanClass", "Line"), &CScLineMsg::staticMetaObject},
    {"actionGraphic_Curve", QT_TRANSLATE_NOOP("VorlisScanClass", "Curve"), &CScBezierMsg::staticMetaObject},
    {"actionGraphic_MultipleLine", QT_TRANSLATE_NOOP("VorlisScanClass", "Double Line"),
     &CScMultiLineMsg::staticMetaObject},
    {"actionGraphic_Bracket", QT_TRANSLATE_NOOP("VorlisScanClass", "Bracket"), &CScBraceMsg::staticMetaObject},
    {"actionGraphic_CurlyBrace", QT_TRANSLATE_NOOP("VorlisScanClass", "Curly Brace"),
     &CScBezierBraceMsg::staticMetaObject},
    {"actionGraphic_RoundBrace", QT_TRANSLATE_NOOP("VorlisScanClass", "Round Brace"),
     &CScRoundBraceMsg::staticMetaObject},
    {"actionGraphic_Polygon", QT_TRANSLATE_NOOP("VorlisScanClass", "Polygon"), &CScPolygonMsg::staticMetaObject},
    {"actionGraphic_RotatedText", QT_TRANSLATE_NOOP("VorlisScanClass", "Rotated Text..."),
     &CScRotatedTextMsg::staticMetaObject},
    {"actionGraphic_Image", QT_TRANSLATE_NOOP("VorlisScanClass", "Picture..."), &CScImageMsg::staticMetaObject},
};

// Whether the selection holds a user symbol: then Ungroup takes it apart, and Group leaves it be.
bool SelectionHoldsGroup(CScScore* score)
{
    // A null score counts as an empty selection and gives false, so callers may pass
    // GetWorkingScore() unchecked.
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select)
        return false;
    for (int i = 0; i < select->GetSelectedCount(); ++i) {
        CScObject* object = select->GetSelectedObject(i);
        if (object && object->IsKindOf(ScKind::kCustomSymbol))
            return true;
    }
    return false;
}

// The music font's glyphs the music-symbol tool can place.
constexpr ushort kFirstMusicGlyph = 0xF021;
// The range is inclusive, 0xF021 to 0xF0FF, which makes 223 candidates. It must end below 0xFFFF:
// the loop's ushort counter would otherwise wrap to 0 and never finish.
constexpr ushort kLastMusicGlyph = 0xF0FF;
// A glyph's em spans a staff's four line spaces.
constexpr int kMusicSymbolPoints = 24;

} // namespace

// Runs a modal dialog and returns the chosen glyph as a one-character string, or an empty string
// when nothing was chosen. Callers test for empty rather than for a separate result code.
QString VorlisWindow::AskMusicGlyph()
{
    // The dialog lives on the stack and owns the list, buttons and layout, so they all go when the
    // method returns; the glyph is handed back as a QString copy.
    QDialog dialog(this);
    dialog.setWindowTitle(QCoreApplication::translate("VorlisScanClass", "Music Symbol"));
    auto* pList = new QListWidget(&dialog);
    pList->setObjectName(QStringLiteral("listWidget_MusicGlyphs"));
    pList->setViewMode(QListView::IconMode);
    pList->setResizeMode(QListView::Adjust);
    pList->setUniformItemSizes(true);
    // Fixed cells leave room around the 40-pixel glyphs set below, so the two sizes should change
    // together.
    pList->setGridSize(QSize(56, 72));
    QFont font(CScKayFontCode::GetInstance()->GetMusicFontName());
    font.setPixelSize(40);
    pList->setFont(font);
    // Measured with the same font the list shows, so the filter below judges the glyphs the user
    // would see.
    const QFontMetrics metrics(font);
    for (ushort code = kFirstMusicGlyph; code <= kLastMusicGlyph; ++code) {
        // Leaves out codes the font lacks and codes whose glyph has no ink, such as spaces, which
        // would show as empty cells that can still be picked.
        if (!metrics.inFont(QChar(code)) || metrics.boundingRect(QChar(code)).isEmpty())
            continue;
        // Passing the list as parent both adds the item and gives the list ownership. The item's
        // text is the glyph itself, which is what the method returns in the end.
        auto* pItem = new QListWidgetItem(QString(QChar(code)), pList);
        pItem->setTextAlignment(Qt::AlignCenter);
        // Padded to four hexadecimal digits and then raised to capitals: 0xF021 becomes "U+f021"
        // and then "U+F021".
        pItem->setToolTip(QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0')).toUpper());
    }
    // With a first row current, OK pressed straight away returns that glyph. If the font offers
    // none, no item is current and the result is empty.
    if (pList->count() > 0)
        pList->setCurrentRow(0);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(pButtons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(pList, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto* pLayout = new QVBoxLayout(&dialog);
    pLayout->addWidget(pList);
    pLayout->addWidget(pButtons);
    dialog.resize(480, 360);
    // Escape and closing the window count as Cancel. The item check covers OK pressed on an empty
    // list.
    if (dialog.exec() != QDialog::Accepted || !pList->currentItem())
        return QString();
    return pList->currentItem()->text();
}

// Starts creating an object of the class and returns its prototype so that the caller can set more
// on it. The result is null without a score or editor, when the editor gives no prototype, and
// whenever bStop is set.
CScObject* VorlisWindow::StartDrawingTool(const QMetaObject* pClass, bool bStop)
{
    CScScore* pScore = GetWorkingScore();
    CScEdit* pEdit = pScore ? pScore->GetEdit() : nullptr;
    if (!pEdit)
        return nullptr;
    CScObject* pPrototype = pEdit->BeginCreateObject(pClass);
    // The stop case comes before the prototype's null check, so the edit is ended and the checked
    // action cleared even if no prototype was made.
    if (bStop) {
        pEdit->EndEdit(true);
        SetCheckedSymbolAction(nullptr);
        return nullptr;
    }
    if (!pPrototype)
        return nullptr;
    // Every tool starts with a thin solid pen, whatever the last symbol used.
    qint32 nWidth = 2;
    qint32 nStyle = 0;
    // The values are passed by address, so the variables must have the type the attribute expects;
    // here both are qint32.
    pPrototype->SetAttribute(MakeActionCode("LWid"), 0, &nWidth);
    pPrototype->SetAttribute(MakeActionCode("LSty"), 0, &nStyle);
    return pPrototype;
}

// Meant to run once per window: nothing looks for existing actions, so a second call would add a
// second set under the same object names.
void VorlisWindow::CreateGraphicActions()
{
    for (const DrawingTool& tool : kDrawingTools) {
        // The context must be the one used in the table's markers, or the lookup finds no
        // translation and the source text is shown.
        auto* pAction = new QAction(QCoreApplication::translate("VorlisScanClass", tool.pszText), this);
        pAction->setObjectName(QLatin1String(tool.pszObjectName));
        // The lambda keeps this pointer by value. It refers to a static meta-object, so it is
        // still valid at any later trigger.
        const QMetaObject* pClass = tool.pClass;
        connect(pAction, &QAction::triggered, this, [this, pClass] { StartDrawingTool(pClass, false); });
    }
    // The music-symbol tool places the glyph the user picks, a click at a time; no pick, no tool.
    auto* pMusic = new QAction(QCoreApplication::translate("VorlisScanClass", "Music Symbol..."), this);
    pMusic->setObjectName(QStringLiteral("actionGraphic_MusicSymbol"));
    connect(pMusic, &QAction::triggered, this, [this] {
        const QString glyph = AskMusicGlyph();
        if (glyph.isEmpty())
            return;
        // qobject_cast accepts null, so this one test also covers a tool that could not start.
        if (auto* pSymbol =
                qobject_cast<CScMusicSymbolMsg*>(StartDrawingTool(&CScMusicSymbolMsg::staticMetaObject, false))) {
            pSymbol->SetText(CMString(glyph));
            pSymbol->SetFontSize(kMusicSymbolPoints);
        }
    });
    // The arpeggio is a palette tool; the menu starts the same one.
    auto* pArpeggio = new QAction(QCoreApplication::translate("VorlisScanClass", "Arpeggio"), this);
    pArpeggio->setObjectName(QStringLiteral("actionGraphic_Arpeggio"));
    connect(pArpeggio, &QAction::triggered, this, [this] {
        // Looked up at each trigger, not when the menu action is made, so the palette action may
        // be created later. Without it the menu entry does nothing.
        if (auto* pButton = findChild<QAction*>(QStringLiteral("pushButton_Arpeggio_1")))
            pButton->trigger();
    });
    auto* pGroup = new QAction(QCoreApplication::translate("VorlisScanClass", "Group"), this);
    pGroup->setObjectName(QStringLiteral("actionGraphic_Group"));
    // Group and Ungroup call the same GroupSymbols and differ only in this test. With two
    // rectangles and a user symbol selected, Group does nothing and Ungroup goes ahead.
    connect(pGroup, &QAction::triggered, this, [this] {
        if (!SelectionHoldsGroup(GetWorkingScore()))
            GetFrameView()->GroupSymbols();
    });
    // A glissando from the first selected note to the last one; glissandi are not drawn by dragging.
    auto* pGlissando = new QAction(QCoreApplication::translate("VorlisScanClass", "Glissando"), this);
    pGlissando->setObjectName(QStringLiteral("actionLine_Glissando"));
    connect(pGlissando, &QAction::triggered, this, [this] {
        CScScore* pScore = GetWorkingScore();
        if (!pScore)
            return;
        CScSelect* pSelect = pScore->GetSelect();
        if (!pSelect || pSelect->GetTargetCount() <= 0) {
            ScEditorHost::Get()->ShowWarning(
                QCoreApplication::translate("VorlisScanClass", "Select the notes the glissando joins first."));
            return;
        }
        // A second time over the same notes takes the glissando off again.
        auto pPrototype = std::make_unique<CScGlissandoMsg>(pScore);
        // The prototype stays owned here and is deleted when the handler ends, so the call is
        // given a pointer it must not keep.
        ApplySpannerToSelection(pPrototype.get(), false);
        setChanged();
    });
    // The highlight tool: a frame dragged over bars of a staff.
    auto* pHighlight = new QAction(QCoreApplication::translate("VorlisScanClass", "Highlight"), this);
    pHighlight->setObjectName(QStringLiteral("actionLine_Highlight"));
    // Unlike the table's tools, the dragged lines do not pass through StartDrawingTool, so its pen
    // width and style are not applied to them here.
    connect(pHighlight, &QAction::triggered, this, [this] { BeginSymbolPlacement(&CScHighlightMsg::staticMetaObject, false); });
    // The half-pedal tools: a line dragged under bars of a staff, plain or with its peak.
    auto* pHalfPedal1 = new QAction(QCoreApplication::translate("VorlisScanClass", "Half-Pedal Line"), this);
    pHalfPedal1->setObjectName(QStringLiteral("actionLine_HalfPedal1"));
    connect(pHalfPedal1, &QAction::triggered, this, [this] { BeginSymbolPlacement(&CScHalfPedal1Msg::staticMetaObject, false); });
    auto* pHalfPedal2 = new QAction(QCoreApplication::translate("VorlisScanClass", "Half-Pedal Line with Peak"), this);
    pHalfPedal2->setObjectName(QStringLiteral("actionLine_HalfPedal2"));
    connect(pHalfPedal2, &QAction::triggered, this, [this] { BeginSymbolPlacement(&CScHalfPedal2Msg::staticMetaObject, false); });
    // A free straight line dragged in any direction on a staff; a modulation (vibrato) line dragged along one.
    auto* pStaffLine = new QAction(QCoreApplication::translate("VorlisScanClass", "Staff Line"), this);
    pStaffLine->setObjectName(QStringLiteral("actionLine_StaffLine"));
    connect(pStaffLine, &QAction::triggered, this, [this] { BeginSymbolPlacement(&CScStaffGraphicLineMsg::staticMetaObject, false); });
    auto* pLineKind = new QAction(QCoreApplication::translate("VorlisScanClass", "Staff Line Change"), this);
    pLineKind->setObjectName(QStringLiteral("actionLine_StaffLineKind"));
    // A named slot rather than a lambda, so the same command can also be run from elsewhere; the
    // signal's checked flag is dropped because the slot takes no argument.
    connect(pLineKind, &QAction::triggered, this, &VorlisWindow::OnCmd_StaffLine);
    auto* pVibrato = new QAction(QCoreApplication::translate("VorlisScanClass", "Vibrato Line"), this);
    pVibrato->setObjectName(QStringLiteral("actionLine_Vibrato"));
    connect(pVibrato, &QAction::triggered, this, [this] { BeginSymbolPlacement(&CScRongumMsg::staticMetaObject, false); });
    auto* pUngroup = new QAction(QCoreApplication::translate("VorlisScanClass", "Ungroup"), this);
    pUngroup->setObjectName(QStringLiteral("actionGraphic_Ungroup"));
    connect(pUngroup, &QAction::triggered, this, [this] {
        if (SelectionHoldsGroup(GetWorkingScore()))
            GetFrameView()->GroupSymbols();
    });
}

void VorlisWindow::OnCmd_StaffLine()
{
    BeginSymbolPlacement(&CScStaffLineKind::staticMetaObject, false);
}
