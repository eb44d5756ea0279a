/*
 * Edits the meter of a range of bars on a working copy and writes it to the score as one record on
 * OK. SetTimeSign copies the given signature, Load reads its values and the bar range, and
 * InitDialog passes them to the controls. OK reads the controls back and checks the meter and the
 * range, then Save fills the record and applies it. The range is held 1-based while the dialog is
 * open and turned 0-based just before the check, so CheckValues and Save expect 0-based bars.
 */
#include "dialogs/symbols/CDlgOcrTimeSign.h"

#include "dialogs/symbols/CDlgTimeSign_Preview.h"
#include "dialogs/symbols/TimeSignKinds.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/ui/InteractionHelpers.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/KindCode.h"
#include "score/root/BarEditRecords.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGraphicsView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMessageBox>

namespace {

// Gives null for a null object and for one with no bar above it; the callers test for that.
CScBar* BarOf(CScObject* object)
{
    return object ? qobject_cast<CScBar*>(object->GetSuperObjectOfKind(ScKind::kBar)) : nullptr;
}

} // namespace

CDlgOcrTimeSign::CDlgOcrTimeSign(QWidget* parent, CFrameView* frame) : CDlgMeterBase(parent, frame)
{
    setObjectName(QStringLiteral("CDlgOcrTimeSign"));
    setFixedSize(539, 311);

    QFont figures(QStringLiteral("Segoe UI"), 10);
    figures.setBold(true);
    QGroupBox* group = MakeKindGroup(figures, QFont(QStringLiteral("Segoe UI"), 10));
    group->setGeometry(20, 10, 431, 71);
    m_kindButtons[kKindOther]->setFont(QFont(QStringLiteral("Segoe UI"), 8));

    lineEdit_OTHER_UP->setGeometry(460, 18, 70, 22);
    lineEdit_OTHER_UP->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setGeometry(460, 40, 69, 16);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    comboBox_OTHER_DOWN->setGeometry(460, 55, 70, 22);
    comboBox_OTHER_DOWN->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);

    checkBox_SHOW->setGeometry(30, 120, 181, 21);
    checkBox_PARENTH->setGeometry(30, 161, 181, 21);
    checkBox_PRECHANGE->setGeometry(30, 203, 251, 21);

    auto* picture = new QGraphicsView(this);
    picture->setObjectName(QStringLiteral("graphicsView"));
    picture->setGeometry(290, 107, 210, 135);
    CDlgTimeSign_Preview::FillStaffPicture(picture);
    // The preview lies over the staff picture, 3 pixels below its top.
    widget_PREVIEW->setGeometry(290, 110, 191, 111);
    // The picture was created after the preview and so lies above it in the stacking order;
    // without this call it would cover the preview.
    widget_PREVIEW->raise();

    pushButton_COMPOSITE->setGeometry(40, 272, 201, 24);
    buttonBox->setGeometry(290, 268, 210, 32);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgOcrTimeSign::on_pushButton_OK_clicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgOcrTimeSign::on_pushButton_Cancel_clicked);
    // Connects slots by the object names of the child widgets, so it has to come after they exist.
    // The OK and Cancel handlers are not slots and are connected by hand above.
    QMetaObject::connectSlotsByName(this);
    RetranslateUi();
}

CDlgOcrTimeSign::~CDlgOcrTimeSign() = default;

void CDlgOcrTimeSign::RetranslateUi()
{
    CDlgMeterBase::RetranslateUi();
    setWindowTitle(tr("Time Signature"));
    checkBox_SHOW->setText(tr("Show Times"));
    checkBox_PARENTH->setText(tr("Show Bracket"));
    checkBox_PRECHANGE->setText(tr("Show Time Changes Warning"));
}

void CDlgOcrTimeSign::SetTimeSign(CScTimeSignMsg* timeSign)
{
    if (!timeSign)
        return;
    CopyTimeSign(timeSign);
    InitDialog();
}

void CDlgOcrTimeSign::InitDialog()
{
    // Load has to run first: the calls after it pass on the values it read.
    Load();
    ApplyTimeUpText(m_strTimeUp);
    ApplyTimeDown(m_nPakDown);
    UpdateData(false);
    ChooseKindOfValues();
}

void CDlgOcrTimeSign::Load()
{
    if (!m_pTimeSign)
        return;
    CScBar* bar = BarOf(m_pTimeSign.get());
    // GetBarNo counts from 0, the held range from 1. The signature's own bar is the range unless a
    // selection replaces it below.
    if (bar)
        m_nFirstBar = m_nLastBar = bar->GetBarNo() + 1;
    CScScore* score = m_pTimeSign->GetScore();
    CScSelect* selection = score ? score->GetSelect() : nullptr;
    if (selection && selection->IsAnySelected()) {
        // The ends start at -1, so a range that was not filled in leaves the single bar standing.
        // Ends of 7 and 4 give the held range 5 to 8.
        int first = -1;
        int last = -1;
        selection->GetSelectRange(&first, &last, nullptr, nullptr, nullptr);
        // A selection made from a later bar back to an earlier one reports its ends in that order.
        if (first >= 0 && last >= 0) {
            m_nFirstBar = std::min(first, last) + 1;
            m_nLastBar = std::max(first, last) + 1;
        }
    }
    m_bShowTime = m_pTimeSign->IsStyleFlag0();
    m_bSymbol = m_pTimeSign->IsStyleFlag1();
    m_bShowBracket = m_pTimeSign->IsStyleFlag2();
    m_strTimeUp = m_pTimeSign->GetTimeText();
    m_nPakDown = m_pTimeSign->GetTimeDn() & 0xFF;
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    // 1 stands for an upbeat bar, 2 for free time and 0 for the rest. A bar that is both counts as
    // an upbeat, and a missing column gives 0.
    m_nBarTimeMode = column && column->IsUpbeatBar() ? 1 : column && column->IsFreeTimeBar() ? 2 : 0;
    // Without a bar these three flags keep the values they had.
    if (bar) {
        m_bPreChange = bar->IsViewAttrFlag10();
        m_bMixedPreChange = bar->IsViewAttrFlag9();
        m_bViewFlag8 = bar->IsViewAttrFlag8();
    }
}

bool CDlgOcrTimeSign::CheckValues()
{
    if (!CheckMeter())
        return false;
    CScBar* bar = BarOf(m_pTimeSign.get());
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    const int count = staff ? staff->GetBarCount() : 0;
    // The ends are 0-based here: a staff of 12 bars accepts 0 to 11. With no bar or staff the
    // count is 0 and every range is refused.
    if (m_nFirstBar < 0 || m_nFirstBar >= count || m_nLastBar < 0 || m_nLastBar >= count) {
        QMessageBox::warning(this, tr("Cantivo"), tr("The time signature entered is not valid"), QMessageBox::Ok);
        return false;
    }
    SortPair(&m_nFirstBar, &m_nLastBar);
    return true;
}

void CDlgOcrTimeSign::on_pushButton_OK_clicked()
{
    if (!m_pTimeSign)
        return;
    // The entries are read before the range is converted and checked. A held range of 5 to 8
    // becomes 4 to 7 for CheckValues and Save.
    UpdateData(true);
    const int heldFirst = m_nFirstBar;
    const int heldLast = m_nLastBar;
    m_nFirstBar = std::min(heldFirst, heldLast) - 1;
    m_nLastBar = std::max(heldFirst, heldLast) - 1;
    if (!CheckValues()) {
        // The dialog stays open on the range it held, so that a corrected entry reaches the same bars.
        m_nFirstBar = heldFirst;
        m_nLastBar = heldLast;
        return;
    }
    // Recorded whatever its size: a change of many bars is one undo step like any other.
    Save();
    if (CScoreView* view = m_pFrame ? m_pFrame->GetScoreView() : nullptr)
        view->ArrangePages();
    accept();
}

bool CDlgOcrTimeSign::Save()
{
    // The buttons stand in the order of the Kind enum, so the index is the kind itself; the first
    // checked one ends the search.
    for (int kind = 0; kind < 8; ++kind) {
        if (m_kindButtons[kind]->isChecked()) {
            OnCmd_TimeSignKind(kind);
            break;
        }
    }
    OnCmd_Option();
    // OnCmd_Option re-read the controls; the checked range and numerator stand.
    IsBeatGroup();
    CScBar* bar = BarOf(m_pTimeSign.get());
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    CScBar* start = staff ? staff->GetBarAt(m_nFirstBar) : nullptr;
    m_pTimeSign->SetTimeUp(m_nTimeUpTotal);

    ScTimeSignRecord record;
    record.pBar = start;
    // The record only borrows the working copy, which stays in m_pTimeSign.
    record.pTimeSign = m_pTimeSign.get();
    record.pBeamGroups = nullptr;
    record.nStartBar = static_cast<short>(start ? start->GetBarNo() : 0);
    // Both ends count: bars 4 to 7 give 7 - 4 + 1 = 4 bars.
    record.nBarCount = static_cast<short>(m_nLastBar - m_nFirstBar + 1);
    record.nMeterKind = m_nBarTimeMode;
    record.bWholeScore = m_bAllStaves;
    // Load took these three from the bar's view flags 10, 9 and 8, in this order.
    record.bAttrA = m_bPreChange;
    record.bAttrB = m_bMixedPreChange;
    record.bAttrC = m_bViewFlag8;
    return ApplyRecord(&record);
}

// When FollowCaret returns no bar, the range stays as it was.
void CDlgOcrTimeSign::OnCmd_CaretBarChanged(int)
{
    // The range becomes the clicked bar; the boxes keep what they hold.
    if (CScBar* bar = FollowCaret())
        m_nFirstBar = m_nLastBar = bar->GetBarNo() + 1;
}

void CDlgOcrTimeSign::on_pushButton_COMPOSITE_clicked()
{
    // The flag is passed by address, so a value written there reaches bAttrB of the record at the
    // next Save.
    RunCompound(&m_bMixedPreChange);
}

void CDlgOcrTimeSign::on_pushButton_Cancel_clicked()
{
    reject();
}
