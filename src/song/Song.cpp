/*
 * Keeps a song's charts and answers questions about its titles, tempo, backgrounds and charts.
 * Each chart is owned by one list and pointed to by two more, one of all charts and one per type;
 * AddSteps and DeleteSteps change the three together, and the other methods add and remove charts
 * through them. Generated charts are made from authored ones and are built anew when RemoveSteps
 * takes a chart away. Duplicates of a difficulty are deleted or turned into edits, and the radar
 * values and the song's first and last beat are worked out from the notes.
 */
#include "song/Song.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/DeferredLog.h"
#include "core/PathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "notes/NoteData.h"
#include "notes/NoteDataUtil.h"
#include "rules/BpmRange.h"
#include "rules/GameManager.h"
#include "rules/Style.h"
#include "song/ChartTags.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "song/StepsUtil.h"
#include "song/TitleSubst.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace
{
// Read once, on first use. Whatever reading them logs is written where the first song that uses them writes its own
// lines, so that songs read side by side log as songs read one after another.
const TitleSubst& GetTitleSubstitutions()
{
    static std::mutex mutex;
    static std::unique_ptr<TitleSubst> pSubstitutions;
    static DeferredLog lines;
    static bool bLinesWritten = false;

    {
        // Held only while loading. It must be released before TakeInTurn, whose function locks the
        // same mutex, and a std::mutex can't be locked twice by one thread.
        const std::lock_guard lock(mutex);
        if (!pSubstitutions)
        {
            const DeferredLog::Scope keepLines(lines);
            pSubstitutions = std::make_unique<TitleSubst>("songs");
        }
    }
    DeferredLog::TakeInTurn(
        []
        {
            const std::lock_guard lock(mutex);
            // exchange gives back the old value, so the kept lines are replayed by the first
            // caller alone.
            if (!std::exchange(bLinesWritten, true))
                lines.Replay();
        });
    // Needs no lock: once set, the pointer is never changed again.
    return *pSubstitutions;
}

// A Hard chart above this meter marks a song as no place for beginners.
constexpr int MAX_HARD_METER_OF_EASY_SONG = 9;

// The defaults let every chart through, so a caller names only the conditions it needs. A meter
// bound of -1 is no bound, and an empty description matches any. The description is only viewed,
// so the caller's string must outlive the filter.
struct StepsFilter
{
    Difficulty dc = DIFFICULTY_INVALID;
    int iMeterLow = -1;
    int iMeterHigh = -1;
    std::string_view sDescription = {};
    bool bIncludeAutoGen = true;

    bool operator()(const Steps* pSteps) const
    {
        return (dc == DIFFICULTY_INVALID || pSteps->GetDifficulty() == dc) &&
               (iMeterLow == -1 || pSteps->GetMeter() >= iMeterLow) &&
               (iMeterHigh == -1 || pSteps->GetMeter() <= iMeterHigh) &&
               (sDescription.empty() || pSteps->GetDescription() == sDescription) &&
               (bIncludeAutoGen || !pSteps->IsAutogen());
    }
};

Steps* FindFirst(const std::vector<Steps*>& vpSteps, const StepsFilter& filter)
{
    // The order of the list decides between several matches.
    const auto it = std::ranges::find_if(vpSteps, filter);
    return it != vpSteps.end() ? *it : nullptr;
}

// Returns a reference to one of its arguments, so it must not be given temporaries whose result is
// kept.
const CStdStr& FirstNonEmpty(const CStdStr& sPreferred, const CStdStr& sOtherwise)
{
    return sPreferred.empty() ? sOtherwise : sPreferred;
}

CStdStr JoinTitles(const CStdStr& sMain, const CStdStr& sSub)
{
    return sSub.empty() ? sMain : sMain + " " + sSub;
}

void InsertInOrder(std::vector<BackgroundChange>& changes, const BackgroundChange& change)
{
    changes.push_back(change);
    // The list is sorted already and the new change is merged in as a run of one. The merge is
    // stable: a change at beat 8 added to 0, 8 and 16 goes behind the existing 8.
    std::ranges::inplace_merge(changes, changes.end() - 1, {}, &BackgroundChange::m_fStartBeat);
}

CStdStr GetComparableNotes(const Steps& steps)
{
    CStdStr sNotes, sAttacks;
    steps.GetQNNoteData(sNotes, sAttacks);
    // Blanks before the notes don't make two charts differ. The attacks are fetched only because
    // the call gives both, and take no part in the comparison.
    TrimLeftChars(sNotes);
    return sNotes;
}

// Type and difficulty aren't compared, because AdjustDuplicateSteps passes lists in which both are
// the same.
bool AreDuplicates(const Steps& a, const Steps& b)
{
    return a.GetDescription() == b.GetDescription() && a.GetMeter() == b.GetMeter() &&
           GetComparableNotes(a) == GetComparableNotes(b);
}

// Of the candidates, the first whose number of tracks is nearest.
StepsType FindClosestStepsType(StepsType st, const std::vector<StepsType>& candidates)
{
    // The candidates must not be empty, as ranges::min needs an element. For 4 tracks, candidates
    // with 6 and 2 are equally near, and the one listed first is taken.
    const int iNumTracks = GameManager::StepsTypeToNumTracks(st);
    return std::ranges::min(candidates, {},
                            [&](StepsType other)
                            { return std::abs(GameManager::StepsTypeToNumTracks(other) - iNumTracks); });
}
} // namespace

Song::Song() = default;
Song& Song::operator=(Song&&) = default;

Song::~Song()
{
    // The cache is emptied whenever charts come or go, here as in AddSteps and DeleteSteps.
    StepsID::ClearCache();
}

// Moves a new song over this one. The temporary's destructor clears the cache of StepsID as well.
void Song::Reset()
{
    *this = Song();
}

const CStdStr& Song::GetSongFilePath() const
{
    // The file name must have been set before this is called.
    ASSERT(m_sSongFileName.GetLength() != 0);
    return m_sSongFileName;
}

CStdStr Song::GetCacheFilePath(CStdStr sSongDir)
{
    // The slash is added before hashing, so that a folder gives the same cache file with or
    // without one at its end.
    if (!sSongDir.ends_with('/'))
        sSongDir += '/';
    return FormatString("Cache/Songs/%u", GetStringHash(sSongDir));
}

CStdStr Song::GetSongAssetPath(const CStdStr& sFile, const CStdStr& sSongDir)
{
    if (sFile.empty())
        return "";
    // A bare name lies in the song's folder, whose path must end with a slash.
    if (sFile.Find('/') == -1)
        return sSongDir + sFile;

    // A path that starts with "../" counts from the song's folder; others with a slash are taken
    // as they are. "../bn.png" in "Songs/Group/Song/" becomes "Songs/Group/bn.png".
    CStdStr sPath = sFile.starts_with("../") ? sSongDir + sFile : sFile;
    CollapsePathDots(sPath);
    // A path that still starts with "../" leads out above the top folder, and is treated as no
    // file.
    return sPath.starts_with("../") ? "" : sPath;
}

bool Song::HasAsset(const CStdStr& sFile) const
{
    return !sFile.empty() && IsRegularFile(GetSongAssetPath(sFile, m_sSongDir));
}

const CStdStr& Song::GetDisplayMainTitle() const
{
    // Without m_bShowNative the transliterated title is shown, or the original where there is
    // none. The subtitle and artist follow the same rule.
    return PREFSMAN->m_bShowNative ? m_sMainTitle : GetTranslitMainTitle();
}

const CStdStr& Song::GetDisplaySubTitle() const
{
    return PREFSMAN->m_bShowNative ? m_sSubTitle : GetTranslitSubTitle();
}

const CStdStr& Song::GetDisplayArtist() const
{
    return PREFSMAN->m_bShowNative ? m_sArtist : GetTranslitArtist();
}

CStdStr Song::GetDisplayFullTitle() const
{
    return JoinTitles(GetDisplayMainTitle(), GetDisplaySubTitle());
}

const CStdStr& Song::GetTranslitMainTitle() const
{
    return FirstNonEmpty(m_sMainTitleTranslit, m_sMainTitle);
}

const CStdStr& Song::GetTranslitSubTitle() const
{
    return FirstNonEmpty(m_sSubTitleTranslit, m_sSubTitle);
}

const CStdStr& Song::GetTranslitArtist() const
{
    return FirstNonEmpty(m_sArtistTranslit, m_sArtist);
}

CStdStr Song::GetTranslitFullTitle() const
{
    return JoinTitles(GetTranslitMainTitle(), GetTranslitSubTitle());
}

void Song::TranslateTitles()
{
    const TitleSubst& substitutions = GetTitleSubstitutions();
    TitleFields fields{m_sMainTitle,         m_sSubTitle,         m_sArtist,
                       m_sMainTitleTranslit, m_sSubTitleTranslit, m_sArtistTranslit};
    substitutions.Subst(fields);
    m_sMainTitle = fields.Title;
    m_sSubTitle = fields.Subtitle;
    m_sArtist = fields.Artist;
    m_sMainTitleTranslit = fields.TitleTranslit;
    m_sSubTitleTranslit = fields.SubtitleTranslit;
    m_sArtistTranslit = fields.ArtistTranslit;
}

bool Song::Matches(const CStdStr& sGroup, const CStdStr& sSong) const
{
    // An empty group matches every song.
    if (!sGroup.empty() && !sGroup.EqualsNoCase(m_sGroupName))
        return false;
    const std::vector<CStdStr> bits = SplitString(ConvertBackslashesCopy(m_sSongDir), "/");
    ASSERT(bits.size() >= 2);
    // The song may be named by its folder or by its full transliterated title, in upper or lower
    // case.
    return sSong.EqualsNoCase(bits.back()) || sSong.EqualsNoCase(GetTranslitFullTitle());
}

void Song::GetDisplayBPM(BpmRange& addTo) const
{
    float fLow = m_fDisplayBpmLow, fHigh = m_fDisplayBpmHigh;
    // Only the specified mode uses the stored numbers; the random mode also reports the tempos of
    // the timing here.
    if (m_BpmDisplayMode != BPM_DISPLAY_SPECIFIED)
        m_Timing.GetActualBPM(fLow, fHigh);
    addTo.Add(fLow);
    addTo.Add(fHigh);
}

float Song::GetMusicSecondsBeyond(float fSeconds) const
{
    using ChartTags::ToWholeMilliseconds;
    // Both lie on whole milliseconds, so the difference does too, and is exact in a double.
    return ToWholeMilliseconds(static_cast<float>(static_cast<double>(ToWholeMilliseconds(m_fMusicLengthSeconds)) -
                                                  static_cast<double>(ToWholeMilliseconds(fSeconds))));
}

bool Song::HasSignificantBpmChangesOrStops() const
{
    // A song that specifies its displayed tempo counts as having no changes, even if its timing
    // has some.
    return m_BpmDisplayMode != BPM_DISPLAY_SPECIFIED && m_Timing.HasBpmChangesOrStops();
}

Song::SelectableState Song::GetEffectiveSelectableState() const
{
    // With the preference off, each song counts as selectable, whatever its file says.
    return PREFSMAN->m_bHiddenSongs ? m_SelectableState : SELECTABLE_YES;
}

bool Song::AllStepsAreBeginner() const
{
    const auto isBeginnerOrLights = [](const Steps* pSteps)
    { return pSteps->m_StepsType == STEPS_TYPE_LIGHTS_CABINET || pSteps->GetDifficulty() == DIFFICULTY_BEGINNER; };
    // Lights charts don't count against the song, and a song without charts gives true.
    return std::ranges::all_of(m_vpSteps, isBeginnerOrLights);
}

CStdStr Song::GetBackgroundAtBeat(float fBeat) const
{
    if (m_BackgroundChanges.empty())
        return "";
    // Relies on the changes being sorted by beat. The first change also serves for the beats
    // before it: with changes at 4 and 16, beat 0 gives the first and beat 16 the second.
    size_t i = 0;
    while (i + 1 < m_BackgroundChanges.size() && m_BackgroundChanges[i + 1].m_fStartBeat <= fBeat)
        ++i;
    return m_BackgroundChanges[i].m_sBGName;
}

void Song::AddBackgroundChange(const BackgroundChange& change)
{
    InsertInOrder(m_BackgroundChanges, change);
}

void Song::AddForegroundChange(const BackgroundChange& change)
{
    InsertInOrder(m_ForegroundChanges, change);
}

const std::vector<Steps*>& Song::GetStepsByStepsType(StepsType st) const
{
    // STEPS_TYPE_INVALID stands for charts of all types.
    return st == STEPS_TYPE_INVALID ? m_vpSteps : m_vpStepsByType[st];
}

void Song::GetSteps(std::vector<Steps*>& addTo, StepsType st, Difficulty dc, int iMeterLow, int iMeterHigh,
                    const CStdStr& sDescription, bool bIncludeAutoGen, int iMaxCount) const
{
    const StepsFilter matches{dc, iMeterLow, iMeterHigh, sDescription, bIncludeAutoGen};
    int iCount = 0;
    for (Steps* pSteps : GetStepsByStepsType(st))
    {
        // Tested before adding, so a maximum of 0 adds nothing and a negative one is no limit.
        // Charts that were in addTo beforehand are kept and not counted.
        if (iCount == iMaxCount)
            return;
        if (!matches(pSteps))
            continue;
        addTo.push_back(pSteps);
        ++iCount;
    }
}

Steps* Song::GetStepsByDifficulty(StepsType st, Difficulty dc, bool bIncludeAutoGen) const
{
    return FindFirst(GetStepsByStepsType(st), {.dc = dc, .bIncludeAutoGen = bIncludeAutoGen});
}

Steps* Song::GetStepsByMeter(StepsType st, int iMeterLow, int iMeterHigh) const
{
    return FindFirst(GetStepsByStepsType(st), {.iMeterLow = iMeterLow, .iMeterHigh = iMeterHigh});
}

Steps* Song::GetStepsByDescription(StepsType st, const CStdStr& sDescription) const
{
    return FindFirst(GetStepsByStepsType(st), {.sDescription = sDescription});
}

Steps* Song::GetClosestNotes(StepsType st, Difficulty dc) const
{
    if (Steps* pSteps = GetStepsByDifficulty(st, dc))
        return pSteps;
    // Tries one step down, one up, two down and two up, and looks no further. At either end of the
    // scale the clamp only repeats a difficulty that is in range.
    for (const int iPlaces : {-1, 1, -2, 2})
        if (Steps* pSteps =
                GetStepsByDifficulty(st, std::clamp(EnumAdd(dc, iPlaces), DIFFICULTY_BEGINNER, DIFFICULTY_EDIT)))
            return pSteps;
    return nullptr;
}

bool Song::IsEasy(StepsType st) const
{
    const Steps* pHard = GetStepsByDifficulty(st, DIFFICULTY_HARD);
    // A Hard chart of meter 10 rules the song out even if it has a Beginner chart. A song without
    // a Hard chart isn't ruled out here.
    if (pHard && pHard->GetMeter() > MAX_HARD_METER_OF_EASY_SONG)
        return false;
    const Steps* pEasy = GetStepsByDifficulty(st, DIFFICULTY_EASY);
    return HasStepsTypeAndDifficulty(st, DIFFICULTY_BEGINNER) || (pEasy && pEasy->GetMeter() == 1);
}

bool Song::SongSupportsStyle(const Style* pStyle) const
{
    return HasStepsType(pStyle->m_StepsType);
}

int Song::GetNumStepsLoadedFromProfile(ProfileSlot slot) const
{
    return static_cast<int>(std::ranges::count(m_vpSteps, slot, &Steps::m_LoadedFromProfile));
}

bool Song::IsEditAlreadyLoaded(const Steps* pSteps) const
{
    // The chart's difficulty and type must be set before the call. Edits are the same when their
    // hashes are, and only those of the same type are compared.
    ASSERT(pSteps->GetDifficulty() == DIFFICULTY_EDIT);
    const auto isSameEdit = [&](const Steps* pOther)
    { return pOther->GetDifficulty() == DIFFICULTY_EDIT && pOther->GetHash() == pSteps->GetHash(); };
    return std::ranges::any_of(GetStepsByStepsType(pSteps->m_StepsType), isSameEdit);
}

Steps* Song::AddSteps(std::unique_ptr<Steps> pSteps)
{
    // The type is used as an index below. It must not change once the chart is added, or the chart
    // would stay in the list of its old type.
    ASSERT_M(pSteps->m_StepsType < NUM_STEPS_TYPES, FormatString("%i", pSteps->m_StepsType));
    StepsID::ClearCache();
    m_vpSteps.push_back(pSteps.get());
    m_vpStepsByType[pSteps->m_StepsType].push_back(pSteps.get());
    // Ownership moves last, because pSteps is null afterwards and the lines above still need it.
    // The returned pointer is good until the chart is deleted.
    return m_OwnedSteps.emplace_back(std::move(pSteps)).get();
}

void Song::DeleteSteps(const Steps* pSteps)
{
    StepsID::ClearCache();
    for (std::vector<Steps*>& vpOfType : m_vpStepsByType)
        std::erase(vpOfType, pSteps);
    std::erase(m_vpSteps, pSteps);
    // The chart is freed here, after both lists have let go of it, and the caller's pointer must
    // not be used again. A chart that isn't in the song changes nothing.
    std::erase_if(m_OwnedSteps, [&](const auto& pOwned) { return pOwned.get() == pSteps; });
}

void Song::RemoveSteps(const Steps* pSteps)
{
    DeleteSteps(pSteps);
    // Generated charts may stem from the removed one, so they are all deleted and made again from
    // those that remain. Pointers to generated charts don't survive this call.
    RemoveAutoGenNotes();
    AddAutoGenNotes();
    if (SONGMAN)
        SONGMAN->ForgetDeletedSteps();
}

void Song::RemoveAllSteps()
{
    // Each call takes the last chart off the list, which ends the loop.
    while (!m_vpSteps.empty())
        DeleteSteps(m_vpSteps.back());
}

void Song::FreeAllLoadedFromProfiles()
{
    // Gathered first, because RemoveSteps changes m_vpSteps with each call.
    std::vector<Steps*> vpEdits;
    std::ranges::copy_if(m_vpSteps, std::back_inserter(vpEdits), &Steps::WasLoadedFromProfile);
    for (const Steps* pSteps : vpEdits)
        RemoveSteps(pSteps);
}

void Song::AddAutoGenNotes()
{
    if (!PREFSMAN->m_bAutogenSteps)
        return;

    // Types with at least one chart that wasn't generated. Only these serve as sources, so a
    // generated chart is never the source of another.
    std::vector<StepsType> authored;
    for (const StepsType st : EnumRange(NUM_STEPS_TYPES))
        if (FindFirst(m_vpStepsByType[st], {.bIncludeAutoGen = false}))
            authored.push_back(st);
    if (authored.empty())
        return;

    // A type that already has charts is left alone, so calling this twice doesn't generate them
    // twice.
    for (const StepsType st : EnumRange(NUM_STEPS_TYPES))
        if (st != STEPS_TYPE_LIGHTS_CABINET && !HasStepsType(st))
            AutoGen(st, FindClosestStepsType(st, authored));
}

void Song::AutoGen(StepsType ntTo, StepsType ntFrom)
{
    // A copy, since AddSteps adds to the lists by type while the loop runs.
    const std::vector<Steps*> vpSources = m_vpStepsByType[ntFrom];
    for (const Steps* pSource : vpSources)
    {
        auto pSteps = std::make_unique<Steps>();
        pSteps->AutogenFrom(pSource, ntTo);
        AddSteps(std::move(pSteps));
    }
}

void Song::RemoveAutoGenNotes()
{
    // Goes backwards, so that a deletion moves only charts that were already looked at. The test
    // comes before the decrement takes effect, so the unsigned index stops at 0.
    for (size_t i = m_vpSteps.size(); i-- > 0;)
        if (m_vpSteps[i]->IsAutogen())
            DeleteSteps(m_vpSteps[i]);
}

// The first of several equal charts is kept. vpSteps must be the caller's own list and not one of
// the song's, because DeleteSteps changes those during the loop.
void Song::DeleteDuplicateSteps(std::vector<Steps*>& vpSteps)
{
    std::vector<Steps*> vpKept;
    for (Steps* pSteps : vpSteps)
    {
        if (std::ranges::none_of(vpKept, [&](const Steps* pKept) { return AreDuplicates(*pKept, *pSteps); }))
        {
            vpKept.push_back(pSteps);
            continue;
        }
        // Logged before the deletion, as the message reads the chart.
        LOG->Trace("Removed %p duplicate steps in song \"%s\" with description \"%s\" and meter \"%i\"",
                   static_cast<void*>(pSteps), m_sSongDir.c_str(), pSteps->GetDescription().c_str(),
                   pSteps->GetMeter());
        DeleteSteps(pSteps);
    }
    // Leaves the caller with only the charts that still exist.
    vpSteps = std::move(vpKept);
}

void Song::AdjustDuplicateSteps()
{
    for (const StepsType st : EnumRange(NUM_STEPS_TYPES))
    {
        // Stops short of DIFFICULTY_EDIT, of which a song may have several charts.
        for (const Difficulty dc : EnumRange(DIFFICULTY_EDIT))
        {
            std::vector<Steps*> vpSteps;
            GetSteps(vpSteps, st, dc);
            DeleteDuplicateSteps(vpSteps);
            StepsUtil::SortNotesArrayByDifficulty(vpSteps);

            // The chart sorted first keeps the difficulty and the others become edits: three Hard
            // charts leave one Hard and two edits. An edit without a description is named after
            // its old difficulty.
            for (size_t i = 1; i < vpSteps.size(); ++i)
            {
                vpSteps[i]->SetDifficulty(DIFFICULTY_EDIT);
                if (vpSteps[i]->GetDescription().empty())
                    vpSteps[i]->SetDescription(CapitalizeFirst(DifficultyToString(dc)) + " Edit");
            }
        }
    }
}

void Song::ReCalculateRadarValuesAndLastBeat()
{
    NoteData notes;
    for (Steps* pSteps : m_vpSteps)
    {
        if (pSteps->IsAutogen())
            continue;
        pSteps->GetNoteData(notes);
        RadarValues radar;
        // The length of the music goes into the values, so it must be known before this method is
        // called.
        NoteDataUtil::GetRadarValues(notes, m_fMusicLengthSeconds, radar);
        pSteps->SetRadarValues(radar);

        // Charts without notes past row 0 and lights charts get radar values, but have no say in
        // where the song begins and ends.
        if (notes.GetLastRow() == 0 || pSteps->m_StepsType == STEPS_TYPE_LIGHTS_CABINET)
            continue;
        const float fFirstBeat = notes.GetFirstBeat();
        // -1 means that no first beat is known yet. The range only widens: with 8 to 100 so far, a
        // chart from 4 to 90 makes it 4 to 100. Values set before the call therefore count too.
        m_fFirstBeat = m_fFirstBeat == -1 ? fFirstBeat : std::min(m_fFirstBeat, fFirstBeat);
        m_fLastBeat = std::max(m_fLastBeat, notes.GetLastBeat());
    }
}
