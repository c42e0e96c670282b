// compare-surfaces: sets the records of surface-capture from two platforms side by side.
//
//     compare-surfaces LISTING LINUX_DIR WINDOWS_DIR
//     compare-surfaces --list DIR      (what each record of DIR holds, one line each)
//
// Every input must give the same record on both, pixel for pixel, or be named in LISTING
// with the kind of difference it shows and the reason for it:
//
//     NAME  KIND  REASON...
//
// KIND is "load" (one platform loads it, the other does not), "shape" (both load it, but the
// window's frame list, size or captured frames differ), "pixels" (the same frames, other
// pixels), "pixels<=N" bounding each colour channel's difference by N, or "crash" (the capture
// program died on it, which the run that made the records marks with a file INPUT.crashed in
// place of INPUT.surface, holding a line that says how). A listed input that
// shows no difference, or another kind, fails too, so the listing says what is true today.
// Lines starting with '#' are comments. A listed input whose folder gave no record at all
// (a suite that is not there) is passed over.
#include "tests/compare/SurfaceRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using compare::SurfaceRecord;

// Pairs the records of two folders by name, works out how each pair differs and holds the result
// against a listing of expected differences. The listing and both folders are read into maps with
// the same kind of key; Difference turns a pair into a Found, and main matches that with the
// Listed entry of the same name. A failed input does not stop the run: it prints its line and
// clears a shared flag that is never set again, and that flag decides the exit code at the end.
struct Listed {
    std::string kind;
    int bound = 255;
    std::string reason;
    int line = 0;
};

// `maxDelta` has a meaning only for the kind "pixels"; for the others it stays 0 and `detail` says
// what differs.
struct Found {
    std::string kind;  // empty: none
    int maxDelta = 0;
    std::string detail;
};

// One input's outcome on one platform: its record, or how the capture program died on it.
struct Outcome {
    SurfaceRecord record;
    std::string crash;  // empty: the record was made
};

std::map<std::string, Outcome> ReadAll(const fs::path& dir, bool& ok)
{
    std::map<std::string, Outcome> records;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(dir, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const fs::path& path = it->path();
        if (!it->is_regular_file()) continue;
        std::string name = fs::relative(path, dir).generic_string();
        if (path.extension() == ".crashed") {
            name.resize(name.size() - std::string(".crashed").size());
            std::ifstream in(path);
            Outcome outcome;
            if (!std::getline(in, outcome.crash) || outcome.crash.empty()) outcome.crash = "the capture program died";
            records.emplace(name, std::move(outcome));
            continue;
        }
        if (path.extension() != ".surface") continue;
        name.resize(name.size() - std::string(".surface").size());
        auto record = SurfaceRecord::Read(path);
        if (!record) {
            std::printf("FAILED %s: %s is no record\n", name.c_str(), path.string().c_str());
            ok = false;
            continue;
        }
        records.emplace(name, Outcome{std::move(*record), {}});
    }
    if (error) {
        std::printf("FAILED: cannot read %s: %s\n", dir.string().c_str(), error.message().c_str());
        ok = false;
    }
    return records;
}

// The buffer holds exactly '#', six digits and the closing null. The mask is needed for that:
// 0xFF00FF80 gives "#00FF80", while unmasked it would have eight digits.
std::string Colour(std::uint32_t p)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(p & 0xFFFFFF));
    return text;
}

std::string Frames(const SurfaceRecord& r)
{
    std::string s;
    for (const auto& c : r.captures) s += (s.empty() ? "" : ",") + std::to_string(c.frame);
    return s.empty() ? "none" : s;
}

// Used only for records that loaded, both in the messages of Difference and for --list.
std::string Shape(const SurfaceRecord& r)
{
    std::ostringstream s;
    s << (r.single ? "one picture" : std::to_string(r.entries) + " frame(s)") << ", " << r.width << " x "
      << r.height << ", StartAnimation " << r.started << ", captured " << Frames(r);
    return s.str();
}

// Checks from the coarsest difference to the finest and returns the first kind that applies, so an
// input has one kind at most. Two records that both failed to load agree.
Found Difference(const SurfaceRecord& onLinux, const SurfaceRecord& onWindows)
{
    if ((onLinux.loaded != 0) != (onWindows.loaded != 0))
        return {"load", 0, onLinux.loaded ? "loads on Linux only (" + Shape(onLinux) + ")"
                                        : "loads on Windows only (" + Shape(onWindows) + ")"};
    if (!onLinux.loaded) return {};
    bool sameFrames = onLinux.captures.size() == onWindows.captures.size();
    // `sameFrames` is tested first, so the Windows list is not indexed when the two lengths
    // differ. Comparing the pixel counts here is also what lets the loop below index both images
    // with one `k`.
    for (std::size_t i = 0; sameFrames && i < onLinux.captures.size(); ++i)
        sameFrames = onLinux.captures[i].frame == onWindows.captures[i].frame &&
                     onLinux.captures[i].pixels.size() == onWindows.captures[i].pixels.size();
    if (!sameFrames || onLinux.single != onWindows.single || onLinux.entries != onWindows.entries ||
        onLinux.width != onWindows.width || onLinux.height != onWindows.height || onLinux.started != onWindows.started)
        return {"shape", 0, "Linux: " + Shape(onLinux) + "; Windows: " + Shape(onWindows)};

    Found found;
    std::string details;
    for (std::size_t i = 0; i < onLinux.captures.size(); ++i) {
        const auto& a = onLinux.captures[i].pixels;
        const auto& b = onWindows.captures[i].pixels;
        std::size_t count = 0, first = 0;
        int delta = 0;
        for (std::size_t k = 0; k < a.size(); ++k) {
            // Whole values are compared, but the delta covers only the three low bytes, so pixels
            // that differ just above those count as different by 0.
            if (a[k] == b[k]) continue;
            if (count++ == 0) first = k;
            // The largest difference of a single channel, not their sum: 0x102030 against 0x102833
            // differs by 3, 8 and 0, which gives 8.
            for (int shift : {0, 8, 16})
                delta = std::max(delta, std::abs(static_cast<int>((a[k] >> shift) & 0xFF) -
                                                 static_cast<int>((b[k] >> shift) & 0xFF)));
        }
        if (count == 0) continue;
        found.maxDelta = std::max(found.maxDelta, delta);
        // Keeps the division below from dividing by zero. With a width of 40, index 85 is reported
        // as (5, 2).
        const int w = onLinux.width > 0 ? onLinux.width : 1;
        std::ostringstream s;
        s << "frame " << onLinux.captures[i].frame << ": " << count << " of " << a.size() << " pixels, by up to "
          << delta << ", first at (" << first % w << ", " << first / w << ") " << Colour(a[first]) << " on Linux, "
          << Colour(b[first]) << " on Windows";
        details += (details.empty() ? "" : "; ") + s.str();
    }
    if (!details.empty()) {
        found.kind = "pixels";
        found.detail = details;
    }
    return found;
}

bool ReadListing(const fs::path& path, std::map<std::string, Listed>& listing)
{
    std::ifstream in(path);
    if (!in) {
        std::printf("FAILED: cannot read the listing %s\n", path.string().c_str());
        return false;
    }
    bool ok = true;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        std::istringstream line(text);
        std::string name, kind;
        if (!(line >> name) || name[0] == '#') continue;
        Listed entry;
        entry.line = number;
        line >> kind;
        std::getline(line >> std::ws, entry.reason);
        if (kind.rfind("pixels<=", 0) == 0) {
            entry.bound = std::atoi(kind.c_str() + 8);
            kind = "pixels";
        }
        entry.kind = kind;
        if ((kind != "load" && kind != "shape" && kind != "pixels" && kind != "crash") || entry.reason.empty()) {
            std::printf("FAILED: %s:%d: want NAME load|shape|pixels[<=N]|crash REASON\n", path.string().c_str(), number);
            ok = false;
            continue;
        }
        listing[name] = entry;
    }
    return ok;
}

// For "suite/a/b" this is "suite". A name without a slash is its own folder, as substr then takes
// the whole string.
std::string Folder(const std::string& name) { return name.substr(0, name.find('/')); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--list") {
        bool ok = true;
        for (const auto& [name, outcome] : ReadAll(argv[2], ok))
            std::printf("%s: %s\n", name.c_str(),
                        !outcome.crash.empty() ? ("crashed: " + outcome.crash).c_str()
                        : outcome.record.loaded ? Shape(outcome.record).c_str()
                                                : "not loaded");
        return ok ? 0 : 1;
    }
    if (argc != 4) {
        std::fputs("usage: compare-surfaces LISTING LINUX_DIR WINDOWS_DIR | --list DIR\n", stderr);
        return 2;
    }
    std::map<std::string, Listed> listing;
    bool ok = ReadListing(argv[1], listing);
    auto onLinux = ReadAll(argv[2], ok);
    auto onWindows = ReadAll(argv[3], ok);

    std::set<std::string> names, folders;
    for (const auto& [name, record] : onLinux) names.insert(name);
    for (const auto& [name, record] : onWindows) names.insert(name);
    for (const std::string& name : names) folders.insert(Folder(name));

    int same = 0, asListed = 0;
    std::map<std::string, int> listedKinds;
    for (const std::string& name : names) {
        auto a = onLinux.find(name), b = onWindows.find(name);
        if (a == onLinux.end() || b == onWindows.end()) {
            std::printf("FAILED %s: no record from %s\n", name.c_str(), a == onLinux.end() ? "Linux" : "Windows");
            ok = false;
            continue;
        }
        const Found found = !a->second.crash.empty() || !b->second.crash.empty()
                                ? Found{"crash", 0,
                                        !a->second.crash.empty() ? "on Linux: " + a->second.crash
                                                                 : "on Windows: " + b->second.crash}
                                : Difference(a->second.record, b->second.record);
        auto entry = listing.find(name);
        if (found.kind.empty()) {
            if (entry == listing.end()) {
                ++same;
            } else {
                std::printf("FAILED %s: listed (line %d) as a %s difference, but the two agree\n", name.c_str(),
                            entry->second.line, entry->second.kind.c_str());
                ok = false;
            }
            continue;
        }
        if (entry == listing.end()) {
            std::printf("FAILED %s: %s difference not listed: %s\n", name.c_str(), found.kind.c_str(),
                        found.detail.c_str());
            ok = false;
        } else if (entry->second.kind != found.kind) {
            std::printf("FAILED %s: listed as a %s difference, but it is a %s difference: %s\n", name.c_str(),
                        entry->second.kind.c_str(), found.kind.c_str(), found.detail.c_str());
            ok = false;
        } else if (found.kind == "pixels" && found.maxDelta > entry->second.bound) {
            std::printf("FAILED %s: pixels differ by %d, more than the %d listed: %s\n", name.c_str(), found.maxDelta,
                        entry->second.bound, found.detail.c_str());
            ok = false;
        } else {
            ++asListed;
            ++listedKinds[found.kind];
            std::printf("listed %s (%s): %s\n    because %s\n", name.c_str(), found.kind.c_str(), found.detail.c_str(),
                        entry->second.reason.c_str());
        }
    }
    for (const auto& [name, entry] : listing) {
        if (names.count(name) || !folders.count(Folder(name))) continue;
        std::printf("FAILED %s: listed (line %d), but no record was made of it\n", name.c_str(), entry.line);
        ok = false;
    }
    std::string kinds;
    for (const auto& [kind, count] : listedKinds) kinds += (kinds.empty() ? " (" : ", ") + kind + " " + std::to_string(count);
    std::printf("%zu input(s): %d the same on both, %d differ as listed%s%s\n", names.size(), same, asListed,
                kinds.empty() ? "" : (kinds + ")").c_str(), ok ? "" : "; FAILED");
    return ok ? 0 : 1;
}
