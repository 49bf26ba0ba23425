// The entry points of the readers; see Readers.h.

#include "Readers.h"

#include "actor/ActorFactory.h"
#include "actor/BGAnimation.h"
#include "actor/BitmapText.h"
#include "actor/ConditionalBGA.h"
#include "actor/ModelManager.h"
#include "actor/Transition.h"
#include "arch/Host/MovieDecoder.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/PathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "display/CoreTextureManager.h"
#include "file/CoreFileManager.h"
#include "file/FileContents.h"
#include "file/IniFile.h"
#include "file/MsdFile.h"
#include "file/Scramble.h"
#include "file/XmlNode.h"
#include "input/InputMapper.h"
#include "network/LanServer.h"
#include "network/NetworkSyncManager.h"
#include "profile/Bookkeeper.h"
#include "profile/CryptManager.h"
#include "profile/Profile.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "song/LyricsLoader.h"
#include "song/QNLoader.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "song/TitleSubst.h"
#include "song/UnlockSystem.h"
#include "sound/CoreSoundReader_FileReader.h"
#include "sound/CoreSoundReader_Resample.h"
#include "support/LibraryFixture.h"
#include "support/TestStage.h"
#include "theme/NoteSkinManager.h"
#include "theme/ThemeManager.h"

#include <thread>

namespace
{
using Readers::Target;
using Readers::Use;

constexpr int FRAMES_SHOWN = 4;
// Counted in calls of Read. With the block of 4096 bytes in Listen, that is at most 204,800 bytes
// before it goes on to seek.
constexpr int MOST_SOUND_BLOCKS = 50;
// Counts calls of GetFrame, whether or not they yield a picture, so a file that never gives one
// still ends.
constexpr int MOST_MOVIE_FRAMES = 20;

// Null until StartGame has run. The readers that play charts, read files through the root or take
// a target's input go through it, so StartGame must come before Answer.
TestStage* g_pStage = nullptr;

// The exception leaves the reader at once and is caught in Answer, which turns it into "refused".
// A reader that ends without one counts as "accepted".
void RefuseUnless(bool bAccepted)
{
    if (!bAccepted)
        CoreException::ThrowSilently("Refused");
}

// The steps grow, 0, 0.3, 0.6 and 0.9 seconds, so the actor is drawn once before any time has
// passed and has advanced 1.8 seconds by the end.
void Show(Actor& actor)
{
    for (int i = 0; i < FRAMES_SHOWN; ++i)
    {
        actor.Update(0.3f * i);
        actor.Draw();
    }
}

void Play(const Song& song, const Steps& steps)
{
    NoteData notes;
    // Fetched before the type is tested, so charts of other types have their notes read too,
    // though only dance-single ones go on to be played.
    steps.GetNoteData(notes);
    if (steps.m_StepsType != STEPS_TYPE_DANCE_SINGLE)
        return;

    // The stage keeps its own song and borrows only the timing of the one that was read. The
    // attacks are removed because GAMESTATE outlives the case, and those of an earlier chart would
    // carry over.
    g_pStage->song.m_Timing = song.m_Timing;
    GAMESTATE->RemoveAllActiveAttacks();
    g_pStage->MoveTo(-1, {});
    // Kept, because its graphics take far longer to load than a chart.
    static PlayerWithNoteField player;
    // The player is shared by all cases, so each chart has to be loaded into it before the first
    // step.
    player.Load(PLAYER_1, notes);
    for (int i = 0; i < FRAMES_SHOWN; ++i)
    {
        g_pStage->MoveTo(i, {&player});
        // Each frame presses the next track and wraps round at the last: with four tracks, frames
        // 0 to 3 press tracks 0 to 3. The stage is moved first, so that the step falls at the
        // position it was moved to.
        player.Step(i % notes.GetNumTracks(), TestStage::GetTimeOf(i));
        player.Draw();
    }
}

void ReadSong(const CStdStr& sPath)
{
    Song song;
    song.m_sSongDir = GetPathDirName(sPath);
    // Without this the load below could be answered from the cache file of an earlier case in the
    // same folder, and the chart file would not be read.
    FILEMAN->Remove(song.GetCacheFilePath());
    RefuseUnless(song.LoadFromSongDir(song.m_sSongDir));

    // A second, fresh Song loads the same folder, so that what the first load may have left in the
    // cache is read back too. Only its first chart is played.
    Song cached;
    cached.LoadFromSongDir(song.m_sSongDir);
    if (!cached.GetAllSteps().empty())
        Play(cached, *cached.GetAllSteps().front());
    song.m_sSongFileName = "Saved/song.vk";
    song.SaveToSongFile();
}

// The file stands for the cache file of the song folder that it lies in, whose own chart file is sound.
void ReadCache(const CStdStr& sPath)
{
    Song song;
    song.m_sSongDir = GetPathDirName(sPath);
    // The folder is set before this, because the path of the cache file follows from it. The copy
    // must be in place before the load, which would otherwise not meet the file under test.
    RefuseUnless(CopyFileContents(sPath, song.GetCacheFilePath()));
    RefuseUnless(song.LoadFromSongDir(song.m_sSongDir));
    for (const Steps* pSteps : song.GetAllSteps())
        Play(song, *pSteps);
    song.m_sSongFileName = "Saved/song.vk";
    song.SaveToSongFile();
}

void ReadEdit(const CStdStr& sPath)
{
    // SONGMAN keeps its songs from case to case. Edits left by an earlier input would be played
    // again by the loop below, which picks out charts only by their having come from a profile.
    SONGMAN->FreeAllLoadedFromProfiles();
    RefuseUnless(QNLoader::LoadEdit(sPath, PROFILE_SLOT_MACHINE));
    for (const Song* pSong : SONGMAN->GetAllSongs())
        for (const Steps* pSteps : pSong->GetAllSteps())
            if (pSteps->WasLoadedFromProfile())
                Play(*pSong, *pSteps);
}

void ReadCourse(const CStdStr& sPath)
{
    Course course;
    course.LoadFromCRSFile(sPath);
    course.UpdateCourseStats(STEPS_TYPE_DANCE_SINGLE);
    for (const Difficulty dc : {DIFFICULTY_EASY, DIFFICULTY_MEDIUM, DIFFICULTY_HARD})
    {
        const Trail* pTrail = course.GetTrail(STEPS_TYPE_DANCE_SINGLE, dc);
        // A course need not have a trail at each difficulty, and a missing one does not make the
        // file refused.
        if (!pTrail)
            continue;
        RadarValues radar;
        pTrail->GetRadarValues(radar);
        pTrail->GetMeter();
    }
    course.Save();
}

void ReadLyrics(const CStdStr& sPath)
{
    Song song;
    RefuseUnless(LyricsLoader::LoadFromLRCFile(sPath, song));
}

void ReadPreferences(const CStdStr& sPath)
{
    PREFSMAN->ReadPrefsFromFile(sPath);
    IniFile ini;
    // The file is read a second time as a plain ini, and this reading alone decides on refusal. It
    // is written back over itself, and only if it could be read.
    RefuseUnless(ini.ReadFile(sPath) && ini.WriteFile(sPath));
}

void ReadMsd(const CStdStr& sPath)
{
    MsdFile msd;
    RefuseUnless(msd.ReadFile(sPath));
    for (int i = 0; i < msd.CountParams(); ++i)
        msd.GetParam(i, msd.CountValues(i));
}

void ReadXml(const CStdStr& sPath)
{
    XmlNode xml;
    RefuseUnless(xml.LoadFromFile(sPath) && xml.SaveToFile("Saved/written.xml"));
}

// The path is not used, here or in the next two readers: each manager finds its own file. The
// input must therefore already lie where the game looks for it, as the paths in TARGETS arrange.
void ReadKeyMaps(const CStdStr&)
{
    INPUTMAPPER->ReadMappingsFromDisk();
}

void ReadCoins(const CStdStr&)
{
    BOOKKEEPER->ReadFromDisk();
    BOOKKEEPER->CoinInserted();
}

void ReadUnlocks(const CStdStr&)
{
    UnlockSystem().PointsUntilNextUnlock(UNLOCK_CLEARED);
}

void ReadDataFolder(const CStdStr& sPath)
{
    ReadKeyMaps(sPath);
    ReadCoins(sPath);
    ReadUnlocks(sPath);
    TitleFields fields;
    fields.Artist = "unknown";
    TitleSubst("songs").Subst(fields);
}

// Loads the whole folder of the file, so a case that changes one file is read together with its
// neighbours. The queries need a song to ask about, and Furnish has left one.
void LoadProfile(const CStdStr& sPath, bool bRequireSignature)
{
    const Song* pSong = SONGMAN->GetAllSongs().front();
    Profile profile;
    profile.LoadAllFromDir(GetPathDirName(sPath), bRequireSignature);
    int iGrades[NUM_GRADES];
    profile.GetGrades(pSong, STEPS_TYPE_DANCE_SINGLE, iGrades);
    profile.GetSongNumTimesPlayed(pSong);
    profile.GetSongsPercentComplete(STEPS_TYPE_DANCE_SINGLE, DIFFICULTY_MEDIUM);
    UnlockSystem::GetPoints(profile);
    profile.GetTotalNumSongsPlayed();
    profile.GetTotalNumSongsPassed();
    profile.SaveStatsXmlCreateNode()->SaveToFile("Saved/Stats.xml");
}

void ReadProfile(const CStdStr& sPath)
{
    LoadProfile(sPath, false);
}

// The file is one of a signed profile's, which is read only when its signatures hold.
void ReadSignedProfile(const CStdStr& sPath)
{
    // The destructor switches signing off even when LoadProfile throws. Otherwise the cases after
    // a refused one would run with signing on.
    struct Signing
    {
        Signing() { PREFSMAN->m_bSignProfileData = true; }
        ~Signing() { PREFSMAN->m_bSignProfileData = false; }
    } signing;
    LoadProfile(sPath, true);
}

// The folder's name must end in a slash, as the pattern and the names of subfolders are made by
// appending to it.
void ReadFolder(const CStdStr& sDir)
{
    std::vector<CStdStr> asPaths;
    ListDirectory(sDir + "*", asPaths, false, true);
    for (const CStdStr& sPath : asPaths)
    {
        CStdStr sContents;
        // An entry whose path is no longer than the folder's is the folder itself, and going into
        // it would never end. For "Package/", an entry with an empty name has the same 8
        // characters and is not entered.
        if (IsDirectory(sPath) && sPath.size() > sDir.size())
            ReadFolder(sPath + "/");
        else if (CoreFile file(sPath); file.IsOpen())
        {
            file.ReadToString(sContents);
            // Goes back to the middle, so 100 bytes read lead to a seek to 50. The next line is
            // then read through a copy of the open file, which makes the copy carry on from a
            // position that is not the start.
            file.Seek(file.Tell() / 2);
            CoreFile(file).GetLine(sContents);
        }
    }
}

void ReadArchive(const CStdStr& sArchive)
{
    constexpr const char* MOUNT_POINT = "Package/";
    FILEMAN->Mount("zip", sArchive, MOUNT_POINT);
    ReadFolder(MOUNT_POINT);
    // Every archive uses the same mount point, so this one has to go before the next is mounted,
    // or their files would be listed together.
    FILEMAN->Unmount("zip", sArchive, MOUNT_POINT);
}

// The file is a plain archive, which is scrambled into a package.
void ReadPackage(const CStdStr& sPath)
{
    constexpr const char* PACKAGE = "TVL/package.zip";
    std::string sBytes = g_pStage->root.ReadFile(sPath);
    // Scrambling here lets a changed byte of the input reach the archive reader as that same byte
    // once the package is unscrambled. The result goes to a path of its own, and the input stays
    // plain.
    Scramble(sBytes, 0);
    g_pStage->root.WriteFile(PACKAGE, sBytes);
    ReadArchive(PACKAGE);
}

void ReadActor(const CStdStr& sPath)
{
    Show(*ActorUtil::MakeActor(sPath));
}

// Also as a transition, which plays its sound and tells the screen on top when it ends.
void ReadAnimation(const CStdStr& sPath)
{
    BGAnimation animation;
    animation.LoadFromAniDir(GetPathDirName(sPath));
    animation.GainFocus(1, true, true);
    Show(animation);

    Transition transition;
    transition.Load(GetPathDirName(sPath));
    transition.StartTransitioning(MSG_None);
    // The four frames add up to 1.8 seconds, so a transition no longer than that also reaches its
    // end here.
    Show(transition);
}

// The file is "<screen> ConditionalBGA.ini" in the theme's folder, and chooses by the stage that TestStage plays.
void ReadConditionalBGA(const CStdStr& sPath)
{
    CStdStr sName = GetPathBaseName(sPath);
    // Cuts the 19 characters of the ending: "ScreenGameplay ConditionalBGA.ini" becomes
    // "ScreenGameplay". The file name must be at least that long, since the subtraction is
    // unsigned.
    sName.resize(sName.size() - std::string_view(" ConditionalBGA.ini").size());
    ConditionalBGA background;
    background.Load(sName);
    background.Update(0.3f);
    background.DrawPrimitives();
}

void ReadFont(const CStdStr& sPath)
{
    BitmapText text;
    RefuseUnless(text.LoadFromFont(sPath));
    // One text with plain letters and digits, a line break, two characters beyond ASCII, a name
    // between & and ;, and a byte that is not valid UTF-8, so that both glyphs a face has and ones
    // it lacks are looked up.
    text.SetText("ABC abc 012\n\u00e9\u3042 &START; \xff", "", 40);
    text.CropToWidth(30);
    Show(text);
}

// The theme is the second folder of the path. The theme in use again afterwards, so that the next case starts from it.
void ReadTheme(const CStdStr& sPath)
{
    // "Themes/Plain/metrics.ini" gives "Plain". A path without a second part makes at() throw
    // std::out_of_range, which Answer does not catch as a refusal.
    const CStdStr sTheme = SplitString(sPath, "/").at(1);
    const CStdStr sFormerTheme = THEME->GetCurThemeName();
    // Holds a reference to sFormerTheme, so it must be declared after it: locals are destroyed in
    // reverse order, and the name has to outlive the switch back. It also runs when a lookup below
    // throws.
    struct Restore
    {
        const CStdStr& sTheme;
        ~Restore() { THEME->SwitchThemeAndLanguage(sTheme, "english"); }
    } restore{sFormerTheme};

    THEME->SwitchThemeAndLanguage(sTheme, "english");
    // The metrics are read separately just to learn which groups and keys the theme names. Each is
    // then asked of the theme manager, which does the work under test.
    IniFile metrics;
    metrics.ReadFile(ThemeManager::GetMetricsIniPath(sTheme));
    for (const auto& [sGroup, keys] : metrics.GetSections())
    {
        for (const auto& [sName, sValue] : keys)
        {
            THEME->GetMetric(sGroup, sName);
            THEME->GetMetricC(sGroup, sName);
        }
        THEME->HasMetric(sGroup, "Missing");
        THEME->GetPathG(sGroup, "wide", true);
    }
    THEME->GetOptionNames();
    THEME->GetLanguages();
    THEME->GetPathG("Common", "arrow", true);
    if (const CStdStr sFont = THEME->GetPathF("Common", "mut", true); !sFont.empty())
    {
        BitmapText text;
        text.LoadFromFont(sFont);
        text.SetText(THEME->GetMetric("Mut", "Text"), THEME->GetMetric("Mut", "Word"));
        Show(text);
    }
}

// The skin is the third folder of the path.
void ReadNoteSkin(const CStdStr& sPath)
{
    const CStdStr sSkin = SplitString(sPath, "/").at(2);
    // Comes before the lookups, so that a skin placed in the folder since the last case is known
    // to them.
    NOTESKIN->RefreshNoteSkinData(GAMESTATE->m_pCurGame);
    for (const char* szButton : {"Left", "Down", "Up", "Right"})
    {
        NOTESKIN->GetMetricF(sSkin, szButton, "TapNoteAnimationLength");
        for (const char* szElement : {"tap note", "receptor"})
            NOTESKIN->GetPathTo(sSkin, szButton, szElement, true);
    }
    NOTESKIN->GetNoteSkinNames();
}

// Reads from the start, then after a fast seek to the middle, then after an accurate seek to 100,
// so one sound goes through both ways of seeking. Lengths of 3000 and 2900 give a seek to 1500,
// and a negative length gives 0.
void Listen(CoreSoundReader& sound)
{
    alignas(int16_t) char block[4096];
    const int iLength = std::max(sound.GetLength(), sound.GetLength_Fast());
    for (int i = 0; i < MOST_SOUND_BLOCKS && sound.Read(block, sizeof block) > 0; ++i)
        continue;
    sound.SetPosition_Fast(std::max(iLength / 2, 0));
    sound.Read(block, sizeof block);
    sound.SetPosition_Accurate(100);
    sound.Read(block, sizeof block);
}

void ReadSound(const CStdStr& sPath)
{
    CStdStr sError;
    const std::unique_ptr<CoreSoundReader> pSound = CoreSoundReader_FileReader::OpenFile(sPath, sError);
    RefuseUnless(pSound != nullptr);
    Listen(*pSound);
    for (const int iQuality : {CoreSoundReader_Resample::QUALITY_FAST, CoreSoundReader_Resample::QUALITY_GOOD})
    {
        const auto pResampler = CoreSoundReader_Resample::Create(iQuality);
        // Each resampler gets a copy, so the two qualities do not read from one shared reader. The
        // rate of 48000 makes a sound at 44100 go through a real conversion.
        pResampler->Open(pSound->Copy());
        pResampler->SetSampleRate(48000);
        Listen(*pResampler);
    }
}

void ReadMovie(const CStdStr& sPath)
{
    constexpr int SIZE = 32;
    MovieDecoder movie(sPath);
    movie.OpenCodec();
    const auto pPicture = MovieDecoder::CreatePictureSurface(SIZE, SIZE, LAYOUT_BGRA);
    for (int i = 0; i < MOST_MOVIE_FRAMES; ++i)
        if (movie.GetFrame() == MovieDecoder::PICTURE)
            movie.ConvertPicture(*pPicture, SIZE, SIZE);
    // The same file again as an actor, the way a theme would show it, after the decoder was driven
    // directly.
    ReadActor(sPath);
}

// A message for the game's client when iPeer is the server's, and otherwise one for the server from that peer.
struct Message
{
    // Outside the 0 to 255 of a peer byte, so no input byte can be taken for it.
    static constexpr int FROM_SERVER = -1;
    int iPeer;
    // Only a view: the bytes belong to the caller and must stay in place until Converse returns.
    std::string_view sBytes;
};

// Connects the game's client to a stand-in for a server, and three peers to a server of the game's, then passes the
// messages on one at a time.
void Converse(std::span<const Message> messages)
{
    constexpr const char* LOOPBACK = "127.0.0.1";

    NetSocket listener, toClient;
    RefuseUnless(listener.Create() && listener.Bind(NET_PORT) && listener.Listen());
    // Runs beside this thread because PostStartUp connects from here, and the greeting has to be
    // sent while it does.
    std::jthread greeter(
        [&]
        {
            const uint8_t hello[] = {NET_REPLY_HELLO, NET_PROTOCOL_VERSION};
            if (listener.Accept(toClient))
                toClient.SendPacket(hello, sizeof hello);
        });
    NSMAN->PostStartUp(LOOPBACK);
    // The greeter uses both sockets by reference, so it must be done before the listener is closed
    // and toClient is used. The listener then has to be closed because the game's server takes the
    // same port.
    greeter.join();
    listener.Close();

    LanServer server;
    RefuseUnless(server.ServerStart());
    NetSocket peers[3];
    for (NetSocket& peer : peers)
    {
        RefuseUnless(peer.Create() && peer.Connect(LOOPBACK, NET_PORT));
        // Updated after each connection, so that the server can take in one peer before the next
        // arrives.
        server.ServerUpdate();
    }

    for (const Message& message : messages)
    {
        // The peer's byte is taken modulo 3: the letter "a", 97, picks peers[1]. Both ends are
        // updated after every message, so an answer can be handled before the next message is
        // sent.
        NetSocket& sender = message.iPeer == Message::FROM_SERVER ? toClient : peers[message.iPeer % std::size(peers)];
        sender.SendPacket(message.sBytes.data(), message.sBytes.size());
        server.ServerUpdate();
        NSMAN->Update(0);
    }
    NSMAN->CloseConnection();
}

// A packet to a line. One that begins with a code of the server's goes to the game's client, and any other to the
// server, from the peer that the line's first byte picks.
void ReadPackets(const CStdStr& sPath)
{
    // All lines are gathered before any view of them is made. A vector that grows moves its
    // strings, which would leave views of short ones pointing at old storage.
    std::vector<CStdStr> asLines;
    CoreFile file(sPath);
    for (CStdStr sLine; file.GetLine(sLine) > 0;)
        if (sLine.size() >= 2)
            asLines.push_back(sLine);

    std::vector<Message> messages;
    for (const CStdStr& sLine : asLines)
    {
        // The cast matters where char is signed: the byte 0x81 would compare as -127 and never
        // count as a server's code. The first byte is dropped in both directions, though only a
        // peer's message uses it.
        const bool bFromServer = static_cast<uint8_t>(sLine[1]) >= NET_REPLY_PING;
        messages.push_back(
            {bFromServer ? Message::FROM_SERVER : static_cast<uint8_t>(sLine[0]), std::string_view(sLine).substr(1)});
    }
    Converse(messages);
}

// Messages stand one after another, each behind a byte that gives its length, and behind a byte that picks the
// sending peer too when they go to the server. A message cut short by the end is sent as it is.
std::vector<Message> SplitMessages(std::string_view sBytes, bool bToServer)
{
    std::vector<Message> messages;
    // A message to the server needs a peer byte and a length byte, so a single byte left over ends
    // the loop.
    while (sBytes.size() > (bToServer ? 1u : 0u))
    {
        const int iPeer = bToServer ? static_cast<uint8_t>(sBytes[0]) : Message::FROM_SERVER;
        sBytes.remove_prefix(bToServer ? 1 : 0);
        // Limits the length to what is left behind the length byte: 5 followed by two bytes gives
        // 2. A length of 0 yields no message, but its byte is still removed below, so the loop
        // always moves on.
        const size_t iLength = std::min<size_t>(static_cast<uint8_t>(sBytes[0]), sBytes.size() - 1);
        if (iLength > 0)
            messages.push_back({iPeer, sBytes.substr(1, iLength)});
        sBytes.remove_prefix(1 + iLength);
    }
    return messages;
}

void ReadClientMessages(const CStdStr& sPath)
{
    const std::string sBytes = g_pStage->root.ReadFile(sPath);
    Converse(SplitMessages(sBytes, false));
}

void ReadServerMessages(const CStdStr& sPath)
{
    const std::string sBytes = g_pStage->root.ReadFile(sPath);
    Converse(SplitMessages(sBytes, true));
}

// The names that Reader.cpp takes from its input. It looks them up with at(), so a name that is
// not here throws outside Answer and is not reported as a refusal.
const std::map<std::string, Use> USES = {
    {"song", ReadSong},
    {"cache", ReadCache},
    {"edit", ReadEdit},
    {"course", ReadCourse},
    {"lyrics", ReadLyrics},
    {"data", ReadDataFolder},
    {"preferences", ReadPreferences},
    {"profile", ReadProfile},
    {"package", ReadPackage},
    {"actor", ReadActor},
    {"font", ReadFont},
    {"theme", ReadTheme},
    {"noteskin", ReadNoteSkin},
    {"sound", ReadSound},
    {"animation", ReadAnimation},
    {"conditional", ReadConditionalBGA},
    {"movie", ReadMovie},
    {"packets", ReadPackets},
};

// What the inputs of the coverage-guided targets lean on.
void FurnishTargets(const GameRoot& root)
{
    // The "qn" and "dwi" targets write their chart into this folder; the files below likewise lie
    // beside the inputs of the animation, font and model targets.
    root.WriteFile("Songs/New/Song/music.wav", MakeSilence(10));
    root.WriteFile("Layers/frames 2x2.png", MakePicture(24, 18));
    root.WriteFile("Layers/frames.sprite", "[Sprite]\nTexture=frames 2x2.png\nFrame0000=1\nDelay0000=0.1\n");
    root.WriteFile("Fonts/Face [main] 16x16.png", MakePicture(64, 64));
    root.WriteFile("Fonts/Face [more] 4x2.png", MakePicture(24, 18));
    root.WriteFile("Model/paint.png", MakePicture(24, 18));
    root.WriteFile("Model/paint.ini", "[AnimatedTexture]\nTexVelocityX=1\nFrame0000=paint.png\nDelay0000=0.1\n");
}

// Leaves a song for edits, courses and profiles to name, and the game's own files as samples to start from.
void Furnish(const GameRoot& root)
{
    root.WriteFile("Songs/Group/Song/music.wav", MakeSilence(10));
    root.WriteFile("Songs/Group/Song/song.vk",
                   "#TITLE:Song;#BPMS:0=120;" + TestChart{"Easy", 2, 8}.ToText() + TestChart{"Medium", 5, 16}.ToText());
    root.WriteFile("Courses/Course.crs", "#COURSE:Course;#SONG:Group/Song:Medium;");
    // The song and course must be on disk before this, and the pointers below are fetched after
    // it, since they come from the lists it fills.
    SONGMAN->Reload();

    const Song* pSong = SONGMAN->GetAllSongs().front();
    const Steps* pSteps = pSong->GetStepsByDifficulty(STEPS_TYPE_DANCE_SINGLE, DIFFICULTY_MEDIUM);
    const Course* pCourse = SONGMAN->FindCourse("Course");
    const Trail* pTrail = pCourse->GetTrail(STEPS_TYPE_DANCE_SINGLE);
    HighScore score;
    score.grade = GRADE_FAILED;
    score.fPercentDP = 0.5f;
    int iPlace = 0;
    Profile profile;
    profile.AddStepsHighScore(pSong, pSteps, score, iPlace);
    profile.AddCourseHighScore(pCourse, pTrail, score, iPlace);
    profile.AddCategoryHighScore(STEPS_TYPE_DANCE_SINGLE, RankingCategory{}, score, iPlace);
    profile.AddStepsRecentScore(pSong, pSteps, score);
    profile.AddScreenshot({"screen.jpg", "00", score});
    profile.SaveAllToDir("Profile/", false);
    // Signing is on only for the second save. It is off again before the preferences are written,
    // so the file on disk, which serves as a sample, does not turn it on.
    PREFSMAN->m_bSignProfileData = true;
    const CryptManager makesKeys;
    profile.SaveAllToDir("Signed/", true);
    PREFSMAN->m_bSignProfileData = false;
    PREFSMAN->SaveGlobalPrefsToDisk();
    BOOKKEEPER->WriteToDisk();
    // Comes after the reload, so that the songs are listed before the targets' song folder exists,
    // which has music but no chart yet.
    FurnishTargets(root);
}

// The names are those of `tools/trouble fuzz`, and of the folders of tests/fuzz/ that keep the inputs that found
// faults.
constexpr Target TARGETS[] = {
    {"qn", "Songs/New/Song/song.vk", ReadSong},
    {"dwi", "Songs/New/Song/song.dwi", ReadSong},
    {"course", "Courses/New.crs", ReadCourse},
    {"lyrics", "song.lrc", ReadLyrics},
    {"ini", "Data/Torvell.ini", ReadPreferences},
    {"msd", "Fuzz/input.msd", ReadMsd},
    {"xml", "Fuzz/input.xml", ReadXml},
    {"zip", "Fuzz/input.zip", ReadArchive},
    {"package", "Fuzz/package.zip", ReadPackage},
    {"png", "Images/input.png", ReadActor},
    {"jpeg", "Images/input.jpg", ReadActor},
    {"gif", "Images/input.gif", ReadActor},
    {"bmp", "Images/input.bmp", ReadActor},
    {"wav", "Sounds/input.wav", ReadSound},
    {"mp3", "Sounds/input.mp3", ReadSound},
    {"ogg", "Sounds/input.ogg", ReadSound},
    {"model", "Model/model.txt", ReadActor},
    {"animation", "Layers/BGAnimation.ini", ReadAnimation},
    {"font", "Fonts/Face.ini", ReadFont},
    {"keymaps", "Data/Keymaps.ini", ReadKeyMaps},
    {"unlocks", "Data/Unlocks.dat", ReadUnlocks},
    {"coins", "Data/Coins.dat", ReadCoins},
    {"profile", "Profile/Stats.xml", ReadProfile},
    {"profile-ini", "Profile/Editable.ini", ReadProfile},
    {"profile-signed", "Signed/Stats.xml.sig", ReadSignedProfile},
    {"client", "Fuzz/client.bin", ReadClientMessages},
    {"server", "Fuzz/server.bin", ReadServerMessages},
};
} // namespace

const std::map<std::string, Readers::Use>& Readers::GetUses()
{
    return USES;
}

std::span<const Readers::Target> Readers::GetTargets()
{
    return TARGETS;
}

const Readers::Target* Readers::FindTarget(std::string_view sName)
{
    const auto it = std::ranges::find(TARGETS, sName, &Target::szName);
    // The entry belongs to a constant array, so the caller may keep the pointer for the whole run,
    // as the fuzz target does.
    return it == std::end(TARGETS) ? nullptr : it;
}

std::string Readers::StartGame()
{
    // To be called once, before any Answer. The stage and the models are static and the other two
    // managers are never deleted, so they serve every case until the process ends.
    static TestStage stage;
    g_pStage = &stage;
    static ModelManager models;
    MODELMAN = &models;
    SOUND = new GameSoundManager;
    SCREENMAN = new ScreenManager;
    Furnish(stage.root);
    LOG->SetLogToDisk(false);
    return stage.root.GetPath();
}

const char* Readers::Answer(Use use, const CStdStr& sPath)
{
    // Files change between cases without the game's file layer knowing, and an old directory
    // listing could hide them. Textures are dropped because inputs reuse one path, such as
    // Images/input.png, and a kept texture would stand in for the new file.
    FlushAllDirCaches();
    TEXTUREMAN->GarbageCollect(true);
    try
    {
        use(sPath);
        return "accepted";
    }
    catch (const CoreException&)
    {
        return "refused";
    }
}

const char* Readers::Answer(const Target& target, std::string_view sInput)
{
    // Written before the other Answer is called, which flushes the directory caches and so lets
    // the game see the new file.
    g_pStage->root.WriteFile(target.szPath, sInput);
    return Answer(target.use, target.szPath);
}
