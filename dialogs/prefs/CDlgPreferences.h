#pragma once

#include <QDialog>
#include <QString>
#include <QVector>

class CDlgMidiDeviceSetup;
class CDlgOcrPreferencePage;
class CDlgTextPreferences;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QTabWidget;

// The controls of the preferences dialog, built in code.
class Ui_CDlgPreferences
{
public:
    QGridLayout* gridLayout = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* tab_1 = nullptr;
    QWidget* tab_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* pushButton_Apply = nullptr;

    void setupUi(QDialog* pDialog);
    void retranslateUi(QDialog* pDialog);
};

// The preferences window: the recognition and general page ("Common"), the text styles of the working score
// ("Text") and, while there is a MIDI player, the output device and SoundFont ("Audio / MIDI"), as tabs of
// one modeless window of a fixed size. Its one button, Apply, applies only the page on top; the other pages
// act on each change by themselves or wait for an Apply while they are on top. It is never accepted.
class CDlgPreferences : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kWidth = 830;
    static constexpr int kHeight = 430;

    explicit CDlgPreferences(QWidget* parent = nullptr);
    ~CDlgPreferences() override;

    // The main window's list of the editor programs and its favourite index, both owned by it; the Common
    // page shows them and its apply writes them back.
    void SetNotationEditors(QVector<QString>* pEditorPaths, int* pFavoriteEditor);
    // The texts again in the current language; the tab on top stays.
    void Retranslate();

    CDlgOcrPreferencePage* OcrPage() const { return m_pCommonPage; }
    CDlgTextPreferences* TextPage() const { return m_pTextPage; }
    // Null without a MIDI player.
    CDlgMidiDeviceSetup* MidiPage() const { return m_pMidiPage; }
    QTabWidget* Tabs() const { return m_pTabWidget; }

public slots:
    void OnApply();
    void onTabChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;
    // Escape on a page closes the window: each page is a dialog of its own, which would hide itself and
    // leave its tab blank.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void InitTabs();

    Ui_CDlgPreferences* ui = nullptr;
    QTabWidget* m_pTabWidget = nullptr;
    CDlgOcrPreferencePage* m_pCommonPage = nullptr;
    CDlgTextPreferences* m_pTextPage = nullptr;
    CDlgMidiDeviceSetup* m_pMidiPage = nullptr;
};
