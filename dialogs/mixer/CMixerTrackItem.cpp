#include "dialogs/mixer/CMixerTrackItem.h"

#include "dialogs/mixer/CDlgChangeInstrument.h"
#include "dialogs/mixer/InstrumentMenuGroups.h"
#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/services/CMAppServices.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/staves/CScStaff.h"
#include "sound/dictionary/CSoundDB.h"
#include "sound/instruments/InstrumentCatalogue.h"
#include "sound/player/CMidiPlayer.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kActionChangePartSound = MakeActionCode("CgPS");

// With an output device of its own the staves play on their own channels; the built-in synthesizer follows
// the parts' automatic channels. The renderer decides the same way.
bool PlaysOnOwnChannels()
{
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    return player && player->GetMusicDeviceID() > 0;
}

// Sets a control while its signals are held, so that showing a value never writes it back.
template <class Control, class Setter>
void SetQuietly(Control* control, Setter set)
{
    const QSignalBlocker blocker(control);
    set(control);
}

} // namespace

CMixerTrackItem::CMixerTrackItem(CScStaff* pStaff, QWidget*)
    : QWidget(nullptr), m_pPart(pStaff ? pStaff->GetPart() : nullptr), m_pStaff(pStaff)
{
    SetupForm();
    InitControls();
}

CMixerTrackItem::~CMixerTrackItem() = default;

void CMixerTrackItem::SetupForm()
{
    setObjectName(QStringLiteral("CMixerTrackItem"));
    resize(947, 44);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    // Created in the form's tab order: channel, pan, transposition, volume, name, Mute, Solo, instrument.
    spinBox_Channel = new QSpinBox(this);
    spinBox_Channel->setObjectName(QStringLiteral("spinBox_Channel"));
    spinBox_Channel->setGeometry(450, 10, 42, 24);
    horizontalSlider_Pan = new QSlider(Qt::Horizontal, this);
    horizontalSlider_Pan->setObjectName(QStringLiteral("horizontalSlider_Pan"));
    horizontalSlider_Pan->setGeometry(700, 10, 160, 24);
    spinBox_Transpose = new QSpinBox(this);
    spinBox_Transpose->setObjectName(QStringLiteral("spinBox_Transpose"));
    spinBox_Transpose->setGeometry(880, 10, 42, 24);
    horizontalSlider_Volume = new QSlider(Qt::Horizontal, this);
    horizontalSlider_Volume->setObjectName(QStringLiteral("horizontalSlider_Volume"));
    horizontalSlider_Volume->setGeometry(190, 10, 160, 24);
    lineEdit_PartName = new QLineEdit(this);
    lineEdit_PartName->setObjectName(QStringLiteral("lineEdit_PartName"));
    lineEdit_PartName->setGeometry(20, 10, 151, 24);
    checkBox_Mute = new QCheckBox(this);
    checkBox_Mute->setObjectName(QStringLiteral("checkBox_Mute"));
    checkBox_Mute->setGeometry(372, 10, 21, 24);
    checkBox_Solo = new QCheckBox(this);
    checkBox_Solo->setObjectName(QStringLiteral("checkBox_Solo"));
    checkBox_Solo->setGeometry(412, 10, 21, 24);
    toolButton_Instrument = new QToolButton(this);
    toolButton_Instrument->setObjectName(QStringLiteral("toolButton_Instrument"));
    toolButton_Instrument->setGeometry(500, 10, 181, 24);
    toolButton_Instrument->setPopupMode(QToolButton::InstantPopup);
    toolButton_Instrument->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolButton_Instrument->setAutoRaise(true);
    toolButton_Instrument->setArrowType(Qt::DownArrow);
    toolButton_Instrument->setText(QStringLiteral("SomeSelection"));
}

CScStaff* CMixerTrackItem::FirstStaff() const
{
    return m_pPart && m_pPart->GetStaffCount() > 0 ? m_pPart->GetStaffAt(0) : nullptr;
}

int CMixerTrackItem::GetChannel() const
{
    CScStaff* first = FirstStaff();
    return first ? first->GetPlayChannelNo(PlaysOnOwnChannels()) : -1;
}

int CMixerTrackItem::GetStaffNo() const
{
    CScStaff* first = FirstStaff();
    return first ? first->GetStaffNo() : -1;
}

int CMixerTrackItem::GetProgramNo() const
{
    return m_pPart ? m_pPart->GetProgramNo() : 0;
}

bool CMixerTrackItem::IsSolo() const
{
    return checkBox_Solo->isChecked();
}

void CMixerTrackItem::SetMuteEnabled(bool bEnabled)
{
    checkBox_Mute->setEnabled(bEnabled);
}

void CMixerTrackItem::ClearSoloSilently()
{
    m_bSilent = true;
    checkBox_Solo->setChecked(false);
}

bool CMixerTrackItem::IsPartNameFocused() const
{
    return lineEdit_PartName->hasFocus();
}

void CMixerTrackItem::RefreshFromScore()
{
    UpdateControls();
    SelectCurrentInstrument();
}

CMixerTrackItem::PartState CMixerTrackItem::ReadPartState() const
{
    // A row shows the loudest and the rightmost of its part's staves; the last staff's channel wins.
    PartState state;
    for (int i = 0; m_pPart && i < m_pPart->GetStaffCount(); ++i) {
        CScStaff* staff = m_pPart->GetStaffAt(i);
        if (!staff)
            continue;
        state.nPan = std::max(state.nPan, static_cast<int>(static_cast<signed char>(staff->GetPan())));
        state.nVolume = std::max(state.nVolume, staff->GetVolume());
        state.bMute = staff->GetMuteFlag() && staff->GetSpecialMode() != 0;
        state.bSolo = staff->GetSpecialMode() == 2;
        state.nChannel = staff->GetPlayChannelNo(PlaysOnOwnChannels()) + 1;
    }
    // The staff name's lines come joined with a closing blank, which the field would keep in an edited name.
    state.strName = m_pStaff ? QString(m_pStaff->GetStaffName()).trimmed() : QString();
    if (state.strName.isEmpty())
        state.strName = tr("Piano");
    state.nTranspose = m_pPart ? m_pPart->GetNoteTransposeEffect().GetTranspose() : 0;
    return state;
}

void CMixerTrackItem::InitControls()
{
    // Values go in before the connections, so that building the row reports nothing.
    const PartState state = ReadPartState();
    lineEdit_PartName->setText(state.strName);
    connect(lineEdit_PartName, &QLineEdit::editingFinished, this,
            &CMixerTrackItem::lineEdit_PartName_editingFinished);
    horizontalSlider_Volume->setRange(0, 127);
    horizontalSlider_Pan->setRange(-64, 63);
    horizontalSlider_Volume->setValue(state.nVolume);
    horizontalSlider_Pan->setValue(state.nPan);
    connect(horizontalSlider_Volume, &QSlider::valueChanged, this,
            &CMixerTrackItem::horizontalSlider_Volume_valueChanged);
    connect(horizontalSlider_Pan, &QSlider::valueChanged, this, &CMixerTrackItem::horizontalSlider_Pan_valueChanged);
    checkBox_Mute->setChecked(state.bMute);
    checkBox_Solo->setChecked(state.bSolo);
    connect(checkBox_Mute, &QCheckBox::stateChanged, this, &CMixerTrackItem::checkBox_Mute_stateChanged);
    connect(checkBox_Solo, &QCheckBox::stateChanged, this, &CMixerTrackItem::checkBox_Solo_stateChanged);
    spinBox_Channel->setRange(1, 16);
    spinBox_Transpose->setRange(-24, 24);
    spinBox_Channel->setValue(state.nChannel);
    // An outside device plays every staff on the channel the staff names; the part's channel is the built-in
    // synthesizer's.
    if (PlaysOnOwnChannels())
        spinBox_Channel->setEnabled(false);
    spinBox_Transpose->setValue(state.nTranspose);
    connect(spinBox_Channel, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CMixerTrackItem::spinBox_Channel_valueChanged);
    connect(spinBox_Transpose, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CMixerTrackItem::spinBox_Transpose_valueChanged);
    BuildInstrumentMenu();
}

void CMixerTrackItem::UpdateControls()
{
    if (!m_pPart || !m_pStaff)
        return;
    const PartState state = ReadPartState();
    SetQuietly(lineEdit_PartName, [&](QLineEdit* c) { c->setText(state.strName); });
    SetQuietly(horizontalSlider_Volume, [&](QSlider* c) { c->setValue(state.nVolume); });
    SetQuietly(horizontalSlider_Pan, [&](QSlider* c) { c->setValue(state.nPan); });
    SetQuietly(checkBox_Mute, [&](QCheckBox* c) { c->setChecked(state.bMute); });
    SetQuietly(checkBox_Solo, [&](QCheckBox* c) { c->setChecked(state.bSolo); });
    SetQuietly(spinBox_Channel, [&](QSpinBox* c) { c->setValue(state.nChannel); });
    SetQuietly(spinBox_Transpose, [&](QSpinBox* c) { c->setValue(state.nTranspose); });
}

void CMixerTrackItem::lineEdit_PartName_editingFinished()
{
    // Leaving the field also finishes it: only a text the user changed is a name. A nameless staff shows
    // "Piano", which passing through the field must not write into the part and onto the page.
    if (!m_pPart || !lineEdit_PartName->isModified())
        return;
    lineEdit_PartName->setModified(false);
    const CMString text(lineEdit_PartName->text());
    m_pPart->SetPartName(text);
    // The name also becomes the first staff name of the part's first staff, which is made when missing.
    m_pPart->ApplyInstrumentName(text, true);
    emit trackItemPartNameChanged();
}

void CMixerTrackItem::horizontalSlider_Volume_valueChanged(int nValue)
{
    for (int i = 0; m_pPart && i < m_pPart->GetStaffCount(); ++i)
        m_pPart->GetStaffAt(i)->SetVolume(nValue);
    emit trackItemPlayValueChanged();
    emit trackItemVolumeChanged(GetChannel(), nValue);
}

void CMixerTrackItem::horizontalSlider_Pan_valueChanged(int nValue)
{
    for (int i = 0; m_pPart && i < m_pPart->GetStaffCount(); ++i)
        m_pPart->GetStaffAt(i)->SetPan(nValue);
    emit trackItemPlayValueChanged();
    emit trackItemPanChanged(GetChannel(), nValue);
}

void CMixerTrackItem::horizontalSlider_Volume_update()
{
    SetQuietly(horizontalSlider_Volume, [&](QSlider* c) { c->setValue(ReadPartState().nVolume); });
}

void CMixerTrackItem::horizontalSlider_Pan_update()
{
    SetQuietly(horizontalSlider_Pan, [&](QSlider* c) { c->setValue(ReadPartState().nPan); });
}

void CMixerTrackItem::checkBox_Mute_stateChanged(int nState)
{
    // A soloed staff keeps its mode and its remembered Mute choice.
    for (int i = 0; m_pPart && i < m_pPart->GetStaffCount(); ++i) {
        CScStaff* staff = m_pPart->GetStaffAt(i);
        if (staff->GetSpecialMode() == 2)
            continue;
        staff->SetSpecialMode(nState != 0 ? 1 : 0);
        staff->SetMuteFlag(nState != 0);
    }
    emit trackItemPlayValueChanged();
}

void CMixerTrackItem::ApplySolo(int nState)
{
    for (int i = 0; m_pPart && i < m_pPart->GetStaffCount(); ++i) {
        CScStaff* staff = m_pPart->GetStaffAt(i);
        if (nState != 0)
            staff->SetSpecialMode(2);
        else
            staff->SetSpecialMode(staff->GetMuteFlag() ? 1 : 0);
    }
}

void CMixerTrackItem::checkBox_Solo_stateChanged(int nState)
{
    ApplySolo(nState);
    if (!m_bSilent) {
        emit soloChanged(this);
        emit trackItemPlayValueChanged();
    }
    m_bSilent = false;
}

void CMixerTrackItem::spinBox_Channel_valueChanged(int nNewVal)
{
    const auto channel = static_cast<unsigned char>(nNewVal - 1);
    if (m_pPart) {
        m_pPart->SetAutoChannelNo(channel);
        for (int i = 0; i < m_pPart->GetStaffCount(); ++i)
            m_pPart->GetStaffAt(i)->SetStaffChannelNo(channel, true);
    }
    if (!m_bSilent) {
        emit channelChanged(this);
        emit trackItemPlayValueChanged();
    }
    m_bSilent = false;
}

void CMixerTrackItem::spinBox_Transpose_valueChanged(int nNewVal)
{
    emit trackItemTransposeChanged(GetStaffNo(), nNewVal);
}

void CMixerTrackItem::BuildInstrumentMenu()
{
    m_menuInstrument.clear();
    if (!CSoundDB::GetInstance())
        return;
    const bool bNotation = ApplicationMode::Get() == ApplicationMode::kNotation;
    InitInstrumentCatalogue();
    const std::vector<CDefaultInstrument_Info>& rows = GetDefaultInstruments();
    for (const char* group : gInstrumentGroups) {
        const QString title = QCoreApplication::translate("CDlgChangeInstrument", group);
        QMenu* sub = m_menuInstrument.addMenu(title);
        for (const CDefaultInstrument_Info& row : rows) {
            if (row.m_strName.isEmpty() || row.m_bForeignName)
                continue;
            if (QCoreApplication::translate("CDlgChangeInstrument", QString(row.m_strGroup).toUtf8().constData()) !=
                title)
                continue;
            // Rows marked for the notation layout only are left out of the scan layout's menus.
            if (row.m_bHidden && !bNotation)
                continue;
            QAction* action = sub->addAction(row.m_strName);
            action->setData(QString(row.m_strName));
        }
    }
    m_menuInstrument.setStyleSheet(
        QStringLiteral("QMenu {background-color:rgb(55,55,55); color: white;} QMenu::item:selected {color: rgb(0, "
                       "153, 204);} QMenu::item:disabled {color: rgb(157, 157, 157);}"));
    SelectCurrentInstrument();
    toolButton_Instrument->setMenu(&m_menuInstrument);
    connect(toolButton_Instrument->menu(), &QMenu::triggered, this, &CMixerTrackItem::instrumentSubMenu_triggered,
            Qt::UniqueConnection);
}

QAction* CMixerTrackItem::FindInstrumentAction(QWidget* pMenu, const QString& name)
{
    if (!pMenu)
        return nullptr;
    for (QAction* action : pMenu->actions()) {
        if (action->isSeparator())
            continue;
        if (QMenu* sub = action->menu()) {
            if (QAction* found = FindInstrumentAction(sub, name))
                return found;
            continue;
        }
        const QString data = action->data().toString();
        if (!data.isEmpty() && data == name)
            return action;
    }
    return nullptr;
}

void CMixerTrackItem::SetActionTicked(QAction* pAction, bool bTicked)
{
    if (!pAction)
        return;
    pAction->setCheckable(true);
    pAction->setChecked(bTicked);
    // The group's own entry carries the tick too, so the open menu shows where the instrument is.
    for (QObject* parent = pAction->parent(); auto* menu = qobject_cast<QMenu*>(parent); parent = menu->parent()) {
        if (QAction* own = menu->menuAction()) {
            own->setCheckable(true);
            own->setChecked(bTicked);
        }
    }
}

void CMixerTrackItem::SelectCurrentInstrument()
{
    if (!m_pPart)
        return;
    // An empty instrument name is the piano's only on a part that plays the piano's sound: an imported kit or
    // a part whose own sound no catalogue row plays (a contrabassoon) is shown under its own name instead.
    QString name = m_pPart->GetInstrumentName();
    if (name.isEmpty() && (m_pPart->GetProgramNo() == ScSoundCatalogue::GetPresetPatchID(0) ||
                           QString(m_pPart->GetPartName()).trimmed().isEmpty()))
        name = QStringLiteral("Piano");
    QAction* found = FindInstrumentAction(&m_menuInstrument, name);
    if (m_pCheckedAction && m_pCheckedAction != found)
        SetActionTicked(m_pCheckedAction, false);
    if (found) {
        SetActionTicked(found, true);
        m_pCheckedAction = found;
        toolButton_Instrument->setText(found->text());
    } else {
        m_pCheckedAction = nullptr;
        // The button has one row: a name of several lines reads on it as it does in the name field.
        toolButton_Instrument->setText(QString(m_pPart->GetPartName()).simplified());
    }
}

void CMixerTrackItem::instrumentSubMenu_triggered(QAction* action)
{
    CScScore* score = m_pPart ? m_pPart->GetScore() : nullptr;
    const QString name = action ? action->data().toString() : QString();
    if (!score || name.isEmpty())
        return;
    SetActionTicked(m_pCheckedAction, false);
    SetActionTicked(action, true);
    m_pCheckedAction = action;
    toolButton_Instrument->setText(action->text());

    CMString actionName = LoadTableString(4, 228);
    const bool opened = CScActionProcess::StartProcess(kActionChangePartSound, score, &actionName, true);
    CDlgChangeInstrument::ApplyInstrument(m_pPart, name);
    UpdateControls();
    if (opened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);

    // What a play started now would send is the part's new program; a kit or an unknown sound has none.
    const int patch = m_pPart->GetProgramNo();
    if (!m_bSilent) {
        emit instrumentChanged(this);
        emit trackItemPlayValueChanged();
        if (patch >= 0)
            emit trackItemInstrumentChanged(GetChannel(), patch);
    }
    RepaintScore(score);
    m_bSilent = false;
}

void CMixerTrackItem::RepaintScore(CScScore* pScore)
{
    if (pScore)
        pScore->Invalidate();
    QWidget* window = CMAppServices::Get()->GetMainWindow();
    if (CFrameView* frame = window ? window->findChild<CFrameView*>() : nullptr)
        frame->update();
}
