#pragma once

// Names for the runtime's key codes (virtual-key numbers) and mouse buttons.
// The input queries take plain ints: KeyIsDown(kKeyUp) and KeyIsDown(38) are
// the same call.

namespace lawyer2d {

// Key codes for KeyIsDown and KeyWasHit.
enum TKeyCode : int {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEnter = 13, // either Return key
    kKeyShift = 16, // either Shift key
    kKeyControl = 17,
    kKeyAlt = 18,
    kKeyPause = 19,
    kKeyCapsLock = 20,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyPrintScreen = 44,
    kKeyInsert = 45,
    kKeyDelete = 46,
    kKey0 = 48, kKey1, kKey2, kKey3, kKey4, kKey5, kKey6, kKey7, kKey8, kKey9,
    kKeyA = 65, kKeyB, kKeyC, kKeyD, kKeyE, kKeyF, kKeyG, kKeyH, kKeyI, kKeyJ, kKeyK, kKeyL, kKeyM,
    kKeyN, kKeyO, kKeyP, kKeyQ, kKeyR, kKeyS, kKeyT, kKeyU, kKeyV, kKeyW, kKeyX, kKeyY, kKeyZ,
    kKeyLeftSystem = 91, // the left and right "Windows" or Command keys
    kKeyRightSystem = 92,
    kKeyPad0 = 96, kKeyPad1, kKeyPad2, kKeyPad3, kKeyPad4, kKeyPad5, kKeyPad6, kKeyPad7, kKeyPad8, kKeyPad9,
    kKeyPadMultiply = 106,
    kKeyPadPlus = 107,
    kKeyPadMinus = 109,
    kKeyPadPeriod = 110,
    kKeyPadDivide = 111,
    kKeyF1 = 112, kKeyF2, kKeyF3, kKeyF4, kKeyF5, kKeyF6, kKeyF7, kKeyF8, kKeyF9, kKeyF10, kKeyF11, kKeyF12,
    kKeyF13, kKeyF14, kKeyF15, kKeyF16, kKeyF17, kKeyF18, kKeyF19, kKeyF20, kKeyF21, kKeyF22, kKeyF23, kKeyF24,
    kKeyNumLock = 144,
    kKeyScrollLock = 145,
    kKeySemicolon = 186,
    kKeyEquals = 187,
    kKeyComma = 188,
    kKeyMinus = 189,
    kKeyPeriod = 190,
    kKeySlash = 191,
    kKeyBackquote = 192,
    kKeyLeftBracket = 219,
    kKeyBackslash = 220,
    kKeyRightBracket = 221,
    kKeyQuote = 222,
};

// Mouse buttons for MouseDown.
enum TMouseButton : int {
    kMouseLeft = 1,
    kMouseMiddle = 2,
    kMouseRight = 3,
};

} // namespace lawyer2d
