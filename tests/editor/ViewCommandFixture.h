#pragma once

// A flute and a drum staff of four bars, the flute's first bar C, D, E and the drums' one note, shown in an
// offscreen frame whose main window has the tool actions the view unchecks; key events go to the view.

#include "EditorFixture.h"
#include "kit/HeadlessHost.h"

#include "foundation/services/CMAppServices.h"
#include "score/core/CScActionManager.h"
#include "score/notes/CScStem.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>

namespace editortest {

class ViewCommandTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        CMAppServices::Register(&services);
        for (const char* name : {"actionZoomIn", "actionZoomOut", "actionEraser", "actionDrag"}) {
            auto* action = new QAction(&services.window);
            action->setObjectName(QString::fromLatin1(name));
            action->setCheckable(true);
        }
        score = kit::MakeNewScore({"Flute", "Drums"}, 4);
        // Flute: C, D, E in the first bar; drums: one note in the first bar.
        Type(0, 0, {60, 62, 64});
        Type(1, 0, {60});
        score->GetActionManager()->Reset();
        Attach(score.get());
        View()->resize(800, 1100);
        View()->SetViewMode(1);
        View()->SetZoomPercent(100);
        CScoreView::SetWorkingScoreView(View());
    }
    void TearDown() override
    {
        kit::UseHeadless<CMAppServices, HeadlessAppServices>();
        frame->DeleteDocument();
        score.reset();
        EditorTest::TearDown();
    }

    CScBar* Bar(int staff, int number) { return score->GetStaffAt(staff)->GetBarAt(number); }

    void Type(int staff, int bar, const QVector<int>& keys)
    {
        score->GetEdit()->ResumeEdit();
        score->SetCaretBarAndTime(Bar(staff, bar), 0);
        for (int key : keys) {
            QVector<char> table(128, 0);
            table[key] = 1;
            score->InsertNoteAtCaret(0, table.data(), table.size(), 0, false);
        }
        score->GetEdit()->EndEdit(false);
    }

    CScStem* Chord(int staff, int bar, int index)
    {
        int seen = 0;
        for (CScObject* sub = Bar(staff, bar)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScStem*>(sub)) {
                if (seen++ == index)
                    return chord;
            }
        }
        return nullptr;
    }

    void Select(const QVector<CScObject*>& objects)
    {
        CMPtrArray array;
        for (CScObject* object : objects)
            array.Add(object);
        score->GetSelect()->ClearSelection(false);
        score->GetSelect()->SelectObjects(1, &array, false);
    }

    // A selection as the user makes it: in a transaction of its own, which the part scores follow.
    void SelectAsUser(const QVector<CScObject*>& objects)
    {
        CMPtrArray array;
        for (CScObject* object : objects)
            array.Add(object);
        score->GetSelect()->ClearSelection(true);
        score->GetSelect()->SelectObjects(1, &array, true);
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(View(), &press);
        // The application keeps the modifiers of the last key event it delivered: a release with none lets
        // go of them, as the user's fingers do, so that the next test does not find Alt still held.
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(View(), &release);
    }

    // Dark pixels a full redraw of the view shows where the screen showed paper: what an edit changed but did
    // not have repainted. The paint copies only what is in sight, so only that is compared.
    int InkOnlyAfterRedraw()
    {
        QApplication::processEvents();
        const QImage shown = View()->grab().toImage();
        View()->InvalidateScoreImage();
        View()->update();
        QApplication::processEvents();
        const QImage redrawn = View()->grab().toImage();
        EXPECT_EQ(shown.size(), redrawn.size());
        const QRect sight = View()->visibleRegion().boundingRect() & shown.rect() & redrawn.rect();
        EXPECT_GT(sight.height(), 100);
        int missing = 0;
        for (int y = sight.top(); y <= sight.bottom(); ++y)
            for (int x = sight.left(); x <= sight.right(); ++x)
                missing += qGray(redrawn.pixel(x, y)) < 160 && qGray(shown.pixel(x, y)) > 224;
        return missing;
    }

    int UndoSteps()
    {
        return score->GetActionManager()->GetActionCount() - score->GetActionManager()->GetRedoCount();
    }

    struct Services : HeadlessAppServices
    {
        QWidget* GetMainWindow() const override { return const_cast<QMainWindow*>(&window); }
        QMainWindow window;
    } services;
    std::unique_ptr<CScScore> score;
};

} // namespace editortest
