#pragma once

#include <memory>

class CoreFile;
class CoreFileObj;
struct ZipEntryInfo;

// Opens an entry whose data offset is known. The result reads through its own copy of the archive's handle, so
// any number of entries can be open at once.
std::unique_ptr<CoreFileObj> MakeFileObjZip(const CoreFile& archive, const ZipEntryInfo& entry);
