#include "FormFixture.h"

#include "dialogs/prefs/CShortcutStore.h"
#include "kit/PrivateSettingsStore.h"

#include <QSettings>
#include <gtest/gtest.h>

using formtest::BuiltForm;

namespace {

QString Native(const QAction* pAction)
{
    return pAction->shortcut().toString(QKeySequence::NativeText);
}

TEST(FormLanguageTest, GermanCatalogueTranslatesTextsAndShortcutTexts)
{
    BuiltForm form;
    form.SwitchLanguage(CFormTranslators::kGerman);
    EXPECT_EQ(form.Menu("menuFile")->title(), QStringLiteral("Datei"));
    EXPECT_EQ(form.Menu("menuEdit")->title(), QStringLiteral("Bearbeiten"));
    EXPECT_EQ(form.Menu("menuPlay")->title(), QStringLiteral("Noten"));
    EXPECT_EQ(form.Menu("menuView")->title(), QStringLiteral("Takt"));
    EXPECT_EQ(form.Menu("menuHelp")->title(), QStringLiteral("Hilfe"));
    EXPECT_EQ(form.Menu("menuLayout")->title(), QStringLiteral("Layout"));
    // "Strg+Z" and "Leertaste" come from the catalogue and still read as the keys.
    EXPECT_EQ(Native(form.ui.actionUndo), QStringLiteral("Strg+Z"));
    EXPECT_EQ(form.ui.actionUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(form.ui.actionZoomOut->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    EXPECT_EQ(form.ui.actionPlay_Score_Stop_Score->shortcut(), QKeySequence(Qt::Key_Space));
    EXPECT_EQ(form.ui.actionChange_Instrument->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    EXPECT_EQ(form.ui.actionSelect_All->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(form.ui.pushButton_GraphTool_TextEdit_Title->text(), QStringLiteral("Text groß"));
    EXPECT_EQ(form.ui.pushButton_GraphTool_TextEdit_SubTitle->text(), QStringLiteral("Text mittel"));
    EXPECT_EQ(form.ui.pushButton_GraphTool_TextEdit_Common->text(), QStringLiteral("Text klein"));
    EXPECT_EQ(form.ui.pushButton_NoteSymTool_1->text(), QStringLiteral("Aufstrich"));
    EXPECT_EQ(form.ui.pushButton_NoteTool_Acci_None->text(), QStringLiteral("[keins]"));
    // Entries that were wrong German.
    EXPECT_EQ(form.ui.actionRecord->text(), QStringLiteral("Aufnahme"));
    EXPECT_EQ(form.ui.actionShow_Note_2->text(), QStringLiteral("Einblenden"));
    EXPECT_EQ(form.ui.actionShow_Bar_Number->text(), QStringLiteral("Einblenden"));
    EXPECT_EQ(form.ui.actionSelect_right_note->text(), QStringLiteral("Rechte Note auswählen"));
    EXPECT_EQ(form.ui.actionAdd_Lyrics->text(), QStringLiteral("Liedtext hinzufügen"));
    EXPECT_EQ(form.ui.actionInsertLyric->text(), QStringLiteral("Liedtext hinzufügen"));
    EXPECT_EQ(QCoreApplication::translate("VorlisScanClass", "actionInsertLyric"),
              QStringLiteral("Liedtext hinzufügen"));
    // Fixed what's-this texts stay; translated ones follow the language.
    EXPECT_EQ(form.ui.actionNote_Window->whatsThis(), QStringLiteral("Open/Close Note Toolbar"));
    EXPECT_EQ(form.ui.pushButton_NoteTool_Note1->whatsThis(),
              QStringLiteral("Insert Whole Note/Change to Whole Note"));
    EXPECT_EQ(form.ui.pushButton_NoteTool_Rest1->whatsThis(), QStringLiteral("Ganze Pause"));

    form.SwitchLanguage(CFormTranslators::kEnglish);
    EXPECT_EQ(form.Menu("menuFile")->title(), QStringLiteral("File"));
    EXPECT_EQ(form.ui.actionDynamic_Window->text(), QStringLiteral("Volume Toolbar"));
    EXPECT_EQ(Native(form.ui.actionUndo), QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(form.ui.pushButton_NoteTool_Rest1->whatsThis(), QStringLiteral("Whole Note-Rest"));
    EXPECT_EQ(form.ui.pushButton_GraphTool_TextEdit_Title->text(), QStringLiteral("Big text"));
    // The score view's voice submenu is titled by an id: only the catalogue gives it words.
    EXPECT_EQ(QCoreApplication::translate("CScoreView", "voiceMenuTitle"), QStringLiteral("Switch to Voice..."));
    form.SwitchLanguage(CFormTranslators::kGerman);
    EXPECT_EQ(QCoreApplication::translate("CScoreView", "voiceMenuTitle"), QStringLiteral("Zur Stimme wechseln..."));
}

TEST(FormLanguageTest, PropertyPageLabelsWrittenTogetherReadAsWordsInBothLanguages)
{
    struct Row {
        const char* context;
        const char* source;
        const char* english;
        const char* german;
    };
    const Row rows[] = {
        {"CProperty_OctaveView", "Showfromnextsystem", "Show from next system", "Ab nächstem System zeigen"},
        {"CProperty_TrillView", "Presshalfnote", "Press half note", "Halbton greifen"},
        {"CProperty_NoteTrillView", "Presshalfnote", "Press half note", "Halbton greifen"},
        {"CProperty_TieSlurView", "DividingPoint:", "Dividing point:", "Teilungspunkt:"},
        {"CProperty_NoteSymView", "Changevelocity:", "Change velocity:", "Anschlagstärke ändern:"},
        {"CProperty_NoteSymView", "Changenotevalue:", "Change note value:", "Notenwert ändern:"},
        {"CProperty_NoteView", "Noteheadshape:", "Notehead shape:", "Notenkopfform:"},
        {"CProperty_TextView", "RehearsalMark", "Rehearsal Mark", "Probenmarke"},
    };
    BuiltForm form;
    form.SwitchLanguage(CFormTranslators::kEnglish);
    for (const Row& row : rows)
        EXPECT_EQ(QCoreApplication::translate(row.context, row.source), QString::fromUtf8(row.english)) << row.source;
    form.SwitchLanguage(CFormTranslators::kGerman);
    for (const Row& row : rows)
        EXPECT_EQ(QCoreApplication::translate(row.context, row.source), QString::fromUtf8(row.german)) << row.source;
}

TEST(FormLanguageTest, AnUnknownLanguageLeavesTheInstalledOne)
{
    BuiltForm form;
    form.SwitchLanguage(CFormTranslators::kGerman);
    EXPECT_FALSE(form.translators.Install(2));
    EXPECT_FALSE(form.translators.Install(-1));
    EXPECT_EQ(form.translators.GetLanguageKind(), CFormTranslators::kGerman);
    form.ui.retranslateUi(&form.window);
    EXPECT_EQ(form.Menu("menuFile")->title(), QStringLiteral("Datei"));
}

TEST(FormLanguageTest, ApplyingTheTextsAgainSetsEveryShortcutAndEmptyValueAgain)
{
    BuiltForm form;
    form.ui.actionUndo->setShortcut(QKeySequence(Qt::Key_F9));
    form.ui.actionSelectOrEdit->setShortcut(QKeySequence(Qt::Key_F10));
    form.ui.actionSelectOrEdit->setWhatsThis(QStringLiteral("set at run time"));
    form.ui.actionExport_to_notation_software->setText(QStringLiteral("Export to notation software..."));
    form.ui.retranslateUi(&form.window);
    EXPECT_EQ(form.ui.actionUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(form.ui.actionSelectOrEdit->shortcut().isEmpty());
    EXPECT_TRUE(form.ui.actionSelectOrEdit->whatsThis().isEmpty());
    EXPECT_TRUE(form.ui.actionExport_to_notation_software->text().isEmpty());
}

TEST(FormLanguageTest, UserShortcutsSurviveAChangeOfLanguage)
{
    kit::PrivateSettingsStore store;
    ASSERT_TRUE(store.IsValid());
    const QKeySequence userKey(Qt::CTRL | Qt::ALT | Qt::Key_W);
    {
        BuiltForm form;
        CShortcutStore shortcuts;
        QAction* pRest = form.ui.pushButton_NoteTool_Rest1;
        // Handed over right after the form is built, while the texts are the form's own.
        shortcuts.SetActions({pRest, form.ui.actionPlay_Score_Stop_Score, form.ui.actionFull_Screen});
        EXPECT_EQ(shortcuts.GetKey(pRest), QStringLiteral("Whole Note-Rest"));
        EXPECT_EQ(shortcuts.GetKey(form.ui.actionPlay_Score_Stop_Score),
                  QStringLiteral("Play Score@Stop Score"));
        ASSERT_TRUE(shortcuts.SetUserShortcuts(pRest, {userKey}));

        form.SwitchLanguage(CFormTranslators::kGerman);
        EXPECT_EQ(pRest->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_1)); // the form's texts reset it
        shortcuts.ApplyUserShortcuts();
        EXPECT_EQ(pRest->whatsThis(), QStringLiteral("Ganze Pause"));
        EXPECT_EQ(pRest->shortcut(), userKey);
        EXPECT_EQ(form.ui.actionPlay_Score_Stop_Score->shortcut(), QKeySequence(Qt::Key_Space));

        form.SwitchLanguage(CFormTranslators::kEnglish);
        shortcuts.ApplyUserShortcuts();
        EXPECT_EQ(pRest->shortcut(), userKey);
    }
    // The next start, in German from the first: the store still finds the shortcut under the same key.
    BuiltForm form;
    CShortcutStore shortcuts;
    shortcuts.SetActions({form.ui.pushButton_NoteTool_Rest1});
    form.SwitchLanguage(CFormTranslators::kGerman);
    shortcuts.ApplyUserShortcuts();
    EXPECT_EQ(form.ui.pushButton_NoteTool_Rest1->shortcut(), userKey);
    EXPECT_EQ(shortcuts.GetDefaultShortcuts(form.ui.pushButton_NoteTool_Rest1),
              QList<QKeySequence>({QKeySequence(Qt::SHIFT | Qt::Key_1)}));
}

TEST(FormLanguageTest, ActionsOfferedForShortcutEditingHaveDistinctKeys)
{
    // The form's actions the main window hands to the shortcut store.
    const char* const kOffered[] = {"actionZoomIn",
                                    "actionZoomOut",
                                    "actionDrag",
                                    "actionNote_Window",
                                    "actionNote_Attach_Window",
                                    "actionText_Window",
                                    "actionClef_Window",
                                    "actionDynamic_Window",
                                    "actionMeasLine_Window",
                                    "actionSwitch_to_Select_mode",
                                    "actionSelect_the_current_bar",
                                    "actionMove_selected_notes_up",
                                    "actionSelect_left_note",
                                    "actionSelect_right_note",
                                    "actionMove_selected_notes_down",
                                    "actionPlay_Score_Stop_Score",
                                    "actionMixer_4",
                                    "actionAdd_Lyrics",
                                    "actionDelete",
                                    "actionDottedNote",
                                    "actionFull_Screen",
                                    "actionSystem_Break",
                                    "actionPage_Break",
                                    "actionIncrease_the_Number_of_Bars_per_System",
                                    "actionDecrease_the_Number_of_Bars_per_Systems",
                                    "actionChange_the_Number_of_Bars_per_System",
                                    "actionIncrease_the_Number_of_Systems_per_Page",
                                    "actionDecrease_the_Number_of_Systems_per_Page",
                                    "actionTransposing_Score",
                                    "actionSwitch_to_Text_Edit",
                                    "actionSwitch_to_Chord_Edit",
                                    "actionTopNote",
                                    "actionSecondNote",
                                    "actionThirdNote",
                                    "actionBottomNote",
                                    "actionPreference",
                                    "actionPlayback",
                                    "actionProperties_menu",
                                    "actionScan_Assistant",
                                    "actionText_to_Chord_Symbol",
                                    "actionMoving_a_whole_octave_Up",
                                    "actionMoving_a_whole_octave_Down",
                                    "actionShow_Hidden_Elements",
                                    "actionShow_Lyric_Anchors",
                                    "pushButton_NoteTool_Tie",
                                    "pushButton_NoteTool_Slur",
                                    "pushButton_NoteTool_Note1",
                                    "pushButton_NoteTool_Note2",
                                    "pushButton_NoteTool_Note4",
                                    "pushButton_NoteTool_Note8",
                                    "pushButton_NoteTool_Note16",
                                    "pushButton_NoteTool_Tuplet",
                                    "pushButton_NoteTool_Rest1",
                                    "pushButton_NoteTool_Rest2",
                                    "pushButton_NoteTool_Rest4",
                                    "pushButton_NoteTool_Rest8",
                                    "pushButton_NoteTool_Rest16",
                                    "pushButton_NoteTool_Acci_Sharp",
                                    "pushButton_NoteTool_Acci_Flat",
                                    "pushButton_NoteTool_Acci_Natural"};
    BuiltForm form;
    QMap<QString, QString> owners;
    for (const char* name : kOffered) {
        const QString key = CShortcutStore::KeyOf(form.Action(name)->whatsThis());
        EXPECT_FALSE(key.isEmpty()) << name;
        EXPECT_FALSE(key.contains(QLatin1Char('/'))) << name;
        EXPECT_FALSE(owners.contains(key))
            << name << " shares its key with " << qPrintable(owners.value(key));
        owners.insert(key, QLatin1String(name));
    }
}

} // namespace
