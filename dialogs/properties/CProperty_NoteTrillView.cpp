/*
 * Edits how a trill mark's effect plays: a press mode, where 0 is diatonic, and a step that can be
 * set in chromatic mode. A refill copies the first selected mark's effect into members and
 * controls, while the slots send user changes to the selection as actions. m_bUpdating separates
 * the two directions, since setting the step box from code also fires its slot. The texts come
 * from a context and strings given to the constructor, so a derived page can reuse everything
 * else.
 */
#include "dialogs/properties/CProperty_NoteTrillView.h"

#include "dialogs/properties/PropertyPageProtocol.h"
#include "score/core/KindCode.h"
#include "score/effects/CScNoteTrillEffect.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalMapper>
#include <QSpinBox>

#include <algorithm>

namespace {

// Shared by the press mode and step actions, so both carry the same name.
constexpr int kActionNameId = 131;

// The trill effect of the first selected mark; null for another subject or a mark playing otherwise.
CScNoteTrillEffect* FirstMarkEffect(CScScore* pScore)
{
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    if (!pSelect || !pSelect->IsAnySelected())
        return nullptr;
    auto* pMark = qobject_cast<CScNoteMarkMsg*>(pSelect->GetFirstSelectedSubject());
    // Null both for a mark without an effect and for one whose effect is not a trill; the page
    // treats these like no selection.
    return pMark ? dynamic_cast<CScNoteTrillEffect*>(pMark->GetEffect()) : nullptr;
}

} // namespace

// Creates the controls without any texts or page name; those depend on the constructor's arguments
// and are set there.
void Ui_CProperty_NoteTrillView::setupUi(QFrame* pPage)
{
    pPage->resize(260, 95);
    const QFont font(QStringLiteral("Segoe UI"), 9);
    pPage->setFont(font);
    gridLayout_2 = new QGridLayout(pPage);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(6);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(pPage);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(font);
    gridLayout_2->addWidget(label, 0, 0);
    groupBox = new QGroupBox(pPage);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setFont(font);
    gridLayout = new QGridLayout(groupBox);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(8, 8, 8, 8);
    radioButton_Diatonic = new QRadioButton(groupBox);
    radioButton_Diatonic->setObjectName(QStringLiteral("radioButton_Diatonic"));
    radioButton_Diatonic->setMinimumHeight(26);
    radioButton_Diatonic->setFont(font);
    // The two buttons share a parent, so Qt makes them exclusive: checking one unchecks the other.
    radioButton_Diatonic->setChecked(true);
    gridLayout->addWidget(radioButton_Diatonic, 0, 0, 1, 2);
    radioButton_Chromatic = new QRadioButton(groupBox);
    radioButton_Chromatic->setObjectName(QStringLiteral("radioButton_Chromatic"));
    radioButton_Chromatic->setMinimumHeight(26);
    radioButton_Chromatic->setFont(font);
    gridLayout->addWidget(radioButton_Chromatic, 1, 0);
    spinBox_Step = new QSpinBox(groupBox);
    spinBox_Step->setObjectName(QStringLiteral("spinBox_Step"));
    spinBox_Step->setMinimumSize(106, 20);
    spinBox_Step->setFont(font);
    // Only the minimum needs setting, as a new QSpinBox already ends at 99; the range becomes -99
    // to 99. The starting value of -99 is replaced by m_nStep in InitPage.
    spinBox_Step->setMinimum(-99);
    spinBox_Step->setValue(-99);
    gridLayout->addWidget(spinBox_Step, 1, 1);
    gridLayout_2->addWidget(groupBox, 1, 0);
}

// QT_TRANSLATE_NOOP only marks the literals for the translation tools and passes them on
// untranslated. The lookup happens in Retranslate, so it can be repeated when the language
// changes.
CProperty_NoteTrillView::CProperty_NoteTrillView(QWidget* pParent)
    : CProperty_NoteTrillView(pParent, "CProperty_NoteTrillView",
                              QT_TRANSLATE_NOOP("CProperty_NoteTrillView", "Trill Symbol"),
                              QT_TRANSLATE_NOOP("CProperty_NoteTrillView", "Presshalfnote"))
{
}

CProperty_NoteTrillView::CProperty_NoteTrillView(QWidget* pParent, const char* pContext, const char* pHeading,
                                                 const char* pChromaticText)
    : QFrame(pParent), m_pContext(pContext), m_pHeading(pHeading), m_pChromaticText(pChromaticText)
{
    setObjectName(QLatin1String(pContext));
    ui.setupUi(this);
    // Needs the controls from setupUi and the three text members from the initializer list.
    Retranslate();
    connect(ui.spinBox_Step, QOverload<int>::of(&QSpinBox::valueChanged), this, &CProperty_NoteTrillView::OnCmd_Step);
    m_pMapper = new QSignalMapper(this);
    for (QRadioButton* pButton : {ui.radioButton_Diatonic, ui.radioButton_Chromatic}) {
        // Uses clicked rather than toggled, so the setChecked calls in InitPage and OnCmd_Update
        // never start a press mode action.
        connect(pButton, &QRadioButton::clicked, m_pMapper, QOverload<>::of(&QSignalMapper::map));
        m_pMapper->setMapping(pButton, pButton);
    }
    connect(m_pMapper, &QSignalMapper::mappedWidget, this, &CProperty_NoteTrillView::OnCmd_PressMode);
    m_pLink = new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
    // InitPage copies these two into the controls, so they must be set before it runs.
    m_nPressMode = 0;
    m_nStep = 1;
    InitPage();
}

void CProperty_NoteTrillView::InitPage()
{
    // The step slot is already connected, and moving the box from -99 to 1 below fires it. Without
    // the flag, merely opening the page could write a step to the selection.
    PropertyPage::UpdatingScope updating(m_bUpdating);
    SetOwner(this);
    // Three characters leave room for the minus sign, as in -99.
    SetLimitText(ui.spinBox_Step, 3);
    PropertyPage::FinishPageSetUp(this);
    ui.spinBox_Step->setValue(m_nStep);
    ui.radioButton_Diatonic->setChecked(m_nPressMode == 0);
    ui.radioButton_Chromatic->setChecked(m_nPressMode != 0);
    // The designed size is a minimum: where the fonts of this system need more room, the page grows, so
    // that no control is cut.
    resize(size().expandedTo(minimumSizeHint()));
}

QSize CProperty_NoteTrillView::sizeHint() const
{
    return geometry().size();
}

// Shows the fixed step of the diatonic mode and locks the box. What else happens depends on the
// caller: during a refill the flag stops OnCmd_Step and m_nStep keeps its value, but after a click
// on a button a changed box runs OnCmd_Step, which stores and applies 1.
void CProperty_NoteTrillView::SetStepBoxToOne()
{
    ui.spinBox_Step->setValue(1);
    // The spin box's own accessor for its line edit is protected, so the edit is looked up as a
    // child. Clearing the selection keeps the locked box from showing highlighted text.
    if (QLineEdit* pEdit = ui.spinBox_Step->findChild<QLineEdit*>())
        pEdit->deselect();
    ui.spinBox_Step->setEnabled(false);
}

void CProperty_NoteTrillView::OnCmd_Update()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    CScNoteTrillEffect* pEffect = FirstMarkEffect(PropertyPage::WorkingScore());
    ui.radioButton_Diatonic->setEnabled(pEffect != nullptr);
    if (pEffect) {
        m_nPressMode = pEffect->GetPressMode();
        ui.radioButton_Diatonic->setChecked(m_nPressMode == 0);
        ui.radioButton_Chromatic->setChecked(m_nPressMode != 0);
    }
    // The effect's step is read only in mode 1. Otherwise the box shows 1, whatever step the
    // effect holds.
    if (pEffect && pEffect->GetPressMode() == 1) {
        ui.spinBox_Step->setEnabled(true);
        m_nStep = pEffect->GetStep();
        ui.spinBox_Step->setValue(m_nStep);
    } else {
        SetStepBoxToOne();
    }
}

void CProperty_NoteTrillView::OnCmd_PressMode(QWidget*)
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    // The mapped widget is not needed: the buttons are exclusive, so the state of one tells the
    // mode.
    m_nPressMode = ui.radioButton_Diatonic->isChecked() ? 0 : 1;
    // Back to the neighbour note: the step box shows 1 again, and a box that showed another step writes
    // step 1 first, as an undo step of its own.
    if (m_nPressMode == 1)
        ui.spinBox_Step->setEnabled(true);
    else
        SetStepBoxToOne();
    // Runs after the step box is settled. Going from chromatic with step 3 to diatonic, the box
    // change from 3 to 1 applies the step first, and the mode follows here.
    PropertyPage::ApplyToSelection(MakeActionCode("NtPr"), kActionNameId, &m_nPressMode);
}

void CProperty_NoteTrillView::OnCmd_Step()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    // These limits equal the box's own range, so a step of -99 or 99 passes unchanged.
    m_nStep = std::clamp(ui.spinBox_Step->value(), -99, 99);
    if (m_nStep != ui.spinBox_Step->value()) {
        // Putting the clamped step back runs this slot again at once, and that call writes it: one undo
        // step for the one change the user made.
        ui.spinBox_Step->setValue(m_nStep);
        return;
    }
    PropertyPage::ApplyToSelection(MakeActionCode("NtST"), kActionNameId, &m_nStep);
}

// The heading and button texts are looked up under m_pContext, so a derived page needs its own
// entry even for the shared "Press whole note". Where none is found, Qt returns the source text.
// The window title always uses the trill page's context.
void CProperty_NoteTrillView::Retranslate()
{
    setWindowTitle(QCoreApplication::translate("CProperty_NoteTrillView", "CProperty_NoteTrillView"));
    ui.label->setText(QCoreApplication::translate(m_pContext, m_pHeading));
    ui.groupBox->setTitle(QString());
    ui.radioButton_Diatonic->setText(QCoreApplication::translate(m_pContext, "Press whole note"));
    ui.radioButton_Chromatic->setText(QCoreApplication::translate(m_pContext, m_pChromaticText));
}
