/*
 * Holds the texts, picture names and flags of the assistant's steps in one constant table and
 * turns it into AssistantStep values on request. The table keeps source strings that are merely
 * marked for translation; BuildAssistantSteps looks them up with the translators installed at the
 * time of the call and copies the rest row by row. CDlgScanAssistant builds the list once, walks
 * it by index and reports the row's id in its signals. Position and id therefore have to agree,
 * and a new step needs a row here, an id and a higher kAssistantStepCount.
 */
#include "dialogs/assistant/AssistantSteps.h"

#include <QCoreApplication>

namespace {

// One row of the table. It holds plain pointers to string literals, so it can be filled during
// static initialisation, before a QApplication or a translator exists. The rows are positional
// aggregates: the order of the members is the order of the initialisers below. Exchanging two
// members of the same type, such as the two flags or the title and the description, would still
// compile and silently swap their meaning.
struct StepText
{
    // Goes out with the assistant's enter, exit and action signals. The dialog finds a step by its
    // index and never searches by id, so a row out of place would show one step and announce
    // another: at index 9 the user reads "Step 10 of 20", and listeners must get StepBarlines,
    // which is 9.
    AssistantStepId id;
    // Plain text. It is the heading of the step and also the words painted into the window drawing
    // that LoadAssistantPicture makes when a ScanAssistant_Step picture does not load, where it
    // wraps inside the drawn panel.
    const char* pszTitle;
    // Rich text in the HTML subset of Qt. A label shows it and a QTextDocument measures it in
    // fitHeightToContent, so its length decides the height of the dialog. Adjacent literals are
    // joined without a separator, so the space between two words has to stand inside one of them.
    // Arrows and dashes are written as entities, which keeps the source strings plain ASCII.
    const char* pszDescription;
    // A bare file name, or nullptr, which leaves imagePath empty so that the dialog shows neither
    // a picture nor the preview button. The numbers in the ScanAssistant_Step names count from
    // one: StepSystems with id 1 has Step2, StepTimeSignatures with id 7 has Step8.
    // LoadAssistantPicture compares these names with regard to case, so a renamed file can lose
    // its drawing.
    const char* pszImage; // under the images of the resources
    // Decides whether the "Open Tool" button is visible on the step. The button does no more than
    // emit requestStepAction with the step's id, so true relies on a receiver that has a tool for
    // that id.
    bool bTool;
    // The dialog reads it only for a step with a picture: true puts the picture in the pop-up,
    // within 800 x 560, false shows it beside the text, within 150 x 110. In a row without an
    // image it has no effect. The seven rows with window pictures set it; the two with small
    // pictures, split_measure.PNG and 51663.PNG, do not.
    bool bPreview;
};

// The array bound catches a surplus row as a compile error, but not a missing one: the last
// element would be zero-filled, with id 0, which is StepWelcome, and null texts, so the assistant
// would end on a blank step. QT_TRANSLATE_NOOP yields the bare literal and lets lupdate collect it
// under the context CDlgScanAssistant. The English text is itself the lookup key, so changing it,
// even by a space, parts it from its existing translations until those are updated.
const StepText kSteps[kAssistantStepCount] = {
    {StepWelcome, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Welcome to Your Scanned Score"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p>Your music has just been scanned and converted into editable notation. It is completely "
         "normal if the result does not look perfect yet.</p><p><b>The most important rule in Cantivo:</b>"
         "<br>Structure First &mdash; Details Second!</p><p>Do not start correcting individual notes "
         "immediately. First, the overall structure must be correct: systems, staves, instruments, key "
         "signatures, and time signatures.</p><p>This assistant will guide you through the correct order "
         "step by step.</p>"),
     nullptr, false, false},
    {StepSystems, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Check Systems"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p><b style='color:#5bc8f5;'>Menu:</b>&nbsp; Organize &rarr; System Editor</p><p>A system is "
         "one horizontal group of staves that belong together on the same line. During scanning, systems "
         "can be detected incorrectly &mdash; staves may be split across two systems or merged into "
         "one.</p><p>The System Editor lets you move staves between systems, split or combine them so "
         "that each system matches the original score.</p><p>At this stage, focus only on structure "
         "&mdash; not individual notes.</p>"),
     "ScanAssistant_Step2.jpg", true, true},
    {StepInstruments, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Check Instruments and Sounds"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p><b style='color:#5bc8f5;'>Menu:</b>&nbsp; Organize &rarr; Change Instruments</p><p><b "
         "style='color:#5bc8f5;'>Shortcut:</b>&nbsp; <span "
         "style='font-family:Consolas,monospace;color:#ffc66d;'>Ctrl+Shift+M</span></p><p>Each staff "
         "represents an instrument. During scanning, instrument names or transpositions may be assigned "
         "incorrectly.</p><p>Select a staff and assign the correct instrument sound. This affects "
         "playback and MusicXML export. Compare with the original score and correct as needed.</p>"),
     "ScanAssistant_Step3.jpg", true, true},
    {StepStaffNames, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Verify Staff Names"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p><b style='color:#5bc8f5;'>Menu:</b>&nbsp; View &rarr; Show Staff Names</p><p>Staff names "
         "help you identify which instrument plays each staff, especially in multi-staff scores.</p><p>"
         "Enable <b>Show Staff Names</b> to display them on the left side of the systems. If names are "
         "missing or incorrect, the instrument assignment likely needs correction.</p><p>If instruments "
         "change during the piece, do not worry &mdash; this will be handled in the next step.</p>"),
     "ScanAssistant_Step4.jpg", true, true},
    {StepLinkStaves, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Link Staves Across Systems"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p><b style='color:#5bc8f5;'>Menu:</b>&nbsp; View &rarr; Show Staff Highlights</p><p>In many "
         "scores, instruments do not appear in every system. Cantivo must understand that a staff in one "
         "system belongs to the same instrument in the next.</p><p>Activate <b>Show Staff Highlights</b> "
         "to visualize these connections. The System Manager helps you connect matching staves across "
         "systems so instruments continue correctly.</p><p>This prevents instruments from switching "
         "unexpectedly and ensures correct playback and structure.</p>"),
     "ScanAssistant_Step5.jpg", true, true},
    {StepStaffBrackets, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Organize Staves and Brackets"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p><b style='color:#5bc8f5;'>Menu:</b>&nbsp; Organize &rarr; Organize Staves</p><p>This step "
         "controls how staves are visually connected. Use it to add or remove braces, brackets, or "
         "barline connections between staves.</p><p>For example, piano staves are usually connected with "
         "a brace, and instrument groups with brackets.</p><p>Match the connections to the original score "
         "before continuing.</p>"),
     "ScanAssistant_Step6.jpg", true, true},
    {StepKeySignatures, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Check Key Signatures"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p><b style='color:#5bc8f5;'>Menu:</b>&nbsp; Organize &rarr; Change Key</p><p><b "
         "style='color:#5bc8f5;'>Shortcut:</b>&nbsp; <span "
         "style='font-family:Consolas,monospace;color:#ffc66d;'>Ctrl+K</span></p><p>The key signature "
         "defines which notes are sharpened or flattened throughout the score. If it is wrong, many notes "
         "will appear incorrect even if scanned properly.</p><p>You can apply key changes to the entire "
         "score or to selected staves/measures.</p><p>Always correct key signatures before fixing "
         "individual accidentals &mdash; many note issues resolve automatically once the key is "
         "correct.</p>"),
     "ScanAssistant_Step7.jpg", true, true},
    {StepTimeSignatures, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Check Time Signatures"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p><b style='color:#5bc8f5;'>Menu:</b>&nbsp; Organize &rarr; Change Time Signature</p><p><b "
         "style='color:#5bc8f5;'>Shortcut:</b>&nbsp; <span "
         "style='font-family:Consolas,monospace;color:#ffc66d;'>Ctrl+Shift+T</span></p><p>Time signatures "
         "define how many beats each measure contains. Incorrect time signatures often cause blue error "
         "markings and rhythm problems.</p><p>Use <b>Edit &rarr; Select All</b> (<span "
         "style='font-family:Consolas,monospace;color:#ffc66d;'>Ctrl+A</span>) to select the entire score "
         "before applying a global change.</p><p>Correct time signatures before editing rhythms &mdash; "
         "this often fixes many errors automatically.</p>"),
     "ScanAssistant_Step8.jpg", true, true},
    {StepToolbars, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Understanding the Toolbars"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p>Cantivo uses several toolbars to insert and edit musical symbols. Each toolbar focuses on a "
         "specific type of element: notes, text, dynamics, clefs, or barlines.</p><p>Toolbars work in two "
         "ways: you can select existing elements and modify them, or choose a tool and insert new "
         "elements.</p><p>You do not need to learn all toolbars at once. The assistant will open the "
         "relevant toolbar automatically when needed.</p>"),
     nullptr, false, false},
    {StepBarlines, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Check and Fix Barlines"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p><b style='color:#5bc8f5;'>Toolbar:</b>&nbsp; Barlines and Repeats</p><p>Barlines define "
         "where one measure ends and the next begins. Missing or incorrect barlines cause rhythm errors "
         "and incomplete measures.</p><p>Use the Barlines toolbar to insert missing barlines, replace "
         "incorrect ones, or remove extra barlines. Always correct barlines before adjusting note "
         "values.</p><p>If a long blue line marks errors over multiple bars, a barline is likely missing "
         "&mdash; select the red-stripe tool and click the position to insert it.</p>"),
     "split_measure.PNG", true, false},
    {StepClefs, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Verify Clefs"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p><b style='color:#5bc8f5;'>Toolbar:</b>&nbsp; Clefs</p><p>Clefs define how notes are read on "
         "a staff. If a clef is wrong, all notes on that staff may appear incorrect.</p><p>Use the Clefs "
         "toolbar to replace incorrect clefs or insert missing ones. Clef changes can occur not only at "
         "the start but also within the piece.</p><p>Always verify clefs before correcting individual "
         "pitches.</p>"),
     nullptr, true, false},
    {StepNoteToolbar, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Working with the Note Toolbar"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p><b style='color:#5bc8f5;'>Toolbar:</b>&nbsp; Notes and Rests</p><p>The Note Toolbar is used "
         "to edit note values, accidentals, dots, tuplets, ties, and grace notes.</p><p>When correcting "
         "scans, it is usually better to <b>modify existing notes</b> rather than deleting and "
         "re-entering them. This preserves timing and alignment and reduces the risk of creating new "
         "rhythm errors.</p>"),
     "51663.PNG", true, false},
    {StepErrorMarkings, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Understanding Error Markings"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p>Cantivo highlights structural problems using colored markings:</p><p><span "
         "style='color:#0198CF;'>&#9632;</span>&nbsp;<b style='color:#0198CF;'>Light blue</b> &mdash; too "
         "many notes<br><span style='color:#4466ff;'>&#9632;</span>&nbsp;<b style='color:#4466ff;'>Dark "
         "blue</b> &mdash; too few notes (incomplete measure)</p><p>These markings show where structural "
         "corrections are still needed. Most disappear automatically after fixing time signatures, "
         "barlines, or voices.</p><p>Do not ignore these markings before exporting.</p>"),
     nullptr, false, false},
    {StepVoices, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Understanding Voices"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p><b style='color:#5bc8f5;'>Menu:</b>&nbsp; Notes &rarr; Switch to Voice</p><p><b "
         "style='color:#5bc8f5;'>Shortcuts:</b>&nbsp; <span "
         "style='font-family:Consolas,monospace;color:#ffc66d;'>Ctrl+1</span> &ndash; <span "
         "style='font-family:Consolas,monospace;color:#ffc66d;'>Ctrl+8</span> (select voice) &nbsp; <span "
         "style='font-family:Consolas,monospace;color:#ffc66d;'>Ctrl+0</span> (all voices)</p><p>A single "
         "staff can contain multiple voices, for example in piano or choral music. During scanning, notes "
         "may be assigned to the wrong voice, causing rhythm conflicts or overlaps.</p><p>Use voice "
         "commands to select or reassign voices. You can temporarily hide voices in the Properties window "
         "to focus on one voice at a time.</p>"),
     nullptr, false, false},
    {StepShortcuts, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Keyboard Shortcuts"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p><b style='color:#5bc8f5;'>Menu:</b>&nbsp; Options &rarr; Edit Shortcuts</p><p>Cantivo "
         "provides keyboard shortcuts for many common actions. Shortcuts are optional &mdash; not "
         "required to use the program.</p><p>Learning a few basic shortcuts can significantly speed up "
         "your workflow. You can view, edit, and customize all shortcuts in the Shortcuts window.</p>"),
     nullptr, true, false},
    {StepScanIssues, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Common Scan Issues"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p>Some recognition issues occur frequently:</p><p style='margin-left:8px;'><span "
         "style='color:#5bc8f5;'>&#9679;</span>&nbsp; Notes may be detected as <b>accidentals</b><br>"
         "<span style='color:#5bc8f5;'>&#9679;</span>&nbsp; <b>Grace notes</b> may appear incorrectly<br>"
         "<span style='color:#5bc8f5;'>&#9679;</span>&nbsp; <b>Tuplets</b> may have wrong groupings</p><p>"
         "These are normal scanning challenges. Always check structure first &mdash; many of these issues "
         "resolve automatically after correcting time signatures or voices.</p><p>Use the Note Toolbar "
         "and context menus to fix remaining cases.</p>"),
     nullptr, false, false},
    {StepNoteCorrections, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Quick Note Corrections"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p><b style='color:#5bc8f5;'>Stem Direction:</b>&nbsp; <span "
         "style='font-family:Consolas,monospace;color:#ffc66d;'>Ctrl+D</span></p><p><b "
         "style='color:#5bc8f5;'>Group Beams:</b>&nbsp; <span "
         "style='font-family:Consolas,monospace;color:#ffc66d;'>Shift+G</span> &nbsp;/&nbsp; <span "
         "style='font-family:Consolas,monospace;color:#ffc66d;'>Shift+S</span></p><p>Stem direction and "
         "beam grouping affect readability. Cantivo may choose a technically correct but visually unusual "
         "result.</p><p>These changes do not affect playback and should be done after rhythm and voices "
         "are correct.</p>"),
     nullptr, false, false},
    {StepLyricsChords, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Lyrics and Chord Symbols"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p><b style='color:#5bc8f5;'>Toolbar:</b>&nbsp; Text Elements</p><p>Lyrics and chord symbols "
         "are text elements but behave differently. Lyrics are anchored to notes, while chord symbols "
         "transpose with the key.</p><p>Use the Text toolbar to edit lyrics, chord symbols, titles, and "
         "other text.</p><p>If an element was recognized as the wrong text type, use the context menu and "
         "<b>Change To</b> to correct it.</p>"),
     nullptr, true, false},
    {StepLyricAnchors, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Show Lyric Anchors"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p><b style='color:#5bc8f5;'>Menu:</b>&nbsp; View &rarr; Show Lyric Anchors</p><p>Lyric anchors "
         "show which note each syllable is attached to. This is useful when lyrics appear shifted or "
         "misaligned.</p><p>Enable lyric anchors to adjust these connections manually. Correct anchoring "
         "ensures clean playback and accurate export.</p>"),
     nullptr, true, false},
    {StepTitleInfo, QT_TRANSLATE_NOOP("CDlgScanAssistant", "Title and Score Information"),
     QT_TRANSLATE_NOOP(
         "CDlgScanAssistant",
         "<p><b style='color:#5bc8f5;'>Menu:</b>&nbsp; Window &rarr; Properties</p><p>Titles, subtitles, "
         "and composer names are special text elements with their own properties.</p><p>Use the "
         "Properties window to adjust font, size, alignment, and visibility consistently.</p><p>This step "
         "is optional but recommended before exporting or printing &mdash; it gives the score a clean and "
         "professional appearance.</p>"),
     nullptr, true, false},
};

} // namespace

// Returns a new list in table order. Its texts are in the language of the translators installed
// now; one installed later does not change a list already built. Where no translation is found,
// the English source comes back, so titles and descriptions are filled in either way. The dialog
// keeps the list it got in initAssistant, also through retranslate, and looks the stored texts up
// once more whenever it shows a step.
QList<AssistantStep> BuildAssistantSteps()
{
    QList<AssistantStep> steps;
    // Each field of AssistantStep is set by hand; a member added to both structs has to be copied
    // here as well, or it keeps its default without a warning.
    for (const StepText& text : kSteps) {
        AssistantStep step;
        step.id = text.id;
        // The context has to equal the one given to QT_TRANSLATE_NOOP in the table, else the
        // lookup finds nothing and the English text is shown.
        step.title = QCoreApplication::translate("CDlgScanAssistant", text.pszTitle);
        step.description = QCoreApplication::translate("CDlgScanAssistant", text.pszDescription);
        // Without this test the prefix alone would make a path that is not empty, while the dialog
        // and LoadAssistantPicture both take an empty path to mean "no picture". For StepSystems
        // the result is :/Image/Resources/images/ScanAssistant_Step2.jpg, where the leading colon
        // names Qt's resource system.
        if (text.pszImage)
            step.imagePath = QStringLiteral(":/Image/Resources/images/") + QLatin1String(text.pszImage);
        step.hasToolAction = text.bTool;
        step.imageAsPreview = text.bPreview;
        // Appending in table order keeps index and id equal: the fourth row becomes steps.at(3),
        // StepStaffNames.
        steps << step;
    }
    return steps;
}
