"""usage: install.py BUILT GAME

Copies the built content into a game folder. A file there is replaced or removed only while it is exactly what an
earlier run installed, so nothing that a player added or changed, or that the game wrote, is lost.
"""
import hashlib
import json
import shutil
import sys
from pathlib import Path

RECORD = "Program/installed.json"

# What a player removes from these stays removed.
LIBRARY = ("Songs/", "Courses/")


def digest(path):
    return hashlib.sha1(path.read_bytes()).hexdigest() if path.is_file() else None


def remove_with_empty_folders(path):
    path.unlink()
    while not any((path := path.parent).iterdir()):
        path.rmdir()


def main(built, game):
    record = game / RECORD
    record.parent.mkdir(parents=True, exist_ok=True)
    installed = json.loads(record.read_text()) if record.exists() else {}
    wanted = {str(path.relative_to(built)): digest(path) for path in built.rglob("*") if path.is_file()}

    for name in installed.keys() - wanted.keys():
        if digest(game / name) == installed.pop(name):
            remove_with_empty_folders(game / name)

    for name, new in wanted.items():
        present = digest(game / name)
        untouched = present == installed.get(name) or (present is None and not name.startswith(LIBRARY))
        if untouched and present != new:
            (game / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(built / name, game / name)
        if untouched or present == new:
            installed[name] = new

    record.write_text(json.dumps(installed, indent=0, sort_keys=True))


if __name__ == "__main__":
    main(*map(Path, sys.argv[1:]))
