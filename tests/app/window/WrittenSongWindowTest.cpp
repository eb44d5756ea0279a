// A piece written from nothing in the window, as a musician writes one: File > New, the notes and everything
// around them entered with the keys and the mouse alone, saved, opened again and exported. The MusicXML is
// compared with what a musician would write down for the same eight bars.
#include "WindowFixture.h"

#include "dialogs/bars/CDlgDeleteBars.h"
#include "dialogs/export/CExportXMLDialog.h"
#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/mixer/CMixerTrackItem.h"
#include "dialogs/newscore/CDlgNewScore.h"
#include "dialogs/symbols/CDlgEnding.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "editor/texts/CChordSymbolEdit.h"
#include "editor/texts/CLyricEdit.h"
#include "editor/texts/CTextEditWidget.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/SmfReader.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElementKinds.h"
#include "musicxml/tree/MxReader.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/root/ScoreChunk.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameAliasMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScIdManager.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

// What a musician reads in a MusicXML document, one line per measure of each part: key, time and clefs,
// every note's pitch, length (in 480ths of a quarter, whatever the divisions), value, dots, staff, ties,
// tuplet, beam, shown accidental and words, the chord names, dynamics, hairpins, metronome marks, bar lines
// and endings, and the moves between the staves. Left out as layout or as the writer's own choice: ids,
// positions, fonts, the print and credit elements, part-list details beyond the names, voice numbers, stem
// directions, the lyric's line-end hints and a bar-style that says the default "regular".
QStringList MusicOf(const QByteArray& document)
{
    using namespace MxKind;
    QString error;
    std::unique_ptr<MxElement> root = MxReader::ParseBytes(document, &error);
    EXPECT_NE(root, nullptr) << error.toStdString();
    QStringList lines;
    if (!root)
        return lines;
    auto text = [](const MxElement* e, int kind) {
        const MxElement* child = e ? e->GetChild(kind) : nullptr;
        return child ? child->GetText() : QString();
    };
    for (const auto& part : root->GetChildren()) {
        if (part->GetKind() != kPart)
            continue;
        int divisions = 1;
        for (const auto& measure : part->GetChildren()) {
            if (measure->GetKind() != kMeasure)
                continue;
            QStringList items;
            auto ticks = [&](const MxElement* e) {
                return QString::number(text(e, kDuration).toInt() * 480 / divisions);
            };
            for (const auto& e : measure->GetChildren()) {
                switch (e->GetKind()) {
                case kAttributes:
                    for (const auto& a : e->GetChildren()) {
                        if (a->GetKind() == kDivisions)
                            divisions = std::max(1, a->GetTextInt());
                        else if (a->GetKind() == kKey)
                            items << QStringLiteral("key ") + text(a.get(), kFifths);
                        else if (a->GetKind() == kTime)
                            items << QStringLiteral("time %1/%2")
                                         .arg(text(a.get(), kBeats), text(a.get(), kBeatType));
                        else if (a->GetKind() == kClef)
                            items << QStringLiteral("clef%1 %2%3")
                                         .arg(a->GetAttribute("number"), text(a.get(), kSign),
                                              text(a.get(), kLine));
                        else if (a->GetKind() == kMeasureStyle && a->GetChild(kMultipleRest))
                            items << QStringLiteral("multiple rest ") + text(a.get(), kMultipleRest);
                    }
                    break;
                case kNote: {
                    QString item = e->GetChild(kChord) ? QStringLiteral("chord+") : QString();
                    if (const MxElement* pitch = e->GetChild(kPitch)) {
                        const int alter = text(pitch, kAlter).toInt();
                        item += text(pitch, kStep) +
                                (alter > 0 ? QString(alter, QLatin1Char('#'))
                                           : QString(-alter, QLatin1Char('b'))) +
                                text(pitch, kOctave);
                    } else {
                        item += QStringLiteral("rest");
                    }
                    item += QStringLiteral(" %1 %2").arg(ticks(e.get()), text(e.get(), kType));
                    QString staff = text(e.get(), kStaff);
                    item += QString(QLatin1Char('.'))
                                .repeated(static_cast<int>(
                                    std::count_if(e->GetChildren().begin(), e->GetChildren().end(),
                                                  [](const auto& c) { return c->GetKind() == kDot; })));
                    item += QStringLiteral(" staff ") + (staff.isEmpty() ? QStringLiteral("1") : staff);
                    for (const auto& c : e->GetChildren()) {
                        if (c->GetKind() == kTie)
                            item += QStringLiteral(" tie-") + c->GetAttribute("type");
                        else if (c->GetKind() == kTimeModification)
                            item += QStringLiteral(" %1:%2").arg(text(c.get(), kActualNotes),
                                                                 text(c.get(), kNormalNotes));
                        else if (c->GetKind() == kBeam)
                            item += QStringLiteral(" beam-") + c->GetText();
                        else if (c->GetKind() == kAccidental)
                            item += QStringLiteral(" ") + c->GetText();
                        else if (c->GetKind() == kLyric)
                            item += QStringLiteral(" \"%1\" %2")
                                        .arg(text(c.get(), kText), text(c.get(), kSyllabic));
                        else if (c->GetKind() == kNotations) {
                            for (const auto& n : c->GetChildren()) {
                                if (n->GetKind() == kTuplet)
                                    item += QStringLiteral(" tuplet-") + n->GetAttribute("type");
                            }
                        }
                    }
                    items << item;
                    break;
                }
                case kHarmony:
                    items << QStringLiteral("harmony %1 %2")
                                 .arg(text(e->GetChild(kRoot), kRootStep), text(e.get(), kKind));
                    break;
                case kDirection:
                    for (const auto& type : e->GetChildren()) {
                        if (type->GetKind() != kDirectionType)
                            continue;
                        for (const auto& d : type->GetChildren()) {
                            if (d->GetKind() == kDynamics && !d->GetChildren().empty())
                                items << QStringLiteral("dynamic ") +
                                             QLatin1String(NameOf(d->GetChildren().front()->GetKind()));
                            else if (d->GetKind() == kWedge)
                                items << QStringLiteral("wedge ") + d->GetAttribute("type");
                            else if (d->GetKind() == kMetronome)
                                items << QStringLiteral("metronome %1=%2")
                                             .arg(text(d.get(), kBeatUnit), text(d.get(), kPerMinute));
                            else if (d->GetKind() == kWords)
                                items << QStringLiteral("words ") + d->GetText();
                            else
                                items << QStringLiteral("direction ") + QLatin1String(NameOf(d->GetKind()));
                        }
                    }
                    break;
                case kBarline: {
                    QString style = text(e.get(), kBarStyle);
                    QString item = QStringLiteral("barline ") + e->GetAttribute("location");
                    if (!style.isEmpty() && style != QLatin1String("regular"))
                        item += QStringLiteral(" ") + style;
                    if (const MxElement* ending = e->GetChild(kEnding))
                        item += QStringLiteral(" ending %1 %2")
                                    .arg(ending->GetAttribute("number"), ending->GetAttribute("type"));
                    if (const MxElement* repeat = e->GetChild(kRepeat))
                        item += QStringLiteral(" repeat ") + repeat->GetAttribute("direction");
                    items << item;
                    break;
                }
                case kBackup:
                case kForward:
                    items << QStringLiteral("%1 %2").arg(QLatin1String(NameOf(e->GetKind())), ticks(e.get()));
                    break;
                default:
                    break;
                }
            }
            lines << QStringLiteral("%1 bar %2: %3")
                         .arg(part->GetAttribute("id"), measure->GetAttribute("number"),
                              items.join(QStringLiteral("; ")));
        }
    }
    return lines;
}

// One note, chord or rest of the piece as the user enters it: the value's key (with the rest's Shift), the
// dot and the triplet keys toggled as needed, then a click per head at its time and step.
struct Entered
{
    int staff;
    int bar;
    int ticks;
    int value; // the palette's digit: 2 half, 4 quarter, 8 eighth
    bool dotted;
    bool triplet;
    bool rest;
    std::vector<int> steps; // diatonic steps from C4 = 35
    int accidental;         // 0 none, '#' sharp, 'b' flat
};

class WrittenSongWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        // No templates of the user's own: the wizard lists the program's.
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        Build();
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        Window().SetAppMode(ApplicationMode::kNotation);
        Window().showNormal();
        Window().resize(1400, 900);
        QApplication::setActiveWindow(&Window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    }
    void TearDown() override
    {
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
        qputenv("HOME", m_oldHome);
    }

    CScScore* Score() { return Window().GetFrameView()->GetCurrentScore(); }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    CScBar* Bar(int staff, int bar) { return Score()->GetStaffAt(staff)->GetBarAt(bar); }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A closed dialog hands the keys back to the main window, as the desktop does.
        if (!QApplication::activeModalWidget() && QApplication::activeWindow() != &Window())
            QApplication::setActiveWindow(&Window());
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : View();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, button, buttons, modifiers);
        QApplication::sendEvent(View(), &event);
        QApplication::processEvents();
    }
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Mouse(QEvent::MouseMove, at, Qt::NoButton, modifiers);
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
    }
    // Where a note of the staff's bar at the time and the diatonic step (C4 = 35) is drawn: the bar's origin
    // is its bottom line, a step is half a line space, and the bar's column says where a time stands.
    QPoint NotePoint(int staff, int bar, int ticks, int step)
    {
        CScBar* at = Bar(staff, bar);
        const int bottomStep = BottomLineStep(staff);
        const int space = at->GetLineSpace();
        const int x = at->GetSuperGuideBar()->GetPosXAtTime(ticks, 0);
        return View()->GetMDC()->LPtoDP(at->GetPositionOnPages() +
                                        CMPoint(x, -(step - bottomStep) * space / 2));
    }
    // The middle of the head at the step of the chord the staff's bar holds at the time.
    QPoint HeadPoint(int staff, int bar, int ticks, int step)
    {
        CScBar* at = Bar(staff, bar);
        for (CScObject* sub = at->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* chord = qobject_cast<CScStem*>(sub);
            if (!chord || sub->IsDeleted() || chord->GetTimePosition() != ticks)
                continue;
            const int x = chord->GetPosX() + at->GetSuperGuideBar()->GetNoteHeadWidth() / 2;
            const int y = -(step - BottomLineStep(staff)) * at->GetLineSpace() / 2;
            return View()->GetMDC()->LPtoDP(at->GetPositionOnPages() + CMPoint(x, y));
        }
        ADD_FAILURE() << "no chord at " << ticks << " in bar " << bar << " of staff " << staff;
        return QPoint();
    }
    static int BottomLineStep(int staff) { return staff == 2 ? 25 : 37; }

    // The focus on the first visible button of the tool bars, where a click on one leaves it.
    void FocusAToolBarButton()
    {
        for (QToolButton* button : Window().findChildren<QToolButton*>()) {
            if (button->isVisible()) {
                button->setFocus();
                return;
            }
        }
    }
    // A press on the visible tool button of the action, as a user clicks it.
    void ClickTool(const char* name)
    {
        QAction* action = Action(name);
        ASSERT_NE(action, nullptr);
        for (QToolButton* button : Window().findChildren<QToolButton*>()) {
            if (button->defaultAction() == action && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no button shows " << name;
    }
    static QPushButton* OkButtonOf(QWidget* dialog)
    {
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
                return button;
        }
        ADD_FAILURE() << "no OK button in " << dialog->metaObject()->className();
        return nullptr;
    }
    // The file dialog of a save, an open or an export: the name typed into its field, then Return.
    static void AnswerFileDialog(QWidget* modal, const QString& path)
    {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "unexpected window " << modal->metaObject()->className() << " "
                          << modal->windowTitle().toStdString();
            modal->close();
            return;
        }
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        uitest::WaitUntilActive(dialog);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, path);
        QTest::keyClick(field, Qt::Key_Return);
    }

    void CreateFromWizard()
    {
        uitest::ModalDriver driver([&](QWidget* modal) {
            auto* wizard = qobject_cast<CDlgNewScore*>(modal);
            if (!wizard) {
                ADD_FAILURE() << "unexpected window " << modal->objectName().toStdString();
                modal->close();
                return;
            }
            auto* tree = wizard->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
            const QList<QTreeWidgetItem*> found =
                tree->findItems(QStringLiteral("Voice and Piano"), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                              tree->visualItemRect(found.first()).center());
            auto* stack = wizard->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
            auto* next = wizard->findChild<QPushButton*>(QStringLiteral("pushButtonNext"));
            for (int i = 0;
                 i < 8 && stack->currentWidget()->objectName() != QLatin1String("CWdgTimeSgnTempo"); ++i)
                QTest::mouseClick(next, Qt::LeftButton);
            ASSERT_EQ(stack->currentWidget()->objectName(), QStringLiteral("CWdgTimeSgnTempo"));
            auto* threeFour = wizard->findChild<QRadioButton*>(QStringLiteral("radioButton_3_4"));
            QTest::mouseClick(threeFour, Qt::LeftButton);
            ASSERT_TRUE(threeFour->isChecked());
            QTest::mouseClick(wizard->findChild<QPushButton*>(QStringLiteral("pushButtonCreate")),
                              Qt::LeftButton);
        });
        Key(Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(driver.Seen(), 1);
        ASSERT_FALSE(driver.TimedOut());
        ASSERT_NE(Score(), nullptr);
        View()->setFocus();
    }

    // The notes entered from the note palette's keys, each head clicked at its place.
    void EnterNotes(const std::vector<Entered>& notes)
    {
        int value = 0;
        bool rest = false;
        bool dotted = false;
        bool triplet = false;
        for (const Entered& e : notes) {
            if (e.value != value || e.rest != rest) {
                const int key = e.value == 2 ? Qt::Key_2 : e.value == 4 ? Qt::Key_4 : Qt::Key_8;
                Key(key, e.rest ? Qt::ShiftModifier : Qt::NoModifier);
                value = e.value;
                rest = e.rest;
                dotted = false;
                triplet = false;
            }
            if (e.dotted != dotted) {
                Key(Qt::Key_5);
                dotted = e.dotted;
            }
            if (e.triplet != triplet) {
                Key(Qt::Key_3);
                triplet = e.triplet;
            }
            // The flat from its palette button: during note input the letter B is the note B.
            if (e.accidental == '#')
                Key(Qt::Key_NumberSign);
            else if (e.accidental == 'b')
                ClickTool("pushButton_NoteTool_Acci_Flat");
            for (int step : e.steps) {
                Click(NotePoint(e.staff, e.bar, e.ticks, step));
            }
            // The accidental's button stays lit for the notes after: a second press puts it out.
            if (e.accidental == '#')
                Key(Qt::Key_NumberSign);
            else if (e.accidental == 'b')
                ClickTool("pushButton_NoteTool_Acci_Flat");
        }
    }

    void Shot(const char* name)
    {
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
        Window().grab().toImage().save(kit::OutputImagePath(QLatin1String(name)));
    }

    kit::TempFolder m_home;
    kit::TempFolder m_folder;
    QByteArray m_oldHome;
};

// Voice and piano, 3/4: the voice's tune over a right hand of two-note chords and a bass.
std::vector<Entered> Piece()
{
    std::vector<Entered> notes = {
        // voice
        {0, 0, 0, 4, false, false, true, {41}, 0},    {0, 0, 480, 4, false, false, false, {39}, 0},
        {0, 0, 960, 4, false, false, false, {40}, 0}, {0, 1, 0, 4, true, false, false, {41}, 0},
        {0, 1, 720, 8, false, false, false, {42}, 0}, {0, 1, 960, 4, false, false, false, {43}, 0},
        {0, 2, 0, 8, false, true, false, {44}, 0},    {0, 2, 160, 8, false, true, false, {43}, 0},
        {0, 2, 320, 8, false, true, false, {42}, 0},  {0, 2, 480, 4, false, false, false, {41}, 0},
        {0, 2, 960, 4, false, false, false, {40}, 0}, {0, 3, 0, 2, true, false, false, {39}, 0},
        {0, 4, 0, 4, false, false, false, {39}, 0},   {0, 4, 480, 4, false, false, false, {38}, '#'},
        {0, 4, 960, 4, false, false, false, {39}, 0}, {0, 5, 0, 4, false, false, false, {41}, 'b'},
        {0, 5, 480, 4, false, false, false, {40}, 0}, {0, 5, 960, 4, false, false, false, {39}, 0},
        {0, 6, 0, 2, false, false, false, {40}, 0},   {0, 6, 960, 4, false, false, true, {41}, 0},
        {0, 7, 0, 2, true, false, false, {39}, 0},
    };
    // The right hand's chords and the left hand's bass, a dotted half each bar.
    const int right[8][2] = {{37, 39}, {36, 39}, {37, 40}, {36, 39}, {36, 38}, {37, 39}, {38, 40}, {37, 39}};
    const int left[8] = {28, 25, 26, 25, 24, 28, 24, 28};
    for (int b = 0; b < 8; ++b) {
        notes.push_back({1, b, 0, 2, true, false, false, {right[b][0], right[b][1]}, 0});
        notes.push_back({2, b, 0, 2, true, false, false, {left[b]}, 0});
    }
    return notes;
}

TEST_F(WrittenSongWindowTest, EightBarsForVoiceAndPianoWrittenSavedReopenedAndExported)
{
    CreateFromWizard();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Score()->GetStaffCount(), 3);
    // The note palette, from its button on the tool bar: its keys work while it is shown.
    ClickTool("actionNote_Window");

    EnterNotes(Piece());
    Key(Qt::Key_Escape);

    // The tie: the voice's G of bar 4 selected, then the tie key.
    Click(HeadPoint(0, 3, 0, 39));
    Click(HeadPoint(0, 4, 0, 39), Qt::ControlModifier);
    Key(Qt::Key_9);

    // The words under the tune's first five notes, Tab stepping from note to note.
    Click(HeadPoint(0, 0, 480, 39));
    Key(Qt::Key_L, Qt::ControlModifier);
    ASSERT_NE(CLyricEdit::GetCurrentLyricEdit(), nullptr) << "Ctrl+L opens the words' box";
    for (const char* syllable : {"Sing", "a", "song", "of", "spring"}) {
        CTextEditWidget* box = CLyricEdit::GetCurrentLyricEdit()->GetTextWidget();
        QTest::keyClicks(box, QLatin1String(syllable));
        QTest::keyClick(box, Qt::Key_Tab);
    }
    QTest::keyClick(CLyricEdit::GetCurrentLyricEdit()->GetTextWidget(), Qt::Key_Escape);
    Key(Qt::Key_Escape);

    // A chord name over the voice at the start of every bar, typed into the chord tool's entry.
    ClickTool("actionText_Window");
    ClickTool("pushButton_GraphTool_ChordSymbol");
    const char* const names[8] = {"c", "g", "am", "g", "d7", "c7", "f", "c"};
    for (int b = 0; b < 8; ++b) {
        Click(NotePoint(0, b, 0, 37 + 14));
        auto* entry = dynamic_cast<CChordSymbolEdit*>(Score()->GetEdit()->GetChordSymbolEdit());
        ASSERT_NE(entry, nullptr) << "the chord tool opens its entry over bar " << b + 1;
        QTest::keyClicks(entry->GetTextWidget(), QLatin1String(names[b]));
    }
    Click(NotePoint(0, 7, 960, 37 - 12));
    Key(Qt::Key_Escape);

    // Piano under the voice's first bar, and a crescendo over bars 5 and 6 of the voice.
    ClickTool("actionDynamic_Window");
    ClickTool("pushButton_MeasTool_Dynamic_P");
    Click(NotePoint(0, 0, 480, 37 - 6));
    ClickTool("pushButton_MeasTool_Dynamic_P");
    Key(Qt::Key_Escape);
    // The crescendo tool dragged under the voice from the start of bar 5 to the end of bar 6.
    ClickTool("actionCresendoMsg");
    {
        CScBar* first = Bar(0, 4);
        CScBar* second = Bar(0, 5);
        const int space = first->GetLineSpace();
        const QPoint from =
            View()->GetMDC()->LPtoDP(first->GetPositionOnPages() + CMPoint(2 * space, 3 * space));
        const QPoint to = View()->GetMDC()->LPtoDP(second->GetPositionOnPages() +
                                                   CMPoint(second->GetBarRealWidth() - space, 3 * space));
        Mouse(QEvent::MouseMove, from, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    Key(Qt::Key_Escape);

    // A first-time bar over the last bar, dragged with the volta tool above the voice.
    ClickTool("actionMeasLine_Window");
    ClickTool("actionSet_Ending_Msg");
    {
        uitest::ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<CDlgEnding*>(modal);
            if (!dialog) {
                ADD_FAILURE() << "unexpected window " << modal->metaObject()->className();
                modal->close();
                return;
            }
            uitest::WaitUntilActive(dialog);
            if (!dialog->GetPassBox(0)->isChecked())
                QTest::mouseClick(dialog->GetPassBox(0), Qt::LeftButton);
            QLineEdit* label = dialog->GetLabelEdit();
            QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(label, QStringLiteral("1."));
            QTest::mouseClick(OkButtonOf(dialog), Qt::LeftButton);
        });
        CScBar* last = Bar(0, 7);
        const QPoint from = View()->GetMDC()->LPtoDP(
            last->GetPositionOnPages() + CMPoint(last->GetBarRealWidth() / 4, -7 * last->GetLineSpace()));
        const QPoint to = View()->GetMDC()->LPtoDP(
            last->GetPositionOnPages() + CMPoint(last->GetBarRealWidth() * 3 / 4, -7 * last->GetLineSpace()));
        Mouse(QEvent::MouseMove, from, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        EXPECT_EQ(driver.Seen(), 1);
    }
    Key(Qt::Key_Escape);

    // The template's other eight bars go, through Delete Bars.
    {
        uitest::ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<CDlgDeleteBars*>(modal);
            if (!dialog) {
                ADD_FAILURE() << "unexpected window " << modal->metaObject()->className();
                modal->close();
                return;
            }
            uitest::WaitUntilActive(dialog);
            QTest::mouseClick(dialog->findChild<QRadioButton*>(QStringLiteral("radioButtonFrom")),
                              Qt::LeftButton);
            for (auto field :
                 {std::make_pair("spinBoxFirstBar", "9"), std::make_pair("spinBoxLastBar", "16")}) {
                auto* spin = dialog->findChild<QSpinBox*>(QLatin1String(field.first));
                QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(spin, QLatin1String(field.second));
            }
            QTest::mouseClick(OkButtonOf(dialog), Qt::LeftButton);
        });
        Key(Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(driver.Seen(), 1);
    }
    ASSERT_EQ(Score()->GetBarCount(), 8);
    Shot("written-song.png");
    // The MusicXML of the piece as written, before it is saved.
    const QString beforeSaving = m_folder.file(QStringLiteral("Written.musicxml"));
    {
        uitest::ModalDriver driver([&](QWidget* modal) {
            if (auto* target = qobject_cast<CExportXMLDialog*>(modal))
                QTest::mouseClick(OkButtonOf(target), Qt::LeftButton);
            else
                AnswerFileDialog(modal, beforeSaving);
        });
        Key(Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(driver.Seen(), 2);
    }

    // Saved with the save key, named in the file dialog.
    const QString project = m_folder.file(QStringLiteral("Spring Song.ctnf"));
    {
        uitest::ModalDriver driver([&](QWidget* modal) { AnswerFileDialog(modal, project); });
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(driver.Seen(), 1);
    }
    ASSERT_TRUE(QFile::exists(project)) << "the save key saves the score";
    EXPECT_TRUE(VorlisWindow::IsSaved());

    // Closed, and opened again from the file.
    Key(Qt::Key_W, Qt::ControlModifier);
    {
        uitest::ModalDriver driver([&](QWidget* modal) { AnswerFileDialog(modal, project); });
        Key(Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(driver.Seen(), 1);
    }
    ASSERT_NE(Score(), nullptr);
    ASSERT_EQ(Window().GetProjectPath(), project);
    Shot("written-song-reopened.png");

    // Exported as MusicXML with its key, named in the file dialog.
    const QString exported = m_folder.file(QStringLiteral("Spring Song.musicxml"));
    {
        // The export asks first which program the file is for: none in particular.
        uitest::ModalDriver driver([&](QWidget* modal) {
            if (auto* target = qobject_cast<CExportXMLDialog*>(modal))
                QTest::mouseClick(OkButtonOf(target), Qt::LeftButton);
            else
                AnswerFileDialog(modal, exported);
        });
        Key(Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(driver.Seen(), 2);
    }
    QFile written(exported);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the export writes the file";
    const QByteArray bytes = written.readAll();
    QFile before(beforeSaving);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The whole file, the distances between the staves too: the room editing made for the marks between
    // them stays after a reopen.
    const QByteArray beforeBytes = before.readAll();
    EXPECT_TRUE(beforeBytes == bytes) << "saving and reopening changed the MusicXML";
    QFile expected(kit::SourcePath(QStringLiteral("tests/data/written-song/spring-song.musicxml")));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    const QStringList made = MusicOf(bytes);
    const QStringList meant = MusicOf(expected.readAll());
    ASSERT_EQ(made.size(), meant.size()) << made.join(QLatin1Char('\n')).toStdString();
    for (int m = 0; m < made.size(); ++m)
        EXPECT_EQ(made[m].toStdString(), meant[m].toStdString());
}

// Saving a written score as a project and opening it again changes nothing that leaves the program: the
// MusicXML and MIDI files it exports are the same bytes, and its parts keep their MIDI channels, the voice on
// the first and the piano's two staves on the second, in the file and in the mixer.
TEST_F(WrittenSongWindowTest, AWrittenScoreSavedAndReopenedExportsTheSameFilesOnTheSameChannels)
{
    CreateFromWizard();
    if (HasFatalFailure())
        return;
    ClickTool("actionNote_Window");
    std::vector<Entered> notes;
    for (const Entered& e : Piece()) {
        if (e.bar < 2)
            notes.push_back(e);
    }
    EnterNotes(notes);
    Key(Qt::Key_Escape);

    struct Exports
    {
        QByteArray xml, midi;
        std::set<int> channels; // the channels notes sound on
        std::vector<int> mixer; // the channel of each of the mixer's rows
    };
    auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    auto exportAll = [&](const QString& stem) {
        Exports made;
        const QString xml = m_folder.file(stem + QStringLiteral(".musicxml"));
        const QString midi = m_folder.file(stem + QStringLiteral(".mid"));
        // The MIDI export warns of what a MIDI file cannot hold first: OK.
        auto answer = [&](QWidget* modal, const QString& path) {
            if (auto* target = qobject_cast<CExportXMLDialog*>(modal))
                QTest::mouseClick(OkButtonOf(target), Qt::LeftButton);
            else if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->button(QMessageBox::Ok))
                box->button(QMessageBox::Ok)->click();
            else
                AnswerFileDialog(modal, path);
        };
        {
            uitest::ModalDriver driver([&](QWidget* modal) { answer(modal, xml); });
            Key(Qt::Key_E, Qt::ControlModifier);
            EXPECT_EQ(driver.Seen(), 2);
        }
        {
            uitest::ModalDriver driver([&](QWidget* modal) { answer(modal, midi); });
            Action("actionExport_as_MIDI")->trigger();
            QApplication::processEvents();
            EXPECT_GE(driver.Seen(), 1);
        }
        made.xml = read(xml);
        made.midi = read(midi);
        kit::SmfFile smf;
        QString error;
        EXPECT_TRUE(kit::ReadSmf(made.midi, &smf, &error))
            << stem.toStdString() << ": " << error.toStdString();
        for (const kit::SmfTrack& track : smf.tracks) {
            for (const kit::SmfEvent& event : track.events) {
                if (event.bytes.size() == 3 && (event.bytes[0] & 0xF0) == 0x90 && event.bytes[2] > 0)
                    made.channels.insert(event.bytes[0] & 0x0F);
            }
        }
        Action("actionMixer_2")->trigger();
        QApplication::processEvents();
        if (CDlgMixer* mixer = Window().GetMixer()) {
            for (CMixerTrackItem* row : mixer->GetTrackItems())
                made.mixer.push_back(row->GetChannel());
            mixer->close();
            QApplication::processEvents();
        }
        return made;
    };

    const Exports written = exportAll(QStringLiteral("written"));
    EXPECT_FALSE(written.xml.isEmpty());
    EXPECT_EQ(written.channels, (std::set<int>{0, 1}));
    EXPECT_EQ(written.mixer, (std::vector<int>{0, 1, 1}));

    const QString project = m_folder.file(QStringLiteral("Two Bars.ctnf"));
    {
        uitest::ModalDriver driver([&](QWidget* modal) { AnswerFileDialog(modal, project); });
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(driver.Seen(), 1);
    }
    ASSERT_TRUE(QFile::exists(project));
    Key(Qt::Key_W, Qt::ControlModifier);
    {
        uitest::ModalDriver driver([&](QWidget* modal) { AnswerFileDialog(modal, project); });
        Key(Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(driver.Seen(), 1);
    }
    ASSERT_NE(Score(), nullptr);
    View()->setFocus();

    const Exports reopened = exportAll(QStringLiteral("reopened"));
    EXPECT_EQ(reopened.channels, written.channels);
    EXPECT_EQ(reopened.mixer, written.mixer);
    EXPECT_TRUE(reopened.midi == written.midi) << "the MIDI file changed";
    EXPECT_TRUE(reopened.xml == written.xml) << "the MusicXML file changed";
}

// One note of a voice as it sounds: where it starts and how long it lasts, in quarters of the file's
// division.
struct Heard
{
    int nStart;
    int nKey;
    int nLength;
    bool operator==(const Heard& o) const
    {
        return nStart == o.nStart && nKey == o.nKey && nLength == o.nLength;
    }
};

std::ostream& operator<<(std::ostream& out, const Heard& h)
{
    return out << "(at " << h.nStart << ", key " << h.nKey << ", length " << h.nLength << ")";
}

// The notes a MIDI file sounds on a channel, in order, with their times in ticks.
std::vector<Heard> NotesOnChannel(const kit::SmfFile& smf, int channel)
{
    std::vector<Heard> heard;
    std::map<int, std::pair<int, size_t>> open; // key -> start tick, index
    std::vector<std::pair<unsigned, std::vector<unsigned char>>> events;
    for (const kit::SmfTrack& track : smf.tracks)
        for (const kit::SmfEvent& event : track.events)
            if (event.bytes.size() == 3 && (event.bytes[0] & 0x0F) == channel &&
                ((event.bytes[0] & 0xF0) == 0x90 || (event.bytes[0] & 0xF0) == 0x80))
                events.push_back({event.nTick, event.bytes});
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [tick, bytes] : events) {
        const bool on = (bytes[0] & 0xF0) == 0x90 && bytes[2] > 0;
        const int key = bytes[1];
        if (on) {
            heard.push_back({static_cast<int>(tick), key, 0});
            open[key] = {static_cast<int>(tick), heard.size() - 1};
        } else if (auto it = open.find(key); it != open.end()) {
            heard[it->second.second].nLength = static_cast<int>(tick) - it->second.first;
            open.erase(it);
        }
    }
    return heard;
}

// The target of the note input at the caret: four bars of the voice typed by the names of their notes (values
// from the palette's keys, the right arrow for the rest of a bar and on to the next), four bars clicked,
// and the MIDI file of the whole plays every note at its time with its length and pitch.
TEST_F(WrittenSongWindowTest, FourBarsTypedByNameAndFourClickedPlayAsWritten)
{
    // The systems keep the bars the new score gave them: the wizard's 3/4 would otherwise draw a sixth bar
    // into the first system, and the flat below is to stand at the start of one.
    Action("actionAuto_Set_the_Number_of_Bars_per_System_When_Editing")->trigger();
    ASSERT_FALSE(Action("actionAuto_Set_the_Number_of_Bars_per_System_When_Editing")->isChecked());
    CreateFromWizard();
    if (HasFatalFailure())
        return;
    ClickTool("actionNote_Window");
    // A quarter from the palette's key starts the note input; the caret stands at the voice's first bar.
    Key(Qt::Key_4);
    ASSERT_TRUE(Score()->IsEditStatus());
    Key(Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(Score()->GetSettedCaretBar(), Bar(0, 0));
    // The focus on a button of the tool bars, where a click leaves it: the letters still enter the notes.
    FocusAToolBarButton();
    ASSERT_FALSE(qobject_cast<CScoreView*>(QApplication::focusWidget()));

    // Bar 1: C4 a quarter, E4 a half. Bar 2: G4, then the right arrow's half rest. Bar 3: A4, G4, F4.
    // Bar 4: E4 a dotted half. A full bar leaves the caret at the start of the next.
    Key(Qt::Key_C);
    Key(Qt::Key_2);
    Key(Qt::Key_E);
    EXPECT_EQ(Score()->GetSettedCaretBar(), Bar(0, 1));
    Key(Qt::Key_4);
    Key(Qt::Key_G);
    Key(Qt::Key_Right);
    EXPECT_EQ(Score()->GetSettedCaretBar(), Bar(0, 2));
    for (int key : {Qt::Key_A, Qt::Key_G, Qt::Key_F})
        Key(key);
    Key(Qt::Key_2);
    Key(Qt::Key_5);
    Key(Qt::Key_E);
    Key(Qt::Key_5);
    ASSERT_EQ(Score()->GetSettedCaretBar(), Bar(0, 4)) << "the caret goes on to bar 5";
    Shot("typed-bars.png");

    // Bars 5 to 8 clicked, with a sharp and a flat from the palette and a rest.
    std::vector<Entered> clicked;
    for (const Entered& e : Piece()) {
        if (e.staff == 0 && e.bar >= 4)
            clicked.push_back(e);
    }
    EnterNotes(clicked);
    Key(Qt::Key_Escape);
    Shot("typed-and-clicked-bars.png");
    // Bar 6 opens the second system with the B flat: the flat stands clear of the clef, which takes three
    // spaces from the bar's left edge.
    {
        CScBar* bar = Bar(0, 5);
        ASSERT_EQ(bar->GetPosX(), 0) << "bar 6 opens a system";
        CScStem* chord = nullptr;
        for (CScObject* sub = bar->GetFirstSubObject(); sub && !chord; sub = sub->GetNextObject())
            chord = qobject_cast<CScStem*>(sub);
        ASSERT_NE(chord, nullptr);
        CScNoteHead* head = chord->GetFirstNoteHead();
        ASSERT_TRUE(head && head->IsShowVariety()) << "the B flat shows its flat";
        const CMRect flat = head->GetVarietyRect();
        EXPECT_GE(chord->GetPosX() + head->GetOffsetX() + flat.left(), 3 * bar->GetLineSpace());
    }

    const QString midi = m_folder.file(QStringLiteral("typed.mid"));
    {
        uitest::ModalDriver driver([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->button(QMessageBox::Ok))
                box->button(QMessageBox::Ok)->click();
            else
                AnswerFileDialog(modal, midi);
        });
        Action("actionExport_as_MIDI")->trigger();
        QApplication::processEvents();
        EXPECT_GE(driver.Seen(), 1);
    }
    QFile file(midi);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the export writes the file";
    kit::SmfFile smf;
    QString error;
    ASSERT_TRUE(kit::ReadSmf(file.readAll(), &smf, &error)) << error.toStdString();
    const int q = smf.nDivision;
    ASSERT_GT(q, 0);
    // In quarters from the first bar's start: 3/4, three quarters a bar.
    const std::vector<Heard> meant = {
        {0, 60, 1},  {1, 64, 2},                                         // typed
        {3, 67, 1},                                                      // the arrow's rest after it
        {6, 69, 1},  {7, 67, 1},  {8, 65, 1},  {9, 64, 3},               //
        {12, 67, 1}, {13, 66, 1}, {14, 67, 1},                           // clicked: G, F sharp, G
        {15, 70, 1}, {16, 69, 1}, {17, 67, 1}, {18, 69, 2}, {21, 67, 3}, // B flat, A, G; A; G
    };
    std::vector<Heard> made = NotesOnChannel(smf, 0);
    // The voice plays each note for its whole value: the ticks divide by the quarter.
    for (Heard& h : made) {
        EXPECT_EQ(h.nStart % q, 0) << h;
        h.nStart /= q;
        h.nLength = (h.nLength + q / 2) / q;
    }
    EXPECT_EQ(made, meant);
    // The piano's staves, left empty, are silent.
    EXPECT_TRUE(NotesOnChannel(smf, 1).empty());
}

// Change Instrument as the window opens it, on the wizard's song: the voice made a soprano in the dialog
// shows "Soprano" in the dialog's table at once; Cancel leaves the part, its staff's name on the page and the
// score as they were, with nothing to undo.
TEST_F(WrittenSongWindowTest, ChangeInstrumentThenCancelLeavesTheVoiceAVoice)
{
    CreateFromWizard();
    if (HasFatalFailure())
        return;
    CScPart* voice = Score()->GetStaffAt(0)->GetPart();
    ASSERT_NE(voice, nullptr);
    const QString partName = voice->GetPartName();
    const QString instrument = voice->GetInstrumentName();
    const QString staffName = Score()->GetStaffAt(0)->GetStaffName();
    ASSERT_EQ(staffName.trimmed(), QStringLiteral("Voice"));
    auto look = [&] {
        // The id register counts on through an undo: what a cancelled dialog took from it is no change.
        if (CScPartList* parts = Score()->GetPartList())
            parts->GetIdManager()->Register(parts);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        WriteScoreChunk(Score(), &buffer, nullptr);
        return bytes;
    };
    const QByteArray before = look();
    const int actions = Score()->GetActionManager()->GetActionCount();
    const bool saved = VorlisWindow::IsSaved();
    // What the view shows left of the first system, where the staff's name stands, as it paints itself.
    auto nameArea = [&] {
        CScBar* first = Bar(0, 0);
        const int space = first->GetLineSpace();
        const QPoint bottomLeft =
            View()->GetMDC()->LPtoDP(first->GetPositionOnPages() + CMPoint(0, 2 * space));
        const QPoint topLeft = View()->GetMDC()->LPtoDP(first->GetPositionOnPages() + CMPoint(0, -6 * space));
        const QRect page(View()->GetPageDeviceRect(Score()->GetPage(0)));
        QApplication::processEvents();
        return View()
            ->grab(QRect(QPoint(page.left() + 2, topLeft.y()), QPoint(bottomLeft.x() - 2, bottomLeft.y())))
            .toImage();
    };
    const QImage nameBefore = nameArea();
    ASSERT_FALSE(nameBefore.isNull());

    QString shownInDialog;
    bool shownBehind = false;
    uitest::ModalDriver driver([&](QWidget* modal) {
        if (modal->objectName() != QLatin1String("CDlgChangeInstrument")) {
            ADD_FAILURE() << "unexpected window " << modal->objectName().toStdString();
            modal->close();
            return;
        }
        auto* groups = modal->findChild<QListWidget*>(QStringLiteral("listWidget_group"));
        auto* table = modal->findChild<QTableWidget*>(QStringLiteral("tableWidget_instruments"));
        auto* staves = modal->findChild<QTableWidget*>(QStringLiteral("tableWidget_staves"));
        QListWidgetItem* singers = groups->findItems(QStringLiteral("Singers"), Qt::MatchExactly).value(0);
        if (!singers) {
            ADD_FAILURE() << "no Singers group";
            qobject_cast<QDialog*>(modal)->reject();
            return;
        }
        QTest::mouseClick(staves->viewport(), Qt::LeftButton, {},
                          staves->visualItemRect(staves->item(0, 0)).center());
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, groups->visualItemRect(singers).center());
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->item(r, 0)->text() == QLatin1String("Soprano")) {
                table->scrollToItem(table->item(r, 0));
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                  table->visualItemRect(table->item(r, 0)).center());
            }
        }
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("changeInstrument_2")),
                          Qt::LeftButton);
        shownInDialog = staves->item(0, 0)->text();
        // The window behind the dialog paints the change, as it does on the screen.
        shownBehind = nameArea() != nameBefore;
        QTest::mouseClick(modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                          Qt::LeftButton);
    });
    Action("actionChange_Instrument")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(driver.Seen(), 1);
    EXPECT_EQ(shownInDialog, QStringLiteral("Soprano")) << "the dialog changed the part while open";

    voice = Score()->GetStaffAt(0)->GetPart();
    EXPECT_EQ(QString(voice->GetPartName()), partName);
    EXPECT_EQ(QString(voice->GetInstrumentName()), instrument);
    EXPECT_EQ(QString(Score()->GetStaffAt(0)->GetStaffName()), staffName);
    EXPECT_TRUE(look() == before) << "Cancel changed the score";
    EXPECT_EQ(Score()->GetActionManager()->GetActionCount(), actions);
    EXPECT_EQ(VorlisWindow::IsSaved(), saved);
    ASSERT_TRUE(shownBehind) << "the view did not show the soprano while the dialog was open";
    CScSystemStaff* shown = Score()->GetPage(0)->GetSystemAt(0)->GetSystemStaffAt(0);
    ASSERT_NE(shown->GetStaffNameAlias(), nullptr);
    EXPECT_EQ(QString(shown->GetStaffNameAlias()->GetDisplayText()), QStringLiteral("Voice"));
    EXPECT_EQ(shown->GetStaffNameAlias()->GetStaffNameMsg(), Score()->GetStaffAt(0)->GetStaffNameAt(0));
    const QImage nameAfter = nameArea();
    if (nameAfter != nameBefore) {
        nameBefore.save(kit::OutputImagePath(QStringLiteral("change-instrument-name-before.png")));
        nameAfter.save(kit::OutputImagePath(QStringLiteral("change-instrument-name-after-cancel.png")));
    }
    EXPECT_TRUE(nameAfter == nameBefore) << "the staff still shows the instrument that Cancel took back";
    View()->grab().save(kit::OutputImagePath(QStringLiteral("change-instrument-cancelled.png")));
}

// Change Key from its menu entry without transposing, on a tune in D major: G major from the first bar keeps
// every note's pitch; the C sharps now show their sharps, and the file plays the same keys as before.
TEST_F(WrittenSongWindowTest, ChangeKeyWithoutTransposingKeepsEveryPitch)
{
    CreateFromWizard();
    if (HasFatalFailure())
        return;
    // D major over the whole score, then C sharp, D, F sharp typed into the voice's first bar.
    for (int s = 0; s < Score()->GetStaffCount(); ++s)
        for (CScBar* bar = Score()->GetStaffAt(s)->GetBarAt(0); bar; bar = bar->GetNextBar())
            bar->SetKeySign(1, 2);
    ClickTool("actionNote_Window");
    Key(Qt::Key_4);
    Key(Qt::Key_Home, Qt::ControlModifier);
    for (int key : {Qt::Key_C, Qt::Key_D, Qt::Key_F})
        Key(key);
    Key(Qt::Key_Escape);
    auto keys = [&] {
        std::vector<int> found;
        for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (auto* chord = qobject_cast<CScStem*>(sub))
                found.push_back(chord->GetFirstNoteHead()->GetMIDIKey());
        return found;
    };
    ASSERT_EQ(keys(), (std::vector<int>{61, 62, 66}));
    Score()->SetCaretBarAndTime(Bar(0, 0), 0);

    Action("actionChange_Key")->trigger();
    QApplication::processEvents();
    auto* dialog = Window().findChild<QDialog*>(QStringLiteral("CDlgChangeKey"));
    ASSERT_NE(dialog, nullptr);
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listWidget"));
    auto* transposing = dialog->findChild<QCheckBox*>(QStringLiteral("checkBox_NoteTransposing"));
    auto* allStaves = dialog->findChild<QCheckBox*>(QStringLiteral("checkBox_ChangeAllStaves"));
    ASSERT_FALSE(transposing->isChecked());
    if (!allStaves->isChecked())
        QTest::mouseClick(allStaves, Qt::LeftButton);
    QListWidgetItem* gMajor = list->item(6);
    ASSERT_TRUE(gMajor->text().startsWith(QLatin1Char('G')));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(gMajor).center());
    QTest::mouseClick(OkButtonOf(dialog), Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_EQ(Bar(0, 0)->GetKeyAcciCount(), 1);
    EXPECT_EQ(keys(), (std::vector<int>{61, 62, 66})) << "the notes kept their pitches";
    auto* cSharp = qobject_cast<CScStem*>(Bar(0, 0)->GetFirstNote());
    ASSERT_NE(cSharp, nullptr);
    EXPECT_TRUE(cSharp->GetFirstNoteHead()->IsShowVariety()) << "the C sharp shows its sharp in G major";
    Shot("change-key-without-transposing.png");
}

// The dot key on a selected quarter: the view shows the dot at once, as a full redraw of the page draws it, and
// not only once the note is deselected.
TEST_F(WrittenSongWindowTest, ADotAddedToASelectedNoteIsDrawnAtOnce)
{
    CreateFromWizard();
    EnterNotes({{0, 0, 0, 4, false, false, false, {39}, 0}, {0, 0, 480, 4, false, false, false, {40}, 0}});
    Key(Qt::Key_Escape);
    Click(HeadPoint(0, 0, 0, 39));
    QTest::qWait(600);
    Key(Qt::Key_5);
    CScStem* first = qobject_cast<CScStem*>(Bar(0, 0)->GetFirstNote());
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetDotCount(), 1);
    ASSERT_TRUE(Score()->GetSelect()->IsAnySelected());
    QApplication::processEvents();
    const QImage shown = View()->grab().toImage();
    View()->InvalidateScoreImage();
    View()->update();
    QApplication::processEvents();
    const QImage redrawn = View()->grab().toImage();
    ASSERT_EQ(shown.size(), redrawn.size());
    // The dot's place on the screen: there the view must show what the full redraw draws.
    CMRect dots = first->GetDotsRect();
    dots.OffsetRect(GetPositionOnPages(first));
    const QRect place = QRect(View()->GetMDC()->LPtoDP(dots.topLeft()), View()->GetMDC()->LPtoDP(dots.bottomRight()))
                            .normalized()
                            .adjusted(-1, -1, 1, 1);
    ASSERT_FALSE(place.isEmpty());
    int inked = 0;
    int stale = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x) {
            inked += qGray(redrawn.pixel(x, y)) < 160;
            // Edge pixels drawn over once more come out a shade darker; a missing dot is paper white.
            stale += std::abs(qGray(shown.pixel(x, y)) - qGray(redrawn.pixel(x, y))) > 96;
        }
    ASSERT_GT(inked, 0) << "the full redraw draws no dot there";
    EXPECT_EQ(stale, 0) << "the dot is not drawn until the note is deselected";
}

// The triplet button is lit exactly while the note at hand enters a triplet: another value takes the triplet
// off the note and puts the button out, and the next press of 3 arms it again where it is seen.
TEST_F(WrittenSongWindowTest, TheTripletButtonIsLitWhileTheNoteAtHandEntersATriplet)
{
    CreateFromWizard();
    QAction* tuplet = Action("pushButton_NoteTool_Tuplet");
    auto atHand = [&]() { return qobject_cast<CScBaseNote*>(Score()->GetEdit()->GetEditObject()); };
    auto noteAt = [&](int ticks) -> CScBaseNote* {
        for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (auto* note = qobject_cast<CScBaseNote*>(sub); note && note->GetTimePosition() == ticks)
                return note;
        return nullptr;
    };
    Key(Qt::Key_8);
    Key(Qt::Key_3);
    ASSERT_NE(atHand(), nullptr);
    EXPECT_TRUE(atHand()->IsTupletInput());
    EXPECT_TRUE(tuplet->isChecked());
    Key(Qt::Key_4);
    EXPECT_FALSE(atHand()->IsTupletInput());
    EXPECT_FALSE(tuplet->isChecked()) << "the triplet stays lit on a quarter that enters none";
    Click(NotePoint(0, 0, 0, 39));
    ASSERT_NE(noteAt(0), nullptr);
    EXPECT_EQ(noteAt(0)->GetTupletCount(), 0);
    QTest::qWait(550);
    EXPECT_FALSE(tuplet->isChecked());

    Key(Qt::Key_8);
    Key(Qt::Key_3);
    EXPECT_TRUE(tuplet->isChecked()) << "the press that arms the triplet leaves its button out";
    Click(NotePoint(0, 0, 480, 40));
    ASSERT_NE(noteAt(480), nullptr);
    EXPECT_EQ(noteAt(480)->GetTupletCount(), 1);
    Key(Qt::Key_Escape);
}


// An accidental armed for the note at hand goes with the pitch names typed at the caret while it is lit: #
// then F enters F sharps, the palette's flat then B and E a B flat and an E flat (during note input the letter
// B is the note B); a second press puts the sign out. No pointer has shown the note being placed on a step.
TEST_F(WrittenSongWindowTest, AnArmedAccidentalGoesWithThePitchNamesTyped)
{
    CreateFromWizard();
    if (HasFatalFailure())
        return;
    Key(Qt::Key_4);
    ASSERT_TRUE(Score()->IsEditStatus());
    Key(Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(Score()->GetSettedCaretBar(), Bar(0, 0));
    // The voice's notes in the order of the score.
    const auto chords = [&] {
        std::vector<CScStem*> found;
        for (int b = 0; b < Score()->GetBarCount(); ++b) {
            for (CScObject* sub = Bar(0, b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* chord = qobject_cast<CScStem*>(sub);
                if (chord && !chord->IsDeleted() && chord->GetNoteHeadCount() > 0)
                    found.push_back(chord);
            }
        }
        return found;
    };
    const struct
    {
        const char* sign; // its action
        std::vector<int> letters;
        std::vector<int> pitchClasses; // of the notes they add, in the order of the score
    } cases[] = {
        {"pushButton_NoteTool_Acci_Sharp", {Qt::Key_F, Qt::Key_F}, {6, 6}},
        {"pushButton_NoteTool_Acci_Flat", {Qt::Key_B, Qt::Key_E}, {10, 3}},
        {nullptr, {Qt::Key_B, Qt::Key_F}, {11, 5}},
    };
    const auto press = [&](const char* sign) {
        if (QLatin1String(sign) == QLatin1String("pushButton_NoteTool_Acci_Sharp"))
            Key(Qt::Key_NumberSign);
        else
            Action(sign)->trigger();
        QApplication::processEvents();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sign ? c.sign : "no sign");
        if (c.sign) {
            press(c.sign);
            ASSERT_TRUE(Action(c.sign)->isChecked()) << "the sign is not armed";
        }
        const std::vector<CScStem*> old = chords();
        const std::set<CScStem*> before(old.begin(), old.end());
        for (int letter : c.letters)
            Key(letter);
        // The notes the letters added, wherever the caret took them.
        std::vector<int> classes;
        for (CScStem* chord : chords()) {
            if (!before.count(chord))
                classes.push_back(chord->GetFirstNoteHead()->GetMIDIKey() % 12);
        }
        EXPECT_EQ(classes, c.pitchClasses);
        if (c.sign) {
            press(c.sign);
            EXPECT_FALSE(Action(c.sign)->isChecked()) << "the second press leaves the sign lit";
        }
    }
    Key(Qt::Key_Escape);
}
} // namespace

// The letter that fills its bar sends the caret on to the next bar: the note it entered must be on the screen
// at once, as it is on the page, not only after the next full redraw.
TEST_F(WrittenSongWindowTest, ANoteTypedByNameThatFillsItsBarIsDrawnAtOnce)
{
    CreateFromWizard();
    if (HasFatalFailure())
        return;
    ClickTool("actionNote_Window");
    Key(Qt::Key_4);
    ASSERT_TRUE(Score()->IsEditStatus());
    Key(Qt::Key_Home, Qt::ControlModifier);
    // Three quarters fill the wizard's 3/4 bar: G4, A4, B4.
    for (int key : {Qt::Key_G, Qt::Key_A, Qt::Key_B})
        Key(key);
    ASSERT_EQ(Score()->GetSettedCaretBar(), Bar(0, 1)) << "the full bar sends the caret on";
    QApplication::processEvents();
    const QImage shown = View()->grab().toImage();
    View()->InvalidateScoreImage();
    View()->update();
    QApplication::processEvents();
    const QImage redrawn = View()->grab().toImage();
    ASSERT_EQ(shown.size(), redrawn.size());
    for (int ticks : {0, 480, 960}) {
        const QPoint head = HeadPoint(0, 0, ticks, 39 + ticks / 480);
        const QRect place(head - QPoint(6, 6), head + QPoint(6, 6));
        int inked = 0;
        int missing = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x) {
                inked += qGray(redrawn.pixel(x, y)) < 160;
                missing += qGray(redrawn.pixel(x, y)) < 160 && qGray(shown.pixel(x, y)) > 224;
            }
        ASSERT_GT(inked, 0) << "the full redraw draws no head at " << ticks;
        EXPECT_LT(missing, inked / 4) << "the note at " << ticks << " is not on the screen";
    }
}

// The keys of note input that are no pitch names reach the view too while the focus rests on a button of the
// tool bars, where a click on the palette leaves it: the comma enters a rest of the value at the caret, R the
// note before it once more, Tab takes the caret to the next bar.
TEST_F(WrittenSongWindowTest, TheRestAndRepeatKeysEnterNotesWithTheFocusOnAToolBar)
{
    CreateFromWizard();
    if (HasFatalFailure())
        return;
    ClickTool("actionNote_Window");
    Key(Qt::Key_4);
    ASSERT_TRUE(Score()->IsEditStatus());
    Key(Qt::Key_Home, Qt::ControlModifier);
    FocusAToolBarButton();
    ASSERT_FALSE(qobject_cast<CScoreView*>(QApplication::focusWidget()));
    Key(Qt::Key_G);
    Key(Qt::Key_Comma);
    Key(Qt::Key_R);
    QVector<QPair<int, int>> notes; // time, key (-1 for a rest)
    for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* chord = qobject_cast<CScStem*>(sub))
            notes.append({chord->GetTimePosition(), chord->GetFirstNoteHead()->GetMIDIKey()});
        else if (auto* rest = qobject_cast<CScRest*>(sub))
            notes.append({rest->GetTimePosition(), -1});
    }
    EXPECT_EQ(notes, (QVector<QPair<int, int>>{{0, 67}, {480, -1}, {960, 67}}));
    ASSERT_EQ(Score()->GetSettedCaretBar(), Bar(0, 1)) << "the full bar sends the caret on";
    Key(Qt::Key_Tab);
    EXPECT_EQ(Score()->GetSettedCaretBar(), Bar(0, 2));
    Key(Qt::Key_Escape);
}
