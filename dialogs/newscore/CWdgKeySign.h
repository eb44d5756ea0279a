#pragma once

#include <QWidget>

class CKeySignChooser;
class CScKeySignMsg;
class CScScore;
class QLabel;

// The new-score wizard's key page: fifteen keys by picture. A click writes the key into every staff of the
// preview score at once, from the first bar up to the first later bar that shows another key, as one undo
// step of that score; the major flag stays as it was.
class CWdgKeySign : public QWidget
{
    Q_OBJECT

public:
    explicit CWdgKeySign(QWidget* pParent = nullptr);
    ~CWdgKeySign() override;

    // Works on a copy of the key (under the key's bar, not in its list) and on the preview score; shows the
    // key read from it. Null lets go of the score.
    void SetKeySign(CScKeySignMsg* pKeySign);
    int GetKeySignKind() const { return m_nKeySignKind; }
    int GetNaturalMode() const { return m_nNaturalMode; }

public slots:
    void OnCmd_KeySignKind(int nIndex);
    void setVisible(bool visible) override;

private:
    void ReadKeySign();
    // False, with the preview score unchanged, when the copy has no staff or score.
    bool ApplyKeySign();
    void UpdatePreview();

    CScKeySignMsg* m_pKeySign = nullptr;
    CScScore* m_pScore = nullptr;
    int m_nKeySignKind;
    int m_nNaturalMode = 2;
    CKeySignChooser* m_pChooser = nullptr;
    QLabel* label = nullptr;
};
