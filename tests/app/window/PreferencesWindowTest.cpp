// The preferences window as the main window opens it, over a score with two titles in the frame: its three
// tabs, a title size set on the Text tab drawn in the view and taken back by one Ctrl+Z, a second opening
// that only raises it, and a language switch that keeps the tab on top.
#include "WindowFixture.h"

#include "dialogs/prefs/CDlgMidiDeviceSetup.h"
#include "dialogs/prefs/CDlgPreferences.h"
#include "dialogs/prefs/CDlgTextPreferences.h"
#include "dialogs/prefs/CDlgZoom.h"
#include "dialogs/services/DialogsHost.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CMTE_FontInfo.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/player/CMidiPlayer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Opens the preferences window over a score with two titles and checks what its tabs change in the
// score, in the undo position and in the pixels of the view. SetUp puts the titles on the first
// page with a system and keeps plain pointers to them; the tests then share one helper that opens
// the preferences and one that redraws and grabs the view. TearDown has an order to keep: language
// back, preferences windows deleted, document out of the frame, window gone, states reset.
class PreferencesWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        CDlgPreference_General::ResetStates();
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        Window().resize(1400, 900);
        m_score = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        CScPage* page = m_score->GetFirstPageWithSystem();
        ASSERT_NE(page, nullptr);
        int y = 150;
        // The titles differ in face and share size 28 and a dark blue, so a size change that wrote
        // a whole font over them would show in the face or the colour.
        for (const char* family : {"Liberation Serif", "Liberation Sans"}) {
            CMTE_FontInfo font;
            font.faceName = CMString(QString::fromLatin1(family));
            font.nSize = 28;
            font.color = CMColorRef(0, 0, 160);
            auto* title = new CScTextMsg(page);
            title->SetKind(CScTextMsg::kKindTitle);
            title->SetBuffer(CScTextMsg::MakeBlock({QStringLiteral("Morning Song")}, font));
            title->SetPosX(600);
            title->SetPosY(y);
            page->AddSubObject(title);
            // The list just points to the titles, which hang in the page, so it holds good no
            // longer than m_score.
            m_titles << title;
            y += 160;
        }
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_score.get(), false));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (m_pWindow) {
            // A test that ended early may have left another language on, so the first one is put
            // back.
            Window().OnCmd_LanguageKind(0, false);
            // findChildren hands back a list of its own, so deleting the windows during the loop
            // does not disturb it.
            for (CDlgPreferences* pOpen : Window().findChildren<CDlgPreferences*>())
                delete pOpen;
            Window().GetFrameView()->DeleteDocument();
        }
        WindowTest::TearDown();
        CDlgPreference_General::ResetStates();
    }

    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    CDlgPreferences* OpenPreferences()
    {
        Action("actionPreference")->trigger();
        QApplication::processEvents();
        const QList<CDlgPreferences*> open = Window().findChildren<CDlgPreferences*>();
        // Null stands for no window and also for more than one, so a second opening that made
        // another window fails the caller's check.
        return open.size() == 1 ? open.first() : nullptr;
    }
    QImage ViewPixels()
    {
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
        return View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static int Differing(const QImage& a, const QImage& b)
    {
        // Images of different size give -1, which fails a check for more than 100 just as two
        // equal images do with 0.
        if (a.size() != b.size())
            return -1;
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    }

    std::unique_ptr<CScScore> m_score;
    QList<CScTextMsg*> m_titles;
};

TEST_F(PreferencesWindowTest, TitleSizeFromThePreferencesIsDrawnAndOneCtrlZTakesItBack)
{
    ASSERT_NE(CMidiPlayer::GetMusicPlayer(), nullptr);
    EXPECT_EQ(Action("actionPreference")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+R")));
    CDlgPreferences* pDialog = OpenPreferences();
    ASSERT_NE(pDialog, nullptr);
    EXPECT_TRUE(pDialog->isVisible());
    ASSERT_EQ(pDialog->Tabs()->count(), 3);
    EXPECT_EQ(pDialog->Tabs()->tabText(2), QStringLiteral("Audio / MIDI"));

    pDialog->Tabs()->setCurrentIndex(1);
    const Ui_CDlgTextPreferences& form = pDialog->TextPage()->Form();
    // The kind is picked by index and then checked by name, so a change in the order of the list
    // stops the test here.
    form.comboBox_TextKind->setCurrentIndex(1);
    ASSERT_EQ(form.comboBox_TextKind->currentText(), QStringLiteral("Title"));
    const QImage before = ViewPixels();
    const int position = m_score->GetActionManager()->GetPosition();
    // A changed value makes the spin box emit its signal within this call. Both titles go from 28
    // to 20, yet the undo position must rise by one and not by two.
    form.spinBox_FontSize->setValue(20);
    EXPECT_EQ(m_score->GetActionManager()->GetPosition(), position + 1);
    for (CScTextMsg* title : m_titles) {
        EXPECT_EQ(title->GetTextProperty().GetFontSize(), 20);
        EXPECT_EQ(QColor(title->GetTextProperty().GetColor()), QColor(0, 0, 160));
    }
    EXPECT_EQ(QString(m_titles[0]->GetTextProperty().GetFontName()), QStringLiteral("Liberation Serif"));
    const QImage smaller = ViewPixels();
    EXPECT_GT(Differing(before, smaller), 100) << "the smaller titles are drawn";
    EXPECT_TRUE(pDialog->grab().save(kit::OutputImagePath(QStringLiteral("preferences-window-text.png"))));
    EXPECT_TRUE(
        Window().grab().save(kit::OutputImagePath(QStringLiteral("preferences-window-titles-20.png"))));

    // Opened again, the same window comes to the front with its tab.
    EXPECT_EQ(OpenPreferences(), pDialog);
    EXPECT_EQ(pDialog->Tabs()->currentIndex(), 1);

    // The preferences window was raised last, so the main window is made active and the view
    // focused before the key is sent.
    QApplication::setActiveWindow(&Window());
    View()->setFocus();
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    for (CScTextMsg* title : m_titles)
        EXPECT_EQ(title->GetTextProperty().GetFontSize(), 28);
    // Undo may also bring the restored titles into sight, so the view is compared with what it showed
    // changed, not pixel for pixel with the start.
    EXPECT_GT(Differing(smaller, ViewPixels()), 100) << "the titles are drawn at their size again";
}

TEST_F(PreferencesWindowTest, ALyricSizeIsDrawnInTheBarsImage)
{
    CScBar* bar = m_score->GetStaffAt(0)->GetBarAt(0);
    int x = 100;
    for (const char* syllable : {"Sing", "a", "long"}) {
        auto* lyric = new CScLyricMsg(bar);
        lyric->SetTextRun(QStringLiteral("Liberation Sans"), 12, 0, CMColorRef(0, 0, 0),
                          QString::fromLatin1(syllable));
        lyric->SetPosX(x);
        lyric->SetPosY(250);
        bar->AddSubObject(lyric);
        x += 250;
    }
    // The syllables were added straight to the bar, so the score is marked for redrawing; without
    // it the first picture might lack them.
    m_score->Invalidate();
    const QImage before = ViewPixels();
    CDlgPreferences* pDialog = OpenPreferences();
    ASSERT_NE(pDialog, nullptr);
    pDialog->Tabs()->setCurrentIndex(1);
    const Ui_CDlgTextPreferences& form = pDialog->TextPage()->Form();
    // Entry 4 stands for the lyrics: the undo below must bring their size from 30 back to 12.
    form.comboBox_TextKind->setCurrentIndex(4);
    form.spinBox_FontSize->setValue(30);
    const QImage larger = ViewPixels();
    EXPECT_GT(Differing(before, larger), 100) << "the bar is drawn again with the larger syllables";
    QApplication::setActiveWindow(&Window());
    View()->setFocus();
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        if (auto* lyric = qobject_cast<CScLyricMsg*>(sub)) {
            // value(0) gives a default run where the lyric has none, so that case fails the check
            // instead of reading past the end.
            EXPECT_EQ(lyric->GetRuns().value(0).size, 12);
        }
    EXPECT_GT(Differing(larger, ViewPixels()), 100)
        << "the bar is drawn again with the syllables as they were";
}

TEST_F(PreferencesWindowTest, ALanguageSwitchKeepsTheTabOnTop)
{
    CDlgPreferences* pDialog = OpenPreferences();
    ASSERT_NE(pDialog, nullptr);
    // Tab 2 and then tab 1 are on top at the switches, so a switch that went back to one fixed tab
    // would fail at least once.
    pDialog->Tabs()->setCurrentIndex(2);
    Window().OnCmd_LanguageKind(1, false);
    EXPECT_EQ(pDialog->Tabs()->currentIndex(), 2);
    EXPECT_EQ(pDialog->Tabs()->count(), 3);
    pDialog->Tabs()->setCurrentIndex(1);
    Window().OnCmd_LanguageKind(0, false);
    EXPECT_EQ(pDialog->Tabs()->currentIndex(), 1);
    // The label is compared after the switch back to language 0, the one it is written in.
    EXPECT_EQ(pDialog->Tabs()->tabText(1), QStringLiteral("Text"));
    pDialog->Tabs()->setCurrentIndex(2);
    EXPECT_TRUE(pDialog->grab().save(kit::OutputImagePath(QStringLiteral("preferences-window-audio.png"))));
}

// The free zoom entry and the SoundFont button reach the program's own dialogs, not a test's stand-in: the
// zoom typed into the zoom dialog reaches every title, and "Change" shows the window's file chooser, whose
// Cancel keeps the stored SoundFont.
TEST_F(PreferencesWindowTest, ZoomRateAnyAndChangeOpenTheRealDialogs)
{
    Store(QStringLiteral("SelectedMidiDevice"), QStringLiteral("Default Output"));
    // With no font stored this is an invalid QVariant, and the comparison at the end holds for
    // that case too.
    const QVariant storedFont = Settings().value(QStringLiteral("savedMusicFontPath"));
    CDlgPreferences* pDialog = OpenPreferences();
    ASSERT_NE(pDialog, nullptr);
    pDialog->Tabs()->setCurrentIndex(1);
    const Ui_CDlgTextPreferences& form = pDialog->TextPage()->Form();
    form.comboBox_TextKind->setCurrentIndex(1);

    QString zoomShown;
    QString chooserTitle;
    QStringList chooserFilters;
    // One driver answers both dialogs in turn, so its count goes from 1 to 2. It has to be in
    // place before the index is set, as the zoom dialog opens inside that call and keeps it from
    // returning.
    uitest::ModalDriver driver([&](QWidget* pModal) {
        if (auto* pZoom = qobject_cast<CDlgZoom*>(pModal)) {
            zoomShown = pZoom->GetZoomText();
            pZoom->GetInput()->setText(QStringLiteral("150"));
            pZoom->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        } else if (auto* pChooser = qobject_cast<QFileDialog*>(pModal)) {
            chooserTitle = pChooser->windowTitle();
            chooserFilters = pChooser->nameFilters();
            pChooser->reject();
        } else {
            pModal->close();
        }
    });
    // Entry 7 opens the zoom dialog. It shows 100, the zoom so far; 150 is typed and confirmed,
    // and both titles must then report 150 percent.
    form.comboBox_Zoom->setCurrentIndex(7);
    EXPECT_EQ(driver.Seen(), 1);
    EXPECT_EQ(zoomShown, QStringLiteral("100"));
    for (CScTextMsg* title : m_titles)
        EXPECT_EQ(title->GetSizePercent(), 150);

    pDialog->Tabs()->setCurrentIndex(2);
    QPushButton* pChange = pDialog->findChild<QPushButton*>(QStringLiteral("pushButton_ChangeSoundfont"));
    ASSERT_NE(pChange, nullptr);
    ASSERT_TRUE(pChange->isEnabled());
    // The click returns once the driver has rejected the chooser, so the checks below can follow
    // directly.
    pChange->click();
    EXPECT_EQ(driver.Seen(), 2);
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(chooserTitle, QStringLiteral("Open"));
    EXPECT_EQ(chooserFilters, QStringList{QStringLiteral("Soundfont file (*.sf2)")});
    EXPECT_EQ(Settings().value(QStringLiteral("savedMusicFontPath")), storedFont);
}

} // namespace
