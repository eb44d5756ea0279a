#pragma once

class CScScore;

// What a header or footer asks of the editor when it is double-clicked: the header and footer dialog and the
// refresh of the score view. Both live in higher layers than the score model; the application registers its
// services at start-up; a tool or a test registers HeadlessScHeaderFooterHost. The form is that of every
// library's upward services (see CMAppServices).
class ScHeaderFooterHost
{
public:
    virtual ~ScHeaderFooterHost();

    static ScHeaderFooterHost* Get();
    static void Register(ScHeaderFooterHost* host);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true when it
    // was.
    static bool Unregister(const ScHeaderFooterHost* p);
    static void Reset();

    // Runs the modal header and footer dialog over the main window for one text of the score (identity 1
    // header 1, 2 header 2, 3 footer 1, 4 footer 2). True when the user accepted it.
    virtual bool EditHeaderFooter(CScScore* score, int identity) = 0;
    // Refreshes the editor frame's score view and redraws it with the score laid out again.
    virtual void RedrawScoreWithLayout(CScScore* score) = 0;
};

// No dialog and no view: a double click opens nothing.
class HeadlessScHeaderFooterHost : public ScHeaderFooterHost
{
public:
    bool EditHeaderFooter(CScScore* score, int identity) override { return false; }
    void RedrawScoreWithLayout(CScScore* score) override {}
};
