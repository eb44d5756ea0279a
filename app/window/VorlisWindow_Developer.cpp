// Commands for the people who work on the recognition itself: the debug-image switch, two placeholders for
// trying something out, the pre-classifier's training and the sorting of sample folders into class folders.
// Their actions live in the form's hidden menu; the training is also offered in the Options menu, since
// making one's own network from one's own dataset is a thing a user sets out to do.

#include "app/window/VorlisWindow.h"

#include "dialogs/recognition/CDlgTrainPreClassifier.h"

#include "foundation/util/SettingsValue.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"
#include "recognition/run/OcrModelSetup.h"
#include "recognition/trainbench/ClassifyRce.h"
#include "recognition/trainbench/TrainBenchLog.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSettings>

void VorlisWindow::cmd_debugImagesViewer()
{
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    settings.setValue(QStringLiteral("DebugImageViewer"), m_ui.actionDebug_image_viewer->isChecked() ? 1 : 0);
}

// The two placeholders say so when they are run, so that one left empty in a build is noticed.
void VorlisWindow::cmd_testAction1()
{
    QMessageBox::warning(this, QCoreApplication::applicationName(),
                         tr("Make sure the body of the VorlisWindow::cmd_testAction1 function is not empty!"),
                         QMessageBox::Ok);
}

void VorlisWindow::cmd_testAction2()
{
    QMessageBox::warning(this, QCoreApplication::applicationName(),
                         tr("Make sure the body of the VorlisWindow::cmd_testAction2 function is not empty!"),
                         QMessageBox::Ok);
}

void VorlisWindow::cmd_StartTraining()
{
    // The dialog is modal, so no recognition starts while it trains; the classifier then gives up the
    // network it predicts with, and its next prediction loads the one trained here.
    CDlgTrainPreClassifier dialog(GetSymbolRecognizer(), this);
    dialog.exec();
}

void VorlisWindow::cmd_StartClassifyRCE()
{
    // Empty folders select the bench's default sample and class folders below the environment folder.
    const ClassifyRceSummary summary = StartClassifyRCE(QString(), QString(), false, GetSymbolRecognizer());
    qCDebug(lcTrainBench) << "Classify RCE:" << summary.written << "samples sorted," << summary.unsorted
                          << "left unsorted";
    // Shown whatever the run found: the default folders are the developer's to set up, and a run that found
    // them may still have sorted into the wrong ones.
    QMessageBox::warning(this, QCoreApplication::applicationName(),
                         tr("Make sure RCE Classification folder is defined correctly."), QMessageBox::Ok);
}
