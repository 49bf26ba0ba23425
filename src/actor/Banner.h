#pragma once

#include "actor/Sprite.h"

class Character;
class Course;
class Song;

// The title picture of a song, a course or a group. Whatever has none shows the theme's fallback banner.
class Banner : public Sprite
{
public:
    // Players' banners come in any size. While one of these lives, odd sizes are not warned about.
    struct AnySizeAllowed
    {
        AnySizeAllowed();
        ~AnySizeAllowed();
        AnySizeAllowed(const AnySizeAllowed&) = delete;
        AnySizeAllowed& operator=(const AnySizeAllowed&) = delete;
    };

    Banner();
    static CStdStr GetFallbackPath();

    // An empty path, or a null song or course, gives the fallback.
    bool Load(const CoreTextureID& id) override;
    void LoadFallback();
    void LoadFromSong(const Song* pSong);
    void LoadFromGroup(const CStdStr& sGroup);
    void LoadFromCourse(const Course* pCourse);
    void LoadIconFromCharacter(const Character& character);
    void LoadAllMusic();
    void LoadSort();
    void LoadMode();
    // These two scroll sideways if the theme asks for it.
    void LoadRoulette();
    void LoadRandom();

    void Update(float fDeltaTime) override;

private:
    bool m_bScrolling = false;
    float m_fPercentScrolling = 0;
};
