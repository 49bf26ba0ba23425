/*
 * Loads the characters from their folders into m_Characters, which owns them, and hands out plain
 * pointers to them. Those pointers last until the next ReloadCharacters, which destroys the
 * objects. Loading insists on a default character, so that later lookups can count on one and a
 * random pick has something to fall back on.
 */
#include "rules/GameState.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/PathUtil.h"
#include "core/RandomGenerator.h"
#include "file/CoreFileManager.h"
#include "song/Character.h"

#include <algorithm>

namespace
{
constexpr const char* DEFAULT_CHARACTER = "default";

bool IsDefault(const std::unique_ptr<Character>& pCharacter)
{
    return pCharacter->m_sName.EqualsNoCase(DEFAULT_CHARACTER);
}
} // namespace

void GameState::ReloadCharacters()
{
    // Cleared first, because these point into the list that is emptied next.
    m_pCurCharacters.fill(nullptr);
    m_Characters.clear();

    std::vector<CStdStr> asDirs;
    FILEMAN->GetDirListing("Characters/*", asDirs, true, true);
    for (const CStdStr& sDir : asDirs)
    {
        auto pCharacter = std::make_unique<Character>();
        if (!GetPathBaseName(sDir).EqualsNoCase("cvs") && pCharacter->Load(sDir))
            m_Characters.push_back(std::move(pCharacter));
    }

    if (std::ranges::none_of(m_Characters, IsDefault))
        CoreException::Throw("'Characters/default' is missing.");
}

std::vector<Character*> GameState::GetCharacters() const
{
    std::vector<Character*> vpCharacters;
    for (const auto& pCharacter : m_Characters)
    {
        if (!IsDefault(pCharacter))
            vpCharacters.push_back(pCharacter.get());
    }
    return vpCharacters;
}

Character* GameState::GetDefaultCharacter() const
{
    const auto it = std::ranges::find_if(m_Characters, IsDefault);
    ASSERT(it != m_Characters.end());
    return it->get();
}

Character* GameState::GetRandomCharacter() const
{
    // The default character is left out of the draw and serves only when there is no other.
    const std::vector<Character*> vpCharacters = GetCharacters();
    if (vpCharacters.empty())
        return GetDefaultCharacter();
    return vpCharacters[SharedRandom.NextInt(static_cast<int>(vpCharacters.size()))];
}
