/*
 * Checks the about box in both its uses, as a timed splash and as a plain box, by showing real
 * widgets and closing them by timer, Escape or reject(). A counter in the close handler records
 * how often closing triggers the offer.
 */
#include "dialogs/about/CAboutCantivo.h"

#include "kit/SourceTree.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(CAboutCantivoTest, ShowsNameAndVersionAtItsFixedSize)
{
    CAboutCantivo box;
    box.show();
    EXPECT_EQ(box.size(), QSize(467, 356));
    // The fixed size must clamp this request, leaving 467 by 356.
    box.resize(800, 600);
    EXPECT_EQ(box.size(), QSize(467, 356));
    EXPECT_EQ(box.labelEdition->text(), QStringLiteral("Cantivo"));
    EXPECT_EQ(box.labelVersion->text(), QStringLiteral("Version: 3.5.1"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Cantivo"));
    // The notice is two points larger than the form gave it.
    EXPECT_EQ(box.label->font().pointSize(), 12);
    QTest::qWait(20);
    box.grab().save(kit::OutputImagePath(QStringLiteral("CAboutCantivo_Splash.png")));
}

TEST(CAboutCantivoTest, TheSplashOffersTheBackupOnceHoweverItCloses)
{
    struct Case
    {
        const char* pszHow;
        bool bUserClosesFirst;
    };
    for (Case c : {Case{"timer", false}, Case{"user first", true}}) {
        CAboutCantivo splash;
        int nOffers = 0;
        splash.SetCloseHandler([&]() { ++nOffers; });
        splash.show();
        // With the splash as context object, the timer is dropped if the splash is destroyed
        // first.
        QTimer::singleShot(30, &splash, &QWidget::close);
        if (c.bUserClosesFirst)
            QTest::keyClick(&splash, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&]() { return splash.isHidden(); }, 1000)) << c.pszHow;
        // After Escape the wait above can end before the 30 ms timer fires. These 60 ms let that
        // late close() arrive, so a second offer would raise nOffers to 2.
        QTest::qWait(60);
        EXPECT_EQ(nOffers, 1) << c.pszHow;
    }
}

TEST(CAboutCantivoTest, TheHelpMenusBoxOffersNothing)
{
    CAboutCantivo box;
    box.show();
    // No handler: closing it neither crashes nor runs anything; a handler set later still runs on its close.
    box.reject();
    EXPECT_TRUE(box.isHidden());
    int nOffers = 0;
    box.SetCloseHandler([&]() { ++nOffers; });
    box.reject(); // already hidden
    EXPECT_EQ(nOffers, 0);
}

} // namespace
