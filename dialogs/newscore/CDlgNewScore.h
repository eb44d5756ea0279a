#pragma once

#include <QDialog>
#include <QSize>
#include <QStringList>

class CDlgChangeInstrument;
class CDlgScoreInformation;
class CScKeySignMsg;
class CScTimeSignMsg;
class CWdgKeySign;
class CWdgTimeSgnTempo;
class CScScore;
class CScStaff;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "New Score": the wizard a new score starts from. The chosen template is read into a score of the wizard's
// own, the preview score (g_pPreviewScore); the paper list and the later pages (instruments, meter and
// tempo, key, score information) write into that score while the wizard runs, and Create hands it over unchanged. Nothing
// outside the wizard is touched before Create; Cancel frees the preview score.
//
// Templates: the "*.cttf" files of the user's templates folder, then those shipped with the program; each
// item keeps the path of its file.
class CDlgNewScore : public QDialog
{
    Q_OBJECT

public:
    // Steps of the wizard, in the order Next walks them.
    enum Step
    {
        kStepTemplate = 0,
        kStepInstruments = 1,
        kStepTime = 2,
        kStepKey = 3,
        kStepInformation = 4,
    };

    // The templates of the user's folder (DialogsHost) and of the program's resources.
    explicit CDlgNewScore(QWidget* pParent = nullptr);
    // The templates of the given folders, in order (for a test).
    CDlgNewScore(const QStringList& templateFolders, QWidget* pParent);
    ~CDlgNewScore() override;

    // The program's own templates: the resource folder's, or the folder a test set (empty: the resources').
    static QString GetShippedTemplatesPath();
    static void SetShippedTemplatesPath(const QString& folder);
    // The fifteen paper entries, "A4 (210 x 297mm)" for kind 1; the index is the paper kind.
    static const QStringList& GetPaperNames();

    // After Create: the new score, owned by the caller from now on; null otherwise.
    CScScore* TakeCreatedScore();
    CScScore* GetPreviewScore() const { return m_pPreviewScore; }
    QSize GetPaperSizeMM() const { return m_sizePaper; }
    int GetPaperKind() const { return m_nPaperKind; }
    int GetPageIndex() const { return m_nPageIndex; }

public slots:
    void On_ChangePaperKind(int nKind);
    void On_ClickedNext();
    void On_ClickedBack();
    void On_ClickedCreate();
    void On_ClickedCancel();
    void On_TreeItemClicked(QTreeWidgetItem* pItem, int nColumn);

private:
    void BuildForm();
    void LoadTemplates(const QStringList& folders);
    // A template's entry in the list (tree), its name in the interface language, its file as the item's data.
    void AddTemplateItem(QObject* list, const QString& name, const QString& file);
    // The fifteen paper kinds into the paper list, A4 chosen.
    void InitPaperKinds();
    // Reads the template of the item into a new preview score; the previous one goes. False when the file
    // cannot be read: the wizard then has no score, and only another template or Cancel go on.
    bool ReadTemplate(QTreeWidgetItem* pItem);
    void SetPreviewScore(CScScore* pScore);
    // The instrument page for the first staff of the preview score (made again for every score).
    void MakeInstrumentPage();
    // Writes the instrument page's choice when the user leaves that page with another instrument chosen.
    // The key and time signatures of the preview score's first bar (bar 0 of staff 0); null without one.
    CScKeySignMsg* FirstKeySign() const;
    CScTimeSignMsg* FirstTimeSign() const;
    void ShowStep(int nStep);
    void ResetNavigation();
    void UpdatePreview();

    CDlgChangeInstrument* m_pDlgChangeInstrument = nullptr;
    CWdgTimeSgnTempo* m_pWdgTimeSgnTempo = nullptr;
    CWdgKeySign* m_pWdgKeySign = nullptr;
    CDlgScoreInformation* m_pDlgScoreInformation = nullptr;
    CScScore* m_pPreviewScore = nullptr;
    CScScore* m_pCreatedScore = nullptr;
    QSize m_sizePaper;
    int m_nPaperKind = -1;
    int m_nPageIndex = kStepTemplate;
    int m_nTemplateIndex = -1;

    QStackedWidget* stackedWidget = nullptr;
    QWidget* page = nullptr;
    QTreeWidget* treeWidget = nullptr;
    QLabel* label = nullptr;
    QComboBox* comboBoxPageSize = nullptr;
    QPushButton* pushButtonBack = nullptr;
    QPushButton* pushButtonNext = nullptr;
    QPushButton* pushButtonCreate = nullptr;
    QPushButton* pushButtonCancel = nullptr;
};
