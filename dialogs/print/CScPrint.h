#pragma once

#include <QPrinter>
#include <QString>

#include <memory>

class CMDC;
class CScScore;
class QPrinterInfo;
class QProgressDialog;

// Prints the pages of a score on a printer or into a PDF file (the printer's PDF output), each page scaled to
// the paper and centred on it, with a window-modal progress dialog meanwhile. It owns its drawing context,
// which the preparation puts into printing state (288 logical units per inch, the screen-only drawing left
// out). One print runs at a time: the printer being printed is the current printer from its preparation to
// the end of Print, and the pages are drawn through it. Lives on the caller's stack for one command; GUI
// thread only.
class CScPrint : public QPrinter
{
public:
    explicit CScPrint(QPrinter::PrinterMode mode);
    CScPrint(const QPrinterInfo& info, QPrinter::PrinterMode mode);
    ~CScPrint() override;
    CScPrint(const CScPrint&) = delete;
    CScPrint& operator=(const CScPrint&) = delete;

    // The progress dialog's window title and label.
    void SetTexts(const QString& title, const QString& label);
    // Prints every requested page (the print dialog first when asked; cancelled it answers 2, aborted) and
    // answers the printer's state: 0 idle, 1 active, 2 aborted, 3 error. An invalid printer prints nothing and
    // answers its state.
    int Print(CScScore* score, bool showDialog);
    // The page set-up dialog on this printer; true when accepted.
    bool PageSetup();
    // The preparation alone, and its end (the current printer cleared).
    void BeginPrinting(const QPrinterInfo& info, CScScore* score);
    void EndPrinting(const QPrinterInfo& info);
    // Prints a page through the current printer; false without one.
    static bool PrintCurrentPage(int index);
    // Prints the page with that index, scaled and centred; false outside the score's pages. The drawing
    // context must be painting on this printer.
    bool PrintPage(int index);
    // Device pixels per point: the smaller of paper width / page width and paper height / page height.
    float ComputePageScale(int index);
    // The zoom in percent a scale draws at.
    static int ZoomForScale(float scale);

    CMDC* GetDC() const { return m_pDC.get(); }
    int GetPaperWidth() const { return m_nPaperWidth; }
    int GetPaperHeight() const { return m_nPaperHeight; }

protected:
    // The paper in device pixels (the printer's paper rectangle).
    virtual QRect PaperRect();
    // The progress of a run, in percent of the page prints done (shown in the dialog).
    virtual void ShowProgress(int percent);

private:
    void PrepareForPrinting(const QPrinterInfo& info);
    int PrintPages();
    void CreateProgressDialog();

    CScScore* m_pScore = nullptr;
    std::unique_ptr<CMDC> m_pDC;
    int m_nPageWidth = 0;
    int m_nPageHeight = 0;
    int m_nPaperWidth = 0;
    int m_nPaperHeight = 0;
    float m_fScale = 1.0f;
    QProgressDialog* m_pProgress = nullptr;
    QString m_label;
    QString m_title;
};
