#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// A growable array of plain values in one malloc'd block. It grows with realloc, which moves a
// large block by remapping its pages instead of copying them, so growing never needs the old and
// the new block resident at once. Failing to grow throws std::bad_alloc and leaves the array
// as it was.
template <typename T>
class RawArray
{
    static_assert(std::is_trivially_copyable_v<T>, "RawArray holds plain values only");

public:
    RawArray() = default;
    RawArray(const RawArray&) = delete;
    RawArray& operator=(const RawArray&) = delete;
    RawArray(RawArray&& other) noexcept { swap(other); }
    RawArray& operator=(RawArray&& other) noexcept
    {
        RawArray(std::move(other)).swap(*this);
        return *this;
    }
    ~RawArray() { std::free(FData); }

    std::size_t size() const { return FSize; }
    std::size_t capacity() const { return FCapacity; }
    bool empty() const { return FSize == 0; }
    T* data() { return FData; }
    const T* data() const { return FData; }
    T& operator[](std::size_t i) { return FData[i]; }
    const T& operator[](std::size_t i) const { return FData[i]; }

    // Makes room for at least count values in all; never shrinks.
    void reserve(std::size_t count)
    {
        if (count <= FCapacity)
            return;
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        void* grown = std::realloc(FData, count * sizeof(T));
        if (!grown)
            throw std::bad_alloc();
        FData = static_cast<T*>(grown);
        FCapacity = count;
    }

    // Makes room for extra more values, growing by half again at least.
    void reserveMore(std::size_t extra)
    {
        const std::size_t needed = FSize + extra;
        if (needed <= FCapacity)
            return;
        std::size_t grown = FCapacity + FCapacity / 2;
        if (grown < needed)
            grown = needed;
        if (grown < 16)
            grown = 16;
        try {
            reserve(grown);
        } catch (const std::bad_alloc&) {
            // The generous size did not fit; a smaller step may, and the exact size last. The
            // step keeps the number of failing attempts small as memory runs out.
            const std::size_t step = std::max<std::size_t>(FCapacity / 16, (1 << 20) / sizeof(T));
            try {
                reserve(std::max(needed, FCapacity + step));
            } catch (const std::bad_alloc&) {
                reserve(needed);
            }
        }
    }

    void push_back(const T& value)
    {
        reserveMore(1);
        FData[FSize++] = value;
    }

    // Appends count values; the caller has reserved room for them.
    void appendReserved(const T* values, std::size_t count)
    {
        if (count)
            std::memcpy(FData + FSize, values, count * sizeof(T));
        FSize += count;
    }

    void clear() { FSize = 0; }

    // Gives the memory back.
    void release()
    {
        std::free(FData);
        FData = nullptr;
        FSize = FCapacity = 0;
    }

    void swap(RawArray& other) noexcept
    {
        std::swap(FData, other.FData);
        std::swap(FSize, other.FSize);
        std::swap(FCapacity, other.FCapacity);
    }

private:
    T* FData = nullptr;
    std::size_t FSize = 0;
    std::size_t FCapacity = 0;
};
