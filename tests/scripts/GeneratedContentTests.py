#!/usr/bin/env python3
"""The content the scripts write (levels, model and board prefabs): written afresh into a
temporary folder it is the committed content, the scripts refuse a kinds table that disagrees
with the game's kinds, and without the content tool they write nothing.

    GeneratedContentTests.py PATH_TO_BREWLINE_CONTENT [unittest options]
"""

import importlib.machinery
import importlib.util
import math
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = pathlib.Path(__file__).resolve().parents[2]
SCRIPTS = REPO / "scripts"
sys.path.insert(0, str(SCRIPTS))

import generated_content  # noqa: E402 (found through the path above)

# The folders of the content folder that the scripts write; everything else is written by hand.
GENERATED = ["levels", "prefabs/models", "prefabs/board"]
# make-levels normalises against the board prefabs, so those are written first.
SCRIPTS_IN_ORDER = ["make-models", "make-levels"]
CONTENT_TOOL = None  # from the command line


def run_script(script, *args):
    command = [sys.executable, str(SCRIPTS / script), *map(str, args)]
    return subprocess.run(command, capture_output=True, text=True)


def files_under(root):
    return {path.relative_to(root) for path in root.rglob("*") if path.is_file()}


def differences(committed, written):
    """Each file that is committed but not written, written but not committed, or different."""
    old, new = files_under(committed), files_under(written)
    return ([f"{name}: not written" for name in sorted(old - new)] +
            [f"{name}: not committed" for name in sorted(new - old)] +
            [f"{name}: differs" for name in sorted(old & new)
             if (committed / name).read_bytes() != (written / name).read_bytes()])


class RegeneratedContent(unittest.TestCase):
    def test_is_the_committed_content(self):
        with tempfile.TemporaryDirectory() as folder:
            out = pathlib.Path(folder) / "content"
            shutil.copytree(REPO / "content", out)
            for generated in GENERATED:
                shutil.rmtree(out / generated)
            for script in SCRIPTS_IN_ORDER:
                result = run_script(script, "--out", out, "--content-tool", CONTENT_TOOL)
                self.assertEqual(result.returncode, 0, f"{script}: {result.stderr}")
            for generated in GENERATED:
                self.assertEqual(differences(REPO / "content" / generated, out / generated), [],
                                 f"content/{generated} differs from what the scripts write now: "
                                 "run them and commit the result")

    def test_nothing_is_written_without_the_content_tool(self):
        with tempfile.TemporaryDirectory() as folder:
            out = pathlib.Path(folder)
            for script in SCRIPTS_IN_ORDER:
                result = run_script(script, "--out", out, "--content-tool", out / "missing-tool")
                self.assertNotEqual(result.returncode, 0, script)
                self.assertIn("missing-tool is missing", result.stderr, script)
            self.assertEqual(list(out.iterdir()), [])


class Kinds(unittest.TestCase):
    def test_are_read_in_value_order_past_comments_and_implicit_values(self):
        with tempfile.TemporaryDirectory() as folder:
            header = pathlib.Path(folder) / "CoffeeType.h"
            header.write_text("enum class Other { A };\n"
                              "/// The kinds, {braced} in a comment.\n"
                              "enum class CoffeeType : std::int32_t {\n"
                              "    Latte = 1,  // second, after Coffee\n"
                              "    /* implicit: 2 */ Mocha,\n"
                              "    Coffee = 0,\n"
                              "};\n")
            self.assertEqual(generated_content.read_kinds(header), ["Coffee", "Latte", "Mocha"])

    def test_a_table_that_lacks_or_adds_a_kind_is_refused_naming_it(self):
        kinds = ["Coffee", "Latte", "Mocha"]
        with self.assertRaises(SystemExit) as stop:
            generated_content.check_table({"Latte": 1, "Mocha": 2, "Espresso": 3}, "PALETTES", kinds)
        self.assertIn("PALETTES lacks Coffee and has Espresso", str(stop.exception.code))
        generated_content.check_table({"Mocha": 1, "Coffee": 2, "Latte": 3}, "PALETTES", kinds)


def load_script(name):
    """A script without the .py suffix, as a module."""
    loader = importlib.machinery.SourceFileLoader(name.replace("-", "_"), str(SCRIPTS / name))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


class LevelsCurve(unittest.TestCase):
    @staticmethod
    def levels(shares):
        """Normal levels whose difficulty is `shares` (random play serving nothing, so each is
        the mean of 1 and its tightness), and a challenge the curve leaves out."""
        made = [{"challenge": False, "tapsAlone": "winnable", "slotsNeeded": round(10 * (2 * share - 1)),
                 "openSlots": 10, "randomServed": 0.0} for share in shares]
        return made + [{"challenge": True, "tapsAlone": "unwinnable", "slotsNeeded": None,
                        "openSlots": 10, "randomServed": 0.0}]

    def test_names_each_break_of_the_shape(self):
        doc = load_script("make-levels-doc")
        cases = [
            ("rising with a breather after each peak",
             [0.6, 0.7, 0.8, 0.75, 0.75, 0.9, 0.8, 0.8, 0.85, 0.85, 1.0, 0.9], []),
            ("an opening level above the breather after the next peak",
             [0.6, 0.7, 0.8, 0.75, 0.85, 0.9, 0.8, 0.8, 0.85, 0.85, 1.0, 0.9],
             ["level 5 (0.85) is harder than level 7 (0.80)"]),
            ("falling",
             [1.0, 0.9, 0.95, 0.8, 0.8, 0.6],
             ["level 1 (1.00) is harder than level 4 (0.80)",
              "level 2 (0.90) is harder than level 4 (0.80)",
              "the second half of the levels is no harder on average than the first"]),
        ]
        for what, shares, faults in cases:
            with self.subTest(what):
                found = doc.curve_faults(self.levels(shares))
                self.assertEqual(len(found), len(faults), found)
                for fault, line in zip(faults, found):
                    self.assertTrue(line.startswith(fault), line)


class RoundShapeCounts(unittest.TestCase):
    def test_follow_the_size_on_screen_within_the_defaults(self):
        models = load_script("make-models")
        cases = [
            ("a thin straw", "Cylinder", (0.06, 0.8, 0.06), "Cylinder/8"),
            ("a cup's drink", "Cylinder", (0.52, 0.02, 0.52), "Cylinder/16"),
            ("the belt's long rollers, lying down", "Cylinder", (0.36, 1.66, 0.36), "Cylinder/16"),
            ("a board-sized disc keeps the default", "Cylinder", (4.0, 0.1, 4.0), "Cylinder"),
            ("a tall sleeve: the ring coarse, the tube at its default", "Torus",
             (0.6, 1.6, 0.6), "Torus/16x8"),
            ("a small sphere: no fewer than the bomb's body", "Sphere", (0.09, 0.09, 0.09),
             "Sphere/16x8"),
            ("a fuse: round ends of a quarter of the segments", "Capsule", (0.22, 0.1, 0.22),
             "Capsule/8x2"),
            ("a dome", "Dome", (0.6, 0.36, 0.6), "Dome/16x4"),
            ("a crate's thin wall", "RoundedBox", (1.9, 0.44, 0.08), "RoundedBox/1"),
            ("the board's slab", "RoundedBox", (8.0, 0.2, 9.0), "RoundedBox"),
            ("no counts to choose", "Cube", (0.1, 0.1, 0.1), "Cube"),
        ]
        for what, mesh, scale, name in cases:
            with self.subTest(what):
                self.assertEqual(models.detailed(mesh, scale), name)

    def test_stay_within_the_tolerance_where_they_can(self):
        models = load_script("make-models")
        for radius in (0.02, 0.1, 0.25, 0.5, 1.0, 3.0):
            segments = models.round_segments(radius, 32)
            pixels = radius * models.PIXELS_PER_UNIT
            error = pixels * (1 - math.cos(math.pi / segments))
            with self.subTest(radius=radius):
                self.assertEqual(segments % 8, 0)
                self.assertTrue(error <= models.ROUND_TOLERANCE or segments == 32, error)
                fewer = segments - 8
                if fewer >= 8:
                    self.assertGreater(pixels * (1 - math.cos(math.pi / fewer)),
                                       models.ROUND_TOLERANCE)


if __name__ == "__main__":
    CONTENT_TOOL = pathlib.Path(sys.argv.pop(1)).resolve()
    unittest.main()
