/*
 * Edits the time signature and the metronome mark at the start of the preview score, with a
 * picture that follows each change. SetTimeSign binds the page: it copies the time signature,
 * remembers the score and fills the controls while m_bUpdating holds their slots back. From there
 * two separate paths lead to the score: the meter controls end in ApplyTimeSign, which works
 * through the copy and a change record, and the tempo controls end in ApplyTempo, which writes
 * straight into the mark of the first column. Both wrap their change in an action process and
 * redraw the picture afterwards.
 */
#include "dialogs/newscore/CWdgTimeSgnTempo.h"

#include "dialogs/newscore/ScorePreview.h"
#include "dialogs/symbols/CDlgFontStyle.h"
#include "dialogs/symbols/TempoNoteValues.h"
#include "dialogs/symbols/TempoWords.h"
#include "dialogs/symbols/TimeNumerator.h"
#include "dialogs/symbols/TimeSignKinds.h"
#include "foundation/strings/CMStringList.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/BarEditRecords.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QSize kPreviewSize(380, 430);
constexpr int kActionTimeSign = MakeActionCode("TimS");
constexpr int kActionTempo = MakeActionCode("ChGM");
// The number of the string table; the next two constants are entries in it, which name the two
// actions.
constexpr int kEditActionNames = 4;
constexpr int kTimeSignActionName = 208;
constexpr int kTempoActionName = 169;
constexpr int kDefaultTempo = 120;

// The mark is looked for in the first column only, so a tempo mark further on in the score is
// neither shown nor changed by this page. Null when the score, its part list, the column or the
// mark is absent.
CScTempoMsg* TempoMarkOf(CScScore* pScore)
{
    CScPartList* pParts = pScore ? pScore->GetPartList() : nullptr;
    CScGuideBar* pColumn = pParts ? pParts->GetGuideBarAt(0) : nullptr;
    return pColumn ? qobject_cast<CScTempoMsg*>(pColumn->FindSubObject(ScKind::kTempo)) : nullptr;
}

} // namespace

CWdgTimeSgnTempo::CWdgTimeSgnTempo(QWidget* pParent)
    : QWidget(pParent), m_strFontName(CScTempoMsg::DefaultFontName())
{
    // The form comes first, since the style text goes into a label that BuildForm makes. Until a
    // mark has been read, the text describes the default font.
    BuildForm();
    UpdateTextStyleLabel();
}

CWdgTimeSgnTempo::~CWdgTimeSgnTempo() = default;

void CWdgTimeSgnTempo::BuildForm()
{
    setObjectName(QStringLiteral("CWdgTimeSgnTempo"));
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(750, 450);
    const QFont font(QStringLiteral("Segoe UI"), 9);
    QFont figures(QStringLiteral("Segoe UI"), 10);
    figures.setBold(true);

    auto* pTime = new QGroupBox(tr("Time Signature"), this);
    pTime->setObjectName(QStringLiteral("groupBox"));
    pTime->setFont(font);
    // In the order of the kind numbers: the loop uses the same index for the name, the values and
    // the slot in m_kindButtons, so a new kind needs its name at its own position.
    static const char* const kNames[timesignkinds::kKindCount] = {
        "radioButton_2_2", "radioButton_2_4",    "radioButton_3_4",    "radioButton_4_4",
        "radioButton_6_8", "radioButton_SYM4_4", "radioButton_SYM2_2", "radioButton_OTHER"};
    auto* pKinds = new QGridLayout(pTime);
    for (int nKind = 0; nKind < timesignkinds::kKindCount; ++nKind) {
        auto* pButton = new QRadioButton(pTime);
        pButton->setObjectName(QLatin1String(kNames[nKind]));
        if (nKind == timesignkinds::kKindCommon || nKind == timesignkinds::kKindCut) {
            // The sign takes the label's colour, which the window's style sheet sets when the button is polished.
            pButton->ensurePolished();
            pButton->setIcon(timesignkinds::SymbolIcon(nKind, QSize(24, 24), pButton->palette()));
            pButton->setIconSize(QSize(24, 24));
        } else if (nKind == timesignkinds::kKindOther) {
            pButton->setText(tr("Other"));
        } else {
            const timesignkinds::KindValues& values = timesignkinds::ValuesOf(nKind);
            // The numerator text stands above the denominator in one label: "6" and 8 give a 6
            // over an 8.
            pButton->setText(QStringLiteral("%1\n%2").arg(QLatin1String(values.pszText)).arg(values.nDown));
            pButton->setFont(figures);
        }
        // The signal is clicked and not toggled, so setChecked in UpdateControls does not start a
        // change of the score.
        connect(pButton, &QRadioButton::clicked, this, [this, nKind] { OnCmd_TimeSignKind(nKind); });
        m_kindButtons[nKind] = pButton;
        // Six buttons fill the first row, and the rest start again at the left: kind 5 lands in
        // row 0, column 5, kind 6 in row 1, column 0, and kind 7 in row 1, column 1. The free
        // fraction follows from column 2 on.
        pKinds->addWidget(pButton, nKind < 6 ? 0 : 1, nKind < 6 ? nKind : nKind - 6);
    }
    lineEdit_OTHER_UP = new QLineEdit(pTime);
    lineEdit_OTHER_UP->setObjectName(QStringLiteral("lineEdit_OTHER_UP"));
    lineEdit_OTHER_UP->setFixedSize(70, 22);
    auto* pLine = new QFrame(pTime);
    pLine->setObjectName(QStringLiteral("line"));
    pLine->setFrameShape(QFrame::HLine);
    pLine->setFrameShadow(QFrame::Sunken);
    pLine->setFixedWidth(70);
    comboBox_OTHER_DOWN = new QComboBox(pTime);
    comboBox_OTHER_DOWN->setObjectName(QStringLiteral("comboBox_OTHER_DOWN"));
    comboBox_OTHER_DOWN->setEditable(true);
    comboBox_OTHER_DOWN->setFixedSize(70, 22);
    for (int i = 0; i < timesignkinds::kDenominatorCount; ++i)
        comboBox_OTHER_DOWN->addItem(QString::number(timesignkinds::DenominatorAt(i)));
    auto* pFraction = new QVBoxLayout;
    pFraction->addWidget(lineEdit_OTHER_UP);
    pFraction->addWidget(pLine);
    pFraction->addWidget(comboBox_OTHER_DOWN);
    pKinds->addLayout(pFraction, 1, 2, 1, 3);

    auto* pType = new QGroupBox(tr("Time Type"), this);
    pType->setObjectName(QStringLiteral("groupBox_2"));
    pType->setFont(font);
    // These two have a parent of their own, so they exclude each other without touching the choice
    // among the meter buttons.
    radioButton_Common = new QRadioButton(tr("Regular time"), pType);
    radioButton_Common->setObjectName(QStringLiteral("radioButton_Common"));
    radioButton_Weak = new QRadioButton(tr("Weak Time"), pType);
    radioButton_Weak->setObjectName(QStringLiteral("radioButton_Weak"));
    auto* pTypeLayout = new QHBoxLayout(pType);
    pTypeLayout->addWidget(radioButton_Common);
    pTypeLayout->addWidget(radioButton_Weak);

    auto* pTempo = new QGroupBox(tr("Metronome Mark"), this);
    pTempo->setObjectName(QStringLiteral("groupBox_3"));
    pTempo->setFont(font);
    checkBox_TempoExpressionVisible = new QCheckBox(tr("Tempo Word"), pTempo);
    checkBox_TempoExpressionVisible->setObjectName(QStringLiteral("checkBox_TempoExpressionVisible"));
    auto* pTextLabel = new QLabel(tr("Text:"), pTempo);
    pTextLabel->setObjectName(QStringLiteral("label_2"));
    comboBox_TempoExpression = new QComboBox(pTempo);
    comboBox_TempoExpression->setObjectName(QStringLiteral("comboBox_TempoExpression"));
    comboBox_TempoExpression->setEditable(true);
    // The empty first entry lets a mark without a word be found in the list like any other word.
    comboBox_TempoExpression->addItem(QString());
    TempoWords::AppendTo(comboBox_TempoExpression);
    comboBox_TempoExpression->setEnabled(false);
    checkBox_Kiho_Visible = new QCheckBox(tr("Show Symbol"), pTempo);
    checkBox_Kiho_Visible->setObjectName(QStringLiteral("checkBox_Kiho_Visible"));
    comboBox_Left_HeadType = new QComboBox(pTempo);
    comboBox_Left_HeadType->setObjectName(QStringLiteral("comboBox_Left_HeadType"));
    TempoNoteValues::FillCombo(comboBox_Left_HeadType, TempoNoteValues::Pictures::kDialog);
    comboBox_Left_HeadType->setEnabled(false);
    auto* pEquals = new QLabel(QStringLiteral(" = "), pTempo);
    pEquals->setObjectName(QStringLiteral("label_3"));
    spinBox_PlayValue = new QSpinBox(pTempo);
    spinBox_PlayValue->setObjectName(QStringLiteral("spinBox_PlayValue"));
    // The program's whole tempo range: a narrower box would rewrite a faster mark when it is shown.
    spinBox_PlayValue->setRange(TempoNoteValues::kMinTempo, TempoNoteValues::kMaxTempo);
    spinBox_PlayValue->setValue(kDefaultTempo);
    spinBox_PlayValue->setEnabled(false);
    checkBox_Brace_Visible = new QCheckBox(tr("Show Bracket"), pTempo);
    checkBox_Brace_Visible->setObjectName(QStringLiteral("checkBox_Brace_Visible"));
    label_TempoExpressionStyle = new QLabel(pTempo);
    label_TempoExpressionStyle->setObjectName(QStringLiteral("label_TempoExpressionStyle"));
    pushButton_TempoExpressionStyle_Edit = new QPushButton(tr("Text Properties..."), pTempo);
    pushButton_TempoExpressionStyle_Edit->setObjectName(QStringLiteral("pushButton_TempoExpressionStyle_Edit"));
    // Inside a dialog a push button is an auto default button, and Return in one of the fields
    // could press it and open the font dialog.
    pushButton_TempoExpressionStyle_Edit->setAutoDefault(false);
    pushButton_TempoExpressionStyle_Edit->setEnabled(false);
    auto* pTempoLayout = new QGridLayout(pTempo);
    pTempoLayout->addWidget(checkBox_TempoExpressionVisible, 0, 0);
    pTempoLayout->addWidget(pTextLabel, 0, 1);
    pTempoLayout->addWidget(comboBox_TempoExpression, 0, 2, 1, 2);
    pTempoLayout->addWidget(checkBox_Kiho_Visible, 1, 0);
    pTempoLayout->addWidget(comboBox_Left_HeadType, 1, 1);
    pTempoLayout->addWidget(pEquals, 1, 2);
    pTempoLayout->addWidget(spinBox_PlayValue, 1, 3);
    pTempoLayout->addWidget(checkBox_Brace_Visible, 2, 0);
    pTempoLayout->addWidget(label_TempoExpressionStyle, 3, 0, 1, 3);
    pTempoLayout->addWidget(pushButton_TempoExpressionStyle_Edit, 3, 3);

    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setFixedSize(kPreviewSize);
    label->setAlignment(Qt::AlignCenter);
    auto* pLeft = new QVBoxLayout;
    pLeft->addWidget(pTime);
    pLeft->addWidget(pType);
    pLeft->addWidget(pTempo);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->addLayout(pLeft, 1);
    pLayout->addWidget(label);

    // These connections come after the lists and the start values are in place, so that filling
    // them above reaches no slot.
    connect(lineEdit_OTHER_UP, &QLineEdit::editingFinished, this, &CWdgTimeSgnTempo::OnCmd_LineComboChanged);
    connect(comboBox_OTHER_DOWN, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CWdgTimeSgnTempo::OnCmd_LineComboChanged);
    // One button of the pair is enough: toggled fires when it is switched on and when the other
    // one switches it off.
    connect(radioButton_Common, &QRadioButton::toggled, this, &CWdgTimeSgnTempo::OnCmd_RadioButtonCommon);
    // The boxes report clicks only, but the combos and the spin box below also report changes made
    // by code. That is why OnCmd_TempoChanged has to look at m_bUpdating.
    for (QCheckBox* pBox : {checkBox_TempoExpressionVisible, checkBox_Kiho_Visible, checkBox_Brace_Visible})
        connect(pBox, &QCheckBox::clicked, this, &CWdgTimeSgnTempo::OnCmd_TempoChanged);
    connect(comboBox_Left_HeadType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CWdgTimeSgnTempo::OnCmd_TempoChanged);
    connect(spinBox_PlayValue, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CWdgTimeSgnTempo::OnCmd_TempoChanged);
    connect(comboBox_TempoExpression, &QComboBox::editTextChanged, this, &CWdgTimeSgnTempo::OnCmd_TempoChanged);
    connect(pushButton_TempoExpressionStyle_Edit, &QPushButton::clicked, this,
            &CWdgTimeSgnTempo::OnCmd_TempoExpressionStyleEdit);
}

// Binds the page to a time signature, or to nothing when it is null. The page keeps three things:
// its own copy, which it changes and hands to the score; the address of the original, which is
// only compared; and the preview score as it is at this moment. A new preview score therefore
// needs a new call.
void CWdgTimeSgnTempo::SetTimeSign(CScTimeSignMsg* pTimeSign)
{
    // Coming back to the same signature of the same score keeps the controls as the user left
    // them, including a fraction that was not accepted; only the picture is renewed.
    if (pTimeSign && pTimeSign == m_pEdited && m_pScore == g_pPreviewScore) {
        UpdatePreview();
        return;
    }
    // Everything is released before the new binding, so null leaves no copy and no score, and both
    // Apply methods then do nothing.
    m_pTimeSign.reset();
    m_pEdited = pTimeSign;
    m_pScore = nullptr;
    if (pTimeSign) {
        // Under the same bar, so that the copy finds its bar, staff and score, but not in the bar's list.
        m_pTimeSign = std::make_unique<CScTimeSignMsg>(pTimeSign->GetSuperObject());
        m_pTimeSign->CopyFrom(pTimeSign);
        m_pScore = g_pPreviewScore;
    }
    UpdateControls();
    // Runs after m_pScore is set, because the mark is found through the score. Without a score it
    // shows the start values: no boxes checked, a quarter note and 120.
    UpdateTempoControls();
    UpdatePreview();
}

CScTempoMsg* CWdgTimeSgnTempo::GetTempoMark() const
{
    return TempoMarkOf(m_pScore);
}

void CWdgTimeSgnTempo::UpdateControls()
{
    // Restores the earlier value on each way out, including the early return below, so the page
    // cannot stay deaf to its controls.
    const QScopedValueRollback<bool> updating(m_bUpdating, true);
    if (!m_pTimeSign)
        return;
    const QString text = m_pTimeSign->GetTimeText();
    const int nDown = m_pTimeSign->GetTimeDn();
    const int nKind = timesignkinds::GetTimeSignKind(text, nDown, m_pTimeSign->IsStyleFlag1());
    m_kindButtons[nKind]->setChecked(true);
    lineEdit_OTHER_UP->setText(text);
    // A denominator the list lacks is shown as typed, so that merely showing it changes nothing.
    if (timesignkinds::IsListedDenominator(nDown))
        comboBox_OTHER_DOWN->setCurrentIndex(timesignkinds::ComboIndexOf(nDown));
    else
        comboBox_OTHER_DOWN->setEditText(QString::number(nDown));
    const bool bOther = nKind == timesignkinds::kKindOther;
    // The fraction can be edited only under the free choice; for the other kinds it just mirrors
    // the chosen sign.
    lineEdit_OTHER_UP->setEnabled(bOther);
    comboBox_OTHER_DOWN->setEnabled(bOther);
    auto* pBar = qobject_cast<CScBar*>(m_pTimeSign->GetSuperObjectOfKind(ScKind::kBar));
    // Regular or weak time is a property of the column above the bar, not of the time signature.
    // Without a bar or column the page shows regular time.
    CScGuideBar* pColumn = pBar ? pBar->GetSuperGuideBar() : nullptr;
    m_nBarTimeMode = pColumn && pColumn->IsUpbeatBar() ? 1 : pColumn && pColumn->IsFreeTimeBar() ? 2 : 0;
    (m_nBarTimeMode == 1 ? radioButton_Weak : radioButton_Common)->setChecked(true);
}

void CWdgTimeSgnTempo::UpdateTempoControls()
{
    const QScopedValueRollback<bool> updating(m_bUpdating, true);
    CScTempoMsg* pMark = GetTempoMark();
    const bool bLabel = pMark && pMark->IsLabelVisible();
    const bool bSymbol = pMark && pMark->IsSymbolVisible();
    checkBox_TempoExpressionVisible->setChecked(bLabel);
    const QString word = pMark ? QString(pMark->GetLabel()) : QString();
    // Returns -1 for a word the list lacks, and case counts: if the list has "Allegro", the word
    // "allegro" is not found and goes into the edit field as it stands, so the mark keeps its
    // spelling.
    const int nWord = comboBox_TempoExpression->findText(word, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (nWord >= 0)
        comboBox_TempoExpression->setCurrentIndex(nWord);
    else
        comboBox_TempoExpression->setEditText(word);
    checkBox_Kiho_Visible->setChecked(bSymbol);
    comboBox_Left_HeadType->setCurrentIndex(pMark ? pMark->GetPlayNoteType() : TempoNoteValues::kQuarter);
    // The value is brought into the range of the spin box before it is shown; a score without a
    // mark shows 120.
    spinBox_PlayValue->setValue(TempoNoteValues::ClampTempo(pMark ? pMark->GetPlayValue() : kDefaultTempo));
    checkBox_Brace_Visible->setChecked(pMark && pMark->IsBraceVisible());
    // Without a mark the page keeps the text style it had, and the next mark it makes gets that
    // style.
    if (pMark) {
        m_strFontName = pMark->GetFontName();
        m_nFontSize = pMark->GetFontSize();
        m_nFontStyle = pMark->GetFontStyle();
        m_color = pMark->GetColor();
    }
    // The controls follow the boxes as they do after a click.
    comboBox_TempoExpression->setEnabled(bLabel);
    comboBox_Left_HeadType->setEnabled(bSymbol);
    spinBox_PlayValue->setEnabled(bSymbol);
    checkBox_Brace_Visible->setEnabled(bSymbol);
    // Word and symbol share one text style, so either of them is enough to make it editable.
    pushButton_TempoExpressionStyle_Edit->setEnabled(bLabel || bSymbol);
    UpdateTextStyleLabel();
}

// Handles a click on one of the meter buttons. A listed kind brings its own text, denominator and
// symbol flag; the free choice takes what the fraction fields hold and has no symbol.
void CWdgTimeSgnTempo::OnCmd_TimeSignKind(int nKind)
{
    const bool bOther = nKind == timesignkinds::kKindOther;
    lineEdit_OTHER_UP->setEnabled(bOther);
    comboBox_OTHER_DOWN->setEnabled(bOther);
    if (bOther) {
        lineEdit_OTHER_UP->setFocus();
        // Applied at once with the present fraction. If that is not valid, ApplyTimeSign returns
        // false and the score stays as it is until a field changes.
        ApplyTimeSign(lineEdit_OTHER_UP->text(), timesignkinds::ShownDenominator(comboBox_OTHER_DOWN), false);
        return;
    }
    const timesignkinds::KindValues& values = timesignkinds::ValuesOf(nKind);
    {
        // The block ends the guard before ApplyTimeSign runs. Within it the fraction is brought in
        // line with the button, and the combo's change signal is not taken for an edit.
        const QScopedValueRollback<bool> updating(m_bUpdating, true);
        lineEdit_OTHER_UP->setText(QLatin1String(values.pszText));
        comboBox_OTHER_DOWN->setCurrentIndex(timesignkinds::ComboIndexOf(values.nDown));
    }
    ApplyTimeSign(QLatin1String(values.pszText), values.nDown, values.bSymbol);
}

void CWdgTimeSgnTempo::OnCmd_LineComboChanged()
{
    // Edits count only while the free choice is checked; otherwise the fraction is a display of
    // another button's sign.
    if (m_bUpdating || !m_kindButtons[timesignkinds::kKindOther]->isChecked())
        return;
    ApplyTimeSign(lineEdit_OTHER_UP->text(), timesignkinds::ShownDenominator(comboBox_OTHER_DOWN), false);
}

void CWdgTimeSgnTempo::OnCmd_RadioButtonCommon()
{
    // Reaches the score with the next change of the time signature.
    m_nBarTimeMode = radioButton_Common->isChecked() ? 0 : 1;
}

// Writes a meter into the copy and lets the score apply it from the page's bar on. All checks come
// before the first write, so false means that copy and score are unchanged. Besides the meter
// itself the record carries the current regular or weak choice, which has no other way into the
// score.
bool CWdgTimeSgnTempo::ApplyTimeSign(const QString& text, int nDown, bool bSymbol)
{
    int nSum = 0;
    // A missing copy ends the test before anything is looked up, and Classify comes last because
    // it fills nSum, the number stored beside the text further down.
    if (!m_pTimeSign || !m_pScore || !timesignkinds::IsListedDenominator(nDown) ||
        timenumerator::Classify(text, nDown, &nSum) == timenumerator::kInvalid)
        return false;
    auto* pBar = qobject_cast<CScBar*>(m_pTimeSign->GetSuperObjectOfKind(ScKind::kBar));
    auto* pStaff = pBar ? qobject_cast<CScStaff*>(pBar->GetSuperObjectOfKind(ScKind::kStaff)) : nullptr;
    CScScore* pScore = m_pTimeSign->GetScore();
    if (!pBar || !pStaff || !pScore)
        return false;
    m_pTimeSign->SetTimeText(CMString(text));
    // The text is what the user typed, the number is what Classify made of it; both have to be set
    // from the same call, or the two would describe different meters.
    m_pTimeSign->SetTimeUp(nSum);
    m_pTimeSign->SetTimeDn(nDown);
    m_pTimeSign->SetStyleFlag1(bSymbol);
    // The record lives on the stack and points to the page's copy, so both must last until
    // EndProcess has had them.
    ScTimeSignRecord record;
    record.pBar = pBar;
    record.pTimeSign = m_pTimeSign.get();
    record.nStartBar = static_cast<short>(pBar->GetBarNo());
    // From the page's bar to the staff's last bar: the change never reaches past the staves.
    record.nBarCount = static_cast<short>(pStaff->GetBarCount() - pBar->GetBarNo());
    record.nMeterKind = m_nBarTimeMode;
    record.bWholeScore = true;
    // The bar's own view flags are passed on as they are, so a change of meter does not reset
    // them.
    record.bAttrA = pBar->IsViewAttrFlag10();
    record.bAttrB = pBar->IsViewAttrFlag9();
    record.bAttrC = pBar->IsViewAttrFlag8();
    CMString name = LoadTableString(kEditActionNames, kTimeSignActionName);
    // The change must lie between StartProcess and EndProcess, which are given the same score. The
    // returns above come before the start, so none of them leaves a process open.
    CScActionProcess::StartProcess(kActionTimeSign, pScore, &name, true);
    pScore->ApplyTimeSignChange(&record);
    CScActionProcess::EndProcess(true, pScore, &record, true);
    pScore->Invalidate();
    UpdatePreview();
    return true;
}

// Serves all the tempo controls alike: whichever one changed, the mark is written again from all
// of them. Typing in the word field gets here with each character, so each character is a process
// of its own.
void CWdgTimeSgnTempo::OnCmd_TempoChanged()
{
    if (m_bUpdating)
        return;
    const bool bLabel = checkBox_TempoExpressionVisible->isChecked();
    const bool bSymbol = checkBox_Kiho_Visible->isChecked();
    // The same enabling rules as in UpdateTempoControls; a change here belongs there too.
    comboBox_TempoExpression->setEnabled(bLabel);
    comboBox_Left_HeadType->setEnabled(bSymbol);
    spinBox_PlayValue->setEnabled(bSymbol);
    checkBox_Brace_Visible->setEnabled(bSymbol);
    pushButton_TempoExpressionStyle_Edit->setEnabled(bLabel || bSymbol);
    ApplyTempo();
}

void CWdgTimeSgnTempo::OnCmd_TempoExpressionStyleEdit()
{
    CDlgFontStyle dialog(this);
    dialog.SetFontStyle(m_strFontName, m_nFontSize, m_nFontStyle, true, CMColorRef(m_color));
    // Cancel leaves the four style values, the label and the mark as they were. After OK the page
    // holds the new style, and ApplyTempo carries it into the mark.
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_strFontName = dialog.GetFontName();
    m_nFontSize = dialog.GetFontSize();
    m_nFontStyle = dialog.GetFontStyle();
    m_color = dialog.GetFontColor();
    UpdateTextStyleLabel();
    ApplyTempo();
}

// Writes the whole state of the tempo controls into the mark of the first column and makes that
// mark if there is none. Clearing both boxes does not remove the mark; it stays with word and
// symbol hidden and keeps its value.
void CWdgTimeSgnTempo::ApplyTempo()
{
    CScPartList* pParts = m_pScore ? m_pScore->GetPartList() : nullptr;
    CScGuideBar* pColumn = pParts ? pParts->GetGuideBarAt(0) : nullptr;
    if (!pColumn)
        return;
    CMString name = LoadTableString(kEditActionNames, kTempoActionName);
    // Started before the mark is looked for, so that making a new one belongs to the same process
    // as setting its values.
    CScActionProcess::StartProcess(kActionTempo, m_pScore, &name, true);
    CScTempoMsg* pMark = TempoMarkOf(m_pScore);
    if (!pMark) {
        // The column makes its mark from a model: nothing shown yet, the defaults of a new mark.
        CScTempoMsg model(pColumn);
        model.SetPlayValue(kDefaultTempo);
        model.SetFontName(CScTempoMsg::DefaultFontName());
        model.SetFontSize(14);
        model.SetBraceVisible(false);
        model.SetSymbolVisible(false);
        model.SetLabelVisible(false);
        model.SetTempoValueString(CMString(QString::number(kDefaultTempo)));
        pMark = pColumn->AddTempoMsg(&model, kDefaultTempo, false);
    }
    if (!pMark) {
        // The process is already open at this point, so this way out has to close it as well,
        // reporting that nothing was done.
        CScActionProcess::EndProcess(false, nullptr, nullptr, false);
        return;
    }
    const int nTempo = spinBox_PlayValue->value();
    // Once with the old look, then again after the setters. ResetCachedRect stands before the
    // second call so that it does not go by the rectangle of the old text.
    pMark->Invalidate();
    pMark->SetLabelVisible(checkBox_TempoExpressionVisible->isChecked());
    pMark->SetSymbolVisible(checkBox_Kiho_Visible->isChecked());
    pMark->SetPlayValue(static_cast<short>(nTempo));
    // A combo without a selection reports -1, which becomes 0, the first note value.
    pMark->SetPlayNoteType(static_cast<short>(qMax(0, comboBox_Left_HeadType->currentIndex())));
    pMark->SetLabel(CMString(comboBox_TempoExpression->currentText()));
    pMark->SetFontName(m_strFontName);
    pMark->SetFontSize(m_nFontSize);
    pMark->SetFontStyle(static_cast<unsigned char>(m_nFontStyle));
    pMark->SetSymbolViewMode(true);
    pMark->SetBraceVisible(checkBox_Brace_Visible->isChecked());
    // The tempo is held twice, as number and as text: 96 in the box is stored as 96 and as "96".
    // Setting one without the other would let them drift apart.
    pMark->SetTempoValueString(CMString(QString::number(nTempo)));
    pMark->SetColor(CMColorRef(m_color), true);
    pMark->ResetCachedRect();
    pMark->Invalidate();
    m_pScore->Invalidate();
    // The page counts its tempo in quarter notes: marks made from now on count in them too.
    CDlgPreference_General::SetState_PlaySet_NoteUnit(GetNoteUnitCode(TempoNoteValues::kQuarter));
    CScActionProcess::EndProcess(true, pMark, pMark, true);
    UpdatePreview();
}

// Codes start at 1 where the list index starts at 0, so index 0 gives 1. An index outside the
// list, such as -1 or kCount, gives the code of the quarter note.
int CWdgTimeSgnTempo::GetNoteUnitCode(int index)
{
    return index >= 0 && index < TempoNoteValues::kCount ? index + 1 : TempoNoteValues::kQuarter + 1;
}

// Has to follow each change of the four style values. The label's width at the time of the call is
// passed along with the style.
void CWdgTimeSgnTempo::UpdateTextStyleLabel()
{
    label_TempoExpressionStyle->setText(CDlgFontStyle::GetFontDescription(
        m_strFontName, m_nFontSize, m_nFontStyle, label_TempoExpressionStyle->width()));
}

void CWdgTimeSgnTempo::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // The picture is renewed on showing, because other pages write into the same score while this
    // one is hidden.
    if (visible && m_pScore) {
        m_pScore->Invalidate();
        UpdatePreview();
    }
}

void CWdgTimeSgnTempo::UpdatePreview()
{
    // The fixed label size makes the maximum size equal to kPreviewSize, 380 x 430.
    label->setPixmap(DrawFirstPagePreview(m_pScore, label->maximumSize()));
}
