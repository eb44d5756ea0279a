#pragma once

#include <QIcon>
#include <QPalette>
#include <QSize>
#include <QString>

class QComboBox;

// The eight kinds of meter the time dialogs offer as buttons (2/2, 2/4, 3/4, 4/4, 6/8, common time, alla
// breve, Other), and the denominators a bar can be written in. The scan layout's dialog and the notation
// layout's bar dialog show the same buttons and read them the same way.
namespace timesignkinds {

enum Kind
{
    kKind2_2,
    kKind2_4,
    kKind3_4,
    kKind4_4,
    kKind6_8,
    kKindCommon,
    kKindCut,
    kKindOther,
    kKindCount,
};

struct KindValues
{
    const char* pszText; // numerator text
    int nDown;
    bool bSymbol; // drawn as the common-time or alla-breve sign
};

// The fixed values of the kinds 0 to 6; Other takes what the user typed.
const KindValues& ValuesOf(int kind);

// The kind that a numerator text, denominator and symbol bit name. Every test that holds replaces the result:
// "4" over 4 is common time with the symbol, else 4/4; a text compared as a whole ("04" is Other).
int GetTimeSignKind(const QString& text, int down, bool symbol);

// The items of the "Other" denominator list: 1, 2, 4, ... 128.
constexpr int kDenominatorCount = 8;
int DenominatorAt(int index);
bool IsListedDenominator(int down);
// Item index of a denominator; 0 (item "1") for any value not in the list.
int ComboIndexOf(int down);
// The denominator the list shows: its item, or a number typed over it (which the caller then judges).
int ShownDenominator(const QComboBox* box);

// The common-time or alla-breve sign of the music font, as the icon of its kind button: the whole sign, as
// large as the size allows, in the label colour of the palette (and its disabled colour when off).
QIcon SymbolIcon(int kind, const QSize& size, const QPalette& palette);

} // namespace timesignkinds
