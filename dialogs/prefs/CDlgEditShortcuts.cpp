#include "dialogs/prefs/CDlgEditShortcuts.h"

#include "dialogs/prefs/CEditorDelegate.h"
#include "dialogs/prefs/CShortcutStore.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTableWidget>
#include <QWindow>

namespace {
enum Column { kActionColumn, kShortcutColumn };
constexpr int kFormSide = 600; // the form's width and height at 96 dots per inch

const char kTableStyle[] =
    "\nQTableWidget{ background-color:rgb(55,55,55); color: #e5e5e5; }\n"
    "QHeaderView::section { background-color: rgb(55,55,55); color: rgb(0,153,204); padding-left: 4px; "
    "padding-top: 6px; border: 0px solid #000000; }\n"
    "QPushButton { background-color: rgb(41,41,41); }";
} // namespace

CDlgEditShortcuts::CDlgEditShortcuts(QList<QAction*>* pActions, CShortcutStore* pStore, QWidget* pParent)
    : QDialog(pParent), m_pActions(pActions), m_pStore(pStore)
{
    setObjectName(QStringLiteral("CDlgEditShortcuts"));
    setWindowTitle(tr("Edit Shortcuts"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setMinimumSize(kFormSide, kFormSide);
    resize(kFormSide, kFormSide);
    const QString inherited = pParent ? pParent->styleSheet() : QString();
    setStyleSheet(inherited + QLatin1String(kTableStyle));

    auto* pLayout = new QGridLayout(this);
    m_pTable = new QTableWidget(0, 2, this);
    m_pTable->setObjectName(QStringLiteral("tableWidget"));
    auto header = [](const QString& text) {
        auto* item = new QTableWidgetItem(text);
        QFont bold = item->font();
        bold.setWeight(QFont::Bold);
        item->setFont(bold);
        return item;
    };
    m_pTable->setHorizontalHeaderItem(kActionColumn, header(tr("Action")));
    m_pTable->setHorizontalHeaderItem(kShortcutColumn, header(tr("Shortcut Key")));
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setWordWrap(true);
    m_pTable->verticalHeader()->hide();
    m_pTable->verticalHeader()->setDefaultSectionSize(25);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->horizontalHeader()->setHighlightSections(true);
    pLayout->addWidget(m_pTable, 0, 0, 1, 2);
    auto* pReset = new QPushButton(tr("Reset to Defaults"), this);
    pReset->setObjectName(QStringLiteral("pushButton_Reset"));
    // At least the form's 120 pixels, wider when the text needs it (the form's fixed width cuts it off here).
    pReset->setMinimumSize(qMax(120, pReset->sizeHint().width()), 25);
    pReset->setAutoDefault(false);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pButtons->setObjectName(QStringLiteral("buttonBox"));
    for (QAbstractButton* pButton : pButtons->buttons()) {
        if (auto* pPush = qobject_cast<QPushButton*>(pButton))
            pPush->setAutoDefault(false);
    }
    pLayout->addWidget(pReset, 1, 0);
    pLayout->addWidget(pButtons, 1, 1);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CDlgEditShortcuts::OnOkButton);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CDlgEditShortcuts::OnCancelButton);
    connect(pReset, &QPushButton::clicked, this, &CDlgEditShortcuts::OnResetButton);
    connect(m_pTable, &QTableWidget::itemDoubleClicked, this, &CDlgEditShortcuts::OnItemDoubleClicked);

    InitShortcuts();
}

void CDlgEditShortcuts::InitShortcuts()
{
    SetOwner(this);
    // The table starts from the stored user shortcuts, and the snapshot is what Cancel gives back.
    if (m_pStore)
        m_pStore->ApplyShortcuts(CShortcutStore::kUserGroup);
    FillTable();
    m_pDelegate = new CEditorDelegate(m_pActions, this);
    m_pTable->setItemDelegate(m_pDelegate);
    connect(m_pDelegate, &CEditorDelegate::newKeySequence, this, &CDlgEditShortcuts::OnCloseTextEditor);
    if (m_pStore) {
        CShortcutStore::RemoveShortcutEntry(QLatin1String(CShortcutStore::kTemporaryGroup));
        m_pStore->SaveShortcuts(CShortcutStore::kTemporaryGroup);
    }
    m_pTable->resizeColumnsToContents();
}

CDlgEditShortcuts::~CDlgEditShortcuts()
{
    m_pEditItem = nullptr;
    CShortcutStore::RemoveShortcutEntry(QLatin1String(CShortcutStore::kTemporaryGroup));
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
    if (m_pActions->isEmpty())
        return;
    m_pEditItem = nullptr;
    m_pTable->clearContents();
    m_pTable->setRowCount(0);
    int nRow = 0;
    // The window's list names the mixer twice: an action has one shortcut, so it has one row.
    QSet<QAction*> listed;
    for (QAction* pAction : *m_pActions) {
        if (!pAction || listed.contains(pAction))
            continue;
        listed.insert(pAction);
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
    m_pTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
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
    qDebug() << "For the" << pAction->whatsThis() << "command set a new shortcut:" << pItem->text();
}

void CDlgEditShortcuts::OnItemDoubleClicked(QTableWidgetItem* pItem)
{
    m_pEditItem = pItem && pItem->column() == kShortcutColumn ? pItem : nullptr;
}

void CDlgEditShortcuts::OnCloseTextEditor(QKeySequence key)
{
    // The cell being edited, also when the editor was opened from the keyboard rather than a double-click.
    QTableWidgetItem* pItem = m_pEditItem;
    if (!pItem) {
        const QModelIndex current = m_pTable->currentIndex();
        if (current.isValid() && current.column() == kShortcutColumn)
            pItem = m_pTable->item(current.row(), kShortcutColumn);
    }
    if (pItem)
        SetRowShortcut(pItem->row(), key);
}

void CDlgEditShortcuts::OnOkButton()
{
    if (m_pStore) {
        CShortcutStore::RemoveShortcutEntry(QLatin1String(CShortcutStore::kTemporaryGroup));
        CShortcutStore::RemoveShortcutEntry(QLatin1String(CShortcutStore::kUserGroup));
        m_pStore->SaveShortcuts(CShortcutStore::kUserGroup);
    }
    m_bClosing = true;
    accept();
}

void CDlgEditShortcuts::OnCancelButton()
{
    if (m_pStore) {
        m_pStore->ApplyShortcuts(CShortcutStore::kTemporaryGroup);
        CShortcutStore::RemoveShortcutEntry(QLatin1String(CShortcutStore::kTemporaryGroup));
        CShortcutStore::RemoveShortcutEntry(QLatin1String(CShortcutStore::kUserGroup));
        m_pStore->SaveShortcuts(CShortcutStore::kUserGroup);
    }
    m_bClosing = true;
    QDialog::reject();
}

// Escape and the close box leave the editor like Cancel, so no edit stays on the actions unsaved.
void CDlgEditShortcuts::reject()
{
    if (m_bClosing)
        QDialog::reject();
    else
        OnCancelButton();
}

void CDlgEditShortcuts::OnResetButton()
{
    if (!m_pStore)
        return;
    m_pStore->ApplyShortcuts(CShortcutStore::kDefaultGroup);
    CShortcutStore::RemoveShortcutEntry(QLatin1String(CShortcutStore::kUserGroup));
    m_pStore->SaveShortcuts(CShortcutStore::kUserGroup);
    CShortcutStore::RemoveShortcutEntry(QLatin1String(CShortcutStore::kTemporaryGroup));
    m_pStore->SaveShortcuts(CShortcutStore::kTemporaryGroup);
    FillTable();
}

void CDlgEditShortcuts::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QScreen* screen = windowHandle() ? windowHandle()->screen() : nullptr;
    const float scale = screen ? static_cast<float>(screen->logicalDotsPerInchX()) / 96.0f : 1.0f;
    const int side = static_cast<int>(static_cast<float>(kFormSide) * scale);
    setFixedSize(side, side);
}
