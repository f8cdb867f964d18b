#pragma once
// The display the program runs on: the real terminal (terminal_display.h), unless a test build
// of the program has put another opener in its place (the scripted screen of
// toolkit/testing/test_screen.h).

#include <memory>
#include <string>

#include "toolkit/platform/display.h"
#include "toolkit/platform/run_settings.h"

namespace quentaro::toolkit {

// The real terminal, or what the opener set below opens. Teaches the keyboard the raw sequences
// of settings (renumbering their bindings to the display's numbers). Returns null with problem
// set (one line for the operator, to be printed before the program ends with exit code 1) when no
// display can be had: no terminal, an unknown terminal type, a screen smaller than 80 x 24, a raw
// sequence the terminal cannot tell apart from its keys ("file:line: what"), or what the opener
// refused. The screen is at most 255 x 255: a larger terminal shows the program in its top left
// part.
std::unique_ptr<Display> OpenProgramDisplay(RunSettings& settings, std::string& problem);

// Opens the display in place of the terminal; null with problem set when it cannot, null with
// problem empty when it has nothing to open (the terminal then follows).
using DisplayOpener = std::unique_ptr<Display> (*)(std::string& problem);

// Replaces the terminal as the program's display (null: the terminal again).
void SetProgramDisplayOpener(DisplayOpener opener);

constexpr int kMinScreenRows = 24;
constexpr int kMinScreenCols = 80;
constexpr int kMaxScreenRows = 255;
constexpr int kMaxScreenCols = 255;

}  // namespace quentaro::toolkit
