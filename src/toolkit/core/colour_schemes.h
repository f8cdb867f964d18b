#pragma once
// Colour schemes: six attribute bytes used by index (portals.h, AttributeIndex). The schemes come
// from the run-time file (run_settings.h); scheme 0 is the program's normal scheme and scheme 3
// its error-box scheme. A portal keeps the scheme in force when it was opened.
//
// The current scheme is saved on a stack of 20 levels; screens push and pop in pairs around the
// drawing of a box.

#include <cstdint>

namespace quentaro::toolkit {

constexpr int kColourSchemeStackSize = 20;

// Saves the current scheme on the stack and selects scheme n (a number that names no scheme
// selects scheme 0). Returns 0; with 20 schemes saved it shows toolkit message 0x80C6, changes
// nothing and returns -1.
int PushColourScheme(int n);

// Selects the scheme saved last. Returns 0; on an empty stack it shows toolkit message 0x80C7
// and returns -1.
int PopColourScheme();

// The scheme in force, and how many are saved.
int CurrentColourScheme();
int SavedColourSchemeCount();

// The attribute byte of index attr (0 to 5; others: 0) of scheme n (no such scheme: scheme 0).
std::uint8_t SchemeAttribute(int scheme, int attr);

}  // namespace quentaro::toolkit
