"""What the scripts that write content (make-levels, make-models) share: the coffee kinds as the
game declares them, the command line, and the content tool that puts written files in normal form.

The game's enumeration is the one list of kinds. A script keeps only its own data per kind (a
palette, a board code) and checks that table against the enumeration, so a kind added, renamed
or removed in the game stops the script, naming the kinds, instead of letting it write stale
content.
"""

import argparse
import pathlib
import re
import subprocess

REPO = pathlib.Path(__file__).resolve().parent.parent
# The header that declares the kinds: the one place the scripts read them from.
COFFEE_TYPE_HEADER = REPO / "src" / "game" / "board" / "CoffeeType.h"
CONTENT = REPO / "content"
CONTENT_TOOL = REPO / "build" / "debug" / "app" / "brewline-content"

_ENUM = re.compile(r"enum\s+class\s+CoffeeType\b[^{;]*\{(?P<body>[^}]*)\}")
_ENTRY = re.compile(r"(?P<name>[A-Za-z_]\w*)\s*(?:=\s*(?P<value>\d+))?")
_COMMENTS = re.compile(r"//[^\n]*|/\*.*?\*/", re.DOTALL)


def read_kinds(header=COFFEE_TYPE_HEADER):
    """The kinds' names in value order, read from `enum class CoffeeType` in `header`."""
    match = _ENUM.search(_COMMENTS.sub("", pathlib.Path(header).read_text()))
    if not match:
        raise SystemExit(f"{header}: no `enum class CoffeeType {{...}}` found")
    by_value = {}
    value = 0
    for entry in filter(None, (part.strip() for part in match["body"].split(","))):
        parsed = _ENTRY.fullmatch(entry)
        if not parsed:
            raise SystemExit(f"{header}: cannot read the CoffeeType value {entry!r}")
        value = int(parsed["value"]) if parsed["value"] else value
        if value in by_value:
            raise SystemExit(f"{header}: CoffeeType {by_value[value]} and {parsed['name']} are "
                             f"both {value}")
        by_value[value] = parsed["name"]
        value += 1
    if sorted(by_value) != list(range(len(by_value))):
        raise SystemExit(f"{header}: the CoffeeType values are not 0 to {len(by_value) - 1}")
    return [by_value[value] for value in sorted(by_value)]


def check_table(table, what, kinds):
    """Stops, naming them, when `table` (keyed by kind name) lacks kinds or has names that are
    not kinds."""
    missing = [kind for kind in kinds if kind not in table]
    extra = [name for name in table if name not in kinds]
    problems = (["lacks " + ", ".join(missing)] if missing else []) + (
        ["has " + ", ".join(extra) + ", which are not kinds"] if extra else [])
    if problems:
        raise SystemExit(f"{what} {' and '.join(problems)} (the kinds are CoffeeType's in "
                         f"{COFFEE_TYPE_HEADER.relative_to(REPO)})")


def parse_command_line(description):
    """The content folder to write into and the content tool, checked to exist before anything
    is written (a file left unnormalised would not load the same)."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--out", type=pathlib.Path, default=CONTENT, metavar="DIR",
                        help="the content folder to write into (default: the repository's)")
    parser.add_argument("--content-tool", type=pathlib.Path, default=CONTENT_TOOL, metavar="PATH",
                        help="brewline-content (default: the debug build's)")
    args = parser.parse_args()
    if not args.content_tool.is_file():
        raise SystemExit(f"{args.content_tool} is missing: build the debug preset, then run this "
                         "again (nothing was written)")
    args.out = args.out.resolve()
    return args


def normalise(args, paths):
    """Puts the written files (or folders) in the content tool's normal form."""
    command = [str(args.content_tool), "--root", str(args.out), "normalise", *map(str, paths)]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
