"""Whole games in the real program: the way from a stage's results to the end, and the records that are kept."""
import re
import subprocess
import time

import pytest

from harness import wait_until
from results import LENIENT, empty_library, go_to_wheel, names_in, pass_through, read_stats, text_of_page
from stage import PAD_1, PAD_2, STEP, Song, play_keys, start_stage, write_course

WALK = ["1000", "0100", "0010", "0001"]
ONE_MISS_FAILS = dict(LifeDeltaPercentChangeMiss=-2)
START_2 = "KP_Enter"
# Of the selected song, on the wheel.
GRADE_BOX = (520, 232, 625, 256)


def count_grade_pixels(game):
    """The grade is in player 1's colour, and far brighter than the row behind it."""
    return sum(green > 170 > red for red, green, _ in game.screenshot().crop(GRADE_BOX).getdata())


def test_a_game_from_the_title_leaves_a_signed_record_that_outlasts_a_restart(game):
    empty_library(game)
    song = Song(game, "Short", WALK * 2)
    go_to_wheel(game)
    time.sleep(1)  # the wheel slides in
    without_grade = count_grade_pixels(game)
    game.press("Return")
    song.play(game)
    pass_through(game, "ScreenEvaluationStage", "ScreenEvaluationSummary")

    # A, a B that is taken back, then B, C and D. A full name moves the cursor to OK.
    game.wait_for_screen("ScreenNameEntryTraditional")
    game.press("Return", "Right", "Return", *["Left"] * 3, "Return", *["Right"] * 3, "Return")
    game.press("Right", "Return", "Right", "Return", "Return")
    game.wait_for_screen("ScreenEnding")

    stats = read_stats(game)
    (played,) = stats.find("SongScores")
    (chart,) = played
    record = chart.find("HighScoreList/HighScore")
    assert played.get("Dir") == "Songs/Tests/Short/"
    assert (chart.get("StepsType"), chart.get("Difficulty")) == ("dance-single", "Medium")
    assert names_in(stats, "SongScores") == names_in(stats, "CategoryScores") == ["ABCD"]
    judgments = [step[1] for step in STEP.finditer(game.log())]
    hits = {name: judgments.count(str(number))
            for number, name in enumerate(("Boo", "Good", "Great", "Perfect", "Marvelous"), 3)}
    for name, count in (hits | dict(Miss=len(song.rows) - sum(hits.values()))).items():
        assert int(record.findtext("TapNoteScores/" + name)) == count
    assert re.search(r"Song records .* Short single Medium ABCD", text_of_page(game, "Stats"))
    assert re.search(r"Songs \(1\) .* Short single Medium", text_of_page(game, "Catalog"))
    game.quit()

    go_to_wheel(game)
    wait_until(lambda: count_grade_pixels(game) > without_grade + 40, "the grade on the wheel")


def count_pixels(image, box, colour):
    return sum(colour(pixel) for pixel in image.convert("RGB").crop(box).getdata())


def test_the_life_and_combo_graphs_go_on_with_the_song_after_the_player_failed(game):
    # Twenty misses empty the bar in the first five seconds; under Fail at end the player steps on the rest.
    song = Song(game, "Graphs", ["1000"] * 20 + WALK * 20, bpm=240)
    start_stage(game, song, modifiers="FailEndOfSong", **LENIENT)
    play_keys(game, song.wait_for_music(game), [event for event in song.key_events(PAD_1) if event[0] > 4.9])
    game.wait_for_log("Player 0 failed")
    game.wait_for_screen("ScreenEvaluationStage")
    time.sleep(2)  # the graph fills in
    image = game.screenshot()

    # From a third of the way along, the life graph stands at nothing and the combo bar runs.
    graph = lambda pixel: pixel[2] > 75 and pixel[1] > pixel[0] + 30
    bar = lambda pixel: pixel[0] > 150 and pixel[2] < 90
    assert count_pixels(image, (24, 355, 60, 418), graph) > 20
    assert count_pixels(image, (90, 355, 190, 418), graph) == 0
    assert count_pixels(image, (90, 418, 190, 430), bar) > 500


def verify_signature(game, signed, signature):
    """With openssl, against the machine's public key."""
    subprocess.run(["openssl", "dgst", "-sha1", "-keyform", "DER", "-verify", game.folder / "Data/public.rsa",
                    "-signature", signature, signed], check=True, capture_output=True)


def test_a_fine_hard_stage_earns_an_extra_one_and_a_card_keeps_signed_score_and_picture(game, tmp_path):
    empty_library(game)
    song = Song(game, "Short", WALK, difficulty="Hard")
    card = tmp_path / "drives/stick/Torvell 2"
    (card / "Screenshots").mkdir(parents=True)
    (card / "Screenshots/screen00000.jpg").write_text("older")
    game.start_on_title_menu(env=dict(TORVELL_DRIVES=str(tmp_path / "drives")), MemoryCards=1, NumArcadeStages=1,
                             SignProfileData=1, **LENIENT, **ONE_MISS_FAILS)
    wait_until(lambda: "Memory card of Player 1: ready" in game.log(), "the card")
    game.press("Return")
    pass_through(game, "ScreenSelectStyle", "ScreenSelectPlayMode", "ScreenSelectMusic")
    song.play(game)

    game.wait_for_screen("ScreenEvaluationStage")
    with game.holding("Left", "Right"):
        wait_until((card / "Screenshots/screen00001.jpg").exists, "the picture")
    game.press("Return")

    # Failing the extra stage still leads to the summary.
    pass_through(game, "ScreenSelectMusic", "ScreenEvaluationStage", "ScreenEvaluationSummary", "ScreenNameEntryTraditional")
    game.press("Left", "Return")
    game.wait_for_screen("ScreenEnding")

    stats = read_stats(game, card)
    assert names_in(stats, "SongScores") == ["A"]
    assert stats.findtext("GeneralData/NumExtraStagesFailed") == "1"
    assert stats.findtext("ScreenshotData/Screenshot/FileName") == "screen00001.jpg"
    assert (card / "Screenshots/screen00000.jpg").read_text() == "older"
    verify_signature(game, card / "Stats.xml", card / "Stats.xml.sig")
    verify_signature(game, card / "Stats.xml.sig", card / "DontShare.sig")
    verify_signature(game, card / "Screenshots/screen00001.jpg", card / "Screenshots/screen00001.jpg.sig")
    subprocess.run(["xmllint", "--noout", card / "Stats.xml"], check=True)


@pytest.mark.parametrize("mode, tags", [("Nonstop", {}), ("Oni", dict(LIVES=4)), ("Endless", dict(REPEAT="YES"))])
def test_a_course_is_recorded_when_it_ends_or_is_failed(game, mode, tags):
    songs = [Song(game, title, WALK) for title in ("One", "Two", "Three")]
    write_course(game, "Trio", songs, **tags)
    start_stage(game, None, course="Trio", mode=mode, **LENIENT, **ONE_MISS_FAILS)
    for song in songs:
        song.play(game)
    pass_through(game, "ScreenEvaluation" + mode, "ScreenNameEntryTraditional")
    game.press("Left", "Return")
    game.wait_for_screen("ScreenEnding")

    stats = read_stats(game)
    assert names_in(stats, "CourseScores") == ["A"]
    # Every song counts, and the endless course goes on until its player stops.
    (record,) = stats.find("CourseScores").iter("HighScore")
    counts = {tag.tag: int(tag.text) for tag in record.find("TapNoteScores")}
    assert sum(counts.get(name, 0) for name in ("Marvelous", "Perfect", "Great", "Good", "Boo")) == 3 * len(WALK)
    assert (counts.get("Miss", 0) > 0) == (mode == "Endless")


@pytest.mark.parametrize("mode", ["battle", "rave"])
def test_a_contest_ends_without_records(game, mode):
    song = Song(game, "Short", WALK)
    start_stage(game, song, mode=mode, NumArcadeStages=1, **LENIENT)
    song.play(game)
    pass_through(game, "ScreenEvaluationContest")
    game.wait_for_screen("ScreenEnding")
    game.press("Right")
    pass_through(game, "ScreenGameOver")
    game.wait_for_screen("ScreenLogo")
    assert names_in(read_stats(game), "SongScores") == []


def test_two_players_join_after_a_game_of_one_and_the_timer_ends_their_name_entry(game):
    empty_library(game)
    song = Song(game, "Short", WALK)
    go_to_wheel(game, "--metric=ScreenEvaluationStage::EndScreen=ScreenNameEntryTraditional",
                "--metric=ScreenNameEntryTraditional::TimerSeconds=6")
    game.press("Return")
    pass_through(game, "ScreenEvaluationStage", "ScreenNameEntryTraditional", "ScreenEnding", "ScreenTitleMenu")

    game.wait_for_screen("ScreenSelectStyle")
    game.press(START_2, "Return")
    pass_through(game, "ScreenSelectPlayMode", "ScreenSelectMusic")
    song.play(game, PAD_1, PAD_2)
    pass_through(game, "ScreenEvaluationStage", "ScreenNameEntryTraditional")
    game.press(PAD_2[3], START_2)
    game.wait_for_screen("ScreenEnding")
    assert sorted(names_in(read_stats(game), "SongScores")) == ["A", "B"]


# Of the new record's name, in the ranking list under player 1's letters.
NEW_RECORD_NAME = (84, 262, 200, 282)
# Where player 2's card of results stands.
SECOND_CARD = (436, 136, 620, 436)


def count_name_pixels(game):
    """The row shifts between yellow and cyan, both of them full green."""
    return sum(green > 150 for _, green, _ in game.screenshot().crop(NEW_RECORD_NAME).getdata())


def test_one_player_sees_no_empty_card_and_the_new_record_under_the_name_being_typed(game):
    song = Song(game, "Short", WALK)
    start_stage(game, song, "--metric=ScreenEvaluationStage::EndScreen=ScreenNameEntryTraditional",
                NumArcadeStages=1, **LENIENT)
    song.play(game)
    game.wait_for_screen("ScreenEvaluationStage")
    bright = [pixel for pixel in game.screenshot().crop(SECOND_CARD).getdata() if sum(pixel) > 330]
    assert len(bright) < 40
    game.press("Return")
    game.wait_for_screen("ScreenNameEntryTraditional")
    time.sleep(3)  # the list rolls in
    cursor_only = count_name_pixels(game)
    game.press("Return", "Return", "Return")
    wait_until(lambda: count_name_pixels(game) > 3 * cursor_only, "the letters in the list")


def test_two_players_dance_their_names(game):
    song = Song(game, "Short", WALK)
    start_stage(game, song, "--metric=ScreenEvaluationStage::EndScreen=ScreenNameEntry",
                "--metric=ScreenNameEntry::FakeBeatsPerSec=1", style="versus", NumArcadeStages=1, **LENIENT)
    song.play(game, PAD_1, PAD_2)
    pass_through(game, "ScreenEvaluationStage")

    game.wait_for_screen("ScreenNameEntry")
    time.sleep(5)  # the alphabet begins with four spaces
    game.press("Left", "Up", PAD_2[3], "Return", START_2)
    game.wait_for_screen("ScreenEnding")
    short, long = sorted(names_in(read_stats(game), "SongScores"), key=len)
    assert re.fullmatch("[A-Z]", short) and re.fullmatch("[A-Z] [A-Z]", long)


@pytest.mark.parametrize("screen", ["ScreenEvaluationStage", "ScreenNameEntryTraditional", "ScreenEnding"])
def test_test_mode_without_songs_makes_up_nothing(game, screen):
    empty_library(game)
    game.start_on(screen, ScreenTestMode=1)
    assert any("no song to make up" in warning for warning in game.warnings())


def test_the_ranking_pages_come_by_kind_and_then_the_loop_goes_on(game):
    quickly = dict(SecondsPerPage=0, PageFadeSeconds=0.05, SongScoreSecondsPerRow=0.01, NextScreen="ScreenLogo",
                   StepsTypesToHide="dance-couple,Dance-Solo,nonsense", DifficultiesToShow="hard,nonsense",
                   CoursesToShow="Courses/Missing.crs,Courses/Four Lives.crs")
    game.start_on("ScreenRanking", *(f"--metric=ScreenRanking::{key}={value}" for key, value in quickly.items()))
    game.wait_for_screen("ScreenLogo")
    expected = [(kind, style) for kind, pages in dict(Category=4, Course=1, AllSteps=1, AllCourses=1).items()
                for style in ("single", "double") for _ in range(pages)]
    assert re.findall(r"Ranking page: (\w+), dance-(\w+)", game.log()) == expected
