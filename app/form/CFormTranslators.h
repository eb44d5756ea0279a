#pragma once

#include <QTranslator>

#include <memory>

// The catalogues of one interface language, installed in the application: the program's own
// (":/language/Resources/language/lang_en.qm" or "lang_ge.qm", context "VorlisScanClass" for the main
// window's form) and Qt's own texts of that language. The form's shortcut texts pass through the catalogue
// ("Ctrl+Z" becomes "Strg+Z") and are then read as key sequences in the native text format, which knows the
// German modifier and key names only from Qt's own catalogue: without it "Strg+Z" would read as no key.
//
// Installing a catalogue changes no text by itself: the form shows it after its next retranslateUi.
class CFormTranslators
{
public:
    enum LanguageKind
    {
        kEnglish = 0,
        kGerman = 1,
    };

    CFormTranslators() = default;
    // Removes the installed catalogues from the application.
    ~CFormTranslators();
    CFormTranslators(const CFormTranslators&) = delete;
    CFormTranslators& operator=(const CFormTranslators&) = delete;

    // Replaces the installed catalogues by those of the language. False, with the previous catalogues left
    // installed, when a kind other than 0 and 1 is asked or a catalogue cannot be loaded.
    bool Install(int nLanguageKind);
    // The installed language; -1 before the first Install that succeeded.
    int GetLanguageKind() const { return m_nLanguageKind; }

private:
    std::unique_ptr<QTranslator> m_pApplication;
    std::unique_ptr<QTranslator> m_pQt;
    int m_nLanguageKind = -1;
};
