/*
 * Supplies the widgets and the shared logic of a modeless time signature dialog. CopyTimeSign
 * makes a working copy that the kind buttons, the "Other" boxes and the options change and that
 * the preview draws; the score changes only in ApplyRecord. Beside the copy stand member values
 * such as m_strTimeUp and m_nPakDown, which UpdateData exchanges with the widgets and CheckMeter
 * judges. MakeKindGroup has to run before FollowCaret or ChooseKindOfValues, because both need the
 * kind buttons.
 */
#include "dialogs/symbols/CDlgMeterBase.h"

#include "dialogs/symbols/CDlgTimeSign_Composite.h"
#include "dialogs/symbols/CDlgTimeSign_Preview.h"
#include "dialogs/symbols/TimeNumerator.h"
#include "dialogs/symbols/TimeSignKinds.h"
#include "editor/CFrameView.h"
#include "foundation/strings/CMStringList.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/BarEditRecords.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalMapper>

namespace {

constexpr int kActionTimeSign = MakeActionCode("TimS");
constexpr int kEditActionNames = 4;
constexpr int kTimeSignActionName = 208;

} // namespace

// The widgets get a parent but no position or layout here, and the denominator list stays empty
// until ApplyTimeDown first fills it.
CDlgMeterBase::CDlgMeterBase(QWidget* parent, CFrameView* frame) : QDialog(parent), m_pFrame(frame)
{
    SetOwner(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));

    lineEdit_OTHER_UP = new QLineEdit(this);
    lineEdit_OTHER_UP->setObjectName(QStringLiteral("lineEdit_OTHER_UP"));
    lineEdit_OTHER_UP->setFont(QFont(QStringLiteral("Segoe UI"), 10));
    comboBox_OTHER_DOWN = new QComboBox(this);
    comboBox_OTHER_DOWN->setObjectName(QStringLiteral("comboBox_OTHER_DOWN"));
    comboBox_OTHER_DOWN->setEditable(true);
    // A typed denominator is read from the edit text and checked at OK, never added to the list.
    comboBox_OTHER_DOWN->setInsertPolicy(QComboBox::NoInsert);
    comboBox_OTHER_DOWN->setFont(QFont(QStringLiteral("Segoe UI"), 10));
    // The preview follows an "Other" meter as it is typed, not only when a kind button is clicked.
    connect(lineEdit_OTHER_UP, &QLineEdit::textEdited, this, &CDlgMeterBase::OnOtherValuesEdited);
    // Unlike textEdited, editTextChanged also fires when code changes the text, so
    // OnOtherValuesEdited has to test for itself whether its values count.
    connect(comboBox_OTHER_DOWN, &QComboBox::editTextChanged, this, &CDlgMeterBase::OnOtherValuesEdited);

    auto makeBox = [this](const char* name) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    checkBox_SHOW = makeBox("checkBox_SHOW");
    checkBox_PARENTH = makeBox("checkBox_PARENTH");
    checkBox_PRECHANGE = makeBox("checkBox_PRECHANGE");
    // The boxes map to 0, 1 and 2, but the lambda drops the number because OnCmd_Option reads all
    // three boxes anyway. The clicked signal is not sent by setChecked, so filling the boxes from
    // the members does not come back as a user's choice.
    m_pOptionMapper = new QSignalMapper(this);
    int option = 0;
    for (QCheckBox* box : {checkBox_SHOW, checkBox_PARENTH, checkBox_PRECHANGE}) {
        connect(box, &QCheckBox::clicked, m_pOptionMapper, qOverload<>(&QSignalMapper::map));
        m_pOptionMapper->setMapping(box, option++);
    }
    connect(m_pOptionMapper, &QSignalMapper::mappedInt, this, [this] { OnCmd_Option(); });

    widget_PREVIEW = new CDlgTimeSign_Preview(this);
    widget_PREVIEW->setObjectName(QStringLiteral("widget_PREVIEW"));
    pushButton_COMPOSITE = new QPushButton(tr("Input compound time..."), this);
    pushButton_COMPOSITE->setObjectName(QStringLiteral("pushButton_COMPOSITE"));
    // Keeps the dialog from making this the button that Enter presses.
    pushButton_COMPOSITE->setAutoDefault(false);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    // With no frame or no current score, m_pScore stays unset and CopyTimeSign takes the score
    // from the time signature it is given.
    if (CScScore* score = m_pFrame ? m_pFrame->GetCurrentScore() : nullptr)
        WatchScore(score);
}

// Deleting the working copy through its unique_ptr needs the complete CScTimeSignMsg type, which
// is included here.
CDlgMeterBase::~CDlgMeterBase() = default;

// The "Other" button is missing until MakeKindGroup has run, hence the test. The remaining kinds
// show figures or a drawn sign, which need no translation.
void CDlgMeterBase::RetranslateUi()
{
    pushButton_COMPOSITE->setText(tr("Input compound time..."));
    if (QRadioButton* other = m_kindButtons[timesignkinds::kKindOther])
        other->setText(tr("Other"));
}

// Meant to run once per dialog: a second call would overwrite m_kindButtons and the mapper. The
// group belongs to the dialog, and the caller only has to place it.
QGroupBox* CDlgMeterBase::MakeKindGroup(const QFont& figures, const QFont& others)
{
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* row = new QHBoxLayout(group);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    // Indexed by kind number, so the order must follow the kind constants in timesignkinds, and a
    // new kind needs a name here.
    const char* const names[] = {"radioButton_2_2",    "radioButton_2_4",    "radioButton_3_4", "radioButton_4_4",
                                 "radioButton_6_8",    "radioButton_SYM4_4", "radioButton_SYM2_2",
                                 "radioButton_OTHER"};
    m_pKindMapper = new QSignalMapper(this);
    for (int kind = 0; kind < timesignkinds::kKindCount; ++kind) {
        auto* button = new QRadioButton(group);
        button->setObjectName(QLatin1String(names[kind]));
        button->setFont(others);
        if (kind == timesignkinds::kKindOther) {
            button->setText(tr("Other"));
        } else if (kind == timesignkinds::kKindCommon || kind == timesignkinds::kKindCut) {
            const QSize size = kind == timesignkinds::kKindCommon ? QSize(26, 34) : QSize(26, 42);
            // The sign takes the label's colour, which the window's style sheet sets when the button is polished.
            button->ensurePolished();
            button->setIcon(timesignkinds::SymbolIcon(kind, size, button->palette()));
            button->setIconSize(size);
        } else {
            // The numerator over the denominator, on two lines.
            const timesignkinds::KindValues& values = timesignkinds::ValuesOf(kind);
            // A numerator text of "3" and a denominator of 4 give "3", a line break and "4".
            button->setText(QStringLiteral("%1\n%2").arg(QLatin1String(values.pszText)).arg(values.nDown));
            button->setFont(figures);
        }
        row->addWidget(button);
        m_kindButtons[kind] = button;
        connect(button, &QRadioButton::clicked, m_pKindMapper, qOverload<>(&QSignalMapper::map));
        m_pKindMapper->setMapping(button, kind);
    }
    connect(m_pKindMapper, &QSignalMapper::mappedInt, this, &CDlgMeterBase::OnCmd_TimeSignKind);
    return group;
}

// CopyTimeSign calls this only while m_pScore is unset, which keeps the signals from being
// connected twice.
void CDlgMeterBase::WatchScore(CScScore* score)
{
    m_pScore = score;
    connect(score, &CScScore::caretBarChanged, this, &CDlgMeterBase::OnCmd_CaretBarChanged);
    // The working copy hangs under a bar of this score: the dialog cannot outlive it.
    connect(score, &QObject::destroyed, this, [this] {
        // The copy goes first and the preview's pointer to it directly after, before control
        // returns to the event loop and a paint event could use it.
        m_pTimeSign.reset();
        widget_PREVIEW->SetTimeSign(nullptr);
        close();
    });
}

// Gives null for a number out of range as well as for a button not yet made.
QRadioButton* CDlgMeterBase::KindButton(int kind) const
{
    return kind >= 0 && kind < timesignkinds::kKindCount ? m_kindButtons[kind] : nullptr;
}

int CDlgMeterBase::GetComboIndex(int nPakDown)
{
    return timesignkinds::ComboIndexOf(nPakDown);
}

void CDlgMeterBase::CopyTimeSign(CScTimeSignMsg* timeSign)
{
    // The copy gets the same super object as the original, which is how ApplyRecord later climbs
    // from it to its bar and score. The assignment deletes the previous copy, so timeSign must be
    // neither null nor that previous copy, as CopyFrom still has to read it.
    m_pTimeSign = std::make_unique<CScTimeSignMsg>(timeSign->GetSuperObject());
    m_pTimeSign->CopyFrom(timeSign);
    if (!m_pScore) {
        if (CScScore* score = timeSign->GetScore())
            WatchScore(score);
    }
    // The preview still points at the deleted copy until it is given the new one.
    widget_PREVIEW->SetTimeSign(m_pTimeSign.get());
}

// True reads the widgets into the members, false writes the members out. m_bSymbol has no widget
// and is left alone; the kind buttons set it.
void CDlgMeterBase::DoDataExchange(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        m_strTimeUp = CMString(lineEdit_OTHER_UP->text());
        // What the list shows: an item, or a number typed over it that the check judges.
        m_nPakDown = timesignkinds::ShownDenominator(comboBox_OTHER_DOWN);
        m_bShowTime = checkBox_SHOW->isChecked();
        m_bShowBracket = checkBox_PARENTH->isChecked();
        m_bPreChange = checkBox_PRECHANGE->isChecked();
        return;
    }
    // The numerator goes in before the denominator: setEditText can trigger OnOtherValuesEdited
    // while "Other" is checked, and that handler must find both new values in the boxes.
    lineEdit_OTHER_UP->setText(m_strTimeUp);
    comboBox_OTHER_DOWN->setEditText(QString::number(m_nPakDown));
    checkBox_SHOW->setChecked(m_bShowTime);
    checkBox_PARENTH->setChecked(m_bShowBracket);
    checkBox_PRECHANGE->setChecked(m_bPreChange);
}

// Sets the working copy and the box together but not m_strTimeUp, which the caller keeps in step.
void CDlgMeterBase::ApplyTimeUpText(const CMString& text)
{
    if (!m_pTimeSign)
        return;
    m_pTimeSign->SetTimeText(text);
    lineEdit_OTHER_UP->setText(text);
}

void CDlgMeterBase::ApplyTimeDown(int down)
{
    if (!m_pTimeSign)
        return;
    // The first item added to an empty combo box becomes the current one, so the list is filled
    // before the real denominator is set. The items follow DenominatorAt, the order that
    // GetComboIndex must match.
    if (comboBox_OTHER_DOWN->count() == 0) {
        for (int i = 0; i < timesignkinds::kDenominatorCount; ++i)
            comboBox_OTHER_DOWN->addItem(QString::number(timesignkinds::DenominatorAt(i)));
    }
    m_pTimeSign->SetTimeDn(down);
    comboBox_OTHER_DOWN->setCurrentIndex(GetComboIndex(down));
}

// Picks the kind from the members, but for "Other" the handler takes its numbers from the boxes,
// so these must be filled beforehand. setChecked sends no clicked signal, which is why the handler
// is called directly.
void CDlgMeterBase::ChooseKindOfValues()
{
    const int kind = timesignkinds::GetTimeSignKind(m_strTimeUp, m_nPakDown, m_bSymbol);
    m_kindButtons[kind]->setChecked(true);
    OnCmd_TimeSignKind(kind);
}

// Brings the working copy, the boxes and m_bSymbol to the chosen kind. m_strTimeUp and m_nPakDown
// keep their old values until the next UpdateData(true).
void CDlgMeterBase::OnCmd_TimeSignKind(int inCommandID)
{
    if (!m_pTimeSign || inCommandID < 0 || inCommandID > timesignkinds::kKindOther)
        return;
    const bool other = inCommandID == timesignkinds::kKindOther;
    lineEdit_OTHER_UP->setEnabled(other);
    comboBox_OTHER_DOWN->setEnabled(other);
    // "Other" always means plain figures; only a kind from the table can turn the symbol on again.
    m_bSymbol = false;
    QString text;
    int down = 0;
    if (other) {
        text = lineEdit_OTHER_UP->text();
        down = timesignkinds::ShownDenominator(comboBox_OTHER_DOWN);
    } else {
        const timesignkinds::KindValues& values = timesignkinds::ValuesOf(inCommandID);
        text = QLatin1String(values.pszText);
        down = values.nDown;
        m_bSymbol = values.bSymbol;
    }
    m_pTimeSign->SetTimeText(CMString(text));
    lineEdit_OTHER_UP->setText(text);
    m_pTimeSign->SetTimeDn(down);
    // A typed denominator outside the list stays as typed, for OK to judge.
    if (!other || timesignkinds::IsListedDenominator(down))
        comboBox_OTHER_DOWN->setCurrentIndex(GetComboIndex(down));
    m_pTimeSign->SetStyleFlag1(m_bSymbol);
    // Has to follow setEnabled above, because a disabled box cannot take the focus.
    if (other)
        lineEdit_OTHER_UP->setFocus();
    DoPreview();
}

void CDlgMeterBase::OnOtherValuesEdited()
{
    // The kind buttons write these boxes themselves; only the user's own numbers are taken here.
    if (!m_pTimeSign || !m_kindButtons[timesignkinds::kKindOther] ||
        !m_kindButtons[timesignkinds::kKindOther]->isChecked())
        return;
    // Half-typed numbers go into the copy unchecked so that the preview can follow; judging them
    // is left to CheckMeter.
    m_pTimeSign->SetTimeText(CMString(lineEdit_OTHER_UP->text()));
    m_pTimeSign->SetTimeDn(timesignkinds::ShownDenominator(comboBox_OTHER_DOWN));
    DoPreview();
}

void CDlgMeterBase::OnCmd_Option()
{
    // Must come first, since the flags below are taken from the members. m_bPreChange is not
    // passed to the copy and lives only in its member.
    UpdateData(true);
    if (m_pTimeSign) {
        m_pTimeSign->SetStyleFlag0(m_bShowTime);
        m_pTimeSign->SetStyleFlag2(m_bShowBracket);
    }
    DoPreview();
}

void CDlgMeterBase::DoPreview()
{
    // update() only schedules a paint, so several calls in one handler end in a single redraw.
    if (widget_PREVIEW)
        widget_PREVIEW->update();
}

// Returns the class of the meter, not a yes or no, and passes m_nTimeUpTotal to Classify as its
// output. It works on the members, so typed values count only after UpdateData(true).
int CDlgMeterBase::IsBeatGroup()
{
    return timenumerator::Classify(m_strTimeUp, m_nPakDown, &m_nTimeUpTotal);
}

// Reloads the dialog from the time signature of the caret's bar and returns that bar. Null means
// that nothing was reloaded: a change is being applied, there is no score, or the bar has no time
// signature.
CScBar* CDlgMeterBase::FollowCaret()
{
    if (m_bApplying || !m_pScore)
        return nullptr;
    // The caret is set before a click changes the selection: the bar of a selection still standing from
    // before would be the bar the user clicked away from.
    CScBar* bar = m_pScore->GetCurrentBar(true);
    auto* time = bar ? qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign()) : nullptr;
    if (!time)
        return nullptr;
    CopyTimeSign(time);
    m_strTimeUp = m_pTimeSign->GetTimeText();
    // Keeps the low eight bits only: a stored 260 (0x104) would read as 4.
    m_nPakDown = m_pTimeSign->GetTimeDn() & 0xFF;
    m_bSymbol = m_pTimeSign->IsStyleFlag1();
    // Both boxes are filled before ChooseKindOfValues, which reads them back when the meter turns
    // out to be "Other".
    ApplyTimeUpText(m_strTimeUp);
    ApplyTimeDown(m_nPakDown);
    ChooseKindOfValues();
    UpdateData(false);
    DoPreview();
    return bar;
}

// Judges the members, so UpdateData(true) has to come before it. IsBeatGroup is tested first and
// therefore runs whatever the denominator is.
bool CDlgMeterBase::CheckMeter()
{
    // A denominator outside the list (a typed 0 or 3) would give the bars a length no note fills.
    if (IsBeatGroup() != timenumerator::kInvalid && timesignkinds::IsListedDenominator(m_nPakDown))
        return true;
    // The message is looked up under the context of another dialog; changing that context or the
    // wording here would miss a translation stored for it.
    QMessageBox::warning(this, tr("Cantivo"),
                         QCoreApplication::translate("CDlgOcrTimeSign", "The time signature entered is not valid"),
                         QMessageBox::Ok);
    return false;
}

// courtesy must not be null: it supplies the starting value and is overwritten only after OK. The
// compound dialog is handed the working copy itself, so the copy must stay in place while exec()
// runs.
bool CDlgMeterBase::RunCompound(bool* courtesy)
{
    if (!m_pTimeSign)
        return false;
    CDlgTimeSign_Composite dialog(this);
    dialog.SetTimeSign(m_pTimeSign.get(), *courtesy);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *courtesy = dialog.m_bPreChange;
    DoPreview();
    return true;
}

// Applies the record as one named action, with every change between StartProcess and EndProcess.
// Without a working copy, a score or a bar it returns false before anything is started. The record
// must not be null.
bool CDlgMeterBase::ApplyRecord(ScTimeSignRecord* record)
{
    CScScore* score = m_pTimeSign ? m_pTimeSign->GetScore() : nullptr;
    CScBar* bar = m_pTimeSign ? qobject_cast<CScBar*>(m_pTimeSign->GetSuperObjectOfKind(ScKind::kBar)) : nullptr;
    if (!score || !bar)
        return false;
    // In an ossia the linked scores have no counterpart to repeat the change in.
    auto* partList = qobject_cast<CScPartList*>(bar->GetSuperObjectOfKind(ScKind::kPartList));
    CScSystem* firstSystem = partList ? partList->GetFirstSystem() : nullptr;
    const bool ossia = firstSystem && firstSystem->IsKindOf(ScKind::kOssiaSystem);
    CMString name = LoadTableString(kEditActionNames, kTimeSignActionName);
    CScActionProcess::StartProcess(kActionTimeSign, score, &name, true);
    score->SetEditTarget(nullptr, true);
    {
        // Moving the caret would otherwise rebuild the working copy that the record still points at.
        const QScopedValueRollback<bool> applying(m_bApplying, true);
        score->ApplyTimeSignChange(record);
        // The bar is read from the record after the change has been applied, and a record without
        // a bar leaves the caret where it is. The guard ends with this block, so caret changes are
        // followed again by the time EndProcess runs.
        if (record->pBar)
            score->MoveCaretToBar(record->pBar->GetBarNo(), 1, false);
    }
    if (ossia)
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    else
        CScActionProcess::EndProcess(true, score, record, true);
    return true;
}
