# Helpers of the scripts that write the menu, particle and skeleton sources.
import math, subprocess, os, json, tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[4]
# the picture tool measures text; point ASSETGEN_PICTURES at your build's binary
TOOL = os.environ.get('ASSETGEN_PICTURES', str(ROOT / 'build/dev/tools/assetgen/pictures/assetgen-pictures'))

PX = 320 / 768
PY = 568 / 1024
M = (PX + PY) / 2


def wf(x, y):
    """Opening of a group drawn in window points (y down) centred on design point (x, y)."""
    return f'translate({x:.3f},{1024 - y:.3f}) scale({1 / PX:.6f},{1 / PY:.6f})'


HUES = {
    'teal': ('#A4F2DE', '#3CC3A5', '#21907A'),
    'sky': ('#BCE2FF', '#5AA8EE', '#2F70B3'),
    'berry': ('#FFB8D6', '#EC5F98', '#AE376A'),
    'lilac': ('#E0CCFF', '#A57CEC', '#6C46B2'),
    'gold': ('#FFE6A8', '#F6B447', '#B5751A'),
    'mint': ('#C8F3C2', '#62C970', '#378C43'),
    'coral': ('#FFCBBB', '#F47E62', '#B84D35'),
    'aqua': ('#BAEEF6', '#3FB7CF', '#22819A'),
    'berry_off': ('#F0E0E8', '#C8A6B6', '#8A6576'),
    'lilac_off': ('#E6DEF2', '#B1A3CB', '#756890'),
    'peach': ('#FFE3CC', '#FFB98A', '#C97E4A'),
}


def hue_defs(names):
    out = []
    for n in names:
        l, m, d = HUES[n]
        out.append(f'<radialGradient id="g_{n}" cx="0.36" cy="0.3" r="0.78">'
                   f'<stop offset="0" stop-color="{l}"/><stop offset="0.55" stop-color="{m}"/>'
                   f'<stop offset="1" stop-color="{d}"/></radialGradient>')
    return '\n'.join(out)


def disc(hue, r):
    l, m, d = HUES[hue]
    return (f'<circle cx="1.4" cy="2.6" r="{r}" fill="{d}" opacity="0.35"/>'
            f'<circle r="{r}" fill="url(#g_{hue})" stroke="{d}" stroke-width="2.4"/>'
            f'<ellipse cx="{-r * 0.3:.2f}" cy="{-r * 0.45:.2f}" rx="{r * 0.5:.2f}" ry="{r * 0.26:.2f}" '
            f'fill="#FFFFFF" opacity="0.42" transform="rotate(-22 {-r * 0.3:.2f} {-r * 0.45:.2f})"/>')


def star4(x, y, r, fill='#FFF6C8', stroke='#E3B23C', sw=1.0, op=1.0):
    k = r * 0.28
    return (f'<path d="M{x},{y - r} Q{x + k},{y - k} {x + r},{y} Q{x + k},{y + k} {x},{y + r} '
            f'Q{x - k},{y + k} {x - r},{y} Q{x - k},{y - k} {x},{y - r} Z" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{sw}" stroke-linejoin="round" opacity="{op}"/>')


def measure(svg_text, ident):
    with tempfile.NamedTemporaryFile('w', suffix='.svg', delete=False) as f:
        f.write(svg_text)
        path = f.name
    out = subprocess.run([TOOL, '--measure', path, ident], capture_output=True, text=True)
    os.unlink(path)
    if out.returncode:
        raise RuntimeError(out.stderr)
    return [float(v) for v in out.stdout.split()]


def fit_text(text, family, weight, max_w, max_h, max_size=200):
    """Font size at which text fits max_w x max_h, and the ink box (at that size) relative to the anchor."""
    probe = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="-2000 -2000 4000 4000">'
             f'<text id="t" x="0" y="0" font-family="{family}" font-weight="{weight}" font-size="100" '
             f'>{text}</text></svg>')
    x, y, w, h = measure(probe, 't')
    s = min(max_w / w * 100, max_h / h * 100, max_size)
    k = s / 100
    return s, (x * k, y * k, w * k, h * k)


def svg_doc(body, defs='', view='0 0 768 1024', comment=''):
    note = f'<!--\n{comment}\n-->\n' if comment else ''
    return (note + f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="{view}">\n'
            f'<defs>\n{defs}\n</defs>\n{body}\n</svg>\n')
