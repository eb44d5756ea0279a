/*
 * Builds the property page for trill lines, shows the values of the first selected line and writes
 * each change the user makes back to the selection. OnCmd_Update carries values from the line to
 * the controls; each other OnCmd slot puts one value into its member and passes that member's
 * address to Apply with a four-letter code. m_bUpdating keeps the two directions apart: those
 * slots return at once while it is set, so that a refill is not written back as an edit. The
 * members also remember what was last shown, so a refill touches just what differs.
 */
#include "dialogs/properties/CProperty_TrillView.h"

#include "dialogs/properties/PropertyPageProtocol.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/spanners/CScTrillMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QSignalMapper>
#include <QSpinBox>

#include <algorithm>

namespace {

constexpr int kActionNameId = 131;

// One row of a list: the picture to look for and the UTF-8 text that stands in for it. The row's
// position in its table is the number exchanged with the trill line, so moving a row would change
// what existing lines show and what a choice writes.
struct TrillItem
{
    const char* pImage;
    const char* pText;
};

// Play modes: the neighbour as the key gives it, a semitone higher, a semitone lower.
const TrillItem kPlayModeItems[] = {{"51303_35.PNG", "tr \u266e"}, {"51303_34.PNG", "tr \u266f"},
                                    {"51303_33.PNG", "tr \u266d"}};
// Has to grow together with kKindItems. The signs stand in another order there than in
// kPlayModeItems: the natural is row 0 for playing but row 3 for drawing.
constexpr int kKindItemCount = 4;
// Signs the line draws: plain, with a sharp, a flat, a natural.
const TrillItem kKindItems[] = {{"51303_32.PNG", "tr"}, {"51303_34.PNG", "tr \u266f"},
                                {"51303_33.PNG", "tr \u266d"}, {"51303_35.PNG", "tr \u266e"}};

// The item carries the picture of the sign where the resources hold one, and otherwise names the sign in
// text, so that the list is readable either way.
void AddTrillItem(QComboBox* pCombo, const TrillItem& item)
{
    const QString path = QStringLiteral(":/Image/Resources/images/") + QLatin1String(item.pImage);
    // A QIcon made from a missing file reports no error and draws nothing, which would leave an
    // empty row; hence the test first.
    if (QFile::exists(path))
        pCombo->addItem(QIcon(path), QString());
    else
        pCombo->addItem(QString::fromUtf8(item.pText));
}

// Gives the line the page shows, or null with no score, no selection or a first selected subject
// of another class. Subjects after the first are not looked at.
CScTrillMsg* FirstTrillLine(CScScore* pScore)
{
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    if (!pSelect || !pSelect->IsAnySelected())
        return nullptr;
    return qobject_cast<CScTrillMsg*>(pSelect->GetFirstSelectedSubject());
}

} // namespace

void Ui_CProperty_TrillView::setupUi(QFrame* pPage)
{
    if (pPage->objectName().isEmpty())
        pPage->setObjectName(QStringLiteral("CProperty_TrillView"));
    pPage->resize(260, 242);
    const QFont font(QStringLiteral("Segoe UI"), 9);
    pPage->setFont(font);
    gridLayout_3 = new QGridLayout(pPage);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setSpacing(6);
    gridLayout_3->setContentsMargins(0, 0, 0, 0);

    // Returns a plain QWidget pointer, so callers cast back to the class they have just created.
    auto named = [&](QWidget* pWidget, const char* name) {
        pWidget->setObjectName(QLatin1String(name));
        pWidget->setFont(font);
        return pWidget;
    };
    auto makeGrid = [&](QGroupBox* pBox, const char* name) {
        auto* pGrid = new QGridLayout(pBox);
        pGrid->setObjectName(QLatin1String(name));
        pGrid->setSpacing(6);
        pGrid->setContentsMargins(8, 8, 8, 8);
        return pGrid;
    };
    // A check box at (0, 0) of a placeholder widget of its own, which the grid holds.
    auto makeCheck = [&](QWidget* pParent, QWidget** ppHolder, const char* holderName, QCheckBox** ppCheck,
                         const char* name) {
        *ppHolder = named(new QWidget(pParent), holderName);
        (*ppHolder)->setMinimumSize(251, 26);
        *ppCheck = static_cast<QCheckBox*>(named(new QCheckBox(*ppHolder), name));
        (*ppCheck)->setGeometry(0, 0, 251, 26);
    };

    label = static_cast<QLabel*>(named(new QLabel(pPage), "label"));
    gridLayout_3->addWidget(label, 0, 0, 1, 2);
    label_2 = static_cast<QLabel*>(named(new QLabel(pPage), "label_2"));
    gridLayout_3->addWidget(label_2, 1, 0, 1, 2);

    groupBox = static_cast<QGroupBox*>(named(new QGroupBox(pPage), "groupBox"));
    gridLayout = makeGrid(groupBox, "gridLayout");
    radioButton_Diatonic = static_cast<QRadioButton*>(named(new QRadioButton(groupBox), "radioButton_Diatonic"));
    // The two radio buttons share the group box as parent, so checking one clears the other. This
    // start state matches m_nPressMode = 0.
    radioButton_Diatonic->setChecked(true);
    gridLayout->addWidget(radioButton_Diatonic, 0, 0);
    comboBox_PlayMode = static_cast<QComboBox*>(named(new QComboBox(groupBox), "comboBox_PlayMode"));
    // Narrow enough for "Press whole note" beside it at the window's width.
    comboBox_PlayMode->setMinimumSize(90, 20);
    gridLayout->addWidget(comboBox_PlayMode, 0, 1);
    radioButton_Chromatic = static_cast<QRadioButton*>(named(new QRadioButton(groupBox), "radioButton_Chromatic"));
    gridLayout->addWidget(radioButton_Chromatic, 1, 0);
    spinBox_Step = static_cast<QSpinBox*>(named(new QSpinBox(groupBox), "spinBox_Step"));
    spinBox_Step->setMinimum(-99);
    spinBox_Step->setValue(-99);
    spinBox_Step->setMinimumSize(90, 20);
    gridLayout->addWidget(spinBox_Step, 1, 1);
    gridLayout_3->addWidget(groupBox, 2, 0, 2, 2);

    // The check box has a fixed place in its holder, outside any layout, so the grid cannot see
    // its size; the holder's minimum of 251 by 26 keeps the room for it.
    makeCheck(pPage, &widget_placeholder_SymbolVisible, "widget_placeholder_SymbolVisible", &checkBox_SymbolVisible,
              "checkBox_SymbolVisible");
    checkBox_SymbolVisible->setChecked(true);
    gridLayout_3->addWidget(widget_placeholder_SymbolVisible, 4, 0, 1, 2);

    groupBox_3 = static_cast<QGroupBox*>(named(new QGroupBox(pPage), "groupBox_3"));
    gridLayout_2 = makeGrid(groupBox_3, "gridLayout_2");
    label_3 = static_cast<QLabel*>(named(new QLabel(groupBox_3), "label_3"));
    gridLayout_2->addWidget(label_3, 0, 0);
    comboBox_Kind = static_cast<QComboBox*>(named(new QComboBox(groupBox_3), "comboBox_Kind"));
    comboBox_Kind->setMinimumSize(106, 20);
    gridLayout_2->addWidget(comboBox_Kind, 0, 1);
    makeCheck(groupBox_3, &widget_placeholder_AliasVisible, "widget_placeholder_AliasVisible", &checkBox_AliasVisible,
              "checkBox_AliasVisible");
    gridLayout_2->addWidget(widget_placeholder_AliasVisible, 1, 0, 1, 2);
    makeCheck(groupBox_3, &widget_placeholder_BraceVisible, "widget_placeholder_BraceVisible", &checkBox_BraceVisible,
              "checkBox_BraceVisible");
    gridLayout_2->addWidget(widget_placeholder_BraceVisible, 2, 0, 1, 2);
    gridLayout_3->addWidget(groupBox_3, 5, 0, 1, 2);

    // Has to come last, since it writes to the controls created above.
    retranslateUi(pPage);
}

// Each string given to tr() is the key its translation is looked up by, so rewording one here
// loses the translation until the translation files follow.
void Ui_CProperty_TrillView::retranslateUi(QFrame* pPage)
{
    pPage->setWindowTitle(CProperty_TrillView::tr("CProperty_TrillView"));
    label->setText(CProperty_TrillView::tr("Trill Symbol"));
    label_2->setText(CProperty_TrillView::tr("Playing mode"));
    groupBox->setTitle(QString());
    radioButton_Diatonic->setText(CProperty_TrillView::tr("Press whole note"));
    radioButton_Chromatic->setText(CProperty_TrillView::tr("Presshalfnote"));
    checkBox_SymbolVisible->setText(CProperty_TrillView::tr("Show symbol"));
    groupBox_3->setTitle(QString());
    label_3->setText(CProperty_TrillView::tr("Symbol type:"));
    checkBox_AliasVisible->setText(CProperty_TrillView::tr("Show from next system"));
    checkBox_BraceVisible->setText(CProperty_TrillView::tr("Show Bracket"));
    spinBox_Step->setPrefix(QString());
}

CProperty_TrillView::CProperty_TrillView(QWidget* pParent) : QFrame(pParent)
{
    // The connections come after setupUi, so its start values reach no slot, but before InitPage,
    // which therefore needs the updating flag.
    ui.setupUi(this);
    connect(ui.comboBox_PlayMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CProperty_TrillView::OnCmd_PlayMode);
    connect(ui.comboBox_Kind, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CProperty_TrillView::OnCmd_Kind);
    // clicked follows the user's action and not setChecked, so refilling a check box does not run
    // its slot. The lists and the spin box also signal when code changes them and rely on
    // m_bUpdating.
    connect(ui.checkBox_SymbolVisible, &QCheckBox::clicked, this, &CProperty_TrillView::OnCmd_SymbolVisible);
    connect(ui.checkBox_AliasVisible, &QCheckBox::clicked, this, &CProperty_TrillView::OnCmd_AliasVisible);
    connect(ui.checkBox_BraceVisible, &QCheckBox::clicked, this, &CProperty_TrillView::OnCmd_BraceVisible);
    connect(ui.spinBox_Step, QOverload<int>::of(&QSpinBox::valueChanged), this, &CProperty_TrillView::OnCmd_Step);
    // The mapper turns a click on either radio button into a call that carries the button itself,
    // so one slot serves both.
    m_pMapper = new QSignalMapper(this);
    for (QRadioButton* pButton : {ui.radioButton_Diatonic, ui.radioButton_Chromatic}) {
        connect(pButton, &QRadioButton::clicked, m_pMapper, QOverload<>::of(&QSignalMapper::map));
        m_pMapper->setMapping(pButton, pButton);
    }
    connect(m_pMapper, &QSignalMapper::mappedWidget, this, &CProperty_TrillView::OnCmd_PressMode);
    m_pLink = new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
    InitPage();
}

void CProperty_TrillView::InitPage()
{
    // Filling the lists moves their current index, which must not write.
    PropertyPage::UpdatingScope updating(m_bUpdating);
    SetOwner(this);
    ui.spinBox_Step->setRange(-99, 99);
    SetLimitText(ui.spinBox_Step, 3);
    PropertyPage::FinishPageSetUp(this);
    // The first item added to an empty list becomes current, so both lists then stand at row 0, in
    // step with the members' start value 0.
    FillItems();
    // The step the page starts with, so that the greyed box shows no step no line could have.
    ui.spinBox_Step->setValue(m_nStep);
    // The designed size is a minimum: where the fonts of this system need more room, the page grows, so
    // that no control is cut.
    resize(size().expandedTo(minimumSizeHint()));
}

void CProperty_TrillView::FillItems()
{
    ui.comboBox_PlayMode->clear();
    for (const TrillItem& item : kPlayModeItems)
        AddTrillItem(ui.comboBox_PlayMode, item);
    ui.comboBox_Kind->clear();
    for (const TrillItem& item : kKindItems)
        AddTrillItem(ui.comboBox_Kind, item);
}

// Reports the present size and not one worked out from the layout, so the resize calls decide what
// a container is told.
QSize CProperty_TrillView::sizeHint() const
{
    return geometry().size();
}

// Refills the page from the first selected line. Example: the page shows press mode 0 and step 1,
// and a line with press mode 1 and step 3 is selected. The playing list is greyed, the spin box is
// enabled and set to 3, and the mark moves to the chromatic button. Without a line, the lists, the
// spin box and the check boxes are greyed and keep what they show.
void CProperty_TrillView::OnCmd_Update()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    CScTrillMsg* pLine = FirstTrillLine(PropertyPage::WorkingScore());
    const int nPressMode = pLine ? pLine->GetPressMode() : 0;

    ui.comboBox_PlayMode->setEnabled(pLine && nPressMode == 0);
    if (pLine && nPressMode == 0 && pLine->GetPlayMode() != m_nPlayModeIndex) {
        // The list has rows 0 to 2, so a higher stored mode is shown as row 2; the line itself is
        // not changed.
        m_nPlayModeIndex = std::min<int>(pLine->GetPlayMode(), 2);
        ui.comboBox_PlayMode->setCurrentIndex(m_nPlayModeIndex);
    }
    ui.spinBox_Step->setEnabled(pLine && nPressMode == 1);
    if (pLine && nPressMode == 1 && pLine->GetStep() != m_nStep) {
        m_nStep = pLine->GetStep();
        ui.spinBox_Step->setValue(m_nStep);
    }
    // The sign list follows "Show symbol" as it stood before this refill.
    m_bSymbolVisible = ui.checkBox_SymbolVisible->isChecked();
    ui.comboBox_Kind->setEnabled(pLine && m_bSymbolVisible);
    // A kind of 4 or more has no row and leaves the list on the sign it already shows.
    if (pLine && m_bSymbolVisible && pLine->GetKind() != m_nKindIndex && pLine->GetKind() < kKindItemCount) {
        m_nKindIndex = pLine->GetKind();
        ui.comboBox_Kind->setCurrentIndex(m_nKindIndex);
    }
    if (pLine && nPressMode != m_nPressMode) {
        m_nPressMode = nPressMode;
        ui.radioButton_Diatonic->setChecked(nPressMode == 0);
        ui.radioButton_Chromatic->setChecked(nPressMode != 0);
    }
    // The member is read from the box before each call, so the comparison is with what is on
    // screen. A box that is disabled keeps its check mark whatever the line holds.
    auto refillCheck = [&](QCheckBox* pCheck, bool bEnabled, bool bValue, bool* pMember) {
        pCheck->setEnabled(bEnabled);
        if (bEnabled && bValue != *pMember) {
            *pMember = bValue;
            pCheck->setChecked(bValue);
        }
    };
    refillCheck(ui.checkBox_SymbolVisible, pLine != nullptr, pLine && pLine->IsOwnerLabel(), &m_bSymbolVisible);
    m_bSymbolVisible = ui.checkBox_SymbolVisible->isChecked();
    m_bAliasVisible = ui.checkBox_AliasVisible->isChecked();
    // Each box depends on the ones before it: this one needs the symbol, the bracket needs both.
    // The three refills must therefore run in this order, each using the state the last one left.
    refillCheck(ui.checkBox_AliasVisible, pLine && m_bSymbolVisible, pLine && pLine->IsAliasLabel(),
                &m_bAliasVisible);
    m_bAliasVisible = ui.checkBox_AliasVisible->isChecked();
    m_bBraceVisible = ui.checkBox_BraceVisible->isChecked();
    refillCheck(ui.checkBox_BraceVisible, pLine && m_bSymbolVisible && m_bAliasVisible,
                pLine && pLine->IsBraceDraw(), &m_bBraceVisible);
}

// Sends one value to the selection and redraws if it was applied and the caller asks for it. The
// reference to five chars takes just a four-letter literal with its ending zero, so a code of
// another length does not compile. pValue points at an int or a bool member, and its type has to
// fit the code at each call.
void CProperty_TrillView::Apply(const char (&code)[5], void* pValue, bool bRefresh)
{
    if (PropertyPage::ApplyToSelection(MakeActionCode(code), kActionNameId, pValue) && bRefresh)
        PropertyPage::RefreshWorkingViews();
}

void CProperty_TrillView::OnCmd_PlayMode()
{
    if (m_bUpdating)
        return;
    m_nPlayModeIndex = ui.comboBox_PlayMode->currentIndex();
    // The playing values (mode, step, press mode) pass false for the redraw; the values that alter
    // the drawn line pass true.
    Apply("TrPM", &m_nPlayModeIndex, false);
}

void CProperty_TrillView::OnCmd_Kind()
{
    if (m_bUpdating)
        return;
    m_nKindIndex = ui.comboBox_Kind->currentIndex();
    Apply("TrKn", &m_nKindIndex, true);
}

void CProperty_TrillView::OnCmd_SymbolVisible()
{
    if (m_bUpdating)
        return;
    m_bSymbolVisible = ui.checkBox_SymbolVisible->isChecked();
    Apply("TrSV", &m_bSymbolVisible, true);
}

void CProperty_TrillView::OnCmd_AliasVisible()
{
    if (m_bUpdating)
        return;
    m_bAliasVisible = ui.checkBox_AliasVisible->isChecked();
    Apply("TrAV", &m_bAliasVisible, true);
}

void CProperty_TrillView::OnCmd_BraceVisible()
{
    if (m_bUpdating)
        return;
    m_bBraceVisible = ui.checkBox_BraceVisible->isChecked();
    Apply("TrBV", &m_bBraceVisible, true);
}

void CProperty_TrillView::OnCmd_Step()
{
    if (m_bUpdating)
        return;
    m_nStep = std::clamp(ui.spinBox_Step->value(), -99, 99);
    if (m_nStep != ui.spinBox_Step->value()) {
        // Putting the clamped step back runs this slot again at once, and that call writes it: one undo
        // step for the one change the user made.
        ui.spinBox_Step->setValue(m_nStep);
        return;
    }
    Apply("TrST", &m_nStep, false);
}

void CProperty_TrillView::OnCmd_PressMode(QWidget* pWidget)
{
    if (m_bUpdating)
        return;
    // The mode follows from which button sent the click, not from the checked state: 1 for the
    // chromatic button, 0 otherwise.
    m_nPressMode = pWidget == ui.radioButton_Chromatic ? 1 : 0;
    Apply("TrPr", &m_nPressMode, false);
}

// The lists need no refilling, as their texts do not go through tr().
void CProperty_TrillView::Retranslate()
{
    ui.retranslateUi(this);
}
