#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

// A ring of fixed capacity between one writing and one reading thread, which need no lock.
// A transfer is all or nothing. Resize and Clear must not overlap any other call.
template <typename T>
class CircularBuffer
{
public:
    explicit CircularBuffer(size_t iCapacity = 0) { Resize(iCapacity); }

    // Empties the buffer too.
    void Resize(size_t iCapacity)
    {
        m_Items.resize(iCapacity + 1);
        Clear();
    }

    void Clear()
    {
        m_iRead = 0;
        m_iWrite = 0;
    }

    size_t GetReadable() const { return (m_iWrite + m_Items.size() - m_iRead) % m_Items.size(); }
    size_t GetWritable() const { return m_Items.size() - 1 - GetReadable(); }

    bool write(const T* pItems, size_t iCount)
    {
        if (iCount > GetWritable())
            return false;
        const size_t iStart = m_iWrite;
        const size_t iFirst = std::min(iCount, m_Items.size() - iStart);
        std::copy_n(pItems, iFirst, m_Items.data() + iStart);
        std::copy_n(pItems + iFirst, iCount - iFirst, m_Items.data());
        m_iWrite = (iStart + iCount) % m_Items.size();
        return true;
    }

    bool read(T* pItems, size_t iCount)
    {
        if (iCount > GetReadable())
            return false;
        const size_t iStart = m_iRead;
        const size_t iFirst = std::min(iCount, m_Items.size() - iStart);
        std::copy_n(m_Items.data() + iStart, iFirst, pItems);
        std::copy_n(m_Items.data(), iCount - iFirst, pItems + iFirst);
        m_iRead = (iStart + iCount) % m_Items.size();
        return true;
    }

    // The oldest item, or null. The reader may change it in place until Pop.
    T* Peek() { return GetReadable() > 0 ? &m_Items[m_iRead] : nullptr; }
    void Pop() { m_iRead = (m_iRead + 1) % m_Items.size(); }

private:
    std::vector<T> m_Items;
    std::atomic<size_t> m_iRead = 0;
    std::atomic<size_t> m_iWrite = 0;
};
