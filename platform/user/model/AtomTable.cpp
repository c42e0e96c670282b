/*
 * Maps names to atoms and back with a hash map and a vector guarded by one mutex. The map's keys
 * are folded to lower case, while the vector keeps the spelling that was added first, so adding
 * "Button" and then "BUTTON" gives one atom whose name reads "Button". Entries are not removed
 * once they have an atom, which keeps the vector index valid.
 */
#include "platform/user/model/AtomTable.h"

#include "platform/win32/WinKernel.h"
#include "platform/win32/WinUser.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat::user {

namespace {

constexpr unsigned kFirstAtom = 0xC000;
constexpr unsigned kLastAtom = 0xFFFF;

std::string Folded(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

struct Table {
    std::mutex mutex;
    std::unordered_map<std::string, ATOM> byName;
    std::vector<std::string> names;  // index = atom - kFirstAtom
};

Table& TheTable()
{
    static Table* table = new Table;  // outlives static destructors and detached threads
    return *table;
}

}  // namespace

ATOM AddAtom(std::string_view name)
{
    if (name.empty()) return 0;
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    auto [it, inserted] = table.byName.try_emplace(Folded(name), ATOM{0});
    if (!inserted) return it->second;
    // With 0x4000 names stored the next value would be 0x10000, past the last atom. The
    // placeholder entry is taken out again, so the map holds only names with a real atom.
    if (kFirstAtom + table.names.size() > kLastAtom) {
        table.byName.erase(it);
        return 0;
    }
    it->second = static_cast<ATOM>(kFirstAtom + table.names.size());
    table.names.emplace_back(name);
    return it->second;
}

std::string AtomName(ATOM atom)
{
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    if (atom < kFirstAtom || atom - kFirstAtom >= table.names.size()) return {};
    return table.names[atom - kFirstAtom];
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace plat::user
