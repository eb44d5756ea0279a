#pragma once

// The window with a small project of the user's kind opened in it, for the tests that walk every action or
// key of a layout and open the project again after each one that changed it.

#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/root/CScScore.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace windowtest {

class WalkProjectTest : public WindowTest
{
protected:
    // A project of two parts with notes, written as a user's file: a scan project with its page image, or a
    // notation project.
    QString WriteProject(bool bScan)
    {
        COCRMusic project;
        if (bScan) {
            QImage page(850, 1100, QImage::Format_Grayscale8);
            page.fill(255);
            const QString image = m_folder.file(QStringLiteral("page.png"));
            EXPECT_TRUE(page.save(image));
            project.AddPage(CMString(image), CMString(image));
        }
        auto pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Piano")}, 12);
        kit::FillWithQuarters(pScore.get());
        project.SetScore(pScore.release(), true);
        const QString path = m_folder.file(bScan ? QStringLiteral("song.ctvo") : QStringLiteral("song.ctnf"));
        EXPECT_TRUE(project.SaveProjectArchive(CMString(path)));
        project.DeleteScore();
        return path;
    }
    void OpenProject(bool bScan)
    {
        const bool bOpened =
            bScan ? Window().OpenScanProject(m_project) : Window().OpenNotationProject(m_project, false);
        ASSERT_TRUE(bOpened);
        const int nMode = bScan ? ApplicationMode::kScan : ApplicationMode::kNotation;
        if (ApplicationMode::Get() != nMode)
            Window().SetAppMode(nMode);
        VorlisWindow::SetSaved(true);
        Settle();
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QTest::qWait(5);
        }
    }

    CScScore* Shown() { return Window().GetFrameView()->GetCurrentScore(); }

    kit::TempFolder m_folder;
    QString m_project;
};

} // namespace windowtest
