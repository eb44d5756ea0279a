/*
 * Lets the user give a part another instrument, add, remove and move parts, and keep per-staff
 * instrument ranges. The window works either on one staff, given to the constructor, or on a whole
 * score, given to SetScore; Refill follows whichever is set. The staves table carries the part and
 * staff pointers the commands read, so it is rebuilt after a change to the parts. Part commands
 * run inside a Transaction and then call ScoreChanged, Refill and mostly UpdateRangeTable. Range
 * commands change the staff directly and report to the frame host.
 */
#include "dialogs/mixer/CDlgChangeInstrument.h"

#include "dialogs/mixer/CDlgSelectInstrumentRange.h"
#include "dialogs/mixer/InstrumentMenuGroups.h"
#include "editor/services/FrameCommandHost.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/strings/CMStringList.h"
#include "foundation/util/StringSimilarity.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/InstrumentGrouping.h"
#include "score/root/CScScore.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "sound/instruments/CInstrumentSetting.h"
#include "sound/instruments/InstrumentCatalogue.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kActionChangePart = MakeActionCode("CgPS");
constexpr int kActionAddPart = MakeActionCode("AdPS");
constexpr int kActionRemovePart = MakeActionCode("RmPS");
constexpr int kActionMovePart = MakeActionCode("MgMv");
// Counted from 0, so this is the channel that MIDI devices show as 10.
constexpr int kPercussionChannel = 9;
constexpr int kChannelCount = 16;

const char* const kButtonStyle =
    "QPushButton, QToolButton { color: white; font-weight: bold; background: rgb(41,41,41);"
    " border: 1px solid rgb(0,153,204); padding: 0px; }"
    " QPushButton:hover, QToolButton:hover { background: rgb(0,153,204); }";
const char* const kTableStyle = "QTableWidget { color: white; background: rgb(45,45,45); } "
                                "QTableWidget::item { border-bottom: 1px solid #444; }"
                                " QTableWidget::item:selected { background: rgb(80,160,240); color: white; }"
                                " QHeaderView::section { background: rgb(55,55,55); color: white; border: "
                                "none; border-bottom: 1px solid #444; }";

// Groups are matched by their translated text: the group list, FillInstrumentTable and
// onTableItem_Staves_Clicked have to get it from here, or a group would not be found in a
// translated interface.
QString TranslatedGroup(const QString& group)
{
    return QCoreApplication::translate("CDlgChangeInstrument", group.toUtf8().constData());
}

// A column of numbers sorts by value: -12 before -2 before 0.
class NumericItem : public QTableWidgetItem
{
public:
    explicit NumericItem(const QString& text) : QTableWidgetItem(text) { setTextAlignment(Qt::AlignCenter); }
    bool operator<(const QTableWidgetItem& other) const override
    {
        // Compared as text, 12 would come before 2 because only the first differing character
        // counts.
        return data(Qt::DisplayRole).toDouble() < other.data(Qt::DisplayRole).toDouble();
    }
};

// Used for the type of a catalogue row and for that of a staff. SetPartInstrument compares the two
// answers, so types 1 and 2 count as the same kind there.
bool IsDrumStaffType(int type)
{
    return type == 1 || type == 2;
}

// The transposition an instrument of that name sounds with: the dictionary's, none when it lacks the name.
// Every guitar sounds an octave below its written notes, whatever the dictionary holds.
void InstrumentTranspose(const CDefaultInstrument_Info& row, int* chromatic, int* diatonic)
{
    *chromatic = 0;
    *diatonic = 0;
    // Guitars are settled before the dictionary is asked, so an entry there cannot change the
    // octave.
    if (row.m_strGroup == QLatin1String("Guitars")) {
        *chromatic = -12;
        *diatonic = DiatonicFromChromatic(-12);
        return;
    }
    const QString longName = row.m_strName.isEmpty() ? QStringLiteral("Piano") : QString(row.m_strName);
    const int index = ScSoundCatalogue::FindInstrumentByLongName(longName);
    if (const ScInstrumentDef* def = index >= 0 ? ScSoundCatalogue::Get()->GetInstrument(index) : nullptr) {
        *chromatic = def->nPartChrom;
        *diatonic = def->nPartDiat;
    }
}

// Holds an action process open for the length of a scope. The callers put it in an inner block so
// that the process has ended before ScoreChanged and Refill run; widening the block would move
// those calls inside the process. An early return from the block closes it as well.
class Transaction
{
public:
    Transaction(int code, CScScore* score, int nameEntry)
    {
        // The name of the step comes from string table 4; nameEntry picks the entry.
        CMString name = LoadTableString(4, nameEntry);
        m_bOpened = CScActionProcess::StartProcess(code, score, &name, true);
    }
    ~Transaction()
    {
        if (m_bOpened)
            CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    }

private:
    // Remembers whether StartProcess succeeded, so that the destructor does not end a process this
    // object never opened.
    bool m_bOpened = false;
};

// A part added to a score in progress reads the key in force in each bar: the score's concert key, written
// for the part's own transposition where the view shows written keys (concert D is E for a clarinet in B flat).
void WriteKeysInForce(CScScore* score, CScPart* part)
{
    CScPartList* parts = score ? score->GetPartList() : nullptr;
    if (!parts || !part)
        return;
    // Read from the part, so its transposition has to be set before this runs; addInstrument calls
    // SetPartInstrument first for that reason.
    const short semitones = part->GetCurrentTranspose();
    const short steps = part->GetCurrentDiat();
    for (int s = 0; s < part->GetStaffCount(); ++s) {
        CScStaff* staff = part->GetStaffAt(s);
        if (!staff || !staff->HasKeySign())
            continue;
        // Counts along with the bars, because the key in force is asked for by bar index and not
        // by the bar itself.
        int index = 0;
        for (CScBar* bar = staff->GetBarAt(0); bar; bar = bar->GetNextBar(), ++index) {
            short kind = 0;
            short count = 0;
            score->GetKeySignInForce(parts, index, &kind, &count);
            // Changes kind and count in place. For a clarinet in B flat, transposition -2, the two
            // sharps of concert D become the four sharps of E.
            TransposeKeySign(semitones, steps, &kind, &count);
            if (count <= 0)
                kind = count = 0;
            // The bar takes unsigned values, so a negative kind becomes 0 and the count is held to
            // 7, the most accidentals a key signature has. A count of 0 or less has already been
            // turned into no key at all.
            bar->SetKeySign(static_cast<unsigned char>(std::max<short>(kind, 0)),
                            static_cast<unsigned char>(std::min<short>(count, 7)));
        }
    }
}

// The part's bars go back to the key they sound in under its present transposition, so that a new
// transposition is written from the sounding key and not on top of the old written one (a clarinet in B flat
// turned back into a flute shows the concert key again).
void WriteConcertKeys(CScPart* part)
{
    // The transposition writes the sounding key (see WriteKeysInForce); its inverse reads it back.
    const auto semitones = static_cast<short>(-part->GetCurrentTranspose());
    const auto steps = static_cast<short>(-part->GetCurrentDiat());
    for (int s = 0; s < part->GetStaffCount(); ++s) {
        CScStaff* staff = part->GetStaffAt(s);
        if (!staff || !staff->HasKeySign())
            continue;
        for (CScBar* bar = staff->GetBarAt(0); bar; bar = bar->GetNextBar()) {
            short kind = bar->GetKeyAcciKind();
            short count = bar->GetKeyAcciCount();
            TransposeKeySign(semitones, steps, &kind, &count);
            if (count <= 0)
                kind = count = 0;
            bar->SetKeySign(static_cast<unsigned char>(std::max<short>(kind, 0)),
                            static_cast<unsigned char>(std::min<short>(count, 7)));
        }
    }
}

// The name a staves row shows: the part's instrument name, else its first staff's name, else its part name.
// Read from the part itself, since parts made without an ID share one.
QString DisplayName(CScPart* part)
{
    QString name = QString(part->GetInstrumentName()).trimmed();
    CScStaff* first = part->GetStaffAt(0);
    if (name.isEmpty() && first)
        name = QString(first->GetStaffName()).trimmed();
    if (name.isEmpty())
        name = QString(part->GetPartName()).trimmed();
    return name;
}

// Sets the current cell and the selection together, since GetSelectedPart reads the current item
// and GetSelectedStaff the selection. A row outside the table is ignored, so callers may pass -1
// for "none" or a remembered row that no longer exists.
void SelectRow(QTableWidget* table, int row)
{
    if (row < 0 || row >= table->rowCount())
        return;
    table->setCurrentCell(row, 0);
    table->selectRow(row);
}

void SetUpTable(QTableWidget* table, const QStringList& headers, const QList<int>& widths)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    // Goes by the widths, so there must be no more of them than headers; columns beyond the last
    // width keep their default size.
    for (int c = 0; c < widths.size(); ++c) {
        table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
        table->setColumnWidth(c, widths[c]);
    }
    table->setShowGrid(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Clicking or tabbing does not move the keyboard focus into the table, so a group list that
    // has the focus keeps its arrow keys.
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->setDefaultSectionSize(17);
    table->horizontalHeader()->setFixedHeight(25);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setStyleSheet(QLatin1String(kTableStyle));
}

} // namespace

// An object that is not a CScStaff leaves m_pStaff null, as no object does. The staves table then
// stays empty and the commands have no score to work on until SetScore supplies one.
CDlgChangeInstrument::CDlgChangeInstrument(QWidget* parent, CScObject* staff)
    : QDialog(parent), m_pStaff(qobject_cast<CScStaff*>(staff))
{
    setObjectName(QStringLiteral("CDlgChangeInstrument"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Has to come before the instrument table is filled, which reads the catalogue.
    InitInstrumentCatalogue();
    BuildForm();
    for (const char* group : gInstrumentGroups) {
        auto* item = new QListWidgetItem(TranslatedGroup(QLatin1String(group)));
        item->setData(Qt::UserRole, item->text());
        listWidget_group->addItem(item);
    }
    FillInstrumentTable(listWidget_group->item(0)->text());
    SelectFirstRows();
    if (m_pStaff) {
        m_pScore = m_pStaff->GetScore();
        FillStavesTableForStaff(m_pStaff);
        RenumberAutoChannels(m_pScore);
        // Handles the first row as if it had been clicked, so that the group, the instrument and
        // the ranges of that staff are shown from the start.
        if (tableWidget_staves->rowCount() > 0)
            onTableItem_Staves_Clicked(tableWidget_staves->item(0, 0));
    }
}

CDlgChangeInstrument::~CDlgChangeInstrument() = default;

// Builds the widgets and connects them, but puts in no groups, instruments or staves. The
// constructor fills the tables afterwards, so the columns and selection modes set here are in
// place by then.
void CDlgChangeInstrument::BuildForm()
{
    setWindowTitle(tr("Change Instrument"));
    setFixedSize(748, 600);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    // The five columns just fill the fixed width; the default margins would push the staves table out.
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(6);

    auto* groupColumn = new QSplitter(Qt::Vertical, this);
    groupColumn->setObjectName(QStringLiteral("splitter_3"));
    groupColumn->setMinimumWidth(125);
    auto* groupLabel = new QLabel(tr("Group"), groupColumn);
    groupLabel->setObjectName(QStringLiteral("label_group"));
    listWidget_group = new QListWidget(groupColumn);
    listWidget_group->setObjectName(QStringLiteral("listWidget_group"));
    listWidget_group->setFixedWidth(125);
    grid->addWidget(groupColumn, 0, 0, 2, 1);
    grid->addItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 1);

    auto* instrumentColumn = new QSplitter(Qt::Vertical, this);
    instrumentColumn->setObjectName(QStringLiteral("splitter_2"));
    instrumentColumn->setMinimumWidth(175);
    auto* header = new QWidget(instrumentColumn);
    header->setObjectName(QStringLiteral("widget_instruments_header"));
    header->setMaximumHeight(30);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(new QLabel(tr("Instruments"), header));
    auto* info = new QToolButton(header);
    info->setObjectName(QStringLiteral("toolButton_info"));
    info->setAutoRaise(true);
    info->setText(tr("i"));
    info->setToolTip(tr("Show hint"));
    headerRow->addWidget(info);
    headerRow->addStretch();
    auto makeSort = [&](const char* name, const QString& text, const QString& tip) {
        auto* button = new QToolButton(header);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        button->setText(text);
        button->setToolTip(tip);
        button->setStyleSheet(QLatin1String(kButtonStyle));
        headerRow->addWidget(button);
        return button;
    };
    QToolButton* ascending =
        makeSort("toolButton_sortInstrument_asc", QStringLiteral("\u2191"), tr("Sort ascending"));
    QToolButton* descending =
        makeSort("toolButton_sortInstrument_desc", QStringLiteral("\u2193"), tr("Sort descending"));
    info->setStyleSheet(QLatin1String(kButtonStyle));
    tableWidget_instruments = new QTableWidget(instrumentColumn);
    tableWidget_instruments->setObjectName(QStringLiteral("tableWidget_instruments"));
    tableWidget_instruments->setFixedWidth(210);
    grid->addWidget(instrumentColumn, 0, 2, 2, 1);

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("WidgetButtons"));
    buttons->setMinimumWidth(150);
    buttons->setMaximumWidth(156);
    auto* buttonColumn = new QVBoxLayout(buttons);
    buttonColumn->setSpacing(20);
    buttonColumn->setContentsMargins(0, 12, 0, 12);
    auto makeButton = [&](const char* name, const QString& text) {
        auto* button = new QPushButton(text, buttons);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(150, 25);
        button->setStyleSheet(QLatin1String(kButtonStyle));
        buttonColumn->addWidget(button);
        return button;
    };
    changeInstrument_2 = makeButton("changeInstrument_2", tr("Change Instrument"));
    addInstrument_ = makeButton("addInstrument", tr("Add instrument"));
    RemoveStaff = makeButton("RemoveStaff", tr("Remove Staff"));
    StaffUp = makeButton("StaffUp", tr("Staff up"));
    StaffDown = makeButton("StaffDown", tr("Staff Down"));
    buttonColumn->addStretch();
    grid->addWidget(buttons, 1, 3);

    auto* stavesColumn = new QSplitter(Qt::Vertical, this);
    stavesColumn->setObjectName(QStringLiteral("splitter_4"));
    stavesColumn->setMinimumWidth(175);
    auto* stavesLabel = new QLabel(tr("Staves"), stavesColumn);
    stavesLabel->setObjectName(QStringLiteral("label_staves"));
    tableWidget_staves = new QTableWidget(stavesColumn);
    tableWidget_staves->setObjectName(QStringLiteral("tableWidget_staves"));
    tableWidget_staves->setFixedWidth(210);
    grid->addWidget(stavesColumn, 0, 4, 2, 1);

    label_StaveInfo = new QLabel(tr("Stave Properties"), this);
    label_StaveInfo->setObjectName(QStringLiteral("label_StaveInfo"));
    label_StaveInfo->setMaximumHeight(20);
    grid->addWidget(label_StaveInfo, 3, 0, 1, 5);
    tableWidget_stave_prop = new QTableWidget(this);
    tableWidget_stave_prop->setObjectName(QStringLiteral("tableWidget_stave_prop"));
    tableWidget_stave_prop->setMaximumHeight(100);
    grid->addWidget(tableWidget_stave_prop, 4, 0, 1, 5);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(buttonBox, 6, 3, 1, 2);

    for (QTableWidget* table : {tableWidget_instruments, tableWidget_staves}) {
        // The staves table is 210 wide and its columns take 170 + 30 = 200; the instrument table
        // is as wide but uses 150 + 30 = 180. The horizontal scroll bar is off, so wider columns
        // would be cut.
        SetUpTable(table, {tr("Instrument"), tr("T")}, {table == tableWidget_staves ? 170 : 150, 30});
        table->horizontalHeaderItem(1)->setToolTip(tr("Transposition"));
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->verticalHeader()->hide();
    }
    // Column 3 stays empty, while 4 and 5 hold the Edit and Remove buttons that FindRangeRow looks
    // for by column number. The columns add up to 620, and with the row header of 85 they take 705
    // of the 736 left between the margins.
    SetUpTable(tableWidget_stave_prop,
               {tr("Instrument"), tr("Start Bar"), tr("End Bar"), QString(), QString(), QString()},
               {210, 80, 80, 70, 90, 90});
    tableWidget_stave_prop->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tableWidget_stave_prop->setSelectionMode(QAbstractItemView::NoSelection);
    tableWidget_stave_prop->verticalHeader()->setFixedWidth(85);
    tableWidget_stave_prop->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    QFont bold = tableWidget_stave_prop->verticalHeader()->font();
    bold.setBold(true);
    tableWidget_stave_prop->verticalHeader()->setFont(bold);
    auto* addRange = new QPushButton(tr("Add Range"), tableWidget_stave_prop);
    addRange->setObjectName(QStringLiteral("pushButton_addRange"));
    addRange->setFixedSize(74, 20);
    // The button lies over the table's top left corner, 85 wide from the row header and 25 high
    // from the column header. At (4, 3) with a size of 74 by 20 it ends at 78 and 23, so it covers
    // neither a heading nor a row.
    addRange->move(4, 3);
    addRange->raise();
    // The caption fills the small button: no padding, a slightly smaller face.
    addRange->setStyleSheet(QLatin1String(kButtonStyle) +
                            QStringLiteral(" QPushButton { padding: 0px; font-size: 8pt; }"));

    // Only a notation project's parts can be added, removed or reordered; a scan keeps the parts it found.
    const bool notation = ApplicationMode::Get() == ApplicationMode::kNotation;
    for (QPushButton* button : {addInstrument_, RemoveStaff, StaffUp, StaffDown})
        button->setVisible(notation);

    // The commands take effect when their buttons are pressed. OK and Cancel close the dialog with
    // different results, and neither applies or takes back a change.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(changeInstrument_2, &QPushButton::clicked, this, &CDlgChangeInstrument::changeInstrument);
    connect(addInstrument_, &QPushButton::clicked, this, &CDlgChangeInstrument::addInstrument);
    connect(RemoveStaff, &QPushButton::clicked, this, &CDlgChangeInstrument::removeStaff);
    connect(StaffUp, &QPushButton::clicked, this, &CDlgChangeInstrument::upStaff);
    connect(StaffDown, &QPushButton::clicked, this, &CDlgChangeInstrument::downStaff);
    connect(listWidget_group, &QListWidget::itemClicked, this, &CDlgChangeInstrument::onListGroupClicked);
    // The arrow keys move the group as a click does, and the instruments beside it follow; a row the program
    // sets while the list has no focus (the first group when the dialog fills) leaves the table alone.
    connect(listWidget_group, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && listWidget_group->hasFocus())
            onListGroupClicked();
    });
    connect(tableWidget_staves, &QTableWidget::itemClicked, this,
            &CDlgChangeInstrument::onTableItem_Staves_Clicked);
    connect(ascending, &QToolButton::clicked, this, &CDlgChangeInstrument::SortInstrumentsTableAsc);
    connect(descending, &QToolButton::clicked, this, &CDlgChangeInstrument::SortInstrumentsTableDesc);
    connect(addRange, &QPushButton::clicked, this, &CDlgChangeInstrument::OnAddRangeClicked);
}

void CDlgChangeInstrument::HideButtonBox()
{
    buttonBox->hide();
}

void CDlgChangeInstrument::SetScore(CScScore* score)
{
    // A null score is ignored and the one shown before stays.
    if (!score)
        return;
    m_pScore = score;
    // Clearing the staff switches Refill to the whole score; otherwise the next refill would
    // shrink the table back to that single staff.
    m_pStaff = nullptr;
    SelectFirstRows();
    FillStavesTable(nullptr);
    RenumberAutoChannels(m_pScore);
    if (tableWidget_staves->rowCount() > 0)
        onTableItem_Staves_Clicked(tableWidget_staves->item(0, 0));
}

void CDlgChangeInstrument::SelectFirstRows()
{
    listWidget_group->setCurrentRow(0);
    SelectRow(tableWidget_instruments, 0);
}

void CDlgChangeInstrument::CutSpacesAtTheEnd(QString& text)
{
    CDlgSelectInstrumentRange::CutSpacesAtTheEnd(text);
}

// Expects the translated group name, as the group list shows it. An empty name leaves the table as
// it is, so a call made with no group selected does not clear it.
void CDlgChangeInstrument::FillInstrumentTable(const QString& group)
{
    if (group.isEmpty())
        return;
    tableWidget_instruments->setRowCount(0);
    const bool notation = ApplicationMode::Get() == ApplicationMode::kNotation;
    for (const CDefaultInstrument_Info& row : GetDefaultInstruments()) {
        // Rows without a name and rows marked as foreign names are left out in every mode; hidden
        // rows are offered in notation mode alone.
        if (TranslatedGroup(row.m_strGroup) != group || row.m_strName.isEmpty() || row.m_bForeignName ||
            (!notation && row.m_bHidden))
            continue;
        int chromatic = 0;
        int diatonic = 0;
        InstrumentTranspose(row, &chromatic, &diatonic);
        const int r = tableWidget_instruments->rowCount();
        tableWidget_instruments->insertRow(r);
        auto* name = new QTableWidgetItem(row.m_strName);
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The name is kept as data beside the display text, and GetCurrentInstrumentName and the
        // row search in onTableItem_Staves_Clicked read this copy.
        name->setData(Qt::UserRole, QString(row.m_strName));
        tableWidget_instruments->setItem(r, 0, name);
        tableWidget_instruments->setItem(r, 1, new NumericItem(QString::number(chromatic)));
    }
}

// The first cell carries the part under UserRole and the staff under UserRole + 1; the second cell
// carries neither. These are plain pointers which nothing clears when the object is deleted, so
// the table has to be refilled after a part or staff is removed, before a row is used again.
void CDlgChangeInstrument::AddStaffRow(const QString& name, int transpose, CScPart* part, CScStaff* staff)
{
    const int r = tableWidget_staves->rowCount();
    tableWidget_staves->insertRow(r);
    auto* item = new QTableWidgetItem(name);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(part)));
    item->setData(Qt::UserRole + 1, QVariant::fromValue(static_cast<void*>(staff)));
    tableWidget_staves->setItem(r, 0, item);
    tableWidget_staves->setItem(r, 1, new NumericItem(QString::number(transpose)));
}

// Lists a row for each staff, so a part with two staves appears twice under the same name. The
// selection goes to the first row of the given part; with null, or a part that is not in the list,
// it goes to row 0. The part to select is compared but not read.
void CDlgChangeInstrument::FillStavesTable(CScPart* select)
{
    CScPartList* parts = m_pScore ? m_pScore->GetPartList() : nullptr;
    if (!parts)
        return;
    tableWidget_staves->setRowCount(0);
    int chosen = -1;
    for (int p = 0; p < parts->GetPartCount(); ++p) {
        CScPart* part = parts->GetPartAt(p);
        for (int s = 0; s < part->GetStaffCount(); ++s) {
            CScStaff* staff = part->GetStaffAt(s);
            if (!staff)
                continue;
            if (part == select && chosen < 0)
                chosen = tableWidget_staves->rowCount();
            AddStaffRow(DisplayName(part), part->GetNoteTransposeEffect().GetTranspose(), part, staff);
        }
    }
    if (chosen >= 0) {
        SelectRow(tableWidget_staves, chosen);
    } else if (tableWidget_staves->rowCount() > 0) {
        tableWidget_staves->setCurrentItem(nullptr);
        SelectRow(tableWidget_staves, 0);
    }
}

// Shows the one staff the dialog was opened for, even when its part has more. A null staff leaves
// the table untouched, while a staff without a part leaves it empty.
void CDlgChangeInstrument::FillStavesTableForStaff(CScStaff* staff)
{
    if (!staff)
        return;
    tableWidget_staves->setRowCount(0);
    if (CScPart* part = staff->GetPart())
        AddStaffRow(part->GetPartName(), part->GetNoteTransposeEffect().GetTranspose(), part, staff);
    SelectRow(tableWidget_staves, 0);
}

// The part to select matters in whole-score mode; with a single staff there is one row to choose
// from.
void CDlgChangeInstrument::Refill(CScPart* select)
{
    if (m_pStaff)
        FillStavesTableForStaff(m_pStaff);
    else
        FillStavesTable(select);
}

// Reads the current item, whereas GetSelectedStaff reads the selection; SelectRow keeps the two on
// the same row. The pointer is stored in the first column, which SelectRow makes the current one.
CScPart* CDlgChangeInstrument::GetSelectedPart() const
{
    QTableWidgetItem* item = tableWidget_staves->currentItem();
    return item ? static_cast<CScPart*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

CScStaff* CDlgChangeInstrument::GetSelectedStaff() const
{
    // A selected row yields an item for each of its columns, so the items are reduced to the
    // topmost row, and the staff is read from that row's first cell. Null when nothing is
    // selected.
    const QList<QTableWidgetItem*> selected = tableWidget_staves->selectedItems();
    int row = -1;
    for (QTableWidgetItem* item : selected)
        row = row < 0 ? item->row() : std::min(row, item->row());
    QTableWidgetItem* item = row >= 0 ? tableWidget_staves->item(row, 0) : nullptr;
    return item ? static_cast<CScStaff*>(item->data(Qt::UserRole + 1).value<void*>()) : nullptr;
}

QString CDlgChangeInstrument::GetCurrentInstrumentName() const
{
    const int row = tableWidget_instruments->currentRow();
    QTableWidgetItem* item = row >= 0 ? tableWidget_instruments->item(row, 0) : nullptr;
    QString name = item ? item->data(Qt::UserRole).toString() : QString();
    // Trailing spaces go because the result is used to look up the catalogue row.
    CutSpacesAtTheEnd(name);
    return name;
}

// Shows the instruments of the selected group. The staves table is rebuilt on the way, which would
// move its selection to the first row or to the given staff, so the selected row is noted before
// and restored after. Selecting rows from code emits no itemClicked, so this does not call the
// staves handler back.
void CDlgChangeInstrument::onListGroupClicked()
{
    int remembered = -1;
    for (int r = 0; r < tableWidget_staves->rowCount() && remembered < 0; ++r) {
        if (tableWidget_staves->item(r, 0) && tableWidget_staves->item(r, 0)->isSelected())
            remembered = r;
    }
    QString group;
    for (int i = 0; i < listWidget_group->count(); ++i) {
        if (listWidget_group->item(i)->isSelected())
            group = listWidget_group->item(i)->text();
    }
    FillInstrumentTable(group);
    SelectRow(tableWidget_instruments, 0);
    Refill(nullptr);
    // With nothing remembered this is -1, which SelectRow ignores, and the row chosen by Refill
    // stays.
    SelectRow(tableWidget_staves, remembered);
}

void CDlgChangeInstrument::onTableItem_Staves_Clicked(QTableWidgetItem* item)
{
    // The part is read at once because onListGroupClicked below rebuilds the staves table and
    // deletes this item. After that call the item must not be touched; the part belongs to the
    // score and stays valid.
    auto* part = item ? static_cast<CScPart*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
    if (!part)
        return;
    const CMString name = FindCatalogueName(part);
    if (const CDefaultInstrument_Info* row = name.isEmpty() ? nullptr : FindDefaultInstrument(name)) {
        const QString group = TranslatedGroup(row->m_strGroup);
        for (int i = 0; i < listWidget_group->count(); ++i) {
            if (listWidget_group->item(i)->text() == group) {
                listWidget_group->setCurrentRow(i);
                break;
            }
        }
        // Called explicitly because setCurrentRow fills the instrument table just when the group
        // list has the focus, and a click on a staff does not give it the focus. The instrument
        // rows have to be in place before the search below.
        onListGroupClicked();
        const QSignalBlocker block(tableWidget_instruments);
        for (int r = 0; r < tableWidget_instruments->rowCount(); ++r) {
            if (tableWidget_instruments->item(r, 0)->data(Qt::UserRole).toString().trimmed() == name) {
                SelectRow(tableWidget_instruments, r);
                break;
            }
        }
    }
    // Asks the rebuilt table for the staff, whose selection was restored by onListGroupClicked.
    // The ranges are shown even when no catalogue row matched the part.
    UpdateRangeTable(GetSelectedStaff());
}

// Finds the catalogue row that stands for a part. An exact name wins whatever its program.
// Otherwise the rows with the part's program compete by the likeness of their names to the scanned
// name and to the part's own name. The result is empty when there is no part or no row fits either
// way.
CMString CDlgChangeInstrument::FindCatalogueName(CScPart* part)
{
    if (!part)
        return CMString();
    InitInstrumentCatalogue();
    QString own = QString(part->GetInstrumentName()).trimmed();
    if (own.isEmpty())
        own = QString(part->GetPartName()).trimmed();
    // The part's program counts from 0 and the catalogue's from 1, so program 40 of the part is
    // looked for as 41.
    const int program = part->GetSynthProgram() + 1;
    QList<const CDefaultInstrument_Info*> candidates;
    for (const CDefaultInstrument_Info& row : GetDefaultInstruments()) {
        // Tested inside the loop that gathers the candidates, so an exact name further down the
        // catalogue still beats the rows of the same program found before it.
        if (row.m_strName == own)
            return row.m_strName;
        if (row.m_nProgram == program)
            candidates << &row;
    }
    if (candidates.isEmpty())
        return CMString();
    const QString scanned = part->GetScannedName();
    int bestScanned = 0, bestOwn = 0;
    const CDefaultInstrument_Info* scannedWinner = nullptr;
    const CDefaultInstrument_Info* ownWinner = nullptr;
    for (const CDefaultInstrument_Info* row : candidates) {
        const int s = GetStringSimilarity(row->m_strName, scanned);
        const int o = GetStringSimilarity(row->m_strName, own);
        // Only a strictly better score replaces the winner, so among equals the earlier catalogue
        // row stays.
        if (s > bestScanned)
            bestScanned = s, scannedWinner = row;
        if (o > bestOwn)
            bestOwn = o, ownWinner = row;
    }
    // A best score of 50 is too weak, and the first candidate is taken; from 51 on the better name
    // decides. Passing this test also means the winner used below is set, since it has a score
    // above 0.
    if (std::max(bestScanned, bestOwn) <= 50)
        return candidates.first()->m_strName;
    // With 80 for the scanned name and 60 for the own name the scanned winner is taken; at 70 each
    // the own name wins.
    return bestScanned > bestOwn ? scannedWinner->m_strName : ownWinner->m_strName;
}

// Called once the transaction has closed. Channels are given out in part order and skip percussion
// parts, so adding, removing or moving a part, or turning it into a kit, can shift the numbers of
// the parts after it.
void CDlgChangeInstrument::ScoreChanged()
{
    if (!m_pScore)
        return;
    m_pScore->Invalidate();
    RenumberAutoChannels(m_pScore);
}

void CDlgChangeInstrument::changeInstrument()
{
    CScPart* part = GetSelectedPart();
    const QString name = GetCurrentInstrumentName();
    // The name is checked before the transaction opens, so that an unknown instrument does not
    // leave a step without a change.
    if (!m_pScore || !m_pScore->GetPartList() || !part || !FindDefaultInstrument(CMString(name)))
        return;
    {
        Transaction transaction(kActionChangePart, m_pScore, 228);
        ApplyInstrument(part, name);
    }
    ScoreChanged();
    // The row shows the part's name and transposition, both of which may have changed; the part
    // itself remains and is selected again.
    Refill(part);
    UpdateRangeTable(GetSelectedStaff());
}

// Builds a new part at the end of the list. The order matters: the part joins the score first,
// then gets its staves, then its instrument, and then the meter and the keys, as the keys depend
// on the transposition the instrument brings.
void CDlgChangeInstrument::addInstrument()
{
    CScPartList* parts = m_pScore ? m_pScore->GetPartList() : nullptr;
    const QString name = GetCurrentInstrumentName();
    if (!parts || !FindDefaultInstrument(CMString(name)))
        return;
    // Created after the checks, so a refused call leaves no part behind that nobody owns.
    auto* part = new CScPart(nullptr);
    {
        Transaction transaction(kActionAddPart, m_pScore, 227);
        // Its own ID: the system staves and the part-wise lookups find it by that.
        parts->RegisterPart(part);
        parts->InsertPartAt(parts->GetPartCount(), part);
        part->AddStaff();
        // A keyboard's row (piano, harp, organ) has two staves: the part is a grand staff, its second staff
        // in the row's second clef, braced with joined bar lines as it is printed.
        const CDefaultInstrument_Info* row = FindDefaultInstrument(CMString(name));
        // A catalogue count of 0 gives one staff and a count of 3 gives two. The row is not null
        // here, since the same name was found at the start of the method.
        const int staves = std::clamp(row->m_nStaffCount, 1, 2);
        while (part->GetStaffCount() < staves)
            part->AddStaff();
        // Passes true so that the new staves are set up in every mode, not just where the kind of
        // staff differs.
        SetPartInstrument(part, name, true);
        ResetStaffName(part);
        // A row of another group with two staves gets both, but neither the brace nor the joined
        // bar lines.
        if (staves == 2 && QString(row->m_strGroup) == QLatin1String("Keyboards")) {
            constexpr int kBarLines = 0;
            constexpr int kBrace = 2;
            m_pScore->SetStaffGroupRange(part->GetStaffAt(0), part->GetStaffAt(1), kBrace);
            m_pScore->SetStaffGroupRange(part->GetStaffAt(0), part->GetStaffAt(1), kBarLines);
        }
        // The new part's bars follow the meter of the part above it.
        if (CScPart* previous = part->GetPrevPart())
            parts->CopyTimeSignatures(previous, part);
        WriteKeysInForce(m_pScore, part);
        // The new staves make the systems taller, so the pages are laid out again from the first
        // system and pages left empty are dropped. This happens inside the transaction, as part of
        // the same step as the new part.
        m_pScore->Invalidate();
        if (CScSystem* first = parts->GetFirstSystem())
            parts->ReflowPagesFrom(first);
        m_pScore->DeleteEmptyPages();
    }
    ScoreChanged();
    Refill(part);
    UpdateRangeTable(GetSelectedStaff());
}

void CDlgChangeInstrument::removeStaff()
{
    CScPartList* parts = m_pScore ? m_pScore->GetPartList() : nullptr;
    if (!parts)
        return;
    // Counts parts, not staves: the only part of a score keeps its staves even when it has two.
    if (parts->GetPartCount() <= 1) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Cantivo"), tr("You can not delete this staff!"),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    // The selected row's own staff goes, not the part's first one.
    CScStaff* staff = GetSelectedStaff();
    CScPart* part = GetSelectedPart();
    // Noted before the removal, so that the part need not be asked for its position afterwards.
    const int index = part ? part->GetPartIndex() : -1;
    // The part comes from the current row and the staff from the selected one. Should the two
    // disagree, nothing is removed.
    if (!staff || staff->GetPart() != part || index < 0)
        return;
    int staffIndex = -1;
    for (int s = 0; s < part->GetStaffCount(); ++s) {
        if (part->GetStaffAt(s) == staff)
            staffIndex = s;
    }
    if (staffIndex < 0)
        return;
    {
        Transaction transaction(kActionRemovePart, m_pScore, 224);
        part->RemoveStaff(staffIndex, true);
        m_pScore->Invalidate();
        if (CScSystem* first = parts->GetFirstSystem())
            parts->ReflowPagesFrom(first);
    }
    ScoreChanged();
    // The row above is selected next: after a removal in part 3 this is part 2, and after one in
    // part 0 it is part 0 again. The removed staff's pointer leaves the table with this refill.
    if (CScPart* next = parts->GetPartAt(index > 0 ? index - 1 : 0))
        Refill(next);
}

void CDlgChangeInstrument::upStaff()
{
    MoveSelectedPart(true);
}

void CDlgChangeInstrument::downStaff()
{
    MoveSelectedPart(false);
}

// Moves the whole part, so a grand staff stays together whichever of its rows is selected. Refill
// then selects the part in its new place, and pressing the button again moves the same part on.
void CDlgChangeInstrument::MoveSelectedPart(bool up)
{
    CScPartList* parts = m_pScore ? m_pScore->GetPartList() : nullptr;
    CScPart* part = GetSelectedPart();
    if (!parts || parts->GetPartCount() < 2 || !part)
        return;
    {
        Transaction transaction(kActionMovePart, m_pScore, 3);
        if (up)
            parts->MovePartUp(part->GetPartIndex());
        else
            parts->MovePartDown(part->GetPartIndex());
    }
    ScoreChanged();
    Refill(part);
}

void CDlgChangeInstrument::SortInstrumentsTableAsc()
{
    // Column 1 is the transposition, so this orders by its number and not by the instrument's
    // name. Choosing a group again brings back the catalogue order.
    tableWidget_instruments->sortItems(1, Qt::AscendingOrder);
}

void CDlgChangeInstrument::SortInstrumentsTableDesc()
{
    tableWidget_instruments->sortItems(1, Qt::DescendingOrder);
}

// Gives an existing part another instrument. Outside the scan layout the steps depend on their
// order: note the shown accidentals, return the bars to the sounding key, set the instrument,
// transpose anew, then show the accidentals again. Going from a clarinet in B flat to an alto
// saxophone, a written E with four sharps first becomes concert D with two, which the new
// transposition of -9 writes as B with five.
bool CDlgChangeInstrument::ApplyInstrument(CScPart* part, const QString& name)
{
    CScScore* score = part ? part->GetScore() : nullptr;
    // Checked before any bar is touched, so that an unknown name cannot leave the part in concert
    // keys under its old transposition.
    if (!score || !FindDefaultInstrument(CMString(name)))
        return false;
    // The scan layout keeps what the page shows. Elsewhere the part is written for its new transposition:
    // its bars take the key in force for it, and the accidentals the notes show stay shown.
    const bool rewrite = ApplicationMode::Get() != ApplicationMode::kScan;
    // Holds plain pointers to note heads, so the heads must not be deleted or replaced between
    // collecting and restoring.
    std::vector<std::pair<CScNoteHead*, int>> accidentals;
    if (rewrite) {
        score->CollectAccidentalHeads(&accidentals);
        // Needs the old transposition, which SetPartInstrument overwrites in the next step.
        WriteConcertKeys(part);
    }
    if (!SetPartInstrument(part, name, false))
        return false;
    // Takes the name from the part, so it has to follow SetPartInstrument.
    ResetStaffName(part);
    // Staves of one instrument next to each other are joined; a staff whose instrument changed leaves its join.
    UpdateSameInstrumentGrouping(score, part);
    if (rewrite) {
        score->RetransposePart(part, false);
        score->RestoreAccidentalHeads(&accidentals);
    }
    return true;
}

// Writes the sound, names and transposition of a catalogue row to the part and to the staves that
// need them. Keys and notes are left alone; ApplyInstrument and addInstrument see to those. An
// unknown name or a null part returns false with nothing changed.
bool CDlgChangeInstrument::SetPartInstrument(CScPart* part, const QString& name, bool allStaves)
{
    InitInstrumentCatalogue();
    const CDefaultInstrument_Info* row = part ? FindDefaultInstrument(CMString(name)) : nullptr;
    if (!row)
        return false;
    CInstrumentSetting setting;
    setting.SetCatalogueRow(*row);
    // The part's first staff lends its volume and pan, which the catalogue has not; the percussion map is the
    // new instrument's own.
    if (CScStaff* first = part->GetStaffAt(0)) {
        setting.m_nVolume = first->GetVolume();
        setting.m_nPan = first->GetPan();
    }
    const bool drum = IsDrumStaffType(row->m_nStaffType);
    if (drum) {
        // A kit has no program of its own: it plays on the percussion channel.
        setting.m_nProgram = ScSoundCatalogue::kPercussionProgram;
    } else {
        // Catalogue programs count from 1 and presets from 0, so row program 41 asks for preset
        // 40. A program of 0 would give -1 and is held at 0.
        const ScInstrumentDef* preset =
            ScSoundCatalogue::Get()->GetPresetInstrument(std::max(0, row->m_nProgram - 1));
        if (preset && preset->nPatchId >= 0)
            setting.m_nProgram = preset->nPatchId;
        // A pitched row whose sound the dictionaries lack keeps the part's sound rather than turning into a
        // kit.
        if (setting.m_nProgram < 0)
            setting.m_nProgram =
                part->GetProgramNo() >= 0 ? part->GetProgramNo() : ScSoundCatalogue::kFallbackProgram;
    }
    setting.ApplyToPart(part);
    int chromatic = 0;
    int diatonic = 0;
    InstrumentTranspose(*row, &chromatic, &diatonic);
    // Set after ApplyToPart, so that the transposition found by name is the one that remains.
    part->SetPartTranspose(static_cast<char>(chromatic));
    part->SetPartDiat(static_cast<char>(diatonic));
    // The effect holds the transposition a second time, and the staves table shows this copy. It
    // has to agree with the part's own value, or the table would show another number than the one
    // the keys are written with.
    CScNoteTransposeEffect effect = part->GetNoteTransposeEffect();
    effect.SetTranspose(static_cast<short>(chromatic));
    part->SetNoteTransposeEffect(effect);
    // Takes the catalogue's spelling, not the text passed in. ResetStaffName copies this name to
    // the staff afterwards.
    part->SetPartName(row->m_strName);
    // The mixer's instrument menu and the next change of instrument find the part's row by this name.
    part->SetInstrumentName(row->m_strName);
    // In the scan layout a staff keeps its settings unless the caller asks for all staves or the
    // kind changes. Turning a violin into a flute leaves the staves alone there, while turning it
    // into a drum kit converts them.
    if (ApplicationMode::Get() != ApplicationMode::kScan)
        allStaves = true;
    for (int s = 0; s < part->GetStaffCount(); ++s) {
        CScStaff* staff = part->GetStaffAt(s);
        if (staff && (allStaves || IsDrumStaffType(staff->GetStaffType()) != drum))
            setting.ApplyToStaff(staff);
    }
    return true;
}

void CDlgChangeInstrument::ResetStaffName(CScPart* part)
{
    CScStaff* first = part ? part->GetStaffAt(0) : nullptr;
    if (!first)
        return;
    const CMString name = part->GetPartName();
    if (CScStaffNameMsg* held = first->GetStaffNameAt(0)) {
        held->SetStringLine(0, name);
        for (int n = 1; n < 4; ++n)
            held->SetStringLine(n, CMString());
    } else {
        first->AddStaffName(name, CMString(), CMString(), CMString(), 0, 0, CMString(), 0);
    }
    // The systems draw the name from their own staff-name objects.
    part->ApplyInstrumentName(name, false);
}

// Gives the pitched parts channels in part order, passing over 9 and starting again at 0 after 15.
// The first nine get 0 to 8, the next six 10 to 15, and the sixteenth shares channel 0 with the
// first. A percussion part takes no number, so it does not shift the parts after it.
void CDlgChangeInstrument::RenumberAutoChannels(CScScore* score)
{
    CScPartList* parts = score ? score->GetPartList() : nullptr;
    if (!parts)
        return;
    int next = 0;
    for (CScPart* part = parts->GetPartAt(0); part; part = part->GetNextPart()) {
        if (part->GetProgramNo() == ScSoundCatalogue::kPercussionProgram) {
            part->SetAutoChannelNo(CScPart::kNoAutoChannel);
            continue;
        }
        // Channel 9 is the percussion channel of every General MIDI device: a pitched part there would sound
        // as drums.
        if (next == kPercussionChannel)
            ++next;
        part->SetAutoChannelNo(static_cast<unsigned char>(next));
        next = (next + 1) % kChannelCount;
    }
}

// ---- instrument ranges ----

void CDlgChangeInstrument::ShowWarning(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text, QMessageBox::Close,
                    this);
    box.exec();
}

// The three pointers bring the values to show and take back the user's choice, so none may be
// null. When the dialog is cancelled they keep what they held.
bool CDlgChangeInstrument::AskRange(CScStaff* staff, QString* name, int* startBar, int* endBar)
{
    CDlgSelectInstrumentRange dialog(this, staff);
    dialog.SetInstrumentRange(*name, *startBar, *endBar);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *name = dialog.GetInstrumentName();
    *startBar = dialog.GetStartBar();
    *endBar = dialog.GetEndBar();
    return true;
}

namespace {

// Names the first range that is in the way, such as 5-8 of the "Flute", even when the chosen bars
// meet several.
QString OverlapMessage(const CInstrumentRange& range)
{
    return QCoreApplication::translate("CDlgChangeInstrument", "The selected range overlaps range") +
           QLatin1Char(' ') + QString::number(range.m_nStartBar) + QLatin1Char('-') +
           QString::number(range.m_nEndBar) + QLatin1Char('\n') +
           QCoreApplication::translate("CDlgChangeInstrument", "of the") + QStringLiteral(" \"") +
           QCoreApplication::translate("CDlgChangeInstrument", range.m_strName.toUtf8().constData()) +
           QStringLiteral("\" ") + QCoreApplication::translate("CDlgChangeInstrument", "instrument!");
}

} // namespace

// Refuses a range that meets another one of the staff, so that no bar gets two instruments here.
// Each refusal shows its own warning and returns false before the staff is changed. The checks run
// in a fixed order, and the user sees just the first reason.
bool CDlgChangeInstrument::AddRange(CScStaff* staff, const QString& name, int startBar, int endBar)
{
    if (name.isEmpty()) {
        ShowWarning(tr("Please select stave!"));
        return false;
    }
    if (startBar < 0 || endBar < 0) {
        ShowWarning(tr("Bar numbers are wrong!"));
        return false;
    }
    if (!staff) {
        ShowWarning(tr("No staff is selected!"));
        return false;
    }
    const QList<CInstrumentRange> meeting = staff->GetInstrumentRangesInBars(startBar, endBar);
    if (!meeting.isEmpty()) {
        ShowWarning(OverlapMessage(meeting.first()));
        return false;
    }
    if (!staff->AddInstrumentRange(name, startBar, endBar)) {
        ShowWarning(tr("Failed to add the instrument range!"));
        return false;
    }
    // Range changes open no Transaction, so the frame host, when there is one, is told directly
    // that the score has changed.
    if (FrameCommandHost* host = FrameCommandHost::Get())
        host->SetChanged();
    UpdateRangeTable(staff);
    return true;
}

bool CDlgChangeInstrument::EditRange(CScStaff* staff, const QString& oldName, int oldStart, int oldEnd,
                                     const QString& name, int startBar, int endBar)
{
    if (!staff)
        return false;
    if (name.isEmpty()) {
        ShowWarning(tr("Please select stave!"));
        return false;
    }
    if (startBar < 0 || endBar < 0) {
        ShowWarning(tr("Bar numbers are wrong!"));
        return false;
    }
    CInstrumentRangeList others = staff->GetInstrumentRanges();
    // The edited range leaves the local list before the overlap test; otherwise moving a range
    // from 5-8 to 6-9 would collide with itself.
    others.RemoveRange(oldName, oldStart, oldEnd);
    const QList<CInstrumentRange> meeting = others.GetRangesInBars(startBar, endBar);
    if (!meeting.isEmpty()) {
        ShowWarning(OverlapMessage(meeting.first()));
        return false;
    }
    // The new range is checked before the old one leaves, so a refused edit keeps the old range.
    const bool fits = startBar >= 1 && startBar <= endBar && endBar <= staff->GetBarCount();
    // The fit is tested first, and the removal does not run when it fails. A false result from the
    // removal means that the old range was not taken out, so there is nothing to put back.
    if (!fits || !staff->RemoveInstrumentRange(oldName, oldStart, oldEnd)) {
        ShowWarning(tr("Failed to edit the instrument range!"));
        return false;
    }
    // By now the old range is gone, so a failure here adds it again before the warning appears.
    if (!staff->AddInstrumentRange(name, startBar, endBar)) {
        staff->AddInstrumentRange(oldName, oldStart, oldEnd);
        ShowWarning(tr("Failed to edit the instrument range!"));
        return false;
    }
    if (FrameCommandHost* host = FrameCommandHost::Get())
        host->SetChanged();
    UpdateRangeTable(staff);
    return true;
}

void CDlgChangeInstrument::OnAddRangeClicked()
{
    CScStaff* staff = GetSelectedStaff();
    // The dialog starts with no instrument and bar 1 to 1; an instrument left empty is refused by
    // AddRange.
    QString name;
    int start = 1;
    int end = 1;
    if (AskRange(staff, &name, &start, &end))
        AddRange(staff, name, start, end);
}

// Finds the row by the button itself, because the buttons carry no row number. The cell holds a
// wrapper widget with the button inside, hence the search among its children. Returns -1 for a
// sender that is not a button or is not in that column.
int CDlgChangeInstrument::FindRangeRow(QObject* button, int column) const
{
    auto* pushButton = qobject_cast<QPushButton*>(button);
    if (!pushButton)
        return -1;
    for (int r = 0; r < tableWidget_stave_prop->rowCount(); ++r) {
        QWidget* cell = tableWidget_stave_prop->cellWidget(r, column);
        if (cell && cell->findChild<QPushButton*>() == pushButton)
            return r;
    }
    return -1;
}

void CDlgChangeInstrument::OnEditRangeClicked()
{
    // The sender is known only while a signal is being handled, so this slot has to be reached
    // from an Edit button. Column 4 has to match the one AddRangeRow puts that button in.
    const int row = FindRangeRow(sender(), 4);
    CScStaff* staff = row >= 0 ? GetSelectedStaff() : nullptr;
    if (!staff)
        return;
    // The texts of the row are the key by which the staff finds the range again. They are read
    // before the dialog opens and kept apart from the values the user edits.
    const QString oldName = tableWidget_stave_prop->item(row, 0)->text();
    const int oldStart = tableWidget_stave_prop->item(row, 1)->text().toInt();
    const int oldEnd = tableWidget_stave_prop->item(row, 2)->text().toInt();
    QString name = oldName;
    int start = oldStart;
    int end = oldEnd;
    if (AskRange(staff, &name, &start, &end))
        EditRange(staff, oldName, oldStart, oldEnd, name, start, end);
}

void CDlgChangeInstrument::OnRemoveRangeClicked()
{
    const int row = FindRangeRow(sender(), 5);
    CScStaff* staff = row >= 0 ? GetSelectedStaff() : nullptr;
    if (!staff)
        return;
    // Name, first bar and last bar together identify the range to remove. The host hears of it
    // only when the staff did remove one, but the table is rebuilt in both cases.
    if (staff->RemoveInstrumentRange(tableWidget_stave_prop->item(row, 0)->text(),
                                     tableWidget_stave_prop->item(row, 1)->text().toInt(),
                                     tableWidget_stave_prop->item(row, 2)->text().toInt())) {
        if (FrameCommandHost* host = FrameCommandHost::Get())
            host->SetChanged();
    }
    UpdateRangeTable(staff);
}

void CDlgChangeInstrument::UpdateStaveInfo(CScStaff* staff)
{
    if (!staff)
        return;
    QString main;
    // The main instrument comes from the selected row and the staff name from the argument, so the
    // two describe the same staff only while that staff is the selected one.
    if (CScPart* part = GetSelectedPart()) {
        main = part->GetInstrumentName();
        if (main.isEmpty())
            main = part->GetPartName();
        main = main.trimmed();
    }
    if (main.isEmpty())
        main = tr("Unknown");
    QString staffName = staff->GetStaffName();
    if (staffName.isEmpty())
        staffName = tr("Unknown");
    label_StaveInfo->setText(tr("Stave Info") + QStringLiteral(" \t") + tr("Stave Name") +
                             QStringLiteral(":  ") + staffName + QStringLiteral("\t\t") +
                             tr("Main Instrument") + QStringLiteral(":  ") + main);
}

void CDlgChangeInstrument::UpdateRangeTable(CScStaff* staff)
{
    if (!staff)
        return;
    UpdateStaveInfo(staff);
    // Built anew from the staff's own list, so the row positions and buttons of the earlier table
    // no longer hold. A null staff leaves the old rows standing.
    tableWidget_stave_prop->setRowCount(0);
    for (const CInstrumentRange& range : staff->GetInstrumentRanges().GetRanges())
        AddRangeRow(range.m_strName, range.m_nStartBar, range.m_nEndBar);
}

// Adds the row at the end. The texts of columns 0 to 2 are read back as the range's key by the
// Edit and Remove handlers, so they must show the plain name and bar numbers without added units
// or translation.
void CDlgChangeInstrument::AddRangeRow(const QString& name, int startBar, int endBar)
{
    const int r = tableWidget_stave_prop->rowCount();
    tableWidget_stave_prop->insertRow(r);
    auto* nameItem = new QTableWidgetItem(name);
    nameItem->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tableWidget_stave_prop->setItem(r, 0, nameItem);
    tableWidget_stave_prop->setItem(r, 1, new NumericItem(QString::number(startBar)));
    tableWidget_stave_prop->setItem(r, 2, new NumericItem(QString::number(endBar)));
    auto addButton = [&](int column, const QString& text, const char* name, const char* border,
                         void (CDlgChangeInstrument::*slot)()) {
        // The wrapper centres the 70 wide button in its 90 wide column; set as the cell widget
        // directly, the button would be placed by the table.
        auto* cell = new QWidget;
        auto* layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setAlignment(Qt::AlignHCenter);
        auto* button = new QPushButton(text, cell);
        button->setObjectName(QLatin1String(name));
        button->setFixedWidth(70);
        button->setMinimumHeight(17);
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: white; font-weight: bold; background: rgb(41,41,41);"
                           " border: 1px solid %1; } QPushButton:hover { background: %1; }")
                .arg(QLatin1String(border)));
        layout->addWidget(button);
        // The table takes ownership of the wrapper, and the button with it, so clearing the rows
        // disposes of both.
        tableWidget_stave_prop->setCellWidget(r, column, cell);
        connect(button, &QPushButton::clicked, this, slot);
    };
    addButton(4, tr("Edit"), "pushButton_editRange", "rgb(0,153,204)",
              &CDlgChangeInstrument::OnEditRangeClicked);
    addButton(5, tr("Remove"), "pushButton_removeRange", "red", &CDlgChangeInstrument::OnRemoveRangeClicked);
}
