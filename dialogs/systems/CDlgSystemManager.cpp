#include "dialogs/systems/CDlgSystemManager.h"

#include "dialogs/systems/SystemTree.h"
#include "score/root/CScScore.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CDlgSystemManager::CDlgSystemManager(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgSystemManager"));
    setWindowTitle(tr("Systems Manager"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(420, 480);
    auto* layout = new QVBoxLayout(this);
    treeWidget = new QTreeWidget(this);
    treeWidget->setHeaderHidden(true);
    layout->addWidget(treeWidget);
    pushButton_Conflicts = new QPushButton(tr("Fix Abbreviation Conflicts..."), this);
    layout->addWidget(pushButton_Conflicts);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    connect(pushButton_Conflicts, &QPushButton::clicked, this, &CDlgSystemManager::fixAbbreviationsConflicts);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    On_Reinit();
}

void CDlgSystemManager::On_Reinit()
{
    FillSystemTree(treeWidget, m_pScore);
    bool conflicts = false;
    if (m_pScore) {
        m_pScore->CheckInstrumentAbbreviations(m_pScore);
        conflicts = !m_pScore->getDuplicateAbbreviations().isEmpty();
    }
    pushButton_Conflicts->setEnabled(conflicts);
}
