"""Makes a song's folder from its score and its artwork."""
import io
import subprocess

import numpy as np
from PIL import Image

from kit import svg
from kit.charts import dwi_file, make_charts, qn_file
from kit.mixer import render_song, samples_in
from kit.output import SAMPLE_RATE
from kit.palette import INK, TEXT
from kit.score import BAR, BEAT, PEAK

BANNER_WIDTH, BANNER_HEIGHT = 288, 90
BANNER = f"banner (32bpp) (res {BANNER_WIDTH}x{BANNER_HEIGHT}).png"
BACKGROUND = "background.jpg"
SILENCE_SECONDS = 0.2
PREVIEW_SECONDS = 14

# The encoder's options, and the samples that it and the decoder put before the music. The game plays those.
ENCODINGS = dict(ogg=(("-q:a", "2.5"), 0),
                 mp3=(("-b:a", "128k", "-write_xing", "0", "-id3v2_version", "0"), 1105))


def sky(*colours):
    """Fills a banner or a background, from top to bottom."""
    return svg.rect(0, 0, "100%", "100%", svg.down(*colours))


def lettering(x, y, words, size, fill=TEXT, shadow=INK, **options):
    """A title that stands clear of the artwork behind it."""
    halo = svg.text(x, y + 1, words, size, shadow, stroke=shadow, stroke_width=4, opacity=0.6, **options)
    return svg.blur(halo, 2) + svg.text(x, y, words, size, fill, **options)


def rasterised(artwork, width, height):
    """Artwork of the screen's size as a picture."""
    document = f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 640 480">{artwork}</svg>'
    png = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height)], input=document.encode(), check=True,
                         stdout=subprocess.PIPE).stdout
    return Image.open(io.BytesIO(png)).convert("RGB")


def movie(out, name, seconds, draw, frames=48):
    """A movie that repeats. draw(phase) gives the artwork as the phase goes from 0 to 1."""
    width, height = 512, 384
    pixels = b"".join(rasterised(draw(i / frames), width, height).tobytes() for i in range(frames))
    subprocess.run(["ffmpeg", "-v", "error", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{width}x{height}", "-r",
                    f"{frames / seconds:.4f}", "-i", "-", "-c:v", "mpeg4", "-q:v", "3", "-bitexact", out.path(name)],
                   input=pixels, check=True)


def lyrics(score, first_beat_seconds):
    lines = []
    for start, part in score.placed():
        for i, words in enumerate(part.lyrics or [""]):
            seconds = first_beat_seconds + score.seconds_at(start + i * part.bars * BAR // max(len(part.lyrics), 1))
            lines.append(f"[{seconds // 60:02.0f}:{seconds % 60:05.2f}]{words}\n")
    return "".join(lines)


def scene_changes(score):
    """Each fades in over the one before, from its first frame, and repeats."""
    return ",".join(f"{start // BEAT}={part.scene}=1=1=1=1" for start, part in score.placed() if part.scene)


def write_song(out, title, artist, genre, score, banner, background, mines=False, encoding="ogg", chart_format="vk"):
    """The banner is artwork of 288x90 and the background of 640x480. The preview is the first peak."""
    options, delay = ENCODINGS[encoding]
    music = f"music.{encoding}"
    out.sound(music, np.pad(render_song(score), ((samples_in(SILENCE_SECONDS), 0), (0, 0))), *options)
    first_beat_seconds = SILENCE_SECONDS + delay / SAMPLE_RATE

    out.picture(BANNER, BANNER_WIDTH, BANNER_HEIGHT, banner, scale=2)
    rasterised(background, 1024, 768).save(out.path(BACKGROUND), quality=92, subsampling=0)
    has_lyrics = any(part.lyrics for part in score.sections)
    if has_lyrics:
        out.text("lyrics.lrc", lyrics(score, first_beat_seconds))

    peak = next(start for start, part in score.placed() if part.energy == PEAK)
    header = dict(TITLE=title, ARTIST=artist, GENRE=genre, SAMPLELENGTH=f"{PREVIEW_SECONDS:.3f}",
                  SAMPLESTART=f"{first_beat_seconds + score.seconds_at(peak):.3f}")
    charts = make_charts(score, title, mines)
    if chart_format == "dwi":
        out.text("steps.dwi", dwi_file(score, charts, first_beat_seconds, **header, FILE=music))
    else:
        out.text("steps.vk", qn_file(score, charts, first_beat_seconds, **header, MUSIC=music, BANNER=BANNER,
                                     BACKGROUND=BACKGROUND, LYRICSPATH="lyrics.lrc" if has_lyrics else "",
                                     BGCHANGES=scene_changes(score)))
