#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>
#include <QString>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The "Common" page of the preferences: the recognition options kept in the settings (lyrics, expressions,
// chord symbols, text outside staves, asking for the text language before a scan), the conversion of
// German chord names on MusicXML export, the update check, "Use advanced scan dialog", the default notation
// editor with its program, and the QR code with which the phone app pairs with this computer.
//
// The recognition flags it edits are the process-wide ones of CDlgOcrPreference; the page copies them at
// construction and writes them back on Apply. A few boxes write their key at once, on change; the others
// wait for Apply.
class CDlgOcrPreferencePage : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    // Pairing codes tried before the page gives up: a code whose QR symbol comes out smaller than 37 modules
    // is replaced, and a folder that cannot be written must not make it try for ever.
    static constexpr int kPairingCodeAttempts = 20;
    static constexpr int kQrImageSide = 296;
    static constexpr int kEmbeddedCodeSide = 280;

    explicit CDlgOcrPreferencePage(QWidget* parent = nullptr);

    void InitDialog();
    // Stores the page; closes it too unless it is embedded in the preferences dialog.
    void Apply();
    void HideDialogButtons();
    // The page as a tab of the preferences window, whose height is fixed: applying it does not close it, and
    // the pairing code is shown smaller so that the line under it keeps its room.
    void SetEmbedded();
    // The texts again in the current language; the pairing code stays.
    void Retranslate();
    // The main window's list of the 7 editor programs and its favourite index 0..7, both owned by it.
    void SetEditorList(QVector<QString>* pEditorPaths, int* pFavoriteEditor);
    // Makes a new pairing code with its QR image "<writable data folder>/qrcode.bmp" and stores both;
    // false (said on the page; nothing stored) when no code gave a 296 x 296 image.
    bool MakePairingCode();
    void ShowPairingCode();

public slots:
    void on_Btn_OK_clicked();
    void on_Btn_Cancel_clicked();
    void on_Btn_Refresh_clicked();
    void on_ChordRecognitionChanged(int nState);
    void on_TextOutsideStavesChanged(int nState);
    void on_AskLyricLanguage(int nState);
    void comboBox_Value_Changed(int index);
    void on_Btn_Select_Clicked();

protected:
    // Asks for a program file (an executable or a desktop entry); empty when the user chose none. Tests
    // answer it without a user.
    virtual QString ChooseApplicationFile(const QString& startFolder);

private:
    void RetranslateUi();

    bool m_bUnrecogWithImage;
    bool m_bUnrecogExpressions;
    bool m_bTextRecog;
    QVector<QString>* m_pEditorPaths = nullptr;
    int* m_pFavoriteEditor = nullptr;
    bool m_bEmbedded = false;

    QCheckBox* checkBox_UnrecogWithImage = nullptr;
    QCheckBox* checkBoxAskLyricLanguage = nullptr;
    QCheckBox* checkBox_convertGermanChordNames = nullptr;
    QCheckBox* checkBox_ShowUI = nullptr;
    QCheckBox* checkBox_Updates = nullptr;
    QCheckBox* checkBox_UnrecogExpression = nullptr;
    QCheckBox* checkBox_ChordRecognition = nullptr;
    QCheckBox* checkBox_TextOutsideStaves = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* comboBox = nullptr;
    QLabel* label_3 = nullptr;
    QLineEdit* pathEdit = nullptr;
    QToolButton* selectButton = nullptr;
    // The address of the file store where the phone app leaves its pages ("AppFileStoreUrl"): no service
    // address comes with the program, so the user gives the one of the service the phone app uses.
    QLabel* label_fileStore = nullptr;
    QLineEdit* fileStoreEdit = nullptr;
    QLabel* label_barcode = nullptr;
    QLabel* label_barcode_text = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Refresh = nullptr;
    bool m_bPairingFailed = false;

private:
    QString m_fileStoreRead; // the address as read, so an untouched field writes nothing
};
