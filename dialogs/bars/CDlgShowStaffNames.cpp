/*
 * Edits a score's staff names and abbreviations in a table with one row per part, applying each
 * change to the score at once. Cell edits, abbreviation choices and the two check boxes share one
 * path: BeginEdit, the change itself, ResetScoreStaffNames, EndEdit, then RefreshAfterEdit, which
 * also renews the conflict list. Name 0 of a part's first staff holds the full name and the
 * abbreviation; name 1 is an extra name that receives a copy of one of them. Cells and combo boxes
 * refer to their staff by a raw pointer, so the staves must live as long as the table uses them.
 */
#include "dialogs/bars/CDlgShowStaffNames.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The undo name of a staff-name change (entry of the action-name table).
constexpr int kNameStaffNames = 115;
// The staff behind a row, under the user data role of its items.
constexpr int kStaffRole = Qt::UserRole;

// The pointer travels as void*, so whatever stores it under this role must store a CScStaff. An
// item without the role, such as one in the ID column, gives null.
CScStaff* StaffOf(const QTableWidgetItem* item)
{
    return item ? static_cast<CScStaff*>(item->data(kStaffRole).value<void*>()) : nullptr;
}

// The entry that turns an abbreviation list into a line to type a new one in.
const QString kCustomEntry = QStringLiteral("Custom...");

// A new style sheet replaces the old one whole, so the full text is built each time; only the
// border differs, red for a conflict and grey otherwise.
QString ComboStyle(bool conflict)
{
    return QStringLiteral("QComboBox {   background-color: rgb(55, 55, 55);   color: #e5e5e5;   %1   border-radius: "
                          "2px;   padding: 2px 4px; } QComboBox::drop-down {   border: 1px solid rgb(100, 100, "
                          "100);   width: 20px; } QComboBox::down-arrow {   image: none; } QComboBox:editable {   "
                          "background-color: rgb(55, 55, 55); } QComboBox QLineEdit {   background-color: rgb(45, "
                          "45, 45);   color: #000000;   border: none;   selection-background-color: rgb(0, 153, "
                          "204);   selection-color: #ffffff;   padding: 2px; }")
        .arg(conflict ? QStringLiteral("border: 1px solid rgb(255, 0, 0);")
                      : QStringLiteral("border: 1px solid rgb(100, 100, 100);"));
}

const char* const kPopupStyle =
    "QAbstractItemView {   background-color: rgb(55, 55, 55);   color: #e5e5e5;   selection-background-color: "
    "rgb(0, 153, 204);   selection-color: #ffffff;   outline: none; } QAbstractItemView::item {   height: 24px;   "
    "padding: 2px; }";
const char* const kTypingStyle =
    "QLineEdit {   background-color: rgb(45, 45, 45);   color: white;   border: none;   "
    "selection-background-color: rgb(0, 153, 204);   selection-color: #ffffff;   padding: 2px; }";

// A combo box is a cell widget without a table item of its own, so it carries its staff in a
// dynamic property.
CScStaff* StaffOf(const QComboBox* combo)
{
    return combo ? static_cast<CScStaff*>(combo->property("UserData").value<void*>()) : nullptr;
}

// Visits the parts in list order and skips null entries. Without a score or a part list nothing is
// visited, so callers need no test of their own. A return inside visit ends the work on that one
// part, not the loop.
template <class Visit> void ForEachPart(CScScore* score, Visit visit)
{
    CScPartList* parts = score ? score->GetPartList() : nullptr;
    for (int i = 0; parts && i < parts->GetPartCount(); ++i) {
        if (CScPart* part = parts->GetPartAt(i))
            visit(part);
    }
}
} // namespace

CDlgShowStaffNames::CDlgShowStaffNames(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgShowStaffNames"));
    setWindowTitle(tr("Show Staff Names..."));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    resize(520, 330);
    auto* layout = new QHBoxLayout(this);
    auto* boxes = new QVBoxLayout;
    checkBox_ShowStaffName = new QCheckBox(tr("Show Staff Name"), this);
    checkBox_ShowAbrrev = new QCheckBox(tr("Show Abbreviation"), this);
    boxes->addSpacing(20);
    boxes->addWidget(checkBox_ShowStaffName);
    boxes->addWidget(checkBox_ShowAbrrev);
    boxes->addStretch();
    layout->addLayout(boxes);
    auto* right = new QVBoxLayout;
    tableWidget = new QTableWidget(0, 4, this);
    tableWidget->setHorizontalHeaderLabels(
        {tr("ID"), tr("Instrument"), tr("Staff Name"), tr("Abbreviation")});
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    tableWidget->verticalHeader()->hide();
    tableWidget->horizontalHeader()->setStretchLastSection(true);
    tableWidget->setColumnWidth(kColumnId, 35);
    textEditConflict = new QTextEdit(this);
    textEditConflict->setReadOnly(true);
    right->addWidget(tableWidget);
    right->addWidget(textEditConflict);
    // Each change shows in the score at once; the user still decides at the end whether to keep them all
    // (one undo step) or take them back, as in every other dialog.
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    right->addWidget(buttonBox);
    layout->addLayout(right, 1);
    // The window's own style sheet reaches the dialog through its parent; the table keeps the dark rows.
    setStyleSheet(
        QStringLiteral("QTableWidget{ background-color:rgb(55,55,55); color: #e5e5e5; }\n"
                       "QHeaderView::section { background-color: rgb(55,55,55); color: rgb(0,153,204); "
                       "padding-left: 4px; padding-top: 6px; border: 0px solid #000000; }"));

    FillStaffTable();
    UpdateConflictInfo();
    // The boxes show the extra-name mode of the first staff name found; setting them changes nothing.
    int mode = 0;
    // ForEachPart cannot be stopped early, so once found is set the remaining parts fall through
    // the loop. On each staff name 0 is asked first, and name 1 only when there is no name 0.
    bool found = false;
    ForEachPart(m_pScore, [&](CScPart* part) {
        for (int s = 0; !found && s < part->GetStaffCount(); ++s) {
            CScStaff* staff = part->GetStaffAt(s);
            CScStaffNameMsg* name = staff ? staff->GetStaffNameAt(0) : nullptr;
            if (!name && staff)
                name = staff->GetStaffNameAt(1);
            if (name) {
                mode = name->GetExtraNameMode();
                found = true;
            }
        }
    });
    // Mode 1 ticks the full-name box and mode 2 the abbreviation box. Another value leaves both
    // clear, so the two are not ticked together.
    checkBox_ShowStaffName->setChecked(mode == 1);
    checkBox_ShowAbrrev->setChecked(mode == 2);
    // Connected after the table is filled and the boxes are set; otherwise a setChecked above
    // would run its slot and edit the score while the dialog opens.
    connect(checkBox_ShowStaffName, &QCheckBox::stateChanged, this, &CDlgShowStaffNames::onShowStaffName);
    connect(checkBox_ShowAbrrev, &QCheckBox::stateChanged, this, &CDlgShowStaffNames::onShowAbbrName);
    connect(tableWidget, &QTableWidget::itemChanged, this, &CDlgShowStaffNames::onItemChanged);
    connect(tableWidget, &QTableWidget::cellClicked, this, &CDlgShowStaffNames::onTableItemClicked);
}

void CDlgShowStaffNames::FillStaffTable()
{
    // Keeps the items set here from reaching onItemChanged, which would write them back to the
    // score as edits.
    QSignalBlocker block(tableWidget);
    QVector<CScPart*> parts;
    ForEachPart(m_pScore, [&](CScPart* part) { parts.append(part); });
    // Rows follow the part ID, not the part list, so a row number is no index into that list. This
    // is why the cells carry the staff itself.
    std::sort(parts.begin(), parts.end(),
              [](CScPart* a, CScPart* b) { return a->GetPartID() < b->GetPartID(); });
    tableWidget->setRowCount(parts.size());
    for (int row = 0; row < parts.size(); ++row) {
        CScPart* part = parts[row];
        // A part is represented by its first staff. Without one the row still appears, but its
        // null pointer makes the edit handlers ignore it.
        CScStaff* staff = part->GetStaffAt(0);
        CScStaffNameMsg* name = staff ? staff->GetStaffNameAt(0) : nullptr;
        const QVariant pointer = QVariant::fromValue(static_cast<void*>(staff));
        auto* id = new QTableWidgetItem(QString::number(part->GetPartID()));
        // These flags leave out ItemIsEditable, so ID and instrument are read-only; the name item
        // keeps the default flags and can be typed in.
        id->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        id->setTextAlignment(Qt::AlignCenter);
        auto* instrument = new QTableWidgetItem(QString(part->GetPartName()));
        instrument->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        instrument->setData(kStaffRole, pointer);
        // The lines read as one text with a blank between them, the way the user typed them.
        auto* fullName = new QTableWidgetItem(name ? QString(name->GetFullName(' ')).simplified() : QString());
        fullName->setData(kStaffRole, pointer);
        tableWidget->setItem(row, kColumnId, id);
        tableWidget->setItem(row, kColumnInstrument, instrument);
        tableWidget->setItem(row, kColumnName, fullName);
        // Changes in a cell widget do not raise itemChanged, so the combo box reports through its
        // own connection. The table takes ownership of it.
        tableWidget->setCellWidget(
            row, kColumnAbbreviation,
            CreateAbbreviationCombo(name ? QString(name->GetAbbrevName()) : QString(), staff));
    }
}

// The result belongs to the matching EndEdit, which closes the process only when it gets true.
// Without a score nothing is opened.
bool CDlgShowStaffNames::BeginEdit()
{
    if (!m_pScore)
        return false;
    CMString name = LoadTableString(4, kNameStaffNames);
    return CScActionProcess::StartProcess(MakeActionCode("StNE"), m_pScore, &name, true);
}

void CDlgShowStaffNames::ResetScoreStaffNames()
{
    if (m_pScore)
        m_pScore->ResetStaffNames(false, false);
}

void CDlgShowStaffNames::EndEdit(bool opened)
{
    if (m_pScore && opened)
        CScActionProcess::EndProcess(true, m_pScore, nullptr, true);
}

void CDlgShowStaffNames::RefreshAfterEdit()
{
    if (!m_pScore)
        return;
    // Called after EndEdit. The conflicts are worked out again for the whole table, because one
    // edit can create or settle a conflict in other rows too.
    m_pScore->Invalidate();
    UpdateConflictInfo();
}

void CDlgShowStaffNames::onTableItemClicked(int, int)
{
    UpdateConflictInfo();
}

void CDlgShowStaffNames::onShowStaffName(int nValue)
{
    if (!m_pScore)
        return;
    // Clearing the other box must not run its slot, which would start a second edit and remove the
    // extra names. The boxes exclude each other this way, though both may be off.
    QSignalBlocker block(checkBox_ShowAbrrev);
    checkBox_ShowAbrrev->setChecked(false);
    const bool opened = BeginEdit();
    m_pScore->GetHeadView()->SetShowStaffName(nValue == Qt::Checked ? 3 : 1);
    if (nValue == Qt::Checked) {
        CopyFullNamesToExtraNames();
        // The mode is set after the copying, so that extra names added just now receive it as
        // well.
        SetExtraNameModes(1);
    } else {
        RemoveExtraNames();
        SetExtraNameModes(0);
    }
    ResetScoreStaffNames();
    EndEdit(opened);
    RefreshAfterEdit();
}

void CDlgShowStaffNames::onShowAbbrName(int nValue)
{
    if (!m_pScore)
        return;
    QSignalBlocker block(checkBox_ShowStaffName);
    const bool opened = BeginEdit();
    checkBox_ShowStaffName->setChecked(false);
    if (nValue == Qt::Checked) {
        // The old extra names go first. CopyAbbreviationsToExtraNames passes over a part without
        // an abbreviation, so a full name left there by the other box would otherwise stay in name
        // 1.
        RemoveExtraNames();
        CopyAbbreviationsToExtraNames();
        SetExtraNameModes(2);
    } else {
        RemoveExtraNames();
        SetExtraNameModes(0);
    }
    m_pScore->GetHeadView()->SetShowStaffName(nValue == Qt::Checked ? 3 : 1);
    ResetScoreStaffNames();
    EndEdit(opened);
    RefreshAfterEdit();
}

void CDlgShowStaffNames::onItemChanged(QTableWidgetItem* item)
{
    CScStaff* staff = StaffOf(item);
    if (!staff || !m_pScore)
        return;
    // itemChanged reports every column, and the instrument cell carries a staff too, so the column
    // is tested before an edit is opened.
    if (item->column() != kColumnName)
        return;
    const bool opened = BeginEdit();
    if (CScStaffNameMsg* name = staff->GetStaffNameAt(0)) {
        // The blank given as the separator is the counterpart of GetFullName(' ') in
        // FillStaffTable, which puts the lines together with blanks.
        name->SetFromText(CMString(item->text()), QRegularExpression(QStringLiteral(" ")));
        // With the full names shown, name 1 is a copy and has to follow the edit, taking the whole
        // text as its first line. With abbreviations shown it holds something else and is left
        // alone.
        if (checkBox_ShowStaffName->isChecked()) {
            if (CScStaffNameMsg* extra = staff->GetStaffNameAt(1))
                extra->SetStringLine1(CMString(item->text()));
        }
    } else {
        // A staff without a name 0 gets a name made from the typed text.
        staff->AddStaffName(CMString(item->text()), CMString(), CMString(), CMString(), 2, 0, CMString(), 0);
    }
    ResetScoreStaffNames();
    EndEdit(opened);
    RefreshAfterEdit();
}

// The common end of a choice from the list and of a typed entry. A staff without a name 0 has
// nowhere to keep an abbreviation and is left before an edit is opened.
void CDlgShowStaffNames::ApplyAbbreviation(CScStaff* staff, const QString& text)
{
    CScStaffNameMsg* name = staff ? staff->GetStaffNameAt(0) : nullptr;
    if (!name)
        return;
    const bool opened = BeginEdit();
    name->SetAbbrevName(CMString(text));
    CopyAbbreviationsToExtraNames();
    ResetScoreStaffNames();
    EndEdit(opened);
    RefreshAfterEdit();
    // Sent after the edit is closed and the display renewed, so receivers find the finished state.
    if (CScPart* part = staff->GetPart())
        emit instrumentAbbreviationChanged(part->GetInstrumentID());
}

void CDlgShowStaffNames::CopyFullNamesToExtraNames()
{
    ForEachPart(m_pScore, [](CScPart* part) {
        CScStaff* staff = part->GetStaffAt(0);
        if (!staff)
            return;
        // A part without a name 0 gets one from its part name first, so there is always a text to
        // copy.
        CScStaffNameMsg* name = staff->GetStaffNameAt(0);
        if (!name)
            name = staff->AddStaffName(part->GetPartName(), CMString(), CMString(), CMString(), 2, 0,
                                       CMString(), 0);
        // Joining with blanks can leave gaps where a line is empty; simplified trims the ends and
        // folds runs of blanks, so "Violin  I" becomes "Violin I", the same text the table shows.
        const CMString full = CMString(QString(name->GetFullName(' ')).simplified());
        if (CScStaffNameMsg* extra = staff->GetStaffNameAt(1))
            extra->SetStringLine1(full);
        else
            staff->AddStaffName(full, CMString(), CMString(), CMString(), 2, 0, CMString(), 0);
    });
}

void CDlgShowStaffNames::CopyAbbreviationsToExtraNames()
{
    ForEachPart(m_pScore, [](CScPart* part) {
        CScStaff* staff = part->GetStaffAt(0);
        if (!staff)
            return;
        CScStaffNameMsg* name = staff->GetStaffNameAt(0);
        // The name added here is given no abbreviation, so there is nothing to copy for this part
        // yet.
        if (!name) {
            staff->AddStaffName(part->GetPartName(), CMString(), CMString(), CMString(), 2, 0, CMString(), 0);
            return;
        }
        const CMString abbreviation = name->GetAbbrevName();
        // Without an abbreviation an existing name 1 keeps its text; a caller that wants it gone
        // calls RemoveExtraNames before.
        if (abbreviation.IsEmpty())
            return;
        if (CScStaffNameMsg* extra = staff->GetStaffNameAt(1))
            extra->SetStringLine1(abbreviation);
        else
            staff->AddStaffName(abbreviation, CMString(), CMString(), CMString(), 2, 0, CMString(), 0);
    });
}

void CDlgShowStaffNames::RemoveExtraNames()
{
    ForEachPart(m_pScore, [](CScPart* part) {
        // Goes through all staves of the part, not just the first one that the copying functions
        // fill. Staves without a name 1 are not touched.
        for (int s = 0; s < part->GetStaffCount(); ++s) {
            CScStaff* staff = part->GetStaffAt(s);
            if (staff && staff->GetStaffNameAt(1))
                staff->RemoveExtraStaffNames();
        }
    });
}

void CDlgShowStaffNames::SetExtraNameModes(int mode)
{
    ForEachPart(m_pScore, [mode](CScPart* part) {
        for (int s = 0; s < part->GetStaffCount(); ++s) {
            CScStaff* staff = part->GetStaffAt(s);
            // Names 0 and 1 of every staff get the same mode. The constructor relies on this when
            // it reads the mode from the first name it finds.
            for (int n = 0; staff && n < 2; ++n) {
                if (CScStaffNameMsg* name = staff->GetStaffNameAt(n))
                    name->SetExtraNameMode(static_cast<short>(mode));
            }
        }
    });
}

QComboBox* CDlgShowStaffNames::AbbreviationBox(int row) const
{
    return qobject_cast<QComboBox*>(tableWidget->cellWidget(row, kColumnAbbreviation));
}

// Builds the box for one row with the current abbreviation selected. The combo has no parent yet;
// it gets one when FillStaffTable puts it into its cell.
QComboBox* CDlgShowStaffNames::CreateAbbreviationCombo(const QString& text, CScStaff* staff)
{
    auto* combo = new QComboBox;
    combo->setEditable(false);
    combo->setMaxVisibleItems(15);
    // A typed entry is taken when its line reports the end of editing, never as a new item of the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    FillAbbreviationCombo(combo);
    combo->setStyleSheet(ComboStyle(false));
    combo->view()->setStyleSheet(QString::fromLatin1(kPopupStyle));
    combo->setProperty("UserData", QVariant::fromValue(static_cast<void*>(staff)));
    // Exact and case-sensitive, so "Vln." and "vln." are different entries.
    const int found = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An abbreviation that is not on the list goes on top, so the closed box still shows what the
    // name holds.
    if (found < 0) {
        combo->insertItem(0, text);
        combo->setCurrentIndex(0);
    } else {
        combo->setCurrentIndex(found);
    }
    // Remembers the last settled text, to which OnCustomAbbreviationEntered returns when nothing
    // is typed.
    combo->setProperty("previousValue", text);
    // Connected last, so the choice made here reaches no handler.
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, combo](int index) {
        // The handlers serve all rows, and the line's editingFinished signal does not say which
        // box it came from, so the box at work is noted here.
        m_pActiveCombo = combo;
        OnAbbreviationChosen(index);
    });
    return combo;
}

// Lists the abbreviations in use first and then the suggestions kept with the score, each text
// once and empty ones left out, with a separator and the custom entry at the end. Clearing and
// refilling move the current index, so a caller must block the combo's signals or, like
// CreateAbbreviationCombo, call this before connecting.
void CDlgShowStaffNames::FillAbbreviationCombo(QComboBox* combo)
{
    combo->clear();
    if (m_pScore) {
        QStringList texts;
        for (const QString& shown : m_pScore->CollectStaffAbbreviations()) {
            if (!shown.isEmpty() && !texts.contains(shown))
                texts << shown;
        }
        for (const QString& custom : m_pScore->GetStaffNameSuggestions()) {
            if (!custom.isEmpty() && !texts.contains(custom))
                texts << custom;
        }
        combo->addItems(texts);
    }
    combo->insertSeparator(combo->count());
    combo->addItem(kCustomEntry);
}

void CDlgShowStaffNames::OnAbbreviationChosen(int index)
{
    QComboBox* combo = m_pActiveCombo;
    // While a new abbreviation is typed, Return may pick a matching entry first; the typed text is taken
    // when the line's editing ends.
    if (!combo || combo->isEditable() || index < 0)
        return;
    // Keeps the changes made to the box below from calling this handler again.
    QSignalBlocker block(combo);
    const QString text = combo->itemText(index);
    if (text == kCustomEntry) {
        // By now the current text is already the custom entry, so the earlier abbreviation can
        // only come from the property.
        m_strPreviousAbbreviation = combo->property("previousValue").toString();
        combo->setEditable(true);
        QLineEdit* line = combo->lineEdit();
        // Typing starts from an empty line, not from the text of the custom entry.
        line->clear();
        line->setFocus();
        line->selectAll();
        line->setStyleSheet(QString::fromLatin1(kTypingStyle));
        // Removing earlier connections to this dialog first makes sure the slot is attached to the
        // line just once.
        disconnect(line, nullptr, this, nullptr);
        connect(line, &QLineEdit::editingFinished, this, &CDlgShowStaffNames::OnCustomAbbreviationEntered);
        return;
    }
    combo->setProperty("previousValue", text);
    if (CScStaff* staff = StaffOf(combo))
        ApplyAbbreviation(staff, text);
}

// Takes the typed abbreviation and turns the box back into a plain list. A line edit can report
// the end of editing on Return and again when it loses the focus; after the first report the box
// is no longer editable, so the second stops at the test.
void CDlgShowStaffNames::OnCustomAbbreviationEntered()
{
    QComboBox* combo = m_pActiveCombo;
    if (!combo || !combo->isEditable() || !combo->lineEdit())
        return;
    // Copied now, because leaving the editable state below discards the line. Blanks alone count
    // as nothing typed.
    const QString text = combo->lineEdit()->text().trimmed();
    // Refilling and selecting below must not reach OnAbbreviationChosen; the new text is applied
    // once, by the direct call at the end.
    QSignalBlocker block(combo);
    if (text.isEmpty()) {
        // Nothing typed: the list shows what it showed before, and the score keeps it.
        combo->setEditable(false);
        FillAbbreviationCombo(combo);
        const int found = combo->findText(m_strPreviousAbbreviation, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found >= 0) {
            combo->setCurrentIndex(found);
        } else {
            // As when the box was created, a text missing from the list is put on top.
            combo->insertItem(0, m_strPreviousAbbreviation);
            combo->setCurrentIndex(0);
        }
        combo->setProperty("previousValue", combo->currentText());
        return;
    }
    // Kept with the score, outside the undo step: a typed abbreviation stays on offer after an undo.
    m_pScore->AddStaffNameSuggestion(text);
    combo->setEditable(false);
    // Filled after the suggestion is stored, so that the new text is among the entries and can be
    // selected.
    FillAbbreviationCombo(combo);
    const int found = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found < 0)
        return;
    combo->setCurrentIndex(found);
    combo->setProperty("previousValue", text);
    if (CScStaff* staff = StaffOf(combo))
        ApplyAbbreviation(staff, text);
}

// Styles each row anew, also those without a conflict, so a box loses its red border once its
// conflict is settled.
void CDlgShowStaffNames::MarkConflictingCombos(const QVector<QString>& conflicts)
{
    for (int row = 0; row < tableWidget->rowCount(); ++row) {
        if (QComboBox* combo = AbbreviationBox(row))
            combo->setStyleSheet(ComboStyle(conflicts.contains(combo->currentText())));
    }
}

void CDlgShowStaffNames::UpdateConflictInfo()
{
    textEditConflict->clear();
    if (!m_pScore) {
        textEditConflict->hide();
        return;
    }
    // Checked again on each call, before the duplicates are read, since names may have changed
    // since the last one.
    m_pScore->CheckInstrumentAbbreviations(m_pScore);
    QStringList lines;
    const QVector<QString> conflicts = m_pScore->getDuplicateAbbreviations();
    MarkConflictingCombos(conflicts);
    for (const QString& abbreviation : conflicts)
        lines << QStringLiteral("CONFLICT - Abbreviation '%1' is used for multiple instruments")
                     .arg(abbreviation);
    // Sorted, so the order of the messages does not depend on the order in which the duplicates
    // arrive.
    lines.sort();
    textEditConflict->setPlainText(lines.join(QLatin1Char('\n')));
    // Without conflicts the text box is hidden and the layout gives its room to the table.
    textEditConflict->setVisible(!lines.isEmpty());
}
