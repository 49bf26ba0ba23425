"""Steps through what follows a stage, and the records that it leaves."""
import re
import shutil
import subprocess
from xml.etree import ElementTree

# Timing so lenient that a busy machine still earns the best grades.
LENIENT = dict(JudgeWindowScale=4)


def empty_library(game):
    for folder in ("Songs", "Courses"):
        shutil.rmtree(game.folder / folder)


def pass_through(game, *screens):
    """Presses Start on each of the screens, as they come."""
    for screen in screens:
        game.wait_for_screen(screen)
        game.press("Return")


def go_to_wheel(game, *arguments, **preferences):
    """From the start to the song selection of a game of one stage, unless the preferences say otherwise."""
    game.start_on_title_menu(*arguments, **(dict(NumArcadeStages=1) | LENIENT | preferences))
    game.press("Return")
    pass_through(game, "ScreenSelectStyle", "ScreenSelectPlayMode")
    game.wait_for_screen("ScreenSelectMusic")


def read_stats(game, profile="Data/MachineProfile"):
    return ElementTree.parse(game.folder / profile / "Stats.xml").getroot()


def names_in(stats, section):
    """Of all the records in "SongScores", "CourseScores" or "CategoryScores"."""
    return [record.findtext("Name") for record in stats.find(section).iter("HighScore")]


def text_of_page(game, name):
    """What a browser shows for the machine profile's "Stats" or "Catalog", through the style sheet that it names."""
    page = subprocess.check_output(["xsltproc", game.folder / f"Data/MachineProfile/{name}.xml"], text=True)
    return " ".join(re.sub(r"<[^>]*>", " ", page).split())
