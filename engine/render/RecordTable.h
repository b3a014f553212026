/*
 * Keeps records in one vector indexed by id, with a flag for those in use and a stack of freed
 * ids. Acquire takes the last freed id first and grows the vector only when there is none; growing
 * can move the records, so a pointer from Get must not be kept across it.
 */
#pragma once
// Device-side records of meshes and textures, by small integer id (0 is never used). Freed ids are reused.

#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class RecordTable {
public:
    uint32_t Acquire() {
        if (!m_Free.empty()) {
            const uint32_t id = m_Free.back();
            m_Free.pop_back();
            m_Records[id] = T{};
            m_Used[id] = true;
            return id;
        }
        // The first call also fills place 0, never marked used, so ids start at 1.
        if (m_Records.empty()) {
            m_Records.emplace_back();
            m_Used.push_back(false);
        }
        m_Records.emplace_back();
        m_Used.push_back(true);
        return static_cast<uint32_t>(m_Records.size() - 1);
    }
    T* Get(uint32_t id) { return id < m_Records.size() && m_Used[id] ? &m_Records[id] : nullptr; }
    const T* Get(uint32_t id) const { return id < m_Records.size() && m_Used[id] ? &m_Records[id] : nullptr; }
    void Free(uint32_t id) {
        // An unknown or already freed id stops here and cannot enter m_Free twice.
        if (!Get(id)) return;
        m_Records[id] = T{};
        m_Used[id] = false;
        m_Free.push_back(id);
    }
    template <class F>
    void ForEach(F&& f) {
        for (size_t i = 1; i < m_Records.size(); ++i)
            if (m_Used[i]) f(m_Records[i]);
    }
    // Five acquired and two freed: 6 - 1 - 2 = 3.
    size_t LiveCount() const { return m_Records.empty() ? 0 : m_Records.size() - 1 - m_Free.size(); }

private:
    std::vector<T> m_Records;
    std::vector<bool> m_Used;
    std::vector<uint32_t> m_Free;
};

}  // namespace engine
