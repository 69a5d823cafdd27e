# Chase music: a driving staccato pulse in E minor, four bars at 144 bpm, looping.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from music import Loop, output  # noqa: E402

loop = Loop(bpm=144, beats=16)
roots = ["E2", "E2", "C3", "D3"]
for bar, root in enumerate(roots):
    for eighth in range(8):
        loop.tone(bar * 4 + eighth * 0.5, root, 0.4, 0.5, "square", decay=12)
        loop.tick(bar * 4 + eighth * 0.5 + 0.25, 0.3, 0.025)
for i, note in enumerate(["B4", "E5", "G5", "E5", "B4", "E5", "A5", "G5",
                          "C5", "E5", "G5", "E5", "D5", "F#5", "A5", "F#5"]):
    loop.tone(i, note, 0.45, 0.22, "triangle", decay=6)
loop.write(output())
