#pragma once

#include <QDialog>

class CDlgOcrPreferencePage;
class QTabWidget;

// The preferences dialog. It hosts the recognition page as its first tab, "Common"; the pages of the other
// preferences join it through AddPage. Apply stores the recognition page only while that page is the current
// tab; OK applies and closes.
class CDlgPreferences : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgPreferences(QWidget* parent = nullptr);

    CDlgOcrPreferencePage* OcrPage() const { return m_pOcrPage; }
    QTabWidget* Tabs() const { return m_pTabs; }
    void AddPage(QWidget* page, const QString& title);

public slots:
    void Apply();
    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    QTabWidget* m_pTabs = nullptr;
    CDlgOcrPreferencePage* m_pOcrPage = nullptr;
};
