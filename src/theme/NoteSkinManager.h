#pragma once

#include "core/CStdStr.h"

#include <map>
#include <memory>
#include <vector>

struct Game;

// The note skins of the current game: "NoteSkins/<game>/<skin>/". A skin's metrics and files fall back to the skin
// that it names, then to the game's "default" skin, then to "NoteSkins/common/default/".
// Skins are known by their lower-case names. Main thread only.
class NoteSkinManager
{
public:
    NoteSkinManager();
    ~NoteSkinManager();

    // Loads every skin of the game, which becomes the current one.
    void RefreshNoteSkinData(const Game* pGame);

    CStdStr GetNoteSkinDir(const CStdStr& sSkin) const;
    // "default" comes first, or is left out when bHideDefault and the preference HideDefaultNoteSkin are both set.
    std::vector<CStdStr> GetNoteSkinNames(const Game* pGame, bool bHideDefault = true) const;
    // For the game state's current game.
    std::vector<CStdStr> GetNoteSkinNames() const;
    bool DoesNoteSkinExist(const CStdStr& sSkin) const;

    // From the group, else from "NoteDisplay"; throws CoreException when neither has it.
    CStdStr GetMetric(const CStdStr& sSkin, const CStdStr& sGroup, const CStdStr& sName) const;
    int GetMetricI(const CStdStr& sSkin, const CStdStr& sGroup, const CStdStr& sName) const;
    float GetMetricF(const CStdStr& sSkin, const CStdStr& sGroup, const CStdStr& sName) const;
    bool GetMetricB(const CStdStr& sSkin, const CStdStr& sGroup, const CStdStr& sName) const;

    // The file of an element ("tap note") for a button ("Left"), redirects followed. Empty when it is optional
    // and missing.
    CStdStr GetPathTo(const CStdStr& sSkin, const CStdStr& sButton, const CStdStr& sElement, bool bOptional = false);
    // The entry of the folder whose name begins with sFileName, or the empty text.
    static CStdStr GetPathFromDirAndFile(const CStdStr& sDir, const CStdStr& sFileName);

private:
    struct NoteSkinData;

    std::unique_ptr<NoteSkinData> LoadNoteSkinData(const CStdStr& sSkin) const;
    void LoadNoteSkinDataRecursive(const CStdStr& sSkin, NoteSkinData& data, int iDepth) const;
    const NoteSkinData* FindSkin(const CStdStr& sSkin) const;
    void RetryOrThrow(const CStdStr& sMessage);
    CStdStr FollowRedirects(const NoteSkinData& skin, CStdStr sPath);

    const Game* m_pCurGame = nullptr;
    std::map<CStdStr, std::unique_ptr<NoteSkinData>> m_mapNameToData;
    std::map<CStdStr, CStdStr> m_mapPathCache;
};

extern NoteSkinManager* NOTESKIN;
