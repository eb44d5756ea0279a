/*
 * Checks the main window's form after it is built: the ownership and number of its actions, tool
 * bars and menus, its layout, texts, states and pictures, and the slots connected by name. Most
 * tests build the form through BuiltForm; the others call PrepareMainWindowForm before they create
 * a window, a dialog or a page or read the pictures. Tables hold the sampled actions and the
 * picture sizes, and the picture names come from the .ui file itself. One test shows the window
 * and saves screenshots in English and German. ByNameWindow carries Q_OBJECT in this source file,
 * which is why the .moc file is included at the end.
 */
#include "FormFixture.h"

#include "kit/SourceTree.h"

#include "dialogs/properties/CProperty_TupletView.h"
#include "dialogs/recognition/CDlgOCRProgress.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QToolButton>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using formtest::BuiltForm;
using formtest::FormActions;

namespace {

// Object names of the tool bars that may own actions and that start a row of their own; the first
// test uses the list for both checks.
const QStringList kPalettes = {"toolBar_Note", "toolBar_NoteAttach1", "toolBar_NoteAttach2", "toolBar_Text",
                               "toolBar_Clef", "toolBar_Dynamic",     "toolBar_MeasLine"};

TEST(MainWindowFormTest, BuildsEveryActionToolBarAndMenuWithItsParent)
{
    BuiltForm form;
    const QList<QAction*> actions = FormActions(form.window);
    // The form's 409 and the Layout menu's three spacing resets.
    EXPECT_EQ(actions.size(), 412);
    int nWindow = 0;
    int nPalette = 0;
    QSet<QString> names;
    for (QAction* pAction : actions) {
        names.insert(pAction->objectName());
        // An action belongs either to the window or to one of the palettes; any other parent is
        // reported by name. The two tallies below, 273 and 139, add up to the 412 actions found.
        if (pAction->parent() == &form.window)
            ++nWindow;
        else if (kPalettes.contains(pAction->parent()->objectName()))
            ++nPalette;
        else
            ADD_FAILURE() << qPrintable(pAction->objectName()) << " has the parent "
                          << qPrintable(pAction->parent()->objectName());
    }
    // The set drops repeated names, so it reaches the size of the list only if no name occurs
    // twice.
    EXPECT_EQ(names.size(), 412); // object names are unique
    EXPECT_EQ(nWindow, 273);
    EXPECT_EQ(nPalette, 139);
    // The actions shown on the second accent row belong to the first.
    int nAccents = 0;
    // findChildren returns the actions the tool bar owns, wherever they are shown. Actions without
    // a name, such as separators, are not counted.
    for (QAction* pAction : form.ToolBar("toolBar_NoteAttach1")->findChildren<QAction*>())
        nAccents += pAction->objectName().isEmpty() ? 0 : 1;
    EXPECT_EQ(nAccents, 64);
    // actions() lists what the row shows, whoever owns it, and includes separators and hidden
    // actions. That is why it is 30 here while the row has 24 visible buttons in the test of the
    // shown window.
    EXPECT_EQ(form.ToolBar("toolBar_NoteAttach2")->actions().size(), 30);

    const QList<QToolBar*> toolBars = form.window.findChildren<QToolBar*>();
    ASSERT_EQ(toolBars.size(), 12);
    for (QToolBar* pToolBar : toolBars) {
        EXPECT_EQ(form.window.toolBarArea(pToolBar), Qt::TopToolBarArea);
        // A break puts a tool bar on a new row. The seven palettes have one, and the other five
        // tool bars follow their predecessor on its row.
        EXPECT_EQ(form.window.toolBarBreak(pToolBar), kPalettes.contains(pToolBar->objectName()))
            << qPrintable(pToolBar->objectName());
        // Only the second accent row may be floated and docked anywhere.
        const bool bFree = pToolBar->objectName() == QLatin1String("toolBar_NoteAttach2");
        EXPECT_EQ(pToolBar->isFloatable(), bFree) << qPrintable(pToolBar->objectName());
        EXPECT_EQ(pToolBar->allowedAreas(), bFree ? Qt::AllToolBarAreas : Qt::TopToolBarArea);
    }

    int nMenus = 0;
    // Menus without an object name stay out of the count, so the number covers the named ones
    // alone.
    for (QMenu* pMenu : form.window.findChildren<QMenu*>())
        nMenus += pMenu->objectName().isEmpty() ? 0 : 1;
    EXPECT_EQ(nMenus, 28);
    QStringList entries;
    for (QAction* pEntry : form.window.menuBar()->actions())
        entries << pEntry->text();
    EXPECT_EQ(entries, QStringList({"File", "Edit", "View", "Organize", "Notes", "Bar", "Layout", "Play",
                                    "Options", "Window", "Help", "Hidden actions"}));
    EXPECT_EQ(form.ui.menuBar, form.window.menuBar());
    // parent() is the owning object, so these two lines check that a sub-menu belongs to the menu
    // it opens from and not to the window.
    EXPECT_EQ(form.Menu("menuShow_Chord_Symbol")->parent(), form.Menu("menuHide_actions"));
    EXPECT_EQ(form.Menu("menuText")->parent(), form.Menu("menuSelect"));
    // A sub-menu stands in its parent at its place: the Notes menu opens with its four sub-menus.
    const QList<QAction*> notes = form.Menu("menuPlay")->actions();
    // The checks below read entries up to index 5, so a shorter list must end the test before it
    // is indexed.
    ASSERT_GE(notes.size(), 6);
    // QAction::menu() gives the sub-menu an entry opens. Entries 0 to 3 are the sub-menus, 4 is
    // the separator and 5 the first plain action.
    EXPECT_EQ(notes[0]->menu(), form.Menu("menuRespell_an_Accidental"));
    EXPECT_EQ(notes[3]->menu(), form.Menu("menuGroup_Beams"));
    EXPECT_TRUE(notes[4]->isSeparator());
    EXPECT_EQ(notes[5], form.Action("pushButton_NoteTool_Tie"));
    EXPECT_TRUE(form.Menu("menuRecent")->actions().isEmpty());
}

TEST(MainWindowFormTest, LaysOutTheCentralArea)
{
    QMainWindow named;
    // The name is set before setupUi, which must leave an existing name alone. BuiltForm's window
    // below shows the other case, where the window ends up with the form's own name.
    named.setObjectName(QStringLiteral("KeptName"));
    PrepareMainWindowForm();
    Ui_VorlisScanClass other;
    other.setupUi(&named);
    EXPECT_EQ(named.objectName(), QStringLiteral("KeptName"));

    BuiltForm form;
    EXPECT_EQ(form.window.objectName(), QStringLiteral("VorlisScanClass"));
    // The size comes from the form, because the window has not been shown or resized yet.
    EXPECT_EQ(form.window.size(), QSize(1275, 773));
    EXPECT_EQ(form.window.windowTitle(), QStringLiteral("Cantivo"));
    // font().family() returns the family that was asked for, while QFontInfo in the next check
    // returns the one the system really draws with. The second value therefore depends on the
    // fonts installed.
    EXPECT_EQ(form.window.font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(QFontInfo(form.window.font()).family(), QStringLiteral("DejaVu Sans")); // Linux lacks Segoe UI
    EXPECT_EQ(form.window.centralWidget(), form.ui.centralWidget);
    // The index in a splitter is the position on screen: the page list comes first, then the score
    // area, which is itself a splitter with the source picture above the scrolled score.
    EXPECT_EQ(form.ui.splitter_main->widget(0), form.ui.listWidget);
    EXPECT_EQ(form.ui.splitter_main->widget(1), form.ui.splitter_scoreview);
    EXPECT_EQ(form.ui.splitter_scoreview->widget(0), form.ui.widget_source);
    EXPECT_EQ(form.ui.splitter_scoreview->widget(1), form.ui.scrollArea);
    EXPECT_EQ(form.ui.scrollArea->widget(), form.ui.frame_ScoreView);
    EXPECT_EQ(form.ui.splitter_scoreview->orientation(), Qt::Vertical);
    EXPECT_FALSE(form.ui.splitter_main->childrenCollapsible());
    EXPECT_EQ(form.ui.listWidget->minimumWidth(), 160);
    // Equal minimum and maximum widths fix the list at 160 pixels, so dragging the splitter cannot
    // change it.
    EXPECT_EQ(form.ui.listWidget->maximumWidth(), 160);
    EXPECT_EQ(form.ui.labelOriginal->text(), QStringLiteral("Original"));
    EXPECT_EQ(form.ui.labelScan->text(), QStringLiteral("Scan"));
    EXPECT_TRUE(form.ui.pushButton_MoveUp->text().isEmpty());
    // An icon can name a picture that fails to load and still not be null. Asking for a pixmap
    // shows whether there is something to draw.
    EXPECT_FALSE(form.ui.pushButton_MoveUp->icon().pixmap(38).isNull());
    EXPECT_FALSE(form.window.windowIcon().isNull());
}

// Sampled actions under the English catalogue: parent, texts, shortcut, icon and state.
struct ActionCase
{
    const char* name;
    // Object name of the QObject parent, either the window or the palette that owns the action.
    const char* parent;
    const char* text;
    const char* shortcut;  // portable text, "" for none
    const char* whatsThis; // null: not checked
    // True if the icon yields a pixmap at 28 pixels, not merely if the form names a picture.
    bool bIcon;
    bool bCheckable;
    bool bChecked;
    // The action's own enabled flag, compared while the action is visible; for a hidden action the
    // test shows it for a moment.
    bool bEnabled;
    bool bVisible;
};

// The five flags at the end of a row stand for icon, checkable, checked, enabled and visible. For
// actionPlay, true, false, false, false, true means a picture, not checkable, not checked,
// disabled and visible.
const ActionCase kActions[] = {
    {"actionNew", "VorlisScanClass", "New Project", "Ctrl+N", "New Project", true, false, false, true, true},
    {"actionOpenProject", "VorlisScanClass", "Open Project", "Ctrl+O", "Open Project", true, false, false,
     true, true},
    {"actionSave", "VorlisScanClass", "", "", nullptr, false, false, false, true, true},
    {"actionExport_to_notation_software", "VorlisScanClass", "", "", nullptr, false, false, false, true,
     true},
    {"actionPlay", "VorlisScanClass", "Play", "", nullptr, true, false, false, false, true},
    {"actionRecord", "VorlisScanClass", "Record", "", nullptr, true, false, false, false, true},
    {"actionSelectOrEdit", "VorlisScanClass", "Select", "", "", true, true, true, true, true},
    {"actionDrag", "VorlisScanClass", "Drag mode", "D", "Switch to Drag mode", true, true, false, true, true},
    {"actionDynamic_Window", "VorlisScanClass", "Volume Toolbar", "F5", "Open/Close Dynamics Toolbar", true,
     true, false, true, true},
    {"actionExport_as_MIDI", "VorlisScanClass", "Export as MIDI", "Ctrl+Shift+D", "Export as MIDI", false,
     false, false, false, true},
    {"actionSave_Project", "VorlisScanClass", "Save Project", "Ctrl+S", nullptr, false, false, false, false,
     false},
    {"actionPaste", "VorlisScanClass", "Pate", "", nullptr, false, false, false, false, false},
    {"actionSelect_All", "VorlisScanClass", "Select All", "Ctrl+A", "Select All", false, false, false, true,
     true},
    {"actionDelte_Bars", "VorlisScanClass", "Delete Bars...", "Ctrl+Shift+Backspace", "Delete Bars...", false,
     false, false, true, true},
    {"actionDeletePage", "VorlisScanClass", "Delete Page...", "", nullptr, false, false, false, true, true},
    {"actionTo_Voice3", "VorlisScanClass", "To Voice 3", "Ctrl+Shift+3", "To Voice3", false, false, false,
     true, true},
    {"actionTransposing_Score", "VorlisScanClass", "Transposing Score", "Ctrl+Alt+T", "Transposing Score",
     false, true, true, true, true},
    {"actionOcrFrench", "VorlisScanClass", "French", "", nullptr, false, true, false, true, true},
    {"actionGerman", "VorlisScanClass", "Deutsch", "", nullptr, false, false, false, true, true},
    {"actionDelete", "VorlisScanClass", "Delete", "Backspace, Del", "Delete", false, false, false, true,
     true},
    {"actionSwitch_to_Chord_Edit", "VorlisScanClass", "Chord Edit", "C", "Chord Symbol", false, false, false,
     true, true},
    {"actionBatchIncludeVariants", "VorlisScanClass", "Batch: Include Augmented/Variant Sheets", "", nullptr,
     false, true, false, true, true},
    {"actionTitle", "VorlisScanClass", "Title", "", nullptr, false, false, false, true, true},
    {"actionImportScanner", "VorlisScanClass", "Scan Image", "", nullptr, true, false, false, true, true},
    {"actionRemove", "VorlisScanClass", "Remove", "", nullptr, false, false, false, true, true},
    {"pushButton_NoteTool_Acci_None", "VorlisScanClass", "[none]", "", nullptr, false, false, false, true,
     true},
    {"pushButton_NoteTool_LongRest", "VorlisScanClass", "Long Rest", "", "Long Rest", true, true, false, true,
     true},
    {"pushButton_NoteTool_Rest1", "toolBar_Note", "Whole Note-Rest", "Shift+1", "Whole Note-Rest", true, true,
     false, true, true},
    {"pushButton_NoteTool_Note32", "toolBar_Note", "32th Note", "", "", true, true, false, true, true},
    {"pushButton_NoteTool_Note128", "toolBar_Note", "", "", nullptr, true, false, false, true, true},
    {"pushButton_NoteTool_Grace", "toolBar_Note", "Insert Grace Note", "", nullptr, true, true, false, true,
     true},
    {"pushButton_NoteSymTool_33", "toolBar_NoteAttach1", "Trill", "", nullptr, true, true, false, true, true},
    {"pushButton_NoteSymTool_49", "toolBar_NoteAttach1", "Open String", "", nullptr, true, true, false, true,
     true},
    {"pushButton_NormalSymTool_8", "toolBar_NoteAttach1", "Short Pause", "", nullptr, true, true, false,
     false, false},
    {"pushButton_NoteSymTool_37", "toolBar_NoteAttach1", "", "", nullptr, true, false, false, true, true},
    {"pushButton_MeasTool_Clef_Drum", "VorlisScanClass", "Drum", "", nullptr, true, false, false, false,
     false},
    {"pushButton_MeasTool_Dynamic_SFP", "toolBar_Dynamic", "Sforzando", "", nullptr, true, true, false, true,
     false},
    {"actionCresendoMsg", "VorlisScanClass", "Crescendo", "", nullptr, true, true, false, true, true},
    {"pushButton_MeasTool_Bar_None", "toolBar_MeasLine", "No Measure Bar", "", nullptr, true, true, false,
     true, true},
    {"actionRehearsal_Mark", "VorlisScanClass", "Rehearsal Mark", "", "Rehearsal Mark", true, true, false,
     true, true},
    {"actionInsertLyric", "VorlisScanClass", "Add Lyrics", "", nullptr, false, false, false, true, true},
    {"pushButton_GraphTool_TextEdit_Title", "toolBar_Text", "Big text", "", nullptr, true, true, false, true,
     true},
};

TEST(MainWindowFormTest, SampledActionsCarryTheirTextsShortcutsIconsAndStates)
{
    BuiltForm form;
    form.SwitchLanguage(CFormTranslators::kEnglish);
    for (const ActionCase& c : kActions) {
        // Adds the action's name to every failure in this round, since the checks below do not
        // print it.
        SCOPED_TRACE(c.name);
        QAction* pAction = form.Action(c.name);
        // A missing action ends the whole test, so the rows after it are not checked in that run.
        ASSERT_NE(pAction, nullptr);
        EXPECT_EQ(pAction->parent()->objectName(), QLatin1String(c.parent));
        EXPECT_EQ(pAction->text(), QString::fromUtf8(c.text));
        // An action without a shortcut gives an empty text, which matches the "" in the table.
        EXPECT_EQ(pAction->shortcut().toString(QKeySequence::PortableText), QLatin1String(c.shortcut));
        // Null skips the check, while "" demands an empty help text, as for actionSelectOrEdit.
        if (c.whatsThis) {
            EXPECT_EQ(pAction->whatsThis(), QString::fromUtf8(c.whatsThis));
        }
        EXPECT_EQ(!pAction->icon().pixmap(28).isNull(), c.bIcon);
        EXPECT_EQ(pAction->isCheckable(), c.bCheckable);
        EXPECT_EQ(pAction->isChecked(), c.bChecked);
        EXPECT_EQ(pAction->isVisible(), c.bVisible);
        if (!c.bVisible) {
            // A hidden action also reads as disabled; whether the form disabled it shows once it is shown.
            pAction->setVisible(true);
            // For example, pushButton_MeasTool_Dynamic_SFP is hidden but was never disabled, so it
            // must read as enabled here; pushButton_MeasTool_Clef_Drum is hidden and disabled, and
            // must still read as disabled.
            EXPECT_EQ(pAction->isEnabled(), c.bEnabled);
            // Hides the action again so that the form is left as it was built.
            pAction->setVisible(false);
        } else {
            EXPECT_EQ(pAction->isEnabled(), c.bEnabled);
        }
    }
    // The icon text is a property of its own: this action's text is "New Project", but the short
    // form is "New".
    EXPECT_EQ(form.Action("actionNew")->iconText(), QStringLiteral("New"));
    EXPECT_EQ(form.Action("actionMeasLine_Window")->toolTip(),
              QStringLiteral("Barlines and Repeats Toolbar"));
    EXPECT_EQ(form.Action("actionDeCresendoMsg")->toolTip(), QStringLiteral("Decrescendo"));
    // With this context the key works only while a widget holding the action has the focus, not in
    // the whole window.
    EXPECT_EQ(form.Action("actionPrint_2")->shortcutContext(), Qt::WidgetShortcut);
    // Without auto-repeat, holding the key down triggers the action once.
    EXPECT_FALSE(form.Action("actionAdd_or_Remove_Instruments")->autoRepeat());
    // The line breaks and tabs are part of the text and must survive both the form and the
    // catalogue.
    EXPECT_EQ(form.Action("actionShow_SystemStaff_ColorHighlight")->whatsThis(),
              QStringLiteral("\n\t\t\t\t\tToggle highlighting of system staff elements\n\t\t\t\t"));
    EXPECT_EQ(form.Menu("menuRecent")->title(), QStringLiteral("Recent Pictures/PDFs"));
    EXPECT_EQ(form.Menu("menuRecent_projects")->title(), QStringLiteral("Recent Projects"));
    EXPECT_EQ(form.Menu("menuScoreRecent_projects")->title(), QStringLiteral("Recent Projects"));
    EXPECT_EQ(form.ToolBar("toolBar_1")->windowTitle(), QStringLiteral("Toolbar"));
    EXPECT_TRUE(form.ToolBar("mainToolBar")->windowTitle().isEmpty());

    // A checkable action shows its on-state picture when checked; the zoom actions have one but are not
    // checkable, and the palette switch's picture differs between its two states.
    QAction* pNoteWindow = form.Action("actionNote_Window");
    // The pictures are compared as QImage, which compares pixels. Without a picture for the on
    // state, QIcon would fall back to the off one and both images would be equal.
    const QImage off = pNoteWindow->icon().pixmap(38, QIcon::Normal, QIcon::Off).toImage();
    const QImage on = pNoteWindow->icon().pixmap(38, QIcon::Normal, QIcon::On).toImage();
    EXPECT_NE(off, on);
    // Qt can grey out the normal picture itself when an icon has none for the disabled state, so
    // this proves that the two states look different, not that a separate picture exists.
    const QImage disabled = form.Action("actionPlay")->icon().pixmap(38, QIcon::Disabled).toImage();
    EXPECT_NE(disabled, form.Action("actionPlay")->icon().pixmap(38, QIcon::Normal).toImage());
    EXPECT_FALSE(form.Action("actionZoomIn")->isCheckable());
}

// The pictures the form names, read from the form itself; those the form names but that do not exist on
// purpose (their icons stay empty in that mode and state) are the ones below and every "_1" picture.
QStringList ImagesTheFormNames()
{
    // Read from the source tree, so the names are those written in the form and not those of the
    // built actions.
    QFile file(kit::SourcePath(QStringLiteral("app/form/VorlisScanClass.ui")));
    // Fatal assertions need a function that returns void, so this one records the failure and goes
    // on.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // In a .ui file an icon's pictures stand in elements named after mode and state, such as
    // normaloff or activeon. The anchors keep out elements that merely contain such a word.
    const QRegularExpression state(QStringLiteral("^(normal|disabled|active|selected)(on|off)$"));
    QStringList images;
    while (!xml.atEnd()) {
        // readElementText also moves the reader past the end tag, so the next readNext goes on
        // behind the picture's element.
        if (xml.readNext() == QXmlStreamReader::StartElement && state.match(xml.name().toString()).hasMatch())
            images << xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    // Actions can share a picture. Without this step the count of absent pictures would grow with
    // each repeated use.
    images.removeDuplicates();
    return images;
}

TEST(MainWindowFormTest, EveryImageTheFormNamesExistsUnlessLeftAbsent)
{
    PrepareMainWindowForm();
    const QSet<QString> absent = {"btn12_normal.png", "btn12_active.png", "minus-sign.png", "MoveUp.PNG",
                                  "MoveDown.PNG"};
    // Matches three groups of digits where the last is 1, such as 12_34_1.PNG, but not 12_34.PNG.
    // The extension must be in capitals.
    const QRegularExpression onState(QStringLiteral("^\\d+_\\d+_1\\.PNG$"));
    const QStringList images = ImagesTheFormNames();
    // Guards against a reader that finds next to nothing, with which the loop would have little to
    // check.
    EXPECT_GT(images.size(), 200);
    int nAbsent = 0;
    for (const QString& path : images) {
        // Section -1 is the part after the last slash, so the folder does not matter when looking
        // for absent names.
        const QString name = path.section(QLatin1Char('/'), -1);
        const bool bAbsent = absent.contains(name) || onState.match(name).hasMatch();
        // Works in both directions: a missing picture fails, and so does one that exists although
        // it is listed as absent.
        EXPECT_EQ(QFile::exists(path), !bAbsent) << qPrintable(path);
        nAbsent += bAbsent ? 1 : 0;
    }
    // The five names of the set and three on-state pictures. A name that the form no longer uses
    // lowers the sum and fails here.
    EXPECT_EQ(nAbsent, 5 + 3);
    // The pictures the main window gives its actions later are there too.
    for (const char* name :
         {"go_to_editor.png", "go_to_editor_disable.png", "go_to_editor_select.png",
          "Icon_Export-as-MusicXML.png", "Icon_Export-as-MusicXML_active.png", "white_vertical.png",
          "white_vertical_select.png", "white_vertical_disable.png", "white_horizontal_disable.png",
          "btn24_normal.png", "btn25_normal.png", "cross.png", "toolbar-ext.png"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/Image/Resources/images/") + QLatin1String(name))) << name;
}

TEST(MainWindowFormTest, TheRecognitionProgressShowsItsPictureBesideItsTitle)
{
    PrepareMainWindowForm();
    CDlgOCRProgress dialog;
    const QLabel* pIcon = dialog.findChild<QLabel*>(QStringLiteral("label"));
    ASSERT_NE(pIcon, nullptr);
    // Asks for the pixmap by value, not for the pointer of the older overload; a label without a
    // picture gives a null image, which the next check catches.
    const QImage picture = pIcon->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_FALSE(picture.isNull());
    // Not a blank: the page and the magnifier stand on the blue ground.
    EXPECT_EQ(QColor(picture.pixel(picture.width() / 8, picture.height() / 2)), QColor(0, 153, 204));
    EXPECT_EQ(QColor(picture.pixel(picture.width() / 4, picture.height() / 6)), QColor(Qt::white));
}

TEST(MainWindowFormTest, PalettePicturesFitTheirButtonsAndToolBarPicturesFillThem)
{
    PrepareMainWindowForm();
    // The first alternative takes any two groups of digits, so it also matches dialog pictures
    // such as 51542_3.PNG. The loop therefore has to sort those out first.
    const QRegularExpression palette(
        QStringLiteral("^(\\d+_\\d+|LongRest|arpeggio|split_measure|Text_\\w+|sim|"
                       "rehearsal_mark)\\.(PNG|png)$"));
    // The symbol dialogs' pictures take the sizes their forms give them: the keys, the tuplet looks, the
    // tuplet preview's staff (on its own white ground) and the staff connections.
    struct DialogPicture
    {
        const char* pattern;
        QSize size;
    };
    // The patterns are anchored at both ends and exclude one another, so a name finds at most one
    // size and the order of the rows does not matter.
    const DialogPicture dialogPictures[] = {{"^51542_\\d+\\.PNG$", QSize(87, 49)},
                                            {"^5181[23]_\\d(_2)?\\.PNG$", QSize(40, 40)},
                                            {"^51663\\.PNG$", QSize(210, 135)},
                                            {"^IMG_StaffConnect\\d\\.PNG$", QSize(156, 120)},
                                            {"^RecognitionProgress256\\.png$", QSize(256, 256)}};
    QDir folder(QStringLiteral(":/Image/Resources/images"));
    const QStringList names = folder.entryList(QDir::Files);
    int nPalette = 0;
    int nDialog = 0;
    for (const QString& name : names) {
        const QImage image(folder.filePath(name));
        ASSERT_FALSE(image.isNull()) << qPrintable(name);
        // Applies to the dialog pictures too, whose corner pixel is not checked because a ground
        // of their own is allowed.
        EXPECT_TRUE(image.hasAlphaChannel()) << qPrintable(name);
        const DialogPicture* dialogPicture = nullptr;
        for (const DialogPicture& picture : dialogPictures) {
            if (QRegularExpression(QLatin1String(picture.pattern)).match(name).hasMatch())
                dialogPicture = &picture;
        }
        if (dialogPicture) {
            ++nDialog;
            EXPECT_EQ(image.size(), dialogPicture->size) << qPrintable(name);
            // Leaves before the palette pattern and the check for a transparent corner, neither of
            // which suits a dialog picture.
            continue;
        }
        // The top left pixel stands for the whole ground; a filled background would make its alpha
        // 255.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << qPrintable(name); // a transparent ground
        // Must come before the palette pattern, which would also match a name of two digit groups
        // and count it as a palette picture. Names that the 40 by 40 row of the dialog table
        // matched have already left the loop.
        if (name.startsWith(QLatin1String("5181"))) {
            // The tuplet page's displays, the icon size of its bracket list.
            EXPECT_EQ(image.size(), QSize(24, 16)) << qPrintable(name);
        } else if (palette.match(name).hasMatch()) {
            ++nPalette;
            // Palette pictures have an upper limit, not a fixed size, so a narrow symbol may be
            // smaller than its button.
            EXPECT_LE(image.width(), 28) << qPrintable(name);
            EXPECT_LE(image.height(), 28) << qPrintable(name);
        } else if (name.startsWith(QLatin1String("tie_line_")) || name.startsWith(QLatin1String("playing_line"))) {
            // The tie and slur page's line shapes and the line style page's lines fill the icon size of their
            // combo boxes.
            EXPECT_EQ(image.size(), QSize(40, 17)) << qPrintable(name);
        } else if (name.startsWith(QLatin1String("menu_"))) {
            // The File menu's pictures, at the menus' icon size.
            EXPECT_EQ(image.size(), QSize(16, 16)) << qPrintable(name);
        } else {
            // The default for any name that no earlier branch took. A new picture of another size
            // needs a branch of its own above.
            EXPECT_EQ(image.size(), QSize(38, 38)) << qPrintable(name);
        }
    }
    // One picture per palette action: the 139 the palettes own and the ten with the window as parent.
    EXPECT_EQ(nPalette, 149);
    // Fifteen keys, sixteen tuplet looks, the preview's staff, six connections, the recognition progress.
    EXPECT_EQ(nDialog, 39);
}

// A window that, like the main window, has slots named after the form's objects.
class ByNameWindow : public QMainWindow
{
    Q_OBJECT

public:
    int m_nInstrument = 0;
    int m_nPlayOptions = 0;
    // The state passed with each call, in order, so that the number of calls and their values can
    // be checked together.
    QList<bool> m_noteWindow;

public slots:
    // Qt connects a slot by name when it is called on_, object name, _ and signal name. The object
    // here is actionChange_Instrument and the signal is triggered.
    void on_actionChange_Instrument_triggered() { ++m_nInstrument; }
    void on_actionNote_Window_triggered(bool bChecked) { m_noteWindow << bChecked; }
    // Named with "on_" but without a signal: the connection by name leaves them alone.
    void on_actionSoundWhenEditing() { ++m_nPlayOptions; }
    void on_actionTrackPlayingPosition() { ++m_nPlayOptions; }
    void on_actionGoToOriginalPositionWhenPause() { ++m_nPlayOptions; }
    void on_actionRepeat() { ++m_nPlayOptions; }
    void on_actionAllNotesOff() { ++m_nPlayOptions; }
};

TEST(MainWindowFormTest, ConnectsTheWindowsSlotsByObjectNameOnly)
{
    PrepareMainWindowForm();
    ByNameWindow window;
    Ui_VorlisScanClass ui;
    // Makes the connections by name, so the slots must exist in the class of the window that is
    // passed in.
    ui.setupUi(&window);
    ui.actionChange_Instrument->trigger();
    // Exactly one call: a second connection made elsewhere in the setup would give 2.
    EXPECT_EQ(window.m_nInstrument, 1);
    ui.actionNote_Window->trigger(); // checkable: the slot gets the new state
    ui.actionNote_Window->trigger();
    // The action starts unchecked, so the first trigger passes true and the second false.
    EXPECT_EQ(window.m_noteWindow, QList<bool>({true, false}));
    for (QAction* pAction :
         {ui.actionSound_When_Editing, ui.actionTrack_Playing_Position,
          ui.actionGo_to_Original_Position_When_Pause, ui.actionRepeat, ui.actionAll_Notes_Off})
        pAction->trigger();
    // The five slots lack the signal part of the name, so triggering the actions reaches none of
    // them.
    EXPECT_EQ(window.m_nPlayOptions, 0);
}

// Counts the buttons a tool bar really shows. Needs a shown window, because isVisible() is false
// for every child of a hidden one.
int VisibleButtons(QToolBar* pToolBar)
{
    int nButtons = 0;
    for (QAction* pAction : pToolBar->actions()) {
        if (pAction->isSeparator())
            continue;
        QWidget* pButton = pToolBar->widgetForAction(pAction);
        // A hidden action has no visible button and is passed over in silence. A visible action
        // without one, for instance because it was pushed into the overflow menu, is reported by
        // name.
        if (pButton && pButton->isVisible())
            ++nButtons;
        else if (pAction->isVisible())
            ADD_FAILURE() << qPrintable(pAction->objectName()) << " has no visible button";
    }
    return nButtons;
}

TEST(MainWindowFormTest, PalettesShowTheirButtonsAndTheScreenshotShowsAllTwelveToolBars)
{
    BuiltForm form;
    form.SwitchLanguage(CFormTranslators::kEnglish);
    // The first accent row needs 1280 pixels with the palettes' button margins, a little more than the form's
    // width; a wider window shows every button without the tool bar's overflow arrow.
    form.window.resize(1440, 773);
    form.window.show();
    // Lets the pending layout and show events run, so the buttons have their final places when
    // they are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(VisibleButtons(form.ToolBar("toolBar_Note")), 31);
    EXPECT_EQ(VisibleButtons(form.ToolBar("toolBar_NoteAttach1")), 32);
    EXPECT_EQ(VisibleButtons(form.ToolBar("toolBar_NoteAttach2")), 24);
    EXPECT_EQ(VisibleButtons(form.ToolBar("toolBar_Clef")), 12);
    EXPECT_EQ(VisibleButtons(form.ToolBar("toolBar_Dynamic")), 14);
    EXPECT_EQ(VisibleButtons(form.ToolBar("toolBar_MeasLine")), 15);
    EXPECT_EQ(VisibleButtons(form.ToolBar("toolBar_Text")), 6);
    EXPECT_EQ(VisibleButtons(form.ToolBar("mainToolBar")), 6);
    EXPECT_EQ(VisibleButtons(form.ToolBar("toolBar_1")), 10);
    for (QToolBar* pToolBar : form.window.findChildren<QToolBar*>())
        EXPECT_TRUE(pToolBar->isVisible()) << qPrintable(pToolBar->objectName());
    // The lyric button has no picture and shows its text.
    auto* pLyric =
        qobject_cast<QToolButton*>(form.ToolBar("toolBar_Text")->widgetForAction(form.ui.actionInsertLyric));
    // Both the tool bar's lookup and the cast can give null, so the pointer is checked before use.
    ASSERT_NE(pLyric, nullptr);
    EXPECT_EQ(pLyric->text(), QStringLiteral("Add Lyrics"));

    // The tie of the palette is the Notes menu's tie: checking it in the palette checks the menu item.
    auto* pTie = qobject_cast<QToolButton*>(
        form.ToolBar("toolBar_Note")->widgetForAction(form.ui.pushButton_NoteTool_Tie));
    ASSERT_NE(pTie, nullptr);
    // Clicks the button and not the action, to show that the state passes from the button to the
    // action that the menu also holds.
    pTie->click();
    EXPECT_TRUE(form.Menu("menuPlay")->actions().contains(form.ui.pushButton_NoteTool_Tie));
    EXPECT_TRUE(form.ui.pushButton_NoteTool_Tie->isChecked());
    // The second click unchecks the tie again, so it does not appear pressed in the screenshots.
    pTie->click();

    const QImage screenshot = form.window.grab().toImage();
    // The picture is measured in device pixels: at a ratio of 2 a window of 1440 by 773 gives 2880
    // by 1546.
    EXPECT_EQ(screenshot.size(), form.window.size() * form.window.devicePixelRatioF());
    EXPECT_TRUE(screenshot.save(kit::OutputImagePath(QStringLiteral("main_window_form.png"))));
    form.SwitchLanguage(CFormTranslators::kGerman);
    // The new texts can change the widths of menus and buttons, so the layout gets a turn before
    // the second picture is taken.
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        form.window.grab().toImage().save(kit::OutputImagePath(QStringLiteral("main_window_form_de.png"))));
}

} // namespace

// The property window's tuplet page shows the bracket and number looks at their pictures' own size, as the
// tuplet dialog does, not shrunk to a 16-pixel icon in which the number is a dot.
TEST(MainWindowFormTest, TheTupletPageShowsItsLooksAtTheirPicturesSize)
{
    PrepareMainWindowForm();
    CProperty_TupletView page(nullptr);
    for (const char* name : {"comboBox_BraceDispType", "comboBox_NumDispType"}) {
        // Finds the combo box by object name among the page's children; the test therefore depends
        // on the names in the form.
        auto* pLooks = page.findChild<QComboBox*>(QLatin1String(name));
        ASSERT_NE(pLooks, nullptr) << name;
        for (int i = 0; i < pLooks->count(); ++i) {
            const QIcon icon = pLooks->itemIcon(i);
            // Also protects the size check: an icon without a picture has no available sizes, and
            // value(0) would return an invalid size instead of failing.
            ASSERT_FALSE(icon.isNull()) << name << " " << i << ": the looks are pictures";
            // The size the list draws the picture at.
            EXPECT_EQ(icon.actualSize(pLooks->iconSize()), icon.availableSizes().value(0))
                << name << " " << i;
        }
    }
}

#include "MainWindowFormTest.moc"
