#include "dialogs/systems/CDlgSystemEditor.h"

#include "dialogs/systems/SystemTree.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

CDlgSystemEditor::CDlgSystemEditor(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgSystemEditor"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(861, 501);
    auto* layout = new QVBoxLayout(this);
    label_Pages = new QLabel(this);
    layout->addWidget(label_Pages);
    treeWidget = new QTreeWidget(this);
    treeWidget->setHeaderHidden(true);
    layout->addWidget(treeWidget);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    FillSystemTree(treeWidget, m_pScore);
    retranslateUi();
}

void CDlgSystemEditor::retranslateUi()
{
    setWindowTitle(tr("Systems Editor"));
    label_Pages->setText(tr("Pages, systems and staves:"));
}
