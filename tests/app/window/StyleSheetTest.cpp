// The window's style sheets: every picture they name is one of the painted resources, the indicators of
// check boxes and radio buttons draw in both states, so that a checked choice is seen in every dialog, a
// disabled push button looks disabled, and the mixer's rows stand on the dark ground.

#include "app/form/MainWindowForm.h"
#include "app/window/VorlisWindow.h"
#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/mixer/CMixerTrackItem.h"
#include "dialogs/prefs/CDlgPreferences.h"
#include "dialogs/prefs/CDlgTextPreferences.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "sound/dictionary/CSoundDBCatalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The sheets the window loads, with the picture resources registered as the window registers them.
QStringList StyleSheetResources()
{
    PrepareMainWindowForm();
    VorlisWindow::GetStyleSheet();
    QStringList sheets;
    const QDir folder(QStringLiteral(":/Resources"));
    for (const QString& name : folder.entryList({QStringLiteral("*.qss")}, QDir::Files))
        sheets << folder.filePath(name);
    return sheets;
}

TEST(StyleSheetTest, EveryPictureTheSheetsNameIsAPaintedResource)
{
    const QStringList sheets = StyleSheetResources();
    ASSERT_TRUE(sheets.contains(QStringLiteral(":/Resources/stylesheet.qss"))) << qPrintable(sheets.join(' '));
    const QRegularExpression url(QStringLiteral(R"(url\(\s*["']?([^"')\s]*)["']?\s*\))"));
    int nUrls = 0;
    for (const QString& sheet : sheets) {
        QFile file(sheet);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(sheet);
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = url.globalMatch(text); match.hasNext();) {
            const QString path = match.next().captured(1);
            ++nUrls;
            // A file outside the resources would be found on no other computer.
            EXPECT_TRUE(path.startsWith(QLatin1String(":/"))) << qPrintable(sheet) << ": " << qPrintable(path);
            EXPECT_FALSE(QImage(path).isNull()) << qPrintable(sheet) << ": " << qPrintable(path);
        }
    }
    EXPECT_GT(nUrls, 0); // the pattern finds the sheets' pictures at all
}

// How many pixels of the rectangle are the palettes' blue, and how many differ from the dialog's ground.
struct Ink
{
    int nBlue = 0;
    int nMarked = 0;
};

Ink InkIn(const QImage& image, const QRect& rect)
{
    const QColor ground(55, 55, 55);
    Ink ink;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 80)
                ++ink.nBlue;
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                    std::abs(c.blue() - ground.blue()) > 60)
                ++ink.nMarked;
        }
    }
    return ink;
}

TEST(StyleSheetTest, CheckedAndUncheckedIndicatorsDrawAndDiffer)
{
    PrepareMainWindowForm();
    QDialog dialog;
    dialog.setStyleSheet(VorlisWindow::GetStyleSheet());
    auto* pLayout = new QVBoxLayout(&dialog);
    auto* pEvery = new QRadioButton(QStringLiteral("Show one for every 4 bars"));
    auto* pSystem = new QRadioButton(QStringLiteral("Show one for every system"));
    auto* pFirst = new QCheckBox(QStringLiteral("Except the first bar"));
    auto* pZero = new QCheckBox(QStringLiteral("Count from 0"));
    auto* pBorder = new QCheckBox(QStringLiteral("Border of number (disabled)"));
    auto* pOff = new QRadioButton(QStringLiteral("Not offered (disabled)"));
    auto* pShape = new QComboBox;
    pShape->addItems({QStringLiteral("Rectangle"), QStringLiteral("Circle")});
    for (QWidget* pWidget :
         std::initializer_list<QWidget*>{pEvery, pSystem, pFirst, pZero, pBorder, pOff, pShape})
        pLayout->addWidget(pWidget);
    pEvery->setChecked(true);
    pFirst->setChecked(true);
    pBorder->setChecked(true);
    pBorder->setEnabled(false);
    pOff->setEnabled(false);
    dialog.show();
    QCoreApplication::processEvents();
    const QImage screenshot = dialog.grab().toImage();
    EXPECT_TRUE(screenshot.save(kit::OutputImagePath(QStringLiteral("style_dialog_indicators.png"))));
    // The indicator of a button in the dialog's picture, where the dialog's ground shows around it.
    auto indicatorInk = [&screenshot, &dialog](QAbstractButton* pButton) {
        QStyleOptionButton option;
        option.initFrom(pButton);
        const bool bRadio = qobject_cast<QRadioButton*>(pButton) != nullptr;
        const QRect indicator = pButton->style()->subElementRect(
            bRadio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, pButton);
        EXPECT_FALSE(indicator.isEmpty()) << qPrintable(pButton->text());
        const QRect inDialog = indicator.translated(pButton->mapTo(&dialog, QPoint()));
        return InkIn(screenshot, inDialog.intersected(screenshot.rect()));
    };

    struct Case
    {
        QAbstractButton* pButton;
        bool bBlue; // checked and enabled: the indicator is filled with the blue
    };
    for (const Case& c : {Case{pEvery, true}, Case{pSystem, false}, Case{pFirst, true}, Case{pZero, false},
                          Case{pBorder, false}, Case{pOff, false}}) {
        const Ink ink = indicatorInk(c.pButton);
        // Every state draws a visible mark: an outline at least, a filled box when checked.
        EXPECT_GE(ink.nMarked, 20) << qPrintable(c.pButton->text());
        if (c.bBlue)
            EXPECT_GE(ink.nBlue, 40) << qPrintable(c.pButton->text());
        else
            EXPECT_EQ(ink.nBlue, 0) << qPrintable(c.pButton->text());
    }
    // A checked box, disabled, still shows that it is checked: more ink than the unchecked outline.
    EXPECT_GT(indicatorInk(pBorder).nMarked, indicatorInk(pZero).nMarked);
}

// A disabled push button reads as disabled: its text is drawn, but in grey, not in the white of an enabled
// one.
TEST(StyleSheetTest, ADisabledPushButtonIsDrawnGreyedOut)
{
    PrepareMainWindowForm();
    QDialog dialog;
    dialog.setStyleSheet(VorlisWindow::GetStyleSheet());
    auto* pLayout = new QVBoxLayout(&dialog);
    auto* pEnabled = new QPushButton(QStringLiteral("Next >"));
    auto* pDisabled = new QPushButton(QStringLiteral("Next >"));
    pLayout->addWidget(pEnabled);
    pLayout->addWidget(pDisabled);
    pDisabled->setEnabled(false);
    dialog.show();
    QCoreApplication::processEvents();
    const QImage screenshot = dialog.grab().toImage();
    EXPECT_TRUE(screenshot.save(kit::OutputImagePath(QStringLiteral("style_push_buttons.png"))));
    // Pixels of the button's face brighter than its ground: the white text, or the grey one.
    auto textPixels = [&screenshot, &dialog](QPushButton* pButton, int nMinLevel) {
        const QRect rect =
            pButton->rect().adjusted(3, 3, -3, -3).translated(pButton->mapTo(&dialog, QPoint()));
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = screenshot.pixelColor(x, y);
                if (std::min({c.red(), c.green(), c.blue()}) >= nMinLevel)
                    ++count;
            }
        }
        return count;
    };
    EXPECT_GE(textPixels(pEnabled, 220), 20);
    EXPECT_EQ(textPixels(pDisabled, 220), 0);
    EXPECT_GE(textPixels(pDisabled, 110), 20); // the label is still there to read
}

class StyleSheetMixerTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        CSoundDBCatalogue::RegisterSoundDatabase();
        ApplicationMode::Set(ApplicationMode::kNotation);
    }
    void TearDown() override { CSoundDBCatalogue::UnregisterSoundDatabase(); }
};

// The mixer's rows stand on the dark ground of the dialog, where the white outlines of their Mute and Solo
// boxes show; the scroll area holding them had filled them with the light default palette.
TEST_F(StyleSheetMixerTest, TheMixerRowsStandOnTheDialogsGround)
{
    PrepareMainWindowForm();
    auto score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 2);
    CDlgMixer mixer(score.get(), nullptr);
    mixer.setStyleSheet(VorlisWindow::GetStyleSheet());
    mixer.show();
    QCoreApplication::processEvents();
    const QImage screenshot = mixer.grab().toImage();
    EXPECT_TRUE(screenshot.save(kit::OutputImagePath(QStringLiteral("style_mixer_rows.png"))));
    const QList<CMixerTrackItem*> rows = mixer.GetTrackItems();
    ASSERT_EQ(rows.size(), 2);
    for (CMixerTrackItem* pRow : rows) {
        // Between the Mute and the Solo box, and above the controls: nothing but the ground.
        for (const QPoint& inRow : {QPoint(400, 22), QPoint(300, 4)}) {
            const QColor c = screenshot.pixelColor(pRow->mapTo(&mixer, inRow));
            EXPECT_LT(std::max({c.red(), c.green(), c.blue()}), 100) << qPrintable(c.name());
        }
    }
}

// Right of the Text page, which is narrower than its tab, the tab shows the dialog's dark ground, not white.
TEST(StyleSheetTest, ThePreferencesTextTabIsDarkBesideItsPage)
{
    PrepareMainWindowForm();
    CDlgPreferences dialog;
    dialog.setStyleSheet(VorlisWindow::GetStyleSheet());
    QWidget* page = dialog.findChild<CDlgTextPreferences*>();
    ASSERT_NE(page, nullptr);
    dialog.Tabs()->setCurrentWidget(page);
    dialog.show();
    QCoreApplication::processEvents();
    const QImage screenshot = dialog.grab().toImage();
    EXPECT_TRUE(screenshot.save(kit::OutputImagePath(QStringLiteral("style_preferences_text.png"))));
    const QRect stack = page->parentWidget()->rect().translated(page->parentWidget()->mapTo(&dialog, QPoint()));
    const QRect beside(page->mapTo(&dialog, QPoint(page->width() + 4, 0)),
                       QPoint(stack.right() - 4, stack.bottom() - 4));
    ASSERT_GT(beside.width(), 20);
    int light = 0;
    for (int y = beside.top(); y <= beside.bottom(); y += 4)
        for (int x = beside.left(); x <= beside.right(); x += 4)
            if (std::max({screenshot.pixelColor(x, y).red(), screenshot.pixelColor(x, y).green(),
                          screenshot.pixelColor(x, y).blue()}) >= 100)
                ++light;
    EXPECT_EQ(light, 0);
}

} // namespace
