// Resource lookup over the resources compiled into this test program.
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The size is passed along because resource data may contain zero bytes and need not end in one. A
// failed lock gives an empty string.
std::string Bytes(HMODULE module, HRSRC info)
{
    HGLOBAL data = LoadResource(module, info);
    const char* p = static_cast<const char*>(LockResource(data));
    return p ? std::string(p, SizeofResource(module, info)) : std::string();
}

TEST(Resources, FoundByTypeAndIdInEveryFormOfName)
{
    HMODULE module = GetModuleHandleA(nullptr);
    // The explicit length keeps the embedded zeros; without it the string would end after seven
    // characters.
    const std::string tiny("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14);
    struct Case {
        LPCSTR name;
        LPCSTR type;
        std::string want;
    } cases[] = {
        {MAKEINTRESOURCEA(103), "GIF", tiny},
        {"#103", "gif", tiny},                          // "#n" names and case-blind types
        {MAKEINTRESOURCEA(7), RT_RCDATA, "raw bytes"},  // a numbered type
        {"named", "GIF", "raw bytes"},                  // a string name
        {MAKEINTRESOURCEA(5), "CUSTOM", std::string("abc", 3)},
    };
    for (const Case& c : cases) {
        HRSRC info = FindResourceA(module, c.name, c.type);
        // An integer id is a small number in a pointer's place, so printing it as text would read
        // from that address.
        ASSERT_NE(info, nullptr) << (IS_INTRESOURCE(c.name) ? "an integer id" : c.name);
        // Compares just the leading bytes, so data stored after them is accepted.
        EXPECT_EQ(Bytes(module, info).substr(0, c.want.size()), c.want);
    }
    HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCEA(103), "GIF");
    ASSERT_NE(info, nullptr) << "a null module is the program's own";
    EXPECT_EQ(SizeofResource(module, info), 14u);
}

TEST(Resources, MissingResourcesGiveNull)
{
    HMODULE module = GetModuleHandleA(nullptr);
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(104), "GIF"), nullptr);
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(103), RT_RCDATA), nullptr) << "the type is part of the key";
    EXPECT_EQ(FindResourceA(module, "#", "GIF"), nullptr);
}

}  // namespace
