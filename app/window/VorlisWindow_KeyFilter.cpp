// The window's filter over every event of the application: keys stay with an open in-place text editor, the
// hidden menu's actions get their keys, full screen runs the window's commands by the text of their keys,
// files handed over by the desktop open, and F1 opens the manual.

#include "app/window/VorlisWindow.h"

#include "app/widgets/CFilesList.h"
#include "app/widgets/CImageSourceView.h"
#include "app/window/ActionWiring.h"
#include "dialogs/prefs/ShortcutText.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "editor/PitchNameKeys.h"
#include "editor/commands/CommandTable.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/ui/InteractionHelpers.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QDebug>
#include <QDesktopServices>
#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextEdit>
#include <QUrl>
#include <QWheelEvent>

// Every key the window reads out is worth a line only to whoever follows the key table's choices.
Q_LOGGING_CATEGORY(lcKeys, "cantivo.window.keys")

namespace {

// The support site's manual pages.
const char* const kManualHost = "https://www.morvanehaus.com";

// Hands a page of the support site to the desktop's browser. Where none takes it (no browser set up, no desktop
// to ask), the user learns so and gets the address to open by hand, rather than a menu entry that does nothing.
void OpenSupportPage(QWidget* pParent, const char* pszPage)
{
    const QUrl url(QLatin1String(kManualHost) + QLatin1String(pszPage));
    if (QDesktopServices::openUrl(url))
        return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Cantivo"),
                    VorlisWindow::tr("No web browser could be started to show the help pages."), QMessageBox::Ok,
                    pParent);
    box.setInformativeText(VorlisWindow::tr("You find them at %1").arg(url.toString()));
    box.setTextInteractionFlags(Qt::TextBrowserInteraction);
    box.exec();
}

// The commands that full screen reaches by key, first match wins.
const char* const kFullScreenKeyTable[] = {
    "actionUndo", "actionRedo", "actionNew", "actionAddGraphic", "actionZoomOut", "actionZoomIn",
    "actionAll_voices", "actionVoice_1", "actionVoice_2", "actionVoice_3", "actionVoice_4", "actionVoice_5",
    "actionVoice_6", "actionVoice_7", "actionVoice_8", "actionTo_Voice1", "actionTo_Voice2", "actionTo_Voice3",
    "actionTo_Voice4", "actionTo_Voice5", "actionTo_Voice6", "actionTo_Voice7", "actionTo_Voice8",
    "actionOmcSave", "actionPrint_2", "actionSelect_All", "actionCopy_2", "actionPaste_2", "actionCut_2",
    "actionSwitch_to_Select_mode", "actionSelect_the_current_bar", "actionMove_selected_notes_up",
    "actionMove_selected_notes_down", "actionSelect_left_note", "actionSelect_right_note",
    "actionPlay_Score_Stop_Score", "actionOpenProject", "actionScan", "actionApp", "actionOmcSaveAs",
    "actionExport_as_MusicXML", "actionExport_as_MIDI", "actionChange_Instrument", "actionChange_Stem_Direction",
    "actionChange_TimeSign", "actionAdd_TempoMsg", "actionScan_Assistant", "actionMixer_4",
    "pushButton_NoteTool_Tie", "pushButton_NoteTool_Slur", "pushButton_NoteTool_Note1",
    "pushButton_NoteTool_Note2", "pushButton_NoteTool_Note4", "pushButton_NoteTool_Note8",
    "pushButton_NoteTool_Note16", "pushButton_NoteTool_Tuplet", "actionDelete", "actionDrag", "actionDottedNote",
    "actionFull_Screen", "actionQuickStart", "actionInsert_Bars", "actionDelte_Bars",
    "actionDelete_Selected_Bars", "actionChange_Tempo", "actionBar_Properties", "actionChange_Key",
    "actionSystem_Break", "actionPage_Break", "actionIncrease_the_Number_of_Bars_per_System",
    "actionDecrease_the_Number_of_Bars_per_Systems", "actionChange_the_Number_of_Bars_per_System",
    "actionIncrease_the_Number_of_Systems_per_Page", "actionDecrease_the_Number_of_Systems_per_Page",
    "actionHide_Staff", "actionTransposing_Score", "actionSwitch_to_Text_Edit", "actionSwitch_to_Chord_Edit",
    "actionTopNote", "actionSecondNote", "actionThirdNote", "actionBottomNote", "actionRespell_as_Enharmonic",
    "actionBeamSeparate", "actionGroup_All", "actionSeparating_from_Chord", "actionPreference", "actionPlayback",
    "actionProperties_menu", "pushButton_NoteTool_Rest1", "pushButton_NoteTool_Rest2",
    "pushButton_NoteTool_Rest4", "pushButton_NoteTool_Rest8", "pushButton_NoteTool_Rest16",
    "pushButton_NoteTool_Acci_Sharp", "pushButton_NoteTool_Acci_Flat", "pushButton_NoteTool_Acci_Natural",
    "actionText_to_Chord_Symbol", "actionMoving_a_whole_octave_Up", "actionMoving_a_whole_octave_Down",
    "actionShow_Hidden_Elements"};

// The slot's name without its argument list ("cmd_Scan()" gives "cmd_Scan").
QByteArray SlotName(const char* pszSignature)
{
    QByteArray name(pszSignature);
    const int nParen = name.indexOf('(');
    return nParen < 0 ? name : name.left(nParen);
}

bool IsTextEntry(QObject* pObject)
{
    return qobject_cast<QLineEdit*>(pObject) || qobject_cast<QTextEdit*>(pObject) ||
           qobject_cast<QPlainTextEdit*>(pObject) || qobject_cast<QAbstractSpinBox*>(pObject);
}

// A list of a tool window or of an open drop-down: its arrows, Return, Escape and letters choose in the list.
// (The main window's own combo boxes, such as the tempo feel, leave the score's keys to the score.)
bool IsListOfAToolWindow(QWidget* pWidget, const QWidget* pMainWindow)
{
    if (!pWidget || pWidget->window() == pMainWindow)
        return false;
    if (qobject_cast<QComboBox*>(pWidget))
        return true;
    return qobject_cast<QAbstractItemView*>(pWidget) && pWidget->window()->windowType() == Qt::Popup;
}

// The key with its modifiers, the keypad's own left out: a keypad digit is the same key as the main one.
QKeySequence KeySequenceOf(const QKeyEvent* pKey)
{
    return QKeySequence(pKey->key() | int(pKey->modifiers() & ~Qt::KeypadModifier));
}

// Shift with an arrow typed into the score view is the view's own key: it moves the selected notes by an
// octave, a selected rest by two line spaces, a selected symbol by a large step, and grows a range. The
// hidden octave actions carry Shift+Up and Shift+Down too, but they move note heads alone.
bool IsScoreViewShiftArrow(const QKeyEvent* pKey)
{
    const int nKey = pKey->key();
    const bool bArrow =
        nKey == Qt::Key_Left || nKey == Qt::Key_Right || nKey == Qt::Key_Up || nKey == Qt::Key_Down;
    const Qt::KeyboardModifiers modifiers = pKey->modifiers() & ~Qt::KeypadModifier;
    return bArrow && modifiers == Qt::ShiftModifier && qobject_cast<CScoreView*>(QApplication::focusWidget());
}

// The view the keys of note input go to: the view with the focus, or the working view when the focus rests on
// a tool bar or palette of the window, which takes no such keys itself. Null while the focus is in a text
// entry or another window.
CScoreView* KeyViewBesideFocus(QWidget* pMainWindow)
{
    QWidget* pFocus = QApplication::focusWidget();
    auto* pView = qobject_cast<CScoreView*>(pFocus);
    if (!pView && (!pFocus || (pFocus->window() == pMainWindow && !IsTextEntry(pFocus))) &&
        !QApplication::activeModalWidget())
        pView = CScoreView::GetWorkingScoreView();
    return pView;
}

// The view a letter typed as a pitch name goes to while it enters notes at its caret (C is then a C, not the
// chord tool); null for any other key.
CScoreView* PitchKeyView(const QKeyEvent* pKey, QWidget* pMainWindow)
{
    CScoreView* pView = KeyViewBesideFocus(pMainWindow);
    return pView && PitchNameCommandOf(pView, pKey) != 0 ? pView : nullptr;
}

// A key pressed with Ctrl that reached the filter as a plain key press: a command's shortcut would have run
// before. Typed into a text entry it stays the entry's (Ctrl+C, Ctrl+Left); Ctrl+Shift with an arrow is the
// view's small move of the selection, a key of the view's own commands is the view's, and the modifier keys
// alone start a combination.
bool IsUnclaimedControlKey(const QKeyEvent* pKey)
{
    const Qt::KeyboardModifiers modifiers = pKey->modifiers() & ~Qt::KeypadModifier;
    if (!(modifiers & Qt::ControlModifier))
        return false;
    const int nKey = pKey->key();
    if (nKey == Qt::Key_Control || nKey == Qt::Key_Shift || nKey == Qt::Key_Alt || nKey == Qt::Key_Meta)
        return false;
    const bool bArrow =
        nKey == Qt::Key_Left || nKey == Qt::Key_Right || nKey == Qt::Key_Up || nKey == Qt::Key_Down;
    if (bArrow && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    // Ctrl+Home and Ctrl+End take the caret to the score's first and last bar.
    if (CScoreView::IsViewTableKey(pKey))
        return false;
    return !IsTextEntry(QApplication::focusWidget());
}

} // namespace

bool VorlisWindow::HasInPlaceTextEditor() const
{
    CScoreView* pView = CScoreView::GetWorkingScoreView();
    CScScore* pScore = pView ? pView->GetScore() : nullptr;
    CScEdit* pEdit = pScore ? pScore->GetEdit() : nullptr;
    // Every open editor counts: text, lyric, chord symbol, technique (expression), dynamic and staff name.
    return pEdit && pEdit->GetActiveEditWidget();
}

void VorlisWindow::GetKeyText(QKeyEvent* pEvent, QString& text)
{
    text.clear();
    int nKey = pEvent->key();
    if (nKey == Qt::Key_unknown) {
        qCDebug(lcKeys) << "Unknown key from a macro probably";
        return;
    }
    qCDebug(lcKeys) << "Pressed Key code:" << nKey;
    const Qt::KeyboardModifiers modifiers = pEvent->modifiers();
    // With Shift a digit key reports its shifted sign; its key text is the digit all the same.
    const quint32 nNative = pEvent->nativeVirtualKey();
    if ((modifiers & Qt::ShiftModifier) && nNative >= 48 && nNative <= 57)
        nKey = int(nNative);
    const QString keyPart = QKeySequence(nKey).toString(QKeySequence::NativeText);
    qCDebug(lcKeys) << "Pressed Key:" << keyPart;
    int nModifiers = 0;
    // Braces need Shift on most layouts; their key texts carry none.
    if ((modifiers & Qt::ShiftModifier) && pEvent->key() != 123 && pEvent->key() != 125)
        nModifiers |= Qt::SHIFT;
    if (modifiers & Qt::ControlModifier)
        nModifiers |= Qt::CTRL;
    if (modifiers & Qt::AltModifier)
        nModifiers |= Qt::ALT;
    if (modifiers & Qt::MetaModifier)
        nModifiers |= Qt::META;
    text = QKeySequence(nModifiers).toString(QKeySequence::NativeText) + keyPart;
}

bool VorlisWindow::HasShortcutText(QAction* pAction, const QString& text)
{
    if (!pAction)
        return false;
    for (const QKeySequence& shortcut : pAction->shortcuts()) {
        if (LocalizeKeyNames(shortcut.toString(QKeySequence::PortableText)) == text)
            return true;
    }
    return false;
}

bool VorlisWindow::DispatchKeyText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const char* pszName : kFullScreenKeyTable) {
        QAction* pAction = findChild<QAction*>(QLatin1String(pszName));
        if (pAction && HasShortcutText(pAction, text)) {
            CShortKeyPress byKey;
            return RunKeyTableEntry(pszName);
        }
    }
    return false;
}

bool VorlisWindow::RunKeyTableEntry(const char* pszAction)
{
    const QByteArray name(pszAction);
    // The entries that do not run their action's own slot.
    if (name == "actionScan_Assistant") {
        m_ui.actionScan_Assistant->trigger();
        return true;
    }
    if (name == "actionMixer_4") {
        // Always shows the mixer, where the action's own slot follows its check state.
        cmd_Mixer();
        return true;
    }
    if (name == "actionChange_Key") {
        if (!QMetaObject::invokeMethod(this, "OnCmd_actionChange_Key", Q_ARG(bool, false)))
            QMetaObject::invokeMethod(this, "OnCmd_actionChange_Key");
        return true;
    }
    // The slot the action's trigger reaches, called directly: a checkable action keeps its check state.
    int nCount = 0;
    const DirectConnection* pDirect = GetDirectConnections(&nCount);
    for (int i = 0; i < nCount; ++i) {
        if (name == pDirect[i].pszObject && !*pDirect[i].pszSignal)
            return QMetaObject::invokeMethod(this, SlotName(pDirect[i].pszSlot).constData());
    }
    const MapperGroup* pGroups = GetMapperGroups(&nCount);
    for (int g = 0; g < nCount; ++g) {
        for (int m = 0; m < pGroups[g].nCount; ++m) {
            if (name == pGroups[g].pMembers[m].pszObject)
                return QMetaObject::invokeMethod(this, SlotName(pGroups[g].pszSlot).constData(),
                                                 Q_ARG(int, pGroups[g].pMembers[m].nId));
        }
    }
    return false;
}

void VorlisWindow::cmd_Online_Help()
{
    // The Help menu leads to the support page; F1 opens the manual itself.
    OpenSupportPage(this, GetInterfaceLanguage() == 1 ? "/support/" : "/en/support/");
}

void VorlisWindow::OpenManual()
{
    const char* pszPage = GetInterfaceLanguage() == 1 ? "/files/support/handbuch/WillkommenbeiCantivo.html"
                                                       : "/files/support/manual/WelcometoCantivo.html";
    OpenSupportPage(this, pszPage);
}

bool VorlisWindow::OpenHandedOverFile(const QString& path)
{
    const OutsideFile kind = ClassifyOutsideFile(path, false);
    const RecentList list = kind == kNotationProjectFile ? kRecentScoreProjects
                            : kind == kScanProjectFile  ? kRecentScanProjects
                                                        : kRecentFiles;
    if (!CheckRecentFileExists(path, list))
        return false;
    if (kind == kIgnoredFile)
        return false;
    if (HasDocument() && AskSaveProject(true) == QMessageBox::Cancel)
        return false;
    // By its suffix, as the command line opens it.
    switch (kind) {
    case kScanProjectFile:
        return OpenScanProject(path);
    case kNotationProjectFile:
        return OpenNotationProject(path, true);
    case kPageSourceFile:
        AddImageFiles({path});
        return true;
    case kIgnoredFile:
        break;
    }
    return false;
}

void VorlisWindow::PlaceSourcePaneControls()
{
    const int nHeight = m_ui.widget_source->height();
    if (m_ui.splitter_scoreview->orientation() == Qt::Vertical) {
        const int nX = m_ui.splitter_scoreview->width() - 38;
        m_ui.pushButton_MoveUp->move(nX, nHeight - 38);
        m_ui.pushButton_MoveDown->move(nX, 0);
        m_ui.labelOriginal->setGeometry(0, nHeight - 24, 65, 24);
    } else {
        m_ui.labelOriginal->setGeometry(m_ui.widget_source->width() - 65, 0, 65, 24);
    }
    m_ui.labelScan->setGeometry(0, 0, 65, 24);
}

void VorlisWindow::ShowMoveButtonHover(QObject* pWatched, bool bInside)
{
    const char* pszImage = nullptr;
    if (pWatched == m_ui.pushButton_MoveUp)
        pszImage = bInside ? "btn10_active.png" : "white_line_up.png";
    else if (pWatched == m_ui.pushButton_MoveDown)
        pszImage = bInside ? "btn11_active.png" : "white_line_down.png";
    if (!pszImage)
        return;
    auto* pButton = static_cast<QAbstractButton*>(pWatched);
    pButton->setIcon(QIcon(QStringLiteral(":/Image/Resources/images/") + QLatin1String(pszImage)));
    pButton->setIconSize(QSize(38, 38));
}

bool VorlisWindow::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (GetMainWindow() != this)
        return QMainWindow::eventFilter(pWatched, pEvent);
    const QEvent::Type type = pEvent->type();
    if (type == QEvent::Shortcut && qobject_cast<QAction*>(pWatched)) {
        // A palette command run by its key acts as a key press does (a value typed again keeps note input
        // on, the dot key steps the dots), where a click of the same button would not.
        CShortKeyPress byKey;
        return pWatched->event(pEvent);
    }
    // The shortcut editor captures keys, the very ones this filter would run.
    if (m_bEditingShortcuts && (type == QEvent::KeyPress || type == QEvent::ShortcutOverride))
        return QMainWindow::eventFilter(pWatched, pEvent);
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        // Whatever is typed into a text, lyric, chord symbol, dynamic or technique being edited in place is
        // the editor's.
        if (HasInPlaceTextEditor())
            return QMainWindow::eventFilter(pWatched, pEvent);
    }
    // Keys without Ctrl, Alt or Meta typed into a list of a tool window are the list's: Down and Return in
    // the open list of a property page choose an item, and never move notes or select a bar. The shortcut
    // is refused before it runs, and the key goes on to the list.
    const bool bListKey = (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) &&
                          !(static_cast<QKeyEvent*>(pEvent)->modifiers() &
                            (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                          IsListOfAToolWindow(QApplication::focusWidget(), this);
    if (bListKey && type == QEvent::ShortcutOverride) {
        // Accepted and passed on: the open list itself takes Return at this stage.
        pEvent->accept();
        return QMainWindow::eventFilter(pWatched, pEvent);
    }
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (CScoreView* pView = PitchKeyView(pKey, this)) {
            // Claimed before any shortcut runs; the view enters the note, also when the focus is elsewhere.
            pEvent->accept();
            if (type == QEvent::KeyPress && QApplication::focusWidget() != pView) {
                pView->OnCmd_NoteInput(PitchNameCommandOf(pView, pKey));
                return true;
            }
            return QMainWindow::eventFilter(pWatched, pEvent);
        }
        // The rest, repeat and bar-jump keys of note input likewise: the focus on a tool bar would swallow
        // them (Tab would only move the focus on).
        CScoreView* pView = KeyViewBesideFocus(this);
        if (type == QEvent::KeyPress && pView && QApplication::focusWidget() != pView &&
            pView->RunNoteInputTableKey(pKey))
            return true;
    }
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) &&
        IsScoreViewShiftArrow(static_cast<QKeyEvent*>(pEvent))) {
        // Claimed for the view before any shortcut runs, and then delivered to it.
        pEvent->accept();
        return QMainWindow::eventFilter(pWatched, pEvent);
    }
    // An open menu or drop-down holds the keyboard: Escape closes it and nothing more, so none of the keys it
    // is sent may run a hidden action (Escape would also empty the score's selection) or a full-screen command.
    const bool bPopupKey = type == QEvent::KeyPress && QApplication::activePopupWidget();
    // The key reaches the filter first on its way to the window that holds the focus, so the focus widget is
    // asked too: Return typed into a spin box of a tool window completes the number and never selects a bar.
    // A dialog open beside the score keeps its own keys: Escape closes it and Space presses its button, as in
    // any window, instead of leaving a tool or starting the playback behind it.
    // The key is seen first on its way through the dialog's window (no widget), so the widget it goes to is
    // the one with the focus.
    QWidget* pKeyWidget = QApplication::focusWidget();
    if (!pKeyWidget)
        pKeyWidget = qobject_cast<QWidget*>(pWatched);
    const bool bDialogKey = pKeyWidget && pKeyWidget->window() != this &&
                            qobject_cast<QDialog*>(pKeyWidget->window()) != nullptr;
    if (type == QEvent::KeyPress && !bListKey && !bPopupKey && !bDialogKey && !QApplication::activeModalWidget() &&
        !IsTextEntry(pWatched) && !IsTextEntry(QApplication::focusWidget())) {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const QKeySequence sequence = KeySequenceOf(pKey);
        for (QAction* pAction : m_ui.menuHide_actions->actions()) {
            if (!pAction->shortcut().isEmpty() && pAction->shortcut() == sequence) {
                CShortKeyPress byKey;
                pAction->trigger();
                pKey->accept();
                return true;
            }
        }
    }
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_F1 &&
        !(static_cast<QKeyEvent*>(pEvent)->modifiers() & ~Qt::KeypadModifier)) {
        // F1 is the help action's key too: claimed before that shortcut runs, the press opens the manual.
        pEvent->accept();
        if (type == QEvent::KeyPress)
            OpenManual();
        return true;
    }
    if (type == QEvent::ShortcutOverride && GetFrameView()) {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if ((pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter) && m_pTempoField)
            m_pTempoField->clearFocus();
        // The undo and redo keys are left to their actions: with no native menu bar in front, claiming them
        // here would stop the shortcuts themselves.
    }
    if (type == QEvent::FileOpen) {
        OpenHandedOverFile(static_cast<QFileOpenEvent*>(pEvent)->file());
        return QMainWindow::eventFilter(pWatched, pEvent);
    }
    if (type == QEvent::KeyPress && !bPopupKey && windowState() == Qt::WindowFullScreen &&
        !QApplication::activeModalWidget()) {
        // Full screen hides the menus, and their shortcuts with them: the window runs the command itself, and
        // keeps only the keys it used.
        QString text;
        GetKeyText(static_cast<QKeyEvent*>(pEvent), text);
        if (DispatchKeyText(text))
            return true;
    }
    if (type == QEvent::KeyPress && !bPopupKey && !bDialogKey && !m_bFreshDocument && GetFrameView() &&
        IsUnclaimedControlKey(static_cast<QKeyEvent*>(pEvent))) {
        // A Ctrl key that no command took is never the score's plain key: the view would paste on
        // Ctrl+Shift+V or delete the selection on Ctrl+Delete. While a chord or symbol is being placed, the
        // view keeps them.
        CScScore* pScore = GetFrameView()->GetCurrentScore();
        if ((!pScore || !pScore->IsEditStatus()) && isActiveWindow())
            return true;
    }
    if (type == QEvent::Enter || type == QEvent::Leave) {
        ShowMoveButtonHover(pWatched, type == QEvent::Enter);
        if (type == QEvent::Leave && pWatched == m_ui.frame_ScoreView)
            RestoreCursor();
    } else if (type == QEvent::Resize && pWatched == m_ui.widget_source) {
        PlaceSourcePaneControls();
        PlaceOverlayBars(false);
    } else if (type == QEvent::Wheel) {
        auto* pWheel = static_cast<QWheelEvent*>(pEvent);
        if ((pWheel->modifiers() & Qt::AltModifier) && OnAltWheel(pWatched, pWheel)) {
            pWheel->accept();
            return true;
        }
    }
    return QMainWindow::eventFilter(pWatched, pEvent);
}

bool VorlisWindow::OnAltWheel(QObject* pWatched, QWheelEvent* pEvent)
{
    auto* pScoreView = qobject_cast<CScoreView*>(pWatched);
    if (!pScoreView && !qobject_cast<CImageSourceView*>(pWatched))
        return false;
    CFrameView* pFrame = GetFrameView();
    // The window system turns a wheel with Alt held into a horizontal one: either axis is the step.
    const QPoint angle = pEvent->angleDelta();
    const int nDelta = angle.y() != 0 ? angle.y() : angle.x();
    bool bHandled = false;
    if (ApplicationMode::Get() == ApplicationMode::kScan && pFrame && nDelta != 0) {
        const bool bNext = nDelta < 0;
        QScrollBar* pBar = pFrame->GetVerticalScrollBar();
        CFilesList* pFiles = GetFilesList();
        const bool bAtEnd = pBar && pBar->isVisible() &&
                            (bNext ? pBar->value() >= pBar->maximum() : pBar->value() <= pBar->minimum());
        QListWidgetItem* pItem = bAtEnd && pFiles ? pFiles->FindSelectedPageItem() : nullptr;
        if (pItem) {
            const int nCount = pFiles->GetPieceCount();
            const int nTarget = pFiles->GetNeighbourPageIndex(pItem, bNext);
            if (nTarget != -1 && nTarget < nCount && pFiles->GetPieceIndex(pItem) < nCount) {
                pFiles->SelectPiece(nTarget, true, true);
                bHandled = true;
                CScoreView* pWorking = CScoreView::GetWorkingScoreView();
                if (pWorking) {
                    pWorking->UpdateRulers();
                    pWorking->update();
                }
                // The new page is entered from the side the wheel came from.
                QScrollBar* pViewBar = pScoreView ? pScoreView->GetVertScrollBar() : nullptr;
                if (pViewBar) {
                    QScrollBar* pHorz = pScoreView->GetHorzScrollBar();
                    const int nY = bNext ? pViewBar->minimum() + 1 : pViewBar->maximum() - 1;
                    pScoreView->ScrollView(pHorz ? pHorz->value() : 0, nY, true, false);
                    if (pWorking) {
                        pWorking->UpdateRulers();
                        pWorking->update();
                    }
                }
            }
        }
    }
    if (!bHandled) {
        // Anywhere else Alt changes nothing: the score scrolls as under a plain vertical wheel.
        QScrollBar* pBar = pFrame ? pFrame->GetVerticalScrollBar() : nullptr;
        if (pBar) {
            QWheelEvent plain(pEvent->position(), pEvent->globalPosition(), QPoint(), QPoint(0, nDelta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(pBar, &plain);
        }
        bHandled = true;
    }
    return bHandled;
}
