"""Sound effects synthesised with sox (repeatable mode) and encoded to MP3 with lame; each one is
installed only when it passes the sound check."""
import os
import shutil
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

from . import soundcheck

RATE = 44100


def _run(args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


class Sound:
    """Layers of sox synth commands mixed together; each layer is (volume, delay, synth+effects args)."""

    def __init__(self, *layers, post=(), level=-4.5):
        self.layers = layers
        self.post = list(post)
        self.level = level

    def render(self, tmp, out_mp3):
        parts = []
        for i, (vol, delay, args) in enumerate(self.layers):
            wav = os.path.join(tmp, f"l{i}.wav")
            pad = ["pad", str(delay)] if delay else []
            _run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", wav] + args.split() + pad)
            parts += ["-v", str(vol), wav]
        mixed = os.path.join(tmp, "mix.wav")
        # Noise bodies wander off zero; the high-pass takes their DC out before the level is set.
        finish = self.post + ["highpass", "25", "gain", "-n", str(self.level)]
        _run(["sox", "-R"] + (["-m"] if len(self.layers) > 1 else []) + parts + [mixed] + finish)
        encoded = os.path.join(tmp, "out.mp3")
        _run(["lame", "--quiet", "-m", "m", "-b", "64", mixed, encoded])
        soundcheck.install(encoded, out_mp3, "effect")


def notes(seq, wave="pluck", step=0.1, length=0.5, vol=1.0, fx=""):
    """Layers for a run of notes: seq of note names (sox understands %n or names like C5)."""
    out = []
    for i, n in enumerate(seq):
        if n is None:
            continue
        out.append((vol, round(i * step, 3), f"synth {length} {wave} {n} fade 0 {length} {length * 0.8} {fx}".strip()))
    return out


SPLAT = "synth 0.25 brownnoise lowpass 900 fade p 0.005 0.25 0.22"


def fruit_hit(kind, shooter):
    """A fruit being cut (samurai) or shot (cowboy): an attack transient over a wet body."""
    attack = ((0.7, 0, "synth 0.12 pinknoise band 3200 1800 fade q 0.01 0.12 0.1") if not shooter else
              (0.9, 0, "synth 0.07 whitenoise highpass 1500 fade p 0 0.07 0.065"))
    bodies = {
        "Watermelon": [(1.0, 0.03, "synth 0.45 brownnoise lowpass 600 fade p 0.005 0.45 0.4"),
                       (0.6, 0.03, "synth 0.2 sine 180:70 fade p 0 0.2 0.18")],
        "Apple": [(0.8, 0.02, "synth 0.16 whitenoise band 2500 1200 tremolo 45 80 fade p 0 0.16 0.14"),
                  (0.5, 0.02, SPLAT)],
        "Banana": [(0.9, 0.02, "synth 0.22 brownnoise lowpass 500 fade q 0.01 0.22 0.18")],
        "Coconut": [(0.8, 0.02, "synth 0.3 pluck 330 fade p 0 0.3 0.28"),
                    (0.5, 0.02, "synth 0.2 sine 660 fade p 0 0.2 0.19")],
        "Strawberry": [(0.8, 0.02, "synth 0.18 brownnoise lowpass 1200 fade p 0.005 0.18 0.15"),
                       (0.4, 0.02, "synth 0.08 sine 900:300 fade p 0 0.08 0.07")],
        "Orange": [(0.8, 0.02, "synth 0.3 pinknoise band 1400 700 fade p 0.005 0.3 0.26"),
                   (0.3, 0.08, "synth 0.1 sine 700:400 fade p 0 0.1 0.09")],
        "Pineapple": [(0.8, 0.02, "synth 0.25 whitenoise band 1800 1000 tremolo 30 90 fade p 0 0.25 0.22"),
                      (0.5, 0.03, SPLAT)],
        "kiwifruit": [(0.9, 0.02, "synth 0.2 brownnoise lowpass 800 fade p 0.005 0.2 0.17")],
        "Plum": [(0.6, 0.02, "synth 0.1 sine 600:200 fade p 0 0.1 0.09"), (0.7, 0.03, SPLAT)],
        "other": [(0.9, 0.02, SPLAT), (0.3, 0.02, "synth 0.12 sine 400:150 fade p 0 0.12 0.11")],
        "bomb": [(1.0, 0.0, "synth 0.9 brownnoise lowpass 900 fade p 0 0.9 0.85"),
                 (0.8, 0.0, "synth 0.4 sine 90:35 fade p 0 0.4 0.38"),
                 (0.4, 0.02, "synth 0.3 whitenoise highpass 2000 fade p 0 0.3 0.28")],
    }
    return Sound(attack, *bodies[kind], post=["reverb", "15", "50", "40"])


def catalogue():
    s = {}
    fruit_kinds = ["Pineapple", "Strawberry", "other", "Banana", "Watermelon", "Orange", "kiwifruit", "Apple",
                   "Plum", "Coconut", "bomb"]
    for who, shooter in (("wushi", False), ("niuzai", True)):
        for k in fruit_kinds:
            s[f"sound/fruit/{who}/Fruit-{k}.mp3"] = fruit_hit(k, shooter)
    s["sound/warrior/knifecut-normal.mp3"] = Sound(
        (1.0, 0, "synth 0.24 pinknoise band 2600 1600 fade q 0.04 0.24 0.16"),
        (0.25, 0, "synth 0.2 sine 2400:900 fade q 0.03 0.2 0.15"))
    s["sound/warrior/niuzai_shot_normal.mp3"] = Sound(
        (1.0, 0, "synth 0.35 whitenoise lowpass 3500 fade p 0 0.35 0.33"),
        (0.9, 0, "synth 0.18 sine 140:45 fade p 0 0.18 0.17"), post=["reverb", "20", "50", "50"])
    s["sound/warrior/gank.mp3"] = Sound(
        (1.0, 0, "synth 0.14 sine 320:110 fade p 0 0.14 0.12"),
        (0.7, 0.08, "synth 0.4 triangle 196 tremolo 9 50 fade p 0 0.4 0.35"))
    s["sound/warrior/gameover.mp3"] = Sound(
        *notes(["G4", "F#4", "F4"], "sawtooth", 0.32, 0.3, 0.6, "lowpass 1400"),
        (0.6, 0.96, "synth 0.9 sawtooth 164.81 lowpass 1200 tremolo 6 35 fade 0 0.9 0.6"),
        post=["reverb", "30"])
    s["sound/Bow-deflect-explode.mp3"] = Sound(
        (1.0, 0, "synth 1.4 brownnoise lowpass 1100 fade p 0 1.4 1.3"),
        (0.9, 0, "synth 0.5 sine 70:28 fade p 0 0.5 0.48"),
        (0.35, 0.03, "synth 0.6 whitenoise highpass 2500 tremolo 60 90 fade p 0 0.6 0.55"),
        post=["overdrive", "6", "reverb", "40", "50", "60"])
    s["sound/fruitevent/Throw-fruit.mp3"] = Sound(
        (1.0, 0, "synth 0.34 pinknoise band 900 500 fade t 0.14 0.34 0.2"), level=-9)
    s["sound/fruitevent/Throw-bomb.mp3"] = Sound(
        (0.9, 0, "synth 0.34 pinknoise band 700 400 fade t 0.14 0.34 0.2"),
        (0.5, 0, "synth 0.6 whitenoise highpass 5000 tremolo 23 80 fade 0.05 0.6 0.2"), level=-8)
    s["sound/fruitevent/noenergy.mp3"] = Sound(
        (1.0, 0, "synth 0.16 square 110 lowpass 1400 fade 0.01 0.16 0.03"),
        (1.0, 0.22, "synth 0.16 square 98 lowpass 1400 fade 0.01 0.16 0.03"), level=-13)
    ticks = []
    for i in range(5):
        freq = 1760 if i == 4 else (1320 if i % 2 == 0 else 990)
        ticks.append((1.0, i * 1.0, f"synth 0.06 sine {freq} fade p 0 0.06 0.055"))
        ticks.append((0.5, i * 1.0, "synth 0.02 whitenoise highpass 3000 fade p 0 0.02 0.019"))
    s["sound/fruitevent/gameover_10_sec.mp3"] = Sound(*ticks, level=-4)
    s["sound/fruitevent/cut_combo.mp3"] = Sound(*notes(["C6", "E6", "G6", "C7"], "pluck", 0.07, 0.5),
                                                post=["reverb", "40"])
    s["sound/fruitevent/frozen_event.mp3"] = Sound(
        (0.6, 0, "synth 0.12 whitenoise highpass 3000 fade p 0 0.12 0.11"),
        *notes(["E7", "B6", "G#6", "E6", "B5", "G#5"], "sine", 0.09, 0.6, 0.5, "tremolo 12 40"),
        (0.4, 0.1, "synth 1.4 sine 2637 tremolo 7 60 fade 0.2 1.4 0.8"),
        post=["reverb", "70", "50", "80"])
    s["sound/fruitevent/double_event.mp3"] = Sound(
        *notes(["C5", "E5", "G5", "C6"], "square", 0.08, 0.25, 0.35, "lowpass 3000"),
        (0.5, 0.32, "synth 0.6 triangle 1046.5 fade 0 0.6 0.5"),
        *notes(["G6", "C7"], "pluck", 0.06, 0.4, 0.5),
        post=["reverb", "30"])
    s["sound/fruitevent/jet_event.mp3"] = Sound(
        (0.8, 0, "synth 0.9 sawtooth 180:1400 lowpass 2500 flanger fade 0.02 0.9 0.25"),
        (0.7, 0, "synth 0.25 sine 120:40 fade p 0 0.25 0.23"),
        (0.7, 0.45, "synth 0.25 sine 120:40 fade p 0 0.25 0.23"),
        *notes(["C6", "G6", "C7"], "pluck", 0.1, 0.5, 0.6, ""),
        post=["reverb", "30"])
    s["sound/fruitevent/arcade_over.mp3"] = Sound(
        (0.8, 0, "synth 0.75 sine 2300 tremolo 28 70 fade 0.02 0.75 0.1"),
        *[(0.6, 0.8 + d, f"synth 1.0 pluck {n} fade 0 1.0 0.9") for d, n in ((0, "C5"), (0.12, "G4"), (0.24, "C4"))],
        post=["reverb", "30"])
    s["sound/course/childsteppass.mp3"] = Sound(*notes(["G5", "C6"], "pluck", 0.09, 0.45), post=["reverb", "30"])
    s["sound/course/stepspass.mp3"] = Sound(*notes(["C5", "E5", "G5", "C6"], "pluck", 0.1, 0.6),
                                            post=["reverb", "35"])
    s["sound/course/coursepass.mp3"] = Sound(
        *notes(["C5", "E5", "G5"], "triangle", 0.14, 0.25, 0.7),
        (0.7, 0.42, "synth 0.9 triangle 523.25 fade 0 0.9 0.6"),
        (0.5, 0.42, "synth 0.9 triangle 659.25 fade 0 0.9 0.6"),
        (0.5, 0.42, "synth 0.9 triangle 783.99 fade 0 0.9 0.6"),
        *notes(["C7", "G6", "C7"], "pluck", 0.08, 0.4, 0.5), post=["reverb", "40"])
    s["sound/menu/button.mp3"] = Sound((1.0, 0, "synth 0.07 sine 900:480 fade p 0 0.07 0.06"),
                                       (0.3, 0, "synth 0.015 whitenoise highpass 2000"), level=-5)
    s["sound/menu/Pause.mp3"] = Sound((1.0, 0, "synth 0.08 sine 700 fade p 0 0.08 0.07"),
                                      (1.0, 0.09, "synth 0.1 sine 470 fade p 0 0.1 0.09"), level=-8)
    s["sound/menu/voice.mp3"] = Sound((1.0, 0, "synth 0.1 triangle 1000:1300 fade p 0 0.1 0.09"), level=-7)
    s["sound/menu/music.mp3"] = Sound(*notes(["A5", "E6"], "pluck", 0.07, 0.3))
    s["sound/menu/Game_Start.mp3"] = Sound(
        (0.6, 0, "synth 0.35 pinknoise band 1200 800 fade t 0.2 0.35 0.12"),
        *notes(["G4", "C5", "E5"], "square", 0.07, 0.14, 0.35, "lowpass 2500"),
        (0.6, 0.24, "synth 0.7 triangle 523.25 fade 0 0.7 0.5"),
        (0.5, 0.24, "synth 0.7 triangle 659.25 fade 0 0.7 0.5"),
        (0.5, 0.24, "synth 0.7 triangle 783.99 fade 0 0.7 0.5"), post=["reverb", "30"])
    return s


def build(res, jobs=8):
    cat = catalogue()
    soundcheck.checker()  # built once, before the workers need it

    def one(item):
        path, snd = item
        tmp = tempfile.mkdtemp(prefix="mel_sfx_")
        try:
            snd.render(tmp, os.path.join(res, path))
        finally:
            shutil.rmtree(tmp, ignore_errors=True)

    with ThreadPoolExecutor(jobs) as pool:
        list(pool.map(one, sorted(cat.items())))
    return sorted(cat)
