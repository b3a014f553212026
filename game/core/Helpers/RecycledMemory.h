#pragma once
// For components that come and go all through play (self-removing animations, a lift put on a thrown
// shaving): the memory of a destroyed one is kept for the next one of its class instead of going back to the
// heap, so adding one allocates nothing once one has gone. Derive the component from RecycledMemory<Itself>
// besides engine::Component. Main thread only, like every component.

#include <cstddef>
#include <new>

template <class T>
class RecycledMemory {
public:
    static void* operator new(std::size_t size) {
        if (size != sizeof(T) || !s_Recycled) return ::operator new(size);
        void* block = s_Recycled;
        s_Recycled = *static_cast<void**>(block);
        return block;
    }
    static void operator delete(void* block, std::size_t size) noexcept {
        // A larger derived class never joins the list.
        if (size != sizeof(T)) return ::operator delete(block);
        *static_cast<void**>(block) = s_Recycled;
        s_Recycled = block;
    }

    // Keeps room for `count` more of them, for a class whose first ones are made mid-play.
    static void ReserveRecycled(int count) {
        for (int i = 0; i < count; ++i) {
            void* block = ::operator new(sizeof(T));
            *static_cast<void**>(block) = s_Recycled;
            s_Recycled = block;
        }
    }

    // Keeps room for `count` in all, counting what earlier calls kept: calling it again for the same need adds none.
    static void ReserveRecycledUpTo(int count) {
        if (count <= s_Reserved) return;
        ReserveRecycled(count - s_Reserved);
        s_Reserved = count;
    }

protected:
    ~RecycledMemory() = default;

private:
    static inline void* s_Recycled = nullptr;
    static inline int s_Reserved = 0;
};
