#pragma once
// The key codes of the terminal library, learnt at run time from the terminfo entry.
//
// Needs the library's current screen (set_term) for every call.

#include <string>
#include <unordered_map>

#include "toolkit/platform/display.h"

namespace quentaro::toolkit {

struct KeyCodes {
  std::unordered_map<int, PhysicalKey> keys;  // library key code -> physical key
  int nextPrivateCode = 0;                    // the next code of our own to try for a taught key
};

// The codes of the current screen: the standard keys, the function keys kf1 to kf63 (kf13-kf24
// Shift, kf25-kf36 Ctrl, kf37-kf48 Ctrl Shift, kf49-kf60 Alt, kf61-kf63 Alt Shift, as xterm
// numbers them), the modified cursor and editing keys by their extended names (kUP3 ... kNXT8),
// and, for every such key whose sequence the entry lacks, the xterm sequence and the usual
// variants taught to the library.
KeyCodes LearnKeyCodes();

// Teaches sequence as key. A sequence that is already a key of the entry now means key; one that
// cannot be told apart from others (a prefix of a key, or a key a prefix of it) is refused with
// false.
bool TeachSequence(KeyCodes& codes, const char* sequence, const PhysicalKey& key);

// Why the terminal type term cannot drive a full screen (unknown, no terminal database, no cursor
// addressing), or empty when it can. Needs no screen; leaves no terminal description behind.
std::string TerminalTypeProblem(const std::string& term, int outputFd);

}  // namespace quentaro::toolkit
