/*
 * Builds one menu action for each conversion the corrector offers, translating its text now and
 * calling the corrector back when the action is triggered.
 */
#include "editor/texts/TextsCorrectorMenu.h"

#include "score/texts/CTextsCorrector.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

bool AddConvertActions(CTextsCorrector* corrector, QMenu* menu)
{
    if (!corrector || !menu || !corrector->GetObject())
        return false;
    for (const CTextsCorrector::MenuEntry& entry : corrector->GetConvertEntries()) {
        QString text = QCoreApplication::translate(entry.context, entry.sourceText);
        // A catalogue without the entry gives the source text back; the English wording stands for it.
        if (text == QLatin1String(entry.sourceText))
            text = QString::fromLatin1(entry.englishText);
        auto* action = new QAction(text, corrector);
        // The lambda runs after the loop has ended, so it captures copies of these two values, not
        // the entry reference.
        const int target = entry.target;
        const unsigned char textKind = entry.textKind;
        QObject::connect(action, &QAction::triggered, corrector, [corrector, target, textKind]() {
            corrector->ConvertSelection(target, textKind, false);
        });
        menu->addAction(action);
    }
    return true;
}
