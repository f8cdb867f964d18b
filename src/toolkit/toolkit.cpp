// Building stub of the toolkit core: every operation exists and returns its failure value until
// the real ones land.
#include "toolkit/toolkit.h"

#include <cstdlib>

namespace quentaro::toolkit {

namespace {
ItemList currentList;
const std::string kNoIdentifier;
const RunSettings& StubSettings() {
  static const RunSettings settings = DefaultRunSettings();
  return settings;
}
}  // namespace

void ToolkitInit(int, int, int, int, ExitHook, ToolkitEnvironment) {}
void ToolkitEnd() {}
bool ToolkitRunning() { return false; }
void GetScreenSize(int& rows, int& cols) { rows = cols = 0; }
const std::string& ProgramIdentifier() { return kNoIdentifier; }
const char* ToolkitText(int) { return ""; }
const RunSettings& CurrentRunSettings() { return StubSettings(); }
int ReadKey(int& key) {
  key = 128;
  return -1;
}
void PutBackKey(int, int) {}
bool KeyboardLost() { return true; }
void Beep() {}
void EndProgramWithoutSaving() { std::exit(0); }

int OpenPortal(int, int, int, int, int, int, bool, const char*, int, int, int, bool, bool) {
  return -2;
}
void UsePortal(int) {}
int GetCurrentPortal() { return -1; }
void SelectPortal(int) {}
void ClosePortal(int) {}
void RefreshPortal() {}
void ClearPortal() {}
void WriteText(int, int, const char*, int) {}
void FillArea(int, int, int, int, std::uint8_t, int) {}
void PaintArea(int, int, int, int, int) {}
void SetPortalCursor(int, int) {}
void ExplodePortal(std::uint8_t, int) {}
const Portal* FindPortal(int) { return nullptr; }
int OpenPortalCount() { return 0; }

int PushColourScheme(int) { return -1; }
int PopColourScheme() { return -1; }
int CurrentColourScheme() { return 0; }
int SavedColourSchemeCount() { return 0; }
std::uint8_t SchemeAttribute(int, int) { return 0x07; }

bool PlaceBox(int, int, int, int, int&, int&) { return false; }
int PlacementFirstRow() { return 1; }
int PlacementRowCount() { return 0; }

void ShowBusyBox(int, int) {}
void HideBusyBox() {}
bool BusyBoxShown() { return false; }

void ShowToolkitError(int, std::optional<int>) {}
void ShowToolkitMessage(int) {}
int ErrorTextMessage(int errorNumber) { return errorNumber; }

int SetHelpContext(int) { return kHelpNone; }
int CurrentHelpContext() { return kHelpNone; }
const char* KeyHelpName(int) { return nullptr; }
int LogicalKeyOfHelpName(const std::string&) { return -1; }
std::vector<std::string> HelpLines(int) { return {}; }
void ShowHelp() {}

void SetLeadByteRanges(std::span<const LeadByteRange>) {}
int CharByteCount(std::uint8_t) { return 1; }
int CountChars(const char*, int) { return 0; }
const char* FindText(const char*, const char*) { return nullptr; }
char* CopyChars(char* dst, const char*, int) { return dst; }
const char* PrevChar(const char* s, const char*) { return s; }
int CompareText(const char*, const char*) { return 0; }
const CollatingTable& CodePage437Collating() {
  static const CollatingTable table{};
  return table;
}
void SetCollatingTable(const CollatingTable*) {}
std::uint8_t CollatingWeight(std::uint8_t ch) { return ch; }
bool StartsWithCollated(const char*, const char*) { return false; }

ItemList& CurrentItemList() { return currentList; }
void BeginItemList() { currentList = ItemList{}; }
int PushItemList() { return 0; }
int PopItemList() { return 0; }
int SavedItemListCount() { return 0; }
void FreeItemList() {}
Item* AppendItem(const char*, std::unique_ptr<ItemData>, int, int) { return nullptr; }
Item* AppendMenuItem(int, int, int, int) { return nullptr; }
void SetItemListHead(Item* item) { currentList.head = item; }
void SetItemListTail(Item* item) { currentList.tail = item; }
int CountItems() { return 0; }
void ReleaseAllItemLists() {}

int RunMenu(int, int, int, Item*, const MenuCallback&) { return -2; }
int AskYesNo(int, int, int, int, const MenuCallback&) { return -2; }
int RunList(int, int, int, int, int, int, Item**, int, const ListDisplay&, const ListAction&) {
  return 1;
}

}  // namespace quentaro::toolkit
