/*
 * Builds the tuplet dialog, fills it from one tuplet or from the stored defaults, and writes the
 * choices back on OK. Each handler reads its values from the controls and ends by redrawing the
 * preview through a scratch tuplet, apart from the one for "Apply to all tuplets", which only
 * keeps a flag. While m_bInitialized is false the handlers return at once, so loading has to set
 * the stored numbers, the enabling and the preview itself. OK first tests the shown ratio against
 * the tuplets it would change, then stores the defaults, and only then touches the score, because
 * the tuplets are handed no values of their own.
 */
#include "dialogs/symbols/CDlgTuplet.h"

#include "dialogs/symbols/CDlgTuplet_Preview.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/CScMultiNodeList.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "settings/prefs/CScTupletDefInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {
// The rows follow the order of the entries in the kind box, so a box index is also a row number:
// index 1, "Triplet", gives 3:2, and index 8, "Decuplet", gives 10:8. Changing the order in one
// place means changing it in the other, and the bounds 0..8 used elsewhere depend on the nine
// rows.
constexpr int kStandard[9][2] = {{2, 3}, {3, 2}, {4, 3}, {5, 4}, {6, 4}, {7, 4}, {8, 6}, {9, 8}, {10, 8}};
// The undo name of a tuplet change (entry of the action-name table).
constexpr int kNameTuplet = 14;

// Finds the row that holds exactly this pair; ratios are not reduced first. 6:4 gives 4 and 3:2
// gives 1, although both express the same proportion, while 12:8 gives -1.
int StandardIndexOf(int first, int second)
{
    for (int i = 0; i < 9; ++i) {
        if (kStandard[i][0] == first && kStandard[i][1] == second)
            return i;
    }
    return -1;
}
} // namespace

// On a false return both outputs stay untouched. ShownRatio depends on that: it fills in the
// number boxes' values first and lets this call overwrite them.
bool CDlgTuplet::StandardNumbers(int index, int* first, int* second)
{
    if (index < 0 || index > 8)
        return false;
    *first = kStandard[index][0];
    *second = kStandard[index][1];
    return true;
}

// The handlers are connected before the controls get their starting values. The signals fired by
// those values do nothing, since m_bInitialized stays false until LoadControls has run.
CDlgTuplet::CDlgTuplet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgTuplet"));
    setWindowTitle(tr("Tuplet"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setFixedSize(500, 352);
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);
    auto* layout = new QVBoxLayout;
    columns->addLayout(layout);

    auto* play = new QGroupBox(tr("Play"), this);
    auto* playGrid = new QGridLayout(play);
    radioButton_TupletStandard = new QRadioButton(tr("Default"), play);
    comboBox_StandardTupletType = new QComboBox(play);
    // The position of each name is the index into kStandard and also the value stored as the
    // default standard kind, so an entry cannot be moved on its own.
    comboBox_StandardTupletType->addItems({tr("Duplet"), tr("Triplet"), tr("Quadruplet"), tr("Quintuplet"),
                                           tr("Sextuplet"), tr("Septuplet"), tr("Octuplet"), tr("Nontuplet"),
                                           tr("Decuplet")});
    radioButton_TupletNoneStandard = new QRadioButton(tr("Other"), play);
    spinBox_TupletValue1 = new QSpinBox(play);
    spinBox_TupletValue2 = new QSpinBox(play);
    // Qt's spin box clamps whatever setValue is given to this range, and ReadValues uses that to
    // bring stored numbers within 1..99.
    for (QSpinBox* box : {spinBox_TupletValue1, spinBox_TupletValue2})
        box->setRange(1, 99);
    playGrid->addWidget(radioButton_TupletStandard, 0, 0);
    playGrid->addWidget(comboBox_StandardTupletType, 0, 1, 1, 3);
    playGrid->addWidget(radioButton_TupletNoneStandard, 1, 0);
    playGrid->addWidget(spinBox_TupletValue1, 1, 1);
    playGrid->addWidget(new QLabel(QStringLiteral(":"), play), 1, 2);
    playGrid->addWidget(spinBox_TupletValue2, 1, 3);
    layout->addWidget(play);

    checkBox_TupletVisible = new QCheckBox(tr("Show Tuplet"), this);
    layout->addWidget(checkBox_TupletVisible);

    groupBox_3 = new QGroupBox(this);
    auto* shown = new QGridLayout(groupBox_3);
    // The looks are pictures only; their tool tips name them for readers that cannot see them.
    comboBox_BraceDispType = new QComboBox(groupBox_3);
    comboBox_NumDispType = new QComboBox(groupBox_3);
    // QT_TR_NOOP only marks the texts for the translation tools; the translation itself happens in
    // the tr() calls in the loops below. The order matches the numbers in the image names and the
    // indices stored as bracket and number type.
    const char* const bracketLooks[] = {QT_TR_NOOP("Square bracket, number above"),
                                        QT_TR_NOOP("Curved bracket, number above"),
                                        QT_TR_NOOP("Square bracket broken by the number"),
                                        QT_TR_NOOP("Curved bracket broken by the number"), QT_TR_NOOP("Number only")};
    const char* const numberLooks[] = {QT_TR_NOOP("Number"), QT_TR_NOOP("Number with an arc above"),
                                       QT_TR_NOOP("Number with an arc below")};
    for (int i = 0; i < 5; ++i) {
        comboBox_BraceDispType->addItem(
            QIcon(QStringLiteral(":/Image/Resources/images/51812_%1_2.PNG").arg(i)), QString());
        comboBox_BraceDispType->setItemData(i, tr(bracketLooks[i]), Qt::ToolTipRole);
    }
    for (int i = 0; i < 3; ++i) {
        comboBox_NumDispType->addItem(QIcon(QStringLiteral(":/Image/Resources/images/51813_%1_2.PNG").arg(i)),
                                      QString());
        comboBox_NumDispType->setItemData(i, tr(numberLooks[i]), Qt::ToolTipRole);
    }
    for (QComboBox* box : {comboBox_BraceDispType, comboBox_NumDispType}) {
        box->setIconSize(QSize(40, 40));
        box->setFixedWidth(77);
        QFont larger = box->font();
        larger.setPointSize(10);
        box->setFont(larger);
    }
    checkBox_SecondNum_Visible = new QCheckBox(tr("Show second number"), groupBox_3);
    checkBox_ToNoteHead_Visible = new QCheckBox(tr("Append toward notehead"), groupBox_3);
    checkBox_UserVisible = new QCheckBox(tr("Other"), groupBox_3);
    lineEdit_TupletString = new QLineEdit(QStringLiteral("0"), groupBox_3);
    lineEdit_TupletString->setMaxLength(2);
    // The validator admits up to 100, but the length limit of two characters means that 99 is the
    // largest number that can be typed.
    lineEdit_TupletString->setValidator(new QIntValidator(0, 100, this));
    checkBox_Apply_to_all_tuplets = new QCheckBox(tr("Apply to all tuplets"), groupBox_3);
    shown->addWidget(new QLabel(tr("Group display type:"), groupBox_3), 0, 0);
    shown->addWidget(comboBox_BraceDispType, 0, 1);
    shown->addWidget(new QLabel(tr("Number display type:"), groupBox_3), 1, 0);
    shown->addWidget(comboBox_NumDispType, 1, 1);
    shown->addWidget(checkBox_SecondNum_Visible, 2, 0, 1, 2);
    shown->addWidget(checkBox_ToNoteHead_Visible, 3, 0, 1, 2);
    shown->addWidget(checkBox_UserVisible, 4, 0);
    shown->addWidget(lineEdit_TupletString, 4, 1);
    shown->addWidget(checkBox_Apply_to_all_tuplets, 5, 0, 1, 2);
    layout->addWidget(groupBox_3);

    // The preview stands at the foot of the right column over its staff picture.
    auto* right = new QVBoxLayout;
    right->addStretch(1);
    widget_Preview = new CDlgTuplet_Preview(this);
    widget_Preview->setObjectName(QStringLiteral("widget_Preview"));
    widget_Preview->setFixedSize(203, 129);
    widget_Preview->setStyleSheet(QStringLiteral("background-image: url(:/Image/Resources/images/51663.PNG);"));
    right->addWidget(widget_Preview);
    right->addStretch(1);
    columns->addLayout(right);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    outer->addWidget(buttonBox);

    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgTuplet::on_pushButton_OK_clicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // clicked comes from the user's action and not from setChecked, so loading the controls never
    // runs OnCmd_TupletType. UpdateEnabling does the enabling in that case.
    for (QRadioButton* button : {radioButton_TupletStandard, radioButton_TupletNoneStandard})
        connect(button, &QRadioButton::clicked, this, [this, button]() { OnCmd_TupletType(button); });
    // activated fires only when the user picks an entry, so setting the index in code leaves the
    // number boxes alone. The preview still follows such a change through the currentIndexChanged
    // connection further down.
    connect(comboBox_StandardTupletType, QOverload<int>::of(&QComboBox::activated), this,
            &CDlgTuplet::OnCmd_StandardTupletType);
    connect(spinBox_TupletValue1, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this]() { OnCmd_NoneStandardTupletType(0); });
    connect(spinBox_TupletValue2, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this]() { OnCmd_NoneStandardTupletType(1); });
    // The looks follow the current item, whether chosen by mouse, by key or set by a caller.
    for (QComboBox* box : {comboBox_StandardTupletType, comboBox_BraceDispType, comboBox_NumDispType})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CDlgTuplet::OnCmd_TupletDisp);
    connect(checkBox_ToNoteHead_Visible, &QCheckBox::stateChanged, this, &CDlgTuplet::OnCmd_TupletDisp);
    connect(checkBox_TupletVisible, &QCheckBox::stateChanged, this, &CDlgTuplet::OnCmd_TupletVisible);
    connect(checkBox_SecondNum_Visible, &QCheckBox::stateChanged, this,
            &CDlgTuplet::on_checkBox_SecondNum_Visible_stateChanged);
    connect(checkBox_UserVisible, &QCheckBox::stateChanged, this,
            &CDlgTuplet::on_checkBox_UserVisible_stateChanged);
    connect(lineEdit_TupletString, &QLineEdit::textChanged, this, &CDlgTuplet::OnCmd_TupletString);
    connect(checkBox_Apply_to_all_tuplets, &QCheckBox::stateChanged, this, &CDlgTuplet::OnCmd_ApplyToAllTuplets);
    // This tuplet exists only to be drawn. UpdatePreviewTuplet writes the shown choices into it,
    // so the preview never alters a tuplet of the score.
    m_pPreviewTuplet = new CScTuplet(nullptr);
    // The state shown until Init loads real values: a visible 3:2 triplet with the last bracket
    // look, "Number only". The explicit UpdateEnabling at the end is needed because the handlers
    // are still quiet.
    radioButton_TupletStandard->setChecked(true);
    comboBox_StandardTupletType->setCurrentIndex(1);
    spinBox_TupletValue1->setValue(3);
    spinBox_TupletValue2->setValue(2);
    checkBox_TupletVisible->setChecked(true);
    comboBox_BraceDispType->setCurrentIndex(4);
    UpdateEnabling();
}

CDlgTuplet::~CDlgTuplet()
{
    // The child widgets are deleted by Qt along with the dialog; the scratch tuplet is not one of
    // them and has to be freed here.
    delete m_pPreviewTuplet;
}

void CDlgTuplet::Init(CScObject* score, CScObject* tuplet)
{
    // Lowered again for a dialog that was already loaded once; otherwise each control set during
    // the new load would redraw the preview from a half-loaded mixture of old and new values.
    m_bInitialized = false;
    m_pScore = qobject_cast<CScScore*>(score);
    if (tuplet)
        m_pTuplet = qobject_cast<CScTuplet*>(tuplet);
    LoadControls();
}

// The order matters: enabling and preview are worked out from the controls, so ReadValues comes
// first, and the handlers are switched on only when everything agrees.
void CDlgTuplet::LoadControls()
{
    ReadValues();
    UpdateEnabling();
    UpdatePreviewTuplet();
    if (checkBox_UserVisible->isChecked()) {
        lineEdit_TupletString->setFocus();
        lineEdit_TupletString->selectAll();
    }
    m_bInitialized = true;
}

// Takes every value from the defaults first and then, if a tuplet is being edited, replaces them
// with the tuplet's own. Without a score the controls keep what they show.
void CDlgTuplet::ReadValues()
{
    if (!m_pScore)
        return;
    CScTupletDefInfo* defaults = ScPreferenceStates::Get()->GetTupletDefInfo();
    int kind = defaults->GetTupletType();
    int standard = defaults->GetStandardTupletType();
    int first = defaults->GetNoneStandardTupletValue1();
    int second = defaults->GetNoneStandardTupletValue2();
    bool visible = defaults->IsTupletVisible();
    int bracket = defaults->GetBraceDispType();
    int numberStyle = defaults->GetNumDispType();
    bool twoNumbers = defaults->IsSecondNumVisible();
    bool noteHeadSide = defaults->IsToNoteHead_Visible();
    QString text = defaults->GetTupletViewString();
    if (m_pTuplet) {
        first = m_pTuplet->GetKindA();
        second = m_pTuplet->GetKindB();
        // A pair that is no standard kind shows as "Other"; the kind box keeps the last standard kind.
        const int index = StandardIndexOf(first, second);
        // Kind 0 is "Default" and 1 is "Other". A 7:4 tuplet is found at index 5 and gives kind 0;
        // a 7:5 tuplet gives -1 and so kind 1, with both numbers shown in the number boxes.
        kind = index < 0 ? 1 : 0;
        if (index >= 0)
            standard = index;
        visible = m_pTuplet->IsVisible();
        bracket = m_pTuplet->GetBraceDispType();
        numberStyle = m_pTuplet->GetNumDispType();
        twoNumbers = m_pTuplet->IsViewTwoNumber();
        noteHeadSide = m_pTuplet->IsJoinToNoteHead();
        text = m_pTuplet->GetUserText();
    }
    (kind == 0 ? radioButton_TupletStandard : radioButton_TupletNoneStandard)->setChecked(true);
    // The clamps here and on the two looks below keep a stored index within the entries of its
    // box, since an index outside them would leave the box without a current item.
    comboBox_StandardTupletType->setCurrentIndex(std::clamp(standard, 0, 8));
    // Numbers out of range (an old preferences file) show and are kept clamped.
    spinBox_TupletValue1->setValue(first);
    spinBox_TupletValue2->setValue(second);
    // Read back from the boxes instead of copied from first and second, because the boxes may have
    // clamped them: a stored 0 becomes 1 and 120 becomes 99. The valueChanged handlers, which
    // normally keep these members current, are quiet during loading.
    m_nTupletValue1 = spinBox_TupletValue1->value();
    m_nTupletValue2 = spinBox_TupletValue2->value();
    checkBox_TupletVisible->setChecked(visible);
    comboBox_BraceDispType->setCurrentIndex(std::clamp(bracket, 0, 4));
    comboBox_NumDispType->setCurrentIndex(std::clamp(numberStyle, 0, 2));
    checkBox_SecondNum_Visible->setChecked(twoNumbers);
    checkBox_ToNoteHead_Visible->setChecked(noteHeadSide);
    // No separate flag records the choice of a user text; a text that is not empty stands for it.
    // Checking "Other" and leaving the field empty therefore loads as unchecked next time.
    checkBox_UserVisible->setChecked(!text.isEmpty());
    lineEdit_TupletString->setText(text);
    m_bApplyToAllTuplets = checkBox_Apply_to_all_tuplets->isChecked();
}

// Copies the whole state of the controls on each call, so a handler need not say what changed. It
// does nothing until Init has supplied a score.
void CDlgTuplet::UpdatePreviewTuplet()
{
    if (!m_pScore || !m_pPreviewTuplet)
        return;
    widget_Preview->SetData(m_pScore, m_pPreviewTuplet);
    int first = 0;
    int second = 0;
    ShownRatio(&first, &second);
    // The clamp also makes the narrowing cast lossless, as 1..99 fits in an unsigned char.
    m_pPreviewTuplet->SetKindA(static_cast<unsigned char>(std::clamp(first, 1, 99)));
    m_pPreviewTuplet->SetKindB(static_cast<unsigned char>(std::clamp(second, 1, 99)));
    m_pPreviewTuplet->SetViewTwoNumber(checkBox_SecondNum_Visible->isChecked());
    m_pPreviewTuplet->SetNumDispType(comboBox_NumDispType->currentIndex());
    // The sign of the height tells the preview the side: below toward the note heads.
    m_pPreviewTuplet->SetHeight(checkBox_ToNoteHead_Visible->isChecked() ? -1 : 1);
    // The bracket look is passed on only while the tuplet is visible; a hidden one keeps the look
    // it was last given.
    m_pPreviewTuplet->SetVisible(checkBox_TupletVisible->isChecked());
    if (checkBox_TupletVisible->isChecked())
        m_pPreviewTuplet->SetBraceDispType(static_cast<unsigned char>(comboBox_BraceDispType->currentIndex()));
    m_pPreviewTuplet->SetUserText(checkBox_UserVisible->isChecked() ? CMString(lineEdit_TupletString->text())
                                                                   : CMString());
    widget_Preview->update();
}

// The widgets are enabled before any of them is given the focus, since Qt gives no focus to a
// disabled widget.
void CDlgTuplet::OnCmd_TupletType(QWidget* pWidget)
{
    if (!m_bInitialized)
        return;
    const bool standard = pWidget == radioButton_TupletStandard;
    comboBox_StandardTupletType->setEnabled(standard);
    spinBox_TupletValue1->setEnabled(!standard);
    spinBox_TupletValue2->setEnabled(!standard);
    if (standard) {
        // Back to a standard kind: its numbers return to the number boxes.
        OnCmd_StandardTupletType(comboBox_StandardTupletType->currentIndex());
    } else {
        spinBox_TupletValue1->setFocus();
        OnCmd_NoneStandardTupletType(0);
    }
}

// Writing the number boxes fires valueChanged, which stores each number through
// OnCmd_NoneStandardTupletType. Choosing "Quintuplet", index 3, thus leaves 5 and 4 both in the
// boxes and in m_nTupletValue1 and m_nTupletValue2.
void CDlgTuplet::OnCmd_StandardTupletType(int index)
{
    if (!m_bInitialized)
        return;
    int first = 0;
    int second = 0;
    if (StandardNumbers(index, &first, &second)) {
        spinBox_TupletValue1->setValue(first);
        spinBox_TupletValue2->setValue(second);
    }
    // Needed for the case where both boxes already held these numbers: they then send no signal,
    // and nothing else here would redraw.
    UpdatePreviewTuplet();
}

void CDlgTuplet::OnCmd_NoneStandardTupletType(int index)
{
    if (!m_bInitialized)
        return;
    if (index == 0)
        m_nTupletValue1 = spinBox_TupletValue1->value();
    else
        m_nTupletValue2 = spinBox_TupletValue2->value();
    ClampNumbers();
    UpdatePreviewTuplet();
}

// Serves the kind box, both look boxes and the notehead check box. The argument means something
// different for each sender, so it is ignored and the controls are read instead.
void CDlgTuplet::OnCmd_TupletDisp(int)
{
    if (!m_bInitialized)
        return;
    lineEdit_TupletString->setEnabled(checkBox_UserVisible->isChecked() && checkBox_TupletVisible->isChecked());
    UpdatePreviewTuplet();
}

void CDlgTuplet::OnCmd_TupletVisible(int)
{
    if (!m_bInitialized)
        return;
    // Disabling the group box disables every control inside it, the text field and "Apply to all
    // tuplets" included, without losing their values.
    groupBox_3->setEnabled(checkBox_TupletVisible->isChecked());
    UpdatePreviewTuplet();
}

void CDlgTuplet::on_checkBox_SecondNum_Visible_stateChanged(int)
{
    if (!m_bInitialized)
        return;
    UpdatePreviewTuplet();
}

void CDlgTuplet::on_checkBox_UserVisible_stateChanged(int)
{
    if (!m_bInitialized)
        return;
    const bool user = checkBox_UserVisible->isChecked();
    lineEdit_TupletString->setEnabled(user);
    if (user) {
        lineEdit_TupletString->setFocus();
        lineEdit_TupletString->selectAll();
    }
    UpdatePreviewTuplet();
}

// Runs at every change of the text, so the preview follows the typing. The argument is not used
// because UpdatePreviewTuplet reads the field itself.
void CDlgTuplet::OnCmd_TupletString(QString str)
{
    Q_UNUSED(str);
    if (!m_bInitialized)
        return;
    UpdatePreviewTuplet();
}

void CDlgTuplet::OnCmd_ApplyToAllTuplets(int)
{
    if (!m_bInitialized)
        return;
    // No redraw here: the flag affects which tuplets OK changes, not how one looks.
    // TupletsToChange and ApplyChanges read this member, not the check box.
    m_bApplyToAllTuplets = checkBox_Apply_to_all_tuplets->isChecked();
}

// Corrects the numbers instead of rejecting them, so the result is true in every case.
bool CDlgTuplet::ClampNumbers()
{
    m_nTupletValue1 = std::clamp(m_nTupletValue1, 1, 99);
    m_nTupletValue2 = std::clamp(m_nTupletValue2, 1, 99);
    return true;
}

// Derives all enabling from the check states alone, which makes it usable after loading, when no
// handler has run.
void CDlgTuplet::UpdateEnabling()
{
    const bool standard = radioButton_TupletStandard->isChecked();
    comboBox_StandardTupletType->setEnabled(standard);
    spinBox_TupletValue1->setEnabled(!standard);
    spinBox_TupletValue2->setEnabled(!standard);
    groupBox_3->setEnabled(checkBox_TupletVisible->isChecked());
    lineEdit_TupletString->setEnabled(checkBox_UserVisible->isChecked() &&
                                      checkBox_TupletVisible->isChecked());
}

// The ratio stored as the "Other" pair is the one shown, even with a standard kind chosen: after
// OK on "Sextuplet" the defaults hold kind index 4 and also the pair 6:4.
void CDlgTuplet::StoreDefaults()
{
    CScTupletDefInfo* defaults = ScPreferenceStates::Get()->GetTupletDefInfo();
    const bool standard = radioButton_TupletStandard->isChecked();
    int first = 0;
    int second = 0;
    ShownRatio(&first, &second);
    defaults->SetTupletType(standard ? 0 : 1);
    defaults->SetStandardTupletType(comboBox_StandardTupletType->currentIndex());
    defaults->SetNoneStandardTupletValue(std::clamp(first, 1, 99), std::clamp(second, 1, 99));
    defaults->SetTupletVisible(checkBox_TupletVisible->isChecked());
    defaults->SetBraceDispType(comboBox_BraceDispType->currentIndex());
    defaults->SetNumDispType(comboBox_NumDispType->currentIndex());
    defaults->SetSecondNumVisible(checkBox_SecondNum_Visible->isChecked());
    defaults->SetToNoteHead_Visible(checkBox_ToNoteHead_Visible->isChecked());
    // Without "Other" the number shows, whatever the text field still holds.
    defaults->SetTupletViewString(checkBox_UserVisible->isChecked() ? CMString(lineEdit_TupletString->text())
                                                                    : CMString());
}

void CDlgTuplet::ShownRatio(int* first, int* second) const
{
    *first = m_nTupletValue1;
    *second = m_nTupletValue2;
    // With "Default" checked the kind box decides. If it stands on "Septuplet" the result is 7:4,
    // whatever the number boxes hold; an index outside the table leaves the number boxes' pair in
    // place.
    if (radioButton_TupletStandard->isChecked())
        StandardNumbers(comboBox_StandardTupletType->currentIndex(), first, second);
}

// The cases are tried in the same order as in ApplyChanges: all tuplets, then the edited one, then
// the selection. The two have to be kept in step, or OK would test the ratio on other tuplets than
// those it changes.
std::vector<CScTuplet*> CDlgTuplet::TupletsToChange() const
{
    std::vector<CScTuplet*> tuplets;
    if (!m_pScore)
        return tuplets;
    CScSelect* select = m_pScore->GetSelect();
    if (m_bApplyToAllTuplets && select) {
        CScPartList* parts = m_pScore->GetPartList();
        for (int p = 0; parts && p < parts->GetPartCount(); ++p) {
            CScObjectList* list = parts->GetPartAt(p)->GetMultiNodeList();
            for (CScObject* sub = list ? list->GetFirstSubObject() : nullptr; sub;
                 sub = sub->GetNextObject()) {
                auto* tuplet = qobject_cast<CScTuplet*>(sub);
                // Tuplets marked deleted are still met in the list and are passed over, as are
                // those without a first note.
                if (tuplet && !tuplet->IsDeleted() && tuplet->GetFirstNote())
                    tuplets.push_back(tuplet);
            }
        }
    } else if (m_pTuplet) {
        tuplets.push_back(m_pTuplet);
    } else if (select && select->IsAnySelected()) {
        // The tuplets the selected notes carry, and tuplets selected themselves, which OK restyles through
        // the selection.
        std::vector<CScObject*> carried;
        m_pScore->CollectSelectedTuplets(&carried);
        CMPtrArray selected;
        // This list holds selected objects of every kind; the cast in the next loop sorts out the
        // tuplets.
        select->CollectSelectedObjects(&selected, 0);
        for (int i = 0; i < selected.GetSize(); ++i)
            carried.push_back(static_cast<CScObject*>(selected.GetAt(i)));
        for (CScObject* object : carried) {
            auto* tuplet = qobject_cast<CScTuplet*>(object);
            // A tuplet can be selected itself and also be carried by a selected note, and would
            // then turn up in both lists; it is taken once.
            const bool listed = std::find(tuplets.begin(), tuplets.end(), tuplet) != tuplets.end();
            if (tuplet && !tuplet->IsDeleted() && !listed)
                tuplets.push_back(tuplet);
        }
    }
    return tuplets;
}

CScTuplet* CDlgTuplet::TupletRefusingRatio(int first, int second) const
{
    // As the tuplet itself decides when it takes the defaults: a tuplet read from a scan keeps whatever
    // ratio it is given, any other may not push its voice past the end of its bar.
    for (CScTuplet* tuplet : TupletsToChange()) {
        if (!tuplet->IsScanMode() && !tuplet->CanTakeRatio(first, second))
            return tuplet;
    }
    // Also the result when there is no tuplet to test, as when OK is going to make new ones over
    // the selection.
    return nullptr;
}

void CDlgTuplet::on_pushButton_OK_clicked()
{
    // A ratio a tuplet cannot take would be dropped tuplet by tuplet without a word; it is refused here,
    // before the defaults or the score change, and the dialog stays open for another choice.
    ClampNumbers();
    // The test uses the same ShownRatio that StoreDefaults uses later, so the ratio tested is the
    // ratio stored.
    int first = 0;
    int second = 0;
    ShownRatio(&first, &second);
    if (TupletRefusingRatio(first, second)) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Cantivo"),
                        tr("At %1:%2 the notes of a tuplet would no longer fit in their bar. Choose another ratio, "
                           "or make room in the bar first.")
                            .arg(first)
                            .arg(second),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    // The dialog closes only after the changes are made. Cancel goes straight to QDialog::reject
    // and so never comes past this point.
    ApplyChanges();
    accept();
}

// Chooses one of three targets and wraps the change in one action process. EndProcess is called
// only where StartProcess returned true, so each call ends just the process it opened itself.
void CDlgTuplet::ApplyChanges()
{
    if (!m_pScore)
        return;
    // Has to come before the SetAttribute calls: they pass null for the data, and the tuplets take
    // ratio and looks from the defaults written here.
    StoreDefaults();
    CScSelect* select = m_pScore->GetSelect();
    const int voice = m_pScore->GetHeadVoice() ? m_pScore->GetHeadVoice()->GetCurrentVoice() : 0;
    CMString name = LoadTableString(4, kNameTuplet);
    if (m_bApplyToAllTuplets && select) {
        // The selection is emptied before the tuplets change; afterwards only the tuplet the
        // dialog was opened for, if there is one, is selected again.
        select->ClearSelection(false);
        // The tuplets are gathered into a vector first, so the walk through the parts' lists is
        // over before the first tuplet changes.
        const std::vector<CScTuplet*> tuplets = TupletsToChange();
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("STup"), m_pScore, &name, true);
        for (CScTuplet* tuplet : tuplets)
            tuplet->SetAttribute(MakeActionCode("STup"), voice, nullptr);
        if (opened)
            CScActionProcess::EndProcess(true, m_pTuplet, nullptr, true);
        if (m_pTuplet) {
            select->AddSelectObject(m_pTuplet, false);
            select->NormalizeSelection();
        }
    } else if (m_pTuplet) {
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("STup"), m_pScore, &name, true);
        m_pTuplet->SetAttribute(MakeActionCode("STup"), voice, nullptr);
        if (opened)
            CScActionProcess::EndProcess(true, m_pTuplet, nullptr, true);
        // Cleared only after EndProcess, which still receives the tuplet. From here on the dialog
        // no longer refers to it.
        m_pTuplet = nullptr;
    } else if (select && select->IsAnySelected()) {
        // Notes that carry tuplets keep them, changed to the choices; only notes without one get new ones.
        // (The tuplet command's toggle, which takes carried tuplets off, is not what OK asks for.)
        std::vector<CScObject*> carried;
        m_pScore->CollectSelectedTuplets(&carried);
        // A single carried tuplet is enough for this path. Selected notes without a tuplet then
        // get none; new tuplets are made only when no selected note carries one.
        if (!carried.empty()) {
            const bool opened = CScActionProcess::StartProcess(MakeActionCode("STup"), m_pScore, &name, true);
            for (CScObject* tuplet : carried)
                tuplet->SetAttribute(MakeActionCode("STup"), voice, nullptr);
            if (opened)
                CScActionProcess::EndProcess(true, m_pScore, nullptr, true);
        } else {
            const bool opened = CScActionProcess::StartProcess(MakeActionCode("CDTu"), m_pScore, &name, true);
            m_pScore->ApplyTupletToSelection();
            if (opened)
                CScActionProcess::EndProcess(true, m_pScore, nullptr, true);
        }
    }
    // Reached as well when there was neither a tuplet nor a selection; in that case the stored
    // defaults are all that changed.
    m_pScore->Invalidate();
}
