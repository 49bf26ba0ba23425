#include "actor/ModelManager.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "display/CoreModelGeometry.h"

ModelManager* MODELMAN = nullptr;

ModelManager::ModelManager() = default;

ModelManager::~ModelManager()
{
    for (const auto& [sPath, pGeometry] : m_mapFileToGeometry)
        if (pGeometry->m_iRefCount != 0)
            LOG->Trace("Leaked model \"%s\", still used %d times", sPath.c_str(), pGeometry->m_iRefCount);
}

CoreModelGeometry* ModelManager::LoadMilkshapeAscii(const CStdStr& sPath)
{
    if (const auto it = m_mapFileToGeometry.find(sPath); it != m_mapFileToGeometry.end())
    {
        ++it->second->m_iRefCount;
        return it->second.get();
    }

    auto pGeometry = std::make_unique<CoreModelGeometry>();
    pGeometry->LoadMilkshapeAscii(sPath);
    return (m_mapFileToGeometry[sPath] = std::move(pGeometry)).get();
}

void ModelManager::UnloadModel(CoreModelGeometry* m)
{
    --m->m_iRefCount;
    ASSERT(m->m_iRefCount >= 0);
    if (m->m_iRefCount > 0 || m_bDelayedDelete)
        return;

    const size_t iErased =
        std::erase_if(m_mapFileToGeometry, [m](const auto& entry) { return entry.second.get() == m; });
    ASSERT(iErased == 1);
}
