// The colour scheme in force and its stack.
#include "toolkit/core/colour_schemes.h"

#include "toolkit/core/error_box.h"
#include "toolkit/core/toolkit_messages.h"
#include "toolkit/core/toolkit_state.h"

namespace quentaro::toolkit {

using detail::State;

namespace {

bool SchemeExists(int n) {
  return n >= 0 && static_cast<std::size_t>(n) < State().settings.schemes.size();
}

}  // namespace

int PushColourScheme(int n) {
  detail::ToolkitState& state = State();
  if (state.schemeDepth >= kColourSchemeStackSize) {
    ShowToolkitMessage(kMsgSchemeStackFull);
    return -1;
  }
  // The slot at schemeDepth takes the scheme in force before n replaces it: with scheme 2 in
  // force, pushing 3 stores 2, and the matching pop brings 2 back.
  state.schemeStack[static_cast<std::size_t>(state.schemeDepth++)] = state.scheme;
  // An unknown n still uses up a level, so the caller's pop stays paired with this push.
  state.scheme = SchemeExists(n) ? n : 0;
  return 0;
}

int PopColourScheme() {
  detail::ToolkitState& state = State();
  if (state.schemeDepth == 0) {
    ShowToolkitMessage(kMsgSchemeStackEmpty);
    return -1;
  }
  state.scheme = state.schemeStack[static_cast<std::size_t>(--state.schemeDepth)];
  return 0;
}

int CurrentColourScheme() { return State().scheme; }

int SavedColourSchemeCount() { return State().schemeDepth; }

std::uint8_t SchemeAttribute(int scheme, int attr) {
  const auto& schemes = State().settings.schemes;
  // With no schemes loaded there is not even a scheme 0 to fall back on.
  if (schemes.empty())
    return 0x07;
  // Scheme and index fall back separately: attribute 9 of an existing scheme 1 gives attribute 0
  // of scheme 1, not of scheme 0.
  const ColourScheme& s = schemes[SchemeExists(scheme) ? static_cast<std::size_t>(scheme) : 0];
  const auto index = attr >= 0 && static_cast<std::size_t>(attr) < s.attributes.size()
                         ? static_cast<std::size_t>(attr)
                         : 0;
  return s.attributes[index];
}

}  // namespace quentaro::toolkit
