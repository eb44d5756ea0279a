#pragma once

#include "score/services/ScLoadingProgress.h"

#include <QDateTime>
#include <QDialog>

class QLabel;
class QProgressBar;

// A small dark window with a status line and a progress bar, shown while long work runs on the GUI thread.
// One window is addressed at a time, through the process-wide instance: created, shown, updated and deleted
// by static operations, so that a reader can report without a handle on it. The bar changes only on a move
// of more than 20, after more than 200 ms, or to 0 or 100, so that a fast reader does not spend its time
// repainting. The instance is a guarded pointer: a window destroyed with its parent leaves no dangling
// instance, and a new instance closes the one before it.
class CDlgLoadingProgress : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgLoadingProgress(QWidget* parent = nullptr);
    ~CDlgLoadingProgress() override;

    static CDlgLoadingProgress* CreateInstance(QWidget* parent);
    static void UpdateInstance(int percent, const QString& text);
    static void DeleteInstance();
    static CDlgLoadingProgress* GetInstance();

    void SetTitle(const QString& title);
    void ShowDialog();
    void SetProgress(int percent, const QString& text);
    int GetValue() const;
    QString GetText() const;

private:
    QLabel* label = nullptr;
    QProgressBar* progressBar = nullptr;
    QDateTime m_lastApplied;
};

// The score model's progress window (ScLoadingProgress) as this dialog; the application registers it.
class LoadingProgressService : public ScLoadingProgress
{
public:
    void Begin(const QString& title) override;
    void Update(int percent, const QString& text) override;
    void End() override;
};
