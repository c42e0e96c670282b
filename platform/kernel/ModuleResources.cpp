/*
 * Keeps the program's resources in memory and looks them up by type and name. ParseResourceFile
 * walks the bytes of a resource file into entries that only view those bytes, and
 * RegisterModuleResources appends them to one process-wide registry, so the bytes must outlive it.
 * FindModuleResource tries the active overrides first, then the registered entries. The registry's
 * mutex guards each access, and nothing is removed from it, which keeps returned entry pointers
 * valid after the lock is released.
 */
#include "platform/kernel/ModuleResources.h"

#include <cctype>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>

namespace plat::kernel {

namespace {

// One replacement for a resource. Its entry views bytes, so bytes must not change once entry is
// built.
struct Override {
    ResourceId type;
    ResourceId name;
    bool missing = false;
    std::vector<std::uint8_t> bytes;
    ResourceEntry entry;  // over `bytes`
};

struct Registry {
    std::mutex mutex;
    std::deque<ResourceEntry> entries;  // stable addresses: HRSRC points at an entry
    // Newest last; kept until cleared and never moved, so handles found stay valid.
    std::deque<std::unique_ptr<Override>> overrides;
    std::size_t activeFrom = 0;  // overrides before this index were cleared
};

Registry& Resources()
{
    static Registry* registry = new Registry;
    return *registry;
}

std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at)
{
    // A byte promotes to int, so the top one is made unsigned first: 0x80 shifted by 24 would not
    // fit a 32-bit int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t Read16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// A type or name field of an entry header: 0xFFFF then an ordinal, or a NUL-terminated
// UTF-16 string. Advances `at`; false when the field runs past `end`.
bool ReadIdField(std::span<const std::uint8_t> b, std::size_t& at, std::size_t end, ResourceId& id)
{
    if (at + 2 > end) return false;
    // The bytes FF FF 0A 00 read as ordinal 10 and advance at by 4.
    if (Read16(b, at) == 0xFFFF) {
        if (at + 4 > end) return false;
        id.isNumber = true;
        id.number = Read16(b, at + 2);
        at += 4;
        return true;
    }
    id.isNumber = false;
    id.text.clear();
    for (;;) {
        if (at + 2 > end) return false;
        std::uint16_t c = Read16(b, at);
        at += 2;
        if (c == 0) return true;
        // Names are compared without case, as the platform does; only ASCII is folded.
        id.text.push_back(c < 0x80 ? static_cast<char>(std::toupper(c)) : '?');
    }
}

}  // namespace

ResourceId ResourceId::FromArgument(LPCSTR value)
{
    ResourceId id;
    if (IS_INTRESOURCE(value)) {
        id.isNumber = true;
        id.number = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(value));
        return id;
    }
    // "#10" means ordinal 10. "#", "#12x" and "#70000" are no valid ordinals and stay names, '#'
    // included.
    if (value[0] == '#') {
        unsigned long n = 0;
        const char* p = value + 1;
        bool digits = *p != 0;
        for (; *p; ++p) {
            // Testing n before each multiplication keeps it at 655359 or less, so long digit
            // strings cannot wrap.
            if (!std::isdigit(static_cast<unsigned char>(*p)) || n > 0xFFFF) {
                digits = false;
                break;
            }
            n = n * 10 + static_cast<unsigned long>(*p - '0');
        }
        if (digits && n <= 0xFFFF) {
            id.isNumber = true;
            id.number = static_cast<WORD>(n);
            return id;
        }
    }
    for (const char* p = value; *p; ++p) id.text.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*p))));
    return id;
}

// Entries are added only when the whole file parses; on failure the caller's vector is untouched.
bool ParseResourceFile(std::span<const std::uint8_t> b, std::vector<ResourceEntry>& entries)
{
    std::vector<ResourceEntry> parsed;
    std::size_t at = 0;
    while (at < b.size()) {
        if (b.size() - at < 8) return false;
        std::uint32_t dataSize = Read32(b, at);
        std::uint32_t headerSize = Read32(b, at + 4);
        // headerSize is compared before it is subtracted, so neither difference can wrap below
        // zero. The minimum covers the two sizes and the fixed fields after the names.
        if (headerSize < 16 + 8 || headerSize > b.size() - at || dataSize > b.size() - at - headerSize) return false;
        std::size_t headerEnd = at + headerSize;
        std::size_t field = at + 8;
        ResourceEntry entry;
        if (!ReadIdField(b, field, headerEnd, entry.type) || !ReadIdField(b, field, headerEnd, entry.name))
            return false;
        // The fixed fields start at the next multiple of four: 42 becomes 44, 44 stays.
        field = (field + 3) & ~std::size_t{3};
        // DataVersion (4), MemoryFlags (2), LanguageId (2), Version (4), Characteristics (4).
        if (field + 16 > headerEnd) return false;
        entry.language = Read16(b, field + 6);
        entry.data = b.subspan(headerEnd, dataSize);
        // The file starts with an empty entry that only marks the format.
        bool marker = dataSize == 0 && entry.type.isNumber && entry.type.number == 0;
        if (!marker) parsed.push_back(std::move(entry));
        // Padding may be absent after the last entry: data ending at 33 gives 36, past the end of
        // a 33-byte file, and the loop stops before any subtraction.
        at = (headerEnd + dataSize + 3) & ~std::size_t{3};
    }
    entries.insert(entries.end(), parsed.begin(), parsed.end());
    return true;
}

bool RegisterModuleResources(std::span<const std::uint8_t> resFile)
{
    std::vector<ResourceEntry> parsed;
    if (!ParseResourceFile(resFile, parsed)) return false;
    Registry& r = Resources();
    std::lock_guard lock(r.mutex);
    for (auto& e : parsed) r.entries.push_back(std::move(e));
    return true;
}

HMODULE ProgramModule()
{
    // A fixed value, as a program's base address is: it names the one module there is.
    return reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x400000));
}

// A snapshot of the registered entries; overrides are not in it.
std::vector<ResourceEntry> ModuleResourceEntries()
{
    Registry& r = Resources();
    std::lock_guard lock(r.mutex);
    return {r.entries.begin(), r.entries.end()};
}

const ResourceEntry* FindModuleResource(const ResourceId& type, const ResourceId& name)
{
    Registry& r = Resources();
    std::lock_guard lock(r.mutex);
    // Newest first, so a later override of the same resource wins. Indexing with i - 1 lets the
    // unsigned counter stop at activeFrom, even when that is 0.
    for (std::size_t i = r.overrides.size(); i > r.activeFrom; --i) {
        const Override& o = *r.overrides[i - 1];
        // A missing override ends the search, hiding a registered entry of the same type and name.
        if (o.type == type && o.name == name) return o.missing ? nullptr : &o.entry;
    }
    for (const ResourceEntry& e : r.entries)
        if (e.type == type && e.name == name) return &e;
    return nullptr;
}

// Gives the bytes from address to the end of the resource that contains it: 30 bytes into a
// 100-byte resource yields 70. An address in none yields an empty span.
std::span<const std::uint8_t> ModuleResourceBytesFrom(const void* address)
{
    const auto* p = static_cast<const std::uint8_t*>(address);
    Registry& r = Resources();
    std::lock_guard lock(r.mutex);
    std::vector<const ResourceEntry*> all;
    for (const ResourceEntry& e : r.entries) all.push_back(&e);
    // Cleared overrides are searched too, since pointers into them may still be in use.
    for (const auto& o : r.overrides) all.push_back(&o->entry);
    for (const ResourceEntry* entry : all) {
        const ResourceEntry& e = *entry;
        const std::uint8_t* begin = e.data.data();
        const std::uint8_t* end = begin + e.data.size();
        // Compared as addresses: the pointer may belong to no resource at all.
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        if (at >= reinterpret_cast<std::uintptr_t>(begin) && at < reinterpret_cast<std::uintptr_t>(end))
            return std::span<const std::uint8_t>(p, static_cast<std::size_t>(end - p));
    }
    return {};
}

void OverrideModuleResource(const ResourceId& type, const ResourceId& name,
                            std::optional<std::vector<std::uint8_t>> data)
{
    auto o = std::make_unique<Override>();
    o->type = type;
    o->name = name;
    // No data marks the resource as absent; an empty vector makes it present with zero bytes.
    o->missing = !data;
    if (data) o->bytes = std::move(*data);
    o->entry = ResourceEntry{type, name, 0, std::span<const std::uint8_t>(o->bytes)};
    Registry& r = Resources();
    std::lock_guard lock(r.mutex);
    r.overrides.push_back(std::move(o));
}

// Cleared overrides are only skipped, not freed, because entries found earlier must stay readable.
void ClearResourceOverrides()
{
    Registry& r = Resources();
    std::lock_guard lock(r.mutex);
    r.activeFrom = r.overrides.size();
}

}  // namespace plat::kernel
