#!/usr/bin/env python3
"""Writes the SVG sources and manifests of the `princess` and `makeup` picture groups.

    python3 assets/pictures/princess/build_sources.py

The looks are drawn once in looks_art.py; this script places them on the make-up face, on the
full-body princess and on every thumbnail, and writes where each picture sits on screen.
Run it after changing the art and commit what it writes.
"""

import json
import re
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import looks_art as A  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
MAKEUP = os.path.join(os.path.dirname(HERE), 'makeup')

POSX = 320 / 768
POSY = 568 / 1024
MEAN = (POSX + POSY) / 2
I5 = 44
f = A.f

# On-screen scale of the princess's layer (twice the mean, then x set to 3 POSX) and the
# x stretch that makes figures drawn in its design units look true on screen.
LAYER_SX, LAYER_SY = 3 * POSX, 2 * MEAN
KX = (POSY * LAYER_SY) / (POSX * LAYER_SX)
BODY_T = 'matrix(%s 0 0 1 %s 0)' % (f(KX), f(384 * (1 - KX)))
HEAD_T = 'translate(%s 320) scale(0.7347)' % f(A.CX)

# Make-up face: window points (y down) to design units, and the face's own placement.
WIN_T = 'matrix(2.4 0 0 %s 0 0)' % f(1024 / 568)
EYE_L = (POSX * 211 - I5 // 7, POSY * 541 - I5 / 3.3)
EYE_R = (POSX * 417 + I5 // 7, POSY * 541 - I5 / 3.3)
FACE_X = (EYE_L[0] + EYE_R[0]) / 2
FACE_K = (EYE_R[0] - EYE_L[0]) / 100
FACE_T = WIN_T + ' translate(%s %s) scale(%s)' % (f(FACE_X), f(568 - EYE_L[1]), f(FACE_K))


def d(window_x, window_y):
    """Window point to design units."""
    return [round(window_x / POSX, 3), round(window_y / POSY, 3)]


def svg_doc(body, view='0 0 768 1024'):
    # a stroke-only path must say so: an implicit fill of nothing confuses ink bounds
    body = re.sub(r'<path (?![^>]*fill=)', '<path fill="none" ', body)
    # a perfectly level or upright line has a zero-size box, which upsets ink bounds: tilt it a hair
    def tilt(m):
        x0, y0, x1, y1 = m.group(1), m.group(2), m.group(3), m.group(4)
        if y0 == y1:
            y1 = f(float(y1) + 0.05)
        elif x0 == x1:
            x1 = f(float(x1) + 0.05)
        return 'd="M%s %s L%s %s"' % (x0, y0, x1, y1)
    body = re.sub(r'd="M(-?[\d.]+) (-?[\d.]+) L(-?[\d.]+) (-?[\d.]+)"', tilt, body)
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'viewBox="%s" width="768" height="1024">\n%s\n</svg>\n') % (view, body)


def g(gid, transform, content):
    return '<g id="%s"><g transform="%s">%s</g></g>\n' % (gid, transform, content)


def pic(file, svg, gid, at, scale, size, anchor=None):
    e = {'file': file, 'svg': svg, 'id': gid, 'at': [round(at[0], 3), round(at[1], 3)]}
    if anchor:
        e['anchor'] = anchor
    e['scale'] = scale
    e['size'] = size
    return e


def tile(w, h, c='#FFF3F8', line='#E9A9C8'):
    """Rounded pastel tile behind a tray thumbnail (in points, centred)."""
    gid = A.uid('tl')
    return ('<defs>%s</defs><rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="url(#%s)" stroke="%s" '
            'stroke-width="1.6"/>') % (
        A.lin_grad(gid, 0, -h / 2, 0, h / 2, [(0, '#FFFFFF', 1), (1, c, 1)]), f(-w / 2), f(-h / 2), f(w), f(h),
        f(min(w, h) * 0.22), gid, line)


# ======================================================================== make-up group


def makeup_face_svg():
    out = ''
    # background: a vanity corner with a big lit mirror behind her
    bg = ('<defs>%s%s</defs><rect x="0" y="0" width="320" height="568" fill="url(#wall)"/>' % (
        A.lin_grad('wall', 0, 0, 0, 568, [(0, '#F8DDF0', 1), (1, '#FBE9F1', 1)]),
        A.rad_grad('glow', 131, 280, 200, [(0, '#FFFFFF', 0.95), (0.7, '#FFF6FB', 0.8), (1, '#FDE7F3', 0)])))
    for i in range(9):
        bg += '<rect x="%d" y="0" width="18" height="568" fill="#FFFFFF" opacity="0.22"/>' % (i * 40 + 6)
    bg += '<ellipse cx="131" cy="270" rx="128" ry="196" fill="url(#glow)"/>'
    bg += '<ellipse cx="131" cy="270" rx="146" ry="192" fill="none" stroke="#EBC55A" stroke-width="7"/>'
    bg += '<ellipse cx="131" cy="270" rx="146" ry="192" fill="none" stroke="#FFF1B8" stroke-width="2"/>'
    for i in range(16):
        t = math.pi * (0.95 + 1.1 * i / 15)
        x, y = 131 + 146 * math.cos(t), 270 + 192 * math.sin(t)
        bg += '<circle cx="%s" cy="%s" r="6.5" fill="#FFF6C8" stroke="#E8B84A" stroke-width="1.6"/>' % (f(x), f(y))
        bg += '<circle cx="%s" cy="%s" r="2.4" fill="#FFFFFF"/>' % (f(x - 1.6), f(y - 1.6))
    # scalloped valance along the top
    sc = 'M0 0 H320 V20'
    for i in range(8):
        sc += ' q-20 20 -40 0'
    sc += ' Z'
    bg += '<path d="%s" fill="#F59AC0" stroke="#D9709E" stroke-width="2"/>' % sc
    bg += '<path d="M0 8 H320" stroke="#FFFFFF" stroke-width="2" opacity="0.5"/>'
    for x, y, r in ((22, 70, 5), (292, 62, 4), (30, 420, 4), (300, 540, 3), (250, 96, 3.5), (12, 250, 3)):
        bg += '<path d="%s" fill="#FFFFFF" opacity="0.9"/>' % A.star(x, y, r, 4, 0.35)
    out += g('mk_bg', WIN_T, bg)

    # the princess: body with eye openings, eye whites, pupils, lashes, shadows, blush, lips, hair
    sh = ('<path d="M-28 96 L-28 150 Q-38 170 -90 184 Q-124 196 -126 252 L-126 290 L126 290 L126 252 '
          'Q124 196 90 184 Q38 170 28 150 L28 96Z" fill="url(#mkb)" stroke="%s" stroke-width="3"/>') % A.SKIN_LINE
    sh = '<defs>%s</defs>' % A.lin_grad('mkb', -150, 150, 150, 300, [(0, A.light(A.SKIN, 0.2), 1), (0.6, A.SKIN, 1),
                                                                      (1, A.SKIN_SHADE, 1)]) + sh
    sh += '<path d="M-26 146 Q0 166 26 146" fill="none" stroke="%s" stroke-width="2.4" opacity="0.7"/>' % A.SKIN_SHADE
    out += g('mk_body', FACE_T, sh + A.ears() + A.head_skin())
    out += g('mk_eyewhite', FACE_T, A.eye_whites())
    for n in range(9):
        out += g('mk_eye_%d' % n, FACE_T, A.iris(n))
    for n in range(8):
        out += g('mk_lash_%d' % n, FACE_T, A.lashes(n))
    for n in range(1, 10):
        out += g('mk_shadow_%d' % n, FACE_T, A.eye_shadow(n))
        out += g('mk_blush_%d' % n, FACE_T, A.blush(n))
    for n in range(1, 9):
        out += g('mk_lips_%d' % n, FACE_T, A.lips(n))
    clip = '<defs><clipPath id="mkhc"><rect x="-300" y="-300" width="600" height="528"/></clipPath></defs>'
    for n in range(9):
        out += g('mk_hair_%d' % n, FACE_T, clip + '<g clip-path="url(#mkhc)">%s</g>' % A.hair(n))
    top = ('<path d="M-118 218 Q-118 194 -88 184 Q-56 176 -36 162 Q0 190 36 162 Q56 176 88 184 Q118 194 118 218 '
           'L118 294 L-118 294Z" fill="url(#mkd)" stroke="#8E63C8" stroke-width="3"/>')
    top = '<defs>%s</defs>' % A.lin_grad('mkd', -150, 190, 150, 300, [(0, '#E6D4FA', 1), (0.6, '#CDB1F0', 1),
                                                                       (1, '#B99AE4', 1)]) + top
    for sx in (-1, 1):
        top += A.shaded(A.bumpy(sx * 88, 202, 25, 20, 4, 0.06), '#CDB1F0', '#8E63C8', 3, sx * 96 - 28, 180,
                        sx * 96 + 28, 224)
    top += '<path d="M-36 162 Q0 190 36 162" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>'
    top += '<path d="%s" fill="#F27AA0" stroke="#C2507A" stroke-width="2"/>' % A.heart(0, 204, 9)
    out += g('mk_dress', FACE_T, top)

    # the vanity table along the bottom
    y0 = POSY * (130 - I5 / POSY) - 200 * POSY / 2  # bottom edge of the table picture, window y
    top_y = 568 - (POSY * 130 - I5 + 100 * POSY)
    tb = '<defs>%s%s</defs>' % (
        A.lin_grad('tbf', 0, top_y, 0, 568, [(0, '#F7B9D2', 1), (1, '#E98FB6', 1)]),
        A.lin_grad('tbt', 0, top_y, 0, top_y + 18, [(0, '#FFE3EF', 1), (1, '#F9C7DC', 1)]))
    tb += '<rect x="1.5" y="%s" width="317" height="%s" rx="12" fill="url(#tbf)" stroke="#C9608E" stroke-width="3"/>' % (
        f(top_y + 2), f(568 - top_y - 4))
    tb += '<rect x="1.5" y="%s" width="317" height="18" rx="9" fill="url(#tbt)" stroke="#C9608E" stroke-width="2.5"/>' % f(
        top_y + 2)
    for x in (40, 160, 280):
        tb += '<path d="M%d %s q20 14 40 0" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.5"/>' % (
            x - 20, f(top_y + 34))
    out += g('mk_pannel', WIN_T, tb)

    # the tool tray on the right: a tall drawer fixed to the screen edge
    cx, cy = POSX * 690, POSY * (670 - I5 / POSY)
    hw, hh = 105 * POSX, 410 * 0.9 * POSY
    left, top_, bottom = cx - hw, 568 - (cy + hh), 568 - (cy - hh)
    well_top = 568 - (cy - hh + 767 * 0.9 * POSY)
    well_bot = 568 - (cy - hh + 52 * 0.9 * POSY)
    tr = '<defs>%s%s</defs>' % (
        A.lin_grad('trf', left, 0, left + 90, 0, [(0, '#FFFFFF', 1), (1, '#FCE6F1', 1)]),
        A.lin_grad('trw', left, 0, left + 90, 0, [(0, '#F6D3E4', 1), (0.2, '#FDF2F8', 1), (1, '#FDF2F8', 1)]))
    tr += '<rect x="%s" y="%s" width="120" height="%s" rx="16" fill="url(#trf)" stroke="#D9709E" stroke-width="3"/>' % (
        f(left + 2), f(top_ + 2), f(bottom - top_ - 4))
    tr += '<rect x="%s" y="%s" width="110" height="%s" rx="10" fill="url(#trw)" stroke="#EBA9C8" stroke-width="2"/>' % (
        f(left + 7), f(well_top - 4), f(well_bot - well_top + 8))
    tr += '<path d="%s" fill="#F27AA0" stroke="#C2507A" stroke-width="2"/>' % A.heart(left + 44, top_ + 12, 7)
    tr += '<path d="%s" fill="#F27AA0" stroke="#C2507A" stroke-width="2"/>' % A.heart(left + 44, bottom - 14, 5)
    out += g('mk_tray', WIN_T, tr)

    # category buttons and page arrows (drawn at their window places)
    def button(icon, wx, wy, c='#E0508E'):
        gid = A.uid('bt')
        s = ('<defs>%s</defs><circle cx="0" cy="2.5" r="26" fill="%s" opacity="0.35"/>'
             '<circle cx="0" cy="0" r="26" fill="url(#%s)" stroke="%s" stroke-width="2.6"/>'
             '<ellipse cx="-6" cy="-13" rx="14" ry="7" fill="#FFFFFF" opacity="0.35"/>') % (
            A.rad_grad(gid, -8, -10, 34, [(0, A.light(c, 0.45), 1), (0.6, c, 1), (1, A.dark(c, 0.15), 1)]),
            A.dark(c, 0.4), gid, A.dark(c, 0.3))
        return '<g transform="translate(%s %s)">%s%s</g>' % (f(wx), f(568 - wy), s, icon)

    cream = '#FFF6FA'
    comb = ('<rect x="-16" y="-10" width="32" height="9" rx="4.5" fill="%s" stroke="#B93A72" stroke-width="1.6"/>' % cream +
            ''.join('<rect x="%s" y="-2" width="2.8" height="13" rx="1.4" fill="%s"/>' % (f(-14 + i * 4.1), cream)
                    for i in range(8)))
    eye_icon = ('<path d="M-17 0 Q0 -16 17 0 Q0 16 -17 0Z" fill="#FFFFFF" stroke="#7A2A52" stroke-width="2"/>'
                '<circle cx="0" cy="0" r="7" fill="#5AA9E6" stroke="#2F6FA8" stroke-width="1.6"/>'
                '<circle cx="0" cy="0" r="3" fill="#20324A"/><circle cx="-2.4" cy="-2.6" r="1.6" fill="#FFFFFF"/>')
    lips_icon = ('<rect x="-7" y="0" width="14" height="14" rx="2" fill="#F5D36B" stroke="#C9962E" stroke-width="1.6"/>'
                 '<path d="M-5.5 0 L-5.5 -10 Q-5.5 -16 5.5 -18 L5.5 0Z" fill="#E0344E" stroke="#A82038" '
                 'stroke-width="1.6"/><rect x="-8" y="-2" width="16" height="4" rx="1.5" fill="#FFE9A8" '
                 'stroke="#C9962E" stroke-width="1.2"/>')
    # an open eye whose long upper lashes curl up: the lashes are what the icon is about
    lash_icon = ('<path d="M-15 3 Q0 -10 15 3 Q0 14 -15 3Z" fill="#FFFFFF" stroke="#7A2A52" stroke-width="1.8"/>'
                 '<circle cx="0" cy="3.5" r="5.6" fill="#9A6440" stroke="#6E4128" stroke-width="1.4"/>'
                 '<circle cx="0" cy="3.5" r="2.4" fill="#3A2418"/><circle cx="-1.8" cy="1.6" r="1.4" fill="#FFFFFF"/>'
                 '<path d="M-16 3.5 Q0 -11 16 3.5" fill="none" stroke="#3D2A44" stroke-width="3" '
                 'stroke-linecap="round"/>')
    for t, a in ((0.1, 152), (0.3, 122), (0.5, 90), (0.7, 58), (0.9, 28)):
        x = -16 * (1 - t) ** 2 + 16 * t ** 2
        y = 3.5 * (1 - t) ** 2 - 11 * 2 * t * (1 - t) + 3.5 * t ** 2
        bend = math.radians(a + (a - 90) * 0.35)  # out first, the tip curling up
        a = math.radians(a)
        lash_icon += '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="#3D2A44" stroke-width="2.3" ' \
                     'stroke-linecap="round"/>' % (f(x), f(y), f(x + 7 * math.cos(bend)), f(y - 7 * math.sin(bend)),
                                                   f(x + 10 * math.cos(a)), f(y - 10 * math.sin(a)))
    shadow_icon = ('<rect x="-17" y="-11" width="34" height="22" rx="5" fill="%s" stroke="#B93A72" stroke-width="1.6"/>'
                   % cream + ''.join('<circle cx="%d" cy="0" r="5.2" fill="%s" stroke="%s" stroke-width="1.2"/>' % (
                       x, c, A.dark(c, 0.3)) for x, c in ((-10, '#C3A0EC'), (0, '#8CC8F2'), (10, '#F29BC0'))))
    blush_icon = ('<circle cx="-4" cy="3" r="12" fill="%s" stroke="#B93A72" stroke-width="1.6"/>'
                  '<circle cx="-4" cy="3" r="8" fill="#F7877A"/>'
                  '<path d="M6 -4 L17 -17" stroke="#F5D36B" stroke-width="4" stroke-linecap="round"/>'
                  '<path d="M3 -1 q-4 -8 3 -9 q6 2 2 9z" fill="#F9B48E" stroke="#C9705E" stroke-width="1.2"/>') % cream

    def centre(at, anchor_bottom=False):
        wx, wy = POSX * at[0], POSY * at[1]
        if anchor_bottom:
            wy += 60 * MEAN
        return wx, wy

    btns = [('mk_btn_comb', comb, (153, 171 - I5 / POSY), False), ('mk_btn_eye', eye_icon, (555, 125 - I5 / POSY), True),
            ('mk_btn_lips', lips_icon, (230, 241 - I5 / POSY), False),
            ('mk_btn_lash', lash_icon, (555, 125 - I5 / POSY), True),
            ('mk_btn_shadow', shadow_icon, (250, 185 - I5 / POSY), False),
            ('mk_btn_blush', blush_icon, (600, 180 - I5 / POSY), False)]
    for gid, icon, at, bottom_anchor in btns:
        wx, wy = centre(at, bottom_anchor)
        out += g(gid, WIN_T, button(icon, wx, wy))

    # The arrows sit 15 (left) and 18.75 (right) points from the screen's edges, nearer than half
    # their pictures' width: each is drawn 17.5 points in radius round a point 18.75 points in from
    # its edge, so the whole button shows. The left one moves inwards within its picture, which
    # keeps its size, and so its tap area.
    arrow_k = 17.5 / 24.3
    arrow_in = 320 - POSX * 723

    def arrow(wx, wy, left):
        gid = A.uid('ar')
        # only the chevron turns: the light stays at the top left on both
        s = ('<defs>%s</defs><circle cx="0" cy="2.5" r="23" fill="#1B7C78" opacity="0.3"/>'
             '<circle cx="0" cy="0" r="23" fill="url(#%s)" stroke="#1B7C78" stroke-width="2.6"/>'
             '<ellipse cx="-5" cy="-11" rx="12" ry="6" fill="#FFFFFF" opacity="0.35"/>'
             '<path d="M%d -11 L%d 0 L%d 11" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" '
             'stroke-linejoin="round"/>') % (
            A.rad_grad(gid, -8, -10, 30, [(0, '#8FE8E2', 1), (0.6, '#2FB5B0', 1), (1, '#22948F', 1)]), gid,
            *((8, -8, 8) if left else (-8, 8, -8)))
        return '<g transform="translate(%s %s) scale(%s)">%s</g>' % (f(wx), f(568 - wy), f(arrow_k), s)

    out += g('mk_next', WIN_T, arrow(POSX * 723, POSY * (285 - I5 / POSY), False))
    out += g('mk_prev', WIN_T, arrow(arrow_in, POSY * (285 - I5 / POSY), True))
    return svg_doc(out)


# tray thumbnails: (file pattern, indices, menu scale, spacing, menu y at rest, size, drawing)
TRAY_X_PANEL = -80 + 185


def tray_window(menu_y, local_y, scale):
    """Window point of a menu item in the tray at rest (scroll offset 0)."""
    cy = POSY * (670 - I5 / POSY)
    bottom = cy - 410 * 0.9 * POSY
    left = POSX * 690 - 105 * POSX
    yc = menu_y + scale * local_y
    return left + TRAY_X_PANEL * POSX, bottom + (52 + yc) * 0.9 * POSY, 0 <= yc <= 715


def in_tile(w, h, content):
    """Tile behind, content clipped to the tile."""
    cid = A.uid('tc')
    clip = '<defs><clipPath id="%s"><rect x="%s" y="%s" width="%s" height="%s" rx="%s"/></clipPath></defs>' % (
        cid, f(-(w - 4) / 2), f(-(h - 4) / 2), f(w - 4), f(h - 4), f(min(w, h) * 0.2))
    return tile(w - 4, h - 4) + clip + '<g clip-path="url(#%s)">%s</g>' % (cid, content)


def thumb_eye(n, w, h):
    return in_tile(w, h, '<g transform="scale(0.5)"><g transform="translate(50 0)">%s%s%s%s</g></g>' % (
        _eye_white_one(), A.iris(n), _lid_cover(), _lash_one(0)))


def _eye_white_one():
    return ('<path d="%s" fill="#FFFFFF" stroke="#B98C8C" stroke-width="2"/>' % A.ell(-50, 0, 34, 38))


def _lid_cover():
    # skin around a single eye so the iris sits inside the opening
    return ('<path d="%s %s" fill="%s" fill-rule="evenodd" stroke="%s" stroke-width="2.6"/>' % (
        A.ell(-50, 0, 46, 50), A.ell(-50, 0, 32, 36), A.SKIN, A.SKIN_LINE))


def _lash_one(n):
    # lashes of the left eye only
    full = A.lashes(n)
    return full.split('<g transform="scale(-1,1)">')[0]


def thumb_lips(n, w, h):
    return tile(w - 4, h - 4) + '<g transform="scale(1.05) translate(0 -73)">%s</g>' % A.lips(n)


def thumb_lash(n, w, h):
    return in_tile(w, h, '<g transform="translate(0 6) scale(0.5)"><g transform="translate(50 0)">%s%s%s%s</g></g>' % (
        _eye_white_one(), A.iris(0), _lid_cover(), _lash_one(n)))


def thumb_shadow(n, w, h):
    cid = A.uid('tc')
    clip = '<defs><clipPath id="%s"><rect x="%s" y="%s" width="%s" height="%s" rx="%s"/></clipPath></defs>' % (
        cid, f(-(w - 4) / 2), f(-(h - 4) / 2), f(w - 4), f(h - 4), f(min(w, h) * 0.2))
    eye = ('<path d="%s" fill="%s" stroke="%s" stroke-width="2.6"/>' % (A.ell(-50, -10, 60, 62), A.SKIN, A.SKIN_LINE) +
           _eye_white_one() + A.iris(0) + _lid_cover() + A.eye_shadow(n) + _lash_one(0))
    return tile(w - 4, h - 4) + clip + ('<g clip-path="url(#%s)"><g transform="translate(0 6) scale(0.56)">'
                                        '<g transform="translate(50 0)">%s</g></g></g>') % (cid, eye)


def thumb_blush(n, w, h):
    # a close look at her cheeks, so that the blushes tell apart at tray size
    face = '<path d="%s" fill="url(#tbsk%d)" stroke="%s" stroke-width="3.4"/>' % (A.face_outline(), n, A.SKIN_LINE)
    face = '<defs>%s</defs>' % A.skin_grad('tbsk%d' % n) + face
    face += A.mirror('<circle cx="-44" cy="4" r="10" fill="#5A3340"/><circle cx="-47" cy="0" r="3.2" fill="#FFFFFF"/>')
    face += '<path d="M-16 72 Q0 86 16 72" fill="none" stroke="#C0605A" stroke-width="4.5" stroke-linecap="round"/>'
    return in_tile(w, h, '<g transform="translate(0 -14) scale(0.3)">%s%s</g>' % (face, A.blush(n)))


TRAY = [
    ('Eye ball (%d).png', range(2, 9), 1.0, 20, 460, (130, 120), thumb_eye),
    ('Lips thumb (%d).png', range(2, 9), 0.75, 30, 450, (170, 120), thumb_lips),
    ('Eye lesh thumb (%d).png', range(1, 8), 0.97, 30, 470, (150, 110), thumb_lash),
    ('Eye shedow thumb (%d).png', range(1, 10), 1.0, 30, 590, (140, 110), thumb_shadow),
    ('glow thumb (%d).png', range(1, 10), 1.0, 40, 650, (130, 110), thumb_blush),
]
HAIR_TRAY = (range(1, 9), 0.8, 25, 670, (160, 150))

# wardrobe hair thumbs (tag 11-18): position, scale factor
HAIR_WARDROBE = {1: ((78.64062, 783.3047), 0.7), 2: ((248.6914, 368.0938), 0.8), 3: ((76.38672, 365), 0.8),
                 4: ((231.6094, 504.2227), 0.8), 5: ((83.76172, 511), 0.7), 6: ((238.1094, 658.6758), 0.8),
                 7: ((78.25391, 658.6758), 0.8), 8: ((237.543, 783.3047), 0.8)}


# The wardrobe's shelf boards under the heads, the accessories and the shoes (design y of their
# middles), and how far above a board's middle the front edge of its top lies (design units).
HAIR_SHELVES = (741.7617, 605.3438, 467.168, 322)
ACC_SHELVES = (725.7617, 557.3438, 394.168)
SHOE_SHELVES = (741.7617, 605.3438, 470.168, 344)
SHELF_FRONT = 1.74


def shelf_drop(y, shelves):
    """Design units from an item's middle at height y down to the front of the board under it."""
    return y - max(b for b in shelves if b < y) - SHELF_FRONT


# The heads as large as the tallest style (the high bun, 201 face units above the eyes) allows in
# the 150-pixel-high picture, whose height sets the make-up list's spacing, with its neck (157.5
# face units below the eyes) still on its wardrobe shelf.
HAIR_THUMB_SCALE = 0.155  # points per face unit at the 0.8 (POSX, POSY) scale
HAIR_THUMB_TOP, NECK_BASE, TALLEST_HAIR = -201, 157.5, 2
HAIR_THUMB_HALF = 150 * 0.8 * POSY / 2  # the picture's half height in points


def hair_thumb_offset(n):
    """Height of the eyes in points (y down) from the middle of hair picture n: one for every
    style, raised where the style's wardrobe shelf is nearer, so that no neck runs past the front
    of the shelf it stands on."""
    common = -(HAIR_THUMB_HALF - 1) - HAIR_THUMB_TOP * HAIR_THUMB_SCALE
    (_, y), k = HAIR_WARDROBE[n]
    shelf_front = shelf_drop(y, HAIR_SHELVES) * POSY * 0.8 / k
    return min(common, shelf_front - 0.4 - NECK_BASE * HAIR_THUMB_SCALE)


def check_hair_thumbs():
    top = hair_thumb_offset(TALLEST_HAIR) + HAIR_THUMB_TOP * HAIR_THUMB_SCALE
    assert top >= -(HAIR_THUMB_HALF - 1), ('the high bun leaves its picture', top)


def hair_thumb(n):
    """A little head wearing hair style n, in points, for a 0.8 (POSX, POSY) 160 x 150 picture."""
    face = A.ears() + A.head_skin(holes=True)
    inner = (A.hair_back(n) and ('<defs>%s</defs><g mask="url(#htm%d)">%s</g>' % (
        A._mask_body('htm%d' % n), n, A.hair_back(n)))) or ''
    neck = A.neck_short()
    eyes = A.eye_whites() + A.iris(0) + '<g transform="translate(100 0)">%s</g>' % A.iris(0) + A.lashes(0)
    # the eye openings of head_skin sit over the whites: draw whites first
    head = inner + neck + eyes + face + A.lashes(0) + A.hair_front(n)
    return '<g transform="translate(0 %s) scale(%g)">%s</g>' % (f(hair_thumb_offset(n)), HAIR_THUMB_SCALE, head)


def makeup_tray_svg():
    out = ''
    entries = []
    previews = {}
    for pattern, idx, s, pad, menu_y, (w, h), draw in TRAY:
        idx = list(idx)
        total = len(idx) * h + (len(idx) - 1) * pad
        sx, sy = s * POSX, s * 0.9 * POSY
        visible = []
        for i, n in enumerate(idx):
            local = total / 2 - h / 2 - i * (h + pad)
            wx, wy, vis = tray_window(menu_y, local, s)
            at = d(wx, wy)
            gid = 'tr_%s_%d' % (pattern.split(' ')[0].lower().replace('(', ''), n) + '_' + str(len(entries))
            # content in points around the item centre
            content = draw(n, w * sx, h * sy)
            out += g(gid, WIN_T, '<g transform="translate(%s %s)">%s</g>' % (f(wx), f(568 - wy), content))
            entries.append(pic(pattern % n, 'tray.svg', gid, at, [round(sx, 7), round(sy, 7)], [w, h]))
            if vis:
                visible.append(pattern % n)
        previews[pattern] = visible
    # hair thumbnails: drawn once, placed in the wardrobe; the tray shows the same pictures
    for n in HAIR_TRAY[0]:
        (x, y), k = HAIR_WARDROBE[n]
        at = (x + 1, y + 1)
        gid = 'tr_hair_%d' % n
        # content drawn for the 0.8 scale; the 0.7 ones keep the same pixels
        rel = k / 0.8
        t = 'translate(%s %s) matrix(%s 0 0 %s 0 0)' % (f(at[0]), f(1024 - at[1]), f(2.4 * rel), f(1024 / 568 * rel))
        out += '<g id="%s"><g transform="%s">%s</g></g>\n' % (gid, t, hair_thumb(n))
        entries.append(pic('hair(%d).png' % n, 'tray.svg', gid, at, [round(k * POSX, 7), round(k * POSY, 7)],
                           [160, 150]))
    return svg_doc(out, '-200 -1000 1400 3000'), entries, previews


def makeup_manifest(tray_entries, tray_visible):
    P = []
    P.append(pic('iphone-5.png', 'face.svg', 'mk_bg', (384, 512), 'natural', [320, 568]))
    P.append(pic('phase2_body.png', 'face.svg', 'mk_body', (310, 378), 'mean', [620, 864]))
    P.append(pic('phase2_Eye-white-part.png', 'face.svg', 'mk_eyewhite', (354, 538 - (I5 // 4) / POSY),
                 [round(2.5 * POSX, 7), round(2.5 * POSY, 7)], [200, 64]))
    P.append(pic('phase2_dress.png', 'face.svg', 'mk_dress', (317, 141 + (I5 // 3) / POSY), 'mean', [600, 400]))
    eye_at = d(*EYE_L)
    for n in range(9):
        P.append(pic('Eye (%d).png' % n, 'face.svg', 'mk_eye_%d' % n, eye_at, 'mean', [96, 96]))
    for n in range(8):
        P.append(pic('eye lesh (%d).png' % n, 'face.svg', 'mk_lash_%d' % n, (315, 553 - (I5 / 3.6) / POSY), 'mean',
                     [480, 230]))
    for n in range(1, 10):
        if n in (2, 8):
            at = (315, 587 - (I5 / 3.6) / POSY)
        elif n == 7:
            at = (313, 582 - (I5 / 3.6) / POSY)
        else:
            at = (317, 581 - (I5 / 3.6) / POSY)
        P.append(pic('Eye shedow (%d).png' % n, 'face.svg', 'mk_shadow_%d' % n, at,
                     'mean' if n == 1 else {'mean': 1.06}, [380, 160]))
    for n in range(1, 10):
        P.append(pic('glow (%d).png' % n, 'face.svg', 'mk_blush_%d' % n, (314, 415), {'mean': 0.95}, [420, 120]))
    for n in range(1, 9):
        P.append(pic('Lips (%d).png' % n, 'face.svg', 'mk_lips_%d' % n, (315, 396 - (I5 // 23) / POSY), 'mean',
                     [120, 70]))
    for n in range(9):
        at = (326, 539 - (I5 / 3.8) / POSY) if n in (0, 5) else (328, 538 - (I5 / 3.8) / POSY)
        P.append(pic('hair (%d).png' % n, 'face.svg', 'mk_hair_%d' % n, at, 'mean', [880, 940]))
    P.append(pic('pannel.png', 'face.svg', 'mk_pannel', (384, 130 - I5 / POSY), 'posxy', [768, 200]))
    P.append(pic('ph3_pannel.png', 'face.svg', 'mk_tray', (690, 670 - I5 / POSY),
                 [round(POSX, 7), round(0.9 * POSY, 7)], [210, 820]))
    for file, gid, at, anchor in (
            ('phase2_comb.png', 'mk_btn_comb', (153, 171 - I5 / POSY), None),
            ('phase2_eye-color.png', 'mk_btn_eye', (555, 125 - I5 / POSY), [0.5, 0]),
            ('phase2_lips.png', 'mk_btn_lips', (230, 241 - I5 / POSY), None),
            ('phase2_eye-lashpanel.png', 'mk_btn_lash', (555, 125 - I5 / POSY), [0.5, 0]),
            ('phase2_eye-shedow.png', 'mk_btn_shadow', (250, 185 - I5 / POSY), None),
            ('phase2_blush.png', 'mk_btn_blush', (600, 180 - I5 / POSY), None)):
        P.append(pic(file, 'face.svg', gid, at, 'mean', [120, 120], anchor))
    P.append(pic('next.png', 'face.svg', 'mk_next', (723, 285 - I5 / POSY), 'mean', [110, 100]))
    P.append(pic('previus.png', 'face.svg', 'mk_prev', (36, 285 - I5 / POSY), 'mean', [110, 100]))
    P.extend(tray_entries)

    def face(hair=0, eye=0, lash=0, shadow=0, blush=0, lips=0, page=1, tray=None, hair_tray=False):
        L = ['iphone-5.png', 'phase2_Eye-white-part.png', 'Eye (%d).png' % eye,
             {'file': 'Eye (%d).png' % eye, 'at': d(*EYE_R)}, 'phase2_body.png', 'phase2_dress.png']
        if blush:
            L.append('glow (%d).png' % blush)
        if shadow:
            L.append('Eye shedow (%d).png' % shadow)
        L.append('eye lesh (%d).png' % lash)
        L.append('hair (%d).png' % hair)
        if lips:
            L.append('Lips (%d).png' % lips)
        L += ['pannel.png', 'ph3_pannel.png']
        if tray:
            L += tray_visible[tray]
        if hair_tray:
            for i, n in enumerate(HAIR_TRAY[0]):
                _, s, pad, menu_y, (w, h) = HAIR_TRAY
                total = 8 * h + 7 * pad
                wx, wy, vis = tray_window(menu_y, total / 2 - h / 2 - i * (h + pad), s)
                if vis:
                    L.append({'file': 'hair(%d).png' % n, 'at': d(wx, wy),
                              'scale': [round(s * POSX, 7), round(s * 0.9 * POSY, 7)]})
        L += {1: ['phase2_comb.png', 'phase2_eye-color.png'], 2: ['phase2_lips.png', 'phase2_eye-lashpanel.png'],
              3: ['phase2_eye-shedow.png', 'phase2_blush.png']}[page]
        L += [{'file': 'previus.png', 'opacity': 100 / 255.0 if page == 1 else 1.0}, 'next.png']
        return L

    previews = [
        {'name': 'makeup_rest', 'layers': face(hair_tray=True)},
        {'name': 'makeup_done', 'layers': face(hair=1, eye=2, lash=4, shadow=2, blush=1, lips=3, page=2,
                                               tray='Lips thumb (%d).png')},
        {'name': 'makeup_done2', 'layers': face(hair=5, eye=7, lash=3, shadow=8, blush=8, lips=5, page=3,
                                                tray='Eye shedow thumb (%d).png')},
        {'name': 'makeup_done3', 'layers': face(hair=7, eye=4, lash=7, shadow=9, blush=9, lips=8, page=3,
                                                tray='glow thumb (%d).png')},
        {'name': 'makeup_done4', 'layers': face(hair=3, eye=3, lash=2, shadow=7, blush=4, lips=2, page=1,
                                                tray='Eye ball (%d).png')},
        {'name': 'makeup_done5', 'layers': face(hair=6, eye=8, lash=5, shadow=5, blush=6, lips=6, page=2,
                                                tray='Eye lesh thumb (%d).png')},
        {'name': 'makeup_hair', 'layers': face(hair=2, lash=1, lips=7, shadow=3, blush=2)},
        {'name': 'makeup_hair2', 'layers': face(hair=4, lash=6, lips=4, shadow=6, blush=3, eye=6)},
        {'name': 'makeup_hair3', 'layers': face(hair=8, lash=0, eye=5, blush=5, shadow=4)},
    ]
    return {'pictures': P, 'previews': previews}


# ======================================================================== princess group

DRESS_AT = {0: ((380, 406), 1.0), 1: ((380, 407), 1.0), 2: ((377, 410), 1.0), 3: ((380, 408), 1.06),
            4: ((378, 410), 1.0), 5: ((379, 407), 1.0), 6: ((377, 406), 1.0), 7: ((380, 406), 1.0),
            8: ((378, 406), 1.0)}
DRESS_THUMB = {3: ((97.62891, 429.4414), 0.86), 2: ((253.8008, 442.7344), 0.9), 1: ((233.9727, 663.8984), 0.95),
               4: ((81.28906, 660.9414), 0.95), 6: ((77.38672, 658.207), 0.95), 8: ((233.2891, 660.207), 0.95),
               7: ((254.3867, 408.207), 0.85), 5: ((96.17969, 428.6523), 0.85)}
ACC_THUMB = {1: (255.6523, 601.832), 2: (81.15234, 764.0117), 3: (74.99609, 599.5938), 4: (166.625, 619.8438),
             5: (48.83203, 411.3633), 6: (164.543, 397.957), 7: (258.6758, 422.2656), 8: (235.8594, 780.1914)}
SHOE_THUMB = {1: (225.9141, 636.3672), 2: (225, 371.3867), 3: (225, 498.5586), 4: (76.83203, 499),
              5: (225, 769.7734), 6: (76, 371), 7: (72, 650), 8: (72, 779.1094)}


def head(content):
    return '<g transform="%s">%s</g>' % (HEAD_T, content)


def princess_svg():
    out = ''
    B = BODY_T
    out += g('pr_body', B, A.body_full())
    out += g('pr_eyewhite', B, head(A.eye_whites()))
    out += g('pr_eye_0', B, head(A.iris(0)))
    for n in range(1, 9):
        out += g('pr_eye_%d' % n, B, head(A.iris(n)))
    for n in range(8):
        out += g('pr_lash_%d' % n, B, head(A.lashes(n)))
    for n in range(1, 10):
        out += g('pr_shadow_%d' % n, B, head(A.eye_shadow(n)))
        out += g('pr_blush_%d' % n, B, head(A.blush(n)))
    for n in range(1, 9):
        out += g('pr_lips_%d' % n, B, head(A.lips(n)))
    out += g('pr_blink', B, head(A.blink()))
    for n in range(9):
        out += g('pr_hair_%d' % n, B, head(A.hair(n)))
    for n in range(9):
        out += g('pr_dress_%d' % n, B, A.dress(n))
    for n in range(1, 9):
        out += g('pr_shoes_%d' % n, B, A.shoes(n))
    out += g('pr_hand_l', B, A.arm('l'))
    out += g('pr_hand_r', B, A.arm('r'))
    out += g('pr_earrings', B, head(A.earrings()))
    out += g('pr_crown', B, head(A.crown()))
    out += g('pr_glasses', B, head(A.glasses()))
    out += g('pr_icecream', B, A.ice_cream())
    out += g('pr_handbag', B, A.handbag())
    out += g('pr_chain', B, A.necklace('chain'))
    out += g('pr_pearls', B, A.necklace('pearls'))
    out += g('pr_heart', B, A.necklace('heart'))
    out += g('pr_choker', B, A.necklace('choker'))
    return svg_doc(out)


def body_piece_centered(content, cx, cy, k):
    """Body-unit drawing moved so (cx, cy) sits at the origin, scaled by k (points per u)."""
    return '<g transform="scale(%s) translate(%s %s)">%s</g>' % (f(k), f(-cx), f(-cy), content)


# The accessories and shoes stand on the boards of their lists (the necklaces hang from pegs just
# above theirs), each as wide as its neighbours and the cupboard's sides leave room for.
SHELF_PAD = 2  # points of picture round each drawing
TAP_W = 32  # points: the least width of a picture, so that a narrow thing is as easy to tap
HANG_GAP = 3  # points between a hung necklace and its board
SHOES_APART = 16  # the pair side by side, closer than on her feet
INSIDE = (21.5, 316.5, 815)  # the cupboard's inner sides and the top of its inside, design units
BOARD_BELOW = 11.76  # how far a board reaches below its middle, shadow included (design units)


def shelf_art(name, n):
    """Drawing, ink box (its own units, y down), width in points and lift above the board of item n."""
    if name == 'shoes':
        return A.shoes(n, SHOES_APART), A.shoes_box(n, SHOES_APART), 38, 0
    hung = {5: 'pearls', 6: 'heart', 7: 'choker'}
    if n in hung:
        art, box = A.hung_necklace(hung[n])
        return art, box, (20, 16, 22)[n - 5], HANG_GAP
    if n == 1:
        return A.earring_stand() + (38, 0)
    if n == 4:
        return A.ice_cream_cup() + (24, 0)
    return {2: (A.crown(), A.CROWN_BOX, 40, 0), 3: (A.glasses(), A.GLASSES_BOX, 36, 0),
            8: (A.handbag(False), A.HANDBAG_BOX, 32, 0)}[n]


def shelf_thumb(pos, shelves, art, box, width, lift):
    """The drawing `width` points wide, centred across the item at design point pos and ending
    `lift` points above the board under it. Returns the content in points about the item, the
    picture's pixel size (at the (POSX, POSY) scale a pixel is a design unit) and the design
    rectangles (left, bottom, right, top) of the ink and of the picture."""
    x0, y0, x1, y1 = box
    k = width / (x1 - x0)
    bottom = shelf_drop(pos[1], shelves) * POSY - lift
    dx, dy = -(x0 + x1) / 2 * k, bottom - y1 * k
    top = dy + y0 * k
    size = [math.ceil(max(width + 2 * SHELF_PAD, TAP_W) / POSX), math.ceil(2 * (max(-top, bottom) + SHELF_PAD) / POSY)]
    ink = (pos[0] - width / 2 / POSX, pos[1] - bottom / POSY, pos[0] + width / 2 / POSX, pos[1] - top / POSY)
    picture = (pos[0] - size[0] / 2, pos[1] - size[1] / 2, pos[0] + size[0] / 2, pos[1] + size[1] / 2)
    return '<g transform="translate(%s %s) scale(%s)">%s</g>' % (f(dx), f(dy), f(k), art), size, ink, picture


def check_shelf(name, shelves, placed):
    """Every drawing inside the cupboard and under the board above it, and no two pictures of one
    list overlapping, so that a tap always finds the thing under the finger."""
    for n, (pos, (l, b, r, t), box) in placed.items():
        ceiling = min([s - BOARD_BELOW for s in shelves if s > pos[1]] + [INSIDE[2]])
        assert INSIDE[0] <= l and r <= INSIDE[1] and t <= ceiling, (name, n, 'leaves its place', l, r, t)
        for m, (_, _, other) in placed.items():
            assert m == n or box[2] <= other[0] or other[2] <= box[0] or box[3] <= other[1] or other[3] <= box[1], (
                name, n, 'overlaps', m)


def wardrobe_svg():
    out = ''
    entries = []
    for n, (pos, k) in DRESS_THUMB.items():
        at = (pos[0] + 1, pos[1] + 1)
        sx, sy = k * POSX, POSY
        ref_sx, ref_sy = 0.95 * POSX, POSY
        # the dress hangs from the top of its picture: 140 x 200 px at the reference scale
        box_w, box_h = 140 * ref_sx, 200 * ref_sy
        k_pts = min(0.21, (box_w - 4) / (2 * A.DRESSES[n]['w'] + 12))
        # hung from the top edge, where the wardrobe's hanger sits
        content = '<g transform="translate(0 %s)">%s</g>' % (
            f(-box_h / 2 + 7), body_piece_centered(A.dress(n), A.CX, 444, k_pts))
        t = 'translate(%s %s) matrix(%s 0 0 %s 0 0)' % (f(at[0]), f(1024 - at[1]), f(sx / ref_sx / POSX),
                                                         f(sy / ref_sy / POSY))
        gid = 'wd_dress_%d' % n
        out += '<g id="%s"><g transform="%s">%s</g></g>\n' % (gid, t, content)
        entries.append(pic('dress_thumb_%d.png' % n, 'wardrobe.svg', gid, at, [round(sx, 7), round(sy, 7)], [140, 200]))
    for name, file, items, shelves in (('acc', 'Accessories_thumb_%d.png', ACC_THUMB, ACC_SHELVES),
                                        ('shoes', 'Shoes_thumb_%d.png', SHOE_THUMB, SHOE_SHELVES)):
        placed = {}
        for n, pos in items.items():
            at = (pos[0] + 1, pos[1] + 1)
            content, size, ink, picture = shelf_thumb(pos, shelves, *shelf_art(name, n))
            placed[n] = (pos, ink, picture)
            gid = 'wd_%s_%d' % (name, n)
            out += g(gid, 'translate(%s %s) %s' % (f(at[0]), f(1024 - at[1]), WIN_T), content)
            entries.append(pic(file % n, 'wardrobe.svg', gid, at, 'posxy', size))
        check_shelf(name, shelves, placed)
    return svg_doc(out), entries


def princess_manifest(wardrobe_entries):
    S = 'princess.svg'
    P = []
    xy = lambda k=1.0: [round(k * POSX, 7), round(POSY, 7)]  # noqa: E731
    P.append(pic('phase4_body.png', S, 'pr_body', (382.1797, 512), 'posxy', [300, 640]))
    P.append(pic('phase4_eye-white-part.png', S, 'pr_eyewhite', (384.3008, 701.3047), 'posxy', [200, 90]))
    P.append(pic('phase4_eye ball.png', S, 'pr_eye_0', (347, 704), 'posxy', [44, 44]))
    for n in range(1, 9):
        P.append(pic('phase3_eyeBall_%d.png' % n, S, 'pr_eye_%d' % n, (347, 704), 'posxy', [44, 44]))
    P.append(pic('phase4_eye-lash.png', S, 'pr_lash_0', (384, 705), 'posxy', [220, 110]))
    for n in range(1, 8):
        P.append(pic('phase4_eyeLash_%d.png' % n, S, 'pr_lash_%d' % n, (384, 705.375), 'posxy', [220, 110]))
    for n in range(1, 10):
        P.append(pic('phase4_eyeShadow_%d.png' % n, S, 'pr_shadow_%d' % n, (386.5, 719), 'posxy', [220, 90]))
        P.append(pic('phase4_glow_%d.png' % n, S, 'pr_blush_%d' % n, (384.9453, 663.2891), 'posxy', [220, 70]))
    for n in range(1, 9):
        P.append(pic('phase4_lips_%d.png' % n, S, 'pr_lips_%d' % n, (386.4961, 651.0977), 'posxy', [70, 40]))
    P.append(pic('phase4_eye_blink.png', S, 'pr_blink', (385.1289, 702), 'posxy', [200, 90]))
    # the scenes place the hair a few units apart (dress-up against the room and the studio):
    # cut each picture half-way between, so it sits within a point of the head everywhere
    P.append(pic('hair_0.png', S, 'pr_hair_0', (382.5, 701), 'posxy', [420, 520]))
    for n in range(1, 9):
        P.append(pic('hair_%d.png' % n, S, 'pr_hair_%d' % n, (386.5, 704.5) if n == 5 else (388, 702), 'posxy',
                     [420, 520]))
    P.append(pic('phase4_dress.png', S, 'pr_dress_0', DRESS_AT[0][0], 'posxy', [320, 400]))
    for n in range(1, 9):
        at, k = DRESS_AT[n]
        P.append(pic('Dress_%d.png' % n, S, 'pr_dress_%d' % n, at, 'posxy' if k == 1.0 else xy(k), [320, 400]))
    for n in range(1, 9):
        P.append(pic('Shoes_%d.png' % n, S, 'pr_shoes_%d' % n, (382.9688, 270.8867), 'posxy', [200, 80]))
    P.append(pic('phase4_hand-left.png', S, 'pr_hand_l', (383, 495), 'posxy', [360, 260]))
    P.append(pic('phase4_hand-right.png', S, 'pr_hand_r', (383.5312, 496.0117), 'posxy', [360, 260]))
    P.append(pic('phase4_earings.png', S, 'pr_earrings', (384.6914, 657), xy(0.9), [240, 60]))
    P.append(pic('phase4_necklace.png', S, 'pr_chain', (388.1953, 562.2773), 'posxy', [140, 60]))
    P.append(pic('Accessories__2.png', S, 'pr_crown', (390.582, 781.0391), 'posxy', [150, 130]))
    P.append(pic('Accessories__3.png', S, 'pr_glasses', (384.7188, 705.207), 'posxy', [230, 90]))
    P.append(pic('Accessories__4.png', S, 'pr_icecream', (501.9961, 492.9688), 'posxy', [90, 150]))
    P.append(pic('Accessories__5.png', S, 'pr_pearls', (381.2891, 579.5547), 'posxy', [150, 80]))
    P.append(pic('Accessories__6.png', S, 'pr_heart', (383.2891, 560.5547), 'posxy', [150, 80]))
    P.append(pic('Accessories__7.png', S, 'pr_choker', (381.418, 592.5547), 'posxy', [150, 80]))
    P.append(pic('Accessories__8.png', S, 'pr_handbag', (261.3438, 436.0547), 'posxy', [110, 120]))
    P.extend(wardrobe_entries)

    def piece(file, at=None, rel=None):
        layer = {'file': file}
        if at:
            layer['at'] = list(at)
        if rel:
            layer['scale'] = [round(POSX * rel[0], 7), round(POSY * rel[1], 7)]
        return layer

    def princess(dress=0, hair=0, shoes=0, eye=0, lash=0, lips=0, blush=0, shadow=0, acc=(), necklace=0,
                 earrings=False, chain=False, blinking=False):
        L = [piece('phase4_eye-white-part.png'),
             piece('phase4_eye ball.png' if eye < 1 else 'phase3_eyeBall_%d.png' % eye),
             piece('phase4_eye ball.png' if eye < 1 else 'phase3_eyeBall_%d.png' % eye, (423, 704)),
             piece('phase4_body.png'),
             piece('Shoes_%d.png' % (shoes or 1))]
        if blinking:
            L.append(piece('phase4_eye_blink.png'))
        if blush:
            L.append(piece('phase4_glow_%d.png' % blush))
        if shadow:
            L.append(piece('phase4_eyeShadow_%d.png' % shadow, (386, 722)))
        if chain:
            L.append(piece('phase4_necklace.png'))
        hands = [piece('phase4_hand-right.png'), piece('phase4_hand-left.png')]
        if dress:
            L += hands
        if not blinking:
            L.append(piece('phase4_eye-lash.png' if lash < 1 else 'phase4_eyeLash_%d.png' % lash))
        L.append(piece('hair_%d.png' % hair))
        if lips:
            L.append(piece('phase4_lips_%d.png' % lips))
        if dress:
            at, k = DRESS_AT[dress]
            L.append(piece('Dress_%d.png' % dress, at, (k, 1.0)))
        else:
            L.append(piece('phase4_dress.png'))
        if necklace:
            L.append(piece('Accessories__%d.png' % (4 + necklace)))
        if not dress:
            L += hands
        for a in acc:
            L.append(piece('Accessories__%d.png' % a))
        if earrings:
            L.append(piece('phase4_earings.png', (384.6914, 654.5117), (0.9, 1.0)))
        # her layer, as the wardrobe places it
        return [{'at': [180, 0], 'scale': [round(LAYER_SX, 7), round(LAYER_SY, 7)], 'layers': L}]

    previews = [
        {'name': 'princess_default', 'layers': princess()},
        {'name': 'princess_blink', 'layers': princess(blinking=True, chain=True, earrings=True)},
        {'name': 'princess_dressed', 'layers': princess(dress=3, hair=5, shoes=2, eye=2, lash=4, lips=3, blush=1,
                                                        shadow=2, acc=(2, 4, 8), necklace=1, earrings=True)},
        {'name': 'princess_dressed2', 'layers': princess(dress=1, hair=1, shoes=5, eye=4, lash=2, lips=2, blush=8,
                                                         shadow=8, acc=(3,), necklace=2)},
        {'name': 'princess_dressed3', 'layers': princess(dress=5, hair=3, shoes=7, eye=3, lash=3, lips=4, blush=2,
                                                         shadow=5, necklace=3, earrings=True)},
        {'name': 'princess_dressed4', 'layers': princess(dress=8, hair=7, shoes=8, eye=7, lash=7, lips=8, blush=9,
                                                         shadow=9, acc=(2,))},
        {'name': 'princess_dressed5', 'layers': princess(dress=4, hair=4, shoes=4, eye=8, lash=5, lips=5, blush=4,
                                                         shadow=1, acc=(4,))},
        {'name': 'princess_dressed6', 'layers': princess(dress=6, hair=6, shoes=6, eye=5, lash=6, lips=6, blush=6,
                                                         shadow=7, acc=(8,))},
        {'name': 'princess_dressed7', 'layers': princess(dress=7, hair=8, shoes=3, eye=6, lash=1, lips=7, blush=3,
                                                         shadow=3, necklace=2)},
        {'name': 'princess_dressed8', 'layers': princess(dress=2, hair=2, shoes=1, eye=0, lash=0, lips=1, blush=5,
                                                         shadow=4, acc=(2,))},
    ]
    previews += [
        {'name': 'wardrobe_dresses', 'layers': ['dress_thumb_%d.png' % n for n in (1, 2, 3, 4)] +
         [{'file': 'dress_thumb_%d.png' % n, 'at': [p['at'][0] + 300, p['at'][1]]}
          for n in (5, 6, 7, 8) for p in wardrobe_entries if p['file'] == 'dress_thumb_%d.png' % n]},
        {'name': 'wardrobe_things', 'layers': ['Accessories_thumb_%d.png' % n for n in range(1, 9)] +
         [{'file': 'Shoes_thumb_%d.png' % n, 'at': [p['at'][0] + 380, p['at'][1]]}
          for n in range(1, 9) for p in wardrobe_entries if p['file'] == 'Shoes_thumb_%d.png' % n]},
    ]
    return {'pictures': P, 'previews': previews}


def scale_of(entry):
    sc = entry['scale']
    if sc == 'mean':
        return MEAN, MEAN
    if sc == 'posxy':
        return POSX, POSY
    if sc == 'natural':
        return 1.0, 1.0
    if isinstance(sc, dict):
        return sc['mean'] * MEAN, sc['mean'] * MEAN
    return sc[0], sc[1]


def clip_to_pictures(svg, entries):
    """Clip every picture's element to the rectangle it is cut from, so art that runs on past
    an edge on purpose (under a panel, off the screen) ends there cleanly."""
    for e in entries:
        sx, sy = scale_of(e)
        w, h = e['size'][0] * sx / POSX, e['size'][1] * sy / POSY
        ax, ay = e.get('anchor', [0.5, 0.5])
        left, bottom = e['at'][0] - ax * w, e['at'][1] - ay * h
        cid = 'clip_' + e['id']
        head_ = '<g id="%s">' % e['id']
        assert head_ in svg, e['id']
        svg = svg.replace(head_, '<g id="%s" clip-path="url(#%s)"><clipPath id="%s"><rect x="%s" y="%s" width="%s" '
                          'height="%s"/></clipPath>' % (e['id'], cid, cid, f(left), f(1024 - bottom - h), f(w), f(h)), 1)
    return svg


# pictures that take each other's place on one sprite must share one pixel size
SWAP_FAMILIES = [
    ['Eye (%d).png' % n for n in range(9)], ['eye lesh (%d).png' % n for n in range(8)],
    ['Eye shedow (%d).png' % n for n in range(1, 10)], ['glow (%d).png' % n for n in range(1, 10)],
    ['Lips (%d).png' % n for n in range(1, 9)], ['hair (%d).png' % n for n in range(9)],
    ['phase4_eye ball.png'] + ['phase3_eyeBall_%d.png' % n for n in range(1, 9)],
    ['phase4_eye-lash.png'] + ['phase4_eyeLash_%d.png' % n for n in range(1, 8)],
    ['hair_%d.png' % n for n in range(9)], ['phase4_dress.png'] + ['Dress_%d.png' % n for n in range(1, 9)],
    ['Shoes_%d.png' % n for n in range(1, 9)],
]


def check_families(*manifests):
    sizes = {e['file']: tuple(e['size']) for m in manifests for e in m['pictures']}
    for fam in SWAP_FAMILIES:
        got = {sizes[name] for name in fam}
        assert len(got) == 1, (fam[0], got)


def write(path, text):
    with open(path, 'w', encoding='utf-8') as fh:
        fh.write(text)


def main():
    check_hair_thumbs()
    tray_svg, tray_entries, tray_visible = makeup_tray_svg()
    mk = makeup_manifest(tray_entries, tray_visible)
    by_svg = lambda m, name: [e for e in m['pictures'] if e['svg'] == name]  # noqa: E731
    write(os.path.join(MAKEUP, 'face.svg'), clip_to_pictures(makeup_face_svg(), by_svg(mk, 'face.svg')))
    write(os.path.join(MAKEUP, 'tray.svg'), clip_to_pictures(tray_svg, by_svg(mk, 'tray.svg')))
    write(os.path.join(MAKEUP, 'pictures.json'), json.dumps(mk, indent=1) + '\n')
    wsvg, wentries = wardrobe_svg()
    pr = princess_manifest(wentries)
    check_families(mk, pr)
    write(os.path.join(HERE, 'princess.svg'), clip_to_pictures(princess_svg(), by_svg(pr, 'princess.svg')))
    write(os.path.join(HERE, 'wardrobe.svg'), clip_to_pictures(wsvg, by_svg(pr, 'wardrobe.svg')))
    write(os.path.join(HERE, 'pictures.json'), json.dumps(pr, indent=1) + '\n')


if __name__ == '__main__':
    main()
