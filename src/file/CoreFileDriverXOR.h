#pragma once

#include "file/CoreFileDriverDirect.h"

// The driver "TVL": a real folder whose files are stored scrambled. It keeps casual eyes out of a cabinet's
// packages and is no encryption.
class CoreFileDriverXOR : public CoreFileDriverDirect
{
public:
    explicit CoreFileDriverXOR(const CStdStr& sRoot);

protected:
    std::unique_ptr<CoreFileObjDirect> MakeFileObj(const CStdStr& sRealPath) const override;
};
