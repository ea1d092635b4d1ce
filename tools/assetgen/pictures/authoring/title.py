from icons import *

TITLES = [
    # file, text, font family, position
    ('main_title.png', 'Glimmer Fete', 'Noto Sans', (440.7656, 730)),
    ('Chinese(Simplified).png', '闪耀盛会', 'Noto Sans CJK SC', (440.7656, 730)),
    ('French.png', 'Fête Scintillante', 'Noto Sans', (440.7656, 730)),
    ('German.png', 'Glitzerfest', 'Noto Sans', (440.7656, 730)),
    ('Spqanish.png', 'Fiesta Brillante', 'Noto Sans', (440.7656, 730)),
    ('Russian.png', 'Праздник Блеска', 'Noto Sans', (440.7656, 730)),
    ('korean.png', '반짝반짝 축제', 'Noto Sans CJK KR', (440.7656, 730)),
    ('Japanese.png', 'キラキラまつり', 'Noto Sans CJK JP', (440.7656, 730)),
    ('Dutch.png', 'Glinsterfeest', 'Noto Sans', (440.7656, 730)),
    ('Arabic.png', 'حفلة البريق', 'Noto Sans Arabic', (440.7656, 730)),
    ('Hindi.png', 'चमक उत्सव', 'Noto Sans Devanagari', (410, 730)),
]

BANNER_W, BANNER_H = 460, 280  # px, shown at the mean scale: 223 x 136 window points


def background():
    # Whole window in window points (320 x 568), shown at natural size.
    sky = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#B7A6EA"/><stop offset="0.35" stop-color="#E9AEDB"/>'
           '<stop offset="0.58" stop-color="#FFC2C0"/><stop offset="0.72" stop-color="#FFD9A8"/>'
           '<stop offset="1" stop-color="#FFE9BE"/></linearGradient>'
           '<radialGradient id="sunglow"><stop offset="0" stop-color="#FFF6C4" stop-opacity="0.95"/>'
           '<stop offset="0.35" stop-color="#FFE7A0" stop-opacity="0.6"/>'
           '<stop offset="1" stop-color="#FFD3A0" stop-opacity="0"/></radialGradient>'
           '<linearGradient id="hill1" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#D4BCEB"/>'
           '<stop offset="1" stop-color="#BFA6E0"/></linearGradient>'
           '<linearGradient id="hill2" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#B6EDC8"/>'
           '<stop offset="1" stop-color="#8FD9AC"/></linearGradient>'
           '<linearGradient id="hill3" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#A4E6B8"/>'
           '<stop offset="1" stop-color="#79CF98"/></linearGradient>'
           '<linearGradient id="wall" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#FFF7EC"/>'
           '<stop offset="1" stop-color="#F3DEC9"/></linearGradient>'
           '<linearGradient id="roof" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#FFB3D1"/>'
           '<stop offset="1" stop-color="#E77FAA"/></linearGradient>')
    b = ['<rect x="0" y="0" width="320" height="568" fill="url(#sky)"/>']
    # Evening stars.
    for x, y, r in ((30, 40, 3), (290, 30, 2.5), (250, 80, 2), (70, 110, 2), (160, 22, 2.2), (300, 140, 2),
                    (20, 180, 1.8), (120, 60, 1.6)):
        b.append(star4(x, y, r * 1.6, '#FFFDF2', '#FFFFFF', 0.3, 0.85))
    # Soft clouds.
    for cx, cy, s in ((58, 250, 1.0), (270, 215, 0.8), (190, 290, 0.6)):
        b.append(f'<g transform="translate({cx},{cy}) scale({s})" fill="#FFF3F6" opacity="0.8">'
                 '<ellipse cx="0" cy="0" rx="34" ry="12"/><ellipse cx="-12" cy="-8" rx="16" ry="12"/>'
                 '<ellipse cx="10" cy="-11" rx="18" ry="14"/></g>')
    # Setting sun behind the hills.
    b.append('<circle cx="178" cy="398" r="90" fill="url(#sunglow)"/>')
    b.append('<circle cx="178" cy="398" r="34" fill="#FFE9A6" stroke="#F6C56E" stroke-width="2"/>')
    # Far hills.
    b.append('<path d="M0,410 C60,372 110,392 160,404 C210,380 270,368 320,392 V568 H0 Z" fill="url(#hill1)" '
             'stroke="#A58BCB" stroke-width="2"/>')
    # Castle on the far hill.
    b.append(castle(176, 394))
    b.append('<path d="M0,446 C70,418 130,440 190,436 C240,430 280,420 320,432 V568 H0 Z" fill="url(#hill2)" '
             'stroke="#6DBB8D" stroke-width="2"/>')
    b.append('<path d="M0,492 C80,470 170,486 230,482 C270,478 300,470 320,474 V568 H0 Z" fill="url(#hill3)" '
             'stroke="#5DB283" stroke-width="2"/>')
    # Flowers in the grass.
    for x, y, c in ((30, 520, '#FFB3D1'), (95, 540, '#FFF1A8'), (150, 512, '#D9C4FF'), (215, 530, '#FFB3D1'),
                    (280, 515, '#FFF1A8'), (250, 555, '#D9C4FF'), (60, 556, '#FFF1A8'), (300, 548, '#FFB3D1'),
                    (185, 556, '#BCE2FF'), (120, 470, '#FFF1A8'), (265, 462, '#FFB3D1')):
        b.append(f'<g transform="translate({x},{y})">' +
                 ''.join(f'<circle cx="{3.2 * math.cos(a * math.pi / 2.5):.2f}" cy="{3.2 * math.sin(a * math.pi / 2.5):.2f}" '
                         f'r="2.6" fill="{c}"/>' for a in range(5)) +
                 '<circle r="1.8" fill="#FFD45E"/></g>')
    return sky, f'<g id="main_iphone-5" transform="scale({1 / PX:.6f},{1 / PY:.6f})">' + ''.join(b) + '</g>'


def castle(x, base):
    # A small pastel castle, about 64 x 74 window points, standing on base.
    t = [f'<g transform="translate({x},{base})" stroke-linejoin="round">']
    t.append('<rect x="-26" y="-40" width="52" height="40" rx="2" fill="url(#wall)" stroke="#CDAE8E" stroke-width="1.6"/>')
    # crenels
    t.append('<path d="M-26,-40 v-6 h7 v6 h6 v-6 h7 v6 h6 v-6 h7 v6 h6 v-6 h7 v6" fill="url(#wall)" '
             'stroke="#CDAE8E" stroke-width="1.6"/>')
    for tx, h in ((-30, 52), (30, 52)):
        t.append(f'<rect x="{tx - 8}" y="{-h}" width="16" height="{h}" rx="2" fill="url(#wall)" stroke="#CDAE8E" '
                 f'stroke-width="1.6"/>')
        t.append(f'<path d="M{tx - 11},{-h} L{tx},{-h - 20} L{tx + 11},{-h} Z" fill="url(#roof)" stroke="#C45A88" '
                 f'stroke-width="1.6"/>')
        t.append(f'<rect x="{tx - 2.5}" y="{-h + 12}" width="5" height="8" rx="2.5" fill="#B9A2E6"/>')
    t.append('<rect x="-9" y="-66" width="18" height="26" rx="2" fill="url(#wall)" stroke="#CDAE8E" stroke-width="1.6"/>')
    t.append('<path d="M-12,-66 L0,-90 L12,-66 Z" fill="url(#roof)" stroke="#C45A88" stroke-width="1.6"/>')
    t.append('<path d="M0,-90 V-100 l8,3 l-8,3" fill="#FFE27A" stroke="#D4A53A" stroke-width="1"/>')
    t.append('<rect x="-3" y="-60" width="6" height="9" rx="3" fill="#B9A2E6"/>')
    t.append('<path d="M-8,0 V-14 a8,8 0 0 1 16,0 V0 Z" fill="#C9A1E0" stroke="#9B74B8" stroke-width="1.4"/>')
    t.append('</g>')
    return ''.join(t)


def stripe():
    # A sunburst of soft rays, round in the picture's own pixels, so it stays round as it spins.
    cx, cy, r = 452.3203, 1024 - 817.082, 278
    defs = ('<radialGradient id="ray" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="278">'
            '<stop offset="0" stop-color="#FFF8DC" stop-opacity="0.95"/>'
            '<stop offset="0.55" stop-color="#FFE9B0" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="#FFE0C0" stop-opacity="0"/></radialGradient>')
    rays = []
    n = 14
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = a0 + math.pi / n * 0.9
        rays.append(f'M0,0 L{r * math.cos(a0):.2f},{r * math.sin(a0):.2f} '
                    f'A{r},{r} 0 0 1 {r * math.cos(a1):.2f},{r * math.sin(a1):.2f} Z')
    body = (f'<g id="main_Title_stripe" transform="translate({cx},{cy})"><path d="{" ".join(rays)}" fill="url(#ray)"/>'
            f'<circle r="120" fill="url(#ray)" opacity="0.6"/></g>')
    return defs, body


def banner_defs():
    return ('<linearGradient id="plaque" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#E6D4FF"/>'
            '<stop offset="1" stop-color="#AE8DEE"/></linearGradient>'
            '<linearGradient id="ribbon" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFA9CC"/>'
            '<stop offset="1" stop-color="#E8669C"/></linearGradient>'
            '<linearGradient id="letters" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF"/>'
            '<stop offset="0.5" stop-color="#FFF6D6"/><stop offset="1" stop-color="#FFD970"/></linearGradient>'
            '<g id="banner">'
            # ribbon tails behind
            '<path d="M-108,22 L-84,16 L-84,50 L-108,56 L-97,39 Z" fill="#D8548A" stroke="#A83866" stroke-width="2" stroke-linejoin="round"/>'
            '<path d="M108,22 L84,16 L84,50 L108,56 L97,39 Z" fill="#D8548A" stroke="#A83866" stroke-width="2" stroke-linejoin="round"/>'
            # marquee plaque
            '<rect x="-86" y="-58" width="172" height="92" rx="26" fill="#7A58BC" opacity="0.35" transform="translate(2,3)"/>'
            '<rect x="-86" y="-58" width="172" height="92" rx="26" fill="url(#plaque)" stroke="#6E4BB0" stroke-width="3"/>'
            '<rect x="-78" y="-50" width="156" height="76" rx="20" fill="none" stroke="#FFFFFF" stroke-width="1.5" opacity="0.7"/>'
            '<ellipse cx="-40" cy="-44" rx="44" ry="8" fill="#FFFFFF" opacity="0.35"/>'
            + bulbs() +
            # front ribbon
            '<path d="M-92,24 Q0,12 92,24 L92,48 Q0,36 -92,48 Z" fill="url(#ribbon)" stroke="#A83866" stroke-width="2.2" stroke-linejoin="round"/>'
            + ''.join(star4(x, y, 4.5, '#FFFFFF', '#FFFFFF', 0.2, 0.9) for x, y in ((-60, 33), (-20, 28), (20, 28), (60, 33)))
            + star4(-86, -56, 10, '#FFF6C8', '#E3B23C', 1.2) + star4(100, -34, 8, '#FFF6C8', '#E3B23C', 1.2)
            + star4(-96, 4, 6, '#FFFFFF', '#E3B23C', 1) + star4(88, 60, 6, '#FFFFFF', '#E3B23C', 1)
            + star4(-70, 62, 5, '#FFF6C8', '#E3B23C', 1) +
            '</g>')


def bulbs():
    # little lights round the plaque's edge
    out = []
    x0, y0, x1, y1, r = -79, -51, 79, 27, 19
    pts = []
    for i in range(9):
        pts.append((x0 + 22 + i * (x1 - x0 - 44) / 8, y0))
    for i in range(3):
        pts.append((x0, y0 + 20 + i * 18))
        pts.append((x1, y0 + 20 + i * 18))
    for x, y in pts:
        out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="3.4" fill="#FFF0A0" stroke="#D79A22" stroke-width="1"/>'
                   f'<circle cx="{x - 1:.1f}" cy="{y - 1:.1f}" r="1.2" fill="#FFFFFF"/>')
    return ''.join(out)


# One cap height for every language, measured on a capital (or the script's tall letter), so that
# the titles show at one size; a title too long for the plaque at that size takes two lines. Full
# ideographs and kana fill their whole square, so they stand a fifth taller to look as large.
CAP = 14           # window points
TEXT_W = 140       # between the side bulbs, clear of the twinkle star at the right edge
TEXT_CY = -15      # middle of the plaque between the top bulbs and the ribbon
REFERENCE = {'Noto Sans': ('H', 1), 'Noto Sans CJK SC': ('盛', 1.2), 'Noto Sans CJK KR': ('반', 1.2),
             'Noto Sans CJK JP': ('キ', 1.2), 'Noto Sans Arabic': ('ا', 1), 'Noto Sans Devanagari': ('म', 1)}


def ink(text, family, weight, size):
    """Ink box (x, y, w, h) of text set at size with its origin at (0, 0)."""
    _, (x, y, w, h) = fit_text(text, family, weight, 1e9, 1e9, 100)
    k = size / 100
    return x * k, y * k, w * k, h * k


def cap_size(family, weight, cap):
    """Font size at which the family's reference letter stands `cap` window points tall."""
    glyph, k = REFERENCE[family]
    return k * cap / ink(glyph, family, weight, 100)[3] * 100


def cap_middle(family, weight, size):
    """Height of the middle of the reference letter above the baseline, at size."""
    _, y, _, h = ink(REFERENCE[family][0], family, weight, size)
    return -(y + h / 2)


def title_lines(text, family, weight):
    """Font size, and each line with its ink box, for one cap height inside the plaque."""
    size = cap_size(family, weight, CAP)
    lines = [text]
    if ink(text, family, weight, size)[2] > TEXT_W:
        words = text.split(' ')
        cut = min(range(1, len(words)), key=lambda i: abs(len(' '.join(words[:i])) - len(' '.join(words[i:]))))
        lines = [' '.join(words[:cut]), ' '.join(words[cut:])]
    boxes = [ink(line, family, weight, size) for line in lines]
    assert all(b[2] <= TEXT_W for b in boxes), (text, [b[2] for b in boxes])
    return size, list(zip(lines, boxes))


def title(ident, text, family, x, y):
    weight = '900' if 'CJK' in family else 'bold'
    size, lines = title_lines(text, family, weight)
    pitch = 1.6 * CAP  # baseline to baseline
    # the block's ink box, baselines at 0, pitch, ...: centre it on the plaque
    top = min(b[1] + i * pitch for i, (_, b) in enumerate(lines))
    bottom = max(b[1] + b[3] + i * pitch for i, (_, b) in enumerate(lines))
    base = TEXT_CY - (top + bottom) / 2
    shadow, stroke, fill = [], [], []
    for i, (line, (ix, iy, iw, ih)) in enumerate(lines):
        t = (f'font-family="{family}" font-weight="{weight}" font-size="{size:.2f}" '
             f'x="{-(ix + iw / 2):.2f}" y="{base + i * pitch:.2f}"')
        shadow.append(f'<text {t} fill="#5C2E8E" stroke="#5C2E8E" stroke-width="6" stroke-linejoin="round" '
                      f'transform="translate(0,2.2)">{line}</text>')
        stroke.append(f'<text {t} fill="url(#letters)" stroke="#9C2F78" stroke-width="3" stroke-linejoin="round" '
                      f'paint-order="stroke">{line}</text>')
        fill.append(f'<text {t} fill="url(#letters)">{line}</text>')
    return (f'<g id="{ident}"><g transform="{wf(x, y)}"><use xlink:href="#banner"/>' + ''.join(shadow + stroke + fill) +
            '</g></g>')


def title_star():
    return (f'<g id="main_Title_star"><g transform="{wf(417.4023, 898.4023)}">'
            '<circle r="16" fill="#FFF4C0" opacity="0.35"/><circle r="9" fill="#FFF8D8" opacity="0.5"/>'
            + star4(0, 0, 17, '#FFF7CF', '#E6A82E', 1.6) + star4(0, 0, 7, '#FFFFFF', '#FFFFFF', 0.1) +
            '</g></g>')


def camera():
    # Toy camera on a little tripod, small and at the screen's edge so that the princess stands
    # clear of it; its flash lamp sits at design (110, 315), where the flash grows.
    x, y = 82.81641, 157.0547
    fx = (110 - x) * PX
    fy = -(315.082 - y) * PY
    bx, top, w, h = -7, -78, 40, 30  # body centre x, top, size (window points from the picture's centre)
    c = [f'<g id="main_camera"><g transform="{wf(x, y)}" stroke-linejoin="round" stroke-linecap="round">']
    # tripod
    legs = f'M{bx},{top + h - 4} L{bx - 18},86 M{bx},{top + h - 4} L{bx + 18},86 M{bx},{top + h - 4} L{bx},82'
    c.append(f'<path d="{legs}" stroke="#B07A4E" stroke-width="4.2" fill="none"/>'
             f'<path d="{legs}" stroke="#DDA575" stroke-width="2.2" fill="none"/>')
    # flash stalk and lamp
    c.append(f'<rect x="{fx - 2.5}" y="{fy + 4}" width="5" height="{top - fy - 2}" rx="2" fill="#C9CDE0" '
             f'stroke="#8A8FAE" stroke-width="1.2"/>')
    c.append(f'<path d="M{fx - 10},{fy - 3} Q{fx},{fy + 11} {fx + 10},{fy - 3} Z" fill="#E9ECF7" stroke="#8A8FAE" stroke-width="1.4"/>'
             f'<circle cx="{fx}" cy="{fy}" r="4" fill="#FFFBE0" stroke="#E0B84A" stroke-width="1"/>')
    # body
    l = bx - w / 2
    c.append(f'<rect x="{l}" y="{top}" width="{w}" height="{h}" rx="8" fill="#7A3C66" opacity="0.3" transform="translate(1.2,2)"/>'
             f'<rect x="{l}" y="{top}" width="{w}" height="{h}" rx="8" fill="url(#g_berry)" stroke="#AE376A" stroke-width="2.2"/>'
             f'<rect x="{l + 5}" y="{top - 6}" width="12" height="7" rx="2.5" fill="#FFD2E4" stroke="#AE376A" stroke-width="1.8"/>'
             f'<rect x="{l}" y="{top + 10}" width="{w}" height="6" fill="#FFE3EE" opacity="0.6"/>'
             f'<ellipse cx="{l + 10}" cy="{top + 6}" rx="7" ry="2.2" fill="#FFFFFF" opacity="0.5"/>')
    # lens
    lx, ly = bx, top + h / 2 + 1
    c.append(f'<circle cx="{lx}" cy="{ly}" r="11" fill="#F2F3FA" stroke="#8A8FAE" stroke-width="1.8"/>'
             f'<circle cx="{lx}" cy="{ly}" r="7.6" fill="url(#g_lilac)" stroke="#6C46B2" stroke-width="1.4"/>'
             f'<circle cx="{lx}" cy="{ly}" r="3.8" fill="#4A3280"/>'
             f'<circle cx="{lx - 2.6}" cy="{ly - 2.6}" r="2.1" fill="#FFFFFF" opacity="0.9"/>'
             f'<circle cx="{lx + 2.6}" cy="{ly + 2.4}" r="1" fill="#FFFFFF" opacity="0.7"/>')
    c.append(star4(bx - 14, top + 7, 3, '#FFF6C8', '#E3B23C', 0.7))
    c.append('</g></g>')
    return ''.join(c)


def flash():
    # A burst of light; the picture's anchor (0.25, 0.5) is the burst's heart.
    x, y = 110, 315.082
    w, h = 120 * M, 80 * M  # window points
    ox = w * 0.25 - w / 2   # heart, relative to the picture's centre
    # place the picture centre so that the anchor lands on (x, y)
    cx = x + (w / 2 - w * 0.25) / PX
    defs = ('<radialGradient id="flashglow" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="14">'
            '<stop offset="0" stop-color="#FFFFFF"/><stop offset="0.35" stop-color="#FFFBE6" stop-opacity="0.95"/>'
            '<stop offset="1" stop-color="#FFF2B0" stop-opacity="0"/></radialGradient>')
    rays = []
    for i in range(10):
        a = -math.pi * 0.45 + i * math.pi * 0.9 / 9
        l = 40 if i % 2 == 0 else 30
        rays.append(f'M{3 * math.cos(a + 1.5):.2f},{3 * math.sin(a + 1.5):.2f} L{l * math.cos(a):.2f},{0.42 * l * math.sin(a):.2f} '
                    f'L{3 * math.cos(a - 1.5):.2f},{3 * math.sin(a - 1.5):.2f} Z')
    body = (f'<g id="main_flash"><g transform="{wf(cx, y)} translate({ox:.3f},0)">'
            f'<path d="{" ".join(rays)}" fill="#FFF8D0" opacity="0.85"/>'
            f'<circle r="14" fill="url(#flashglow)"/>' + star4(0, 0, 12, '#FFFFFF', '#FFF3B0', 0.6) +
            '</g></g>')
    return defs, body, cx


def build():
    sky, bg = background()
    sdefs, sbody = stripe()
    fdefs, fbody, flash_cx = flash()
    parts = [bg, sbody]
    for f, text, fam, (x, y) in TITLES:
        parts.append(title(f[:-4].replace('(', '_').replace(')', '').replace(' ', '_'), text, fam, x, y))
    parts.append(title_star())
    parts.append(button('main_play', 617, 370, 'teal', play, r=44))
    parts.append(button('main_multy', 83, 735, 'sky', globe))
    parts.append(button('sound-on', 83, 955, 'berry', lambda d: speaker(d, True)))
    parts.append(button('sound-off', 83, 955, 'berry_off', lambda d: speaker(d, False)))
    parts.append(button('sound-on-bg', 83, 845, 'lilac', lambda d: note(d, True)))
    parts.append(button('sound-off-bg', 83, 845, 'lilac_off', lambda d: note(d, False)))
    parts.append(camera())
    parts.append(fbody)
    defs = sky + sdefs + fdefs + banner_defs() + hue_defs(['teal', 'sky', 'berry', 'berry_off', 'lilac', 'lilac_off'])
    svg = svg_doc('\n'.join(parts), defs)
    pics = [
        dict(file='main_iphone-5.png', svg='title.svg', id='main_iphone-5', at=[384, 512], scale='natural', size=[320, 568]),
        dict(file='main_Title_stripe.png', svg='title.svg', id='main_Title_stripe', at=[452.3203, 817.082], scale='posxy', size=[560, 560]),
    ]
    for f, text, fam, (x, y) in TITLES:
        ident = f[:-4].replace('(', '_').replace(')', '').replace(' ', '_')
        pics.append(dict(file=f, svg='title.svg', id=ident, at=[x, y], scale='mean', size=[BANNER_W, BANNER_H],
                         note=text))
    pics += [
        dict(file='main_Title_star.png', svg='title.svg', id='main_Title_star', at=[417.4023, 898.4023], scale='mean', size=[100, 100]),
        dict(file='main_play.png', svg='title.svg', id='main_play', at=[617, 370], scale='mean', size=[200, 200]),
        dict(file='main_multy.png', svg='title.svg', id='main_multy', at=[83, 735], scale='mean', size=[120, 120]),
        dict(file='sound-on.png', svg='title.svg', id='sound-on', at=[83, 955], scale='mean', size=[120, 120]),
        dict(file='sound-off.png', svg='title.svg', id='sound-off', at=[83, 955], scale='mean', size=[120, 120]),
        dict(file='sound-on-bg.png', svg='title.svg', id='sound-on-bg', at=[83, 845], scale='mean', size=[120, 120]),
        dict(file='sound-off-bg.png', svg='title.svg', id='sound-off-bg', at=[83, 845], scale='mean', size=[120, 120]),
        dict(file='main_camera.png', svg='title.svg', id='main_camera', at=[82.81641, 157.0547], scale='posxy', size=[170, 330]),
        dict(file='main_flash.png', svg='title.svg', id='main_flash', at=[110, 315.082], anchor=[0.25, 0.5], scale='mean', size=[120, 80]),
    ]
    return svg, pics
