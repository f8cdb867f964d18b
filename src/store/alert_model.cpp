#include "store/alert_model.h"

#include <cstring>

namespace quentaro::store {

std::unique_ptr<AlertEntry> NewDefinition() {
  auto entry = std::make_unique<AlertEntry>();
  entry->body = std::make_unique<AlertBody>();
  return entry;
}

AlertEntry* AppendDefinition(AlertList& list, std::unique_ptr<AlertEntry> entry) {
  return list.entries.Append(std::move(entry));
}

void ReleaseDefinition(std::unique_ptr<AlertEntry> entry) { entry.reset(); }

int FreeDetailSlot(CodePointList& list, int i) {
  if (i >= 0 && i < kMaxCodePoints) list.detailSlots[static_cast<std::size_t>(i)].Clear();
  return 0;
}

namespace {
bool HasKey(const AlertEntry& entry, const char* name1, const char* name2) {
  return std::strcmp(entry.name1.data(), name1) == 0 && std::strcmp(entry.name2.data(), name2) == 0;
}
}  // namespace

AlertEntry* FindEntryByKey(const AlertList& list, const char* name1, const char* name2) {
  for (AlertEntry* entry = list.head(); entry != nullptr; entry = entry->next) {
    if (HasKey(*entry, name1, name2)) return entry;
  }
  return nullptr;
}

bool IsDuplicateKey(const AlertList& list, const AlertEntry* entry, const char* name1,
                    const char* name2) {
  for (const AlertEntry* other = list.head(); other != nullptr; other = other->next) {
    if (other != entry && HasKey(*other, name1, name2)) return true;
  }
  return false;
}

}  // namespace quentaro::store
