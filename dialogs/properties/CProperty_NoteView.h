#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

#include <memory>

class CScoreView;
class CScScore;
namespace Ui {
class CProperty_NoteView;
}
namespace PropertyPage {
class CRefillLink;
}

// The property page of notes and rests: the velocity and note-value scale of the heads, the stem height,
// head shape, rest type, stem type and connection, tail, grace slash, horizontal bias, beaming and stem
// direction. Every control shows the first selected object of its kind in the score's current voice and
// writes to every selected object of that voice, each change one undo step that the part scores repeat.
class CProperty_NoteView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_NoteView(QWidget* pParent);
    ~CProperty_NoteView() override;

    QSize sizeHint() const override { return geometry().size(); }
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

    // The range of each value a change writes.
    static constexpr int kMinVelocity = 1;
    static constexpr int kMaxVelocity = 127;
    static constexpr int kMaxDurationScale = 100;
    static constexpr int kMaxStemHeight = 100;
    static constexpr int kMaxDeltaX = 999;
    // A note value (value index in the high four bits, dots in the low ones) as the heading names it:
    // "dotted quarter".
    static QString NoteValueName(int nValue);

public slots:
    void Retranslate();
    // Refill from the working score's selection; never writes to the score.
    void OnCmd_Update(CScoreView* pScoreView = nullptr);

protected:
    virtual void InitPage();
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private slots:
    void OnCmd_Velocity();
    void OnCmd_DurationScale();
    void OnCmd_Height();
    void OnCmd_NoteHeadType();
    void OnCmd_RestType();
    void OnCmd_StemType();
    void OnCmd_StemPos();
    void OnCmd_TailVisible();
    void OnCmd_GraceSlash();
    void OnCmd_DeltaX();
    void OnCmd_BeamDirection();
    void OnCmd_StemDirection(int nIndex);

private:
    void FillLists();
    // One "CNHP" apply: the record with the one property given by the caller.
    void ApplyNoteProperty(const struct ScNotePropertiesRecord& record);
    // Shows v in a control of steps 4 to 10 by the shared rule: unchanged when v was shown last; otherwise
    // written when it differs from the member.
    void ShowValue(QWidget* pControl, int nValue, int& nMember, int& nLastShown);
    void ShowHeading();
    // The value (value index in the high four bits, dots in the low ones) every selected chord and rest of the
    // voice has, or -1 when they differ or none is selected.
    static int CommonNoteValue(class CScSelect* pSelect, unsigned char voice);
    int ReadClamped(class QSpinBox* pBox, int nMin, int nMax);

    int m_nVelocity = 64;
    int m_nDurationScale = 100;
    int m_nStemHeight = 7;
    int m_nHeadShape = 0;
    int m_nRestType = 0;
    int m_nStemType = 0;
    int m_nStemPos = 0;
    int m_nTail = 0;
    int m_nGraceSlash = 0;
    int m_nDeltaX = 0;
    int m_nBeam = 0;
    int m_nLastHeadShape = -1;
    int m_nLastRestType = -1;
    int m_nLastStemType = -1;
    int m_nLastStemPos = -1;
    int m_nLastTail = -1;
    int m_nLastGraceSlash = -1;
    int m_nLastDeltaX = -1;
    bool m_bDrumStaff = false;
    // What the heading names: the kinds the last refill found selected (neither: the form's "Note, Rest").
    bool m_bNoteShown = false;
    bool m_bRestShown = false;
    int m_nShownValue = -1;
    bool m_bUpdating = false;
    std::unique_ptr<Ui::CProperty_NoteView> ui;
    PropertyPage::CRefillLink* m_pLink = nullptr;
};
