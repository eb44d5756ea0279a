/*
 * Runs the dialog in which a user gives the parts of a recognised score another catalogue
 * instrument. The constructor copies the staff list, fills the group, instrument and part lists,
 * finds the score through a usable staff and numbers the automatic channels. The items of the two
 * part lists carry raw part pointers, and a click in one list moves the other to the same row, so
 * the current row tells which part is meant. The change button reads that part and the current
 * instrument, writes the new values into the part and its staves, and fills the part lists again
 * from the result.
 */
#include "dialogs/mixer/CDlgOcrChangeInstrument.h"

#include "ui_CDlgOcrChangeInstrument.h"

#include "dialogs/mixer/InstrumentMenuGroups.h"
#include "foundation/services/CMAppServices.h"
#include "score/core/KindCode.h"
#include "score/effects/CScNoteTransposeEffect.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/InstrumentGrouping.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "sound/dictionary/CSDInstrument.h"
#include "sound/dictionary/CSoundDB.h"
#include "sound/instruments/CInstrumentSetting.h"
#include "sound/instruments/InstrumentCatalogue.h"

#include <QSignalBlocker>

namespace {

// Staff types 1 and 2 are the two percussion staves; every other type plays pitches.
bool IsDrumStaffType(int type)
{
    return type == 1 || type == 2;
}

// Automatic channels of a 16-channel MIDI port: channel 9 is the drums', so pitched parts count past it;
// when they are more than fifteen the last ones share channel 15.
unsigned char PitchedChannelOf(int number)
{
    // Numbers 0 to 8 map to themselves, 9 becomes 10 and 14 becomes 15; 15 would give 16, so it is
    // held at 15 like everything above it.
    const int channel = number < 9 ? number : number + 1;
    return static_cast<unsigned char>(channel > 15 ? 15 : channel);
}

// Climbs from the object to its enclosing score; null in, or no score above, gives null.
CScScore* ScoreOf(CScObject* object)
{
    return object ? qobject_cast<CScScore*>(object->GetSuperObjectOfKind(ScKind::kScore)) : nullptr;
}

// The void pointer must have been stored from a CScPart*, as FillPartLists does, because this cast
// checks nothing. The item does not own the part.
CScPart* PartOfItem(const QListWidgetItem* item)
{
    return item ? static_cast<CScPart*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

} // namespace

CDlgOcrChangeInstrument::CDlgOcrChangeInstrument(QWidget* parent, std::vector<CScStaff*>* staffs)
    : QDialog(parent), ui(new Ui_CDlgOcrChangeInstrument)
{
    SetOwner(this);
    ui->setupUi(this);
    // Only the pointers are copied: the staves must outlive the dialog, while later changes to the
    // caller's vector go unnoticed here. A null vector leaves the list empty.
    if (staffs)
        m_staffs = *staffs;

    // The program's dark theme is the main window's style sheet.
    if (CMAppServices* services = CMAppServices::Get()) {
        if (QWidget* window = services->GetMainWindow())
            setStyleSheet(window->styleSheet());
    }
    ui->changeInstrument_2->setStyleSheet(QStringLiteral("QPushButton { min-width: 145px; }"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    connect(ui->changeInstrument_2, &QPushButton::clicked, this, &CDlgOcrChangeInstrument::changeInstrument);
    connect(ui->listWidget_group, &QListWidget::itemClicked, this,
            &CDlgOcrChangeInstrument::onListItem_2_Clicked);
    connect(ui->listWidget_scannedInstrumentName, &QListWidget::itemClicked, this,
            &CDlgOcrChangeInstrument::onScannedInstrumentNameListClicked);
    connect(ui->listWidget_currentInstrumentList, &QListWidget::itemClicked, this,
            &CDlgOcrChangeInstrument::onCurrentInstrumentListClicked);

    // Must come before the first FillInstrumentList, which reads the catalogue rows.
    InitInstrumentCatalogue();
    for (const char* name : gInstrumentGroups) {
        const QString group = tr(name);
        auto* item = new QListWidgetItem(group, ui->listWidget_group);
        item->setData(Qt::UserRole, group);
    }
    if (ui->listWidget_group->count() > 0)
        FillInstrumentList(ui->listWidget_group->item(0)->text());

    ui->listWidget_group->setCurrentRow(0);
    if (QListWidgetItem* item = ui->listWidget_group->item(0))
        item->setSelected(true);
    ui->listWidget_instrument->setCurrentRow(0);
    if (QListWidgetItem* item = ui->listWidget_instrument->item(0))
        item->setSelected(true);
    FillPartLists(0);
    // The builder's list may start with an empty entry; the score still comes from the staves that follow.
    for (size_t i = 0; !m_pStaff && i < m_staffs.size(); ++i) {
        if (m_staffs[i] && m_staffs[i]->GetPart())
            m_pStaff = m_staffs[i];
    }

    // Without a staff m_pScore stays null, and changeInstrument then returns before touching
    // anything.
    if (m_pStaff) {
        ui->listWidget_currentInstrumentList->setCurrentRow(0);
        if (QListWidgetItem* item = ui->listWidget_currentInstrumentList->item(0))
            item->setSelected(true);
        // Set before NumberAutoChannels, which finds the parts through m_pScore.
        m_pScore = ScoreOf(m_pStaff);
        NumberAutoChannels();
    }
}

CDlgOcrChangeInstrument::~CDlgOcrChangeInstrument()
{
    // The form object is no QWidget and has no Qt parent, so it is deleted by hand; the widgets it
    // points to belong to the dialog.
    delete ui;
}

void CDlgOcrChangeInstrument::FillInstrumentList(const QString& group)
{
    ui->listWidget_instrument->clear();
    for (const CDefaultInstrument_Info& row : GetDefaultInstruments()) {
        if (row.m_bHidden || row.m_bForeignName || row.m_strName.isEmpty())
            continue;
        // The group arrives as the translated text shown in the group list, so the catalogue's
        // group name goes through the same tr() before the comparison. Comparing the raw name
        // would find nothing in a translated interface.
        if (tr(row.m_strGroup.toUtf8().constData()) != group)
            continue;
        // Constructing the item with the list as its parent already inserts it; no addItem is
        // needed.
        auto* item = new QListWidgetItem(row.m_strName, ui->listWidget_instrument);
        item->setData(Qt::UserRole, QString(row.m_strName));
    }
    // The list sorts itself, so row 0 is the alphabetically first name, not the catalogue's first.
    ui->listWidget_instrument->setCurrentRow(0);
    if (QListWidgetItem* item = ui->listWidget_instrument->item(0))
        item->setSelected(true);
}

// Rebuilds both part lists from m_staffs. Each staff with a part adds one row to either list in
// the same pass, which is what lets FollowPartRow pair rows by number. Null staves and staves
// without a part add no row.
void CDlgOcrChangeInstrument::FillPartLists(int chosenRow)
{
    ui->listWidget_currentInstrumentList->clear();
    ui->listWidget_scannedInstrumentName->clear();
    for (size_t i = 0; i < m_staffs.size(); ++i) {
        CScStaff* staff = m_staffs[i];
        if (!staff)
            continue;
        CScPart* part = staff->GetPart();
        if (part) {
            auto* scanned = new QListWidgetItem(part->GetScannedName(), ui->listWidget_scannedInstrumentName);
            scanned->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(part)));
            auto* current = new QListWidgetItem(part->GetPartName(), ui->listWidget_currentInstrumentList);
            current->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(part)));
        }
        if (static_cast<int>(i) == chosenRow)
            m_pStaff = staff;
    }
    for (QListWidget* list : {ui->listWidget_currentInstrumentList, ui->listWidget_scannedInstrumentName}) {
        // item() gives null for a row out of range, such as -1 when nothing was current, and the
        // list then keeps no chosen row.
        if (QListWidgetItem* item = list->item(chosenRow)) {
            list->setCurrentItem(item);
            item->setSelected(true);
        }
    }
}

void CDlgOcrChangeInstrument::NumberAutoChannels()
{
    CScPartList* parts = m_pScore ? m_pScore->GetPartList() : nullptr;
    int pitched = 0;
    for (int i = 0; parts && i < parts->GetPartCount(); ++i) {
        CScPart* part = parts->GetPartAt(i);
        if (!part)
            continue;
        // Program -1 marks a drum kit, which takes no number: parts with programs 0, -1 and 40 get
        // channel 0, no automatic channel, and channel 1.
        if (part->GetProgramNo() == -1)
            part->SetAutoChannelNo(CScPart::kNoAutoChannel);
        else
            part->SetAutoChannelNo(PitchedChannelOf(pitched++));
    }
}

void CDlgOcrChangeInstrument::onListItem_2_Clicked()
{
    QString group;
    for (int i = 0; i < ui->listWidget_group->count(); ++i) {
        if (ui->listWidget_group->item(i)->isSelected())
            group = ui->listWidget_group->item(i)->text();
    }
    FillInstrumentList(group);
}

void CDlgOcrChangeInstrument::onScannedInstrumentNameListClicked()
{
    FollowPartRow(ui->listWidget_scannedInstrumentName, ui->listWidget_currentInstrumentList);
}

void CDlgOcrChangeInstrument::onCurrentInstrumentListClicked()
{
    FollowPartRow(ui->listWidget_currentInstrumentList, ui->listWidget_scannedInstrumentName);
}

void CDlgOcrChangeInstrument::FollowPartRow(QListWidget* clicked, QListWidget* partnerList)
{
    const QSignalBlocker blocker(this);
    QListWidgetItem* partner = partnerList->item(clicked->currentRow());
    // A row without a partner row chooses no part.
    if (!partner)
        return;
    // Setting the current item emits no itemClicked, so the two click handlers cannot call each
    // other in turn.
    partnerList->setCurrentItem(partner);
    partner->setSelected(true);
    CScPart* part = PartOfItem(partner);
    if (part && part->GetStaffCount() > 0)
        m_pStaff = part->GetStaffAt(0);
}

void CDlgOcrChangeInstrument::changeInstrument()
{
    if (!m_pStaff || !m_pScore || !m_pScore->GetPartList())
        return;
    QListWidgetItem* partItem = ui->listWidget_currentInstrumentList->currentItem();
    QListWidgetItem* instrumentItem = ui->listWidget_instrument->currentItem();
    CScPart* part = PartOfItem(partItem);
    if (!part || !instrumentItem)
        return;
    // The catalogue lookup needs the exact name, so trailing blanks are cut first.
    QString name = instrumentItem->data(Qt::UserRole).toString();
    CutSpacesAtTheEnd(name);
    SetInstrumentInfoByName(part, name);
    UpdateSameInstrumentGrouping(m_pScore, part);
    m_pScore->Invalidate();
    // Clearing the lists deletes their items, so partItem must not be used after this call. The
    // current row is read before the clearing because it is the argument.
    FillPartLists(ui->listWidget_currentInstrumentList->currentRow());
}

void CDlgOcrChangeInstrument::on_buttonBox_clicked(QAbstractButton*)
{
    ResetScoreStaffNames();
}

void CDlgOcrChangeInstrument::CutSpacesAtTheEnd(QString& text)
{
    // "Flute  " becomes "Flute", and a text of blanks only ends up empty.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
}

void CDlgOcrChangeInstrument::SetInstrumentInfoByName(CScPart* part, QString name)
{
    if (!part)
        return;
    // The lookup comes before any write, so an unknown name leaves the part wholly unchanged.
    const CDefaultInstrument_Info* entry = FindDefaultInstrument(name);
    if (!entry)
        return;

    // The dictionary's transposition of the name; a name it lacks transposes nothing (its first instrument
    // would lend its own transposition to an unrelated part). Guitars are written an octave above their
    // sound.
    short transpose = 0;
    const CSoundDB* db = CSoundDB::GetInstance();
    if (db) {
        const int index = db->FindInstrumentByLongName(name.isEmpty() ? QStringLiteral("Piano") : name);
        if (index >= 0) {
            if (const CSDInstrument* instrument = db->GetInstrument(index))
                transpose = static_cast<short>(instrument->GetTranspose());
        }
    }
    if (entry->m_strGroup == QLatin1String("Guitars"))
        transpose = -12;

    const bool drum = IsDrumStaffType(entry->m_nStaffType);
    // A part's program is a sound of the dictionary, a catalogue row's a General MIDI program counted from 1.
    // A kit plays on the drum channel and has no program (-1). A pitched program the preset table does not
    // map keeps the part's sound rather than writing an unrelated one.
    short program = part->GetProgramNo();
    if (drum) {
        program = -1;
    } else {
        // Catalogue program 41 looks up preset 40; 0 or a negative number falls back to preset 0.
        // Without a dictionary the part keeps its program.
        const int preset = entry->m_nProgram > 0 ? entry->m_nProgram - 1 : 0;
        if (const CSDInstrument* instrument = db ? db->GetPresetInstrument(preset) : nullptr)
            program = static_cast<short>(instrument->GetPatchID());
    }

    // This is a local copy: only the transposition is altered, and nothing reaches the part until
    // the effect is set back.
    CScNoteTransposeEffect effect = part->GetNoteTransposeEffect();
    effect.SetTranspose(transpose);
    part->SetNoteTransposeEffect(effect);
    part->SetProgramNo(program);
    if (entry->m_strName.isEmpty()) {
        part->SetPartName(name);
    } else {
        part->SetPartName(entry->m_strName);
        part->SetInstrumentName(entry->m_strName);
    }

    const CMString partName = part->GetPartName();
    for (int s = 0; s < part->GetStaffCount(); ++s) {
        CScStaff* staff = part->GetStaffAt(s);
        if (!staff)
            continue;
        // Only a switch between drum and pitched changes the staff. With types 1 and 2 both sides
        // count as drums, so the staff keeps its type and clefs.
        if (IsDrumStaffType(staff->GetStaffType()) != drum) {
            staff->ChangeStaffType(static_cast<unsigned char>(entry->m_nStaffType), true);
            staff->SetAllClefs(entry->m_nClef);
        }
        // A kit brings its drums: the notes entered on the staff take their keys and heads from them.
        if (drum)
            SetPercInfoFromCatalogueRow(staff->GetPercInfoList(), *entry);
        staff->AddStaffName(partName, CMString(), CMString(), CMString(), 0, 0, CMString(), 0);
    }
    // Called once, after the loop, so that the update sees the new names of all the staves.
    ResetScoreStaffNames();
}

void CDlgOcrChangeInstrument::SetStaffNameFromPartInfo(CScPart* part)
{
    CScStaff* staff = part && part->GetStaffCount() > 0 ? part->GetStaffAt(0) : nullptr;
    if (!staff)
        return;
    const CMString name = part->GetPartName();
    if (CScStaffNameMsg* staffName = staff->GetStaffNameCount() > 0 ? staff->GetStaffNameAt(0) : nullptr) {
        staffName->SetStringLine1(name);
        staffName->SetStringLine2(CMString());
        staffName->SetStringLine3(CMString());
        staffName->SetStringLine4(CMString());
        return;
    }
    staff->AddStaffName(name, CMString(), CMString(), CMString(), 0, 0, CMString(), 0);
    // m_pScore is null when the dialog found no usable staff; the part's own score then serves.
    CScScore* score = m_pScore ? m_pScore : ScoreOf(part);
    if (score && score->GetPageCount() > 0)
        score->UpdateSystemStaffNames(0, 1, false, false);
}

// Shared by the button box, whichever button was clicked, and by SetInstrumentInfoByName; without
// a score it does nothing.
void CDlgOcrChangeInstrument::ResetScoreStaffNames()
{
    if (m_pScore)
        m_pScore->UpdateSystemStaffNames(-1, 0, false, false);
}
