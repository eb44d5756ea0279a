"""The alternative drawings of NeumalisAlt: the symbols the recognition reads, drawn anew in another design, the
way two engravers' faces differ, so that the recognition can be measured on music in a face its model data was
not made from.

The design: flatter, more steeply tilted note heads, the half head's hole an almond and the whole head's leaning
back; heavier clefs with rounder bowls, the G clef's curl ending in a hairline, the C clef's wings in points;
narrower, steeper accidentals; slimmer rest blocks; angular quarter rests; flags with a narrower body and a longer
tail; a smaller dot; a common time with a serif on its upper tip; and the time digits of DejaVu Serif Bold.

Each drawing keeps the origin, size and placement conventions of the NeumalisSc glyph of the same name (see
glyphs_notation.py and glyphs_marks.py), because the glyph table places both faces alike: note heads centred on
y = 0 from x = 0 at about the widths the layout reckons with, clefs on the line they name, rests and flags at
the same heights, the whole rest's block as high as NeumalisSc's (the table hangs it below a line by that
height).

The module is named apart from the glyphs_*.py modules, which the build of NeumalisSc reads, so that neither
its drawings nor an edit of it touch NeumalisSc; make_music_fonts.py asks alt_glyphs() for them when it builds
NeumalisAlt.
"""

import importlib.util
import math
import os

_FOLDER = os.path.dirname(os.path.abspath(__file__))


def _module(name):
    spec = importlib.util.spec_from_file_location(name + "_for_alt", os.path.join(_FOLDER, name + ".py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def alt_glyphs(digits_path):
    """The alternative glyphs by own-glyph name, (draw, advance) as in GLYPHS; the time digits are taken from the
    bold serif font at digits_path."""
    n = _module("glyphs_notation")
    m = _module("glyphs_marks")
    from fontTools.pens.boundsPen import BoundsPen
    from fontTools.pens.reverseContourPen import ReverseContourPen
    from fontTools.pens.transformPen import TransformPen
    from fontTools.ttLib import TTFont

    Path, ellipse, circle, stroke, polygon, rect = n.Path, n.ellipse, n.circle, n.stroke, n.polygon, n.rect
    shapes, fitted, moved = n.shapes, n.fitted, n.moved
    STEM = n.STEM

    def turned(path, angle, cx, cy):
        a = math.radians(angle)
        ca, sa = math.cos(a), math.sin(a)
        return path.transformed(lambda q: (cx + (q[0] - cx) * ca - (q[1] - cy) * sa,
                                           cy + (q[0] - cx) * sa + (q[1] - cy) * ca))

    def almond(cx, cy, half_length, half_width, angle):
        """A lens pointed at both ends of its long axis, turned by angle degrees: the hole a broad pen leaves
        when it draws a hollow head in two strokes."""
        k = half_width * 4.0 / 3.0
        path = Path((cx - half_length, cy))
        path.curve((cx - half_length * 0.45, cy - k), (cx + half_length * 0.45, cy - k), (cx + half_length, cy))
        path.curve((cx + half_length * 0.45, cy + k), (cx - half_length * 0.45, cy + k), (cx - half_length, cy))
        return turned(path, angle, cx, cy)

    # ---- note heads: a flatter oval tilted by 28 degrees (NeumalisSc: 20)

    def head_black():
        return [ellipse(149, 0, 160, 100, 28)]

    def head_half():
        return [ellipse(154, 0, 165, 104, 28)], [almond(154, 0, 122, 42, 40)]

    def head_whole():
        # Flatter than NeumalisSc's, the hole leaning back: its long axis from the upper left to the lower right.
        return [ellipse(197, 0, 197, 118)], [ellipse(197, 0, 92, 70, 122)]

    def head_breve():
        outer, holes = head_whole()
        outer = moved(outer, 82, 0)
        holes = moved(holes, 82, 0)
        bars = [rect(0, -215, 20, 215), rect(44, -215, 64, 215), rect(494, -215, 514, 215), rect(538, -215, 558, 215)]
        return outer + bars, holes

    # ---- clefs --------------------------------------------------------------------------------------------------

    def g_clef_paths():
        # The same pen path as any G clef (curl about the G line, the loop above, the long stroke down through
        # the curl to a hook with a ball), but with a heavier, wider curl whose inner end tapers to a hairline
        # instead of ending in a ball, a loop with a rounder, lower top, and a larger ball on the hook.
        curl = [(372, -40, 16), (430, 40, 26), (440, 140, 32), (385, 225, 30), (290, 262, 32), (180, 230, 62),
                (98, 128, 98), (70, -20, 112), (105, -180, 100), (215, -292, 78), (360, -328, 56), (500, -290, 44),
                (605, -175, 40), (635, -35, 40), (600, 105, 38), (520, 222, 36)]
        upper = [(440, 332, 36), (345, 465, 42), (258, 620, 52), (222, 790, 58), (238, 950, 46), (296, 1075, 30),
                 (380, 1138, 22), (452, 1105, 26), (478, 1005, 38), (452, 885, 52), (398, 758, 62)]
        down = [(372, 590, 64), (345, 340, 66), (330, 90, 62), (318, -160, 58), (308, -390, 52), (280, -555, 42),
                (225, -628, 34), (178, -622, 30)]
        paths = [stroke(curl + upper, steps=8), stroke(upper[-1:] + down, steps=8), circle(138, -558, 92)]
        return fitted(paths, 640)

    def draw_g_clef(pen):
        shapes(g_clef_paths())(pen)

    def f_clef_paths():
        # A rounder, heavier bowl than NeumalisSc's, swelling later, its tail running further down; smaller dots
        # set closer to the bowl.
        body = stroke([
            (90, 40, 28), (120, 165, 34), (225, 250, 46), (350, 255, 62), (455, 185, 90), (500, 60, 112),
            (482, -80, 108), (415, -215, 88), (305, -345, 64), (170, -460, 40), (25, -545, 14)], steps=10)
        ball = circle(98, 22, 96)
        dots = [circle(600, 125, 38), circle(600, -125, 38)]
        return fitted([body, ball] + dots, 660)

    def c_clef_paths():
        # Two bars and two wings that end in points instead of balls, joined to the thin bar by a long beak.
        thick = rect(0, -500, 104, 500)
        thin = rect(150, -500, 178, 500)
        upper = stroke([
            (165, 20, 30), (240, 95, 40), (330, 150, 52), (450, 190, 76), (540, 270, 98), (560, 385, 92),
            (510, 470, 60), (410, 500, 30), (320, 470, 12)], steps=10)
        beak = polygon([(170, 0), (262, 104), (262, -104)])
        lower = upper.transformed(lambda q: (q[0], -q[1]))
        return fitted([thick, thin, upper, beak, lower], 680)

    # ---- flags: a narrower body than NeumalisSc's, bending out later into a longer tail

    def flag_shape(height):
        k = height / 800.0
        path = Path((0, 0))
        path.line((STEM, 0))
        path.curve((STEM + 5, -170 * k), (190, -250 * k), (242, -430 * k))
        path.curve((270, -530 * k), (262, -680 * k), (200, -805 * k))
        path.curve((224, -690 * k), (222, -590 * k), (176, -505 * k))
        path.curve((132, -425 * k), (80, -360 * k), (STEM, -325 * k))
        path.line((0, -325 * k))
        return path

    flag_gap = 200

    def flags_up(count):
        if count == 1:
            return [flag_shape(780)]
        return [flag_shape(570).transformed(lambda q, i=i: (q[0], q[1] - i * flag_gap)) for i in range(count)]

    def flags_down(count):
        return [p.transformed(lambda q: (q[0], -q[1])) for p in flags_up(count)]

    # ---- rests ------------------------------------------------------------------------------------------------------

    def quarter_rest():
        # Straight strokes meeting at corners: a hairline down to the right, a heavy wedge back to the left, a
        # middle stroke down to the right, and a hook that turns back in a tight bend.
        paths = [
            polygon([(70, 420), (104, 420), (238, 262), (196, 232)]),
            polygon([(238, 262), (176, 246), (64, 104), (146, 52)]),
            polygon([(76, 96), (132, 60), (250, -82), (212, -118)]),
            stroke([(231, -100, 46), (150, -112, 50), (92, -178, 56), (100, -262, 44), (160, -330, 20)], steps=8),
        ]
        return fitted(paths, 262)

    rest_widths = {1: 240, 2: 310, 3: 360, 4: 400, 5: 430}

    def flagged_rest(count):
        """As NeumalisSc's (the hooks a line space apart from y = 210 down, the stem to y = -260), but with oval
        blobs, thinner hooks and a steeper stem."""
        width = rest_widths[count]
        top = 210 + (count - 1) * 250
        bottom = -260
        x_bottom = 120
        x_top = width - 16
        slope = (x_top - x_bottom) / float(top - bottom)

        def stem_x(y):
            return x_bottom + slope * (y - bottom)

        paths = [stroke([(x_bottom, bottom, 26), (stem_x(top), top, 40)], steps=2)]
        for i in range(count):
            y = top - i * 250
            x = stem_x(y)
            blob_x, blob_y = x - 160, y - 50
            paths.append(ellipse(blob_x, blob_y, 64, 52, 20))
            paths.append(stroke([(blob_x + 20, blob_y - 42, 24), (blob_x + 95, blob_y - 40, 28),
                                 (x - 30, y - 18, 30), (x, y, 28)], steps=8))
        return fitted(paths, width)

    # ---- accidentals: y = 0 is the pitch, ink from x = 0 ------------------------------------------------------

    def draw_sharp(pen):
        # Narrower and steeper than NeumalisSc's, the upright strokes thinner and longer.
        m.rect(pen, 52, -345, 74, 300)
        m.rect(pen, 148, -300, 170, 345)
        m.band(pen, 0, 40, 222, 138, 80)
        m.band(pen, 0, -138, 222, -40, 80)

    def draw_flat(pen):
        # A heavier stem and a rounder bowl that leaves the stem lower.
        m.rect(pen, 0, -130, 34, 430)
        m.stroke(pen, [((17, 50), (90, 150), (222, 120), (200, 20)),
                       ((200, 20), (180, -60), (95, -100), (17, -128))],
                 lambda u: 18 + 48 * math.sin(math.pi * u / 2.0) ** 2)

    def draw_natural(pen):
        m.rect(pen, 0, -80, 24, 350)
        m.rect(pen, 136, -350, 160, 80)
        m.band(pen, 0, 30, 160, 100, 70)
        m.band(pen, 0, -100, 160, -30, 70)

    def draw_double_sharp(pen):
        # Four heavy arms that narrow to a waist at the centre, ends cut square to the arm.
        c = 112.0
        for sx in (-1, 1):
            for sy in (-1, 1):
                tip_x, tip_y = c + sx * 96, sy * 96.0
                # The end is a square edge across the arm, 92 wide.
                ex, ey = -sy * 0.7071 * 46, sx * 0.7071 * 46
                waist = 12.0
                wx, wy = -sy * 0.7071 * waist, sx * 0.7071 * waist
                m.polygon(pen, [(c + wx, wy), (tip_x + ex, tip_y + ey), (tip_x - ex, tip_y - ey), (c - wx, -wy)])

    def draw_double_flat(pen):
        draw_flat(pen)
        draw_flat(m.moved(pen, 160, 0))

    # ---- common and cut time, centred on y = 0 ---------------------------------------------------------------

    def draw_common_time(pen):
        # A rounder, heavier C than NeumalisSc's, its upper tip a serif turned down instead of a ball, its lower
        # tip tapering to a hairline.
        segments = [((150, 135), (110, 240), (-185, 255), (-185, 0)),
                    ((-185, 0), (-185, -255), (120, -240), (165, -95))]
        m.stroke(pen, segments, lambda u: 24 + 78 * math.exp(-((u - 1.0) / 0.6) ** 2))
        m.polygon(pen, [(92, 190), (168, 170), (168, 60), (124, 110)])

    def draw_cut_time(pen):
        draw_common_time(pen)
        m.rect(pen, -20, -345, 16, 345)

    # ---- time digits of the bold serif, as high as NeumalisSc's ------------------------------------------------

    digits_font = TTFont(digits_path)
    digit_glyphs = digits_font.getGlyphSet()
    digit_cmap = digits_font.getBestCmap()

    def ink_height(glyph_set, cmap, ch):
        bounds = BoundsPen(glyph_set)
        glyph_set[cmap[ord(ch)]].draw(bounds)
        return bounds.bounds[3] - bounds.bounds[1]

    _, own_glyphs, own_cmap = m.liberation("Bold")
    digit_scale = ink_height(own_glyphs, own_cmap, "4") * m.DIGIT_SCALE / ink_height(digit_glyphs, digit_cmap, "4")

    def digit(ch):
        def draw(pen):
            # TrueType outlines run clockwise; ours counter-clockwise.
            digit_glyphs[digit_cmap[ord(ch)]].draw(
                ReverseContourPen(TransformPen(pen, (digit_scale, 0, 0, digit_scale, 0, 0))))
        return draw, digit_glyphs[digit_cmap[ord(ch)]].width * digit_scale

    glyphs = {
        "head_black": n.head(head_black(), 297),
        "head_half": n.head(head_half(), 318),
        "head_whole": n.head(head_whole(), 393),
        "head_breve": n.head(head_breve(), 595),
        "clef_g": (draw_g_clef, 660),
        "clef_f": (shapes(f_clef_paths()), 680),
        "clef_c": (shapes(c_clef_paths()), 690),
        "dot": (shapes([circle(44, 0, 44)]), 88),
        "rest_breve": (shapes([rect(0, 0, 125, 250)]), 125),
        "rest_block": (shapes([rect(0, 0, 330, 150)]), 330),
        "rest_quarter": (shapes(quarter_rest()), 262),
        "sharp": (draw_sharp, m.SHARP_ADVANCE),
        "flat": (draw_flat, m.FLAT_ADVANCE),
        "natural": (draw_natural, m.NATURAL_ADVANCE),
        "double_sharp": (draw_double_sharp, m.DOUBLE_SHARP_ADVANCE),
        "double_flat": (draw_double_flat, m.DOUBLE_FLAT_ADVANCE),
        "common_time": (draw_common_time, 330),
        "cut_time": (draw_cut_time, 330),
    }
    for count, name in enumerate(("8th", "16th", "32nd", "64th", "128th"), 1):
        glyphs["flag_%s_up" % name] = (shapes(flags_up(count)), 270)
        glyphs["flag_%s_down" % name] = (shapes(flags_down(count)), 270)
        glyphs["rest_%s" % name] = (shapes(flagged_rest(count)), rest_widths[count])
    for d in range(10):
        glyphs["digit_%d" % d] = digit(str(d))
    return glyphs
