// The terminal stays quiet unless CANTIVO_DEBUG names the categories to hear.
#include "app/startup/LogRules.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

namespace {

// Filter rules are global to the process, so they are reset after each test; otherwise the last
// case's rules would still govern the categories of whichever test runs next.
class LogRulesTest : public ::testing::Test
{
protected:
    void TearDown() override { QLoggingCategory::setFilterRules(QString()); }
};

TEST_F(LogRulesTest, OnlyTheNamedCategoriesOfTheProgramSpeakAndWarningsAlways)
{
    QLoggingCategory engine("cantivo.engine");
    QLoggingCategory engineText("cantivo.engine.text");
    QLoggingCategory run("cantivo.recognition.run");
    // Debug output is off here by the category's own threshold. The case that names it therefore
    // shows that a rule switches debug on explicitly, not merely that it leaves it alone.
    QLoggingCategory quietByDefault("cantivo.recognition.texts", QtWarningMsg);
    QLoggingCategory foreign("elsewhere.debugging");
    // A plain qDebug() of the program.
    QLoggingCategory* pPlain = QLoggingCategory::defaultCategory();
    struct Case
    {
        const char* pszVariable;
        bool bEngine, bEngineText, bRun, bQuietByDefault, bPlain;
    };
    // Names match exactly unless they end in a star: "cantivo.engine" leaves "cantivo.engine.text"
    // silent, while "cantivo.engine*" reaches both. A comma with a space and a semicolon both
    // separate names.
    const Case cases[] = {
        {"", false, false, false, false, false},
        {"cantivo.engine", true, false, false, false, false},
        {"cantivo.engine*", true, true, false, false, false},
        {"cantivo.recognition.run, cantivo.recognition.texts", false, false, true, true, false},
        {"cantivo.engine;cantivo.recognition.run", true, false, true, false, false},
        {"all", true, true, true, true, true},
        {"1", true, true, true, true, true},
        {"default", false, false, false, false, true},
        // A rule in place of a name is no category: nothing is switched on by it.
        {"cantivo.engine.debug=true", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Each call replaces the previous rules, and Qt applies them at once to categories that
        // already exist, so the same objects serve every case.
        QLoggingCategory::setFilterRules(LogFilterRules(QLatin1String(c.pszVariable)));
        EXPECT_EQ(engine.isDebugEnabled(), c.bEngine) << c.pszVariable;
        EXPECT_EQ(engineText.isDebugEnabled(), c.bEngineText) << c.pszVariable;
        EXPECT_EQ(run.isDebugEnabled(), c.bRun) << c.pszVariable;
        EXPECT_EQ(quietByDefault.isDebugEnabled(), c.bQuietByDefault) << c.pszVariable;
        EXPECT_EQ(pPlain->isDebugEnabled(), c.bPlain) << c.pszVariable;
        EXPECT_TRUE(pPlain->isWarningEnabled()) << c.pszVariable;
        EXPECT_TRUE(engine.isWarningEnabled()) << c.pszVariable;
        // Categories of others keep Qt's own defaults.
        EXPECT_TRUE(foreign.isDebugEnabled()) << c.pszVariable;
    }
}

} // namespace
