#pragma once
// The logical keys that ReadKey reports for command keys, named after the key that carries each
// by default. Every other keystroke is a character key, reported as its code page 437 byte.

namespace quentaro::toolkit {

enum LogicalKey : int {
  kKeyEscape = 0,
  kKeyQuit = 1,  // Alt F10: asks, then ends the program without saving
  kKeyF7 = 2,
  kKeyBackspace = 3,
  kKeyInsert = 4,
  kKeyDelete = 5,
  kKeyF3 = 6,
  kKeyEnter = 7,
  kKeyHelp = 8,  // F1: shows the help of the current context
  kKeyF5 = 9,
  kKeyTab = 10,
  kKeyF9 = 11,
  kKeyUp = 12,
  kKeyDown = 13,
  kKeyLeft = 14,
  kKeyRight = 15,
  kKeyCtrlPgUp = 16,
  kKeyCtrlPgDn = 17,
  kKeyHome = 18,
  kKeyEnd = 19,
  kKeyPgUp = 20,
  kKeyPgDn = 21,
  kKeyCtrlLeft = 22,
  kKeyCtrlRight = 23,
  kKeyShiftF1 = 24,
  kKeyF2 = 25,
  kKeyShiftF3 = 26,
  kKeyF4 = 27,
  kKeyShiftF5 = 28,
  kKeyF6 = 29,
  kKeyShiftF7 = 30,
  kKeyF8 = 31,
  kKeyShiftF9 = 32,
  kKeyF10 = 33,
  kLogicalKeyCount = 34,

  // Returned by an edit routine to a form: nothing further to do.
  kKeyNothing = 127,
};

}  // namespace quentaro::toolkit
