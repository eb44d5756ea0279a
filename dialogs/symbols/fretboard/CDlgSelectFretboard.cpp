/*
 * Offers the stored fret diagrams of a chord as rows of a list and keeps two orders in step: the
 * rows on screen and the records in g_mapChordSettings. Add, Change and Delete edit both at once,
 * and RecordIndexOf translates between them, shifted by one while a library row leads. A library
 * diagram has to be added before SetChordSymbol appends the stored ones, because it counts as the
 * library row only when it is the first in the list. Ok takes a further copy of the selected row
 * as the result.
 */
#include "dialogs/symbols/fretboard/CDlgSelectFretboard.h"

#include "dialogs/symbols/fretboard/CChordSettings.h"
#include "dialogs/symbols/fretboard/CDlgEditFretboard.h"
#include "dialogs/symbols/fretboard/CDlgFret_Preview.h"
#include "dialogs/symbols/fretboard/ChordSymbolCopy.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/services/ScEditorHost.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace {

// Rows draw their diagram at 150 %, the result goes back at the score's 100 %.
constexpr short kRowDiagramPercent = 150;
constexpr short kScoreDiagramPercent = 100;

// The diagram of a stored record on a copy of the working symbol, without barre.
void ApplyRecord(CScChordSymbolMsg* symbol, const CFretboardSettings& record)
{
    symbol->ResetFretDiagram();
    symbol->SetStringOfFrets(static_cast<unsigned char>(record.m_nStringOfFrets));
    symbol->SetNumOfFrets(static_cast<unsigned char>(record.m_nNumOfFrets));
    symbol->SetFretBaseLineNo(static_cast<unsigned char>(record.m_nFretBaseLineNo));
    symbol->SetFingerPos(record.m_FingerPos);
    symbol->SetFretSizePercent(kRowDiagramPercent);
    // Records hold no barre, so the symbol gets two zero bytes per fret: 8 for a diagram of 4
    // frets.
    const std::vector<unsigned char> arcs(size_t(2 * record.m_nNumOfFrets), 0);
    symbol->SetArcPos(arcs.data(), int(arcs.size()));
    symbol->Invalidate();
    symbol->SetFlag9(true);
}

} // namespace

CDlgSelectFretboard::CDlgSelectFretboard(QWidget* parent)
    : QDialog(parent), m_pList(new QListWidget(this)), m_pAdd(new QPushButton(tr("Add..."), this)),
      m_pDelete(new QPushButton(tr("Delete..."), this)), m_pChange(new QPushButton(tr("Change..."), this)),
      m_pCancel(new QPushButton(tr("Cancel"), this)), m_pOk(new QPushButton(tr("Ok"), this))
{
    setObjectName(QStringLiteral("CDlgSelectFretboard"));
    setWindowTitle(tr("Select Fretboard"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(520, 451);
    m_pList->setObjectName(QStringLiteral("listWidget"));
    m_pList->setViewMode(QListView::IconMode);
    // Icon mode by itself lets the user drag items about; static ones stay in row order on screen,
    // which is the order of the records.
    m_pList->setMovement(QListView::Static);
    m_pList->setFlow(QListView::LeftToRight);
    m_pList->setWrapping(true);
    m_pList->setStyleSheet(QStringLiteral(
        "QListWidget::item:selected:active { background: rgb(0,153,204); }\n"
        "QListWidget::item:selected { background: rgb(0,153,204); }\n"
        "QListWidget::item:selected:!active { background: rgb(0,153,204); }\n"
        "QListWidget::item:hover { background: rgb(0,153,204); border: 1px solid black; }"));
    m_pAdd->setObjectName(QStringLiteral("pushButton_Add"));
    m_pDelete->setObjectName(QStringLiteral("pushButton_Delete"));
    m_pChange->setObjectName(QStringLiteral("pushButton_Change"));
    m_pCancel->setObjectName(QStringLiteral("pushButton_Cancel"));
    m_pOk->setObjectName(QStringLiteral("pushButton_Ok"));
    m_pOk->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pList, 0, 0);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_pAdd, m_pDelete, m_pChange, m_pCancel, m_pOk})
        buttons->addWidget(button);
    layout->addLayout(buttons, 1, 0);

    connect(m_pAdd, &QPushButton::clicked, this, &CDlgSelectFretboard::OnCmd_AddClicked);
    connect(m_pChange, &QPushButton::clicked, this, &CDlgSelectFretboard::OnCmd_ChangeClicked);
    connect(m_pDelete, &QPushButton::clicked, this, &CDlgSelectFretboard::OnCmd_DeleteClicked);
    connect(m_pOk, &QPushButton::clicked, this, &CDlgSelectFretboard::OnCmd_OkClicked);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pList, &QListWidget::itemSelectionChanged, this, &CDlgSelectFretboard::OnCmd_ItemSelectionChanged);
    m_pChange->setEnabled(false);
    m_pDelete->setEnabled(false);
    m_pList->setItemAlignment(Qt::AlignRight);
}

// Members are destroyed before the base class deletes the child widgets, so without the clear
// below the row copies would go while the list still held previews pointing at them.
CDlgSelectFretboard::~CDlgSelectFretboard()
{
    // The previews point at the row copies: the list goes first.
    m_pList->clear();
}

QListWidgetItem* CDlgSelectFretboard::AddRow(CScChordSymbolMsg* symbol, int row)
{
    auto* item = new QListWidgetItem;
    if (row < 0 || row > m_pList->count())
        m_pList->addItem(item);
    else
        m_pList->insertItem(row, item);
    auto* preview = new CDlgFret_Preview(m_pList);
    // Written into the symbol itself, so a library diagram passed in by the opener is at 150 %
    // from here on.
    symbol->SetFretSizePercent(kRowDiagramPercent);
    preview->setFixedSize(90, 90);
    preview->SetChordSymbol(symbol);
    preview->SetFretboardMode(true);
    preview->setStyleSheet(QStringLiteral("background-color: white;"));
    item->setSizeHint(QSize(95, 95));
    // The preview covers its item and takes the mouse press itself, so it has to know which item
    // to select.
    preview->SetListItem(m_pList, item);
    m_pList->setItemWidget(item, preview);
    preview->update();
    return item;
}

QListWidgetItem* CDlgSelectFretboard::AddOwnedRow(std::unique_ptr<CScChordSymbolMsg> symbol, int row)
{
    QListWidgetItem* item = AddRow(symbol.get(), row);
    // The move hands over ownership but leaves the object in place, so the preview's pointer stays
    // good. The key is the item, since row numbers shift.
    m_rowSymbols[item] = std::move(symbol);
    return item;
}

void CDlgSelectFretboard::RemoveRow(int row)
{
    QListWidgetItem* item = m_pList->item(row);
    if (!item)
        return;
    // From here on RecordIndexOf takes the row number unshifted.
    if (row == 0)
        m_bHasLibraryRow = false;
    // The preview goes with the item, before the copy it shows.
    delete m_pList->takeItem(row);
    // The item is already deleted and its address serves only as a key. A library row has no
    // entry, and the erase then does nothing.
    m_rowSymbols.erase(item);
}

void CDlgSelectFretboard::AddLibraryFretboard(CScChordSymbolMsg* symbol)
{
    if (!symbol)
        return;
    AddRow(symbol, -1);
    m_bHasLibraryRow = m_pList->count() == 1;
}

void CDlgSelectFretboard::SetChordSymbol(CScChordSymbolMsg* working, CScChordSymbolMsg* original, const QString& key)
{
    m_pOrgChordSymbol = original;
    m_pChordSymbol = MakeChordSymbolCopy(working);
    m_strChordKey = key;
    auto entry = g_mapChordSettings.find(key);
    if (entry == g_mapChordSettings.end()) {
        g_mapChordSettings.insert(key, CChordSettings());
        return;
    }
    if (!m_pChordSymbol)
        return;
    // Appending in record order is what lets RecordIndexOf work by counting.
    for (const CFretboardSettings& record : entry->m_vecFretboards) {
        std::unique_ptr<CScChordSymbolMsg> copy = MakeChordSymbolCopy(m_pChordSymbol.get());
        ApplyRecord(copy.get(), record);
        AddOwnedRow(std::move(copy), -1);
    }
}

CScChordSymbolMsg* CDlgSelectFretboard::GetRowChordSymbol(int row) const
{
    CDlgFret_Preview* preview = PreviewOf(row);
    return preview ? preview->GetChordSymbol() : nullptr;
}

int CDlgSelectFretboard::FirstSelectedRow() const
{
    // selectedItems promises no order, so the lowest row is searched for; -1 means no selection.
    int first = -1;
    for (QListWidgetItem* item : m_pList->selectedItems()) {
        const int row = m_pList->row(item);
        if (first < 0 || row < first)
            first = row;
    }
    return first;
}

CDlgFret_Preview* CDlgSelectFretboard::PreviewOf(int row) const
{
    QListWidgetItem* item = m_pList->item(row);
    // A row of -1 is fine, as item() returns null outside the list. The preview class has no
    // Q_OBJECT, so qobject_cast could not be used.
    return item ? dynamic_cast<CDlgFret_Preview*>(m_pList->itemWidget(item)) : nullptr;
}

int CDlgSelectFretboard::RecordIndexOf(int row) const
{
    // With a library row, row 3 stands for record 2; without one, for record 3.
    if (row < 0 || (m_bHasLibraryRow && row == 0))
        return -1;
    return m_bHasLibraryRow ? row - 1 : row;
}

std::unique_ptr<CScChordSymbolMsg> CDlgSelectFretboard::RunEditor(CScChordSymbolMsg* symbol)
{
    CDlgEditFretboard editor(this);
    editor.SetChordSymbol(symbol);
    if (editor.exec() != QDialog::Accepted)
        return nullptr;
    // The editor frees its copy when it leaves this scope, so the result has to be another copy.
    return MakeChordSymbolCopy(editor.GetChordSymbol());
}

void CDlgSelectFretboard::OnCmd_AddClicked()
{
    if (!m_pChordSymbol)
        return;
    // A new diagram starts from the symbol's default.
    CScChordSymbolMsg fresh(m_pChordSymbol->GetSuperObject());
    fresh.SetNoUndoable(true);
    std::unique_ptr<CScChordSymbolMsg> edited = RunEditor(&fresh);
    if (!edited)
        return;
    // Read before the move below empties edited.
    const CFretboardSettings record = CFretboardSettings::FromChordSymbol(*edited);
    QListWidgetItem* item = AddOwnedRow(std::move(edited), -1);
    item->setSelected(true);
    // Row and record both go to the end, which keeps their orders equal.
    g_mapChordSettings[m_strChordKey].m_vecFretboards.append(record);
}

void CDlgSelectFretboard::OnCmd_ChangeClicked()
{
    const int row = FirstSelectedRow();
    CDlgFret_Preview* preview = PreviewOf(row);
    CScChordSymbolMsg* shown = preview ? preview->GetChordSymbol() : nullptr;
    if (!shown)
        return;
    std::unique_ptr<CScChordSymbolMsg> edited = RunEditor(shown);
    if (!edited)
        return;
    ScEditorHost::Get()->SetProjectChanged();
    CChordSettings& entry = g_mapChordSettings[m_strChordKey];
    // Needed before RemoveRow(0), which clears the library flag: afterwards row 0 would give 0
    // instead of -1.
    const int index = RecordIndexOf(row);
    const CFretboardSettings record = CFretboardSettings::FromChordSymbol(*edited);
    // With a library row L over records A and B, an edit E turns the rows L, A, B into E, A, B and
    // the records A, B into E, A, B. With A itself in row 0, its record is removed first, so E
    // replaces it.
    if (row == 0) {
        // The first row is the chord's default: the edited diagram takes its place at the top of the list
        // and at the front of the stored ones, and the library's diagram is no longer offered.
        if (index >= 0 && index < entry.m_vecFretboards.size())
            entry.m_vecFretboards.remove(index);
        entry.m_bDefaultReplaced = true;
        // This drops the preview, and frees the symbol it showed unless that was the library's, so
        // neither preview nor shown may be used afterwards.
        RemoveRow(0);
        AddOwnedRow(std::move(edited), 0)->setSelected(true);
        entry.m_vecFretboards.prepend(record);
        return;
    }
    // The editor left its copy at 300 %, and AddRow, which sets the row size, is not called on
    // this path.
    edited->SetFretSizePercent(kRowDiagramPercent);
    edited->Invalidate();
    if (index >= 0 && index < entry.m_vecFretboards.size())
        entry.m_vecFretboards[index] = record;
    // Overwrites the row's symbol in place, so the preview's pointer, the owning map entry and the
    // selection stay as they are.
    shown->CopyData(edited.get());
    shown->SetNoUndoable(true);
    preview->update();
}

void CDlgSelectFretboard::OnCmd_DeleteClicked()
{
    if (QMessageBox::warning(this, tr("Cantivo"), tr("Are you sure you want to delete the selected fretboard?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                             QMessageBox::Yes) != QMessageBox::Yes)
        return;
    const int row = FirstSelectedRow();
    if (row < 0)
        return;
    if (PreviewOf(row)) {
        CChordSettings& entry = g_mapChordSettings[m_strChordKey];
        if (row == 0)
            entry.m_bDefaultReplaced = true;
        // Asked before RemoveRow can change the mapping. For the library row it is -1 and no
        // record goes.
        const int index = RecordIndexOf(row);
        if (index >= 0 && index < entry.m_vecFretboards.size())
            entry.m_vecFretboards.remove(index);
    }
    RemoveRow(row);
    // With no selection, Change and Delete stay disabled until the user picks a row.
    m_pList->clearSelection();
}

void CDlgSelectFretboard::OnCmd_OkClicked()
{
    if (CScChordSymbolMsg* chosen = GetRowChordSymbol(FirstSelectedRow())) {
        // A copy, so that the size and flags set below leave the row's own symbol alone. Without a
        // selected row the result stays null, yet the dialog is still accepted.
        m_pSelectedChordSymbol = MakeChordSymbolCopy(chosen);
        m_pSelectedChordSymbol->SetFretSizePercent(kScoreDiagramPercent);
        if (m_pOrgChordSymbol) {
            m_pSelectedChordSymbol->SetFlag9(m_pOrgChordSymbol->GetFlag9());
            m_pSelectedChordSymbol->SetFlag8(m_pOrgChordSymbol->GetFlag8());
        }
    }
    ScEditorHost::Get()->SetProjectChanged();
    accept();
}

void CDlgSelectFretboard::OnCmd_ItemSelectionChanged()
{
    const bool any = !m_pList->selectedItems().isEmpty();
    m_pChange->setEnabled(any);
    m_pDelete->setEnabled(any);
}
