/*
 * Shows the jump mark selected in the working score and writes each change of its function, label,
 * glyph and jump rule back to the selection. OnCmd_Update fills the controls and the members that
 * mirror them; the other OnCmd slots read a control, store the member and send the value through
 * Apply. A change of function or jump rule then passes through FollowWithLabel, which rebuilds the
 * label from the controls and writes it as a further step. While m_bUpdating is set the slots
 * write nothing; the constructor sets it and the first refill clears it.
 */
#include "dialogs/properties/CProperty_CodaView.h"

#include "ui_CProperty_CodaView.h"

#include "dialogs/properties/PropertyPageItems.h"
#include "dialogs/properties/PropertyPageProtocol.h"
#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"

#include <QIntValidator>
#include <QSignalBlocker>

namespace {

// Undo step name of every control (string table 4).
constexpr int kNameCoda = 176;
// The words the jump label puts in (string table 7).
constexpr int kJumpWordsTable = 7;
constexpr int kWordBarRange = 203;
constexpr int kWordBar = 204;
constexpr int kWordFine = 205;

// The label each function writes (the free jump's is built from its rule) and the glyph it takes: 1 the coda
// sign, 3 the segno.
struct FunctionEntry
{
    const char* pszLabel;
    int nSymbol;
};
// The position is the function's number, shared by the function box and GetCodaKind, so entries
// can't be reordered freely. Picking index 8, for example, writes the label "To Coda" and glyph 1.
constexpr FunctionEntry kFunctions[] = {
    {"D.C. al Coda", 0}, {"D.S. al Coda", 0}, {"D.C. al Fine", 0}, {"D.S. al Fine", 0},
    {"Fine", 0},         {"D.C.", 0},         {"D.S.", 0},         {"Coda", 1},
    {"To Coda", 1},      {"", 3},             {"", 0},
};
constexpr int kFunctionCount = sizeof(kFunctions) / sizeof(kFunctions[0]);

// Gives 0 for an empty box or one that holds no number. The validators don't prevent this, since a
// box may be empty while the user is typing.
int ReadNumber(const QLineEdit* pEdit)
{
    bool bOk = false;
    const int nValue = pEdit->text().toInt(&bOk);
    return bOk ? nValue : 0;
}

} // namespace

// Signals are connected before the lists are filled, which is harmless only because m_bUpdating is
// set first.
CProperty_CodaView::CProperty_CodaView(QWidget* pParent) : QFrame(pParent), ui(new Ui::CProperty_CodaView)
{
    ui->setupUi(this);
    m_nFunction = 0;
    m_label = BuildLabelText();
    // BuildLabelText has just loaded the members from the controls, so these starting values must
    // come after it or they would be overwritten.
    m_nSymbol = 0;
    m_nSymbolPosition = 1;
    m_nJumpType = 0;
    m_nCount = 1;
    m_nTargetBar = 1;
    m_bRelative = true;
    m_bUpdating = true;

    // textEdited and clicked come only from the user, so setText and setChecked in a refill run no
    // slot. The combo boxes report programmatic changes too and rely on m_bUpdating or a signal
    // blocker.
    connect(ui->lineEdit_Text, &QLineEdit::textEdited, this, &CProperty_CodaView::OnCmd_Text);
    connect(ui->lineEdit_Count, &QLineEdit::textEdited, this, &CProperty_CodaView::OnCmd_Count);
    connect(ui->lineEdit_TargetBar, &QLineEdit::textEdited, this, &CProperty_CodaView::OnCmd_TargetBar);
    connect(ui->radioButton_BeforeText, &QRadioButton::clicked, this, &CProperty_CodaView::OnCmd_TextBefore);
    connect(ui->radioButton_AfterText, &QRadioButton::clicked, this, &CProperty_CodaView::OnCmd_TextAfter);
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(ui->comboBox_Symbol, indexChanged, this, &CProperty_CodaView::OnCmd_Symbol);
    connect(ui->comboBox_PlayMode, indexChanged, this, &CProperty_CodaView::OnCmd_PlayMode);
    connect(ui->comboBox_JumpType, indexChanged, this, &CProperty_CodaView::OnCmd_JumpType);
    connect(ui->checkBox_Relative, &QCheckBox::clicked, this, &CProperty_CodaView::OnCmd_Relative);
    new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });

    FillJumpTypes();
    ui->lineEdit_Count->setValidator(new QIntValidator(1, 99, ui->lineEdit_Count));
    ui->lineEdit_TargetBar->setValidator(new QIntValidator(1, 9999, ui->lineEdit_TargetBar));
    // The item index is the glyph kind that is written to the score, with 0 for no glyph, so the
    // pictures must stand at 1 to 3.
    PropertyPage::InsertPictureItem(ui->comboBox_Symbol, 1, "Coda1.PNG", tr("Coda"));
    PropertyPage::InsertPictureItem(ui->comboBox_Symbol, 2, "Coda2.PNG", tr("Plain coda"));
    PropertyPage::InsertPictureItem(ui->comboBox_Symbol, 3, "Coda3.PNG", tr("Segno"));
    // A null icon means the picture was not found and the item shows its name, which Retranslate
    // then has to renew.
    m_bSymbolNames = ui->comboBox_Symbol->itemIcon(1).isNull();
    SetOwner(this);
    PropertyPage::FinishPageSetUp(this);
}

CProperty_CodaView::~CProperty_CodaView() = default;

// Renames the items that exist and adds those that don't. It can therefore run again for a new
// language without clearing the box, which would lose the current jump type.
void CProperty_CodaView::FillJumpTypes()
{
    const QString texts[] = {tr("Go at specified number of times"), tr("Stop at specified number of times"),
                             tr("Go to next bar")};
    QComboBox* pBox = ui->comboBox_JumpType;
    for (int i = 0; i < 3; ++i) {
        if (i < pBox->count())
            pBox->setItemText(i, texts[i]);
        else
            pBox->addItem(texts[i]);
    }
}

// Changes the page's own wording only. A jump label already in the score keeps the words it was
// built with until the jump rule is next changed.
void CProperty_CodaView::Retranslate()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    FillJumpTypes();
    // Glyph items that stand as names for want of their pictures.
    if (m_bSymbolNames) {
        ui->comboBox_Symbol->setItemText(1, tr("Coda"));
        ui->comboBox_Symbol->setItemText(2, tr("Plain coda"));
        ui->comboBox_Symbol->setItemText(3, tr("Segno"));
    }
    ui->retranslateUi(this);
}

CScCodaMsg* CProperty_CodaView::GetSelectedCoda()
{
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    auto* pAlias = pSelect ? qobject_cast<CScGuideMsgAlias*>(pSelect->GetFirstSelectedSubject()) : nullptr;
    return pAlias ? qobject_cast<CScCodaMsg*>(pAlias->GetOriginalMsg()) : nullptr;
}

// Besides returning the label it copies the function, jump type, count, target bar and relative
// flag from the controls into the members. The controls must therefore hold the wanted values
// before the call.
CMString CProperty_CodaView::BuildLabelText()
{
    m_nFunction = ui->comboBox_PlayMode->currentIndex();
    m_nJumpType = ui->comboBox_JumpType->currentIndex();
    m_nCount = ReadNumber(ui->lineEdit_Count);
    m_nTargetBar = ReadNumber(ui->lineEdit_TargetBar);
    m_bRelative = ui->checkBox_Relative->isChecked();
    // Functions below kJumpTo have fixed labels. Any other index except kJumpTo itself, -1
    // included, gives an empty label.
    if (m_nFunction >= 0 && m_nFunction < kJumpTo)
        return CMString(QString::fromLatin1(kFunctions[m_nFunction].pszLabel));
    if (m_nFunction != kJumpTo)
        return CMString();
    const QString type = m_nJumpType >= 0 ? ui->comboBox_JumpType->itemText(m_nJumpType) : QString();
    switch (m_nJumpType) {
    case 0: {
        const QString words = LoadTableString(kJumpWordsTable, kWordBarRange);
        // With count 2 and target 5 the label ends in "(2, +5)" when relative and "(2, 5)" when
        // not. A target of 0 takes no plus sign.
        const bool bPlus = m_bRelative && m_nTargetBar != 0;
        return CMString(type + QStringLiteral("%1(%2, %3%4)")
                                   .arg(words)
                                   .arg(m_nCount)
                                   .arg(bPlus ? QStringLiteral("+") : QString())
                                   .arg(m_nTargetBar));
    }
    case 1:
        return CMString(type +
                        QStringLiteral("%1(%2)").arg(QString(LoadTableString(kJumpWordsTable, kWordBar))).arg(m_nCount));
    case 2:
        return CMString(type + LoadTableString(kJumpWordsTable, kWordFine));
    default:
        return CMString(QStringLiteral("Jump To"));
    }
}

// Most controls are compared with their member and touched only on a difference. A slot stores its
// member before it writes, so a refill that finds the same value in the score leaves the box and
// its cursor alone.
void CProperty_CodaView::OnCmd_Update()
{
    CScCodaMsg* pCoda = GetSelectedCoda();
    // The first refill ends the time the page ignores its controls, whatever it finds.
    m_bUpdating = true;
    struct ClearAtEnd
    {
        bool& bFlag;
        ~ClearAtEnd() { bFlag = false; }
    } clear{m_bUpdating};

    // Without a mark both numbers are -1, which matches no function and no jump type, so
    // everything below is greyed and nothing is refilled.
    const int nFunction = pCoda ? pCoda->GetCodaKind() : -1;
    const bool bJumpTo = nFunction == kJumpTo;
    const int nJumpType = pCoda ? pCoda->GetJumpType() : -1;

    EnableControl(ui->comboBox_PlayMode, pCoda != nullptr);
    if (pCoda && nFunction != m_nFunction) {
        // A function beyond the table leaves the box without a choice, and m_nFunction keeps its
        // old value.
        ui->comboBox_PlayMode->setCurrentIndex(nFunction < kFunctionCount ? (m_nFunction = nFunction) : -1);
        RepaintControl(ui->comboBox_PlayMode);
    }
    EnableControl(ui->lineEdit_Text, pCoda != nullptr);
    // Compared with the text on show rather than with m_label, so a box that already reads the
    // same is not set again.
    if (pCoda && pCoda->GetLabelStr() != ui->lineEdit_Text->text()) {
        m_label = pCoda->GetLabelStr();
        ui->lineEdit_Text->setText(m_label);
    }
    EnableControl(ui->comboBox_Symbol, pCoda && !bJumpTo);
    if (pCoda && !bJumpTo && pCoda->GetSymbolKind() != m_nSymbol)
        ui->comboBox_Symbol->setCurrentIndex(m_nSymbol = pCoda->GetSymbolKind());
    // The side of the glyph matters only when there is one, so glyph kind 0 greys both buttons, as
    // the free jump does.
    const bool bPosition = pCoda && !bJumpTo && pCoda->GetSymbolKind() != 0;
    EnableControl(ui->radioButton_BeforeText, bPosition);
    EnableControl(ui->radioButton_AfterText, bPosition);
    if (bPosition) {
        const bool bBefore = pCoda->IsSymbolBased();
        ui->radioButton_BeforeText->setChecked(bBefore);
        ui->radioButton_AfterText->setChecked(!bBefore);
        m_nSymbolPosition = bBefore ? 0 : 1;
    }
    EnableControl(ui->groupBox_2, pCoda && bJumpTo);
    EnableControl(ui->comboBox_JumpType, pCoda && bJumpTo);
    if (pCoda && bJumpTo && nJumpType != m_nJumpType) {
        ui->comboBox_JumpType->setCurrentIndex(m_nJumpType = nJumpType);
        RepaintControl(ui->comboBox_JumpType);
    }
    // Type 0 uses the count and the target bar, type 1 the count alone, and type 2 neither, so the
    // boxes are enabled to match.
    const bool bCount = pCoda && bJumpTo && nJumpType != 2;
    EnableControl(ui->lineEdit_Count, bCount);
    if (bCount && pCoda->GetCount() != m_nCount)
        ui->lineEdit_Count->setText(QString::number(m_nCount = pCoda->GetCount()));
    const bool bTarget = pCoda && bJumpTo && nJumpType == 0;
    EnableControl(ui->lineEdit_TargetBar, bTarget);
    EnableControl(ui->checkBox_Relative, bTarget);
    if (bTarget && pCoda->GetTargetMeas() != m_nTargetBar)
        ui->lineEdit_TargetBar->setText(QString::number(m_nTargetBar = pCoda->GetTargetMeas()));
    if (bTarget && pCoda->IsRelatived() != m_bRelative)
        ui->checkBox_Relative->setChecked(m_bRelative = pCoda->IsRelatived());
}

// The array type admits only a literal of four characters and its closing zero, so a code of the
// wrong length does not compile. pValue must point to the type the code expects: a qint32, a bool
// or a CMString in the slots below.
bool CProperty_CodaView::Apply(const char (&code)[5], void* pValue)
{
    return PropertyPage::ApplyToSelection(MakeActionCode(code), kNameCoda, pValue);
}

// Replaces whatever label stood there, including one typed by hand.
void CProperty_CodaView::FollowWithLabel()
{
    m_label = BuildLabelText();
    // A programmatic text emits no textEdited; the label is written by the text's own apply.
    ui->lineEdit_Text->setText(m_label);
    OnCmd_Text();
}

void CProperty_CodaView::OnCmd_PlayMode()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nFunction = ui->comboBox_PlayMode->currentIndex();
    if (m_nFunction < 0 || m_nFunction >= kFunctionCount)
        return;
    // The function is written first, as its own step, and the views are refreshed by the glyph and
    // label writes that follow.
    qint32 nFunction = m_nFunction;
    Apply("CoPM", &nFunction);
    // The new function's glyph, then its label, each its own step.
    m_nSymbol = kFunctions[m_nFunction].nSymbol;
    {
        // Without the blocker a changed index would run OnCmd_Symbol by signal and the call below
        // would write the glyph twice. The direct call is needed because an unchanged index emits
        // nothing.
        const QSignalBlocker blocker(ui->comboBox_Symbol);
        ui->comboBox_Symbol->setCurrentIndex(m_nSymbol);
    }
    OnCmd_Symbol();
    FollowWithLabel();
}

void CProperty_CodaView::OnCmd_Symbol()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nSymbol = ui->comboBox_Symbol->currentIndex();
    qint32 nSymbol = m_nSymbol;
    if (Apply("CoSy", &nSymbol))
        PropertyPage::RefreshWorkingViews();
}

// Runs for every edit in the box and also from FollowWithLabel, so typing a word applies the label
// letter by letter.
void CProperty_CodaView::OnCmd_Text()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_label = CMString(ui->lineEdit_Text->text());
    CMString label = m_label;
    if (Apply("CoTE", &label))
        PropertyPage::RefreshWorkingViews();
}

void CProperty_CodaView::OnCmd_TextBefore()
{
    if (!m_bUpdating)
        OnCmd_PosToText(ui->radioButton_BeforeText);
}

void CProperty_CodaView::OnCmd_TextAfter()
{
    if (!m_bUpdating)
        OnCmd_PosToText(ui->radioButton_AfterText);
}

void CProperty_CodaView::OnCmd_PosToText(const QWidget*)
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    // Both buttons set one property: the glyph stands before the label unless "after" is the checked one.
    const bool bAfter = ui->radioButton_AfterText->isChecked();
    // Read from the button's state and not from the argument, so both slots can share this method.
    m_nSymbolPosition = bAfter ? 1 : 0;
    bool bBefore = !bAfter;
    if (Apply("CoSB", &bBefore))
        PropertyPage::RefreshWorkingViews();
}

void CProperty_CodaView::OnCmd_JumpType()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nJumpType = ui->comboBox_JumpType->currentIndex();
    qint32 nType = m_nJumpType;
    if (Apply("CoJT", &nType))
        PropertyPage::RefreshWorkingViews();
    // Called after the type is stored, since the new label begins with the name of the chosen
    // type.
    FollowWithLabel();
}

void CProperty_CodaView::OnCmd_Count()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    // Applied at each keystroke: typing 12 writes 1 and then 12, each followed by its label. An
    // emptied box writes 0.
    m_nCount = ReadNumber(ui->lineEdit_Count);
    qint32 nCount = m_nCount;
    if (Apply("CoCo", &nCount))
        PropertyPage::RefreshWorkingViews();
    FollowWithLabel();
}

void CProperty_CodaView::OnCmd_TargetBar()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nTargetBar = ReadNumber(ui->lineEdit_TargetBar);
    qint32 nBar = m_nTargetBar;
    if (Apply("CoTB", &nBar))
        PropertyPage::RefreshWorkingViews();
    FollowWithLabel();
}

void CProperty_CodaView::OnCmd_Relative()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_bRelative = ui->checkBox_Relative->isChecked();
    bool bRelative = m_bRelative;
    // The result is not needed here, because the label write that follows refreshes the views.
    // Clearing the box turns "+5" in the label into "5".
    Apply("CoRe", &bRelative);
    FollowWithLabel();
}
