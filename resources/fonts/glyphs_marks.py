"""Our own outlines of the marks of the music fonts: accidentals and their parentheses, articulations, ornaments,
fermatas, segno and coda, pedal, breath and caesura marks, the waves of trill and arpeggio lines, common and cut
time, and the digits and dynamic letters, which are taken from the Liberation Serif text fonts.

GLYPHS maps a name to (draw, advance): draw(pen) draws closed contours on a segment pen, outer contours
counter-clockwise and holes clockwise; advance is the advance width. Units: 1000 per em, one em is one staff
height, 250 units one line space, y grows upward.

Where the origin lies:
  accidentals, parentheses, digits, letters   ink starts near x = 0, y = 0 is the pitch (accidentals), the
                                              baseline (digits, letters) or the middle (parentheses)
  dot, tenuto, accent, stopped, harmonic      centred on the origin
  wedges, marcato, bows, fermatas             the side towards the note lies on y = 0, the mark grows away from it
                                              (upward for marks above the note, downward for marks below)
  segno, coda, pedal marks, breath, caesura   stand on the baseline
  ornaments, common and cut time              centred on y = 0 (the trill's letters stand on the baseline)
  trill waves, the long mordent               one period or more from x = 0 to the advance, centred on y = 0,
                                              so that copies set one after the other join without a seam
  arpeggio wave                               one upright period from y = 0 to one line space, so that copies
                                              stacked a line space apart join the same way
Every mark but the accidentals, digits and letters is also centred on x = 0, so that marks stacked with @0,DY
in the glyph table line up on one axis.
"""

import math
import os

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.reverseContourPen import ReverseContourPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

SPACE = 250
# Points per cubic piece when a stroke along a curve is turned into a polygon: fine enough that no facet shows
# at the largest zoom of the score view.
CURVE_STEPS = 32
KAPPA = 0.5523

# ---------------------------------------------------------------------------------------------------------
# Primitives. Each takes the pen first; polygons are turned to the asked orientation whatever their point order.


def signed_area(points):
    area = 0.0
    for i, (x0, y0) in enumerate(points):
        x1, y1 = points[(i + 1) % len(points)]
        area += x0 * y1 - x1 * y0
    return area / 2.0


def polygon(pen, points, hole=False):
    points = list(points)
    ccw = signed_area(points) > 0
    if ccw == hole:
        points.reverse()
    pen.moveTo(points[0])
    for p in points[1:]:
        pen.lineTo(p)
    pen.closePath()


def rect(pen, x0, y0, x1, y1, hole=False):
    polygon(pen, [(x0, y0), (x1, y0), (x1, y1), (x0, y1)], hole)


def ellipse(pen, cx, cy, rx, ry, hole=False):
    kx, ky = KAPPA * rx, KAPPA * ry
    pts = [(cx + rx, cy), (cx, cy + ry), (cx - rx, cy), (cx, cy - ry)]
    ctl = [((cx + rx, cy + ky), (cx + kx, cy + ry)), ((cx - kx, cy + ry), (cx - rx, cy + ky)),
           ((cx - rx, cy - ky), (cx - kx, cy - ry)), ((cx + kx, cy - ry), (cx + rx, cy - ky))]
    if hole:
        # The same four quarters walked the other way round.
        pen.moveTo(pts[0])
        for i in range(3, -1, -1):
            pen.curveTo(ctl[i][1], ctl[i][0], pts[i])
        pen.closePath()
        return
    pen.moveTo(pts[0])
    for i in range(4):
        pen.curveTo(ctl[i][0], ctl[i][1], pts[(i + 1) % 4])
    pen.closePath()


def dot(pen, cx, cy, r):
    ellipse(pen, cx, cy, r, r)


def band(pen, x0, y0, x1, y1, h):
    """The segment (x0,y0)-(x1,y1) thickened vertically by h: neighbours sharing an end join without a notch."""
    polygon(pen, [(x0, y0 - h / 2.0), (x1, y1 - h / 2.0), (x1, y1 + h / 2.0), (x0, y0 + h / 2.0)])


def upright_band(pen, x0, y0, x1, y1, w):
    """The segment thickened horizontally by w."""
    polygon(pen, [(x0 - w / 2.0, y0), (x0 + w / 2.0, y0), (x1 + w / 2.0, y1), (x1 - w / 2.0, y1)])


def line(pen, x0, y0, x1, y1, w):
    """The segment thickened by w across its direction, with square ends."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    nx, ny = -dy / n * w / 2.0, dx / n * w / 2.0
    polygon(pen, [(x0 + nx, y0 + ny), (x0 - nx, y0 - ny), (x1 - nx, y1 - ny), (x1 + nx, y1 + ny)])


def bezier(p0, p1, p2, p3, t):
    u = 1.0 - t
    return (u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
            u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1])


def path_points(segments):
    """Samples a chain of cubic pieces (p0, p1, p2, p3) into points, with their run parameter 0..len(segments)."""
    points = []
    for i, seg in enumerate(segments):
        for k in range(0 if i == 0 else 1, CURVE_STEPS + 1):
            t = k / float(CURVE_STEPS)
            points.append((i + t, bezier(*seg, t)))
    return points


def stroke(pen, segments, width):
    """A pen stroke along a chain of cubic pieces; width(u) gives the thickness at run parameter u."""
    samples = path_points(segments)
    left, right = [], []
    for k, (u, (x, y)) in enumerate(samples):
        xa, ya = samples[max(k - 1, 0)][1]
        xb, yb = samples[min(k + 1, len(samples) - 1)][1]
        dx, dy = xb - xa, yb - ya
        n = math.hypot(dx, dy) or 1.0
        half = width(u) / 2.0
        nx, ny = -dy / n * half, dx / n * half
        left.append((x + nx, y + ny))
        right.append((x - nx, y - ny))
    polygon(pen, left + right[::-1])


def swell(thin, thick, centre, spread):
    """A width that swells from thin to thick around run parameter centre."""
    return lambda u: thin + (thick - thin) * math.exp(-((u - centre) / spread) ** 2)


class Mapped:
    """A pen that maps points through a function before drawing; a mirroring map reverses the contours so that
    their orientation stays right."""

    def __init__(self, pen, fn, mirrors=False):
        self.target = ReverseContourPen(pen) if mirrors else pen
        self.fn = fn

    def moveTo(self, p):
        self.target.moveTo(self.fn(p))

    def lineTo(self, p):
        self.target.lineTo(self.fn(p))

    def curveTo(self, *points):
        self.target.curveTo(*[self.fn(p) for p in points])

    def qCurveTo(self, *points):
        self.target.qCurveTo(*[self.fn(p) if p is not None else None for p in points])

    def closePath(self):
        self.target.closePath()

    def endPath(self):
        self.target.endPath()


def moved(pen, dx, dy, scale=1.0):
    return Mapped(pen, lambda p: (p[0] * scale + dx, p[1] * scale + dy))


def flipped_y(pen):
    return Mapped(pen, lambda p: (p[0], -p[1]), mirrors=True)


def flipped_x(pen):
    return Mapped(pen, lambda p: (-p[0], p[1]), mirrors=True)


# ---------------------------------------------------------------------------------------------------------
# Accidentals: y = 0 is the pitch, the ink starts at x = 0.

SHARP_ADVANCE = 250


def draw_sharp(pen):
    # Two upright strokes, the right one set a little higher, crossed by two heavy rising bars.
    rect(pen, 58, -330, 84, 280)
    rect(pen, 162, -280, 188, 330)
    band(pen, 0, 58, 246, 128, 72)
    band(pen, 0, -128, 246, -58, 72)


FLAT_ADVANCE = 210


def draw_flat(pen):
    rect(pen, 0, -125, 28, 440)
    # The bowl: thin where it leaves the stem, full on its right, tapering into the stem's foot.
    stroke(pen, [((14, 70), (70, 140), (196, 130), (188, 40)),
                 ((188, 40), (180, -40), (90, -90), (14, -122))],
           lambda u: 20 + 40 * math.sin(math.pi * u / 2.0) ** 2)


NATURAL_ADVANCE = 180


def draw_natural(pen):
    rect(pen, 0, -95, 26, 340)
    rect(pen, 150, -340, 176, 95)
    band(pen, 0, 40, 176, 90, 62)
    band(pen, 0, -90, 176, -40, 62)


DOUBLE_SHARP_ADVANCE = 240


def draw_double_sharp(pen):
    # A cross of thin strokes whose four ends are heavy square plates.
    c, r = 120.0, 120.0
    line(pen, c - r + 30, -r + 30, c + r - 30, r - 30, 34)
    line(pen, c - r + 30, r - 30, c + r - 30, -r + 30, 34)
    for sx in (-1, 1):
        for sy in (-1, 1):
            x, y = c + sx * r, sy * r
            polygon(pen, [(x, y), (x - sx * 78, y), (x - sx * 48, y - sy * 48), (x, y - sy * 78)])


DOUBLE_FLAT_ADVANCE = 380


def draw_double_flat(pen):
    draw_flat(pen)
    draw_flat(moved(pen, 170, 0))


PAREN_ADVANCE = 100


def draw_paren_left(pen):
    # A crescent: the outer curve and the inner one meet in points at both ends, thickest in the middle.
    polygon(pen, [p for _, p in path_points([((90, 300), (-20, 200), (-20, -200), (90, -300))])] +
            [p for _, p in path_points([((90, -300), (20, -180), (20, 180), (90, 300))])][1:-1])


def draw_paren_right(pen):
    draw_paren_left(Mapped(pen, lambda p: (PAREN_ADVANCE - p[0], p[1]), mirrors=True))


def cautionary(draw, advance):
    """An accidental between parentheses, each set after the other's advance; the parentheses are centred on the
    accidental's ink and about as high as it (no lower than a double sharp wants)."""
    bounds = BoundsPen(None)
    draw(bounds)
    _, y_min, _, y_max = bounds.bounds
    scale = min(max((y_max - y_min) * 0.95 / 600.0, 0.62), 1.0)
    middle = (y_min + y_max) / 2.0
    gap = 12
    paren = PAREN_ADVANCE * scale

    def draw_all(pen):
        draw_paren_left(moved(pen, 0, middle, scale))
        draw(moved(pen, paren + gap, 0))
        draw_paren_right(moved(pen, paren + gap + advance + gap, middle, scale))
    return draw_all, 2 * paren + advance + 2 * gap


# ---------------------------------------------------------------------------------------------------------
# Articulations, centred on x = 0.


def draw_staccato(pen):
    dot(pen, 0, 0, 40)


def draw_tenuto(pen):
    rect(pen, -150, -20, 150, 20)


def draw_staccatissimo_above(pen):
    # A wedge pointing down at the note.
    polygon(pen, [(0, 0), (52, 240), (-52, 240)])


def draw_staccatissimo_below(pen):
    draw_staccatissimo_above(flipped_y(pen))


def draw_accent(pen):
    # ">": two strokes meeting in a point on the right.
    line(pen, -165, 95, 165, 0, 38)
    line(pen, -165, -95, 165, 0, 38)
    polygon(pen, [(150, 14), (178, 0), (150, -14)])


def draw_marcato_above(pen):
    # "^": a thin left leg and a heavy right one meeting at the top.
    polygon(pen, [(-120, 0), (-82, 0), (0, 200), (50, 0), (120, 0), (16, 280), (-16, 280)])


def draw_marcato_below(pen):
    draw_marcato_above(flipped_y(pen))


def draw_stopped(pen):
    rect(pen, -115, -20, 115, 20)
    rect(pen, -20, -115, 20, 115)


def draw_harmonic(pen):
    ellipse(pen, 0, 0, 75, 75)
    ellipse(pen, 0, 0, 53, 53, hole=True)


def draw_up_bow(pen):
    # "V": its point towards the note, the right leg the heavier.
    polygon(pen, [(-105, 330), (-80, 330), (0, 50), (70, 330), (110, 330), (12, 0), (-12, 0)])


def draw_down_bow(pen):
    # A heavy bar on two thin legs, open towards the note.
    rect(pen, -130, 200, 130, 270)
    rect(pen, -130, 0, -104, 200)
    rect(pen, 104, 0, 130, 200)


def draw_fermata_above(pen):
    # A half circle, heavy at its top and thin at its feet, over a dot.
    stroke(pen, [((-240, 0), (-240, 170), (-130, 280), (0, 280)), ((0, 280), (130, 280), (240, 170), (240, 0))],
           swell(14, 56, 1.0, 0.5))
    dot(pen, 0, 55, 45)


def draw_fermata_below(pen):
    draw_fermata_above(flipped_y(pen))


# ---------------------------------------------------------------------------------------------------------
# Ornaments, centred on the origin.

TURN_WIDTH = 440


def draw_turn(pen):
    # A lying S: the left curl hangs below its arch and the right one stands above its trough, each ending in a
    # round knob turned inward; the stroke is heaviest where it crosses from one curl to the other.
    left = [((-100, -15), (-150, -45), (-200, -10), (-195, 40)),
            ((-195, 40), (-190, 85), (-150, 100), (-110, 98)),
            ((-110, 98), (-55, 95), (-30, 45), (0, 0))]
    right = [tuple((-x, -y) for x, y in reversed(seg)) for seg in reversed(left)]
    stroke(pen, left + right, swell(18, 60, 3.0, 0.8))
    dot(pen, -102, -8, 36)
    dot(pen, 102, 8, 36)


def draw_inverted_turn(pen):
    draw_turn(flipped_x(pen))


def zigzag(pen, x0, peaks, period, amplitude, thickness):
    """A chain of bands up and down, starting and ending at y = 0 on the rise: peaks full periods."""
    x = x0
    points = [(x, 0.0)]
    for _ in range(peaks):
        points += [(x + period / 4.0, amplitude), (x + 3 * period / 4.0, -amplitude), (x + period, 0.0)]
        x += period
    for (xa, ya), (xb, yb) in zip(points, points[1:]):
        band(pen, xa, ya, xb, yb, thickness)


PRALL_PERIOD = 130
PRALL_AMPLITUDE = 75
PRALL_THICKNESS = 48


def draw_prall(pen):
    # Two peaks, entering and leaving at the bottom.
    p, a = PRALL_PERIOD, PRALL_AMPLITUDE
    pts = [(-1.25 * p, -a), (-0.75 * p, a), (-0.25 * p, -a), (0.25 * p, a), (0.75 * p, -a)]
    pts = [(x + 0.25 * p, y) for x, y in pts]
    for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
        band(pen, xa, ya, xb, yb, PRALL_THICKNESS)


def draw_mordent(pen):
    draw_prall(pen)
    rect(pen, -13, -150, 13, 150)


DOUBLE_PRALL_ADVANCE = 3 * PRALL_PERIOD


def draw_double_prall(pen):
    # Three full periods; set one after the other at their advance they make the heavy wave of long lines.
    zigzag(pen, 0, 3, PRALL_PERIOD, PRALL_AMPLITUDE, PRALL_THICKNESS)


TRILL_WAVE_PERIOD = 180


def draw_trill_wave(pen):
    # One period of a tilde, heavier on its rise than on its fall.
    p, a = TRILL_WAVE_PERIOD, 38.0
    n = 48
    top, bottom = [], []
    for k in range(n + 1):
        x = p * k / float(n)
        phase = 2 * math.pi * k / float(n)
        y = a * math.sin(phase)
        half = (34 + 16 * math.cos(phase)) / 2.0
        top.append((x, y + half))
        bottom.append((x, y - half))
    polygon(pen, bottom + top[::-1])


ARPEGGIO_PERIOD = 250
ARPEGGIO_ADVANCE = 140


def draw_arpeggio_wave(pen):
    # One upright period from y = 0 to one line space, centred on half the advance, heavier on its right swing.
    p, a = ARPEGGIO_PERIOD, 42.0
    c = ARPEGGIO_ADVANCE / 2.0
    n = 48
    left, right = [], []
    for k in range(n + 1):
        y = p * k / float(n)
        phase = 2 * math.pi * k / float(n)
        x = c + a * math.sin(phase)
        half = (30 + 12 * math.cos(phase)) / 2.0
        left.append((x - half, y))
        right.append((x + half, y))
    polygon(pen, right + left[::-1])


# ---------------------------------------------------------------------------------------------------------
# Signs standing on the baseline, centred on x = 0.


def draw_segno(pen):
    # A slanted S with knobs, crossed by a thin stroke from lower left to upper right, a dot on either side.
    cy = 300
    segments = [((95, cy + 175), (60, cy + 250), (-150, cy + 250), (-150, cy + 140)),
                ((-150, cy + 140), (-150, cy + 40), (150, cy - 40), (150, cy - 140)),
                ((150, cy - 140), (150, cy - 250), (-60, cy - 250), (-95, cy - 175))]
    stroke(pen, segments, swell(22, 64, 1.5, 0.45))
    dot(pen, 92, cy + 160, 36)
    dot(pen, -92, cy - 160, 36)
    line(pen, -120, cy - 280, 120, cy + 280, 24)
    dot(pen, -130, cy - 25, 34)
    dot(pen, 130, cy + 25, 34)


def draw_coda(pen):
    # An upright oval, heavy at its sides, crossed by an upright and a level stroke that reach beyond it.
    cy = 290
    ellipse(pen, 0, cy, 165, 200)
    ellipse(pen, 0, cy, 120, 178, hole=True)
    rect(pen, -13, cy - 290, 13, cy + 290)
    rect(pen, -245, cy - 13, 245, cy + 13)


def draw_breath(pen):
    # A comma: a round head with a tail curling down to the left.
    dot(pen, 0, 200, 58)
    stroke(pen, [((30, 230), (70, 170), (50, 40), (-45, 0))], lambda u: 60 * (1 - u) + 8 * u)


def draw_caesura(pen):
    upright_band(pen, -110, 0, 10, 400, 46)
    upright_band(pen, -10, 0, 110, 400, 46)


def draw_pedal_release(pen):
    # A ring with eight tapering spokes.
    cy = 170
    ellipse(pen, 0, cy, 62, 62)
    ellipse(pen, 0, cy, 36, 36, hole=True)
    for k in range(8):
        a = math.pi * k / 4.0 + math.pi / 8.0
        ux, uy = math.cos(a), math.sin(a)
        vx, vy = -uy, ux
        r0, r1 = 50.0, 170.0
        polygon(pen, [(ux * r0 + vx * 26, cy + uy * r0 + vy * 26), (ux * r1 + vx * 9, cy + uy * r1 + vy * 9),
                      (ux * r1 - vx * 9, cy + uy * r1 - vy * 9), (ux * r0 - vx * 26, cy + uy * r0 - vy * 26)])


# ---------------------------------------------------------------------------------------------------------
# Common and cut time, centred on y = 0 (the glyph table lifts them to the middle line).


def draw_common_time(pen):
    # A C two line spaces high, heavy on its left, ending in a knob at the upper tip.
    segments = [((140, 150), (110, 230), (-170, 250), (-170, 0)),
                ((-170, 0), (-170, -250), (110, -230), (160, -110))]
    stroke(pen, segments, swell(20, 84, 1.0, 0.55))
    dot(pen, 112, 150, 48)


def draw_cut_time(pen):
    draw_common_time(pen)
    rect(pen, -12, -350, 18, 350)


# ---------------------------------------------------------------------------------------------------------
# Letters and digits of Liberation Serif, a text font.

LIBERATION_FOLDERS = ("/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation")
_fonts = {}


def liberation(style):
    if style not in _fonts:
        for folder in LIBERATION_FOLDERS:
            path = os.path.join(folder, "LiberationSerif-%s.ttf" % style)
            if os.path.exists(path):
                font = TTFont(path)
                _fonts[style] = (font, font.getGlyphSet(), font.getBestCmap())
                break
        else:
            raise RuntimeError("LiberationSerif-%s.ttf not found: install the Debian package fonts-liberation2" % style)
    return _fonts[style]


def letter(style, ch, scale, dx=0.0, dy=0.0):
    """A letter of the text font scaled into font units; returns (draw, advance)."""
    def draw(pen):
        _, glyphs, cmap = liberation(style)
        # TrueType outlines run clockwise; ours counter-clockwise.
        target = ReverseContourPen(TransformPen(pen, (scale, 0, 0, scale, dx, dy)))
        glyphs[cmap[ord(ch)]].draw(target)

    _, glyphs, cmap = liberation(style)
    return draw, glyphs[cmap[ord(ch)]].width * scale


def word(style, text, scale, tracking=0.0):
    """Letters set one after the other along their advances."""
    parts = []
    x = 0.0
    for ch in text:
        _, glyphs, cmap = liberation(style)
        parts.append((ch, x))
        x += glyphs[cmap[ord(ch)]].width * scale + tracking

    def draw(pen):
        for ch, at in parts:
            letter(style, ch, scale, at)[0](pen)
    return draw, x - tracking


# Digits two line spaces high: their cap height of 1352 (of 2048) takes 500 units.
DIGIT_SCALE = 500.0 / 1352.0
# Dynamic letters with an x-height of one line space (940 of 2048).
DYNAMIC_SCALE = 250.0 / 940.0
# The trill's letters a little smaller than a dynamic.
TRILL_SCALE = 220.0 / 940.0
PEDAL_SCALE = 380.0 / 1341.0

DIGIT_NAMES = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]


def draw_plus(pen):
    # The plus of compound times, centred on one line space above the baseline.
    _, glyphs, cmap = liberation("Bold")
    scale = 300.0 / (1157 - 203)
    target = ReverseContourPen(TransformPen(pen, (scale, 0, 0, scale, 0, 250 - scale * (1157 + 203) / 2.0)))
    glyphs[cmap[ord("+")]].draw(target)


def trill_with(draw_accidental, accidental_advance):
    """The trill sign with a small accidental raised after it."""
    tr_draw, tr_advance = word("BoldItalic", "tr", TRILL_SCALE)

    def draw(pen):
        tr_draw(pen)
        draw_accidental(moved(pen, tr_advance + 10, 330, 0.5))
    return draw, tr_advance + 10 + accidental_advance * 0.5


GLYPHS = {
    "sharp": (draw_sharp, SHARP_ADVANCE),
    "flat": (draw_flat, FLAT_ADVANCE),
    "natural": (draw_natural, NATURAL_ADVANCE),
    "double_sharp": (draw_double_sharp, DOUBLE_SHARP_ADVANCE),
    "double_flat": (draw_double_flat, DOUBLE_FLAT_ADVANCE),
    "paren_left": (draw_paren_left, PAREN_ADVANCE),
    "paren_right": (draw_paren_right, PAREN_ADVANCE),
    "cautionary_sharp": cautionary(draw_sharp, SHARP_ADVANCE),
    "cautionary_flat": cautionary(draw_flat, FLAT_ADVANCE),
    "cautionary_natural": cautionary(draw_natural, NATURAL_ADVANCE),
    "cautionary_double_sharp": cautionary(draw_double_sharp, DOUBLE_SHARP_ADVANCE),
    "cautionary_double_flat": cautionary(draw_double_flat, DOUBLE_FLAT_ADVANCE),
    "staccato": (draw_staccato, 80),
    "tenuto": (draw_tenuto, 300),
    "staccatissimo_above": (draw_staccatissimo_above, 104),
    "staccatissimo_below": (draw_staccatissimo_below, 104),
    "accent": (draw_accent, 343),
    "marcato_above": (draw_marcato_above, 240),
    "marcato_below": (draw_marcato_below, 240),
    "stopped": (draw_stopped, 230),
    "harmonic": (draw_harmonic, 150),
    "up_bow": (draw_up_bow, 215),
    "down_bow": (draw_down_bow, 260),
    "fermata_above": (draw_fermata_above, 494),
    "fermata_below": (draw_fermata_below, 494),
    "turn": (draw_turn, TURN_WIDTH),
    "inverted_turn": (draw_inverted_turn, TURN_WIDTH),
    "prall": (draw_prall, 2 * PRALL_PERIOD),
    "mordent": (draw_mordent, 2 * PRALL_PERIOD),
    "double_prall": (draw_double_prall, DOUBLE_PRALL_ADVANCE),
    "trill_wave": (draw_trill_wave, TRILL_WAVE_PERIOD),
    "arpeggio_wave": (draw_arpeggio_wave, ARPEGGIO_ADVANCE),
    "segno": (draw_segno, 380),
    "coda": (draw_coda, 490),
    "breath": (draw_breath, 160),
    "caesura": (draw_caesura, 266),
    "pedal_release": (draw_pedal_release, 340),
    "common_time": (draw_common_time, 330),
    "cut_time": (draw_cut_time, 330),
    "plus": (draw_plus, 300),
    "trill": word("BoldItalic", "tr", TRILL_SCALE),
    "trill_sharp": trill_with(draw_sharp, SHARP_ADVANCE),
    "trill_flat": trill_with(draw_flat, FLAT_ADVANCE),
    "trill_natural": trill_with(draw_natural, NATURAL_ADVANCE),
    "pedal": word("BoldItalic", "Ped.", PEDAL_SCALE, -8),
    "period": letter("Bold", ".", DIGIT_SCALE),
    "comma": letter("Bold", ",", DIGIT_SCALE),
}

for _digit, _name in enumerate(DIGIT_NAMES):
    GLYPHS["digit_" + str(_digit)] = letter("Bold", str(_digit), DIGIT_SCALE)

for _ch in "fmnprsz":
    GLYPHS["dynamic_" + _ch] = letter("BoldItalic", _ch, DYNAMIC_SCALE)
