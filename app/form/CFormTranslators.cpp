/*
 * Switches the interface language by loading a new pair of catalogues into locals, then swapping
 * it for the pair in the members. QCoreApplication holds only raw pointers to them, so the swap
 * and the destructor unregister a catalogue before freeing it.
 */
#include "app/form/CFormTranslators.h"

#include "app/form/MainWindowForm.h"

#include <QCoreApplication>
#include <QLibraryInfo>

CFormTranslators::~CFormTranslators()
{
    if (m_pApplication)
        QCoreApplication::removeTranslator(m_pApplication.get());
    if (m_pQt)
        QCoreApplication::removeTranslator(m_pQt.get());
}

bool CFormTranslators::Install(int nLanguageKind)
{
    if (nLanguageKind != kEnglish && nLanguageKind != kGerman)
        return false;
    // Registers the compiled-in resources; until then the ":/language" paths below find nothing.
    PrepareMainWindowForm();
    const bool bGerman = nLanguageKind == kGerman;
    // Both are loaded before either is installed, so a failure leaves the previous language whole.
    auto application = std::make_unique<QTranslator>();
    auto qt = std::make_unique<QTranslator>();
    if (!application->load(bGerman ? QStringLiteral(":/language/Resources/language/lang_ge.qm")
                                   : QStringLiteral(":/language/Resources/language/lang_en.qm")))
        return false;
    // Unlike the program's catalogue, Qt's is read from its translations directory on disk, so
    // that directory must hold qt_de or qt_en.
    if (!qt->load(bGerman ? QStringLiteral("qt_de") : QStringLiteral("qt_en"),
                  QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        return false;

    if (m_pApplication)
        QCoreApplication::removeTranslator(m_pApplication.get());
    if (m_pQt)
        QCoreApplication::removeTranslator(m_pQt.get());
    m_pApplication = std::move(application);
    m_pQt = std::move(qt);
    // Qt asks the translator installed last first, so the program's own texts win over Qt's.
    QCoreApplication::installTranslator(m_pQt.get());
    QCoreApplication::installTranslator(m_pApplication.get());
    m_nLanguageKind = nLanguageKind;
    return true;
}
