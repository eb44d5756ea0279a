/*
 * Shows the first selected octave line in a combo box and three check boxes, and sends a user's
 * change to the selection as a four-letter action code with a pointer to the new value. The refill
 * link runs OnCmd_Update, which finds the line through the working score's selection and reads its
 * state. The slots for the controls go the other way: control to member, member to Apply.
 * m_bUpdating keeps the two directions apart, so that filling a control is not taken for an edit.
 */
#include "dialogs/properties/CProperty_OctaveView.h"

#include "dialogs/properties/PropertyPageProtocol.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/spanners/CSc8VABMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace {

// The line kind of each combo box entry: "8", "8va", "8vb", "15", "15ma", "15mb".
constexpr std::array<int, 6> kKindOfIndex = {2, 0, 1, 3, 4, 5};
constexpr int kActionNameId = 136;

// Looks at the first selected subject and no further: if that is another kind of object, the
// result is null even when an octave line follows it. A missing score or an empty selection gives
// null too, so callers need a single test.
CSc8VABMsg* FirstOctaveLine(CScScore* pScore)
{
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    if (!pSelect || !pSelect->IsAnySelected())
        return nullptr;
    return qobject_cast<CSc8VABMsg*>(pSelect->GetFirstSelectedSubject());
}

} // namespace

void Ui_CProperty_OctaveView::setupUi(QFrame* pPage)
{
    if (pPage->objectName().isEmpty())
        pPage->setObjectName(QStringLiteral("CProperty_OctaveView"));
    pPage->resize(260, 153);
    const QFont font(QStringLiteral("Segoe UI"), 9);
    pPage->setFont(font);
    gridLayout = new QGridLayout(pPage);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    label = new QLabel(pPage);
    label->setObjectName(QStringLiteral("label"));
    gridLayout->addWidget(label, 0, 0, 1, 2);
    label_2 = new QLabel(pPage);
    label_2->setObjectName(QStringLiteral("label_2"));
    gridLayout->addWidget(label_2, 1, 0);
    comboBox_Kind = new QComboBox(pPage);
    comboBox_Kind->setObjectName(QStringLiteral("comboBox_Kind"));
    comboBox_Kind->setMinimumSize(115, 20);
    // The entries go in without text, to give retranslateUi one slot for each kind in the table.
    // Adding the first one moves the current index from -1 to 0, which no slot hears yet.
    for (int i = 0; i < static_cast<int>(kKindOfIndex.size()); ++i)
        comboBox_Kind->addItem(QString());
    gridLayout->addWidget(comboBox_Kind, 1, 1);

    groupBox = new QGroupBox(pPage);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    verticalLayout = new QVBoxLayout(groupBox);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(8, 8, 8, 8);
    auto makeCheck = [&](const char* name, bool bChecked) {
        auto* pCheck = new QCheckBox(groupBox);
        pCheck->setObjectName(QLatin1String(name));
        pCheck->setMinimumHeight(26);
        pCheck->setChecked(bChecked);
        verticalLayout->addWidget(pCheck);
        return pCheck;
    };
    checkBox_SymbolVisible = makeCheck("checkBox_SymbolVisible", true);
    checkBox_AliasVisible = makeCheck("checkBox_AliasVisible", false);
    checkBox_BraceVisible = makeCheck("checkBox_BraceVisible", false);
    gridLayout->addWidget(groupBox, 2, 0, 1, 2);

    retranslateUi(pPage);
}

void Ui_CProperty_OctaveView::retranslateUi(QFrame* pPage)
{
    pPage->setWindowTitle(CProperty_OctaveView::tr("CProperty_OctaveView"));
    label->setText(CProperty_OctaveView::tr("Octave Symbol"));
    label_2->setText(CProperty_OctaveView::tr("Type:"));
    // The order must match kKindOfIndex, entry by entry: "8va" is at index 1, where the table
    // holds kind 0.
    const char* const kItems[] = {"8", "8va", "8vb", "15", "15ma", "15mb"};
    // Texts are replaced in place and the list is not rebuilt, so a change of language keeps the
    // current entry and applies nothing.
    for (int i = 0; i < 6; ++i)
        comboBox_Kind->setItemText(i, CProperty_OctaveView::tr(kItems[i]));
    groupBox->setTitle(QString());
    checkBox_SymbolVisible->setText(CProperty_OctaveView::tr("Show Symbol"));
    checkBox_AliasVisible->setText(CProperty_OctaveView::tr("Showfromnextsystem"));
    checkBox_BraceVisible->setText(CProperty_OctaveView::tr("Show Bracket"));
}

CProperty_OctaveView::CProperty_OctaveView(QWidget* pParent) : QFrame(pParent)
{
    ui.setupUi(this);
    // This signal also fires when code sets the index, so OnCmd_Kind depends on m_bUpdating during
    // a refill. The check boxes use clicked, which setChecked does not emit.
    connect(ui.comboBox_Kind, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CProperty_OctaveView::OnCmd_Kind);
    connect(ui.checkBox_SymbolVisible, &QCheckBox::clicked, this, &CProperty_OctaveView::OnCmd_SymbolVisible);
    connect(ui.checkBox_AliasVisible, &QCheckBox::clicked, this, &CProperty_OctaveView::OnCmd_AliasVisible);
    connect(ui.checkBox_BraceVisible, &QCheckBox::clicked, this, &CProperty_OctaveView::OnCmd_BraceVisible);
    m_pLink = new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
    // Called from the constructor, so this class's own InitPage runs, even where a derived class
    // overrides it.
    InitPage();
}

void CProperty_OctaveView::InitPage()
{
    SetOwner(this);
    PropertyPage::FinishPageSetUp(this);
    // The designed size is a minimum: where the fonts of this system need more room, the page grows, so
    // that no control is cut.
    resize(size().expandedTo(minimumSizeHint()));
}

QSize CProperty_OctaveView::sizeHint() const
{
    // The current size is the preferred one, so the size InitPage settles on is also what a
    // surrounding layout is told.
    return geometry().size();
}

// The search starts at 1 because index 0 is also the answer for anything not found: kind 0 gives
// index 1, while kind 2 and any unknown kind give 0.
int CProperty_OctaveView::IndexOfKind(int nKind)
{
    for (int i = 1; i < static_cast<int>(kKindOfIndex.size()); ++i) {
        if (kKindOfIndex[static_cast<size_t>(i)] == nKind)
            return i;
    }
    return 0;
}

int CProperty_OctaveView::KindOfIndex(int nIndex)
{
    // A combo box without a current entry reports -1; that gives kind 2, the same as index 0.
    if (nIndex < 0 || nIndex >= static_cast<int>(kKindOfIndex.size()))
        return 2;
    return kKindOfIndex[static_cast<size_t>(nIndex)];
}

void CProperty_OctaveView::OnCmd_Update()
{
    // Held for the whole refill, since setCurrentIndex below calls OnCmd_Kind at once, and that
    // would write the value just read back to the selection.
    PropertyPage::UpdatingScope updating(m_bUpdating);
    CSc8VABMsg* pLine = FirstOctaveLine(PropertyPage::WorkingScore());

    ui.comboBox_Kind->setEnabled(pLine != nullptr);
    if (pLine) {
        const int nIndex = IndexOfKind(pLine->GetKind());
        // The box is compared as well as the member, because the two can differ; when both already
        // agree, nothing is set and no signal goes out.
        if (nIndex != m_nKindIndex || ui.comboBox_Kind->currentIndex() != nIndex) {
            m_nKindIndex = nIndex;
            ui.comboBox_Kind->setCurrentIndex(nIndex);
        }
    }
    auto refillCheck = [&](QCheckBox* pCheck, bool bEnabled, bool bValue, bool* pMember) {
        pCheck->setEnabled(bEnabled);
        if (bEnabled && bValue != *pMember) {
            *pMember = bValue;
            pCheck->setChecked(bValue);
        }
    };
    // The arguments are evaluated before refillCheck looks at bEnabled, so the value needs its own
    // null test of pLine.
    refillCheck(ui.checkBox_SymbolVisible, pLine != nullptr, pLine && pLine->IsOwnerLabel(), &m_bSymbolVisible);
    m_bSymbolVisible = ui.checkBox_SymbolVisible->isChecked();
    // The boxes depend on each other in a chain: this one needs the symbol box ticked, and the
    // bracket box needs both. With the symbol ticked and this one not, the bracket box is
    // disabled.
    refillCheck(ui.checkBox_AliasVisible, pLine && m_bSymbolVisible, pLine && pLine->IsAliasLabel(),
                &m_bAliasVisible);
    m_bAliasVisible = ui.checkBox_AliasVisible->isChecked();
    refillCheck(ui.checkBox_BraceVisible, pLine && m_bSymbolVisible && m_bAliasVisible,
                pLine && pLine->IsBraceDraw(), &m_bBraceVisible);
}

// The code parameter takes exactly four letters and the closing zero, so a literal of another
// length does not compile. What pValue points to depends on the code: an int for "8VKn", a bool
// for the other three. The views are refreshed only when ApplyToSelection reports success.
void CProperty_OctaveView::Apply(const char (&code)[5], void* pValue)
{
    if (PropertyPage::ApplyToSelection(MakeActionCode(code), kActionNameId, pValue))
        PropertyPage::RefreshWorkingViews();
}

void CProperty_OctaveView::OnCmd_Kind()
{
    if (m_bUpdating)
        return;
    m_nKindIndex = ui.comboBox_Kind->currentIndex();
    // The list position is not the kind: choosing "8va", index 1, sends 0, and choosing "8", index
    // 0, sends 2.
    int nKind = KindOfIndex(m_nKindIndex);
    Apply("8VKn", &nKind);
}

void CProperty_OctaveView::OnCmd_SymbolVisible()
{
    if (m_bUpdating)
        return;
    // The member is set first because its address is what Apply passes on.
    m_bSymbolVisible = ui.checkBox_SymbolVisible->isChecked();
    Apply("8VSV", &m_bSymbolVisible);
}

void CProperty_OctaveView::OnCmd_AliasVisible()
{
    if (m_bUpdating)
        return;
    m_bAliasVisible = ui.checkBox_AliasVisible->isChecked();
    Apply("8VAV", &m_bAliasVisible);
}

void CProperty_OctaveView::OnCmd_BraceVisible()
{
    if (m_bUpdating)
        return;
    m_bBraceVisible = ui.checkBox_BraceVisible->isChecked();
    Apply("8VBV", &m_bBraceVisible);
}

void CProperty_OctaveView::Retranslate()
{
    ui.retranslateUi(this);
}
