"""The README's Dask example, run as it stands: talpore.analyze mapped over a bag on a
local cluster of several worker processes gives what the calls give here."""
import os
import re
import tempfile
from pathlib import Path

import talpore

README = Path(__file__).resolve().parents[2] / "README.md"


def readme_example():
    blocks = re.findall(r"```python\n(.*?)```", README.read_text(), re.S)
    return next(b for b in blocks if "LocalCluster" in b)


def test_the_readme_example_maps_analyze_over_worker_processes():
    code = readme_example() + (
        "\nwith LocalCluster(n_workers=3, threads_per_worker=1, dashboard_address=None)"
        " as cluster, Client(cluster):\n"
        "    pids = db.from_sequence(range(12), npartitions=12)"
        ".map(lambda _: __import__('os').getpid()).compute()\n")
    # The workers' scratch folders go to a folder of the test's own, removed after.
    with tempfile.TemporaryDirectory() as scratch:
        saved = os.environ.get("TMPDIR"), tempfile.tempdir
        os.environ["TMPDIR"], tempfile.tempdir = scratch, scratch
        try:
            namespace = {}
            exec(compile(code, str(README), "exec"), namespace)
        finally:
            tempfile.tempdir = saved[1]
            if saved[0] is None:
                del os.environ["TMPDIR"]
            else:
                os.environ["TMPDIR"] = saved[0]
    expected = [talpore.analyze(**s, fields="margins")["margins"] for s in namespace["systems"]]
    assert namespace["margins"] == expected
    assert len(set(namespace["pids"]) - {os.getpid()}) > 1  # several worker processes
