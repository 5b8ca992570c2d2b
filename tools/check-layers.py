#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

The layers, bottom to top, and the folders each one holds. A file may include its own layer
and the layers below it; the store is stricter and may use only the engine.
"""
import re
import sys
from pathlib import Path

LAYERS = [
    ("engine", ["engine"]),
    ("platform", ["platform"]),
    ("store", ["store"]),
    ("theme", ["theme"]),
    ("hierarchy", ["hierarchy"]),
    ("map", ["map"]),
    ("shell", ["shell"]),
    ("views", ["editor", "ui", "startree", "export"]),
    ("app", ["app"]),
    ("hosts", ["hosts"]),
]
# Layers that may not use everything below them: layer -> the only layers it may include.
RESTRICTED = {"store": {"engine", "store"}}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    rank = {}
    layer_of_folder = {}
    for i, (layer, folders) in enumerate(LAYERS):
        rank[layer] = i
        for folder in folders:
            layer_of_folder[folder] = layer
    problems = []
    for folder, layer in sorted(layer_of_folder.items()):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            allowed = RESTRICTED.get(layer)
            for lineno, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = layer_of_folder.get(m.group(1).split("/")[0])
                if target is None:
                    continue
                wrong = rank[target] > rank[layer] or (allowed is not None and target not in allowed)
                if wrong:
                    rel = path.relative_to(root)
                    problems.append(f"{rel}:{lineno}: {layer} may not include {m.group(1)} ({target})")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) point up a layer", file=sys.stderr)
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
