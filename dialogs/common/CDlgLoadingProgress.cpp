/*
 * Keeps one progress window reachable through a process-wide pointer. CreateInstance deletes the
 * window before it, and the constructor registers the new one, so later calls need no handle.
 * LoadingProgressService maps Begin, Update and End onto that lifecycle: create, title and show,
 * then report, then delete. An update without a window is dropped, so a reader may report whether
 * or not Begin has run.
 */
#include "dialogs/common/CDlgLoadingProgress.h"

#include "foundation/util/LocalTime.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <cstdlib>

namespace {

// Set by the constructor, not by CreateInstance, so a dialog built directly becomes the addressed
// one as well.
QPointer<CDlgLoadingProgress> gInstance;

// Both limits are strict: from 30 a report of 50 is a move of 20 and waits, while 51 is applied at
// once.
constexpr int kLargeStep = 20;
constexpr qint64 kQuietMs = 200;

} // namespace

CDlgLoadingProgress::CDlgLoadingProgress(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgLoadingProgress"));
    setFixedSize(274, 75);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setModal(true);
    setWindowTitle(tr("File Reading ..."));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(QFont(QStringLiteral("Segoe UI")));
    label->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    grid->addWidget(label, 0, 0);
    grid->addWidget(progressBar, 1, 0);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setStyleSheet(QStringLiteral("QDialog {background-color: rgb(43, 43, 43);} "
                                 "QLabel {background-color: rgb(43, 43, 43);} "
                                 "QProgressBar {border: 1px solid #292929; background-color: #7F7F7F;} "
                                 "QProgressBar::chunk {background-color: #0099CC;}"));
    gInstance = this;
}

CDlgLoadingProgress::~CDlgLoadingProgress() = default;

CDlgLoadingProgress* CDlgLoadingProgress::CreateInstance(QWidget* parent)
{
    // A window left over would keep blocking input while nothing addresses it any more.
    delete gInstance.data();
    return new CDlgLoadingProgress(parent);
}

void CDlgLoadingProgress::UpdateInstance(int percent, const QString& text)
{
    if (gInstance)
        gInstance->SetProgress(percent, text);
}

void CDlgLoadingProgress::DeleteInstance()
{
    // Deleting a null pointer does nothing, so ending twice, or without a beginning, is harmless.
    delete gInstance.data();
    gInstance = nullptr;
}

CDlgLoadingProgress* CDlgLoadingProgress::GetInstance()
{
    return gInstance.data();
}

void CDlgLoadingProgress::SetTitle(const QString& title)
{
    setWindowTitle(title);
}

void CDlgLoadingProgress::ShowDialog()
{
    // Returns at once, unlike exec(), so the caller goes on with its work while the modal window
    // is up.
    show();
}

void CDlgLoadingProgress::SetProgress(int percent, const QString& text)
{
    const QDateTime now = CurrentLocalDateTime();
    // The move is measured from the value the bar shows, not from the last report. Small steps
    // therefore add up: reports of 5, 10, 15 and 20 in quick succession leave a bar at 0, and 21
    // moves it.
    const int current = progressBar->value();
    if (percent != current) {
        // Before the first applied value there is no quiet time to measure.
        const bool quietLongEnough = m_lastApplied.isValid() && m_lastApplied.msecsTo(now) > kQuietMs;
        if (percent == 0 || percent == 100 || std::abs(percent - current) > kLargeStep || quietLongEnough) {
            progressBar->setValue(percent);
            m_lastApplied = now;
        }
    }
    // The text is not held back with the bar, so a new status line appears even when the
    // percentage is skipped. An empty text keeps the line that is shown.
    if (!text.isEmpty() && text != label->text())
        label->setText(text);
}

int CDlgLoadingProgress::GetValue() const
{
    return progressBar->value();
}

QString CDlgLoadingProgress::GetText() const
{
    return label->text();
}

void LoadingProgressService::Begin(const QString& title)
{
    CDlgLoadingProgress* dialog = CDlgLoadingProgress::CreateInstance(nullptr);
    dialog->SetTitle(title);
    dialog->ShowDialog();
}

void LoadingProgressService::Update(int percent, const QString& text)
{
    CDlgLoadingProgress::UpdateInstance(percent, text);
}

void LoadingProgressService::End()
{
    CDlgLoadingProgress::DeleteInstance();
}
