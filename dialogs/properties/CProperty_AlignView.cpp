/*
 * Builds the Align page by hand and turns its box and three buttons into changes on the selected
 * texts. Data runs two ways: OnCmd_Update reads the working score's selection into the controls,
 * and the OnCmd slots write a choice back through PropertyPage::ApplyWithScore, then redraw the
 * working views. m_bUpdating parts the two directions: while it is set, the writing slots return
 * at once, so a refill never turns into an edit. The part scores get each change as well, by a
 * function that is handed the score it has to work on.
 */
#include "dialogs/properties/CProperty_AlignView.h"

#include "dialogs/properties/PropertyPageProtocol.h"
#include "editor/CScoreView.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>

namespace {

// Used for the button and for its icon size, so a picture may fill the whole button.
constexpr int kButtonSide = 26;

} // namespace

// Called once from the constructor, before any signal is connected, so what the controls emit
// while they are built reaches no slot. retranslateUi comes last because it sets texts on items
// that must exist by then.
void Ui_CProperty_AlignView::setupUi(QFrame* pPage)
{
    if (pPage->objectName().isEmpty())
        pPage->setObjectName(QStringLiteral("CProperty_AlignView"));
    pPage->resize(260, 73);
    const QFont font(QStringLiteral("Segoe UI"), 9);
    pPage->setFont(font);
    gridLayout = new QGridLayout(pPage);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    label_Alignment = new QLabel(pPage);
    label_Alignment->setObjectName(QStringLiteral("label_Alignment"));
    label_Alignment->setWordWrap(true);
    label_Alignment->setFont(font);
    gridLayout->addWidget(label_Alignment, 0, 0, 1, 2);
    label_SubKind = new QLabel(pPage);
    label_SubKind->setObjectName(QStringLiteral("label_SubKind"));
    label_SubKind->setFont(font);
    gridLayout->addWidget(label_SubKind, 2, 0);
    comboBox_SubKind = new QComboBox(pPage);
    comboBox_SubKind->setObjectName(QStringLiteral("comboBox_SubKind"));
    comboBox_SubKind->setMinimumSize(115, 20);
    comboBox_SubKind->setFont(font);
    // Two blank items hold the places that retranslateUi names. Their order carries meaning: index
    // 0 is the bar and 1 the page, as in m_nSubKind and the value OnCmd_SubKind writes.
    comboBox_SubKind->addItem(QString());
    comboBox_SubKind->addItem(QString());
    gridLayout->addWidget(comboBox_SubKind, 2, 1);

    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    auto makeButton = [&](const char* name) {
        auto* pButton = new QToolButton(pPage);
        pButton->setObjectName(QLatin1String(name));
        pButton->setFixedSize(kButtonSide, kButtonSide);
        pButton->setFont(font);
        return pButton;
    };
    pushButton_LeftAlign = makeButton("pushButton_LeftAlign");
    pushButton_CenterAlign = makeButton("pushButton_CenterAlign");
    pushButton_RightAlign = makeButton("pushButton_RightAlign");
    // The expanding spacers at both ends share the spare width and keep the three buttons centred;
    // the fixed ones between them hold the gaps.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout->addWidget(pushButton_LeftAlign);
    horizontalLayout->addItem(new QSpacerItem(8, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout->addWidget(pushButton_CenterAlign);
    horizontalLayout->addItem(new QSpacerItem(8, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout->addWidget(pushButton_RightAlign);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addLayout(horizontalLayout, 3, 0, 1, 2);

    retranslateUi(pPage);
}

// Renames the items in place instead of filling the box anew, so the current index survives a
// change of language.
void Ui_CProperty_AlignView::retranslateUi(QFrame* pPage)
{
    pPage->setWindowTitle(QStringLiteral("CProperty_AlignView"));
    label_Alignment->setText(CProperty_AlignView::tr("Alignment Setting"));
    label_SubKind->setText(CProperty_AlignView::tr("Belong to:"));
    comboBox_SubKind->setItemText(0, CProperty_AlignView::tr("Bar"));
    comboBox_SubKind->setItemText(1, CProperty_AlignView::tr("Page"));
}

CProperty_AlignView::CProperty_AlignView(QWidget* pParent) : QFrame(pParent)
{
    ui.setupUi(this);
    connect(ui.comboBox_SubKind, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CProperty_AlignView::OnCmd_SubKind);
    // The edit starts as the button goes down.
    connect(ui.pushButton_LeftAlign, &QToolButton::pressed, this, &CProperty_AlignView::OnCmd_LeftAlign);
    connect(ui.pushButton_CenterAlign, &QToolButton::pressed, this, &CProperty_AlignView::OnCmd_CenterAlign);
    connect(ui.pushButton_RightAlign, &QToolButton::pressed, this, &CProperty_AlignView::OnCmd_RightAlign);
    // The link calls OnCmd_Update whenever the page has to show the selection again.
    m_pLink = new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });

    const QSize iconSize(kButtonSide, kButtonSide);
    ui.pushButton_LeftAlign->setIcon(QIcon(QStringLiteral(":/Image/Resources/images/align_left.png")));
    ui.pushButton_CenterAlign->setIcon(QIcon(QStringLiteral(":/Image/Resources/images/align_center.png")));
    ui.pushButton_RightAlign->setIcon(QIcon(QStringLiteral(":/Image/Resources/images/align_right.png")));
    for (QToolButton* pButton :
         {ui.pushButton_LeftAlign, ui.pushButton_CenterAlign, ui.pushButton_RightAlign})
        pButton->setIconSize(iconSize);
    SetOwner(this);
    // Held to the end of the constructor, so that setting the box to its starting index does not
    // pass for the user's choice.
    PropertyPage::UpdatingScope updating(m_bUpdating);
    ui.comboBox_SubKind->setCurrentIndex(m_nSubKind);
}

CProperty_AlignView::~CProperty_AlignView() = default;

// Reports the size the page has now, which starts as the 260 by 73 set in setupUi, and not one
// worked out from the layout.
QSize CProperty_AlignView::sizeHint() const
{
    return geometry().size();
}

void CProperty_AlignView::Retranslate()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    ui.retranslateUi(this);
}

// Shows the state of the first selected subject but enables the controls by the whole selection.
// With no score or nothing selected it returns early and leaves the controls as they were.
void CProperty_AlignView::OnCmd_Update()
{
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    CScObject* pSubject = pSelect && pSelect->IsAnySelected() ? pSelect->GetFirstSelectedSubject() : nullptr;
    if (!pSubject)
        return;
    const bool bOnlyTexts = pSelect->IsOnlyKindSelected(ScKind::kText);
    const std::initializer_list<QWidget*> controls = {ui.comboBox_SubKind, ui.pushButton_LeftAlign,
                                                      ui.pushButton_CenterAlign, ui.pushButton_RightAlign};
    // One object of another kind in the selection is enough to grey the whole page; the box keeps
    // its last index.
    if (!bOnlyTexts) {
        for (QWidget* pControl : controls)
            pControl->setEnabled(false);
        return;
    }

    PropertyPage::UpdatingScope updating(m_bUpdating);
    const bool bEditorOpen = PropertyPage::IsInPlaceEditorOpen(pScore);
    if (bEditorOpen) {
        // While a text is being edited in place neither the anchor nor the alignment can be
        // changed. In edit status without that editor, the box is left as it stands.
        ui.comboBox_SubKind->setEnabled(false);
    } else if (!pScore->IsEditStatus()) {
        ui.comboBox_SubKind->setEnabled(true);
        // The anchor is read only from a subject that lies within a page; for another one the box
        // keeps what it shows.
        if (pSubject->GetSuperObjectOfKind(ScKind::kPage)) {
            const int nIndex = pSubject->IsPageAnchored() ? 1 : 0;
            if (ui.comboBox_SubKind->currentIndex() != nIndex) {
                // The member is set before the box, so both agree by the time the box reports its
                // new index.
                m_nSubKind = nIndex;
                ui.comboBox_SubKind->setCurrentIndex(nIndex);
            }
        }
    }
    const bool bAny = !bEditorOpen && pSelect->IsAnySelected();
    for (QToolButton* pButton :
         {ui.pushButton_LeftAlign, ui.pushButton_CenterAlign, ui.pushButton_RightAlign})
        pButton->setEnabled(bAny);
}

// The common path of the three buttons: nCode is the action the selection carries out, nNameId the
// name of the undo step. The action takes no value, hence the null pointers.
void CProperty_AlignView::Align(int nCode, int nNameId)
{
    if (m_bUpdating)
        return;
    CScScore* pScore = PropertyPage::WorkingScore();
    if (!pScore || !pScore->GetSelect() || !pScore->GetSelect()->IsAnySelected())
        return;
    // Completed in the part scores too (the code needs no record there): each aligns its own copy of the
    // text within its own bar or page, which are laid out apart from the main score's.
    PropertyPage::ApplyWithScore(nCode, nNameId, nullptr, [nCode](CScScore* pTarget) {
        // The selection comes from pTarget, not from pScore, because the function also runs for
        // the part scores. It is invalidated on both sides of the change, so that the place a text
        // leaves is redrawn as well as the one it takes.
        CScSelect* pSelect = pTarget->GetSelect();
        pSelect->InvalidateItems();
        pSelect->SetAttribute(nCode, 0, nullptr);
        pSelect->InvalidateItems();
    });
    PropertyPage::RefreshWorkingViews();
}

void CProperty_AlignView::OnCmd_LeftAlign()
{
    Align(MakeActionCode("FixL"), 248);
}

void CProperty_AlignView::OnCmd_CenterAlign()
{
    Align(MakeActionCode("FixC"), 249);
}

void CProperty_AlignView::OnCmd_RightAlign()
{
    Align(MakeActionCode("FixR"), 250);
}

// Index -1, a box without a choice, is ignored. Any other index is remembered even if the checks
// below stop the write.
void CProperty_AlignView::OnCmd_SubKind(int nIndex)
{
    if (m_bUpdating || nIndex < 0)
        return;
    m_nSubKind = nIndex;
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    if (!CScoreView::GetWorkingScoreView() || !pSelect || pScore->IsEditStatus() ||
        !pSelect->IsObjectSelectMode())
        return;
    // The view's own command closes without completion, which leaves the part scores' copies where they were;
    // here the part scores re-anchor their copies in the same step.
    qint32 nToPage = nIndex != 0 ? 1 : 0;
    const int nCode = MakeActionCode("CgSu");
    // The value goes in by address and the function captures by reference, so both depend on
    // locals that end with this call.
    PropertyPage::ApplyWithScore(nCode, 268, &nToPage, [&](CScScore* pTarget) {
        CScSelect* pTargetSelect = pTarget->GetSelect();
        pTargetSelect->InvalidateItems();
        pTargetSelect->SetAttribute(nCode, 0, &nToPage);
        pTargetSelect->InvalidateItems();
    });
    PropertyPage::RefreshWorkingViews();
}
