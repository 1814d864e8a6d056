"""Sound effects synthesised with sox (repeatable mode) and encoded to MP3 with lame; each one is
installed only when it passes the sound check."""
import os
import shutil
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

from . import soundcheck

RATE = 44100
LAYER_FADE = 0.004
TAIL_FADE = 0.04
LEAD_IN = 0.006


def _run(args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


class Sound:
    """Layers of sox synth commands mixed together; each layer is (volume, delay, synth+effects args)."""

    def __init__(self, *layers, post=(), level=-4.5, highpass=250):
        self.layers = layers
        self.post = list(post)
        self.level = level
        self.highpass = highpass

    def render(self, tmp, out_mp3):
        parts = []
        for i, (vol, delay, args) in enumerate(self.layers):
            wav = os.path.join(tmp, f"l{i}.wav")
            pad = ["pad", str(delay)] if delay else []
            # Every layer rises and falls, however its own envelope is written: a layer that starts
            # or stops at full level is a click.
            edges = ["fade", "h", str(LAYER_FADE), "-0", str(LAYER_FADE)]
            _run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", wav] + args.split() + edges + pad)
            parts += ["-v", str(vol), wav]
        mixed = os.path.join(tmp, "mix.wav")
        # The high-pass takes out the DC noise bodies wander into and the lows a phone cannot play;
        # the last fade brings a tail the reverb leaves ringing down to silence.
        finish = self.post + ["highpass", str(self.highpass), "highpass", str(self.highpass), "gain", "-n",
                              str(self.level)]
        summed = os.path.join(tmp, "sum.wav")
        _run(["sox", "-R"] + (["-m"] if len(self.layers) > 1 else []) + parts + [summed] + finish)
        # A pass of its own: after the reverb sox no longer knows where the sound ends. The few
        # milliseconds of silence before it keep the encoder's pre-echo of the attack off the first sample.
        _run(["sox", "-R", summed, mixed, "fade", "h", str(LAYER_FADE), "-0", str(TAIL_FADE), "pad", str(LEAD_IN), "0"])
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


def fruit_hit(kind, shooter):
    """A fruit cut (samurai) or shot (cowboy): the attack of the weapon over a body of the fruit's own.
    Each body keeps to its own part of the spectrum, steeply filtered, so the fruit are told apart."""
    attack = ((0.15, 0, "synth 0.05 whitenoise sinc 4000-7000 fade q 0.004 0.05 0.04") if not shooter else
              (0.25, 0, "synth 0.035 whitenoise sinc 2500-5000 fade p 0.002 0.035 0.03"))
    bodies = {
        "Watermelon": [(1.0, 0.02, "synth 0.45 pinknoise sinc 300-700 tremolo 16 70 fade p 0.01 0.45 0.38"),
                       (0.7, 0.02, "synth 0.22 sine 420:260 fade p 0.005 0.22 0.2")],
        "Banana": [(1.0, 0.02, "synth 0.24 brownnoise sinc 700-1200 fade q 0.02 0.24 0.18")],
        "Plum": [(1.0, 0.02, "synth 0.16 sine 520:380 fade p 0.003 0.16 0.14"),
                 (0.3, 0.03, "synth 0.1 whitenoise sinc 11000-14000 fade p 0.003 0.1 0.09")],
        "Coconut": [(0.9, 0.02, "synth 0.3 pluck 392 fade p 0.003 0.3 0.28"),
                    (0.6, 0.02, "synth 0.2 sine 784 fade p 0.003 0.2 0.19")],
        "Orange": [(1.0, 0.02, "synth 0.3 pinknoise sinc 1500-2400 fade p 0.006 0.3 0.26"),
                   (0.4, 0.05, "synth 0.22 whitenoise sinc 9000-12000 tremolo 40 60 fade p 0.01 0.22 0.2")],
        "other": [(1.0, 0.02, "synth 0.22 pinknoise sinc 2000-2800 fade p 0.005 0.22 0.19")],
        "kiwifruit": [(1.0, 0.02, "synth 0.18 pinknoise sinc 1200-1700 tremolo 50 80 fade p 0.003 0.18 0.15")],
        "Pineapple": [(1.0, 0.02, "synth 0.25 whitenoise sinc 3500-5000 tremolo 30 95 fade p 0.003 0.25 0.22")],
        "Apple": [(1.0, 0.015, "synth 0.14 whitenoise sinc 5500-8000 tremolo 70 95 fade p 0.003 0.14 0.12")],
        "Strawberry": [(1.0, 0.015, "synth 0.16 whitenoise sinc 9000-13000 fade p 0.004 0.16 0.13")],
        "bomb": ([(1.0, 0.0, "synth 0.9 brownnoise sinc 300-900 fade p 0.004 0.9 0.85"),
                  (0.7, 0.0, "synth 0.5 sine 2637 tremolo 8 40 fade p 0.002 0.5 0.48"),
                  (0.5, 0.0, "synth 0.4 sine 3951 tremolo 8 40 fade p 0.002 0.4 0.38")] if not shooter else
                 [(1.0, 0.0, "synth 0.9 brownnoise sinc 400-1600 fade p 0.004 0.9 0.85"),
                  (0.8, 0.02, "synth 0.4 whitenoise sinc 6000-11000 tremolo 45 90 fade p 0.003 0.4 0.38")]),
    }
    return Sound(attack, *bodies[kind], post=["reverb", "10", "50", "30"])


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
        (1.0, 0, "synth 0.14 sine 640:220 fade p 0 0.14 0.12"),
        (0.7, 0.08, "synth 0.4 triangle 392 tremolo 9 50 fade p 0 0.4 0.35"))
    s["sound/warrior/gameover.mp3"] = Sound(
        *notes(["G4", "F#4", "F4"], "sawtooth", 0.32, 0.3, 0.6, "lowpass 1400"),
        (0.6, 0.96, "synth 0.9 sawtooth 164.81 lowpass 1200 tremolo 6 35 fade 0 0.9 0.6"),
        post=["reverb", "30"])
    s["sound/Bow-deflect-explode.mp3"] = Sound(
        (1.0, 0, "synth 1.4 brownnoise band 900 700 fade p 0 1.4 1.3"),
        (0.9, 0, "synth 0.5 sine 70:28 fade p 0 0.5 0.48"),
        (0.35, 0.03, "synth 0.6 whitenoise highpass 2500 tremolo 60 90 fade p 0 0.6 0.55"),
        post=["overdrive", "6", "reverb", "40", "50", "60"])
    s["sound/fruitevent/Throw-fruit.mp3"] = Sound(
        (1.0, 0, "synth 0.34 pinknoise band 900 500 fade t 0.14 0.34 0.2"), level=-9)
    s["sound/fruitevent/Throw-bomb.mp3"] = Sound(
        (0.9, 0, "synth 0.34 pinknoise band 700 400 fade t 0.14 0.34 0.2"),
        (0.5, 0, "synth 0.6 whitenoise highpass 5000 tremolo 23 80 fade 0.05 0.6 0.2"), level=-8)
    s["sound/fruitevent/noenergy.mp3"] = Sound(
        (1.0, 0, "synth 0.16 square 220 lowpass 2400 fade 0.01 0.16 0.03"),
        (1.0, 0.22, "synth 0.16 square 196 lowpass 2400 fade 0.01 0.16 0.03"), level=-4)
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
    staging = tempfile.mkdtemp(prefix="mel_sfx_set_")

    def one(item):
        path, snd = item
        tmp = tempfile.mkdtemp(prefix="mel_sfx_")
        try:
            snd.render(tmp, os.path.join(staging, path))
        finally:
            shutil.rmtree(tmp, ignore_errors=True)

    try:
        with ThreadPoolExecutor(jobs) as pool:
            list(pool.map(one, sorted(cat.items())))
        return soundcheck.install_set(staging, res)
    finally:
        shutil.rmtree(staging, ignore_errors=True)
