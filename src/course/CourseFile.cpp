/*
 * Converts between a Course and its tagged text. Reading hands the tags in file order to one
 * CourseReader, which writes straight into the course and carries attacks from a MODS tag to the
 * next SONG tag; titles are substituted once the last tag is in. Writing first looks for an entry
 * that would not read back, then builds the whole text in memory and only then opens the file. The
 * formatting functions mirror the reader's methods, so a change to the syntax on one side needs
 * its counterpart on the other.
 */
#include "course/CourseFile.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PathUtil.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "file/CoreFile.h"
#include "file/MsdFile.h"
#include "rules/SongOptions.h"
#include "song/BannerCache.h"
#include "song/ChartTags.h"
#include "song/FindFiles.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/TitleSubst.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace
{
constexpr std::string_view BEST = "BEST";
constexpr std::string_view WORST = "WORST";
constexpr int MAX_PLAYERS_INDEX = 500;
// Means that no END is waiting for its MODS key. It is compared for equality, so it has to lie
// outside the times in use.
constexpr float NO_END = -9999;
// The warning in ReadDifficulty spells out this range as 3..6, so its text and the two constants
// change together.
constexpr int FALLBACK_LOW_METER = 3;
constexpr int FALLBACK_HIGH_METER = 6;
constexpr int ATTACK_DECIMALS = 2;

// Index 0 holds the tag's name and the values start at 1. Values left off the end read as empty.
CStdStr GetValue(const MsdFile::Param& tag, size_t iIndex)
{
    return iIndex < tag.size() ? tag[iIndex] : CStdStr();
}

// A title that held ':' was cut into several values.
CStdStr GetText(const MsdFile::Param& tag)
{
    return tag.size() > 1 ? JoinStrings(":", tag.begin() + 1, tag.end()) : CStdStr();
}

// Fills one course, tag by tag. It keeps a reference to the course and a pointer into the
// characters of its m_sPath, so the course must outlive the reader and the path must not change
// meanwhile.
class CourseReader
{
public:
    explicit CourseReader(Course& course)
        : m_Course(course), m_szPath(course.m_sPath.c_str()), m_Numbers(course.m_sPath)
    {
    }

    void ReadTag(const MsdFile::Param& tag)
    {
        const CStdStr sName = ToUpperCopy(tag[0]);
        // REPEAT can only be turned on: a value containing "yes" sets it, and a later tag cannot
        // clear it. A second title or LIVES tag replaces the first.
        if (sName == "COURSE")
            m_Course.m_sMainTitle = GetText(tag);
        else if (sName == "COURSETRANSLIT")
            m_Course.m_sMainTitleTranslit = GetText(tag);
        else if (sName == "REPEAT")
            m_Course.m_bRepeat |= GetValue(tag, 1).ToLower().Find("yes") != -1;
        else if (sName == "LIVES")
            ReadLives(GetValue(tag, 1));
        else if (sName == "METER")
            ReadMeter(tag);
        else if (sName == "MODS")
            ReadAttacks(tag);
        else if (sName == "SONG")
            ReadEntry(tag);
        else
            LOG->Trace("Unexpected value named '%s'", tag[0].c_str());
    }

private:
    // -1 is what a course without lives holds, so it keeps the life bar as the tag's absence would.
    void ReadLives(const CStdStr& sLives)
    {
        m_Course.m_iLives =
            StringToInt(sLives) == -1
                ? -1
                : SongOptions::KeepLivesWithinBattery(sLives, FormatString("Course file '%s' #LIVES", m_szPath));
    }

    // Accepts "#METER:9;" for the Regular course difficulty, and a form with the difficulty's name
    // before the number. Other counts of values are passed over silently.
    void ReadMeter(const MsdFile::Param& tag)
    {
        if (tag.size() != 2 && tag.size() != 3)
            return;
        const CourseDifficulty cd = tag.size() == 2 ? COURSE_DIFFICULTY_REGULAR : StringToCourseDifficulty(tag[1]);
        // This test has to come before the meter is stored, since the difficulty is the index into
        // m_iCustomMeter.
        if (cd == DIFFICULTY_INVALID)
            LOG->WarnOnce("Course file '%s' contains an invalid #METER string: \"%s\"", m_szPath, tag[1].c_str());
        else if (const std::optional<int> iMeter = ReadWholeNumber(tag.back(), ChartTags::METERS))
            m_Course.m_iCustomMeter[cd] = *iMeter;
        else
            m_Numbers.Refuse(tag[0], GetText(tag));
    }

    // Each MODS key completes an attack; the times carry over to the next one of the tag.
    void ReadAttacks(const MsdFile::Param& tag)
    {
        // Lives across the loop, so "TIME=10:LEN=5:MODS=a:TIME=20:MODS=b" gives two attacks of 5
        // seconds, starting at 10 and 20.
        Attack attack;
        float fEndSecond = NO_END;
        CStdStr sStart, sEnd; // as written, for a warning
        for (size_t i = 1; i < tag.size(); ++i)
        {
            const std::vector<CStdStr> asPieces = SplitString(tag[i], "=", false);
            if (asPieces.size() < 2)
                continue;
            CStdStr sKey = ToUpperCopy(asPieces[0]);
            // AppendEntry puts each attack on an indented line of its own, which leaves a line
            // break and blanks in front of the key.
            TrimChars(sKey);
            // A time that can't be used leaves the one before it.
            const auto readTime = [&](float& fOut)
            {
                if (const std::optional<float> fSeconds = ReadNumber(asPieces[1], ChartTags::ATTACK_SECONDS))
                    fOut = *fSeconds;
                else
                    m_Numbers.Refuse(tag[0], tag[i]);
            };

            CStdStr sPiece = tag[i];
            TrimChars(sPiece);
            if (sKey == "TIME")
            {
                readTime(attack.fStartSecond);
                sStart = sPiece + ":";
            }
            else if (sKey == "LEN")
                readTime(attack.fSecsRemaining);
            else if (sKey == "END")
            {
                readTime(fEndSecond);
                sEnd = sPiece;
            }
            else if (sKey == "MODS")
            {
                // Taking the end out makes it count for one MODS key only. The length worked out
                // from it stays: after "TIME=10:END=15:MODS=a", a further "TIME=20:MODS=b" also
                // lasts 5 seconds.
                if (const float fEnd = std::exchange(fEndSecond, NO_END); fEnd != NO_END)
                {
                    // An end before the start, or a length that a saved file could not give back.
                    const float fLength = fEnd - attack.fStartSecond;
                    if (fLength < 0 || fLength > ChartTags::ATTACK_SECONDS.fHighest)
                    {
                        m_Numbers.Refuse(tag[0], sStart + sEnd);
                        // "TIME=20:END=10" gives a length of -10 and ends up here. Only this
                        // attack is dropped; the start and the earlier length stay for the next
                        // MODS key.
                        continue;
                    }
                    attack.fSecsRemaining = fLength;
                }
                attack.sModifiers = asPieces[1];
                // Several MODS tags in a row add up until a SONG tag takes them.
                m_PendingAttacks.push_back(attack);
            }
        }
    }

    void ReadEntry(const MsdFile::Param& tag)
    {
        CourseEntry entry;
        // Taken before the song is looked up, so that the attacks of an entry that gets dropped
        // vanish with it instead of passing to the next song.
        entry.attacks = std::exchange(m_PendingAttacks, {});
        if (!ReadSong(GetValue(tag, 1), entry))
            return;
        ReadDifficulty(GetValue(tag, 2), entry);
        // Comes after ReadSong, which sets the default for bMystery that showcourse and
        // noshowcourse override.
        ReadModifiers(GetValue(tag, 3), entry);
        m_Course.m_entries.push_back(std::move(entry));
    }

    // Tries a rank, then a wildcard, then a named song. False means that the entry is to be left
    // out.
    bool ReadSong(const CStdStr& sSong, CourseEntry& entry) const
    {
        // A group may well be named "BEST HITS".
        const bool bBest = sSong.starts_with(BEST);
        if ((bBest || sSong.starts_with(WORST)) && !StartsWithInstalledGroup(sSong))
        {
            const int iRank = StringToInt(sSong.substr(bBest ? BEST.size() : WORST.size()));
            entry.type = bBest ? COURSE_ENTRY_BEST : COURSE_ENTRY_WORST;
            // "BEST3" gives index 2. A rank below 1 counts as 1, and one above 501 as 501.
            entry.iPlayersIndex = std::clamp(iRank, 1, MAX_PLAYERS_INDEX + 1) - 1;
            return true;
        }
        if (sSong.ends_with('*'))
        {
            entry.bMystery = true;
            entry.type = sSong == "*" ? COURSE_ENTRY_RANDOM : COURSE_ENTRY_RANDOM_WITHIN_GROUP;
            return entry.type == COURSE_ENTRY_RANDOM || ReadGroup(sSong, entry);
        }

        entry.pSong = SONGMAN->FindSong(sSong);
        if (!entry.pSong)
        {
            LOG->TraceOnce("Course file '%s' contains a fixed song entry '%s' that does not exist. "
                           "This entry will be ignored.",
                           m_szPath, sSong.c_str());
        }
        return entry.pSong != nullptr;
    }

    static bool StartsWithInstalledGroup(const CStdStr& sSong)
    {
        // "BEST HITS/Song" splits in two and asks for the group "BEST HITS", while "BEST3" stays
        // one piece and is read as a rank.
        const std::vector<CStdStr> asPieces = SplitString(ConvertBackslashesCopy(sSong), "/");
        return asPieces.size() == 2 && SONGMAN->DoesGroupExist(asPieces[0]);
    }

    bool ReadGroup(const CStdStr& sSong, CourseEntry& entry) const
    {
        const std::vector<CStdStr> asPieces = SplitString(ConvertBackslashesCopy(sSong), "/");
        if (asPieces.size() == 2)
            entry.sGroupName = asPieces[0];
        else
        {
            LOG->WarnOnce("Course file '%s' contains a random_within_group entry '%s' that is invalid. "
                          "Song should be in the format '<group>/*'.",
                          m_szPath, sSong.c_str());
        }

        if (SONGMAN->DoesGroupExist(entry.sGroupName))
            return true;
        LOG->TraceOnce("Course file '%s' random_within_group entry '%s' specifies a group that doesn't exist. "
                       "This entry will be ignored.",
                       m_szPath, sSong.c_str());
        return false;
    }

    // Leaves the entry with either a named difficulty or both ends of a meter range. A text that
    // is neither gets the fallback range, so the entry is kept.
    void ReadDifficulty(const CStdStr& sDifficulty, CourseEntry& entry) const
    {
        entry.difficulty = StringToDifficulty(sDifficulty);
        if (entry.difficulty != DIFFICULTY_INVALID)
            return;

        std::optional<int> iLow, iHigh;
        // A range with one end open is refused, because HasMeterRange wants both ends.
        if (ChartTags::ReadWholeNumberRange(sDifficulty, ChartTags::METERS, iLow, iHigh) > 0 && iLow && iHigh)
        {
            entry.iLowMeter = *iLow;
            entry.iHighMeter = *iHigh;
        }
        else
        {
            LOG->WarnOnce("Course file '%s' contains an invalid difficulty setting: \"%s\", 3..6 used instead",
                          m_szPath, sDifficulty.c_str());
            entry.iLowMeter = FALLBACK_LOW_METER;
            entry.iHighMeter = FALLBACK_HIGH_METER;
        }
    }

    // Backwards, so that the first of two contradicting words holds.
    static void ReadModifiers(const CStdStr& sModifiers, CourseEntry& entry)
    {
        // "showcourse,2x,noshowcourse" first sets bMystery, then clears it, and leaves "2x" as the
        // modifiers.
        std::vector<CStdStr> asWords = SplitString(sModifiers, ",");
        for (size_t i = asWords.size(); i-- > 0;)
        {
            if (asWords[i].EqualsNoCase("showcourse"))
                entry.bMystery = false;
            else if (asWords[i].EqualsNoCase("noshowcourse"))
                entry.bMystery = true;
            else if (asWords[i].EqualsNoCase("nodifficult"))
                entry.bNoDifficult = true;
            else
                continue;
            // Erasing moves only the words behind this one, which the backward loop has already
            // seen.
            asWords.erase(asWords.begin() + i);
        }
        entry.sModifiers = JoinStrings(",", asWords);
    }

    Course& m_Course;
    const char* m_szPath;
    ChartTags::NumberReader m_Numbers;
    // Attacks belong to the next song of the file.
    AttackArray m_PendingAttacks;
};

void TranslateTitles(Course& course)
{
    static const TitleSubst substitutions("courses");
    TitleFields fields;
    fields.Title = course.m_sMainTitle;
    fields.TitleTranslit = course.m_sMainTitleTranslit;
    substitutions.Subst(fields);
    course.m_sMainTitle = fields.Title;
    course.m_sMainTitleTranslit = fields.TitleTranslit;
}

// Gives the text that ReadSong understands. A fixed entry must have its song here, which is why
// FindUnwritableEntry tests for a missing one before it calls this.
CStdStr FormatSong(const CourseEntry& entry)
{
    switch (entry.type)
    {
    case COURSE_ENTRY_RANDOM: return "*";
    case COURSE_ENTRY_RANDOM_WITHIN_GROUP: return entry.sGroupName + "/*";
    case COURSE_ENTRY_BEST: return FormatString("BEST%d", entry.iPlayersIndex + 1);
    case COURSE_ENTRY_WORST: return FormatString("WORST%d", entry.iPlayersIndex + 1);
    default: break;
    }
    // Of "Songs/Group/Song" only "Group/Song" is written, so the file does not depend on the
    // folder above the group.
    const std::vector<CStdStr> as = SplitString(entry.pSong->m_sSongDir, "/");
    ASSERT(as.size() >= 2);
    return JoinStrings("/", as.end() - 2, as.end());
}

CStdStr FormatDifficulty(const CourseEntry& entry)
{
    if (entry.difficulty != DIFFICULTY_INVALID)
        return DifficultyToString(entry.difficulty);
    return entry.HasMeterRange() ? FormatString("%d..%d", entry.iLowMeter, entry.iHighMeter) : CStdStr();
}

CStdStr FormatModifiers(const CourseEntry& entry)
{
    std::vector<CStdStr> asWords;
    if (!entry.sModifiers.empty())
        asWords.push_back(entry.sModifiers);
    // ReadSong makes wildcard entries secret and the others open, so a word is needed only where
    // bMystery departs from that: "showcourse" for a random entry that is shown, "noshowcourse"
    // for a fixed one that is hidden.
    if (entry.bMystery != entry.IsRandom())
        asWords.push_back(entry.bMystery ? "noshowcourse" : "showcourse");
    if (entry.bNoDifficult)
        asWords.push_back("nodifficult");
    return JoinStrings(",", asWords);
}

void AppendEntry(const CourseEntry& entry, std::vector<CStdStr>& asLines)
{
    if (!entry.attacks.empty())
        asLines.push_back("#MODS:");
    for (const Attack& attack : entry.attacks)
    {
        // The lines form one MODS tag: ':' carries it on, and ';' after the last attack, found by
        // its address, ends it. An attack read with TIME=10 and END=15 is written with its length
        // of 5.
        asLines.push_back("  TIME=" + ChartTags::FormatDecimal(attack.fStartSecond, ATTACK_DECIMALS) +
                          ":LEN=" + ChartTags::FormatDecimal(attack.fSecsRemaining, ATTACK_DECIMALS) +
                          ":MODS=" + attack.sModifiers + (&attack == &entry.attacks.back() ? ";" : ":"));
    }
    asLines.push_back("#SONG:" + FormatSong(entry) + ":" + FormatDifficulty(entry) + ":" + FormatModifiers(entry) +
                      ";");
}

std::vector<CStdStr> FormatCourse(const Course& course)
{
    std::vector<CStdStr> asLines{"#COURSE:" + ChartTags::BlankOutSyntax(course.m_sMainTitle) + ";"};
    if (!course.m_sMainTitleTranslit.empty())
        asLines.push_back("#COURSETRANSLIT:" + ChartTags::BlankOutSyntax(course.m_sMainTitleTranslit) + ";");
    if (course.m_bRepeat)
        asLines.push_back("#REPEAT:YES;");
    if (course.m_iLives != -1)
        asLines.push_back(FormatString("#LIVES:%i;", course.m_iLives));
    for (CourseDifficulty cd : EnumRange(NUM_COURSE_DIFFICULTIES))
    {
        const int iMeter = course.m_iCustomMeter[cd];
        if (iMeter != -1)
            asLines.push_back(FormatString("#METER:%s:%i;", CourseDifficultyToString(cd).c_str(), iMeter));
    }
    for (const CourseEntry& entry : course.m_entries)
        AppendEntry(entry, asLines);
    return asLines;
}

// Empty when every entry can be written so that it reads back.
CStdStr FindUnwritableEntry(const Course& course)
{
    for (const CourseEntry& entry : course.m_entries)
    {
        if (entry.type == COURSE_ENTRY_FIXED && !entry.pSong)
            return "a fixed entry has no song";
        if (entry.type == COURSE_ENTRY_RANDOM_WITHIN_GROUP && entry.sGroupName.empty())
            return "a random_within_group entry has no group";
        const CStdStr sSong = FormatSong(entry);
        // Either character would cut the name on reading: "Group/Re:Start" would come back as
        // "Group/Re". A title can do without such characters, but a name has to stay exact for its
        // song to be found.
        if (sSong.find_first_of(":;") != CStdStr::npos)
            return "the name \"" + sSong + "\" holds ':' or ';'";
    }
    return "";
}

bool WarnNotWritten(const Course& course, const CStdStr& sReason)
{
    LOG->Warn("Could not write course file '%s': %s", course.m_sPath.c_str(), sReason.c_str());
    return false;
}
} // namespace

void CourseFile::Read(Course& course)
{
    // One damaged file, in a package for instance, must not keep the game from starting or a stage from ending.
    MsdFile file;
    if (!file.ReadFile(course.m_sPath))
        return LOG->Warn("Error opening CRS file '%s': %s", course.m_sPath.c_str(), file.GetError().c_str());

    course.m_sBannerPath = FindFirstFile(ReplaceExtension(course.m_sPath, ""), {".png", ".jpg", ".bmp", ".gif"});
    if (!course.m_sBannerPath.empty())
        BANNERCACHE->CacheBannerIfNeeded(course.m_sBannerPath);

    CourseReader reader(course);
    for (const MsdFile::Param& tag : file.GetParams())
        reader.ReadTag(tag);
    // Waits for the last tag, as the title and its transliteration are substituted together and
    // may come in either order.
    TranslateTitles(course);
}

bool CourseFile::Write(const Course& course)
{
    if (const CStdStr sFault = FindUnwritableEntry(course); !sFault.empty())
        return WarnNotWritten(course, sFault);

    const CStdStr sText = JoinStrings("\r\n", FormatCourse(course));
    // The steps below stop at the first that fails. Close counts too, because a write error may
    // show only then.
    CoreFile file;
    // Like a song file, it holds a player's work, which a cabinet switched off at once would otherwise lose.
    if (!file.Open(course.m_sPath, CoreFile::WRITE | CoreFile::WRITE_SYNC) || file.PutLine(sText) == -1 ||
        !file.Close())
        return WarnNotWritten(course, file.GetError());
    return true;
}
