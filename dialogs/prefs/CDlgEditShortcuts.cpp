#include "dialogs/prefs/CDlgEditShortcuts.h"

#include "dialogs/prefs/CShortcutStore.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
enum Column { kActionColumn, kShortcutColumn };
} // namespace

CDlgEditShortcuts::CDlgEditShortcuts(QList<QAction*>* pActions, CShortcutStore* pStore, QWidget* pParent)
    : QDialog(pParent), m_pActions(pActions), m_pStore(pStore)
{
    setObjectName(QStringLiteral("CDlgEditShortcuts"));
    setWindowTitle(tr("Edit Shortcuts"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumSize(600, 600);
    SetOwner(this);
    auto* pLayout = new QGridLayout(this);
    m_pTable = new QTableWidget(0, 2, this);
    m_pTable->setObjectName(QStringLiteral("tableWidget"));
    m_pTable->setHorizontalHeaderLabels({tr("Action"), tr("Shortcut Key")});
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->verticalHeader()->hide();
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    pLayout->addWidget(m_pTable, 0, 0, 1, 2);
    auto* pReset = new QPushButton(tr("Reset to Defaults"), this);
    pReset->setObjectName(QStringLiteral("pushButton_Reset"));
    pReset->setAutoDefault(false);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pLayout->addWidget(pReset, 1, 0);
    pLayout->addWidget(pButtons, 1, 1);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CDlgEditShortcuts::OnOkButton);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CDlgEditShortcuts::OnCancelButton);
    connect(pReset, &QPushButton::clicked, this, &CDlgEditShortcuts::OnResetButton);
    connect(m_pTable, &QTableWidget::itemDoubleClicked, this, &CDlgEditShortcuts::OnItemDoubleClicked);
    for (QAction* pAction : *m_pActions) {
        if (pAction)
            m_snapshot.insert(pAction, pAction->shortcuts());
    }
    FillTable();
}

QString CDlgEditShortcuts::ShortcutText(const QAction* pAction)
{
    QStringList texts;
    for (const QKeySequence& key : pAction->shortcuts())
        texts << key.toString(QKeySequence::NativeText);
    return texts.join(QStringLiteral(", "));
}

void CDlgEditShortcuts::FillTable()
{
    m_pTable->clearContents();
    m_pTable->setRowCount(0);
    int nRow = 0;
    for (QAction* pAction : *m_pActions) {
        if (!pAction)
            continue;
        m_pTable->insertRow(nRow);
        QString name = QCoreApplication::translate("VorlisScanClass", pAction->whatsThis().toUtf8().constData());
        if (name.isEmpty())
            name = pAction->text();
        auto* pName = new QTableWidgetItem(name);
        pName->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        auto* pKey = new QTableWidgetItem(ShortcutText(pAction));
        pKey->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(pAction)));
        m_pTable->setItem(nRow, kActionColumn, pName);
        m_pTable->setItem(nRow, kShortcutColumn, pKey);
        ++nRow;
    }
    m_pTable->sortItems(kActionColumn, Qt::AscendingOrder);
    m_pTable->resizeColumnsToContents();
}

int CDlgEditShortcuts::RowOf(const QAction* pAction) const
{
    for (int nRow = 0; nRow < m_pTable->rowCount(); ++nRow) {
        const QTableWidgetItem* pItem = m_pTable->item(nRow, kShortcutColumn);
        if (pItem && pItem->data(Qt::UserRole).value<QObject*>() == pAction)
            return nRow;
    }
    return -1;
}

void CDlgEditShortcuts::SetRowShortcut(int nRow, const QKeySequence& key)
{
    QTableWidgetItem* pItem = m_pTable->item(nRow, kShortcutColumn);
    auto* pAction = pItem ? qobject_cast<QAction*>(pItem->data(Qt::UserRole).value<QObject*>()) : nullptr;
    if (!pAction)
        return;
    // The new key replaces every shortcut the action had, the alternatives too.
    pAction->setShortcuts(key.isEmpty() ? QList<QKeySequence>() : QList<QKeySequence>{key});
    pItem->setText(key.toString(QKeySequence::NativeText));
}

void CDlgEditShortcuts::OnItemDoubleClicked(QTableWidgetItem* pItem)
{
    if (!pItem || pItem->column() != kShortcutColumn)
        return;
    const int nRow = pItem->row();
    m_pCapture = new QKeySequenceEdit(QKeySequence(pItem->text(), QKeySequence::NativeText), m_pTable);
    m_pTable->setCellWidget(nRow, kShortcutColumn, m_pCapture);
    m_pCapture->setFocus();
    connect(m_pCapture, &QKeySequenceEdit::editingFinished, this, [this, nRow] {
        QKeySequence key = m_pCapture->keySequence();
        // One key combination is a shortcut; the capture may have gathered more.
        if (key.count() > 1)
            key = QKeySequence(key[0]);
        SetRowShortcut(nRow, key);
        m_pTable->removeCellWidget(nRow, kShortcutColumn);
        m_pCapture = nullptr;
    });
}

void CDlgEditShortcuts::OnOkButton()
{
    for (QAction* pAction : *m_pActions) {
        if (pAction && m_pStore)
            m_pStore->SetUserShortcuts(pAction, pAction->shortcuts());
    }
    accept();
}

void CDlgEditShortcuts::OnCancelButton()
{
    reject();
}

void CDlgEditShortcuts::reject()
{
    for (auto it = m_snapshot.cbegin(); it != m_snapshot.cend(); ++it)
        it.key()->setShortcuts(it.value());
    QDialog::reject();
}

void CDlgEditShortcuts::OnResetButton()
{
    for (QAction* pAction : *m_pActions) {
        if (pAction && m_pStore)
            pAction->setShortcuts(m_pStore->GetDefaultShortcuts(pAction));
    }
    FillTable();
}
