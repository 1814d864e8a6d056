"""Particle emitter files: every key the loader knows, with quiet defaults."""
from .draw import density
from .pack import write_plist

DEFAULTS = {
    "maxParticles": 50, "duration": -1.0, "emitterType": 0, "angle": 90.0, "angleVariance": 0.0,
    "speed": 0.0, "speedVariance": 0.0, "gravityx": 0.0, "gravityy": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "startParticleSize": 16.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": 16.0, "finishParticleSizeVariance": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "blendFuncSource": 770, "blendFuncDestination": 771,
}
COLOURS = ("startColor", "startColorVariance", "finishColor", "finishColorVariance")


def write_particles(path, texture, values):
    """values may give colours as 4-tuples under the names in COLOURS. Sizes are in design points, so
    only the 1x set writes the file; a denser set's texture takes its place by name."""
    if density() > 1:
        return
    root = dict(DEFAULTS)
    colours = {c: (0, 0, 0, 0) for c in COLOURS}
    colours["startColor"] = colours["finishColor"] = (1, 1, 1, 1)
    for k, v in values.items():
        if k in COLOURS:
            colours[k] = v
        elif k not in DEFAULTS:
            raise KeyError(f"unknown emitter key {k}")
        else:
            root[k] = type(DEFAULTS[k])(v)
    for name, (r, g, b, a) in colours.items():
        for part, val in zip(("Red", "Green", "Blue", "Alpha"), (r, g, b, a)):
            root[f"{name}{part}"] = float(val)
    root["textureFileName"] = texture
    write_plist(path, dict(sorted(root.items())))
