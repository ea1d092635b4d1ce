from icons import *
from title import star4, cap_size, cap_middle, ink

TW = 'twemoji:'
SLOTS = {'level_spa': (245, 610), 'level_makeup': (530, 610),
         'level_view-2': (245, 310 + 44 / 1.3 / PY), 'level_view-1': (530, 310 + 44 / 1.3 / PY)}
CARD_PX = (220, 240)


def emoji(code, x, y, s, extra=''):
    return f'<image href="{TW}{code}" x="{x - s / 2:.2f}" y="{y - s / 2:.2f}" width="{s}" height="{s}" {extra}/>'


def card(ident, hue, art):
    x, y = SLOTS[ident]
    l, m, d = HUES[hue]
    w, h = CARD_PX[0] * M / 2 - 3, CARD_PX[1] * M / 2 - 3.5
    return (f'<g id="{ident}"><g transform="{wf(x, y)}" stroke-linejoin="round">'
            f'<rect x="{-w + 1.5}" y="{-h + 2.5}" width="{2 * w - 1}" height="{2 * h - 1}" rx="16" fill="{d}" opacity="0.35"/>'
            f'<rect x="{-w}" y="{-h}" width="{2 * w - 1}" height="{2 * h - 1}" rx="16" fill="url(#c_{hue})" stroke="{d}" stroke-width="2.6"/>'
            f'<rect x="{-w + 7}" y="{-h + 7}" width="{2 * w - 15}" height="{2 * h - 15}" rx="11" fill="#FFFDF8" stroke="{d}" '
            f'stroke-width="1.4" opacity="0.95"/>'
            f'<clipPath id="clip_{ident}"><rect x="{-w + 7}" y="{-h + 7}" width="{2 * w - 15}" height="{2 * h - 15}" rx="11"/></clipPath>'
            f'<g clip-path="url(#clip_{ident})">{art}</g>'
            f'<ellipse cx="{-w * 0.35:.1f}" cy="{-h + 5:.1f}" rx="{w * 0.45:.1f}" ry="3.5" fill="#FFFFFF" opacity="0.55"/>'
            f'</g></g>')


def card_defs():
    out = []
    for n in ('teal', 'berry', 'lilac', 'sky'):
        l, m, d = HUES[n]
        out.append(f'<linearGradient id="c_{n}" x1="0" y1="0" x2="0.4" y2="1"><stop offset="0" stop-color="{l}"/>'
                   f'<stop offset="1" stop-color="{m}"/></linearGradient>')
    return ''.join(out)


def spa_art():
    # a jar of cream and a rolled towel on a mint tile floor
    tiles = ''.join(f'<rect x="{-50 + i * 14}" y="{20 + j * 14}" width="13" height="13" rx="2" fill="#D8F5EA" />'
                    for i in range(8) for j in range(3))
    towel = ('<g transform="translate(20,18)">'
             '<rect x="-16" y="-6" width="36" height="22" rx="8" fill="#FFB8D6" stroke="#C9568A" stroke-width="1.4"/>'
             '<rect x="-16" y="2" width="36" height="4" fill="#FFFFFF" opacity="0.8"/>'
             '<rect x="-20" y="-22" width="40" height="18" rx="8" fill="#BCE2FF" stroke="#4F8FC9" stroke-width="1.4"/>'
             '<rect x="-20" y="-15" width="40" height="3.5" fill="#FFFFFF" opacity="0.8"/>'
             '<circle cx="-20" cy="-13" r="9" fill="#D9EEFF" stroke="#4F8FC9" stroke-width="1.4"/>'
             '<path d="M-20,-13 m-5,0 a5,5 0 1 1 5,5" fill="none" stroke="#4F8FC9" stroke-width="1.2"/></g>')
    bubbles = ''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF" stroke="#8FD3E6" stroke-width="1"/>'
                      for x, y, r in ((-30, -40, 4), (-18, -48, 2.8), (-6, -42, 2), (30, -44, 3)))
    return (f'<rect x="-60" y="-70" width="120" height="140" fill="#F0FBF6"/>{tiles}'
            + emoji('1fad9', -20, -2, 48) + towel + bubbles)


def makeup_art():
    return ('<rect x="-60" y="-70" width="120" height="140" fill="#FFF2F7"/>'
            '<ellipse cx="0" cy="40" rx="44" ry="8" fill="#F8D3E2"/>'
            + emoji('1fa9e', -14, -6, 58) + emoji('1f484', 24, 12, 40, 'transform="rotate(12 24 12)"')
            + star4(30, -34, 6, '#FFF6C8', '#E3B23C', 1) + star4(-38, 28, 4, '#FFFFFF', '#E3B23C', 0.8))


def dress_art():
    hanger = ('<g stroke-linecap="round" stroke-linejoin="round">'
              '<path d="M0,-44 a6,6 0 1 1 6,-6" fill="none" stroke="#B5751A" stroke-width="3.4"/>'
              '<path d="M0,-44 V-38 L-30,-24 H30 L0,-38" fill="none" stroke="#B5751A" stroke-width="3.4"/>'
              '<path d="M0,-44 V-38 L-30,-24 H30 L0,-38" fill="none" stroke="#F6C46A" stroke-width="1.6"/></g>')
    return ('<rect x="-60" y="-70" width="120" height="140" fill="#F7F1FF"/>'
            '<rect x="-60" y="-62" width="120" height="4" fill="#D7C5F2"/>'
            + emoji('1f457', 0, 8, 64) + hanger
            + star4(-34, 30, 5, '#FFF6C8', '#E3B23C', 1) + star4(36, -6, 4, '#FFFFFF', '#E3B23C', 0.8))


def hidden_art():
    room = ('<rect x="-60" y="-70" width="120" height="92" fill="#FFE8D6"/>'
            '<rect x="-60" y="22" width="120" height="50" fill="#E5B98F"/>'
            '<path d="M-60,34 H60 M-60,48 H60" stroke="#C9976A" stroke-width="1"/>'
            '<rect x="-40" y="-50" width="30" height="28" rx="3" fill="#BCE2FF" stroke="#C9976A" stroke-width="2"/>'
            '<path d="M-25,-50 V-22 M-40,-36 H-10" stroke="#C9976A" stroke-width="1.5"/>'
            '<rect x="14" y="-48" width="22" height="18" rx="2" fill="#FFD4E5" stroke="#C9976A" stroke-width="1.6"/>')
    return (room + emoji('1f6cb', -6, 14, 44)
            + '<g opacity="0.95">' + emoji('1f50d', 14, 0, 58, 'transform="rotate(-8 14 0)"') + '</g>')


def level():
    parts = []
    # translucent frame: whole page, drawn in window points (picture is shown at 1.5 x POSX, POSY)
    parts.append(f'<g id="level_transprant-bg"><g transform="scale({1 / PX:.6f},{1 / PY:.6f})">'
                 '<rect x="10" y="138" width="300" height="312" rx="26" fill="#FFFFFF" opacity="0.4"/>'
                 '<rect x="10" y="138" width="300" height="312" rx="26" fill="none" stroke="#FFFFFF" stroke-width="4" opacity="0.85"/>'
                 '<rect x="17" y="145" width="286" height="298" rx="20" fill="none" stroke="#C9A8F0" stroke-width="1.6" '
                 'stroke-dasharray="5 5" opacity="0.9"/>'
                 + ''.join(star4(x, y, r, '#FFFFFF', '#FFFFFF', 0.3, 0.9) for x, y, r in
                           ((20, 148, 7), (300, 148, 7), (20, 440, 7), (300, 440, 7), (160, 138, 6))) +
                 '</g></g>')
    parts.append(card('level_spa', 'teal', spa_art()))
    parts.append(card('level_makeup', 'berry', makeup_art()))
    parts.append(card('level_view-2', 'lilac', dress_art()))
    parts.append(card('level_view-1', 'sky', hidden_art()))
    parts.append(button('level_back', 86.59375, 933, 'coral', back))
    svg = svg_doc('\n'.join(parts), card_defs() + hue_defs(['coral']))
    pics = [dict(file='level_transprant-bg.png', svg='level.svg', id='level_transprant-bg', at=[384, 512],
                 scale=[1.5 * PX, 1.5 * PY], size=[512, 683])]
    for ident, (x, y) in SLOTS.items():
        pics.append(dict(file=ident + '.png', svg='level.svg', id=ident, at=[round(x, 4), round(y, 4)], scale='mean',
                         size=list(CARD_PX)))
    pics.append(dict(file='level_back.png', svg='level.svg', id='level_back', at=[86.59375, 933], scale='mean',
                     size=[120, 120]))
    return svg, pics


def settings():
    parts = [button('setting', 90, 950, 'gold', gear, scale=0.8),
             button('menu', 205, 950, 'mint', house, scale=0.8),
             button('share', 550, 950, 'aqua', share, scale=0.8)]
    svg = svg_doc('\n'.join(parts), hue_defs(['gold', 'mint', 'aqua']))
    pics = [dict(file=f + '.png', svg='settings.svg', id=f, at=[x, 950], scale={'mean': 0.8}, size=[120, 120])
            for f, x in (('setting', 90), ('menu', 205), ('share', 550))]
    return svg, pics


LANGS = [('简体中文', 'Noto Sans CJK SC'), ('Français', 'Noto Sans'), ('Deutsch', 'Noto Sans'),
         ('Español', 'Noto Sans'), ('Русский', 'Noto Sans'), ('한국어', 'Noto Sans CJK KR'),
         ('日本語', 'Noto Sans CJK JP'), ('Nederlands', 'Noto Sans'), ('العربية', 'Noto Sans Arabic'),
         ('हिन्दी', 'Noto Sans Devanagari'), ('English', 'Noto Sans')]
LANG_POS = [(180, 740), (380, 740), (580, 740), (180, 570), (380, 570), (580, 570), (180, 400), (380, 400),
            (580, 400), (180, 240), (380, 240)]
LANG_HUES = ['berry', 'sky', 'mint', 'gold', 'lilac', 'coral', 'aqua', 'peach', 'teal', 'berry', 'sky']


def popup():
    lift = 44 / PY  # 44 window points, in design units
    parts = []
    parts.append(f'<g id="Complete_PopupBg"><rect x="0" y="0" width="768" height="1024" fill="#2A1840" opacity="0.62"/></g>')
    # the box: child of the backdrop, centred 44 backdrop pixels above its centre, same scale (POSX, POSY)
    bw, bh = 688 * PX, 748 * PY
    box = [f'<g id="PopUp_Box"><g transform="{wf(384, 512 + 44)}" stroke-linejoin="round">']
    m = 17.7  # margin above and below the body, room for the badge
    top, hgt = -bh / 2 + m, bh - 2 * m
    box.append(f'<rect x="{-bw / 2 + 2}" y="{top + 3}" width="{bw - 4}" height="{hgt}" rx="24" fill="#3A2260" opacity="0.35"/>')
    box.append(f'<rect x="{-bw / 2 + 1.5}" y="{top}" width="{bw - 5}" height="{hgt}" rx="24" fill="url(#boxfill)" '
               f'stroke="#7A56C2" stroke-width="3"/>')
    box.append(f'<rect x="{-bw / 2 + 9}" y="{top + 7.5}" width="{bw - 20}" height="{hgt - 15}" rx="17" fill="none" '
               f'stroke="#C9B0F2" stroke-width="1.6" stroke-dasharray="6 5"/>')
    box.append(f'<g transform="translate(0,{top})">{disc("sky", 15)}<g transform="scale(0.62)">{globe(HUES["sky"][2])}</g></g>')
    for x in (-40, -70, 40, 70):
        box.append(star4(x, top + 1, 5, '#FFF6C8', '#E3B23C', 1))
    for x in (-90, -30, 30, 90):
        box.append(star4(x, top + hgt - 1, 4, '#FFFFFF', '#C9B0F2', 1))
    box.append('</g></g>')
    parts.append(''.join(box))
    parts.append(button('PopUp_Close', 675, 850 + lift, 'berry', cross, r=21))
    cap = lang_cap()
    for i, ((text, fam), (x, y), hue) in enumerate(zip(LANGS, LANG_POS, LANG_HUES)):
        parts.append(lang_button(i, text, fam, x, y + lift, hue, cap))
    defs = ('<linearGradient id="boxfill" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFBF4"/>'
            '<stop offset="1" stop-color="#FCEBFA"/></linearGradient>'
            '<linearGradient id="boxhead" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#E6D4FF"/>'
            '<stop offset="1" stop-color="#B899F0"/></linearGradient>'
            + ''.join(f'<linearGradient id="p_{n}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{HUES[n][0]}"/>'
                      f'<stop offset="1" stop-color="{HUES[n][1]}"/></linearGradient>' for n in sorted(set(LANG_HUES)))
            + hue_defs(['berry', 'sky']))
    svg = svg_doc('\n'.join(parts), defs)
    pics = [dict(file='Complete_PopupBg.png', svg='popup.svg', id='Complete_PopupBg', at=[384, 512], scale='posxy',
                 size=[768, 1024]),
            dict(file='PopUp_Box.png', svg='popup.svg', id='PopUp_Box', parent='Complete_PopupBg.png', at=[384, 556],
                 scale=[1, 1], size=[688, 748]),
            dict(file='PopUp_Close.png', svg='popup.svg', id='PopUp_Close', at=[675, round(850 + lift, 4)], scale='mean',
                 size=[100, 100])]
    for i, (x, y) in enumerate(LANG_POS):
        pics.append(dict(file=f'Language_{i}.png', svg='popup.svg', id=f'Language_{i}', at=[x, round(y + lift, 4)],
                         scale={'mean': 0.6}, size=[270, 170], note=LANGS[i][0]))
    return svg, pics


LANG_W, LANG_H = 270 * 0.6 * M, 170 * 0.6 * M  # the button picture, window points
LANG_HW, LANG_HH = LANG_W / 2 - 1.5, LANG_H / 2 - 3  # the pill, clear of the picture's edge
LANG_TEXT_W = 2 * (LANG_HW - 5)  # inside the pill's outline, the letters' halo and a little air
LANG_WEIGHT = 'bold'


def lang_cap():
    """One cap height for every language name: the largest at which the widest still fits."""
    return min(LANG_TEXT_W / ink(text, fam, LANG_WEIGHT, cap_size(fam, LANG_WEIGHT, 1))[2] for text, fam in LANGS)


def lang_button(i, text, fam, x, y, hue, cap):
    l, m, d = HUES[hue]
    hw, hh = LANG_HW, LANG_HH
    weight = LANG_WEIGHT
    size = cap_size(fam, weight, cap)
    ix, _, iw, _ = ink(text, fam, weight, size)
    # the reference letter is centred, so every name stands on one line whatever its accents
    tx, ty = -(ix + iw / 2), cap_middle(fam, weight, size) - 0.5
    t = f'x="{tx:.2f}" y="{ty:.2f}" font-family="{fam}" font-weight="{weight}" font-size="{size:.2f}"'
    return (f'<g id="Language_{i}"><g transform="{wf(x, y)}" stroke-linejoin="round">'
            f'<rect x="{-hw + 1}" y="{-hh + 2}" width="{2 * hw}" height="{2 * hh}" rx="{hh}" fill="{d}" opacity="0.35"/>'
            f'<rect x="{-hw}" y="{-hh}" width="{2 * hw}" height="{2 * hh}" rx="{hh}" fill="url(#p_{hue})" stroke="{d}" stroke-width="2"/>'
            f'<ellipse cx="{-hw * 0.35:.1f}" cy="{-hh * 0.55:.1f}" rx="{hw * 0.5:.1f}" ry="{hh * 0.22:.1f}" fill="#FFFFFF" opacity="0.5"/>'
            f'<text {t} fill="#FFFFFF" stroke="{d}" stroke-width="3" paint-order="stroke">{text}</text>'
            f'</g></g>')


def fade():
    # 1024 x 1024 px at natural size: 1024 x 1024 window points, centred on the window (160, 284).
    # Scale 1.0: it spans x -352..672 and y -228..796 window points, so it covers the 320 x 568
    # window except the hole (clear within 36 points, opaque from 44).
    # Scale 17.0: the clear disc has radius 17 * 36 = 612 points, more than the window's
    # half-diagonal sqrt(160^2 + 284^2) = 326 points, so the whole window shows through.
    defs = ('<radialGradient id="hole" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="44">'
            '<stop offset="0" stop-color="#2A1A3A" stop-opacity="0"/>'
            '<stop offset="0.818" stop-color="#2A1A3A" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#2A1A3A" stop-opacity="1"/></radialGradient>')
    body = (f'<g id="round_fade_mask"><g transform="{wf(384, 512)}">'
            '<rect x="-512" y="-512" width="1024" height="1024" fill="url(#hole)"/></g></g>')
    x0 = 384 - 512 / PX - 20
    y0 = 512 - 512 / PY - 20
    view = f'{x0:.0f} {1024 - (512 + 512 / PY + 20):.0f} {1024 / PX + 40:.0f} {1024 / PY + 40:.0f}'
    note = ('round_fade_mask.png: 1024 x 1024 px shown at natural size, centred on the window (160, 284).\n'
            'Scale 1.0: it spans x -352..672 and y -228..796 window points, covering the 320 x 568 window\n'
            'except the hole (clear within 36 points of the centre, opaque from 44).\n'
            'Scale 17.0: the clear disc has radius 17 x 36 = 612 points, more than the half-diagonal\n'
            'sqrt(160^2 + 284^2) = 326 points, so the whole window shows through.')
    svg = svg_doc(body, defs, view, note)
    pics = [dict(file='round_fade_mask.png', svg='fade.svg', id='round_fade_mask', at=[384, 512], scale='natural',
                 size=[1024, 1024])]
    return svg, pics


def splash():
    defs = ('<clipPath id="page"><rect width="320" height="568"/></clipPath><linearGradient id="splashsky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFD3E6"/>'
            '<stop offset="0.5" stop-color="#E6D2FF"/><stop offset="1" stop-color="#C8E6FF"/></linearGradient>'
            '<radialGradient id="bokeh"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.7"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>'
            '<linearGradient id="logoletters" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF"/>'
            '<stop offset="0.55" stop-color="#FFF4D2"/><stop offset="1" stop-color="#FFD36A"/></linearGradient>'
            '<linearGradient id="wandstar" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFF6C2"/>'
            '<stop offset="1" stop-color="#FFC94A"/></linearGradient>')
    b = [f'<g id="splash_brimble"><g transform="scale({1 / PX:.6f},{1 / PY:.6f})" clip-path="url(#page)">',
         '<rect width="320" height="568" fill="url(#splashsky)"/>']
    for x, y, r in ((50, 90, 50), (270, 140, 60), (80, 470, 70), (250, 500, 45), (160, 40, 30), (300, 330, 35),
                    (20, 300, 30)):
        b.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#bokeh)"/>')
    for x, y, r in ((40, 200, 6), (280, 230, 8), (70, 390, 5), (250, 400, 6), (160, 130, 5), (120, 450, 4),
                    (210, 460, 5), (30, 60, 4), (290, 60, 5)):
        b.append(star4(x, y, r, '#FFFFFF', '#F3C4E0', 0.6, 0.9))
    # logo: a wand's star over the name
    b.append('<g transform="translate(160,270)">')
    b.append('<circle cx="0" cy="-78" r="46" fill="url(#bokeh)"/>')
    b.append('<path d="M0,-112 L9,-88 L35,-87 L14,-71 L22,-46 L0,-61 L-22,-46 L-14,-71 L-35,-87 L-9,-88 Z" '
             'fill="url(#wandstar)" stroke="#D29A2A" stroke-width="2.4" stroke-linejoin="round"/>')
    b.append('<ellipse cx="-8" cy="-90" rx="7" ry="4" fill="#FFFFFF" opacity="0.7"/>')
    for txt, yy, fs in (('Glimmer', -4, 0), ('Fete', 44, 0)):
        size, (ix, iy, iw, ih) = fit_text(txt, 'Noto Sans', 'bold', 220, 50, 56)
        tx, ty = -(ix + iw / 2), yy - (iy + ih / 2)
        t = f'x="{tx:.2f}" y="{ty:.2f}" font-family="Noto Sans" font-weight="bold" font-size="{size:.2f}"'
        b.append(f'<text {t} fill="#6B3FA8" stroke="#6B3FA8" stroke-width="7" stroke-linejoin="round" transform="translate(0,2.5)">{txt}</text>'
                 f'<text {t} fill="url(#logoletters)" stroke="#B23E84" stroke-width="3.4" stroke-linejoin="round" paint-order="stroke">{txt}</text>'
                 f'<text {t} fill="url(#logoletters)">{txt}</text>')
    for x, y, r in ((-104, -20, 9), (110, 4, 8), (-80, 60, 6), (92, 70, 7), (40, -70, 5), (-46, -70, 4)):
        b.append(star4(x, y, r, '#FFF7CF', '#E6A82E', 1.2))
    b.append('</g></g></g>')
    svg = svg_doc(''.join(b), defs)
    pics = [dict(file='splash_brimble.png', svg='splash.svg', id='splash_brimble', at=[384, 512], scale='posxy',
                 size=[768, 1024])]
    return svg, pics
