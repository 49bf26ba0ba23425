/*
 * Turns file names into actors, where one file may lead to others. MakeActor picks the kind of
 * actor by extension; for an ".actor" file it goes through LoadFromActorFile to MakeLayerActor,
 * which reads one ini section and may call MakeActor again for the file named there. NestedLoad
 * counts the levels of that recursion in a static counter and ends it when it runs too deep. A
 * section's transform is read only after its actor is made, so with nested files the innermost
 * section is applied first and the outermost last, to the same actor.
 */
#include "actor/ActorFactory.h"

#include "actor/BGAnimation.h"
#include "actor/Banner.h"
#include "actor/BaseTransform.h"
#include "actor/BitmapText.h"
#include "actor/Model.h"
#include "arch/Dialog/Dialog.h"
#include "core/CoreException.h"
#include "core/PathUtil.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "file/CoreFileManager.h"
#include "file/IniFile.h"
#include "file/Redirect.h"
#include "rules/GameState.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "theme/ThemeManager.h"
#include "widget/SongCreditDisplay.h"

#include <algorithm>

namespace
{
constexpr int MAX_LOAD_DEPTH = 40;
constexpr int MAX_RANDOM_DRAWS = 300;
// In lower case and without the dot, because MakeActor compares them with an extension in that
// form.
constexpr std::string_view SPRITE_EXTENSIONS[] = {"png", "jpg", "gif", "bmp", "avi", "mpeg", "mpg", "sprite"};

// The current one, or else one of the library's that suits, if a few draws find one.
template <typename T, typename Predicate>
const T* CurrentOrRandom(const T* pCurrent, T* (SongManager::*Draw)(), Predicate Suits)
{
    // The current one is taken as it is; the predicate is asked only about drawn ones.
    if (pCurrent)
        return pCurrent;
    const T* pDrawn = nullptr;
    for (int i = 0; i < MAX_RANDOM_DRAWS; ++i)
    {
        pDrawn = (SONGMAN->*Draw)();
        // A null draw ends the search at once. When all the draws fail to suit, the last one drawn
        // is returned all the same, so callers get null only from a null draw.
        if (!pDrawn || Suits(*pDrawn))
            break;
    }
    return pDrawn;
}

CStdStr ChooseSongBanner()
{
    const Song* pSong = CurrentOrRandom<Song>(GAMESTATE->m_pCurSong, &SongManager::GetRandomSong,
                                              [](const Song& song) { return song.IsDemonstrationCandidate(); });
    return pSong && pSong->HasBanner() ? pSong->GetBannerPath() : Banner::GetFallbackPath();
}

CStdStr ChooseCourseBanner()
{
    const Course* pCourse = CurrentOrRandom<Course>(GAMESTATE->m_pCurCourse, &SongManager::GetRandomCourse,
                                                    [](const Course& course) { return !course.m_bIsAutogen; });
    return pCourse && pCourse->HasBanner() ? pCourse->m_sBannerPath : Banner::GetFallbackPath();
}

std::unique_ptr<Actor> MakeBannerSprite(const CStdStr& sPath)
{
    auto pSprite = std::make_unique<Sprite>();
    // Has a name so that it lives until the function returns and thus covers the Load below; an
    // unnamed temporary would be gone before it.
    const Banner::AnySizeAllowed anySize;
    pSprite->Load(Sprite::MakeBannerTextureID(sPath));
    return pSprite;
}

std::unique_ptr<Actor> MakeSongBackground()
{
    auto pSprite = std::make_unique<Sprite>();
    pSprite->LoadAsBackground(ActorUtil::GetSongBackgroundPath());
    return pSprite;
}

std::unique_ptr<Actor> MakeText(const CStdStr& sFont, CStdStr sText, CStdStr sAltText)
{
    // An ini value is a single line, so "::" stands for a line break: "One::Two" is shown on two
    // lines.
    StringReplaceAll(sText, "::", "\n");
    StringReplaceAll(sAltText, "::", "\n");
    auto pText = std::make_unique<BitmapText>();
    pText->LoadFromFont(THEME->GetPathF(sFont));
    pText->SetText(sText, sAltText);
    return pText;
}

// A File may give only the beginning of a name, so that it need not repeat the extension and the hints.
CStdStr FindReferencedFile(const CStdStr& sIniPath, const CStdStr& sFile)
{
    const CStdStr sPath = GetPathDirName(sIniPath) + sFile;
    // An exact path wins without a search. Choosing retry runs the loop's last clause, which
    // flushes the directory caches so that a file added in the meantime is found.
    for (; !PathExists(sPath); FlushAllDirCaches())
    {
        std::vector<CStdStr> asMatches;
        ListDirectory(sPath + "*", asMatches, false, true);
        if (asMatches.size() == 1)
            return asMatches.front();

        const bool bMissing = asMatches.empty();
        const CStdStr sMessage = FormatString("The actor file '%s' references a file '%s' which %s.", sIniPath.c_str(),
                                              sFile.c_str(), bMissing ? "doesn't exist" : "has multiple matches");
        const Dialog::Result answer =
            Dialog::AbortRetryIgnore(sMessage, bMissing ? "BROKEN_ACTOR_REFERENCE" : "DUPLICATE_ACTOR_REFERENCE");
        if (answer == Dialog::abort)
            CoreException::Throw("%s", sMessage.c_str());
        if (answer == Dialog::retry)
            continue;
        // Only "ignore" gets here. Among several matches the first is used; for a missing file a
        // path is made up, so "dir/foo" becomes "dir/foo.png" and MakeActor will treat it as a
        // sprite, while "dir/foo.avi" stays as it is.
        if (!bMissing)
            return asMatches.front();
        return GetFileExtension(sPath).empty() ? sPath + ".png" : sPath;
    }
    return sPath;
}

std::unique_ptr<Actor> MakeLayerActor(const IniFile& ini, const CStdStr& sLayer)
{
    CStdStr sType, sFile, sText, sAltText;
    ini.GetValue(sLayer, "Type", sType);
    // Comes before the check for File, which this type does not need.
    if (sType == "SongCreditDisplay")
        return std::make_unique<SongCreditDisplay>();

    ini.GetValue(sLayer, "File", sFile);
    ConvertBackslashes(sFile);
    if (sFile.empty())
        CoreException::Throw("The actor file '%s' layer %s is missing File", ini.GetPath().c_str(), sLayer.c_str());

    ini.GetValue(sLayer, "AltText", sAltText);
    // With a Text key, File names a font of the theme and not a file beside the ini, so this must
    // come before the file search.
    if (ini.GetValue(sLayer, "Text", sText))
        return MakeText(sFile, sText, sAltText);
    // The three reserved words are tested before the disk is searched, so they hide files that
    // could be meant by the same bare word; "songbanner.png" is still an ordinary file.
    if (sFile.EqualsNoCase("songbackground"))
        return MakeSongBackground();
    if (sFile.EqualsNoCase("songbanner"))
        return MakeBannerSprite(ChooseSongBanner());
    if (sFile.EqualsNoCase("coursebanner"))
        return MakeBannerSprite(ChooseCourseBanner());
    return ActorUtil::MakeActor(ResolveRedirect(FindReferencedFile(ini.GetPath(), sFile)));
}
} // namespace

ActorUtil::NestedLoad::NestedLoad(const CStdStr& sPath)
{
    // Throws before counting. The destructor does not run for an object whose constructor threw,
    // so an increment made earlier would never be taken back. Forty loads may be open at once; the
    // next one throws.
    if (s_iDepth >= MAX_LOAD_DEPTH)
        CoreException::Throw("'%s' is nested too deeply; it probably refers to itself.", sPath.c_str());
    ++s_iDepth;
}

CStdStr ActorUtil::GetSongBackgroundPath()
{
    // Unlike the banners, no random song is drawn here: without a current song the theme's picture
    // is used.
    const Song* pSong = GAMESTATE->m_pCurSong;
    return pSong && pSong->HasBackground() ? pSong->GetBackgroundPath() : THEME->GetPathG("Common fallback background");
}

std::unique_ptr<Actor> ActorUtil::MakeActor(const CoreTextureID& ID)
{
    const CStdStr& sPath = ID.filename;
    const CStdStr sExtension = ToLowerCopy(GetFileExtension(sPath));
    if (sExtension == "actor")
        return LoadFromActorFile(sPath, "Actor");

    // The extension decides before the path is tested for being a folder, so a folder whose name
    // ends in ".png" would be loaded as a sprite.
    if (std::ranges::count(SPRITE_EXTENSIONS, std::string_view(sExtension)))
    {
        auto pSprite = std::make_unique<Sprite>();
        pSprite->Load(ID);
        return pSprite;
    }
    if (sExtension == "txt" || sExtension == "model")
    {
        auto pModel = std::make_unique<Model>();
        pModel->Load(sPath);
        return pModel;
    }
    if (!IsDirectory(sPath))
        CoreException::Throw("File \"%s\" has unknown type, \"%s\"", sPath.c_str(), sExtension.c_str());

    auto pAnimation = std::make_unique<BGAnimation>(true);
    pAnimation->LoadFromAniDir(sPath);
    return pAnimation;
}

std::unique_ptr<Actor> ActorUtil::LoadFromActorFile(const CStdStr& sIniPath, const CStdStr& sLayer)
{
    IniFile ini;
    if (!ini.ReadFile(sIniPath))
        CoreException::Throw("%s", ini.GetError().c_str());
    return LoadFromActorFile(ini, sLayer);
}

std::unique_ptr<Actor> ActorUtil::LoadFromActorFile(const IniFile& ini, const CStdStr& sLayer)
{
    // Must stay alive across MakeLayerActor, because the files that this one names are loaded in
    // there.
    const NestedLoad nested(ini.GetPath());
    if (!ini.GetSection(sLayer))
        CoreException::Throw("The file '%s' doesn't have layer '%s'.", ini.GetPath().c_str(), sLayer.c_str());

    std::unique_ptr<Actor> pActor = MakeLayerActor(ini, sLayer);
    ReadBaseTransform(*pActor, ini, sLayer);
    return pActor;
}
