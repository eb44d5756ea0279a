/*
 * Builds the tie and slur page and links its three combo boxes to the curve attributes.
 * OnCmd_Update reads the curve that CurveOfPage finds and passes each value, turned into an item
 * index, to ShowItem; the OnCmd_ slots go the other way, from box to member to attribute value,
 * and end in Apply. Each box has a member for its current item and another for what the last
 * refill found, and ShowItem needs both to decide whether the box must move. m_bUpdating is held
 * during a refill and a retranslation, and Apply does nothing meanwhile.
 */
#include "dialogs/properties/CProperty_TieSlurView.h"

#include "dialogs/properties/PropertyPageItems.h"
#include "dialogs/properties/PropertyPageProtocol.h"
#include "score/connectors/CScBaseTieSlur.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>

namespace {

// The last item, after the nine widths at indices 0 to 8. It must stay kThickItemCount - 1, since
// retranslateUi numbers the items before it and names this one.
constexpr int kDefaultThickItem = 9;
constexpr int kThickItemCount = 10;
// Item index and number of dividing points are the same, so the box offers 0 to 7.
constexpr int kCtlCountItems = 8;

// In item order; the names in the constructor, KindItemOf and LineKindOfItem follow the same order
// and have to change together with it.
const char* const kKindIcons[] = {"tie_line_no_dots.png", "tie_line_dots.png", "tie_line_left_dots.png",
                                  "tie_line_right_dots.png"};

// True for the kinds dashed on one part only; a line dashed throughout (1 or 3) has no point where
// the style changes.
bool IsPartlyDashed(unsigned char nLineKind)
{
    return nLineKind == 5 || nLineKind == 6;
}

} // namespace

void Ui_CProperty_TieSlurView::setupUi(QFrame* pPage)
{
    if (pPage->objectName().isEmpty())
        pPage->setObjectName(QStringLiteral("CProperty_TieSlurView"));
    pPage->resize(260, 91);
    const QFont font(QStringLiteral("Segoe UI"), 9);
    pPage->setFont(font);
    gridLayout = new QGridLayout(pPage);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    auto makeLabel = [&](const char* name) {
        auto* pLabel = new QLabel(pPage);
        pLabel->setObjectName(QLatin1String(name));
        pLabel->setFont(font);
        return pLabel;
    };
    auto makeCombo = [&](const char* name) {
        auto* pCombo = new QComboBox(pPage);
        pCombo->setObjectName(QLatin1String(name));
        pCombo->setFont(font);
        pCombo->setMinimumHeight(20);
        return pCombo;
    };
    label = makeLabel("label");
    label->setScaledContents(true);
    label->setWordWrap(true);
    gridLayout->addWidget(label, 0, 0, 1, 2);
    label_2 = makeLabel("label_2");
    gridLayout->addWidget(label_2, 1, 0);
    comboBox_TisSlurAttr_Thick = makeCombo("comboBox_TisSlurAttr_Thick");
    comboBox_TisSlurAttr_Thick->setMinimumSize(115, 20);
    comboBox_TisSlurAttr_Thick->setMaxVisibleItems(10);
    // Adds empty items as places for the texts: retranslateUi sets them by index, and setItemText
    // on a missing index would do nothing.
    for (int i = 0; i < kThickItemCount; ++i)
        comboBox_TisSlurAttr_Thick->addItem(QString());
    gridLayout->addWidget(comboBox_TisSlurAttr_Thick, 1, 1);
    label_3 = makeLabel("label_3");
    gridLayout->addWidget(label_3, 2, 0);
    comboBox_TisSlurAttr_Kind = makeCombo("comboBox_TisSlurAttr_Kind");
    comboBox_TisSlurAttr_Kind->setIconSize(QSize(40, 17));
    gridLayout->addWidget(comboBox_TisSlurAttr_Kind, 2, 1);
    label_4 = makeLabel("label_4");
    gridLayout->addWidget(label_4, 3, 0);
    comboBox_TisSlurAttr_CtlCount = makeCombo("comboBox_TisSlurAttr_CtlCount");
    for (int i = 0; i < kCtlCountItems; ++i)
        comboBox_TisSlurAttr_CtlCount->addItem(QString::number(i));
    // Has to agree with the initial m_nCtlCountItem of 1. ShowItem leaves the box alone when the
    // member already equals the wanted item, so a different start would stay visible for a curve
    // with one point.
    comboBox_TisSlurAttr_CtlCount->setCurrentIndex(1);
    gridLayout->addWidget(comboBox_TisSlurAttr_CtlCount, 3, 1);

    retranslateUi(pPage);
}

void Ui_CProperty_TieSlurView::retranslateUi(QFrame* pPage)
{
    pPage->setWindowTitle(QStringLiteral("CProperty_TieSlurView"));
    label->setText(CProperty_TieSlurView::tr("Tie, Slur"));
    label_2->setText(CProperty_TieSlurView::tr("Line Width:"));
    label_3->setText(CProperty_TieSlurView::tr("Line Shape:"));
    label_4->setText(CProperty_TieSlurView::tr("DividingPoint:"));
    for (int i = 0; i < kDefaultThickItem; ++i)
        comboBox_TisSlurAttr_Thick->setItemText(i, QString::number(i + 1));
    comboBox_TisSlurAttr_Thick->setItemText(kDefaultThickItem, CProperty_TieSlurView::tr("Default"));
}

CProperty_TieSlurView::CProperty_TieSlurView(QWidget* pParent) : QFrame(pParent)
{
    ui.setupUi(this);
    // "activated" reports only the user's choices (the current item too), so a refill never applies.
    connect(ui.comboBox_TisSlurAttr_Thick, QOverload<int>::of(&QComboBox::activated), this,
            &CProperty_TieSlurView::OnCmd_LineThick);
    connect(ui.comboBox_TisSlurAttr_Kind, QOverload<int>::of(&QComboBox::activated), this,
            &CProperty_TieSlurView::OnCmd_LineKind);
    connect(ui.comboBox_TisSlurAttr_CtlCount, QOverload<int>::of(&QComboBox::activated), this,
            &CProperty_TieSlurView::OnCmd_CtlCount);

    SetOwner(this);
    installEventFilter(this);
    // Pictures where the resources have them, else names, so that the items can be told apart.
    const QString kindNames[] = {tr("Solid"), tr("Dashed"), tr("Dashed left"), tr("Dashed right")};
    for (int i = 0; i < 4; ++i)
        PropertyPage::InsertPictureItem(ui.comboBox_TisSlurAttr_Kind, i, kKindIcons[i], kindNames[i]);
    m_pLink = new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
}

CProperty_TieSlurView::~CProperty_TieSlurView() = default;

QSize CProperty_TieSlurView::sizeHint() const
{
    return geometry().size();
}

bool CProperty_TieSlurView::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    return QFrame::eventFilter(pWatched, pEvent);
}

void CProperty_TieSlurView::Retranslate()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    ui.retranslateUi(this);
}

// Works on the member, not on the box, so the member must be brought up to date first. Item 0
// gives 1, item 8 gives 9 and item 9 gives 0; with no item selected, -1 + 1 gives 0 as well.
unsigned char CProperty_TieSlurView::GetTieSlurThick() const
{
    return m_nThickItem == kDefaultThickItem ? 0 : static_cast<unsigned char>(m_nThickItem + 1);
}

int CProperty_TieSlurView::KindItemOf(unsigned char nLineKind)
{
    switch (nLineKind) {
    case 1:
    // Kind 3 shares the "Dashed" item but is not written back as such: choosing that item stores
    // 1.
    case 3:
        return 1;
    case 5:
        return 2;
    case 6:
        return 3;
    default:
        return 0;
    }
}

unsigned char CProperty_TieSlurView::LineKindOfItem(int nItem)
{
    static const unsigned char kKinds[] = {0, 1, 5, 6};
    // The inverse of KindItemOf for the four kinds listed: item 2 writes 5, which shows as item 2
    // again. An index outside the items, such as -1 for no selection, writes 0.
    return nItem >= 0 && nItem < 4 ? kKinds[nItem] : 0;
}

CScBaseTieSlur* CProperty_TieSlurView::CurveOfPage() const
{
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    if (!pSelect)
        return nullptr;
    const unsigned char nVoice = PropertyPage::CurrentVoice(pScore);
    CScObject* pCurve = pSelect->GetFirstSelectedObject(ScKind::kSlur, nVoice);
    // A tie is looked for only when the voice has no selected slur, so with both selected the page
    // shows the slur.
    if (!pCurve)
        pCurve = pSelect->GetFirstSelectedObject(ScKind::kTie, nVoice);
    return qobject_cast<CScBaseTieSlur*>(pCurve);
}

// Compares with the last refill first: if the curve's item has not changed since, the box is left
// as it is. Suppose the last refill found 0 and the user then chose 1: the slot has set nMember to
// 1, the next refill finds 1, skips setCurrentIndex because the box already shows it, and only
// records 1 in nLastRefill.
void CProperty_TieSlurView::ShowItem(QComboBox* pCombo, int nItem, int& nMember, int& nLastRefill)
{
    if (nItem == nLastRefill)
        return;
    if (nItem != nMember) {
        nMember = nItem;
        pCombo->setCurrentIndex(nItem);
    }
    nLastRefill = nMember;
}

void CProperty_TieSlurView::OnCmd_Update()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    CScBaseTieSlur* pCurve = CurveOfPage();
    // Only greys the boxes. Items and last-refill values stay, so the next curve is compared with
    // the one shown before and must have its boxes enabled again below.
    if (!pCurve) {
        for (QComboBox* pCombo :
             {ui.comboBox_TisSlurAttr_CtlCount, ui.comboBox_TisSlurAttr_Kind, ui.comboBox_TisSlurAttr_Thick})
            pCombo->setEnabled(false);
        return;
    }
    const bool bPartlyDashed = IsPartlyDashed(pCurve->GetLineKind());

    // A count above the items selects none (-1), as a thickness above 9 does.
    const int nCount = pCurve->GetCenterCtrlCount();
    ShowItem(ui.comboBox_TisSlurAttr_CtlCount, nCount >= 0 && nCount < kCtlCountItems ? nCount : -1,
             m_nCtlCountItem, m_nLastCtlCount);
    // Dividing points only matter where one part of the line is dashed.
    ui.comboBox_TisSlurAttr_CtlCount->setEnabled(bPartlyDashed);

    ui.comboBox_TisSlurAttr_Kind->setEnabled(true);
    ShowItem(ui.comboBox_TisSlurAttr_Kind, KindItemOf(pCurve->GetLineKind()), m_nKindItem, m_nLastKindItem);

    ui.comboBox_TisSlurAttr_Thick->setEnabled(true);
    const int nThick = pCurve->GetTieSlurThick();
    // Undoes GetTieSlurThick: 0 gives item 9, 4 gives item 3, and 12 gives -1, which clears the
    // box.
    const int nThickItem = nThick == 0 ? kDefaultThickItem : nThick <= 9 ? nThick - 1 : -1;
    ShowItem(ui.comboBox_TisSlurAttr_Thick, nThickItem, m_nThickItem, m_nLastThickItem);
}

// pValue points to a local qint32 of the calling slot, so it is valid only until this call
// returns. The views are refreshed after the change has been applied.
void CProperty_TieSlurView::Apply(int nCode, int nNameId, void* pValue)
{
    if (m_bUpdating)
        return;
    // Voice 0 reaches the selected curves of every voice; the part scores repeat the change from the value.
    PropertyPage::ApplyWithScore(nCode, nNameId, pValue, [&](CScScore* pScore) {
        CScSelect* pSelect = pScore->GetSelect();
        pSelect->SetAttribute(nCode, 0, pValue);
        pSelect->InvalidateItems();
    });
    PropertyPage::RefreshWorkingViews();
}

void CProperty_TieSlurView::OnCmd_LineThick()
{
    // Must come before GetTieSlurThick, which computes from m_nThickItem.
    DDX_CurSel(true, ui.comboBox_TisSlurAttr_Thick, m_nThickItem);
    qint32 nThick = GetTieSlurThick();
    Apply(MakeActionCode("CTST"), 265, &nThick);
}

void CProperty_TieSlurView::OnCmd_LineKind()
{
    DDX_CurSel(true, ui.comboBox_TisSlurAttr_Kind, m_nKindItem);
    // The item index is not the stored value: item 3, dashed right, is sent as kind 6.
    qint32 nKind = LineKindOfItem(m_nKindItem);
    Apply(MakeActionCode("CTSK"), 266, &nKind);
}

void CProperty_TieSlurView::OnCmd_CtlCount()
{
    DDX_CurSel(true, ui.comboBox_TisSlurAttr_CtlCount, m_nCtlCountItem);
    // No conversion is needed, as items 0 to 7 are the counts themselves.
    qint32 nCount = m_nCtlCountItem;
    Apply(MakeActionCode("CTSC"), 266, &nCount);
}
