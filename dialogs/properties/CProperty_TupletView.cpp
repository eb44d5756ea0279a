/*
 * Shows the look of the first selected tuplet and lets the user change one value at a time. An
 * edit does not travel to the tuplets directly: OnCmd_Button writes the changed value into the
 * tuplet defaults, marks there which value it was, and then has the selected tuplets restyle
 * themselves from that record. OnCmd_Update goes the other way, from the tuplet to the controls,
 * with m_bUpdating set and signals blocked so that a refill does not become an edit. ProcessKindOf
 * ties each control to the code that names its value on the way out.
 */
#include "dialogs/properties/CProperty_TupletView.h"

#include "dialogs/properties/PropertyPageItems.h"
#include "dialogs/properties/PropertyPageProtocol.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"
#include "settings/prefs/CScTupletDefInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>

#include <vector>

namespace {

// A row number in either list is the value exchanged with the tuplet and the defaults, so these
// counts and the order of the arrays in the constructor belong together.
constexpr int kBraceItems = 5;
constexpr int kNumberItems = 3;

} // namespace

void Ui_CProperty_TupletView::setupUi(QFrame* pPage)
{
    if (pPage->objectName().isEmpty())
        pPage->setObjectName(QStringLiteral("CProperty_TupletView"));
    pPage->resize(260, 218);
    const QFont font(QStringLiteral("Segoe UI"), 9);
    pPage->setFont(font);
    gridLayout_2 = new QGridLayout(pPage);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(6);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(pPage);
    label->setObjectName(QStringLiteral("label"));
    gridLayout_2->addWidget(label, 1, 1);
    widget_placeholder_TupletVisible = new QWidget(pPage);
    widget_placeholder_TupletVisible->setObjectName(QStringLiteral("widget_placeholder_TupletVisible"));
    // The check box has a fixed place in this holder and no layout, so the minimum height is what
    // reserves its row.
    widget_placeholder_TupletVisible->setMinimumHeight(20);
    checkBox_TupletVisible = new QCheckBox(widget_placeholder_TupletVisible);
    checkBox_TupletVisible->setObjectName(QStringLiteral("checkBox_TupletVisible"));
    checkBox_TupletVisible->setGeometry(0, 0, 251, 20);
    checkBox_TupletVisible->setMinimumHeight(20);
    checkBox_TupletVisible->setAcceptDrops(false);
    checkBox_TupletVisible->setChecked(true);
    gridLayout_2->addWidget(widget_placeholder_TupletVisible, 3, 1);
    groupBox = new QGroupBox(pPage);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    gridLayout = new QGridLayout(groupBox);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(8, 8, 8, 8);
    gridLayout_2->addWidget(groupBox, 4, 1);

    label_2 = new QLabel(groupBox);
    label_2->setObjectName(QStringLiteral("label_2"));
    gridLayout->addWidget(label_2, 0, 1, 1, 3);
    comboBox_BraceDispType = new QComboBox(groupBox);
    comboBox_BraceDispType->setObjectName(QStringLiteral("comboBox_BraceDispType"));
    comboBox_BraceDispType->setMinimumSize(105, 20);
    // The looks are shown at their pictures' own size, as in the tuplet dialog: scaled down to a small icon
    // the number and the bracket ends could not be told apart.
    comboBox_BraceDispType->setIconSize(QSize(40, 40));
    gridLayout->addWidget(comboBox_BraceDispType, 0, 4);
    label_3 = new QLabel(groupBox);
    label_3->setObjectName(QStringLiteral("label_3"));
    gridLayout->addWidget(label_3, 1, 1, 1, 3);
    comboBox_NumDispType = new QComboBox(groupBox);
    comboBox_NumDispType->setObjectName(QStringLiteral("comboBox_NumDispType"));
    comboBox_NumDispType->setMinimumSize(105, 20);
    comboBox_NumDispType->setIconSize(QSize(40, 40));
    gridLayout->addWidget(comboBox_NumDispType, 1, 4);
    checkBox_SecondNum_Visible = new QCheckBox(groupBox);
    checkBox_SecondNum_Visible->setObjectName(QStringLiteral("checkBox_SecondNum_Visible"));
    checkBox_SecondNum_Visible->setMinimumHeight(26);
    gridLayout->addWidget(checkBox_SecondNum_Visible, 2, 1, 1, 4);
    checkBox_ToNoteHead_Visible = new QCheckBox(groupBox);
    checkBox_ToNoteHead_Visible->setObjectName(QStringLiteral("checkBox_ToNoteHead_Visible"));
    checkBox_ToNoteHead_Visible->setMinimumHeight(26);
    gridLayout->addWidget(checkBox_ToNoteHead_Visible, 3, 1, 1, 4);
    line = new QFrame(groupBox);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    gridLayout->addWidget(line, 4, 1, 1, 4);
    checkBox_UserVisible = new QCheckBox(groupBox);
    checkBox_UserVisible->setObjectName(QStringLiteral("checkBox_UserVisible"));
    checkBox_UserVisible->setMinimumHeight(26);
    gridLayout->addWidget(checkBox_UserVisible, 6, 1, 1, 2);
    lineEdit_TupletString = new QLineEdit(groupBox);
    lineEdit_TupletString->setObjectName(QStringLiteral("lineEdit_TupletString"));
    lineEdit_TupletString->setMinimumSize(105, 20);
    lineEdit_TupletString->setMaximumWidth(105);
    lineEdit_TupletString->setText(QStringLiteral("0"));
    gridLayout->addWidget(lineEdit_TupletString, 6, 4);
    // The search also goes down into the group box and the holder, but finds just what exists by
    // now, so new controls belong above it.
    for (QWidget* pChild : pPage->findChildren<QWidget*>())
        pChild->setFont(font);

    retranslateUi(pPage);
}

void Ui_CProperty_TupletView::retranslateUi(QFrame* pPage)
{
    pPage->setWindowTitle(QStringLiteral("CProperty_TupletView"));
    label->setText(CProperty_TupletView::tr("Tuplet"));
    checkBox_TupletVisible->setText(CProperty_TupletView::tr("Show Tuplet"));
    groupBox->setTitle(QString());
    label_2->setText(CProperty_TupletView::tr("Show group:"));
    label_3->setText(CProperty_TupletView::tr("Show number:"));
    checkBox_SecondNum_Visible->setText(CProperty_TupletView::tr("Show second number"));
    checkBox_ToNoteHead_Visible->setText(CProperty_TupletView::tr("Append to head"));
    checkBox_UserVisible->setText(CProperty_TupletView::tr("Other:"));
}

CProperty_TupletView::CProperty_TupletView(QWidget* pParent) : QFrame(pParent)
{
    ui.setupUi(this);
    // Each control hands itself to the one apply slot, which names the value it changed.
    for (QCheckBox* pBox : {ui.checkBox_TupletVisible, ui.checkBox_SecondNum_Visible, ui.checkBox_ToNoteHead_Visible,
                            ui.checkBox_UserVisible})
        connect(pBox, &QCheckBox::clicked, this, [this, pBox] { OnCmd_Button(pBox); });
    // The lambda copies pCombo, as the loop variable is gone by the time the signal comes. Unlike
    // the check boxes' clicked, this signal is also sent when code moves the index.
    for (QComboBox* pCombo : {ui.comboBox_BraceDispType, ui.comboBox_NumDispType})
        connect(pCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, pCombo] { OnCmd_Button(pCombo); });
    // textEdited reports typing and not setText, so clearing the field in OnCmd_Button does not
    // run that slot a second time.
    connect(ui.lineEdit_TupletString, &QLineEdit::textEdited, this,
            [this] { OnCmd_Button(ui.lineEdit_TupletString); });
    m_pLink = new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });

    SetOwner(this);
    // Inserting the first item moves the current row from -1 to 0, which would otherwise reach
    // OnCmd_Button as if the user had chosen it.
    BlockSignals(true);
    // Pictures where the resources have them, else names, so that the items can be told apart.
    const char* const braceFiles[kBraceItems] = {"51812_0.PNG", "51812_1.PNG", "51812_2.PNG", "51812_3.PNG",
                                                 "51812_4.PNG"};
    const QString braceNames[kBraceItems] = {tr("Square bracket"), tr("Curved bracket"),
                                             tr("Square bracket, number inside"),
                                             tr("Curved bracket, number inside"), tr("Number only")};
    ui.comboBox_BraceDispType->clear();
    for (int i = 0; i < kBraceItems; ++i)
        PropertyPage::InsertPictureItem(ui.comboBox_BraceDispType, i, braceFiles[i], braceNames[i]);
    const char* const numberFiles[kNumberItems] = {"51813_0.PNG", "51813_1.PNG", "51813_2.PNG"};
    const QString numberNames[kNumberItems] = {tr("Number"), tr("Number under an arc"), tr("Number over an arc")};
    ui.comboBox_NumDispType->clear();
    for (int i = 0; i < kNumberItems; ++i)
        PropertyPage::InsertPictureItem(ui.comboBox_NumDispType, i, numberFiles[i], numberNames[i]);
    BlockSignals(false);
    PropertyPage::FinishPageSetUp(this);
}

CProperty_TupletView::~CProperty_TupletView() = default;

QSize CProperty_TupletView::sizeHint() const
{
    return geometry().size();
}

void CProperty_TupletView::Retranslate()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    ui.retranslateUi(this);
}

// Blocks or frees the page and its seven editing controls. blockSignals keeps no count: one call
// with false ends the block however many calls with true came before, so pairs must not be nested.
void CProperty_TupletView::BlockSignals(bool bFlag)
{
    blockSignals(bFlag);
    for (QObject* pControl : std::initializer_list<QObject*>{
             ui.checkBox_TupletVisible, ui.comboBox_BraceDispType, ui.comboBox_NumDispType,
             ui.checkBox_SecondNum_Visible, ui.checkBox_ToNoteHead_Visible, ui.checkBox_UserVisible,
             ui.lineEdit_TupletString})
        pControl->blockSignals(bFlag);
}

// Finds the first selected tuplet of the current voice, or null if there is no score, no selection
// or no such tuplet. The voice is asked for once pSelect is known, which means that pScore is not
// null either.
CScTuplet* CProperty_TupletView::TupletOfPage() const
{
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    if (!pSelect)
        return nullptr;
    return qobject_cast<CScTuplet*>(
        pSelect->GetFirstSelectedObject(ScKind::kTuplet, PropertyPage::CurrentVoice(pScore)));
}

void CProperty_TupletView::OnCmd_Update()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    CScTuplet* pTuplet = TupletOfPage();
    const std::initializer_list<QWidget*> controls = {
        ui.checkBox_TupletVisible,      ui.comboBox_BraceDispType, ui.comboBox_NumDispType,
        ui.checkBox_SecondNum_Visible, ui.checkBox_ToNoteHead_Visible, ui.checkBox_UserVisible,
        ui.lineEdit_TupletString};
    // Leaves before signals are blocked, so nothing has to be freed on this way out. The greyed
    // controls keep their last values.
    if (!pTuplet) {
        for (QWidget* pControl : controls)
            pControl->setEnabled(false);
        return;
    }
    BlockSignals(true);
    m_bTupletVisible = pTuplet->IsVisible();
    ui.checkBox_TupletVisible->setChecked(m_bTupletVisible);
    ui.checkBox_TupletVisible->setEnabled(true);
    m_nBraceDispType = pTuplet->GetBraceDispType();
    ui.comboBox_BraceDispType->setCurrentIndex(m_nBraceDispType);
    m_nNumDispType = pTuplet->GetNumDispType();
    ui.comboBox_NumDispType->setCurrentIndex(m_nNumDispType);
    m_bSecondNumVisible = pTuplet->IsViewTwoNumber();
    ui.checkBox_SecondNum_Visible->setChecked(m_bSecondNumVisible);
    m_bToNoteHeadVisible = pTuplet->IsJoinToNoteHead();
    ui.checkBox_ToNoteHead_Visible->setChecked(m_bToNoteHeadVisible);
    m_strTupletString = pTuplet->GetUserText();
    // An empty user text leaves "Other:" as it was.
    if (!QString(m_strTupletString).isEmpty())
        m_bUserVisible = true;
    // With the user text "5:4" the box is checked and the field below opens. If the user has just
    // ticked "Other:" and typed nothing yet, the flag is still set, so a refill does not close the
    // field too early.
    ui.checkBox_UserVisible->setChecked(m_bUserVisible);
    ui.lineEdit_TupletString->setText(QString(m_strTupletString));
    BlockSignals(false);
    // "Show Tuplet" is not in this group: it stays enabled for a hidden tuplet, as it is the way
    // to show it again.
    for (QWidget* pControl : {static_cast<QWidget*>(ui.comboBox_BraceDispType), static_cast<QWidget*>(ui.comboBox_NumDispType),
                              static_cast<QWidget*>(ui.checkBox_SecondNum_Visible),
                              static_cast<QWidget*>(ui.checkBox_ToNoteHead_Visible),
                              static_cast<QWidget*>(ui.checkBox_UserVisible)})
        pControl->setEnabled(m_bTupletVisible);
    ui.lineEdit_TupletString->setEnabled(m_bTupletVisible && m_bUserVisible);
}

// Names the changed value by its control; an unknown or null sender gives 0, which OnCmd_Button
// refuses. A new control needs a code here and a case there, or its change would fall into the
// default branch and be written as the user text.
int CProperty_TupletView::ProcessKindOf(QWidget* pSender) const
{
    if (pSender == ui.checkBox_TupletVisible)
        return MakeActionCode("TuVs");
    if (pSender == ui.comboBox_BraceDispType)
        return MakeActionCode("TuBD");
    if (pSender == ui.comboBox_NumDispType)
        return MakeActionCode("TuND");
    if (pSender == ui.checkBox_SecondNum_Visible)
        return MakeActionCode("TuSN");
    if (pSender == ui.checkBox_ToNoteHead_Visible)
        return MakeActionCode("TuNH");
    if (pSender == ui.checkBox_UserVisible)
        return MakeActionCode("TuUV");
    if (pSender == ui.lineEdit_TupletString)
        return MakeActionCode("TuSr");
    return 0;
}

// Turns one edit into a restyle of the selection: read the controls, store the changed value, mark
// its kind, apply, redraw, clear the kind. The restyle calls carry no value of their own, so the
// defaults and the kind must be written before them.
void CProperty_TupletView::OnCmd_Button(QWidget* pSender)
{
    if (m_bUpdating)
        return;
    CScScore* pScore = PropertyPage::WorkingScore();
    // The record the score's tuplets read: in the program the general preferences' own.
    CScTupletDefInfo* pDefaults = ScPreferenceStates::Get() ? ScPreferenceStates::Get()->GetTupletDefInfo() : nullptr;
    const int nKind = ProcessKindOf(pSender);
    // Kind 0 would restyle every value of every selected tuplet from the defaults; the page changes one.
    if (!pScore || !pDefaults || nKind == 0)
        return;
    m_bTupletVisible = ui.checkBox_TupletVisible->isChecked();
    m_nBraceDispType = ui.comboBox_BraceDispType->currentIndex();
    m_nNumDispType = ui.comboBox_NumDispType->currentIndex();
    m_bSecondNumVisible = ui.checkBox_SecondNum_Visible->isChecked();
    m_bToNoteHeadVisible = ui.checkBox_ToNoteHead_Visible->isChecked();
    m_bUserVisible = ui.checkBox_UserVisible->isChecked();
    // Unchecking "Other:" empties the field before it is read, so the old user text goes too:
    // "5:4" in the field becomes an empty string in the defaults.
    if (!m_bUserVisible)
        ui.lineEdit_TupletString->setText(QString());
    m_strTupletString = CMString(ui.lineEdit_TupletString->text());

    // Only the value the user changed becomes a default for new tuplets; the others the page merely showed
    // from the selected tuplet, and writing them would change the defaults behind the user's back.
    switch (nKind) {
    case MakeActionCode("TuVs"):
        pDefaults->SetTupletVisible(m_bTupletVisible);
        break;
    case MakeActionCode("TuBD"):
        pDefaults->SetBraceDispType(m_nBraceDispType);
        break;
    case MakeActionCode("TuND"):
        pDefaults->SetNumDispType(m_nNumDispType);
        break;
    case MakeActionCode("TuSN"):
        pDefaults->SetSecondNumVisible(m_bSecondNumVisible);
        break;
    case MakeActionCode("TuNH"):
        pDefaults->SetToNoteHead_Visible(m_bToNoteHeadVisible);
        break;
    // Reached by "TuUV" and "TuSr". The flag and the text are written together, because unchecking
    // the box changes both.
    default:
        pDefaults->SetUserVisible(m_bUserVisible);
        pDefaults->SetTupletViewString(m_strTupletString);
        break;
    }
    pDefaults->SetActionProcessKind(nKind);
    // Restyles the selected tuplets and those of the selected notes; the part scores restyle their own
    // selected tuplets from the same defaults. The tuplet command is not run: with notes carrying tuplets
    // selected it would take the tuplets off.
    const int nCode = MakeActionCode("STup");
    // The work goes through pTarget and not pScore, since part scores are restyled by the same
    // lambda. It holds nCode by reference, so it has to run before this method returns.
    PropertyPage::ApplyWithScore(nCode, 14, nullptr, [&](CScScore* pTarget) {
        pTarget->GetSelect()->SetAttribute(nCode, PropertyPage::CurrentVoice(pTarget), nullptr);
        std::vector<CScObject*> tuplets;
        // Adds the tuplets reached through selected notes. One that is itself selected is left to
        // the call above, so that it is not restyled twice. Example: tuplet A is selected together
        // with a note of tuplet B; the selection call handles A, and the loop passes over A and
        // restyles B.
        pTarget->CollectSelectedTuplets(&tuplets);
        for (CScObject* pObject : tuplets)
            if (!pObject->IsSelected())
                pObject->SetAttribute(nCode, 0, nullptr);
    });
    PropertyPage::RefreshWorkingViews();
    // The record lives on after this edit, so the kind is cleared once the scores are restyled;
    // left set, it would still name this edit's value to the next reader.
    pDefaults->SetActionProcessKind(0);
}
