from common import *

W = '#FFFFFF'


def speaker(d, on):
    body = (f'<path d="M-15,-5 h6 l9,-8.5 c1,-0.9 2.6,-0.3 2.6,1.1 v24.8 c0,1.4 -1.6,2 -2.6,1.1 l-9,-8.5 h-6 '
            f'c-1.1,0 -2,-0.9 -2,-2 v-6 c0,-1.1 0.9,-2 2,-2 z" fill="{W}" stroke="{d}" stroke-width="1.2" '
            f'stroke-linejoin="round"/>')
    if on:
        waves = ''.join(f'<path d="{p}" fill="none" stroke="{c}" stroke-width="{w}" stroke-linecap="round"/>'
                        for p in ('M6,-6.5 q5.5,6.5 0,13', 'M10.5,-12 q10,12 0,24') for c, w in ((d, 5.4), (W, 3.2)))
        return body + waves
    cross = ''.join(f'<path d="M7,-7 L19,7 M19,-7 L7,7" stroke="{c}" stroke-width="{w}" stroke-linecap="round"/>'
                    for c, w in ((d, 6), (W, 3.6)))
    return body + cross


def note(d, on):
    g = (f'<g fill="{W}" stroke="{d}" stroke-width="1.2" stroke-linejoin="round">'
         f'<ellipse cx="-8.5" cy="10" rx="6" ry="4.6" transform="rotate(-22 -8.5 10)"/>'
         f'<ellipse cx="9.5" cy="6" rx="6" ry="4.6" transform="rotate(-22 9.5 6)"/>'
         f'<path d="M-4,9 V-12 L15,-16.5 V5 h-3 V-9 L-1,-6.4 V9 z"/></g>')
    if on:
        return g
    slash = ''.join(f'<path d="M-17,-17 L17,17" stroke="{c}" stroke-width="{w}" stroke-linecap="round"/>'
                    for c, w in ((d, 7), (W, 4)))
    return g + slash


def globe(d):
    return (f'<circle r="16" fill="#EAF6FF" stroke="{W}" stroke-width="3.2"/>'
            f'<path d="M-9,-9 q6,-2 8,3 q-1,5 -6,5 q-4,2 -3,7 q-5,-4 -4,-10 z M4,-13 q6,1 9,7 q-4,1 -6,-2 q-4,0 -3,-5 z '
            f'M3,3 q6,-2 9,2 q-1,7 -7,9 q0,-6 -2,-11 z" fill="#7CD68A" stroke="#3E9A50" stroke-width="0.8"/>'
            f'<g fill="none" stroke="{d}" stroke-width="1.6" opacity="0.8"><ellipse rx="6.5" ry="16"/>'
            f'<path d="M-16,0 H16 M-13.5,-8 H13.5 M-13.5,8 H13.5 M0,-16 V16"/></g>'
            f'<circle r="16" fill="none" stroke="{d}" stroke-width="1.2"/>')


def play(d):
    return (f'<path d="M-8,-17 L19,0 L-8,17 Z" fill="{W}" stroke="{W}" stroke-width="7" stroke-linejoin="round"/>'
            f'<path d="M-8,-17 L19,0 L-8,17 Z" fill="none" stroke="{d}" stroke-width="1.2" stroke-linejoin="round" '
            f'transform="scale(1.22) translate(0.5,0)"/>')


def gear(d):
    pts = []
    n = 8
    for i in range(n * 4):
        a = 2 * math.pi * i / (n * 4)
        r = 16 if (i % 4) in (1, 2) else 11.5
        pts.append(f'{r * math.cos(a):.2f},{r * math.sin(a):.2f}')
    return (f'<polygon points="{" ".join(pts)}" fill="{W}" stroke="{d}" stroke-width="1.2" stroke-linejoin="round"/>'
            f'<circle r="5" fill="{d}" opacity="0.85"/>')


def house(d):
    return (f'<path d="M0,-17 L18,-1 h-4.5 v15 h-27 v-15 h-4.5 z" fill="{W}" stroke="{d}" stroke-width="1.2" '
            f'stroke-linejoin="round"/>'
            f'<rect x="-4.5" y="3" width="9" height="11" rx="2" fill="{d}" opacity="0.8"/>'
            f'<rect x="8" y="-15" width="4" height="8" fill="{W}" stroke="{d}" stroke-width="1"/>')


def share(d):
    s = ''
    for c, w in ((d, 6.4), (W, 4)):
        s += (f'<path d="M-13,-1 V11 H13 V-1" fill="none" stroke="{c}" stroke-width="{w}" stroke-linecap="round" '
              f'stroke-linejoin="round"/>'
              f'<path d="M0,5 V-14 M-7.5,-7 L0,-14.5 L7.5,-7" fill="none" stroke="{c}" stroke-width="{w}" '
              f'stroke-linecap="round" stroke-linejoin="round"/>')
    return s


def back(d):
    return ''.join(f'<path d="M13,0 H-11 M-2,-10 L-12,0 L-2,10" fill="none" stroke="{c}" stroke-width="{w}" '
                   f'stroke-linecap="round" stroke-linejoin="round"/>' for c, w in ((d, 8.4), (W, 5.6)))


def cross(d):
    return ''.join(f'<path d="M-8,-8 L8,8 M8,-8 L-8,8" fill="none" stroke="{c}" stroke-width="{w}" '
                   f'stroke-linecap="round"/>' for c, w in ((d, 8), (W, 5.2)))


def button(ident, x, y, hue, icon, r=26.5, scale=1.0):
    d = HUES[hue][2]
    return (f'<g id="{ident}"><g transform="{wf(x, y)} scale({scale})">{disc(hue, r)}'
            f'<g transform="scale({r / 26.5:.4f})">{icon(d)}</g></g></g>')
