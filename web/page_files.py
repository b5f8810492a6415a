#!/usr/bin/env python3
"""Build steps of the web page's folder, run by web/CMakeLists.txt.

characters ROOT OUT: every character the program can show, for the font subset: what can
  be typed and echoed, and each other character in the program's own sources.
compress FOLDER: beside each file a gzip (.gz) and a Brotli (.br) copy, for servers that
  send them to browsers that accept them; the same bytes on every build.
"""
import gzip
import pathlib
import sys

import brotli

# Folders whose texts never reach the screen.
NOT_SHOWN = {"tests", "bench", "fuzz", "scripts", "web", "python", "batch"}
COMPRESSED = {".html", ".js", ".css", ".wasm", ".woff2", ".txt", ".json"}


def characters(root, out):
    # Typed letters echo too: printable ASCII and the Latin-1 letters (à, è, é, ...).
    shown = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    for source in sorted(pathlib.Path(root).glob("*/*.[ch]*")):
        folder = source.relative_to(root).parts[0]
        if folder in NOT_SHOWN or folder.startswith((".", "build")):
            continue
        shown.update(c for c in source.read_text(encoding="utf-8") if ord(c) > 0x7F)
    pathlib.Path(out).write_text("".join(sorted(shown)), encoding="utf-8")


def compress(folder):
    for path in sorted(pathlib.Path(folder).rglob("*")):
        if not path.is_file() or path.suffix not in COMPRESSED:
            continue
        data = path.read_bytes()
        # mtime 0: the copies do not change when the files do not.
        path.with_name(path.name + ".gz").write_bytes(gzip.compress(data, 9, mtime=0))
        path.with_name(path.name + ".br").write_bytes(brotli.compress(data, quality=11))


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "characters":
        characters(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "compress":
        compress(sys.argv[2])
    else:
        sys.exit(__doc__)
