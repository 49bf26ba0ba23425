"""The `out` that a recipe's build() is given. Names are relative to the recipe's own folder."""
import subprocess
import wave

# Pictures are drawn at twice their size on the 640x480 screen.
SCALE = 2
LARGEST_TEXTURE = 2048
SAMPLE_RATE = 44100


class Output:
    def __init__(self, folder):
        self.folder = folder

    def path(self, name):
        """Where to write a file by other means. Its folder is made."""
        path = self.folder / name
        assert not path.exists(), f"{name} is made twice"
        path.parent.mkdir(parents=True, exist_ok=True)
        return path

    def text(self, name, text):
        self.path(name).write_text(text, encoding="utf-8")

    def ini(self, name, sections):
        """Writes {section: {key: value}}."""
        self.text(name, "\n".join(f"[{section}]\n" + "".join(f"{key}={value}\n" for key, value in keys.items())
                                  for section, keys in sections.items()))

    def redirect(self, name, target):
        """Makes the element `name` stand for the element `target` of the same kind: ("Sounds/A b", "Common start")."""
        self.text(name + ".redir", target + "\n")

    def animation(self, name, *layers, **settings):
        """An animation folder. Each layer is the dict of its keys; the settings are the folder's own."""
        numbered = {f"Layer{number}": layer for number, layer in enumerate(layers, 1)}
        self.ini(name + "/BGAnimation.ini", {"BGAnimation": settings} | numbered)

    def picture(self, name, width, height, svg, scale=1):
        """A PNG of exactly this name, from SVG elements."""
        document = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width * scale}" height="{height * scale}" '
                    f'viewBox="0 0 {width} {height}">{svg}</svg>')
        subprocess.run(["rsvg-convert", "-o", self.path(name)], input=document.encode(), check=True)

    def graphic(self, name, width, height, svg, hints="32bpp", scale=SCALE):
        """An element of the given size on screen, drawn at a higher resolution and named so that the game knows."""
        assert width % 2 == height % 2 == 0, f"{name}: sides must be even"
        assert max(width, height) * scale <= LARGEST_TEXTURE, f"{name} is too large"
        self.picture(f"{name} ({hints}) (res {width}x{height}).png", width, height, svg, scale)

    def sheet(self, name, width, height, frames, columns=1, **options):
        """A graphic of several frames, each of this size, row by row. The grid is added to the name."""
        assert width % 2 == height % 2 == 0 and len(frames) % columns == 0, f"{name}: uneven frames"
        rows = len(frames) // columns
        svg = "".join(f'<svg x="{i % columns * width}" y="{i // columns * height}" width="{width}" height="{height}">'
                      f'{frame}</svg>' for i, frame in enumerate(frames))
        self.graphic(f"{name} {columns}x{rows}", columns * width, rows * height, svg, **options)

    def sound(self, name, samples, *encoder_options):
        """A WAV, Ogg or MP3 file, by its extension, from a numpy array of samples or of stereo pairs in -1..1."""
        assert abs(samples).max() <= 1, f"{name} clips"
        channels = samples.ndim
        pcm = (samples * 32767).round().astype("<i2").tobytes()
        if name.endswith(".wav"):
            with wave.open(str(self.path(name)), "wb") as file:
                file.setparams((channels, 2, SAMPLE_RATE, 0, "NONE", ""))
                file.writeframes(pcm)
        else:
            subprocess.run(["ffmpeg", "-v", "error", "-f", "s16le", "-ar", str(SAMPLE_RATE), "-ac", str(channels),
                            "-i", "-", *(encoder_options or ("-q:a", "4")), "-bitexact", self.path(name)],
                           input=pcm, check=True)
