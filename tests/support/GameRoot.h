#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/resource.h>

struct ToolResult
{
    int iStatus;
    std::string sOutput; // standard output and standard error
};

// A fresh temporary game folder with the real FILEMAN, LOG and PREFSMAN over it, and the working directory
// while it lives. One exists at a time: make it the first member of a fixture, so that it goes last.
//
// Paths are relative to the folder. These functions go straight to the disk, not through the code under test;
// what they change is visible to FILEMAN at once.
class GameRoot
{
public:
    GameRoot();
    GameRoot(const GameRoot&) = delete;
    GameRoot& operator=(const GameRoot&) = delete;
    ~GameRoot();

    std::filesystem::path GetPath() const { return m_Path; }
    std::filesystem::path GetPath(const std::string& sPath) const { return m_Path / sPath; }

    // Creates the missing folders too.
    void WriteFile(const std::string& sPath, std::string_view sContents) const;
    // Fails the test when the file is missing.
    std::string ReadFile(const std::string& sPath) const;
    bool Exists(const std::string& sPath) const;
    // Makes a real file or folder appear in the game folder without copying it. Writes go through the link.
    void Link(const std::string& sPath, const std::filesystem::path& target) const;

    // Everything logged so far, and the lines among it that are warnings.
    std::string GetLog() const;
    std::string GetWarnings() const;

    // Runs a shell command in the folder.
    ToolResult Run(const std::string& sCommand) const;

    // Packs the contents of sFolder with `zip` and stores the archive, scrambled, as sPackage, which lies under
    // "TVL/". FILEMAN->Mount("zip", sPackage, "") then puts those contents at the top of the tree.
    void MakePackage(const std::string& sFolder, const std::string& sPackage,
                     const std::string& sZipOptions = "") const;

private:
    std::filesystem::path m_StartingDir;
    std::filesystem::path m_Path;
};

// While one lives, writing beyond the first iBytes of any file fails, as on a full disk. That holds for the log
// too, so a test that reads it leaves room for it.
class FullDisk
{
public:
    explicit FullDisk(size_t iBytes);
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk();

private:
    rlimit m_OldLimit{};
};
