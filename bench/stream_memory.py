#!/usr/bin/python3
"""The stream mode's peak memory for 10^3 .. 10^6 input lines: flat, since only a window
of lines is held at once. Each run gets its lines from a pipe as they are made (never a
file of them all) and its peak resident size is read from the kernel's accounting.
Usage: bench/stream_memory.py [BUILD]   (build)"""
import json
import resource
import subprocess
import sys
import threading

SIZES = (10**3, 10**4, 10**5, 10**6)


def feed(pipe, count):
    for start in range(0, count, 1000):
        pipe.write("".join(
            json.dumps({"id": i, "num": [1, 1 + i % 7], "den": [1, 2 + i % 5, 3 + i % 11]}) + "\n"
            for i in range(start, min(count, start + 1000))).encode())
    pipe.close()


def one(binary, count):
    """Runs the stream on `count` lines; prints the lines out and the peak in KiB."""
    child = subprocess.Popen([binary, "analyze", "--systems", "-", "--report", "--bode", "0.1:2",
                              "--fields", "report,margins"],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    writer = threading.Thread(target=feed, args=(child.stdin, count))
    writer.start()
    lines = sum(1 for _ in child.stdout)
    writer.join()
    child.wait()
    print(lines, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)


def main():
    if sys.argv[1:2] == ["--one"]:
        one(sys.argv[2], int(sys.argv[3]))
        return
    binary = (sys.argv[1] if len(sys.argv) > 1 else "build") + "/talpore"
    for count in SIZES:
        # A process of its own per size: the children's peak is the one run's.
        out = subprocess.run([sys.executable, __file__, "--one", binary, str(count)],
                             capture_output=True, text=True, check=True).stdout.split()
        print(f"{count:>8} lines in, {out[0]:>8} out: peak {int(out[1]) / 1024:6.1f} MiB")


if __name__ == "__main__":
    main()
