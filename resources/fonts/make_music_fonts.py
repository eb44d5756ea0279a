#!/usr/bin/python3
"""Builds the two embedded music fonts, NeumalisSc and NeumalisSce, from our own glyph drawings.

With --alt-digits it builds instead NeumalisAlt, a second face of the NeumalisSc symbols that the program never
draws with: the sample generator sets pages in it to measure the recognition on music whose shapes its model
data was not made from. It takes NeumalisSc's rows of the table, with their placement, and the drawings of
alt_glyphs.py in place of the same-named own glyphs.

Every symbol sits at 0xF000 plus an 8-bit code (U+F020 to U+F0FF); the same glyphs are also reachable at
U+0020 to U+00FF, because the drawing context measures a music character by its low byte. Which glyph goes
to which code, and where it is placed, is kept in one table, glyph-map.tsv beside this script.

Units: 1000 units per em, and one em is one staff height (four line spaces, 250 units each), which is how the
score sizes its music font (four times the line space).

The music symbols are drawn by the modules glyphs_*.py beside this script: each defines
GLYPHS = {"name": (draw, advance)}, where draw(pen) draws closed contours in font units (outer contours
counter-clockwise, holes clockwise) and advance is the glyph's advance width.

Source expressions of the table (items joined by " + " are overlaid, by " & " set one after the other
along their advance widths):
  own:NAME             one of our own glyphs, from the GLYPHS of a glyphs_*.py module
  serif:NAME           a glyph of the serif text font (letters and digits, such as the "va" of 8va)
  rect(x0,y0,x1,y1)    a filled rectangle
  para(x0,y0,x1,y1,h)  a parallelogram: the segment (x0,y0)-(x1,y1) thickened vertically by h
  arc(w,h,t)           a bow of width w rising h, t thick in the middle
  ring(r,t)            a circle of outer radius r and line thickness t centred on the origin
Each item may be followed by *S or *SX,SY (scale), /K (slant x += K*y) and @DX,DY (move), applied in that order.
A source starting with "dashed " is cut into horizontal dashes (the second flag style).
The placement column may add ":WIDTH": the ink is then scaled to that width (note heads take the widths that the
note layout reckons with, plus a sixteenth of a line space so that an up stem at the head's right edge overlaps it).
"""

import argparse
import glob
import importlib.util
import os
import re
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.basePen import BasePen
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.reverseContourPen import ReverseContourPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

UNITS_PER_EM = 1000
FIRST_CODE = 0xF020
LAST_CODE = 0xF0FF
# Period and gap of the dashes of the second flag style, in font units: a dash of a quarter line space every half
# line space, the rhythm of a dashed stem.
DASH_PERIOD = 125
DASH_LENGTH = 70
FLATTEN_STEPS = 12
# 2024-01-01 in seconds since 1904, the epoch of font timestamps.
FIXED_TIMESTAMP = 3786912000

FAMILY_NOTICE = (
    "Music symbols Copyright (c) 2026 the Cantivo developers; letters and digits derived from Liberation Serif, "
    "Copyright (c) 2010 Google Corporation, Copyright (c) 2012 Red Hat, Inc., with Reserved Font Name "
    "\"Liberation\". Licensed under the SIL Open Font License, Version 1.1."
)
ALT_FAMILY = "NeumalisAlt"
ALT_NOTICE = FAMILY_NOTICE + (
    " Time-signature digits derived from DejaVu Serif, Copyright (c) 2003 Bitstream, Inc.; DejaVu changes are in "
    "the public domain."
)


class MapError(Exception):
    pass


def load_own_glyphs(folder):
    """Collects the GLYPHS of every glyphs_*.py module in a folder; a name given by two modules is an error."""
    glyphs = {}
    for path in sorted(glob.glob(os.path.join(folder, "glyphs_*.py"))):
        name = os.path.splitext(os.path.basename(path))[0]
        spec = importlib.util.spec_from_file_location(name, path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        for key, entry in getattr(module, "GLYPHS", {}).items():
            if key in glyphs:
                raise MapError("glyph %s defined twice (%s)" % (key, name))
            glyphs[key] = entry
    return glyphs


class OwnGlyph:
    """Adapts an own glyph's draw function to the glyph interface of a font's glyph set."""

    def __init__(self, draw, advance):
        self.draw_function = draw
        self.width = advance

    def draw(self, pen):
        self.draw_function(pen)


class SourceFonts:
    def __init__(self, own_glyphs, serif_path):
        self.own = own_glyphs
        self.serif = TTFont(serif_path) if serif_path else None
        self.serif_glyphs = self.serif.getGlyphSet() if self.serif else None
        self.serif_scale = UNITS_PER_EM / self.serif["head"].unitsPerEm if self.serif else 1.0

    def glyph(self, name):
        """Returns (glyph, advance, scale to font units) of a named source glyph."""
        if name.startswith("serif:"):
            if self.serif is None:
                raise MapError("no serif font given for " + name)
            letter = name[len("serif:"):]
            glyph_name = self.serif.getBestCmap().get(ord(letter)) if len(letter) == 1 else letter
            if glyph_name is None or glyph_name not in self.serif_glyphs:
                raise MapError("serif font has no glyph " + letter)
            glyph = self.serif_glyphs[glyph_name]
            return glyph, glyph.width * self.serif_scale, self.serif_scale
        if name.startswith("own:"):
            entry = self.own.get(name[len("own:"):])
            if entry is None:
                raise MapError("no own glyph " + name[len("own:"):])
            draw, advance = entry
            return OwnGlyph(draw, advance), advance, 1.0
        raise MapError("unknown source glyph " + name + " (own:NAME or serif:NAME)")


def draw_rect(pen, x0, y0, x1, y1):
    # Counter-clockwise, the orientation of the cubic source outlines; the TrueType pen reverses all alike.
    pen.moveTo((x0, y0))
    pen.lineTo((x1, y0))
    pen.lineTo((x1, y1))
    pen.lineTo((x0, y1))
    pen.closePath()


def draw_para(pen, x0, y0, x1, y1, h):
    if x1 < x0:
        x0, y0, x1, y1 = x1, y1, x0, y0
    half = h / 2.0
    pen.moveTo((x0, y0 - half))
    pen.lineTo((x1, y1 - half))
    pen.lineTo((x1, y1 + half))
    pen.lineTo((x0, y0 + half))
    pen.closePath()


def quad_to_cubic(p0, c, p1):
    return ((p0[0] + 2.0 * (c[0] - p0[0]) / 3.0, p0[1] + 2.0 * (c[1] - p0[1]) / 3.0),
            (p1[0] + 2.0 * (c[0] - p1[0]) / 3.0, p1[1] + 2.0 * (c[1] - p1[1]) / 3.0), p1)


def draw_arc(pen, w, h, t):
    # Outer bow through (w/2, h) and inner bow t lower in the middle, meeting in points at both ends.
    outer = (w / 2.0, 2.0 * h)
    inner = (w / 2.0, 2.0 * (h - t))
    pen.moveTo((0, 0))
    pen.curveTo(*quad_to_cubic((0, 0), inner, (w, 0)))
    pen.curveTo(*quad_to_cubic((w, 0), outer, (0, 0)))
    pen.closePath()


def draw_circle(pen, r, clockwise):
    k = 0.5523 * r
    pts = [(r, 0), (0, r), (-r, 0), (0, -r)]
    ctl = [((r, k), (k, r)), ((-k, r), (-r, k)), ((-r, -k), (-k, -r)), ((k, -r), (r, -k))]
    if clockwise:
        pts = [(x, -y) for x, y in pts]
        ctl = [((a[0], -a[1]), (b[0], -b[1])) for a, b in ctl]
    pen.moveTo(pts[0])
    for i in range(4):
        pen.curveTo(ctl[i][0], ctl[i][1], pts[(i + 1) % 4])
    pen.closePath()


def draw_ring(pen, r, t):
    draw_circle(pen, r, False)
    draw_circle(pen, r - t, True)


ITEM_RE = re.compile(r"^(?P<body>\{[^}]*\}|[a-z]+\([^)]*\)|[A-Za-z0-9_.:]+)(?P<mods>(?:[*/@][-0-9.,]+)*)$")
MOD_RE = re.compile(r"([*/@])([-0-9.,]+)")


def parse_numbers(text, count, what):
    try:
        values = [float(v) for v in text.split(",")]
    except ValueError:
        raise MapError("bad numbers in " + what)
    if len(values) not in count:
        raise MapError("wrong count of numbers in " + what)
    return values


class Item:
    def __init__(self, text):
        match = ITEM_RE.match(text)
        if not match:
            raise MapError("cannot read item " + text)
        # Braces quote glyph names that hold a modifier character, such as "pedal.*".
        self.body = match.group("body").strip("{}")
        self.sx = self.sy = 1.0
        self.slant = 0.0
        self.dx = self.dy = 0.0
        for op, arg in MOD_RE.findall(match.group("mods")):
            if op == "*":
                v = parse_numbers(arg, (1, 2), text)
                self.sx, self.sy = (v[0], v[0]) if len(v) == 1 else (v[0], v[1])
            elif op == "/":
                self.slant = parse_numbers(arg, (1,), text)[0]
            else:
                self.dx, self.dy = parse_numbers(arg, (2,), text)

    def matrix(self, pen_x, unit_scale):
        # Scale, then slant, then move: x' = sx*x + slant*sy*y + dx, y' = sy*y + dy.
        sx, sy = self.sx * unit_scale, self.sy * unit_scale
        return (sx, 0, self.slant * sy, sy, pen_x + self.dx, self.dy)

    def draw(self, fonts, pen, pen_x):
        """Draws the item into a pen; returns the pen position after it."""
        shape = re.match(r"^(rect|para|arc|ring)\((.*)\)$", self.body)
        if shape:
            kind, args = shape.group(1), shape.group(2)
            counts = {"rect": (4,), "para": (5,), "arc": (3,), "ring": (2,)}[kind]
            values = parse_numbers(args, counts, self.body)
            matrix = self.matrix(pen_x, 1.0)
            target = TransformPen(pen, matrix)
            if matrix[0] * matrix[3] < 0:
                target = ReverseContourPen(target)
            {"rect": draw_rect, "para": draw_para, "arc": draw_arc, "ring": draw_ring}[kind](target, *values)
            bounds = BoundsPen(None)
            {"rect": draw_rect, "para": draw_para, "arc": draw_arc, "ring": draw_ring}[kind](bounds, *values)
            return pen_x + self.dx + (bounds.bounds[2] if bounds.bounds else 0) * self.sx
        glyph, advance, unit_scale = fonts.glyph(self.body)
        matrix = self.matrix(pen_x, unit_scale)
        target = TransformPen(pen, matrix)
        if matrix[0] * matrix[3] < 0:
            target = ReverseContourPen(target)
        if self.body.startswith("serif:"):
            # TrueType outlines run clockwise; the collected outline follows the cubic (counter-clockwise) rule.
            target = ReverseContourPen(target)
        glyph.draw(target)
        return pen_x + self.dx + advance * self.sx


def parse_source(text):
    tokens = text.split()
    if not tokens:
        raise MapError("empty source")
    parts = []
    joiner = "+"
    expect_item = True
    for token in tokens:
        if expect_item:
            parts.append((joiner, Item(token)))
            expect_item = False
        else:
            if token not in ("+", "&"):
                raise MapError("expected + or & in " + text)
            joiner = token
            expect_item = True
    if expect_item:
        raise MapError("source ends with an operator: " + text)
    return parts


def compose(fonts, source):
    """Draws a source expression into a recording pen; returns (recording, pen advance)."""
    recording = RecordingPen()
    pen_x = 0.0
    end_x = 0.0
    for joiner, item in parse_source(source):
        if joiner == "+":
            pen_x = 0.0
        pen_x = item.draw(fonts, recording, pen_x)
        end_x = max(end_x, pen_x)
    return recording, end_x


class FlattenPen(BasePen):
    """Turns outlines into polygons (lists of points), curves cut into short straight pieces."""

    def __init__(self):
        super().__init__(None)
        self.polygons = []
        self.current = None

    def _moveTo(self, pt):
        self.current = [pt]

    def _lineTo(self, pt):
        self.current.append(pt)

    def _curveToOne(self, p1, p2, p3):
        p0 = self._getCurrentPoint()
        for i in range(1, FLATTEN_STEPS + 1):
            t = i / FLATTEN_STEPS
            u = 1 - t
            self.current.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                                 u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))

    def _qCurveToOne(self, p1, p2):
        p0 = self._getCurrentPoint()
        self._curveToOne(*quad_to_cubic(p0, p1, p2)[0:2], p2)

    def _closePath(self):
        if self.current and len(self.current) > 2:
            self.polygons.append(self.current)
        self.current = None

    _endPath = _closePath


def clip_band(polygon, y0, y1):
    """Clips a polygon to the band y0 <= y <= y1 (Sutherland-Hodgman; the band is convex)."""

    def clip(points, inside, cut):
        out = []
        for i, cur in enumerate(points):
            prev = points[i - 1]
            if inside(cur):
                if not inside(prev):
                    out.append(cut(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cut(prev, cur))
        return out

    def cut_at(y):
        def cut(a, b):
            t = (y - a[1]) / (b[1] - a[1])
            return (a[0] + t * (b[0] - a[0]), y)
        return cut

    points = clip(polygon, lambda p: p[1] >= y0, cut_at(y0))
    if points:
        points = clip(points, lambda p: p[1] <= y1, cut_at(y1))
    return points if len(points) > 2 else None


def dashed(recording):
    """Cuts an outline into horizontal dashes: DASH_LENGTH of ink in every DASH_PERIOD, starting with a dash at
    the end farther from the baseline (the stem end of a flag, up or down), so that the flag meets its stem."""
    flat = FlattenPen()
    recording.replay(flat)
    if not flat.polygons:
        return recording
    top = max(p[1] for poly in flat.polygons for p in poly)
    bottom = min(p[1] for poly in flat.polygons for p in poly)
    from_top = abs(top) >= abs(bottom)
    result = RecordingPen()
    offset = 0.0
    while offset < top - bottom:
        if from_top:
            band_top = top - offset
            band_bottom = band_top - DASH_LENGTH
        else:
            band_bottom = bottom + offset
            band_top = band_bottom + DASH_LENGTH
        for poly in flat.polygons:
            piece = clip_band(poly, band_bottom, band_top)
            if piece:
                result.moveTo(piece[0])
                for p in piece[1:]:
                    result.lineTo(p)
                result.closePath()
        offset += DASH_PERIOD
    return result


def read_map(path):
    rows = []
    with open(path, encoding="utf-8") as handle:
        for number, line in enumerate(handle, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#") or line.startswith("code\t"):
                continue
            fields = line.split("\t")
            if len(fields) != 5:
                raise MapError("%s:%d: expected 5 tab-separated fields (code, font, align, role, source)" % (path, number))
            code_text, font, align, role, source = fields
            try:
                code = int(code_text, 16)
            except ValueError:
                raise MapError("%s:%d: bad code %s" % (path, number, code_text))
            if not FIRST_CODE < code <= LAST_CODE:
                raise MapError("%s:%d: code %s outside F021-F0FF" % (path, number, code_text))
            if font not in ("Sc", "Sce"):
                raise MapError("%s:%d: font must be Sc or Sce" % (path, number))
            base_align, _, width_text = align.partition(":")
            if base_align not in ("left", "keep", "center") or (width_text and not width_text.isdigit()):
                raise MapError("%s:%d: align must be left, keep or center, optionally with :WIDTH" % (path, number))
            rows.append((number, code, font, align, role, source))
    return rows


def fit_width(recording, bounds, width):
    """Scales an outline about its left edge to an ink width; the height follows halfway, so that a head keeps
    about its line-space height while taking the width the layout reckons with."""
    x_min, _, x_max, _ = bounds
    sx = width / float(x_max - x_min)
    sy = min((1.0 + sx) / 2.0, 1.15)
    fitted = RecordingPen()
    recording.replay(TransformPen(fitted, (sx, 0, 0, sy, x_min - sx * x_min, 0)))
    return fitted


def build_glyph(fonts, align, source):
    is_dashed = source.startswith("dashed ")
    recording, advance = compose(fonts, source[len("dashed "):] if is_dashed else source)
    if is_dashed:
        recording = dashed(recording)
    bounds_pen = BoundsPen(None)
    recording.replay(bounds_pen)
    if bounds_pen.bounds is None:
        raise MapError("source draws nothing: " + source)
    align, _, width_text = align.partition(":")
    if width_text:
        recording = fit_width(recording, bounds_pen.bounds, int(width_text))
        bounds_pen = BoundsPen(None)
        recording.replay(bounds_pen)
    x_min, _, x_max, _ = bounds_pen.bounds
    if align == "left":
        shift = -x_min
        advance = x_max - x_min
    elif align == "center":
        shift = -(x_min + x_max) / 2.0
        advance = x_max - x_min
    else:
        shift = 0.0
    tt_pen = TTGlyphPen(None)
    recording.replay(TransformPen(Cu2QuPen(tt_pen, 1.0, reverse_direction=True), (1, 0, 0, 1, shift, 0)))
    return tt_pen.glyph(), int(round(advance))


def load_alt_glyphs(folder, own_glyphs, digits_path):
    """The own glyphs with the alternative drawings of alt_glyphs.py put in place of those of the same name."""
    spec = importlib.util.spec_from_file_location("alt_glyphs", os.path.join(folder, "alt_glyphs.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    alternatives = module.alt_glyphs(digits_path)
    unknown = sorted(set(alternatives) - set(own_glyphs))
    if unknown:
        # An alternative without an original would be drawn at no code point of the table.
        raise MapError("alternative glyphs without an own glyph of that name: " + ", ".join(unknown))
    glyphs = dict(own_glyphs)
    glyphs.update(alternatives)
    return glyphs


def build_font(family, rows, fonts, version, notice=FAMILY_NOTICE):
    glyph_order = [".notdef", "empty"]
    glyphs = {".notdef": TTGlyphPen(None).glyph(), "empty": TTGlyphPen(None).glyph()}
    metrics = {".notdef": (0, 0), "empty": (0, 0)}
    cmap = {}
    for low in range(0x20, 0x100):
        cmap[0xF000 + low] = "empty"
        cmap[low] = "empty"
    for number, code, _, align, _, source in rows:
        name = "uni%04X" % code
        try:
            glyph, advance = build_glyph(fonts, align, source)
        except MapError as error:
            raise MapError("line %d: %s" % (number, error))
        glyph_order.append(name)
        glyphs[name] = glyph
        metrics[name] = (advance, 0)
        cmap[code] = name
        cmap[code - 0xF000] = name

    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.setupGlyphOrder(glyph_order)
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(glyphs)
    glyf = builder.font["glyf"]
    y_max = 0
    y_min = 0
    for name in glyph_order:
        glyph = glyf[name]
        if glyph.numberOfContours:
            glyph.recalcBounds(glyf)
            y_max = max(y_max, glyph.yMax)
            y_min = min(y_min, glyph.yMin)
            metrics[name] = (metrics[name][0], glyph.xMin)
    builder.setupHorizontalMetrics(metrics)
    ascent, descent = int(y_max), int(-y_min)
    builder.setupHorizontalHeader(ascent=ascent, descent=-descent)
    builder.setupNameTable({
        "copyright": notice,
        "familyName": family,
        "styleName": "Regular",
        "uniqueFontIdentifier": family + " " + version,
        "fullName": family,
        "version": "Version " + version,
        "psName": family + "-Regular",
        "licenseDescription": "This Font Software is licensed under the SIL Open Font License, Version 1.1.",
        "licenseInfoURL": "https://openfontlicense.org",
    })
    builder.setupOS2(sTypoAscender=ascent, sTypoDescender=-descent, sTypoLineGap=0, usWinAscent=ascent,
                     usWinDescent=descent, fsType=0, achVendID="NEUM", usWeightClass=400)
    builder.setupPost()
    # Fixed timestamps, so that the same sources always give the same font files.
    builder.setupHead(unitsPerEm=UNITS_PER_EM, fontRevision=float(version), created=FIXED_TIMESTAMP,
                      modified=FIXED_TIMESTAMP)
    builder.font.recalcTimestamp = False
    return builder.font


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--serif", required=True, help="serif text font for letters and digits")
    parser.add_argument("--map", required=True, help="glyph-map.tsv")
    parser.add_argument("--out", required=True, help="folder for NeumalisSc.ttf and NeumalisSce.ttf")
    parser.add_argument("--alt-digits", help="build only NeumalisAlt.ttf, its time-signature digits from this "
                        "bold serif font (DejaVu Serif Bold)")
    parser.add_argument("--version", default="1.0")
    args = parser.parse_args()
    try:
        folder = os.path.dirname(os.path.abspath(__file__))
        own = load_own_glyphs(folder)
        if args.alt_digits:
            own = load_alt_glyphs(folder, own, args.alt_digits)
        fonts = SourceFonts(own, args.serif)
        rows = read_map(args.map)
        seen = set()
        for number, code, font, _, _, _ in rows:
            if (code, font) in seen:
                raise MapError("line %d: code %04X given twice for %s" % (number, code, font))
            seen.add((code, font))
        if args.alt_digits:
            built = build_font(ALT_FAMILY, [r for r in rows if r[2] == "Sc"], fonts, args.version, ALT_NOTICE)
            built.save("%s/%s.ttf" % (args.out, ALT_FAMILY))
            return 0
        for family, font in (("NeumalisSc", "Sc"), ("NeumalisSce", "Sce")):
            built = build_font(family, [r for r in rows if r[2] == font], fonts, args.version)
            built.save("%s/%s.ttf" % (args.out, family))
    except MapError as error:
        sys.stderr.write("make_music_fonts: %s\n" % error)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
