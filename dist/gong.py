#!/usr/bin/env python3
"""Writes gong.wav, the sound the scoreboard plays at the end of a fight.

A struck metal plate: a few inharmonic partials, each dying away at its own
rate, with a short bright attack. Mono, 22,050 Hz, 16 bit, 2.5 s.

    python3 dist/gong.py            writes dist/gong.wav
"""

import math
import pathlib
import struct
import wave

RATE = 22050
DAUER = 2.5
# (frequency in Hz, amplitude, decay per second)
TEILTOENE = [
    (196.0, 1.00, 1.3),
    (301.0, 0.55, 1.9),
    (413.5, 0.40, 2.6),
    (587.0, 0.25, 3.4),
    (829.0, 0.15, 5.0),
    (1247.0, 0.08, 8.0),
]


def probe(t):
    wert = 0.0
    for freq, amp, abkl in TEILTOENE:
        # a slow beat between two close partials makes it sound like metal
        wert += amp * math.exp(-abkl * t) * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * (freq * 1.004) * t))
    anschlag = min(1.0, t / 0.004)
    return wert * anschlag


def main():
    n = int(RATE * DAUER)
    werte = [probe(i / RATE) for i in range(n)]
    spitze = max(abs(w) for w in werte)
    ziel = pathlib.Path(__file__).resolve().parent / "gong.wav"
    with wave.open(str(ziel), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(30000 * v / spitze)) for v in werte))


if __name__ == "__main__":
    main()
