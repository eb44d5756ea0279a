/*
 * Edits the first selected tempo mark: its speed, its word, and the symbol with a note or a text
 * after the equals sign. FillControls copies the mark into the page's members and then into the
 * controls. The slots change members, and ApplyToTempoMsg writes the whole set back as one undo
 * step. m_bUpdating stops handlers from applying while controls are filled, and m_bApplying stops
 * a refill while the mark is being written. Speeds are stored in quarters but shown in the entry
 * unit, so m_bTempoEdited records whether the shown number may replace the stored one.
 */
#include "dialogs/properties/CProperty_TempoView.h"

#include "dialogs/properties/PropertyPageProtocol.h"
#include "dialogs/symbols/TempoNoteValues.h"
#include "dialogs/symbols/TempoWords.h"
#include "editor/CScoreView.h"
#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSignalMapper>
#include <QSpacerItem>
#include <QSpinBox>

namespace {

// Undo step name of every change (string table 4).
constexpr int kActionNameTable = 4;
constexpr int kNameTempo = 169;
constexpr int kValueTextLimit = 64;

// The parent owns the new widget and deletes it, so no caller has to.
template <typename T> T* Make(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A row holding one check box at a fixed place, as the form lays out its show boxes.
QWidget* CheckBoxRow(QWidget* parent, const char* rowName, const char* boxName, QCheckBox** ppBox, int w, int h)
{
    auto* row = Make<QWidget>(parent, rowName);
    // The row has no layout, so the box inside gives it no size hint; without this minimum the
    // grid could squeeze the row to nothing.
    row->setMinimumHeight(22);
    *ppBox = Make<QCheckBox>(row, boxName);
    (*ppBox)->setGeometry(0, 0, w, h);
    return row;
}

} // namespace

CProperty_TempoView::CProperty_TempoView(QWidget* pParent) : QFrame(pParent)
{
    // Must come before the connections: adding the first item to the word list changes its index,
    // and with the signals connected that would count as a choice by the user.
    BuildForm();
    connect(checkBox_TempoExpressionVisible, &QCheckBox::clicked, this,
            &CProperty_TempoView::OnCmd_CheckTempoExpression);
    connect(checkBox_Kiho_Visible, &QCheckBox::clicked, this, &CProperty_TempoView::OnCmd_KihoCheckGroup);
    // Fires for changes made by code as well as by the user, unlike the clicked signal of the
    // check boxes and radio buttons. The handlers connected to it therefore test m_bUpdating.
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(comboBox_Left_HeadType, indexChanged, this, &CProperty_TempoView::OnCmd_Kiho_LeftHeadType);
    connect(comboBox_Kiho_HeadType, indexChanged, this, &CProperty_TempoView::OnCmd_Kiho_HeadType);
    m_pMapper = new QSignalMapper(this);
    // Both buttons lead to one slot, and the mapper passes the clicked button along so that the
    // slot can tell which one it was.
    for (QRadioButton* button : {radioButton_Kiho_DispMode0, radioButton_Kiho_DispMode1}) {
        connect(button, &QRadioButton::clicked, m_pMapper, QOverload<>::of(&QSignalMapper::map));
        m_pMapper->setMapping(button, button);
    }
    connect(m_pMapper, &QSignalMapper::mappedWidget, this, &CProperty_TempoView::OnCmd_ChangeKihoDispMode);
    connect(checkBox_Brace_Visible, &QCheckBox::clicked, this, &CProperty_TempoView::OnCmd_Brace_Visible);
    connect(spinBox_PlayValue, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CProperty_TempoView::OnCmd_TempoValue);
    // textEdited reports typing but not setText, so the page can write this field without marking
    // it as typed. editingFinished comes with Enter or when the field loses the focus.
    connect(lineEdit_KihoText, &QLineEdit::textEdited, this, &CProperty_TempoView::OnCmd_TempoViewString);
    connect(lineEdit_KihoText, &QLineEdit::editingFinished, this, &CProperty_TempoView::TakeTypedValueText);
    connect(comboBox_TempoExpression, indexChanged, this, &CProperty_TempoView::OnCmd_TempoExpression);
    connect(comboBox_Play_HeadType, indexChanged, this, &CProperty_TempoView::OnCmd_Play_HeadType);
    new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
    m_bApplying = false;
    m_bUpdating = false;
    FillNoteValueCombos();
    InitPage();
}

void CProperty_TempoView::BuildForm()
{
    setObjectName(QStringLiteral("CProperty_TempoView"));
    resize(260, 239);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    label = Make<QLabel>(this, "label");
    gridLayout->addWidget(label, 0, 0, 1, 2);
    label_2 = Make<QLabel>(this, "label_2");
    label_2->setMinimumHeight(26);
    gridLayout->addWidget(label_2, 1, 0, 1, 2);

    widget = Make<QWidget>(this, "widget");
    widget->setMinimumHeight(26);
    auto* horizontalLayout_2 = new QHBoxLayout(widget);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(6);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    comboBox_Play_HeadType = Make<QComboBox>(widget, "comboBox_Play_HeadType");
    comboBox_Play_HeadType->setMinimumSize(83, 20);
    comboBox_Play_HeadType->setIconSize(QSize(20, 17));
    horizontalLayout_2->addWidget(comboBox_Play_HeadType);
    label_3 = Make<QLabel>(widget, "label_3");
    label_3->setFixedWidth(40);
    label_3->setAlignment(Qt::AlignCenter);
    horizontalLayout_2->addWidget(label_3);
    horizontalLayout_2->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    spinBox_PlayValue = Make<QSpinBox>(widget, "spinBox_PlayValue");
    spinBox_PlayValue->setMinimumSize(83, 20);
    spinBox_PlayValue->setMaximumWidth(83);
    horizontalLayout_2->addWidget(spinBox_PlayValue);
    gridLayout->addWidget(widget, 2, 0, 1, 2);

    widget_placrholder_Tempo = CheckBoxRow(this, "widget_placrholder_Tempo", "checkBox_TempoExpressionVisible",
                                           &checkBox_TempoExpressionVisible, 271, 26);
    gridLayout->addWidget(widget_placrholder_Tempo, 3, 0, 1, 2);
    comboBox_TempoExpression = Make<QComboBox>(this, "comboBox_TempoExpression");
    comboBox_TempoExpression->setEditable(false);
    comboBox_TempoExpression->setMinimumHeight(20);
    gridLayout->addWidget(comboBox_TempoExpression, 4, 0, 1, 2);
    widget_placeholder_Kiho =
        CheckBoxRow(this, "widget_placeholder_Kiho", "checkBox_Kiho_Visible", &checkBox_Kiho_Visible, 271, 26);
    gridLayout->addWidget(widget_placeholder_Kiho, 5, 0, 1, 2);

    widget_2 = Make<QWidget>(this, "widget_2");
    auto* gridLayout_2 = new QGridLayout(widget_2);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(6);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);
    comboBox_Left_HeadType = Make<QComboBox>(widget_2, "comboBox_Left_HeadType");
    comboBox_Left_HeadType->setMinimumSize(83, 20);
    comboBox_Left_HeadType->setIconSize(QSize(20, 17));
    gridLayout_2->addWidget(comboBox_Left_HeadType, 1, 1);
    label_6 = Make<QLabel>(widget_2, "label_6");
    label_6->setFixedWidth(40);
    label_6->setAlignment(Qt::AlignCenter);
    gridLayout_2->addWidget(label_6, 1, 3);
    gridLayout_2->addItem(new QSpacerItem(20, 7, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 4);
    // The two radio buttons share widget_2 as parent, which makes them exclusive: ticking one
    // clears the other. Moving one into a widget of its own would break that.
    radioButton_Kiho_DispMode0 = Make<QRadioButton>(widget_2, "radioButton_Kiho_DispMode0");
    radioButton_Kiho_DispMode0->setMinimumHeight(20);
    gridLayout_2->addWidget(radioButton_Kiho_DispMode0, 1, 5);
    comboBox_Kiho_HeadType = Make<QComboBox>(widget_2, "comboBox_Kiho_HeadType");
    comboBox_Kiho_HeadType->setFixedWidth(83);
    comboBox_Kiho_HeadType->setMinimumHeight(20);
    comboBox_Kiho_HeadType->setIconSize(QSize(20, 17));
    gridLayout_2->addWidget(comboBox_Kiho_HeadType, 1, 6);
    radioButton_Kiho_DispMode1 = Make<QRadioButton>(widget_2, "radioButton_Kiho_DispMode1");
    radioButton_Kiho_DispMode1->setMinimumHeight(20);
    radioButton_Kiho_DispMode1->setChecked(true);
    gridLayout_2->addWidget(radioButton_Kiho_DispMode1, 3, 5);
    lineEdit_KihoText = Make<QLineEdit>(widget_2, "lineEdit_KihoText");
    lineEdit_KihoText->setFixedWidth(83);
    lineEdit_KihoText->setMinimumHeight(20);
    gridLayout_2->addWidget(lineEdit_KihoText, 3, 6);
    gridLayout->addWidget(widget_2, 6, 0, 1, 2);

    widget_placeholder_Brace_Visible = CheckBoxRow(this, "widget_placeholder_Brace_Visible", "checkBox_Brace_Visible",
                                                   &checkBox_Brace_Visible, 281, 26);
    checkBox_Brace_Visible->setMinimumSize(180, 26);
    gridLayout->addWidget(widget_placeholder_Brace_Visible, 7, 0, 1, 2);

    // The list's first item is empty: a mark without a word shows it.
    comboBox_TempoExpression->addItem(QString());
    // Comes last because it sets texts on controls created all through this method.
    Retranslate();
}

void CProperty_TempoView::Retranslate()
{
    setWindowTitle(tr("Tempo"));
    label->setText(tr("Metronome Mark"));
    label_2->setText(tr("Tempo:"));
    label_3->setText(tr("="));
    checkBox_TempoExpressionVisible->setText(tr("Tempo word:"));
    checkBox_Kiho_Visible->setText(tr("Show Symbol"));
    label_6->setText(tr("="));
    radioButton_Kiho_DispMode0->setToolTip(tr("A note after the equals sign"));
    radioButton_Kiho_DispMode1->setToolTip(tr("A number after the equals sign"));
    checkBox_Brace_Visible->setText(tr("Show bracket"));
}

// All three boxes are filled by the same call, so an index stands for the same note value in each,
// and m_nEntryUnit, m_nBeatNote and m_nSecondNote can be passed to the same conversions.
void CProperty_TempoView::FillNoteValueCombos()
{
    for (QComboBox* box : {comboBox_Play_HeadType, comboBox_Left_HeadType, comboBox_Kiho_HeadType})
        TempoNoteValues::FillCombo(box, TempoNoteValues::Pictures::kPage);
}

void CProperty_TempoView::InitPage()
{
    SetOwner(this);
    {
        // A new range or value can emit valueChanged, which is already connected to
        // OnCmd_TempoValue and would apply a tempo nobody entered.
        const QSignalBlocker blocker(spinBox_PlayValue);
        // The range has to precede setValue: a spin box starts with 0 to 99 and would hold a tempo
        // of 120 at 99.
        SetControlRange(spinBox_PlayValue, TempoNoteValues::kMinTempo, TempoNoteValues::kMaxTempo);
        // Three digits can be typed; a tempo above 350 is then refused, not held.
        SetLimitText(spinBox_PlayValue, 3);
        spinBox_PlayValue->setValue(m_nTempo);
    }
    SetLimitText(lineEdit_KihoText, kValueTextLimit);
    PropertyPage::FinishPageSetUp(this);
    // The words once: the list is the same fifty words as the dialog's, after the empty item.
    TempoWords::AppendTo(comboBox_TempoExpression);
}

// What is selected is an alias in the score; the tempo mark itself is the message behind it.
// Returns null if there is no score or selection, if the first subject is not such an alias, or if
// its original is no tempo mark.
CScTempoMsg* CProperty_TempoView::GetSelectedTempoMsg()
{
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    auto* pAlias = pSelect ? qobject_cast<CScGuideMsgAlias*>(pSelect->GetFirstSelectedSubject()) : nullptr;
    return pAlias ? qobject_cast<CScTempoMsg*>(pAlias->GetOriginalMsg()) : nullptr;
}

// The stored unit counts from 1 and the combo boxes from 0, so unit 1 is index 0. A value outside
// 1 to kCount, such as 0, falls back to the quarter.
int CProperty_TempoView::NoteUnitToIndex(int nUnit)
{
    return nUnit >= 1 && nUnit <= TempoNoteValues::kCount ? nUnit - 1 : TempoNoteValues::kQuarter;
}

// The inverse of NoteUnitToIndex, with the same fallback: index -1, a box without a choice, gives
// the unit of the quarter.
int CProperty_TempoView::IndexToNoteUnit(int nIndex)
{
    return nIndex >= 0 && nIndex < TempoNoteValues::kCount ? nIndex + 1 : TempoNoteValues::kQuarter + 1;
}

void CProperty_TempoView::OnCmd_Update()
{
    // A refill in the middle of an apply would load the mark's old values over the members that
    // ApplyToTempoMsg has yet to write, and the edit would be lost.
    if (m_bApplying)
        return;
    CScTempoMsg* pMark = GetSelectedTempoMsg();
    const bool bMark = pMark != nullptr;
    // A refill shows the mark as it is; the tempo it plays is the mark's until the tempo is edited again.
    m_bTempoEdited = false;
    // Needed before OnCmd_ChangeKihoDispMode is called below: that slot ends in ApplyToTempoMsg,
    // which returns while this flag is set.
    PropertyPage::UpdatingScope updating(m_bUpdating);
    EnableControl(comboBox_Play_HeadType, bMark);
    EnableControl(spinBox_PlayValue, bMark);
    EnableControl(comboBox_Kiho_HeadType, bMark && !pMark->GetSymbolViewMode());
    EnableControl(checkBox_Brace_Visible, bMark);
    EnableControl(radioButton_Kiho_DispMode0, bMark);
    if (bMark) {
        m_nDisplayMode = pMark->GetSymbolViewMode() ? 1 : 0;
        if (m_bSymbolShown)
            OnCmd_ChangeKihoDispMode(m_nDisplayMode == 1 ? radioButton_Kiho_DispMode1 : radioButton_Kiho_DispMode0);
    }
    EnableControl(radioButton_Kiho_DispMode1, bMark);
    EnableControl(comboBox_TempoExpression, bMark && pMark->IsLabelVisible());
    EnableControl(comboBox_Left_HeadType, bMark);
    // Runs last because OnCmd_ChangeKihoDispMode takes m_nDisplayMode from the ticks, which may
    // still belong to the mark shown before. The fill reads the mode from the mark again and then
    // sets the ticks.
    FillControls();
}

// Without a selected mark it changes nothing, so members and controls keep the last mark's values.
void CProperty_TempoView::FillControls()
{
    CScTempoMsg* pMark = GetSelectedTempoMsg();
    if (!pMark)
        return;
    m_nBeatNote = pMark->GetPlayNoteType();
    // The entry unit is a setting of the program and not a property of the mark, so different
    // marks are shown in the same unit.
    m_nEntryUnit = NoteUnitToIndex(CDlgPreference_General::GetState_PlaySet_NoteUnit());
    // The number shown may be rounded or clamped, and so can differ from what the mark plays. That
    // is harmless to the mark as long as m_bTempoEdited is false.
    m_nTempo = TempoNoteValues::ClampTempo(TempoNoteValues::ToUnit(pMark->GetPlayValue(), m_nEntryUnit));
    m_bWordShown = pMark->IsLabelVisible();
    // The word stays also while it is hidden, so that showing it again brings it back.
    m_word = pMark->GetLabel();
    m_wordFontName = pMark->GetFontName();
    m_nWordFontSize = pMark->GetFontSize();
    m_nWordFontStyle = pMark->GetFontStyle();
    m_bSymbolShown = pMark->IsSymbolVisible();
    m_nDisplayMode = pMark->GetSymbolViewMode() ? 1 : 0;
    m_nSecondNote = pMark->GetSymbolType();
    m_bBracketsShown = pMark->IsBraceVisible();
    m_valueText = pMark->GetTempoValueString();
    m_valueFontName = pMark->GetTempoValueFontName();
    m_nValueFontSize = pMark->GetTempoValueFontSize();
    m_nValueFontStyle = pMark->GetTempoValueFontStyle();
    m_wordColor = pMark->GetColor();
    m_symbolColor = pMark->GetSymbolColor();

    // The members are complete before the first control changes. The combo boxes and the spin box
    // emit their signals here, and the flag makes those handlers return.
    PropertyPage::UpdatingScope updating(m_bUpdating);
    comboBox_Play_HeadType->setCurrentIndex(m_nEntryUnit);
    spinBox_PlayValue->setValue(m_nTempo);
    checkBox_TempoExpressionVisible->setChecked(m_bWordShown);
    // A word that is not in the list gives -1 and the box shows nothing. m_word still holds it, so
    // the next apply writes the word back unchanged.
    comboBox_TempoExpression->setCurrentIndex(comboBox_TempoExpression->findText(m_word, Qt::MatchExactly));
    checkBox_Kiho_Visible->setChecked(m_bSymbolShown);
    radioButton_Kiho_DispMode0->setChecked(m_nDisplayMode == 0);
    radioButton_Kiho_DispMode1->setChecked(m_nDisplayMode == 1);
    comboBox_Left_HeadType->setCurrentIndex(m_nBeatNote);
    comboBox_Kiho_HeadType->setCurrentIndex(m_nSecondNote);
    lineEdit_KihoText->setText(m_valueText);
    checkBox_Brace_Visible->setChecked(m_bBracketsShown);
}

void CProperty_TempoView::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    if (!GetSelectedTempoMsg())
        return;
    PropertyPage::UpdatingScope updating(m_bUpdating);
    m_bTempoEdited = false;
    FillControls();
    lineEdit_KihoText->setText(m_valueText);
    ReadShowCheckBoxes();
    // The ticks are already filled here, so the call reads the right mode. Under the updating flag
    // its effect is to enable either the note box or the text field.
    OnCmd_ChangeKihoDispMode(m_nDisplayMode == 1 ? radioButton_Kiho_DispMode1 : radioButton_Kiho_DispMode0);
}

// Both boxes are read together, since ApplyToTempoMsg decides on the pair and not on the box that
// was clicked.
void CProperty_TempoView::ReadShowCheckBoxes()
{
    m_bWordShown = checkBox_TempoExpressionVisible->isChecked();
    m_bSymbolShown = checkBox_Kiho_Visible->isChecked();
}

// Converts the shown tempo to quarters, the unit the mark stores: 66 dotted quarters give 99. When
// the tempo is out of range it returns false and leaves *pPlayValue untouched.
bool CProperty_TempoView::ValidateTempo(int* pPlayValue) const
{
    if (!TempoNoteValues::IsValidTempo(m_nTempo))
        return false;
    *pPlayValue = TempoNoteValues::ToQuarters(m_nTempo, m_nEntryUnit);
    return true;
}

// Writes all the fields the page holds, whichever control changed, so the members must mirror the
// mark before a slot alters one of them. The tempo, the mark and the score are checked before the
// step opens; if one fails, the mark stays as it was.
void CProperty_TempoView::ApplyToTempoMsg()
{
    if (m_bUpdating)
        return;
    int nPlayValue = 0;
    if (!ValidateTempo(&nPlayValue))
        return;
    CScTempoMsg* pMark = GetSelectedTempoMsg();
    CScScore* pScore = pMark ? pMark->GetScore() : nullptr;
    if (!pScore)
        return;
    // A shown tempo is whole beats of the entry unit, which need not be whole quarters (100 quarters show as
    // 66 dotted quarters, which give back 99): a change of another control keeps what the mark plays.
    if (!m_bTempoEdited)
        nPlayValue = pMark->GetPlayValue();
    else if (m_nTypedPlayValue > 0)
        nPlayValue = m_nTypedPlayValue;
    // The exact typed speed serves a single apply. Left in place, it would override the next value
    // from the spin box.
    m_nTypedPlayValue = 0;
    // Set before the step opens and cleared on both ways out, including the one where StartProcess
    // fails; if it stayed set, OnCmd_Update would return at once from then on.
    m_bApplying = true;
    CMString name = LoadTableString(kActionNameTable, kNameTempo);
    if (!CScActionProcess::StartProcess(MakeActionCode("ChGM"), pScore, &name, true)) {
        m_bApplying = false;
        return;
    }
    // Called while the mark still has its old extent; the second call, after ResetCachedRect,
    // covers the new one.
    pMark->Invalidate();
    // Unticking the last of the two show boxes would leave nothing to see: the mark keeps what it shows.
    if (!m_bWordShown && !m_bSymbolShown) {
        // Asks the mark, which still holds the old state, so this has to precede the two setters
        // below. If just the word was shown and its box is unticked, both members are false,
        // IsLabelVisible is still true, and the tick returns. setChecked emits no clicked signal,
        // so no second apply starts.
        if (pMark->IsLabelVisible()) {
            m_bWordShown = true;
            checkBox_TempoExpressionVisible->setChecked(true);
        }
        if (pMark->IsSymbolVisible()) {
            m_bSymbolShown = true;
            checkBox_Kiho_Visible->setChecked(true);
        }
    }
    pMark->SetLabelVisible(m_bWordShown);
    pMark->SetSymbolVisible(m_bSymbolShown);
    pMark->SetPlayValue(static_cast<short>(nPlayValue));
    pMark->SetPlayNoteType(static_cast<short>(m_nBeatNote));
    pMark->SetLabel(m_word);
    pMark->SetFontName(m_wordFontName);
    pMark->SetFontSize(m_nWordFontSize);
    pMark->SetFontStyle(m_nWordFontStyle);
    pMark->SetSymbolViewMode(m_nDisplayMode == 1);
    pMark->SetSymbolType(static_cast<short>(m_nSecondNote));
    pMark->SetBraceVisible(m_bBracketsShown);
    pMark->SetTempoValueString(m_valueText);
    pMark->SetTempoValueFontName(m_valueFontName);
    pMark->SetTempoValueFontSize(m_nValueFontSize);
    pMark->SetTempoValueFontStyle(m_nValueFontStyle);
    pMark->SetSymbolColor(m_symbolColor, true);
    pMark->SetColor(m_wordColor, true);
    // The entry unit goes to the settings, from where FillControls reads it for the next mark.
    // IndexToNoteUnit turns the index back into the count from 1.
    CDlgPreference_General::SetState_PlaySet_NoteUnit(IndexToNoteUnit(m_nEntryUnit));
    CScPartList* pPartList = pScore->GetPartList();
    // The signal goes out only if this mark is the tempo found in the first guide bar; a change to
    // a later mark does not send it.
    CScGuideBar* pFirstColumn = pPartList ? pPartList->GetGuideBarAt(0) : nullptr;
    if (pFirstColumn && pFirstColumn->FindSubObject(ScKind::kTempo) == pMark)
        emit pScore->firstTempoBarChanged(nPlayValue);
    pMark->ResetCachedRect();
    pMark->Invalidate();
    CScActionProcess::EndProcess(true, pMark, pMark, true);
    PropertyPage::RefreshWorkingViews();
    // Cleared after the views are refreshed, so a refill caused by that refresh is skipped too.
    m_bApplying = false;
}

void CProperty_TempoView::OnCmd_Play_HeadType()
{
    if (!GetSelectedTempoMsg() || m_bUpdating)
        return;
    // The old unit must be kept before the member is overwritten, since ChangeUnit needs both: 120
    // in quarters becomes 80 in dotted quarters.
    const int nOldUnit = m_nEntryUnit;
    m_nEntryUnit = comboBox_Play_HeadType->currentIndex();
    m_bTempoEdited = true;
    // The speed stays while the unit changes. The box shows the new number without its own apply, so that
    // the change is one undo step.
    m_nTempo = TempoNoteValues::ClampTempo(
        TempoNoteValues::ChangeUnit(spinBox_PlayValue->value(), nOldUnit, m_nEntryUnit));
    if (m_nTempo != spinBox_PlayValue->value()) {
        {
            const QSignalBlocker blocker(spinBox_PlayValue);
            spinBox_PlayValue->setValue(m_nTempo);
        }
        // The text after the equals sign follows the new number, which replaces any typed wording
        // such as "ca. 80". If the number stays the same, the text stays too.
        m_valueText = CMString::number(m_nTempo);
        lineEdit_KihoText->setText(m_valueText);
    }
    ApplyToTempoMsg();
}

void CProperty_TempoView::OnCmd_TempoValue()
{
    if (m_bUpdating)
        return;
    m_nTempo = spinBox_PlayValue->value();
    // Tells ApplyToTempoMsg to take the number in the box instead of the speed the mark already
    // has.
    m_bTempoEdited = true;
    m_valueText = CMString::number(m_nTempo);
    lineEdit_KihoText->setText(m_valueText);
    ApplyToTempoMsg();
}

void CProperty_TempoView::OnCmd_TempoViewString()
{
    if (m_bUpdating)
        return;
    // Taken when the typing is done, as one step: not 4 and 40 on the way to 400.
    m_valueText = CMString(lineEdit_KihoText->text());
    // Lets TakeTypedValueText tell real typing from a field that was entered and left unchanged.
    m_bValueTextTyped = true;
}

void CProperty_TempoView::TakeTypedValueText()
{
    if (m_bUpdating || !m_bValueTextTyped || !GetSelectedTempoMsg())
        return;
    m_bValueTextTyped = false;
    m_valueText = CMString(lineEdit_KihoText->text());
    // A plain number after "=" is the tempo itself, counted in the beat note before the sign; the tempo box
    // shows it in its own unit. Any other text ("ca. 80") is only shown, and the mark plays as it did.
    bool bNumber = false;
    // Spaces around the number are ignored, so " 80 " counts as 80. An empty field is no number:
    // the empty text is stored and the speed stays.
    const int nTyped = lineEdit_KihoText->text().trimmed().toInt(&bNumber);
    if (bNumber) {
        // The typed number passes through quarters because the beat note and the entry unit can
        // differ. With a quarter as beat note and a dotted quarter as entry unit, 100 gives
        // nQuarters 100 and nShown 66. The box's 66 would convert back to 99, so nQuarters is kept
        // for the apply.
        const int nQuarters = TempoNoteValues::ToQuarters(nTyped, m_nBeatNote);
        const int nShown = TempoNoteValues::ToUnit(nQuarters, m_nEntryUnit);
        // As in the tempo box, a tempo outside the range is not stored.
        if (!TempoNoteValues::IsValidTempo(nShown))
            return;
        m_nTempo = nShown;
        m_bTempoEdited = true;
        // The typed speed exactly, where the box's unit shows it only rounded.
        m_nTypedPlayValue = nQuarters;
        // Without the blocker, setValue would run OnCmd_TempoValue, which replaces the typed text
        // with the box's number, 66 instead of 100 in that case, and applies a step of its own. It
        // lasts to the end of this block, before the apply below.
        const QSignalBlocker blocker(spinBox_PlayValue);
        spinBox_PlayValue->setValue(m_nTempo);
    }
    ApplyToTempoMsg();
}

void CProperty_TempoView::OnCmd_TempoExpression()
{
    if (m_bUpdating)
        return;
    // The empty first item gives an empty word, which is how a word is removed from the mark.
    m_word = CMString(comboBox_TempoExpression->currentText());
    ApplyToTempoMsg();
}

void CProperty_TempoView::OnCmd_Kiho_HeadType()
{
    if (m_bUpdating)
        return;
    m_nSecondNote = comboBox_Kiho_HeadType->currentIndex();
    ApplyToTempoMsg();
}

void CProperty_TempoView::OnCmd_Kiho_LeftHeadType()
{
    if (m_bUpdating)
        return;
    m_nBeatNote = comboBox_Left_HeadType->currentIndex();
    ApplyToTempoMsg();
}

void CProperty_TempoView::OnCmd_Brace_Visible()
{
    // No test of m_bUpdating is needed here: setChecked emits no clicked signal, and
    // ApplyToTempoMsg tests the flag itself.
    m_bBracketsShown = checkBox_Brace_Visible->isChecked();
    ApplyToTempoMsg();
}

void CProperty_TempoView::OnCmd_CheckTempoExpression()
{
    ReadShowCheckBoxes();
    // Hiding the word disables its list but leaves m_word alone, so ticking the box again brings
    // the same word back.
    EnableControl(comboBox_TempoExpression, m_bWordShown);
    ApplyToTempoMsg();
}

void CProperty_TempoView::OnCmd_KihoCheckGroup()
{
    ReadShowCheckBoxes();
    const bool bShown = m_bSymbolShown;
    EnableControl(radioButton_Kiho_DispMode0, bShown);
    EnableControl(radioButton_Kiho_DispMode1, bShown);
    // The note box and the text field are alternatives: with the symbol shown, the ticked radio
    // button decides which one is enabled, and with it hidden both are disabled.
    EnableControl(comboBox_Kiho_HeadType, bShown && radioButton_Kiho_DispMode0->isChecked());
    EnableControl(lineEdit_KihoText, bShown && radioButton_Kiho_DispMode1->isChecked());
    EnableControl(comboBox_Left_HeadType, bShown);
    EnableControl(checkBox_Brace_Visible, bShown);
    ApplyToTempoMsg();
}

void CProperty_TempoView::OnCmd_ChangeKihoDispMode(QWidget* pWidget)
{
    // The argument decides which field is enabled, while the mode is read from the ticks. After a
    // click the two agree, because a radio button is ticked before it emits clicked. The page also
    // calls this while refilling, and then the apply at the end returns at once.
    EnableControl(comboBox_Kiho_HeadType, pWidget == radioButton_Kiho_DispMode0);
    EnableControl(lineEdit_KihoText, pWidget == radioButton_Kiho_DispMode1);
    m_nDisplayMode = radioButton_Kiho_DispMode0->isChecked() ? 0 : 1;
    ApplyToTempoMsg();
}
