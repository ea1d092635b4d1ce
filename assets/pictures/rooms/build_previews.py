#!/usr/bin/env python3
"""Writes the previews of the `rooms` group's pictures.json (the pictures are edited by hand).

    python3 assets/pictures/rooms/build_previews.py

Each room is shown as its screen builds it, with the princess made of her own pictures (the
`princess` group) on a layer as the screens place her: scaled to twice the mean scale, then
three times POSX across, about the window centre; at (180, 0) in the wardrobe. Her pieces, their
places and z-orders are the screens' own tables. Run it after changing a screen's layout and
commit what it writes.
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
POSX = 320 / 768
POSY = 568 / 1024
MEAN = (POSX + POSY) / 2
LAYER_SCALE = [round(3 * POSX, 7), round(2 * MEAN, 7)]

DRESS_AT = {0: (380, 406), 1: (380, 407), 2: (377, 410), 3: (380, 408), 4: (378, 410), 5: (379, 407),
            6: (377, 406), 7: (380, 406), 8: (378, 406)}
NECKLACES = {1: ('Accessories__5.png', (381.2891, 579.5547)), 3: ('Accessories__7.png', (381.418, 592.5547)),
             2: ('Accessories__6.png', (383.2891, 560.5547))}


def look(dress=0, hair=0, shoes=0, eye=0, lash=0, lips=0, blush=0, shadow=0, earrings=False, crown=False,
         glasses=False, cream=False, handbag=False, necklace=0):
    return dict(dress=dress, hair=hair, shoes=shoes, eye=eye, lash=lash, lips=lips, blush=blush, shadow=shadow,
                earrings=earrings, crown=crown, glasses=glasses, cream=cream, handbag=handbag, necklace=necklace)


def piece(file, at, z):
    return (z, {'file': file, 'at': [at[0], at[1]]})


def face(L, lips_z, blush_z, shadow_at):
    """Eye whites, eye balls, lashes and make-up: the same on every screen but for a few places."""
    eye = 'phase4_eye ball.png' if L['eye'] < 1 else 'phase3_eyeBall_%d.png' % L['eye']
    out = [piece('phase4_eye-white-part.png', (384.3008, 701.3047), -1), piece(eye, (347, 704), 0),
           piece(eye, (423, 704), 0)]
    if L['lash'] < 1:
        out.append(piece('phase4_eye-lash.png', (384, 705), 3))
    else:
        out.append(piece('phase4_eyeLash_%d.png' % L['lash'], (384, 705.375), 3))
    if L['lips'] > 0:
        out.append(piece('phase4_lips_%d.png' % L['lips'], (386.4961, 651.0977), lips_z))
    if L['blush'] > 0:
        out.append(piece('phase4_glow_%d.png' % L['blush'], (384.9453, 663.2891), blush_z))
    if L['shadow'] > 0:
        out.append(piece('phase4_eyeShadow_%d.png' % L['shadow'], shadow_at, 2))
    return out


def dress_and_hands(L, hands_right_at):
    hands_z = 3 if L['dress'] > 0 else 6  # behind a chosen dress
    dress = 'Dress_%d.png' % L['dress'] if L['dress'] > 0 else 'phase4_dress.png'
    return [piece('phase4_hand-right.png', hands_right_at, hands_z), piece('phase4_hand-left.png', (383, 495), hands_z),
            piece(dress, DRESS_AT[L['dress']], 5)]


def hair(L, default_at, chosen_at, z):
    if L['hair'] < 1:
        return [piece('hair_0.png', default_at, z)]
    return [piece('hair_%d.png' % L['hair'], chosen_at, z)]


def shoes(L):
    return [piece('Shoes_%d.png' % (L['shoes'] if L['shoes'] > 0 else 1), (382.9688, 270.8867), 1)]


def necklace(L):
    return [piece(*NECKLACES[L['necklace']], 5)] if L['necklace'] else []


def ear_rings(at):
    return [piece('phase4_earings.png', at, 10)]


ACCESSORIES = (('crown', 'Accessories__2.png', (390.582, 781.0391)),
               ('handbag', 'Accessories__8.png', (261.3438, 436.0547)),
               ('cream', 'Accessories__4.png', (501.9961, 492.9688)),
               ('glasses', 'Accessories__3.png', (384.7188, 705.207)))


def accessories(L, z):
    """The accessories chosen, at the screen's z-orders for the crown, handbag, ice cream and glasses."""
    return [piece(file, at, zz) for (flag, file, at), zz in zip(ACCESSORIES, z) if L[flag]]


def princess(pieces, at=None):
    """Her layer: the pieces in the screen's draw order (z-order, then the order they were added)."""
    order = sorted(range(len(pieces)), key=lambda i: (pieces[i][0], i))
    node = {'layers': [pieces[i][1] for i in order], 'scale': LAYER_SCALE}
    if at:
        node['at'] = list(at)
    return node


def dressup_princess(L):
    p = [piece('phase4_body.png', (382.1797, 512), 1)] + face(L, 3, 2, (386, 722))
    p += dress_and_hands(L, (383.5312, 496.0117))
    p += hair(L, (385, 701), (388, 701), 3) + shoes(L)
    if L['earrings']:
        p += ear_rings((384.6914, 654.5117))
    return princess(p + accessories(L, (10, 10, 10, 9)) + necklace(L), (180, 0))


def hidden_princess(L):
    # the hidden-object room shows her ear rings and the thin chain whatever was chosen
    p = [piece('phase4_body.png', (382.1797, 512), 1)] + dress_and_hands(L, (384.168, 495.3633))
    p += hair(L, (380, 701), (388, 703), 4) + ear_rings((384.6914, 654.5117))
    p += [piece('phase4_necklace.png', (388.1953, 562.2773), 2)] + face(L, 3, 3, (387, 716))
    return princess(p)


def photo_princess(L):
    p = [piece('phase4_body.png', (382.1797, 512), 1)] + face(L, 3, 3, (387, 716))
    p += dress_and_hands(L, (384.168, 495.3633)) + hair(L, (380, 701), (388, 703), 3) + shoes(L)
    if L['earrings']:
        p += ear_rings((384.6914, 664))
    return princess(p + accessories(L, (3, 10, 4, 3)) + necklace(L))


# ---------------------------------------------------------------- the hidden-object room

GREY_ORDER = (7, 3, 1, 9, 8, 4, 10, 5, 2, 6)


def playroom(L, found=()):
    layers = ['phase4_iphone-5.png', 'phase4_teddy.png']
    layers += ['phase4_object_%d.png' % n for n in range(10, 0, -1) if n not in found]
    layers.append(hidden_princess(L))
    layers += ['phase4_clock.png', {'file': 'phase4_second.png', 'rotation': 40}, 'phase4_pannel.png']
    layers += [('phase4_thumb_%d.png' if n in found else 'phase4_grey_thumb_%d.png') % n for n in GREY_ORDER]
    return layers + ['phase4_hour.png', 'phase4_minute.png']


# ---------------------------------------------------------------- the wardrobe

BUTTONS = (('dress', (130, 142.6367)), ('hair', (299.3047, 143)), ('accessories', (461, 143)), ('shoes', (627, 143)))
SHELVES = {'hair': ((166.7109, 741.7617), (167, 605.3438), (167, 322), (167, 467.168)),
           'accessories': ((166.7109, 725.7617), (167, 557.3438), (167, 394.168)),
           'shoes': ((166.7109, 741.7617), (167, 344), (167, 605.3438), (167, 470.168))}
ITEMS = {'hair': ['hair(%d).png' % n for n in range(1, 9)],
         'accessories': ['Accessories_thumb_%d.png' % n for n in range(1, 9)],
         'shoes': ['Shoes_thumb_%d.png' % n for n in range(1, 9)],
         'dress': ['dress_thumb_%d.png' % n for n in (3, 2, 1, 4)]}


def wardrobe(page, L):
    layers = [{'file': 'phase4_iphone-5.png', 'scale': 'posxy'}]
    layers += ['%s_btn%s.png' % (b, '_selected' if b == page else '') for b, _ in BUTTONS]
    # the page on show sits at (1, 1); its items carry that offset in their own places
    shelf = ['cupboard.png']
    if page == 'dress':
        shelf += [{'file': 'hanger.png', 'at': list(at)} for at in ((159.4609, 551.957), (161.332, 786.4844))]
        shelf += [{'file': 'hanger-2.png', 'at': list(at)}
                  for at in ((79.375, 756.5703), (238.3203, 757), (100, 524.0547), (255, 524))]
        shelf += [{'file': 'next.png', 'at': [254, 330], 'scale': 'posxy'}]
    else:
        shelf += [{'file': 'cupboard-part.png', 'at': list(at)} for at in SHELVES[page]]
    layers.append({'at': [1, 1], 'layers': shelf})
    layers += ITEMS[page]
    layers.append(dressup_princess(L))
    return layers + ['done.png']


# ---------------------------------------------------------------- the photo studio

FLOWERS = (717, 568, 424, 272, 128, 0, 568, 568)


def studio_scene(L):
    return (['photoShoot_BG_iphone5.png', photo_princess(L)] +
            [{'file': 'photoShoot_BG_flower.png', 'at': [x, 92]} for x in FLOWERS])


def studio(L, print_look=None):
    layers = studio_scene(L) + ['camera.png']
    if print_look:
        # the print of the last capture, a fifth of the window turned a little
        layers.append({'scale': [0.4, 0.4], 'rotation': -20, 'layers': studio_scene(print_look) + ['photoframe.png']})
    return layers


def studio_flash(L):
    return studio_scene(L) + ['camera.png', {'file': 'camera-flash.png', 'scale': {'mean': 3}},
                              {'file': 'dress_btn.png', 'at': [156, 381], 'scale': [0.333333, 0.44375], 'opacity': 0.4}]


MADE_UP = dict(eye=3, lash=2, lips=2, blush=1, shadow=2)
PREVIEWS = [
    ('playroom', playroom(look(dress=2, hair=4, eye=2, lash=1, lips=3, blush=1, shadow=2), found=(5,))),
    ('wardrobe', wardrobe('dress', look(**MADE_UP))),
    ('wardrobe_shelves', wardrobe('hair', look(dress=1, hair=5, shoes=5, crown=True, **MADE_UP))),
    ('wardrobe_accessories', wardrobe('accessories', look(dress=6, hair=8, shoes=7, earrings=True, glasses=True,
                                                          cream=True, handbag=True, necklace=2, **MADE_UP))),
    ('wardrobe_shoes', wardrobe('shoes', look(dress=4, hair=7, shoes=4, eye=7, lash=4, lips=8, blush=9))),
    ('studio', studio(look(dress=5, hair=3, shoes=7, crown=True, necklace=1, earrings=True, **MADE_UP),
                      print_look=look(dress=5, hair=3, shoes=7, crown=True, necklace=1, earrings=True, **MADE_UP))),
    ('studio_flash', studio_flash(look(dress=8, hair=1, shoes=8, eye=4, lash=7, lips=8, blush=9, shadow=9,
                                       handbag=True))),
]


def main():
    path = os.path.join(HERE, 'pictures.json')
    with open(path) as fh:
        manifest = json.load(fh)
    manifest['previews'] = [{'name': n, 'layers': layers} for n, layers in PREVIEWS]
    with open(path, 'w') as out:
        json.dump(manifest, out, indent=1, ensure_ascii=False)
        out.write('\n')


if __name__ == '__main__':
    main()
