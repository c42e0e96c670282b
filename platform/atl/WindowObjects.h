// The kit's table from window handle to the object that has the window: how a window or
// dialog procedure finds its object, the same on the real API and on the stand-in.
#pragma once

#include "platform/win32/win32.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace atlkit {

template <class Object>
class WindowObjects {
public:
    // False when the window already has an object.
    static bool Remember(HWND hWnd, Object* object)
    {
        Table& t = Get();
        std::lock_guard lock(t.mutex);
        const bool added = t.objects.emplace(hWnd, object).second;
        if (added) t.generation.fetch_add(1, std::memory_order_release);
        return added;
    }

    // An object is remembered under one window at most, so it is found by that window's
    // handle, not by a walk over every window's entry: a dialog of many controls, or many
    // windows ending at once, would pay for each one as many steps as there are windows. A
    // null window: the object has none, and no entry.
    static void Forget(Object* object, HWND hWnd)
    {
        if (hWnd == nullptr) return;
        Table& t = Get();
        std::lock_guard lock(t.mutex);
        auto it = t.objects.find(hWnd);
        if (it == t.objects.end() || it->second != object) return;
        t.objects.erase(it);
        t.generation.fetch_add(1, std::memory_order_release);
    }

    // Every message a window of the kit receives starts here, so each thread remembers its
    // last answer for as long as no window has been remembered or forgotten since.
    static Object* Lookup(HWND hWnd)
    {
        Table& t = Get();
        thread_local Answer last;
        if (hWnd != nullptr && last.window == hWnd && last.generation == t.generation.load(std::memory_order_acquire))
            return last.object;
        std::lock_guard lock(t.mutex);
        auto it = t.objects.find(hWnd);
        Object* found = it == t.objects.end() ? nullptr : it->second;
        last = Answer{hWnd, found, t.generation.load(std::memory_order_relaxed)};
        return found;
    }

private:
    // The table is held for a lookup or an update of a few instructions, and taken only when a
    // thread's last answer does not settle a lookup, so a bare flag serves: cheaper than a mutex
    // there, and the rare waiter gives up its time slice instead of spinning on it.
    class TableLock {
    public:
        void lock() noexcept
        {
            while (held.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
        }
        void unlock() noexcept { held.store(false, std::memory_order_release); }

    private:
        std::atomic<bool> held{false};
    };

    struct Table {
        TableLock mutex;
        std::unordered_map<HWND, Object*> objects;
        // Counts the changes to `objects`; changed only with the lock held.
        std::atomic<unsigned long long> generation{0};
    };

    struct Answer {
        HWND window = nullptr;
        Object* object = nullptr;
        unsigned long long generation = 0;
    };

    static Table& Get()
    {
        static Table* table = new Table;  // outlives static destructors
        return *table;
    }
};

}  // namespace atlkit
