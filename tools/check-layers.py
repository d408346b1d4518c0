#!/usr/bin/env python3
"""Checks that every source of the game includes only its own layer and the
layers below it.

Run:  python3 tools/check-layers.py [source-root]      (default: the current directory)

Layers, bottom up:
    platform, core/base, core/model, rules, frontend/common,
    frontend (frontend.h, the files beside it, frontend/sdl, frontend/text),
    world, script, game.
Inside the front-end layer the two front-ends never include each other, and
frontend/common, which both of them use, includes neither. tests/, bench/,
fuzz/ and tools/ may include anything; no layer includes them.

An upward call goes through its boundary's table of procedures instead of an
include, so a stray include is caught here before it turns into a link
problem in one of the three programs.

Prints one line per offending include and exits 1 when there is any; exits 0
on a clean tree and 2 when the root is not a source tree.
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".c", ".cc", ".cpp", ".cxx", ".inc", ".ipp")

# The directories whose code may include anything and that no layer may include.
FREE_ROOTS = ("tests", "bench", "fuzz", "tools")

LAYER_ROOTS = ("platform", "core", "rules", "frontend", "world", "script", "game")

# Rank of each layer; a file may include files of its own rank or lower.
RANK = {
    "platform": 0,
    "core/base": 1,
    "core/model": 2,
    "rules": 3,
    "frontend/common": 4,
    "frontend": 5,
    "frontend/sdl": 5,
    "frontend/text": 5,
    "world": 6,
    "script": 7,
    "game": 8,
}

# Pairs of the same rank that still must not include each other.
SEPARATE = {frozenset(("frontend/sdl", "frontend/text"))}

FREE = "free"
UNKNOWN = "unknown"

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def layer_of(rel):
    """The layer of a path relative to the root, FREE for the test and tool
    directories, UNKNOWN for a path under a layer root that no layer claims,
    None for anything that is not game code (data, cmake, build trees)."""
    parts = rel.split("/")
    top = parts[0]
    if top in FREE_ROOTS:
        return FREE
    if top not in LAYER_ROOTS:
        return None
    if len(parts) == 1:
        return UNKNOWN
    if top == "core":
        if parts[1] in ("base", "model") and len(parts) > 2:
            return "core/" + parts[1]
        return UNKNOWN
    if top == "frontend" and len(parts) > 2 and parts[1] in ("common", "sdl", "text"):
        return "frontend/" + parts[1]
    return top


def resolve(root, includer, spelled, quoted):
    """The path, relative to the root, that an include names, or None when it
    names nothing of ours (a system or library header)."""
    spelled = spelled.strip()
    candidates = [spelled]
    if quoted:
        candidates.append(os.path.join(os.path.dirname(includer), spelled))
    for c in candidates:
        rel = os.path.normpath(c).replace(os.sep, "/")
        if rel.startswith("../") or rel == "..":
            continue
        if os.path.isfile(os.path.join(root, rel)):
            return rel
    # A header that is not there (yet) but is spelled from the root of the
    # tree still says which layer it means.
    rel = os.path.normpath(spelled).replace(os.sep, "/")
    if quoted and "/" in rel and rel.split("/")[0] in LAYER_ROOTS + FREE_ROOTS:
        return rel
    return None


def why_not(src_layer, dst_layer):
    """The reason an include from one layer to the other is refused, or None."""
    if src_layer == FREE:
        return None
    if dst_layer is None:
        return None
    if dst_layer == FREE:
        return "a layer never includes test, benchmark, fuzz or tool code"
    if dst_layer == UNKNOWN:
        return "the included file lies in no layer"
    if RANK[dst_layer] > RANK[src_layer]:
        return "%s is a higher layer than %s" % (dst_layer, src_layer)
    if frozenset((src_layer, dst_layer)) in SEPARATE:
        return "one front-end never includes the other"
    return None


def source_files(root):
    for top in LAYER_ROOTS + FREE_ROOTS:
        base = os.path.join(root, top)
        if not os.path.isdir(base):
            continue
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(dirpath, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/")


def check(root):
    """All the offending includes of the tree, as printable lines."""
    problems = []
    for rel in source_files(root):
        src_layer = layer_of(rel)
        if src_layer == FREE:
            continue
        if src_layer == UNKNOWN:
            problems.append("%s: lies in no layer (add it to one)" % rel)
            continue
        try:
            with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                lines = f.read().split("\n")
        except OSError as e:
            problems.append("%s: cannot be read: %s" % (rel, e.strerror))
            continue
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = resolve(root, rel, m.group(2), m.group(1) == '"')
            if target is None:
                continue
            reason = why_not(src_layer, layer_of(target))
            if reason:
                problems.append("%s:%d: includes %s: %s" % (rel, number, target, reason))
    return problems


def main(argv):
    if len(argv) > 2:
        print("usage: check-layers.py [source-root]", file=sys.stderr)
        return 2
    root = os.path.abspath(argv[1] if len(argv) == 2 else ".")
    if not any(os.path.isdir(os.path.join(root, top)) for top in LAYER_ROOTS):
        print("check-layers: %s holds none of the layer directories" % root, file=sys.stderr)
        return 2
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print("check-layers: %d include(s) break the layers" % len(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
