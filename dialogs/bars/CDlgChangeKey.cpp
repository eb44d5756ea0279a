/*
 * Changes the key signature over a range of bars, taking the key from a list of fifteen rows that
 * runs from seven sharps to seven flats. The constructor builds the controls, fills the list and
 * reads the current bar; InitFromCurrentBar runs again when the caret bar changes, so the form
 * follows the caret while it is open. A row index stands for a key's accidentals, and m_bMinorList
 * says which mode the list shows. OnCmd_ClickedOk resolves and checks the range, builds a key
 * signature from the old one and the chosen row, and passes it with the options to
 * ApplyKeySignChange before closing.
 */
#include "dialogs/bars/CDlgChangeKey.h"

#include "dialogs/symbols/KeySignEditing.h"

#include "foundation/ui/InteractionHelpers.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Seven sharp keys, the key without accidentals and seven flat keys.
constexpr int kRows = 15;
// The row without accidentals: sharps above it, flats below.
constexpr int kNaturalRow = 7;
// A key with neither sharps nor flats has kind 0 and no constant of its own; see KeyOfRow.
constexpr int kSharps = 1;
constexpr int kFlats = 2;

// Transposition directions as the score takes them.
constexpr unsigned char kNearer = 0;
// Auto and an unticked transposing box both send kNearer; the separate transpose flag tells them
// apart.
constexpr unsigned char kUp = 1;
constexpr unsigned char kDown = 2;

// The names by row. The German letters H and B (and h, b) go through the catalogue, which gives English B and
// Bb; every other name reads the same in both languages.
const char* const kMajorNames[kRows] = {"C#", "F#", "H", "E", "A", "D", "G", "C",
                                        "F",  "B",  "Eb", "Ab", "Db", "Gb", "Cb"};
// A minor name shares its row with the major key of the same accidentals (row 4 is A and f#, row 9
// is B and g), so a row means the same signature in either mode.
const char* const kMinorNames[kRows] = {"a#", "d#", "g#", "c#", "f#", "h", "e", "a",
                                        "d",  "g",  "c",  "f",  "b",  "eb", "ab"};

// Compares whole names, so "Eb" and "eb" are not taken for the lone letters and skip the
// catalogue.
bool IsTranslatedName(const char* name)
{
    return qstrcmp(name, "H") == 0 || qstrcmp(name, "B") == 0 || qstrcmp(name, "h") == 0 ||
           qstrcmp(name, "b") == 0;
}

// The validator limits what can be typed but still lets a field be empty, so the values are
// checked again at OK.
QLineEdit* MakeBarField(QWidget* parent, const char* name, QIntValidator* validator)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(validator);
    edit->setMaximumWidth(70);
    return edit;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name)
{
    auto* radio = new QRadioButton(parent);
    radio->setObjectName(QLatin1String(name));
    return radio;
}

// An empty or unreadable field counts as 0, which the range check refuses.
int FieldValue(const QLineEdit* edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// The order matters here: texts, keys and the current bar's values go in before the signals are
// connected, so the first fill runs no slot, and the size is taken last, when there are texts to
// measure.
CDlgChangeKey::CDlgChangeKey(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgChangeKey"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Not modal, so the caret can move in the score while the dialog is open; caretBarChanged
    // below depends on that.
    setWindowModality(Qt::NonModal);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));

    listWidget = new QListWidget(this);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    listWidget->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    listWidget->setMinimumWidth(160);

    groupBox_Mode = new QGroupBox(this);
    radioButton = MakeRadio(groupBox_Mode, "radioButton");
    radioButton_16 = MakeRadio(groupBox_Mode, "radioButton_16");
    radioButton->setChecked(true);
    buttonGroup_MinorMajor = new QButtonGroup(this);
    buttonGroup_MinorMajor->setObjectName(QStringLiteral("buttonGroup_MinorMajor"));
    buttonGroup_MinorMajor->addButton(radioButton);
    buttonGroup_MinorMajor->addButton(radioButton_16);
    auto* modeLayout = new QHBoxLayout(groupBox_Mode);
    modeLayout->addWidget(radioButton);
    modeLayout->addWidget(radioButton_16);

    checkBox_NoteTransposing = new QCheckBox(this);
    checkBox_NoteTransposing->setObjectName(QStringLiteral("checkBox_NoteTransposing"));
    auto* groupBox_3 = new QGroupBox(this);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    radioButton_Up = MakeRadio(groupBox_3, "radioButton_Up");
    radioButton_Down = MakeRadio(groupBox_3, "radioButton_Down");
    radioButton_Auto = MakeRadio(groupBox_3, "radioButton_Auto");
    radioButton_Auto->setChecked(true);
    buttonGroup_NoteTransposing = new QButtonGroup(this);
    buttonGroup_NoteTransposing->setObjectName(QStringLiteral("buttonGroup_NoteTransposing"));
    for (QRadioButton* each : {radioButton_Up, radioButton_Down, radioButton_Auto})
        buttonGroup_NoteTransposing->addButton(each);
    checkBox_ChordSymb = new QCheckBox(groupBox_3);
    checkBox_ChordSymb->setObjectName(QStringLiteral("checkBox_ChordSymb"));
    checkBox_ChordSymb->setChecked(true);
    auto* transposeLayout = new QGridLayout(groupBox_3);
    transposeLayout->addWidget(radioButton_Up, 0, 0);
    transposeLayout->addWidget(radioButton_Down, 0, 1);
    transposeLayout->addWidget(radioButton_Auto, 0, 2);
    transposeLayout->addWidget(checkBox_ChordSymb, 1, 0, 1, 3);
    // The transposing box starts unticked and no click reports it, so the matching disabled state
    // is set by hand.
    OnCmd_NoteTransposing(false);

    // Bar numbers are counted from 1 as the user reads them.
    auto* validator = new QIntValidator(1, 9999, this);
    groupBox_2 = new QGroupBox(this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    radioButton_FromTo = MakeRadio(groupBox_2, "radioButton_FromTo");
    lineEdit_FromBar = MakeBarField(groupBox_2, "lineEdit_FromBar", validator);
    label = new QLabel(groupBox_2);
    lineEdit_ToBar = MakeBarField(groupBox_2, "lineEdit_ToBar", validator);
    radioButton_ToLast = MakeRadio(groupBox_2, "radioButton_ToLast");
    lineEdit_FromToLastBar = MakeBarField(groupBox_2, "lineEdit_FromToLastBar", validator);
    label_17 = new QLabel(groupBox_2);
    radioButton_NextKeyChange = MakeRadio(groupBox_2, "radioButton_NextKeyChange");
    lineEdit_FromToNextKeyChange = MakeBarField(groupBox_2, "lineEdit_FromToNextKeyChange", validator);
    label_18 = new QLabel(groupBox_2);
    buttonGroup_BarRange = new QButtonGroup(this);
    buttonGroup_BarRange->setObjectName(QStringLiteral("buttonGroup_BarRange"));
    for (QRadioButton* each : {radioButton_FromTo, radioButton_ToLast, radioButton_NextKeyChange})
        buttonGroup_BarRange->addButton(each);
    radioButton_NextKeyChange->setChecked(true);
    auto* rangeLayout = new QGridLayout(groupBox_2);
    rangeLayout->addWidget(radioButton_FromTo, 0, 0);
    rangeLayout->addWidget(lineEdit_FromBar, 0, 1);
    rangeLayout->addWidget(label, 0, 2);
    rangeLayout->addWidget(lineEdit_ToBar, 0, 3);
    rangeLayout->addWidget(radioButton_ToLast, 1, 0);
    rangeLayout->addWidget(lineEdit_FromToLastBar, 1, 1);
    rangeLayout->addWidget(label_17, 1, 2, 1, 2);
    rangeLayout->addWidget(radioButton_NextKeyChange, 2, 0);
    rangeLayout->addWidget(lineEdit_FromToNextKeyChange, 2, 1);
    rangeLayout->addWidget(label_18, 2, 2, 1, 2);
    // setChecked does not emit buttonClicked, so the fields are brought in line with the checked
    // range directly.
    OnCmd_RadioBarRangeClicked(radioButton_NextKeyChange);

    checkBox_ChangeAllStaves = new QCheckBox(this);
    checkBox_ChangeAllStaves->setObjectName(QStringLiteral("checkBox_ChangeAllStaves"));
    checkBox_ShowWarning = new QCheckBox(this);
    checkBox_ShowWarning->setObjectName(QStringLiteral("checkBox_ShowWarning"));
    checkBox_ShowWarning->setChecked(true);
    auto* groupBox_4 = new QGroupBox(this);
    groupBox_4->setObjectName(QStringLiteral("groupBox_4"));
    label_19 = new QLabel(groupBox_4);
    comboBox = new QComboBox(groupBox_4);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    // setItemText changes existing entries, so four blank ones are added for RetranslateUi to
    // name. Their order is fixed: the index is the natural mode read from the bar and handed to
    // the score.
    for (int i = 0; i < 4; ++i)
        comboBox->addItem(QString());
    auto* naturalLayout = new QHBoxLayout(groupBox_4);
    naturalLayout->addWidget(label_19);
    naturalLayout->addWidget(comboBox, 1);

    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto* options = new QVBoxLayout;
    options->addWidget(groupBox_Mode);
    options->addWidget(checkBox_NoteTransposing);
    options->addWidget(groupBox_3);
    options->addWidget(groupBox_2);
    options->addWidget(checkBox_ChangeAllStaves);
    options->addWidget(checkBox_ShowWarning);
    options->addWidget(groupBox_4);
    options->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addWidget(listWidget);
    columns->addLayout(options, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttonBox);

    RetranslateUi();
    FillMajorKeys();
    InitFromCurrentBar();

    // buttonClicked answers to clicks and not to setChecked, so InitFromCurrentBar can switch the
    // buttons without setting off these slots.
    connect(buttonGroup_BarRange, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CDlgChangeKey::OnCmd_RadioBarRangeClicked);
    connect(buttonGroup_MinorMajor, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CDlgChangeKey::OnCmd_RadioMinorMajorClicked);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgChangeKey::OnCmd_ClickedOk);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgChangeKey::reject);
    connect(checkBox_NoteTransposing, &QCheckBox::clicked, this, &CDlgChangeKey::OnCmd_NoteTransposing);
    connect(checkBox_ShowWarning, &QCheckBox::clicked, this, &CDlgChangeKey::OnCmd_ShowKeyChange);
    // OK needs a key to give: a list rebuilt for the other mode has no current row until one is chosen.
    connect(listWidget, &QListWidget::currentRowChanged, this,
            [buttonBox](int row) { buttonBox->button(QDialogButtonBox::Ok)->setEnabled(row >= 0); });
    // The list got its row before the connection above was made, so the button's first state is
    // set here.
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(listWidget->currentRow() >= 0);
    if (m_pScore) {
        connect(m_pScore, &CScScore::caretBarChanged, this, &CDlgChangeKey::OnCmd_CaretBarChanged);
        // The dialog acts on its own score only; without it there is nothing left to change.
        connect(m_pScore, &QObject::destroyed, this, &QDialog::reject);
    }
    adjustSize();
    setFixedSize(std::max(677, sizeHint().width()), sizeHint().height());
}

// Defined where CScKeySignMsg is a complete type, which deleting the key signature held by
// m_pKeySign requires.
CDlgChangeKey::~CDlgChangeKey() = default;

void CDlgChangeKey::RetranslateUi()
{
    // A language change can reach the dialog before the constructor has made its controls.
    if (!comboBox)
        return;
    // Of the controls named here comboBox is made last, so once it exists the others do too. A
    // translated control created after it in the constructor would break that test.
    setWindowTitle(tr("Key Signature"));
    groupBox_Mode->setTitle(QString());
    radioButton->setText(tr("Major"));
    radioButton_16->setText(tr("Minor"));
    checkBox_NoteTransposing->setText(tr("Note Transposing"));
    radioButton_Up->setText(tr("Up"));
    radioButton_Down->setText(tr("Down"));
    radioButton_Auto->setText(tr("Auto"));
    checkBox_ChordSymb->setText(tr("Chord symbol transposing"));
    groupBox_2->setTitle(tr("Bar Range"));
    radioButton_FromTo->setText(tr("From"));
    label->setText(tr("to bar"));
    radioButton_ToLast->setText(tr("From"));
    label_17->setText(tr("to last bar"));
    radioButton_NextKeyChange->setText(tr("From"));
    label_18->setText(tr("to next key change position"));
    checkBox_ChangeAllStaves->setText(tr("Change all staves"));
    checkBox_ShowWarning->setText(tr("Show Key Change Warning"));
    label_19->setText(tr("Natural"));
    comboBox->setItemText(0, tr("According to document setup"));
    comboBox->setItemText(1, tr("Hide"));
    comboBox->setItemText(2, tr("Show after first bar"));
    comboBox->setItemText(3, tr("Show before current  bar"));
}

void CDlgChangeKey::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QDialog::changeEvent(event);
}

// Sharps count up the list and flats down it: three sharps give row 4, two flats row 9. Any other
// kind gives row 7 whatever the count, and counts outside 0 to 7 are clamped.
int CDlgChangeKey::RowOfKey(int kind, int count)
{
    count = std::clamp(count, 0, 7);
    if (kind == kSharps)
        return kNaturalRow - count;
    if (kind == kFlats)
        return kNaturalRow + count;
    return kNaturalRow;
}

// The inverse of RowOfKey: row 4 gives three sharps, row 9 two flats, row 7 kind 0 with count 0.
void CDlgChangeKey::KeyOfRow(int row, int* kind, int* count)
{
    row = std::clamp(row, 0, kRows - 1);
    *kind = row < kNaturalRow ? kSharps : row > kNaturalRow ? kFlats : 0;
    *count = std::abs(row - kNaturalRow);
}

// A signed count, sharps positive and flats negative: row 4 is 3 and row 9 is -2. No current row
// also reads as 0, so the result alone does not tell it from the key without accidentals.
int CDlgChangeKey::GetKeyValue() const
{
    const int row = listWidget->currentRow();
    return row < 0 ? 0 : kNaturalRow - row;
}

// Clamping to -7 to 7 keeps the row within 0 to 14.
void CDlgChangeKey::SetKeyValue(int value)
{
    listWidget->setCurrentRow(kNaturalRow - std::clamp(value, -7, 7));
}

void CDlgChangeKey::FillMajorKeys()
{
    FillKeys(false);
}

void CDlgChangeKey::FillMinorKeys()
{
    FillKeys(true);
}

// Rebuilds the list for one mode. Clearing it also drops the current row, so a caller that wants a
// key selected must set the row afterwards, as InitFromCurrentBar does.
void CDlgChangeKey::FillKeys(bool minor)
{
    // OnCmd_ClickedOk takes the mode from this flag and not from the radio buttons, so the two
    // have to change together.
    m_bMinorList = minor;
    listWidget->clear();
    const QString mode = minor ? tr("minor") : tr("major");
    for (int row = 0; row < kRows; ++row) {
        const char* name = minor ? kMinorNames[row] : kMajorNames[row];
        const QString shown = IsTranslatedName(name) ? tr(name) : QString::fromLatin1(name);
        AddKeyItem(shown + mode, PictureOfRow(row));
    }
}

// The picture depends on the row alone, so major and minor keys with the same accidentals share
// it.
QString CDlgChangeKey::PictureOfRow(int row)
{
    return QStringLiteral(":/Image/Resources/images/51542_%1.PNG").arg(std::clamp(row, 0, kRows - 1));
}

void CDlgChangeKey::AddKeyItem(const QString& text, const QString& imagePath)
{
    const QPixmap picture(imagePath);
    new QListWidgetItem(QIcon(picture), text, listWidget);
    // The item is already in the list, which owns it; without a picture it shows its text and the
    // sizes stay as they are.
    if (picture.isNull())
        return;
    listWidget->setIconSize(picture.size());
    // The name beside the picture, never cut off by it.
    const int width = picture.width() + listWidget->fontMetrics().horizontalAdvance(text) + 40;
    // The width can grow but not shrink, so the widest name so far still fits after a change of
    // mode.
    listWidget->setMinimumWidth(std::max(listWidget->minimumWidth(), width));
}

// The refill leaves no current row, so a key has to be chosen again after a click, even on the
// mode already in view.
void CDlgChangeKey::OnCmd_RadioMinorMajorClicked(QAbstractButton* button)
{
    if (button == radioButton)
        FillMajorKeys();
    else
        FillMinorKeys();
}

void CDlgChangeKey::OnCmd_NoteTransposing(bool on)
{
    for (QWidget* each : {static_cast<QWidget*>(radioButton_Up), static_cast<QWidget*>(radioButton_Down),
                          static_cast<QWidget*>(radioButton_Auto), static_cast<QWidget*>(checkBox_ChordSymb)})
        each->setEnabled(on);
}

// With the warning off the box is disabled and its choice is not used; OnCmd_ClickedOk takes
// m_nNaturalMode instead.
void CDlgChangeKey::OnCmd_ShowKeyChange(bool on)
{
    comboBox->setEnabled(on);
}

// The bar number passed in is not needed, as the current bar is asked for afresh. Values typed
// into the range fields are overwritten.
void CDlgChangeKey::OnCmd_CaretBarChanged(int)
{
    InitFromCurrentBar();
}

// Leaves enabled just the fields of the given range. It does not check the button itself, so a
// caller in code has to do both.
void CDlgChangeKey::OnCmd_RadioBarRangeClicked(QAbstractButton* button)
{
    lineEdit_FromBar->setEnabled(button == radioButton_FromTo);
    lineEdit_ToBar->setEnabled(button == radioButton_FromTo);
    lineEdit_FromToLastBar->setEnabled(button == radioButton_ToLast);
    lineEdit_FromToNextKeyChange->setEnabled(button == radioButton_NextKeyChange);
}

// Loads the form from the current bar: range fields, key, mode, warning and natural mode, then the
// selection if there is one. Without a current bar the form stays as it is.
void CDlgChangeKey::InitFromCurrentBar()
{
    CScBar* bar = m_pScore ? m_pScore->GetCurrentBar(false) : nullptr;
    if (!bar)
        return;
    // Bars are indexed from 0 but shown from 1, so index 4 reads as 5.
    const int at = bar->GetBarNo();
    const QString shown = QString::number(at + 1);
    for (QLineEdit* edit : {lineEdit_FromBar, lineEdit_FromToLastBar, lineEdit_FromToNextKeyChange, lineEdit_ToBar})
        edit->setText(shown);
    // The list must be refilled before its row is set, since the refill drops the current row.
    if (auto* key = qobject_cast<CScKeySignMsg*>(bar->GetKeySign())) {
        FillKeys(!key->IsMajor());
        // The mode buttons say which names the list shows, so that the mode OK stores is the one in view.
        (key->IsMajor() ? radioButton : radioButton_16)->setChecked(true);
        listWidget->setCurrentRow(RowOfKey(key->GetAcciKind(), key->GetAcciCount()));
    }
    const bool warning = bar->GetViewAttrFlag7();
    checkBox_ShowWarning->setChecked(warning);
    comboBox->setEnabled(warning);
    const int natural = bar->GetViewAttrField16();
    // The stored value is clamped so that one beyond the last entry still selects an entry.
    comboBox->setCurrentIndex(std::clamp(natural, 0, comboBox->count() - 1));
    CScScoreHeadView* view = m_pScore->GetHeadView();
    // A bar's own setting wins. With 0 the document's setting decides, shifted by one to match the
    // box entries: 1 becomes 2 (after the first bar) and 2 becomes 3 (before the current bar).
    if (natural != 0 || !view) {
        m_nNaturalMode = natural;
    } else if (view->GetShowNatural() == 1) {
        m_nNaturalMode = 2;
    } else if (view->GetShowNatural() == 2) {
        m_nNaturalMode = 3;
    }
    if (CScSelect* select = m_pScore->GetSelect(); select && select->IsAnySelected()) {
        // If no range is filled in, both stay -1, the test below fails and the fields keep the
        // current bar.
        int first = -1;
        int last = -1;
        select->GetSelectRange(&first, &last, nullptr, nullptr, nullptr);
        // A range may hold its bars last one first; its current bar is then its last bar. The row runs from
        // its first bar to its last either way, as the time signature dialog reads a range.
        const int start = std::min(first, last);
        const int end = std::max(first, last);
        // Switches to the from-to range when the selection reaches past the current bar on either
        // side. With the current bar at index 4, a selection of 2 to 4 shows 3 to 5, while one of
        // just bar 4 changes nothing.
        if (end > at || (start >= 0 && start < at)) {
            OnCmd_RadioBarRangeClicked(radioButton_FromTo);
            radioButton_FromTo->setChecked(true);
            // The current bar is kept inside the range even if the selection starts after it.
            lineEdit_FromBar->setText(QString::number(std::min(start, at) + 1));
            lineEdit_ToBar->setText(QString::number(end + 1));
        }
    }
}

// start is an index from 0, last a bar number from 1, so last may equal the bar count: in a score
// of 10 bars, 0 and 10 cover the whole score.
bool CDlgChangeKey::IsValidBarRange(int start, int last) const
{
    return m_pScore && start >= 0 && last <= m_pScore->GetBarCount();
}

void CDlgChangeKey::ShowRangeMessage()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Cantivo"),
                    tr("Bar range is from 1 to ") + QString::number(m_pScore ? m_pScore->GetBarCount() : 0),
                    QMessageBox::Ok, this);
    box.exec();
}

// Nothing in the score is touched until the range has passed its check and the old key has been
// found; each earlier return leaves the dialog open.
void CDlgChangeKey::OnCmd_ClickedOk()
{
    if (!m_pScore)
        return;
    const int row = listWidget->currentRow();
    if (row < 0)
        return;
    const int bars = m_pScore->GetBarCount();
    int start = 0;
    int last = 0;
    if (radioButton_FromTo->isChecked()) {
        // A range typed back to front means the same bars.
        int first = FieldValue(lineEdit_FromBar);
        last = FieldValue(lineEdit_ToBar);
        // Typing 8 to 5 becomes 5 to 8, so start is 4 and last is 8. An empty field counts as 0
        // and sorts to the front, which makes start -1.
        SortPair(&first, &last);
        start = first - 1;
    } else if (radioButton_ToLast->isChecked()) {
        start = FieldValue(lineEdit_FromToLastBar) - 1;
        last = bars;
        // With 10 bars, typing 11 gives start 10, which is turned into -1 so that the check below
        // refuses it.
        if (start >= bars)
            start = -1;
    } else {
        // last covers just the first bar here, enough for the range check; the real length is
        // worked out further down, once the bar is known.
        const int first = FieldValue(lineEdit_FromToNextKeyChange);
        start = first - 1;
        last = first;
    }
    if (start < 0 || start >= bars || !IsValidBarRange(start, last)) {
        ShowRangeMessage();
        return;
    }
    CScBar* current = m_pScore->GetCurrentBar(false);
    CScStaff* currentStaff = current ? current->GetStaff() : nullptr;
    CScPartList* parts = m_pScore->GetPartList();
    // The change starts on the staff of the current bar, though at the bar typed in, which may be
    // a different one.
    CScStaff* staff = parts && currentStaff ? parts->GetStaffAt(currentStaff->GetStaffNo()) : nullptr;
    CScBar* bar = staff ? staff->GetBarAt(start) : nullptr;
    auto* oldKey = bar ? qobject_cast<CScKeySignMsg*>(bar->GetKeySign()) : nullptr;
    // The old key is needed as the pattern for the new one, so a missing staff, bar or key stops
    // the change.
    if (!oldKey)
        return;

    const bool allStaves = checkBox_ChangeAllStaves->isChecked();
    const bool transpose = checkBox_NoteTransposing->isChecked();
    // The chord box can stay ticked while disabled, so its state counts only together with
    // transposing.
    const bool chords = transpose && checkBox_ChordSymb->isChecked();
    unsigned char direction = kNearer;
    if (transpose)
        direction = radioButton_Up->isChecked() ? kUp : radioButton_Down->isChecked() ? kDown : kNearer;

    int kind = 0;
    int count = 0;
    KeyOfRow(row, &kind, &count);
    // Starting from a copy carries over what the old key holds besides kind, count and mode, which
    // are then replaced. The member owns the new key, and the score is handed a plain pointer to
    // it.
    m_pKeySign = std::make_unique<CScKeySignMsg>();
    m_pKeySign->CopyKeySign(oldKey);
    m_pKeySign->SetAcciKind(kind);
    m_pKeySign->SetAcciCount(count);
    m_pKeySign->SetMajor(!m_bMinorList);

    const bool warning = checkBox_ShowWarning->isChecked();
    // With the warning off, the natural mode worked out from the bar or the document is passed on
    // instead of the disabled box's entry.
    const int natural = warning ? comboBox->currentIndex() : m_nNaturalMode;

    int barCount = 0;
    if (radioButton_NextKeyChange->isChecked()) {
        // Up to the next bar that draws a key other than the one in force before the change, or to the staff's
        // end: the rule of the key signature dialog.
        barCount = keysignediting::CoveredBarCount(bar, 0);
    } else {
        // As start counts from 0 and last from 1, their difference is the number of bars: 5 to 8
        // gives 8 - 4 = 4.
        barCount = std::max(last - start, 1);
    }
    m_pScore->ApplyKeySignChange(bar, m_pKeySign.get(), static_cast<short>(barCount), allStaves, transpose,
                                 direction, chords, warning, static_cast<unsigned char>(natural));
    // Closes after the change has been applied, so closing by Cancel never reaches the score.
    accept();
}
