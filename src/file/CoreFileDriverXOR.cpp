/*
 * Serves a real folder whose file contents go through Scramble according to their position. The
 * driver gives the direct driver its own name database and makes its own file objects; these leave
 * reading to their base class and supply only the transformation, with traces on the way.
 */
#include "file/CoreFileDriverXOR.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "file/CoreFileObjDirect.h"
#include "file/DirectFilenameDB.h"
#include "file/Scramble.h"

namespace
{
const FileDriverType XOR_TYPE("TVL", FileDriverType::Create<CoreFileDriverXOR>);

class XORFilenameDB : public DirectFilenameDB
{
public:
    explicit XORFilenameDB(const CStdStr& sRoot) : DirectFilenameDB(sRoot) { CHECKPOINT_M(sRoot); }

protected:
    void PopulateFileSet(FileSet& set, const CStdStr& sDir) override
    {
        // LOG is tested before each use here, as it may still be null.
        if (LOG)
            LOG->Trace("XORFilenameDB::PopulateFileSet(path = %s)", sDir.empty() ? "." : sDir.c_str());
        DirectFilenameDB::PopulateFileSet(set, sDir);
    }
};

class CoreFileObjXOR : public CoreFileObjDirect
{
public:
    explicit CoreFileObjXOR(const CStdStr& sRealPath) : CoreFileObjDirect(sRealPath)
    {
        if (LOG)
            LOG->Trace("MakeFileObjXOR(): start");
    }

    int Read(void* pBuffer, int iBytes) override
    {
        if (LOG)
            LOG->Trace("CoreFileObjXOR::Read(%d)", iBytes);
        return CoreFileObjDirect::Read(pBuffer, iBytes);
    }

protected:
    // A sibling of the base class would lack this Transform and hand out the bytes as they are
    // stored.
    std::unique_ptr<CoreFileObjDirect> MakeSibling() const override
    {
        return std::make_unique<CoreFileObjXOR>(GetDisplayPath());
    }

    // The position goes along so that a piece from the middle of a file can be transformed by
    // itself.
    void Transform(std::span<char> bytes, int64_t iPosition) const override { Scramble(bytes, iPosition); }
};
} // namespace

CoreFileDriverXOR::CoreFileDriverXOR(const CStdStr& sRoot)
    : CoreFileDriverDirect(sRoot, std::make_unique<XORFilenameDB>(sRoot))
{
}

std::unique_ptr<CoreFileObjDirect> CoreFileDriverXOR::MakeFileObj(const CStdStr& sRealPath) const
{
    return std::make_unique<CoreFileObjXOR>(sRealPath);
}
