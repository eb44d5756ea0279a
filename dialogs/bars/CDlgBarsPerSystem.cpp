#include "dialogs/bars/CDlgBarsPerSystem.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The undo name of a change of the bars per system (entry of the action-name table).
constexpr int kNameBarsPerSystem = 89;
} // namespace

CDlgBarsPerSystem::CDlgBarsPerSystem(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgBarsPerSystem"));
    setWindowTitle(tr("Number of Bars per Systems"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    spinBox_NumberBarsPerSystem = new QSpinBox(this);
    spinBox_NumberBarsPerSystem->setObjectName(QStringLiteral("spinBox_NumberBarsPerSystem"));
    spinBox_NumberBarsPerSystem->setRange(0, 50);
    auto* group = new QGroupBox(tr("Range"), this);
    radioButton_ChangeOnlyCurrentSystem = new QRadioButton(tr("Change only current system"), group);
    radioButton_ChangeOnlyCurrentSystem->setObjectName(QStringLiteral("radioButton_ChangeOnlyCurrentSystem"));
    radioButton_ChangeOnlyCurrentSystem->setChecked(true);
    radioButton_ChangeAllSystems = new QRadioButton(tr("Change all systems"), group);
    radioButton_ChangeAllSystems->setObjectName(QStringLiteral("radioButton_ChangeAllSystems"));
    radioButton_FromCurrentToLast = new QRadioButton(tr("Change from current system to last system"), group);
    radioButton_FromCurrentToLast->setObjectName(QStringLiteral("radioButton_FromCurrentToLast"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(radioButton_ChangeOnlyCurrentSystem);
    groupLayout->addWidget(radioButton_ChangeAllSystems);
    groupLayout->addWidget(radioButton_FromCurrentToLast);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgBarsPerSystem::OnOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgBarsPerSystem::OnCancel);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Bars per system"), this));
    top->addStretch();
    top->addWidget(spinBox_NumberBarsPerSystem);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // The three choices fit as they stand; the user cannot resize the dialog.
    setFixedSize(496, 225);
}

void CDlgBarsPerSystem::OnOk()
{
    CScBar* bar = m_pScore ? m_pScore->GetCurrentBar(false) : nullptr;
    CScSystem* current = bar ? qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem)) : nullptr;
    QPointer<CScPage> page = current ? current->GetPage() : nullptr;
    // Without a system to start from there is nothing the count could apply to.
    if (!page)
        return;
    const int count = spinBox_NumberBarsPerSystem->value();
    if (count < 1) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Cantivo"),
                        tr("Enter the correct number of bars"), QMessageBox::Ok, this);
        box.exec();
        return;
    }
    const bool onlyCurrent = radioButton_ChangeOnlyCurrentSystem->isChecked();
    QPointer<CScSystem> system = onlyCurrent || !radioButton_ChangeAllSystems->isChecked()
                                     ? current
                                     : m_pScore->GetFirstSystem();
    if (!system)
        return;
    const int firstBar = system->GetFirstBarNo();

    CMString name = LoadTableString(4, kNameBarsPerSystem);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("CSBC"), m_pScore, &name, true);
    // Each flow makes, deletes and refills the systems after the one it sets, so the next system is found
    // afresh after it: a list taken before the walk would miss the systems the flow made. Each system gives
    // at least one bar, so the walk ends within the score's bar count.
    for (int guard = m_pScore->GetBarCount(); system && guard >= 0; --guard) {
        QPointer<CScPage> systemPage = system->GetPage();
        if (!systemPage)
            break;
        system->SetBarCount(count, true, true);
        system->UpdateSystemStaffBars(true, true);
        // Later systems keep their own counts; new ones at the end take the count asked for.
        ReflowSystems(systemPage, system, 0, 0, false, count, true);
        if (onlyCurrent || !system)
            break;
        system = system->GetNextSystem();
    }
    // The bars are spaced again in place: no bar may move to another system now.
    qint32 respace[3] = {firstBar, m_pScore->GetBarCount(), 0};
    m_pScore->CompleteAction(MakeActionCode("SpsB"), respace);
    m_pScore->UpdateBarNumberMsgs();
    m_pScore->DeleteEmptyPages();
    m_pScore->Invalidate();
    if (page && page->GetSystemCount() > 0)
        ReflowSystems(page, page->GetSystemAt(0), 0, 1, true, -1, true);
    if (opened)
        CScActionProcess::EndProcess(true, m_pScore, nullptr, false);
    QDialog::accept();
}

void CDlgBarsPerSystem::OnCancel()
{
    reject();
}
