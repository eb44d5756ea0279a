#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/draw/CMFont.h"
#include "score/core/CScObject.h"
#include "score/texts/CMFontProperty.h"

// The fonts and colours of the 23 kinds of text a score draws itself (kind "SHDF"), and seven global font
// properties: the text style that new and re-styled text objects of seven text kinds take (lyric, composer,
// subtitle, common, title, bar number, rehearsal mark). A global font property whose family is empty or whose
// size is 0 is unset; the score fills it from the class's default fonts after loading.
//
// Families are stored as the user's score names them (the defaults name Windows families). The drawing layer
// maps families that the system lacks to installed ones; nothing here rewrites a stored family. Values are
// stored unscaled: scaling by staff size or zoom belongs to the drawing code of each text kind.
//
// Every property id is also the tag of its record; all 53 are written every time.
class CScScoreHeadFont : public CScObject
{
    Q_OBJECT

public:
    // The text kinds, in the order of the font records in the stream.
    enum TextKind
    {
        kChordSymbol = 0,
        kStaffName,
        kBarNumber,
        kRehearsalMark,
        kEndingText,
        kGlissText,
        kLongRest,
        kNumberKeySign,
        kMIDIMsg,
        kPartScoreName,
        kCoverPageTitle,
        kCoverPageSubTitle,
        kCoverPageComposer,
        kTitle,
        kSubTitle,
        kComposer,
        kLyric,
        kLyricText,
        kExpression,
        kText,
        kCoda,
        kTempo,
        kComment,
        kTextKindCount
    };
    enum GlobalKind
    {
        kGlobalLyric = 0,
        kGlobalComposer,
        kGlobalSubTitle,
        kGlobalCommon,
        kGlobalTitle,
        kGlobalBarNumber,
        kGlobalRehearsalMark,
        kGlobalKindCount
    };
    static constexpr int kFirstGlobalProperty = 96;
    static constexpr int kLastProperty = 102;

    Q_INVOKABLE explicit CScScoreHeadFont(CScObject* superObject);

    // Font and colour of a text kind; the property ids of the font and of the colour of a kind.
    CMFont* GetFont(TextKind kind) { return &m_fonts[kind]; }
    CMColorRef GetColor(TextKind kind) const { return m_colors[kind]; }
    static int GetFontPropertyID(TextKind kind);
    static int GetColorPropertyID(TextKind kind);
    // Recorded setters by text kind; the named setters below use them.
    void SetFont(TextKind kind, const CMFont& font);
    void SetColor(TextKind kind, const CMColorRef& color);

    // A global font property; callers may change the record in place (no undo record).
    CMFontProperty* GetGlobalFontProperties(GlobalKind kind) { return &m_globals[kind]; }
    void SetGlobalFontProperties(GlobalKind kind, const CMFontProperty& property);
    static bool IsUnsetGlobalFontProperty(const CMFontProperty& property);
    // Gives each unset global font property the family, size and style of its default font; its colour and
    // other fields stay.
    void FillUnsetGlobalFontProperties();

    CMFont* GetFontChordSymbol() { return &m_fonts[kChordSymbol]; }
    void SetFontChordSymbol(const CMFont& font) { SetFont(kChordSymbol, font); }
    CMColorRef GetColorChordSymbol() const { return m_colors[kChordSymbol]; }
    void SetColorChordSymbol(const CMColorRef& color) { SetColor(kChordSymbol, color); }
    CMFont* GetFontStaffName() { return &m_fonts[kStaffName]; }
    void SetFontStaffName(const CMFont& font) { SetFont(kStaffName, font); }
    CMColorRef GetColorStaffName() const { return m_colors[kStaffName]; }
    void SetColorStaffName(const CMColorRef& color) { SetColor(kStaffName, color); }
    CMFont* GetFontBarNumber() { return &m_fonts[kBarNumber]; }
    void SetFontBarNumber(const CMFont& font) { SetFont(kBarNumber, font); }
    CMColorRef GetColorBarNumber() const { return m_colors[kBarNumber]; }
    void SetColorBarNumber(const CMColorRef& color) { SetColor(kBarNumber, color); }
    CMFont* GetFontRehearsalMark() { return &m_fonts[kRehearsalMark]; }
    void SetFontRehearsalMark(const CMFont& font) { SetFont(kRehearsalMark, font); }
    CMColorRef GetColorRehearsalMark() const { return m_colors[kRehearsalMark]; }
    void SetColorRehearsalMark(const CMColorRef& color) { SetColor(kRehearsalMark, color); }
    CMFont* GetFontEndingText() { return &m_fonts[kEndingText]; }
    void SetFontEndingText(const CMFont& font) { SetFont(kEndingText, font); }
    CMColorRef GetColorEndingText() const { return m_colors[kEndingText]; }
    void SetColorEndingText(const CMColorRef& color) { SetColor(kEndingText, color); }
    CMFont* GetFontLongRest() { return &m_fonts[kLongRest]; }
    void SetFontLongRest(const CMFont& font) { SetFont(kLongRest, font); }
    CMColorRef GetColorLongRest() const { return m_colors[kLongRest]; }
    void SetColorLongRest(const CMColorRef& color) { SetColor(kLongRest, color); }
    CMFont* GetFontNumberKeySign() { return &m_fonts[kNumberKeySign]; }
    void SetFontNumberKeySign(const CMFont& font) { SetFont(kNumberKeySign, font); }
    CMColorRef GetColorNumberKeySign() const { return m_colors[kNumberKeySign]; }
    void SetColorNumberKeySign(const CMColorRef& color) { SetColor(kNumberKeySign, color); }
    CMFont* GetFontMIDIMsg() { return &m_fonts[kMIDIMsg]; }
    void SetFontMIDIMsg(const CMFont& font) { SetFont(kMIDIMsg, font); }
    CMColorRef GetColorMIDIMsg() const { return m_colors[kMIDIMsg]; }
    void SetColorMIDIMsg(const CMColorRef& color) { SetColor(kMIDIMsg, color); }
    CMFont* GetFontPartScoreName() { return &m_fonts[kPartScoreName]; }
    void SetFontPartScoreName(const CMFont& font) { SetFont(kPartScoreName, font); }
    CMColorRef GetColorPartScoreName() const { return m_colors[kPartScoreName]; }
    void SetColorPartScoreName(const CMColorRef& color) { SetColor(kPartScoreName, color); }
    CMFont* GetFontGlissText() { return &m_fonts[kGlissText]; }
    void SetFontGlissText(const CMFont& font) { SetFont(kGlissText, font); }
    CMColorRef GetColorGlissText() const { return m_colors[kGlissText]; }
    void SetColorGlissText(const CMColorRef& color) { SetColor(kGlissText, color); }
    CMFont* GetFontCoverPageTitle() { return &m_fonts[kCoverPageTitle]; }
    void SetFontCoverPageTitle(const CMFont& font) { SetFont(kCoverPageTitle, font); }
    CMColorRef GetColorCoverPageTitle() const { return m_colors[kCoverPageTitle]; }
    void SetColorCoverPageTitle(const CMColorRef& color) { SetColor(kCoverPageTitle, color); }
    CMFont* GetFontCoverPageSubTitle() { return &m_fonts[kCoverPageSubTitle]; }
    void SetFontCoverPageSubTitle(const CMFont& font) { SetFont(kCoverPageSubTitle, font); }
    CMColorRef GetColorCoverPageSubTitle() const { return m_colors[kCoverPageSubTitle]; }
    void SetColorCoverPageSubTitle(const CMColorRef& color) { SetColor(kCoverPageSubTitle, color); }
    CMFont* GetFontCoverPageComposer() { return &m_fonts[kCoverPageComposer]; }
    void SetFontCoverPageComposer(const CMFont& font) { SetFont(kCoverPageComposer, font); }
    CMColorRef GetColorCoverPageComposer() const { return m_colors[kCoverPageComposer]; }
    void SetColorCoverPageComposer(const CMColorRef& color) { SetColor(kCoverPageComposer, color); }
    CMFont* GetFontTitle() { return &m_fonts[kTitle]; }
    void SetFontTitle(const CMFont& font) { SetFont(kTitle, font); }
    CMColorRef GetColorTitle() const { return m_colors[kTitle]; }
    void SetColorTitle(const CMColorRef& color) { SetColor(kTitle, color); }
    CMFont* GetFontSubTitle() { return &m_fonts[kSubTitle]; }
    void SetFontSubTitle(const CMFont& font) { SetFont(kSubTitle, font); }
    CMColorRef GetColorSubTitle() const { return m_colors[kSubTitle]; }
    void SetColorSubTitle(const CMColorRef& color) { SetColor(kSubTitle, color); }
    CMFont* GetFontComposer() { return &m_fonts[kComposer]; }
    void SetFontComposer(const CMFont& font) { SetFont(kComposer, font); }
    CMColorRef GetColorComposer() const { return m_colors[kComposer]; }
    void SetColorComposer(const CMColorRef& color) { SetColor(kComposer, color); }
    CMFont* GetFontLyric() { return &m_fonts[kLyric]; }
    void SetFontLyric(const CMFont& font) { SetFont(kLyric, font); }
    CMColorRef GetColorLyric() const { return m_colors[kLyric]; }
    void SetColorLyric(const CMColorRef& color) { SetColor(kLyric, color); }
    CMFont* GetFontLyricText() { return &m_fonts[kLyricText]; }
    void SetFontLyricText(const CMFont& font) { SetFont(kLyricText, font); }
    CMColorRef GetColorLyricText() const { return m_colors[kLyricText]; }
    void SetColorLyricText(const CMColorRef& color) { SetColor(kLyricText, color); }
    CMFont* GetFontExpression() { return &m_fonts[kExpression]; }
    void SetFontExpression(const CMFont& font) { SetFont(kExpression, font); }
    CMColorRef GetColorExpression() const { return m_colors[kExpression]; }
    void SetColorExpression(const CMColorRef& color) { SetColor(kExpression, color); }
    CMFont* GetFontText() { return &m_fonts[kText]; }
    void SetFontText(const CMFont& font) { SetFont(kText, font); }
    CMColorRef GetColorText() const { return m_colors[kText]; }
    void SetColorText(const CMColorRef& color) { SetColor(kText, color); }
    CMFont* GetFontCoda() { return &m_fonts[kCoda]; }
    void SetFontCoda(const CMFont& font) { SetFont(kCoda, font); }
    CMColorRef GetColorCoda() const { return m_colors[kCoda]; }
    void SetColorCoda(const CMColorRef& color) { SetColor(kCoda, color); }
    CMFont* GetFontTempo() { return &m_fonts[kTempo]; }
    void SetFontTempo(const CMFont& font) { SetFont(kTempo, font); }
    CMColorRef GetColorTempo() const { return m_colors[kTempo]; }
    void SetColorTempo(const CMColorRef& color) { SetColor(kTempo, color); }
    CMFont* GetFontComment() { return &m_fonts[kComment]; }
    void SetFontComment(const CMFont& font) { SetFont(kComment, font); }
    CMColorRef GetColorComment() const { return m_colors[kComment]; }
    void SetColorComment(const CMColorRef& color) { SetColor(kComment, color); }

    CMFontProperty* GetGlobalLyricFontProperties() { return &m_globals[kGlobalLyric]; }
    void SetGlobalLyricFontProperties(const CMFontProperty& property)
    {
        SetGlobalFontProperties(kGlobalLyric, property);
    }
    CMFontProperty* GetGlobalComposerFontProperties() { return &m_globals[kGlobalComposer]; }
    void SetGlobalComposerFontProperties(const CMFontProperty& property)
    {
        SetGlobalFontProperties(kGlobalComposer, property);
    }
    CMFontProperty* GetGlobalSubTitleFontProperties() { return &m_globals[kGlobalSubTitle]; }
    void SetGlobalSubTitleFontProperties(const CMFontProperty& property)
    {
        SetGlobalFontProperties(kGlobalSubTitle, property);
    }
    CMFontProperty* GetGlobalCommonFontProperties() { return &m_globals[kGlobalCommon]; }
    void SetGlobalCommonFontProperties(const CMFontProperty& property)
    {
        SetGlobalFontProperties(kGlobalCommon, property);
    }
    CMFontProperty* GetGlobalTitleFontProperties() { return &m_globals[kGlobalTitle]; }
    void SetGlobalTitleFontProperties(const CMFontProperty& property)
    {
        SetGlobalFontProperties(kGlobalTitle, property);
    }
    CMFontProperty* GetGlobalBarNumberFontProperties() { return &m_globals[kGlobalBarNumber]; }
    void SetGlobalBarNumberFontProperties(const CMFontProperty& property)
    {
        SetGlobalFontProperties(kGlobalBarNumber, property);
    }
    CMFontProperty* GetGlobalRehearsalMarkFontProperties() { return &m_globals[kGlobalRehearsalMark]; }
    void SetGlobalRehearsalMarkFontProperties(const CMFontProperty& property)
    {
        SetGlobalFontProperties(kGlobalRehearsalMark, property);
    }

    // The fonts that unset global font properties take; each is a new font and reads no member.
    static CMFont GetDefaultFontLyricText();
    static CMFont GetDefaultFontComposer();
    static CMFont GetDefaultFontCoverPageSubTitle();
    static CMFont GetDefaultFontText();
    static CMFont GetDefaultFontTitle();
    static CMFont GetDefaultFontBarNumber();
    static CMFont GetDefaultFontRehearsalMark();

    // Every font, colour and global font property of another object through the recorded setters: one undo
    // step inside one transaction, and nothing recorded for values already equal.
    void CopySettings(CScScoreHeadFont* other);

    void SetProperty(int id, const void* value) override;
    // Reading a font needs the stream context for the string encoding; without one the version fix-ups of
    // older streams are skipped.
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    void Invalidate() override;

private:
    // Fills the rehearsal-mark global font property from the rehearsal-mark font and colour.
    void TakeRehearsalMarkGlobalFromFont();

    CMFont m_fonts[kTextKindCount];
    CMColorRef m_colors[kTextKindCount];
    CMFontProperty m_globals[kGlobalKindCount];
    // While reading: the size each font record brought (0 when absent or without a usable size).
    int m_nReadFontSizes[kTextKindCount] = {};
};
