// Every chord symbol the chord editor, the fretboard chooser and the fretboard editor make for their work
// (working copies, the library row's copy, the row copies, the chosen diagram) is freed when the dialogs
// close, after OK as after Cancel, and no dialog or preview is left behind.
#include "ChordEditorSteps.h"

#include "dialogs/symbols/CDlgEditChordSymbol.h"
#include "dialogs/symbols/SymbolDialogs.h"
#include "dialogs/symbols/fretboard/CDlgEditFretboard.h"
#include "dialogs/symbols/fretboard/CDlgFret_Preview.h"
#include "dialogs/symbols/fretboard/CDlgSelectFretboard.h"
#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/root/CScScore.h"
#include "score/services/ScSymbolDialogs.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMutex>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <set>

// Qt's own object hooks (the table debugging tools use): QObject's constructor and destructor report every
// object through them. Declared here as Qt exports it; the private header is not installed.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace {

enum HookIndex
{
    kAddObjectHook = 3,
    kRemoveObjectHook = 4,
};
using ObjectCallback = void (*)(QObject*);

// The objects made while it lives and not yet destroyed. Only one watch at a time.
class ObjectWatch
{
public:
    ObjectWatch()
    {
        s_pWatch = this;
        m_oldAdd = qtHookData[kAddObjectHook];
        m_oldRemove = qtHookData[kRemoveObjectHook];
        qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(&OnAdd);
        qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(&OnRemove);
    }
    ~ObjectWatch()
    {
        qtHookData[kAddObjectHook] = m_oldAdd;
        qtHookData[kRemoveObjectHook] = m_oldRemove;
        s_pWatch = nullptr;
    }
    ObjectWatch(const ObjectWatch&) = delete;
    ObjectWatch& operator=(const ObjectWatch&) = delete;

    // The living objects of a class among those made while watching; deferred deletions run first.
    template <class T> int Alive()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QMutexLocker lock(&m_mutex);
        int count = 0;
        for (QObject* object : m_alive)
            count += dynamic_cast<T*>(object) ? 1 : 0;
        return count;
    }

private:
    static void OnAdd(QObject* object)
    {
        QMutexLocker lock(&s_pWatch->m_mutex);
        s_pWatch->m_alive.insert(object);
    }
    static void OnRemove(QObject* object)
    {
        QMutexLocker lock(&s_pWatch->m_mutex);
        s_pWatch->m_alive.erase(object);
    }

    static ObjectWatch* s_pWatch;
    quintptr m_oldAdd = 0;
    quintptr m_oldRemove = 0;
    QMutex m_mutex;
    std::set<QObject*> m_alive;
};
ObjectWatch* ObjectWatch::s_pWatch = nullptr;

class ChordDialogsLeakTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = kit::MakeNewScore({QStringLiteral("Guitar")}, 1);
        chord = CScChordSymbolMsg::PlaceInBar(score->GetStaffAt(0)->GetBarAt(0), CMString("C7"), 0, CMPoint(0, -300));
        ScSymbolDialogs::Register(&dialogs);
    }
    void TearDown() override { ScSymbolDialogs::Reset(); }

    static void Press(CDlgEditFretboard* editor, int x, int y)
    {
        QTest::mouseClick(editor->GetPreview(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }

    // The editor opened on the chord: the diagram shown, the chooser run through adding two diagrams,
    // changing the first and deleting the second, a row chosen; then the editor closes with OK or Cancel.
    bool EditThroughEveryDialog(bool acceptEditor)
    {
        int editorVisits = 0;
        int chooserVisits = 0;
        uitest::ModalDriver driver([&](QWidget* modal) {
            if (auto* editor = qobject_cast<CDlgEditChordSymbol*>(modal)) {
                chordtest::StepChordEditor(editor, editorVisits++,
                                           acceptEditor ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            } else if (auto* chooser = qobject_cast<CDlgSelectFretboard*>(modal)) {
                QListWidget* list = chooser->GetListWidget();
                switch (chooserVisits++) {
                case 0:
                case 1:
                    QTimer::singleShot(0, chooser->GetAddButton(), &QPushButton::click);
                    break;
                case 2:
                    list->setCurrentRow(list->count() - 2);
                    QTimer::singleShot(0, chooser->GetChangeButton(), &QPushButton::click);
                    break;
                case 3:
                    list->setCurrentRow(list->count() - 1);
                    QTimer::singleShot(0, chooser->GetDeleteButton(), &QPushButton::click);
                    break;
                default:
                    list->setCurrentRow(0);
                    chooser->GetOkButton()->click();
                    break;
                }
            } else if (auto* fretboard = qobject_cast<CDlgEditFretboard*>(modal)) {
                Press(fretboard, 15, 93);
                fretboard->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->button(QMessageBox::Yes)->click();
            } else {
                modal->close();
            }
        });
        chord->EditWithDialog();
        // Each chooser step above ends in a modal (an editor or the question) that hands the chooser back.
        return !driver.TimedOut() && editorVisits == 2 && chooserVisits == 5;
    }

    SymbolDialogs dialogs{[] { return nullptr; }};
    std::unique_ptr<CScScore> score;
    CScChordSymbolMsg* chord = nullptr;
};

TEST_F(ChordDialogsLeakTest, NoChordSymbolOrDialogOutlivesTheChordDialogs)
{
    ASSERT_NE(chord, nullptr);
    {
        // The watch itself sees a chord symbol that is made and not freed.
        ObjectWatch watch;
        auto* stray = new CScChordSymbolMsg(chord->GetSuperObject());
        EXPECT_EQ(watch.Alive<CScChordSymbolMsg>(), 1);
        delete stray;
        EXPECT_EQ(watch.Alive<CScChordSymbolMsg>(), 0);
    }
    for (const bool accept : {true, false}) {
        ObjectWatch watch;
        ASSERT_TRUE(EditThroughEveryDialog(accept)) << "the dialogs did not run as driven";
        EXPECT_EQ(watch.Alive<CScChordSymbolMsg>(), 0) << (accept ? "after OK" : "after Cancel");
        EXPECT_EQ(watch.Alive<QDialog>(), 0);
        EXPECT_EQ(watch.Alive<CDlgFret_Preview>(), 0);
    }
    EXPECT_TRUE(chord->GetFlag9()) << "the first run's OK reached the score";
}

} // namespace
