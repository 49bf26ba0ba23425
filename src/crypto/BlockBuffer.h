/*
 * Gathers a message of any length into whole blocks for a hash, and turns bytes into words and
 * back in either byte order. Add fills the block and calls compress when it is full; Finish sends
 * its padding through Add too, so the last blocks take the same path. The length is not set back
 * afterwards, so another message needs a fresh buffer.
 */
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// What MD5 and the SHA family have in common: the message is cut into blocks for a compression function, and its end
// is padded with a one bit, zeros and its length, which takes the last eighth of a block.
template <std::size_t BLOCK_SIZE>
class BlockBuffer
{
public:
    template <class Compress>
    void Add(const void* pData, std::size_t iCount, Compress compress)
    {
        const auto* pBytes = static_cast<const std::uint8_t*>(pData);
        while (iCount > 0)
        {
            const std::size_t iUsed = m_iLength % BLOCK_SIZE;
            const std::size_t iTaken = std::min(iCount, BLOCK_SIZE - iUsed);
            std::copy_n(pBytes, iTaken, m_Block.begin() + iUsed);
            pBytes += iTaken;
            iCount -= iTaken;
            m_iLength += iTaken;
            if (m_iLength % BLOCK_SIZE == 0)
                compress(m_Block.data());
        }
    }

    template <class Compress>
    void Finish(std::endian order, Compress compress)
    {
        constexpr std::size_t LENGTH_SIZE = BLOCK_SIZE / 8;
        // Taken before the padding goes through Add, which counts it into m_iLength.
        const std::uint64_t iBits = m_iLength * 8;

        std::array<std::uint8_t, BLOCK_SIZE> padding{0x80};
        // Pads until just the length field is missing from a block, with 1 to BLOCK_SIZE bytes.
        // With 64-byte blocks, a message of 3 bytes gets 64 - 11 = 53 and ends at 56; one of 56
        // bytes gets 64, as the length no longer fits, and needs a second block.
        Add(padding.data(), BLOCK_SIZE - (m_iLength + LENGTH_SIZE) % BLOCK_SIZE, compress);

        // For 128-byte blocks the field has 16 bytes, of which iBits fills eight; the others stay
        // zero.
        std::array<std::uint8_t, LENGTH_SIZE> length{};
        for (std::size_t i = 0; i < sizeof(iBits); ++i)
            length[order == std::endian::little ? i : LENGTH_SIZE - 1 - i] = static_cast<std::uint8_t>(iBits >> 8 * i);
        Add(length.data(), LENGTH_SIZE, compress);
    }

private:
    std::uint64_t m_iLength = 0;
    std::array<std::uint8_t, BLOCK_SIZE> m_Block{};
};

template <class Word, std::size_t COUNT>
std::array<Word, COUNT> LoadWords(const std::uint8_t* pBytes, std::endian order)
{
    std::array<Word, COUNT> words{};
    for (Word& word : words)
        for (std::size_t i = 0; i < sizeof(Word); ++i)
            word |= static_cast<Word>(*pBytes++) << 8 * (order == std::endian::little ? i : sizeof(Word) - 1 - i);
    return words;
}

template <class Word, std::size_t COUNT>
void StoreWords(const std::array<Word, COUNT>& words, std::endian order, std::uint8_t* pBytesOut)
{
    for (const Word word : words)
        for (std::size_t i = 0; i < sizeof(Word); ++i)
            *pBytesOut++ =
                static_cast<std::uint8_t>(word >> 8 * (order == std::endian::little ? i : sizeof(Word) - 1 - i));
}
