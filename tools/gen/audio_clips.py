#!/usr/bin/env python3
"""Writes the placeholder sound clips into content/audio/ (22050 Hz, mono, 16-bit PCM).

Run by hand from anywhere: python3 tools/gen/audio_clips.py. The output is the same on every run
(fixed seeds), so regenerating leaves git clean unless this script changed.
"""

import math
import random
import struct
import wave
from pathlib import Path

RATE = 22050
PEAK = 0.8  # every clip is scaled to this peak, a little under full scale
OUT = Path(__file__).resolve().parents[2] / "content" / "audio"


def frames(seconds):
    return int(round(seconds * RATE))


def noise(count, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(count)]


def low_pass(signal, cutoff):
    """One-pole low-pass; `cutoff` is a number of hertz or a function of the sample index."""
    out, y = [], 0.0
    for i, x in enumerate(signal):
        hz = cutoff(i) if callable(cutoff) else cutoff
        a = 1.0 - math.exp(-2.0 * math.pi * hz / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def high_pass(signal, cutoff):
    lows = low_pass(signal, cutoff)
    return [x - l for x, l in zip(signal, lows)]


def tone(count, hz, phase=0.0):
    """A sine whose frequency may be a function of the sample index."""
    out = []
    for i in range(count):
        out.append(math.sin(phase))
        phase += 2.0 * math.pi * (hz(i) if callable(hz) else hz) / RATE
    return out


def fade_edges(signal, seconds=0.005):
    n = min(frames(seconds), len(signal) // 2)
    for i in range(n):
        signal[i] *= i / n
        signal[-1 - i] *= i / n
    return signal


def normalised(signal):
    top = max(abs(x) for x in signal) or 1.0
    return [x * PEAK / top for x in signal]


def whoosh(seconds, seed, low, high):
    n = frames(seconds)
    # The band rises and falls as the shield passes.
    sweep = lambda i: low + (high - low) * math.sin(math.pi * i / n)
    band = high_pass(low_pass(noise(n, seed), sweep), lambda i: sweep(i) * 0.3)
    return [x * math.sin(math.pi * i / n) ** 2 for i, x in enumerate(band)]


def thud():
    n = frames(0.25)
    body = tone(n, lambda i: 45.0 + 65.0 * math.exp(-i / frames(0.05)))
    click = low_pass(noise(n, 11), 1500.0)
    return [
        b * math.exp(-i / frames(0.07)) + 0.6 * c * math.exp(-i / frames(0.008))
        for i, (b, c) in enumerate(zip(body, click))
    ]


def tick():
    n = frames(0.06)
    ping = tone(n, 1800.0)
    grit = high_pass(noise(n, 23), 3000.0)
    return [(0.7 * p + 0.5 * g) * math.exp(-i / frames(0.012)) for i, (p, g) in
            enumerate(zip(ping, grit))]


def explosion():
    n = frames(0.8)
    roar = low_pass(noise(n, 37), lambda i: 200.0 + 1800.0 * math.exp(-i / frames(0.15)))
    rumble = tone(n, lambda i: 38.0 + 30.0 * math.exp(-i / frames(0.2)))
    attack = frames(0.005)
    return [
        (r * 4.0 + 0.5 * u) * min(1.0, i / attack) * math.exp(-i / frames(0.22))
        for i, (r, u) in enumerate(zip(roar, rumble))
    ]


def hiss():
    n = frames(2.0)
    rng = random.Random(41)
    air = high_pass(noise(n, 43), 2500.0)
    # Sparse crackles over the hiss, as a burning fuse spits.
    crackle = [0.0] * n
    for _ in range(60):
        at = rng.randrange(n - 200)
        for k in range(120):
            crackle[at + k] += rng.uniform(-1.0, 1.0) * math.exp(-k / 20.0)
    return [0.5 * a + 0.4 * c for a, c in zip(air, crackle)]


def glass():
    n = frames(0.6)
    rng = random.Random(53)
    out = [0.25 * x * math.exp(-i / frames(0.05)) for i, x in
           enumerate(high_pass(noise(n, 59), 4000.0))]
    # Shards: bright partials that start at scattered moments and ring briefly.
    for _ in range(14):
        start = rng.randrange(frames(0.25))
        hz = rng.uniform(2200.0, 7000.0)
        decay = frames(rng.uniform(0.03, 0.12))
        level = rng.uniform(0.3, 1.0)
        for k, s in enumerate(tone(n - start, hz)):
            out[start + k] += level * s * math.exp(-k / decay)
    return out


def button():
    half = frames(0.05)
    out = []
    for hz in (900.0, 1350.0):
        out += [s * math.exp(-i / frames(0.015)) for i, s in enumerate(tone(half, hz))]
    return out


def click():
    """A short bright tap for every interface button."""
    count = frames(0.045)
    body = tone(count, lambda i: 2200.0 - 900.0 * i / count)
    return [s * math.exp(-i / frames(0.008)) for i, s in enumerate(body)]


def locked():
    """Two low dull knocks, falling: the button is locked."""
    out = []
    for hz in (220.0, 165.0):
        knock = tone(frames(0.09), hz)
        out += [s * math.exp(-i / frames(0.025)) for i, s in enumerate(knock)]
    return out


CLIPS = {
    "throw_1": lambda: whoosh(0.35, 3, 300.0, 2500.0),
    "throw_2": lambda: whoosh(0.30, 5, 450.0, 3500.0),
    "hit_enemy": thud,
    "wall_hit": tick,
    "explosion": explosion,
    "fuse": hiss,
    "glass_break": glass,
    "button": button,
    "click": click,
    "locked": locked,
}


def write(path, signal):
    data = b"".join(struct.pack("<h", int(round(x * 32767))) for x in signal)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, make in CLIPS.items():
        signal = normalised(fade_edges(make()))
        write(OUT / f"{name}.wav", signal)
        print(f"{name}.wav: {len(signal) / RATE:.3f} s")


if __name__ == "__main__":
    main()
