"""The two music loops, synthesised note by note and written so that their ends meet.

Every note that rings past the end of the loop is folded back onto its start, so the loop
repeats without a seam; a few milliseconds of fade at both ends hide the encoder's padding."""
import math
import os
import random
import struct
import subprocess
import tempfile
import wave
from array import array

RATE = 22050


def freq(name):
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}
    n, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[n] + 12 * (octave + 1) - 69) / 12)


class Track:
    def __init__(self, seconds, seed):
        self.n = int(seconds * RATE)
        self.buf = array("f", [0.0]) * self.n
        self.rand = random.Random(seed)

    def add(self, start, samples):
        i0 = int(start * RATE)
        n, buf = self.n, self.buf
        for k, v in enumerate(samples):
            buf[(i0 + k) % n] += v

    def pluck(self, t, note, dur, vol, bright=0.5):
        """Karplus-Strong string: warm, decaying, cheap."""
        period = max(2, int(RATE / freq(note)))
        ring = [self.rand.uniform(-1, 1) for _ in range(period)]
        out = []
        total = int(dur * RATE)
        damp = 0.5 - 0.004 * (1 - bright)
        for k in range(total):
            v = ring[k % period]
            nxt = ring[(k + 1) % period]
            ring[k % period] = (v + nxt) * damp * 1.992
            fade = 1.0 if k < total - 400 else (total - k) / 400
            out.append(v * vol * fade)
        self.add(t, out)

    def tone(self, t, note, dur, vol, wave_="tri", attack=0.01, release=0.1, vibrato=0.0):
        f = freq(note) if isinstance(note, str) else note
        total = int(dur * RATE)
        out = []
        ph = 0.0
        for k in range(total):
            tt = k / RATE
            env = min(1.0, tt / attack) * (1.0 if tt < dur - release else max(0.0, (dur - tt) / release))
            ff = f * (1 + vibrato * math.sin(2 * math.pi * 5.5 * tt))
            ph += ff / RATE
            x = ph % 1.0
            if wave_ == "tri":
                v = 4 * abs(x - 0.5) - 1
            elif wave_ == "sq":
                v = 0.6 if x < 0.5 else -0.6
            else:
                v = math.sin(2 * math.pi * x)
            out.append(v * env * vol)
        self.add(t, out)

    def kick(self, t, vol=0.9):
        out = []
        ph = 0.0
        for k in range(int(0.25 * RATE)):
            tt = k / RATE
            ph += (50 + 110 * math.exp(-tt * 30)) / RATE
            out.append(math.sin(2 * math.pi * ph) * math.exp(-tt * 14) * vol)
        self.add(t, out)

    def noise_hit(self, t, dur, vol, decay, tone_=0.0):
        out = []
        prev = 0.0
        for k in range(int(dur * RATE)):
            tt = k / RATE
            w = self.rand.uniform(-1, 1)
            hp = w - prev * 0.6
            prev = w
            v = hp * (1 - tone_) + tone_ * math.sin(2 * math.pi * 190 * tt)
            out.append(v * math.exp(-tt * decay) * vol)
        self.add(t, out)

    def write_mp3(self, path, bitrate=80):
        peak = max(1e-6, max(abs(v) for v in self.buf))
        gain = 0.85 / peak
        fade = int(0.006 * RATE)
        pcm = bytearray()
        for i, v in enumerate(self.buf):
            g = gain
            if i < fade:
                g *= i / fade
            elif i >= self.n - fade:
                g *= (self.n - 1 - i) / fade
            pcm += struct.pack("<h", int(max(-1, min(1, v * g)) * 32767))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with tempfile.TemporaryDirectory(prefix="mel_music_") as tmp:
            wav = os.path.join(tmp, "m.wav")
            with wave.open(wav, "wb") as w:
                w.setnchannels(1)
                w.setsampwidth(2)
                w.setframerate(RATE)
                w.writeframes(bytes(pcm))
            subprocess.run(["lame", "--quiet", "-m", "m", "-b", str(bitrate), wav, path], check=True)


def title_theme(path):
    """A relaxed pentatonic tune: koto-like plucks over a soft bass and a lazy shaker."""
    bpm = 96
    beat = 60 / bpm
    bars = 8
    tr = Track(bars * 4 * beat, 7)
    chords = [("A2", ["A3", "C4", "E4"]), ("F2", ["F3", "A3", "C4"]), ("C3", ["C4", "E4", "G4"]),
              ("G2", ["G3", "B3", "D4"])] * 2
    melody = ["E5", None, "G5", "A5", None, "G5", "E5", "D5", "C5", None, "D5", "E5", "G5", None, "E5", None,
              "A5", None, "G5", "E5", "D5", None, "C5", "D5", "E5", None, None, "D5", "C5", None, "A4", None,
              "E5", None, "G5", "A5", None, "C6", "A5", "G5", "E5", None, "G5", "A5", "G5", None, "E5", "D5",
              "C5", None, "D5", "E5", "D5", None, "C5", "A4", "A4", None, None, None, None, None, None, None]
    for bar, (bass, chord) in enumerate(chords):
        t0 = bar * 4 * beat
        tr.tone(t0, bass, beat * 1.8, 0.35, "sine", 0.02, 0.3)
        tr.tone(t0 + beat * 2, bass, beat * 1.8, 0.3, "sine", 0.02, 0.3)
        for i, n in enumerate(chord):
            tr.tone(t0, n, 4 * beat, 0.05, "tri", 0.4, 1.0)
        for k in range(8):
            tr.noise_hit(t0 + k * beat / 2, 0.05, 0.05 if k % 2 else 0.08, 60)
    for i, n in enumerate(melody):
        if n:
            tr.pluck(i * beat / 2, n, beat * 2.2, 0.45)
            tr.pluck(i * beat / 2 + beat * 0.75, n, beat * 1.2, 0.08)
    tr.write_mp3(path)


def game_theme(path):
    """A driving chase: kick and snare, a bouncing bass, plucked riffs and a square-wave hook."""
    bpm = 132
    beat = 60 / bpm
    bars = 12
    tr = Track(bars * 4 * beat, 13)
    prog = ["E2", "E2", "C2", "D2"] * 3
    riff = ["E4", "G4", "A4", "B4", "A4", "G4", "E4", "D4"]
    hook = ["B4", None, "A4", "B4", "D5", None, "B4", None, "A4", "G4", "E4", None, "G4", "A4", None, None]
    for bar, root in enumerate(prog):
        t0 = bar * 4 * beat
        for k in range(4):
            tr.kick(t0 + k * beat, 0.7)
            if k % 2 == 1:
                tr.noise_hit(t0 + k * beat, 0.18, 0.35, 18, 0.3)
        for k in range(8):
            tr.noise_hit(t0 + k * beat / 2 + beat / 4, 0.04, 0.07, 80)
            note = root if k % 2 == 0 else root[:-1] + str(int(root[-1]) + 1)
            tr.tone(t0 + k * beat / 2, note, beat / 2 * 0.9, 0.28, "tri", 0.005, 0.05)
        shift = {"E2": 0, "C2": -4, "D2": -2}[root]
        for k, n in enumerate(riff):
            if bar >= 2:
                tr.pluck(t0 + k * beat / 2, _transpose(n, shift), beat, 0.22)
        if bar >= 4 and bar % 4 in (0, 1):
            for k, n in enumerate(hook[(bar % 2) * 8:(bar % 2) * 8 + 8]):
                if n:
                    tr.tone(t0 + k * beat / 2, n, beat / 2 * 0.85, 0.1, "sq", 0.005, 0.04, 0.004)
    tr.write_mp3(path)


def _transpose(note, semis):
    names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
    n, octave = note[:-1], int(note[-1])
    idx = names.index(n) + semis
    return names[idx % 12] + str(octave + idx // 12)


def build(res):
    title_theme(os.path.join(res, "sound/MD_Music_Logo.mp3"))
    game_theme(os.path.join(res, "sound/MD_Music_Backgroud.mp3"))
