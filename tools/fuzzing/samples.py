"""Small, valid files that use as much of each format as they can. Each function writes some into a game folder that
Reader.cpp has furnished, and gives the paths of those to be damaged."""
import shutil
import subprocess
import zipfile

from PIL import Image

from harness import BUILD

CONTENT = BUILD / "content/game"
NOTES = """#NOTES:dance-single:Mine:Hard:7:0.1,0.2,0.3,0.4,0.5:
1001\n0200\nM0a0\n0301\n,
// measure 2
2b02\n0010\n0100\n3003\n1110\n000M\n:a=2x.drunk=3.5,b=*4 50% reverse.wide=2;
"""


def write(folder, files):
    for name, contents in files.items():
        (folder / name).parent.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(contents.encode("latin-1"))
    return [folder / name for name in files]


def picture(path, mode="RGBA", size=(24, 18), **options):
    path.parent.mkdir(parents=True, exist_ok=True)
    Image.radial_gradient("L").resize(size).convert(mode).save(path, **options)
    return path


def encode(folder, source, files):
    outputs = [word for name, options in files.items() for word in [*options.split(), "-fflags", "+bitexact", name]]
    subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", source, *outputs], cwd=folder, check=True)
    return [folder / name for name in files]


def song(folder, name, text):
    chart, = write(folder, {f"Songs/New/Song/{name}": text})
    shutil.copy(folder / "Songs/Group/Song/music.wav", chart.parent)
    return [chart]


def qn(folder):
    return song(folder, "song.vk", """#TITLE:Title (Remix);\n#ARTIST:Artist;\n#MUSIC:music.wav;\n#BANNER:../banner.png;
#OFFSET:-0.1;\n#SAMPLESTART:0:01.5;\n#SAMPLELENGTH:4;\n#SELECTABLE:YES;\n#DISPLAYBPM:100:200;
#BPMS:0=120,2=240,5.5=90;\n#STOPS:1=0.25,6=0.5;\n#BGCHANGES:0=one=1.0=1=0=1,4=two;\n#FGCHANGES:2=three;
""" + NOTES + "#NOTES:dance-double::Easy:3::\n10000001\n00200000\n00300010\n00000000\n;\n")


def dwi(folder):
    return song(folder, "song.dwi", """#TITLE:Title (Remix);\n#ARTIST:Artist;\n#FILE:music.wav;\n#BPM:120;\n#GAP:100;
#DISPLAYTITLE:{title.png};\n#DISPLAYBPM:100..200;\n#SAMPLESTART:1:02.5;\n#SAMPLELENGTH:4000;
#FREEZE:4=250,24=500;\n#CHANGEBPM:8=240,22=90;
#SINGLE:MANIAC:7:20 4!4 0 4 (2 4 6 8) [2 4 6] {8 0 A} `B 0 0' <2 4 6> 7!7 0 9 1 3;
#DOUBLE:BASIC:3:2 0 4 0 6!6 0 6:8 0 A B 0 0 1;\n#SOLO:ANOTHER:5:C D E F G H I J K L M;\n#COUPLE:BASIC:2:2 4:6 8;
""")


def cache(folder):
    """A cache file, which stands beside a sound chart file that the game reads when it finds the cache damaged."""
    qn(folder)
    return write(folder, {"Songs/New/Song/song.cache": """#TITLE:Title;\n#ARTIST:Artist;\n#MUSIC:music.wav;
#OFFSET:-0.100;\n#SAMPLESTART:1.500;\n#SAMPLELENGTH:4.000;\n#SELECTABLE:ROULETTE;\n#DISPLAYBPM:*;
#BPMS:0.000=120.000,2.000=240.000;\n#STOPS:1.000=0.250\n,6.000=0.500\n;
#BGCHANGES:0.000=one=1.000=1=0=1,\n99999=-nosongbg-=1.000=0=0=0 // don't automatically add -songbackground-\n;
// cache tags:\n#FIRSTBEAT:0.000;\n#LASTBEAT:7.750;\n#SONGFILENAME:Songs/New/Song/song.vk;\n#HASMUSIC:1;
#HASBANNER:0;\n#MUSICLENGTH:10.000;\n// end cache tags
""" + NOTES + """#NOTES:dance-double::Easy:3:0.1,0.2,0.3,0.4,0.5,2,1,1,0,0:
10000001\n00200000\n00300010\n00000000\n;\n#CACHEDCHARTS:2;\n"""})


def edits(folder):
    return write(folder, {"Edits/one.edit": "#SONG:Group/Song;\n" + NOTES})


def courses(folder):
    return write(folder, {"Courses/New.crs": """#COURSE:New;\n#COURSETRANSLIT:Neu;\n#REPEAT:YES;\n#LIVES:4;
#METER:Regular:5;\n#METER:Difficult:8;\n#METER:3;
#MODS:\nTIME=1.5:LEN=3:MODS=*2 50% drunk,wide:\nTIME=4:END=6:MODS=C300,big;
#SONG:Group/Song:Medium:1.5x,mirror,1.2xmusic,noshowcourse;\n#SONG:*:2..6:little,3 lives;\n#SONG:Group/*:5:nodifficult;
#SONG:BEST1:Easy;\n#SONG:WORST1:Medium:showcourse;
"""})


def lyrics(folder):
    return write(folder, {"song.lrc": "[ti:Title]\n[COLOUR]0xFF8020\n[00:01.50]One|two\n[1:02:03]Three\n[7]\n"})


def preferences(folder):
    return [folder / "Data/Torvell.ini"]


def data_files(folder):
    shipped = {f"Data/{name}": (CONTENT / "Data" / name).read_text("latin-1")
               for name in ("Keymaps.ini", "Translation.dat")}
    unlocks = "#ROULETTE:3;\n#UNLOCK:Group/Song:CS=6,AP=10,DP=2.5,CODE=3;\n#UNLOCK:Course:SP=4,RO=1;\n"
    return write(folder, shipped | {"Data/Unlocks.dat": unlocks}) + [folder / "Data/Coins.dat"]


def profiles(folder):
    # Most of what can go wrong is in the statistics.
    shutil.copytree(folder / "Profile", folder / "Second")
    return [folder / "Profile/Stats.xml", folder / "Second/Stats.xml", folder / "Profile/Editable.ini"]


def packages(folder):
    with zipfile.ZipFile(folder / "package.zip", "w") as archive:
        archive.writestr(zipfile.ZipInfo("stored.txt"), "one\ntwo\n")
        archive.writestr(zipfile.ZipInfo("folder/"), "")
        archive.writestr(zipfile.ZipInfo("folder/deflated.txt"), NOTES * 30, zipfile.ZIP_DEFLATED)
        archive.comment = b"comment"
    return [folder / "package.zip"]


def images(folder):
    modes = dict(png="1 L LA P RGB RGBA I", bmp="1 P RGB RGBA", gif="P L", jpg="L RGB")
    return [*(picture(folder / f"Images/{mode}.{kind}", mode) for kind in modes for mode in modes[kind].split()),
            picture(folder / "Images/frames 2x2 (dither) (16bpp).png", "P", transparency=3),
            picture(folder / "Images/keyed (stretch).gif", "P", transparency=3),
            picture(folder / "Images/progressive (grayscale).jpg", "RGB", progressive=True)]


def sounds(folder):
    return encode(folder, "sine=duration=0.3:sample_rate=22050", {
        "16.wav": "-ac 2", "8.wav": "-c:a pcm_u8", "adpcm.wav": "-c:a adpcm_ms -ac 2",
        "mono-adpcm.wav": "-c:a adpcm_ms",
        "constant.mp3": "-b:a 32k", "variable.mp3": "-q:a 9 -ac 2", "bare.mp3": "-write_xing 0 -id3v2_version 0",
        "sound.ogg": "-ac 2"})


def movies(folder):
    return encode(folder, "testsrc=duration=0.4:size=48x32:rate=25", {
        "mpeg4.avi": "-c:v mpeg4 -bf 2", "mjpeg.avi": "-c:v mjpeg",
        "raw.avi": "-c:v rawvideo -pix_fmt bgr24 -frames:v 2",
        "movie.mpg": ""})


def models(folder):
    picture(folder / "Model/paint.png")
    write(folder, {"Model/model.model": "[Model]\nMeshes=model.txt\nMaterials=model.txt\nBones=model.txt\n",
                   "Model/paint.ini": "[AnimatedTexture]\nTexVelocityX=1\nFrame0000=paint.png\nDelay0000=0.1\n"})
    mesh = '"mesh" 0 0\n3\n0 0 0 0 0 0 {}\n0 1 0 0 1 0 1\n0 0 1 0 0 1 1\n1\n0 0 1\n1\n0 0 1 2 0 0 0 1\n'
    bone = '"{}"\n"{}"\n0 0 1 0 0 0 0\n2\n1 0 0 0\n9 1 1 1\n2\n1 0 0 0\n9 1 0 1\n'
    return write(folder, {"Model/model.txt": "// MilkShape 3D ASCII\nFrames: 10\nFrame: 1\n"
                          + "Meshes: 2\n" + mesh.format(0) + mesh.format(1)
                          + 'Materials: 1\n"paint"\n' + "1 1 1 1\n" * 4 + '8\n1\n"paint.ini"\n"paint.png"\n'
                          + "Bones: 2\n" + bone.format("hip", "") + bone.format("leg", "hip")})


def animations(folder):
    for name in ("Layers", "Scroller"):
        picture(folder / name / "frames 2x2.png")
        write(folder / name, {"frames.sprite": "[Sprite]\nTexture=frames 2x2.png\nFrame0000=1\nDelay0000=0.1\n"})
    return write(folder, {"Layers/BGAnimation.ini": """[BGAnimation]\nLengthSeconds=2\nCondition=1 < 2
[Layer1]\nFile=frames 2x2.png\nType=sprite\nStretch=1\nTexCoordVelocityX=0.5\nCommandRepeatSeconds=0.5
FOV=45\nLighting=1
Command=x,10;zoom,2;linear,0.2;diffuse,1,0,0,1;sleep,0.1;setstate,1;cropleft,0.2;fadetop,0.1;bob;effectperiod,2
[Layer2]\nFile=frames 2x2.png\nType=particles\nNumParticles=5\nZoomMin=1\nZoomMax=2\nVelocityXMin=-9\nVelocityXMax=9
ParticlesBounce=1\nOverrideSpeed=3\nStartOnRandomFrame=1
[Layer3]\nFile=frames 2x2.png\nType=tiles\nTilesStartX=5\nTilesStartY=5\nTilesSpacingX=300\nTilesSpacingY=300
TileVelocityX=20\nTileVelocityY=-20
""", "Scroller/BGAnimation.ini": """[BGAnimation]\nUseScroller=1\nInitCommand=spring,0.3;addx,4
[Scroller]\nSecondsPerItem=1\nNumItemsToDraw=3\nRotationDegreesX=10\nTranslateTerm0Y=20
ItemPaddingStart=1\nItemPaddingEnd=1
[Layer1]\nFile=frames.sprite\nOnCommand=diffuseshift;effectperiod,0.5;position,0.4;rate,2;customtexturerect,0,0,2,2
[Layer2]\nFile=Common normal\nText=Some text\nOnCommand=wrapwidthpixels,40;maxwidth,30;fadeleft,0.3;shadowlength,2
[Layer3]\nImport=../Layers
"""})


def conditionals(folder):
    return write(folder, {"Themes/default/Mut ConditionalBGA.ini": """# the result screen's background
songtitle:ignored before the first candidate
[ScreenEvaluation background]
songtitle:Song // a comment
songartist:Artist
clear:cleared
[ScreenGameOver background]
songdifficulty:1-10,5+,3,7-,-2
songrating:easy,medium,hard
grade:AA,Tier02,E
style:single,double
moddisallow:drunk,50% reverse
songmonth:1,12
songday:1,31
[ScreenEvaluation background]
grade:N
clear:fullcombo
"""})


def fonts(folder):
    picture(folder / "Fonts/Face [main] 16x16.png", size=(64, 64))
    picture(folder / "Fonts/Face [more] 4x2.png")
    return write(folder, {"Fonts/Face.ini": """[common]\nDrawExtraPixelsLeft=1\nDrawExtraPixelsRight=2
AdvanceExtraPixels=1
[main]\nimport=Common normal\nCapitalsOnly=1\nBaseline=3\nTop=1\nLineSpacing=5\nDefaultWidth=3\nAddToAllWidths=1
ScaleAllWidthsBy=1.5\n65=4\n66=2\nRANGE cp1252=0\nRANGE Unicode #100-10F=32
[more]\nMAP U+3042=0\nMAP START=1\nMAP x=2\nLINE 1=wxyz\n0=5
"""})


def themes(folder):
    picture(folder / "Themes/Mut/Graphics/Common other.png")
    picture(folder / "Themes/Mut/Fonts/Common mut [main] 4x2.png", size=(32, 16))
    return write(folder, {"Themes/Mut/metrics.ini": """[Global]\nFallbackTheme=default
[Mut]\nFallback=Common\nText=a::&UP;&#38;hn;&foo;&x41;&\nNumber=2.5\nColor=#ff000080\nList=1,0.5,0,1
[Other]\nFallback=Mut\nOwn=1
[OptionNames]\nOn=On
""", "Themes/Mut/Languages/english.ini": "[Mut]\nText=hello &START;\nWord=&#65;&kq;\n",
        "Themes/Mut/Graphics/Common arrow.redir": "Common other",
        "Themes/Mut/Graphics/Mut wide.redir": "Common arrow",
        "Themes/Mut/Fonts/Common mut.ini": "[main]\nimport=Common normal\nLINE 0=ABCD\nLINE 1=EFGH\n"})


def noteskins(folder):
    picture(folder / "NoteSkins/dance/mut/Down Tap Note 4x2.png")
    picture(folder / "NoteSkins/dance/plain/Up Receptor.png")
    return write(folder, {"NoteSkins/dance/mut/metrics.ini": """[Global]\nFallbackNoteSkin=plain
[NoteDisplay]\nTapNoteAnimationLength=2\nDrawHoldHeadForTapsOnSameRow=1\n[Up]\nTapNoteAnimationLength=1.5
""", "NoteSkins/dance/plain/metrics.ini": "[NoteDisplay]\nHoldHeadIsAboveWavyParts=0\n",
        "NoteSkins/dance/mut/Left Tap Note.redir": "Down Tap Note",
        "NoteSkins/dance/mut/Up Tap Note.redir": "Left Tap Note"})


def conversation(with_start):
    """A packet to a line, behind a character that picks the sending client."""
    title = "Song\0Artist\0Subtitle\0"
    lines = ["0\2\1Game\0", "0\6\2\0One\0\1Two\0", "1\6\1\0Three\0", "2\6\1\1Four\0", "0\x0a\1", "1\x0b2x\0C300\0",
             "0\7hello\0", "0\7/list\0", "0\x08\2" + title, "1\x08\0" + title, "2\x08\1" + title, "0\x08\2" + title,
             *["0\3\x55\x22\0" + title + "Course\0\0\0\0", "1\3\x55\x22\0" + title] * with_start,
             "0\5\7\x20\0\0\1\0\0\5\x27\x10\x80\0",
             "1\5\x19\x20\0\0\1\0\0\5\0\1\0\0", "0\4", "1\4", "2\4", "0\7/kick Four\0", "0\7/ban Three\0", "0\0",
             "0\x80", "0\x84\2\0\1" + "\0\0\1\0" * 2 + "\1\2\3\4" + "\0\7" * 16 + "2x\0C300\0", "0\x85\0\2\0\1",
             "0\x85\1\2\0\5\0\6", "0\x85\2\2\1\7", "0\x86Notice\0", "0\x87Chat\0", "0\x88\1" + title,
             "0\x89\4\2\1One\0\0\0", "0\x8adance\0none\0"]
    return "\n".join(lines)


def packets(folder):
    # The server pauses for seconds when it starts a song, so few samples get that far.
    return write(folder, {f"packets{number}": conversation(with_start=number == 0) for number in range(50)})
