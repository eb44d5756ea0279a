#include "dialogs/symbols/CKeySignChooser.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

struct KeyPlace
{
    int nButtonX;
    int nButtonY;
    int nLabelX;
    int nLabelY;
    const char* labelName;
    int nPicture;
};

// By key index: the button's and the picture's places and the picture's number. The pictures run from seven
// sharps (0) down to one sharp (6), the empty staff (7), then one flat (8) up to seven flats (14).
constexpr KeyPlace kPlaces[CKeySignChooser::kKeyCount] = {
    {40, 17, 67, 13, "label_2", 6},     {40, 67, 67, 62, "label_3", 5},     {40, 115, 67, 111, "label_4", 4},
    {40, 165, 67, 160, "label_5", 3},   {40, 213, 67, 209, "label_6", 2},   {40, 260, 67, 258, "label_7", 1},
    {40, 310, 67, 307, "label_8", 0},   {173, 17, 200, 13, "label_9", 8},   {173, 67, 200, 62, "label_10", 9},
    {173, 116, 200, 111, "label_14", 10}, {173, 165, 200, 160, "label_13", 11}, {173, 214, 200, 209, "label_11", 12},
    {173, 262, 200, 258, "label_12", 13}, {173, 310, 200, 307, "label_15", 14}, {110, 360, 140, 360, "label_16", 7},
};

} // namespace

int CKeySignChooser::IndexOfKey(int kind, int count, int unchanged)
{
    switch (kind) {
    case 0:
        return kNoAccidentals;
    case 1:
        return count >= 1 && count <= 7 ? count - 1 : unchanged;
    case 2:
        return count >= 1 && count <= 7 ? count + 6 : unchanged;
    default:
        return unchanged;
    }
}

bool CKeySignChooser::KeyOfIndex(int index, int* kind, int* count)
{
    if (index < 0 || index >= kKeyCount)
        return false;
    if (index == kNoAccidentals) {
        *kind = 0;
        *count = 0;
    } else if (index < 7) {
        *kind = 1;
        *count = index + 1;
    } else {
        *kind = 2;
        *count = index - 6;
    }
    return true;
}

QString CKeySignChooser::PictureOf(int index)
{
    if (index < 0 || index >= kKeyCount)
        return QString();
    return QStringLiteral(":/Image/Resources/images/51542_%1.PNG").arg(kPlaces[index].nPicture);
}

CKeySignChooser::CKeySignChooser(QGroupBox* group, int lastButtonWidth) : QObject(group)
{
    std::array<QLabel*, kKeyCount> labels{};
    for (int i = 0; i < kKeyCount; ++i) {
        const KeyPlace& place = kPlaces[i];
        auto* button = new QRadioButton(group);
        button->setObjectName(QStringLiteral("radioButton_%1").arg(i + 1));
        button->setGeometry(place.nButtonX, place.nButtonY, i == kNoAccidentals ? lastButtonWidth : 118, 44);
        button->setAccessibleName(tr("Key %1").arg(i + 1));
        m_buttons[i] = button;
        auto* label = new QLabel(group);
        label->setObjectName(QString::fromLatin1(place.labelName));
        label->setGeometry(place.nLabelX, place.nLabelY, 87, 49);
        label->setStyleSheet(QStringLiteral("background-image: url(%1);").arg(PictureOf(i)));
        // A click on the picture chooses the key as a click on its button does.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        labels[i] = label;
        connect(button, &QRadioButton::clicked, this, [this, i] {
            m_nIndex = i;
            emit keyChosen(i);
        });
    }
    // Buttons 1..14, the pictures, then the last button and its picture: the group's child order is the
    // buttons' numbering.
    for (int i = 0; i < kNoAccidentals; ++i)
        m_buttons[i]->raise();
    for (int i = 0; i < kNoAccidentals; ++i)
        labels[i]->raise();
    m_buttons[kNoAccidentals]->raise();
    labels[kNoAccidentals]->raise();
}

void CKeySignChooser::SetIndex(int index)
{
    m_nIndex = index >= 0 && index < kKeyCount ? index : kNoKey;
    // Radio buttons of one parent exclude each other; clearing all of them needs the exclusion lifted.
    for (QRadioButton* button : m_buttons)
        button->setAutoExclusive(false);
    for (int i = 0; i < kKeyCount; ++i)
        m_buttons[i]->setChecked(i == m_nIndex);
    for (QRadioButton* button : m_buttons)
        button->setAutoExclusive(true);
}

QRadioButton* CKeySignChooser::Button(int index) const
{
    return index >= 0 && index < kKeyCount ? m_buttons[index] : nullptr;
}
