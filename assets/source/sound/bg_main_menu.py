# Main-menu music: a bright plucked tune over C, Am, F, G, four bars at 120 bpm, looping.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from music import Loop, output  # noqa: E402

loop = Loop(bpm=120, beats=16)
for bar, (root, fifth) in enumerate([("C3", "G3"), ("A2", "E3"), ("F2", "C3"), ("G2", "D3")]):
    b = bar * 4
    for step, note in enumerate([root, fifth, root, fifth]):
        loop.tone(b + step, note, 0.9, 0.55, "triangle", decay=4)
    for half in range(8):
        loop.tick(b + half * 0.5, 0.25 if half % 2 else 0.4)
melody = ["E5", "G5", "C6", "G5", "E5", "C5", "E5", "A5", "A5", "F5", "C5", "F5", "D5", "G5", "B5", "G5"]
for i, note in enumerate(melody):
    loop.tone(i, note, 0.6, 0.3, "square", decay=7)
    loop.tone(i + 0.5, note, 0.3, 0.12, "sine", decay=9)
loop.write(output())
