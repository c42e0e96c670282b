// The kit's table from window handle to the object that has the window: how a window or
// dialog procedure finds its object, the same on the real API and on the stand-in.
#pragma once

#include "platform/win32/win32.h"

#include <mutex>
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
        return t.objects.emplace(hWnd, object).second;
    }

    static void Forget(Object* object)
    {
        Table& t = Get();
        std::lock_guard lock(t.mutex);
        for (auto it = t.objects.begin(); it != t.objects.end(); ++it) {
            if (it->second == object) {
                t.objects.erase(it);
                return;
            }
        }
    }

    static Object* Lookup(HWND hWnd)
    {
        Table& t = Get();
        std::lock_guard lock(t.mutex);
        auto it = t.objects.find(hWnd);
        return it == t.objects.end() ? nullptr : it->second;
    }

private:
    struct Table {
        std::mutex mutex;
        std::unordered_map<HWND, Object*> objects;
    };

    static Table& Get()
    {
        static Table* table = new Table;  // outlives static destructors
        return *table;
    }
};

}  // namespace atlkit
