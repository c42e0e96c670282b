#include "platform/user/model/DialogTemplate.h"

#include "platform/win32/WinUser.h"

namespace plat::user {

namespace {

constexpr WORD kOrdinalMark = 0xFFFF;
constexpr WORD kFirstAtom = 0x80;
constexpr const char* kPredefinedClasses[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};

// Reads little-endian fields front to back; a read past the end fails this read and every
// later one, so a parse checks once per step.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

    bool Ok() const { return ok; }

    std::uint16_t Word()
    {
        if (!Have(2)) return 0;
        const auto value = static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
        at += 2;
        return value;
    }
    std::uint32_t Dword()
    {
        const std::uint32_t low = Word();
        return low | (static_cast<std::uint32_t>(Word()) << 16);
    }
    short Short() { return static_cast<short>(Word()); }
    std::uint8_t Byte()
    {
        if (!Have(1)) return 0;
        return bytes[at++];
    }
    void Bytes(std::size_t count, std::vector<std::uint8_t>& out)
    {
        if (!Have(count)) return;
        out.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
        at += count;
    }

    // A NUL-terminated UTF-16 string, whose first unit was read already.
    std::string StringFrom(std::uint16_t unit)
    {
        std::string text;
        while (ok && unit != 0) {
            // A surrogate pair is one character beyond the code page: one '?'.
            if (unit >= 0xD800 && unit < 0xDC00 && Peek() >= 0xDC00 && Peek() < 0xE000) Word();
            text.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
            unit = Word();
        }
        return text;
    }
    std::string String() { return StringFrom(Word()); }

    TemplateName Name()
    {
        TemplateName name;
        const std::uint16_t first = Word();
        if (first == kOrdinalMark)
            name.ordinal = Word();
        else
            name.text = StringFrom(first);
        return name;
    }

    // To the next 32-bit boundary of the template; running out of bytes here is no fault of
    // the field just read, only of one read later.
    void AlignToDword() { at = (at + 3) & ~std::size_t{3}; }

private:
    bool Have(std::size_t count)
    {
        if (ok && at <= bytes.size() && bytes.size() - at >= count) return true;
        ok = false;
        return false;
    }
    std::uint16_t Peek() const
    {
        return at + 2 <= bytes.size() ? static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8)) : 0;
    }

    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    bool ok = true;
};

bool ReadItem(Reader& r, bool extended, DialogItemTemplate& item)
{
    r.AlignToDword();
    if (extended) {
        item.helpId = r.Dword();
        item.exStyle = r.Dword();
        item.style = r.Dword();
    } else {
        item.style = r.Dword();
        item.exStyle = r.Dword();
    }
    item.x = r.Short();
    item.y = r.Short();
    item.cx = r.Short();
    item.cy = r.Short();
    item.id = extended ? r.Dword() : r.Word();
    item.windowClass = r.Name();
    if (item.windowClass.ordinal && (*item.windowClass.ordinal < kFirstAtom ||
                                     *item.windowClass.ordinal >= kFirstAtom + std::size(kPredefinedClasses)))
        return false;
    item.title = r.Name();
    // The resource compilers write the count of the bytes that follow the word, for both
    // forms, and the data follows it at once (the word keeps it on a 16-bit boundary).
    const std::uint16_t dataSize = r.Word();
    if (dataSize != 0) r.Bytes(dataSize, item.creationData);
    return r.Ok();
}

}  // namespace

std::string DialogItemTemplate::ClassName() const
{
    if (windowClass.ordinal) {
        const std::size_t index = *windowClass.ordinal - kFirstAtom;
        return index < std::size(kPredefinedClasses) ? kPredefinedClasses[index] : std::string();
    }
    return windowClass.text;
}

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::uint8_t> bytes)
{
    DialogTemplate t;
    Reader r(bytes);
    const std::uint16_t first = r.Word(), second = r.Word();
    t.extended = second == kOrdinalMark;
    if (t.extended) {
        if (first != 1) return std::nullopt;  // the only version there is
        t.helpId = r.Dword();
        t.exStyle = r.Dword();
        t.style = r.Dword();
    } else {
        t.style = first | (static_cast<DWORD>(second) << 16);
        t.exStyle = r.Dword();
    }
    const std::uint16_t count = r.Word();
    t.x = r.Short();
    t.y = r.Short();
    t.cx = r.Short();
    t.cy = r.Short();
    t.menu = r.Name();
    t.windowClass = r.Name();
    t.title = r.String();
    if (t.style & DS_SETFONT) {
        t.hasFont = true;
        t.pointSize = r.Word();
        if (t.extended) {
            t.weight = r.Word();
            t.italic = r.Byte() != 0;
            t.charset = r.Byte();
        }
        t.typeface = r.String();
    }
    if (!r.Ok()) return std::nullopt;

    // One by one, so that a count far beyond the bytes costs nothing before it is refused.
    for (std::uint16_t i = 0; i < count; ++i) {
        DialogItemTemplate item;
        if (!ReadItem(r, t.extended, item)) return std::nullopt;
        t.items.push_back(std::move(item));
    }
    return t;
}

}  // namespace plat::user
