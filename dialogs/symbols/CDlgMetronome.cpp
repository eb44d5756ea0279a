/*
 * Lets the user edit a private copy of a tempo mark in a form built by hand, with a live preview,
 * and keeps the tempo number, beat note and value text in step. Data runs from the mark into the
 * members, from there into the controls, and back through the data exchange whenever a control
 * reports a change. Two flags, m_bReady and m_bShowingMembers, stop the control handlers from
 * reading the form while it is being filled. SetTempoMsg has to come before the dialog is of use,
 * since it makes the copy and sets the ranges and lists. OK turns the entered tempo into quarter
 * notes per minute in the copy, which the caller then fetches.
 */
#include "dialogs/symbols/CDlgMetronome.h"

#include "dialogs/symbols/CDlgFontStyle.h"
#include "dialogs/symbols/CDlgMetronome_Preview.h"
#include "dialogs/symbols/TempoNoteValues.h"
#include "dialogs/symbols/TempoWords.h"
#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/services/ScEditorHost.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// The value text is a short number or a few words ("ca. 120").
constexpr int kValueTextLimit = 64;

// Creates a named child at a fixed place. The coordinates are relative to the parent given, so a
// control inside a group box counts from that box's corner, and the parent deletes the widget.
template <typename T> T* Place(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

CMString DefaultTextFont()
{
    return LoadTableString(2, 1);
}

} // namespace

// BuildForm has to run first: the control pointers have no value until it has set them, and each
// connect below uses them. Filling the note lists there happens before any handler is connected.
CDlgMetronome::CDlgMetronome(QWidget* parent) : QDialog(parent)
{
    BuildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    SetOwner(this);
    // These names count only while no tempo mark is given; LoadFromTempoMsg replaces them with the
    // mark's own fonts.
    m_wordFontName = DefaultTextFont();
    m_valueFontName = DefaultTextFont();

    // Every handler is connected here once: a slot that connectSlotsByName also matched would run twice.
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(comboBox_TempoExpression, indexChanged, this, &CDlgMetronome::on_comboBox_TempoExpression_clicked);
    connect(comboBox_TempoExpression, &QComboBox::currentTextChanged, this,
            &CDlgMetronome::on_comboBox_TempoExpression_textChanged);
    connect(comboBox_Play_HeadType, indexChanged, this, &CDlgMetronome::on_comboBox_Play_HeadType_clicked);
    connect(comboBox_Kiho_HeadType, indexChanged, this, &CDlgMetronome::on_comboBox_Kiho_HeadType_clicked);
    connect(comboBox_Left_HeadType, indexChanged, this, &CDlgMetronome::on_comboBox_Left_HeadType_clicked);
    connect(spinBox_PlayValue, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CDlgMetronome::on_spinBox_valueChanged);
    connect(lineEdit_KihoText, &QLineEdit::textChanged, this, &CDlgMetronome::on_lineEdit_KihoText_textChanged);
    // textEdited comes only from the user's typing, not from setText, so a number the dialog
    // itself writes into the field does not set the flag and is not taken back as a typed tempo.
    connect(lineEdit_KihoText, &QLineEdit::textEdited, this, [this] { m_bValueTextTyped = true; });
    connect(lineEdit_KihoText, &QLineEdit::editingFinished, this, &CDlgMetronome::TakeTypedTempo);
    connect(checkBox_Brace_Visible, &QCheckBox::clicked, this, &CDlgMetronome::on_checkBox_Brace_Visible_clicked);
    connect(checkBox_TempoExpressionVisible, &QCheckBox::clicked, this,
            &CDlgMetronome::on_checkBox_TempoExpressionVisible_clicked);
    connect(checkBox_Kiho_Visible, &QCheckBox::clicked, this, &CDlgMetronome::on_checkBox_Kiho_Visible_clicked);
    connect(radioButton_Kiho_DispMode0, &QRadioButton::clicked, this,
            &CDlgMetronome::on_radioButton_Kiho_DispMode0_clicked);
    connect(radioButton_Kiho_DispMode1, &QRadioButton::clicked, this,
            &CDlgMetronome::on_radioButton_Kiho_DispMode1_clicked);
    connect(pushButton_TempoExpressionStyle_Edit, &QPushButton::clicked, this,
            &CDlgMetronome::on_pushButton_TempoExpressionStyle_Edit_clicked);
    connect(pushButton_KihoTextStyle_Edit, &QPushButton::clicked, this,
            &CDlgMetronome::on_pushButton_KihoTextStyle_Edit_clicked);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgMetronome::Accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgMetronome::Reject);
}

// The child widgets are deleted by the QDialog base, after the member m_pWorking has already gone.
// Without this the preview would hold a dangling pointer in between.
CDlgMetronome::~CDlgMetronome()
{
    // The preview must not paint a copy that is going.
    widget_PREVIEW->SetTempoMsg(nullptr);
}

// Creates each control at its fixed place. Tab order follows the order of creation, so moving a
// line here also changes the way the keyboard walks through the form.
void CDlgMetronome::BuildForm()
{
    setObjectName(QStringLiteral("CDlgMetronome"));
    setFixedSize(585, 395);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));

    groupBox = Place<QGroupBox>(this, "groupBox", 16, 17, 330, 129);
    checkBox_TempoExpressionVisible = Place<QCheckBox>(groupBox, "checkBox_TempoExpressionVisible", 10, 10, 201, 20);
    label = Place<QLabel>(groupBox, "label", 18, 41, 39, 17);
    comboBox_TempoExpression = Place<QComboBox>(groupBox, "comboBox_TempoExpression", 62, 35, 258, 30);
    comboBox_TempoExpression->setEditable(true);
    // A typed word stays a typed word: the box must not add it to the list or complete it into another.
    comboBox_TempoExpression->setInsertPolicy(QComboBox::NoInsert);
    comboBox_TempoExpression->setCompleter(nullptr);
    label_TempoExpressionStyle = Place<QLabel>(groupBox, "label_TempoExpressionStyle", 23, 73, 301, 17);
    pushButton_TempoExpressionStyle_Edit =
        Place<QPushButton>(groupBox, "pushButton_TempoExpressionStyle_Edit", 170, 95, 150, 24);

    groupBox_3 = Place<QGroupBox>(this, "groupBox_3", 16, 157, 330, 196);
    checkBox_Kiho_Visible = Place<QCheckBox>(groupBox_3, "checkBox_Kiho_Visible", 10, 10, 145, 20);
    comboBox_Left_HeadType = Place<QComboBox>(groupBox_3, "comboBox_Left_HeadType", 17, 38, 60, 30);
    label_3 = Place<QLabel>(groupBox_3, "label_3", 80, 44, 16, 17);
    label_4 = Place<QLabel>(groupBox_3, "label_4", 80, 75, 16, 17);
    checkBox_Brace_Visible = Place<QCheckBox>(groupBox_3, "checkBox_Brace_Visible", 20, 103, 221, 20);
    // The two radio buttons are the only ones of their group box: the display mode is the checked one's place.
    radioButton_Kiho_DispMode0 = Place<QRadioButton>(groupBox_3, "radioButton_Kiho_DispMode0", 100, 41, 24, 25);
    comboBox_Kiho_HeadType = Place<QComboBox>(groupBox_3, "comboBox_Kiho_HeadType", 128, 38, 60, 30);
    radioButton_Kiho_DispMode1 = Place<QRadioButton>(groupBox_3, "radioButton_Kiho_DispMode1", 101, 73, 21, 25);
    lineEdit_KihoText = Place<QLineEdit>(groupBox_3, "lineEdit_KihoText", 128, 71, 191, 30);
    label_TempoValueStyle = Place<QLabel>(groupBox_3, "label_TempoValueStyle", 27, 138, 301, 17);
    pushButton_KihoTextStyle_Edit = Place<QPushButton>(groupBox_3, "pushButton_KihoTextStyle_Edit", 170, 160, 150, 24);

    groupBox_6 = Place<QGroupBox>(this, "groupBox_6", 359, 27, 210, 119);
    comboBox_Play_HeadType = Place<QComboBox>(groupBox_6, "comboBox_Play_HeadType", 21, 25, 60, 30);
    label_6 = Place<QLabel>(groupBox_6, "label_6", 90, 30, 16, 16);
    spinBox_PlayValue = Place<QSpinBox>(groupBox_6, "spinBox_PlayValue", 110, 25, 61, 30);

    frame = Place<QFrame>(this, "frame", 360, 175, 201, 131);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    // Without its picture (a build without the painted resources) the panel stays plain.
    if (QFile::exists(QStringLiteral(":/Image/Resources/images/51670.PNG")))
        frame->setStyleSheet(QStringLiteral("background-image: url(:/Image/Resources/images/51670.PNG);border:none;"));
    widget_PREVIEW = Place<CDlgMetronome_Preview>(frame, "widget_PREVIEW", 0, 0, 201, 131);
    widget_PREVIEW->setStyleSheet(QStringLiteral("border:none;"));

    buttonBox = Place<QDialogButtonBox>(this, "buttonBox", 360, 355, 201, 32);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttonBox->setCenterButtons(false);

    // All three boxes get the same list, so an index means the same note value in each of them.
    // The handlers rely on this when they copy m_nEntryUnit into m_nBeatNote.
    for (QComboBox* box : {comboBox_Play_HeadType, comboBox_Left_HeadType, comboBox_Kiho_HeadType}) {
        // The notes fill most of the 30-pixel box, larger than the property page's.
        box->setIconSize(QSize(24, 22));
        TempoNoteValues::FillCombo(box, TempoNoteValues::Pictures::kDialog);
    }
    Retranslate();
}

// Needs all controls to exist, hence its place at the end of BuildForm. The two font descriptions
// set here are only sample text until UpdateStyleLabels writes the real ones.
void CDlgMetronome::Retranslate()
{
    setWindowTitle(tr("Metronome Mark"));
    checkBox_TempoExpressionVisible->setText(tr("Tempo Word"));
    label->setText(tr("Text:"));
    label_TempoExpressionStyle->setText(tr("Arial, 16, Bold"));
    pushButton_TempoExpressionStyle_Edit->setText(tr("Text Properties..."));
    checkBox_Kiho_Visible->setText(tr("Show Symbol"));
    label_3->setText(tr("="));
    label_4->setText(tr("="));
    checkBox_Brace_Visible->setText(tr("Show Bracket"));
    radioButton_Kiho_DispMode0->setToolTip(tr("A note after the equals sign"));
    radioButton_Kiho_DispMode1->setToolTip(tr("A number after the equals sign"));
    label_TempoValueStyle->setText(tr("Arial, 16, Bold"));
    pushButton_KihoTextStyle_Edit->setText(tr("Text Properties..."));
    groupBox_6->setTitle(tr("Play"));
    label_6->setText(tr("="));
}

QPushButton* CDlgMetronome::GetOkButton() const
{
    return buttonBox->button(QDialogButtonBox::Ok);
}

// Replaces the working copy and refills the form. Null or an object that is not a tempo mark
// leaves no copy: the form is still set up, from the members as they stand, and GetResultTempoMsg
// returns null. A pointer fetched earlier from GetResultTempoMsg is no longer valid after this
// call.
void CDlgMetronome::SetTempoMsg(CScObject* pMark)
{
    // Cleared first so that the control changes made while loading are not read back; InitDialog
    // sets it again as its last step but one.
    m_bReady = false;
    // The preview lets go of the old copy before reset deletes it.
    widget_PREVIEW->SetTempoMsg(nullptr);
    m_pWorking.reset();
    if (auto* mark = qobject_cast<CScTempoMsg*>(pMark)) {
        m_pWorking = std::make_unique<CScTempoMsg>(mark->GetSuperObject());
        m_pWorking->CopyData(mark);
    }
    InitDialog();
}

// Brings the form in line with the members. The tempo range must be set before ShowMembers,
// because a QSpinBox starts with 0 to 99 and would cut 120 down to 99. The word list is likewise
// filled before the mark's word is shown, as clearing the box afterwards would lose it.
void CDlgMetronome::InitDialog()
{
    // The field takes three digits, so a typed 400 arrives and is held to 350 at once.
    SetControlRange(spinBox_PlayValue, TempoNoteValues::kMinTempo, TempoNoteValues::kMaxTempo);
    SetLimitText(spinBox_PlayValue, 3);
    SetLimitText(lineEdit_KihoText, kValueTextLimit);
    widget_PREVIEW->SetTempoMsg(m_pWorking.get());
    {
        const QSignalBlocker blocker(comboBox_TempoExpression);
        comboBox_TempoExpression->clear();
    }
    TempoWords::AppendTo(comboBox_TempoExpression);
    LoadFromTempoMsg();
    ShowMembers();
    UpdateStyleLabels();
    lineEdit_KihoText->setText(m_valueText);
    TakeShowBoxes();
    // The buttons already show the mode by now; this call only sets which of the two fields after
    // the equals sign can be used. Its preview update does nothing while m_bReady is false.
    OnCmd_ChangeKihoDispMode(m_nDisplayMode == 1 ? radioButton_Kiho_DispMode1 : radioButton_Kiho_DispMode0);
    EnableValueText();
    spinBox_PlayValue->setFocus();
    // From here on a control change counts as the user's. The preview call has to follow, since it
    // returns at once while the flag is false.
    m_bReady = true;
    UpdatePreview();
}

// Copies the mark's values into the members, which keep their earlier values if there is no copy.
// The mark stores its speed in quarter notes, so the entry unit starts as the quarter whatever
// beat note the mark shows.
void CDlgMetronome::LoadFromTempoMsg()
{
    CScTempoMsg* mark = m_pWorking.get();
    if (!mark)
        return;
    m_nBeatNote = mark->GetPlayNoteType();
    m_nEntryUnit = TempoNoteValues::kQuarter;
    m_nTempo = TempoNoteValues::ClampTempo(TempoNoteValues::ToUnit(mark->GetPlayValue(), m_nEntryUnit));
    m_bWordShown = mark->IsLabelVisible();
    // A hidden word keeps its text: hiding it is no wish to lose it.
    m_word = mark->GetLabel();
    m_wordFontName = mark->GetFontName();
    m_nWordFontSize = mark->GetFontSize();
    m_nWordFontStyle = mark->GetFontStyle();
    m_bSymbolShown = mark->IsSymbolVisible();
    // 0 shows a second note after the equals sign, 1 shows the value text; UpdatePreview and
    // WriteToTempoMsg turn it back with the test for 1.
    m_nDisplayMode = mark->GetSymbolViewMode() ? 1 : 0;
    m_nSecondNote = mark->GetSymbolType();
    m_bBracketsShown = mark->IsBraceVisible();
    m_valueText = mark->GetTempoValueString();
    m_valueFontName = mark->GetTempoValueFontName();
    m_nValueFontSize = mark->GetTempoValueFontSize();
    m_nValueFontStyle = mark->GetTempoValueFontStyle();
    m_wordColor = mark->GetColor();
    m_symbolColor = mark->GetSymbolColor();
}

// One list for both directions: true reads the controls into the members, false shows the members.
// Fonts and colours have no control here and live in the members alone.
void CDlgMetronome::DoDataExchange(bool bSave)
{
    // Until the form is filled, its controls hold nothing worth reading; a save at that time would
    // overwrite the values just loaded from the mark.
    if (bSave && !m_bReady)
        return;
    DDX_Int(bSave, spinBox_PlayValue, m_nTempo);
    DDX_CurSel(bSave, comboBox_Play_HeadType, m_nEntryUnit);
    DDX_Text(bSave, comboBox_TempoExpression, m_word);
    DDX_Check(bSave, checkBox_TempoExpressionVisible, m_bWordShown);
    DDX_Check(bSave, checkBox_Kiho_Visible, m_bSymbolShown);
    DDX_Radio(bSave, radioButton_Kiho_DispMode0, m_nDisplayMode);
    DDX_Text(bSave, lineEdit_KihoText, m_valueText);
    DDX_Check(bSave, checkBox_Brace_Visible, m_bBracketsShown);
    DDX_CurSel(bSave, comboBox_Left_HeadType, m_nBeatNote);
    DDX_CurSel(bSave, comboBox_Kiho_HeadType, m_nSecondNote);
}

void CDlgMetronome::ShowMembers()
{
    // Each control set here tells its handler, which would take the controls not yet set back into the
    // members; the preview follows once all of them show the members.
    const bool was = m_bShowingMembers;
    m_bShowingMembers = true;
    UpdateData(false);
    // Puts back the earlier value instead of false, so that a call nested in another would not
    // lift the outer guard too soon.
    m_bShowingMembers = was;
}

// Has to be called after each change of the font members, as ShowMembers does not touch these
// labels.
void CDlgMetronome::UpdateStyleLabels()
{
    label_TempoExpressionStyle->setText(CDlgFontStyle::GetFontDescription(
        m_wordFontName, m_nWordFontSize, m_nWordFontStyle, label_TempoExpressionStyle->width()));
    label_TempoValueStyle->setText(CDlgFontStyle::GetFontDescription(
        m_valueFontName, m_nValueFontSize, m_nValueFontStyle, label_TempoValueStyle->width()));
}

// Reads the two boxes directly instead of through UpdateData, so it also works from InitDialog
// while m_bReady is still false.
void CDlgMetronome::TakeShowBoxes()
{
    m_bWordShown = checkBox_TempoExpressionVisible->isChecked();
    m_bSymbolShown = checkBox_Kiho_Visible->isChecked();
    if (QPushButton* ok = GetOkButton())
        ok->setEnabled(m_bWordShown || m_bSymbolShown);
}

// The common end of nearly every handler: reads the whole form into the members, writes them into
// the working copy and repaints. The speed is stored as entered, without conversion to quarters,
// so the copy's play value is final only after WriteToTempoMsg.
void CDlgMetronome::UpdatePreview()
{
    if (!m_bReady || m_bShowingMembers)
        return;
    UpdateData(true);
    if (CScTempoMsg* mark = m_pWorking.get()) {
        // No edit transaction is open: the copy changes without an undo record.
        mark->SetPlayValue(static_cast<short>(m_nTempo));
        mark->SetPlayNoteType(static_cast<short>(m_nBeatNote));
        mark->SetLabelVisible(m_bWordShown);
        mark->SetLabel(m_word);
        mark->SetFontName(m_wordFontName);
        mark->SetFontSize(m_nWordFontSize);
        mark->SetFontStyle(m_nWordFontStyle);
        mark->SetSymbolVisible(m_bSymbolShown);
        mark->SetSymbolViewMode(m_nDisplayMode == 1);
        mark->SetSymbolType(static_cast<short>(m_nSecondNote));
        mark->SetBraceVisible(m_bBracketsShown);
        mark->SetTempoValueString(m_valueText);
        mark->SetTempoValueFontName(m_valueFontName);
        mark->SetTempoValueFontSize(m_nValueFontSize);
        mark->SetTempoValueFontStyle(m_nValueFontStyle);
        mark->SetSymbolColor(m_symbolColor, true);
        mark->SetColor(m_wordColor, false);
    }
    widget_PREVIEW->update();
}

// Makes the metronome mark follow a new tempo. With 120 in the field and 132 entered, the value
// text becomes "132" and the beat note becomes the entry unit, replacing any text such as "ca.
// 120".
void CDlgMetronome::on_spinBox_valueChanged(int)
{
    if (!m_bReady || m_bShowingMembers)
        return;
    // m_nTempo still holds the number before the change here; UpdateData on the next line
    // overwrites it.
    const int oldTempo = TempoNoteValues::ClampTempo(m_nTempo);
    UpdateData(true);
    const int newTempo = TempoNoteValues::ClampTempo(m_nTempo);
    // Nothing to do only if the number is the same, lies within the range and the beat note is
    // already the entry unit. The beat note test matters when the unit handler has set m_nTempo
    // beforehand, so that the old and new numbers are equal.
    if (newTempo == oldTempo && m_nBeatNote == m_nEntryUnit && m_nTempo == newTempo)
        return;
    // A tempo entered is the metronome mark's: its beat is the entry unit and its number the tempo.
    m_nBeatNote = m_nEntryUnit;
    m_valueText = CMString::number(newTempo);
    m_nTempo = newTempo;
    ShowMembers();
    UpdatePreview();
}

void CDlgMetronome::on_comboBox_Play_HeadType_clicked(int)
{
    if (!m_bReady || m_bShowingMembers)
        return;
    // The member still has the unit before the change, because no UpdateData has run since; it
    // must be read before the next line replaces it.
    const int oldUnit = m_nEntryUnit;
    m_nEntryUnit = comboBox_Play_HeadType->currentIndex();
    // The speed stays while the unit changes: quarter 120 becomes eighth 240.
    m_nTempo = TempoNoteValues::ClampTempo(
        TempoNoteValues::ChangeUnit(spinBox_PlayValue->value(), oldUnit, m_nEntryUnit));
    // A changed number runs on_spinBox_valueChanged at once, inside this call.
    spinBox_PlayValue->setValue(m_nTempo);
    // Done here as well because the spin box handler may not have done it. Quarter 350 changed to
    // eighth gives 700, held to 350: the number is the same, so setValue reports nothing. The
    // handler also returns early when the beat note already equals the new unit.
    m_nBeatNote = m_nEntryUnit;
    m_valueText = CMString::number(m_nTempo);
    ShowMembers();
    UpdatePreview();
}

void CDlgMetronome::on_comboBox_TempoExpression_clicked(int)
{
    UpdatePreview();
}

// Typing a word of one's own changes the text but not the index, so the index handler alone would
// miss it.
void CDlgMetronome::on_comboBox_TempoExpression_textChanged(const QString&)
{
    UpdatePreview();
}

void CDlgMetronome::on_comboBox_Kiho_HeadType_clicked(int)
{
    UpdatePreview();
}

void CDlgMetronome::on_comboBox_Left_HeadType_clicked(int)
{
    UpdatePreview();
}

void CDlgMetronome::on_checkBox_Brace_Visible_clicked()
{
    UpdatePreview();
}

void CDlgMetronome::on_lineEdit_KihoText_clicked()
{
    UpdatePreview();
}

// Runs at each keystroke and only refreshes the preview; the playback tempo waits for
// TakeTypedTempo.
void CDlgMetronome::on_lineEdit_KihoText_textChanged(QString)
{
    UpdatePreview();
}

void CDlgMetronome::on_checkBox_TempoExpressionVisible_clicked()
{
    TakeShowBoxes();
    UpdatePreview();
}

// Hiding the symbol greys out everything that belongs to it but clears none of it, so ticking the
// box again brings back the same settings.
void CDlgMetronome::on_checkBox_Kiho_Visible_clicked()
{
    TakeShowBoxes();
    const bool shown = m_bSymbolShown;
    radioButton_Kiho_DispMode0->setEnabled(shown);
    radioButton_Kiho_DispMode1->setEnabled(shown);
    // The second note can be chosen only while it is the part shown after the equals sign.
    comboBox_Kiho_HeadType->setEnabled(shown && radioButton_Kiho_DispMode0->isChecked());
    comboBox_Left_HeadType->setEnabled(shown);
    label_TempoValueStyle->setEnabled(shown);
    pushButton_KihoTextStyle_Edit->setEnabled(shown);
    checkBox_Brace_Visible->setEnabled(shown);
    EnableValueText();
    UpdatePreview();
}

void CDlgMetronome::on_radioButton_Kiho_DispMode0_clicked()
{
    OnCmd_ChangeKihoDispMode(radioButton_Kiho_DispMode0);
}

void CDlgMetronome::on_radioButton_Kiho_DispMode1_clicked()
{
    OnCmd_ChangeKihoDispMode(radioButton_Kiho_DispMode1);
}

// Only compares the pointer to tell the modes apart; the radio button must already be checked,
// because EnableValueText and the data exchange read the buttons themselves.
void CDlgMetronome::OnCmd_ChangeKihoDispMode(QWidget* inCommandID)
{
    comboBox_Kiho_HeadType->setEnabled(inCommandID == radioButton_Kiho_DispMode0);
    EnableValueText();
    UpdatePreview();
}

void CDlgMetronome::EnableValueText()
{
    lineEdit_KihoText->setEnabled(checkBox_Kiho_Visible->isChecked() && radioButton_Kiho_DispMode1->isChecked());
}

// Runs when editing of the value field ends and once more from Accept, so a number still being
// typed is not missed on OK.
void CDlgMetronome::TakeTypedTempo()
{
    // Without the typed flag, just passing through the field would make its number the tempo, and
    // a mark that shows one number but plays at another would lose its own speed.
    if (!m_bReady || !m_bValueTextTyped || !lineEdit_KihoText->isEnabled())
        return;
    // Cleared before the number is used, so the second of two calls in a row, such as Enter
    // followed by OK, finds nothing left to take.
    m_bValueTextTyped = false;
    // A plain number typed after "=" is the tempo itself, in the note value it is counted in, taken when the
    // typing is done (not 4 and 40 on the way to 400); any other text ("ca. 80") stays as typed and leaves the
    // playback tempo as it is.
    bool bNumber = false;
    // Typing 90 while the spin box has 120 sets it to 90, and its handler then updates the beat
    // note and the text. 500 becomes 350, the upper limit; zero, negative numbers and text that is
    // not a whole number are ignored.
    const int nTyped = lineEdit_KihoText->text().trimmed().toInt(&bNumber);
    if (bNumber && nTyped > 0 && nTyped != spinBox_PlayValue->value())
        spinBox_PlayValue->setValue(std::min(nTyped, spinBox_PlayValue->maximum()));
}

// The font and colour change only when the style dialog is accepted; the cast fits its style value
// to the member's type.
void CDlgMetronome::on_pushButton_TempoExpressionStyle_Edit_clicked()
{
    CDlgFontStyle dialog(this);
    dialog.SetFontStyle(m_wordFontName, m_nWordFontSize, m_nWordFontStyle, true, m_wordColor);
    if (dialog.exec() == QDialog::Accepted) {
        m_wordFontName = dialog.GetFontName();
        m_nWordFontSize = dialog.GetFontSize();
        m_nWordFontStyle = static_cast<unsigned char>(dialog.GetFontStyle());
        m_wordColor = dialog.GetFontColor();
        UpdateStyleLabels();
    }
    UpdatePreview();
}

// The same for the metronome mark. Its colour applies to the symbol as a whole, as m_symbolColor
// is the one colour kept for it.
void CDlgMetronome::on_pushButton_KihoTextStyle_Edit_clicked()
{
    CDlgFontStyle dialog(this);
    dialog.SetFontStyle(m_valueFontName, m_nValueFontSize, m_nValueFontStyle, true, m_symbolColor);
    if (dialog.exec() == QDialog::Accepted) {
        m_valueFontName = dialog.GetFontName();
        m_nValueFontSize = dialog.GetFontSize();
        m_nValueFontStyle = static_cast<unsigned char>(dialog.GetFontStyle());
        m_symbolColor = dialog.GetFontColor();
        UpdateStyleLabels();
    }
    UpdatePreview();
}

// Checks the number as entered, in the entry unit and before conversion: eighth 240 is tested as
// 240, not as 120. On failure the warning appears and Accept leaves the dialog open.
bool CDlgMetronome::ValidateTempo()
{
    if (TempoNoteValues::IsValidTempo(m_nTempo))
        return true;
    QMessageBox::warning(this, tr("Warning"),
                         QCoreApplication::translate("CDlgAskTempo", "Tempo is out of range 20-350 (bpm)."),
                         QMessageBox::Ok);
    return false;
}

// The order matters. The typed number may still change the spin box, so it is taken first;
// UpdateData then reads the final form, and only a valid tempo is written to the copy before the
// dialog closes.
void CDlgMetronome::Accept()
{
    TakeTypedTempo();
    UpdateData(true);
    if (!ValidateTempo())
        return;
    WriteToTempoMsg();
    // No unit chosen: the property page and new marks count in quarters again.
    CDlgPreference_General::SetState_PlaySet_NoteUnit(0);
    ScEditorHost::Get()->SetProjectChanged();
    // The selection and the placing of further marks stay as they are: the caller, which may be the mark
    // being placed, still works with them after the dialog has closed.
    accept();
}

// Writes the final values into the working copy; the caller's own mark is not touched.
void CDlgMetronome::WriteToTempoMsg()
{
    CScTempoMsg* mark = m_pWorking.get();
    if (!mark)
        return;
    mark->SetPlayNoteType(static_cast<short>(m_nBeatNote));
    // The one difference in content from UpdatePreview: the speed is converted, so eighth 240 is
    // stored as quarter 120. A preview update after this would put the unconverted number back.
    mark->SetPlayValue(static_cast<short>(TempoNoteValues::ToQuarters(m_nTempo, m_nEntryUnit)));
    mark->SetLabelVisible(m_bWordShown);
    mark->SetLabel(m_word);
    mark->SetFontName(m_wordFontName);
    mark->SetFontSize(m_nWordFontSize);
    mark->SetFontStyle(m_nWordFontStyle);
    mark->SetSymbolVisible(m_bSymbolShown);
    mark->SetSymbolViewMode(m_nDisplayMode == 1);
    mark->SetSymbolType(static_cast<short>(m_nSecondNote));
    mark->SetBraceVisible(m_bBracketsShown);
    mark->SetTempoValueString(m_valueText);
    mark->SetTempoValueFontName(m_valueFontName);
    mark->SetTempoValueFontSize(m_nValueFontSize);
    mark->SetTempoValueFontStyle(m_nValueFontStyle);
    mark->SetColor(m_wordColor, false);
    mark->SetSymbolColor(m_symbolColor, true);
}

// Closes without a result, but the working copy keeps what the preview last wrote and
// GetResultTempoMsg still returns it. A caller has to look at the dialog's result before using the
// copy.
void CDlgMetronome::Reject()
{
    QDialog::reject();
}
