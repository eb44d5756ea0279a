<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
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
        <translation>Doppelte Ganze</translation>
    </message>
    <message>
        <source>Whole Note</source>
        <translation>Ganze Note</translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Half Note</source>
        <translation>Halbe Note</translation>
    </message>
    <message>
        <source>2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quarter Note</source>
        <translation>Viertelnote</translation>
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eighth Note</source>
        <translation>Achtelnote</translation>
    </message>
    <message>
        <source>8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16th Note</source>
        <translation>Sechzehntelnote</translation>
    </message>
    <message>
        <source>6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>32th Note</source>
        <translation>32tel-Note</translation>
    </message>
    <message>
        <source>64th Note</source>
        <translation>64tel-Note</translation>
    </message>
    <message>
        <source>Double Whole Rest</source>
        <translation>Doppelte ganze Pause</translation>
    </message>
    <message>
        <source>Whole Note-Rest</source>
        <translation>Ganze Pause</translation>
    </message>
    <message>
        <source>Shift+1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Half Note-Rest</source>
        <translation>Halbe Pause</translation>
    </message>
    <message>
        <source>Shift+2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quarter-Note Rest</source>
        <translation>Viertelpause</translation>
    </message>
    <message>
        <source>Shift+4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eighth-Note Rest</source>
        <translation>Achtelpause</translation>
    </message>
    <message>
        <source>Shift+8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16th-Note Rest</source>
        <translation>Sechzehntelpause</translation>
    </message>
    <message>
        <source>Shift+6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>32th Note Rest</source>
        <translation>32tel-Pause</translation>
    </message>
    <message>
        <source>64th Note Rest</source>
        <translation>64tel-Pause</translation>
    </message>
    <message>
        <source>128th Note Rest</source>
        <translation>128tel-Pause</translation>
    </message>
    <message>
        <source>Double Sharp</source>
        <translation>Doppelkreuz</translation>
    </message>
    <message>
        <source>Sharp</source>
        <translation>Kreuz</translation>
    </message>
    <message>
        <source>#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flat</source>
        <translation>Notenschrift b</translation>
    </message>
    <message>
        <source>B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double Flat</source>
        <translation>Doppel-b</translation>
    </message>
    <message>
        <source>Natural</source>
        <translation>Auflösungszeichen</translation>
    </message>
    <message>
        <source>Shift+N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brackets</source>
        <translation>Eckige Klammern</translation>
    </message>
    <message>
        <source>Braces</source>
        <translation>Klammern</translation>
    </message>
    <message>
        <source>Dot</source>
        <translation>Punktierung</translation>
    </message>
    <message>
        <source>Double Dots</source>
        <translation>Doppelte Punktierung</translation>
    </message>
    <message>
        <source>Insert Triplet/Change to Triplet</source>
        <translation>Triolen einfügen</translation>
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Grace</source>
        <translation>Vorschlagsnote einfügen</translation>
    </message>
    <message>
        <source>Insert Tie</source>
        <translation>Haltebogen einfügen</translation>
    </message>
    <message>
        <source>9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Slur</source>
        <translation>Bindebogen einfügen</translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upbow</source>
        <translation>Aufstrich</translation>
    </message>
    <message>
        <source>Marcato</source>
        <translation>Marcato</translation>
    </message>
    <message>
        <source>Accent</source>
        <translation>Akzent</translation>
    </message>
    <message>
        <source>Diminuendo</source>
        <translation>Diminuendo</translation>
    </message>
    <message>
        <source>Staccato</source>
        <translation>Staccato</translation>
    </message>
    <message>
        <source>Tenuto</source>
        <translation>Tenuto</translation>
    </message>
    <message>
        <source>Fermata</source>
        <translation>Fermate</translation>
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
        <translation>Staccatissimo</translation>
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
        <translation>Kurze Fermate</translation>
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
        <translation>Abstrich</translation>
    </message>
    <message>
        <source>Sull'arco</source>
        <translation>Aufstrich</translation>
    </message>
    <message>
        <source>Gruppetto</source>
        <translation>Doppelschlag</translation>
    </message>
    <message>
        <source>Tremolo</source>
        <translation>Tremolo</translation>
    </message>
    <message>
        <source>Trill</source>
        <translation>Triller</translation>
    </message>
    <message>
        <source>Trill Flat</source>
        <translation>Triller b</translation>
    </message>
    <message>
        <source>Trill Sharp</source>
        <translation>Triller Kreuz</translation>
    </message>
    <message>
        <source>Trill Natural</source>
        <translation>Triller aufgelöst</translation>
    </message>
    <message>
        <source>Left-Hand Pizzicato</source>
        <translation>Pizzicato l.H.</translation>
    </message>
    <message>
        <source>Natural Harmonic</source>
        <translation>Oberton</translation>
    </message>
    <message>
        <source>NoteSymTool28</source>
        <translation>Oberton</translation>
    </message>
    <message>
        <source>Upper Mordent</source>
        <translation>Mordent</translation>
    </message>
    <message>
        <source>Lower Mordent</source>
        <translation>Unterer Mordent</translation>
    </message>
    <message>
        <source>Triple Mordent</source>
        <translation>Triolen Mordent</translation>
    </message>
    <message>
        <source>ToolNumber_0</source>
        <translation>Leere Saite</translation>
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
        <translation>Zäsur</translation>
    </message>
    <message>
        <source>Sustain Pedal Engage</source>
        <translation>Pedal</translation>
    </message>
    <message>
        <source>Sustain Pedal Release</source>
        <translation>Pedal-Ende</translation>
    </message>
    <message>
        <source>Breath Mark</source>
        <translation>Atemzeichen</translation>
    </message>
    <message>
        <source>Short Pause</source>
        <translation>Kurze Pause</translation>
    </message>
    <message>
        <source>Arpeggio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextEditB</source>
        <translation>Text groß</translation>
    </message>
    <message>
        <source>ChordSymbol</source>
        <translation>Akkordsymbol</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>Vortragsbezeichnung</translation>
    </message>
    <message>
        <source>G Clef</source>
        <translation>Violinschlüssel</translation>
    </message>
    <message>
        <source>G-clef Ottava Alta</source>
        <translation>Violinschlüssel 8va</translation>
    </message>
    <message>
        <source>G-clef Ottava Bassa</source>
        <translation>Violinschlüssel 8vb</translation>
    </message>
    <message>
        <source>Soprano</source>
        <translation>Sopranschlüssel</translation>
    </message>
    <message>
        <source>Mezzo-Soprano</source>
        <translation>Mezzosopran-Schlüssel</translation>
    </message>
    <message>
        <source>Alto</source>
        <translation>Altschlüssel</translation>
    </message>
    <message>
        <source>Tenor</source>
        <translation>Tenorschlüssel</translation>
    </message>
    <message>
        <source>F Clef</source>
        <translation>Bassschlüssel</translation>
    </message>
    <message>
        <source>F-Clef Ottava Bassa</source>
        <translation>Bassschlüssel 8vb</translation>
    </message>
    <message>
        <source>Ottava Alta</source>
        <translation>oktaviert</translation>
    </message>
    <message>
        <source>Attava Bassa</source>
        <translation>oktaviert (unten)</translation>
    </message>
    <message>
        <source>Quindicesima Bassa</source>
        <translation>doppelt oktaviert</translation>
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
        <translation>Mezzopiano</translation>
    </message>
    <message>
        <source>Mezzo Forte</source>
        <translation>Mezzoforte</translation>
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
        <translation>Normaler Taktstrich</translation>
    </message>
    <message>
        <source>Staff</source>
        <translation>Kein Taktstrich</translation>
    </message>
    <message>
        <source>Double Bar Line</source>
        <translation>Doppelstrich</translation>
    </message>
    <message>
        <source>End Bar Lines</source>
        <translation>Schlussstrich</translation>
    </message>
    <message>
        <source>Begin Repeat</source>
        <translation>Wiederholung Beginn</translation>
    </message>
    <message>
        <source>End Repeat</source>
        <translation>Wiederholung Ende</translation>
    </message>
    <message>
        <source>Dashed Bar Line</source>
        <translation>Gestrichelter Taktstrich</translation>
    </message>
    <message>
        <source>Double Dashed Bar Line</source>
        <translation>Doppelt gestrichelter Taktstrich</translation>
    </message>
    <message>
        <source>Solid Dashed Bar Line</source>
        <translation>Normaler und gestrichelter Taktstrich</translation>
    </message>
    <message>
        <source>Dashed Solid Bar Line</source>
        <translation>Gestrichelter und normaler Taktstrich</translation>
    </message>
    <message>
        <source>Single Repeat</source>
        <translation>Einzelne Wiederholung</translation>
    </message>
    <message>
        <source>Double Repeat</source>
        <translation>Doppelte Wiederholung</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Letzte Bilder / PDFs</translation>
    </message>
    <message>
        <source>Recent projects</source>
        <translation>Letzte Projekte</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Noten</translation>
    </message>
    <message>
        <source>Respell an Accidental</source>
        <translation>Vorzeichen anpassen</translation>
    </message>
    <message>
        <source>Change Voice</source>
        <translation>In andere Stimme verschieben</translation>
    </message>
    <message>
        <source>Group Beams</source>
        <translation>Balkengruppierung</translation>
    </message>
    <message>
        <source>Switch to voice...</source>
        <translation>Andere Stimme bearbeiten...</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Takt</translation>
    </message>
    <message>
        <source>Bar Numbers</source>
        <translation>Taktzahlen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Dictionaries</source>
        <translation>Wörterbücher</translation>
    </message>
    <message>
        <source>Organize</source>
        <translation>Organisieren</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Filter Chords</source>
        <translation>Akkordfilter</translation>
    </message>
    <message>
        <source>Rehearsal Marks</source>
        <translation>Probenmarken</translation>
    </message>
    <message>
        <source>Select...</source>
        <translation>Auswählen...</translation>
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
        <translation>Akkordsymbol anzeigen</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Hineinzoomen</translation>
    </message>
    <message>
        <source>Ctrl+=</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Herauszoomen</translation>
    </message>
    <message>
        <source>Ctrl+-</source>
        <translation>Strg+-</translation>
    </message>
    <message>
        <source>Change Layout</source>
        <translation>Layout ändern</translation>
    </message>
    <message>
        <source>Mixer</source>
        <translation>Mischpult</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Rewind</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag</source>
        <translation>Ziehen-Modus</translation>
    </message>
    <message>
        <source>D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Radierer</translation>
    </message>
    <message>
        <source>Open/Close Note Toolbar</source>
        <translation>Noten-Toolbar</translation>
    </message>
    <message>
        <source>Open/Close Accents/Techniques Toolbar</source>
        <translation>Akzente/Spieltechniken-Toolbar</translation>
    </message>
    <message>
        <source>F2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open/Close Text Toolbar</source>
        <translation>Text-Toolbar</translation>
    </message>
    <message>
        <source>F3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open/Close Clef Toolbar</source>
        <translation>Schlüssel-Toolbar</translation>
    </message>
    <message>
        <source>F4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open/Close Dynamics Toolbar</source>
        <translation>Dynamik-Toolbar</translation>
    </message>
    <message>
        <source>F5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open/Close Barlines and Repeats Toolbar</source>
        <translation>Taktstriche und Wiederholungen-Toolbar</translation>
    </message>
    <message>
        <source>Barlines and Repeats</source>
        <translation>Taktstriche und Wiederholungen-Toolbar</translation>
    </message>
    <message>
        <source>F6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Start...</source>
        <translation>Schnellstart</translation>
    </message>
    <message>
        <source>Ctrl+Shift+N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Strg+N</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Strg+O</translation>
    </message>
    <message>
        <source>Import Image/PDF file(s)</source>
        <translation>Bild/PDF importieren</translation>
    </message>
    <message>
        <source>Ctrl+G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import from Scanner</source>
        <translation>Bild einscannen</translation>
    </message>
    <message>
        <source>Ctrl+H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import from App</source>
        <translation>App-Aufnahme importieren</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import MusicXML</source>
        <translation>MusicXML importieren</translation>
    </message>
    <message>
        <source>Import by PDF To Musicxml</source>
        <translation>PDF über MusicXML importieren</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Project as ...</source>
        <translation>Projekt speichern als …</translation>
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
        <translation>Datei sichern</translation>
    </message>
    <message>
        <source>Save Score file as ...</source>
        <translation>Datei sichern als...</translation>
    </message>
    <message>
        <source>Export as PDF</source>
        <translation>PDF exportieren</translation>
    </message>
    <message>
        <source>Export as MusicXML</source>
        <translation>MusicXML exportieren</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as MIDI</source>
        <translation>MIDI exportieren</translation>
    </message>
    <message>
        <source>Ctrl+Shift+D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as MP3</source>
        <translation>MP3 exportieren</translation>
    </message>
    <message>
        <source>Export to notation software...</source>
        <translation> In Notensatzprogramm exportieren</translation>
    </message>
    <message>
        <source>Append Score...</source>
        <translation>Partitur anfügen...</translation>
    </message>
    <message>
        <source>Manage Parts...</source>
        <translation>Stimmauszüge verwalten...</translation>
    </message>
    <message>
        <source>P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Header and Footer...</source>
        <translation>Kopf- und Fußzeile bearbeiten</translation>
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
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Strg+P</translation>
    </message>
    <message>
        <source>Print as folding book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close File</source>
        <translation>Projekt schließen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Strg+Z</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation>Strg+Y</translation>
    </message>
    <message>
        <source>Go to Bar...</source>
        <translation>Springe zu Takt ...</translation>
    </message>
    <message>
        <source>Go to Page...</source>
        <translation>Springe zu Seite ...</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Pate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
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
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separating from Chord</source>
        <translation>Vom Akkord abtrennen</translation>
    </message>
    <message>
        <source>Alt+Shift+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuplet Setting...</source>
        <translation>N-tolen-Einstellungen ...</translation>
    </message>
    <message>
        <source>Change Tuplet</source>
        <translation>N-tole ändern</translation>
    </message>
    <message>
        <source>Show Voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Stem Direction</source>
        <translation>Halsrichtung ändern</translation>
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
        <translation>Enharmonisch verwechseln</translation>
    </message>
    <message>
        <source>Ctrl+Shift+A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Respell Sharp as Flat</source>
        <translation>Wandle Kreuz in b um</translation>
    </message>
    <message>
        <source>Respell Flat as Sharp</source>
        <translation>Wandle b in Kreuz um</translation>
    </message>
    <message>
        <source>Show All Voices</source>
        <translation>Alle Stimmen anzeigen</translation>
    </message>
    <message>
        <source>Ctrl+0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 1</source>
        <translation>Stimme 1</translation>
    </message>
    <message>
        <source>Ctrl+1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 2</source>
        <translation>Stimme 2</translation>
    </message>
    <message>
        <source>Ctrl+2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 3</source>
        <translation>Stimme 3</translation>
    </message>
    <message>
        <source>Ctrl+3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 4</source>
        <translation>Stimme 4</translation>
    </message>
    <message>
        <source>Ctrl+4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 5</source>
        <translation>Stimme 5</translation>
    </message>
    <message>
        <source>Ctrl+5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 6</source>
        <translation>Stimme 6</translation>
    </message>
    <message>
        <source>Ctrl+6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 7</source>
        <translation>Stimme 7</translation>
    </message>
    <message>
        <source>Ctrl+7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice 8</source>
        <translation>Stimme 8</translation>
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
        <translation>In Stimme 1</translation>
    </message>
    <message>
        <source>Ctrl+Shift+1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Voice2</source>
        <translation>In Stimme 2</translation>
    </message>
    <message>
        <source>Ctrl+Shift+2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Voice3</source>
        <translation>In Stimme 3</translation>
    </message>
    <message>
        <source>Ctrl+Shift+3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Voice4</source>
        <translation>In Stimme 4</translation>
    </message>
    <message>
        <source>Ctrl+Shift+4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Voice5</source>
        <translation>In Stimme 5</translation>
    </message>
    <message>
        <source>Ctrl+Shift+5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Voice6</source>
        <translation>In Stimme 6</translation>
    </message>
    <message>
        <source>Ctrl+Shift+6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Voice7</source>
        <translation>In Stimme 7</translation>
    </message>
    <message>
        <source>Ctrl+Shift+7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Voice8</source>
        <translation>In Stimme 8</translation>
    </message>
    <message>
        <source>Ctrl+Shift+8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separate</source>
        <translation>Auftrennen</translation>
    </message>
    <message>
        <source>Shift+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group All</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Shift+G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group By Beat</source>
        <translation>Taktweise</translation>
    </message>
    <message>
        <source>Group By Time</source>
        <translation>Gruppierung nach Zeit</translation>
    </message>
    <message>
        <source>Group By 8th</source>
        <translation>Achtelweise gruppieren</translation>
    </message>
    <message>
        <source>Group By 16th</source>
        <translation>Sechzehntelweise gruppieren</translation>
    </message>
    <message>
        <source>Group By 32nd</source>
        <translation>Zweiunddreißigstelweise</translation>
    </message>
    <message>
        <source>8th Tremolo</source>
        <translation>Achteltremolo</translation>
    </message>
    <message>
        <source>16th Tremolo</source>
        <translation>Sechzehnteltremolo</translation>
    </message>
    <message>
        <source>32nd Tremolo</source>
        <translation>Zweiunddreißigsteltremolo</translation>
    </message>
    <message>
        <source>64th Tremolo</source>
        <translation>Vierundsechzigsteltremolo</translation>
    </message>
    <message>
        <source>Insert Bars...</source>
        <translation>Takte einfügen</translation>
    </message>
    <message>
        <source>Ctrl+Shift+B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert a Bar</source>
        <translation>Takt einfügen</translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Bars...</source>
        <translation>Takte löschen</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Backspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Selected Bars</source>
        <translation>Gewählte Takte löschen</translation>
    </message>
    <message>
        <source>Ctrl+Backspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bar Properties</source>
        <translation>Takteigenschaften</translation>
    </message>
    <message>
        <source>Metronome Mark ...</source>
        <translation>Metronom Angabe ...</translation>
    </message>
    <message>
        <source>Add Tempo Message</source>
        <translation>Tempohinweis hinzufügen</translation>
    </message>
    <message>
        <source>Ctrl+T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Einblenden</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Verbergen</translation>
    </message>
    <message>
        <source>Start value setting...</source>
        <translation>Anfangswert einstellen... </translation>
    </message>
    <message>
        <source>Insert Page...</source>
        <translation>Seite hinzufügen...</translation>
    </message>
    <message>
        <source>DeletePage</source>
        <translation>Seite löschen</translation>
    </message>
    <message>
        <source>Change Instruments</source>
        <translation>Instrumente ändern</translation>
    </message>
    <message>
        <source>Ctrl+Shift+M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Tempo</source>
        <translation>Tempo ändern</translation>
    </message>
    <message>
        <source>Ctrl+Shift+P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Key</source>
        <translation>Tonart ändern</translation>
    </message>
    <message>
        <source>Ctrl+K</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Time Signature</source>
        <translation>Taktart ändern</translation>
    </message>
    <message>
        <source>Ctrl+Shift+T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Staff</source>
        <translation>Zeile verbergen</translation>
    </message>
    <message>
        <source>Alt+H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or Hide Staff</source>
        <translation>Zeile zeigen oder verbergen</translation>
    </message>
    <message>
        <source>Ctrl+Shift+H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Ossia</source>
        <translation>Ossia einfügen</translation>
    </message>
    <message>
        <source>Delete Ossia</source>
        <translation>Ossia löschen</translation>
    </message>
    <message>
        <source>Organize Staves</source>
        <translation>Notensystem einrichten</translation>
    </message>
    <message>
        <source>System Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Staff Properties...</source>
        <translation>Zeileneigenschaften</translation>
    </message>
    <message>
        <source>Separate Note...</source>
        <translation>Note abtrennen...</translation>
    </message>
    <message>
        <source>System Manager</source>
        <translation>Systemmanager</translation>
    </message>
    <message>
        <source>Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transposing Score</source>
        <translation>Transponierende Partitur</translation>
    </message>
    <message>
        <source>Ctrl+Alt+T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bar Number</source>
        <translation>Taktnummer</translation>
    </message>
    <message>
        <source>Show Hidden Elements</source>
        <translation>Versteckte Elemente anzeigen</translation>
    </message>
    <message>
        <source>Show Staff Names...</source>
        <translation>Zeilenname anzeigen...</translation>
    </message>
    <message>
        <source>View Fretboards</source>
        <translation>Griffbretter anzeigen</translation>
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
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alles</translation>
    </message>
    <message>
        <source>Common</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Lyrics</source>
        <translation>Liedtext</translation>
    </message>
    <message>
        <source>Expressions</source>
        <translation>Vortragsbezeichnungen</translation>
    </message>
    <message>
        <source>Chords</source>
        <translation>Akkorde</translation>
    </message>
    <message>
        <source>Rests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hidden Elements</source>
        <translation>Verborgene Elemente</translation>
    </message>
    <message>
        <source>Top Note</source>
        <translation>oberste Note</translation>
    </message>
    <message>
        <source>Alt+1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Second Note</source>
        <translation>zweite Note</translation>
    </message>
    <message>
        <source>Alt+2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Third Note</source>
        <translation>dritte Note</translation>
    </message>
    <message>
        <source>Alt+3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom Note</source>
        <translation>unterste Note</translation>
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
        <translation>Taktbreite automatisch setzen</translation>
    </message>
    <message>
        <source>Auto Set the Number of Bars per System When Editing</source>
        <translation>Takte pro Zeile automatisch setzen</translation>
    </message>
    <message>
        <source>Auto Set the Number of Systems per Page When Editing</source>
        <translation>Zeilen pro Seite automatisch setzen</translation>
    </message>
    <message>
        <source>System Break</source>
        <translation>Zeilenumbruch</translation>
    </message>
    <message>
        <source>Ctrl+Return</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Break</source>
        <translation>Seitenumbruch</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Return</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase the Number of Bars per System</source>
        <translation>Takte pro Zeile erhöhen</translation>
    </message>
    <message>
        <source>]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrease the Number of Bars per Systems</source>
        <translation>Takte pro Zeile vermindern</translation>
    </message>
    <message>
        <source>[</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the Number of Bars per System...</source>
        <translation>Takte pro Zeile ändern</translation>
    </message>
    <message>
        <source>Ctrl+Shift+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase the Number of Systems per Page</source>
        <translation>Zeilen pro Seite erhöhen</translation>
    </message>
    <message>
        <source>}</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrease the Number of Systems per Page</source>
        <translation>Zeilen pro Seite vermindern</translation>
    </message>
    <message>
        <source>{</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the Number of Systems per Page...</source>
        <translation>Zeilen pro Seite ändern </translation>
    </message>
    <message>
        <source>Sub-item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Space above Systems</source>
        <translation>Abstand über den Systemen zurücksetzen</translation>
    </message>
    <message>
        <source>Reset Space above Staves</source>
        <translation>Abstand über den Notenzeilen zurücksetzen</translation>
    </message>
    <message>
        <source>Reset System Widths</source>
        <translation>Systembreiten zurücksetzen</translation>
    </message>
    <message>
        <source>Sound When Editing</source>
        <translation>Sound bei Bearbeitung</translation>
    </message>
    <message>
        <source>Track Playing Position</source>
        <translation>Abspielposition verfolgen</translation>
    </message>
    <message>
        <source>Go to Original Position When Pause</source>
        <translation>Zurück zur Ursprungsposition bei Pausierung</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>All Notes Off</source>
        <translation>Alle Noten stummschalten</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Shift+P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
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
        <translation>Englisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Preference</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>AboutCantivo</source>
        <translation>Über Cantivo</translation>
    </message>
    <message>
        <source>OnlineHelp</source>
        <translation>Online-Hilfe</translation>
    </message>
    <message>
        <source>F1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Scan Assistant</source>
        <translation>Scan-Assistent</translation>
    </message>
    <message>
        <source>Ctrl+Shift+G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the current bar</source>
        <translation>Ganzen Takt auswählen</translation>
    </message>
    <message>
        <source>Return</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move selected notes up</source>
        <translation>Ausgewählte Noten nach oben verschieben</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Pfeil nach oben</translation>
    </message>
    <message>
        <source>Move selected notes down</source>
        <translation>Ausgewählte Noten nach unten verschieben</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Pfeil nach unten</translation>
    </message>
    <message>
        <source>Selecting the left note</source>
        <translation>Auswählen der linken Note</translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecting the right note</source>
        <translation>Rechte Note auswählen</translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play Score/Stop Score</source>
        <translation>Wiedergabe starten/anhalten</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>Switch to Select mode</source>
        <translation>In Auswählen-Modus wechseln</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Backspace, Del</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dotted Note</source>
        <translation>Punktierte Note</translation>
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation>[keins]</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Add Lyrics</source>
        <translation>Hinzufügen Text</translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show original</source>
        <translation>Original zeigen</translation>
    </message>
    <message>
        <source>Edit Chord</source>
        <translation>Akkord bearbeiten</translation>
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
        <translation>Text in Akkord</translation>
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
        <translation>Restliche Seiten erkennen</translation>
    </message>
    <message>
        <source>Recognize the pages a stopped recognition has not read</source>
        <translation>Die Seiten erkennen, die eine angehaltene Erkennung nicht gelesen hat</translation>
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
        <translation>Nur Akkordsymbol</translation>
    </message>
    <message>
        <source>Fretboard Only</source>
        <translation>Nur Griffbrett</translation>
    </message>
    <message>
        <source>Chord Symbol and Fretboard</source>
        <translation>Akkordsymbol und Griffbrett</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>Datei entfernen</translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation>Datei löschen</translation>
    </message>
    <message>
        <source>Reading...</source>
        <translation>Lese ...</translation>
    </message>
    <message>
        <source>Move Graphic File Up</source>
        <translation>Grafikdatei aufwärts schieben</translation>
    </message>
    <message>
        <source>Move_Graphic_File_Down</source>
        <translation>Grafikdatei abwärts schieben</translation>
    </message>
    <message>
        <source>Scan Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import From Scanner</source>
        <translation>Von Scanner importieren</translation>
    </message>
    <message>
        <source>Rescan Current Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open from mobile app</source>
        <translation>Von App öffnen</translation>
    </message>
    <message>
        <source>Save Cantivo Project</source>
        <translation>Cantivo-Dokument speichern</translation>
    </message>
    <message>
        <source>Export to Notation Editor</source>
        <translation>Zur Notation exportieren</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Close Project</source>
        <translation>Projekt schließen</translation>
    </message>
    <message>
        <source>Ctrl+W</source>
        <translation>Strg+W</translation>
    </message>
    <message>
        <source>Open Score file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Page Size</source>
        <translation>Seitengröße festlegen</translation>
    </message>
    <message>
        <source>Reset Staff Connection</source>
        <translation>Notensystem einrichten</translation>
    </message>
    <message>
        <source>Pagesize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add or Remove Instruments...</source>
        <translation>Instrument hinzufügen oder löschen</translation>
    </message>
    <message>
        <source>I</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect or Disconnect Staves...</source>
        <translation>Zeilen verbinden oder trennen</translation>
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
        <translation>MIDI Geräte</translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>actionTitle</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>actionSubTitle</source>
        <translation>Untertitel</translation>
    </message>
    <message>
        <source>actionComposer</source>
        <translation>Komponist</translation>
    </message>
    <message>
        <source>actionLyricText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transpose Key</source>
        <translation>Tonart transponieren</translation>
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
        <translation>Mehrtaktpause</translation>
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
        <translation>Crescendo</translation>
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
        <translation>Taktstrich einfügen</translation>
    </message>
    <message>
        <source>Coda Message</source>
        <translation>Coda-Hinweis</translation>
    </message>
    <message>
        <source>Set Volta Brackets</source>
        <translation>Wiederholungsklammer einfügen</translation>
    </message>
    <message>
        <source>TextEditM</source>
        <translation>Text mittel</translation>
    </message>
    <message>
        <source>TextEditS</source>
        <translation>Text klein</translation>
    </message>
    <message>
        <source>Rehearsal Mark</source>
        <translation>Probenmarke</translation>
    </message>
    <message>
        <source>actionInsertLyric</source>
        <translation>Liedtext hinzufügen</translation>
    </message>
    <message>
        <source>Find in Lyrics...</source>
        <translation>Im Liedtext suchen ...</translation>
    </message>
    <message>
        <source>Show Program Log</source>
        <translation>Programmprotokoll anzeigen</translation>
    </message>
</context>
<context>
    <name>CScoreView</name>
    <message>
        <source>voiceMenuTitle</source>
        <translation>Zur Stimme wechseln...</translation>
    </message>
</context>
<context>
    <name>VorlisWindow</name>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>No web browser could be started to show the help pages.</source>
        <translation>Es konnte kein Webbrowser gestartet werden, um die Hilfeseiten zu zeigen.</translation>
    </message>
    <message>
        <source>You find them at %1</source>
        <translation>Sie finden sie unter %1</translation>
    </message>
    <message>
        <source>msg_download_file_err</source>
        <translation>Fehler beim Laden der Datei</translation>
    </message>
    <message>
        <source>Cantivo Notation file (*.ctnf)</source>
        <translation>Cantivo-Notationsdatei (*.ctnf)</translation>
    </message>
    <message>
        <source>Cantivo Notation file  (*.ctnf)</source>
        <translation>Cantivo-Notationsdatei (*.ctnf)</translation>
    </message>
    <message>
        <source>Cantivo Notation file (*.cttf)</source>
        <translation>Cantivo-Notationsdatei (*.cttf)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Music XML file (*.xml *.musicxml *.mxl)</source>
        <translation>MusicXML-Datei (*.xml *.musicxml *.mxl)</translation>
    </message>
    <message>
        <source>Ctvo file (*.ctvo)</source>
        <translation>Ctvo-Datei (*.ctvo)</translation>
    </message>
    <message>
        <source>Do you want to save your project?</source>
        <translation>Möchten Sie Ihr Projekt speichern?</translation>
    </message>
    <message>
        <source>The current project will be closed. Do you want to save it before creating a new one?</source>
        <translation>Das aktuelle Projekt wird geschlossen. Möchten Sie es speichern, bevor ein neues angelegt wird?</translation>
    </message>
    <message>
        <source>The current project will be closed.
Do you want to save it?</source>
        <translation>Das aktuelle Projekt wird geschlossen.
Möchten Sie es speichern?</translation>
    </message>
    <message>
        <source>Are you sure you want to exit?</source>
        <translation>Möchten Sie das Programm wirklich beenden?</translation>
    </message>
    <message>
        <source>Do you want to close the open file?</source>
        <translation>Möchten Sie die geöffnete Datei schließen?</translation>
    </message>
    <message>
        <source>Do you want to reopen your automatically saved project?</source>
        <translation>Möchten Sie Ihr automatisch gespeichertes Projekt wieder öffnen?</translation>
    </message>
    <message>
        <source>Select one file to open</source>
        <translation>Eine Datei zum Öffnen auswählen</translation>
    </message>
    <message>
        <source>Select one or more files to open</source>
        <translation>Eine oder mehrere Dateien zum Öffnen auswählen</translation>
    </message>
    <message>
        <source>Find in Lyrics</source>
        <translation>Im Liedtext suchen</translation>
    </message>
    <message>
        <source>Word to find in the lyrics:</source>
        <translation>Gesuchtes Wort:</translation>
    </message>
    <message>
        <source>Close Scan View</source>
        <translation>Scan-Ansicht schließen</translation>
    </message>
    <message>
        <source>Do you really want to leave the Scan View and continue in Score View?</source>
        <translation>Möchten Sie die Scan-Ansicht wirklich verlassen und in der Partituransicht weiterarbeiten?</translation>
    </message>
    <message>
        <source>There is not enough space to insert the notes</source>
        <translation>Es ist nicht genug Platz, um die Noten einzufügen</translation>
    </message>
    <message>
        <source>Reopen Automatically Saved Project</source>
        <translation>Automatisch gespeichertes Projekt öffnen</translation>
    </message>
</context>
<context>
    <name>CScrollAreaWithToolbar</name>
    <message>
        <source>All Voices</source>
        <translation>Alle Stimmen</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Stimme</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
</context>
<context>
    <name>CBarNavigator</name>
    <message>
        <source>Bar</source>
        <translation>Takt</translation>
    </message>
</context>
<context>
    <name>CDlgMixer</name>
    <message>
        <source>Mixer</source>
        <translation>Mischpult</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Solo</source>
        <translation>Solo</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Pan</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>Transpose</source>
        <translation>Transponieren</translation>
    </message>
    <message>
        <source>You cannot have different sounds on the same MIDI channel.</source>
        <translation>Auf einem MIDI-Kanal können keine verschiedenen Klänge liegen.</translation>
    </message>
</context>
<context>
    <name>CDlgStart</name>
    <message>
        <source>Import from Scanner</source>
        <translation>Bild einscannen</translation>
    </message>
    <message>
        <source>Import Image/PDF file(s)</source>
        <translation>Bild/PDF importieren</translation>
    </message>
    <message>
        <source>Import from App</source>
        <translation>App-Aufnahme importieren</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Projekt öffnen</translation>
    </message>
</context>
<context>
    <name>CDlgCantivoMode</name>
    <message>
        <source>Scan Mode</source>
        <translation>Scan Modus</translation>
    </message>
    <message>
        <source>Score Mode</source>
        <translation>Score Modus</translation>
    </message>
</context>
<context>
    <name>CDlgChangeKey</name>
    <message>
        <source>major</source>
        <translation> Dur</translation>
    </message>
    <message>
        <source>minor</source>
        <translation> Moll</translation>
    </message>
</context>
<context>
    <name>CDlgErrorInstrument</name>
    <message>
        <source>Instrument % not found.</source>
        <translation>Der Instrumenten % wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>  Please choose an instrument  </source>
        <translation> Bitte wähle ein Instrument </translation>
    </message>
    <message>
        <source>  Keep this name, but choose an instrument  </source>
        <translation> Behalte diesen Namen, aber wähle einen Klang </translation>
    </message>
    <message>
        <source>  Continue  </source>
        <translation> Fortsetzen </translation>
    </message>
</context>
<context>
    <name>CExportXMLDialog</name>
    <message>
        <source>Optimize MusicXML:</source>
        <translation>Optimieren MusicXML:</translation>
    </message>
</context>
<context>
    <name>CDlgLongRest</name>
    <message>
        <source>confirmElementsDelMessageBoxText</source>
        <translation>Das Mehrtaktpausen-Zeichen gehört nur in leere Takte. Dieser Befehl löscht alle Elemente darin.</translation>
    </message>
</context>
<context>
    <name>CProperty_OctaveView</name>
    <message>
        <source>Showfromnextsystem</source>
        <translation>Im Folgesystem zeigen</translation>
    </message>
    <message>
        <source>Octave Symbol</source>
        <translation>Oktavierung</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Show Symbol</source>
        <translation>Zeichen zeigen</translation>
    </message>
    <message>
        <source>Show Bracket</source>
        <translation>Klammer zeigen</translation>
    </message>
</context>
<context>
    <name>CProperty_TrillView</name>
    <message>
        <source>Presshalfnote</source>
        <translation>Halbton greifen</translation>
    </message>
    <message>
        <source>Press whole note</source>
        <translation>Ganzton greifen</translation>
    </message>
    <message>
        <source>Trill Symbol</source>
        <translation>Triller</translation>
    </message>
    <message>
        <source>Playing mode</source>
        <translation>Spielweise</translation>
    </message>
    <message>
        <source>Show symbol</source>
        <translation>Zeichen zeigen</translation>
    </message>
    <message>
        <source>Symbol type:</source>
        <translation>Zeichenart:</translation>
    </message>
    <message>
        <source>Show from next system</source>
        <translation>Im Folgesystem zeigen</translation>
    </message>
    <message>
        <source>Show Bracket</source>
        <translation>Klammer zeigen</translation>
    </message>
</context>
<context>
    <name>CProperty_NoteTrillView</name>
    <message>
        <source>Presshalfnote</source>
        <translation>Halbton greifen</translation>
    </message>
    <message>
        <source>Press whole note</source>
        <translation>Ganzton greifen</translation>
    </message>
    <message>
        <source>Trill Symbol</source>
        <translation>Triller</translation>
    </message>
</context>
<context>
    <name>CProperty_TieSlurView</name>
    <message>
        <source>DividingPoint:</source>
        <translation>Teilungspunkt:</translation>
    </message>
    <message>
        <source>Tie, Slur</source>
        <translation>Haltebogen, Bindebogen</translation>
    </message>
    <message>
        <source>Line Width:</source>
        <translation>Linienstärke:</translation>
    </message>
    <message>
        <source>Line Shape:</source>
        <translation>Linienform:</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>Durchgezogen</translation>
    </message>
    <message>
        <source>Dashed</source>
        <translation>Gestrichelt</translation>
    </message>
    <message>
        <source>Dashed left</source>
        <translation>Links gestrichelt</translation>
    </message>
    <message>
        <source>Dashed right</source>
        <translation>Rechts gestrichelt</translation>
    </message>
</context>
<context>
    <name>CProperty_NoteSymView</name>
    <message>
        <source>Changevelocity:</source>
        <translation>Anschlagstärke:</translation>
    </message>
    <message>
        <source>Changenotevalue:</source>
        <translation>Notenwert:</translation>
    </message>
    <message>
        <source>Symbol attached to note</source>
        <translation>Zeichen an der Note</translation>
    </message>
</context>
<context>
    <name>CProperty_NoteView</name>
    <message>
        <source>double whole</source>
        <translation>Doppelganze</translation>
    </message>
    <message>
        <source>whole</source>
        <translation>Ganze</translation>
    </message>
    <message>
        <source>half</source>
        <translation>Halbe</translation>
    </message>
    <message>
        <source>quarter</source>
        <translation>Viertel</translation>
    </message>
    <message>
        <source>eighth</source>
        <translation>Achtel</translation>
    </message>
    <message>
        <source>16th</source>
        <translation>Sechzehntel</translation>
    </message>
    <message>
        <source>32nd</source>
        <translation>Zweiunddreißigstel</translation>
    </message>
    <message>
        <source>64th</source>
        <translation>Vierundsechzigstel</translation>
    </message>
    <message>
        <source>128th</source>
        <translation>Hundertachtundzwanzigstel</translation>
    </message>
    <message>
        <source>dotted %1</source>
        <translation>punktierte %1</translation>
    </message>
    <message>
        <source>double-dotted %1</source>
        <translation>doppelt punktierte %1</translation>
    </message>
    <message>
        <source>triple-dotted %1</source>
        <translation>dreifach punktierte %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Noteheadshape:</source>
        <translation>Notenkopfform:</translation>
    </message>
    <message>
        <source>Note, Rest</source>
        <translation>Note, Pause</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Velocity:</source>
        <translation>Anschlagstärke:</translation>
    </message>
    <message>
        <source>Note value:</source>
        <translation>Notenwert:</translation>
    </message>
    <message>
        <source>Stem height:</source>
        <translation>Halslänge:</translation>
    </message>
    <message>
        <source>Rest type:</source>
        <translation>Pausenart:</translation>
    </message>
    <message>
        <source>Stem type:</source>
        <translation>Halsart:</translation>
    </message>
    <message>
        <source>Stem connection:</source>
        <translation>Halsansatz:</translation>
    </message>
    <message>
        <source>Stem direction</source>
        <translation>Halsrichtung</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Aufwärts</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Abwärts</translation>
    </message>
    <message>
        <source>View of tail:</source>
        <translation>Fähnchen:</translation>
    </message>
    <message>
        <source>visible</source>
        <translation>sichtbar</translation>
    </message>
    <message>
        <source>invisible</source>
        <translation>unsichtbar</translation>
    </message>
    <message>
        <source>Grace note type:</source>
        <translation>Vorschlagsart:</translation>
    </message>
    <message>
        <source>Horizontal bias:</source>
        <translation>Horiz. Versatz:</translation>
    </message>
    <message>
        <source>Beam:</source>
        <translation>Balken:</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ohne</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Cross</source>
        <translation>Kreuz</translation>
    </message>
    <message>
        <source>Open diamond</source>
        <translation>Offene Raute</translation>
    </message>
    <message>
        <source>Slash</source>
        <translation>Schrägstrich</translation>
    </message>
    <message>
        <source>Cross in diamond</source>
        <translation>Kreuz in Raute</translation>
    </message>
    <message>
        <source>Diamond</source>
        <translation>Raute</translation>
    </message>
    <message>
        <source>Half circle</source>
        <translation>Halbkreis</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Dreieck</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>Quadrat</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>Fächer</translation>
    </message>
    <message>
        <source>Triangle up right</source>
        <translation>Dreieck oben rechts</translation>
    </message>
    <message>
        <source>Triangle down right</source>
        <translation>Dreieck unten rechts</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Slashed cross</source>
        <translation>Gestrichenes Kreuz</translation>
    </message>
    <message>
        <source>Rest</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Dashed</source>
        <translation>Gestrichelt</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Seitlich</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Mittig</translation>
    </message>
    <message>
        <source>Without slash</source>
        <translation>Ohne Strich</translation>
    </message>
    <message>
        <source>With slash</source>
        <translation>Mit Strich</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Beliebig</translation>
    </message>
    <message>
        <source>Own flag</source>
        <translation>Eigenes Fähnchen</translation>
    </message>
    <message>
        <source>Beam starts</source>
        <translation>Balken beginnt</translation>
    </message>
    <message>
        <source>Beam goes on</source>
        <translation>Balken läuft weiter</translation>
    </message>
    <message>
        <source>Beam ends</source>
        <translation>Balken endet</translation>
    </message>
    <message>
        <source>Second beam left</source>
        <translation>Zweiter Balken links</translation>
    </message>
    <message>
        <source>Second beam right</source>
        <translation>Zweiter Balken rechts</translation>
    </message>
    <message>
        <source>Short second beam left</source>
        <translation>Kurzer zweiter Balken links</translation>
    </message>
    <message>
        <source>Short second beam right</source>
        <translation>Kurzer zweiter Balken rechts</translation>
    </message>
</context>
<context>
    <name>CProperty_TextView</name>
    <message>
        <source>RehearsalMark</source>
        <translation>Probenmarke</translation>
    </message>
    <message>
        <source>Common</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Composer</source>
        <translation>Komponist</translation>
    </message>
    <message>
        <source>Subtitle</source>
        <translation>Untertitel</translation>
    </message>
    <message>
        <source>Lyric</source>
        <translation>Liedtext</translation>
    </message>
    <message>
        <source>Bar Number</source>
        <translation>Taktnummer</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Art:</translation>
    </message>
</context>
<context>
    <name>CPropertyFloatWindow</name>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
</context>
<context>
    <name>CProperty_AlignView</name>
    <message>
        <source>Alignment Setting</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <source>Belong to:</source>
        <translation>Bezogen auf:</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Takt</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
</context>
<context>
    <name>CProperty_ArpeggioView</name>
    <message>
        <source>Arpeggio Symbol</source>
        <translation>Arpeggio-Zeichen</translation>
    </message>
    <message>
        <source>Direction:</source>
        <translation>Richtung:</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Aufwärts</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Abwärts</translation>
    </message>
    <message>
        <source>Tempo for note:</source>
        <translation>Tempo der Noten:</translation>
    </message>
    <message>
        <source>Notes per beat:</source>
        <translation>Noten je Schlag:</translation>
    </message>
    <message>
        <source>Line type:</source>
        <translation>Linienart:</translation>
    </message>
    <message>
        <source>Arrow type:</source>
        <translation>Pfeilart:</translation>
    </message>
    <message>
        <source>Thin</source>
        <translation>Dünn</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Dick</translation>
    </message>
    <message>
        <source>No arrow</source>
        <translation>Kein Pfeil</translation>
    </message>
    <message>
        <source>Arrow at the start</source>
        <translation>Pfeil am Anfang</translation>
    </message>
    <message>
        <source>Arrow at the end</source>
        <translation>Pfeil am Ende</translation>
    </message>
    <message>
        <source>Arrows at both ends</source>
        <translation>Pfeile an beiden Enden</translation>
    </message>
</context>
<context>
    <name>CProperty_CodaView</name>
    <message>
        <source>D.C. al Coda</source>
        <translation>D.C. al Coda</translation>
    </message>
    <message>
        <source>D.S. al Coda</source>
        <translation>D.S. al Coda</translation>
    </message>
    <message>
        <source>D.C. al Fine</source>
        <translation>D.C. al Fine</translation>
    </message>
    <message>
        <source>D.S. al Fine</source>
        <translation>D.S. al Fine</translation>
    </message>
    <message>
        <source>Fine</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>D.C.</source>
        <translation>D.C.</translation>
    </message>
    <message>
        <source>D.S.</source>
        <translation>D.S.</translation>
    </message>
    <message>
        <source>Coda</source>
        <translation>Coda</translation>
    </message>
    <message>
        <source>Segno</source>
        <translation>Segno</translation>
    </message>
    <message>
        <source>Repeat Sign</source>
        <translation>Sprungzeichen</translation>
    </message>
    <message>
        <source>Function:</source>
        <translation>Funktion:</translation>
    </message>
    <message>
        <source>To Coda</source>
        <translation>Zur Coda</translation>
    </message>
    <message>
        <source>Jump To </source>
        <translation>Sprung zu </translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Symbol:</source>
        <translation>Zeichen:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keins</translation>
    </message>
    <message>
        <source>Show before text</source>
        <translation>Vor dem Text zeigen</translation>
    </message>
    <message>
        <source>Show after text</source>
        <translation>Nach dem Text zeigen</translation>
    </message>
    <message>
        <source>Properties:</source>
        <translation>Eigenschaften:</translation>
    </message>
    <message>
        <source>Number of times:</source>
        <translation>Durchgang:</translation>
    </message>
    <message>
        <source>Bar number:</source>
        <translation>Taktnummer:</translation>
    </message>
    <message>
        <source>Relative value from current bar</source>
        <translation>Relativ zum aktuellen Takt</translation>
    </message>
    <message>
        <source>Plain coda</source>
        <translation>Coda einfach</translation>
    </message>
    <message>
        <source>Go at specified number of times</source>
        <translation>Beim n-ten Durchgang springen</translation>
    </message>
    <message>
        <source>Stop at specified number of times</source>
        <translation>Beim n-ten Durchgang enden</translation>
    </message>
    <message>
        <source>Go to next bar</source>
        <translation>Zum nächsten Takt</translation>
    </message>
</context>
<context>
    <name>CProperty_CommonView</name>
    <message>
        <source>Common Properties</source>
        <translation>Allgemeine Eigenschaften</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Farbe:</translation>
    </message>
    <message>
        <source>Zoom rate:</source>
        <translation>Skalierung:</translation>
    </message>
    <message>
        <source>View:</source>
        <translation>Sichtbarkeit:</translation>
    </message>
    <message>
        <source>visible</source>
        <translation>sichtbar</translation>
    </message>
    <message>
        <source>invisible</source>
        <translation>unsichtbar</translation>
    </message>
    <message>
        <source>Bracket:</source>
        <translation>Klammer:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>Andere...</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Beliebig</translation>
    </message>
</context>
<context>
    <name>CProperty_CrescendoView</name>
    <message>
        <source>Crescendo Symbol</source>
        <translation>Crescendo-Gabel</translation>
    </message>
    <message>
        <source>Gradually change velocity value to:</source>
        <translation>Anschlagstärke allmählich ändern auf:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Geschlossen</translation>
    </message>
</context>
<context>
    <name>CProperty_DynamicView</name>
    <message>
        <source>Dynamics Symbol</source>
        <translation>Dynamikzeichen</translation>
    </message>
    <message>
        <source>Velocity value:</source>
        <translation>Anschlagstärke:</translation>
    </message>
</context>
<context>
    <name>CProperty_EndingView</name>
    <message>
        <source>Order Mark</source>
        <translation>Wiederholungsklammer</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Bracket Type:</source>
        <translation>Klammerart:</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>Durchgehend</translation>
    </message>
    <message>
        <source>Solid, open end</source>
        <translation>Durchgehend, offenes Ende</translation>
    </message>
    <message>
        <source>Dotted</source>
        <translation>Gepunktet</translation>
    </message>
    <message>
        <source>Dotted, open end</source>
        <translation>Gepunktet, offenes Ende</translation>
    </message>
    <message>
        <source>Gap in the middle</source>
        <translation>Lücke in der Mitte</translation>
    </message>
    <message>
        <source>Dotted middle</source>
        <translation>Mitte gepunktet</translation>
    </message>
</context>
<context>
    <name>CProperty_FermataView</name>
    <message>
        <source>Fermata</source>
        <translation>Fermate</translation>
    </message>
    <message>
        <source>Change tempo:</source>
        <translation>Tempo ändern:</translation>
    </message>
</context>
<context>
    <name>CProperty_FontView</name>
    <message>
        <source>Font:</source>
        <translation>Schriftart:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Align:</source>
        <translation>Ausrichtung:</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Distributed</source>
        <translation>Verteilt</translation>
    </message>
    <message>
        <source>Justify</source>
        <translation>Blocksatz</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>U-line</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Character Spacing:</source>
        <translation>Zeichenabstand:</translation>
    </message>
    <message>
        <source>Line Spacing:</source>
        <translation>Zeilenabstand:</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
</context>
<context>
    <name>CProperty_LongRestView</name>
    <message>
        <source>Show Multirests</source>
        <translation>Mehrtaktpausen zeigen</translation>
    </message>
    <message>
        <source>Rest length:</source>
        <translation>Pausenlänge:</translation>
    </message>
    <message>
        <source>Show the number of merged bars</source>
        <translation>Anzahl der Takte zeigen</translation>
    </message>
</context>
<context>
    <name>CProperty_NoteMordentView</name>
    <message>
        <source>Mordent Symbol</source>
        <translation>Mordent</translation>
    </message>
    <message>
        <source>Press half note</source>
        <translation>Halbton greifen</translation>
    </message>
    <message>
        <source>Press whole note</source>
        <translation>Ganzton greifen</translation>
    </message>
</context>
<context>
    <name>CProperty_PlayGraphicView</name>
    <message>
        <source>Playing Graphics</source>
        <translation>Grafische Spielanweisung</translation>
    </message>
    <message>
        <source>Line Type:</source>
        <translation>Linienart:</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>Durchgezogen</translation>
    </message>
    <message>
        <source>Dashed</source>
        <translation>Gestrichelt</translation>
    </message>
</context>
<context>
    <name>CProperty_TempoView</name>
    <message>
        <source>Tempo</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Metronome Mark</source>
        <translation>Metronomangabe</translation>
    </message>
    <message>
        <source>Tempo:</source>
        <translation>Tempo:</translation>
    </message>
    <message>
        <source>Tempo word:</source>
        <translation>Tempobezeichnung:</translation>
    </message>
    <message>
        <source>Show Symbol</source>
        <translation>Zeichen zeigen</translation>
    </message>
    <message>
        <source>A note after the equals sign</source>
        <translation>Eine Note nach dem Gleichheitszeichen</translation>
    </message>
    <message>
        <source>A number after the equals sign</source>
        <translation>Eine Zahl nach dem Gleichheitszeichen</translation>
    </message>
    <message>
        <source>Show bracket</source>
        <translation>Klammer zeigen</translation>
    </message>
</context>
<context>
    <name>CProperty_TremoloView</name>
    <message>
        <source>Tremolo</source>
        <translation>Tremolo</translation>
    </message>
    <message>
        <source>Cycle:</source>
        <translation>Periode:</translation>
    </message>
</context>
<context>
    <name>CProperty_TupletView</name>
    <message>
        <source>Tuplet</source>
        <translation>Triole</translation>
    </message>
    <message>
        <source>Show Tuplet</source>
        <translation>Triole zeigen</translation>
    </message>
    <message>
        <source>Show group:</source>
        <translation>Klammer zeigen:</translation>
    </message>
    <message>
        <source>Show number:</source>
        <translation>Zahl zeigen:</translation>
    </message>
    <message>
        <source>Show second number</source>
        <translation>Zweite Zahl zeigen</translation>
    </message>
    <message>
        <source>Append to head</source>
        <translation>Am Notenkopf</translation>
    </message>
    <message>
        <source>Other:</source>
        <translation>Andere:</translation>
    </message>
    <message>
        <source>Square bracket</source>
        <translation>Eckige Klammer</translation>
    </message>
    <message>
        <source>Curved bracket</source>
        <translation>Bogen</translation>
    </message>
    <message>
        <source>Square bracket, number inside</source>
        <translation>Eckige Klammer, Zahl innen</translation>
    </message>
    <message>
        <source>Curved bracket, number inside</source>
        <translation>Bogen, Zahl innen</translation>
    </message>
    <message>
        <source>Number only</source>
        <translation>Nur Zahl</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Zahl</translation>
    </message>
    <message>
        <source>Number under an arc</source>
        <translation>Zahl unter einem Bogen</translation>
    </message>
    <message>
        <source>Number over an arc</source>
        <translation>Zahl über einem Bogen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>CIntroductoryWindow</name>
    <message>
        <source>Need help?</source>
        <translation>Brauchst Du Hilfe?</translation>
    </message>
    <message>
        <source>To get started, watch our introductory video here.</source>
        <translation>Aller Anfang ist schwer. Schau Dir deshalb jetzt unser Einführungsvideo an.</translation>
    </message>
    <message>
        <source>Cantivo Introductory Video</source>
        <translation>Cantivo Einführungsvideo</translation>
    </message>
    <message>
        <source>You can find even more help on our Support page.</source>
        <translation>Noch mehr Tipps und Tricks findest Du auf unserer Hilfe-Seite.</translation>
    </message>
    <message>
        <source>Support page</source>
        <translation>Hilfe-Seite</translation>
    </message>
    <message>
        <source>Don&apos;t show window again.</source>
        <translation> Dieses Fenster nicht mehr anzeigen.</translation>
    </message>
</context>
<context>
    <name>CDlgPlayback</name>
    <message>
        <source>Playback</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>Auf Standard zurücksetzen</translation>
    </message>
    <message>
        <source>Play From First Bar</source>
        <translation>Ab dem ersten Takt abspielen</translation>
    </message>
    <message>
        <source>Play From Current Bar</source>
        <translation>Ab dem aktuellen Takt abspielen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Start Or Stop Recording</source>
        <translation>Aufnahme starten oder beenden</translation>
    </message>
    <message>
        <source>Play Regardless of Repeat Sign</source>
        <translation>Wiederholungszeichen beim Abspielen übergehen</translation>
    </message>
    <message>
        <source>Click When Playing</source>
        <translation>Metronom beim Abspielen</translation>
    </message>
    <message>
        <source>Click When Recording</source>
        <translation>Metronom bei der Aufnahme</translation>
    </message>
    <message>
        <source>Tempo: </source>
        <translation>Tempo: </translation>
    </message>
</context>
<context>
    <name>CDlgMeterBase</name>
    <message>
        <source>Input compound time...</source>
        <translation>Zusammengesetzte Taktart eingeben...</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Andere</translation>
    </message>
</context>
<context>
    <name>CDlgChangeTime</name>
    <message>
        <source>Change Time</source>
        <translation>Taktart ändern</translation>
    </message>
    <message>
        <source>Time Type</source>
        <translation>Art der Taktart</translation>
    </message>
    <message>
        <source>Regular Time</source>
        <translation>Reguläre Taktart</translation>
    </message>
    <message>
        <source>Weak Time</source>
        <translation>Schwache Taktart</translation>
    </message>
    <message>
        <source>Free Time</source>
        <translation>Freie Taktart</translation>
    </message>
    <message>
        <source>Bar Range</source>
        <translation>Taktbereich</translation>
    </message>
    <message>
        <source>From Bar</source>
        <translation>Von Takt</translation>
    </message>
    <message>
        <source>to bar</source>
        <translation>bis Takt</translation>
    </message>
    <message>
        <source>to last bar</source>
        <translation>bis zum letzten Takt</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>to next time change position</source>
        <translation>bis zum nächsten Taktartwechsel</translation>
    </message>
    <message>
        <source>Show Time</source>
        <translation>Taktart anzeigen</translation>
    </message>
    <message>
        <source>Show Bracket</source>
        <translation>Klammer anzeigen</translation>
    </message>
    <message>
        <source>Show Time Change</source>
        <translation>Taktartwechsel anzeigen</translation>
    </message>
    <message>
        <source>Show Warning Barlines</source>
        <translation>Vorankündigung anzeigen</translation>
    </message>
    <message>
        <source>Change All Staffs</source>
        <translation>Alle Notenzeilen ändern</translation>
    </message>
    <message>
        <source>    Set Beam Groups...      </source>
        <translation>    Balkengruppen festlegen...      </translation>
    </message>
</context>
<context>
    <name>CDlgOcrTimeSign</name>
    <message>
        <source>Time Signature</source>
        <translation>Taktart</translation>
    </message>
    <message>
        <source>Show Times</source>
        <translation>Taktarten anzeigen</translation>
    </message>
    <message>
        <source>Show Bracket</source>
        <translation>Klammer anzeigen</translation>
    </message>
    <message>
        <source>Show Time Changes Warning</source>
        <translation>Taktartwechsel vorankündigen</translation>
    </message>
</context>
</TS>
