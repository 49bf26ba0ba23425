#pragma once

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"

#include <memory>

// Walks a comma-separated list of driver names and gives the first driver that can be built, or null.
// `make` is given each name and answers null for one that it doesn't know; a driver that cannot start throws
// CoreException. `pNameOut` receives the name that worked.
template <typename MakeDriver>
auto MakeFirstWorkingDriver(const CStdStr& sList, MakeDriver make, CStdStr* pNameOut = nullptr) -> decltype(make(sList))
{
    const std::vector<CStdStr> DriversToTry = SplitString(sList, ",");
    ASSERT(DriversToTry.size() != 0);

    for (const CStdStr& sName : DriversToTry)
    {
        try
        {
            if (auto pDriver = make(sName))
            {
                if (pNameOut)
                    *pNameOut = sName;
                return pDriver;
            }
        }
        catch (const CoreException& e)
        {
            if (LOG)
                LOG->Info("Couldn't load driver %s: %s", sName.c_str(), e.what());
        }
    }
    return nullptr;
}
