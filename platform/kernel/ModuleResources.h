// The resources compiled into the program.
//
// The resource script is compiled into the standard binary resource format (.res) at build
// time, and the bytes are linked into the program, which registers them at start-up. The
// lookup functions (FindResourceA and the rest) then read the entries in place.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat::kernel {

// A resource's type or name: an integer id or an upper-cased string.
struct ResourceId {
    bool isNumber = false;
    WORD number = 0;
    std::string text;

    // From the argument of a lookup call: an integer resource, "#123", or a name.
    static ResourceId FromArgument(LPCSTR value);
    bool operator==(const ResourceId&) const = default;
};

struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    WORD language = 0;
    std::span<const std::uint8_t> data;
};

// Parses a .res image; false (and nothing registered) when it is malformed.
bool ParseResourceFile(std::span<const std::uint8_t> bytes, std::vector<ResourceEntry>& entries);

// Adds the resources of a .res image to the program's module. The bytes must outlive the
// process's use of them (they are the program's own static data).
bool RegisterModuleResources(std::span<const std::uint8_t> resFile);

// The handle of the program's own module.
HMODULE ProgramModule();

// Every entry of the program's module, in the order registered: for tests that hold a
// program's whole resource table against what it should be.
std::vector<ResourceEntry> ModuleResourceEntries();

// The entry with this type and name in the program's module, or null. Languages play no
// part: the first entry found wins.
const ResourceEntry* FindModuleResource(const ResourceId& type, const ResourceId& name);

// Stands a resource of the module in for another: with `data` the entry reads those bytes
// (copied), with nothing it is missing. Overrides last until ClearResourceOverrides; a
// handle found before stays valid. For tests of what a program does without a resource.
void OverrideModuleResource(const ResourceId& type, const ResourceId& name,
                            std::optional<std::vector<std::uint8_t>> data);
void ClearResourceOverrides();

// The bytes from `address` to the end of the module resource that holds it; empty when no
// resource holds it. Lets a reader of a pointer handed out by LockResource stay inside the
// resource.
std::span<const std::uint8_t> ModuleResourceBytesFrom(const void* address);

}  // namespace plat::kernel
