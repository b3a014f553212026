#pragma once
// The looping background zones.

#include "game/core/Flow/SingletonMB.h"

#include <string>
#include <vector>

struct ZoningData {
    std::string m_ZoneName;

    template <class V>
    void Visit(V& v) {
        v.Field("m_ZoneName", m_ZoneName);
    }
};

class BackgroundLoop : public SingletonMB<BackgroundLoop> {
public:
    static constexpr int c_ZoningMaxProgress = 5;

    std::vector<ZoningData> m_ZoningDatas;

    void Init() { m_ZoningDatasCopy = m_ZoningDatas; }
    const std::vector<ZoningData>& ZoningDatas() const { return m_ZoningDatasCopy; }
    static constexpr int ZoningMaxProgress() { return c_ZoningMaxProgress; }
    // The current zone; null when there are no zones.
    const ZoningData* CurrentZone() const { return m_ZoningDatasCopy.empty() ? nullptr : &m_ZoningDatasCopy.front(); }

    template <class V>
    void Visit(V& v) {
        v.Field("m_ZoningDatas", m_ZoningDatas);
    }

private:
    std::vector<ZoningData> m_ZoningDatasCopy;
};
