/*
 * Runs the interface texts through the German and English catalogues and checks what a user reads:
 * menus, actions, property pages, start windows, dialog titles, and the shortcuts that are set
 * along with the texts. Most tests build a BuiltForm, switch its language and then tell each
 * further window to re-text itself, because the switch re-texts just the form. The catalogues act
 * on the whole application, so a plain translate() answers in the language switched to last. Tests
 * that walk the whole property window ask for every page in kAllPropertyPageIds before they read
 * one. Scans that gather texts also demand a minimum count, since a scan that finds nothing would
 * otherwise pass.
 */
#include "FormFixture.h"

#include "dialogs/export/CExportXMLDialog.h"
#include "dialogs/mixer/CDlgPlayback.h"
#include "dialogs/recognition/CDlgErrorInstrument.h"
#include "dialogs/prefs/CShortcutStore.h"
#include "dialogs/startup/CIntroductoryWindow.h"
#include "dialogs/properties/CPropertyFloatWindow.h"
#include "kit/PrivateSettingsStore.h"
#include "kit/SourceTree.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QMap>
#include <QRegularExpression>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTranslator>
#include <gtest/gtest.h>

#include <vector>

using formtest::BuiltForm;

namespace {

// NativeText is the form a menu shows, and Qt words its modifier names through the installed
// translators. The same Ctrl+Z therefore reads "Strg+Z" in German and "Ctrl+Z" in English, while
// the QKeySequence itself compares equal in both.
QString Native(const QAction* pAction)
{
    return pAction->shortcut().toString(QKeySequence::NativeText);
}

// Goes from German to English and back to German on one form, so each switch has to replace texts
// that an earlier catalogue left in the widgets. Expected texts are written out in full, which
// makes a changed catalogue entry fail here by name.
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
    // The key is compared apart from its text. A translated shortcut is parsed back from words,
    // and a German entry that Qt could not read would leave the action with no usable key even
    // though its label looked right.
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
    // The form's own pass gives both lyric actions the German entry of "Add Lyrics"; the window sets the
    // lyric button's text from its own entry afterwards.
    EXPECT_EQ(form.ui.actionAdd_Lyrics->text(), QStringLiteral("Hinzufügen Text"));
    EXPECT_EQ(form.ui.actionInsertLyric->text(), QStringLiteral("Hinzufügen Text"));
    EXPECT_EQ(QCoreApplication::translate("VorlisScanClass", "actionInsertLyric"),
              QStringLiteral("Liedtext hinzufügen"));
    // Fixed what's-this texts stay; translated ones follow the language.
    EXPECT_EQ(form.ui.actionNote_Window->whatsThis(), QStringLiteral("Open/Close Note Toolbar"));
    EXPECT_EQ(form.ui.pushButton_NoteTool_Note1->whatsThis(),
              QStringLiteral("Insert Whole Note/Change to Whole Note"));
    EXPECT_EQ(form.ui.pushButton_NoteTool_Rest1->whatsThis(), QStringLiteral("Ganze Pause"));

    // Returning to English shows that the German catalogue is gone and not merely covered: a
    // translator left installed would go on answering for each text the newer one lacks.
    form.SwitchLanguage(CFormTranslators::kEnglish);
    EXPECT_EQ(form.Menu("menuFile")->title(), QStringLiteral("File"));
    EXPECT_EQ(form.ui.actionDynamic_Window->text(), QStringLiteral("Volume Toolbar"));
    EXPECT_EQ(Native(form.ui.actionUndo), QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(form.ui.pushButton_NoteTool_Rest1->whatsThis(), QStringLiteral("Whole Note-Rest"));
    EXPECT_EQ(form.ui.pushButton_GraphTool_TextEdit_Title->text(), QStringLiteral("Big text"));
    // The score view's voice submenu is titled by an id: only the catalogue gives it words.
    EXPECT_EQ(QCoreApplication::translate("CScoreView", "voiceMenuTitle"), QStringLiteral("Switch to Voice..."));
    // Asks for the same id after the second switch. translate() hands back its source when no
    // catalogue has an entry, so a missing one would show up here as the bare "voiceMenuTitle".
    form.SwitchLanguage(CFormTranslators::kGerman);
    EXPECT_EQ(QCoreApplication::translate("CScoreView", "voiceMenuTitle"), QStringLiteral("Zur Stimme wechseln..."));
}

// The sources here are run-together words used as lookup keys, so English needs a catalogue entry
// just as German does. Without one the user would read "Showfromnextsystem" on the page.
TEST(FormLanguageTest, PropertyPageLabelsWrittenTogetherReadAsWordsInBothLanguages)
{
    // The texts are kept as UTF-8 bytes and turned into QStrings with fromUtf8 when compared;
    // umlauts as in "Anschlagstärke:" would be garbled if they were read as Latin-1.
    struct Row {
        const char* context;
        const char* source;
        const char* english;
        const char* german;
    };
    // "Presshalfnote" stands here twice because a catalogue entry is found by context and source
    // together: the entry for CProperty_TrillView does not serve CProperty_NoteTrillView.
    const Row rows[] = {
        {"CProperty_OctaveView", "Showfromnextsystem", "Show from next system", "Im Folgesystem zeigen"},
        {"CProperty_TrillView", "Presshalfnote", "Press half note", "Halbton greifen"},
        {"CProperty_NoteTrillView", "Presshalfnote", "Press half note", "Halbton greifen"},
        {"CProperty_TieSlurView", "DividingPoint:", "Dividing point:", "Teilungspunkt:"},
        {"CProperty_NoteSymView", "Changevelocity:", "Change velocity:", "Anschlagstärke:"},
        {"CProperty_NoteSymView", "Changenotevalue:", "Change note value:", "Notenwert:"},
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

// The tests that walk the whole property window take their pages from this list. A new page has to
// be added here by hand; left out, it is simply not read, and no test fails because of it.
const int kAllPropertyPageIds[] = {
    CPropertyFloatWindow::kNotePage,        CPropertyFloatWindow::kTupletPage,
    CPropertyFloatWindow::kTextPage,        CPropertyFloatWindow::kCodaPage,
    CPropertyFloatWindow::kEndingPage,      CPropertyFloatWindow::kTempoPage,
    CPropertyFloatWindow::kLongRestPage,    CPropertyFloatWindow::kNoteSymPage,
    CPropertyFloatWindow::kFermataPage,     CPropertyFloatWindow::kTrillPage,
    CPropertyFloatWindow::kNoteTrillPage,   CPropertyFloatWindow::kOctavePage,
    CPropertyFloatWindow::kCrescendoPage,   CPropertyFloatWindow::kArpeggioPage,
    CPropertyFloatWindow::kDynamicPage,     CPropertyFloatWindow::kTremoloPage,
    CPropertyFloatWindow::kFontPage,        CPropertyFloatWindow::kPlayGraphicPage,
    CPropertyFloatWindow::kAlignPage,       CPropertyFloatWindow::kTieSlurPage,
    CPropertyFloatWindow::kCommonPage,      CPropertyFloatWindow::kNoteMordentPage,
};

// Every text of a page a user can read: labels, buttons, group box titles, combo box items and tool tips,
// keyed by the widget's place in the page and its name, so that the readings of two languages pair up.
QMap<QString, QString> PageTexts(QWidget* pPage)
{
    QMap<QString, QString> texts;
    // findChildren goes through the whole widget tree below the page. The order stays the same
    // between two readings as long as no widget is added, removed or restacked, and the position
    // in this list is what pairs the readings.
    const QList<QWidget*> children = pPage->findChildren<QWidget*>();
    for (int i = 0; i < children.size(); ++i) {
        QWidget* pChild = children[i];
        // The position is part of the key because object names may be empty or repeat. A label
        // "label_5" at position 3 gives "3 label_5 text" and "3 label_5 tool tip"; both readings
        // must produce the same keys for the comparison to mean anything.
        const QString key = QStringLiteral("%1 %2 ").arg(i).arg(pChild->objectName());
        // The casts go by base class, so check boxes, radio buttons and tool buttons are all read
        // as QAbstractButton. A widget of none of these kinds, such as a plain container, adds
        // only its tool tip.
        if (auto* pLabel = qobject_cast<QLabel*>(pChild))
            texts.insert(key + QStringLiteral("text"), pLabel->text());
        else if (auto* pButton = qobject_cast<QAbstractButton*>(pChild))
            texts.insert(key + QStringLiteral("text"), pButton->text());
        else if (auto* pGroup = qobject_cast<QGroupBox*>(pChild))
            texts.insert(key + QStringLiteral("title"), pGroup->title());
        else if (auto* pCombo = qobject_cast<QComboBox*>(pChild)) {
            // The system's font families and the tempo words the score prints are names, not interface texts.
            if (pCombo->objectName() == QLatin1String("comboBox_FontName") ||
                pCombo->objectName() == QLatin1String("comboBox_TempoExpression"))
                continue;
            // Each item has a key of its own, so a box that held more items in one language than
            // in the other would change the set of keys and be noticed by the caller.
            for (int nItem = 0; nItem < pCombo->count(); ++nItem)
                texts.insert(key + QStringLiteral("item %1").arg(nItem), pCombo->itemText(nItem));
        }
        // Stored even when empty, which keeps the set of keys independent of the language. The two
        // boxes passed over above do not get here, so their tool tips are left out along with
        // their items.
        texts.insert(key + QStringLiteral("tool tip"), pChild->toolTip());
    }
    return texts;
}

// Texts a German reader reads as the English ones: signs, Italian terms and the few words both languages
// share. Texts without a letter (numbers, "%", "=") need no entry.
bool ReadsTheSameInGerman(const QString& text)
{
    static const QStringList same = {
        QStringLiteral("Arpeggio"), QStringLiteral("Crescendo"),    QStringLiteral("Tempo"),
        QStringLiteral("Tremolo"),  QStringLiteral("Coda"),         QStringLiteral("Segno"),
        QStringLiteral("Fine"),     QStringLiteral("D.C."),         QStringLiteral("D.S."),
        QStringLiteral("D.C. al Coda"), QStringLiteral("D.S. al Coda"), QStringLiteral("D.C. al Fine"),
        QStringLiteral("D.S. al Fine"), QStringLiteral("Normal"),   QStringLiteral("Text"),
        QStringLiteral("8va"),      QStringLiteral("8vb"),          QStringLiteral("15ma"),
        QStringLiteral("15mb"),
    };
    // Surrounding blanks and one closing colon are dropped before the lookup, so the label "Tempo:
    // " becomes "Tempo:" and then "Tempo", which is in the list. The comparison is case-sensitive,
    // and a blank before the colon would remain and prevent a match.
    QString word = text.trimmed();
    if (word.endsWith(QLatin1Char(':')))
        word.chop(1);
    // A text with no letter from A to Z is accepted at once, so "100 %" passes without a list
    // entry. Everything else has to match an entry whole: "Tempo" is accepted, "Tempo change" is
    // not.
    return !word.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))) || same.contains(word);
}

// Reads every page three times, in English, German and English again, and compares the readings
// key by key. The last one must equal the first exactly, tool tips and combo box items included.
TEST(FormLanguageTest, EveryTextOfThePropertyWindowFollowsTheLanguage)
{
    BuiltForm form;
    // The window is handed the form's main window, so it is declared after the form and destroyed
    // before it. Keep this order when adding locals.
    CPropertyFloatWindow window(&form.window);
    for (int nId : kAllPropertyPageIds)
        window.SetPageWanted(nId, true);
    // All pages are marked as wanted first and brought in by this one call; after it GetPage is
    // expected to give a page for each id.
    window.UpdatePages();
    form.SwitchLanguage(CFormTranslators::kEnglish);
    window.Retranslate();
    const QString englishTitle = window.windowTitle();
    // The English texts are kept as copies by page id. The widgets are re-texted in place, so by
    // the time German is read the pages no longer hold the English words.
    QMap<int, QMap<QString, QString>> english;
    for (int nId : kAllPropertyPageIds) {
        ASSERT_NE(window.GetPage(nId), nullptr) << nId;
        english.insert(nId, PageTexts(window.GetPage(nId)));
    }

    form.SwitchLanguage(CFormTranslators::kGerman);
    window.Retranslate();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Eigenschaften"));
    EXPECT_NE(window.windowTitle(), englishTitle);
    int nCompared = 0;
    for (int nId : kAllPropertyPageIds) {
        QWidget* pPage = window.GetPage(nId);
        const QMap<QString, QString> german = PageTexts(pPage);
        // An assertion that ends the test, because the loop below looks up the English text by the
        // German key. With differing keys it would get empty texts and quietly skip them.
        ASSERT_EQ(german.keys(), english[nId].keys()) << pPage->objectName().toStdString();
        for (auto it = german.cbegin(); it != german.cend(); ++it) {
            // value() returns a temporary, and binding it to a const reference keeps it alive for
            // the rest of the loop body. Empty English texts and those that read alike in both
            // languages are passed over and not counted.
            const QString& englishText = english[nId].value(it.key());
            if (englishText.trimmed().isEmpty() || ReadsTheSameInGerman(englishText))
                continue;
            ++nCompared;
            // Asks only that the German text differs from the English. The exact wording of chosen
            // headings and labels is checked in PropertyPagesShowGermanMusicalTerms.
            EXPECT_NE(it.value(), englishText) << pPage->objectName().toStdString() << " / "
                                               << it.key().toStdString() << ": \"" << englishText.toStdString()
                                               << "\"";
        }
    }
    EXPECT_GT(nCompared, 150) << "the pages' texts were found";

    // Back in English every page reads as before: the German texts went with the catalogue.
    form.SwitchLanguage(CFormTranslators::kEnglish);
    // The switch alone leaves the pages in German; it is this call that makes them fetch their
    // texts again.
    window.Retranslate();
    EXPECT_EQ(window.windowTitle(), englishTitle);
    for (int nId : kAllPropertyPageIds)
        EXPECT_EQ(PageTexts(window.GetPage(nId)), english[nId]) << window.GetPage(nId)->objectName().toStdString();
}

// The German words are longer than the English ones; at the window's fixed width each label, check box and
// radio button still gets the width its German text asks for, whether the program started in German or the
// user switched to it with the window already built in English. Word-wrapped labels may break their lines.
TEST(FormLanguageTest, GermanTextsOfThePropertyWindowHaveTheWidthTheyNeed)
{
    // Built in German, the pages are laid out for the long words from the start. Built in English,
    // they have settled around the short words and must grow when re-texted, which is the harder
    // case for the layouts.
    for (const int nBuiltIn : {int(CFormTranslators::kGerman), int(CFormTranslators::kEnglish)}) {
        SCOPED_TRACE(nBuiltIn == CFormTranslators::kGerman ? "built in German" : "switched from English");
        BuiltForm form;
        form.SwitchLanguage(nBuiltIn);
        CPropertyFloatWindow window(&form.window);
        for (int nId : kAllPropertyPageIds)
            window.SetPageWanted(nId, true);
        window.UpdatePages();
        // Shown before the switch so that the layouts really take their sizes in the starting
        // language. It is also a condition for the check itself: children of a window that is not
        // shown report isVisible() as false and would all be skipped.
        window.show();
        QApplication::processEvents();
        form.SwitchLanguage(CFormTranslators::kGerman);
        window.Retranslate();
        // A longer text asks its box for room, the box its page: each step is a layout request of its own,
        // posted while the one before is handled, so the pages settle only after a few rounds.
        for (int nRound = 0; nRound < 4; ++nRound)
            QApplication::processEvents();

        int nChecked = 0;
        for (int nId : kAllPropertyPageIds) {
            QWidget* pPage = window.GetPage(nId);
            ASSERT_NE(pPage, nullptr) << nId;
            for (QWidget* pChild : pPage->findChildren<QWidget*>()) {
                // Hidden widgets take no part in the layout, so their width says nothing about the
                // room their text would get.
                if (!pChild->isVisible())
                    continue;
                QString text;
                if (auto* pLabel = qobject_cast<QLabel*>(pChild)) {
                    if (pLabel->wordWrap())
                        continue;
                    text = pLabel->text();
                } else if (auto* pButton = qobject_cast<QAbstractButton*>(pChild)) {
                    // Covers check boxes and radio buttons together with push and tool buttons.
                    // For other widgets the text stays empty, and the next test drops them.
                    text = pButton->text();
                }
                if (text.trimmed().isEmpty())
                    continue;
                ++nChecked;
                // The size hint covers margins and a check or radio indicator as well as the
                // words, so it is the full width the widget asks for. A hint of 140 in a widget
                // 128 wide fails; equal widths pass.
                EXPECT_GE(pChild->width(), pChild->sizeHint().width())
                    << pPage->objectName().toStdString() << " / " << pChild->objectName().toStdString() << ": \""
                    << text.toStdString() << "\"";
            }
        }
        // The counter starts again for each starting language, so both passes must find their own
        // texts.
        EXPECT_GT(nChecked, 50) << "the pages' texts were found";
    }
}

// The headings and a few labels of the pages as a German musician reads them, in the window itself: each page
// re-texts its own form when the window is told the language changed.
TEST(FormLanguageTest, PropertyPagesShowGermanMusicalTerms)
{
    // The widget is named by object name within its page. "label" is used on many pages, which is
    // why the lookup below starts at the page and not at the window.
    struct Row {
        int nPageId;
        const char* widget;
        const char* german;
    };
    const Row rows[] = {
        {CPropertyFloatWindow::kNotePage, "label", "Note, Pause"},
        {CPropertyFloatWindow::kNotePage, "label_5", "Notenkopfform:"},
        {CPropertyFloatWindow::kNotePage, "label_13", "Halsrichtung"},
        {CPropertyFloatWindow::kTieSlurPage, "label", "Haltebogen, Bindebogen"},
        {CPropertyFloatWindow::kTupletPage, "label", "Triole"},
        {CPropertyFloatWindow::kFontPage, "label", "Schriftart:"},
        {CPropertyFloatWindow::kFontPage, "label_5", "Ausrichtung:"},
        {CPropertyFloatWindow::kAlignPage, "label_Alignment", "Ausrichtung"},
        {CPropertyFloatWindow::kCommonPage, "label_Color", "Farbe:"},
        {CPropertyFloatWindow::kTempoPage, "label", "Metronomangabe"},
        {CPropertyFloatWindow::kEndingPage, "label", "Wiederholungsklammer"},
        {CPropertyFloatWindow::kLongRestPage, "label", "Mehrtaktpausen zeigen"},
        {CPropertyFloatWindow::kFermataPage, "label", "Fermate"},
        {CPropertyFloatWindow::kDynamicPage, "label", "Dynamikzeichen"},
        {CPropertyFloatWindow::kOctavePage, "label", "Oktavierung"},
        {CPropertyFloatWindow::kTrillPage, "label", "Triller"},
        {CPropertyFloatWindow::kTrillPage, "label_2", "Spielweise"},
        {CPropertyFloatWindow::kNoteMordentPage, "label", "Mordent"},
        {CPropertyFloatWindow::kNoteSymPage, "label", "Zeichen an der Note"},
    };
    BuiltForm form;
    // Here the window and its pages are built before this test installs a catalogue, so the German
    // words can only come from the Retranslate call that follows the switch.
    CPropertyFloatWindow window(&form.window);
    for (const Row& row : rows)
        window.SetPageWanted(row.nPageId, true);
    window.UpdatePages();
    form.SwitchLanguage(CFormTranslators::kGerman);
    window.Retranslate();
    for (const Row& row : rows) {
        QWidget* pPage = window.GetPage(row.nPageId);
        ASSERT_NE(pPage, nullptr) << row.nPageId;
        // findChild matches type and name together. A name that belongs to something other than a
        // label gives null, and the assertion then names the page and the widget before the text
        // is read.
        auto* pLabel = pPage->findChild<QLabel*>(QLatin1String(row.widget));
        ASSERT_NE(pLabel, nullptr) << pPage->objectName().toStdString() << " / " << row.widget;
        EXPECT_EQ(pLabel->text(), QString::fromUtf8(row.german)) << pPage->objectName().toStdString();
    }
}

// One lookup into the catalogue: context and source are the pair an entry is found by, while where
// holds the file name and serves only the failure message.
struct SourceText {
    QString context;
    QString source;
    QString where;
};

// Turns the literal as typed in the source into the text the program passes at run time: Say
// \"hi\" becomes Say "hi". Only escaped quotes and backslashes are undone; other escapes stay as
// typed.
QString UnescapeCpp(QString text)
{
    text.replace(QLatin1String("\\\""), QLatin1String("\""));
    text.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return text;
}

// The ampersand has to come last. A form that shows the characters &lt; stores them as &amp;lt;,
// which this order turns into &lt; as wanted; with the ampersand first, the result would be
// decoded a second time into <.
QString UnescapeXml(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// The texts the property pages hand to the catalogue, read from their sources the way the catalogue tool reads
// them: tr() in a class's own file, Class::tr() in the hand-built forms, the no-op markers of the item tables,
// explicit translate() calls, and every translatable string of the designer forms under the form's class.
std::vector<SourceText> PropertyPageSourceTexts(const QDir& folder)
{
    // Matches one quoted literal and captures its inside. A backslash is taken together with the
    // character after it, so an escaped quote does not end the match. Of several literals written
    // side by side, only the first is captured.
    static const QString kLiteral = QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\"");
    // Group 1 is the class, which becomes the context, and group 2 the text. With a qualified name
    // such as A::B::tr the part directly before ::tr is taken.
    const QRegularExpression classTr(QStringLiteral("\\b(\\w+)::tr\\(\\s*") + kLiteral);
    // The lookbehind refuses a word character or colon before the name. This keeps Class::tr( from
    // being counted a second time under the file's class, and a call such as str( from being taken
    // for tr(. Only the text is captured.
    const QRegularExpression ownTr(QStringLiteral("(?<![\\w:])(?:tr|QT_TR_NOOP)\\(\\s*") + kLiteral);
    // The literal pattern is used twice, so group 1 is the context and group 2 the source. Calls
    // whose context or text is not a literal do not match.
    const QRegularExpression explicitContext(QStringLiteral("\\b(?:QT_TRANSLATE_NOOP|QCoreApplication::translate)\\(\\s*") +
                                             kLiteral + QStringLiteral("\\s*,\\s*") + kLiteral);
    const QRegularExpression uiClass(QStringLiteral("<class>(\\w+)</class>"));
    // Only the plain tag matches. A designer string that carries attributes, such as notr="true"
    // for one that is not to be translated, is left out by the pattern itself.
    const QRegularExpression uiString(QStringLiteral("<string>([^<]*)</string>"));

    std::vector<SourceText> texts;
    // Lists the folder itself without its subfolders.
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files)) {
        QFile file(info.filePath());
        // A file that cannot be opened is passed over here; the caller's check on the number of
        // texts is what notices when the sources as a whole could not be read.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString code = QString::fromUtf8(file.readAll());
        // A bare tr() uses its class as context, and the file name stands in for that class:
        // CProperty_NoteView.cpp and CProperty_NoteView.h both give CProperty_NoteView. This holds
        // while a class that calls tr() has a file of its own name.
        const QString fileClass = info.completeBaseName();
        for (auto it = classTr.globalMatch(code); it.hasNext();) {
            const auto match = it.next();
            texts.push_back({match.captured(1), UnescapeCpp(match.captured(2)), info.fileName()});
        }
        for (auto it = ownTr.globalMatch(code); it.hasNext();)
            texts.push_back({fileClass, UnescapeCpp(it.next().captured(1)), info.fileName()});
        for (auto it = explicitContext.globalMatch(code); it.hasNext();) {
            const auto match = it.next();
            texts.push_back({match.captured(1), UnescapeCpp(match.captured(2)), info.fileName()});
        }
    }
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.ui")}, QDir::Files)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString form = QString::fromUtf8(file.readAll());
        // The first class element of a designer file names the form, and the strings of the whole
        // file are looked up under it. Later class elements, which can describe custom widgets,
        // are not looked at.
        const QString formClass = uiClass.match(form).captured(1);
        for (auto it = uiString.globalMatch(form); it.hasNext();)
            texts.push_back({formClass, UnescapeXml(it.next().captured(1)), info.fileName()});
    }
    return texts;
}

TEST(FormLanguageTest, EveryTextThePropertyPagesTranslateHasAGermanEntry)
{
    // Reads the source tree while the test runs, so the sources must be present where
    // kit::SourcePath looks for them. A missing folder is reported with its path.
    const QDir folder(kit::SourcePath(QStringLiteral("dialogs/properties")));
    ASSERT_TRUE(folder.exists()) << folder.path().toStdString();
    const std::vector<SourceText> texts = PropertyPageSourceTexts(folder);
    ASSERT_GT(texts.size(), 150u) << "the pages' sources were read";

    // The catalogue alone, not the installed chain: an empty answer means the German file has no entry, which a
    // translate() through the application could not tell from an entry that reads as the English.
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(":/language/Resources/language/lang_ge.qm")));
    const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    for (const SourceText& text : texts) {
        // Signs ("=", "%") need no words; a page's window title is its class name and never shows, the page
        // living inside the property window.
        if (!text.source.contains(letter) || text.source == text.context)
            continue;
        // Both character pointers come from temporaries that last until the end of the full
        // expression, which is long enough for the call. They must not be moved into pointer
        // variables of their own.
        EXPECT_FALSE(german.translate(qPrintable(text.context), text.source.toUtf8().constData()).isEmpty())
            << text.where.toStdString() << ": " << text.context.toStdString() << " \"" << text.source.toStdString()
            << "\"";
    }
}

// Windows and questions outside the property window that a German user meets first: the help window at start,
// the playback panel, the file dialogs' titles and the close questions.
TEST(FormLanguageTest, StartWindowsPlaybackPanelAndFileDialogsReadGerman)
{
    // The language is switched before the other windows are built, and each is still told to
    // re-text itself, so the German check also runs through the call a later switch depends on.
    BuiltForm form;
    form.SwitchLanguage(CFormTranslators::kGerman);
    EXPECT_EQ(form.ui.actionImport_by_PDF_to_MusicXML->text(), QStringLiteral("PDF über MusicXML importieren"));
    EXPECT_EQ(form.ui.actionPlayback->text(), QStringLiteral("Wiedergabe"));

    CIntroductoryWindow introduction;
    introduction.RetranslateUi();
    EXPECT_EQ(introduction.windowTitle(), QStringLiteral("Brauchst Du Hilfe?"));
    EXPECT_EQ(introduction.findChild<QCommandLinkButton*>(QStringLiteral("command_LinkSupportPage"))->text(),
              QStringLiteral("Hilfe-Seite"));
    EXPECT_EQ(introduction.findChild<QCheckBox*>(QStringLiteral("checkBox_DontShowAgain"))->text(),
              QStringLiteral(" Dieses Fenster nicht mehr anzeigen."));

    CDlgPlayback playback({QStringLiteral("Straight")}, nullptr);
    playback.Retranslate();
    EXPECT_EQ(playback.windowTitle(), QStringLiteral("Wiedergabe"));
    // The button is looked up as a plain QWidget because only its tool tip is needed, which leaves
    // the test independent of the exact button class.
    EXPECT_EQ(playback.findChild<QWidget*>(QStringLiteral("toolButton_PlayFromFirstBar"))->toolTip(),
              QStringLiteral("Ab dem ersten Takt abspielen"));

    struct Row {
        const char* context;
        const char* source;
        const char* german;
    };
    // "Open" appears under VorlisWindow and again under QObject, since these are separate entries
    // and either could be missing on its own.
    const Row rows[] = {
        {"VorlisWindow", "Open", "Öffnen"},
        {"VorlisWindow", "Save", "Speichern"},
        {"VorlisWindow", "Close", "Schließen"},
        {"VorlisWindow", "Do you want to save your project?", "Möchten Sie Ihr Projekt speichern?"},
        {"VorlisWindow", "Do you want to reopen your automatically saved project?",
         "Möchten Sie Ihr automatisch gespeichertes Projekt wieder öffnen?"},
        {"VorlisWindow", "Cantivo Notation file  (*.ctnf)", "Cantivo-Notationsdatei (*.ctnf)"},
        {"QObject", "Open", "Öffnen"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(QCoreApplication::translate(row.context, row.source), QString::fromUtf8(row.german)) << row.source;

    // The same two windows are taken back to English instead of being built anew, so a text that
    // was set only at construction would still read German here.
    form.SwitchLanguage(CFormTranslators::kEnglish);
    introduction.RetranslateUi();
    playback.Retranslate();
    EXPECT_EQ(introduction.windowTitle(), QStringLiteral("Need help?"));
    EXPECT_EQ(playback.windowTitle(), QStringLiteral("Playback"));
    EXPECT_EQ(QCoreApplication::translate("VorlisWindow", "Close"), QStringLiteral("Close"));
}

// The width a closed combo box gives the text of its current item, in the box's own style.
int ClosedComboTextWidth(QComboBox* pBox)
{
    // The option is filled from outside the box: initFrom copies what any widget has, such as
    // rectangle, font and state, while the editable flag and the frame belong to combo boxes and
    // must be set by hand. The style uses them to work out the field left beside the arrow, so
    // leaving them out could give a wrong width.
    QStyleOptionComboBox option;
    option.initFrom(pBox);
    option.editable = pBox->isEditable();
    option.frame = pBox->hasFrame();
    return pBox->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, pBox).width();
}

// Item texts of the closed combo boxes whose English text fits, by page, box and item.
QMap<QString, QString> ItemsThatFitClosed(CPropertyFloatWindow& window, QMap<QString, bool>* pFits)
{
    // The map returned holds every item measured, fitting or not, and pFits holds the verdict
    // under the same key. Call this with every page present and the window shown and laid out: the
    // page pointer is used directly, and boxes that are not visible are skipped.
    QMap<QString, QString> texts;
    for (int nId : kAllPropertyPageIds) {
        QWidget* pPage = window.GetPage(nId);
        for (QComboBox* pBox : pPage->findChildren<QComboBox*>()) {
            if (!pBox->isVisible() || pBox->isEditable())
                continue;
            for (int nItem = 0; nItem < pBox->count(); ++nItem) {
                // A picture item shows its picture, not its text.
                if (!pBox->itemIcon(nItem).isNull() || pBox->itemText(nItem).trimmed().isEmpty())
                    continue;
                // The first arg call fills page and box together, the second the item number,
                // giving "page / box / 2" for the third item. The item's text is not part of the
                // key, so the same choice is found again in the other language.
                const QString key = QStringLiteral("%1 / %2 / %3").arg(pPage->objectName(), pBox->objectName()).arg(nItem);
                texts.insert(key, pBox->itemText(nItem));
                // Compares the drawn width of the text with the edit field, and equality counts as
                // fitting: 70 in a field of 70 is true, 72 in the same field is false.
                pFits->insert(key, pBox->fontMetrics().horizontalAdvance(pBox->itemText(nItem)) <=
                                       ClosedComboTextWidth(pBox));
            }
        }
    }
    return texts;
}

// A choice whose English text the closed box shows whole is shown whole in German too; the bracket kinds of the
// ending page once lost the last letter of "Durchgezogen".
TEST(FormLanguageTest, GermanChoicesFitTheClosedBoxesWhereTheEnglishOnesDo)
{
    // English is measured first as the yardstick, in a window already shown and laid out. A choice
    // that is cut off in English is not held against the German text.
    BuiltForm form;
    form.SwitchLanguage(CFormTranslators::kEnglish);
    CPropertyFloatWindow window(&form.window);
    for (int nId : kAllPropertyPageIds)
        window.SetPageWanted(nId, true);
    window.UpdatePages();
    window.Retranslate();
    window.show();
    QApplication::processEvents();
    QMap<QString, bool> englishFits;
    const QMap<QString, QString> english = ItemsThatFitClosed(window, &englishFits);
    ASSERT_GT(english.size(), 20) << "the pages' choices were found";

    form.SwitchLanguage(CFormTranslators::kGerman);
    window.Retranslate();
    // Re-texting changes size hints, and the resulting layout requests are posted one after
    // another, so the boxes are measured again only after several rounds of events.
    for (int nRound = 0; nRound < 4; ++nRound)
        QApplication::processEvents();
    QMap<QString, bool> germanFits;
    const QMap<QString, QString> german = ItemsThatFitClosed(window, &germanFits);
    int nCompared = 0;
    for (auto it = englishFits.cbegin(); it != englishFits.cend(); ++it) {
        // Leaves out choices that did not fit in English and those the German pass did not
        // measure, for instance because their box was no longer visible.
        if (!it.value() || !germanFits.contains(it.key()))
            continue;
        ++nCompared;
        EXPECT_TRUE(germanFits.value(it.key())) << it.key().toStdString() << ": \"" << german.value(it.key()).toStdString()
                                                << "\" (English \"" << english.value(it.key()).toStdString() << "\")";
    }
    EXPECT_GT(nCompared, 10);
}

// Install reports an unknown kind by returning false. Both a number above the known kinds and a
// negative one are tried, and neither may disturb the language already in place.
TEST(FormLanguageTest, AnUnknownLanguageLeavesTheInstalledOne)
{
    BuiltForm form;
    form.SwitchLanguage(CFormTranslators::kGerman);
    EXPECT_FALSE(form.translators.Install(2));
    EXPECT_FALSE(form.translators.Install(-1));
    EXPECT_EQ(form.translators.GetLanguageKind(), CFormTranslators::kGerman);
    // Called directly, since SwitchLanguage would itself expect the install to succeed. Without
    // this the menu title would merely be the text left from the first switch; applying the texts
    // again shows that the German catalogue still answers.
    form.ui.retranslateUi(&form.window);
    EXPECT_EQ(form.Menu("menuFile")->title(), QStringLiteral("Datei"));
}

// Changes a shortcut the form defines, one it leaves empty, and two empty texts, then applies the
// form's texts again. All of them go back to the form's values, so anything set at run time must
// be set once more after each language switch.
TEST(FormLanguageTest, ApplyingTheTextsAgainSetsEveryShortcutAndEmptyValueAgain)
{
    BuiltForm form;
    form.ui.actionUndo->setShortcut(QKeySequence(Qt::Key_F9));
    form.ui.actionSelectOrEdit->setShortcut(QKeySequence(Qt::Key_F10));
    form.ui.actionSelectOrEdit->setWhatsThis(QStringLiteral("set at run time"));
    form.ui.actionExport_to_notation_software->setText(QStringLiteral("Export to notation software..."));
    form.ui.retranslateUi(&form.window);
    EXPECT_EQ(form.ui.actionUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The form gives this action no shortcut, and F10 is still cleared: an empty value is written
    // like any other, not skipped.
    EXPECT_TRUE(form.ui.actionSelectOrEdit->shortcut().isEmpty());
    EXPECT_TRUE(form.ui.actionSelectOrEdit->whatsThis().isEmpty());
    EXPECT_TRUE(form.ui.actionExport_to_notation_software->text().isEmpty());
}

// Plays a session with two language switches and then a second start in German, to show that a
// user's shortcut is applied again after each switch and is found again under a key that does not
// depend on the language.
TEST(FormLanguageTest, UserShortcutsSurviveAChangeOfLanguage)
{
    // Declared first and alive to the end, because the second half must find what the first half
    // saved.
    kit::PrivateSettingsStore store;
    ASSERT_TRUE(store.IsValid());
    const QKeySequence userKey(Qt::CTRL | Qt::ALT | Qt::Key_W);
    {
        // Form and shortcut store live only in this block. What the second half finds therefore
        // has to come from the settings, not from an object still in memory.
        BuiltForm form;
        CShortcutStore shortcuts;
        QAction* pRest = form.ui.pushButton_NoteTool_Rest1;
        // Handed over right after the form is built, while the texts are the form's own.
        shortcuts.SetActions({pRest, form.ui.actionPlay_Score_Stop_Score, form.ui.actionFull_Screen});
        // The key is the English what's-this text. A text with two states keeps both halves and
        // the @ between them, so the action has one key whichever state it shows.
        EXPECT_EQ(shortcuts.GetKey(pRest), QStringLiteral("Whole Note-Rest"));
        EXPECT_EQ(shortcuts.GetKey(form.ui.actionPlay_Score_Stop_Score),
                  QStringLiteral("Play Score@Stop Score"));
        ASSERT_TRUE(shortcuts.SetUserShortcuts(pRest, {userKey}));

        form.SwitchLanguage(CFormTranslators::kGerman);
        EXPECT_EQ(pRest->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_1)); // the form's texts reset it
        // Must follow the switch. Re-texting has just put Shift+1 back, so applying the user's
        // shortcuts before it would lose them again.
        shortcuts.ApplyUserShortcuts();
        EXPECT_EQ(pRest->whatsThis(), QStringLiteral("Ganze Pause"));
        EXPECT_EQ(pRest->shortcut(), userKey);
        // An action without a user shortcut keeps the one from the form; applying the stored
        // shortcuts does not clear it.
        EXPECT_EQ(form.ui.actionPlay_Score_Stop_Score->shortcut(), QKeySequence(Qt::Key_Space));

        form.SwitchLanguage(CFormTranslators::kEnglish);
        shortcuts.ApplyUserShortcuts();
        EXPECT_EQ(pRest->shortcut(), userKey);
    }
    // The next start, in German from the first: the store still finds the shortcut under the same key.
    BuiltForm form;
    CShortcutStore shortcuts;
    // The actions are handed over before the switch, while the what's-this text is still "Whole
    // Note-Rest". Afterwards it reads "Ganze Pause", and a key taken from that would not find the
    // saved shortcut.
    shortcuts.SetActions({form.ui.pushButton_NoteTool_Rest1});
    form.SwitchLanguage(CFormTranslators::kGerman);
    shortcuts.ApplyUserShortcuts();
    EXPECT_EQ(form.ui.pushButton_NoteTool_Rest1->shortcut(), userKey);
    // The default stays Shift+1 although the action now carries the user's key, so the two are
    // kept apart and the default remains known.
    EXPECT_EQ(shortcuts.GetDefaultShortcuts(form.ui.pushButton_NoteTool_Rest1),
              QList<QKeySequence>({QKeySequence(Qt::SHIFT | Qt::Key_1)}));
}

// The key comes from an action's what's-this text, so two actions with the same text would share
// one stored shortcut, and an action without a text would have no key at all. An action newly
// offered for editing should be added to this list.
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
    // No language is switched to, so the keys are built from the form's own texts, as they are
    // when the actions are handed over right after the form is built.
    BuiltForm form;
    QMap<QString, QString> owners;
    for (const char* name : kOffered) {
        const QString key = CShortcutStore::KeyOf(form.Action(name)->whatsThis());
        EXPECT_FALSE(key.isEmpty()) << name;
        // QSettings reads a slash in a key as a separator between groups, so a text containing one
        // would not be stored as a single name.
        EXPECT_FALSE(key.contains(QLatin1Char('/'))) << name;
        EXPECT_FALSE(owners.contains(key))
            << name << " shares its key with " << qPrintable(owners.value(key));
        // Remembers which action took the key, so that a later clash can name both.
        owners.insert(key, QLatin1String(name));
    }
}

// The recognition's question about an unknown instrument and the export's target question read German too; a
// part without a name leaves nothing where the German text names it.
TEST(FormLanguageTest, InstrumentQuestionAndExportTargetReadGerman)
{
    // Works without a form: the German catalogue is loaded and installed directly, before the
    // dialogs are built, because they are read without being told to re-text themselves.
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(":/language/Resources/language/lang_ge.qm")));
    QCoreApplication::installTranslator(&german);
    {
        // Built without an instrument, so the place for the name stays empty and the expected
        // sentence has two blanks between "Instrumenten" and "wurde".
        CDlgErrorInstrument question(nullptr, nullptr);
        EXPECT_EQ(question.findChild<QLabel*>(QStringLiteral("label_Instrument"))->text(),
                  QStringLiteral("Der Instrumenten  wurde nicht gefunden."));
        EXPECT_EQ(question.findChild<QRadioButton*>(QStringLiteral("radioButton_Choose"))->text(),
                  QStringLiteral(" Bitte w\u00e4hle ein Instrument "));
        EXPECT_EQ(question.findChild<QRadioButton*>(QStringLiteral("radioButton_Keep"))->text(),
                  QStringLiteral(" Behalte diesen Namen, aber w\u00e4hle einen Klang "));
        EXPECT_EQ(question.findChild<QRadioButton*>(QStringLiteral("radioButton_Nothing"))->text(),
                  QStringLiteral(" Fortsetzen "));
        CExportXMLDialog target;
        EXPECT_EQ(target.findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral("Optimieren MusicXML:"));
    }
    // The dialogs have gone with their block by now. Removing the catalogue keeps German texts out
    // of whatever runs next in this process.
    QCoreApplication::removeTranslator(&german);
    // The current target is set through the class and not through a dialog object, so it outlives
    // the dialog above. It is set to a known value here so that no choice carries over.
    CExportXMLDialog::SetCurrentTarget(CExportXMLDialog::kNoPriority);
}

} // namespace
