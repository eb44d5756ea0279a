#include "dialogs/symbols/CDlgStaffConnect.h"

#include "editor/CScoreView.h"

#include "foundation/strings/CMStringList.h"
#include "foundation/ui/InteractionHelpers.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The undo names of a press (entries of the action-name table).
constexpr int kNameConnect = 229;
constexpr int kNameDisconnect = 230;

// Mark values of one connection kind.
constexpr int kNoGroup = 0;
constexpr int kGroupFirst = 1;
constexpr int kGroupInner = 2;
constexpr int kGroupLast = 3;
constexpr int kGroupAlone = 4;

// The staff whose marks a system staff shows: its own staff, else the first staff of the part of its id. Each
// staff of a part keeps its own mark, so a brace can join a piano's two staves and a group can end at a
// part's last staff, as the system draws them and the export reads them.
CScStaff* ConnectionStaff(CScSystem* system, int position)
{
    CScSystemStaff* systemStaff = position >= 0 ? system->GetSystemStaffAt(position) : nullptr;
    if (!systemStaff)
        return nullptr;
    CScStaff* staff = systemStaff->GetStaff();
    return staff ? staff : systemStaff->FindPartFirstStaff();
}

// A system staff's position among all system staves of its system, hidden ones included. Counted in the
// list itself, so that an ossia system's staves have their own positions as a regular system's do.
int PositionInSystem(CScSystem* system, CScSystemStaff* systemStaff)
{
    for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
        if (system->GetSystemStaffAt(i) == systemStaff)
            return i;
    }
    return -1;
}

// The shown system staff of the system that draws the staff. The staves of one part share their system
// staves' number (the part's id), so a piano's left hand is found by its staff, not by that number; the
// number is the way in only for a system staff that names no staff of its own.
CScSystemStaff* ShownSystemStaffOf(CScSystem* system, CScStaff* staff)
{
    for (int i = 0; staff && i < system->GetSystemStaffCount(); ++i) {
        CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
        if (systemStaff->GetStaff() == staff)
            return systemStaff->IsVisible() ? systemStaff : nullptr;
    }
    CScPart* part = staff ? staff->GetPart() : nullptr;
    return part ? system->FindSystemStaffByNo(part->GetPartID(), true) : nullptr;
}

// The four kinds that take room before the staves: brace, bracket, sub-bracket, quarter-bracket.
bool TakesRoomBeforeStaves(int type)
{
    return type >= 1 && type <= 4;
}

} // namespace

int CDlgStaffConnect::MarkKindOfType(int type)
{
    // Barline, brace, bracket, sub-bracket, quarter-bracket, dotted line.
    static constexpr int kKinds[kTypeCount] = {0, 2, 1, 3, 5, 4};
    return type >= 0 && type < kTypeCount ? kKinds[type] : 0;
}

CDlgStaffConnect::CDlgStaffConnect(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgStaffConnect"));
    setWindowTitle(tr("Organize Staves"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    SetOwner(this);
    auto* grid = new QGridLayout(this);
    comboBox_StaffFrom = new QComboBox(this);
    comboBox_StaffFrom->setObjectName(QStringLiteral("comboBox_StaffFrom"));
    comboBox_StaffTo = new QComboBox(this);
    comboBox_StaffTo->setObjectName(QStringLiteral("comboBox_StaffTo"));
    setMaximumSize(440, 325);
    resize(346, 310);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    for (QComboBox* box : {comboBox_StaffFrom, comboBox_StaffTo}) {
        box->setMinimumHeight(22);
        box->setMaximumWidth(240);
    }
    auto* fromLabel = new QLabel(tr("From"), this);
    fromLabel->setObjectName(QStringLiteral("label_2"));
    auto* toLabel = new QLabel(tr("To"), this);
    toLabel->setObjectName(QStringLiteral("label_3"));
    for (QLabel* label : {fromLabel, toLabel}) {
        label->setFixedWidth(90);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    grid->addWidget(fromLabel, 0, 0);
    grid->addWidget(comboBox_StaffFrom, 0, 1);
    grid->addWidget(toLabel, 1, 0);
    grid->addWidget(comboBox_StaffTo, 1, 1);
    auto* types = new QGroupBox(tr("Connection Type"), this);
    types->setObjectName(QStringLiteral("groupBox"));
    auto* typeGrid = new QGridLayout(types);
    typeGrid->setSpacing(6);
    typeGrid->setContentsMargins(11, 11, 11, 11);
    auto* typeLayout = new QVBoxLayout;
    typeGrid->addLayout(typeLayout, 0, 0);
    graphicsView_Preview = new QGraphicsView(types);
    graphicsView_Preview->setObjectName(QStringLiteral("graphicsView_Preview"));
    graphicsView_Preview->setFixedSize(156, 120);
    graphicsView_Preview->setLayoutDirection(Qt::LeftToRight);
    typeGrid->addWidget(graphicsView_Preview, 0, 1);
    auto* typeGroup = new QButtonGroup(this);
    const char* const texts[kTypeCount] = {QT_TR_NOOP("Barline"),     QT_TR_NOOP("Brace"),
                                           QT_TR_NOOP("Bracket"),     QT_TR_NOOP("Sub-Bracket"),
                                           QT_TR_NOOP("Quarter-Bracket"), QT_TR_NOOP("Dotted Line")};
    const char* const names[kTypeCount] = {"radioButton_MeasLine",    "radioButton_BowBundle",
                                           "radioButton_CrampBundle",  "radioButton_DCrampBundle",
                                           "radioButton_TCrampBundle", "radioButton_DottedLine"};
    for (int type = 0; type < kTypeCount; ++type) {
        auto* button = new QRadioButton(tr(texts[type]), types);
        button->setObjectName(QString::fromLatin1(names[type]));
        typeGroup->addButton(button, type);
        typeLayout->addWidget(button);
    }
    connect(typeGroup, &QButtonGroup::idClicked, this, &CDlgStaffConnect::OnCmd_ConnectType);
    grid->addWidget(types, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    auto* link = new QPushButton(tr("Connect"), this);
    link->setObjectName(QStringLiteral("pushButton_Link"));
    auto* split = new QPushButton(tr("Disconnect"), this);
    split->setObjectName(QStringLiteral("pushButton_Divistion"));
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("pushButton_Cancel"));
    for (QPushButton* button : {link, split, close}) {
        button->setAutoDefault(false);
        button->setMinimumHeight(25);
        buttons->addWidget(button);
    }
    split->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    close->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    close->setDefault(true);
    grid->addLayout(buttons, 3, 0, 1, 2);
    FillStaffList(comboBox_StaffFrom);
    FillStaffList(comboBox_StaffTo);
    OnCmd_ConnectType(0);
    QMetaObject::connectSlotsByName(this);
}

CScPartList* CDlgStaffConnect::CurrentPartList() const
{
    if (!m_pScore)
        return nullptr;
    // An ossia system carries its own parts; its staves are chosen among them.
    if (auto* ossia = qobject_cast<CScOssiaSystem*>(m_pScore->GetCurrentSystem()))
        return ossia->GetPartList();
    return m_pScore->GetPartList();
}

void CDlgStaffConnect::FillStaffList(QComboBox* box)
{
    CScPartList* parts = CurrentPartList();
    for (int p = 0; parts && p < parts->GetPartCount(); ++p) {
        CScPart* part = parts->GetPartAt(p);
        for (int s = 0; part && s < part->GetStaffCount(); ++s) {
            QString name = m_pScore->GetPartDisplayName(part->GetPartID());
            if (name.isEmpty())
                name = tr("Stave");
            box->addItem(QStringLiteral("ID %1 - %2").arg(part->GetPartID()).arg(name));
        }
    }
}

CScStaff* CDlgStaffConnect::StaffAt(int index) const
{
    CScPartList* parts = index >= 0 ? CurrentPartList() : nullptr;
    CScStaff* staff = parts ? parts->GetStaffAt(index) : nullptr;
    return staff && staff->GetPart() ? staff : nullptr;
}

void CDlgStaffConnect::OnCmd_ConnectType(int type)
{
    m_nType = type;
    graphicsView_Preview->setStyleSheet(
        QStringLiteral("background-image:url(:/Image/Resources/images/IMG_StaffConnect%1.PNG)").arg(type + 1));
    graphicsView_Preview->viewport()->update();
}

void CDlgStaffConnect::ApplyRange(int kind, bool connect, CScStaff* firstStaff, CScStaff* lastStaff)
{
    CScSystem* system = m_pScore->GetCurrentSystem();
    if (!system)
        return;
    CScSystemStaff* first = ShownSystemStaffOf(system, firstStaff);
    CScSystemStaff* last = ShownSystemStaffOf(system, lastStaff);
    if (!first || !last)
        return;
    int a = PositionInSystem(system, first);
    int b = PositionInSystem(system, last);
    SortPair(&a, &b);
    if (connect) {
        CScStaff* top = ConnectionStaff(system, a);
        CScStaff* bottom = ConnectionStaff(system, b);
        if (!top || !bottom)
            return;
        top->SetChannelParam(kind, a == b ? kGroupAlone : kGroupFirst);
        if (a != b)
            bottom->SetChannelParam(kind, kGroupLast);
        for (int p = a + 1; p < b; ++p) {
            if (CScStaff* staff = ConnectionStaff(system, p))
                staff->SetChannelParam(kind, kGroupInner);
        }
    } else {
        for (int p = a; p <= b; ++p) {
            if (CScStaff* staff = ConnectionStaff(system, p))
                staff->SetChannelParam(kind, kNoGroup);
        }
    }
    // A group that ran into the range from above now ends above it; one that ran on below now starts below.
    if (CScStaff* above = a > 0 ? ConnectionStaff(system, a - 1) : nullptr) {
        const int mark = above->GetChannelParam(kind);
        if (mark == kGroupInner)
            above->SetChannelParam(kind, kGroupLast);
        else if (mark == kGroupFirst)
            above->SetChannelParam(kind, kGroupAlone);
    }
    if (CScStaff* below = b < system->GetSystemStaffCount() - 1 ? ConnectionStaff(system, b + 1) : nullptr) {
        const int mark = below->GetChannelParam(kind);
        if (mark == kGroupInner)
            below->SetChannelParam(kind, kGroupFirst);
        else if (mark == kGroupLast)
            below->SetChannelParam(kind, kGroupAlone);
    }
}

void CDlgStaffConnect::Press(bool connect)
{
    CScStaff* first = StaffAt(comboBox_StaffFrom->currentIndex());
    CScStaff* last = StaffAt(comboBox_StaffTo->currentIndex());
    if (!first || !last)
        return;
    CMString name = LoadTableString(4, connect ? kNameConnect : kNameDisconnect);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("Unde"), m_pScore, &name, true);
    const bool ossia = qobject_cast<CScOssiaSystem*>(m_pScore->GetCurrentSystem()) != nullptr;
    ApplyRange(MarkKindOfType(m_nType), connect, first, last);
    // An ossia system stands where its staves are; only regular systems make room for braces and brackets.
    if (TakesRoomBeforeStaves(m_nType) && !ossia)
        m_pScore->UpdateSystemIndents();
    m_pScore->Invalidate();
    if (opened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->RefreshScoreViews(false);
}

void CDlgStaffConnect::on_pushButton_Link_clicked()
{
    Press(true);
}

void CDlgStaffConnect::on_pushButton_Divistion_clicked()
{
    Press(false);
}

void CDlgStaffConnect::on_pushButton_Cancel_clicked()
{
    reject();
}
