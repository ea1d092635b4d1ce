# Writes assets/particles/: the particle definitions, their texture SVG and manifest.
import json
from common import star4, ROOT
OUT = str(ROOT / 'assets/particles') + '/'

def plist(d):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>']
    for k in sorted(d):
        v = d[k]
        if isinstance(v, str):
            lines.append(f'    <key>{k}</key>\n    <string>{v}</string>')
        elif isinstance(v, int) and not isinstance(v, bool):
            lines.append(f'    <key>{k}</key>\n    <integer>{v}</integer>')
        else:
            lines.append(f'    <key>{k}</key>\n    <real>{v:g}</real>')
    lines += ['</dict>', '</plist>', '']
    return '\n'.join(lines)

def base(**kw):
    d = dict(emitterType=0, maxParticles=50, duration=-1.0, particleLifespan=1.0, particleLifespanVariance=0.0,
             angle=90.0, angleVariance=0.0, speed=0.0, speedVariance=0.0, gravityx=0.0, gravityy=0.0,
             radialAcceleration=0.0, radialAccelVariance=0.0, tangentialAcceleration=0.0, tangentialAccelVariance=0.0,
             sourcePositionVariancex=0.0, sourcePositionVariancey=0.0,
             startParticleSize=20.0, startParticleSizeVariance=0.0, finishParticleSize=-1.0, finishParticleSizeVariance=0.0,
             rotationStart=0.0, rotationStartVariance=0.0, rotationEnd=0.0, rotationEndVariance=0.0,
             maxRadius=0.0, maxRadiusVariance=0.0, minRadius=0.0, minRadiusVariance=0.0,
             rotatePerSecond=0.0, rotatePerSecondVariance=0.0,
             blendFuncSource=770, blendFuncDestination=771)
    for c in ('start', 'finish'):
        for ch in ('Red', 'Green', 'Blue', 'Alpha'):
            d[f'{c}Color{ch}'] = 1.0
            d[f'{c}ColorVariance{ch}'] = 0.0
    d.update(kw)
    return d

def col(prefix, r, g, b, a, vr=0, vg=0, vb=0, va=0):
    return {f'{prefix}ColorRed': r, f'{prefix}ColorGreen': g, f'{prefix}ColorBlue': b, f'{prefix}ColorAlpha': a,
            f'{prefix}ColorVarianceRed': vr, f'{prefix}ColorVarianceGreen': vg, f'{prefix}ColorVarianceBlue': vb,
            f'{prefix}ColorVarianceAlpha': va}

systems = {
    # a short sparkle burst: gold, pink and white stars flying out and fading
    'ToolCompleteParticle.plist': base(
        textureFileName='particle_sparkle.png', maxParticles=60, duration=0.5, particleLifespan=0.8,
        particleLifespanVariance=0.2, angle=90.0, angleVariance=180.0, speed=380.0, speedVariance=120.0,
        gravityy=-160.0, sourcePositionVariancex=12.0, sourcePositionVariancey=12.0,
        startParticleSize=54.0, startParticleSizeVariance=18.0, finishParticleSize=14.0, finishParticleSizeVariance=6.0,
        rotationStartVariance=180.0, rotationEnd=180.0, rotationEndVariance=90.0,
        **col('start', 1.0, 0.78, 0.62, 1.0, 0.0, 0.22, 0.38), **col('finish', 1.0, 0.9, 0.95, 0.0, 0.0, 0.1, 0.05)),
    # a celebration shower falling from the top edge across the whole width (design units)
    'PhaseCompleteParticle.plist': base(
        textureFileName='particle_confetti.png', maxParticles=160, duration=3.0, particleLifespan=4.0,
        particleLifespanVariance=1.0, angle=270.0, angleVariance=25.0, speed=230.0, speedVariance=70.0,
        gravityy=-60.0, sourcePositionVariancex=400.0, sourcePositionVariancey=10.0,
        startParticleSize=40.0, startParticleSizeVariance=14.0, finishParticleSize=30.0, finishParticleSizeVariance=10.0,
        rotationStartVariance=180.0, rotationEnd=360.0, rotationEndVariance=360.0,
        **col('start', 0.8, 0.75, 0.8, 1.0, 0.2, 0.25, 0.2), **col('finish', 0.9, 0.85, 0.9, 0.0, 0.1, 0.15, 0.1)),
    # water spraying down from the shower head
    'shower_view1_particle.plist': base(
        textureFileName='particle_drop.png', maxParticles=140, duration=-1.0, particleLifespan=0.7,
        particleLifespanVariance=0.2, angle=275.0, angleVariance=14.0, speed=320.0, speedVariance=70.0,
        gravityy=-260.0, sourcePositionVariancex=18.0, sourcePositionVariancey=6.0,
        startParticleSize=30.0, startParticleSizeVariance=10.0, finishParticleSize=16.0, finishParticleSizeVariance=6.0,
        **col('start', 0.75, 0.9, 1.0, 0.9, 0.1, 0.05, 0.0), **col('finish', 0.85, 0.95, 1.0, 0.0)),
    # soft steam rising and spreading
    'Steam.plist': base(
        textureFileName='particle_steam.png', maxParticles=40, duration=-1.0, particleLifespan=1.8,
        particleLifespanVariance=0.4, angle=90.0, angleVariance=18.0, speed=55.0, speedVariance=20.0,
        gravityy=15.0, sourcePositionVariancex=16.0, sourcePositionVariancey=4.0,
        startParticleSize=36.0, startParticleSizeVariance=10.0, finishParticleSize=96.0, finishParticleSizeVariance=24.0,
        rotationStartVariance=180.0, rotationEnd=60.0, rotationEndVariance=60.0,
        **col('start', 1.0, 1.0, 1.0, 0.45, 0, 0, 0, 0.1), **col('finish', 1.0, 1.0, 1.0, 0.0)),
    # a tiny pop where a pimple was
    'pimple_parti.plist': base(
        textureFileName='particle_pop.png', maxParticles=18, duration=0.2, particleLifespan=0.45,
        particleLifespanVariance=0.1, angle=90.0, angleVariance=180.0, speed=90.0, speedVariance=30.0,
        startParticleSize=24.0, startParticleSizeVariance=6.0, finishParticleSize=6.0,
        **col('start', 1.0, 0.78, 0.88, 1.0, 0.0, 0.1, 0.1), **col('finish', 1.0, 0.95, 0.97, 0.0)),
}
for name, d in systems.items():
    open(OUT + name, 'w').write(plist(d))

# Textures: white so that the particle colours tint them; 1 px per design unit.
tex = []
svg = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 768 1024"><defs>',
       '<radialGradient id="glow"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.9"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>',
       '<radialGradient id="puff"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.85"/><stop offset="0.6" stop-color="#FFFFFF" stop-opacity="0.4"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>',
       '<radialGradient id="drop" cx="0.38" cy="0.6" r="0.6"><stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#DDEBF2"/></radialGradient>',
       '</defs>']
def place(ident, x, y, body):
    svg.append(f'<g id="{ident}" transform="translate({x},{1024 - y})">{body}</g>')
    tex.append(dict(file=ident + '.png', svg='particles.svg', id=ident, at=[x, y], scale='posxy', size=[64, 64]))
place('particle_sparkle', 100, 900, '<circle r="30" fill="url(#glow)"/>' + star4(0, 0, 30, '#FFFFFF', '#FFFFFF', 0.1) + '<circle r="5" fill="#FFFFFF"/>')
k = 0.38
star5 = ' '.join(f'{(28 if i % 2 == 0 else 12) * __import__("math").sin(i * 3.14159265 / 5):.2f},{-(28 if i % 2 == 0 else 12) * __import__("math").cos(i * 3.14159265 / 5):.2f}' for i in range(10))
place('particle_confetti', 200, 900, f'<polygon points="{star5}" fill="#FFFFFF" stroke="#E8E8EE" stroke-width="3" stroke-linejoin="round"/>')
place('particle_drop', 300, 900, '<path d="M0,-28 C10,-12 20,0 20,10 A20,20 0 0 1 -20,10 C-20,0 -10,-12 0,-28 Z" fill="url(#drop)" stroke="#E3EEF5" stroke-width="2"/><ellipse cx="-7" cy="8" rx="4" ry="7" fill="#FFFFFF"/>')
place('particle_steam', 400, 900, '<circle r="31" fill="url(#puff)"/>')
place('particle_pop', 500, 900, '<circle r="22" fill="none" stroke="#FFFFFF" stroke-width="7"/><circle r="30" fill="url(#glow)" opacity="0.5"/>')
svg.append('</svg>\n')
open(OUT + 'particles.svg', 'w').write('\n'.join(svg))
with open(OUT + 'pictures.json', 'w') as f:
    f.write('{\n  "pictures": [\n' + ',\n'.join('    ' + json.dumps(t) for t in tex) + '\n  ]\n}\n')
