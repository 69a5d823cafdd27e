# Gameplay music: a creeping pizzicato walk in D minor, four bars at 96 bpm, looping.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from music import Loop, output  # noqa: E402

loop = Loop(bpm=96, beats=16)
walk = ["D3", "F3", "A3", "F3", "Bb2", "D3", "F3", "D3", "G2", "Bb2", "D3", "Bb2", "A2", "C#3", "E3", "A2"]
for i, note in enumerate(walk):
    loop.tone(i, note, 0.5, 0.6, "triangle", decay=9)
    loop.tick(i + 0.5, 0.22, 0.03)
for beat, note in [(1.5, "A4"), (3.5, "F4"), (5.5, "D5"), (7.5, "Bb4"), (9.5, "G4"), (11.5, "D5"),
                   (13.5, "E5"), (14.75, "C#5")]:
    loop.tone(beat, note, 0.4, 0.25, "sine", decay=8)
loop.write(output())
