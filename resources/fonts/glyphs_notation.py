"""Our own outlines of the clefs, note heads, dots, flags, rests and bracket tips of the music fonts.

Units are those of the fonts: 1000 per em, one em is one staff height, 250 is one line space, y grows upward.
Every glyph is drawn about the point the score places it at:
  clefs      on the line they name (a G clef's curl round y = 0, an F clef's dots at y = +-125, a C clef centred
             on y = 0), the percussion clef centred on y = 0;
  note heads vertically centred on y = 0, ink from x = 0 (the table scales them to the widths the layout uses);
  dots       centred on y = 0, ink from x = 0;
  flags      hanging from (rising to) the stem end at y = 0, the stem's left edge at x = 0 (stems are 32 wide);
  rests      about the point the score gives (the table moves them);
  bracket    tips standing on (hanging from) the top (bottom) of a 125 wide bracket line whose left edge is x = 0.
Outer contours run counter-clockwise and holes clockwise; contours of one direction may overlap.
"""

import math

STEM = 32
KAPPA = 0.5523


class Path:
    """One closed contour of lines and cubic curves; emitted counter-clockwise (or clockwise for a hole)."""

    def __init__(self, start):
        self.start = start
        self.segments = []

    def line(self, p):
        self.segments.append((p,))
        return self

    def curve(self, c1, c2, p):
        self.segments.append((c1, c2, p))
        return self

    def points(self):
        """The contour flattened into a polygon (for its orientation)."""
        pts = [self.start]
        cur = self.start
        for seg in self.segments:
            if len(seg) == 1:
                pts.append(seg[0])
            else:
                c1, c2, p = seg
                for i in range(1, 9):
                    t = i / 8.0
                    u = 1 - t
                    pts.append((u ** 3 * cur[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * p[0],
                                u ** 3 * cur[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * p[1]))
            cur = seg[-1]
        return pts

    def area(self):
        pts = self.points()
        return 0.5 * sum(pts[i - 1][0] * pts[i][1] - pts[i][0] * pts[i - 1][1] for i in range(len(pts)))

    def reversed(self):
        nodes = [self.start] + [seg[-1] for seg in self.segments]
        out = Path(nodes[-1])
        for i in range(len(self.segments) - 1, -1, -1):
            seg = self.segments[i]
            if len(seg) == 1:
                out.line(nodes[i])
            else:
                out.curve(seg[1], seg[0], nodes[i])
        return out

    def transformed(self, f):
        out = Path(f(self.start))
        for seg in self.segments:
            out.segments.append(tuple(f(p) for p in seg))
        return out

    def draw(self, pen, hole=False):
        path = self
        if (self.area() < 0) != hole:
            path = self.reversed()
        pen.moveTo(path.start)
        for seg in path.segments:
            if len(seg) == 1:
                pen.lineTo(seg[0])
            else:
                pen.curveTo(*seg)
        pen.closePath()


def polygon(points):
    path = Path(points[0])
    for p in points[1:]:
        path.line(p)
    return path


def ellipse(cx, cy, rx, ry, angle=0.0):
    """An ellipse of radii rx, ry turned by angle degrees about its centre. Its arcs meet at the leftmost,
    rightmost, top and bottom points, so that every control point stays inside the ink box (a glyph's box is
    measured over its control points)."""
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)

    def point(t):
        x, y = rx * math.cos(t), ry * math.sin(t)
        return (cx + x * ca - y * sa, cy + x * sa + y * ca)

    def tangent(t):
        x, y = -rx * math.sin(t), ry * math.cos(t)
        return (x * ca - y * sa, x * sa + y * ca)

    t_x = math.atan2(-ry * sa, rx * ca)
    t_y = math.atan2(ry * ca, rx * sa)
    stops = sorted(t % (2 * math.pi) for t in (t_x, t_x + math.pi, t_y, t_y + math.pi))
    stops.append(stops[0] + 2 * math.pi)
    path = Path(point(stops[0]))
    for t0, t1 in zip(stops, stops[1:]):
        k = 4.0 / 3.0 * math.tan((t1 - t0) / 4.0)
        p0, p1 = point(t0), point(t1)
        d0, d1 = tangent(t0), tangent(t1)
        path.curve((p0[0] + k * d0[0], p0[1] + k * d0[1]), (p1[0] - k * d1[0], p1[1] - k * d1[1]), p1)
    return path


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def catmull_rom(points, steps=10):
    """A smooth curve through the points (x, y, width), sampled; the width is interpolated along."""
    out = []
    n = len(points)
    for i in range(n - 1):
        p0 = points[max(i - 1, 0)]
        p1 = points[i]
        p2 = points[i + 1]
        p3 = points[min(i + 2, n - 1)]
        for s in range(steps):
            t = s / float(steps)
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                                    + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(3)))
    out.append(tuple(points[-1]))
    return out


def stroke(points, steps=10):
    """The outline of a pen stroke along a smooth centre line through (x, y, width) points."""
    samples = catmull_rom(points, steps)
    left, right = [], []
    for i, (x, y, w) in enumerate(samples):
        a = samples[max(i - 1, 0)]
        b = samples[min(i + 1, len(samples) - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length, dx / length
        half = max(w, 1.0) / 2.0
        left.append((x + nx * half, y + ny * half))
        right.append((x - nx * half, y - ny * half))
    return polygon(left + right[::-1])


def line_stroke(x0, y0, x1, y1, w):
    """A straight stroke of width w with square ends."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * w / 2.0, dx / length * w / 2.0
    return polygon([(x0 + nx, y0 + ny), (x0 - nx, y0 - ny), (x1 - nx, y1 - ny), (x1 + nx, y1 + ny)])


def rect(x0, y0, x1, y1):
    return polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def shapes(outer, holes=()):
    """A draw function of outer contours and holes."""

    def draw(pen):
        for path in outer:
            path.draw(pen)
        for path in holes:
            path.draw(pen, hole=True)

    return draw


def moved(paths, dx, dy, sx=1.0, sy=1.0):
    return [p.transformed(lambda q: (q[0] * sx + dx, q[1] * sy + dy)) for p in paths]


def fitted(paths, width):
    """The paths stretched across about their left edge to an ink width: the widths the layout reckons a
    symbol with."""
    xs = [q[0] for p in paths for q in p.points()]
    left, right = min(xs), max(xs)
    k = width / float(right - left)
    return [p.transformed(lambda q: (left + (q[0] - left) * k, q[1])) for p in paths]


# ---- clefs ----------------------------------------------------------------------------------------------------

def g_clef_paths():
    # One pen stroke: the curl winds counter-clockwise out from its centre beside the G line, rises on the right
    # into the upper loop, which turns over at the top and comes down as the long stroke through the curl, ending
    # below the staff in a hook with a ball.
    curl = [(430, -20, 40), (442, 85, 38), (400, 190, 32), (320, 238, 30), (210, 208, 50), (125, 112, 72),
            (100, -20, 84), (130, -160, 80), (220, -262, 66), (350, -302, 52), (480, -272, 44), (580, -172, 40),
            (615, -40, 40), (590, 90, 38), (525, 205, 36)]
    upper = [(455, 330, 36), (365, 480, 38), (285, 640, 44), (248, 820, 50), (265, 990, 46), (318, 1125, 38),
             (378, 1200, 30), (425, 1165, 32), (442, 1065, 40), (422, 935, 50), (388, 800, 56)]
    down = [(366, 600, 58), (350, 350, 60), (338, 100, 60), (330, -150, 58), (325, -380, 52), (310, -540, 44),
            (262, -622, 36), (185, -640, 30), (125, -605, 26)]
    start = curl[0]
    paths = [stroke(curl + upper, steps=8), stroke(upper[-1:] + down, steps=8), circle(168, -550, 78),
             circle(start[0] - 4, start[1] + 4, 42)]
    # About two and a half line spaces wide.
    return fitted(paths, 640)


def draw_g_clef(pen):
    shapes(g_clef_paths())(pen)


def draw_g_clef_double(pen):
    # Two G clefs side by side, the second overlapping the first's right side: the treble sounding an octave lower
    # in some editions.
    shapes(g_clef_paths() + moved(g_clef_paths(), 380, 0))(pen)


def f_clef_paths():
    body = stroke([
        (95, 20, 30), (110, 130, 34), (200, 230, 40), (320, 250, 50), (430, 200, 76), (480, 90, 100),
        (475, -40, 100), (420, -180, 86), (320, -310, 66), (190, -420, 44), (40, -505, 16)], steps=10)
    ball = circle(100, 10, 88)
    dots = [circle(615, 125, 42), circle(615, -125, 42)]
    return fitted([body, ball] + dots, 670)


def c_clef_paths():
    thick = rect(0, -500, 120, 500)
    thin = rect(165, -500, 205, 500)
    upper = stroke([
        (205, 20, 30), (260, 70, 40), (320, 130, 46), (430, 170, 60), (520, 230, 84), (560, 340, 92),
        (525, 450, 70), (430, 490, 36), (345, 460, 24)], steps=10)
    upper_ball = circle(395, 390, 68)
    notch = polygon([(205, 0), (262, 70), (262, -70)])
    lower = [p.transformed(lambda q: (q[0], -q[1])) for p in (upper, upper_ball)]
    return fitted([thick, thin, upper, upper_ball, notch] + lower, 680)


def percussion_clef_paths():
    return [rect(0, -250, 100, 250), rect(230, -250, 330, 250)]


def draw_g_clef_tenor(pen):
    # The G clef with a small C-clef bracket at its right, its centre on the G line.
    shapes(g_clef_paths() + moved(c_clef_paths(), 630, 0, 0.3, 0.5))(pen)


# ---- note heads ---------------------------------------------------------------------------------------------------

def head_black():
    return [ellipse(148, 0, 152, 118, 20)]


def head_half():
    return [ellipse(158, 0, 160, 120, 20)], [ellipse(158, 0, 128, 58, 32)]


def head_whole():
    return [ellipse(197, 0, 197, 125)], [ellipse(197, 0, 100, 70, 55)]


def head_breve():
    outer, holes = head_whole()
    outer = moved(outer, 100, 0)
    holes = moved(holes, 100, 0)
    bars = [rect(0, -190, 26, 190), rect(56, -190, 82, 190), rect(512, -190, 538, 190), rect(568, -190, 594, 190)]
    return outer + bars, holes


def diamond(w, h):
    return polygon([(0, 0), (w / 2.0, -h / 2.0), (w, 0), (w / 2.0, h / 2.0)])


def open_diamond(w, h, t):
    # A thicker wall at the left and right sides, as a pen held flat would leave.
    return [diamond(w, h)], [polygon([(t * 1.6, 0), (w / 2.0, -h / 2.0 + t), (w - t * 1.6, 0), (w / 2.0, h / 2.0 - t)])]


def triangle_up(w, h):
    return polygon([(0, -h / 2.0), (w, -h / 2.0), (w / 2.0, h / 2.0)])


def open_triangle_up(w, h, t):
    inner = polygon([(t * 1.9, -h / 2.0 + t), (w - t * 1.9, -h / 2.0 + t), (w / 2.0, h / 2.0 - t * 2.1)])
    return [triangle_up(w, h)], [inner]


def half_disc(w, h):
    # Flat side up, the round side hanging below.
    r = w / 2.0
    ry = h
    top = h / 2.0
    path = Path((0, top))
    path.line((w, top))
    path.curve((w, top - KAPPA * ry), (r + KAPPA * r, top - ry), (r, top - ry))
    path.curve((r - KAPPA * r, top - ry), (0, top - KAPPA * ry), (0, top))
    return path


def open_half_disc(w, h, t):
    inner_w, inner_h = w - 2.4 * t, h - 2 * t
    inner = half_disc(inner_w, inner_h).transformed(lambda q: (q[0] + 1.2 * t, q[1]))
    return [half_disc(w, h)], [inner]


def right_triangle(w, h):
    # The vertical side at the right, where an up stem joins; the long side falls from the top left.
    return polygon([(0, h / 2.0), (w, h / 2.0), (w, -h / 2.0)])


def open_right_triangle(w, h, t):
    inner = polygon([(t * 2.6, h / 2.0 - t), (w - t, h / 2.0 - t), (w - t, -h / 2.0 + t * 2.6)])
    return [right_triangle(w, h)], [inner]


def cone(w, h):
    # The ti shape: a round top over a point.
    r = w / 2.0
    ry = h * 0.42
    base = h / 2.0 - ry
    path = Path((0, base))
    path.curve((0, base + KAPPA * ry), (r - KAPPA * r, h / 2.0), (r, h / 2.0))
    path.curve((r + KAPPA * r, h / 2.0), (w, base + KAPPA * ry), (w, base))
    path.line((r, -h / 2.0))
    return path


def open_cone(w, h, t):
    inner = cone(w - 3.0 * t, h - 3.4 * t).transformed(lambda q: (q[0] + 1.5 * t, q[1] + 0.2 * t))
    return [cone(w, h)], [inner]


def open_square(w, h, t):
    return [rect(0, -h / 2.0, w, h / 2.0)], [rect(t * 1.4, -h / 2.0 + t, w - t * 1.4, h / 2.0 - t)]


def cross_paths():
    w, h, t = 290, 250, 46
    return [line_stroke(t / 2.0, -h / 2.0 + t / 3.0, w - t / 2.0, h / 2.0 - t / 3.0, t),
            line_stroke(t / 2.0, h / 2.0 - t / 3.0, w - t / 2.0, -h / 2.0 + t / 3.0, t)]


def circled_cross():
    r, t = 139, 28
    d = (r - t / 2.0) * 0.7071
    return ([circle(r, 0, r), line_stroke(r - d, -d, r + d, d, t), line_stroke(r - d, d, r + d, -d, t)],
            [circle(r, 0, r - t)])


def slash_head():
    # A thick slash two line spaces tall, centred on the origin.
    return [polygon([(-245, -250), (-105, -250), (245, 250), (105, 250)])]


def pair(value):
    return value if isinstance(value, tuple) else (value, [])


def head(builder, advance):
    outer, holes = pair(builder)
    return (shapes(outer, holes), advance)


# ---- flags ---------------------------------------------------------------------------------------------------------

def flag_shape(height):
    """One flag of an up stem, hanging from the stem end at y = 0; height is how far its tip reaches down."""
    k = height / 800.0
    path = Path((0, 0))
    path.line((STEM, 0))
    path.curve((STEM + 20, -110 * k), (150, -200 * k), (220, -330 * k))
    path.curve((295, -460 * k), (305, -630 * k), (235, -800 * k))
    path.curve((262, -640 * k), (240, -490 * k), (160, -400 * k))
    path.curve((112, -345 * k), (65, -315 * k), (STEM, -300 * k))
    path.line((0, -300 * k))
    return path


FLAG_GAP = 190


def flags_up(count):
    if count == 1:
        return [flag_shape(800)]
    return [flag_shape(600).transformed(lambda q, i=i: (q[0], q[1] - i * FLAG_GAP)) for i in range(count)]


def flags_down(count):
    return [p.transformed(lambda q: (q[0], -q[1])) for p in flags_up(count)]


def grace_slash_up():
    # Crosses the stem and the flag below the stem end, rising to the right.
    return [line_stroke(-130, -470, 240, -200, 36)]


def grace_slash_down():
    return [p.transformed(lambda q: (q[0], -q[1])) for p in grace_slash_up()]


# ---- rests -----------------------------------------------------------------------------------------------------------

def quarter_rest():
    # Thin down to the right, a thick wedge back down to the left, thin down to the right again, and a hook
    # curling back at the bottom; round joints where the strokes turn.
    joints = [(85, 400), (225, 235), (95, 85), (235, -100)]
    paths = [
        stroke([(85, 400, 32), (155, 320, 40), (225, 235, 46)], steps=4),
        stroke([(225, 235, 46), (165, 165, 104), (95, 85, 46)], steps=6),
        stroke([(95, 85, 40), (165, -5, 44), (235, -100, 48)], steps=4),
        stroke([(235, -100, 48), (130, -115, 56), (80, -190, 58), (105, -270, 44), (160, -325, 22)], steps=8),
    ]
    paths += [circle(x, y, 22) for x, y in joints[1:]]
    return fitted(paths, 270)


def flagged_rest(count):
    """A rest of count hooks on a slanting stem, from y = -260 up to the top hook."""
    width = {1: 250, 2: 330, 3: 380, 4: 420, 5: 440}[count]
    top = 210 + (count - 1) * 250
    bottom = -260
    x_bottom = 95
    x_top = width - 18
    slope = (x_top - x_bottom) / float(top - bottom)

    def stem_x(y):
        return x_bottom + slope * (y - bottom)

    paths = [stroke([(x_bottom, bottom, 30), (stem_x(top), top, 38)], steps=2)]
    for i in range(count):
        y = top - i * 250
        x = stem_x(y)
        ball_x, ball_y = x - 170, y - 55
        paths.append(circle(ball_x, ball_y, 56))
        paths.append(stroke([(ball_x + 10, ball_y - 40, 30), (ball_x + 80, ball_y - 50, 34),
                             (x - 40, y - 30, 34), (x, y, 30)], steps=8))
    return fitted(paths, width)


# ---- bracket tips ------------------------------------------------------------------------------------------------------

def bracket_tip_up():
    path = Path((0, -20))
    path.line((125, -20))
    path.line((125, 10))
    path.curve((170, 60), (300, 110), (420, 140))
    path.curve((330, 185), (200, 230), (0, 260))
    return [path]


def bracket_tip_down():
    return [p.transformed(lambda q: (q[0], -q[1])) for p in bracket_tip_up()]


GLYPHS = {
    "clef_g": (draw_g_clef, 660),
    "clef_g_double": (draw_g_clef_double, 1040),
    "clef_g_tenor": (draw_g_clef_tenor, 840),
    "clef_f": (shapes(f_clef_paths()), 680),
    "clef_c": (shapes(c_clef_paths()), 690),
    "clef_percussion": (shapes(percussion_clef_paths()), 330),
    "head_black": head(head_black(), 297),
    "head_half": head(head_half(), 318),
    "head_whole": head(head_whole(), 393),
    "head_breve": head(head_breve(), 595),
    "head_slash": head(slash_head(), 490),
    "head_cross": head(cross_paths(), 290),
    "head_circle_cross": head(circled_cross(), 278),
    "head_diamond_black": head([diamond(294, 250)], 294),
    "head_diamond": head(open_diamond(294, 250, 36), 294),
    "head_triangle_black": head([triangle_up(310, 250)], 310),
    "head_triangle": head(open_triangle_up(310, 250, 34), 310),
    "head_half_disc_black": head([half_disc(243, 250)], 243),
    "head_half_disc": head(open_half_disc(243, 250, 34), 243),
    "head_right_triangle_black": head([right_triangle(347, 250)], 347),
    "head_right_triangle": head(open_right_triangle(347, 250, 34), 347),
    "head_cone_black": head([cone(361, 250)], 361),
    "head_cone": head(open_cone(361, 250, 34), 361),
    "head_square_black": head([rect(0, -120, 239, 120)], 239),
    "head_square": head(open_square(239, 240, 34), 239),
    "dot": (shapes([circle(50, 0, 50)]), 100),
    "flag_grace_up": (shapes(grace_slash_up()), 0),
    "flag_grace_down": (shapes(grace_slash_down()), 0),
    "rest_breve": (shapes([rect(0, 0, 150, 250)]), 150),
    "rest_block": (shapes([rect(0, 0, 380, 150)]), 380),
    "rest_quarter": (shapes(quarter_rest()), 270),
    "bracket_tip_up": (shapes(bracket_tip_up()), 125),
    "bracket_tip_down": (shapes(bracket_tip_down()), 125),
}

for _count, _name in enumerate(("8th", "16th", "32nd", "64th", "128th"), 1):
    GLYPHS["flag_%s_up" % _name] = (shapes(flags_up(_count)), 270)
    GLYPHS["flag_%s_down" % _name] = (shapes(flags_down(_count)), 270)
    GLYPHS["rest_%s" % _name] = (shapes(flagged_rest(_count)), {1: 250, 2: 330, 3: 380, 4: 420, 5: 440}[_count])
