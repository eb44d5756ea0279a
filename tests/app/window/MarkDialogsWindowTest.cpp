// The mark dialogs as the window runs them, with its own hosts answering: a multi-bar rest and a jump mark
// placed from their tools change the score, a clef dropped at a bar's start asks what the notes do and does
// it, and no dialog on the way shows a bare identifier where a text belongs.
#include "WindowFixture.h"

#include "dialogs/symbols/CDlgClef.h"
#include "dialogs/symbols/CDlgCoda.h"
#include "dialogs/symbols/CDlgLongRest.h"
#include "dialogs/symbols/CDlgRehearsalMark.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/FileDialogAnswer.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxElementKinds.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Texts of a modal that read as a program's identifier, not as words: "confirmElementsDelMessageBoxText",
// "pushButton_OK".
QStringList BareIdentifiers(QWidget* modal)
{
    static const QRegularExpression identifier(
        QStringLiteral("^([a-z]+[A-Z][A-Za-z0-9]*|[A-Za-z]+_[A-Za-z0-9_]+)$"));
    QStringList texts{modal->windowTitle()};
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        texts << box->text() << box->informativeText();
    for (QLabel* label : modal->findChildren<QLabel*>())
        texts << label->text();
    for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
        texts << button->text();
    for (QGroupBox* group : modal->findChildren<QGroupBox*>())
        texts << group->title();
    QStringList bare;
    for (const QString& text : texts) {
        if (identifier.match(text.trimmed()).hasMatch())
            bare << text;
    }
    return bare;
}

class MarkDialogsWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        QApplication::processEvents();
        Attach();
    }
    void TearDown() override
    {
        if (m_pWindow)
            Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
    }
    // A treble staff of eight bars, its third bar holding C, E and G one after the other.
    void Attach()
    {
        if (m_pScore)
            Window().GetFrameView()->DeleteDocument();
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        m_pScore->GetEdit()->ResumeEdit();
        m_pScore->SetCaretBarAndTime(Bar(2), 0);
        for (int key : {72, 76, 79}) {
            QVector<char> table(128, 0);
            table[key] = 1;
            m_pScore->InsertNoteAtCaret(0, table.data(), table.size(), 0, false);
        }
        m_pScore->GetEdit()->EndEdit(false);
        m_pScore->GetActionManager()->Reset();
        QApplication::processEvents();
    }
    CScBar* Bar(int index) { return m_pScore->GetStaffAt(0)->GetBarAt(index); }
    CScGuideBar* Column(int index) { return m_pScore->GetPartList()->GetGuideBarAt(index); }
    QVector<CScNoteHead*> Heads(CScBar* bar)
    {
        QVector<CScNoteHead*> heads;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScStem*>(sub)) {
                for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
                    heads << head;
            }
        }
        return heads;
    }
    // A page point inside the bar, dx units right of its left edge, on its middle line.
    QPoint PointIn(CScBar* bar, int dx)
    {
        auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
        CScSystemStaff* staff = bar->GetSuperSystemStaff();
        return QPoint(system->GetPosX() + staff->GetPosX() + bar->GetBasePosX() + dx,
                      system->GetPosY() + staff->GetPosY() + bar->GetBasePosY() + staff->GetStaffHeight() / 2);
    }
    void Screenshot(const char* name)
    {
        m_pScore->GetEdit()->EndEdit(true);
        Window().GetFrameView()->GetScoreView()->RefreshScoreViews(true);
        QApplication::processEvents();
        const QImage shot = Window().grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(kit::OutputImagePath(QLatin1String(name))));
    }

    std::unique_ptr<CScScore> m_pScore;
    QStringList m_bare;
    QStringList m_titles;
};

TEST_F(MarkDialogsWindowTest, AMultiBarRestFromItsToolAddsTheBarsItStandsForInOneStep)
{
    Window().showNormal();
    Window().resize(1400, 900);
    QApplication::processEvents();
    Action("pushButton_NoteTool_LongRest")->trigger();
    auto* pattern = qobject_cast<CScLongRest*>(m_pScore->GetEdit()->GetEditObject());
    ASSERT_NE(pattern, nullptr);

    QString question;
    uitest::ModalDriver driver([&](QWidget* modal) {
        m_titles << modal->windowTitle();
        m_bare << BareIdentifiers(modal);
        if (auto* rest = qobject_cast<CDlgLongRest*>(modal)) {
            rest->GetMergedBarsSpin()->setValue(4);
            // Clicked after this answer returns: the question OK raises is a modal of its own.
            QTimer::singleShot(0, rest, [rest]() { rest->GetButtonBox()->button(QDialogButtonBox::Ok)->click(); });
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            question = box->text();
            box->button(QMessageBox::Ok)->click();
        } else {
            modal->close();
        }
    });
    // The rest dropped on the second column covers the third bar, which holds notes.
    ASSERT_TRUE(pattern->PlaceInColumnOf(Bar(1)));
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(m_titles, (QStringList{QStringLiteral("Show Multirest"), QString()}));
    EXPECT_EQ(question, QStringLiteral("The multimeasure symbol should only be applied to empty bars. This "
                                       "command will delete all elements."));
    EXPECT_TRUE(m_bare.isEmpty()) << m_bare.join(QStringLiteral(", ")).toStdString();

    // Three empty bars hidden under the rest; the bars that held notes follow them.
    EXPECT_EQ(m_pScore->GetBarCount(), 11);
    CScLongRest* rest = Column(1)->GetLongRest();
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetBarCount(), 4);
    for (int i = 2; i <= 4; ++i)
        EXPECT_FALSE(Column(i)->IsVisible()) << i;
    EXPECT_TRUE(Column(5)->IsVisible());
    Screenshot("mark-dialogs-multi-bar-rest.png");

    m_pScore->GetActionManager()->Undo();
    EXPECT_EQ(m_pScore->GetBarCount(), 8);
    EXPECT_EQ(Column(1)->GetLongRest(), nullptr);
    EXPECT_EQ(Heads(Bar(2)).size(), 3);
    EXPECT_TRUE(Column(2)->IsVisible());
}

// Placed over empty bars the rest has no rest note of its own in its first bar; the exported measure still
// rests through it, like the bars the rest stands for.
TEST_F(MarkDialogsWindowTest, AMultiBarRestOverEmptyBarsIsExportedRestingThroughItsFirstBar)
{
    Action("pushButton_NoteTool_LongRest")->trigger();
    auto* pattern = qobject_cast<CScLongRest*>(m_pScore->GetEdit()->GetEditObject());
    ASSERT_NE(pattern, nullptr);
    uitest::ModalDriver driver([&](QWidget* modal) {
        if (auto* rest = qobject_cast<CDlgLongRest*>(modal)) {
            rest->GetMergedBarsSpin()->setValue(3);
            QTimer::singleShot(0, rest,
                               [rest]() { rest->GetButtonBox()->button(QDialogButtonBox::Ok)->click(); });
        } else {
            modal->close();
        }
    });
    ASSERT_TRUE(pattern->PlaceInColumnOf(Bar(4)));
    ASSERT_NE(Column(4)->GetLongRest(), nullptr);

    CMusicXML3 writer(m_pScore.get());
    std::unique_ptr<MxElement> root = writer.BuildScorePartwise();
    const MxElement* part = root->GetChild(MxKind::kPart);
    ASSERT_NE(part, nullptr);
    std::vector<const MxElement*> measures;
    for (const auto& child : part->GetChildren()) {
        if (child->GetKind() == MxKind::kMeasure)
            measures.push_back(child.get());
    }
    ASSERT_GT(measures.size(), 6u);
    for (int m = 4; m <= 6; ++m) {
        const MxElement* note = measures[m]->GetChild(MxKind::kNote);
        ASSERT_NE(note, nullptr) << "measure " << m + 1 << " holds no note";
        ASSERT_NE(note->GetChild(MxKind::kRest), nullptr) << m + 1;
        EXPECT_EQ(note->GetChild(MxKind::kRest)->GetAttribute("measure"), QStringLiteral("yes")) << m + 1;
    }
    const MxElement* style = measures[4]->GetChild(MxKind::kAttributes)->GetChild(MxKind::kMeasureStyle);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetChild(MxKind::kMultipleRest)->GetText(), QStringLiteral("3"));
}

TEST_F(MarkDialogsWindowTest, AJumpMarkFromItsToolKeepsItsRule)
{
    Action("actionSet_Coda_Msg")->trigger();
    auto* pattern = qobject_cast<CScCodaMsg*>(m_pScore->GetEdit()->GetEditObject());
    ASSERT_NE(pattern, nullptr);
    QString label;
    uitest::ModalDriver driver([&](QWidget* modal) {
        m_titles << modal->windowTitle();
        m_bare << BareIdentifiers(modal);
        auto* dialog = qobject_cast<CDlgCoda*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        dialog->GetKindButton(CDlgCoda::kJumpTo)->click();
        dialog->GetJumpTypeBox()->setCurrentIndex(0);
        for (QLineEdit* edit : {dialog->GetCountEdit(), dialog->GetTargetEdit()}) {
            const QString text = edit == dialog->GetCountEdit() ? QStringLiteral("2") : QStringLiteral("5");
            edit->setText(text);
            emit edit->textEdited(text);
        }
        if (!dialog->GetRelativeBox()->isChecked())
            dialog->GetRelativeBox()->click();
        label = dialog->GetLabelEdit()->text();
        m_bare << BareIdentifiers(modal);
        dialog->GetButtonBox()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(pattern->PlaceInColumnOf(Bar(3), CMPoint(40, 0)));
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(m_titles, QStringList{QStringLiteral("Text Repeat Sign")});
    EXPECT_EQ(label, QStringLiteral("Go at specified number of times(2, +5)"));
    EXPECT_TRUE(m_bare.isEmpty()) << m_bare.join(QStringLiteral(", ")).toStdString();

    auto* mark = qobject_cast<CScCodaMsg*>(Column(3)->FindSubObject(ScKind::kCoda));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetCodaKind(), CDlgCoda::kJumpTo);
    EXPECT_EQ(mark->GetJumpType(), 0);
    EXPECT_EQ(mark->GetCount(), 2);
    EXPECT_EQ(mark->GetTargetMeas(), 5);
    EXPECT_TRUE(mark->IsRelatived());
    EXPECT_EQ(QString(mark->GetLabelStr()), label);
    Screenshot("mark-dialogs-jump-mark.png");
    m_pScore->GetActionManager()->Undo();
    EXPECT_EQ(Column(3)->FindSubObject(ScKind::kCoda), nullptr);
}

// The jump-mark tool places one mark: its dialog answered either way ends the tool, so a second click on a
// bar opens no dialog and places nothing; Cancel leaves the score as it was.
TEST_F(MarkDialogsWindowTest, TheJumpMarkToolEndsOnceItsDialogIsAnswered)
{
    Window().showNormal();
    Window().resize(1400, 900);
    QApplication::processEvents();
    CScoreView* view = Window().GetFrameView()->GetScoreView();
    view->SetZoomPercent(100);
    const auto click = [view](CScBar* bar) {
        const QPoint at = view->GetMDC()->LPtoDP(
            bar->GetPositionOnPages() +
            CMPoint(bar->GetBarRealWidth() / 2, bar->GetSuperSystemStaff()->GetStaffHeight() / 2));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
            QApplication::processEvents();
        }
    };
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        Attach();
        view->RefreshScoreViews(true);
        QApplication::processEvents();
        CScActionManager* undo = m_pScore->GetActionManager();
        const int steps = undo->GetActionCount();
        Action("actionSet_Coda_Msg")->trigger();
        ASSERT_NE(qobject_cast<CScCodaMsg*>(m_pScore->GetEdit()->GetEditObject()), nullptr);
        ASSERT_TRUE(Action("actionSet_Coda_Msg")->isChecked());
        int dialogs = 0;
        uitest::ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<CDlgCoda*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            ++dialogs;
            dialog->GetButtonBox()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        click(Bar(3));
        EXPECT_FALSE(m_pScore->IsEditStatus());
        EXPECT_FALSE(Action("actionSet_Coda_Msg")->isChecked());
        click(Bar(5));
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(Column(3)->FindSubObject(ScKind::kCoda) != nullptr, ok);
        EXPECT_EQ(Column(5)->FindSubObject(ScKind::kCoda), nullptr);
        EXPECT_EQ(undo->GetActionCount(), steps + (ok ? 1 : 0));
    }
}

// A "To Coda" as the recognition places it (kind, text and sign only) opened by its double click: the
// window's dialog takes a new text without asking about the jump rule its kind does not use.
TEST_F(MarkDialogsWindowTest, ARecognisedToCodaTakesANewTextInItsDialog)
{
    CScCodaMsg pattern(Column(4));
    pattern.SetCodaKind(CScCodaMsg::kToCoda);
    pattern.SetLabelStr(CMString(QStringLiteral("To")));
    pattern.SetSymbolKind(1);
    CScCodaMsg* mark = pattern.AddToColumn(Bar(4));
    ASSERT_NE(mark, nullptr);
    QStringList refused;
    bool answered = false;
    uitest::ModalDriver driver([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            refused << box->text();
            modal->close();
            return;
        }
        auto* dialog = qobject_cast<CDlgCoda*>(modal);
        // A dialog back after a refused OK is closed.
        if (!dialog || answered) {
            modal->close();
            return;
        }
        answered = true;
        dialog->GetLabelEdit()->setText(QStringLiteral("To Coda"));
        // Pressed from the event loop, so that a message the press opens is answered too.
        QTimer::singleShot(0, dialog, [dialog]() { dialog->GetButtonBox()->button(QDialogButtonBox::Ok)->click(); });
    });
    EXPECT_TRUE(mark->EditProperties());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_TRUE(refused.isEmpty()) << refused.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(QString(mark->GetLabelStr()), QStringLiteral("To Coda"));
    EXPECT_EQ(mark->GetCodaKind(), CScCodaMsg::kToCoda);
}

TEST_F(MarkDialogsWindowTest, AJumpToTextClickedAtABarsEndStandsRightAlignedToItsBarLine)
{
    // An imported page whose bars carry chord diagrams above the staff; the last bar of the first system
    // ends at the page's right margin.
    const QString corpus = QString::fromLocal8Bit(qgetenv("CANTIVO_CORPUS"));
    const QString xml = (corpus.isEmpty() ? kit::SourcePath(QStringLiteral("../shared/corpus")) : corpus) +
                        QStringLiteral("/musicxml-suite/71a-Chordnames.xml");
    ASSERT_TRUE(QFile::exists(xml)) << xml.toStdString();
    {
        uitest::ModalDriver driver([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                uitest::TypeFileName(dialog, xml);
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->reject();
            } else {
                modal->close();
            }
        });
        Ui().actionImport_MusicXML->trigger();
        QApplication::processEvents();
        ASSERT_FALSE(driver.TimedOut());
    }
    CScScore* score = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(score, nullptr);
    CScStaff* staff = score->GetStaffAt(0);
    ASSERT_NE(staff, nullptr);
    ASSERT_GT(staff->GetBarCount(), 0);
    int nLast = 0;
    while (nLast + 1 < staff->GetBarCount() && staff->GetBarAt(nLast + 1)->GetBarIndexInSystem() != 0)
        ++nLast;
    CScBar* bar = staff->GetBarAt(nLast);
    const CMRect barBox = bar->GetBoundRect();
    const CMPoint barAt = bar->GetPositionOnPages();

    Action("actionSet_Coda_Msg")->trigger();
    auto* pattern = qobject_cast<CScCodaMsg*>(score->GetEdit()->GetEditObject());
    ASSERT_NE(pattern, nullptr);
    uitest::ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<CDlgCoda*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        dialog->GetKindButton(CDlgCoda::kJumpTo)->click();
        dialog->GetButtonBox()->button(QDialogButtonBox::Ok)->click();
    });
    // The click lands a little before the bar line.
    ASSERT_TRUE(pattern->PlaceInColumnOf(bar, CMPoint(barBox.right() - 60, 0)));
    ASSERT_FALSE(driver.TimedOut());
    QApplication::processEvents();
    auto* mark = qobject_cast<CScCodaMsg*>(bar->GetSuperGuideBar()->FindSubObject(ScKind::kCoda));
    ASSERT_NE(mark, nullptr);
    ASSERT_EQ(mark->GetCodaKind(), CDlgCoda::kJumpTo);
    CScGuideMsgAlias* alias = mark->FindAliasIn(bar);
    ASSERT_NE(alias, nullptr);
    const CMRect box = alias->GetBoundRect();
    ASSERT_GT(box.Width(), 120) << "the rule's text is wider than what is left of the bar";
    const int left = barAt.x() + alias->GetPosX() + box.left();
    const int right = barAt.x() + alias->GetPosX() + box.right();
    EXPECT_EQ(right, barAt.x() + barBox.right()) << "the text ends at the bar line";
    // Wider than the bar, it reaches back over the bar before, still inside the page.
    auto* page = qobject_cast<CScPage*>(bar->GetSuperSystemStaff()->GetSuperObjectOfKind(ScKind::kPage));
    ASSERT_NE(page, nullptr);
    EXPECT_GE(left, barAt.x() - CScPage::GetBarOriginOnPage(bar).x());
    EXPECT_LE(right, barAt.x() - CScPage::GetBarOriginOnPage(bar).x() + page->GetWidth());
    Screenshot("mark-dialogs-jump-to-at-bar-end.png");
    // Undo takes the mark and its place away together.
    ASSERT_EQ(score->GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(bar->GetSuperGuideBar()->FindSubObject(ScKind::kCoda), nullptr);
}

TEST_F(MarkDialogsWindowTest, ABassClefMovesTheHeadsOrChangesTheirSoundAsAnswered)
{
    struct Row
    {
        const char* name;
        bool positions;
        // Dropped between the bar's first and second note rather than at its start.
        bool inside;
    } const rows[] = {
        {"Change note positions (includes sound)", true, false},
        {"Change note sound only", false, false},
        {"Change note positions (includes sound)", true, true},
        {"Change note sound only", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (row.inside ? ", inside the bar" : ", at the bar's start"));
        Attach();
        QVector<int> steps;
        QVector<int> places;
        for (CScNoteHead* head : Heads(Bar(2))) {
            steps << head->GetDiat();
            places << head->GetPosY();
        }
        ASSERT_EQ(steps.size(), 3);
        // A second click on the checked tool would put it away: it is released first.
        Action("pushButton_MeasTool_Clef_Fa")->trigger();
        if (!m_pScore->GetEdit()->GetEditObject())
            Action("pushButton_MeasTool_Clef_Fa")->trigger();
        auto* clef = qobject_cast<CScClefMsg*>(m_pScore->GetEdit()->GetEditObject());
        ASSERT_NE(clef, nullptr);
        bool proposed = false;
        m_titles.clear();
        uitest::ModalDriver driver([&](QWidget* modal) {
            m_titles << modal->windowTitle();
            m_bare << BareIdentifiers(modal);
            auto* dialog = qobject_cast<CDlgClef*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            // The notation layout proposes moving the heads.
            proposed = dialog->GetPositionButton()->isChecked();
            QRadioButton* answer = row.positions ? dialog->GetPositionButton() : dialog->GetPitchButton();
            EXPECT_EQ(answer->text(), QLatin1String(row.name));
            answer->click();
            dialog->GetOkButton()->click();
        });
        // What the view does with a click: the clef comes onto the page under the pointer, which lies at the
        // bar's start (no further right than where its key signature stands) or halfway between two notes.
        auto* page = qobject_cast<CScPage*>(Bar(2)->GetSuperObjectOfKind(ScKind::kPage));
        ASSERT_NE(page, nullptr);
        clef->SetSuperObject(page);
        const QVector<CScNoteHead*> before = Heads(Bar(2));
        const int between = (before[0]->GetSuperObject()->GetPosX() + before[1]->GetSuperObject()->GetPosX()) / 2;
        QPoint point = PointIn(Bar(2), row.inside ? between : std::min(2, Column(2)->GetPosKeySign()));
        clef->MouseDown(nullptr, &point, 0);
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(m_titles, QStringList{QStringLiteral("Change Clef")});
        EXPECT_TRUE(proposed);
        const QVector<CScNoteHead*> heads = Heads(Bar(2));
        ASSERT_EQ(heads.size(), 3);
        EXPECT_EQ(Bar(2)->FindSubObject(ScKind::kClef) != nullptr, row.inside);
        for (int i = 0; i < heads.size(); ++i) {
            // A clef inside the bar reaches only the notes after it.
            const bool reached = !row.inside || i > 0;
            EXPECT_EQ(heads[i]->GetDiat() == steps[i], row.positions || !reached) << i;
            EXPECT_EQ(heads[i]->GetPosY() == places[i], !row.positions || !reached) << i;
        }
        m_pScore->GetEdit()->EndEdit(false);
    }
    EXPECT_TRUE(m_bare.isEmpty()) << m_bare.join(QStringLiteral(", ")).toStdString();
}

// The rehearsal mark's window stays open beside the score: a step the window's Undo takes back, or Redo takes
// again, shows in its controls, and its next change starts from what the mark has. The undo keys pressed in
// the mark's window itself are the score's.
TEST_F(MarkDialogsWindowTest, TheOpenRehearsalMarkWindowFollowsUndoAndRedo)
{
    CScRehearsalMark pattern;
    pattern.SetFlag(CScRehearsalMark::kFlagAutoSequence, false, false);
    pattern.SetText(QStringLiteral("A"), false);
    CScRehearsalMark* mark = pattern.AddToColumn(Bar(1));
    ASSERT_NE(mark, nullptr);
    mark->SetFrameThickness(130, false);
    m_pScore->GetActionManager()->Reset();
    ASSERT_TRUE(mark->EditProperties());
    QPointer<CDlgRehearsalMark> dialog = qobject_cast<CDlgRehearsalMark*>(mark->GetDialog());
    ASSERT_NE(dialog, nullptr);
    QSlider* weight = dialog->GetThicknessSlider();
    ASSERT_EQ(weight->value(), 3);

    // A drag of the line weight to position 10 (270).
    weight->setSliderDown(true);
    weight->setValue(10);
    weight->setSliderDown(false);
    ASSERT_EQ(mark->GetFrameThickness(), 270);

    // The keys as pressed right after the drag: the mark's window in front, the slider holding the focus.
    QApplication::setActiveWindow(dialog);
    weight->setFocus();
    ASSERT_EQ(QApplication::activeWindow(), dialog.data());
    QTest::keyClick(weight, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(mark->GetFrameThickness(), 130);
    EXPECT_EQ(weight->value(), 3);

    QTest::keyClick(weight, Qt::Key_Y, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(mark->GetFrameThickness(), 270);
    EXPECT_EQ(weight->value(), 10);

    // A text change after taking the weight back keeps the mark's weight, not the one the slider last showed.
    Action("actionUndo")->trigger();
    QApplication::processEvents();
    dialog->GetTextEdit()->setText(QStringLiteral("B"));
    emit dialog->GetTextEdit()->editingFinished();
    EXPECT_EQ(QString(mark->GetText()), QStringLiteral("B"));
    EXPECT_EQ(mark->GetFrameThickness(), 130);
    if (dialog)
        dialog->close();
}

} // namespace
