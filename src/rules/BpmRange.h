#pragma once

#include <cmath>
#include <vector>

// The tempos to display for a song or a course. Some of them may be kept from the player.
class BpmRange
{
public:
    static constexpr float UNKNOWN_BPM = -1;

    // A tempo that is no number, as a damaged file may give, is kept from the player.
    void Add(float fBpm) { m_vfBpms.push_back(std::isfinite(fBpm) ? fBpm : UNKNOWN_BPM); }
    const std::vector<float>& GetBpms() const { return m_vfBpms; }

    // Of the known tempos; 0 when there is none.
    float GetMin() const;
    float GetMax() const;
    bool IsConstant() const { return GetMin() == GetMax(); }
    // Some tempo is unknown.
    bool IsSecret() const;

private:
    std::vector<float> m_vfBpms;
};
