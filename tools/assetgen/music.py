"""The two music loops, synthesised note by note: a mallet or pulse lead, a bass line, off-beat
chords and a drum kit, each placed in the stereo picture, in sections that build and drop.

The loop is a whole number of bars. A note that rings past the end is folded back onto the start,
so the last sample runs into the first. MP3 adds the encoder's delay before the music and padding
after it; the encoder is given a wrapped copy (the loop's tail before it, its head after it) and the
LAME tag's delay and padding are widened to cover that copy, so a gapless decoder (mpg123, which
SDL_mixer plays MP3 with) gives back exactly one loop, with the codec settled at both ends."""
import math
import os
import random
import struct
import subprocess
import tempfile
import wave
from array import array

from . import soundcheck

RATE = 44100
TABLE = 2048
NAMES = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}
TARGET_LUFS = -15.5
CEILING = 10 ** (-4.5 / 20)
CONTEXT = 2304  # samples of wrapped loop on each side of the encoded copy: two MP3 frames


def freq(name):
    return 440.0 * 2 ** ((NAMES[name[:-1]] + 12 * (int(name[-1]) + 1) - 69) / 12)


def _table(harmonics):
    """One period of a band-limited wave from (harmonic, amplitude) pairs, peak 1."""
    t = [sum(a * math.sin(2 * math.pi * h * i / TABLE) for h, a in harmonics) for i in range(TABLE)]
    peak = max(abs(v) for v in t)
    return [v / peak for v in t]


WAVES = {
    "pulse": _table([(h, 1 / h) for h in (1, 3, 5, 7, 9)] + [(2, 0.3), (4, 0.12)]),
    "tri": _table([(h, (-1) ** (h // 2) / (h * h)) for h in (1, 3, 5, 7)]),
    "organ": _table([(1, 1), (2, 0.5), (3, 0.25), (4, 0.12)]),
    "mallet": _table([(1, 1), (4, 0.28), (10, 0.07)]),
}


def _pan_gains(pan):
    """Constant-power gains for a place from -1 (left) to 1 (right), both 1 at the centre."""
    angle = (pan + 1) * math.pi / 4
    return math.cos(angle) * math.sqrt(2), math.sin(angle) * math.sqrt(2)


class Track:
    """One stereo loop of `bars` bars at `bpm`; times are in eighth notes from the loop's start."""

    def __init__(self, bpm, bars, seed):
        self.eighth = round(RATE * 30 / bpm)
        self.n = bars * 8 * self.eighth
        self.left = array("d", bytes(8 * self.n))
        self.right = array("d", bytes(8 * self.n))
        self.rand = random.Random(seed)
        self._notes = {}
        self.pan = 0.0  # where the next sounds are placed

    def add(self, at, samples):
        i0, n = int(at * self.eighth) % self.n, self.n
        gl, gr = _pan_gains(self.pan)
        left, right = self.left, self.right
        for k, v in enumerate(samples):
            left[(i0 + k) % n] += v * gl
            right[(i0 + k) % n] += v * gr

    def voice(self, at, note, eighths, vol, wave, decay, attack=0.004, vibrato=0.0):
        """A note from a wave table, with a short attack, an exponential decay and a soft release."""
        key = (note, eighths, vol, wave, decay, attack, vibrato)
        if key not in self._notes:
            f = freq(note)
            table = WAVES[wave]
            total = int(eighths * self.eighth)
            release = min(total // 3, int(0.03 * RATE))
            out, ph = [], 0.0
            for k in range(total):
                t = k / RATE
                env = min(1.0, t / attack) * math.exp(-t * decay)
                if k > total - release:
                    env *= (total - k) / release
                ph += f * (1 + vibrato * math.sin(2 * math.pi * 5.5 * t)) / RATE
                out.append(table[int(ph * TABLE) % TABLE] * env * vol)
            self._notes[key] = out
        self.add(at, self._notes[key])

    def kick(self, at, vol):
        if "kick" not in self._notes:
            out, ph = [], 0.0
            for k in range(int(0.22 * RATE)):
                t = k / RATE
                ph += (48 + 120 * math.exp(-t * 35)) / RATE
                out.append(math.sin(2 * math.pi * ph) * math.exp(-t * 16) * min(1.0, t / 0.002))
            self._notes["kick"] = out
        self.add(at, [v * vol for v in self._notes["kick"]])

    def noise(self, at, seconds, vol, decay, tone=0.0, bright=0.6):
        """A fresh noise burst each time (snare and hats), high-passed by `bright`, with an optional body."""
        out, prev = [], 0.0
        for k in range(int(seconds * RATE)):
            t = k / RATE
            w = self.rand.uniform(-1, 1)
            v = (w - prev * bright) * (1 - tone) + tone * math.sin(2 * math.pi * 185 * t)
            prev = w
            out.append(v * math.exp(-t * decay) * min(1.0, t / 0.001) * vol)
        self.add(at, out)

    def snare(self, at, vol=0.45):
        self.noise(at, 0.2, vol, 20, tone=0.35)

    def hat(self, at, vol=0.12, open_=False):
        self.noise(at, 0.12 if open_ else 0.04, vol, 25 if open_ else 90, bright=0.95)

    def mastered(self):
        """Both channels at the target loudness, without DC, their peaks rounded off below the ceiling."""
        channels = []
        for buf in (self.left, self.right):
            mean = sum(buf) / self.n
            channels.append([v - mean for v in buf])
        gain = 10 ** ((TARGET_LUFS - loudness(channels)) / 20)
        knee = CEILING * 0.7
        out = []
        for buf in channels:
            soft = []
            for v in buf:
                x = v * gain
                a = abs(x)
                if a > knee:
                    a = knee + (CEILING - knee) * math.tanh((a - knee) / (CEILING - knee))
                    x = math.copysign(a, x)
                soft.append(x)
            out.append(soft)
        return out

    def write_mp3(self, path, bitrate=160):
        left, right = self.mastered()
        wrapped = [(buf[-CONTEXT:] + buf + buf[:CONTEXT]) for buf in (left, right)]
        pcm = b"".join(struct.pack("<hh", int(round(l * 32767)), int(round(r * 32767))) for l, r in zip(*wrapped))
        with tempfile.TemporaryDirectory(prefix="mel_music_") as tmp:
            wav = os.path.join(tmp, "m.wav")
            with wave.open(wav, "wb") as w:
                w.setnchannels(2)
                w.setsampwidth(2)
                w.setframerate(RATE)
                w.writeframes(pcm)
            mp3 = os.path.join(tmp, "m.mp3")
            subprocess.run(["lame", "--quiet", "-m", "j", "-b", str(bitrate), "--cbr", "-q", "2", wav, mp3],
                           check=True)
            with open(mp3, "rb") as f:
                data = bytearray(f.read())
            widen_gapless_trim(data, CONTEXT, CONTEXT)
            with open(mp3, "wb") as f:
                f.write(data)
            return soundcheck.install(mp3, path, "music")


def _biquad(x, b0, b1, b2, a1, a2):
    y, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for v in x:
        o = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, o
        y.append(o)
    return y


def loudness(channels):
    """Loudness (LUFS) of the whole loop, K-weighted as EBU R128 has it; ungated, the loop never rests."""
    k = math.tan(math.pi * 1681.974450955533 / RATE)
    q, vh = 0.7071752369554196, 10 ** (3.999843853973347 / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    k = math.tan(math.pi * 38.13547087602444 / RATE)
    q = 0.5003270373238773
    p0 = 1 + k / q + k * k
    high_pass = (1, -2, 1, 2 * (k * k - 1) / p0, (1 - k / q + k * k) / p0)
    power = 0.0
    for buf in channels:
        weighted = _biquad(_biquad(buf, *shelf), *high_pass)
        power += sum(v * v for v in weighted) / len(weighted)
    return -0.691 + 10 * math.log10(power)


def _crc16(data):
    """The CRC of the LAME tag (CRC-16, polynomial 0x8005, bits reflected, starting at 0)."""
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def widen_gapless_trim(data, more_delay, more_padding):
    """Adds to the encoder delay and padding the LAME tag tells a gapless decoder to drop."""
    tag = max(data.find(b"Info"), data.find(b"Xing"))
    lame = tag + 120
    if tag < 0 or data[lame:lame + 4] != b"LAME":
        raise soundcheck.SoundRejected("lame wrote no LAME tag: the loop cannot be trimmed")
    frame = data.find(b"\xff", 0, tag)
    crc_at = lame + 34
    if _crc16(data[frame:crc_at]) != struct.unpack(">H", data[crc_at:crc_at + 2])[0]:
        raise soundcheck.SoundRejected("the LAME tag's CRC does not match: unknown tag layout")
    packed = int.from_bytes(data[lame + 21:lame + 24], "big")
    delay, padding = (packed >> 12) + more_delay, (packed & 0xFFF) + more_padding
    if delay > 0xFFF or padding > 0xFFF:
        raise soundcheck.SoundRejected("the wrapped copy is longer than the LAME tag can trim")
    data[lame + 21:lame + 24] = ((delay << 12) | padding).to_bytes(3, "big")
    data[crc_at:crc_at + 2] = struct.pack(">H", _crc16(data[frame:crc_at]))


def _play(track, line, start, wave, vol, decay, vibrato=0.0, octave=0, pan=0.0):
    """Plays a line written as "NOTE:EIGHTHS ..." ("-" for a rest) from eighth `start`."""
    at = start
    track.pan = pan
    for token in line.split():
        note, eighths = token.split(":")
        eighths = float(eighths)
        if note != "-" and vol > 0:
            if octave:
                note = note[:-1] + str(int(note[-1]) + octave)
            track.voice(at, note, eighths, vol, wave, decay, vibrato=vibrato)
        at += eighths
    return at


# How loud each part plays in a section: the loop builds from a light opening, drops to a break
# without kick and bass, and comes back in full.
FULL = {"kick": 1.0, "snare": 1.0, "hat": 1.0, "shaker": 1.0, "bass": 1.0, "chords": 1.0, "lead": 1.0}
LIGHT = {"kick": 0.0, "snare": 0.0, "hat": 0.5, "shaker": 0.0, "bass": 0.45, "chords": 0.7, "lead": 0.55}
BREAK = {"kick": 0.0, "snare": 0.3, "hat": 1.0, "shaker": 1.0, "bass": 0.0, "chords": 1.0, "lead": 0.8}


def _drums(track, bar, fill, mix, kick=0.45, air=1.0):
    t0 = bar * 8
    track.pan = 0.0
    if mix["kick"]:
        for k in (0, 3, 4) if not fill else (0, 3, 4, 6):
            track.kick(t0 + k, kick * mix["kick"])
    if mix["snare"]:
        track.pan = 0.1
        for k in (2, 6) if not fill else (2, 5, 6, 7):
            track.snare(t0 + k, (0.42 if k in (2, 6) else 0.25) * mix["snare"])
    track.pan = 0.7
    for k in range(8):
        track.hat(t0 + k, (0.1 if k % 2 else 0.16) * mix["hat"] * air, open_=(k == 7 and not fill))
    if mix["shaker"]:  # sixteenths on the other side, for the air a phone speaker plays well
        track.pan = -0.7
        for k in range(16):
            track.hat(t0 + k / 2, (0.09 if k % 2 else 0.05) * mix["shaker"] * air)


def _bass_and_chords(track, bar, root, chord, mix, bass=0.24, bass_octave=2, chord_wave="organ"):
    t0 = bar * 8
    low, high = f"{root}{bass_octave}", f"{root}{bass_octave + 1}"
    track.pan = 0.0
    if mix["bass"]:
        for k, note in enumerate((low, low, high, low, low, high, low, high)):
            track.voice(t0 + k, note, 0.9, (1.0 if k % 2 == 0 else 0.7) * bass * mix["bass"], "tri", 6)
    for k in (1, 3, 5, 7):  # off-beat stabs: the bounce of a cheerful arcade tune, spread wide
        for place, note in zip((-0.9, 0.2, 0.9), chord):
            track.pan = place
            track.voice(t0 + k, note, 0.6, 0.06 * mix["chords"], chord_wave, 9)


TITLE_CHORDS = [("C", ["E4", "G4", "C5"]), ("A", ["E4", "A4", "C5"]), ("F", ["F4", "A4", "C5"]),
                ("G", ["D4", "G4", "B4"])]
TITLE_TUNE = [
    "C5:1 E5:1 G5:2 E5:1 G5:1 A5:2", "G5:2 E5:1 C5:1 E5:4", "F5:1 A5:1 C6:2 A5:1 F5:1 A5:2", "G5:3 F5:1 E5:2 D5:2",
    "C5:1 E5:1 G5:2 E5:1 G5:1 A5:2", "C6:2 A5:1 G5:1 E5:4", "F5:1 E5:1 D5:1 C5:1 D5:2 A4:2", "B4:2 D5:2 G5:4",
    "E5:1 E5:1 G5:1 E5:1 C6:2 B5:1 A5:1", "A5:2 E5:2 C5:4", "A5:1 G5:1 F5:1 A5:1 C6:2 A5:2", "G5:1 A5:1 G5:1 F5:1 D5:4",
    "C5:1 D5:1 E5:1 G5:1 A5:2 G5:2", "E5:1 G5:1 A5:1 C6:1 E6:4", "D6:1 C6:1 A5:1 F5:1 G5:2 B4:2", "C5:4 -:2 G4:2",
]


TITLE_SECTIONS = [LIGHT] * 4 + [FULL] * 8 + [BREAK] * 2 + [FULL] * 2


def title_theme(path):
    """A sunny C major tune on a marimba over a bouncing bass, off-beat organ and a light kit."""
    tr = Track(bpm=112, bars=16, seed=7)
    for bar, line in enumerate(TITLE_TUNE):
        root, chord = TITLE_CHORDS[bar % 4]
        mix = TITLE_SECTIONS[bar]
        _bass_and_chords(tr, bar, root, chord, mix)
        _drums(tr, bar, bar % 8 == 7, mix, air=2.2)
        _play(tr, line, bar * 8, "mallet", 0.5 * mix["lead"], 5, pan=-0.35)
        if bar >= 8:  # the second half doubles the tune an octave down, a little softer, on the other side
            _play(tr, line, bar * 8, "mallet", 0.18 * mix["lead"], 7, octave=-1, pan=0.7)
        if mix is BREAK:  # and the break has it an octave up as well, high on the left
            _play(tr, line, bar * 8 + 0.5, "mallet", 0.12, 6, octave=1, pan=-0.6)
    return tr.write_mp3(path)


GAME_CHORDS = [("G", ["D4", "G4", "B4"]), ("E", ["E4", "G4", "B4"]), ("C", ["E4", "G4", "C5"]),
               ("D", ["D4", "F#4", "A4"])]
GAME_TUNE = [
    "G5:1 G5:1 D5:1 G5:1 B5:2 A5:1 G5:1", "E5:2 G5:1 B5:1 E6:2 D6:2", "C6:1 B5:1 A5:1 G5:1 E5:2 G5:2",
    "F#5:1 G5:1 A5:1 D5:1 F#5:2 A5:2",
    "G5:1 G5:1 D5:1 G5:1 B5:2 D6:2", "E6:1 D6:1 B5:1 G5:1 E5:4", "C6:1 C6:1 B5:1 A5:1 G5:1 E5:1 C5:2",
    "D5:1 E5:1 F#5:1 A5:1 G5:4",
    "B5:2 -:1 B5:1 A5:1 G5:1 E5:2", "G5:2 -:1 E5:1 D5:1 E5:1 G5:2", "C6:2 -:1 C6:1 B5:1 A5:1 G5:2",
    "A5:1 B5:1 A5:1 F#5:1 D5:4",
    "B5:2 -:1 B5:1 D6:1 B5:1 G5:2", "E6:2 D6:1 B5:1 G5:1 B5:1 E5:2", "C6:1 B5:1 A5:1 B5:1 C6:1 E6:1 G5:2",
    "A5:1 G5:1 F#5:1 E5:1 D5:4",
    "G4:1 B4:1 D5:1 G5:1 D5:1 B4:1 G4:2", "E4:1 G4:1 B4:1 E5:1 B4:1 G4:1 E4:2", "C5:1 E5:1 G5:1 C6:1 G5:1 E5:1 C5:2",
    "D5:1 F#5:1 A5:1 D6:1 A5:2 F#5:2",
    "G5:1 A5:1 B5:1 D6:1 G6:2 D6:2", "E6:1 D6:1 B5:1 G5:1 B5:2 E5:2", "C6:1 E6:1 D6:1 C6:1 B5:1 A5:1 G5:2",
    "F#5:1 E5:1 F#5:1 A5:1 G5:2 D5:2",
]


GAME_SECTIONS = [LIGHT] * 4 + [FULL] * 12 + [BREAK] * 4 + [FULL] * 4


def game_theme(path):
    """A quick G major chase: a pulse lead with a touch of vibrato, eighth-note bass and a busier kit."""
    tr = Track(bpm=144, bars=24, seed=13)
    for bar, line in enumerate(GAME_TUNE):
        root, chord = GAME_CHORDS[bar % 4]
        mix = GAME_SECTIONS[bar]
        _bass_and_chords(tr, bar, root, chord, mix, bass=0.13, chord_wave="tri")
        _drums(tr, bar, bar % 4 == 3, mix, kick=0.25)
        _play(tr, line, bar * 8, "pulse", 0.16 * mix["lead"], 3, vibrato=0.003, pan=-0.3)
        # A short echo on the right gives the lead some room.
        _play(tr, line, bar * 8 + 0.25, "mallet", 0.12 * mix["lead"], 8, pan=0.75)
        if bar >= 20:  # the last section sparkles an octave up
            _play(tr, line, bar * 8, "mallet", 0.08, 7, octave=1, pan=-0.5)
    return tr.write_mp3(path)


def build(res):
    with tempfile.TemporaryDirectory(prefix="mel_music_set_") as staging:
        for name, theme in (("sound/MD_Music_Logo.mp3", title_theme), ("sound/MD_Music_Backgroud.mp3", game_theme)):
            print("  " + theme(os.path.join(staging, name)))
        # Both loops are checked together too: they must be as loud as each other.
        return soundcheck.install_set(staging, res)
