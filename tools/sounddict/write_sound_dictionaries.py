#!/usr/bin/env python3
"""Writes the sound dictionaries and device definitions from their text sources, and checks them.

The sources (sound/data/*.json) name sounds, instruments, stave types, clefs and language words by their
texts; the written files hold positions. Every text a record names must exist, ids must equal positions and
the list sizes must be the ones the program's positions rely on, so a mistake in the data stops the build
here instead of reading as a wrong instrument later.

Usage: write_sound_dictionaries.py --sources DIR --out DIR
"""

import argparse
import json
import os
import struct
import sys

HEADER = ("SYNTH DIC", "Version=1.0")

# The sizes the program's stored positions rely on.
EXPECTED = {
    "instrument IDs": 562,
    "sound IDs": 1256,
    "drum sets": 1,
    "clef styles": 22,
    "note styles": 31,
    "stave types": 109,
    "instrument records": 571,
    "ensembles": 5,
    "families": 31,
    "language words": 389,
    "presets": 129,
    "GM categories": 129,
    "GM patches": 247,
    "GM drum keys": 61,
}

# Stave layout values, kept as read by the program: one pattern for the one-line types, one for the five-line
# types and one for the types without lines.
LAYOUTS = {
    "one-line": [80, 80, 48, 48, 16, 32, 0, 0, 0, 0, 128, 128, 96, 96, 64, 64, 32, 48, 0, 0,
                 -112, -80, -80, -48, -48, -80, -48, -32, 0, 0],
    "five-line": [0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 96, 96, 64, 64, 32, 32, 32, 64, 64, 0,
                  -96, -64, -64, -64, -64, -64, -64, -32, -32, 0],
    "no-line": [0, 0, 0, 0, 0, 0, 0, 32, 32, 0, 96, 96, 64, 64, 32, 32, 32, 64, 64, 0,
                -96, -64, -64, -64, -64, -64, -64, -32, -32, 0],
}

BRACKET_GROUPS = ["WoodwindBracket", "BrassBracket", "TimpaniBracket", "PercussionBracket", "SingerBracket",
                  "KeyboardBracket", "GuitarBracket", "StringsBracket", "NoBracket"]
GLISSANDO_STYLES = ["CONTINUOUS", "NOGLISS", "WHITENOTES", "CHROMATIC", ""]
GRAND_PIANO = "keyboard.piano.grand"


class DataError(Exception):
    pass


def fail(message):
    raise DataError(message)


class Writer:
    def __init__(self):
        self.parts = []

    def u8(self, value):
        if not 0 <= value <= 255:
            fail("byte out of range: %r" % value)
        self.parts.append(struct.pack("<B", value))

    def i32(self, value):
        self.parts.append(struct.pack("<i", value))

    def u32(self, value):
        self.parts.append(struct.pack("<I", value))

    def f64(self, value):
        self.parts.append(struct.pack("<d", value))

    def text(self, value):
        data = value.encode("utf-8")
        if len(data) > 127:
            fail("text longer than 127 bytes: %r" % value)
        self.parts.append(struct.pack("<B", len(data)) + data)

    def header(self):
        for text in HEADER:
            self.text(text)

    def bytes(self):
        return b"".join(self.parts)


def load(folder, name):
    with open(os.path.join(folder, name), encoding="utf-8") as handle:
        return json.load(handle)


def check_count(what, actual):
    if EXPECTED[what] != actual:
        fail("%s: %d, expected %d" % (what, actual, EXPECTED[what]))


def index_of(table, text, what, allow_none=True):
    if text is None:
        if allow_none:
            return -1
        fail("%s: missing" % what)
    if text not in table:
        fail("%s: %r names nothing" % (what, text))
    return table[text]


def first_positions(texts):
    table = {}
    for position, text in enumerate(texts):
        table.setdefault(text, position)
    return table


class Dictionaries:
    def __init__(self, folder):
        self.folder = folder
        ids = load(folder, "ids.json")
        self.instrument_ids = ids["instrumentIDs"]
        self.sound_ids = ids["soundIDs"]
        self.drum_sets = ids["drumSets"]
        check_count("instrument IDs", len(self.instrument_ids))
        check_count("sound IDs", len(self.sound_ids))
        check_count("drum sets", len(self.drum_sets))
        if len(set(self.instrument_ids)) != len(self.instrument_ids):
            fail("instrument IDs: a text is listed twice")
        self.instrument_index = first_positions(self.instrument_ids)
        self.sound_index = first_positions(self.sound_ids)
        self.clefs = load(folder, "clef-styles.json")
        check_count("clef styles", len(self.clefs))
        self.clef_index = first_positions([c["id"] for c in self.clefs])
        self.note_styles = load(folder, "note-styles.json")
        check_count("note styles", len(self.note_styles))
        self.words = load(folder, "language-words.json")
        check_count("language words", len(self.words))
        self.word_index = first_positions([w["id"] for w in self.words])
        self.stave_types = load(folder, "stave-types.json")
        check_count("stave types", len(self.stave_types))
        self.stave_index = first_positions([s["id"] for s in self.stave_types])
        self.instruments = load(folder, "instruments.json")
        check_count("instrument records", len(self.instruments))
        self.ensembles = load(folder, "ensembles.json")
        check_count("ensembles", len(self.ensembles))
        check_count("families", sum(len(e["families"]) for e in self.ensembles))
        self.presets = load(folder, "presets.json")
        check_count("presets", len(self.presets))

    def sound(self, text, what):
        return index_of(self.sound_index, text, what)

    def word(self, text, what):
        return index_of(self.word_index, text, what)

    def instrument(self, text, what):
        return index_of(self.instrument_index, text, what)

    # --- dictionaries ---------------------------------------------------------------------------------------

    def write_ids(self):
        out = Writer()
        out.header()
        for texts in (self.instrument_ids, self.sound_ids, self.drum_sets):
            out.u32(len(texts))
            for text in texts:
                out.text(text)
        return out.bytes()

    def write_clef_styles(self):
        out = Writer()
        out.header()
        out.u32(len(self.clefs))
        for clef in self.clefs:
            out.text("ClefStyle")
            out.text(clef["name"])
            out.text(clef["id"])
            for key in ("code", "middleLine", "referenceLine", "value4", "value5"):
                out.i32(clef[key])
        return out.bytes()

    def write_note_styles(self):
        out = Writer()
        out.header()
        out.u32(len(self.note_styles))
        for style in self.note_styles:
            heads, details, flags = style["heads"], style["details"], style["flags"]
            if len(heads) != 4 or len(details) != 4 or any(len(d) != 6 for d in details) or len(flags) != 5:
                fail("note style %r: four heads with six details each and five flags" % style["name"])
            out.text("NoteStyle")
            out.text(style["name"])
            for head in heads:
                out.i32(head)
            out.i32(style["value"])
            for flag in flags:
                out.u8(flag)
            for values in details:
                for value in values:
                    out.i32(value)
        return out.bytes()

    def write_stave_types(self):
        out = Writer()
        out.header()
        out.u32(len(self.stave_types))
        for stave in self.stave_types:
            what = "stave type %r" % stave["id"]
            pitched = stave["pitched"]
            if pitched != ("kit" not in stave):
                fail("%s: a percussion stave type has a kit, a pitched one none" % what)
            out.i32(0 if pitched else 1)
            out.text("StaveType")
            out.text(stave["name"])
            out.text(stave["id"])
            flags = stave["display"]
            out.u8(flags[0])
            out.u8(flags[1])
            out.u8(flags[2])
            out.i32(stave["lines"])
            out.u8(flags[3])
            out.u8(stave["keySignatures"])
            for flag in stave["display5to9"]:
                out.u8(flag)
            layout = LAYOUTS[stave["layout"]]
            for value in layout:
                out.i32(value)
            out.u8(0)
            if pitched:
                continue
            out.u32(len(stave["kit"]))
            for position in stave["kit"]:
                out.u32(len(position))
                for drum in position:
                    out.text("DrumKitSound")
                    out.text(drum["name"])
                    index_check(drum["noteHead"], len(self.note_styles), what + " note head")
                    out.i32(drum["noteHead"])
                    out.i32(drum["key"] * 2)
                    out.i32(self.sound(drum.get("sound"), what + " drum sound"))
                    out.i32(drum.get("articulation", -1))
                    out.i32(drum.get("extra", 0))
                    out.u8(1 if drum.get("mouse", True) else 0)
        return out.bytes()

    def write_instruments(self):
        out = Writer()
        out.header()
        out.u32(len(self.instruments))
        next_id = 0
        for position, record in enumerate(self.instruments):
            if record.get("empty"):
                write_empty_instrument(out)
                continue
            what = "instrument record %d" % position
            ident = self.instrument(record["instrument"], what, )
            # Definitions keep the order of the instrument-ID list; the empty records sit between them.
            if ident != next_id:
                fail("%s: id %d where %d follows" % (what, ident, next_id))
            next_id += 1
            if record["bracket"] not in BRACKET_GROUPS:
                fail("%s: bracket group %r" % (what, record["bracket"]))
            if record["glissando"] not in GLISSANDO_STYLES:
                fail("%s: glissando style %r" % (what, record["glissando"]))
            stave = index_of(self.stave_index, record["staveType"], what + " stave type", False)
            if record["staves"] not in (1, 2):
                fail("%s: %r staves" % (what, record["staves"]))
            out.text("InstrumentDefinition")
            out.text(record["name"])
            out.i32(ident)
            out.text(record["staffName"])
            out.text(record["shortName"])
            out.text(record["longName"])
            out.text(record["bracket"])
            out.i32(record["highest"] * 2)
            out.i32(record["lowest"] * 2)
            out.i32(record.get("innerHighest", record["highest"]) * 2)
            out.i32(record.get("innerLowest", record["lowest"]) * 2)
            out.i32(stave)
            out.i32(record.get("extra", -1 if record.get("sound") is None else 5))
            out.i32(record["staves"])
            out.i32(index_of(self.clef_index, record["clef"], what + " clef", False))
            out.i32(index_of(self.clef_index, record.get("otherClef"), what + " other clef"))
            out.i32(index_of(self.clef_index, record.get("thirdClef"), what + " third clef"))
            out.text(record["glissando"])
            out.i32(record.get("partDiat", 0))
            out.i32(record.get("partChrom", 0) * 2)
            out.i32(record.get("scoreDiat", 0))
            out.i32(record.get("scoreChrom", 0) * 2)
            out.i32(record.get("pan", 0))
            out.i32(record.get("volume", 100))
            out.i32(record.get("level", 100))
            out.i32(self.sound(record.get("sound"), what + " sound"))
            out.u8(1 if record.get("voice") else 0)
            out.u8(1 if record.get("native") else 0)
            out.i32(self.word(record.get("word"), what + " language word"))
        if next_id != len(self.instrument_ids):
            fail("instrument records: %d definitions for %d instrument IDs" % (next_id, len(self.instrument_ids)))
        return out.bytes()

    def write_ensembles(self):
        out = Writer()
        out.header()
        out.u32(len(self.ensembles))
        for ensemble in self.ensembles:
            what = "ensemble %r" % ensemble["id"]
            out.text("Ensemble")
            out.text(ensemble["name"])
            out.text(ensemble["id"])
            out.text(ensemble["familyId"])
            out.i32(self.instrument(ensemble["instrument"], what))
            out.u32(len(ensemble["families"]))
            for family in ensemble["families"]:
                out.text("Family")
                out.text(family["name"])
                out.text(family["id"])
                out.i32(len(family["members"]))
                for member in family["members"]:
                    out.i32(self.instrument(member, what + " member"))
                out.i32(self.word(family.get("word"), what + " family word"))
            out.i32(self.word(ensemble.get("word"), what + " word"))
        return out.bytes()

    def write_language_words(self):
        out = Writer()
        out.header()
        out.u32(len(self.words))
        for word in self.words:
            out.text(word["id"])
            out.text(word["name"])
            entries = word.get("entries", [])
            out.u32(len(entries))
            for entry in entries:
                for key in ("language", "name", "staff", "short", "long"):
                    out.text(entry.get(key, ""))
        return out.bytes()

    def write_presets(self):
        out = Writer()
        out.header()
        out.i32(len(self.presets))
        for preset, text in enumerate(self.presets):
            out.i32(self.instrument(text, "preset %d" % preset))
        return out.bytes()


def index_check(value, count, what):
    if not 0 <= value < count:
        fail("%s: position %d outside 0 to %d" % (what, value, count - 1))


def write_empty_instrument(out):
    # Every text empty; id, stave type, extra value, clefs, sound and word -1; every other number 0.
    out.text("")
    out.text("")
    out.i32(-1)
    for _ in range(4):
        out.text("")
    for value in (0, 0, 0, 0, -1, -1, 0, -1, -1, -1):
        out.i32(value)
    out.text("")
    for _ in range(7):
        out.i32(0)
    out.i32(-1)
    out.u8(0)
    out.u8(0)
    out.i32(-1)


# --- devices -----------------------------------------------------------------------------------------------


def resolve_device(folder, name):
    device = load(folder, name)
    base_name = device.get("basedOn")
    if not base_name:
        return device
    # A device that differs from another only in its header and the banks of some patches.
    base = resolve_device(folder, base_name)
    merged = dict(base)
    merged["header"] = device["header"]
    banks = {entry["sound"]: entry for entry in device.get("banks", [])}
    used = set()
    categories = []
    for category in base["categories"]:
        patches = []
        for patch in category["patches"]:
            patch = dict(patch)
            entry = banks.get(patch.get("sound"))
            if entry and not patch.get("substitute"):
                patch["bankHigh"], patch["bankLow"] = entry["bankHigh"], entry["bankLow"]
                used.add(patch["sound"])
            patches.append(patch)
        categories.append({"name": category["name"], "patches": patches})
    unused = set(banks) - used
    if unused:
        fail("%s: banks for sounds without a patch: %s" % (name, ", ".join(sorted(unused))))
    merged["categories"] = categories
    return merged


def write_device(dictionaries, device, name):
    out = Writer()
    out.header()
    header = device["header"]
    midi = header["mechanism"] == "MIDI"
    out.i32(header["number"])
    out.text(header["name"])
    out.text(header["mechanism"])
    out.i32(header["channels"])
    out.u8(header["firstFlag"])
    out.i32(header["programsRelativeTo"])
    out.u8(header["secondFlag"])
    controls = device["controllers"]
    out.u32(len(controls))
    for control in controls:
        out.text(control["name"])
        out.text(control.get("kind", ""))
        out.i32(control["number"])
        out.i32(control.get("default", 0))
        on_off = "on" in control
        out.u8(1 if on_off else 0)
        if on_off:
            out.i32(control["on"])
            out.i32(control["off"])
    for key in ("volumeTypes", "attackTypes"):
        out.u32(len(device[key]))
        for entry in device[key]:
            out.text(entry["name"])
            out.text(entry["kind"])
            if entry["control"] >= len(controls):
                fail("%s: %s %r names no controller" % (name, key, entry["name"]))
            out.i32(entry["control"])
    switches = device.get("switches", [])
    out.u32(len(switches))
    for definition in switches:
        out.text(definition["name"])
        out.u32(len(definition["switches"]))
        for item in definition["switches"]:
            out.text(item["change"])
            out.u8(1 if item.get("tremolo") else 0)
            out.i32(item.get("key", -1))
            pairs = item.get("controls", [])
            out.i32(len(pairs))
            for control, value in pairs:
                index_check(control, len(controls), "%s: switch control" % name)
                out.i32(control)
                out.i32(value)
            out.i32(item.get("volume", -1))
            out.i32(item.get("attack", -1))
    categories = device["categories"]
    out.u32(len(categories))
    for category in categories:
        out.text(category["name"])
        out.u32(len(category["patches"]))
        for patch in category["patches"]:
            what = "%s patch %r" % (name, patch["name"])
            sound = patch["patchId"] if "patchId" in patch else dictionaries.sound(patch["sound"], what)
            out.text(patch["name"])
            out.u8(1 if patch.get("substitute") else 0)
            if midi:
                out.u8(1 if patch.get("tremolo") else 0)
                out.i32(patch["program"])
                out.i32(patch.get("channelMask", 0xFDFF))
                out.i32(patch.get("bankHigh", 0))
                out.i32(patch.get("bankLow", 0))
                out.i32(sound)
            else:
                out.i32(patch.get("defaultSwitch", 0))
                out.text(patch["patch"])
                out.text(device["library"])
                out.text(patch.get("path", category["name"]))
                knobs = patch.get("knobs", [])
                if len(knobs) > 6:
                    fail("%s: more than six knobs" % what)
                out.u32(len(knobs))
                for knob_name, value in knobs:
                    out.text(knob_name)
                    out.f64(value)
                out.i32(sound)
                for key, count in (("volume", len(device["volumeTypes"])), ("attack", len(device["attackTypes"])),
                                   ("switch", len(switches))):
                    value = patch.get(key, -1)
                    if value != -1:
                        index_check(value, count, what + " " + key)
                    out.i32(value)
            out.u8(0)
            out.i32(dictionaries.word(patch.get("word"), what + " language word"))
    kits = device["drumKits"]
    out.u32(len(kits))
    for kit in kits:
        out.text(kit["name"])
        out.i32(kit["patchId"])
        out.u32(len(kit["sounds"]))
        for drum in kit["sounds"]:
            out.i32(drum["key"] * 2)
            out.i32(dictionaries.sound(drum["sound"], "%s drum key %d" % (name, drum["key"])))
            out.text(drum["name"])
            out.u8(0)
    return out.bytes()


def check_gm(dictionaries, device):
    check_count("GM categories", len(device["categories"]))
    check_count("GM patches", sum(len(c["patches"]) for c in device["categories"]))
    kit = device["drumKits"][0]
    check_count("GM drum keys", len(kit["sounds"]))
    keys = [drum["key"] for drum in kit["sounds"]]
    if keys != list(range(27, 88)):
        fail("GM drum kit: keys must run from 27 to 87 in order")
    # Every instrument's sound must be played by a patch of its own, not by the grand piano that stands in
    # for a sound the device lacks.
    pitched = set()
    for category in device["categories"][:-1]:
        for patch in category["patches"]:
            pitched.add(patch["sound"])
            if category["patches"][0].get("substitute"):
                fail("GM category %r: the first patch is the program's own sound" % category["name"])
    if GRAND_PIANO not in pitched:
        fail("GM: no patch plays %s" % GRAND_PIANO)
    for position, record in enumerate(dictionaries.instruments):
        sound = record.get("sound")
        if sound is not None and sound not in pitched:
            fail("instrument record %d (%s): no GM patch plays %r" % (position, record["name"], sound))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sources", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        dictionaries = Dictionaries(args.sources)
        gm = resolve_device(args.sources, "gm.json")
        files = {
            "IDList.pak": dictionaries.write_ids(),
            "ClefStyles.pak": dictionaries.write_clef_styles(),
            "StaveTypes.pak": dictionaries.write_stave_types(),
            "InstrumentList.pak": dictionaries.write_instruments(),
            "EnsembleList.pak": dictionaries.write_ensembles(),
            "Indexednotestyles.pak": dictionaries.write_note_styles(),
            "LanguageWords.pak": dictionaries.write_language_words(),
            "MIDI.presets": dictionaries.write_presets(),
            "GM.dev": write_device(dictionaries, gm, "GM.dev"),
            "Voxarium.dev": write_device(dictionaries, resolve_device(args.sources, "voxarium.json"),
                                         "Voxarium.dev"),
            "VoxariumPro.dev": write_device(dictionaries, resolve_device(args.sources, "voxarium-pro.json"),
                                            "VoxariumPro.dev"),
        }
        check_gm(dictionaries, gm)
    except (DataError, KeyError, ValueError, TypeError, struct.error) as error:
        print("sound dictionaries: %s" % error, file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(args.out, name), "wb") as handle:
            handle.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
