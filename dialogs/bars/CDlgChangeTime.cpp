/*
 * Runs the dialog that puts a new meter on a run of bars: it shows the meter taken from a time
 * signature, lets the user edit it, and hands the result to ApplyRecord as one record. SetTimeSign
 * starts a session and OnInitDialog fills the controls; after that, caret moves change the kind
 * and the bar fields. OK goes through UpdateData, ReadBarRange, IsBarRangeInScore, CheckValues and
 * Save in that order, since each step uses values the earlier ones left in the members. The fields
 * show bar numbers from 1, while the stored range counts from 0. The beam groups live in
 * m_pAutoBeamData beside the meter they were made for, and reach the record once the user has
 * accepted them.
 */
#include "dialogs/bars/CDlgChangeTime.h"

#include "dialogs/bars/CDlgBeamGroups.h"
#include "dialogs/symbols/CDlgTimeSign_Preview.h"
#include "dialogs/symbols/TimeNumerator.h"
#include "dialogs/symbols/TimeSignKinds.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/ui/InteractionHelpers.h"
#include "foundation/util/SettingsValue.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/KindCode.h"
#include "score/root/BarEditRecords.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScAutoBeamData.h"
#include "score/structure/CScBar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The German labels are longer: the dialog is wider then, its height the same.
constexpr int kWidth = 689;
constexpr int kGermanWidth = 819;
constexpr int kHeight = 469;
// The value of the "Language" setting that selects the wider dialog; a missing setting reads 0 and
// gets the normal width.
constexpr int kGerman = 1;

// Climbs from an object to the bar that holds it. A null object, or one without a bar above it,
// gives null, so callers test the result before they use it.
CScBar* BarOf(CScObject* object)
{
    return object ? qobject_cast<CScBar*>(object->GetSuperObjectOfKind(ScKind::kBar)) : nullptr;
}

// A bar may have no time signature, and then this is null; the meter search in ReadBarRange passes
// over such bars.
CScTimeSignMsg* TimeSignOf(CScBar* bar)
{
    return bar ? qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign()) : nullptr;
}

// An empty or non-numeric field reads 0, which no range accepts.
int FieldNumber(const QLineEdit* edit)
{
    return edit->text().trimmed().toInt();
}

} // namespace

// Builds the controls without their texts, connects them, and leaves the captions to
// RetranslateUi. No meter is shown until SetTimeSign is called.
CDlgChangeTime::CDlgChangeTime(QWidget* parent, CFrameView* frame) : CDlgMeterBase(parent, frame)
{
    setObjectName(QStringLiteral("CDlgChangeTime"));
    auto* grid = new QGridLayout(this);

    // The kinds, with the numerator and denominator of Other beside them.
    QFont figures(QStringLiteral("Segoe UI"), 11);
    figures.setBold(true);
    // This group comes before the lines that size lineEdit_OTHER_UP and comboBox_OTHER_DOWN and
    // put them in it.
    QGroupBox* kinds = MakeKindGroup(figures, font());
    auto* other = new QVBoxLayout();
    lineEdit_OTHER_UP->setFixedSize(70, 22);
    auto* line = new QFrame(kinds);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    comboBox_OTHER_DOWN->setFixedSize(70, 22);
    other->addWidget(lineEdit_OTHER_UP);
    other->addWidget(line);
    other->addWidget(comboBox_OTHER_DOWN);
    // The cast is used unchecked, so the group from MakeKindGroup must keep a horizontal box
    // layout; any other layout would give null here.
    qobject_cast<QHBoxLayout*>(kinds->layout())->addLayout(other);
    grid->addWidget(kinds, 0, 0, 1, 3);

    auto* timeType = new QGroupBox(this);
    m_pTimeTypeGroup = timeType;
    timeType->setObjectName(QStringLiteral("groupBox_2"));
    auto* timeTypeColumn = new QVBoxLayout(timeType);
    auto* timeGroup = new QButtonGroup(this);
    timeGroup->setObjectName(QStringLiteral("buttonGroup_Time"));
    const char* const types[] = {"radioButton_Regular", "radioButton_Weak", "radioButton_Free"};
    for (int type = 0; type < 3; ++type) {
        auto* button = new QRadioButton(timeType);
        button->setObjectName(QLatin1String(types[type]));
        // The button's id is the time type itself: 0 regular, 1 weak, 2 free. Load and Save use
        // the same numbers, so the order of the names above must not change.
        timeGroup->addButton(button, type);
        timeTypeColumn->addWidget(button);
        m_timeTypeButtons[type] = button;
    }
    grid->addWidget(timeType, 1, 0);

    auto* range = new QGroupBox(this);
    m_pRangeGroup = range;
    range->setObjectName(QStringLiteral("groupBox_3"));
    auto* rangeGrid = new QGridLayout(range);
    auto* rangeGroup = new QButtonGroup(this);
    rangeGroup->setObjectName(QStringLiteral("buttonGroup_Bar"));
    // The validator limits typing, not what ReadBarRange may meet: an empty field and a lone 0
    // count as unfinished input and can stay in the field, and 9999 may lie far past the last bar.
    // The range is therefore checked again on OK.
    auto* validator = new QIntValidator(1, 9999, this);
    auto makeField = [&](const char* name) {
        auto* edit = new QLineEdit(range);
        edit->setObjectName(QLatin1String(name));
        edit->setValidator(validator);
        edit->setMaximumWidth(60);
        return edit;
    };
    auto makeRow = [&](int row, const char* name) {
        auto* button = new QRadioButton(range);
        button->setObjectName(QLatin1String(name));
        // One row constant serves as button id, grid row and index into m_rangeButtons, so the
        // three constants must stay different and within 0 to 2.
        rangeGroup->addButton(button, row);
        rangeGrid->addWidget(button, row, 0);
        m_rangeButtons[row] = button;
    };
    makeRow(kRangeFromTo, "radioButton_FromTo");
    lineEdit_FromBar = makeField("lineEdit_FromBar");
    lineEdit_ToBar = makeField("lineEdit_ToBar");
    rangeGrid->addWidget(lineEdit_FromBar, kRangeFromTo, 1);
    auto* toBar = new QHBoxLayout();
    m_pToBarLabel = new QLabel(range);
    toBar->addWidget(m_pToBarLabel);
    toBar->addWidget(lineEdit_ToBar);
    toBar->addStretch();
    rangeGrid->addLayout(toBar, kRangeFromTo, 2);
    makeRow(kRangeToLast, "radioButton_FromToLast");
    lineEdit_FromToLastBar = makeField("lineEdit_FromToLastBar");
    rangeGrid->addWidget(lineEdit_FromToLastBar, kRangeToLast, 1);
    m_pToLastLabel = new QLabel(range);
    rangeGrid->addWidget(m_pToLastLabel, kRangeToLast, 2);
    makeRow(kRangeToNext, "radioButton_FromToNext");
    lineEdit_FromToNext = makeField("lineEdit_FromToNext");
    rangeGrid->addWidget(lineEdit_FromToNext, kRangeToNext, 1);
    m_pToNextLabel = new QLabel(range);
    rangeGrid->addWidget(m_pToNextLabel, kRangeToNext, 2);
    rangeGrid->setColumnStretch(2, 1);
    // buttonClicked answers clicks by the user and not setChecked, which is why OnInitDialog calls
    // the slot itself after it checks a row.
    connect(rangeGroup, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
            [this](QAbstractButton* button) { OnCmd_RadioBarRangeClicked(button); });
    grid->addWidget(range, 1, 1, 1, 2);

    auto* options = new QVBoxLayout();
    auto makeBox = [&](const char* name) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    comboBox_Bracket = new QComboBox(this);
    comboBox_Bracket->setObjectName(QStringLiteral("comboBox_Bracket"));
    comboBox_Bracket->addItems({QStringLiteral(" (...)"), QStringLiteral(" [...]")});
    // Disabled until a meter with a bracket is loaded or the bracket box is ticked; the shape
    // means nothing without a bracket.
    comboBox_Bracket->setEnabled(false);
    checkBox_ShowTimeChange = makeBox("checkBox_ShowTimeChange");
    checkBox_AllStaffs = makeBox("checkBox_AllStaffs");
    checkBox_AllStaffs->setChecked(true);
    auto* bracketRow = new QHBoxLayout();
    bracketRow->addWidget(checkBox_PARENTH);
    bracketRow->addWidget(comboBox_Bracket);
    options->addWidget(checkBox_SHOW);
    options->addLayout(bracketRow);
    options->addWidget(checkBox_ShowTimeChange);
    options->addWidget(checkBox_PRECHANGE);
    options->addWidget(checkBox_AllStaffs);
    options->addStretch();
    grid->addLayout(options, 2, 0);
    // Connected after addItems, because adding the first items changes the current index and would
    // run OnCmd_Option while the dialog is half built.
    connect(comboBox_Bracket, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { OnCmd_Option(); });

    auto* preview = new QGroupBox(this);
    preview->setObjectName(QStringLiteral("groupBox_4"));
    preview->setMinimumSize(220, 150);
    auto* picture = new QGraphicsView(preview);
    picture->setObjectName(QStringLiteral("graphicsView"));
    picture->setGeometry(5, 10, 210, 135);
    CDlgTimeSign_Preview::FillStaffPicture(picture);
    // Given its new parent after the staff picture was made, the preview lies above it, and the
    // meter is drawn over the staff.
    widget_PREVIEW->setParent(preview);
    widget_PREVIEW->setGeometry(5, 10, 191, 111);
    grid->addWidget(preview, 2, 1, 1, 2);

    pushButton_BeamGroups = new QPushButton(this);
    pushButton_BeamGroups->setObjectName(QStringLiteral("pushButton_BeamGroups"));
    // Without this the button could become the dialog's default and Enter would open the beam
    // groups instead of confirming.
    pushButton_BeamGroups->setAutoDefault(false);
    connect(pushButton_BeamGroups, &QPushButton::clicked, this, &CDlgChangeTime::OnCmd_BeamGroupsClicked);
    grid->addWidget(pushButton_COMPOSITE, 3, 0);
    grid->addWidget(pushButton_BeamGroups, 3, 1);
    grid->addWidget(buttonBox, 3, 2);
    // OK is not tied to accept: the slot first checks and saves, and leaves the dialog open when a
    // value is refused.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgChangeTime::on_pushButton_OK_clicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgChangeTime::on_pushButton_Cancel_clicked);
    // Connects slots named on_<object>_<signal> to children by object name, so it must follow the
    // creation and naming of the children.
    QMetaObject::connectSlotsByName(this);
    // Comes after the last label and button, since it uses their pointers without a test.
    RetranslateUi();
    setFixedSize(ReadSettingsInt(QStringLiteral("Language"), 0) == kGerman ? kGermanWidth : kWidth, kHeight);
}

CDlgChangeTime::~CDlgChangeTime() = default;

void CDlgChangeTime::RetranslateUi()
{
    // The base goes first, so that the captions set below for the shared boxes stand whatever
    // texts it gives them.
    CDlgMeterBase::RetranslateUi();
    setWindowTitle(tr("Change Time"));
    m_pTimeTypeGroup->setTitle(tr("Time Type"));
    m_timeTypeButtons[0]->setText(tr("Regular Time"));
    m_timeTypeButtons[1]->setText(tr("Weak Time"));
    m_timeTypeButtons[2]->setText(tr("Free Time"));
    m_pRangeGroup->setTitle(tr("Bar Range"));
    m_rangeButtons[kRangeFromTo]->setText(tr("From Bar"));
    m_pToBarLabel->setText(tr("to bar"));
    m_rangeButtons[kRangeToLast]->setText(tr("From Bar"));
    m_pToLastLabel->setText(tr("to last bar"));
    m_rangeButtons[kRangeToNext]->setText(tr("From"));
    m_pToNextLabel->setText(tr("to next time change position"));
    checkBox_SHOW->setText(tr("Show Time"));
    checkBox_PARENTH->setText(tr("Show Bracket"));
    checkBox_ShowTimeChange->setText(tr("Show Time Change"));
    checkBox_PRECHANGE->setText(tr("Show Warning Barlines"));
    checkBox_AllStaffs->setText(tr("Change All Staffs"));
    pushButton_BeamGroups->setText(tr("    Set Beam Groups...      "));
}

// Null for a type outside 0 to 2.
QRadioButton* CDlgChangeTime::TimeTypeButton(int type) const
{
    return type >= 0 && type < 3 ? m_timeTypeButtons[type] : nullptr;
}

QRadioButton* CDlgChangeTime::RangeButton(int row) const
{
    return row >= 0 && row < 3 ? m_rangeButtons[row] : nullptr;
}

// Null is ignored and leaves the dialog as it was. The copy has to precede OnInitDialog, which
// reads m_pTimeSign.
void CDlgChangeTime::SetTimeSign(CScTimeSignMsg* timeSign)
{
    if (!timeSign)
        return;
    CopyTimeSign(timeSign);
    OnInitDialog();
}

// Takes the number as shown, from 1. All four fields get it, so each range row starts at the same
// bar, and "from .. to" first covers that one bar.
void CDlgChangeTime::SetBarFields(int barNumber)
{
    const QString number = QString::number(barNumber);
    for (QLineEdit* edit : {lineEdit_FromBar, lineEdit_ToBar, lineEdit_FromToLastBar, lineEdit_FromToNext})
        edit->setText(number);
}

// Moves the meter from m_pTimeSign to the controls: Load fills the members, UpdateData(false)
// follows, and then come the bar range and the time type. Without a bar around the time signature
// nothing is touched.
void CDlgChangeTime::OnInitDialog()
{
    CScBar* bar = BarOf(m_pTimeSign.get());
    if (!bar)
        return;
    Load();
    ApplyTimeUpText(m_strTimeUp);
    ApplyTimeDown(m_nPakDown);
    UpdateData(false);
    ChooseKindOfValues();

    CScScore* score = m_pTimeSign->GetScore();
    CScBar* current = score ? score->GetCurrentBar(false) : nullptr;
    // The caret's bar wins over the time signature's own bar. GetBarNo counts from 0, so index 4
    // gives n = 5.
    const int n = (current ? current->GetBarNo() : bar->GetBarNo()) + 1;
    SetBarFields(n);
    comboBox_Bracket->setEnabled(m_bShowBracket);
    // A changed index runs OnCmd_Option, which reads the controls back into the members; they must
    // already show the loaded meter by now.
    comboBox_Bracket->setCurrentIndex(m_pTimeSign->IsSetMainTimeBracket() ? 1 : 0);
    checkBox_ShowTimeChange->setChecked(m_bShowTimeChange);
    m_rangeButtons[kRangeToNext]->setChecked(true);
    OnCmd_RadioBarRangeClicked(m_rangeButtons[kRangeToNext]);
    CScSelect* selection = score ? score->GetSelect() : nullptr;
    if (selection && selection->IsAnySelected()) {
        int first = -1;
        int last = -1;
        selection->GetSelectRange(&first, &last, nullptr, nullptr, nullptr);
        // A range may hold its bars last one first; its current bar is then its last bar. The row runs from
        // its first bar to its last either way, as the time signature dialog reads a range.
        const int start = std::min(first, last);
        const int end = std::max(first, last);
        // The selection becomes the range when it reaches beyond the current bar on either side.
        // With n = 5 (index 4), indices 2 to 4 give "3 to 5", and 6 to 8 give "5 to 9", because
        // the start is never later than the current bar. A selection of just the current bar keeps
        // "to next time change".
        if (end > n - 1 || (start >= 0 && start < n - 1)) {
            m_rangeButtons[kRangeFromTo]->setChecked(true);
            OnCmd_RadioBarRangeClicked(m_rangeButtons[kRangeFromTo]);
            lineEdit_FromBar->setText(QString::number(std::min(start, n - 1) + 1));
            lineEdit_ToBar->setText(QString::number(end + 1));
        }
    }
    // Any type other than 1 or 2 opens as regular, which also keeps the index inside the array.
    m_timeTypeButtons[m_nTimeType == 1 || m_nTimeType == 2 ? m_nTimeType : 0]->setChecked(true);
    DoPreview();
}

// Reads the members from the time signature, its bar and the bar's guide column, without touching
// a control.
void CDlgChangeTime::Load()
{
    CScBar* bar = BarOf(m_pTimeSign.get());
    if (!bar)
        return;
    CScStaff* staff = bar->GetStaff();
    m_nStaffBarCount = staff ? staff->GetBarCount() : 0;
    m_bShowTime = m_pTimeSign->IsStyleFlag0();
    m_bSymbol = m_pTimeSign->IsStyleFlag1();
    m_bShowBracket = m_pTimeSign->IsStyleFlag2();
    m_strTimeUp = m_pTimeSign->GetTimeText();
    m_nPakDown = m_pTimeSign->GetTimeDn() & 0xFF;
    m_nTimeType = 0;
    if (CScGuideBar* column = bar->GetSuperGuideBar()) {
        if (column->IsUpbeatBar())
            m_nTimeType = 1;
        // Tested after the upbeat, so a column that carries both marks opens as free time.
        if (column->IsFreeTimeBar())
            m_nTimeType = 2;
    }
    m_bPreChange = bar->IsViewAttrFlag10();
    m_bShowTimeChange = bar->IsViewAttrFlag9();
    // The total is taken over when IsBeatGroup accepts the numerator; otherwise the time signature
    // keeps the one it has.
    if (IsBeatGroup() != timenumerator::kInvalid)
        m_pTimeSign->SetTimeUp(m_nTimeUpTotal);
}

// The base comes first because m_bShowBracket is used right after it. The bracket's shape goes
// straight into m_pTimeSign, so the preview shows it and Save passes it on.
void CDlgChangeTime::OnCmd_Option()
{
    CDlgMeterBase::OnCmd_Option();
    comboBox_Bracket->setEnabled(m_bShowBracket);
    if (m_pTimeSign)
        m_pTimeSign->SetMainTimeBracket(comboBox_Bracket->currentIndex() != 0);
    DoPreview();
}

// Enables the fields of the chosen row and disables the rest. A null button stands for the sender
// of the signal; a button that is none of the three rows changes nothing.
void CDlgChangeTime::OnCmd_RadioBarRangeClicked(QAbstractButton* pButton)
{
    if (!pButton)
        pButton = qobject_cast<QAbstractButton*>(sender());
    if (pButton == m_rangeButtons[kRangeFromTo]) {
        lineEdit_FromBar->setEnabled(true);
        lineEdit_ToBar->setEnabled(true);
        lineEdit_FromToLastBar->setEnabled(false);
        lineEdit_FromToNext->setEnabled(false);
    } else if (pButton == m_rangeButtons[kRangeToLast]) {
        lineEdit_FromBar->setEnabled(false);
        lineEdit_ToBar->setEnabled(false);
        lineEdit_FromToLastBar->setEnabled(true);
        lineEdit_FromToNext->setEnabled(false);
    } else if (pButton == m_rangeButtons[kRangeToNext]) {
        lineEdit_FromBar->setEnabled(false);
        lineEdit_ToBar->setEnabled(false);
        lineEdit_FromToLastBar->setEnabled(false);
        lineEdit_FromToNext->setEnabled(true);
    }
}

void CDlgChangeTime::OnCmd_CaretBarChanged(int)
{
    // The kind and the bar fields follow the clicked bar; boxes, time type, range row keep what they hold.
    CScBar* bar = FollowCaret();
    if (!bar)
        return;
    SetBarFields(bar->GetBarNo() + 1);
    // The caret may have moved to another staff; "to last bar" takes its end from this count.
    if (CScStaff* staff = bar->GetStaff())
        m_nStaffBarCount = staff->GetBarCount();
    // Rules only looked at were those of the bar left: the new bar's are read when the groups open again.
    if (!m_bBeamGroupsSet)
        m_pAutoBeamData.reset();
}

// Turns the checked row into m_nFromBar and m_nToBar. The branches work with numbers from 1, and
// the end of the method brings both down to indices from 0.
void CDlgChangeTime::ReadBarRange()
{
    if (m_rangeButtons[kRangeFromTo]->isChecked()) {
        m_nFromBar = FieldNumber(lineEdit_FromBar);
        m_nToBar = FieldNumber(lineEdit_ToBar);
    } else if (m_rangeButtons[kRangeToLast]->isChecked()) {
        m_nFromBar = FieldNumber(lineEdit_FromToLastBar);
        m_nToBar = m_nStaffBarCount;
    } else {
        m_nFromBar = FieldNumber(lineEdit_FromToNext);
        CScBar* own = BarOf(m_pTimeSign.get());
        CScStaff* staff = own ? own->GetStaff() : nullptr;
        CScBar* start = staff && m_nFromBar > 0 ? staff->GetBarAt(m_nFromBar - 1) : nullptr;
        if (!start) {
            // No bar there (an empty field, 0, or past the end): the range check refuses it.
            m_nFromBar = std::max(0, m_nFromBar);
            // The 0 ends as -1 below, which CheckValues refuses. A start of 25 in a staff of 20
            // bars leaves the pair 24 and -1.
            m_nToBar = 0;
        } else {
            // Up to the bar before the first later bar whose meter differs, else to the staff's end.
            m_nToBar = m_nStaffBarCount;
            CScTimeSignMsg* startTime = TimeSignOf(start);
            for (CScBar* later = start->GetNextBar(); later; later = later->GetNextBar()) {
                CScTimeSignMsg* time = TimeSignOf(later);
                // IsEqual alone does not settle it: the numerators are compared as well. A bar
                // without a time signature does not end the run, and if the start bar has none the
                // run goes to the staff's end.
                if (startTime && time &&
                    (!time->IsEqual(startTime) || time->GetTimeUp() != startTime->GetTimeUp())) {
                    // The index from 0 of the changing bar equals the number from 1 of the bar
                    // before it. If bar 9 changes, its index 8 is stored, and the decrement below
                    // makes it 7, the index of bar 8.
                    m_nToBar = later->GetBarNo();
                    break;
                }
            }
        }
    }
    // "3 to 7" becomes 2 and 6. An empty field or a 0 becomes -1, which CheckValues refuses.
    --m_nFromBar;
    --m_nToBar;
    SortPair(&m_nFromBar, &m_nToBar);
}

// A first check against the score's bar count, without a message. A 0 passes here and is left to
// CheckValues, which does the exact test on the staff and tells the user. Without a score there is
// nothing to compare, and the answer is true.
bool CDlgChangeTime::IsBarRangeInScore()
{
    CScScore* score = m_pTimeSign ? m_pTimeSign->GetScore() : nullptr;
    if (!score)
        return true;
    const int count = score->GetBarCount();
    if (m_rangeButtons[kRangeFromTo]->isChecked()) {
        const int from = FieldNumber(lineEdit_FromBar);
        const int to = FieldNumber(lineEdit_ToBar);
        return from <= count && from >= 0 && to <= count && to >= 0;
    }
    if (m_rangeButtons[kRangeToLast]->isChecked()) {
        const int from = FieldNumber(lineEdit_FromToLastBar);
        return from <= count && from >= 0;
    }
    // This row has no typed end, so the test uses the pair that ReadBarRange worked out; that must
    // have run before.
    return m_nToBar - m_nFromBar + 1 != 0;
}

// Checks the meter first and then the range, so a wrong meter is reported before a wrong bar. The
// range is compared as indices, 0 to count - 1, while the message names bars from 1.
bool CDlgChangeTime::CheckValues()
{
    if (!CheckMeter())
        return false;
    CScBar* bar = BarOf(m_pTimeSign.get());
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (staff) {
        const int count = staff->GetBarCount();
        if (m_nFromBar < 0 || m_nFromBar >= count || m_nToBar < 0 || m_nToBar >= count) {
            QMessageBox::warning(this, tr("Cantivo"), tr("Bar range is from 1 to ") + QString::number(count),
                                 QMessageBox::Ok);
            return false;
        }
    }
    if (bar)
        SortPair(&m_nFromBar, &m_nToBar);
    return true;
}

void CDlgChangeTime::on_pushButton_OK_clicked()
{
    if (!m_pTimeSign)
        return;
    UpdateData(true);
    ReadBarRange();
    if (!IsBarRangeInScore())
        return;
    if (!CheckValues()) {
        // These are placeholders: the next OK reads the range from the fields again.
        m_nFromBar = m_nToBar = 1;
        return;
    }
    // Recorded whatever its size: a change of many bars is one undo step like any other.
    Save();
    // Follows Save, so that the views and pages are arranged with the new meter. The frame or its
    // view may be absent.
    if (CScoreView* view = m_pFrame ? m_pFrame->GetScoreView() : nullptr) {
        view->RefreshScoreViews(true);
        view->ArrangePages();
    }
    accept();
}

void CDlgChangeTime::on_pushButton_Cancel_clicked()
{
    // Save is the place where a record goes to ApplyRecord, so leaving this way applies nothing.
    reject();
}

// Gathers the final state of the controls and applies it. It expects m_nFromBar and m_nToBar to be
// checked indices from 0, and returns false when the time signature has no bar.
bool CDlgChangeTime::Save()
{
    // Applies the checked kind once more before the options and the numerator are read, so the
    // record is built from what the buttons show now.
    for (int kind = 0; kind < timesignkinds::kKindCount; ++kind) {
        if (m_kindButtons[kind]->isChecked()) {
            OnCmd_TimeSignKind(kind);
            break;
        }
    }
    OnCmd_Option();
    // OnCmd_Option re-read the controls; the checked numerator stands.
    IsBeatGroup();
    m_bAllStaffs = checkBox_AllStaffs->isChecked();
    for (int type = 0; type < 3; ++type) {
        if (m_timeTypeButtons[type]->isChecked())
            m_nTimeType = type;
    }
    CScBar* bar = BarOf(m_pTimeSign.get());
    if (!bar)
        return false;
    CScStaff* staff = bar->GetStaff();
    CScBar* start = staff ? staff->GetBarAt(m_nFromBar) : bar;
    // Set after IsBeatGroup, the last step to settle the total; otherwise the record would carry
    // an earlier numerator.
    m_pTimeSign->SetTimeUp(m_nTimeUpTotal);

    ScTimeSignRecord record;
    record.pBar = start;
    // The record borrows the dialog's own time signature and beam rules, which stay alive through
    // ApplyRecord below.
    record.pTimeSign = m_pTimeSign.get();
    // Rules the user never set leave the columns' automatic beaming as it is.
    record.pBeamGroups = m_bBeamGroupsSet ? m_pAutoBeamData.get() : nullptr;
    record.nStartBar = static_cast<short>(start ? start->GetBarNo() : 0);
    // Both ends belong to the range: indices 4 to 7 make 4 bars, and a single bar makes 1.
    record.nBarCount = static_cast<short>(m_nToBar - m_nFromBar + 1);
    record.nMeterKind = m_nTimeType;
    record.bWholeScore = m_bAllStaffs;
    // Each box its own bit of the bars: the warning bar lines 10, the courtesy meter 9, the bracket 8.
    record.bAttrA = checkBox_PRECHANGE->isChecked();
    record.bAttrB = checkBox_ShowTimeChange->isChecked();
    record.bAttrC = checkBox_PARENTH->isChecked();

    return ApplyRecord(&record);
}

void CDlgChangeTime::OnCmd_BeamGroupsClicked()
{
    on_pushButton_BEAMINFO_clicked();
}

// Opens the beam groups for the meter now chosen. Rules from an earlier opening are kept while the
// meter stays the same, so the user can come back to them.
void CDlgChangeTime::on_pushButton_BEAMINFO_clicked()
{
    if (!m_pTimeSign)
        return;
    // The groups are counted in the meter the kind buttons and Other now hold.
    UpdateData(true);
    for (int kind = 0; kind < timesignkinds::kKindCount; ++kind) {
        if (m_kindButtons[kind]->isChecked()) {
            OnCmd_TimeSignKind(kind);
            break;
        }
    }
    if (!CheckMeter())
        return;
    // Rules made for 4/4 have 4 and 4 stored beside them; once 3/4 is chosen the numerators differ
    // and a fresh set is started.
    if (!m_pAutoBeamData || m_nBeamDataUp != m_nTimeUpTotal || m_nBeamDataDown != m_nPakDown) {
        // Rules made for another meter do not add up in this one: start again. The bar's own meter opens on
        // the rules the bar beams by now, any other on the default groupings of the meter chosen.
        m_pAutoBeamData = std::make_unique<CScAutoBeamData>();
        // New rules are not yet the user's: until the dialog is accepted, Save passes none.
        m_bBeamGroupsSet = false;
        m_nBeamDataUp = m_nTimeUpTotal;
        m_nBeamDataDown = m_nPakDown;
        CScBar* bar = BarOf(m_pTimeSign.get());
        CScTimeSignMsg* barTime = TimeSignOf(bar);
        // Compared with the bar's stored meter, not with what the dialog opened on, and again by
        // numerator as well as by IsEqual.
        if (barTime && m_pTimeSign->IsEqual(barTime) && barTime->GetTimeUp() == m_nTimeUpTotal) {
            CScAutoBeamData::FindForTimeSign(bar, m_pAutoBeamData.get());
        } else {
            QVector<CScAutoBeamData::TimePart> parts;
            // A mixed meter has up to four parts, each with its own numerator and denominator;
            // parts not in use are left out of the list.
            for (int i = 0; i < 4; ++i) {
                if (m_pTimeSign->HasMixedPart(i))
                    parts << CScAutoBeamData::TimePart(m_pTimeSign->GetMixedTimeUpAt(i),
                                                       m_pTimeSign->GetMixedTimeDnAt(i));
            }
            CScAutoBeamData::ClearRules(m_pAutoBeamData.get());
            CScAutoBeamData::SetRuleText(m_pAutoBeamData.get(), m_nTimeUpTotal, m_nPakDown, parts);
        }
    }
    CDlgBeamGroups dialog(this);
    dialog.Init(m_pTimeSign.get(), m_pAutoBeamData.get(), GetTimeUpTotal());
    // Cancelling does not clear the mark, so groups accepted earlier for this same meter still
    // count as set.
    if (dialog.exec() == QDialog::Accepted)
        m_bBeamGroupsSet = true;
}

void CDlgChangeTime::on_pushButton_COMPOSITE_clicked()
{
    // The compound dialog's answer is the courtesy meter's bit: the box shows what OK will store.
    if (RunCompound(&m_bShowTimeChange))
        checkBox_ShowTimeChange->setChecked(m_bShowTimeChange);
}
