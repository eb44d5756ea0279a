// Tap tempo: the tempo shown follows the time between the last two taps of any key, on a clock the test sets.

#include "dialogs/bars/CDlgDetermineTempo.h"

#include "sound/player/PlaybackClock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Milliseconds set by the test; starts well away from 0, which the dialog reads as "no tap yet".
class TapClock : public PlaybackClock
{
public:
    double NowMs() const override { return m_dNow; }
    void SleepMs(unsigned long milliseconds) const override { m_dNow += static_cast<double>(milliseconds); }
    void Advance(double ms) { m_dNow += ms; }

private:
    mutable double m_dNow = 50000.0;
};

class CDlgDetermineTempoTest : public ::testing::Test
{
protected:
    void SetUp() override { PlaybackClock::Install(&m_clock); }
    void TearDown() override { PlaybackClock::Reset(); }

    // A key press the way the window system delivers it.
    void Press(CDlgDetermineTempo* pDialog, int nKey)
    {
        QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier);
        QApplication::sendEvent(pDialog, &press);
    }
    QString Shown(CDlgDetermineTempo* pDialog)
    {
        return pDialog->findChild<QLabel*>(QStringLiteral("label_TempoValue"))->text();
    }

    TapClock m_clock;
};

TEST_F(CDlgDetermineTempoTest, EachTapShowsTheTempoOfTheLastIntervalOnly)
{
    struct Case
    {
        std::vector<int> gapsMs; // before each tap after the first
        QString shown;
    };
    const Case cases[] = {
        {{500}, QStringLiteral("=  120")},
        {{700}, QStringLiteral("=  85")}, // 85.7 is cut, not rounded
        {{400}, QStringLiteral("=  150")},
        {{1000}, QStringLiteral("=  60")},
        {{5999}, QStringLiteral("=  10")},
        {{60}, QStringLiteral("=  1000")},
        // No averaging: the last interval alone counts.
        {{400, 500}, QStringLiteral("=  120")},
        // Too close to be a beat: nothing new, but the interval starts again from it.
        {{30}, QStringLiteral("=  120")},
        {{500, 30, 400}, QStringLiteral("=  150")},
        // A pause of six seconds ends the measurement: the next tap starts a new one, the one after measures.
        {{400, 6000}, QStringLiteral("=  150")},
        {{400, 6000, 500}, QStringLiteral("=  150")},
        {{400, 6000, 500, 500}, QStringLiteral("=  120")},
    };
    for (const Case& c : cases) {
        CDlgDetermineTempo dialog(nullptr);
        ASSERT_EQ(Shown(&dialog), QStringLiteral("=  120"));
        Press(&dialog, Qt::Key_Space);
        for (int gap : c.gapsMs) {
            m_clock.Advance(gap);
            Press(&dialog, Qt::Key_Space);
        }
        QString gaps;
        for (int gap : c.gapsMs)
            gaps += QString::number(gap) + QLatin1Char(' ');
        EXPECT_EQ(Shown(&dialog), c.shown) << gaps.toStdString();
    }
}

TEST_F(CDlgDetermineTempoTest, EscapeAndReturnAreTapsAndDoNotCloseTheDialog)
{
    CDlgDetermineTempo dialog(nullptr);
    dialog.show();
    QApplication::processEvents();
    Press(&dialog, Qt::Key_Escape);
    m_clock.Advance(750);
    Press(&dialog, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(Shown(&dialog), QStringLiteral("=  80"));
    EXPECT_EQ(dialog.GetTempo(), 80);
}

} // namespace
