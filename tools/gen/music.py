#!/usr/bin/env python3
"""Writes the game's music into content/audio/ (22050 Hz, mono, 16-bit PCM) with a small
synthesiser of its own: oscillators, envelopes, a few voices and a drum kit, played from note
lists written here.

- menu, area1 .. area5: loops of eight bars, one for the menu and one per level area, each with
  its own key, tempo and instruments. A loop's last notes ring on into its start, so it repeats
  without a seam.
- win: a short rising fanfare for a won level; lose: a falling sting for a lost one.

Run by hand from anywhere: python3 tools/gen/music.py. The output is the same on every run (fixed
seeds), so regenerating leaves git clean unless this script changed.
"""

import math
import random
import struct
import wave
from pathlib import Path

RATE = 22050
PEAK = 0.7  # music sits under the effects
OUT = Path(__file__).resolve().parents[2] / "content" / "audio"

# --- voices: one note of an instrument as a list of samples


def hertz(note):
    """Equal temperament from MIDI note numbers (69 is A 440)."""
    return 440.0 * 2 ** ((note - 69) / 12)


def envelope(count, attack, decay, sustain, release):
    """Attack, decay to the sustain level, hold, then release over the last `release` seconds."""
    a, d, r = (max(1, int(s * RATE)) for s in (attack, decay, release))
    out = []
    for i in range(count):
        if i < a:
            level = i / a
        elif i < a + d:
            level = 1 - (1 - sustain) * (i - a) / d
        else:
            level = sustain
        if i > count - r:
            level *= max(0.0, (count - i) / r)
        out.append(level)
    return out


def oscillator(shape, phase):
    """One sample of a waveform at `phase` (in cycles)."""
    p = phase % 1.0
    if shape == "sine":
        return math.sin(2 * math.pi * p)
    if shape == "triangle":
        return 4 * abs(p - 0.5) - 1
    if shape == "saw":
        return 2 * p - 1
    if shape == "square":
        return 1.0 if p < 0.5 else -1.0
    if shape == "pulse":
        return 1.0 if p < 0.25 else -1.0
    raise ValueError(shape)


# Each instrument: waveform, envelope (attack, decay, sustain, release), loudness, a vibrato
# depth in semitones and a one-pole low-pass cutoff in hertz (0 for none).
INSTRUMENTS = {
    "lead": ("square", (0.01, 0.08, 0.6, 0.06), 0.22, 0.12, 3200),
    "soft_lead": ("triangle", (0.02, 0.1, 0.7, 0.1), 0.4, 0.15, 0),
    "bell": ("sine", (0.002, 0.35, 0.25, 0.3), 0.35, 0.0, 0),
    "pluck": ("pulse", (0.003, 0.12, 0.15, 0.05), 0.2, 0.0, 2400),
    "bass": ("triangle", (0.005, 0.1, 0.8, 0.04), 0.5, 0.0, 0),
    "saw_bass": ("saw", (0.005, 0.1, 0.7, 0.04), 0.22, 0.0, 900),
    "pad": ("saw", (0.25, 0.3, 0.7, 0.4), 0.08, 0.08, 1400),
    "organ": ("sine", (0.02, 0.05, 0.9, 0.08), 0.22, 0.0, 0),
}


def low_pass(signal, cutoff):
    if not cutoff:
        return signal
    a = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for x in signal:
        y += a * (x - y)
        out.append(y)
    return out


def tone(instrument, note, seconds, velocity=1.0):
    shape, (attack, decay, sustain, release), loudness, vibrato, cutoff = INSTRUMENTS[instrument]
    count = int((seconds + release) * RATE)
    env = envelope(count, attack, decay, sustain, release)
    base = hertz(note)
    phase, out = 0.0, []
    for i in range(count):
        wobble = vibrato * math.sin(2 * math.pi * 5.5 * i / RATE) * min(1.0, i / (0.3 * RATE))
        phase += base * 2 ** (wobble / 12) / RATE
        sample = oscillator(shape, phase)
        if instrument == "organ":  # the octave and the twelfth above, as drawbars add them
            sample = 0.6 * sample + 0.25 * oscillator("sine", phase * 2) + \
                0.15 * oscillator("sine", phase * 3)
        out.append(sample * env[i] * loudness * velocity)
    return low_pass(out, cutoff)


NOISE = random.Random(7)  # the drums' noise, the same on every run


def drum(kind, velocity=1.0):
    """A kick (a falling sine), a snare (noise on a short tone) or a hat (bright noise)."""
    if kind == "kick":
        count, out, phase = int(0.25 * RATE), [], 0.0
        for i in range(count):
            t = i / RATE
            phase += (45 + 110 * math.exp(-t * 30)) / RATE
            out.append(math.sin(2 * math.pi * phase) * math.exp(-t * 14) * 0.9 * velocity)
        return out
    if kind == "snare":
        count = int(0.18 * RATE)
        return [(NOISE.uniform(-1, 1) * 0.5 + 0.3 * math.sin(2 * math.pi * 190 * i / RATE)) *
                math.exp(-i / RATE * 22) * 0.45 * velocity for i in range(count)]
    if kind == "hat":
        count, out, last = int(0.05 * RATE), [], 0.0
        for i in range(count):
            x = NOISE.uniform(-1, 1)
            out.append((x - last) * math.exp(-i / RATE * 70) * 0.12 * velocity)
            last = x
        return out
    raise ValueError(kind)


# --- songs: events on a timeline of beats, mixed into one buffer


class Song:
    def __init__(self, bpm, bars, beats_per_bar=4):
        self.beat = 60.0 / bpm
        self.length = int(round(bars * beats_per_bar * self.beat * RATE))
        self.events = []  # (start sample, samples)

    def note(self, instrument, note, beat, beats, velocity=1.0):
        self.events.append((int(beat * self.beat * RATE),
                            tone(instrument, note, beats * self.beat * 0.95, velocity)))

    def hit(self, kind, beat, velocity=1.0):
        self.events.append((int(beat * self.beat * RATE), drum(kind, velocity)))

    def render(self, loop):
        """The mix; in a loop, what rings on past the end is folded onto the start."""
        tail = max(start + len(samples) for start, samples in self.events)
        mix = [0.0] * (self.length if loop else tail)
        for start, samples in self.events:
            for i, s in enumerate(samples):
                j = start + i
                if j >= len(mix):
                    if not loop:
                        break
                    j %= len(mix)
                mix[j] += s
        peak = max(abs(s) for s in mix) or 1.0
        return [s * PEAK / peak for s in mix]


# Scales as semitone steps from the key's root.
MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]
DORIAN = [0, 2, 3, 5, 7, 9, 10]


def degree(root, scale, step):
    """The note `step` scale degrees above the root (0 is the root), across octaves."""
    octave, index = divmod(step, len(scale))
    return root + 12 * octave + scale[index]


def chord(root, scale, step):
    return [degree(root, scale, step + k) for k in (0, 2, 4)]


def melody(song, rng, instrument, root, scale, progression, rhythm):
    """A tune that walks the scale near each bar's chord: `rhythm` lists the note lengths of a
    bar in beats (a negative length is a rest); chord tones fall on the strong beats."""
    step = progression[0] + 7
    for bar, chord_step in enumerate(progression):
        beat = bar * 4.0
        for length in rhythm:
            if length < 0:
                beat -= length
                continue
            strong = (beat % 2) == 0
            if strong:
                choices = [chord_step + k + 7 * o for k in (0, 2, 4) for o in (0, 1)]
                step = min(choices, key=lambda c: (abs(c - step), rng.random()))
            else:
                step += rng.choice([-1, 1, 1, 2, -2])
                step = max(chord_step + 3, min(chord_step + 12, step))
            song.note(instrument, degree(root, scale, step), beat, length,
                      1.0 if strong else 0.85)
            beat += length


def accompany(song, root, scale, progression, bass, harmony, style):
    for bar, step in enumerate(progression):
        start = bar * 4.0
        notes = chord(root - 12, scale, step)
        if style == "arpeggio":
            for k in range(8):
                song.note(harmony, notes[k % 3] + 12 * (k // 3 % 2), start + k * 0.5, 0.5, 0.7)
        elif style == "offbeat":
            for k in range(4):
                for n in notes:
                    song.note(harmony, n + 12, start + k + 0.5, 0.4, 0.6)
        elif style == "held":
            for n in notes:
                song.note(harmony, n, start, 4, 1.0)
        bass_note = degree(root - 24, scale, step)
        if bass == "walking":
            for k, offset in enumerate((0, 4, 7, 4)):
                song.note("bass", bass_note + offset, start + k, 1)
        elif bass == "pulse":
            for k in range(8):
                song.note("saw_bass", bass_note + (12 if k % 2 else 0), start + k * 0.5, 0.5)
        else:
            song.note("bass", bass_note, start, 2)
            song.note("bass", bass_note + 7, start + 2, 2)


def drums(song, bars, pattern):
    """`pattern`: per beat of a bar, the hits on it ("k", "s", "h" and "h+" for an offbeat hat)."""
    for bar in range(bars):
        for beat, hits in enumerate(pattern):
            t = bar * 4 + beat
            for hit in hits.split():
                if hit == "k":
                    song.hit("kick", t)
                elif hit == "s":
                    song.hit("snare", t)
                elif hit == "h":
                    song.hit("hat", t)
                elif hit == "h+":
                    song.hit("hat", t + 0.5, 0.7)


ROCK = ["k h h+", "s h h+", "k h k h+", "s h h+"]
LIGHT = ["k h+", "h h+", "k h+", "s h+"]
SNEAK = ["k h+", "h+", "s h+", "h h+"]

LOOPS = {
    # name: bpm, key root, scale, progression (scale steps per bar), tune rhythm, tune voice,
    # harmony voice and style, bass style, drum pattern, seed
    "menu": (100, 60, MAJOR, [0, 5, 3, 4, 0, 5, 3, 4], [1, 1, 1.5, 0.5], "soft_lead",
             "pad", "held", "roots", LIGHT, 1),
    "area1": (120, 62, MAJOR, [0, 4, 5, 3, 0, 4, 3, 4], [1, 0.5, 0.5, 1, 1], "lead",
              "pluck", "offbeat", "walking", ROCK, 2),
    "area2": (108, 57, DORIAN, [0, 0, 3, 3, 5, 4, 0, 4], [0.5, -0.5, 0.5, 0.5, -1, 1], "pluck",
              "organ", "offbeat", "walking", SNEAK, 3),
    "area3": (132, 64, MINOR, [0, 5, 2, 6, 0, 5, 3, 4], [0.5, 0.5, 1, 0.5, 0.5, 1], "lead",
              "pad", "held", "pulse", ROCK, 4),
    "area4": (116, 65, MAJOR, [0, 3, 5, 4, 0, 3, 1, 4], [1, 1, 0.5, 0.5, 1], "bell",
              "pluck", "arpeggio", "roots", LIGHT, 5),
    "area5": (126, 59, MINOR, [0, 5, 3, 4, 0, 5, 6, 4], [1, 0.5, 0.5, 0.5, 0.5, 1], "lead",
              "organ", "arpeggio", "pulse", ROCK, 6),
}


def loop(name):
    bpm, root, scale, progression, rhythm, lead, harmony, style, bass, pattern, seed = LOOPS[name]
    bars = len(progression)
    song = Song(bpm, bars)
    melody(song, random.Random(seed), lead, root, scale, progression, rhythm)
    accompany(song, root, scale, progression, bass, harmony, style)
    drums(song, bars, pattern)
    return song.render(loop=True)


def win():
    song = Song(150, 2)
    for k, n in enumerate([60, 64, 67, 72, 76]):
        song.note("lead", n, k * 0.5, 0.5)
        song.note("bell", n + 12, k * 0.5, 0.5, 0.5)
    for n in (72, 76, 79, 84):
        song.note("lead" if n == 84 else "organ", n, 2.5, 3)
    song.note("bass", 48, 2.5, 3)
    song.hit("kick", 2.5)
    song.hit("snare", 2.5, 0.6)
    return song.render(loop=False)


def lose():
    song = Song(96, 2)
    for k, n in enumerate([67, 66, 65]):
        song.note("soft_lead", n, k * 0.75, 0.7)
    song.note("soft_lead", 64, 2.25, 2.5)
    for n in (52, 55, 58):
        song.note("organ", n, 2.25, 2.5, 0.7)
    song.note("bass", 40, 2.25, 2.5)
    return song.render(loop=False)


def write(name, samples):
    with wave.open(str(OUT / (name + ".wav")), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767))
                               for s in samples))


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name in LOOPS:
        write(name, loop(name))
    write("win", win())
    write("lose", lose())


if __name__ == "__main__":
    main()
