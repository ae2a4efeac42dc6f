/*
 * Translates between key codes and key names in both directions from one table. KeyName indexes an
 * array filled from that table on its first call, while KeyCode searches the table itself and then
 * a short list of aliases, ignoring case. The aliases stay out of the array, so KeyName(13) is
 * "Enter" although KeyCode also takes "Return".
 */
#include "key_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace lawyer2d {

namespace {

// A code in kNamedKeys must lie in 0..255: KeyName uses it unchecked as an index into its 256
// names.
struct NamedKey {
    int code;
    const char* name;
};

// Every constant of key_codes.h, in its order.
constexpr NamedKey kNamedKeys[] = {
    {8, "Backspace"},    {9, "Tab"},
    {13, "Enter"},       {16, "Shift"},
    {17, "Control"},     {18, "Alt"},
    {19, "Pause"},       {20, "CapsLock"},
    {27, "Escape"},      {32, "Space"},
    {33, "PageUp"},      {34, "PageDown"},
    {35, "End"},         {36, "Home"},
    {37, "Left"},        {38, "Up"},
    {39, "Right"},       {40, "Down"},
    {44, "PrintScreen"}, {45, "Insert"},
    {46, "Delete"},      {48, "0"},
    {49, "1"},           {50, "2"},
    {51, "3"},           {52, "4"},
    {53, "5"},           {54, "6"},
    {55, "7"},           {56, "8"},
    {57, "9"},           {65, "A"},
    {66, "B"},           {67, "C"},
    {68, "D"},           {69, "E"},
    {70, "F"},           {71, "G"},
    {72, "H"},           {73, "I"},
    {74, "J"},           {75, "K"},
    {76, "L"},           {77, "M"},
    {78, "N"},           {79, "O"},
    {80, "P"},           {81, "Q"},
    {82, "R"},           {83, "S"},
    {84, "T"},           {85, "U"},
    {86, "V"},           {87, "W"},
    {88, "X"},           {89, "Y"},
    {90, "Z"},           {91, "LeftSystem"},
    {92, "RightSystem"}, {96, "Pad0"},
    {97, "Pad1"},        {98, "Pad2"},
    {99, "Pad3"},        {100, "Pad4"},
    {101, "Pad5"},       {102, "Pad6"},
    {103, "Pad7"},       {104, "Pad8"},
    {105, "Pad9"},       {106, "PadMultiply"},
    {107, "PadPlus"},    {109, "PadMinus"},
    {110, "PadPeriod"},  {111, "PadDivide"},
    {112, "F1"},         {113, "F2"},
    {114, "F3"},         {115, "F4"},
    {116, "F5"},         {117, "F6"},
    {118, "F7"},         {119, "F8"},
    {120, "F9"},         {121, "F10"},
    {122, "F11"},        {123, "F12"},
    {124, "F13"},        {125, "F14"},
    {126, "F15"},        {127, "F16"},
    {128, "F17"},        {129, "F18"},
    {130, "F19"},        {131, "F20"},
    {132, "F21"},        {133, "F22"},
    {134, "F23"},        {135, "F24"},
    {144, "NumLock"},    {145, "ScrollLock"},
    {186, "Semicolon"},  {187, "Equals"},
    {188, "Comma"},      {189, "Minus"},
    {190, "Period"},     {191, "Slash"},
    {192, "Backquote"},  {219, "LeftBracket"},
    {220, "Backslash"},  {221, "RightBracket"},
    {222, "Quote"},
};

// Other names players and other toolkits use for the same keys.
constexpr NamedKey kOtherNames[] = {{13, "Return"}, {27, "Esc"}};

// The sizes must be compared first, since std::equal reads as many characters of `b` as `a` has.
// The casts matter for bytes above 127: where char is signed they would be negative, which
// std::tolower does not accept.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

const std::string& KeyName(int key) {
    // Filled once, and static so that the returned references stay valid. Codes without a table
    // entry keep their empty string, and codes outside the array get `none`.
    static const std::array<std::string, 256> names = [] {
        std::array<std::string, 256> made;
        for (const NamedKey& named : kNamedKeys) made[static_cast<std::size_t>(named.code)] = named.name;
        return made;
    }();
    static const std::string none;
    return key >= 0 && key < 256 ? names[static_cast<std::size_t>(key)] : none;
}

// The whole name has to match: "pad5" gives 101, "5" gives 53 and "pad" gives 0. No entry has code
// 0, so 0 can stand for no match.
int KeyCode(const std::string& name) {
    for (const NamedKey& named : kNamedKeys)
        if (SameLetters(name, named.name)) return named.code;
    for (const NamedKey& named : kOtherNames)
        if (SameLetters(name, named.name)) return named.code;
    return 0;
}

} // namespace lawyer2d
