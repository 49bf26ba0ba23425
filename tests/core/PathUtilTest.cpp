/*
 * Checks how paths are split into directory, base name and extension, how an extension is
 * replaced, and how "." and ".." are folded away. The paths are plain text to these functions, and
 * the tables fix their answers for empty, root and doubled-slash input.
 */
#include "core/PathUtil.h"

#include <gtest/gtest.h>

TEST(PathUtil, TakesPathsApart)
{
    // A dot in a directory name starts no extension, as "a.d/file" shows. Trailing slashes are
    // dropped for the base name, but ReplaceExtension keeps the text and appends to it. A lone
    // final dot stays too, so "a." becomes "a..ogg".
    const struct
    {
        const char *szPath, *szDir, *szBase, *szExtension, *szAsOgg;
    } CASES[] = {
        {"Songs/a/b.c.png", "Songs/a/", "b.c.png", "png", "Songs/a/b.c.ogg"},
        {"a.d/file", "a.d/", "file", "", "a.d/file.ogg"},
        {"a/b//", "a/", "b", "", "a/b//.ogg"},
        {"a\\b.x", "./", "b.x", "x", "a\\b.ogg"},
        {"/.cfg", "/", ".cfg", "cfg", "/.ogg"},
        {"a.", "./", "a.", "", "a..ogg"},
        {"/", "/", "", "", "/.ogg"},
        {"//", "./", "", "", "//.ogg"},
        {"", "./", "", "", ".ogg"},
    };
    for (const auto& test : CASES)
    {
        SCOPED_TRACE(test.szPath);
        EXPECT_EQ(GetPathDirName(test.szPath), test.szDir);
        EXPECT_EQ(GetPathBaseName(test.szPath), test.szBase);
        EXPECT_EQ(GetFileExtension(test.szPath), test.szExtension);
        EXPECT_EQ(ReplaceExtension(test.szPath, "ogg"), test.szAsOgg);
    }
    EXPECT_EQ(ReplaceExtension("a/b.png", ""), "a/b");
}

TEST(PathUtil, CollapsesDots)
{
    // A ".." removes the name before it and stays where no name is left: in "a/../../b" the first
    // takes "a" and the second remains. A leading "./" goes only when the second argument asks for
    // it.
    const std::pair<CStdStr, const char*> CASES[] = {
        {"a/b/../c", "a/c"},   {"a/./b//c/", "a/b/c/"}, {"../../a", "../../a"},
        {"a/../../b", "../b"}, {"/a/../b", "/b"},       {"/../a", "a"},
        {"a/..", ""},          {"a/..//b", "b"},        {"./a", "./a"},
    };
    for (auto [sPath, szExpected] : CASES)
    {
        CollapsePathDots(sPath);
        EXPECT_EQ(sPath, szExpected);
    }

    CStdStr sPath = "./../a";
    CollapsePathDots(sPath, true);
    EXPECT_EQ(sPath, "../a");
}
