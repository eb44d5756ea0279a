/*
 * Edits a working copy of a chord symbol with two note lists, a suffix grid and a preview that
 * draws the copy. SetChordSymbol makes the copy and loads the controls; after that the handlers
 * change the copy, let UpdateFretboard choose a matching diagram and repaint the preview. The
 * diagram comes from the fretboard library or from the chord settings stored under the chord's
 * key, unless the user picks one through the Edit button. OK marks the project as changed and
 * closes, but no method here writes the copy back into the symbol handed in.
 */
#include "dialogs/symbols/CDlgEditChordSymbol.h"

#include "dialogs/symbols/fretboard/CChordSettings.h"
#include "dialogs/symbols/fretboard/CDlgFret_Preview.h"
#include "dialogs/symbols/fretboard/CDlgSelectFretboard.h"
#include "dialogs/symbols/fretboard/ChordSymbolCopy.h"
#include "score/chordsymbols/CScChordSymbolDefInfo.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/services/ScEditorHost.h"
#include "settings/names/PitchNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <vector>

namespace {

// The suffix grid: the suffix table's id of each cell and the text the cell shows.
struct SuffixCell
{
    // Key into the suffix table; InitSuffixIds also stores it in the grid cell, where a click
    // finds it.
    int id;
    int row;
    int column;
    // Only a label. What a click puts on the chord, and what a loaded suffix is compared with, is
    // the suffix table's name for the id.
    const char* text;
};
const SuffixCell kSuffixCells[] = {
    {0, 0, 0, "(major)"},    {1, 2, 0, "6"},          {2, 3, 0, "6(9)"},         {3, 4, 0, "7"},
    {4, 2, 2, "7aug"},       {5, 3, 2, "7aug(9)"},    {6, 4, 2, "7sus4"},        {7, 5, 2, "7sus4(9)"},
    {8, 5, 0, "7(#11)"},     {9, 6, 0, "7(#9)"},      {10, 7, 0, "7(13)"},       {11, 8, 0, "7(9)"},
    {12, 0, 1, "7(9,#11)"},  {13, 1, 1, "7(9,#11,13)"}, {14, 2, 1, "7(9,13)"},   {15, 3, 1, "7(9,b13)"},
    {16, 4, 1, "7(b13)"},    {17, 5, 1, "7(b5)"},     {18, 6, 1, "7(b5,9)"},     {19, 7, 1, "7(b5,b9)"},
    {20, 8, 1, "7(9b)"},     {21, 0, 2, "7(b9,13)"},  {22, 1, 2, "7(b9,b13)"},   {23, 6, 2, "add9"},
    {24, 7, 2, "aug"},       {25, 8, 2, "dim"},       {26, 0, 3, "m"},           {27, 1, 3, "m,add9"},
    {28, 2, 3, "m,aug"},     {29, 3, 3, "m,maj7"},    {30, 4, 3, "m,maj7(9)"},   {31, 6, 3, "m6"},
    {32, 7, 3, "m6(9)"},     {33, 8, 3, "m7"},        {34, 5, 4, "m7aug"},       {35, 0, 4, "m7(11)"},
    {36, 1, 4, "m7(9)"},     {37, 2, 4, "m7(9,11)"},  {38, 3, 4, "m7(b5)"},      {39, 4, 4, "m7(b5,b9)"},
    {40, 6, 4, "maj7"},      {41, 5, 3, "m(b5)"},     {42, 1, 0, "(b5)"},
};
// Must stay above the highest row in the table, 8, or filling the labels would reach for cells
// that do not exist.
constexpr int kSuffixRows = 9;
// The table uses columns 0 to 4; the cells to the right stay blank and carry no id, so clicking
// them changes no chord.
constexpr int kSuffixColumns = 11;
// The preview draws the diagram larger than the score does; the score never takes this size.
constexpr short kPreviewDiagramPercent = 140;

// Letter and accidental of a note text: its first character, and "#" (1) or "b" (2) as its second.
void ParseNoteText(const QString& text, char* letter, char* acci)
{
    *letter = text.isEmpty() ? 0 : text.at(0).toLatin1();
    *acci = 0;
    // "Bb" gives B and 2, "F#" gives F and 1. Any other second character leaves the note natural,
    // and whatever follows it is ignored.
    if (text.size() >= 2) {
        if (text.at(1) == QLatin1Char('#'))
            *acci = 1;
        else if (text.at(1) == QLatin1Char('b'))
            *acci = 2;
    }
}

// The reverse of ParseNoteText: B with 2 gives "Bb", and no letter with no accidental gives an
// empty text. The result is looked up in the note lists, so it must be spelled as their items are.
QString NoteText(char letter, char acci)
{
    QString text;
    if (letter)
        text += QChar::fromLatin1(letter);
    if (acci == 1)
        text += QLatin1Char('#');
    else if (acci == 2)
        text += QLatin1Char('b');
    return text;
}

} // namespace

CDlgEditChordSymbol::CDlgEditChordSymbol(QWidget* parent)
    : QDialog(parent), m_pRoot(new QComboBox(this)), m_pBass(new QComboBox(this)),
      m_pShowChord(new QCheckBox(tr("Show chord symbol"), this)),
      m_pShowFretboard(new QCheckBox(tr("Show Fretboard"), this)),
      m_pApplyToAll(new QCheckBox(tr("Apply to all chords"), this)), m_pEdit(new QPushButton(tr("Edit..."), this)),
      m_pSuffix(new QTableWidget(kSuffixRows, kSuffixColumns, this)),
      m_pButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      m_pPreview(new CDlgFret_Preview(this))
{
    setObjectName(QStringLiteral("CDlgEditChordSymbol"));
    setWindowTitle(tr("Edit Chord Symbol"));
    m_pRoot->setObjectName(QStringLiteral("comboBox_RootNote"));
    m_pBass->setObjectName(QStringLiteral("comboBox_BaseNote"));
    m_pShowChord->setObjectName(QStringLiteral("checkBox_ShowChord"));
    m_pShowFretboard->setObjectName(QStringLiteral("checkBox_ShowFretboard"));
    m_pApplyToAll->setObjectName(QStringLiteral("checkBox_ApplyToAllChords"));
    m_pEdit->setObjectName(QStringLiteral("pushButton_Edit"));
    m_pSuffix->setObjectName(QStringLiteral("tableWidget_Suffix"));
    m_pPreview->setObjectName(QStringLiteral("widget_PREVIEW"));

    // Both note lists hold the pitch names in their fixed order, a letter and "#" or "b"; the code reads the
    // texts, never the indexes.
    for (int i = 0; !GetPitchName(i).IsEmpty(); ++i) {
        // The first empty name ends the list; both boxes get the same items.
        m_pRoot->addItem(GetPitchName(i));
        m_pBass->addItem(GetPitchName(i));
    }
    m_pRoot->setMaxVisibleItems(22);
    m_pBass->setMaxVisibleItems(22);
    m_pBass->setEditable(true);
    // Typed text sets the bass but never becomes a new item of the list.
    m_pBass->setInsertPolicy(QComboBox::NoInsert);
    m_pBass->setMinimumWidth(60);
    // No bass is the starting state, so the first item must not stay selected.
    m_pBass->setCurrentIndex(-1);

    for (int row = 0; row < kSuffixRows; ++row)
        for (int column = 0; column < kSuffixColumns; ++column)
            m_pSuffix->setItem(row, column, new QTableWidgetItem);
    // Every cell has an item by now, so item() returns no null for the table's rows and columns.
    for (const SuffixCell& cell : kSuffixCells)
        m_pSuffix->item(cell.row, cell.column)->setText(tr(cell.text));
    m_pSuffix->horizontalHeader()->hide();
    m_pSuffix->verticalHeader()->hide();
    m_pSuffix->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pSuffix->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pSuffix->setAlternatingRowColors(true);
    m_pSuffix->setCornerButtonEnabled(false);
    // White text on both row colours, whatever the window style gives the plain rows.
    m_pSuffix->setStyleSheet(
        QStringLiteral("background-color: rgb(45,45,45);\nalternate-background-color: rgb(25,25,25);\ncolor : white;"));
    m_pSuffix->horizontalHeader()->setDefaultSectionSize(92);

    // The preview stands on white.
    auto* previewBox = new QWidget(this);
    previewBox->setObjectName(QStringLiteral("groupBox"));
    previewBox->setMinimumSize(104, 115);
    // Without this the widget would not paint the white set in its palette.
    previewBox->setAutoFillBackground(true);
    QPalette palette = previewBox->palette();
    palette.setColor(QPalette::Window, Qt::white);
    previewBox->setPalette(palette);
    auto* previewLayout = new QGridLayout(previewBox);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    // The preview was created as a child of the dialog and moves into the white box here, so the
    // box is its background.
    m_pPreview->setParent(previewBox);
    previewLayout->addWidget(m_pPreview, 0, 0);

    auto* rootLabel = new QLabel(tr("Root Note:"), this);
    rootLabel->setMaximumWidth(70);
    m_pShowFretboard->setMinimumWidth(130);
    m_pApplyToAll->setMinimumWidth(130);
    auto* grid = new QGridLayout(this);
    grid->addWidget(rootLabel, 0, 0, 1, 1);
    grid->addWidget(m_pRoot, 0, 1, 1, 1);
    grid->addWidget(new QLabel(tr("Base Note:"), this), 0, 2, 1, 1);
    grid->addWidget(m_pBass, 0, 3, 1, 1);
    grid->addWidget(m_pShowChord, 0, 4, 1, 3);
    grid->addWidget(previewBox, 0, 7, 2, 1);
    grid->addWidget(m_pShowFretboard, 1, 4, 1, 1);
    grid->addWidget(m_pEdit, 1, 5, 1, 2);
    grid->addWidget(new QLabel(tr("Suffix Symbol:"), this), 2, 0, 1, 2);
    grid->addWidget(m_pApplyToAll, 2, 4, 1, 1);
    grid->addWidget(m_pSuffix, 3, 0, 1, 8);
    grid->addWidget(m_pButtons, 4, 0, 1, 8);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // stateChanged and currentIndexChanged also fire when code sets a control. The handlers that
    // work on the chord therefore return while there is no copy, and SetChordSymbol blocks those
    // that must not run during loading.
    connect(m_pShowChord, &QCheckBox::stateChanged, this, &CDlgEditChordSymbol::OnCmd_ShowChordClicked);
    connect(m_pShowFretboard, &QCheckBox::stateChanged, this, &CDlgEditChordSymbol::OnCmd_ShowFretClicked);
    connect(m_pBass, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CDlgEditChordSymbol::OnCmd_BaseNoteChanged);
    connect(m_pRoot, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CDlgEditChordSymbol::OnCmd_RootNoteChanged);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &CDlgEditChordSymbol::OnCmd_OKClicked);
    connect(m_pEdit, &QPushButton::clicked, this, &CDlgEditChordSymbol::OnCmd_EditClicked);
    connect(m_pSuffix, &QTableWidget::cellClicked, this, &CDlgEditChordSymbol::OnCmd_SuffixClicked);
    // Choosing a bass from the list changes the edit text as well, so both bass handlers run for
    // one choice and arrive at the same note.
    connect(m_pBass, &QComboBox::editTextChanged, this, &CDlgEditChordSymbol::OnCmd_BaseNoteTextChanged);
    connect(m_pApplyToAll, &QCheckBox::stateChanged, this, &CDlgEditChordSymbol::OnCmd_ApplyToAllChords);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A typed bass is read character by character; completion would put letters in that the user did not type.
    m_pBass->setCompleter(nullptr);
    // A missing library leaves it empty: every chord then takes the symbol's own default diagram.
    m_FretBoardData.Load();
    setFixedSize(690, 550);
    m_pEdit->setMaximumWidth(100);
}

// The base class deletes the child widgets after this class's members are gone, so the preview has
// to let go of the copy before that.
CDlgEditChordSymbol::~CDlgEditChordSymbol()
{
    // The preview points at the working copy.
    m_pPreview->SetChordSymbol(nullptr);
}

// Until this has run no cell has an id and clicks on the grid set no suffix. Running it again only
// writes the same ids.
void CDlgEditChordSymbol::InitSuffixIds()
{
    for (const SuffixCell& cell : kSuffixCells)
        m_pSuffix->item(cell.row, cell.column)->setData(Qt::UserRole, cell.id);
}

void CDlgEditChordSymbol::SetChordSymbol(CScChordSymbolMsg* symbol)
{
    InitSuffixIds();
    if (!symbol)
        return;
    // Kept as a plain pointer and handed to the fretboard chooser later, so the symbol must
    // outlive its use in this dialog.
    m_pOrgChordSymbol = symbol;
    m_pChordSymbol = MakeChordSymbolCopy(symbol);
    // Set on the copy only; the original keeps its own diagram size.
    m_pChordSymbol->SetFretSizePercent(kPreviewDiagramPercent);
    m_pPreview->SetChordSymbol(m_pChordSymbol.get());
    m_pPreview->update();

    const QString root = NoteText(m_pChordSymbol->GetRootKeyChar(), m_pChordSymbol->GetRootAcci());
    // Without a bass letter the text names no item, so the field comes up empty.
    const QString bass = NoteText(m_pChordSymbol->GetBaseKeyChar(), m_pChordSymbol->GetBaseAcci());
    {
        // The handlers of these three controls call UpdateFretboard, which would replace the
        // diagram stored with the chord by the default one merely because the dialog opened.
        const QSignalBlocker blockRoot(m_pRoot);
        const QSignalBlocker blockBass(m_pBass);
        const QSignalBlocker blockFret(m_pShowFretboard);
        const int rootIndex = m_pRoot->findText(root, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (rootIndex >= 0)
            m_pRoot->setCurrentIndex(rootIndex);
        const int bassIndex = m_pBass->findText(bass, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (bassIndex >= 0) {
            m_pBass->setCurrentIndex(bassIndex);
        } else {
            m_pBass->setCurrentIndex(-1);
            m_pBass->setEditText(QString());
        }
        SelectSuffixCell();
        // The name's box is not blocked: checking it runs its handler as a click would.
        m_pShowChord->setChecked(m_pChordSymbol->GetFlag8());
        m_pShowFretboard->setChecked(m_pChordSymbol->GetFlag9());
        if (m_pChordSymbol->GetFlag9())
            m_pShowChord->setEnabled(true);
        // The fretboard box is blocked, so the Edit button is set by hand here instead of through
        // that box's handler.
        m_pEdit->setEnabled(m_pChordSymbol->GetFlag9());
    }
    m_pPreview->update();
}

// Marks the cell of the chord's suffix. Setting the current cell is no click, so the suffix on the
// copy stays as it was.
void CDlgEditChordSymbol::SelectSuffixCell()
{
    m_pSuffix->clearSelection();
    // The "~" is taken out of both spellings before they are compared, so it makes no difference
    // to the match.
    const QString suffix = QString(m_pChordSymbol->GetSuffixString()).remove(QLatin1Char('~'));
    // An empty suffix is the major chord, whose cell is the top left one.
    if (suffix.isEmpty()) {
        m_pSuffix->setCurrentCell(0, 0);
        return;
    }
    for (const SuffixCell& cell : kSuffixCells) {
        const QString written = QString(CScChordSymbolDefInfo::GetDefChordName(cell.id)).remove(QLatin1Char('~'));
        // Upper and lower case count as equal here, and the first match in table order wins.
        if (written.compare(suffix, Qt::CaseInsensitive) == 0) {
            m_pSuffix->setCurrentCell(cell.row, cell.column);
            return;
        }
    }
    // A suffix the grid lacks stays on the chord until a cell is clicked.
    m_pSuffix->setCurrentCell(-1, -1);
}

// Computed from the copy's present state, so it changes with edits; empty without a copy.
QString CDlgEditChordSymbol::GetChordKey() const
{
    return m_pChordSymbol ? GetChordSettingsKey(*m_pChordSymbol) : QString();
}

// Tells whether the chooser may show the library's diagram. C over G never gets it; a plain C
// does, unless its settings say that the default was replaced. There must be a copy, since it is
// read without a test.
bool CDlgEditChordSymbol::OffersLibraryFretboard() const
{
    const auto entry = g_mapChordSettings.constFind(GetChordKey());
    if (entry != g_mapChordSettings.constEnd())
        return !entry->m_bDefaultReplaced && m_pChordSymbol->GetBaseKeyChar() == 0;
    return m_pChordSymbol->GetBaseKeyChar() == 0 && m_pChordSymbol->GetBaseAcci() == 0;
}

void CDlgEditChordSymbol::LoadLibraryFretboard(CScChordSymbolMsg* symbol)
{
    if (symbol)
        symbol->LoadFretDiagram(&m_FretBoardData);
}

// Gives the copy the diagram for its present name. Without settings for the chord the library
// supplies it; with settings the library still does so if the default was not replaced and there
// is no bass letter. In the remaining cases the first stored diagram is used.
void CDlgEditChordSymbol::UpdateFretboard()
{
    CScChordSymbolMsg* symbol = m_pChordSymbol.get();
    if (!symbol)
        return;
    // The key comes from the copy, so the handlers must set the letter, accidental or suffix
    // before they call this method.
    const auto entry = g_mapChordSettings.constFind(GetChordKey());
    if (entry == g_mapChordSettings.constEnd()) {
        // A bass accidental typed without its letter is no chord yet: the diagram waits for the letter.
        if (symbol->GetBaseKeyChar() != 0 || symbol->GetBaseAcci() == 0)
            LoadLibraryFretboard(symbol);
        return;
    }
    if (!entry->m_bDefaultReplaced && symbol->GetBaseKeyChar() == 0) {
        LoadLibraryFretboard(symbol);
        return;
    }
    int frets = 4;
    int strings = 6;
    int base = 0;
    CMMemBuffer fingers(6, 0);
    if (!entry->m_vecFretboards.isEmpty()) {
        const CFretboardSettings& first = entry->m_vecFretboards.first();
        frets = first.m_nNumOfFrets;
        strings = first.m_nStringOfFrets;
        base = first.m_nFretBaseLineNo;
        fingers = first.m_FingerPos;
    }
    symbol->SetNumOfFrets(static_cast<unsigned char>(frets));
    symbol->SetStringOfFrets(static_cast<unsigned char>(strings));
    symbol->SetFretBaseLineNo(static_cast<unsigned char>(base));
    symbol->SetFingerPos(fingers);
    // Two entries for each fret, so four frets give eight zeros. The settings' arcs are not read
    // here; the zeros replace those of the previous diagram.
    const std::vector<unsigned char> arcs(size_t(2 * frets), 0);
    symbol->SetArcPos(arcs.data(), int(arcs.size()));
    symbol->Invalidate();
}

void CDlgEditChordSymbol::OnCmd_RootNoteChanged(int index)
{
    if (!m_pChordSymbol)
        return;
    char letter = 0;
    char acci = 0;
    ParseNoteText(m_pRoot->itemText(index), &letter, &acci);
    m_pChordSymbol->SetRootKeyChar(letter);
    m_pChordSymbol->SetRootAcci(acci);
    // Called once both letter and accidental are set; in between, the copy could name a chord that
    // nobody chose.
    UpdateFretboard();
    m_pPreview->update();
}

void CDlgEditChordSymbol::OnCmd_BaseNoteChanged(int index)
{
    if (!m_pChordSymbol)
        return;
    char letter = 0;
    char acci = 0;
    // Index -1 means that no item is selected and clears the bass.
    ParseNoteText(index < 0 ? QString() : m_pBass->itemText(index), &letter, &acci);
    m_pChordSymbol->SetBaseKeyChar(letter);
    m_pChordSymbol->SetBaseAcci(acci);
    UpdateFretboard();
    m_pPreview->update();
}

void CDlgEditChordSymbol::OnCmd_BaseNoteTextChanged(const QString& text)
{
    if (!m_pChordSymbol)
        return;
    if (text.isEmpty() || text == QLatin1String("#") || text == QLatin1String("b")) {
        // An accidental alone names no note.
        m_pChordSymbol->SetBaseKeyChar(0);
        m_pChordSymbol->SetBaseAcci(0);
        // Emptying the field calls this handler again, now with an empty text, which sets nothing
        // further, so the nesting ends there.
        if (!text.isEmpty())
            m_pBass->setEditText(QString());
    } else {
        // A text is accepted if some item contains it, which lets a half-typed name pass.
        // Otherwise the last character is removed, which calls this handler again: "Cx" becomes
        // "C", and that inner call sets C natural. Each round is one character shorter, so it ends
        // at an accepted or an empty text.
        bool found = false;
        for (int i = 0; i < m_pBass->count() && !found; ++i)
            found = m_pBass->itemText(i).contains(text, Qt::CaseSensitive);
        if (found) {
            // The typed text, not the item that holds it: "A" is A natural although "Ab" comes first.
            char letter = 0;
            char acci = 0;
            ParseNoteText(text, &letter, &acci);
            m_pChordSymbol->SetBaseKeyChar(letter);
            m_pChordSymbol->SetBaseAcci(acci);
        } else {
            // A character after which no note is spelled goes again; the shorter text sets the bass.
            m_pBass->setEditText(text.left(text.size() - 1));
        }
    }
    // After a shortened text the inner call has already done this; repeating it works on the same
    // bass and gives the same diagram.
    UpdateFretboard();
    m_pPreview->update();
}

void CDlgEditChordSymbol::OnCmd_SuffixClicked(int row, int column)
{
    QTableWidgetItem* cell = m_pChordSymbol ? m_pSuffix->item(row, column) : nullptr;
    const QVariant id = cell ? cell->data(Qt::UserRole) : QVariant();
    // Tested for validity and not for a value other than 0, because 0 is the id of the major
    // chord. Blank cells hold no id and fall through.
    if (id.isValid()) {
        m_pChordSymbol->SetSuffixString(CScChordSymbolDefInfo::GetDefChordName(id.toInt()));
        UpdateFretboard();
    }
    m_pPreview->update();
}

void CDlgEditChordSymbol::OnCmd_ShowChordClicked(int state)
{
    if (!m_pChordSymbol)
        return;
    // The name and the diagram cannot both be hidden: while one is, the other's box is locked.
    m_pChordSymbol->SetFlag8(state != 0);
    m_pShowFretboard->setEnabled(state != 0);
    m_pPreview->update();
}

void CDlgEditChordSymbol::OnCmd_ShowFretClicked(int state)
{
    if (!m_pChordSymbol)
        return;
    m_pChordSymbol->SetFlag9(state != 0);
    m_pEdit->setEnabled(state != 0);
    m_pShowChord->setEnabled(state != 0);
    // Toggling the box either way chooses the diagram anew, which replaces one picked through
    // Edit.
    UpdateFretboard();
    m_pPreview->update();
}

void CDlgEditChordSymbol::OnCmd_ApplyToAllChords(int)
{
    // Only remembered here; no method of this dialog touches other chords.
    m_bApplyToAllChords = m_pApplyToAll->isChecked();
}

void CDlgEditChordSymbol::OnCmd_OKClicked()
{
    // OK always counts as a change, also without one.
    ScEditorHost::Get()->SetProjectChanged();
    accept();
}

void CDlgEditChordSymbol::OnCmd_EditClicked()
{
    if (!m_pChordSymbol)
        return;
    // The library row shows a symbol of the editor's; it outlives the chooser.
    std::unique_ptr<CScChordSymbolMsg> library = MakeChordSymbolCopy(m_pChordSymbol.get());
    // This second copy carries the library's diagram, while the working copy keeps its present one
    // until a choice is accepted.
    LoadLibraryFretboard(library.get());
    CDlgSelectFretboard chooser(parentWidget());
    // The library row is left out for chords with a bass letter or with a replaced default.
    if (OffersLibraryFretboard())
        chooser.AddLibraryFretboard(library.get());
    chooser.SetChordSymbol(m_pChordSymbol.get(), m_pOrgChordSymbol, GetChordKey());
    if (chooser.exec() != QDialog::Accepted)
        return;
    CScChordSymbolMsg* chosen = chooser.GetSelectedChordSymbol();
    if (!chosen)
        return;
    // Only the diagram is taken over, while the chooser still exists; the copy's name, suffix,
    // show flags and preview size stay.
    m_pChordSymbol->SetStringOfFrets(chosen->GetStringOfFrets());
    m_pChordSymbol->SetNumOfFrets(chosen->GetNumOfFrets());
    m_pChordSymbol->SetFretBaseLineNo(chosen->GetFretBaseLineNo());
    // One finger position for each string, but no more than the chosen symbol holds: six strings
    // with four stored positions copy four. Without the limit the read could run past the end.
    m_pChordSymbol->SetFingerPos(chosen->GetFingerPos(), std::min<int>(chosen->GetStringOfFrets(), chosen->GetFingerPosCount()));
    // Two arc entries for each fret under the same limit: five frets ask for ten, and if only
    // eight are stored, eight are copied.
    m_pChordSymbol->SetArcPos(chosen->GetArcPos(), std::min<int>(2 * chosen->GetNumOfFrets(), chosen->GetArcPosCount()));
    m_pPreview->update();
}
