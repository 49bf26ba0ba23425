#include "sound/CoreSoundManager.h"

#include "arch/Sound/CoreSoundDriver.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "sound/CoreSound.h"

#include <algorithm>

CoreSoundManager* SOUNDMAN = nullptr;

namespace
{
// A playing sound makes about 200 records a second, and loading a screen can keep Update away for several.
constexpr int POSITION_QUEUE_SIZE = 16384;
} // namespace

CoreSoundManager::CoreSoundManager() : m_PositionQueue(POSITION_QUEUE_SIZE) {}

CoreSoundManager::~CoreSoundManager()
{
    std::set<CoreSound*> playing;
    GetPlayingSounds(playing);
    for (CoreSound* pSound : playing)
        pSound->StopPlaying();

    m_OwnedSounds.clear();
    m_pDriver.reset();
}

void CoreSoundManager::Init(const CStdStr& sDrivers)
{
    m_pDriver = MakeCoreSoundDriver(sDrivers);
    if (!m_pDriver)
        CoreException::Throw("Couldn't find a sound driver that works");
}

void CoreSoundManager::Update(float fDeltaTime)
{
    const CoreMutexLock lock(m_DeletionMutex);
    DrainPositionQueue();
    DeleteFinishedSounds();
    m_pDriver->Update(fDeltaTime);

    // A driver without a thread has only now mixed what this frame will ask about.
    DrainPositionQueue();
}

void CoreSoundManager::CatchUp()
{
    const CoreMutexLock lock(m_DeletionMutex);
    m_pDriver->CatchUp();
    DrainPositionQueue();
}

void CoreSoundManager::CommitPlayingPosition(int iID, int64_t iDriverFrame, int iSourceFrame, int iFrames)
{
    const QueuedPosition position = {iID, iSourceFrame, iFrames, iDriverFrame};
    m_PositionQueue.write(&position, 1);
}

void CoreSoundManager::DrainPositionQueue()
{
    for (QueuedPosition position{}; m_PositionQueue.read(&position, 1);)
    {
        if (CoreSound* pSound = GetSoundByID(position.iID))
            pSound->AddPositionRecord(position.iDriverFrame, position.iSourceFrame, position.iFrames);
    }
}

void CoreSoundManager::DeleteFinishedSounds()
{
    // Declared before the lock, so that the sounds are deleted after it is released.
    std::vector<std::unique_ptr<CoreSound>> finished;
    const CoreMutexLock lock(m_Mutex);

    for (std::unique_ptr<CoreSound>& pSound : m_OwnedSounds)
    {
        // Deleting a sound would stop its copies.
        if (pSound->IsPlaying() || (pSound->original == pSound.get() && GetCopiesOf(*pSound).size() > 1))
            continue;
        LOG->Trace("XXX: deleting '%s'", pSound->GetLoadedFilePath().c_str());
        finished.push_back(std::move(pSound));
    }
    std::erase(m_OwnedSounds, nullptr);
}

CoreSound* CoreSoundManager::PlayCopyOfSound(CoreSound& snd, const CoreSoundParams* pParams)
{
    const CoreMutexLock lock(m_DeletionMutex);
    CoreSound* pSound = &snd;
    if (snd.IsPlaying())
    {
        auto pCopy = std::make_unique<CoreSound>(snd);
        pSound = pCopy.get();
        Adopt(std::move(pCopy));
    }

    if (pParams)
        pSound->SetParams(*pParams);
    pSound->SetPositionSeconds(pSound->GetParams().m_fStartSecond);
    pSound->StartPlaying();
    return pSound;
}

void CoreSoundManager::PlayOneShot(const CStdStr& sPath)
{
    auto pSound = std::make_unique<CoreSound>();
    pSound->Load(sPath, CoreSound::PRECACHE_NO);
    pSound->Play();
    Adopt(std::move(pSound));
}

void CoreSoundManager::DeleteSound(std::unique_ptr<CoreSound> pSound)
{
    pSound->StopPlaying();
    Adopt(std::move(pSound));
}

void CoreSoundManager::Adopt(std::unique_ptr<CoreSound> pSound)
{
    const CoreMutexLock lock(m_Mutex);
    m_OwnedSounds.push_back(std::move(pSound));
}

void CoreSoundManager::StopPlayingAllCopiesOfSound(CoreSound& snd)
{
    const CoreMutexLock lock(m_DeletionMutex);
    for (CoreSound* pSound : GetCopiesOf(snd))
        pSound->StopPlaying();
}

void CoreSoundManager::StopSoundsStartedByThisThread()
{
    const CoreMutexLock lock(m_DeletionMutex);
    std::set<CoreSound*> playing;
    GetPlayingSounds(playing);
    for (CoreSound* pSound : playing)
    {
        if (pSound->m_iStartThreadID == CoreThread::GetCurrentThreadID())
            pSound->Stop();
    }
}

void CoreSoundManager::GetPlayingSounds(std::set<CoreSound*>& out) const
{
    const CoreMutexLock lock(m_Mutex);
    out = m_PlayingSounds;
}

std::vector<CoreSound*> CoreSoundManager::GetCopiesOf(const CoreSound& snd) const
{
    const CoreMutexLock lock(m_Mutex);
    std::vector<CoreSound*> copies;
    std::ranges::copy_if(m_Registry, std::back_inserter(copies),
                         [&](const CoreSound* pSound) { return pSound->original == snd.original; });
    return copies;
}

CoreSound* CoreSoundManager::GetSoundByID(int iID) const
{
    const CoreMutexLock lock(m_Mutex);
    const auto it =
        std::ranges::find_if(m_Registry, [&](const CoreSound* pSound) { return pSound->m_iSoundID == iID; });
    return it == m_Registry.end() ? nullptr : *it;
}

void CoreSoundManager::AddToRegistry(CoreSound* pSound)
{
    const CoreMutexLock lock(m_Mutex);
    m_Registry.insert(pSound);
}

void CoreSoundManager::RemoveFromRegistry(CoreSound* pSound)
{
    const CoreMutexLock deletionLock(m_DeletionMutex);
    const CoreMutexLock lock(m_Mutex);
    m_Registry.erase(pSound);
}

void CoreSoundManager::AddPlayingSound(CoreSound* pSound)
{
    const CoreMutexLock lock(m_Mutex);
    m_PlayingSounds.insert(pSound);
}

void CoreSoundManager::RemovePlayingSound(CoreSound* pSound)
{
    const CoreMutexLock lock(m_Mutex);
    m_PlayingSounds.erase(pSound);
}

void CoreSoundManager::StartMixing(CoreSoundBase* pSound)
{
    m_pDriver->StartMixing(pSound);
}

void CoreSoundManager::StopMixing(CoreSoundBase* pSound)
{
    m_pDriver->StopMixing(pSound);
}

int64_t CoreSoundManager::GetPosition(const CoreSoundBase* pSound) const
{
    return m_pDriver->GetPosition(pSound);
}

int CoreSoundManager::GetDriverSampleRate(int iRate) const
{
    return m_pDriver->GetSampleRate(iRate);
}

float CoreSoundManager::GetPlayLatency() const
{
    return m_pDriver->GetPlayLatency();
}
