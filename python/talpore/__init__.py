"""The analyses of ``talpore analyze`` from Python, over the same C++ core.

``analyze`` returns the JSON document of one run as dicts and lists, with the sampled
series (the frequency response's and the time samples) as NumPy arrays;
``analyze_many`` the results of the stream mode (``talpore analyze --systems``).
"""
import json

import numpy as np

from . import _core

__all__ = ["analyze", "analyze_many", "TalporeError", "__version__"]
__version__ = _core.version

# The JSON document's sampled series, by section: NumPy arrays here.
_SERIES = {
    "frequency": ("pulsation", "magnitude_db", "phase_rad", "phase_deg", "re", "im"),
}
_INFINITE = {"infinite": np.inf, "-infinite": -np.inf}


class TalporeError(ValueError):
    """A request the command line would refuse, with its message."""


def _number(value):
    """A number as the command line reads it back to the same double."""
    if isinstance(value, str):
        return value
    if isinstance(value, (int, np.integer)) and not isinstance(value, bool):
        return str(int(value))
    return repr(float(value))


def _text(value):
    if isinstance(value, (list, tuple, np.ndarray)):
        return " ".join(_number(v) for v in value)
    return _number(value)


def _joined(value, separator=":"):
    if isinstance(value, str):
        return value
    return separator.join(_number(v) for v in value)


def _options(report, bode, step, impulse, sine, duration, locus, fields):
    """The command line's options for these keyword arguments (None leaves one out)."""
    args = []
    if report:
        args.append("--report")
    if bode is not None:
        args += ["--bode", _joined(bode)]
    for name, value in (("--step", step), ("--impulse", impulse)):
        if value is True:
            args.append(name)
        elif value is not None and value is not False:
            args += [name, _number(value)]
    if sine is not None:
        args += ["--sine", _joined(sine)]
    if duration is not None:
        args += ["--duration", _number(duration)]
    if locus is not None:
        args += ["--locus", _joined(locus)]
    if fields is not None:
        args += ["--fields", _joined(fields, ",")]
    return args


def _arrays(document):
    """The sampled series of a document as float arrays ("infinite" as inf)."""
    for section, names in _SERIES.items():
        part = document.get(section)
        for name in names if part else ():
            if name in part:
                part[name] = np.array([_INFINITE.get(v, v) for v in part[name]], dtype=float)
    samples = document.get("time", {}).get("samples")
    if samples:
        for name in ("time", "output"):
            samples[name] = np.array(samples[name], dtype=float)
    return document


def analyze(num, den, gain=1, loop="open", report=True, bode=(0.01, 4), step=10,
            locus=("direct", 30), impulse=None, sine=None, duration=None, fields=None):
    """The document of ``talpore analyze`` for G(s) = num/den with feedback gain H.

    num, den: coefficients from the highest power down (or a text "1 2"). bode:
    (wmin, decades); step, impulse: a duration, or True for the expansion alone; sine:
    (amplitude, pulsation[, duration]); locus: ("direct" or "inverse", kmax); fields: the
    parts to keep, as --fields. None (or False) leaves an analysis out. Raises
    TalporeError with the command line's message for a refused request.
    """
    if sine is not None or impulse is not None:
        step = None
    args = ["--num", _text(num), "--den", _text(den), "--gain", _text(gain), "--loop", loop]
    args += _options(report, bode, step, impulse, sine, duration, locus, fields)
    try:
        return _arrays(json.loads(_core.analyze_json(args)))
    except ValueError as error:
        if isinstance(error, json.JSONDecodeError):
            raise
        raise TalporeError(str(error)) from None


def analyze_many(systems, jobs=None, report=True, bode=(0.01, 4), step=10,
                 locus=("direct", 30), impulse=None, sine=None, duration=None, fields=None):
    """The results of the stream mode for these systems, in their order.

    Each system is a dict as a line of ``--systems`` ({"id", "num", "den", "gain",
    "loop", ...}); the keyword arguments are the command line's options, as for
    analyze. A system that is refused gives {"id", "line", "exit_code", "error"} in its
    place. jobs: threads (default: one per core).
    """
    if sine is not None or impulse is not None:
        step = None
    lines = [json.dumps(s) for s in systems]
    args = _options(report, bode, step, impulse, sine, duration, locus, fields)
    results = _core.analyze_lines(lines, args, jobs or 0)
    return [_arrays(json.loads(line)) for line in results]
