<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
<context>
    <name>VorlisScanClass</name>
    <message>
        <source>Cantivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>toolBar_2</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Double Whole-Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Half Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quarter Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eighth Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16th Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>32th Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>64th Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double Whole Rest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole Note-Rest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift+1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Half Note-Rest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift+2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quarter-Note Rest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift+4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eighth-Note Rest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift+8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16th-Note Rest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift+6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>32th Note Rest</source>
        <translation>32th-Note Rest</translation>
    </message>
    <message>
        <source>64th Note Rest</source>
        <translation>64th-Note Rest</translation>
    </message>
    <message>
        <source>128th Note Rest</source>
        <translation>128th-Note Rest</translation>
    </message>
    <message>
        <source>Double Sharp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sharp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double Flat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Natural</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift+N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brackets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Braces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double Dots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Triplet/Change to Triplet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Grace</source>
        <translation>Insert Grace Note</translation>
    </message>
    <message>
        <source>Insert Tie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Slur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upbow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marcato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diminuendo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Staccato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tenuto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fermata</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mezzo Staccatto</source>
        <translation>Mezzo Staccato</translation>
    </message>
    <message>
        <source>Mezzo Stacatto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Staccatissimo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marcatto Staccatto</source>
        <translation>Marcato Staccato</translation>
    </message>
    <message>
        <source>Staccatissimo Tenuto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Staccatto Duro</source>
        <translation>Staccato Duro</translation>
    </message>
    <message>
        <source>Short fermata</source>
        <translation>Short Fermata</translation>
    </message>
    <message>
        <source>Legatto Duro</source>
        <translation>Legato Duro</translation>
    </message>
    <message>
        <source>Marcatto Legatto</source>
        <translation>Marcato Legato</translation>
    </message>
    <message>
        <source>Marcato Staccatissimo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Giuarco</source>
        <translation>Giù arco</translation>
    </message>
    <message>
        <source>Sull'arco</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gruppetto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tremolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trill</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trill Flat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trill Sharp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trill Natural</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left-Hand Pizzicato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Natural Harmonic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NoteSymTool28</source>
        <translation>Harmonic</translation>
    </message>
    <message>
        <source>Upper Mordent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lower Mordent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Triple Mordent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ToolNumber_0</source>
        <translation>Open String</translation>
    </message>
    <message>
        <source>ToolNumber_1</source>
        <translation>Finger 1</translation>
    </message>
    <message>
        <source>ToolNumber_2</source>
        <translation>Finger 2</translation>
    </message>
    <message>
        <source>ToolNumber_3</source>
        <translation>Finger 3</translation>
    </message>
    <message>
        <source>ToolNumber_4</source>
        <translation>Finger 4</translation>
    </message>
    <message>
        <source>ToolNumber_5</source>
        <translation>Finger 5</translation>
    </message>
    <message>
        <source>Caesura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sustain Pedal Engage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sustain Pedal Release</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breath Mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Short Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arpeggio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextEditB</source>
        <translation>Big text</translation>
    </message>
    <message>
        <source>ChordSymbol</source>
        <translation>Chord Symbol</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>G Clef</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>G-clef Ottava Alta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>G-clef Ottava Bassa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soprano</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mezzo-Soprano</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tenor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F Clef</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F-Clef Ottava Bassa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ottava Alta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attava Bassa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quindicesima Bassa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pianississimo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pianissimo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Piano</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mezzo Piano</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mezzo Forte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fortissimo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fortississimo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sforzando</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sforzato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forte-piano</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forzando</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sforzando Piano</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forzato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure Bar Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Staff</source>
        <translation>No Measure Bar</translation>
    </message>
    <message>
        <source>Double Bar Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Bar Lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Begin Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dashed Bar Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double Dashed Bar Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solid Dashed Bar Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dashed Solid Bar Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Recent Pictures/PDFs</translation>
    </message>
    <message>
        <source>Recent projects</source>
        <translation>Recent Projects</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Respell an Accidental</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group Beams</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch to voice...</source>
        <translation>Switch to Voice...</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bar Numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dictionaries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Organize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter Chords</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rehearsal Marks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hidden actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Chord Symbol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+=</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mixer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rewind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag</source>
        <translation>Drag mode</translation>
    </message>
    <message>
        <source>D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open/Close Note Toolbar</source>
        <translation>Note Toolbar</translation>
    </message>
    <message>
        <source>Open/Close Accents/Techniques Toolbar</source>
        <translation>Accents/Techniques Toolbar</translation>
    </message>
    <message>
        <source>F2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open/Close Text Toolbar</source>
        <translation>Lyrics Toolbar</translation>
    </message>
    <message>
        <source>F3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open/Close Clef Toolbar</source>
        <translation>Clef Toolbar</translation>
    </message>
    <message>
        <source>F4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open/Close Dynamics Toolbar</source>
        <translation>Volume Toolbar</translation>
    </message>
    <message>
        <source>F5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open/Close Barlines and Repeats Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Barlines and Repeats</source>
        <translation>Barlines and Repeats Toolbar</translation>
    </message>
    <message>
        <source>F6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Start...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Image/PDF file(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import from Scanner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import from App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import MusicXML</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import by PDF To Musicxml</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Project as ...</source>
        <translation>Save Project As ...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Score File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Score file as ...</source>
        <translation>Save Score File As...</translation>
    </message>
    <message>
        <source>Export as PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as MusicXML</source>
        <translation>Export as Music XML</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as MIDI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as MP3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export to notation software...</source>
        <translation>Export to Notation Software...</translation>
    </message>
    <message>
        <source>Append Score...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage Parts...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Header and Footer...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save project as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print as folding book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Bar...</source>
        <translation>Go to Bar ...</translation>
    </message>
    <message>
        <source>Go to Page...</source>
        <translation>Go to Page ...</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separating from Chord</source>
        <translation>Separate from Chord</translation>
    </message>
    <message>
        <source>Alt+Shift+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuplet Setting...</source>
        <translation>Tuplet Settings ...</translation>
    </message>
    <message>
        <source>Change Tuplet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Stem Direction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Shared Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Respell as Enharmonic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Respell Sharp as Flat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Respell Flat as Sharp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show All Voices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assign Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Voice1</source>
        <translation>To Voice 1</translation>
    </message>
    <message>
        <source>Ctrl+Shift+1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Voice2</source>
        <translation>To Voice 2</translation>
    </message>
    <message>
        <source>Ctrl+Shift+2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Voice3</source>
        <translation>To Voice 3</translation>
    </message>
    <message>
        <source>Ctrl+Shift+3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Voice4</source>
        <translation>To Voice 4</translation>
    </message>
    <message>
        <source>Ctrl+Shift+4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Voice5</source>
        <translation>To Voice 5</translation>
    </message>
    <message>
        <source>Ctrl+Shift+5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Voice6</source>
        <translation>To Voice 6</translation>
    </message>
    <message>
        <source>Ctrl+Shift+6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Voice7</source>
        <translation>To Voice 7</translation>
    </message>
    <message>
        <source>Ctrl+Shift+7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Voice8</source>
        <translation>To Voice 8</translation>
    </message>
    <message>
        <source>Ctrl+Shift+8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift+G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group By Beat</source>
        <translation>Group by Beat</translation>
    </message>
    <message>
        <source>Group By Time</source>
        <translation>Group by Time</translation>
    </message>
    <message>
        <source>Group By 8th</source>
        <translation>Group by 8th</translation>
    </message>
    <message>
        <source>Group By 16th</source>
        <translation>Group by 16th</translation>
    </message>
    <message>
        <source>Group By 32nd</source>
        <translation>Group by 32nd</translation>
    </message>
    <message>
        <source>8th Tremolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16th Tremolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>32nd Tremolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>64th Tremolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Bars...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert a Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Bars...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+Backspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Selected Bars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Backspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bar Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metronome Mark ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Tempo Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start value setting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Page...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DeletePage</source>
        <translation>Delete Page...</translation>
    </message>
    <message>
        <source>Change Instruments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Tempo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+K</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Time Signature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Staff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or Hide Staff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Ossia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Ossia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Organize Staves</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Staff Properties...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separate Note...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transposing Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Alt+T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bar Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Hidden Elements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Staff Names...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Fretboards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Lyric Anchors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Staff Highlight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lyrics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expressions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chords</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hidden Elements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Second Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Third Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Letters for Marks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Set Bar Width When Editing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Set the Number of Bars per System When Editing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Set the Number of Systems per Page When Editing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Return</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+Return</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase the Number of Bars per System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrease the Number of Bars per Systems</source>
        <translation>Decrease the Number of Bars per System</translation>
    </message>
    <message>
        <source>[</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the Number of Bars per System...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase the Number of Systems per Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>}</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrease the Number of Systems per Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>{</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the Number of Systems per Page...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sub-item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Space above Systems</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Space above Staves</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset System Widths</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound When Editing</source>
        <translation>Sound On When Editing</translation>
    </message>
    <message>
        <source>Track Playing Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Original Position When Pause</source>
        <translation>Go to Original Position When Paused</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Notes Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift+P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Preference</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>French</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AboutCantivo</source>
        <translation>About Cantivo</translation>
    </message>
    <message>
        <source>OnlineHelp</source>
        <translation>Online Help</translation>
    </message>
    <message>
        <source>F1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Check for Updates</translation>
    </message>
    <message>
        <source>Scan Assistant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the current bar</source>
        <translation>Select the Current Bar</translation>
    </message>
    <message>
        <source>Return</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move selected notes up</source>
        <translation>Move Selected Notes Up</translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move selected notes down</source>
        <translation>Move Selected Notes Down</translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecting the left note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecting the right note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play Score/Stop Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch to Select mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backspace, Del</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dotted Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation>[none]</translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Lyrics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Chord</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chord Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextEdit</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text to Chord Symbol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moving a whole octave Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift+Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moving a whole octave Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift+Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rescan All Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recognize Remaining Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recognize the pages a stopped recognition has not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TEST_ACTION_1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TEST_ACTION_2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Train ML Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Classify RCE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut Samples from Folder...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan every file in a folder tree and dump the segmented symbol crops, unclassified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generate Outputs for Testing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan every score in a folder tree and export MusicXML, MIDI and PDF into a dated folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch: Include Augmented/Variant Sheets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off: scan only the primary sheet per score (1:1 with the ground-truth MusicXML). On: also scan *.augmented.* and other variants.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display Unknown Music Symbols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Debug image viewer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ocr Lyric Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chord Symbol Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fretboard Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chord Symbol and Fretboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading...</source>
        <translation>Reading ...</translation>
    </message>
    <message>
        <source>Move Graphic File Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move_Graphic_File_Down</source>
        <translation>Move Graphic File Down</translation>
    </message>
    <message>
        <source>Scan Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import From Scanner</source>
        <translation>Import from Scanner</translation>
    </message>
    <message>
        <source>Rescan Current Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open from mobile app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Cantivo Project</source>
        <translation>Save Cantivo Document</translation>
    </message>
    <message>
        <source>Export to Notation Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+W</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Score file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Page Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Staff Connection</source>
        <translation>Organize Staves</translation>
    </message>
    <message>
        <source>Pagesize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add or Remove Instruments...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect or Disconnect Staves...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI Devices...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>actionTitle</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>actionSubTitle</source>
        <translation>Subtitle</translation>
    </message>
    <message>
        <source>actionComposer</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>actionLyricText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transpose Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch between Select and Drag mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete selected element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add two dots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ww</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Long Rest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CresendoMsg</source>
        <translation>Crescendo</translation>
    </message>
    <message>
        <source>Crescendo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DeCresendoMsg</source>
        <translation>Decrescendo</translation>
    </message>
    <message>
        <source>DeCrescendo</source>
        <translation>Decrescendo</translation>
    </message>
    <message>
        <source>Measure Bar Split</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coda Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Volta Brackets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextEditM</source>
        <translation>Medium text</translation>
    </message>
    <message>
        <source>TextEditS</source>
        <translation>Small text</translation>
    </message>
    <message>
        <source>Rehearsal Mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>actionInsertLyric</source>
        <translation>Add Lyrics</translation>
    </message>
    <message>
        <source>Find in Lyrics...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Program Log</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VorlisWindow</name>
    <message>
        <source>msg_download_file_err</source>
        <translation>Error loading file</translation>
    </message>
    <message>
        <source>Find in Lyrics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word to find in the lyrics:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CScoreView</name>
    <message>
        <source>voiceMenuTitle</source>
        <translation>Switch to Voice...</translation>
    </message>
</context>
<context>
    <name>CDlgChangeTime</name>
    <message>
        <source>Bar range if from 1 to </source>
        <translation>Bar range is from 1 to </translation>
    </message>
</context>
<context>
    <name>CDlgBeamGroups</name>
    <message>
        <source>Are you shure you want to set the beam group as default?</source>
        <translation>Are you sure you want to set the beam group as default?</translation>
    </message>
</context>
<context>
    <name>CDlgChangeKey</name>
    <message>
        <source>H</source>
        <translation>B</translation>
    </message>
    <message>
        <source>B</source>
        <translation>Bb</translation>
    </message>
    <message>
        <source>h</source>
        <translation>b</translation>
    </message>
    <message>
        <source>b</source>
        <translation>bb</translation>
    </message>
    <message>
        <source>major</source>
        <translation> major</translation>
    </message>
    <message>
        <source>minor</source>
        <translation> minor</translation>
    </message>
</context>
<context>
    <name>CDlgLongRest</name>
    <message>
        <source>confirmElementsDelMessageBoxText</source>
        <translation>The multimeasure symbol should only be applied to empty bars. This command will delete all elements.</translation>
    </message>
</context>
<context>
    <name>CProperty_OctaveView</name>
    <message>
        <source>Showfromnextsystem</source>
        <translation>Show from next system</translation>
    </message>
</context>
<context>
    <name>CProperty_TrillView</name>
    <message>
        <source>Presshalfnote</source>
        <translation>Press half note</translation>
    </message>
</context>
<context>
    <name>CProperty_NoteTrillView</name>
    <message>
        <source>Presshalfnote</source>
        <translation>Press half note</translation>
    </message>
</context>
<context>
    <name>CProperty_TieSlurView</name>
    <message>
        <source>DividingPoint:</source>
        <translation>Dividing point:</translation>
    </message>
</context>
<context>
    <name>CProperty_NoteSymView</name>
    <message>
        <source>Changevelocity:</source>
        <translation>Change velocity:</translation>
    </message>
    <message>
        <source>Changenotevalue:</source>
        <translation>Change note value:</translation>
    </message>
</context>
<context>
    <name>CProperty_NoteView</name>
    <message>
        <source>Noteheadshape:</source>
        <translation>Notehead shape:</translation>
    </message>
</context>
<context>
    <name>CProperty_TextView</name>
    <message>
        <source>RehearsalMark</source>
        <translation>Rehearsal Mark</translation>
    </message>
</context>
</TS>
