#!/usr/bin/env python3
"""The layer check itself: it passes on a small clean tree and fails on an
upward include planted in a copy of it.

Run:  python3 tests/tools/test_check_layers.py path/to/check-layers.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = None

# One header per layer, each including the one below it, so the clean tree
# uses every downward step once; plus the sideways includes that are fine.
CLEAN = {
    "platform/files.h": [],
    "core/base/log.h": ["platform/files.h"],
    "core/model/vrenns.h": ["core/base/log.h"],
    "rules/locale.h": ["core/model/vrenns.h"],
    "rules/locale.cpp": ["rules/locale.h", "core/base/log.h"],
    "frontend/common/rows.h": ["rules/locale.h"],
    "frontend/frontend.h": ["frontend/common/rows.h"],
    "frontend/rpgmenu.h": ["frontend/frontend.h"],
    "frontend/sdl/sdlmap.cpp": ["frontend/frontend.h", "frontend/rpgmenu.h", "frontend/common/rows.h"],
    "frontend/text/conmap.cpp": ["frontend/frontend.h", "frontend/rpgmenu.h"],
    "frontend/text/win/winscreen.cpp": ["frontend/text/conmap.h"],
    "frontend/text/conmap.h": [],
    "world/mapgen/randmaps.h": ["frontend/frontend.h"],
    "world/ai/hotmaps.cpp": ["world/mapgen/randmaps.h"],
    "script/engine/arena.h": ["world/ai/hotmaps.h"],
    "world/ai/hotmaps.h": [],
    "game/mainprogram.cpp": ["script/engine/arena.h", "frontend/sdl/sdlmap.h"],
    "frontend/sdl/sdlmap.h": [],
    "tests/rules/test_locale.cpp": ["game/mainprogram.h", "rules/locale.h", "tests/support/testsupport.h"],
    "tests/support/testsupport.h": [],
    "game/mainprogram.h": [],
    "bench/bench_sight.cpp": ["game/mainprogram.h"],
    "tools/tool.cpp": ["frontend/sdl/sdlmap.h", "frontend/text/conmap.h"],
    # Not game code: never looked at.
    "data/GameData/notes.h": ["game/mainprogram.h"],
}

# (what is planted, the file it goes into, the include, a word the report must hold)
PLANTED = [
    ("rules includes world", "rules/locale.cpp", '#include "world/ai/hotmaps.h"', "higher layer"),
    ("base includes model", "core/base/log.h", '#include "core/model/vrenns.h"', "higher layer"),
    ("platform includes base", "platform/files.h", '#include "core/base/log.h"', "higher layer"),
    ("model includes rules", "core/model/vrenns.h", '#include "rules/locale.h"', "higher layer"),
    ("rules includes the front-end interface", "rules/locale.h", '#include "frontend/frontend.h"', "higher layer"),
    ("common includes the SDL front-end", "frontend/common/rows.h", '#include "frontend/sdl/sdlmap.h"', "higher layer"),
    ("common includes the text front-end", "frontend/common/rows.h", '#include "frontend/text/conmap.h"', "higher layer"),
    ("common includes the menu record", "frontend/common/rows.h", '#include "frontend/rpgmenu.h"', "higher layer"),
    ("SDL includes text", "frontend/sdl/sdlmap.cpp", '#include "frontend/text/conmap.h"', "front-end"),
    ("text includes SDL", "frontend/text/conmap.cpp", '#include "frontend/sdl/sdlmap.h"', "front-end"),
    ("text window includes SDL", "frontend/text/win/winscreen.cpp", '#include "frontend/sdl/sdlmap.h"', "front-end"),
    ("front-end includes world", "frontend/frontend.h", '#include "world/mapgen/randmaps.h"', "higher layer"),
    ("world includes script", "world/mapgen/randmaps.h", '#include "script/engine/arena.h"', "higher layer"),
    ("script includes game", "script/engine/arena.h", '#include "game/mainprogram.h"', "higher layer"),
    ("spaced directive", "rules/locale.cpp", '  #  include "world/ai/hotmaps.h"', "higher layer"),
    ("angle brackets", "rules/locale.cpp", "#include <world/ai/hotmaps.h>", "higher layer"),
    ("a header not written yet", "rules/locale.cpp", '#include "game/campaign/arenaplay.h"', "higher layer"),
    ("spelled from its own folder", "core/base/log.h", '#include "../model/vrenns.h"', "higher layer"),
    ("a layer includes test code", "game/mainprogram.cpp", '#include "tests/support/testsupport.h"', "test"),
]


def write_tree(root, files):
    for rel, includes in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("// a file of the planted tree\n#pragma once\n")
            f.write("#include <cstdint>\n#include \"SDL.h\"\n")
            for inc in includes:
                f.write('#include "%s"\n' % inc)


def run_check(root):
    p = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
    return p.returncode, p.stdout


class CheckLayers(unittest.TestCase):
    def test_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            rc, out = run_check(root)
            self.assertEqual((rc, out), (0, ""))

    def test_planted_include_fails(self):
        for what, into, line, word in PLANTED:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write_tree(root, CLEAN)
                with open(os.path.join(root, into), "a") as f:
                    f.write(line + "\n")
                rc, out = run_check(root)
                self.assertEqual(rc, 1, out)
                lines = out.splitlines()
                self.assertEqual(len(lines), 1, out)
                self.assertTrue(lines[0].startswith(into + ":"), out)
                self.assertIn(word, lines[0])

    def test_file_outside_every_layer_fails(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, dict(CLEAN, **{"core/extra/stray.h": []}))
            rc, out = run_check(root)
            self.assertEqual(rc, 1)
            self.assertIn("core/extra/stray.h: lies in no layer", out)

    def test_every_offence_is_listed(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            with open(os.path.join(root, "rules/locale.cpp"), "a") as f:
                f.write('#include "world/ai/hotmaps.h"\n#include "game/mainprogram.h"\n')
            rc, out = run_check(root)
            self.assertEqual(rc, 1)
            self.assertEqual(len(out.splitlines()), 2, out)

    def test_not_a_source_tree(self):
        with tempfile.TemporaryDirectory() as root:
            rc, _ = run_check(root)
            self.assertEqual(rc, 2)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print("usage: test_check_layers.py path/to/check-layers.py", file=sys.stderr)
        sys.exit(2)
    CHECKER = sys.argv.pop(1)
    unittest.main()
