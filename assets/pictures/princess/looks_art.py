"""The princess's looks, drawn once.

Every look (hair, eyes, lashes, shadow, blush, lips, dress, shoes, accessories) is one function
that returns SVG in its own local units; the scenes and the thumbnails place the same drawing at
their own scale, so look n is the same picture everywhere.

Face units ("H"): origin between the eyes, y down, eye centres at (-50, 0) and (50, 0).
Body units ("u"): design units of the princess's layer (y down, 1024 - y), pre-stretched in x so
that the layer's uneven on-screen scale shows the figure in true proportions.
"""

import math

# ---------------------------------------------------------------- colours


def _rgb(h):
    h = h.lstrip('#')
    return [int(h[i:i + 2], 16) for i in (0, 2, 4)]


def _hex(c):
    return '#%02X%02X%02X' % tuple(max(0, min(255, int(round(v)))) for v in c)


def dark(h, f=0.3):
    return _hex([v * (1 - f) for v in _rgb(h)])


def light(h, f=0.3):
    return _hex([v + (255 - v) * f for v in _rgb(h)])


SKIN = '#F5C4A1'
SKIN_SHADE = '#E9AC86'
SKIN_LINE = '#C27D5B'
BROW = '#5A3340'
LASH = '#4A2A3A'

EYES = ['#9A6440', '#A88A3E', '#5AA9E6', '#4DBB7A', '#9C6ADE', '#7E95B0', '#E0A030', '#2FB5B0', '#EE7FB0']
LIPS = [None, '#E58A95', '#E0344E', '#FF7FB8', '#FF7A5C', '#A8326E', '#F7A07E', '#B48CE0', '#E5309A']
SHADOWS = [None, '#F29BC0', '#C3A0EC', '#8CC8F2', '#8FE0C0', '#F6C27A', '#9C6ADE', '#4FC4C0', '#EBC55A', 'rainbow']
BLUSHES = [None, '#F7A1B5', '#F9A38A', '#F7877A', '#EE7F9B', '#D0608F', '#F7963E', '#E19BE0', '#F27AA0', '#E8607E']
HAIR = ['#8A5533', '#F2C46B', '#6B3F2A', '#C8663A', '#F08DB4', '#4E3228', '#3D4270', '#B592E0', '#EDE3CF']

# ---------------------------------------------------------------- geometry helpers

_uid = [0]


def uid(prefix):
    _uid[0] += 1
    return '%s%d' % (prefix, _uid[0])


def f(v):
    return ('%.2f' % v).rstrip('0').rstrip('.')


def smooth(points, closed=True, tension=1.0):
    """Catmull-Rom spline through points, as an SVG path."""
    pts = list(points)
    n = len(pts)
    if n < 2:
        return ''
    d = ['M%s %s' % (f(pts[0][0]), f(pts[0][1]))]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        d.append('C%s %s %s %s %s %s' % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1])))
    if closed:
        d.append('Z')
    return ' '.join(d)


def ell(cx, cy, rx, ry):
    return 'M%s %s a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0Z' % (
        f(cx - rx), f(cy), f(rx), f(ry), f(2 * rx), f(rx), f(ry), f(-2 * rx))


def bumpy(cx, cy, rx, ry, n, amp, phase=0.0):
    """A round outline with n soft bumps (curls, scallops)."""
    pts = []
    for i in range(n * 6):
        t = phase + 2 * math.pi * i / (n * 6)
        k = 1 + amp * (0.5 + 0.5 * math.cos(n * (t - phase)))
        pts.append((cx + rx * k * math.cos(t), cy + ry * k * math.sin(t)))
    return smooth(pts)


def star(cx, cy, r, points=5, inner=0.45, rot=-90):
    pts = []
    for i in range(points * 2):
        a = math.radians(rot + 180 * i / points)
        rr = r if i % 2 == 0 else r * inner
        pts.append('%s %s' % (f(cx + rr * math.cos(a)), f(cy + rr * math.sin(a))))
    return 'M' + ' L'.join(pts) + 'Z'


def heart(cx, cy, s):
    """Heart of width about 2s, centred."""
    return ('M{x} {b} C{l2} {m} {l} {t2} {l} {t} C{l} {t3} {x} {t3} {x} {t1} '
            'C{x} {t3} {r} {t3} {r} {t} C{r} {t2} {r2} {m} {x} {b}Z').format(
        x=f(cx), b=f(cy + s * 0.95), l=f(cx - s), r=f(cx + s), l2=f(cx - s * 0.55), r2=f(cx + s * 0.55),
        m=f(cy + s * 0.45), t=f(cy - s * 0.25), t2=f(cy + s * 0.1), t3=f(cy - s * 0.85), t1=f(cy - s * 0.45))


def lin_grad(gid, x1, y1, x2, y2, stops):
    s = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a)) for o, c, a in stops)
    return ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s'
            '</linearGradient>') % (gid, f(x1), f(y1), f(x2), f(y2), s)


def rad_grad(gid, cx, cy, r, stops, fx=None, fy=None):
    s = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a)) for o, c, a in stops)
    fxy = ''
    if fx is not None:
        fxy = ' fx="%s" fy="%s"' % (f(fx), f(fy))
    return ('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s"%s>%s'
            '</radialGradient>') % (gid, f(cx), f(cy), f(r), fxy, s)


def shaded(d, base, line, width, x0, y0, x1, y1, extra=''):
    """A shape lit from the top left: gradient from light to shade, outline of its own hue."""
    g = uid('g')
    return ('<defs>%s</defs><path d="%s" fill="url(#%s)" stroke="%s" stroke-width="%s" '
            'stroke-linejoin="round"%s/>') % (
        lin_grad(g, x0, y0, x1, y1, [(0, light(base, 0.35), 1), (0.55, base, 1), (1, dark(base, 0.12), 1)]),
        d, g, line, f(width), extra)


def mirror(frag):
    """The fragment plus its mirror image about x = 0."""
    return frag + '<g transform="scale(-1,1)">%s</g>' % frag


# ---------------------------------------------------------------- the face (H units)

FACE = (0, 10, 94, 110)            # head: round, small enough that every hair style fits the make-up frame
EYE = (50, 0, 32, 36)             # eye opening (x is +-)
IRIS_R = 20.85
PUPIL_R = 9.4


def face_outline():
    cx, cy, rx, ry = FACE
    # a little fuller at the cheeks than an ellipse
    pts = []
    for i in range(48):
        t = 2 * math.pi * i / 48
        s = math.sin(t)
        k = 1 + 0.035 * max(0, s) * math.cos(t) ** 2 * 4 - 0.05 * max(0, s) ** 6
        pts.append((cx + rx * k * math.cos(t), cy + ry * math.sin(t)))
    return smooth(pts)


def skin_grad(gid, cx=0, cy=0, r=180):
    return rad_grad(gid, cx - 50, cy - 70, r * 1.3, [(0, light(SKIN, 0.35), 1), (0.55, SKIN, 1), (1, SKIN_SHADE, 1)])


def ears():
    g = uid('sk')
    out = '<defs>%s</defs>' % skin_grad(g)
    for sx in (-1, 1):
        out += '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="3"/>' % (ell(sx * 91, 26, 13, 19), g, SKIN_LINE)
        out += '<path d="M%s 18 q%s 8 0 17" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % (
            f(sx * 94), f(sx * 5), SKIN_SHADE)
    return out


def head_skin(holes=True):
    """Head with eye openings, brows, nose, bare smile and a hint of cheek colour."""
    g = uid('sk')
    d = face_outline()
    if holes:
        d += ' ' + ell(-EYE[0], EYE[1], EYE[2], EYE[3]) + ' ' + ell(EYE[0], EYE[1], EYE[2], EYE[3])
    out = '<defs>%s</defs>' % skin_grad(g)
    out += '<path d="%s" fill="url(#%s)" fill-rule="evenodd"/>' % (d, g)
    out += '<path d="%s" fill="none" stroke="%s" stroke-width="3"/>' % (face_outline(), SKIN_LINE)
    if holes:  # a fine rim round each eye opening, lighter below
        for sx in (-1, 1):
            out += '<path d="%s" fill="none" stroke="%s" stroke-width="1.8" opacity="0.75"/>' % (
                ell(sx * EYE[0], EYE[1], EYE[2], EYE[3]), dark(SKIN, 0.3))
    # soft lid crease above each eye
    out += mirror('<path d="M-76 -24 Q-50 -46 -22 -26" fill="none" stroke="%s" stroke-width="2.2" '
                  'stroke-linecap="round" opacity="0.6"/>' % SKIN_SHADE)
    # brows
    out += mirror('<path d="M-72 -54 Q-52 -66 -30 -58" fill="none" stroke="%s" stroke-width="5.5" '
                  'stroke-linecap="round"/>' % BROW)
    # nose
    out += '<path d="M-5 44 Q0 49 5 44" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % dark(SKIN, 0.22)
    # bare smile
    out += '<path d="M-14 69 Q0 80 14 69" fill="none" stroke="#C0605A" stroke-width="3.6" stroke-linecap="round"/>'
    c = uid('ck')
    out += '<defs>%s</defs>' % rad_grad(c, 0, 0, 1, [(0, '#F6A99B', 0.45), (1, '#F6A99B', 0)])
    out += mirror('<ellipse cx="-60" cy="54" rx="19" ry="12" fill="#F6A99B" opacity="0.28"/>')
    return out


def neck_short():
    g = uid('nk')
    return ('<defs>%s</defs><path d="M-26 100 L-26 150 Q0 162 26 150 L26 100Z" fill="url(#%s)" '
            'stroke="%s" stroke-width="3"/>') % (
        lin_grad(g, -26, 0, 26, 0, [(0, SKIN, 1), (1, SKIN_SHADE, 1)]), g, SKIN_LINE)


def eye_whites():
    g = uid('ew')
    out = '<defs>%s</defs>' % lin_grad(g, 0, -36, 0, 36, [(0, '#EADCEB', 1), (0.35, '#FFFFFF', 1), (1, '#FFFFFF', 1)])
    for sx in (-1, 1):
        out += '<path d="%s" fill="url(#%s)" stroke="#C9A2A2" stroke-width="1.4"/>' % (
            ell(sx * EYE[0], EYE[1], EYE[2] + 2, EYE[3] + 2), g)
    return out


def iris(n, cx=-50, cy=0):
    c = EYES[n]
    g = uid('ir')
    out = '<defs>%s</defs>' % rad_grad(g, cx, cy, IRIS_R, [(0, light(c, 0.45), 1), (0.55, c, 1), (1, dark(c, 0.25), 1)],
                                       fx=cx - 4, fy=cy + 6)
    out += '<circle cx="%s" cy="%s" r="%s" fill="url(#%s)" stroke="%s" stroke-width="2.4"/>' % (
        f(cx), f(cy), f(IRIS_R - 1.2), g, dark(c, 0.4))
    out += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(cx), f(cy), f(PUPIL_R), dark(c, 0.72))
    out += '<circle cx="%s" cy="%s" r="5.2" fill="#FFFFFF"/>' % (f(cx - 7), f(cy - 8))
    out += '<circle cx="%s" cy="%s" r="2.3" fill="#FFFFFF" opacity="0.9"/>' % (f(cx + 7), f(cy + 7))
    return out


def _lid(t):
    """Point on the upper lid of the left eye at angle t (degrees, 180 = outer corner)."""
    a = math.radians(t)
    return (-EYE[0] + (EYE[2] + 1) * math.cos(a), EYE[1] + (EYE[3] + 1) * math.sin(a))


def _lid_path(t0=183, t1=357, steps=16):
    return smooth([_lid(t0 + (t1 - t0) * i / steps) for i in range(steps + 1)], closed=False)


def lashes(n):
    """Lashes of both eyes; 0 is her own soft lid line."""
    col = '#7A4AB8' if n == 7 else LASH
    spec = {  # lid width, flick angles, lengths, flick width, lower lashes
        0: (4.2, [190, 204], [9, 6], 3.0, []),
        1: (4.6, [188, 200, 214, 230, 248], [15, 14, 12, 10, 8], 3.0, []),
        2: (5.0, [188, 200, 214, 230, 248, 268], [14, 14, 13, 12, 10, 9], 3.2, [150, 135, 120]),
        3: (6.0, [195, 212, 232], [12, 11, 9], 3.0, []),
        4: (4.6, [186, 196, 207, 219, 232, 246, 262], [20, 20, 19, 18, 16, 14, 12], 2.6, []),
        5: (7.6, [188, 202, 218, 236, 256], [16, 15, 14, 12, 10], 4.4, []),
        6: (5.0, [186, 194, 204, 216, 232], [24, 20, 16, 12, 9], 3.2, []),
        7: (5.0, [188, 202, 218, 236, 256], [15, 14, 13, 11, 9], 3.2, []),
    }[n]
    lw, angs, lens, fw, lower = spec
    fr = '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (_lid_path(), col, f(lw))
    for a, ln in zip(angs, lens):
        x, y = _lid(a)
        r = math.radians(a)
        nx, ny = math.cos(r) / EYE[2], math.sin(r) / EYE[3]
        k = math.hypot(nx, ny)
        nx, ny = nx / k, ny / k
        ex, ey = x + nx * ln - ln * 0.35, y + ny * ln - ln * 0.25
        cx, cy = x + nx * ln * 0.6, y + ny * ln * 0.6
        fr += '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
            f(x), f(y), f(cx), f(cy), f(ex), f(ey), col, f(fw))
    for a in lower:
        x, y = _lid(a)
        r = math.radians(a)
        fr += '<path d="M%s %s l%s %s" fill="none" stroke="%s" stroke-width="2.4" stroke-linecap="round"/>' % (
            f(x), f(y), f(math.cos(r) * 5 - 1.5), f(math.sin(r) * 5), col)
    if n == 3:  # cat-eye wing
        x, y = _lid(184)
        fr += '<path d="M%s %s L%s %s L%s %s Z" fill="%s" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % (
            f(x + 2), f(y - 4), f(x - 15), f(y - 14), f(x + 4), f(y + 3), col, col)
    out = mirror(fr)
    if n == 7:
        for sx, sy, r in ((-92, -30, 5), (-74, -46, 3.5), (92, -30, 5), (74, -46, 3.5)):
            out += '<path d="%s" fill="#FFE27A" stroke="#D8A93A" stroke-width="1"/>' % star(sx, sy, r, 4, 0.35)
    return out


def eye_shadow(n):
    c = SHADOWS[n]
    clip = uid('sc')
    out = ('<defs><clipPath id="%s"><path clip-rule="evenodd" d="M-140 -120 H140 V40 H-140Z %s %s"/></clipPath>'
           % (clip, ell(-EYE[0], EYE[1], EYE[2] + 1, EYE[3] + 1), ell(EYE[0], EYE[1], EYE[2] + 1, EYE[3] + 1)))
    if c == 'rainbow':
        g = uid('rb')
        out += lin_grad(g, -92, 0, 92, 0, [(0, '#F59AC0', 0.9), (0.25, '#C9A0EC', 0.9), (0.5, '#9CCBF2', 0.9),
                                           (0.75, '#C9A0EC', 0.9), (1, '#F59AC0', 0.9)])
        fill = 'url(#%s)' % g
    else:
        fill = c
    fade = uid('sf')
    out += '<mask id="%s" maskUnits="userSpaceOnUse" x="-150" y="-130" width="300" height="180">' % fade
    out += '<defs>%s</defs>' % lin_grad(fade + 'g', 0, -52, 0, -8, [(0, '#FFFFFF', 0), (0.6, '#FFFFFF', 0.85), (1, '#FFFFFF', 1)])
    out += '<rect x="-150" y="-130" width="300" height="180" fill="url(#%sg)"/></mask></defs>' % fade
    shape = ''
    for sx in (-1, 1):
        shape += '<path d="%s" fill="%s"/>' % (ell(sx * 51, -14, 42, 36), fill)
    on_face = uid('sfc')
    out += '<defs><clipPath id="%s"><path d="%s"/></clipPath></defs>' % (on_face, face_outline())
    out += '<g clip-path="url(#%s)"><g clip-path="url(#%s)"><g mask="url(#%s)" opacity="0.92">%s</g></g></g>' % (
        on_face, clip, fade, shape)
    if n == 8:
        for x, y, r in ((-66, -30, 4), (-44, -40, 3), (-28, -26, 2.6), (66, -30, 4), (44, -40, 3), (28, -26, 2.6)):
            out += '<path d="%s" fill="#FFFFFF" opacity="0.95"/>' % star(x, y, r, 4, 0.35)
    if n == 9:
        for x, y in ((-70, -28), (-36, -38), (70, -28), (36, -38)):
            out += '<path d="%s" fill="#FFFFFF" opacity="0.9"/>' % star(x, y, 3, 4, 0.35)
    return out


def blush(n):
    c = BLUSHES[n]
    g = uid('bl')
    out = '<defs>%s</defs>' % rad_grad(g, 0, 0, 1, [(0, c, 0.85), (0.6, c, 0.55), (1, c, 0)])
    one = ''
    if n == 8:
        one += '<path d="%s" fill="%s" stroke="%s" stroke-width="1.6"/>' % (heart(-67, 52, 8.5), c, dark(c, 0.2))
        one += '<path d="%s" fill="%s" stroke="%s" stroke-width="1.4"/>' % (heart(-51, 62, 6), c, dark(c, 0.2))
        one = '<ellipse cx="-60" cy="56" rx="21" ry="13" fill="%s" opacity="0.25"/>' % c + one
    elif n == 9:  # crisp rosy circles with sparkles, unlike the soft ones
        one += '<circle cx="-60" cy="56" r="14" fill="%s" opacity="0.8" stroke="%s" stroke-width="1.6"/>' % (
            c, dark(c, 0.15))
        one += '<circle cx="-65" cy="51" r="4" fill="#FFFFFF" opacity="0.6"/>'
        one += '<path d="%s" fill="#FFFFFF" stroke="#F0C0CC" stroke-width="0.8"/>' % star(-78, 42, 5.5, 4, 0.35)
        one += '<path d="%s" fill="#FFE27A" stroke="#D8A93A" stroke-width="0.8"/>' % star(-44, 66, 4.5, 5, 0.45)
    else:
        rx, ry = (22, 14) if n not in (3, 5) else (24, 15)
        tilt = ''
        if n == 6:  # sun-kissed: swept up towards the temples
            rx, ry, tilt = 27, 12, ' transform="rotate(-20 -60 56)"'
        one += '<ellipse cx="-60" cy="56" rx="%s" ry="%s" fill="url(#%sl)"%s/>' % (rx, ry, g, tilt)
        out += '<defs>%s</defs>' % rad_grad(g + 'l', -60, 56, rx, [(0, c, 0.9), (0.55, c, 0.6), (1, c, 0)])
    return out + mirror(one)


def lips(n):
    c = LIPS[n]
    line = dark(c, 0.3)
    up = 'M-19 70 C-13 62 -6 61 0 65 C6 61 13 62 19 70 Q0 74 -19 70Z'
    lo = 'M-19 70 Q0 74 19 70 C15 80 7 85 0 85 C-7 85 -15 80 -19 70Z'
    g = uid('lp')
    out = '<defs>%s</defs>' % lin_grad(g, -20, 60, 20, 86, [(0, light(c, 0.25), 1), (0.6, c, 1), (1, dark(c, 0.1), 1)])
    out += '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % (lo, g, line)
    out += '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % (up, g, line)
    out += '<path d="M-17 70 Q0 75 17 70" fill="none" stroke="%s" stroke-width="1.8" stroke-linecap="round"/>' % line
    out += '<ellipse cx="-6" cy="78" rx="5" ry="2.4" fill="#FFFFFF" opacity="0.55"/>'
    if n == 8:
        for x, y in ((6, 79), (10, 76), (-12, 75), (2, 82), (-4, 66), (9, 66)):
            out += '<circle cx="%s" cy="%s" r="1.1" fill="#FFFFFF" opacity="0.9"/>' % (x, y)
    return out


def blink():
    """Closed eyes for the blink: skin over the openings and a sleepy lash line."""
    g = uid('sk')
    one = '<path d="%s" fill="url(#%s)"/>' % (ell(-50, 0, 34.5, 38.5), g)
    one += '<path d="M-82 2 Q-50 22 -18 2" fill="none" stroke="%s" stroke-width="4.6" stroke-linecap="round"/>' % LASH
    for x, y, dx in ((-76, 8, -6), (-64, 13, -3), (-50, 15, 0)):
        one += '<path d="M%s %s l%s 8" stroke="%s" stroke-width="2.4" stroke-linecap="round"/>' % (x, y, dx, LASH)
    return '<defs>%s</defs>' % skin_grad(g) + mirror(one)


# ---------------------------------------------------------------- hair (H units)

# Every style stays within 110 H of the face's middle, so that it fits between the screen edge and
# the make-up tray (the eyes, and so the head's middle, are where the screens put them).
CAP_OUTER = [(-104, 36), (-108, -34), (-92, -96), (-54, -127), (0, -135), (54, -127), (92, -96), (108, -34),
             (104, 36)]
FRINGES = {  # lower edge of the hair over the forehead, right to left, clear of the brows
    'side': [(92, 18), (90, -36), (74, -66), (40, -78), (-6, -77), (-44, -74), (-74, -60), (-90, -20), (-94, 22)],
    'centre': [(92, 22), (88, -34), (66, -70), (28, -86), (0, -92), (-28, -86), (-66, -70), (-88, -34), (-92, 22)],
    'straight': [(94, 36), (92, -20), (84, -68), (44, -72), (0, -73), (-44, -72), (-84, -68), (-92, -20),
                 (-94, 36)],
    'swept': [(92, 20), (86, -30), (60, -68), (18, -78), (-24, -76), (-56, -71), (-80, -44), (-94, 18)],
    'pulled': [(92, 6), (86, -46), (60, -80), (20, -92), (-20, -92), (-60, -80), (-86, -46), (-92, 6)],
    'curly': None,
}


def _hair_fill(n):
    g = uid('hg')
    c = HAIR[n]
    return g, lin_grad(g, -100, -150, 95, 230, [(0, light(c, 0.3), 1), (0.45, c, 1), (1, dark(c, 0.18), 1)])


def hair_line(n):
    """Outline of a hair colour: its own hue, dark enough to hold the pale ones against skin and walls."""
    return dark(HAIR[n], 0.5 if n in (1, 8) else 0.35)


def _mask_body(mid):
    """Mask hiding what lies behind the face, the neck and the chest."""
    return ('<mask id="%s" maskUnits="userSpaceOnUse" x="-400" y="-400" width="800" height="900">'
            '<rect x="-400" y="-400" width="800" height="900" fill="#FFFFFF"/>'
            '<path d="%s" fill="#000000"/>'
            '<path d="M-30 100 L-30 170 Q-72 174 -76 196 L-76 500 L76 500 L76 196 Q72 174 30 170 L30 100Z" '
            'fill="#000000"/></mask>') % (mid, face_outline())


def _wavy_side(x_top, y_top, x_bot, y_bot, waves, amp):
    pts = []
    for i in range(waves * 2 + 1):
        t = i / (waves * 2)
        x = x_top + (x_bot - x_top) * t + (amp if i % 2 else -amp * 0.3) * (1 if x_bot < 0 else -1)
        y = y_top + (y_bot - y_top) * t
        pts.append((x, y))
    return pts


def hair_back(n):
    """Hair that falls behind the face: returned masked, so the face stays in front."""
    ln = hair_line(n)
    if n == 0:
        pts = [(-94, -92), (-106, -14), (-108, 70), (-106, 134), (-96, 160), (-76, 158), (-66, 132), (0, 136),
               (66, 132), (76, 158), (96, 160), (106, 134), (108, 70), (106, -14), (94, -92), (0, -133)]
    elif n == 1:
        left = [(-96, -92), (-106, -20)] + _wavy_side(-102, 40, -104, 320, 4, 7) + [(-84, 340), (-70, 300)]
        pts = left + [(0, 300)] + [(-x, y) for x, y in reversed(left)] + [(0, -133)]
    elif n == 5:
        d = bumpy(0, 0, 101, 100, 11, 0.06)
        g, grad = _hair_fill(n)
        return '<defs>%s</defs><path d="%s" fill="url(#%s)" stroke="%s" stroke-width="3.5"/>' % (grad, d, g, ln)
    elif n == 6:
        pts = [(-94, -92), (-106, -14), (-106, 66), (-100, 110), (-84, 122), (0, 118), (84, 122), (100, 110),
               (106, 66), (106, -14), (94, -92), (0, -133)]
    elif n == 8:
        pts = [(-94, -92), (-106, -20), (-106, 100), (-106, 330), (-80, 334), (-68, 300), (0, 300), (68, 300),
               (80, 334), (106, 330), (106, 100), (106, -20), (94, -92), (0, -133)]
    else:
        return ''
    g, grad = _hair_fill(n)
    out = '<defs>%s</defs><path d="%s" fill="url(#%s)" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % (
        grad, smooth(pts), g, ln)
    if n in (1, 8):  # a few strands
        for sx in (-1, 1):
            out += '<path d="M%s 60 Q%s 200 %s 310" fill="none" stroke="%s" stroke-width="2.5" opacity="0.5"/>' % (
                f(sx * 98), f(sx * (104 if n == 1 else 100)), f(sx * 96), ln)
    return out


def hair_front(n):
    """Cap, fringe and everything worn in front of the face or beside it."""
    c = HAIR[n]
    ln = hair_line(n)
    g, grad = _hair_fill(n)
    fill = 'url(#%s)' % g
    out = '<defs>%s</defs>' % grad

    def shape(d, w=3.5):
        return '<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (d, fill, ln, f(w))

    extra_back = ''
    if n == 2:  # high bun with a ribbon
        extra_back += shape(bumpy(0, -160, 46, 38, 7, 0.05))
        extra_back += '<path d="M-32 -158 Q0 -136 32 -158" fill="none" stroke="%s" stroke-width="2.5" opacity="0.6"/>' % ln
    if n == 5:  # curly puffs
        for sx in (-1, 1):
            extra_back += shape(bumpy(sx * 70, -118, 36, 34, 9, 0.07, 0.3))
            for dx, dy in ((-14, -10), (10, -16), (0, 9)):
                extra_back += ('<path d="M%s %s a6 6 0 1 1 6 6 a3.5 3.5 0 1 1 -3 -4" fill="none" stroke="%s" '
                               'stroke-width="2.2" stroke-linecap="round" opacity="0.5"/>') % (
                    f(sx * 70 + dx), f(-118 + dy), ln)
    out += extra_back

    fr = FRINGES['side' if n in (0, 3) else 'centre' if n in (4, 8) else 'straight' if n == 6 else
                 'swept' if n == 1 else 'pulled' if n in (2, 7) else 'curly']
    if fr is None:  # curly fringe
        cap = []
        for i in range(9):
            t = math.pi * (1 + i / 8)
            cap.append((104 * math.cos(t), -6 + 128 * math.sin(t)))
        d = smooth(CAP_OUTER[:1] + cap[1:-1] + CAP_OUTER[-1:] + [(92, 14), (78, -44), (54, -68), (28, -72), (0, -80),
                                                                 (-28, -72), (-54, -68), (-78, -44), (-92, 14)])
        out += shape(d)
        for x, y in ((-60, -82), (-32, -86), (-3, -90), (26, -86), (54, -82), (80, -62), (-86, -52)):
            out += shape(bumpy(x, y, 14, 12, 7, 0.05), 3)
            out += ('<path d="M%s %s a5 5 0 1 1 5 5 a3 3 0 1 1 -2.5 -3.5" fill="none" stroke="%s" stroke-width="2" '
                    'stroke-linecap="round" opacity="0.6"/>') % (f(x - 5), f(y), ln)
    else:
        # soft shadow of the fringe on the forehead (light from the top left)
        fc = uid('fc')
        out += ('<defs><clipPath id="%s"><path d="%s"/></clipPath></defs><g clip-path="url(#%s)">'
                '<path d="%s" transform="translate(4 6)" fill="%s" opacity="0.3"/></g>') % (
            fc, face_outline(), fc, smooth(CAP_OUTER + fr), dark(SKIN, 0.25))
        out += shape(smooth(CAP_OUTER + fr))
        # shine, light from the top left
        out += ('<path d="M-76 -96 Q-50 -118 -14 -123" fill="none" stroke="#FFFFFF" stroke-width="6" '
                'stroke-linecap="round" opacity="0.35"/>')
        if n in (0, 3):
            out += '<path d="M50 -106 Q18 -86 -14 -82" fill="none" stroke="%s" stroke-width="2.4" opacity="0.55"/>' % ln
        if n in (4, 8):
            out += '<path d="M0 -134 L0 -92" fill="none" stroke="%s" stroke-width="2.6" opacity="0.6"/>' % ln
    if n == 2:
        out += ('<path d="M-30 -123 Q-46 -153 -22 -149 Q-6 -133 0 -129 Q6 -133 22 -149 Q46 -153 30 -123 Q10 -123 0 -129'
                ' Q-10 -123 -30 -123Z" fill="#F27AA0" stroke="#C2507A" stroke-width="2.5"/>')
        out += '<circle cx="0" cy="-128" r="7" fill="#F59AB8" stroke="#C2507A" stroke-width="2"/>'
    if n == 3:  # side ponytail over her left shoulder (screen right), beside the cheek
        # it swings out from the tie and tapers to a curled tip on the shoulder
        pts = [(78, -64), (100, -58), (109, -12), (109, 56), (104, 118), (92, 160), (74, 176), (62, 170), (78, 152),
               (90, 112), (94, 52), (92, 2), (84, -28)]
        out += shape(smooth(pts))
        out += '<path d="M102 20 Q104 100 84 156" fill="none" stroke="%s" stroke-width="2.4" opacity="0.55"/>' % ln
        out += ('<ellipse cx="96" cy="-46" rx="13" ry="8" fill="#7FD3CB" stroke="#3E9C94" stroke-width="2.5" '
                'transform="rotate(30 96 -46)"/>')
    if n == 4:  # two braids
        for sx in (-1, 1):
            for i in range(7):
                y = 26 + i * 38
                x = sx * (91 + 3 * math.sin(i))
                out += shape(ell(x, y, 17 - i * 0.6, 20), 3)
            out += ('<path d="M%s 292 l%s -9 l0 20z M%s 292 l%s -9 l0 20z" fill="#FFFFFF" stroke="#C2507A" '
                    'stroke-width="2.5" stroke-linejoin="round"/>') % (f(sx * 91), f(-sx * 15), f(sx * 91), f(sx * 15))
            out += '<circle cx="%s" cy="292" r="5.5" fill="#FFFFFF" stroke="#C2507A" stroke-width="2.5"/>' % f(sx * 91)
    if n == 7:  # pigtails: a bunch tied below each ear, flaring out beside the jaw
        for sx in (-1, 1):
            pts = [(sx * 86, 36), (sx * 100, 32), (sx * 110, 72), (sx * 110, 122), (sx * 102, 162), (sx * 86, 174),
                   (sx * 76, 152), (sx * 79, 104), (sx * 84, 62)]
            out += shape(smooth(pts))
            out += '<path d="M%s 50 Q%s 110 %s 160" fill="none" stroke="%s" stroke-width="2.2" opacity="0.5"/>' % (
                f(sx * 96), f(sx * 100), f(sx * 92), ln)
            out += '<circle cx="%s" cy="34" r="11" fill="#F27AA0" stroke="#C2507A" stroke-width="2.5"/>' % f(sx * 93)
            out += '<circle cx="%s" cy="30" r="3.8" fill="#FFFFFF" opacity="0.6"/>' % f(sx * 93 - 4)
    if n == 1:
        out += '<path d="M-94 -30 Q-104 30 -100 80" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % c
    return out


def hair(n):
    """The whole hair picture: back hair masked behind the face and chest, then the front."""
    back = hair_back(n)
    out = ''
    if back:
        m = uid('hm')
        out += '<defs>%s</defs><g mask="url(#%s)">%s</g>' % (_mask_body(m), m, back)
    return out + hair_front(n)


# ---------------------------------------------------------------- accessories near the face (H units)


def earrings():
    # hung from the ear lobes
    one = ('<path d="M-92 44 q-4 8 0 14" fill="none" stroke="#D8A93A" stroke-width="3" stroke-linecap="round"/>'
           '<circle cx="-92" cy="44" r="4.5" fill="#F5D36B" stroke="#C9962E" stroke-width="1.6"/>'
           '<path d="M-92 56 q-9 12 0 22 q9 -10 0 -22z" fill="#F59AB8" stroke="#C2507A" stroke-width="2"/>'
           '<circle cx="-94.5" cy="64" r="2" fill="#FFFFFF" opacity="0.8"/>')
    return mirror(one)


def crown():
    d = ('M-70 -92 L-78 -160 L-42 -128 L-20 -182 L0 -136 L20 -182 L42 -128 L78 -160 L70 -92 Q0 -78 -70 -92Z')
    out = shaded(d, '#F5D36B', '#C9962E', 3.5, -70, -180, 60, -90)
    out += '<path d="M-70 -100 Q0 -86 70 -100" fill="none" stroke="#C9962E" stroke-width="3"/>'
    for x, y, r, c in ((0, -112, 9, '#F27AA0'), (-40, -106, 6.5, '#8CC8F2'), (40, -106, 6.5, '#8CC8F2'),
                       (-20, -182, 6, '#F27AA0'), (20, -182, 6, '#F27AA0'), (-78, -160, 5, '#C3A0EC'),
                       (78, -160, 5, '#C3A0EC')):
        out += '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="1.8"/>' % (x, y, r, c, dark(c, 0.3))
        out += '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" opacity="0.7"/>' % (f(x - r * 0.35), f(y - r * 0.35), f(r * 0.3))
    return out


CROWN_BOX = (-83.9, -188.9, 83.9, -83.3)  # ink box (x0, y0, x1, y1), y down, measured


def glasses():
    one = '<path d="%s" fill="#F7A1C4" fill-opacity="0.35" stroke="#E0508E" stroke-width="6" stroke-linejoin="round"/>' % (
        heart(-52, -6, 40))
    one += '<path d="M-74 -26 q10 -8 20 -4" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="0.8"/>'
    one += '<path d="M-90 -22 L-102 -16" stroke="#E0508E" stroke-width="6" stroke-linecap="round"/>'
    out = mirror(one)
    out += '<path d="M-14 -22 Q0 -32 14 -22" fill="none" stroke="#E0508E" stroke-width="6" stroke-linecap="round"/>'
    return out


GLASSES_BOX = (-105, -38, 105, 36.1)


# ---------------------------------------------------------------- the body (u units, x' about 385)

CX = 384.967   # body centre in u (design x 385)


def body_full():
    """Head, neck, torso, legs and bare feet of the full-body princess (no arms, no eyes)."""
    g = uid('bs')
    out = '<defs>%s</defs>' % lin_grad(g, CX - 60, 440, CX + 60, 700, [(0, light(SKIN, 0.2), 1), (0.6, SKIN, 1),
                                                                         (1, SKIN_SHADE, 1)])
    legs = ''
    for sx in (-1, 1):
        x = CX + sx * 19
        legs += ('<path d="M%s 600 L%s 752 Q%s 770 %s 770 Q%s 770 %s 752 L%s 600Z" fill="url(#%s)" stroke="%s" '
                 'stroke-width="2.6" stroke-linejoin="round"/>') % (
            f(x - 14), f(x - 11), f(x - 11), f(x), f(x + 11), f(x + 11), f(x + 14), g, SKIN_LINE)
        legs += '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="2.4"/>' % (ell(x + sx * 3, 768, 15, 9), g, SKIN_LINE)
    torso = ('M{a} 442 Q{a} 452 {b} 456 Q{c} 462 {d} 490 L{e} 548 Q{f2} 580 {g2} 612 L{h} 612 Q{i} 580 {j} 548 '
             'L{k} 490 Q{l} 462 {m} 456 Q{n} 452 {n} 442Z').format(
        a=f(CX - 17), b=f(CX - 46), c=f(CX - 58), d=f(CX - 52), e=f(CX - 40), f2=f(CX - 48), g2=f(CX - 40),
        h=f(CX + 40), i=f(CX + 48), j=f(CX + 40), k=f(CX + 52), l=f(CX + 58), m=f(CX + 46), n=f(CX + 17))
    out += legs
    out += '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="2.6" stroke-linejoin="round"/>' % (torso, g, SKIN_LINE)
    # plain cream under-slip, in case any dress leaves a gap
    out += ('<path d="M{a} 478 L{b} 548 Q{c} 580 {d} 612 L{e} 612 Q{f2} 580 {g2} 548 L{h} 478 Q{x} 488 {a} 478Z" '
            'fill="#FFF6EA" stroke="#E6CDB8" stroke-width="2"/>').format(
        a=f(CX - 48), b=f(CX - 40), c=f(CX - 48), d=f(CX - 40), e=f(CX + 40), f2=f(CX + 48), g2=f(CX + 40),
        h=f(CX + 48), x=f(CX))
    out += '<path d="M%s 392 L%s 448 Q%s 456 %s 448 L%s 392Z" fill="url(#%s)" stroke="%s" stroke-width="2.4"/>' % (
        f(CX - 17), f(CX - 17), f(CX), f(CX + 17), f(CX + 17), g, SKIN_LINE)
    out += '<g transform="translate(%s 320) scale(0.7347)">%s%s</g>' % (f(CX), ears(), head_skin())
    return out


ARM = {'l': ((CX - 50, 458), (CX - 88, 512), (CX - 110, 552)), 'r': ((CX + 50, 458), (CX + 88, 512), (CX + 110, 552))}


def arm(side):
    (x0, y0), (x1, y1), (x2, y2) = ARM[side]
    sx = -1 if side == 'l' else 1
    g = uid('ar')
    out = '<defs>%s</defs>' % lin_grad(g, x0 - 20, y0, x2 + 20, y2, [(0, light(SKIN, 0.2), 1), (1, SKIN_SHADE, 1)])
    d = 'M%s %s Q%s %s %s %s' % (f(x0), f(y0), f(x1), f(y1), f(x2), f(y2))
    out += '<path d="%s" fill="none" stroke="%s" stroke-width="25" stroke-linecap="round"/>' % (d, SKIN_LINE)
    out += '<path d="%s" fill="none" stroke="url(#%s)" stroke-width="20" stroke-linecap="round"/>' % (d, g)
    # mitten hand with a thumb towards the front
    out += '<path d="%s" fill="%s" stroke="%s" stroke-width="2.6"/>' % (ell(x2 + sx * 2, y2 + 8, 14, 16), SKIN, SKIN_LINE)
    out += '<path d="%s" fill="%s" stroke="%s" stroke-width="2.4"/>' % (ell(x2 - sx * 11, y2 + 2, 6, 8), SKIN, SKIN_LINE)
    return out


def ice_cream(hand=True):
    x, y = ARM['r'][2]
    x += 2
    out = shaded('M%s %s L%s %s L%s %s Z' % (f(x - 18), f(y - 8), f(x), f(y + 46), f(x + 18), f(y - 8)),
                 '#F2C27A', '#B9863E', 3, x - 18, y - 8, x + 18, y + 40)
    for i in range(3):
        out += '<path d="M%s %s L%s %s" stroke="#C99652" stroke-width="2"/>' % (
            f(x - 16 + i * 10), f(y - 6), f(x - 4 + i * 8), f(y + 30))
    out += shaded(bumpy(x, y - 28, 26, 24, 6, 0.08), '#F9A8C9', '#D0608F', 3, x - 26, y - 52, x + 26, y - 4)
    out += '<path d="M%s %s q16 10 32 0 q-4 12 -10 10 q-4 10 -10 0 q-6 8 -12 -10z" fill="#FFFFFF" opacity="0.7"/>' % (
        f(x - 16), f(y - 14))
    out += '<circle cx="%s" cy="%s" r="7" fill="#E0344E" stroke="#A82038" stroke-width="2"/>' % (f(x + 4), f(y - 54))
    for dx, dy, c in ((-12, -34, '#8CC8F2'), (8, -28, '#FFE27A'), (-2, -44, '#8FE0C0'), (14, -40, '#C3A0EC')):
        out += '<rect x="%s" y="%s" width="6" height="2.6" rx="1.3" fill="%s" transform="rotate(%d %s %s)"/>' % (
            f(x + dx), f(y + dy), c, (dx * 7) % 90, f(x + dx), f(y + dy))
    if hand:  # fingers over the cone
        out += '<path d="%s" fill="%s" stroke="%s" stroke-width="2.4"/>' % (ell(x - 3, y + 10, 12, 9), SKIN, SKIN_LINE)
    return out


def handbag(hand=True):
    x, y = ARM['l'][2]
    x -= 2
    out = '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="#8E63C8" stroke-width="5" stroke-linecap="round"/>' % (
        f(x - 20), f(y + 40), f(x), f(y - 10), f(x + 20), f(y + 40))
    d = 'M%s %s L%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z' % (
        f(x - 34), f(y + 40), f(x + 34), f(y + 40), f(x + 40), f(y + 40), f(x + 38), f(y + 50), f(x + 32), f(y + 84),
        f(x), f(y + 90), f(x - 32), f(y + 84))
    out += shaded(d, '#C3A0EC', '#8E63C8', 3.2, x - 34, y + 40, x + 34, y + 90)
    out += '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="#8E63C8" stroke-width="2.4"/>' % (
        f(x - 34), f(y + 52), f(x), f(y + 60), f(x + 34), f(y + 52))
    out += ('<path d="M{x} {y} l-14 -9 l0 18z M{x} {y} l14 -9 l0 18z" fill="#F27AA0" stroke="#C2507A" '
            'stroke-width="2" stroke-linejoin="round"/><circle cx="{x}" cy="{y}" r="4.5" fill="#F59AB8" '
            'stroke="#C2507A" stroke-width="2"/>').format(x=f(x), y=f(y + 58))
    if hand:  # the hand holding the handle
        out += '<path d="%s" fill="%s" stroke="%s" stroke-width="2.4"/>' % (ell(x, y + 4, 12, 9), SKIN, SKIN_LINE)
    return out


HANDBAG_BOX = (237.3, 564.5, 312.6, 640.6)  # without the hand


def pearl(x, y, r=4.4):
    return ('<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" stroke="#A98FA8" stroke-width="1.6"/>'
            '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF"/>') % (f(x), f(y), f(r), f(x - r * 7 / 22), f(y - r * 7 / 22),
                                                                  f(r * 7 / 22))


def heart_pendant(x, y):
    return ('<path d="%s" fill="#F27AA0" stroke="#C2507A" stroke-width="2"/>'
            '<circle cx="%s" cy="%s" r="2" fill="#FFFFFF" opacity="0.8"/>') % (heart(x, y, 9), f(x - 3.5), f(y - 3))


def flower_gem(x, y):
    out = ''
    for i in range(5):
        a = math.radians(90 + i * 72)
        out += '<circle cx="%s" cy="%s" r="4" fill="#F59AB8" stroke="#C2507A" stroke-width="1.4"/>' % (
            f(x + 5 * math.cos(a)), f(y - 5 * math.sin(a)))
    return out + '<circle cx="%s" cy="%s" r="3" fill="#FFE27A" stroke="#C9962E" stroke-width="1.2"/>' % (f(x), f(y))


CHAIN = '#D8A93A'
CHOKER = '#9C6ADE'


def necklace(kind):
    """kind: 'chain' (always-on thin chain), 'pearls', 'heart', 'choker'."""
    x = CX
    if kind == 'chain':
        out = '<path d="M%s 446 Q%s 474 %s 446" fill="none" stroke="%s" stroke-width="2"/>' % (
            f(x - 20), f(x), f(x + 20), CHAIN)
        out += '<path d="%s" fill="#F5D36B" stroke="#C9962E" stroke-width="1.4"/>' % star(x, 464, 6)
        return out
    if kind == 'pearls':
        return ''.join(pearl(x - 30 * math.cos(t), 440 + 18 * math.sin(t))
                       for t in (math.pi * (0.08 + 0.84 * i / 12) for i in range(13)))
    if kind == 'heart':
        out = '<path d="M%s 442 Q%s 466 %s 470 Q%s 466 %s 442" fill="none" stroke="%s" stroke-width="2.2"/>' % (
            f(x - 22), f(x - 10), f(x), f(x + 10), f(x + 22), CHAIN)
        return out + heart_pendant(x, 478)
    # choker with a flower gem
    out = '<path d="M%s 428 Q%s 440 %s 428" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
        f(x - 18), f(x), f(x + 18), CHOKER)
    return out + flower_gem(x, 438)


# ---------------------------------------------------------------- the wardrobe's displays (own units)
# Necklaces hang from a peg at (0, 0), earrings from a little stand, the ice cream stands in a cup;
# each function returns its drawing and its ink box (x0, y0, x1, y1), y down.


def _drop_loop(half_w, depth, n=240):
    """A loop hung from a point at the origin: pointed at the top, round at the bottom, half_w
    wide each side at its widest (sin t (1 - cos t) peaks at 1.299) and depth deep."""
    pts = []
    for i in range(n + 1):
        t = 2 * math.pi * i / n
        pts.append((half_w * math.sin(t) * (1 - math.cos(t)) / 1.299, depth * (1 - math.cos(t)) / 2))
    return pts


def _spaced(pts, count, skip):
    """count points evenly spaced along the polyline, leaving skip of its length free at each end."""
    run = [0.0]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        run.append(run[-1] + math.hypot(x1 - x0, y1 - y0))
    out = []
    for k in range(count):
        want = skip + (run[-1] - 2 * skip) * k / (count - 1)
        i = next(i for i in range(1, len(run)) if run[i] >= want)
        u = (want - run[i - 1]) / ((run[i] - run[i - 1]) or 1)
        out.append((pts[i - 1][0] + u * (pts[i][0] - pts[i - 1][0]), pts[i - 1][1] + u * (pts[i][1] - pts[i - 1][1])))
    return out


def _peg():
    return '<circle cx="0" cy="0" r="4.5" fill="#F7B6CC" stroke="#C97F9E" stroke-width="2"/>'


def hung_necklace(kind):
    if kind == 'pearls':
        half_w, depth, r = 20, 66, 4.4
        beads = _spaced(_drop_loop(half_w, depth), 17, 7)
        return _peg() + ''.join(pearl(x, y, r) for x, y in beads), (-half_w - r - 1, -5.5, half_w + r + 1, depth + r + 1)
    if kind == 'heart':
        half_w, depth = 10, 36
        chain = 'M' + ' L'.join('%s %s' % (f(x), f(y)) for x, y in _drop_loop(half_w, depth, 60))
        out = '<path d="%s" fill="none" stroke="%s" stroke-width="2.2" stroke-linejoin="round"/>' % (chain, CHAIN)
        return _peg() + out + heart_pendant(0, depth + 8), (-half_w - 1.5, -5.5, half_w + 1.5, depth + 18)
    # a choker is a short closed band: it hangs as a ring
    rx, ry = 17, 15
    out = '<path d="%s" fill="none" stroke="%s" stroke-width="5"/>' % (ell(0, ry, rx, ry), CHOKER)
    return _peg() + out + flower_gem(0, 2 * ry), (-rx - 2.5, -5.5, rx + 2.5, 2 * ry + 10)


def earring_stand():
    """The pair of ear rings hung from the ends of a little gold stand (H units)."""
    one = earrings().split('<g transform="scale(-1,1)">')[0]
    out = ('<path d="M-3 36 L-3 86 L3 86 L3 36Z" fill="#F5D36B" stroke="#C9962E" stroke-width="1.6"/>'
           '<path d="%s" fill="#F5D36B" stroke="#C9962E" stroke-width="1.8"/>'
           '<rect x="-30" y="31" width="60" height="6" rx="3" fill="#F5D36B" stroke="#C9962E" stroke-width="1.6"/>'
           ) % ell(0, 88, 17, 4.5)
    for x in (-24, 24):
        out += '<path d="M%d 37 L%d 40" stroke="#C9962E" stroke-width="2" stroke-linecap="round"/>' % (x, x)
        out += '<g transform="translate(%d 0)">%s</g>' % (x + 92, one)
    return out, (-31, 30, 31, 93.5)


def ice_cream_cup():
    """The ice cream standing in a little cup on a foot (u units)."""
    x, y = ARM['r'][2]
    x += 2
    cup = ('<path d="M%s %s L%s %s L%s %s L%s %s Z" fill="#FFFFFF" fill-opacity="0.9" stroke="#7FB9D9" '
           'stroke-width="2.4" stroke-linejoin="round"/>') % (
        f(x - 14), f(y + 20), f(x + 14), f(y + 20), f(x + 7), f(y + 44), f(x - 7), f(y + 44))
    cup += '<path d="M%s %s L%s %s" stroke="#BFE3F5" stroke-width="3" stroke-linecap="round"/>' % (
        f(x - 9), f(y + 25), f(x - 6), f(y + 38))
    cup += '<path d="%s" fill="#FFFFFF" stroke="#7FB9D9" stroke-width="2.4"/>' % ell(x, y + 47, 13, 4)
    return ice_cream(False) + cup, (x - 29.5, y - 62, x + 29.5, y + 52.5)


# ---------------------------------------------------------------- dresses (u units)

DRESSES = {
    0: dict(c='#FFF4E0', line='#D7B9A0', trim='#C9A7E8', hem=680, w=92, sleeves=None, neck='straps'),
    1: dict(c='#F9A8C9', line='#C2507A', trim='#FFFFFF', hem=738, w=134, sleeves='puff', neck='sweet'),
    2: dict(c='#9CCBF5', line='#4F8CC9', trim='#5C9BE0', hem=724, w=106, sleeves='cap', neck='round'),
    3: dict(c='#CDB1F0', line='#8E63C8', trim='#F7F0FF', hem=738, w=122, sleeves='puff', neck='round'),
    4: dict(c='#A8E8CF', line='#3FA882', trim='#F9A8C9', hem=642, w=118, sleeves=None, neck='straps'),
    5: dict(c='#FFE08A', line='#C99A2E', trim='#FFF6D0', hem=742, w=138, sleeves='off', neck='off'),
    6: dict(c='#7FD3CB', line='#2F8F87', trim='#F5D36B', hem=742, w=92, sleeves='flutter', neck='round'),
    7: dict(c='#E0607E', line='#A8324E', trim='#FFFFFF', hem=690, w=96, sleeves='cap', neck='collar'),
    8: dict(c='#4B5AA8', line='#2E3A78', trim='#F5D36B', hem=740, w=128, sleeves='puff', neck='sweet'),
}


def dress(n):
    s = DRESSES[n]
    c, ln, trim = s['c'], s['line'], s['trim']
    x = CX
    out = ''
    # sleeves first so the bodice overlaps them
    if s['sleeves'] == 'puff':
        for sx in (-1, 1):
            out += shaded(bumpy(x + sx * 58, 466, 22, 20, 4, 0.06), c, ln, 3, x + sx * 58 - 20, 446, x + sx * 58 + 20, 486)
    elif s['sleeves'] == 'cap':
        for sx in (-1, 1):
            out += shaded('M%s 452 Q%s 452 %s 488 L%s 492 Z' % (f(x + sx * 40), f(x + sx * 70), f(x + sx * 74),
                                                                  f(x + sx * 46)), c, ln, 3, x - 70, 450, x + 70, 490)
    elif s['sleeves'] == 'flutter':
        for sx in (-1, 1):
            out += shaded('M%s 452 Q%s 448 %s 490 Q%s 482 %s 494 Q%s 486 %s 488 Z' % (
                f(x + sx * 40), f(x + sx * 70), f(x + sx * 80), f(x + sx * 72), f(x + sx * 64), f(x + sx * 56),
                f(x + sx * 48)), c, ln, 3, x - 70, 450, x + 70, 490)
    elif s['sleeves'] == 'off':
        for sx in (-1, 1):
            out += shaded('M%s 470 Q%s 462 %s 478 Q%s 496 %s 494 Q%s 484 %s 486 Z' % (
                f(x + sx * 40), f(x + sx * 66), f(x + sx * 74), f(x + sx * 70), f(x + sx * 60), f(x + sx * 52),
                f(x + sx * 44)), c, ln, 3, x - 70, 460, x + 70, 494)
    # bodice
    top = {'straps': 470, 'sweet': 462, 'round': 450, 'off': 470, 'collar': 450}[s['neck']]
    waist = 500 if n == 6 else 550
    wy = 44 if n != 6 else 50
    bod = ('M{l1} {t} Q{l1b} {tt} {l2} {u} L{l3} {w} L{r3} {w} L{r2} {u} Q{r1b} {tt} {r1} {t} {neck} Z').format(
        l1=f(x - 46), l1b=f(x - 54), r1=f(x + 46), r1b=f(x + 54), t=top, tt=top + 14, l2=f(x - 52), r2=f(x + 52),
        u=top + 34, l3=f(x - wy), r3=f(x + wy), w=waist,
        neck={'straps': 'Q%s %s %s %s' % (f(x), top + 12, f(x - 46), top),
              'sweet': 'Q%s %s %s %s Q%s %s %s %s' % (f(x + 24), top - 10, f(x), top + 8, f(x - 24), top - 10,
                                                        f(x - 46), top),
              'round': 'Q%s %s %s %s' % (f(x), top + 22, f(x - 46), top),
              'off': 'Q%s %s %s %s' % (f(x), top + 8, f(x - 46), top),
              'collar': 'Q%s %s %s %s' % (f(x), top + 22, f(x - 46), top)}[s['neck']])
    # the path runs left to right on the shoulders, so the neck goes right to left
    out += shaded(bod, c, ln, 3, x - 50, top, x + 50, waist)
    if s['neck'] == 'straps':
        for sx in (-1, 1):
            out += '<path d="M%s %s L%s 444" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
                f(x + sx * 30), top + 2, f(x + sx * 26), trim)
    # skirt
    hem, w = s['hem'], s['w']
    if n == 3:  # three tiers of ruffles
        tiers = [(waist, 620, w * 0.62), (600, 680, w * 0.82), (660, hem, w)]
        for y0, y1, ww in tiers:
            pts = [(x - 40, y0), (x + 40, y0)]
            steps = 9
            for i in range(steps + 1):
                xx = x + ww - 2 * ww * i / steps
                pts.append((xx, y1 + (6 if i % 2 else -2)))
            out += shaded(smooth(pts, tension=0.7), c, ln, 3, x - ww, y0, x + ww, y1)
            out += '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="2.5" opacity="0.7"/>' % (
                f(x - ww * 0.9), y1 - 8, f(x), y1, f(x + ww * 0.9), y1 - 8, trim)
    elif n == 4:  # tutu
        pts = [(x - 44, waist), (x + 44, waist)]
        for i in range(15):
            xx = x + w - 2 * w * i / 14
            pts.append((xx, hem + (-14 if i % 2 else 4)))
        out += shaded(smooth(pts, tension=0.5), c, ln, 3, x - w, waist, x + w, hem)
        for i in range(5):
            out += '<path d="M%s %s L%s %s" stroke="#FFFFFF" stroke-width="2" opacity="0.6"/>' % (
                f(x - 30 + i * 15), waist + 10, f(x - 70 + i * 35), hem - 14)
    else:
        pts = [(x - wy, waist), (x + wy, waist)]
        if n == 6:
            pts += [(x + w * 0.9, hem - 60), (x + w, hem)]
        elif n in (1, 5, 8):
            pts += [(x + w * 0.8, waist + 60), (x + w, hem - 10)]
        else:
            pts += [(x + w, hem - 6)]
        steps = 8
        for i in range(steps + 1):
            xx = x + w - 2 * w * i / steps
            pts.append((xx, hem + (5 if i % 2 else -1)))
        if n == 6:
            pts += [(x - w, hem), (x - w * 0.9, hem - 60)]
        elif n in (1, 5, 8):
            pts += [(x - w, hem - 10), (x - w * 0.8, waist + 60)]
        else:
            pts += [(x - w, hem - 6)]
        out += shaded(smooth(pts, tension=0.6), c, ln, 3, x - w, waist, x + w, hem)
        for sx in (-0.45, 0, 0.45):  # soft folds
            out += '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="2.4" opacity="0.45"/>' % (
                f(x + sx * wy), waist + 16, f(x + sx * w * 0.7 + 0.5), (waist + hem) / 2, f(x + sx * w * 0.95 + 1), hem - 10,
                dark(c, 0.25))
    # trims and details
    if n == 0:
        out += '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="4"/>' % (
            f(x - w + 6), hem - 8, f(x), hem + 4, f(x + w - 6), hem - 8, trim)
    if n in (1, 8):
        out += '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
            f(x - 44), waist - 2, f(x), waist + 6, f(x + 44), waist - 2, trim if n == 1 else '#F5D36B')
    if n == 2:  # big bow
        out += ('<path d="M{x} {y} q-34 -24 -40 0 q6 24 40 0z M{x} {y} q34 -24 40 0 q-6 24 -40 0z" fill="{c}" '
                'stroke="{l}" stroke-width="2.6"/><path d="M{x} {y} l-14 40 l10 -4 l4 8z M{x} {y} l14 40 l-10 -4 '
                'l-4 8z" fill="{c}" stroke="{l}" stroke-width="2.4" stroke-linejoin="round"/><circle cx="{x}" '
                'cy="{y}" r="7" fill="{c}" stroke="{l}" stroke-width="2.4"/>').format(
            x=f(x), y=waist, c=trim, l=dark(trim, 0.3))
    if n == 4:  # flower belt
        out += '<rect x="%s" y="%s" width="88" height="10" rx="5" fill="#F9A8C9" stroke="#C2507A" stroke-width="2"/>' % (
            f(x - 44), waist - 6)
        for i, cc in enumerate(('#FFFFFF', '#FFE27A', '#FFFFFF')):
            fx = x - 24 + i * 24
            for k in range(5):
                a = math.radians(k * 72)
                out += '<circle cx="%s" cy="%s" r="4" fill="%s" stroke="#D8A0B8" stroke-width="1"/>' % (
                    f(fx + 5 * math.cos(a)), f(waist - 1 + 5 * math.sin(a)), cc)
            out += '<circle cx="%s" cy="%s" r="3" fill="#F5D36B"/>' % (f(fx), waist - 1)
    if n == 5:
        out += '<path d="M%s 474 Q%s 486 %s 474" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
            f(x - 46), f(x), f(x + 46), trim)
        for sx in (-1, 1):
            out += '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="3" opacity="0.8"/>' % (
                f(x + sx * 60), waist + 70, f(x + sx * 20), waist + 100, f(x - sx * 30), waist + 70, trim)
    if n == 6:  # sash under the bust
        out += '<rect x="%s" y="%s" width="%s" height="12" rx="6" fill="%s" stroke="%s" stroke-width="2"/>' % (
            f(x - 50), waist - 8, 100, trim, dark(trim, 0.3))
        out += '<path d="M%s %s l10 46 l8 -6 z" fill="%s" stroke="%s" stroke-width="2"/>' % (
            f(x + 30), waist + 2, trim, dark(trim, 0.3))
    if n == 7:  # white collar, peplum, hem trim
        out += ('<path d="M%s 450 Q%s 478 %s 472 Q%s 478 %s 450 Q%s 462 %s 450Z" fill="#FFFFFF" stroke="#D8C0C8" '
                'stroke-width="2"/>') % (f(x - 30), f(x - 22), f(x), f(x + 22), f(x + 30), f(x), f(x - 30))
        out += shaded(smooth([(x - 44, waist - 4), (x + 44, waist - 4), (x + 62, waist + 22), (x + 30, waist + 30),
                              (x, waist + 24), (x - 30, waist + 30), (x - 62, waist + 22)], tension=0.7),
                      c, ln, 3, x - 60, waist, x + 60, waist + 30)
        out += '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"/>' % (
            f(x - w + 8), hem - 6, f(x), hem + 4, f(x + w - 8), hem - 6)
        for i in range(3):
            out += '<circle cx="%s" cy="%s" r="3" fill="#FFFFFF"/>' % (f(x), 490 + i * 18)
    if n == 8:  # stars
        for px, py, r in ((-60, 640, 7), (-20, 600, 5), (30, 660, 7), (70, 620, 5), (-90, 700, 6), (90, 706, 7),
                          (0, 712, 6), (-40, 680, 4), (50, 580, 4), (-10, 500, 5), (20, 530, 4)):
            out += '<path d="%s" fill="#F5D36B" stroke="#C9962E" stroke-width="1"/>' % star(x + px, py, r)
    if n == 1:
        for px, py in ((-70, 690), (-30, 650), (20, 700), (60, 640), (90, 710), (0, 600), (-60, 610)):
            out += '<circle cx="%s" cy="%s" r="3.2" fill="#FFFFFF" opacity="0.75"/>' % (f(x + px), py)
    return out


# ---------------------------------------------------------------- shoes (u units, feet at y about 768)

SHOES = {
    1: ('#F9A8C9', '#C2507A', 'flat'), 2: ('#E0344E', '#A82038', 'mary'), 3: ('#FFF4E0', '#C9A98A', 'slipper'),
    4: ('#8FE0C0', '#3FA882', 'trainer'), 5: ('#F5D36B', '#C9962E', 'heel'), 6: ('#C3A0EC', '#8E63C8', 'boot'),
    7: ('#8CC8F2', '#4F8CC9', 'sandal'), 8: ('#B8F0F0', '#4FB0B8', 'pump'),
}


def shoes_box(n, apart=22):
    """Ink box (x0, y0, x1, y1) of the pair, y down: boots reach higher, heels lower."""
    kind = SHOES[n][2]
    w = apart + 22.4
    return CX - w, 735 if kind == 'boot' else 752.6, CX + w, {'boot': 783.4, 'heel': 790.5}.get(kind, 788.4)


def shoes(n, apart=22):
    """The pair worn, each foot `apart` units from the body's middle."""
    c, ln, kind = SHOES[n]
    out = ''
    for sx in (-1, 1):
        x = CX + sx * apart
        if kind == 'boot':
            out += shaded('M%s 738 L%s 738 L%s 766 Q%s 782 %s 782 L%s 782 Q%s 782 %s 766 Z' % (
                f(x - 13), f(x + 13), f(x + 14 + sx * 3), f(x + 18 + sx * 3), f(x + 6), f(x - 6), f(x - 18 + sx * 3),
                f(x - 14 + sx * 3)), c, ln, 2.8, x - 16, 738, x + 16, 782)
            out += '<rect x="%s" y="736" width="30" height="7" rx="3.5" fill="#FFFFFF" stroke="%s" stroke-width="2"/>' % (
                f(x - 15), ln)
            continue
        xo = x + sx * 3
        d = ('M{a} 770 Q{a} 754 {x} 754 Q{b} 754 {b} 770 L{c} 778 Q{c} 787 {x} 787 Q{e} 787 {e} 778 Z').format(
            a=f(xo - 16), b=f(xo + 16), c=f(xo + 18), e=f(xo - 18), x=f(xo))
        out += shaded(d, c, ln, 2.8, xo - 18, 754, xo + 18, 787)
        if kind != 'sandal':
            out += '<path d="%s" fill="%s" opacity="0.9"/>' % (ell(xo, 759, 10, 4), dark(c, 0.35))
        out += '<path d="M%s 781 Q%s 784 %s 781" fill="none" stroke="#FFFFFF" stroke-width="2" opacity="0.5"/>' % (
            f(xo - 12), f(xo), f(xo + 12))
        if kind == 'flat' or kind == 'slipper':
            out += ('<path d="M{x} 764 l-7 -5 l0 10z M{x} 764 l7 -5 l0 10z" fill="{c}" stroke="{l}" stroke-width="1.6" '
                    'stroke-linejoin="round"/><circle cx="{x}" cy="764" r="2.4" fill="{c}" stroke="{l}" '
                    'stroke-width="1.4"/>').format(x=f(x + sx * 3), c=light(c, 0.4) if kind == 'flat' else '#F9A8C9',
                                                   l=ln if kind == 'flat' else '#C2507A')
        if kind == 'mary':
            out += '<path d="M%s 760 L%s 760" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
                f(x - 12), f(x + 14), ln)
            out += '<circle cx="%s" cy="760" r="2.6" fill="#F5D36B"/>' % f(x + sx * 10)
        if kind == 'trainer':
            out += '<path d="M%s 778 Q%s 784 %s 778" fill="none" stroke="#FFFFFF" stroke-width="4"/>' % (
                f(x - 14 + sx * 3), f(x + sx * 3), f(x + 16 + sx * 3))
            out += '<path d="M%s 764 l10 4 M%s 768 l10 4" stroke="#FFFFFF" stroke-width="2.2" stroke-linecap="round"/>' % (
                f(x - 4), f(x - 6))
        if kind == 'heel':
            for i in range(6):
                out += '<circle cx="%s" cy="%s" r="1.3" fill="#FFFFFF" opacity="0.9"/>' % (
                    f(x - 10 + i * 4 + sx * 3), f(772 + (i % 2) * 4))
            out += '<path d="M%s 780 l%s 8" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
                f(x - sx * 10), f(-sx * 2), ln)
        if kind == 'sandal':
            for yy in (762, 770):
                out += '<path d="M%s %s L%s %s" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
                    f(x - 12 + sx * 3), yy, f(x + 16 + sx * 3), yy, ln)
            out += '<path d="%s" fill="#FFFFFF" stroke="%s" stroke-width="1.4"/>' % (star(x + sx * 8, 762, 4.5), ln)
        if kind == 'pump':
            out += '<path d="%s" fill="#FFFFFF" stroke="%s" stroke-width="1.4"/>' % (
                'M%s 758 l5 5 l-5 5 l-5 -5z' % f(x + sx * 3), ln)
            out += '<path d="M%s 766 q6 -4 10 0" fill="none" stroke="#FFFFFF" stroke-width="2.4" opacity="0.8"/>' % f(x - 10)
    return out
