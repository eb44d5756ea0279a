#include "dialogs/mixer/CDlgMixer.h"

#include "dialogs/common/PlayStopKey.h"
#include "dialogs/mixer/CMixerTrackItem.h"
#include "foundation/ui/InteractionHelpers.h"
#include "score/core/CScObjectList.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QScrollArea>
#include <QSpacerItem>

#include <algorithm>

namespace {

// The header's column titles with their width limits, left to right above the rows' controls. Some maximum
// widths are below their minimum; the minimum then decides, as the layout engine applies it last.
struct HeaderColumn
{
    const char* text;
    int minWidth;
    int maxWidth; // 0: no limit
};
const HeaderColumn kHeaderColumns[8] = {
    {QT_TRANSLATE_NOOP("CDlgMixer", "Name"), 175, 190},     {QT_TRANSLATE_NOOP("CDlgMixer", "Volume"), 175, 170},
    {QT_TRANSLATE_NOOP("CDlgMixer", "Mute"), 45, 45},       {QT_TRANSLATE_NOOP("CDlgMixer", "Solo"), 30, 35},
    {QT_TRANSLATE_NOOP("CDlgMixer", "Channel"), 55, 50},    {QT_TRANSLATE_NOOP("CDlgMixer", "Instrument"), 195, 185},
    {QT_TRANSLATE_NOOP("CDlgMixer", "Pan"), 175, 180},      {QT_TRANSLATE_NOOP("CDlgMixer", "Transpose"), 0, 0},
};

// More rows than this make the window scroll when it first grows.
constexpr int kRowsShownAtMost = 16;

} // namespace

CDlgMixer::CDlgMixer(CScScore* pScore, QWidget* pParent) : QDialog(pParent), m_pScore(pScore)
{
    m_widgetTracks.setObjectName(QStringLiteral("widget_Tracks"));
    m_widgetTracks.setLayout(&m_layoutTracks);
    SetupForm();
    SetDialogStayOnTop(this, false);
    scrollArea_Tracks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ConnectScore(nullptr);
    FillTracks();
    AddPlayStopKey(this);
}

CDlgMixer::~CDlgMixer()
{
    // The scroll area owns the track container once a fill put it there; it must not delete a member.
    if (scrollArea_Tracks->widget() == &m_widgetTracks)
        scrollArea_Tracks->takeWidget();
}

void CDlgMixer::SetupForm()
{
    setObjectName(QStringLiteral("CDlgMixer"));
    resize(955, 405);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->setObjectName(QStringLiteral("horizontalLayout"));
    header->setSpacing(0);
    header->setSizeConstraint(QLayout::SetFixedSize);
    header->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    for (int i = 0; i < 8; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("label_%1").arg(9 + i));
        const HeaderColumn& column = kHeaderColumns[i];
        label->setMinimumSize(column.minWidth, 0);
        label->setMaximumSize(column.maxWidth > 0 ? std::max(column.minWidth, column.maxWidth) : 16777215, 16777215);
        header->addWidget(label);
        m_apHeaders[i] = label;
    }
    for (int i = 0; i < header->count(); ++i)
        header->setStretch(i, 1);
    verticalLayout->addLayout(header);
    scrollArea_Tracks = new QScrollArea(this);
    scrollArea_Tracks->setObjectName(QStringLiteral("scrollArea_Tracks"));
    scrollArea_Tracks->setMinimumSize(0, 0);
    scrollArea_Tracks->setFrameShape(QFrame::NoFrame);
    scrollArea_Tracks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_Tracks->setWidgetResizable(true);
    auto* placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    placeholder->setGeometry(0, 0, 938, 383);
    scrollArea_Tracks->setWidget(placeholder);
    verticalLayout->addWidget(scrollArea_Tracks);
    Retranslate();
}

void CDlgMixer::Retranslate()
{
    setWindowTitle(tr("Mixer"));
    for (int i = 0; i < 8; ++i)
        m_apHeaders[i]->setText(tr(kHeaderColumns[i].text));
}

void CDlgMixer::ConnectScore(CScScore*)
{
    // The frame may delete a score before it names the next one: the links are undone through their handles,
    // never through the old score, which may be gone.
    disconnect(m_instrumentLink);
    disconnect(m_destroyedLink);
    if (!m_pScore)
        return;
    // Queued: the score tells of a change while it is still making it, and the rows must not go under a
    // row's own handler.
    m_instrumentLink = connect(m_pScore, &CScScore::instrumentChanged, this, &CDlgMixer::onScoreInstrumentChanged,
                               Qt::QueuedConnection);
    // Rows of a deleted score would act on its freed parts; they go with it.
    m_destroyedLink = connect(m_pScore, &QObject::destroyed, this, [this] {
        m_pScore = nullptr;
        disconnect(m_instrumentLink);
        disconnect(m_destroyedLink);
        FillTracks();
    });
}

QList<CMixerTrackItem*> CDlgMixer::GetTrackItems() const
{
    QList<CMixerTrackItem*> rows;
    for (int i = 0; i < m_layoutTracks.count(); ++i) {
        if (auto* row = qobject_cast<CMixerTrackItem*>(m_layoutTracks.itemAt(i)->widget()))
            rows << row;
    }
    return rows;
}

void CDlgMixer::FillTracks()
{
    m_layoutTracks.setSpacing(0);
    m_layoutTracks.setContentsMargins(0, 0, 0, 0);
    for (CMixerTrackItem* row : m_widgetTracks.findChildren<CMixerTrackItem*>())
        delete row;
    if (!m_pScore)
        return;
    int nRows = 0;
    CMixerTrackItem* last = nullptr;
    CScPartList* parts = m_pScore->GetPartList();
    for (CScObject* o = parts ? parts->GetFirstSubObject() : nullptr; o; o = o->GetNextObject()) {
        auto* part = qobject_cast<CScPart*>(o);
        if (!part)
            continue;
        for (int i = 0; i < part->GetStaffCount(); ++i) {
            auto* row = new CMixerTrackItem(part->GetStaffAt(i), &m_widgetTracks);
            m_layoutTracks.addWidget(row, 0);
            connect(row, &CMixerTrackItem::soloChanged, this, &CDlgMixer::trackItem_soloChanged);
            connect(row, &CMixerTrackItem::channelChanged, this, &CDlgMixer::trackItem_channelChanged);
            connect(row, &CMixerTrackItem::instrumentChanged, this, &CDlgMixer::trackItem_instrumentChanged);
            connect(row, &CMixerTrackItem::trackItemPlayValueChanged, this, &CDlgMixer::onTrackItemPlayValueChanged);
            connect(row, &CMixerTrackItem::trackItemVolumeChanged, this, &CDlgMixer::onTrackItemVolumeChanged);
            connect(row, &CMixerTrackItem::trackItemInstrumentChanged, this,
                    &CDlgMixer::onTrackItemInstrumentChanged);
            connect(row, &CMixerTrackItem::trackItemPanChanged, this, &CDlgMixer::onTrackItemPanChanged);
            connect(row, &CMixerTrackItem::trackItemTransposeChanged, this, &CDlgMixer::onTrackItemTransposeChanged);
            connect(row, &CMixerTrackItem::trackItemPartNameChanged, this, &CDlgMixer::RefreshScore);
            connect(this, &CDlgMixer::mixerVolumeToUpdate, row, &CMixerTrackItem::horizontalSlider_Volume_update);
            connect(this, &CDlgMixer::mixerPanToUpdate, row, &CMixerTrackItem::horizontalSlider_Pan_update);
            last = row;
            ++nRows;
        }
    }
    if (last) {
        const int h = last->height();
        const int w = last->width();
        const int hdr = m_apHeaders[0]->height();
        m_widgetTracks.setMinimumHeight(h * nRows);
        m_widgetTracks.setMaximumHeight(h * nRows);
        m_widgetTracks.setMinimumWidth(w + 8);
        if (scrollArea_Tracks->widget() != &m_widgetTracks)
            scrollArea_Tracks->setWidget(&m_widgetTracks);
        setMinimumWidth(w + 8);
        setMaximumWidth(w + 8);
        // The first minimum grows a smaller window to show up to sixteen rows; the second lets the user shrink
        // it to one row; the maximum stops it below the last row.
        setMinimumHeight(h * std::min(nRows, kRowsShownAtMost) + hdr);
        setMinimumHeight(h + hdr);
        setMaximumHeight(h * nRows + hdr);
    }
    const bool bVisible = isVisible();
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    // New window flags hide a shown window; a refill keeps it in sight.
    if (bVisible)
        show();
    trackItem_soloChanged(nullptr);
}

bool CDlgMixer::IsPartNameEditing() const
{
    const QList<CMixerTrackItem*> rows = GetTrackItems();
    return std::any_of(rows.begin(), rows.end(), [](CMixerTrackItem* row) { return row->IsPartNameFocused(); });
}

void CDlgMixer::reject()
{
    hide();
    const int nResult = result();
    setResult(0);
    emit finished(nResult);
}

void CDlgMixer::trackItem_soloChanged(const CMixerTrackItem* trackItem)
{
    const QList<CMixerTrackItem*> rows = GetTrackItems();
    bool bSolo = false;
    if (trackItem)
        bSolo = trackItem->IsSolo();
    else
        bSolo = std::any_of(rows.begin(), rows.end(), [](CMixerTrackItem* row) { return row->IsSolo(); });
    // One soloed row at a time; while it is, the Mute choices stay as they are.
    for (CMixerTrackItem* row : rows) {
        row->SetMuteEnabled(!bSolo);
        if (trackItem && row != trackItem && row->IsSolo())
            row->ClearSoloSilently();
    }
}

void CDlgMixer::trackItem_channelChanged(const CMixerTrackItem*)
{
    CheckChannelInstruments();
}

void CDlgMixer::trackItem_instrumentChanged(const CMixerTrackItem*)
{
    CheckChannelInstruments();
}

void CDlgMixer::CheckChannelInstruments()
{
    // A MIDI channel plays one program at a time: two parts sharing one cannot sound differently.
    QMap<int, int> programs;
    bool bConflict = false;
    for (CMixerTrackItem* row : GetTrackItems()) {
        const int channel = row->GetChannel();
        const int program = row->GetProgramNo();
        auto it = programs.constFind(channel);
        if (it == programs.constEnd()) {
            programs.insert(channel, program);
        } else if (it.value() != program) {
            bConflict = true;
            break;
        }
    }
    if (!bConflict)
        return;
    QMessageBox box(QMessageBox::Warning, QString(), tr("You cannot have different sounds on the same MIDI channel."),
                    QMessageBox::Ok, this);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

void CDlgMixer::onScoreChanged(CScScore* pNewScore)
{
    CScScore* old = m_pScore;
    m_pScore = pNewScore;
    ConnectScore(old);
    FillTracks();
}

void CDlgMixer::onScoreInstrumentChanged()
{
    CScPartList* parts = m_pScore ? m_pScore->GetPartList() : nullptr;
    if (!parts)
        return;
    // An undo can put back a part in place of another with as many staves, or reorder them: rows are only
    // refreshed while they still stand for the score's staves in order; a row of a staff taken out would act
    // on a part that is no longer shown.
    QList<CScStaff*> staves;
    for (CScObject* o = parts->GetFirstSubObject(); o; o = o->GetNextObject()) {
        if (auto* part = qobject_cast<CScPart*>(o)) {
            for (int i = 0; i < part->GetStaffCount(); ++i)
                staves << part->GetStaffAt(i);
        }
    }
    const QList<CMixerTrackItem*> rows = GetTrackItems();
    bool bSameStaves = staves.size() == rows.size();
    for (int i = 0; bSameStaves && i < rows.size(); ++i)
        bSameStaves = rows[i]->GetStaff() == staves[i] && rows[i]->GetPart() == staves[i]->GetPart();
    if (!bSameStaves) {
        FillTracks();
        return;
    }
    for (CMixerTrackItem* row : rows)
        row->RefreshFromScore();
}

void CDlgMixer::onTrackItemPlayValueChanged()
{
    emit mixerPlayValueChanged();
}

void CDlgMixer::onTrackItemVolumeChanged(int nChannel, int byVolume)
{
    emit mixerVolumeToUpdate();
    emit mixerVolumeChanged(nChannel, byVolume);
}

void CDlgMixer::onTrackItemInstrumentChanged(int nChannel, int byInstrument)
{
    emit mixerInstrumentChanged(nChannel, byInstrument);
}

void CDlgMixer::onTrackItemPanChanged(int nChannel, int byPan)
{
    emit mixerPanToUpdate();
    emit mixerPanChanged(nChannel, byPan);
}

void CDlgMixer::onTrackItemTransposeChanged(int nStaffNo, int nTranspose)
{
    emit mixerTransposeChanged(nStaffNo, nTranspose);
}

void CDlgMixer::RefreshScore()
{
    CMixerTrackItem::RepaintScore(m_pScore);
}
