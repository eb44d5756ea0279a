#pragma once

#include <QItemDelegate>
#include <QKeySequence>
#include <QLineEdit>
#include <QList>
#include <QPersistentModelIndex>

class QAction;
class QToolButton;

// The line edit in which the shortcut editor captures a key: it shows the captured combination (key names in
// the interface language) and carries a small "X" button that empties it, so that an action can be left
// without a shortcut.
class CLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CLineEdit(QWidget* parent);

    QToolButton* ClearButton() const { return m_pClearButton; }

public slots:
    void clear();
    void setText(const QString& str);

signals:
    void clearAll();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_pClearButton = nullptr;
};

// The delegate of the shortcut column: a double-click opens a CLineEdit in which the next key pressed, with
// its modifiers, becomes the one combination shown (keys that would edit or leave a line edit are captured
// too). When the editor loses the focus a free combination goes into the cell and out through newKeySequence;
// one that another action already uses, as its first or any other shortcut, is refused with a message naming
// that action. An emptied editor gives the empty sequence.
class CEditorDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    CEditorDelegate(QList<QAction*>* actions, QObject* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

    // Whether an action of the list other than the edited one has the sequence among its shortcuts; the
    // text receives that action's text.
    bool IsSequenceUsed(const QKeySequence& sequence, QString& actionText, const QAction* edited) const;
    // The text of the refusal for an action's text.
    static QString UsedMessage(const QString& actionText);
    // The combination a key press gives: the key with its modifiers, Shift kept off the braces and off the
    // shifted digits of the main row (which give the digit whatever the layout puts there); none (0) for a
    // modifier alone or an unknown key.
    static int CombinationOf(const QKeyEvent* event);

signals:
    void newKeySequence(QKeySequence key);

public slots:
    void commitAndCloseEditor();
    void clearText();

private:
    QKeySequence m_keySequence;
    QList<QAction*>* m_pActionList = nullptr;
    bool m_bNewSequence = false;
    bool m_bCleared = false;
    mutable QPersistentModelIndex m_editIndex;
};
