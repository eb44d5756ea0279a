#include "dialogs/bars/CDlgDetermineTempo.h"

#include "sound/player/PlaybackClock.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// Taps closer than this are a bounce or a double press, not a beat.
constexpr quint32 kShortestBeatMs = 60;
// A pause this long ends the measurement; the next tap starts a new one.
constexpr quint32 kLongestBeatMs = 6000;
constexpr int kDefaultTempo = 120;

CMString TempoText(int tempo)
{
    return CMString(QStringLiteral("=  %1").arg(tempo));
}
} // namespace

CDlgDetermineTempo::CDlgDetermineTempo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgDetermineTempo"));
    setWindowTitle(tr("Measure Tempo"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    m_nTempo = kDefaultTempo;
    m_strTempo = TempoText(m_nTempo);
    m_nLastTick = 0;
    QFont large(QStringLiteral("Segoe UI"), 13);
    auto* label = new QLabel(tr("Tempo"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(large);
    label_TempoValue = new QLabel(m_strTempo, this);
    label_TempoValue->setObjectName(QStringLiteral("label_TempoValue"));
    label_TempoValue->setFont(large);
    pushButton_CANCEL = new QPushButton(tr("Close"), this);
    pushButton_CANCEL->setObjectName(QStringLiteral("pushButton_CANCEL"));
    pushButton_CANCEL->setFixedWidth(80);
    // Keys are taps: the button must never take them as a press.
    pushButton_CANCEL->setFocusPolicy(Qt::ClickFocus);
    pushButton_CANCEL->setDefault(false);
    pushButton_CANCEL->setAutoDefault(false);
    pushButton_CANCEL->setContextMenuPolicy(Qt::NoContextMenu);
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(label_TempoValue, 0, 1);
    grid->addWidget(pushButton_CANCEL, 1, 0, 1, 2, Qt::AlignHCenter);
    connect(pushButton_CANCEL, &QPushButton::clicked, this, &CDlgDetermineTempo::on_pushButton_CANCEL_clicked);
    setFixedSize(240, 136);
}

void CDlgDetermineTempo::keyPressEvent(QKeyEvent* event)
{
    // Not passed on: Escape and Return are taps here, not close and accept.
    Tap(GetTickCount());
    event->accept();
}

void CDlgDetermineTempo::Tap(unsigned nTickMs)
{
    const quint32 now = nTickMs;
    if (m_nLastTick == 0) {
        m_nLastTick = now;
        label_TempoValue->setText(m_strTempo);
        return;
    }
    // Unsigned difference: a clock that wraps still gives the right interval.
    const quint32 interval = now - m_nLastTick;
    if (interval >= kLongestBeatMs) {
        m_nLastTick = 0;
        return;
    }
    m_nLastTick = now;
    if (interval < kShortestBeatMs)
        return;
    m_nTempo = static_cast<int>(60000 / interval);
    m_strTempo = TempoText(m_nTempo);
    label_TempoValue->setText(m_strTempo);
}

void CDlgDetermineTempo::on_pushButton_CANCEL_clicked()
{
    reject();
}
