#pragma once
// Multicast event. Handlers are identified by (target, method) or by free function, so a handler added twice
// runs twice and one Remove takes away the most recent copy. Raise walks the handlers present when it began:
// handlers added during a raise wait for the next one, handlers removed during a raise are skipped at once, and a
// handler whose target instance is destroyed is skipped. Raising allocates nothing.
//
// A handler may destroy the event itself (most often by destroying its owner: a timer deleted from its own
// Stopped). The raise then ends at once and returns false, and the caller must touch nothing of the owner.
//
//   OnScore.Add<&Hud::OnScoreChanged>(this);      // member handler, identity (this, method)
//   OnScore.Remove<&Hud::OnScoreChanged>(this);
//   engine::Connection c = OnScore.Connect([](int s) { ... });   // disconnects when c goes away

#include "engine/core/Handle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Scoped link to a handler added with Connect; removing the handler when it is destroyed or reset.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<std::function<void(uint64_t)>> disconnect, uint64_t id)
        : m_Disconnect(std::move(disconnect)), m_Id(id) {}
    Connection(Connection&& other) noexcept { *this = std::move(other); }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Reset();
            m_Disconnect = std::move(other.m_Disconnect);
            m_Id = std::exchange(other.m_Id, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Reset(); }

    void Reset() {
        if (m_Id == 0) return;
        if (auto fn = m_Disconnect.lock()) (*fn)(m_Id);
        m_Disconnect.reset();
        m_Id = 0;
    }
    bool IsConnected() const { return m_Id != 0 && !m_Disconnect.expired(); }

private:
    std::weak_ptr<std::function<void(uint64_t)>> m_Disconnect;
    uint64_t m_Id = 0;
};

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { Orphan(m_Raising); }

    template <auto Method, class C>
    void Add(C* target) {
        Entry e;
        e.Target = target;
        e.Thunk = &MemberThunk<Method, C>;
        SetOwner(e, target);
        m_Entries.push_back(std::move(e));
    }

    template <auto Method, class C>
    void Remove(C* target) {
        RemoveWhere([&](const Entry& e) { return e.Target == target && e.Thunk == &MemberThunk<Method, C>; });
    }

    template <auto Function>
    void Add() {
        Entry e;
        e.Thunk = &FreeThunk<Function>;
        m_Entries.push_back(std::move(e));
    }

    template <auto Function>
    void Remove() {
        RemoveWhere([&](const Entry& e) { return e.Target == nullptr && e.Thunk == &FreeThunk<Function>; });
    }

    // A handler with no identity of its own: it lives as long as the returned connection. When `owner` is
    // given, the handler is also skipped once that instance is destroyed.
    [[nodiscard]] Connection Connect(std::function<void(Args...)> fn, const Instance* owner = nullptr) {
        Entry e;
        e.Functor = std::make_unique<std::function<void(Args...)>>(std::move(fn));
        e.Id = ++m_NextId;
        if (owner) {
            e.OwnerSlot = owner->InstanceId();
            e.OwnerGeneration = owner->Generation();
        }
        m_Entries.push_back(std::move(e));
        if (!m_Disconnector) {
            m_Disconnector = std::make_shared<std::function<void(uint64_t)>>(
                [this](uint64_t id) { RemoveWhere([id](const Entry& entry) { return entry.Id == id; }); });
        }
        return Connection(m_Disconnector, m_Entries.back().Id);
    }

    // False when a handler destroyed the event; nothing of its owner may be touched then.
    bool Raise(Args... args) {
        RaiseFrame frame(*this);
        const size_t count = m_Entries.size();
        for (size_t i = 0; i < count; ++i) {
            // Entries may be appended during the loop, so index afresh each time.
            Entry& e = m_Entries[i];
            if (e.Removed) continue;
            if (e.OwnerSlot != 0 && !InstanceRegistry::Resolve(e.OwnerSlot, e.OwnerGeneration)) continue;
            frame.Index = i;
            if (e.Thunk) {
                e.Thunk(e.Target, args...);
            } else if (e.Functor) {
                // Heap-held so a handler that adds others (and so moves the entries) keeps running safely.
                std::function<void(Args...)>* fn = e.Functor.get();
                (*fn)(args...);
            }
            if (frame.EventGone) return false;
        }
        return true;
    }

    void Clear() {
        if (m_Depth > 0) {
            for (Entry& e : m_Entries) MarkRemoved(e);
        } else {
            m_Entries.clear();
        }
    }

    // Room for this many handlers, so that adding them later allocates nothing.
    void Reserve(size_t handlers) { m_Entries.reserve(handlers); }

    size_t HandlerCount() const {
        size_t n = 0;
        for (const Entry& e : m_Entries) n += e.Removed ? 0 : 1;
        return n;
    }
    bool Empty() const { return HandlerCount() == 0; }

private:
    using ThunkFn = void (*)(void*, Args...);
    struct Entry {
        void* Target = nullptr;
        ThunkFn Thunk = nullptr;
        std::unique_ptr<std::function<void(Args...)>> Functor;
        uint64_t Id = 0;
        uint32_t OwnerSlot = 0;
        uint32_t OwnerGeneration = 0;
        bool Removed = false;
    };

    // One raise under way, on the raiser's stack; nested raises form a chain from the innermost.
    struct RaiseFrame {
        Event* Source;
        RaiseFrame* Outer;
        size_t Index = 0;  // the entry whose handler runs
        bool EventGone = false;
        // The running handler, taken over when the event dies under it so that it finishes on live memory.
        std::unique_ptr<std::function<void(Args...)>> Kept;

        explicit RaiseFrame(Event& source) : Source(&source), Outer(source.m_Raising) {
            source.m_Raising = this;
            ++source.m_Depth;
        }
        RaiseFrame(const RaiseFrame&) = delete;
        RaiseFrame& operator=(const RaiseFrame&) = delete;
        ~RaiseFrame() {
            if (EventGone) return;
            Source->m_Raising = Outer;
            if (--Source->m_Depth == 0 && Source->m_RemovedCount > 0) Source->Compact();
        }
    };

    // Outermost first: a handler running in several nested raises is kept by the raise that ends last.
    void Orphan(RaiseFrame* frame) {
        if (!frame) return;
        Orphan(frame->Outer);
        frame->EventGone = true;
        if (frame->Index < m_Entries.size()) frame->Kept = std::move(m_Entries[frame->Index].Functor);
    }

    template <auto Method, class C>
    static void MemberThunk(void* target, Args... args) {
        std::invoke(Method, static_cast<C*>(target), args...);
    }
    template <auto Function>
    static void FreeThunk(void*, Args... args) {
        std::invoke(Function, args...);
    }

    template <class C>
    static void SetOwner(Entry& e, C* target) {
        if constexpr (std::is_base_of_v<Instance, C>) {
            e.OwnerSlot = target->InstanceId();
            e.OwnerGeneration = target->Generation();
        }
    }

    void MarkRemoved(Entry& e) {
        if (e.Removed) return;
        e.Removed = true;
        ++m_RemovedCount;
    }

    template <class Pred>
    void RemoveWhere(Pred pred) {
        for (size_t i = m_Entries.size(); i-- > 0;) {
            Entry& e = m_Entries[i];
            if (e.Removed || !pred(e)) continue;
            if (m_Depth > 0) {
                MarkRemoved(e);
            } else {
                m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
    }

    void Compact() {
        std::erase_if(m_Entries, [](const Entry& e) { return e.Removed; });
        m_RemovedCount = 0;
    }

    std::vector<Entry> m_Entries;
    std::shared_ptr<std::function<void(uint64_t)>> m_Disconnector;
    uint64_t m_NextId = 0;
    int m_Depth = 0;
    size_t m_RemovedCount = 0;
    RaiseFrame* m_Raising = nullptr;
};

}  // namespace engine
