#include "dialogs/bars/CDlgDeleteBars.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/structure/CScBar.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
// The undo name of a bar deletion (entry of the action-name table).
constexpr int kNameDeleteBars = 216;

QSpinBox* MakeSpin(QWidget* parent, const char* name)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    return spin;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& text)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QLatin1String(name));
    return radio;
}
} // namespace

CDlgDeleteBars::CDlgDeleteBars(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgDeleteBars"));
    setWindowTitle(tr("Delete Bars"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    auto* groupBox = new QGroupBox(tr("Bar Range"), this);
    radioButtonFrom = MakeRadio(groupBox, "radioButtonFrom", tr("From"));
    spinBoxFirstBar = MakeSpin(groupBox, "spinBoxFirstBar");
    spinBoxLastBar = MakeSpin(groupBox, "spinBoxLastBar");
    radioButtonFromCurrentBar = MakeRadio(groupBox, "radioButtonFromCurrentBar", tr("From current bar"));
    radioButtonFromCurrentBar->setChecked(true);
    spinBoxBarsCount = MakeSpin(groupBox, "spinBoxBarsCount");
    radioButtonFromCurrentToLastBar =
        MakeRadio(groupBox, "radioButtonFromCurrentToLastBar", tr("From current bar to the last bar"));
    auto* grid = new QGridLayout(groupBox);
    grid->addWidget(radioButtonFrom, 0, 0);
    grid->addWidget(spinBoxFirstBar, 0, 1);
    grid->addWidget(new QLabel(tr("to bar"), groupBox), 0, 2);
    grid->addWidget(spinBoxLastBar, 0, 3);
    grid->addWidget(radioButtonFromCurrentBar, 1, 0, 1, 2);
    grid->addWidget(spinBoxBarsCount, 1, 2);
    grid->addWidget(new QLabel(tr("bars"), groupBox), 1, 3);
    grid->addWidget(radioButtonFromCurrentToLastBar, 2, 0, 1, 4);

    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setCenterButtons(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(groupBox);
    layout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgDeleteBars::On_PushButtonOK);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgDeleteBars::On_PushButtonCancel);
    connect(radioButtonFrom, &QRadioButton::clicked, this, &CDlgDeleteBars::On_ClickedRadioButtonFrom);
    connect(radioButtonFromCurrentBar, &QRadioButton::clicked, this,
            &CDlgDeleteBars::On_ClickedRadioButtonFromCurrentBar);
    connect(radioButtonFromCurrentToLastBar, &QRadioButton::clicked, this,
            &CDlgDeleteBars::On_ClickedRadioButtonFromCurrentToLastBar);
    // A choice made by code (or a keyboard arrow) sets the boxes as a click does.
    for (QRadioButton* radio : {radioButtonFrom, radioButtonFromCurrentBar, radioButtonFromCurrentToLastBar})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                SetEnabledBoxes(radioButtonFrom->isChecked(), radioButtonFromCurrentBar->isChecked());
        });
    InitControls();
    adjustSize();
    setFixedSize(sizeHint().expandedTo(QSize(360, 210)));
}

void CDlgDeleteBars::InitControls()
{
    if (!m_pScore)
        return;
    const int bars = std::max(m_pScore->GetBarCount(), 1);
    CScBar* caret = m_pScore->GetSettedCaretBar();
    const int at = caret ? caret->GetBarNo() : 0;
    spinBoxFirstBar->setRange(1, bars);
    spinBoxLastBar->setRange(1, bars);
    spinBoxBarsCount->setRange(1, std::max(bars - at, 1));
    spinBoxBarsCount->setValue(1);
    // The range offered is what the user points at: the bars of the selection, else the caret's bar (or the
    // bar of what is selected), else the first bar. Offering the whole piece would make one careless OK
    // delete everything the refusal lets go.
    int first = -1;
    int last = -1;
    CScSelect* select = m_pScore->GetSelect();
    if (select && select->IsAnySelected()) {
        int startTime = 0;
        int endTime = 0;
        char hasNotes = 0;
        select->GetSelectRange(&first, &last, &startTime, &endTime, &hasNotes);
        // A range may hold its bars last one first: the same bars.
        if (first > last)
            std::swap(first, last);
    }
    const bool selected = first >= 0 && last >= first;
    if (!selected) {
        CScBar* current = m_pScore->GetCurrentBar(false);
        first = last = current ? current->GetBarNo() : 0;
    }
    spinBoxFirstBar->setValue(std::clamp(first + 1, 1, bars));
    spinBoxLastBar->setValue(std::clamp(last + 1, 1, bars));
    // A selection is deleted as selected; the caret's own choices count from the caret, which may lie
    // elsewhere. Without a caret only an explicit range means bars.
    if (selected || !caret)
        radioButtonFrom->setChecked(true);
    if (!caret) {
        radioButtonFromCurrentBar->setEnabled(false);
        radioButtonFromCurrentToLastBar->setEnabled(false);
    }
    if (radioButtonFrom->isChecked())
        On_ClickedRadioButtonFrom();
    else if (radioButtonFromCurrentBar->isChecked())
        On_ClickedRadioButtonFromCurrentBar();
    else
        On_ClickedRadioButtonFromCurrentToLastBar();
}

void CDlgDeleteBars::SetEnabledBoxes(bool range, bool count)
{
    spinBoxFirstBar->setEnabled(range);
    spinBoxLastBar->setEnabled(range);
    spinBoxBarsCount->setEnabled(count);
}

void CDlgDeleteBars::On_ClickedRadioButtonFrom()
{
    SetEnabledBoxes(true, false);
}

void CDlgDeleteBars::On_ClickedRadioButtonFromCurrentBar()
{
    SetEnabledBoxes(false, true);
}

void CDlgDeleteBars::On_ClickedRadioButtonFromCurrentToLastBar()
{
    SetEnabledBoxes(false, false);
}

void CDlgDeleteBars::On_PushButtonCancel()
{
    reject();
}

void CDlgDeleteBars::On_PushButtonOK()
{
    if (!m_pScore)
        return;
    const int before = m_pScore->GetBarCount();
    int start = 0;
    int count = 0;
    if (radioButtonFrom->isChecked()) {
        // A range typed back to front means the same bars.
        const int first = std::min(spinBoxFirstBar->value(), spinBoxLastBar->value());
        const int last = std::max(spinBoxFirstBar->value(), spinBoxLastBar->value());
        start = first - 1;
        count = last - first + 1;
    } else {
        // The caret's choices mean nothing without a caret: the dialog closes and nothing changes.
        CScBar* caret = m_pScore->GetSettedCaretBar();
        if (!caret) {
            reject();
            return;
        }
        start = caret->GetBarNo();
        count = radioButtonFromCurrentBar->isChecked() ? spinBoxBarsCount->value() : before - start;
    }
    DeleteBars(start, count);
    if (m_pScore->GetBarCount() != before)
        accept();
}

void CDlgDeleteBars::DeleteBars(int start, int count)
{
    if (!m_pScore || !m_pScore->GetPartList() || start < 0 || count <= 0)
        return;
    if (count >= m_pScore->GetBarCount()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Cantivo"), tr("You cannot delete all bars!"),
                        QMessageBox::Ok, parentWidget() ? parentWidget() : this);
        box.exec();
        return;
    }
    CMString name = LoadTableString(4, kNameDeleteBars);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("DBar"), m_pScore, &name, true);
    // The record goes with the step, so that the part scores lose the bars too.
    qint32 record[2] = {start, count};
    m_pScore->CompleteAction(MakeActionCode("DBar"), record);
    m_pScore->DeleteEmptyPages();
    m_pScore->UpdateBarNumberMsgs();
    if (opened)
        CScActionProcess::EndProcess(true, m_pScore, record, true);
    m_pScore->Invalidate();
}
