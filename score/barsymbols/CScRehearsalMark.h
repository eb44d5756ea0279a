#pragma once

#include "foundation/draw/CMFont.h"
#include "score/barsymbols/CScGuideMsg.h"

#include <QPointer>

class CScBar;
class QObject;

// A rehearsal mark of a bar column (kind "RhsM"): a letter sequence or number in a frame (a square with
// rounded corners, a circle or a triangle) over the column. Flag 16 lets the score-wide numbering give it its
// text; flag 17 makes that text digits instead of letters.
//
// Stream: 70 text (when not empty), 71 font (family, size, style), 72 frame thickness, 73 corner radius,
// 74 frame padding, 75 frame shape (int16 each, always), then the base tags. Frame values are limited as
// ClampFrameValue says wherever they are set or read; a shape outside 0 to 2 reads as 0.
class CScRehearsalMark : public CScGuideMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropText = 70,
        kPropFont = 71,
        kPropFrameThickness = 72,
        kPropCornerRadius = 73,
        kPropFramePadding = 74,
        kPropFrameShape = 75,
    };
    static constexpr unsigned int kFlagAutoSequence = 1u << 16;
    static constexpr unsigned int kFlagNumbers = 1u << 17;
    static constexpr int kDefaultFrameThickness = 135;
    static constexpr int kDefaultFrameValue = 100;

    Q_INVOKABLE explicit CScRehearsalMark(CScObject* superObject = nullptr);
    ~CScRehearsalMark() override;

    CMString GetText() const { return m_text; }
    // Sets the text, recorded when asked; nothing when unchanged.
    void SetText(const QString& text, bool record);
    bool IsNumbered() const { return GetFlag(kFlagNumbers); }
    // Text from a number (below 1 counts as 1): digits with flag 17, else letters (recorded).
    void SetNumber(short number);
    // Letters count like spreadsheet columns: A .. Z, AA .. AZ, BA .. ZZ, AAA ...
    static QString NumberToText(int number, bool digits);
    // A value of 0 or less is the field's default; then it is kept within 10 to 3000.
    static int ClampFrameValue(int value, int standard);

    CMFont GetFont() const { return m_font; }
    void SetFont(const CMFont& font);
    // The font's family, or the default rehearsal-mark font's when the mark's has none.
    CMString GetFontName() const;
    // The font's size in points, with the fallbacks of an unset font (GetFontSizeOf).
    int GetFontSize() const { return GetFontSizeOf(m_font); }
    // Style bits: 1 bold, 2 italic, 4 underline.
    int GetFontStyle() const { return m_font.GetStyle(); }
    // Each changes one of the three and keeps the other two (recorded through SetFont).
    void SetFontName(const CMString& name);
    void SetFontSize(int size);
    void SetFontStyle(int style);
    static CMFont MakeFont(const CMString& name, int size, int style);
    // A font's size: its size, else its point size, its pixel size, the default rehearsal-mark font's size,
    // and 24 when none of them is set.
    static int GetFontSizeOf(const CMFont& font);
    short GetFrameThickness() const { return m_nFrameThickness; }
    short GetCornerRadius() const { return m_nCornerRadius; }
    short GetFramePadding() const { return m_nFramePadding; }
    // 0 square, 1 circle, 2 triangle.
    short GetFrameShape() const { return m_nFrameShape; }
    void SetFrameThickness(int value, bool record);
    void SetCornerRadius(int value, bool record);
    void SetFramePadding(int value, bool record);
    void SetFrameShape(int shape, bool record);

    // A new mark in the column (the bar's when none is given; without a bar, the column's bar in the score's
    // first staff) copied from this prototype: text, font, frame and flags, with its aliases. Null without a
    // column.
    CScRehearsalMark* AddToColumn(CScBar* bar, CScGuideBar* column = nullptr, CScScore* score = nullptr);

    // The open property dialog, guarded: the dialog may close first, or the mark may go first.
    QObject* GetDialog() const { return m_pDialog.data(); }
    void SetDialog(QObject* dialog) { m_pDialog = dialog; }
    void ForgetDialog(QObject* dialog);

    void CopyData(CScObject* other) override;
    // "ChGM" with the source mark as data: its font, text, frame and flags, then the marks are numbered again.
    void CompleteAction(int code, void* data) override;
    // "FtUp": the text page's font record gives the mark its family, size and style (recorded); an empty
    // family or a size of 0 (a record of a mixed selection) keeps the mark's own. Other codes as any object.
    int SetAttribute(int code, int value, void* data) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    // The marks after it are numbered again once it has gone.
    void Delete(bool invalidate) override;

    CMRect GetAliasRect(CScObject* alias) override;
    // The frame's rectangle less the room the drawing leaves around it (8 on every side).
    void AddAliasRect(CScObject* alias, CMRectsBound* outline, CMPoint origin, bool flag) override;
    // Its whole rectangle takes a press, not only its ink.
    short HitTestAlias(CMDC*, QPoint* point, CScObject* alias) override { return HitTestAliasRect(point, alias); }
    // The alias stands one and a half staff heights above the mark's own offset point, each further mark of
    // the column one step (font size × 6.4) higher, at the bar's start. By the position preference its frame
    // starts at that point (0) or is centred on it.
    void PlaceAlias(CScObject* alias) override;
    // Placed centred whatever the preference says: a part score lays its marks out so.
    void PlaceAliasCentered(CScObject* alias);
    // How many rehearsal marks at its own time (the bar's start, or one beat) precede this one in its column;
    // 0 outside a column.
    int GetIndexInColumn() const;
    // Half the outer width of the frame, from an estimate of the text's width (the font size per character,
    // two thirds of it each for longer texts); 0 without a score.
    int GetHalfFrameWidth();
    // In the first bar of a system the mark moves right past the clef, to where the key signature begins:
    // the column's key-signature position less the space before the key. 0 elsewhere.
    int GetHorizontalShift(CScObject* alias);
    void DrawSymbol(CMDC* dc, CScScore* score, CScObject* alias) override;
    bool EditProperties() override;
    // While the score places a rehearsal mark, a click in a bar adds a mark of the score's rehearsal colour to
    // the column ("AdRM") and numbers the marks again.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    CScRehearsalMark* PlaceInColumnOf(CScBar* bar);

    // The inner width and height of a frame of that shape round a text of width T at font size S (model
    // units), with the margins.
    static void CalcFrameSize(int shape, int S, int T, int top, int bottom, int left, int right, int* w, int* h);

private:
    void PlaceAliasAt(CScObject* alias, bool centred);

    CMString m_text;
    CMFont m_font;
    short m_nFrameThickness = kDefaultFrameThickness;
    short m_nCornerRadius = kDefaultFrameValue;
    short m_nFramePadding = kDefaultFrameValue;
    short m_nFrameShape = 0;
    QPointer<QObject> m_pDialog;
};
