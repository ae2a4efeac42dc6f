/*
 * Translates SDL key codes to the program's virtual-key numbers, first by arithmetic for runs of
 * consecutive codes, then by a switch for single keys. It keeps no state; InputState calls it for
 * key events and ignores keys that give 0.
 */
#include "key_map.h"

#include <SDL.h>

#include <type_traits>

#include "platform/core/key_codes.h"

namespace lawyer2d {

// The header takes a plain std::int32_t so that it needs no SDL include; this stops the build
// should SDL's type differ.
static_assert(std::is_same_v<SDL_Keycode, std::int32_t>);

int VirtualKey(std::int32_t key) {
    // Both sides must be unbroken runs in the same order: SDLK_c is SDLK_a + 2, so it gives kKeyA
    // + 2.
    if (key >= SDLK_a && key <= SDLK_z) return kKeyA + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return kKey0 + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return kKeyF1 + (key - SDLK_F1);
    // Apart from F1 to F12, because SDL's codes for the two runs are not adjacent.
    if (key >= SDLK_F13 && key <= SDLK_F24) return kKeyF13 + (key - SDLK_F13);
    // SDL puts keypad 0 after keypad 9, so it cannot join this run and has its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return kKeyPad1 + (key - SDLK_KP_1);
    switch (key) {
    case SDLK_BACKSPACE: return kKeyBackspace;
    case SDLK_TAB: return kKeyTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kKeyEnter;
    // Left and right give the same number here and for Control and Alt, while the two system keys
    // stay distinct.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return kKeyShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return kKeyControl;
    case SDLK_LALT:
    case SDLK_RALT: return kKeyAlt;
    case SDLK_PAUSE: return kKeyPause;
    case SDLK_CAPSLOCK: return kKeyCapsLock;
    case SDLK_ESCAPE: return kKeyEscape;
    case SDLK_SPACE: return kKeySpace;
    case SDLK_PAGEUP: return kKeyPageUp;
    case SDLK_PAGEDOWN: return kKeyPageDown;
    case SDLK_END: return kKeyEnd;
    case SDLK_HOME: return kKeyHome;
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_UP: return kKeyUp;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_PRINTSCREEN: return kKeyPrintScreen;
    case SDLK_INSERT: return kKeyInsert;
    case SDLK_DELETE: return kKeyDelete;
    case SDLK_LGUI: return kKeyLeftSystem;
    case SDLK_RGUI: return kKeyRightSystem;
    case SDLK_KP_0: return kKeyPad0;
    case SDLK_KP_MULTIPLY: return kKeyPadMultiply;
    case SDLK_KP_PLUS: return kKeyPadPlus;
    case SDLK_KP_MINUS: return kKeyPadMinus;
    case SDLK_KP_PERIOD: return kKeyPadPeriod;
    case SDLK_KP_DIVIDE: return kKeyPadDivide;
    case SDLK_NUMLOCKCLEAR: return kKeyNumLock;
    case SDLK_SCROLLLOCK: return kKeyScrollLock;
    case SDLK_SEMICOLON: return kKeySemicolon;
    case SDLK_EQUALS: return kKeyEquals;
    case SDLK_COMMA: return kKeyComma;
    case SDLK_MINUS: return kKeyMinus;
    case SDLK_PERIOD: return kKeyPeriod;
    case SDLK_SLASH: return kKeySlash;
    case SDLK_BACKQUOTE: return kKeyBackquote;
    case SDLK_LEFTBRACKET: return kKeyLeftBracket;
    case SDLK_BACKSLASH: return kKeyBackslash;
    case SDLK_RIGHTBRACKET: return kKeyRightBracket;
    case SDLK_QUOTE: return kKeyQuote;
    default: return 0;
    }
}

} // namespace lawyer2d
