/*
 * Raises the already-running message once for each of two stored interface languages and inspects
 * the box through an answerer that presses OK. Each pass expects exactly one parentless warning
 * whose text starts in the stored language and never mentions "Task".
 */
#include "app/startup/CScanApp.h"

#include "kit/ModalDriver.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

TEST(AlreadyRunningMessageTest, WarnsInTheInterfaceLanguageWithoutATaskManager)
{
    struct Case
    {
        int nLanguage;
        const char* pszStart;
    };
    for (Case c : {Case{0, "Cantivo is already running, but it has not responded yet."},
                   Case{1, "Cantivo läuft bereits, antwortet aber noch nicht."}}) {
        // The language has to be in the settings before the message is raised, because the call
        // itself takes no language argument.
        QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"))
            .setValue(QStringLiteral("Language"), c.nLanguage);
        uitest::BoxAnswerer answerer(QMessageBox::Ok);
        ShowAlreadyRunningMessage();
        ASSERT_EQ(answerer.Count(), 1) << c.nLanguage;
        EXPECT_EQ(answerer.Seen().title, QStringLiteral("Cantivo"));
        EXPECT_EQ(answerer.Seen().icon, QMessageBox::Warning);
        EXPECT_EQ(answerer.Seen().pParent, nullptr);
        EXPECT_TRUE(answerer.Seen().text.startsWith(QString::fromUtf8(c.pszStart))) << c.nLanguage;
        EXPECT_FALSE(answerer.Seen().text.contains(QStringLiteral("Task"))) << c.nLanguage;
    }
    QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo")).remove(QStringLiteral("Language"));
}

} // namespace
