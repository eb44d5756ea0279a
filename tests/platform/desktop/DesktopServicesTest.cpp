/*
 * Checks dark-mode detection against Qt palettes and the naming of MIDI ports against plain
 * strings and the ALSA sequencer. The palette belongs to the whole application, so the test that
 * changes it must put the old one back for those that follow. The sequencer test accepts machines
 * with and without a sequencer.
 */
#include "platform/desktop/DesktopAppearance.h"
#include "platform/sound/AlsaSequencer.h"
#include "platform/sound/MidiObjectNames.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

TEST(DesktopServicesTest, DarkModeFollowsThePalettesWindowColour)
{
    ASSERT_TRUE(IsDarkModeAvailable());
    const QPalette old = QGuiApplication::palette();
    struct Case
    {
        QColor window;
        bool bDark;
    };
    // Middle grey still counts as light, so for greys the limit lies above 53 and no higher than
    // 128. The deep blue shows that a coloured window can be dark too.
    for (Case c : {Case{QColor(239, 239, 239), false}, Case{QColor(53, 53, 53), true},
                   Case{QColor(128, 128, 128), false}, Case{QColor(0, 0, 80), true}}) {
        QPalette palette = old;
        palette.setColor(QPalette::Window, c.window);
        QGuiApplication::setPalette(palette);
        EXPECT_EQ(IsDarkModeActive(), c.bDark) << c.window.name().toStdString();
    }
    QGuiApplication::setPalette(old);
    // A window asks with its own palette, whatever the application's is.
    QPalette dark = old;
    dark.setColor(QPalette::Window, QColor(55, 55, 55));
    EXPECT_TRUE(IsDarkModeActive(dark));
    // Holds only when the application's own palette is light, which is why the old one is restored
    // first.
    EXPECT_FALSE(IsDarkModeActive());
}

TEST(DesktopServicesTest, MidiNamesJoinNameAndModelOnlyWhenBothAreKnown)
{
    struct Case
    {
        const char* pszName;
        const char* pszModel;
        const char* pszShown;
    };
    // With either half missing the result is empty, not the half that is known. A dash inside a
    // name is left alone, so "A-B" and "C" join to "A-B-C".
    for (Case c : {Case{"Synth", "Port 1", "Synth-Port 1"}, Case{"Synth", "", ""}, Case{"", "Port 1", ""},
                   Case{"A-B", "C", "A-B-C"}})
        EXPECT_EQ(JoinMidiDisplayName(QString::fromUtf8(c.pszName), QString::fromUtf8(c.pszModel)),
                  QString::fromUtf8(c.pszShown))
            << c.pszName << "/" << c.pszModel;
    // A negative client or port names nothing, whichever of the two it is.
    EXPECT_TRUE(GetMidiObjectDisplayName(-1, 0).isEmpty());
    EXPECT_TRUE(GetMidiObjectDisplayName(0, -1).isEmpty());
}

TEST(DesktopServicesTest, ASequencerPortIsNamedByItsClientAndItself)
{
    // The sequencer's own client 0 always has its timer port 0; without a sequencer nothing is named.
    const QString name = GetMidiObjectDisplayName(0, 0);
    if (IsAlsaSequencerAvailable())
        EXPECT_EQ(name, QStringLiteral("System-Timer"));
    else
        EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(GetMidiObjectDisplayName(250, 250).isEmpty());
}

} // namespace
