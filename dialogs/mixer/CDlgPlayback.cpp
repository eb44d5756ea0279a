/*
 * Turns presses and drags on a playback panel into calls on the bound document, its frame and the
 * MIDI player, and polls them to show where play stands. SetDocument must bind a score first;
 * until then most slots return at once. RefreshPanel reads the base tempo and then builds the bar
 * list, whose times all come from that tempo, and slider, labels and jumps look positions up in
 * this list. While playing, a timer turns the player's bar and ticks into a time and moves the
 * slider, unless m_bSliderBusy says the user holds it. Signal blockers keep the panel's own
 * changes to its controls from coming back as user input.
 */
#include "dialogs/mixer/CDlgPlayback.h"

#include "dialogs/common/PlayStopKey.h"
#include "dialogs/mixer/CClickableLabel.h"
#include "dialogs/mixer/CCustomSliderStyle.h"
#include "dialogs/mixer/CDlgTempo.h"
#include "dialogs/mixer/CDoubleClickSlider.h"
#include "dialogs/mixer/PlaybackPanelIcons.h"
#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/ui/InteractionHelpers.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/playback/CScPlayOrder.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/player/CMidiPlayer.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

// Beats a minute. RefreshPanel replaces a base tempo outside 20 to 350 by 120, while CheckTempo
// ignores a reading outside the range and keeps the tempo it has.
constexpr int kMinTempo = 20;
constexpr int kMaxTempo = 350;
constexpr int kDefaultTempo = 120;

const char* const kButtonStyle =
    "QToolButton:disabled { color: rgb(127,127,127); }"
    "QToolButton:hover:!pressed { border: 1px solid white; }";

const char* const kPositionSliderStyle =
    "QSlider::groove:horizontal { border: 1px solid #bbb; background: grey; height: 10px; border-radius: 4px; }"
    "QSlider::sub-page:horizontal { background: rgb(25,25,25); border: 1px solid #777; height: 10px;"
    " border-radius: 4px; }"
    "QSlider::add-page:horizontal { background: rgb(120,120,120); border: 1px solid #777; height: 10px;"
    " border-radius: 4px; }"
    "QSlider::handle:horizontal { background: rgb(55,55,55); border: 1px solid #777; width: 13px;"
    " margin-top: -2px; margin-bottom: -2px; border-radius: 4px; }"
    "QSlider::handle:horizontal:hover { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #fff,"
    " stop:1 #ddd); border: 1px solid #444; border-radius: 4px; }";

// The parent owns the button. The dots appear only where the icon is null, since a tool button
// shows its icon alone by default.
QToolButton* MakeButton(QWidget* parent, const char* name, PlaybackPicture picture, bool checkable = false)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("..."));
    button->setStyleSheet(QLatin1String(kButtonStyle));
    button->setIcon(PlaybackIcon(picture));
    button->setIconSize(QSize(21, 16));
    button->setCheckable(checkable);
    return button;
}

// Null at any step gives null, so a button slot needs one test for a closed document, a document
// without a view and a view without a frame.
CFrameView* FrameOf(CScoreDoc* doc)
{
    CScoreView* view = doc ? doc->GetScoreView() : nullptr;
    return view ? view->GetFrameView() : nullptr;
}

} // namespace

CScScore* CDlgPlayback::GetScore() const
{
    return m_pScore.data();
}

CScoreDoc* CDlgPlayback::GetDocument() const
{
    return m_pDoc.data();
}

CDlgPlayback::CDlgPlayback(const QStringList& feels, QWidget* pParent) : QDialog(pParent), m_feels(feels)
{
    setObjectName(QStringLiteral("CDlgPlayback"));
    setModal(false);
    SetDialogStayOnTop(this, false);
    // The widgets must exist before the connections below. Setting the tempo slider's range and
    // value here also comes before its signals are connected, so it runs no slot.
    BuildForm();
    m_pPositionTimer = new QTimer(this);
    m_pPositionTimer->setInterval(100);
    m_pStateTimer = new QTimer(this);
    m_pStateTimer->setInterval(500);

    connect(m_pPlayFromFirstBar, &QToolButton::pressed, this, &CDlgPlayback::OnCmd_PlayStart);
    connect(m_pPlay, &QToolButton::pressed, this, &CDlgPlayback::OnCmd_Play);
    connect(m_pPause, &QToolButton::pressed, this, &CDlgPlayback::OnCmd_Pause);
    connect(m_pRecord, &QToolButton::pressed, this, &CDlgPlayback::OnCmd_StartStopRecord);
    // Uses toggled because the slot reads isChecked(), which still holds the old state when
    // pressed is emitted.
    connect(m_pRegardlessRepeat, &QToolButton::toggled, this, &CDlgPlayback::OnCmd_RegardlessRepeat);
    connect(m_pClickWhenPlaying, &QToolButton::pressed, this, &CDlgPlayback::OnCmd_MetronomeWhenPlaying);
    connect(m_pClickWhenRecording, &QToolButton::pressed, this, &CDlgPlayback::OnCmd_MetronomeWheneRecording);
    connect(m_pResetDefault, &QToolButton::pressed, this, &CDlgPlayback::OnCmd_Reset);
    // Both signals arrive during a drag, since this slider tracks. The slot may run twice for one
    // step because it computes from the base tempo and not from its own last result.
    connect(m_pTempoSlider, &QSlider::valueChanged, this, &CDlgPlayback::OnCmd_TempoSliderMovedOrChanged);
    connect(m_pTempoSlider, &QSlider::sliderMoved, this, &CDlgPlayback::OnCmd_TempoSliderMovedOrChanged);
    connect(m_pTempoSlider, &CDoubleClickSlider::sliderHandleDoubleClicked, this,
            &CDlgPlayback::OnCmd_TempoDoubleClicked);
    connect(m_pSeconds, &QSlider::sliderPressed, this, &CDlgPlayback::OnCmd_PlayingSliderPressed);
    connect(m_pSeconds, &QSlider::sliderReleased, this, &CDlgPlayback::OnCmd_PlayingSliderReleased);
    // With tracking off, sliderMoved reports the drag and valueChanged reports keys and page
    // clicks, so both are needed for the label to follow.
    connect(m_pSeconds, &QSlider::sliderMoved, this, &CDlgPlayback::OnCmd_PlayingSliderMovedOrChanged);
    connect(m_pSeconds, &QSlider::valueChanged, this, &CDlgPlayback::OnCmd_PlayingSliderMovedOrChanged);
    connect(m_pFeelBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CDlgPlayback::OnCmd_FeelBoxChanged);
    connect(m_pCurrentTime, &CClickableLabel::clicked, this, &CDlgPlayback::OnCmd_LabelClicked);
    connect(m_pEndTime, &CClickableLabel::clicked, this, &CDlgPlayback::OnCmd_LabelClicked);
    connect(m_pPositionTimer, &QTimer::timeout, this, &CDlgPlayback::CheckPlayingPosition);
    connect(m_pStateTimer, &QTimer::timeout, this, &CDlgPlayback::CheckIsPlaying);

    // setChecked emits toggled but not pressed, so loading the preferences here does not run the
    // slots that flip them.
    m_pClickWhenPlaying->setChecked(CDlgPreference_General::GetState_Play_PlayMetronome());
    m_pClickWhenRecording->setChecked(CDlgPreference_General::GetState_Play_RecordMetronome());
    // Space presses whichever of Play and Pause is enabled: exactly one of them is.
    m_pPlay->setShortcut(Qt::Key_Space);
    m_pPause->setShortcut(Qt::Key_Space);
    // Matches the stopped state until SetControlState takes over; both buttons enabled would make
    // Space ambiguous.
    m_pPause->setEnabled(false);
    // Play and Pause take Space only where the main window's own Space (play and stop) cannot reach the
    // panel: as a tool window of the main window it hears that key while it is active, and two Space
    // shortcuts at once are ambiguous, so that neither fires. There Space plays and stops through the main
    // window, as in the mixer.
    ArmOnWindowChange(this, this, [this] {
        const QKeySequence wanted =
            MainWindowSpaceReaches(this) ? QKeySequence() : QKeySequence(Qt::Key_Space);
        for (QToolButton* button : {m_pPlay, m_pPause}) {
            if (button->shortcut() != wanted)
                button->setShortcut(wanted);
        }
    });
    ShowNoteImage();
    // Each slider gets a style of its own, kept as long as the panel.
    m_pSecondsStyle = new CCustomSliderStyle(m_pSeconds->style());
    // QWidget::setStyle does not take ownership, so it is the panel as parent that deletes the
    // style.
    m_pSecondsStyle->setParent(this);
    m_pSeconds->setStyle(m_pSecondsStyle);
    m_pTempoStyle = new CCustomSliderStyle(m_pTempoSlider->style());
    m_pTempoStyle->setParent(this);
    m_pTempoSlider->setStyle(m_pTempoStyle);
    FillFeelBox();
    ShowTempo();
    // Runs from here on, also with no document bound, where CheckIsPlaying returns at once. The
    // position timer is started by SetControlState when play is seen.
    m_pStateTimer->start();
}

CDlgPlayback::~CDlgPlayback() = default;

// Lays out the buttons at the top left, the tempo group at the top right and the position row
// below across all three columns. The texts come last because ApplyTexts writes to the finished
// buttons.
void CDlgPlayback::BuildForm()
{
    resize(620, 112);
    setMinimumSize(480, 98);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_5"));

    auto* buttons = new QGridLayout;
    buttons->setObjectName(QStringLiteral("gridLayout_4"));
    m_pPlayFromFirstBar = MakeButton(this, "toolButton_PlayFromFirstBar", PlaybackPicture::kPlayFromStart);
    m_pPlay = MakeButton(this, "toolButton_Play", PlaybackPicture::kPlay);
    m_pPause = MakeButton(this, "toolButton_Pause", PlaybackPicture::kPause);
    m_pRecord = MakeButton(this, "toolButton_StartStopRecording", PlaybackPicture::kRecord);
    m_pRegardlessRepeat =
        MakeButton(this, "toolButton_RegardlesRepeatSign", PlaybackPicture::kRegardlessRepeat, true);
    m_pClickWhenPlaying =
        MakeButton(this, "toolButton_MetronomeWhenPlaying", PlaybackPicture::kClickWhenPlaying, true);
    m_pClickWhenRecording =
        MakeButton(this, "toolButton_MetronomeWhenRecording", PlaybackPicture::kClickWhenRecording, true);
    m_pFeelBox = new QComboBox(this);
    m_pFeelBox->setObjectName(QStringLiteral("comboBox_Feel"));
    m_pFeelBox->setFixedWidth(110);
    int column = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_pPlayFromFirstBar, m_pPlay, m_pPause, m_pRecord,
                                                     m_pRegardlessRepeat, m_pClickWhenPlaying,
                                                     m_pClickWhenRecording, m_pFeelBox})
        buttons->addWidget(w, 0, column++);
    grid->addLayout(buttons, 0, 0, 1, 2);

    auto* tempoGroup = new QGridLayout;
    tempoGroup->setObjectName(QStringLiteral("gridLayout_3"));
    auto* sliderRow = new QHBoxLayout;
    sliderRow->setObjectName(QStringLiteral("horizontalLayout"));
    sliderRow->setSizeConstraint(QLayout::SetFixedSize);
    m_pTempoSlider = new CDoubleClickSlider(this);
    m_pTempoSlider->setObjectName(QStringLiteral("horizontal_Tempo"));
    m_pTempoSlider->setOrientation(Qt::Horizontal);
    m_pTempoSlider->setFixedWidth(150);
    // Percent of the base tempo. OnCmd_TempoDoubleClicked clamps to the same 50 and 150, so the
    // two places must change together.
    m_pTempoSlider->setRange(50, 150);
    m_pTempoSlider->setValue(100);
    m_pTempoSlider->setTracking(true);
    m_pTempoSlider->setTickPosition(QSlider::TicksAbove);
    m_pTempoSlider->setTickInterval(50);
    m_pResetDefault = MakeButton(this, "toolButton_ResetDefault", PlaybackPicture::kResetTempo);
    sliderRow->addWidget(m_pTempoSlider);
    sliderRow->addWidget(m_pResetDefault);
    auto* readout = new QGridLayout;
    readout->setObjectName(QStringLiteral("gridLayout_2"));
    readout->setHorizontalSpacing(3);
    m_pTempoLabel = new QLabel(this);
    m_pTempoLabel->setObjectName(QStringLiteral("label_Tempo"));
    m_pTempoLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_pTempoLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pNoteSymbol = new QLabel(this);
    m_pNoteSymbol->setObjectName(QStringLiteral("label_NoteSymbol"));
    // ShowNoteImage draws the note to this label's height, so the fixed size also sets the size of
    // the picture.
    m_pNoteSymbol->setFixedSize(20, 25);
    m_pNoteSymbol->setAlignment(Qt::AlignCenter);
    m_pTempoValue = new QLabel(this);
    m_pTempoValue->setObjectName(QStringLiteral("label_TempoValue"));
    readout->addWidget(m_pTempoLabel, 0, 0);
    readout->addWidget(m_pNoteSymbol, 0, 1);
    readout->addWidget(m_pTempoValue, 0, 2);
    tempoGroup->addLayout(sliderRow, 0, 0);
    tempoGroup->addLayout(readout, 1, 0);
    grid->addLayout(tempoGroup, 0, 2);

    auto* position = new QGridLayout;
    position->setObjectName(QStringLiteral("gridLayout"));
    m_pCurrentTime = new CClickableLabel(this);
    m_pCurrentTime->setObjectName(QStringLiteral("label_CurrentTime"));
    m_pEndTime = new CClickableLabel(this);
    m_pEndTime->setObjectName(QStringLiteral("label_EndTime"));
    for (CClickableLabel* label : {m_pCurrentTime, m_pEndTime}) {
        // A fixed width keeps the slider between the labels from changing its length as the text
        // goes from 0:00 to 10:00 or to a bar number.
        label->setFixedWidth(50);
        label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        label->setAlignment(Qt::AlignCenter);
        label->setText(QStringLiteral("0:00"));
    }
    m_pSeconds = new QSlider(Qt::Horizontal, this);
    m_pSeconds->setObjectName(QStringLiteral("horizontalSlider_Seconds"));
    m_pSeconds->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // The slider counts whole seconds, so a page step is one second.
    m_pSeconds->setPageStep(1);
    // A drag does not commit a value by itself; OnCmd_PlayingSliderMovedOrChanged writes it
    // instead.
    m_pSeconds->setTracking(false);
    m_pSeconds->setStyleSheet(QLatin1String(kPositionSliderStyle));
    position->addWidget(m_pCurrentTime, 0, 0);
    position->addWidget(m_pSeconds, 0, 1);
    position->addWidget(m_pEndTime, 0, 2);
    grid->addLayout(position, 1, 0, 1, 3);
    ApplyTexts();
}

// Holds just the fixed texts. The tempo readout is put together in ShowTempo, so a change of
// language has to call both, as Retranslate does.
void CDlgPlayback::ApplyTexts()
{
    setWindowTitle(tr("Playback"));
    m_pResetDefault->setToolTip(tr("Reset to default"));
    m_pPlayFromFirstBar->setToolTip(tr("Play From First Bar"));
    m_pPlay->setToolTip(tr("Play From Current Bar"));
    m_pPause->setToolTip(tr("Pause"));
    m_pRecord->setToolTip(tr("Start Or Stop Recording"));
    m_pRegardlessRepeat->setToolTip(tr("Play Regardless of Repeat Sign"));
    m_pClickWhenPlaying->setToolTip(tr("Click When Playing"));
    m_pClickWhenRecording->setToolTip(tr("Click When Recording"));
}

void CDlgPlayback::ShowNoteImage()
{
    m_pNoteSymbol->setPixmap(DrawQuarterNotePicture(m_pNoteSymbol->height()));
}

// The score is taken once, here: if the document later switches to another current score, this
// must be called again. Refilling the feel box puts it back to its first entry without reporting a
// choice.
void CDlgPlayback::SetDocument(CScoreDoc* pDoc)
{
    if (!pDoc)
        return;
    m_pDoc = pDoc;
    m_pScore = pDoc->GetCurrentScore();
    RefreshPanel(true);
    FillFeelBox();
}

// Also false once the document is destroyed, because the guarded pointer then reads null.
bool CDlgPlayback::IsBoundDocPlaying() const
{
    return m_pDoc && m_pDoc->IsPlayingDoc();
}

// The order matters: the tempo sets the times of the list, the list sets the slider's maximum, and
// the slider's value sets the current label. While the bound document plays, the list is left
// alone, since the running play is followed by index into it, and just the size and the note
// picture are renewed.
void CDlgPlayback::RefreshPanel(bool resetPosition)
{
    if (m_pScore && m_pDoc && !IsBoundDocPlaying()) {
        // The pointer is not guarded, so it is dropped before the score is read again.
        m_pFirstTempoMsg = nullptr;
        // BuildBarList appends and does not clear, so without this the bars would stand in the
        // list twice.
        m_aBars.clear();
        CScPartList* parts = m_pScore->GetPartList();
        // The base tempo is the first tempo mark of the first column. Without one, the tempo
        // already held stays.
        if (CScGuideBar* first = parts ? parts->GetGuideBarAt(0) : nullptr)
            m_pFirstTempoMsg = qobject_cast<CScTempoMsg*>(first->GetSubObjectOfKindAt(0, ScKind::kTempo));
        if (m_pFirstTempoMsg) {
            m_nTempo = m_pFirstTempoMsg->GetPlayValue();
            m_nPlayTempo = m_nTempo;
        }
        if (m_nTempo < kMinTempo || m_nTempo > kMaxTempo)
            m_nTempo = kDefaultTempo;
        BuildBarList();
        // Only the base tempo goes to the player: a refresh never starts its output device.
        if (CMidiPlayer* player = CMidiPlayer::GetMusicPlayer())
            player->SetTempo(m_nTempo, 0.0);
        SetControlState(true);
        if (resetPosition) {
            const QSignalBlocker blocker(m_pSeconds);
            m_pSeconds->setMinimum(0);
            m_pSeconds->setValue(0);
        }
        // Milliseconds to whole seconds, so a total of 75400 gives 75; without a player the total
        // is -1 and the maximum 0. A shorter list pulls the handle back to the new maximum, which
        // is why the label is read after this line.
        m_pSeconds->setMaximum(std::max(GetTotalTime() / 1000, 0));
        // The label reads where the handle stands: a refresh that keeps the position (a caret placed after
        // a pause, any change of the score view) would otherwise show 0:00 beside a handle further on.
        ShowCurrentTime(m_pSeconds->value() * 1000);
        ShowEndTime();
        ShowTempo();
        UpdateRecordButtons();
    }
    adjustSize();
    ShowNoteImage();
}

// Collects the columns in the order they sound, then walks them with a running sum of ticks that
// gives each bar its start. Three bars of 2000 ms each start at 0, 2000 and 4000 with a total of
// 6000. Without a player the records are still made, but their times stay -1. The caller must have
// emptied the list.
void CDlgPlayback::BuildBarList()
{
    CScPartList* parts = m_pScore ? m_pScore->GetPartList() : nullptr;
    if (!parts)
        return;
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    std::vector<int> columns;
    if (m_bRegardlessRepeat) {
        for (int i = 0; i < parts->GetBarCount(); ++i)
            columns.push_back(i);
    } else {
        // Built anew each time, so that edits of the repeats count. A repeated pair followed by
        // one more bar gives the columns 0, 1, 0, 1, 2.
        CScPlayOrder* order = m_pScore->GetPlayOrder();
        order->Build(parts->GetGuideStaff(), CDlgPreference_General::GetState_Play_TestPlay());
        for (uint16_t column : order->GetEntries())
            columns.push_back(column);
    }
    unsigned ticks = 0;
    for (size_t n = 0; n < columns.size(); ++n) {
        CScGuideBar* column = parts->GetGuideBarAt(columns[n]);
        if (!column)
            continue;
        BarRecord record;
        CScBar* bar = column->GetFirstVisibleBar();
        // An empty bar sounds for its meter: its filled duration would put every later bar at its start.
        int length = bar ? static_cast<short>(bar->GetGuideBarMaxDuration()) : 0;
        if (length <= 0 && bar)
            length = bar->GetNominalDuration();
        if (player) {
            // Converted from the running sum of ticks and not added up from the lengths in ms, so
            // that rounding does not grow from bar to bar.
            record.nStartTime = static_cast<int>(player->TicksToMsAtTempo(static_cast<unsigned>(m_nTempo), ticks));
            record.nLength = static_cast<int>(
                player->TicksToMsAtTempo(static_cast<unsigned>(m_nTempo), static_cast<unsigned>(std::max(length, 0))));
        }
        // Counted from the place in the play order and not from the size of the list: a column
        // skipped above leaves a gap, and the number less one remains the play position that
        // JumpToBar hands on.
        record.nNumber = static_cast<int>(n) + 1;
        record.nColumn = columns[n];
        record.pBar = bar;
        m_aBars.push_back(record);
        // The next start follows the longest visible bar of the column, while nLength above is
        // that of its first visible bar. With nothing filled, the length found above is used.
        int filled = static_cast<short>(column->GetMaxVisibleBarDuration());
        if (filled <= 0)
            filled = std::max(length, 0);
        ticks += static_cast<unsigned>(filled);
    }
    // The total is known only after the last bar, so it is written into the records in a second
    // pass.
    if (player) {
        const int total = static_cast<int>(player->TicksToMsAtTempo(static_cast<unsigned>(m_nTempo), ticks));
        for (BarRecord& record : m_aBars)
            record.nTotalTime = total;
    }
}

// Each record carries the same total, so the first one answers. An empty list gives 0, a list
// built without a player -1.
int CDlgPlayback::GetTotalTime() const
{
    return m_aBars.empty() ? 0 : m_aBars.front().nTotalTime;
}

// The start belongs to a bar and the end does not: with bars of 2000 ms, 1999 is in the first and
// 2000 in the second. A time that no bar covers gives the first bar, and an empty list gives a
// record of -1 without a bar.
CDlgPlayback::BarRecord CDlgPlayback::FindBarAtTime(int ms) const
{
    for (const BarRecord& record : m_aBars)
        if (record.nStartTime <= ms && ms < record.nStartTime + record.nLength)
            return record;
    return m_aBars.empty() ? BarRecord() : m_aBars.front();
}

// Takes an index into the list, not a column, and clamps it: below 0 gives the first bar, past the
// end the last. It is not const because it builds an empty list first.
CDlgPlayback::BarRecord CDlgPlayback::GetBarAt(int index)
{
    if (m_aBars.empty())
        BuildBarList();
    if (m_aBars.empty())
        return BarRecord();
    if (index < 0)
        return m_aBars.front();
    return index >= static_cast<int>(m_aBars.size()) ? m_aBars.back() : m_aBars[static_cast<size_t>(index)];
}

// True from the start of the last bar and not just at its end. With three bars of 2000 ms it holds
// from 4000 on.
bool CDlgPlayback::IsAtEnd(int ms) const
{
    return !m_aBars.empty() && ms >= m_aBars.back().nStartTime;
}

// 75400 ms is 75 seconds and gives 1:15; 5000 gives 0:05. Negative times, as in a record without a
// player, read 0:00, and minutes run on past 59 because there are no hours.
QString CDlgPlayback::FormatTime(int ms)
{
    const int seconds = std::max(ms, 0) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// In bar mode the number is the place in the play order, so a repeated bar shows a new number the
// second time.
void CDlgPlayback::ShowCurrentTime(int ms)
{
    if (!m_pScore)
        return;
    m_pCurrentTime->setText(m_bShowTime ? FormatTime(ms) : QString::number(FindBarAtTime(ms).nNumber));
}

void CDlgPlayback::ShowEndTime()
{
    if (!m_pScore)
        return;
    // In bar mode this counts bars as played, repeats included, to match the numbers of the
    // current label.
    m_pEndTime->setText(m_bShowTime ? FormatTime(GetTotalTime()) : QString::number(m_aBars.size()));
}

// Works from the slider and the base tempo, in whole numbers: 125 at 50 % reads 62. The text is
// split over two labels because the note picture stands between them.
void CDlgPlayback::ShowTempo()
{
    const int percent = m_pTempoSlider->value();
    m_pTempoLabel->setText(tr("Tempo: ") + QString::number(percent) + QStringLiteral("% ("));
    m_pTempoValue->setText(QStringLiteral("=  ") + QString::number(m_nTempo * percent / 100) +
                           QStringLiteral("  )"));
}

// Play and Pause get opposite states, which leaves one owner for the Space shortcut. The state
// timer calls this twice a second, so it has to be harmless when nothing has changed.
void CDlgPlayback::SetControlState(bool bStopped)
{
    if (!m_pScore)
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{m_pPlayFromFirstBar, m_pPlay, m_pRegardlessRepeat,
                                                      m_pRecord, m_pFeelBox})
        w->setEnabled(bStopped);
    // The metronome switches stay usable while the score plays: the running play follows them at once.
    m_pClickWhenPlaying->setEnabled(true);
    m_pClickWhenRecording->setEnabled(true);
    m_pPause->setEnabled(!bStopped);
    // Starting a running QTimer restarts its interval, hence the test for isActive before start.
    if (bStopped)
        m_pPositionTimer->stop();
    else if (!m_pPositionTimer->isActive())
        m_pPositionTimer->start();
}

void CDlgPlayback::UpdateRecordButtons()
{
    const bool notation = ApplicationMode::IsNotationLayout();
    m_pRecord->setVisible(notation);
    m_pClickWhenRecording->setVisible(notation);
}

// Catches play that was started or ended outside the panel, and corrects within half a second the
// state that the button slots set in advance.
void CDlgPlayback::CheckIsPlaying()
{
    if (!m_pDoc)
        return;
    SetControlState(!IsBoundDocPlaying());
    UpdateRecordButtons();
}

void CDlgPlayback::CheckPlayingPosition()
{
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    if (!IsBoundDocPlaying() || !player)
        return;
    // The ticks are converted at the base tempo because the list is. At 50 % the slider therefore
    // runs half as fast against the clock but still ends at the same total.
    const int into = static_cast<int>(
        player->TicksToMsAtTempo(static_cast<unsigned>(m_nTempo), static_cast<unsigned>(std::max(player->GetTicksIntoBar(), 0))));
    const int bar = player->GetCurrentBar();
    if (bar < 0)
        return;
    // The player's bar is a position in the play order and is used as the index into the list.
    // With bars of 2000 ms, bar 2 and 500 ms into it give 4500.
    const int ms = GetBarAt(bar).nStartTime + into;
    SetPlayingSliderTime(ms);
    CheckTempo();
    // While the user drags, the label shows the time under the handle, so the play position must
    // not overwrite it.
    if (!m_bSliderBusy)
        ShowCurrentTime(ms);
}

// Moves the handle for the panel itself, so signals are blocked and a drag in progress wins. In
// the last bar the handle goes to the maximum, which whole seconds might otherwise not reach.
void CDlgPlayback::SetPlayingSliderTime(int ms)
{
    if (!m_pScore || m_bSliderBusy)
        return;
    const QSignalBlocker blocker(m_pSeconds);
    m_pSeconds->setValue(IsAtEnd(ms) ? m_pSeconds->maximum() : ms / 1000);
}

void CDlgPlayback::OnCmd_SetBarNumber(int nNum)
{
    if (!m_pScore)
        return;
    if (m_aBars.empty())
        BuildBarList();
    // The caret names a column; with repeats unfolded the list holds columns again and later, so a place in
    // the list is not the column's: the bar is where the list first plays it.
    const auto firstPlayed = std::find_if(m_aBars.begin(), m_aBars.end(),
                                          [nNum](const BarRecord& r) { return r.nColumn == nNum - 1; });
    BarRecord record;
    // With the columns 0, 1, 0, 1, 2 as list, bar 3 is column 2 and gives the fifth record, not
    // the third. A last bar that is never played gives the last record; another unplayed bar falls
    // back to its index.
    if (firstPlayed != m_aBars.end())
        record = *firstPlayed;
    else if (nNum == m_pScore->GetBarCount())
        record = m_aBars.empty() ? BarRecord() : m_aBars.back();
    else
        record = GetBarAt(nNum - 1);
    SetPlayingSliderTime(record.nStartTime);
    ShowCurrentTime(record.nStartTime);
    CheckTempo();
}

void CDlgPlayback::OnCmd_TempoSliderMovedOrChanged(int nValue)
{
    if (!m_pScore)
        return;
    // Taken from the base tempo each time, so steps of a drag do not multiply: 120 at 75 gives 90.
    m_nPlayTempo = m_nTempo * nValue / 100;
    // Slower than 20 beats a minute is not played; the labels keep what they said.
    if (m_nPlayTempo < kMinTempo)
        return;
    ApplyPlayTempo();
    ShowTempo();
}

void CDlgPlayback::OnCmd_Reset()
{
    if (!m_pScore)
        return;
    m_nPlayTempo = m_nTempo;
    // The change of value runs OnCmd_TempoSliderMovedOrChanged, which informs the player and the
    // readout. If the slider already stands at 100, nothing is emitted.
    m_pTempoSlider->setValue(100);
}

void CDlgPlayback::OnCmd_TempoDoubleClicked()
{
    if (!m_pScore)
        return;
    CDlgTempo dialog(m_pTempoSlider->value(), this);
    // Goes through the slider, so a typed percentage takes the same path as a drag.
    if (dialog.exec() == QDialog::Accepted)
        m_pTempoSlider->setValue(std::clamp(dialog.GetPercent(), 50, 150));
}

// Keeps the slider's percentage over the new base: 100 with the slider at 80 plays at 80.
void CDlgPlayback::OnCmd_ChangeFirstTempo(int nTempo)
{
    m_nTempo = nTempo;
    m_nPlayTempo = nTempo * m_pTempoSlider->value() / 100;
    ApplyPlayTempo();
    ShowTempo();
    ShowCurrentTime(0);
}

// Follows a tempo found in the player or the score. The percentage stays, so the user's slower or
// faster setting carries over to the new base.
void CDlgPlayback::AdoptTempo(int tempo)
{
    m_nTempo = static_cast<short>(tempo);
    m_nPlayTempo = m_nTempo * m_pTempoSlider->value() / 100;
    ShowTempo();
    ApplyPlayTempo();
}

// While the player runs its tempo counts, and otherwise that of the score at the current bar. The
// early return keeps the two apart: the caret may stand in a bar with another tempo than the one
// sounding.
void CDlgPlayback::CheckTempo()
{
    if (!m_pScore)
        return;
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    if (player && player->IsPlaying()) {
        // Tempo marks met while playing retune the player; the readout follows them.
        const int tempo = player->GetTempo();
        if (tempo != m_nTempo && tempo >= kMinTempo && tempo <= kMaxTempo)
            AdoptTempo(tempo);
        return;
    }
    CScBar* bar = m_pScore->GetCurrentBar(false);
    if (!bar)
        return;
    const int tempo = m_pScore->GetTempoAt(bar->GetBarNo(), 0);
    if (tempo != m_nTempo && tempo >= kMinTempo && tempo <= kMaxTempo)
        AdoptTempo(tempo);
}

// The player gets the percentage and not m_nPlayTempo; its base tempo is sent separately in
// RefreshPanel. The flag holds the position slider still during the call.
void CDlgPlayback::ApplyPlayTempo()
{
    m_bSliderBusy = true;
    if (CMidiPlayer* player = CMidiPlayer::GetMusicPlayer(); player && m_pScore)
        player->SetTempoPercent(m_pTempoSlider->value());
    m_bSliderBusy = false;
}

// Stops a running play, moves the caret, tells the player the new position and then starts again
// if asked. A running play must end first, as caret and position are changed under it otherwise.
void CDlgPlayback::JumpToBar(const BarRecord& record, bool bRestart)
{
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    // Read before StopPlay, after which it would be false and the play would not start again.
    // While recording, nothing is stopped or restarted.
    const bool playing = IsBoundDocPlaying() && !m_pDoc->IsRecording();
    const int position = record.nNumber - 1;
    if (playing) {
        // Stops the renderer (waiting for its thread) and the player.
        m_pDoc->StopPlay();
        // The first staff is asked for only where the two preferences call for it and the current
        // bar is missing or belongs to an ossia system.
        bool firstStaff = false;
        if (CDlgPreference_General::GetState_TracePlayPosition() ||
            !CDlgPreference_General::GetState_JumpOriginalPosition()) {
            CScBar* current = m_pScore->GetCurrentBar(false);
            firstStaff = !current || current->GetSuperObjectOfKind(ScKind::kOssiaSystem);
        }
        if (record.nColumn >= 0)
            m_pScore->MoveCaretToBar(record.nColumn, 1, firstStaff);
    }
    // A record without a bar, such as that of an empty list, moves no caret here and restarts
    // nothing.
    if (record.pBar) {
        m_pScore->SetCaretBar(record.pBar);
        m_pScore->MoveCaretToBar(record.nColumn, 1, false);
        if (player) {
            // The player counts in play positions, the caret in columns. In the list 0, 1, 0, 1, 2
            // the fourth record is position 3 but column 1.
            player->SetCurrentBar(position);
            player->PostPlayPosition(position, 0, 0);
        }
        if (playing && bRestart) {
            // Following the repeats the list position is the play position; regardless of them it is the
            // column, first heard where the play order first plays it.
            if (m_bRegardlessRepeat)
                m_pDoc->StartPlay(record.nColumn);
            else
                m_pDoc->StartPlayAtPosition(position);
        }
    }
}

void CDlgPlayback::OnCmd_PlayingSliderPressed()
{
    // From here to the release the timer leaves both the handle and the current label to the user.
    m_bSliderBusy = true;
}

void CDlgPlayback::OnCmd_PlayingSliderMovedOrChanged(int nValue)
{
    if (!m_pScore)
        return;
    const QSignalBlocker blocker(m_pSeconds);
    // Commits the dragged position as the value. With tracking off, value() would still be the old
    // one when sliderReleased is emitted, and the release would jump to the wrong bar. Blocked, as
    // setValue would otherwise call this slot again.
    m_pSeconds->setValue(nValue);
    ShowCurrentTime(nValue * 1000);
}

// Play starts at bar lines, so the handle snaps back to the start of the bar under it: with bars
// of 2000 ms, a release at 5 seconds finds the bar from 4000 and puts the handle at 4. The record
// is a copy and stays valid if the list is rebuilt meanwhile.
void CDlgPlayback::OnCmd_PlayingSliderReleased()
{
    if (!m_pScore)
        return;
    m_bSliderBusy = false;
    const BarRecord record = FindBarAtTime(m_pSeconds->value() * 1000);
    JumpToBar(record, true);
    const QSignalBlocker blocker(m_pSeconds);
    m_pSeconds->setValue(std::max(record.nStartTime, 0) / 1000);
    ShowCurrentTime(record.nStartTime);
}

// Switching on clears the repeat values of the columns; switching off derives them again from the
// bar lines, so nothing has to be remembered in between. SetControlState disables the button
// during play, which lets RefreshPanel rebuild the list here.
void CDlgPlayback::OnCmd_RegardlessRepeat()
{
    CScPartList* parts = m_pScore ? m_pScore->GetPartList() : nullptr;
    if (!parts)
        return;
    m_bRegardlessRepeat = m_pRegardlessRepeat->isChecked();
    // The repeat values of the columns are an edit of the score: one undo step, the project changed.
    CMString name(tr("Play Regardless of Repeat Sign"));
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("RgRp"), m_pScore, &name, true);
    for (int i = 0; i < parts->GetBarCount(); ++i) {
        CScGuideBar* column = parts->GetGuideBarAt(i);
        CScBar* bar = column ? column->GetFirstVisibleBar() : nullptr;
        if (!bar)
            continue;
        const bool start = bar->GetStartBarLineKind() == 2;
        const bool end = bar->GetEndBarLineKind() == 3;
        if (!start && !end)
            continue;
        // Bit 1 stands for a start and bit 2 for an end: a bar with both gets 3, one with just an
        // end gets 2, and playing regardless writes 0.
        column->SetRepeatBarLine(m_bRegardlessRepeat ? 0 : (start ? 1 : 0) | (end ? 2 : 0));
    }
    // Closed only if StartProcess opened it here.
    if (opened)
        CScActionProcess::EndProcess(true, m_pScore, nullptr, false);
    // The same slider position can mean another bar in the new list, so the list is rebuilt first
    // and the bar looked up after it. Nothing is playing, hence no restart.
    RefreshPanel(false);
    JumpToBar(FindBarAtTime(m_pSeconds->value() * 1000), false);
}

void CDlgPlayback::OnCmd_PlayStart()
{
    CFrameView* frame = FrameOf(m_pDoc);
    if (!m_pScore || !frame)
        return;
    // Rewinding must come first, because the play that follows starts from where the frame stands.
    frame->OnCmd_Rewind();
    frame->OnCmd_Play();
    SetControlState(false);
}

void CDlgPlayback::OnCmd_Play()
{
    CFrameView* frame = FrameOf(m_pDoc);
    if (!m_pScore || !frame)
        return;
    frame->OnCmd_Play();
    // Switches the buttons at once instead of at the next tick of the state timer. If the play did
    // not start, CheckIsPlaying sets them back.
    SetControlState(false);
}

void CDlgPlayback::OnCmd_Pause()
{
    CFrameView* frame = FrameOf(m_pDoc);
    if (!m_pScore || !frame)
        return;
    // Pausing is a stop for the frame.
    frame->OnCmd_Stop();
    SetControlState(true);
}

void CDlgPlayback::OnCmd_StartStopRecord()
{
    CFrameView* frame = FrameOf(m_pDoc);
    if (!m_pScore || !frame)
        return;
    frame->OnCmd_Record();
    // One button starts and ends a recording, and the frame decides which. The controls are set as
    // stopped until CheckIsPlaying reads the document.
    SetControlState(true);
}

void CDlgPlayback::OnCmd_LabelClicked()
{
    if (!m_pScore)
        return;
    // Both labels switch together, so a time never stands beside a bar number.
    m_bShowTime = !m_bShowTime;
    ShowCurrentTime(m_pSeconds->value() * 1000);
    ShowEndTime();
}

void CDlgPlayback::OnCmd_MetronomeWhenPlaying()
{
    // Flips the stored preference and does not read the button, whose check state has not changed
    // yet when pressed is emitted.
    CDlgPreference_General::SetState_Play_PlayMetronome(!CDlgPreference_General::GetState_Play_PlayMetronome());
    CFrameView::UpdatePlayingMetronome();
}

void CDlgPlayback::OnCmd_MetronomeWheneRecording()
{
    CDlgPreference_General::SetState_Play_RecordMetronome(!CDlgPreference_General::GetState_Play_RecordMetronome());
    CFrameView::UpdatePlayingMetronome();
}

void CDlgPlayback::FillFeelBox()
{
    // Clearing and filling changes the current index; unblocked, that would emit feelChosen and
    // apply a feel nobody picked.
    const QSignalBlocker blocker(m_pFeelBox);
    m_pFeelBox->clear();
    m_pFeelBox->addItems(m_feels);
    m_pFeelBox->setCurrentIndex(0);
}

void CDlgPlayback::SetFeelIndex(int nIndex)
{
    // Blocked to break the circle: the window answers feelChosen by calling this, which would
    // otherwise emit feelChosen again.
    const QSignalBlocker blocker(m_pFeelBox);
    m_pFeelBox->setCurrentIndex(nIndex);
}

int CDlgPlayback::GetFeelIndex() const
{
    return m_pFeelBox->currentIndex();
}

void CDlgPlayback::OnCmd_FeelBoxChanged(int nValue)
{
    // The window applies the feel to the score and mirrors the index back through SetFeelIndex.
    emit feelChosen(nValue);
}

// The labels are made anew from the slider and the list, so position and tempo survive a change of
// language. The size is adjusted last, when the new texts are in place.
void CDlgPlayback::Retranslate()
{
    ApplyTexts();
    ShowEndTime();
    ShowCurrentTime(m_pSeconds->value() * 1000);
    ShowTempo();
    ShowNoteImage();
    adjustSize();
}

// Does not call QDialog::reject, which would overwrite the result with Rejected before it could be
// reported. The result is read first and then set to 0, so a special code is passed on once and
// the next closing reports 0. The signal rejected() is not emitted.
void CDlgPlayback::reject()
{
    hide();
    const int code = result();
    setResult(0);
    emit finished(code);
}
