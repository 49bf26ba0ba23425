import os
import subprocess
import sys

from harness import SOURCE

CONTENT = SOURCE / "content"

# Where /dev/shm can't be written, as in some containers and chroots, processes can't share a semaphore.
WITHOUT_SEMAPHORES = """
import multiprocessing.synchronize
def refuse(*_, **__):
    raise PermissionError(13, "Permission denied")
multiprocessing.synchronize.SemLock.__init__ = refuse
"""


def test_the_content_is_made_one_recipe_at_a_time_where_processes_cant_share_semaphores(tmp_path):
    recipe = CONTENT / "Themes/default/network.py"
    script = WITHOUT_SEMAPHORES + f"""
import sys
sys.path.insert(0, {str(CONTENT)!r})
import build
made = build.run_recipes([build.Path({str(recipe)!r})])
print(*(path.name for path in build.files_below(made[build.Path({str(recipe)!r})])), sep="\\n")
"""
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, cwd=CONTENT,
                         env=os.environ | dict(TORVELL_CONTENT_CACHE=str(tmp_path)))
    assert run.returncode == 0, run.stderr
    assert "Making the content one recipe at a time: no process pool here (Permission denied)." in run.stdout
    assert "Traceback" not in run.stderr
    assert any(line.startswith("ScreenNetEvaluation ranking") for line in run.stdout.splitlines())
