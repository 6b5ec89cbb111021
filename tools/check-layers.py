#!/usr/bin/python3
"""Fails when an #include of src/ goes against the layer order.

The order is the block that follows the line "<!-- layer order -->" in
docs/architecture.md: one line per layer, lowest first. A folder may include
its own files and any folder of a lower line; folders on the same line may
not include one another, unless the line ends with "(together)". Every folder
directly under src/ and under src/platform/ must be named there, so a new
folder gets its place in the order before it gets code.

  tools/check-layers.py [REPO]        (default: the repository of this script)
  tools/check-layers.py --self-test   (the check finds what it must, on a small tree)

Prints each include against the order as "file:line: ..." and exits 1; prints
a one-line summary and exits 0 when there is none.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
MARKER = "<!-- layer order -->"


def read_order(doc):
    """{folder: (rank, line number in the doc, together)} from the doc's block."""
    with open(doc, encoding="utf-8") as f:
        lines = f.read().splitlines()
    try:
        start = lines.index(MARKER)
    except ValueError:
        sys.exit(f"check-layers: {doc}: no line \"{MARKER}\"")
    order, rank, fenced = {}, 0, False
    for n, line in enumerate(lines[start + 1:], start + 2):
        if line.startswith("```"):
            if fenced:
                break
            fenced = True
            continue
        words = line.split("#", 1)[0].split()
        if not fenced or not words:
            continue
        together = words[-1] == "(together)"
        if together:
            words = words[:-1]
        for w in words:
            if w in order:
                sys.exit(f"check-layers: {doc}:{n}: \"{w}\" is named twice")
            order[w] = (rank, n, together)
        rank += 1
    if not order:
        sys.exit(f"check-layers: {doc}: the block after \"{MARKER}\" names no folder")
    return order


def folder_of(rel):
    """The layer a path under src/ belongs to: "driving", "platform/core", ..."""
    parts = rel.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def self_test():
    """Runs the check on a made-up tree: each include against the order is
    found, and the allowed ones are not."""
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as repo:
        def put(rel, text):
            os.makedirs(os.path.dirname(os.path.join(repo, rel)), exist_ok=True)
            with open(os.path.join(repo, rel), "w", encoding="utf-8") as f:
                f.write(text)
        put("docs/architecture.md", MARKER + "\n```\nplatform/core platform/input (together)\nlow\nleft right\nhigh\n```\n")
        put("src/platform/core/A.h", '#include "platform/input/B.h"\n')   # together: allowed
        put("src/platform/input/B.h", '#include "platform/core/A.h"\n#include "low/L.h"\n')  # game from the engine
        put("src/low/L.h", '#include "platform/core/A.h"\n#include "L2.h"\n')  # down, and its own folder
        put("src/low/L2.h", "")
        put("src/left/X.h", '#include "low/L.h"\n#include "right/Y.h"\n')  # down; a sibling
        put("src/right/Y.h", "")
        put("src/high/H.h", '#  include <left/X.h>\n#include "right/Y.h"\n')
        put("src/low/Up.cpp", '#include "high/H.h"\n#include <vector>\n')  # up; a system header
        put("src/extra/E.h", "")  # a folder without a place
        run = subprocess.run([sys.executable, os.path.abspath(__file__), repo], capture_output=True, text=True)
    got = sorted(line.split(":")[0] + ":" + line.split(":")[1] for line in run.stdout.splitlines()
                 if line.startswith("src/") and ": includes" in line)
    want = ["src/left/X.h:2", "src/low/Up.cpp:1", "src/platform/input/B.h:2"]
    ok = run.returncode == 1 and got == want and "src/extra/: a folder without a place" in run.stdout
    print(run.stdout, end="")
    print("check-layers self-test: " + ("passed" if ok else f"FAILED (status {run.returncode}, found {got}, want {want})"))
    return 0 if ok else 1


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    repo = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    src = os.path.join(repo, "src")
    doc = os.path.join(repo, "docs", "architecture.md")
    order = read_order(doc)
    problems = []

    for top in sorted(os.listdir(src)):
        if not os.path.isdir(os.path.join(src, top)):
            continue
        names = [top] if top != "platform" else [
            "platform/" + d for d in sorted(os.listdir(os.path.join(src, top))) if os.path.isdir(os.path.join(src, top, d))]
        for name in names:
            if name not in order:
                problems.append(f"src/{name}/: a folder without a place in the layer order ({doc})")

    checked = 0
    for d, _, files in os.walk(src):
        for file in sorted(files):
            if not file.endswith((".h", ".hpp", ".cpp", ".cc", ".inl")):
                continue
            path = os.path.join(d, file)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            mine = folder_of(rel)
            if mine not in order:
                continue  # reported above
            with open(path, encoding="utf-8", errors="replace") as f:
                for n, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    inc = m.group(1)
                    # Relative to the including file first, then to src/, as the compiler looks.
                    target = None
                    for base in (os.path.dirname(path), src):
                        cand = os.path.normpath(os.path.join(base, inc))
                        if os.path.isfile(cand) and os.path.commonpath([cand, src]) == src:
                            target = os.path.relpath(cand, src).replace(os.sep, "/")
                            break
                    if target is None:
                        continue  # a library or system header
                    checked += 1
                    theirs = folder_of(target)
                    if theirs == mine or theirs not in order:
                        continue
                    (r1, _, together), (r2, _, _) = order[mine], order[theirs]
                    if r2 < r1 or (r2 == r1 and together):
                        continue
                    how = "a higher layer" if r2 > r1 else "a sibling layer"
                    problems.append(f"src/{rel}:{n}: includes \"{inc}\" of {how} ({mine} may not include {theirs})")

    for p in problems:
        print(p)
    if problems:
        print(f"check-layers: {len(problems)} include(s) against the layer order in docs/architecture.md")
        return 1
    print(f"check-layers: {checked} includes of src/ follow the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
