#pragma once

#include "support/GameRoot.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

class Course;
class Song;

// A dance-single chart of one measure for each four taps.
struct TestChart
{
    std::string sDifficulty;
    int iMeter = 5;
    int iTaps = 4;

    // The "#NOTES" tag.
    std::string ToText() const;
};

// A silent WAV file.
std::string MakeSilence(float fSeconds);
// A BMP file in one colour, 0xRRGGBB.
std::string MakePicture(int iWidth, int iHeight, unsigned uColor = 0x2080F0);

// For tests that write songs and courses into a game folder and then start the game over it.
class LibraryFixture : public testing::Test
{
protected:
    // Writes Songs/<sPath>/song.vk with a second of music. The title is the folder's name and the tempo 120 BPM,
    // unless the extra tags say otherwise.
    void AddSong(const std::string& sPath, const std::vector<TestChart>& charts = {{"Medium"}},
                 const std::string& sTags = "") const;

    // Starts the managers afresh, as a new run would, with one player in the single style.
    void Start(const std::string& sMetrics = "");
    // Starts as Start does, and gives the warnings of that start alone.
    std::string StartAndTakeWarnings(const std::string& sMetrics = "");

    // These fail the test when there is no such song or course.
    static Song* GetSong(const std::string& sPath);
    static Course* GetCourse(const std::string& sTitle);

    // The titles, joined by commas.
    static std::string Titles(const std::vector<Song*>& vpSongs);
    static std::string Titles(const std::vector<Course*>& vpCourses);

    GameRoot root;
    std::optional<TestGame> game;
};
