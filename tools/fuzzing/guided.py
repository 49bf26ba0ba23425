"""Coverage-guided fuzzing of the readers of outside data: each target of Readers.cpp runs under the fuzzer that clang
links in, with the address and undefined-behaviour sanitizers, from seeds that the game's content, its tests and the
samples give. The corpora grow in build/fuzz-corpus/ from run to run; the findings go to build/trouble/fuzz-TARGET/.
Afterwards each corpus is played once more to count the lines of its reader's files that it reaches."""
import collections
import os
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

import readers
import samples
from findings import SANITIZERS
from harness import BUILD, SOURCE

LLVM = Path("/usr/lib/llvm-16/bin")
PROGRAM = BUILD / "tools/fuzzing/fuzz_target"
CORPORA = SOURCE / "build/fuzz-corpus"
KEPT = SOURCE / "tests/fuzz"
SECONDS_PER_INPUT = 60
MEGABYTES = 2500
LARGEST_SEED = 256 * 1024
MOST_CONTENT_SEEDS = 40

# What makes the samples (of tools/trouble readers), the files of the game's content and of the repository that seed
# it too, and the files of the reader that the coverage is counted on.
Target = collections.namedtuple("Target", "samples suffix globs sources")


def sample(*makers, suffix=None, name=None):
    """The samples of those makers, or those with that suffix or file name."""
    def make(folder):
        paths = [path for maker in makers for path in maker(folder)]
        return [path for path in paths if (suffix is None or path.suffix == suffix) and (name is None or path.name == name)]
    return make


def furnished(*names):
    """Files that the reader program leaves in its game folder."""
    return lambda folder: [folder / name for name in names]


def conversation(to_server):
    """The sample conversations, each packet behind a byte of its length, and one of its peer for the server."""
    def make(folder):
        paths = []
        for number, with_start in enumerate((True, False)):
            packets = bytearray()
            for line in samples.conversation(with_start).encode("latin-1").split(b"\n"):
                if len(line) >= 2 and (line[1] < 0x80) == to_server:
                    packets += (line[:1] if to_server else b"") + bytes([len(line) - 1]) + line[1:]
            path = folder / f"conversation{number}"
            path.write_bytes(packets)
            paths.append(path)
        return paths
    return make


TARGETS = {
    "qn": Target(samples.qn, ".vk", ["*.vk"], ["song/QNLoader.cpp", "song/ChartTags.cpp"]),
    "dwi": Target(samples.dwi, ".dwi", ["*.dwi"], ["song/DWILoader.cpp"]),
    "course": Target(samples.courses, ".crs", ["*.crs"], ["course/CourseFile.cpp"]),
    "lyrics": Target(samples.lyrics, ".lrc", ["*.lrc"], ["song/LyricsLoader.cpp"]),
    "ini": Target(samples.preferences, ".ini", ["*.ini"], ["file/IniFile.cpp"]),
    "msd": Target(sample(samples.qn, samples.dwi, samples.courses), None, ["*.vk", "*.crs", "*.dat"],
                  ["file/MsdFile.cpp"]),
    "xml": Target(furnished("Profile/Stats.xml"), ".xml", ["*.xml", "*.xsl"],
                  ["file/XmlParser.cpp", "file/XmlNode.cpp", "file/XmlEntityTable.cpp"]),
    "zip": Target(samples.packages, ".zip", ["*.zip"], ["file/CoreFileDriverZip.cpp", "file/CoreFileObjZip.cpp"]),
    "package": Target(samples.packages, ".zip", ["*.zip"],
                      ["file/CoreFileDriverXOR.cpp", "file/CoreFileDriverZip.cpp", "file/CoreFileObjZip.cpp"]),
    "png": Target(sample(samples.images, suffix=".png"), None, ["*.png"], ["image/CoreSurface_Load_PNG.cpp"]),
    "jpeg": Target(sample(samples.images, suffix=".jpg"), None, ["*.jpg"], ["image/CoreSurface_Load_JPEG.cpp"]),
    "gif": Target(sample(samples.images, suffix=".gif"), None, ["*.gif"], ["image/CoreSurface_Load_GIF.cpp"]),
    "bmp": Target(sample(samples.images, suffix=".bmp"), None, ["*.bmp"], ["image/CoreSurface_Load_BMP.cpp"]),
    "wav": Target(sample(samples.sounds, suffix=".wav"), None, ["*.wav"],
                  ["sound/CoreSoundReader_WAV.cpp", "sound/AdpcmDecoder.cpp"]),
    "mp3": Target(sample(samples.sounds, suffix=".mp3"), None, ["*.mp3"],
                  ["sound/CoreSoundReader_MP3.cpp", "sound/MpegStream.cpp"]),
    "ogg": Target(sample(samples.sounds, suffix=".ogg"), None, ["*.ogg"], ["sound/CoreSoundReader_Vorbisfile.cpp"]),
    "model": Target(samples.models, ".txt", ["model.txt", "*.bones.txt"],
                    ["display/MilkshapeReader.cpp", "actor/Model.cpp", "actor/ModelMaterial.cpp"]),
    "animation": Target(sample(samples.animations, name="BGAnimation.ini"), None, ["BGAnimation.ini"],
                        ["actor/BGAnimation.cpp", "actor/BGAnimationLayer.cpp", "actor/BGAnimationLayerLoading.cpp"]),
    "font": Target(sample(samples.fonts, name="Face.ini"), None, ["Fonts/*.ini"],
                   ["theme/FontFiles.cpp", "theme/FontPageSettings.cpp", "theme/Font.cpp"]),
    "keymaps": Target(sample(samples.data_files, name="Keymaps.ini"), None, ["Keymaps.ini"], ["input/InputMapper.cpp"]),
    "unlocks": Target(sample(samples.data_files, name="Unlocks.dat"), None, ["Unlocks.dat"],
                      ["song/UnlockSystem.cpp"]),
    "coins": Target(furnished("Data/Coins.dat"), None, [], ["profile/Bookkeeper.cpp"]),
    "profile": Target(furnished("Profile/Stats.xml"), None, [], ["profile/ProfileStatsXml.cpp",
                                                                 "profile/ProfileFiles.cpp"]),
    "profile-ini": Target(furnished("Profile/Editable.ini"), None, [], ["profile/ProfileFiles.cpp"]),
    "profile-signed": Target(furnished("Signed/Stats.xml.sig", "Signed/DontShare.sig"), None, [],
                             ["profile/ProfileFiles.cpp", "profile/CryptManager.cpp"]),
    "client": Target(conversation(to_server=False), None, [],
                     ["network/NetworkSyncManager.cpp", "network/NetPacket.cpp"]),
    "server": Target(conversation(to_server=True), None, [], ["network/LanServer.cpp", "network/NetPacket.cpp"]),
}


def seed(name, folder, scratch):
    """Fills a folder with the first inputs of the target."""
    target = TARGETS[name]
    folder.mkdir(parents=True, exist_ok=True)
    os.environ["LLVM_PROFILE_FILE"] = str(Path(scratch) / "samples-%p.profraw")
    with readers.ReaderProgram(scratch) as program:
        for path in target.samples(program.folder):
            if target.suffix is None or path.suffix == target.suffix:
                shutil.copy(path, folder / f"sample-{path.parent.name}-{path.name}")
    found = sorted({path for glob in target.globs for root in (BUILD / "content/game", SOURCE / "content",
                                                               SOURCE / "tests")
                    for path in root.rglob(glob) if path.is_file() and path.stat().st_size <= LARGEST_SEED},
                   key=lambda path: (path.stat().st_size, path))
    # The smallest first, and a spread of the rest.
    step = max(1, len(found) // MOST_CONTENT_SEEDS)
    for number, path in enumerate(found[::step][:MOST_CONTENT_SEEDS]):
        shutil.copy(path, folder / f"content-{number}-{path.name}")
    if (KEPT / name).is_dir():
        for path in (KEPT / name).iterdir():
            shutil.copy(path, folder / f"kept-{path.name}")


def run_fuzzer(name, arguments, log, profile):
    """Runs the target in a network of its own, for the client and the server each take the game's port."""
    environment = os.environ | SANITIZERS | dict(TORVELL_FUZZ_TARGET=name, LLVM_PROFILE_FILE=str(profile),
                                                 ASAN_OPTIONS=SANITIZERS["ASAN_OPTIONS"] + ":detect_leaks=0")
    with open(log, "ab") as output:
        return subprocess.run(["unshare", "--net", "sh", "-c", 'ip link set lo up && exec "$@"', "sh",
                               str(PROGRAM), *arguments], env=environment, stdout=output, stderr=output).returncode


def coverage(name, corpus, scratch):
    """The lines of the reader's files that the corpus reaches, and their number."""
    profile = Path(scratch) / "coverage.profraw"
    run_fuzzer(name, ["-runs=0", f"-timeout={SECONDS_PER_INPUT}", f"-rss_limit_mb={MEGABYTES}", str(corpus)],
               Path(scratch) / "coverage.txt", profile)
    merged = Path(scratch) / "coverage.profdata"
    subprocess.run([LLVM / "llvm-profdata", "merge", "-sparse", profile, "-o", merged], check=True)
    sources = [SOURCE / "src" / path for path in TARGETS[name].sources]
    report = subprocess.run([LLVM / "llvm-cov", "report", PROGRAM, f"-instr-profile={merged}", *sources],
                            capture_output=True, text=True, check=True).stdout
    fields = next(line for line in report.splitlines() if line.startswith("TOTAL")).split()
    lines, missed = int(fields[7]), int(fields[8])
    return lines - missed, lines


def fuzz(name, seed_number, seconds):
    """Gives the number of findings."""
    findings = SOURCE / "build/trouble" / f"fuzz-{name}"
    findings.mkdir(parents=True, exist_ok=True)
    corpus = CORPORA / name
    corpus.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        # Into the corpus, which the coverage is counted on.
        seed(name, corpus, scratch)
        before = {path.name for path in findings.iterdir()}
        # Forked, so that one fault doesn't end the run.
        run_fuzzer(name, [f"-seed={seed_number}", f"-max_total_time={int(seconds)}", f"-timeout={SECONDS_PER_INPUT}",
                          f"-rss_limit_mb={MEGABYTES}", "-fork=1", "-ignore_crashes=1", "-ignore_timeouts=1",
                          "-ignore_ooms=1", f"-artifact_prefix={findings}/", str(corpus)],
                   findings / "log.txt", Path(scratch) / "fuzz-%p.profraw")
        new = sorted(path for path in findings.iterdir() if path.name not in before and path.name != "log.txt")
        covered, lines = coverage(name, corpus, scratch)
    # An input that took more than ten seconds is worth a look, but a fault only if it crashed, hung or ran out of
    # memory.
    faults = [path for path in new if not path.name.startswith("slow-unit-")]
    print(f"{name}: {seconds / 60:.1f} minutes, {len(list(corpus.iterdir()))} inputs in the corpus, "
          f"{covered}/{lines} lines of {', '.join(TARGETS[name].sources)}, {len(faults)} findings, "
          f"{len(new) - len(faults)} slow inputs")
    for path in new:
        print(f"    {path}")
    with open(SOURCE / "build/trouble/fuzz-summary.txt", "a") as summary:
        summary.write(f"{name}\t{seconds / 60:.1f}\t{covered}/{lines}\t{len(faults)}\t{len(new) - len(faults)}\n")
    return len(faults)
