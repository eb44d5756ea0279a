#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

// Asks what a clef put into a staff does to the notes after it: they keep their steps and move to the places
// the new clef gives them ("Change note positions (includes sound)"), or they keep their places and take the
// steps those places mean under the new clef ("Change note sound only"). It only returns the choice; the clef
// placement does the edit.
class CDlgClef : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgClef(QWidget* pParent = nullptr);

    // 1 when the notes keep their places (their sound changes), 0 when they move.
    short IsSoundOnly() const;
    bool IsChangePosition() const;
    bool IsChangePitch() const;
    // Notation projects are edited, so their notes move; a recognised score keeps what was read on the page.
    void SetDefaultAction();

    QRadioButton* GetPositionButton() const { return m_pRadioPosition; }
    QRadioButton* GetPitchButton() const { return m_pRadioPitch; }
    QPushButton* GetOkButton() const { return m_pButtonOK; }
    QPushButton* GetCancelButton() const { return m_pButtonCancel; }

public slots:
    void OnAccept();
    void OnReject();

private:
    QLabel* m_pLabelInfo = nullptr;
    QRadioButton* m_pRadioPosition = nullptr;
    QRadioButton* m_pRadioPitch = nullptr;
    QPushButton* m_pButtonOK = nullptr;
    QPushButton* m_pButtonCancel = nullptr;
};
