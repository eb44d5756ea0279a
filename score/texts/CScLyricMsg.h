#pragma once

#include "score/core/CScObject.h"
#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMRect.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <memory>

class CScBaseNote;
class CMTE_Property;
class CTextEditView;

// A lyric syllable (kind "LYRI") in a bar. The share the recognition needs: its text, its verse and its
// run block (per run: face, size, style, colour and text in their stored form), and its stored form in the
// score stream. Drawing and editing are completed with lyrics.
//
// Stream: tag 50 verse and 51 voice (byte, each only when not 0), then always 52 run block (int16 length,
// then the bytes), 53 h space (int16), 54 v space (float), 55 v space mode (byte), 56 size percent (int16,
// a negative one reads as 100), 57 lyric type (byte).
class CScLyricMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropVerse = 50,
        kPropVoice = 51,
        kPropTextBlock = 52,
        kPropHSpace = 53,
        kPropVSpace = 54,
        kPropVSpaceMode = 55,
        kPropSizePercent = 56,
        kPropLyricType = 57,
    };

    Q_INVOKABLE explicit CScLyricMsg(CScObject* superObject = nullptr);
    ~CScLyricMsg() override;

    short GetVerse() const { return m_nVerse; }
    // Recorded; nothing when unchanged.
    void SetVerse(short verse);
    // The syllable's text while it is made (never stored); GetText reads the stored runs.
    CMString m_strText;
    // Stores a copy of the block (recorded); a null block with a positive count, or a block longer than a
    // stream can carry (32767 bytes), stores nothing.
    void SetBufferData(const unsigned char* block, int count);
    const QByteArray& GetTextBlock() const { return m_textBlock; }
    // The texts of all runs of the block joined in order; a run the block ends inside gives what was read.
    QString GetText() const;
    // The whole text as one run in the first run's face, size, style and colour (Verdana 12, black, without
    // a run); recorded. Nothing for an empty text.
    void SetText(const QString& text);
    // The same as an edit of the syllable's words: invalidated before and after. A syllable of several runs
    // takes the new words as one run in its first run's font, so that no run repeats them.
    void SetPlainText(const QString& text);
    // Whether a run block holds words: some run's text is neither empty nor one or three spaces.
    static bool HasText(const QByteArray& block);
    // The texts of a block's runs joined in order.
    static QString TextOfBlock(const QByteArray& block);
    // Every run takes the font and colour, keeping its text (recorded).
    void SetRunsFont(const QString& face, short size, unsigned char style, const CMColorRef& color);
    // A copy of the run block with every run in the colour; the syllable is unchanged.
    QByteArray RecolorRuns(const CMColorRef& color) const;
    // Another copy's edited words with this syllable's own styling, run by run (its last run's for runs it
    // lacks); nothing when the words are the same. Recorded.
    void MergeTextKeepStyle(const QByteArray& block);
    bool IsSameText(const QByteArray& block) const { return TextOfBlock(block) == GetText(); }
    unsigned char GetVoice() override { return m_nVoice; }
    int GetSizePercent() override { return m_nSizePercent; }
    unsigned char GetLyricType() const { return m_nLyricType; }
    // Recorded setters of the syllable's settings; nothing when unchanged. The lyric type is its kind
    // (SetKind); a size below 1 is refused, as a stream reads a negative one as 100.
    void SetVoice(unsigned char voice);
    void SetLyricType(unsigned char type) { SetKind(type); }
    void SetSizePercent(short percent);
    // The block of one run: face, size, style and colour, then the whole text (line breaks kept); recorded.
    // Nothing for an empty text or a run longer than a stream carries.
    void SetTextRun(const QString& face, short size, unsigned char style, CMColorRef color, const QString& text);

    // What singing the lyric needs. Its kind: 0 one syllable on one note, 1 a hyphenated word whose
    // syllables stand under successive notes.
    unsigned char GetKind() const { return m_nLyricType; }
    void SetKind(unsigned char kind);
    // The text with blanks trimmed, split at every "-", empty pieces dropped and each piece trimmed: a piece
    // of blanks between two hyphens ("glo - - ry") stays as an empty syllable, a note the word holds on.
    QStringList GetSyllables() const;
    // True when the text is not empty and every character is a digit (a verse or bar number, not sung).
    bool IsNumber() const;
    int GetSyllableCount() const { return static_cast<int>(GetSyllables().size()); }
    // The chords the lyric is sung on, collected when stale: kind 0 the chord of its bar (any voice) nearest
    // the middle of its text, kind 1 for each syllable in turn the nearest chord not yet taken, the last one
    // again when none is left; never rests, and nothing in a bar whose only note is a rest. Empty without a
    // bar or a text. Kept until its kind, its text or its place changes, or a chord of it is deleted.
    QVector<CScBaseNote*> GetNoteList();
    void CollectNotes();
    void InvalidateNoteList() { m_bNoteListValid = false; }
    // The middles of the syllables from the start of the text as the display view lays it out (one middle,
    // of the whole text, for a lyric that is not a word of several syllables); nothing without a view.
    void GetSyllableCenters(QVector<int>* centres);
    // The lyric of the same verse that comes next in its bar or the following bars of its system staff,
    // when it is a lone hyphen (the word goes on); null otherwise.
    CScLyricMsg* GetFollowingHyphen();
    // A hyphen syllable: one hyphen character and not olded. A hyphen run is the chain of hyphen syllables
    // of one verse on successive chords or syllables of one system staff; it moves as one.
    bool IsHyphen() const;
    // The neighbouring members of the syllable's run, null at its ends or for a syllable that is not a
    // hyphen syllable.
    CScLyricMsg* GetPrevHyphen();
    CScLyricMsg* GetNextHyphen();
    // The ends of the run (the syllable itself at an end); null for a syllable that is not a hyphen
    // syllable.
    CScLyricMsg* GetFirstHyphen();
    CScLyricMsg* GetLastHyphen();
    // A hyphen with no room between the syllables it joins is left out, as engravers do; the mark placement
    // decides it on every pass (never stored).
    bool IsCrowdedOut() const { return m_bCrowdedOut; }
    void SetCrowdedOut(bool on) { m_bCrowdedOut = on; }
    // A drag of the syllable: -1 between gestures, else fixed by its first move (1 with Ctrl held: onto
    // another verse line, 0: along the verse line), with the other members of its hyphen run that move with
    // it. Never stored.
    signed char GetDragMode() const { return m_nDragMode; }
    void SetDragMode(signed char mode) { m_nDragMode = mode; }
    QVector<QPointer<CScLyricMsg>>& GetDragRun() { return m_dragRun; }

    // ---- layout and drawing (model units; the anchor is the middle of the baseline)
    enum LyricFlag : unsigned int
    {
        kFlagUnDrawed = 0x100,
        kFlagOlded = 0x200,
    };
    bool IsUnDrawed() const { return GetFlag(kFlagUnDrawed); }
    // Never recorded: the lyric editor hides the syllable it shows.
    void SetUnDrawed(bool undrawn) { SetFlag(kFlagUnDrawed, undrawn, false); }
    // A syllable of a file older than hyphen runs: a lone hyphen of it stays an ordinary syllable until the
    // lyric editor or a selection of it takes it up. Recorded.
    bool IsOlded() const { return GetFlag(kFlagOlded); }
    void SetOlded(bool olded) { SetFlag(kFlagOlded, olded, true); }
    // One run of the block.
    struct Run
    {
        QString face;
        short size = 12;
        unsigned char style = 0;
        CMColorRef color = CMColorRef(0, 0, 0);
        QString text;
    };
    QVector<Run> GetRuns() const { return RunsOfBlock(m_textBlock); }
    // The runs of a block; a run the block ends inside keeps what it read.
    static QVector<Run> RunsOfBlock(const QByteArray& block);
    // The block of runs in their stored form.
    static QByteArray BlockOfRuns(const QVector<Run>& runs);
    // The text around the anchor, measured in the runs' fonts at size percent 100 with its character
    // spacing; for the first syllable of a hyphen run it reaches to the right end of the run's last one.
    CMRect GetBoundRect() override;
    // The syllable's own text rectangle (never the run's).
    CMRect GetTextRect();
    // Measures the runs on the context and keeps the text rectangle; the width and the ascent.
    CMPoint CalcTextRect(CMDC* dc);
    // Inside a system staff every syllable of a verse stands on its verse line: the y of the verse's first
    // syllable there. Elsewhere its own y.
    int GetPosY() override;
    // The first syllable of a hyphen run covers the run: it is repainted with every member.
    void Invalidate() override;
    // The font, size, style and colour of the first run, and the syllable's character and line spacing.
    CMTE_Property GetTextProperty() const;
    // Lays the text out again in the view that measures and paints it (never shown); fresh makes a new
    // view first. Nothing for an empty text.
    void RebuildTextView(bool fresh);
    CTextEditView* GetTextView() const { return m_pTextView.get(); }
    // The painting proper, without the tests of Draw.
    void DrawLyric(CMDC* dc, CScScore* score);
    // The rectangle of the characters first to last of the text, relative to the anchor.
    CMRect GetCharRangeRect(int first, int last);
    // Paints the runs centred on the anchor: selected in the selection colour on screen, hidden ones grey
    // while hidden objects are shown; an undrawn or dragged syllable paints nothing.
    void Draw(CMDC* dc, CScScore* score) override;
    // The words are hit anywhere in their text rectangle (0), between the letters too; elsewhere -1. A lone
    // hyphen is a small mark to aim at: its whole line height takes the press.
    short HitPart(CMDC* dc, QPoint* point) override;
    // While lyrics are entered, a text beam. Over the words, what a drag would do: along the verse line (a
    // horizontal double arrow), or with Ctrl onto any verse line (arrows every way).
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    // A rubber band selects the syllable around its own words: the first hyphen of a run is taken without
    // the rest of the run its rectangle reaches over.
    void IntersectsRect(CMRect rect) override;
    // A double click on the words opens the lyric editor on the syllable, at the view's zoom.
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    // While lyrics are entered (the syllable is the edit controller's object), a press on a note or a
    // syllable takes the lyric editor there; otherwise the press of every object.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;

    // ---- attribute commands (data points at the argument; every change recorded)
    // "FtNm" (CMString), "FtSz" (int), "FtSt" (byte) and "SetC" (CMColorRef) rewrite every run, each keeping
    // its other fields; "FtUp" (CMTE_Property) rewrites them all with the property's font and colour and
    // takes its spacings; "LyDs" gives the runs and the syllable the score's lyric font and colour;
    // "HSpc" (int) the character spacing, "VSpc" ({int32 mode, double value}) the line spacing, "SymZ" (int)
    // the size percent; "ChSS" (int a × 1000 + b, a staff size change from a to b) scales every run's size
    // and the offsets by b / a. Other codes go to the base.
    int SetAttribute(int code, int value, void* data) override;
    // The copies of a syllable in the other scores of the book: "MOFS" (data the edited syllable) takes its
    // words keeping the copy's own styling; "OSel" takes the syllable up (no longer olded) and selects it;
    // "MgMv" with the deleted syllable as data deletes the copy too.
    void CompleteAction(int code, void* data) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    short GetHSpace() const { return m_nHSpace; }
    float GetVSpace() const { return m_fVSpace; }
    unsigned char GetVSpaceMode() const { return m_nVSpaceMode; }

    // How far the view has moved the syllable up to clear a bar number (model units); not stored, not
    // recorded: the view sets it while it paints, and gives it back when the number no longer needs it.
    int GetBarNumberLift() const { return m_nBarNumberLift; }
    void SetBarNumberLift(int lift) { m_nBarNumberLift = lift; }

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    // Run block or spacing changed: the text rectangle is measured again and the view laid out again.
    void TextLayoutChanged();

    short m_nVerse = 0;
    QByteArray m_textBlock;
    unsigned char m_nVoice = 0;
    short m_nHSpace = 0;
    float m_fVSpace = 0.0f;
    unsigned char m_nVSpaceMode = 0;
    short m_nSizePercent = 100;
    unsigned char m_nLyricType = 0;
    CMRect m_textRect;
    signed char m_nDragMode = -1;
    QVector<QPointer<CScLyricMsg>> m_dragRun;
    bool m_bCrowdedOut = false;
    int m_nBarNumberLift = 0;
    std::unique_ptr<CTextEditView> m_pTextView;
    QVector<QPointer<CScBaseNote>> m_noteList;
    bool m_bNoteListValid = false;
};
