/*
 * Reads a bar count and one of four places from the user and inserts that many bar columns as one
 * undo step. The constructor gives each radio button its place kind as id, so the checked id can
 * be passed on to CScScore::GetInsertBarIndex. onCmdOK turns kind and caret bar into a position
 * and hands it to InsertBars, which checks its own input and can also be called directly. Since
 * InsertBars returns nothing, onCmdOK compares the score's bar count before and after to decide
 * whether to close.
 */
#include "dialogs/bars/CDlgInsertBars.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The undo name of a bar insertion (entry of the action-name table).
constexpr int kNameInsertBars = 217;
// The hint beside the count box spells this limit out as literal text, so both have to change
// together.
constexpr int kMostBars = 200;
// The place kinds of CScScore::GetInsertBarIndex, one per radio button.
enum PlaceKind
{
    // The values serve both as button ids and as the argument of GetInsertBarIndex, so they cannot
    // be renumbered here alone.
    kAtCaretBar = 0,
    kAfterCaretBar = 1,
    kAtStart = 2,
    kAtEnd = 3,
};

// The parent owns the button; the group only makes the four exclusive and maps each one to its id.
QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& text, QButtonGroup* group, int id)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QLatin1String(name));
    group->addButton(radio, id);
    return radio;
}
} // namespace

CDlgInsertBars::CDlgInsertBars(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgInsertBars"));
    setWindowTitle(tr("Insert Bars"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    spinBoxBars = new QSpinBox(this);
    spinBoxBars->setObjectName(QStringLiteral("spinBoxBars"));
    spinBoxBars->setRange(1, kMostBars);
    spinBoxBars->setValue(1);
    spinBoxBars->setMaximumWidth(50);
    auto* countRow = new QHBoxLayout;
    auto* barsLabel = new QLabel(tr("Bars: "), this);
    barsLabel->setMaximumWidth(46);
    countRow->addWidget(barsLabel);
    countRow->addWidget(spinBoxBars);
    countRow->addWidget(new QLabel(tr("(1 ~ 200)"), this));
    countRow->addStretch();

    buttonGroupPosition = new QButtonGroup(this);
    buttonGroupPosition->setObjectName(QStringLiteral("buttonGroupPosition"));
    radioButtonBefore =
        MakeRadio(this, "radioButtonBefore", tr("Before current bar"), buttonGroupPosition, kAtCaretBar);
    radioButtonAfter =
        MakeRadio(this, "radioButtonAfter", tr("After current bar"), buttonGroupPosition, kAfterCaretBar);
    radioButtonBeforeFirst =
        MakeRadio(this, "radioButtonBeforeFirst", tr("Before first bar"), buttonGroupPosition, kAtStart);
    radioButtonAfterLast =
        MakeRadio(this, "radioButtonAfterLast", tr("After last bar"), buttonGroupPosition, kAtEnd);
    // With one button checked from the start, the exclusive group keeps exactly one checked, so
    // checkedId() does not return -1 in onCmdOK.
    radioButtonBefore->setChecked(true);
    auto* places = new QVBoxLayout;
    for (QRadioButton* radio : {radioButtonBefore, radioButtonAfter, radioButtonBeforeFirst, radioButtonAfterLast})
        places->addWidget(radio);

    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgInsertBars::onCmdOK);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgInsertBars::onCmdCancel);
    auto* layout = new QFormLayout(this);
    layout->addRow(countRow);
    layout->addItem(new QSpacerItem(0, 8));
    layout->addRow(tr("Position: "), places);
    layout->addRow(buttonBox);
    InitControls();
    adjustSize();
    // Takes the larger value in each direction, so longer translated texts still fit: a hint of
    // 300 x 200 gives 300 x 228.
    setFixedSize(sizeHint().expandedTo(QSize(283, 228)));
}

void CDlgInsertBars::InitControls()
{
    if (m_pScore)
        spinBoxBars->setRange(1, kMostBars);
}

void CDlgInsertBars::onCmdOK()
{
    if (!m_pScore || !m_pScore->GetPartList())
        return;
    const int before = m_pScore->GetBarCount();
    // Without a caret the two caret places fall back to the start of the score.
    CScBar* caret = m_pScore->GetSettedCaretBar();
    // Example: with "After current bar" checked and no caret, kind 1 becomes 2 and bar number 0 is
    // passed along.
    int kind = buttonGroupPosition->checkedId();
    if (!caret && (kind == kAtCaretBar || kind == kAfterCaretBar))
        kind = kAtStart;
    const int position =
        m_pScore->GetInsertBarIndex(m_pScore->GetPartList(), kind, caret ? caret->GetBarNo() : 0);
    // A negative position means no place was found: nothing is inserted and the dialog stays open.
    if (position >= 0)
        InsertBars(position, spinBoxBars->value());
    if (m_pScore->GetBarCount() != before)
        accept();
}

void CDlgInsertBars::onCmdCancel()
{
    reject();
}

void CDlgInsertBars::InsertBars(int position, int count)
{
    if (!m_pScore || !m_pScore->GetPartList() || count <= 0)
        return;
    CMString name = LoadTableString(4, kNameInsertBars);
    // The result is kept because EndProcess may only follow a StartProcess that returned true.
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("ABar"), m_pScore, &name, true);
    // The record goes with the step, so that the part scores insert the bars too.
    qint32 insert[3] = {1, position, count};
    // Three bars at position 4 travel as {1, 4, 3}. EndProcess gets the same array, so it has to
    // stay alive and unchanged until then.
    m_pScore->CompleteAction(MakeActionCode("ABar"), insert);
    // The clean-up belongs to the same undo step: Undo gives back the pages and numbers as they were.
    m_pScore->DeleteEmptyPages();
    m_pScore->UpdateBarNumberMsgs();
    if (opened)
        CScActionProcess::EndProcess(true, m_pScore, insert, true);
    m_pScore->Invalidate();
}
