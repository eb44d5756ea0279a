/*
 * Checks the two links and the check box of the introductory window against the shared settings. A
 * subclass records each address the window wants to open, so no browser starts and the tests can
 * compare the list with what the settings should give.
 */
#include "dialogs/startup/CIntroductoryWindow.h"

#include "kit/InkCanvas.h"

#include <QCheckBox>
#include <QCommandLinkButton>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

QSettings Settings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

class RecordingIntroductoryWindow : public CIntroductoryWindow
{
public:
    // Kept in order of clicking, so the comparison also tells the video link from the support
    // link.
    QList<QUrl> opened;

protected:
    void OpenUrl(const QUrl& url) override { opened << url; }
};

class CIntroductoryWindowTest : public ::testing::Test
{
protected:
    void TearDown() override { Settings().clear(); }
};

TEST_F(CIntroductoryWindowTest, TheLinksOpenTheAddressesOfTheChosenLanguage)
{
    Settings().setValue(QStringLiteral("SupportSiteUrl"), QStringLiteral("https://example.org/"));
    Settings().setValue(QStringLiteral("IntroVideoUrl"), QStringLiteral("https://video.example.org/en"));
    Settings().setValue(QStringLiteral("IntroVideoUrlGerman"), QStringLiteral("https://video.example.org/de"));
    const struct
    {
        QVariant language;
        QString video;
        QString support;
    } cases[] = {
        {QVariant(), QStringLiteral("https://video.example.org/en"), QStringLiteral("https://example.org/en/support")},
        {2, QStringLiteral("https://video.example.org/en"), QStringLiteral("https://example.org/en/support")},
        {1, QStringLiteral("https://video.example.org/de"), QStringLiteral("https://example.org/hilfe")},
    };
    for (const auto& c : cases) {
        if (c.language.isValid())
            Settings().setValue(QStringLiteral("Language"), c.language);
        RecordingIntroductoryWindow window;
        window.findChild<QCommandLinkButton*>(QStringLiteral("command_VideoLink"))->click();
        window.findChild<QCommandLinkButton*>(QStringLiteral("command_LinkSupportPage"))->click();
        EXPECT_EQ(window.opened, (QList<QUrl>{QUrl(c.video), QUrl(c.support)})) << c.language.toInt();
    }
}

TEST_F(CIntroductoryWindowTest, TheBoxWritesTheSettingAtOnceAndClosingWritesNothing)
{
    RecordingIntroductoryWindow window;
    kit::SaveTestImage(window.grab().toImage());
    auto* box = window.findChild<QCheckBox*>(QStringLiteral("checkBox_DontShowAgain"));
    // The setting is the opposite of the box: ticking it stores false, and unticking it stores
    // true.
    box->click();
    EXPECT_EQ(Settings().value(QStringLiteral("ShowIntroductoryWindow")).toString(), QStringLiteral("false"));
    box->click();
    EXPECT_EQ(Settings().value(QStringLiteral("ShowIntroductoryWindow")).toString(), QStringLiteral("true"));
    // Empties the store again, so that anything written on closing would show up as a key.
    Settings().clear();
    window.close();
    EXPECT_TRUE(Settings().allKeys().isEmpty());
    // The window is closed but not destroyed, so its button still answers. With the settings gone,
    // an empty address reaches OpenUrl.
    window.findChild<QCommandLinkButton*>(QStringLiteral("command_VideoLink"))->click();
    EXPECT_EQ(window.opened, QList<QUrl>{QUrl()}) << "without a configured address nothing real opens";
}

} // namespace
