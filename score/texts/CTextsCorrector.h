#pragma once

#include "foundation/core/CMPoint.h"
#include "foundation/core/CMString.h"
#include "score/core/CScObject.h"
#include "score/services/ScTextsCorrector.h"
#include "score/texts/CMFontProperty.h"

#include <QObject>
#include <QPointer>
#include <QVector>

class CScBar;
class CScPage;
class CScRehearsalMark;
class CScScore;

// Turns recognised words into what they should have been: a text into a lyric syllable, an expression, a note
// mark, a chord symbol, a page text of another kind, a highlight text or a rehearsal mark, and each of those
// into the others. Made for one object (the one a context menu was opened on); a conversion acts on the
// score's selected objects, or on that object when nothing is selected, in one undo step.
//
// Each conversion of one object creates the new object where the source stood, gives it the source's text,
// deletes the source and returns the new object; null when nothing was converted (and then nothing changed).
// They record into the transaction the caller opened and open none themselves.
class CTextsCorrector : public QObject
{
    Q_OBJECT

public:
    // Targets, as kind codes: "LYRI", "Expr", "Atic", "ChoS", "TEXT", "RhsM". Text kinds beyond those of the
    // text object: 11 the rehearsal mark, 255 none.
    static constexpr unsigned char kKindRehearsalMark = 11;
    static constexpr unsigned char kNoTextKind = 255;

    // The score is the one whose selection a conversion takes; without one, the object's own score.
    explicit CTextsCorrector(CScObject* object, CScScore* score = nullptr);

    CScObject* GetObject() const { return m_pObject.data(); }

    // One entry of the "Change to ..." menu: its translation context and source text, and what it converts
    // to.
    struct MenuEntry
    {
        const char* context;
        const char* sourceText;
        // What an English interface shows where its catalogue has no entry of its own.
        const char* englishText;
        int target;
        unsigned char textKind;
    };
    // The entries for the object, in menu order (empty when the object is gone). Each converts the selection
    // with ConvertSelection(target, textKind, false).
    QVector<MenuEntry> GetConvertEntries() const;

    // Converts the selected objects (or the corrector's own object when nothing is selected) in one "MgCr"
    // transaction; objects of kinds that cannot be converted are skipped and leave the selection, the
    // results are selected. keepFont keeps the source's font for a page text, else the kind's defaults.
    // A conversion that converted nothing (a word that names no chord) is a selection's step: the document
    // stays unchanged. Answers the number of objects converted.
    int ConvertSelection(int target, unsigned char textKind, bool keepFont);
    // The same conversion recorded into the transaction the caller has open: it opens no undo step of its
    // own, so a command that converts as one of its steps stays one undo step. Answers the number converted.
    int ConvertSelectionInOpenStep(int target, unsigned char textKind, bool keepFont);
    CScObject* ConvertText(CScObject* source, unsigned char textKind, bool keepFont);

    // The chord symbol of the first line of the source's text, in the bar the source belongs to (or, with
    // byPosition, the bar nearest to it on the page) at the time its x gives; the other lines stay behind as
    // a text. An invalid name is reported with a warning when asked, and the source stays.
    Q_INVOKABLE CScObject* ConvertToChord(CScObject* source, bool byPosition = false,
                                          bool showWarning = true);

    // The single conversions.
    CScObject* ConvertToText(CScObject* source, unsigned char textKind, bool keepFont);
    CScObject* ConvertToHilite(CScObject* source, unsigned char textKind);
    CScObject* ConvertToLyric(CScObject* source);
    CScObject* ConvertToNoteMark(CScObject* source);
    CScObject* ConvertToExpression(CScObject* source);
    CScObject* ConvertToRehearsalMark(CScObject* source);

    // What the conversions share.
    static bool GetObjectText(CScObject* source, CMString& text);
    // The note-mark kind a text names (whole text, case-sensitive), -1 for none.
    static int FindNoteMarkKind(const CMString& text);
    static CScRehearsalMark* GetRehearsalMark(CScObject* object);
    static CMString GetRehearsalMarkText(CScObject* mark);
    static bool DeleteRehearsalMark(CScObject* object);
    // The source's page, and its place on the page kept 12 units inside it; null without a page.
    static CScPage* GetPageAndPoint(CScObject* source, CMPoint& point);
    // The source's place relative to the page's origin.
    static CMPoint PagePointOf(CScObject* source, CScPage* page);
    // The source's own bar with its offset point, or (without one, or by position) the bar nearest to it on
    // its page with the point relative to that bar.
    static CScBar* FindTargetBar(CScObject* source, CMPoint& offset, bool byPosition);
    static CMFontProperty GetSourceTextProperty(CScObject* source);
    static CMFontProperty GetDefaultTextProperty(CScScore* score, int textKind);
    // The first of a system staff's 16 verse lines that no syllable other than skip uses; 0 when all are
    // used or without a system staff.
    static short FindFreeVerse(CScBar* bar, CScObject* skip);

public slots:
    void OnLyric();
    void OnExpression();
    void OnNoteMark();
    void OnChordSymbol();
    void OnTitle();
    void OnSubTitle();
    void OnComposer();
    void OnExpress();
    void OnHilite();
    void OnCommon();
    void OnBarNumber();
    void OnRehearsalMark();

private:
    CScScore* WorkingScore() const;

    QPointer<CScObject> m_pObject;
    QPointer<CScScore> m_pScore;
};

// The editor's corrector as the score's loading and clean-up ask for it: every conversion records into the
// caller's transaction and none opens an undo step or shows a message of its own.
class ScoreTextsCorrector : public ScTextsCorrector
{
public:
    CScObject* ConvertToChord(CScObject* text, bool keepPosition, bool keepColor) override;
    // Setting the kind is all a reclassification does: a new object in the text's place would leave the
    // loader's list of texts holding a deleted one.
    void ReclassifyText(CScObject* text, int textKind, bool flag) override;
    void ConvertSelection(CScSelect* select, int kind, int textKind, bool flag) override;

private:
    HeadlessScTextsCorrector m_kindSetter;
};
