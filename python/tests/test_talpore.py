"""talpore.analyze and analyze_many against the program's own JSON for the same options,
and against NumPy/SciPy where they compute the same thing."""
import json
import os
import random
import subprocess

import numpy as np
import pytest
from scipy import signal

import talpore

BINARY = os.environ.get("TALPORE_BINARY", "talpore")
SEVENTH = [1, 26.1, 139.94, 393.964, 745.0955, 857.53975, 426.33325, 34.765]


def program(args, stdin=None):
    return subprocess.run([BINARY, "analyze", *args], input=stdin, capture_output=True,
                          text=True, check=False)


def as_json(value):
    """A result as the JSON text holds it: arrays as lists, infinities as their words."""
    if isinstance(value, dict):
        return {k: as_json(v) for k, v in value.items()}
    if isinstance(value, (list, np.ndarray)):
        return [as_json(v) for v in value]
    if isinstance(value, float) and np.isinf(value):
        return "infinite" if value > 0 else "-infinite"
    return value.item() if isinstance(value, np.generic) else value


CASES = [
    (dict(num=[1, 2], den=[1, 3, 2], loop="closed"),
     ["--num", "1 2", "--den", "1 3 2", "--loop", "closed", "--report", "--bode", "0.01:4",
      "--step", "10", "--locus", "direct:30"]),
    (dict(num=[0.5, -1, 2, 3], den=SEVENTH, gain=0.5, sine=(1, 2, 5), locus=("inverse", 10)),
     ["--num", "0.5 -1 2 3", "--den", " ".join(map(str, SEVENTH)), "--gain", "0.5",
      "--report", "--bode", "0.01:4", "--sine", "1:2:5", "--locus", "inverse:10"]),
    (dict(num=[1, 0], den=[1, 0.4, 1, 0], report=False, bode=None, impulse=True, locus=None),
     ["--num", "1 0", "--den", "1 0.4 1 0", "--impulse"]),
    (dict(num=[1], den=[1, 0.4, 1], bode=(0.1, 2), step=8, fields="margins,step_metrics"),
     ["--num", "1", "--den", "1 0.4 1", "--report", "--bode", "0.1:2", "--step", "8",
      "--locus", "direct:30", "--fields", "margins,step_metrics"]),
]


@pytest.mark.parametrize("options,args", CASES)
def test_analyze_gives_the_programs_document(options, args):
    run = program(args)
    assert run.returncode == 0, run.stderr
    result = talpore.analyze(**options)
    if "frequency" in result:
        assert isinstance(result["frequency"]["magnitude_db"], np.ndarray)
    if "samples" in result.get("time", {}):
        assert result["time"]["samples"]["output"].dtype == float
    assert as_json(result) == json.loads(run.stdout)


@pytest.mark.parametrize("options,args", [
    (dict(num=[1], den=[5]), ["--num", "1", "--den", "5"]),
    (dict(num=[1], den=[1, 0, 1], bode=(0.1, 2)), ["--num", "1", "--den", "1 0 1",
                                                  "--bode", "0.1:2"]),
    (dict(num=[1], den=[1, 1], gain=0), ["--num", "1", "--den", "1 1", "--gain", "0"]),
    (dict(num=[1], den=[1, 1], locus=("around", 3)), ["--num", "1", "--den", "1 1",
                                                      "--locus", "around:3"]),
])
def test_a_refused_request_raises_with_the_programs_words(options, args):
    run = program(args)
    assert run.returncode in (2, 4)
    with pytest.raises(talpore.TalporeError) as error:
        talpore.analyze(**options)
    assert "talpore analyze: " + str(error.value) == run.stderr.splitlines()[0]


def random_systems(count, seed):
    rng = random.Random(seed)
    systems = []
    for i in range(count):
        den_degree = rng.randint(1, 7)
        num = [rng.randint(-500, 500) / 100 or 1 for _ in range(rng.randint(0, den_degree) + 1)]
        den = [rng.randint(-500, 500) / 100 or 1 for _ in range(den_degree + 1)]
        systems.append({"id": i, "num": num, "den": den, "gain": rng.choice([0.5, 1, 3]),
                        "loop": rng.choice(["open", "closed"])})
    return systems


def test_analyze_many_gives_the_stream_modes_lines_for_any_jobs():
    systems = random_systems(60, 7) + [{"id": "bad", "num": [1], "den": [1], "colour": 2}]
    options = ["--report", "--bode", "0.1:2", "--step", "5", "--fields", "report,margins,time"]
    run = program(["--systems", "-", *options],
                  stdin="".join(json.dumps(s) + "\n" for s in systems))
    assert run.returncode == 5
    expected = [json.loads(line) for line in run.stdout.splitlines()]
    for jobs in (1, 4):
        results = talpore.analyze_many(systems, jobs=jobs, bode=(0.1, 2), step=5, locus=None,
                                       fields="report,margins,time")
        assert [as_json(r) for r in results] == expected
    assert results[-1]["error"] == "chiave sconosciuta 'colour'"


def working(num, den, gain, loop):
    """The function analysed: H·N/D open, N/(D + H·N) closed (NumPy's polynomials)."""
    num, den = np.array(num, float), np.array(den, float)
    return (num, np.polyadd(den, gain * num)) if loop == "closed" else (gain * num, den)


def stable_systems(count, seed):
    """Distinct real and complex poles in the left half plane, as polynomials."""
    rng = np.random.default_rng(seed)
    for _ in range(count):
        poles = []
        while len(poles) < rng.integers(1, 7):
            if rng.random() < 0.5:
                poles.append(-rng.uniform(0.2, 5))
            else:
                sigma, omega = rng.uniform(0.2, 3), rng.uniform(0.5, 4)
                poles += [complex(-sigma, omega), complex(-sigma, -omega)]
        zeros = list(-rng.uniform(0.1, 6, size=rng.integers(0, len(poles))))
        yield (np.atleast_1d(np.real(np.poly(zeros))) * rng.uniform(0.5, 2),
               np.real(np.poly(poles)))


def test_roots_frequency_response_and_step_agree_with_scipy():
    for num, den in stable_systems(25, 3):
        result = talpore.analyze(num.tolist(), den.tolist(), bode=(0.01, 4), step=10,
                                 locus=None)
        n, d = working(num, den, 1, "open")
        poles = [complex(p["re"], p["im"]) for p in result["report"]["poles"]]
        assert len(poles) == len(d) - 1
        for want in np.roots(d):  # each reference pole has one of ours beside it
            assert min(abs(p - want) for p in poles) < 1e-7 * max(1, abs(want))

        f = result["frequency"]
        _, g = signal.freqs(n, d, worN=f["pulsation"])
        assert np.allclose(f["re"] + 1j * f["im"], g, rtol=1e-10, atol=1e-14 * np.abs(g).max())
        assert np.allclose(f["magnitude_db"], 20 * np.log10(np.abs(g)), rtol=0, atol=1e-9)

        samples = result["time"]["samples"]
        _, y = signal.step((n, d), T=samples["time"])
        assert np.allclose(samples["output"], y, rtol=1e-6, atol=1e-8 * np.abs(y).max())
