#include "dialogs/symbols/CDlgOcrTimeSign.h"

#include "dialogs/symbols/CDlgTimeSign_Composite.h"
#include "dialogs/symbols/CDlgTimeSign_Preview.h"
#include "dialogs/symbols/TimeNumerator.h"
#include "dialogs/symbols/TimeSignKinds.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/strings/CMStringList.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/BarEditRecords.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGraphicsView>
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

CScBar* BarOf(CScObject* object)
{
    return object ? qobject_cast<CScBar*>(object->GetSuperObjectOfKind(ScKind::kBar)) : nullptr;
}

} // namespace

CDlgOcrTimeSign::CDlgOcrTimeSign(QWidget* parent, CFrameView* frame) : QDialog(parent), m_pFrame(frame)
{
    SetOwner(this);
    setObjectName(QStringLiteral("CDlgOcrTimeSign"));
    setWindowTitle(tr("Time Signature"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);
    setFixedSize(539, 311);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    group->setGeometry(20, 10, 431, 71);
    auto* row = new QHBoxLayout(group);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    const struct
    {
        const char* pszName;
        const char* pszText;
    } buttons[] = {
        {"radioButton_2_2", "2\n2"}, {"radioButton_2_4", "2\n4"},   {"radioButton_3_4", "3\n4"},
        {"radioButton_4_4", "4\n4"}, {"radioButton_6_8", "6\n8"},   {"radioButton_SYM4_4", ""},
        {"radioButton_SYM2_2", ""},  {"radioButton_OTHER", "Other"},
    };
    QFont figures(QStringLiteral("Segoe UI"), 10);
    figures.setBold(true);
    m_pKindMapper = new QSignalMapper(this);
    for (int kind = 0; kind < 8; ++kind) {
        auto* button = new QRadioButton(group);
        button->setObjectName(QLatin1String(buttons[kind].pszName));
        if (kind == kKindOther) {
            button->setText(tr("Other"));
            button->setFont(QFont(QStringLiteral("Segoe UI"), 8));
        } else if (kind == kKindCommon || kind == kKindCut) {
            button->setFont(QFont(QStringLiteral("Segoe UI"), 10));
            const QSize size = kind == kKindCommon ? QSize(26, 34) : QSize(26, 42);
            button->setIcon(timesignkinds::SymbolIcon(kind, size));
            button->setIconSize(size);
        } else {
            button->setText(QLatin1String(buttons[kind].pszText));
            button->setFont(figures);
            if (kind == kKind3_4)
                button->setIconSize(QSize(24, 24));
        }
        row->addWidget(button);
        m_kindButtons[kind] = button;
        connect(button, &QRadioButton::clicked, m_pKindMapper, qOverload<>(&QSignalMapper::map));
        m_pKindMapper->setMapping(button, kind);
    }
    connect(m_pKindMapper, &QSignalMapper::mappedInt, this, &CDlgOcrTimeSign::OnCmd_TimeSignKind);

    lineEdit_OTHER_UP = new QLineEdit(this);
    lineEdit_OTHER_UP->setObjectName(QStringLiteral("lineEdit_OTHER_UP"));
    lineEdit_OTHER_UP->setGeometry(460, 18, 70, 22);
    lineEdit_OTHER_UP->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    lineEdit_OTHER_UP->setFont(QFont(QStringLiteral("Segoe UI"), 10));
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setGeometry(460, 40, 69, 16);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    comboBox_OTHER_DOWN = new QComboBox(this);
    comboBox_OTHER_DOWN->setObjectName(QStringLiteral("comboBox_OTHER_DOWN"));
    comboBox_OTHER_DOWN->setGeometry(460, 55, 70, 22);
    comboBox_OTHER_DOWN->setEditable(true);
    // A typed denominator is read from the edit text and checked at OK, never added to the list.
    comboBox_OTHER_DOWN->setInsertPolicy(QComboBox::NoInsert);
    comboBox_OTHER_DOWN->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    comboBox_OTHER_DOWN->setFont(QFont(QStringLiteral("Segoe UI"), 10));

    auto makeBox = [this](const char* name, const QString& text, int y, int width) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(30, y, width, 21);
        return box;
    };
    checkBox_SHOW = makeBox("checkBox_SHOW", tr("Show Times"), 120, 181);
    checkBox_PARENTH = makeBox("checkBox_PARENTH", tr("Show Bracket"), 161, 181);
    checkBox_PRECHANGE = makeBox("checkBox_PRECHANGE", tr("Show Time Changes Warning"), 203, 251);
    m_pOptionMapper = new QSignalMapper(this);
    int option = 0;
    for (QCheckBox* box : {checkBox_SHOW, checkBox_PARENTH, checkBox_PRECHANGE}) {
        connect(box, &QCheckBox::clicked, m_pOptionMapper, qOverload<>(&QSignalMapper::map));
        m_pOptionMapper->setMapping(box, option++);
    }
    connect(m_pOptionMapper, &QSignalMapper::mappedInt, this, [this] { OnCmd_Option(); });

    auto* picture = new QGraphicsView(this);
    picture->setObjectName(QStringLiteral("graphicsView"));
    picture->setGeometry(290, 107, 210, 135);
    CDlgTimeSign_Preview::FillStaffPicture(picture);
    widget_PREVIEW = new CDlgTimeSign_Preview(this);
    widget_PREVIEW->setObjectName(QStringLiteral("widget_PREVIEW"));
    widget_PREVIEW->setGeometry(290, 110, 191, 111);

    pushButton_COMPOSITE = new QPushButton(tr("Input compound time..."), this);
    pushButton_COMPOSITE->setObjectName(QStringLiteral("pushButton_COMPOSITE"));
    pushButton_COMPOSITE->setGeometry(40, 272, 201, 24);
    pushButton_COMPOSITE->setAutoDefault(false);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setGeometry(290, 268, 210, 32);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgOcrTimeSign::on_pushButton_OK_clicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgOcrTimeSign::on_pushButton_Cancel_clicked);
    QMetaObject::connectSlotsByName(this);

    if (CScScore* score = CurrentScore()) {
        connect(score, &CScScore::caretBarChanged, this, &CDlgOcrTimeSign::OnCmd_CaretBarChanged);
        // The working copy hangs under a bar of this score: the dialog cannot outlive it.
        connect(score, &QObject::destroyed, this, [this] {
            m_pTimeSign.reset();
            widget_PREVIEW->SetTimeSign(nullptr);
            close();
        });
    }
}

CDlgOcrTimeSign::~CDlgOcrTimeSign() = default;

QRadioButton* CDlgOcrTimeSign::KindButton(int kind) const
{
    return kind >= 0 && kind < 8 ? m_kindButtons[kind] : nullptr;
}

CScScore* CDlgOcrTimeSign::CurrentScore() const
{
    return m_pFrame ? m_pFrame->GetCurrentScore() : nullptr;
}

void CDlgOcrTimeSign::SetTimeSign(CScTimeSignMsg* timeSign)
{
    if (!timeSign)
        return;
    m_pTimeSign = std::make_unique<CScTimeSignMsg>(timeSign->GetSuperObject());
    m_pTimeSign->CopyFrom(timeSign);
    InitDialog();
}

int CDlgOcrTimeSign::GetComboIndex(int nPakDown)
{
    return timesignkinds::ComboIndexOf(nPakDown);
}

void CDlgOcrTimeSign::DoDataExchange(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        m_strTimeText = CMString(lineEdit_OTHER_UP->text());
        // What the list shows: an item, or a number typed over it that CheckValues judges.
        m_nTimeDn = timesignkinds::ShownDenominator(comboBox_OTHER_DOWN);
        m_bShowTime = checkBox_SHOW->isChecked();
        m_bShowBracket = checkBox_PARENTH->isChecked();
        m_bPreChange = checkBox_PRECHANGE->isChecked();
        return;
    }
    lineEdit_OTHER_UP->setText(m_strTimeText);
    comboBox_OTHER_DOWN->setEditText(QString::number(m_nTimeDn));
    checkBox_SHOW->setChecked(m_bShowTime);
    checkBox_PARENTH->setChecked(m_bShowBracket);
    checkBox_PRECHANGE->setChecked(m_bPreChange);
}

void CDlgOcrTimeSign::InitDialog()
{
    comboBox_OTHER_DOWN->clear();
    for (int i = 0; i < timesignkinds::kDenominatorCount; ++i)
        comboBox_OTHER_DOWN->addItem(QString::number(timesignkinds::DenominatorAt(i)));
    widget_PREVIEW->SetTimeSign(m_pTimeSign.get());
    Load();
    ShowOtherValues();
    UpdateData(false);
    const int kind = KindOfValues();
    m_kindButtons[kind]->setChecked(true);
    OnCmd_TimeSignKind(kind);
}

void CDlgOcrTimeSign::ShowOtherValues()
{
    if (!m_pTimeSign)
        return;
    m_pTimeSign->SetTimeText(m_strTimeText);
    lineEdit_OTHER_UP->setText(m_strTimeText);
    m_pTimeSign->SetTimeDn(m_nTimeDn);
    comboBox_OTHER_DOWN->setCurrentIndex(GetComboIndex(m_nTimeDn));
}

int CDlgOcrTimeSign::KindOfValues() const
{
    return timesignkinds::KindOf(m_strTimeText, m_nTimeDn, m_bSymbol);
}

void CDlgOcrTimeSign::Load()
{
    if (!m_pTimeSign)
        return;
    CScBar* bar = BarOf(m_pTimeSign.get());
    if (bar)
        m_nFirstBar = m_nLastBar = bar->GetBarNo() + 1;
    CScScore* score = m_pTimeSign->GetScore();
    CScSelect* selection = score ? score->GetSelect() : nullptr;
    if (selection && selection->IsAnySelected()) {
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
    m_strTimeText = m_pTimeSign->GetTimeText();
    m_nTimeDn = m_pTimeSign->GetTimeDn() & 0xFF;
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    m_nBarTimeMode = column && column->IsUpbeatBar() ? 1 : column && column->IsFreeTimeBar() ? 2 : 0;
    if (bar) {
        m_bPreChange = bar->IsViewAttrFlag10();
        m_bMixedPreChange = bar->IsViewAttrFlag9();
        m_bViewFlag8 = bar->IsViewAttrFlag8();
    }
}

void CDlgOcrTimeSign::OnCmd_TimeSignKind(int inCommandID)
{
    if (!m_pTimeSign || inCommandID < 0 || inCommandID > kKindOther)
        return;
    const bool other = inCommandID == kKindOther;
    lineEdit_OTHER_UP->setEnabled(other);
    comboBox_OTHER_DOWN->setEnabled(other);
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
    if (!other || timesignkinds::IsListedDenominator(down))
        comboBox_OTHER_DOWN->setCurrentIndex(GetComboIndex(down));
    m_pTimeSign->SetStyleFlag1(m_bSymbol);
    if (other)
        lineEdit_OTHER_UP->setFocus();
    DoPreview();
}

void CDlgOcrTimeSign::OnCmd_Option()
{
    UpdateData(true);
    if (m_pTimeSign) {
        m_pTimeSign->SetStyleFlag0(m_bShowTime);
        m_pTimeSign->SetStyleFlag2(m_bShowBracket);
    }
    DoPreview();
}

void CDlgOcrTimeSign::DoPreview()
{
    if (widget_PREVIEW)
        widget_PREVIEW->update();
}

int CDlgOcrTimeSign::IsBeatGroup()
{
    return timenumerator::Classify(m_strTimeText, m_nTimeDn, &m_nTimeUp);
}

void CDlgOcrTimeSign::ShowWarning()
{
    QMessageBox::warning(this, tr("Cantivo"), tr("The time signature entered is not valid"), QMessageBox::Ok);
}

bool CDlgOcrTimeSign::CheckValues()
{
    // A denominator outside the list (a typed 0 or 3) would give the bars a length no note fills.
    if (IsBeatGroup() == timenumerator::kInvalid || !timesignkinds::IsListedDenominator(m_nTimeDn)) {
        ShowWarning();
        return false;
    }
    CScBar* bar = BarOf(m_pTimeSign.get());
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    const int count = staff ? staff->GetBarCount() : 0;
    if (m_nFirstBar < 0 || m_nFirstBar >= count || m_nLastBar < 0 || m_nLastBar >= count) {
        ShowWarning();
        return false;
    }
    if (m_nFirstBar > m_nLastBar)
        std::swap(m_nFirstBar, m_nLastBar);
    return true;
}

void CDlgOcrTimeSign::on_pushButton_OK_clicked()
{
    if (!m_pTimeSign)
        return;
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
    auto* partList = bar ? qobject_cast<CScPartList*>(bar->GetSuperObjectOfKind(ScKind::kPartList)) : nullptr;
    CScSystem* firstSystem = partList ? partList->GetFirstSystem() : nullptr;
    const bool ossia = firstSystem && firstSystem->IsKindOf(ScKind::kOssiaSystem);
    m_pTimeSign->SetTimeUp(m_nTimeUp);

    ScTimeSignRecord record;
    record.pBar = start;
    record.pTimeSign = m_pTimeSign.get();
    record.pBeamGroups = nullptr;
    record.nStartBar = static_cast<short>(start ? start->GetBarNo() : 0);
    record.nBarCount = static_cast<short>(m_nLastBar - m_nFirstBar + 1);
    record.nMeterKind = m_nBarTimeMode;
    record.bWholeScore = m_bAllStaves;
    record.bAttrA = m_bPreChange;
    record.bAttrB = m_bMixedPreChange;
    record.bAttrC = m_bViewFlag8;

    CScScore* score = m_pTimeSign->GetScore();
    if (!score)
        return false;
    CMString name = LoadTableString(kEditActionNames, kTimeSignActionName);
    CScActionProcess::StartProcess(kActionTimeSign, score, &name, true);
    score->SetEditTarget(nullptr, true);
    {
        // Moving the caret would otherwise rebuild the working copy that the record still points at.
        const QScopedValueRollback<bool> applying(m_bApplying, true);
        score->ApplyTimeSignChange(&record);
        if (start)
            score->MoveCaretToBar(start->GetBarNo(), 1, false);
    }
    if (ossia)
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    else
        CScActionProcess::EndProcess(true, score, &record, true);
    return true;
}

void CDlgOcrTimeSign::OnCmd_CaretBarChanged(int)
{
    if (m_bApplying)
        return;
    CScScore* score = CurrentScore();
    // The caret is set before a click changes the selection: the bar of a selection still standing from
    // before would be the bar the user clicked away from.
    CScBar* bar = score ? score->GetCurrentBar(true) : nullptr;
    auto* time = bar ? qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign()) : nullptr;
    if (!time)
        return;
    m_pTimeSign = std::make_unique<CScTimeSignMsg>(time->GetSuperObject());
    m_pTimeSign->CopyFrom(time);
    m_strTimeText = m_pTimeSign->GetTimeText();
    m_nTimeDn = m_pTimeSign->GetTimeDn() & 0xFF;
    m_bSymbol = m_pTimeSign->IsStyleFlag1();
    ShowOtherValues();
    const int kind = KindOfValues();
    m_kindButtons[kind]->setChecked(true);
    OnCmd_TimeSignKind(kind);
    UpdateData(false);
    m_nFirstBar = m_nLastBar = bar->GetBarNo() + 1;
    widget_PREVIEW->SetTimeSign(m_pTimeSign.get());
    DoPreview();
}

void CDlgOcrTimeSign::on_pushButton_COMPOSITE_clicked()
{
    if (!m_pTimeSign)
        return;
    CDlgTimeSign_Composite dialog(this);
    dialog.SetTimeSign(m_pTimeSign.get(), m_bMixedPreChange);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_bMixedPreChange = dialog.m_bPreChange;
    DoPreview();
}

void CDlgOcrTimeSign::on_pushButton_Cancel_clicked()
{
    reject();
}
