#pragma once

#include <QObject>
#include <QString>

#include <array>

class QGroupBox;
class QLabel;
class QRadioButton;

// The fifteen keys to choose from by picture: one to seven sharps in the left column, one to seven flats in
// the right, no accidentals centred below. Built into a group box of the form at fixed places, the buttons
// named radioButton_1 .. radioButton_15 in key-index order and raised before their pictures, so that the
// group's child order numbers the buttons by key index. The key dialogs, the bar dialogs and the new-score
// wizard share it.
class CKeySignChooser : public QObject
{
    Q_OBJECT

public:
    static constexpr int kKeyCount = 15;
    // The index while no key is chosen.
    static constexpr int kNoKey = 15;
    // The index of the key without accidentals.
    static constexpr int kNoAccidentals = 14;

    // The key index of an accidental kind (0 none, 1 sharps, 2 flats) and count; unchanged for a kind
    // outside 0..2 or a count the kind cannot have (sharps and flats take 1..7).
    static int IndexOfKey(int kind, int count, int unchanged);
    // The kind and count of a key index; false, and nothing written, outside 0..14.
    static bool KeyOfIndex(int index, int* kind, int* count);
    // The resource of the key's picture.
    static QString PictureOf(int index);

    // lastButtonWidth: the width of the button of the key without accidentals, which the forms differ in.
    CKeySignChooser(QGroupBox* group, int lastButtonWidth);

    int GetIndex() const { return m_nIndex; }
    // Checks the key's button; kNoKey (or any index outside 0..14) leaves every button unchecked.
    void SetIndex(int index);
    QRadioButton* Button(int index) const;

signals:
    // A click on a key's button.
    void keyChosen(int index);

private:
    int m_nIndex = kNoKey;
    std::array<QRadioButton*, kKeyCount> m_buttons{};
};
