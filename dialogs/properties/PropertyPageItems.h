#pragma once

// Combo-box items that show a picture of the resources. Where the picture is missing (a build without the
// painted pictures, a test without the resources) the item carries a short name instead, so that the list
// can still be read and chosen from.

#include <QComboBox>
#include <QIcon>
#include <QLatin1String>

namespace PropertyPage {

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
