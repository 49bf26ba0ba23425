"""usage: build.py FOLDER

Makes the game's content in FOLDER, from the sources in the capitalised folders beside this file:

    name.py      a recipe: its build(out) makes files in the folder that it stands in (see kit/output.py)
    _name.py     a module for the recipes beside it
    name.d/      its files, in the order of their names, are joined into one file called name
    the rest     is copied

Recipes run side by side where the system allows it, and only when they or a module that they import have changed. What they make is kept in
build/content-cache, or in the folder that TORVELL_CONTENT_CACHE names.
"""
import ast
import concurrent.futures
import hashlib
import os
import runpy
import shutil
import sys
import tempfile
import time
from pathlib import Path

from kit.output import Output

CONTENT = Path(__file__).resolve().parent
CACHE = Path(os.environ.get("TORVELL_CONTENT_CACHE", CONTENT.parent / "build/content-cache"))
CACHE_SECONDS = 14 * 24 * 3600


def files_below(folder):
    return sorted(path for path in folder.rglob("*") if path.is_file() and "__pycache__" not in path.parts)


def imported_names(script):
    for node in ast.walk(ast.parse(script.read_bytes(), script)):
        if isinstance(node, ast.Import):
            yield from (alias.name for alias in node.names)
        elif isinstance(node, ast.ImportFrom):
            yield node.module
            yield from (f"{node.module}.{alias.name}" for alias in node.names)


def fingerprint(recipe):
    """Changes when the recipe does, or any module of ours that it imports."""
    scripts = [recipe, CONTENT / "kit/output.py"]
    for script in scripts:
        for name in imported_names(script):
            for folder in (CONTENT, recipe.parent):
                module = folder / (name.replace(".", "/") + ".py")
                if module.is_file() and module not in scripts:
                    scripts.append(module)
    digest = hashlib.sha1(str(recipe.relative_to(CONTENT)).encode())
    for script in scripts:
        digest.update(script.read_bytes())
    return digest.hexdigest()


def run_recipe(recipe, result):
    print(f"Making {recipe.relative_to(CONTENT)}", flush=True)
    sys.path.insert(0, str(recipe.parent))
    with tempfile.TemporaryDirectory(dir=CACHE) as scratch:
        made = Path(scratch, "made")
        made.mkdir()
        runpy.run_path(recipe)["build"](Output(made))
        if not result.exists():
            made.rename(result)


def run_recipe_here(recipe, result):
    """As in a process of its own: modules beside different recipes may share a name."""
    path, modules = list(sys.path), set(sys.modules)
    try:
        run_recipe(recipe, result)
    finally:
        sys.path[:] = path
        for name in set(sys.modules) - modules:
            del sys.modules[name]


def make_pool():
    """None where processes can't share semaphores, as in a container or chroot without a writable /dev/shm."""
    try:
        return concurrent.futures.ProcessPoolExecutor(max_tasks_per_child=1)
    except OSError as error:
        print(f"Making the content one recipe at a time: no process pool here ({error.strerror}).", flush=True)
        return None


def run_recipes(recipes):
    """{recipe: the folder of what it made}"""
    CACHE.mkdir(parents=True, exist_ok=True)
    results = {recipe: CACHE / fingerprint(recipe) for recipe in recipes}
    missing = [item for item in results.items() if not item[1].exists()]
    if missing and (pool := make_pool()):
        with pool:
            for job in [pool.submit(run_recipe, *item) for item in missing]:
                job.result()
    else:
        for item in missing:
            run_recipe_here(*item)

    for result in results.values():
        result.touch()
    for entry in CACHE.iterdir():
        if entry.stat().st_mtime < time.time() - CACHE_SECONDS:
            shutil.rmtree(entry, ignore_errors=True)
    return results


def plan():
    """{path in the game folder: the files that it is joined from}"""
    sources = [path for folder in sorted(CONTENT.glob("[A-Z]*")) for path in files_below(folder)]
    wanted = {}

    def add(target, source):
        target = target.relative_to(CONTENT)
        if target in wanted:
            sys.exit(f"Two sources make {target}")
        wanted[target] = [source]

    for source in sources:
        if source.parent.suffix == ".d":
            wanted.setdefault(source.parent.with_suffix("").relative_to(CONTENT), []).append(source)
        elif source.suffix != ".py":
            add(source, source)

    recipes = [source for source in sources if source.suffix == ".py" and not source.name.startswith("_")]
    for recipe, result in run_recipes(recipes).items():
        for made in files_below(result):
            add(recipe.parent / made.relative_to(result), made)
    return wanted


def main(folder):
    wanted = plan()
    for path in files_below(folder):
        if path.relative_to(folder) not in wanted:
            path.unlink()

    for target, sources in wanted.items():
        path = folder / target
        data = b"\n".join(source.read_bytes() for source in sources)
        if not path.exists() or path.read_bytes() != data:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)


if __name__ == "__main__":
    main(Path(sys.argv[1]))
