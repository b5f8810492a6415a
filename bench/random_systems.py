#!/usr/bin/python3
"""COUNT random stable systems of degree 2..7 as JSON Lines for the stream benchmarks:
distinct poles in the left half plane (real or complex pairs), a numerator of lower
degree, a feedback gain, open or closed loop. The same seed gives the same lines.
Usage: random_systems.py COUNT [SEED]"""
import json
import random
import sys

import numpy as np


def system(rng, index):
    poles = []
    while len(poles) < rng.randint(2, 7):
        if rng.random() < 0.5:
            poles.append(-rng.uniform(0.2, 5))
        else:
            sigma, omega = rng.uniform(0.2, 3), rng.uniform(0.5, 4)
            poles += [complex(-sigma, omega), complex(-sigma, -omega)]
    poles = poles[:7]
    if len(poles) % 2 == 1 and isinstance(poles[-1], complex):
        poles[-1] = -abs(poles[-1].real)
    zeros = [-rng.uniform(0.1, 6) for _ in range(rng.randint(0, len(poles) - 1))]
    return {"id": index, "num": [round(c, 6) for c in np.real(np.poly(zeros)).tolist()] if zeros else [1.0],
            "den": [round(c, 6) for c in np.real(np.poly(poles)).tolist()],
            "gain": rng.choice([0.5, 1, 2]), "loop": rng.choice(["open", "closed"])}


def main():
    count, seed = int(sys.argv[1]), int(sys.argv[2]) if len(sys.argv) > 2 else 1
    rng = random.Random(seed)
    out = sys.stdout
    for i in range(count):
        out.write(json.dumps(system(rng, i)) + "\n")


if __name__ == "__main__":
    main()
