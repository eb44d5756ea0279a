#pragma once

#include <QPointer>
#include <QWidget>

class CScObject;
class CScScore;
class CScTuplet;

// The tuplet dialog's picture: a scratch tuplet drawn in the score's music font over the staff of the
// widget's background, above the notes or, when its height is negative, below them.
class CDlgTuplet_Preview : public QWidget
{
    Q_OBJECT

public:
    explicit CDlgTuplet_Preview(QWidget* parent = nullptr);

    // The tuplet to draw and the score whose music font it takes; neither is owned.
    void SetData(CScObject* score, CScObject* tuplet);
    CScTuplet* GetTuplet() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<CScTuplet> m_pTuplet;
    QPointer<CScScore> m_pScore;
};
