#pragma once

// Small helpers for the controls of the property pages.
//
// Combo-box items that show a picture of the resources: where the picture is missing (a build without the
// painted pictures, a test without the resources) the item carries a short name instead, so that the list
// can still be read and chosen from.

#include <QComboBox>
#include <QIcon>
#include <QLatin1String>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace PropertyPage {

// The spin box's value held to [nMin, nMax]; a value outside is put back into the box as the held one
// without a second change signal, so that the box shows what is written and the apply runs once.
inline int ReadClamped(QSpinBox* pBox, int nMin, int nMax)
{
    const int nValue = std::clamp(pBox->value(), nMin, nMax);
    if (nValue != pBox->value()) {
        const QSignalBlocker blocker(pBox);
        pBox->setValue(nValue);
    }
    return nValue;
}

inline void AddPictureItem(QComboBox* pBox, const char* pszFile, const QString& fallback)
{
    const QIcon icon(QLatin1String(":/Image/Resources/images/") + QLatin1String(pszFile));
    if (icon.availableSizes().isEmpty())
        pBox->addItem(fallback);
    else
        pBox->addItem(icon, QString());
}

// The same at a place in the list (after the items the form holds).
inline void InsertPictureItem(QComboBox* pBox, int nIndex, const char* pszFile, const QString& fallback)
{
    const QIcon icon(QLatin1String(":/Image/Resources/images/") + QLatin1String(pszFile));
    if (icon.availableSizes().isEmpty())
        pBox->insertItem(nIndex, fallback);
    else
        pBox->insertItem(nIndex, icon, QString());
}

} // namespace PropertyPage
