#include "platform/user/model/DialogTemplate.h"

namespace plat::user {

namespace {

// Bounded little-endian reads over the template; a read past the end turns the reader bad,
// and every later read gives 0.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

    bool Good() const { return good; }
    std::size_t Offset() const { return offset; }

    WORD Word()
    {
        if (!Need(2)) return 0;
        const WORD v = static_cast<WORD>(bytes[offset] | (bytes[offset + 1] << 8));
        offset += 2;
        return v;
    }
    DWORD Dword()
    {
        const DWORD low = Word();
        return low | (static_cast<DWORD>(Word()) << 16);
    }
    short Short() { return static_cast<short>(Word()); }
    BYTE Byte()
    {
        if (!Need(1)) return 0;
        return bytes[offset++];
    }
    // A zero-terminated UTF-16 string.
    std::string String()
    {
        std::string out;
        for (;;) {
            const WORD c = Word();
            if (!good || c == 0) return out;
            out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
        }
    }
    TemplateName Name()
    {
        TemplateName name;
        const WORD first = Word();
        if (first == 0x0000) return name;
        if (first == 0xFFFF) {
            name.isOrdinal = true;
            name.ordinal = Word();
            return name;
        }
        offset -= 2;
        name.text = String();
        return name;
    }
    void AlignDword()
    {
        const std::size_t aligned = (offset + 3) & ~std::size_t{3};
        // The last item may end the template without its padding.
        offset = aligned <= bytes.size() ? aligned : bytes.size();
    }
    std::span<const std::uint8_t> Take(std::size_t n)
    {
        if (!Need(n)) return {};
        auto out = bytes.subspan(offset, n);
        offset += n;
        return out;
    }

private:
    bool Need(std::size_t n)
    {
        if (!good || bytes.size() - offset < n) {
            good = false;
            return false;
        }
        return true;
    }

    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    bool good = true;
};

DialogItemTemplate ReadItem(Reader& in, bool extended)
{
    DialogItemTemplate item;
    in.AlignDword();
    if (extended) {
        in.Dword();  // help id
        item.exStyle = in.Dword();
        item.style = in.Dword();
    } else {
        item.style = in.Dword();
        item.exStyle = in.Dword();
    }
    item.x = in.Short();
    item.y = in.Short();
    item.cx = in.Short();
    item.cy = in.Short();
    item.id = extended ? in.Dword() : in.Word();
    item.windowClass = in.Name();
    item.title = in.Name();
    const WORD extra = in.Word();
    if (extra) {
        // In the old layout the count includes its own WORD; in the extended one it does not.
        const std::size_t size = extended ? extra : (extra >= 2 ? extra - 2u : 0u);
        auto data = in.Take(size);
        item.creationData.assign(data.begin(), data.end());
    }
    return item;
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::uint8_t> bytes)
{
    Reader in(bytes);
    DialogTemplate t;
    WORD count = 0;
    if (bytes.size() >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF) {
        t.extended = true;
        in.Word();   // version
        in.Word();   // signature
        in.Dword();  // help id
        t.exStyle = in.Dword();
        t.style = in.Dword();
    } else {
        t.style = in.Dword();
        t.exStyle = in.Dword();
    }
    count = in.Word();
    t.x = in.Short();
    t.y = in.Short();
    t.cx = in.Short();
    t.cy = in.Short();
    t.menu = in.Name();
    t.windowClass = in.Name();
    t.caption = in.String();
    if (t.style & DS_SETFONT) {
        t.pointSize = in.Word();
        if (t.extended) {
            t.weight = in.Word();
            t.italic = in.Byte() != 0;
            t.charSet = in.Byte();
        }
        t.faceName = in.String();
    }
    if (!in.Good()) return std::nullopt;
    for (WORD i = 0; i < count; ++i) {
        t.items.push_back(ReadItem(in, t.extended));
        if (!in.Good()) return std::nullopt;
    }
    return t;
}

const char* SystemClassName(WORD ordinal)
{
    switch (ordinal) {
    case 0x0080: return "Button";
    case 0x0081: return "Edit";
    case 0x0082: return "Static";
    case 0x0083: return "ListBox";
    case 0x0084: return "ScrollBar";
    case 0x0085: return "ComboBox";
    default: return nullptr;
    }
}

}  // namespace plat::user
