# Writes assets/skeleton/: the princess's parts (girl.svg) and rig.json (bones, slots, animations).
import json, math
from common import ROOT
OUT = str(ROOT / 'assets/skeleton') + '/'

# The title screen shows her at (0.5 POSX, 0.5 POSY): one skeleton point is 0.2083 window points
# across and 0.2773 up. She is drawn in window points (y down, feet at 0) and stretched by
# (4.8, 3.606) into skeleton points, so that she looks right on screen.
K = 0.82  # under full size: her hair clears the title's ribbon and the language button
SX, SY = K / (0.5 * 320 / 768), K / (0.5 * 568 / 1024)
SKIN, SKIN_LINE = '#EDB48E', '#C98462'
HAIR, HAIR_LINE, HAIR_LIGHT = '#A2623F', '#6E3B22', '#C98A5E'
DRESS, DRESS_LINE, DRESS_LIGHT = '#F79AC0', '#C45A89', '#FFD1E3'
EYE_LINE = '#5A3322'
DX = 57  # window points: she stands right of the skeleton's origin, clear of the screen edge and the camera


def part(ident, body):
    return f'<g id="{ident}" transform="scale({SX:.5f},{SY:.5f}) translate({DX},0)" stroke-linejoin="round" stroke-linecap="round">{body}</g>'


def sk(x, y):
    """window-point position (y up from the feet) to skeleton points"""
    return round(x * SX, 2), round(y * SY, 2)


defs = (f'<linearGradient id="dress" x1="0" y1="0" x2="0.3" y2="1"><stop offset="0" stop-color="{DRESS_LIGHT}"/>'
        f'<stop offset="0.45" stop-color="{DRESS}"/><stop offset="1" stop-color="#EC7FAE"/></linearGradient>'
        f'<radialGradient id="skin" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#F6C9A6"/>'
        f'<stop offset="1" stop-color="{SKIN}"/></radialGradient>'
        # the face's shading in the parts' own units, so that the closed lids take the face's colour
        f'<radialGradient id="faceskin" gradientUnits="userSpaceOnUse" cx="-8.8" cy="-265.8" r="61.6" '
        f'gradientTransform="translate(0 -265.8) scale(1 1.04545) translate(0 265.8)">'
        f'<stop offset="0" stop-color="#F6C9A6"/><stop offset="1" stop-color="{SKIN}"/></radialGradient>'
        f'<linearGradient id="hair" x1="0" y1="0" x2="0.2" y2="1"><stop offset="0" stop-color="{HAIR_LIGHT}"/>'
        f'<stop offset="0.5" stop-color="{HAIR}"/><stop offset="1" stop-color="#8E5234"/></linearGradient>'
        '<radialGradient id="iris" cx="0.45" cy="0.6" r="0.6"><stop offset="0" stop-color="#B07A3C"/>'
        '<stop offset="0.7" stop-color="#7A4A22"/><stop offset="1" stop-color="#4E2C14"/></radialGradient>')

parts = {}
parts['hair_back'] = part('hair_back',
    f'<path d="M0,-309 C34,-309 60,-290 60,-258 C62,-230 58,-200 62,-178 C64,-164 56,-150 46,-156 '
    f'C40,-146 30,-148 26,-158 C20,-150 -20,-150 -26,-158 C-30,-148 -40,-146 -46,-156 C-56,-150 -64,-164 -62,-178 '
    f'C-58,-200 -62,-230 -60,-258 C-60,-290 -34,-309 0,-309 Z" fill="url(#hair)" stroke="{HAIR_LINE}" stroke-width="2.2"/>'
    f'<path d="M-52,-230 C-50,-200 -54,-180 -50,-165 M52,-230 C50,-200 54,-180 50,-165" fill="none" stroke="{HAIR_LINE}" '
    f'stroke-width="1.2" opacity="0.6"/>')
parts['legs'] = part('legs',
    f'<rect x="-18" y="-66" width="11" height="60" rx="5" fill="url(#skin)" stroke="{SKIN_LINE}" stroke-width="1.8"/>'
    f'<rect x="7" y="-66" width="11" height="60" rx="5" fill="url(#skin)" stroke="{SKIN_LINE}" stroke-width="1.8"/>')
parts['shoes'] = part('shoes',
    ''.join(f'<path d="M{x - 9},-2 C{x - 11},-10 {x - 4},-13 {x + 1},-12 C{x + 8},-12 {x + 13},-7 {x + 12},-2 '
            f'C{x + 10},1 {x - 7},1 {x - 9},-2 Z" fill="#E0558C" stroke="#A83466" stroke-width="1.8"/>'
            f'<ellipse cx="{x - 1}" cy="-9" rx="4" ry="1.6" fill="#FFFFFF" opacity="0.6"/>' for x in (-13, 13)))
scallops = ''.join(f'a{8:.1f},6 0 0 0 {-16:.1f},0 ' for _ in range(7))
parts['skirt'] = part('skirt',
    f'<path d="M-20,-152 C-34,-120 -50,-90 -56,-62 {scallops.replace("-16.0,0", "16.0,0").replace("a8.0,6 0 0 0", "a8.0,6 0 0 0")} '
    f'C50,-90 34,-120 20,-152 Z" fill="url(#dress)" stroke="{DRESS_LINE}" stroke-width="2.2"/>'
    f'<path d="M-8,-148 C-14,-120 -20,-96 -24,-70 M10,-148 C16,-120 24,-96 28,-70" fill="none" stroke="{DRESS_LINE}" '
    f'stroke-width="1.2" opacity="0.5"/>'
    f'<path d="M-30,-128 C-20,-134 -8,-130 -2,-136" fill="none" stroke="#FFFFFF" stroke-width="2.4" opacity="0.55"/>'
    + ''.join(f'<circle cx="{x}" cy="{y}" r="2" fill="#FFFFFF" opacity="0.8"/>'
              for x, y in ((-30, -90), (-12, -110), (8, -84), (26, -104), (36, -76), (-40, -72), (0, -128))))
parts['torso'] = part('torso',
    f'<path d="M-22,-199 C-26,-186 -24,-166 -20,-150 H20 C24,-166 26,-186 22,-199 C12,-204 -12,-204 -22,-199 Z" '
    f'fill="url(#dress)" stroke="{DRESS_LINE}" stroke-width="2.2"/>'
    f'<path d="M-10,-201 C-6,-194 6,-194 10,-201" fill="none" stroke="{DRESS_LIGHT}" stroke-width="3"/>'
    f'<path d="M-21,-156 H21 V-146 H-21 Z" fill="#FFF0F6" stroke="{DRESS_LINE}" stroke-width="1.6"/>'
    f'<path d="M0,-151 C-6,-158 -13,-157 -12,-151 C-13,-145 -6,-144 0,-151 C6,-158 13,-157 12,-151 C13,-145 6,-144 0,-151 Z" '
    f'fill="#FFB3CF" stroke="{DRESS_LINE}" stroke-width="1.4"/><circle cx="0" cy="-151" r="2.4" fill="#FFE27A"/>')
parts['neck'] = part('neck', f'<rect x="-7" y="-214" width="14" height="18" rx="5" fill="{SKIN}" stroke="{SKIN_LINE}" stroke-width="1.6"/>')


def upper_arm(s):
    # a puffed sleeve down to the elbow; its cuff hides the joint with the forearm below it
    x = 25 * s
    return (f'<path d="M{x - 4 * s},-188 L{x + 4 * s},-162" stroke="{DRESS_LINE}" stroke-width="15"/>'
            f'<path d="M{x - 4 * s},-188 L{x + 4 * s},-162" stroke="url(#dress)" stroke-width="11.8"/>'
            f'<ellipse cx="{x + 4 * s}" cy="-160" rx="8.2" ry="4" fill="{DRESS_LIGHT}" stroke="{DRESS_LINE}" stroke-width="1.6" '
            f'transform="rotate({-15 * s} {x + 4 * s} -160)"/>'
            f'<ellipse cx="{x + s}" cy="-190" rx="11.5" ry="10.5" fill="url(#dress)" stroke="{DRESS_LINE}" stroke-width="2"/>'
            f'<path d="M{x - 6 * s},-184 C{x},-180 {x + 6 * s},-182 {x + 9 * s},-186" fill="none" stroke="{DRESS_LINE}" '
            f'stroke-width="1.2"/>'
            f'<ellipse cx="{x - 2 * s}" cy="-194" rx="4" ry="2.4" fill="#FFFFFF" opacity="0.55"/>')


def forearm(s):
    x = 29 * s
    return (f'<path d="M{x},-161 L{x + 3 * s},-132" stroke="{SKIN_LINE}" stroke-width="12.5"/>'
            f'<path d="M{x},-161 L{x + 3 * s},-132" stroke="{SKIN}" stroke-width="9.5"/>'
            f'<circle cx="{x + 3.5 * s}" cy="-127" r="7.2" fill="{SKIN}" stroke="{SKIN_LINE}" stroke-width="1.6"/>')


parts['arm_L'] = part('arm_L', upper_arm(-1))
parts['arm_R'] = part('arm_R', upper_arm(1))
parts['forearm_L'] = part('forearm_L', forearm(-1))
parts['forearm_R'] = part('forearm_R', forearm(1))
parts['face'] = part('face',
    f'<ellipse cx="-43" cy="-246" rx="6" ry="8" fill="{SKIN}" stroke="{SKIN_LINE}" stroke-width="1.6"/>'
    f'<ellipse cx="43" cy="-246" rx="6" ry="8" fill="{SKIN}" stroke="{SKIN_LINE}" stroke-width="1.6"/>'
    f'<path d="M0,-298 C28,-298 44,-282 44,-256 C44,-226 26,-206 0,-206 C-26,-206 -44,-226 -44,-256 C-44,-282 -28,-298 0,-298 Z" '
    f'fill="url(#faceskin)" stroke="{SKIN_LINE}" stroke-width="2.2"/>'
    f'<ellipse cx="-27" cy="-230" rx="8.5" ry="5" fill="#F28C8C" opacity="0.55"/>'
    f'<ellipse cx="27" cy="-230" rx="8.5" ry="5" fill="#F28C8C" opacity="0.55"/>'
    f'<path d="M-1.5,-236 C0,-234 2,-234 3,-236" fill="none" stroke="{SKIN_LINE}" stroke-width="1.6"/>')
parts['eye_whites'] = part('eye_whites',
    ''.join(f'<ellipse cx="{x}" cy="-247" rx="11.8" ry="13.8" fill="#FFFFFF" stroke="{SKIN_LINE}" stroke-width="1.4"/>'
            for x in (-17, 17)))
for name, x in (('pupil_L', -17), ('pupil_R', 17)):
    parts[name] = part(name,
        f'<ellipse cx="{x}" cy="-246" rx="7.8" ry="9.4" fill="url(#iris)" stroke="#4E2C14" stroke-width="1"/>'
        f'<ellipse cx="{x}" cy="-245.5" rx="4.1" ry="5" fill="#2B170B"/>'
        f'<circle cx="{x - 2.8}" cy="-250" r="3" fill="#FFFFFF"/><circle cx="{x + 2.6}" cy="-242.5" r="1.2" fill="#FFFFFF"/>')
parts['eyes_open'] = part('eyes_open',
    ''.join(f'<path d="M{x - 12.2 * s},-250 C{x - 9 * s},-263 {x + 7 * s},-264 {x + 12.8 * s},-254" fill="none" '
            f'stroke="{EYE_LINE}" stroke-width="3"/>'
            f'<path d="M{x + 11 * s},-255 l{4 * s},-3.5" fill="none" stroke="{EYE_LINE}" stroke-width="1.8"/>'
            for x, s in ((-17, -1), (17, 1))))
parts['eyes_closed'] = part('eyes_closed',
    ''.join(f'<ellipse cx="{x}" cy="-247" rx="13.8" ry="15.7" fill="url(#faceskin)"/>'
            f'<path d="M{x - 10 * s},-246 C{x - 6 * s},-240 {x + 6 * s},-240 {x + 10.5 * s},-246" fill="none" '
            f'stroke="{EYE_LINE}" stroke-width="2.8"/>'
            f'<path d="M{x + 9 * s},-244 l{4 * s},2 M{x + 5 * s},-241.5 l{2.5 * s},3.5" fill="none" stroke="{EYE_LINE}" stroke-width="1.6"/>'
            for x, s in ((-17, -1), (17, 1))))
parts['brows'] = part('brows',
    ''.join(f'<path d="M{x - 8},-266 C{x - 3},-270 {x + 3},-270 {x + 8},-267" fill="none" stroke="#8E5636" stroke-width="2.2"/>'
            for x in (-18, 18)))
parts['mouth_smile'] = part('mouth_smile',
    '<path d="M-7,-224 C-3,-218.5 3,-218.5 7,-224" fill="none" stroke="#B4503E" stroke-width="2.4"/>'
    '<path d="M-8.5,-225 l2,1.2 M8.5,-225 l-2,1.2" stroke="#B4503E" stroke-width="1.6"/>')
parts['mouth_happy'] = part('mouth_happy',
    '<path d="M-10,-225 C-7,-213 7,-213 10,-225 Z" fill="#B8404F" stroke="#8E2E3C" stroke-width="1.8"/>'
    '<path d="M-5.5,-217.5 C-2,-221 2,-221 5.5,-217.5 C2,-215.5 -2,-215.5 -5.5,-217.5 Z" fill="#F58A9B"/>'
    '<path d="M-8,-224.5 H8 V-222.5 C4,-221.5 -4,-221.5 -8,-222.5 Z" fill="#FFFFFF"/>')
parts['hair_front'] = part('hair_front',
    f'<path d="M-46,-240 C-50,-270 -36,-303 0,-304 C36,-303 50,-270 46,-240 C44,-258 40,-273 34,-286 '
    f'C30,-278 22,-276 14,-281 C10,-274 2,-272 -4,-280 C-10,-273 -22,-275 -26,-285 C-32,-275 -40,-259 -46,-240 Z" '
    f'fill="url(#hair)" stroke="{HAIR_LINE}" stroke-width="2.2"/>'
    f'<path d="M-46,-250 C-50,-226 -46,-206 -40,-196 C-38,-210 -40,-226 -38,-244 Z" fill="url(#hair)" stroke="{HAIR_LINE}" stroke-width="1.8"/>'
    f'<path d="M46,-250 C50,-226 46,-206 40,-196 C38,-210 40,-226 38,-244 Z" fill="url(#hair)" stroke="{HAIR_LINE}" stroke-width="1.8"/>'
    f'<path d="M-22,-292 C-10,-298 8,-298 20,-292" fill="none" stroke="#E2B08A" stroke-width="3" opacity="0.8"/>'
    f'<path d="M22,-286 c4,-6 12,-6 14,0 c-2,6 -10,6 -14,0 Z" fill="#FFB3CF" stroke="{DRESS_LINE}" stroke-width="1.4"/>'
    f'<path d="M22,-286 c-4,-6 -12,-6 -14,0 c2,6 10,6 14,0 Z" fill="#FFB3CF" stroke="{DRESS_LINE}" stroke-width="1.4"/>'
    f'<circle cx="22" cy="-286" r="2.6" fill="#FFE27A" stroke="#D4A53A" stroke-width="0.8"/>')

svg = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="-300 -1160 1000 1200">\n<defs>' + defs + '</defs>\n'
       + '\n'.join(parts.values()) + '\n</svg>\n')
open(OUT + 'girl.svg', 'w').write(svg)


def bone(name, parent, x, y):
    b = {'name': name}
    if parent:
        b['parent'] = parent
    b['x'], b['y'] = x, y
    return b


# world positions in window points (y up), made relative to the parent
world = {'root': (0, 0), 'hips': (0, 100), 'torso': (0, 150), 'head': (0, 204), 'eye_L': (-17, 246), 'eye_R': (17, 246),
         'brows': (0, 267), 'mouth': (0, 222), 'arm_L': (-24, 190), 'forearm_L': (-29, 160), 'arm_R': (24, 190),
         'forearm_R': (29, 160)}
parent = {'hips': 'root', 'torso': 'hips', 'head': 'torso', 'eye_L': 'head', 'eye_R': 'head', 'brows': 'head',
          'mouth': 'head', 'arm_L': 'torso', 'forearm_L': 'arm_L', 'arm_R': 'torso', 'forearm_R': 'arm_R'}
bones = [{'name': 'root'}]
for n in ('hips', 'torso', 'head', 'eye_L', 'eye_R', 'brows', 'mouth', 'arm_L', 'forearm_L', 'arm_R', 'forearm_R'):
    px, py = world[parent[n]]
    x, y = world[n]
    bx, by = sk(x - px + (DX if n == 'hips' else 0), y - py)
    bones.append(bone(n, parent[n], bx, by))

slot_list = [('hair_back', 'head', 'hair_back'), ('legs', 'root', 'legs'), ('shoes', 'root', 'shoes'),
             ('skirt', 'hips', 'skirt'), ('torso', 'torso', 'torso'), ('neck', 'torso', 'neck'),
             ('face', 'head', 'face'), ('eye_whites', 'head', 'eye_whites'), ('pupil_L', 'eye_L', 'pupil_L'),
             ('pupil_R', 'eye_R', 'pupil_R'), ('eyes', 'head', 'eyes_open'), ('brows', 'brows', 'brows'),
             ('mouth', 'mouth', 'mouth_smile'), ('hair_front', 'head', 'hair_front'),
             # arms last, so that a wave or a cheer shows in front of her hair; each sleeve over its forearm
             ('forearm_L', 'forearm_L', 'forearm_L'), ('arm_L', 'arm_L', 'arm_L'),
             ('forearm_R', 'forearm_R', 'forearm_R'), ('arm_R', 'arm_R', 'arm_R')]
slots = [{'name': s, 'bone': b, 'attachment': a} for s, b, a in slot_list]
attachments = {s: {a: a} for s, b, a in slot_list}
attachments['eyes']['eyes_closed'] = 'eyes_closed'
attachments['mouth']['mouth_happy'] = 'mouth_happy'

D = 2.0  # every expression lasts 2 s as authored; the title plays them at 0.4 speed


def keys(*pairs, kind='angle'):
    if kind == 'angle':
        return [{'time': t, 'angle': a} for t, a in pairs]
    return [{'time': t, 'x': x, 'y': y} for t, x, y in pairs]


def blink(at=(0.7, 1.6)):
    k = [{'time': 0, 'name': 'eyes_open'}]
    for t in at:
        k += [{'time': t, 'name': 'eyes_closed'}, {'time': round(t + 0.08, 2), 'name': 'eyes_open'}]
    k.append({'time': D, 'name': 'eyes_open'})
    return {'eyes': {'attachment': k}}


def happy():
    return ({'mouth': {'attachment': [{'time': 0, 'name': 'mouth_happy'}, {'time': D, 'name': 'mouth_happy'}]}},
            {'brows': {'translate': keys((0, 0, 0), (0.3, 0, 10), (1.7, 0, 10), (D, 0, 0), kind='xy')},
             'head': {'rotate': keys((0, 0), (0.5, 4), (1.0, -3), (1.5, 3), (D, 0))}})


LOOK = {'left': (-16, 0, -5), 'right': (16, 0, 5), 'up': (0, 12, 0), 'down': (0, -12, 0)}


def look(direction):
    dx, dy, tilt = LOOK[direction]
    b = {'eye_L': {'translate': keys((0, 0, 0), (0.3, dx, dy), (1.6, dx, dy), (D, 0, 0), kind='xy')},
         'eye_R': {'translate': keys((0, 0, 0), (0.3, dx, dy), (1.6, dx, dy), (D, 0, 0), kind='xy')},
         'head': {'rotate': keys((0, 0), (0.4, tilt), (1.5, tilt), (D, 0))}}
    if direction == 'up':
        b['brows'] = {'translate': keys((0, 0, 0), (0.3, 0, 8), (1.6, 0, 8), (D, 0, 0), kind='xy')}
        b['head']['translate'] = keys((0, 0, 0), (0.4, 0, 8), (1.5, 0, 8), (D, 0, 0), kind='xy')
    if direction == 'down':
        b['head']['translate'] = keys((0, 0, 0), (0.4, 0, -8), (1.5, 0, -8), (D, 0, 0), kind='xy')
    return b


def merge(*dicts):
    out = {}
    for d in dicts:
        for k, v in d.items():
            out.setdefault(k, {}).update(v)
    return out


anims = {}
hs, hb = happy()
anims['idle_Happy_full'] = {'slots': hs, 'bones': hb}
anims['idle_Happy_full_EB'] = {'slots': merge(hs, blink()), 'bones': hb}
for d in ('down', 'left', 'right', 'up'):
    anims[f'idle_Happy_full_looking_{d}_side_EB'] = {'slots': merge(hs, blink((1.2,))),
                                                     'bones': merge({'brows': hb['brows']}, look(d))}
anims['idle_normal_EB'] = {'slots': blink(), 'bones': {'head': {'rotate': keys((0, 0), (1.0, 2), (D, 0))}}}
for d in ('down', 'left', 'right', 'up'):
    anims[f'idle_normal_looking_{d}_side_EB'] = {'slots': blink((1.2,)), 'bones': look(d)}
# movements: a wave, a sway, a hop, a cheer and a happy dance
anims['idle_movement_1'] = {'slots': blink((1.7,)), 'bones': {
    'arm_R': {'rotate': keys((0, 0), (0.4, -140), (1.6, -140), (D, 0))},
    'forearm_R': {'rotate': keys((0, 0), (0.4, -20), (0.7, 15), (1.0, -20), (1.3, 15), (1.6, -10), (D, 0))},
    'head': {'rotate': keys((0, 0), (0.5, 4), (1.5, 4), (D, 0))}}}
anims['idle_movement_2'] = {'slots': blink((1.0,)), 'bones': {
    'hips': {'rotate': keys((0, 0), (0.5, 3), (1.0, 0), (1.5, -3), (D, 0))},
    'head': {'rotate': keys((0, 0), (0.5, -5), (1.0, 0), (1.5, 5), (D, 0))},
    'arm_L': {'rotate': keys((0, 0), (0.5, 10), (1.5, -4), (D, 0))},
    'arm_R': {'rotate': keys((0, 0), (0.5, 4), (1.5, -10), (D, 0))}}}
anims['idle_movement_3'] = {'slots': merge(hs, blink((1.8,))), 'bones': {
    'root': {'translate': keys((0, 0, 0), (0.25, 0, 60), (0.5, 0, 0), (0.75, 0, 60), (1.0, 0, 0), (D, 0, 0), kind='xy')},
    'arm_L': {'rotate': keys((0, 0), (0.25, 25), (0.5, 5), (0.75, 25), (1.0, 0), (D, 0))},
    'arm_R': {'rotate': keys((0, 0), (0.25, -25), (0.5, -5), (0.75, -25), (1.0, 0), (D, 0))}}}
anims['idle_movement_4'] = {'slots': merge(hs, blink((1.7,))), 'bones': {
    'arm_L': {'rotate': keys((0, 0), (0.35, 125), (1.4, 125), (D, 0))},
    'arm_R': {'rotate': keys((0, 0), (0.35, -125), (1.4, -125), (D, 0))},
    'forearm_L': {'rotate': keys((0, 0), (0.35, -15), (0.7, -30), (1.05, -15), (1.4, -15), (D, 0))},
    'forearm_R': {'rotate': keys((0, 0), (0.35, 15), (0.7, 30), (1.05, 15), (1.4, 15), (D, 0))},
    'torso': {'scale': [{'time': 0, 'x': 1, 'y': 1}, {'time': 0.35, 'x': 1, 'y': 1.03}, {'time': 1.4, 'x': 1, 'y': 1.03},
                        {'time': D, 'x': 1, 'y': 1}]}}}
anims['idle_movemany_5'] = {'slots': merge(hs, blink((0.9, 1.8))), 'bones': {
    'hips': {'rotate': keys((0, 0), (0.5, -4), (1.0, 4), (1.5, -4), (D, 0))},
    'head': {'rotate': keys((0, 0), (0.5, 6), (1.0, -6), (1.5, 6), (D, 0))},
    'arm_L': {'rotate': keys((0, 0), (0.5, 60), (1.0, 20), (1.5, 60), (D, 0))},
    'arm_R': {'rotate': keys((0, 0), (0.5, -20), (1.0, -60), (1.5, -20), (D, 0))},
    'root': {'translate': keys((0, 0, 0), (0.5, 0, 20), (1.0, 0, 0), (1.5, 0, 20), (D, 0, 0), kind='xy')}}}
for a in anims.values():
    a['duration'] = D

rig = {
    'svg': 'girl.svg', 'origin': [0, 0], 'pixelsPerPoint': 0.5,
    'json': 'girl.json', 'atlas': 'girl.atlas', 'page': 'girl.png',
    'skeleton': {'width': round(130 * SX), 'height': round(312 * SY)},
    'bones': bones, 'slots': slots, 'attachments': attachments, 'animations': anims,
}
open(OUT + 'rig.json', 'w').write(json.dumps(rig, indent=1) + '\n')
