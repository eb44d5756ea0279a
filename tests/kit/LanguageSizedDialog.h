#pragma once

#include "foundation/util/SettingsValue.h"

#include <QSettings>
#include <QSize>
#include <QVariant>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

namespace kit {

// A dialog that sizes itself by the stored interface language: made with "Language" absent, 0 (English), 1
// (German) and 2 (a language of no own size), it must be fixed at the plain size but in German. The stored
// language is put back afterwards. make() returns the dialog, owned by the caller's scope.
template <class MakeDialog>
void ExpectFixedSizeByLanguage(const QSize& plain, const QSize& german, MakeDialog make)
{
    QSettings settings(QString::fromLatin1(gSettingsOrganization), QString::fromLatin1(gSettingsApplication));
    const QVariant kept = settings.value(QStringLiteral("Language"));
    for (const QVariant& language : {QVariant(), QVariant(0), QVariant(1), QVariant(2)}) {
        if (language.isValid())
            settings.setValue(QStringLiteral("Language"), language);
        else
            settings.remove(QStringLiteral("Language"));
        settings.sync();
        const auto dialog = make();
        const QSize expected = language == QVariant(1) ? german : plain;
        EXPECT_EQ(dialog->minimumSize(), expected) << language.toInt();
        EXPECT_EQ(dialog->maximumSize(), expected) << language.toInt();
    }
    if (kept.isValid())
        settings.setValue(QStringLiteral("Language"), kept);
    else
        settings.remove(QStringLiteral("Language"));
}

} // namespace kit
