#pragma once
// The toolkit's state for one run, shared by its source files. Not for use above the toolkit.

#include <array>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/platform/display.h"
#include "toolkit/core/numbered_texts.h"
#include "toolkit/core/portals.h"
#include "toolkit/platform/run_settings.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::toolkit::detail {

struct ToolkitState {
  bool running = false;
  Display* display = nullptr;
  std::unique_ptr<Display> ownedDisplay;
  RunSettings settings;
  MessageLookup lookupMessage = nullptr;
  bool ownsMessageFiles = false;
  std::time_t (*clock)() = nullptr;
  ExitHook hook = nullptr;
  std::string programId;

  // The title line, and the messages it shows (drawn again when the screen changes its size).
  int titleRows = 1;
  int reservedTopRows = 0;  // rows under the title line that pop-ups keep clear of (placement.h)
  int titleKind = 0;
  int titleMsg = 0;
  int subtitleMsg = 0;
  std::string clockText;

  // The screen's size as the toolkit last laid it out, and who follows a new one.
  int screenRows = 0;
  int screenCols = 0;
  ResizeHandler resizeHandler = nullptr;

  // Keys.
  std::vector<std::pair<int, int>> pendingKeys;  // put back: (result, key), last read first
  bool keyboardLost = false;
  bool askingQuit = false;
  bool showingHelp = false;

  // Portals.
  std::array<std::unique_ptr<Portal>, kMaxPortals> portals;
  int currentPortal = -1;

  // Colour schemes.
  int scheme = 0;
  std::array<int, 20> schemeStack{};
  int schemeDepth = 0;

  int busyBox = -1;
  int helpContext = 0;

  NumberedTextFile helpFile;
  NumberedTextFile errorFile;
  std::string helpProblem;  // why the help file could not be read; empty when it was
};

ToolkitState& State();

// The process-exit function; it outlives the toolkit's run.
std::function<void(int)>& ProcessExit();

// Ends the process with code through the process-exit function (std::exit when it returns).
[[noreturn]] void ExitProcess(int code);

// The attribute byte of index attr in portal p's scheme.
std::uint8_t PortalAttribute(const Portal& p, int attr);

// Opens a portal in an explicit colour scheme (the toolkit's own boxes use scheme 3 without the
// scheme stack).
int OpenPortalInScheme(int scheme, const PortalPlace& place, const PortalLook& look = {});

// Writes one cell of a portal's frame (the list's scroll marks), in screen coordinates relative
// to the portal's outer corner.
void SetFrameCell(int handle, int row, int col, std::uint8_t ch, int attr);

// Whether the screen cell lies under an open portal.
bool CoveredByPortal(int row, int col);

// Releases every portal without restoring anything (ToolkitEnd).
void ReleaseAllPortals();

// Draws the title line's clock when its text changed. Returns milliseconds until it changes.
int UpdateClock();

}  // namespace quentaro::toolkit::detail
