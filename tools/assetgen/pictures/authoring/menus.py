# Writes assets/pictures/menus/: the SVG sources and pictures.json of the menu screens.
import json
from common import *
import title, screens

OUT = str(ROOT / 'assets/pictures/menus') + '/'


def main():
    pics = []
    for name, fn in (('title', title.build), ('level', screens.level), ('settings', screens.settings),
                     ('popup', screens.popup), ('fade', screens.fade), ('splash', screens.splash)):
        svg, p = fn()
        with open(OUT + name + '.svg', 'w') as f:
            f.write(svg)
        pics += p
    half = [0.5 * PX, 0.5 * PY]
    title_layers = ['main_iphone-5.png', 'main_Title_stripe.png', 'main_title.png', 'main_Title_star.png',
                    {'file': 'main_Title_star.png', 'at': [632, 722]},
                    'main_multy.png', 'main_play.png', 'sound-on.png', 'sound-on-bg.png',
                    {'skeleton': True, 'at': [128, 159], 'scale': half},
                    'main_camera.png']
    level_layers = ['main_iphone-5.png', 'level_transprant-bg.png', 'level_spa.png', 'level_makeup.png',
                    'level_view-2.png', 'level_view-1.png', {'file': 'main_multy.png', 'at': [250, 933]},
                    'level_back.png']
    previews = [
        {'name': 'splash', 'layers': ['splash_brimble.png']},
        {'name': 'title', 'layers': title_layers},
        {'name': 'title_flash', 'layers': title_layers + ['main_flash.png']},
        {'name': 'title_hindi_off', 'layers': [l if l != 'main_title.png' else 'Hindi.png' for l in title_layers
                                               if l not in ('sound-on.png', 'sound-on-bg.png')]
         + ['sound-off.png', 'sound-off-bg.png']},
        {'name': 'level', 'layers': level_layers},
        {'name': 'settings_open', 'layers': ['main_iphone-5.png', 
            'setting.png', 'menu.png',
            {'file': 'sound-on-bg.png', 'at': [320, 950], 'scale': {'mean': 0.8}},
            {'file': 'sound-on.png', 'at': [435, 950], 'scale': {'mean': 0.8}}, 'share.png']},
        {'name': 'language', 'layers': title_layers + ['Complete_PopupBg.png', 'PopUp_Box.png', 'PopUp_Close.png']
         + [f'Language_{i}.png' for i in range(11)]},
        {'name': 'fade_closed', 'layers': level_layers + ['round_fade_mask.png']},
        {'name': 'fade_opening', 'layers': level_layers + [{'file': 'round_fade_mask.png', 'scale': [3, 3]}]},
    ]
    for f, text, fam, (x, y) in title.TITLES:
        previews.append({'name': 'title_' + f[:-4].replace('(', '_').replace(')', '').replace(' ', '_'),
                         'layers': ['main_iphone-5.png', 'main_Title_stripe.png', f]})
    with open(OUT + 'pictures.json', 'w') as fjson:
        fjson.write('{\n  "pictures": [\n')
        fjson.write(',\n'.join('    ' + json.dumps(p, ensure_ascii=False) for p in pics))
        fjson.write('\n  ],\n  "previews": [\n')
        fjson.write(',\n'.join('    ' + json.dumps(p, ensure_ascii=False) for p in previews))
        fjson.write('\n  ]\n}\n')


main()
