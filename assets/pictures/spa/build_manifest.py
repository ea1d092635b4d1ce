#!/usr/bin/env python3
"""Writes pictures.json of the `spa` picture group.

    python3 assets/pictures/spa/build_manifest.py

Positions are the scene's own: design units of the 768 x 1024 page, plus the few terms that the
scene adds in window points (multiples of I5_Height), converted here. Each picture is cut from
the SVG where it is drawn; the SVGs draw every layer in place, so the cuts line up.

The previews show the pupils as the scene does: the make-up group's "Eye (0).png".
Run it after changing positions or sizes and commit what it writes.
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
POSX = 320 / 768
POSY = 568 / 1024
I5 = 44  # I5_Height, window points


def up(points):
    return points / POSY  # window points -> design units, vertical


def across(points):
    return points / POSX  # window points -> design units, horizontal


def r2(v):
    return round(v, 2)


Q4, Q2, Q225, Q23, Q31 = up(I5 // 4), up(I5 // 2), up(I5 / 2.25), up(I5 / 2.3), up(I5 / 3.1)
E8 = across(I5 // 8)

ROOM, FACE, TOOLS, SHOWER = 'room.svg', 'princess.svg', 'tools.svg', 'shower.svg'
PX = [POSX, POSY]  # scaled by the window
MIRRORED = [-POSX, POSY]

pictures = []


def pic(file, svg, id, at, size, scale='mean', anchor=None, note=None):
    e = {'file': file, 'svg': svg, 'id': id, 'at': [r2(at[0]), r2(at[1])]}
    if anchor:
        e['anchor'] = anchor
    e['scale'] = scale
    e['size'] = size
    if note:
        e['note'] = note
    pictures.append(e)


# room, tray and paging
pic('Phase1_i5_img.png', ROOM, 'Phase1_i5_img', (384, 512), [320, 568], 'natural')
pic('Phase1_Bottom_pannel.png', ROOM, 'Phase1_Bottom_pannel', (386, 143), [764, 292], 'posxy')
pic('next_dummy.png', ROOM, 'next_dummy', (720, 300), [96, 96])
pic('prev_dummy.png', ROOM, 'prev_dummy', (40, 300), [96, 96])

# the princess
pic('Phase1_body.png', FACE, 'Phase1_body', (396, 392), [560, 840],
    note='eye openings cut out; the eye whites lie beneath the body')
pic('Phase1_dress.png', FACE, 'Phase1_dress', (406, 156 + Q31), [600, 420])
pic('Phase1_Eye-white-part.png', FACE, 'Phase1_Eye-white-part', (400, 552 - Q4), [336, 124])
for n, (x, y) in enumerate([(379, 549), (370, 535), (380, 535)], 1):
    pic(f'Phase1_dirt{n}.png', FACE, f'Phase1_dirt{n}', (x, y - Q4), [380, 470])
pic('Phase1_mask-1.png', FACE, 'Phase1_mask-1', (394, 552 - Q4), [390, 500],
    note='eye and mouth holes; pupils and closed lids show through them')
pic('Phase1_mask-2.png', FACE, 'Phase1_mask-2', (397, 558 - Q4), [390, 500])
pic('Phase1_mask-3.png', FACE, 'Phase1_mask-3', (397, 558 - Q4), [390, 500])
pic('face_hidden.png', FACE, 'face_hidden', (394, 558 - Q4), [134, 164], {'mean': 3})
pic('Phase1_head_towel.png', FACE, 'Phase1_head_towel', (374, 774 - Q2), [500, 350])
pic('Phase1_eyebrow_left.png', FACE, 'Phase1_eyebrow_left', (287, 640 - Q225), [114, 46],
    [1.2 * POSX, POSY], [0.65, 0.5])
pic('Phase1_eyebrow_right.png', FACE, 'Phase1_eyebrow_right', (517, 637 - Q225), [114, 46],
    [1.2 * POSX, POSY], [0.35, 0.5])
pic('Phase1_eye-lash.png', FACE, 'Phase1_eye-lash', (402, 561 - Q4), [370, 140])
pic('Phase1_eye_blink.png', FACE, 'Phase1_eye_blink', (402, 555 - Q4), [360, 130])
pic('Phase1_pimple.png', FACE, 'Phase1_pimple', (403, 662), [28, 28])

DROP_POINTS = [(382, 576), (438, 596), (502, 557), (536, 609), (606, 599), (548, 535), (500, 448),
               (556, 464), (356, 460), (694, 504), (693, 426), (592, 392), (664, 369), (366, 391),
               (448, 374), (445, 326), (605, 318)]
DROPS = [(x - 130, y + 86 - Q2) for x, y in DROP_POINTS]
pic('Phase1_water-drop.png', FACE, 'Phase1_water-drop', DROPS[0], [30, 44])

RIGHT_HAIRS = [(x + E8, y - Q23) for x, y in
               [(464, 640), (480, 640), (506, 647), (526, 655), (473, 612), (493, 618), (517, 630), (534, 630)]]
LEFT_HAIRS = [(x - E8, y - Q23) for x, y in
              [(330, 643), (315, 645), (285, 656), (267, 660), (325, 622), (304, 628), (284, 631), (266, 632)]]
for n in range(8):
    pic(f'character_eyeBrow_Hair{n + 1}.png', FACE, f'character_eyeBrow_Hair{n + 1}', RIGHT_HAIRS[n], [20, 28],
        'posxy', note='drawn on the right brow; the left set is the same picture mirrored')

PAD_LEFT = (295 - E8, 551 - Q23)
PAD_RIGHT = (515 + E8, 553 - Q23)
pic('Phase1_big_cocumber.png', FACE, 'Phase1_big_cocumber', PAD_LEFT, [156, 156],
    note='drawn on the left eye; also the tray slices and the slice in the finger')

# tools, at their tray places
pic('Phase1_blue_facial.png', TOOLS, 'Phase1_blue_facial', (150, 166), [150, 120])
pic('Phase1_blue_facial_brush.png', TOOLS, 'Phase1_blue_facial_brush', (220, 180), [110, 150],
    note='bristle tip at the working point of the dragged brush (scaled by the window, rotation 260)')
pic('Phase1_pink_facial.png', TOOLS, 'Phase1_pink_facial', (150, 166), [150, 120])
pic('Phase1_pink_facial_brush.png', TOOLS, 'Phase1_pink_facial_brush', (220, 175), [110, 150],
    note='bristle tip at the working point of the dragged brush (mirrored, rotation 200)')
pic('Phase1_yellow_facial.png', TOOLS, 'Phase1_yellow_facial', (150, 166), [150, 120])
pic('Phase1_yellow_facial_brush.png', TOOLS, 'Phase1_yellow_facial_brush', (220, 175), [150, 110],
    note='bristle tip at the working point of the dragged brush (rotation 300)')
pic('Phase1_towel.png', TOOLS, 'Phase1_towel', (390, 160), [150, 120])
pic('Phase1_shower.png', TOOLS, 'Phase1_shower', (630, 150), [150, 150])
pic('Phase1_big_pluker.png', TOOLS, 'Phase1_big_pluker', (225, 140), [230, 92],
    note='tips 100 left of and 10 above the middle when dragged: the plucking point')
pic('Phase1_big_pluker2.png', TOOLS, 'Phase1_big_pluker2', (225, 140), [230, 92])
pic('Phase1_big_pimple-removel.png', TOOLS, 'Phase1_big_pimple-removel', (532, 160), [210, 280],
    note='loop 90 left of and 55 above the middle; the dragged one is mirrored')
pic('Phase1_cucumber_plate.png', TOOLS, 'Phase1_cucumber_plate', (150, 142), [210, 130])
pic('Phase1_big_Steamer.png', TOOLS, 'Phase1_big_Steamer', (225, 199), [190, 210],
    note='mouth 20 above the middle, where the steam starts')
pic('Phase1_big_towel.png', TOOLS, 'Phase1_big_towel', (108, 327), [240, 180], 'posxy')
pic('Phase1_big_shower.png', SHOWER, 'Phase1_big_shower', (347, 161), [640, 1400], 'posxy',
    note='head 250 left of and 625 above the middle, where the spray starts; the hose runs off the bottom')
pic('Indication2.png', TOOLS, 'Indication2', (600, 700), [110, 110])
pic('Brush.png', TOOLS, 'Brush', (384, 600), [40, 40], 'posxy',
    note='transparent on purpose: brush dots, eye targets and the remover sensor use only its box, '
         'and the eye targets stay visible')

# previews
PIMPLES = [(403, 662), (477, 700), (400, 560), (254, 452), (320, 386), (480, 377), (558, 450)]


def L(file, **kw):
    d = {'file': file}
    for k, v in kw.items():
        d[k] = [r2(v[0]), r2(v[1])] if k == 'at' else v
    return d


def character(dirt=True, pimples=True):
    out = [L('Phase1_i5_img.png'), L('Phase1_Eye-white-part.png'), L('Phase1_body.png'), L('Phase1_dress.png')]
    if pimples:
        out += [L('Phase1_pimple.png', at=p) for p in PIMPLES]
    if dirt:
        out += [L(f'Phase1_dirt{n}.png', opacity=r2(200 / 255)) for n in (1, 2, 3)]
    return out


def upper(masks=(0, 0, 0)):
    out = []
    if masks[1]:
        out.append(L('Phase1_mask-2.png', opacity=r2(masks[1] / 255)))
    if masks[2]:
        out.append(L('Phase1_mask-3.png', opacity=r2(masks[2] / 255)))
    if masks[0]:
        out.append(L('Phase1_mask-1.png', opacity=r2(masks[0] / 255)))
    out += [L('Phase1_head_towel.png'), L('Phase1_eyebrow_left.png'), L('Phase1_eyebrow_right.png')]
    out += [L('Eye (0).png', at=(295 - E8, 556 - Q4)), L('Eye (0).png', at=(511 + E8, 556 - Q4))]
    out.append(L('Phase1_Bottom_pannel.png'))
    return out


SLICE_ON_PLATE = [0.7 * POSX, 0.5 * POSY]
PAGES = {
    1: [('Phase1_blue_facial.png', {}), ('Phase1_blue_facial_brush.png', {}), ('Phase1_towel.png', {}),
        ('Phase1_shower.png', {})],
    2: [('Phase1_pink_facial.png', {}), ('Phase1_pink_facial_brush.png', {}), ('Phase1_towel.png', {}),
        ('Phase1_shower.png', {})],
    3: [('Phase1_yellow_facial.png', {}), ('Phase1_yellow_facial_brush.png', {}), ('Phase1_towel.png', {}),
        ('Phase1_shower.png', {})],
    4: [('Phase1_big_pluker.png', {}), ('Phase1_big_pimple-removel.png', {})],
    5: [('Phase1_cucumber_plate.png', {}),
        ('Phase1_big_cocumber.png', dict(at=(120, 160), scale=SLICE_ON_PLATE)),
        ('Phase1_big_cocumber.png', dict(at=(170, 160), scale=SLICE_ON_PLATE)),
        ('Phase1_towel.png', dict(scale={'mean': 0.9})), ('Phase1_shower.png', {})],
    6: [('Phase1_big_Steamer.png', {}), ('Phase1_towel.png', dict(at=(532, 165)))],
}


def page(n, dim_towel=False, hide=(), slices=2):
    out = []
    seen_slices = 0
    for f, kw in PAGES[n]:
        if f in hide:
            continue
        if f == 'Phase1_big_cocumber.png':
            seen_slices += 1
            if seen_slices > slices:
                continue
        kw = dict(kw)
        if f == 'Phase1_towel.png' and dim_towel:
            kw['opacity'] = r2(150 / 255)
        out.append(L(f, **kw))
    return out


def hairs(which=range(8)):
    out = []
    for n in which:
        out.append(L(f'character_eyeBrow_Hair{n + 1}.png', at=LEFT_HAIRS[n], scale=MIRRORED))
        out.append(L(f'character_eyeBrow_Hair{n + 1}.png', at=RIGHT_HAIRS[n]))
    return out


def paging(first=True, last=False):
    return [L('prev_dummy.png', opacity=r2(100 / 255) if first else 1),
            L('next_dummy.png', opacity=r2(100 / 255) if last else 1)]


LASH, BLINK = L('Phase1_eye-lash.png'), L('Phase1_eye_blink.png')
previews = []


def preview(name, layers):
    previews.append({'name': name, 'layers': layers})


# at rest: page 1, dirt, pimples, messy brows, open eyes
preview('rest', character() + upper() + page(1, dim_towel=True) + [LASH] + hairs() + paging())
# brushing the blue mask; the brush follows the finger at (x - 30, y + 70)
fx, fy = 470, 520
preview('blue_mask', character() + upper((190, 0, 0)) +
        page(1, dim_towel=True, hide=('Phase1_blue_facial_brush.png',)) + [LASH] + hairs() + [BLINK] +
        [L('Phase1_blue_facial_brush.png', at=(fx - 30, fy + 70), scale=PX, rotation=260)] + paging())
fx, fy = 560, 470
preview('pink_mask', character(pimples=False) + upper((0, 200, 0)) +
        page(2, dim_towel=True, hide=('Phase1_pink_facial_brush.png',)) + [LASH, BLINK] +
        [L('Phase1_pink_facial_brush.png', at=(fx - 30, fy + 70), scale=MIRRORED, rotation=200)] + paging(False))
fx, fy = 360, 640
preview('yellow_mask', character(pimples=False) + upper((0, 0, 160)) +
        page(3, dim_towel=True, hide=('Phase1_yellow_facial_brush.png',)) + [LASH, BLINK] +
        [L('Phase1_yellow_facial_brush.png', at=(fx - 30, fy + 70), scale=PX, rotation=300)] + paging(False))
# washing the pink mask: the shower sits at (x + 100, y - 550), the drops run
fx, fy = 520, 660
preview('pink_shower', character(dirt=False) + [L('Phase1_dirt2.png', opacity=0.4)] + upper((0, 110, 0)) +
        page(2, dim_towel=True, hide=('Phase1_shower.png',)) + [LASH] + hairs() + [BLINK] +
        [L('Phase1_water-drop.png', at=d) for d in DROPS] +
        [L('Phase1_big_shower.png', at=(fx + 100, fy - 550))] + paging(False))
# the towel wiping the drops off the yellow mask
fx, fy = 430, 430
preview('yellow_towel', character(dirt=False) + upper((0, 0, 255)) + page(3, hide=('Phase1_towel.png',)) +
        [LASH] + hairs() + [BLINK] + [L('Phase1_water-drop.png', at=d) for d in DROPS[:9]] +
        [L('Phase1_big_towel.png', at=(fx, fy + 40))] + paging(False))
# page 4: the closed plucker on the right brow's third hair, pimple hints showing
tip = RIGHT_HAIRS[2]
preview('plucker', character(dirt=False) + upper() + page(4, hide=('Phase1_big_pluker.png',)) + [LASH] +
        hairs([0, 1, 4, 5, 6, 7]) + [L('Indication2.png', at=p, scale=0.4) for p in PIMPLES] +
        [L('Phase1_big_pluker2.png', at=(tip[0] + 100, tip[1] - 10), scale=PX)] + paging(False))
# page 4: the remover's loop on the seventh pimple
left = PIMPLES[:3] + PIMPLES[5:]
sx, sy = PIMPLES[6][0] - 150, PIMPLES[6][1] - 185
preview('pimple_remover', character(dirt=False, pimples=False) + [L('Phase1_pimple.png', at=p) for p in left] +
        upper() + page(4, hide=('Phase1_big_pimple-removel.png',)) + [LASH] +
        [L('Indication2.png', at=p, scale=0.4) for p in left] +
        [L('Phase1_big_pimple-removel.png', at=(sx + 60, sy + 130), scale=MIRRORED)] + paging(False))
# page 5: both pads on the eyes
preview('cucumber', character(dirt=False, pimples=False) + upper() + page(5, slices=0) + [BLINK] +
        [L('Phase1_big_cocumber.png', at=PAD_LEFT), L('Phase1_big_cocumber.png', at=PAD_RIGHT)] + paging(False))
# page 5: the right pad on, one slice left on the plate, the other in the finger at (x, y + 130)
preview('cucumber_tray', character(dirt=False, pimples=False) + upper() + page(5, slices=1) + [LASH, BLINK] +
        [L('Phase1_big_cocumber.png', at=PAD_RIGHT), L('Phase1_big_cocumber.png', at=(250, 420 + 130))] +
        paging(False))
# page 6: the steamer over the face at (x, y + 50)
fx, fy = 400, 430
preview('steamer', character(dirt=False, pimples=False) + upper() +
        page(6, dim_towel=True, hide=('Phase1_big_Steamer.png',)) + [BLINK] +
        [L('Phase1_big_Steamer.png', at=(fx, fy + 50), scale=PX)] + paging(False, True))

with open(os.path.join(HERE, 'pictures.json'), 'w') as out:
    json.dump({'pictures': pictures, 'previews': previews}, out, indent=1)
    out.write('\n')
