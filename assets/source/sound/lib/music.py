"""A tiny loop synthesiser for the game's music: notes on a beat grid, rendered into a buffer
exactly one loop long. A note that rings past the end wraps round to the start, so the loop
point falls inside continuous sound and plays without a click."""
import math
import random
import struct
import sys
import wave

RATE = 22050
NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def hz(name):
    """'A4' -> 440, 'C#5', 'Bb3'."""
    pitch = NOTE[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        pitch, rest = pitch + 1, rest[1:]
    elif rest[0] == "b":
        pitch, rest = pitch - 1, rest[1:]
    midi = 12 * (int(rest) + 1) + pitch
    return 440.0 * 2 ** ((midi - 69) / 12)


class Loop:
    def __init__(self, bpm, beats):
        self.spb = 60.0 / bpm
        self.length = int(round(beats * self.spb * RATE))
        self.buf = [0.0] * self.length
        self.rng = random.Random(7)

    def _add(self, start_beat, samples):
        start = int(round(start_beat * self.spb * RATE))
        n = self.length
        for i, v in enumerate(samples):
            self.buf[(start + i) % n] += v

    def tone(self, beat, name, beats, level, shape="triangle", decay=6.0):
        """A plucked tone: quick attack, exponential decay, a short release at its end."""
        f = hz(name)
        count = int(beats * self.spb * RATE)
        attack, release = int(0.004 * RATE), int(0.03 * RATE)
        out = []
        for i in range(count):
            t = i / RATE
            phase = (f * t) % 1.0
            if shape == "triangle":
                v = 4 * abs(phase - 0.5) - 1
            elif shape == "square":
                v = 0.6 if phase < 0.5 else -0.6
            else:
                v = math.sin(2 * math.pi * phase)
            env = math.exp(-decay * t) * min(1.0, i / attack) * min(1.0, (count - i) / release)
            out.append(v * env * level)
        self._add(beat, out)

    def tick(self, beat, level, seconds=0.04):
        """A hi-hat or shaker tick: noise through a crude high-pass, decaying fast."""
        count = int(seconds * RATE)
        prev = 0.0
        out = []
        for i in range(count):
            x = self.rng.uniform(-1, 1)
            out.append((x - prev) * 0.5 * level * math.exp(-i / (count / 4)))
            prev = x
        self._add(beat, out)

    def write(self, path, peak=0.5):
        top = max(abs(v) for v in self.buf) or 1.0
        scale = peak / top * 32767
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", int(round(v * scale))) for v in self.buf))


def output():
    if len(sys.argv) != 2:
        sys.exit("usage: SCRIPT OUT.wav")
    return sys.argv[1]
