#include "dialogs/symbols/CDlgStaffConnect.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QButtonGroup>
#include <QComboBox>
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

// The staff whose marks a system staff shows: the first staff of the part of its id, else its own staff.
CScStaff* ConnectionStaff(CScSystem* system, int position)
{
    CScSystemStaff* systemStaff = position >= 0 ? system->GetSystemStaffAt(position) : nullptr;
    if (!systemStaff)
        return nullptr;
    CScStaff* staff = systemStaff->FindPart();
    return staff ? staff : systemStaff->GetStaff();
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
    grid->addWidget(new QLabel(tr("From"), this), 0, 0, Qt::AlignRight);
    grid->addWidget(comboBox_StaffFrom, 0, 1);
    grid->addWidget(new QLabel(tr("To"), this), 1, 0, Qt::AlignRight);
    grid->addWidget(comboBox_StaffTo, 1, 1);
    auto* types = new QGroupBox(tr("Connection Type"), this);
    auto* typeLayout = new QVBoxLayout(types);
    auto* typeGroup = new QButtonGroup(this);
    const char* const texts[kTypeCount] = {QT_TR_NOOP("Barline"),     QT_TR_NOOP("Brace"),
                                           QT_TR_NOOP("Bracket"),     QT_TR_NOOP("Sub-Bracket"),
                                           QT_TR_NOOP("Quarter-Bracket"), QT_TR_NOOP("Dotted Line")};
    for (int type = 0; type < kTypeCount; ++type) {
        auto* button = new QRadioButton(tr(texts[type]), types);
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
        buttons->addWidget(button);
    }
    close->setDefault(true);
    grid->addLayout(buttons, 3, 0, 1, 2);
    FillStaffList(comboBox_StaffFrom);
    FillStaffList(comboBox_StaffTo);
    OnCmd_ConnectType(0);
    QMetaObject::connectSlotsByName(this);
}

void CDlgStaffConnect::FillStaffList(QComboBox* box)
{
    CScPartList* parts = m_pScore ? m_pScore->GetPartList() : nullptr;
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

short CDlgStaffConnect::PartIdAt(int index) const
{
    CScPartList* parts = m_pScore && index >= 0 ? m_pScore->GetPartList() : nullptr;
    CScStaff* staff = parts ? parts->GetStaffAt(index) : nullptr;
    CScPart* part = staff ? staff->GetPart() : nullptr;
    return part ? part->GetPartID() : -1;
}

void CDlgStaffConnect::OnCmd_ConnectType(int type)
{
    m_nType = type;
}

void CDlgStaffConnect::ApplyRange(int kind, bool connect, short firstId, short lastId)
{
    CScSystem* system = m_pScore->GetCurrentSystem();
    if (!system)
        return;
    CScSystemStaff* first = system->FindSystemStaffByNo(firstId, true);
    CScSystemStaff* last = system->FindSystemStaffByNo(lastId, true);
    if (!first || !last)
        return;
    int a = first->GetIndexInSystem();
    int b = last->GetIndexInSystem();
    if (a > b)
        std::swap(a, b);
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
    const short firstId = PartIdAt(comboBox_StaffFrom->currentIndex());
    const short lastId = PartIdAt(comboBox_StaffTo->currentIndex());
    if (firstId < 0 || lastId < 0)
        return;
    CMString name = LoadTableString(4, connect ? kNameConnect : kNameDisconnect);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("Unde"), m_pScore, &name, true);
    ApplyRange(MarkKindOfType(m_nType), connect, firstId, lastId);
    m_pScore->Invalidate();
    if (opened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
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
