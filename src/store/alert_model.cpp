/*
 * Creates, links, unlinks and finds definitions, and copies an entry's working names into its
 * body. Ownership moves with the unique_ptr: the caller holds a new entry, the list holds it once
 * appended, and unlinking hands it back. Key searches read the entry's own names, so they need no
 * decoded body.
 */
#include "store/alert_model.h"

#include "store/alert_file.h"

#include <algorithm>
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

std::unique_ptr<AlertEntry> UnlinkDefinition(AlertList& list, AlertEntry* entry) {
  // Choose the neighbour while the entry is still linked, since Unlink takes it out of the chain.
  list.currentEntry = entry->next != nullptr ? entry->next : entry->prev;
  return list.entries.Unlink(entry);
}

void ReleaseDefinition(std::unique_ptr<AlertEntry> entry) { entry.reset(); }

int FreeDetailSlot(CodePointList& list, int i) {
  if (i >= 0 && i < kMaxCodePoints)
    list.detailSlots[static_cast<std::size_t>(i)].Clear();
  return 0;
}

namespace {

template <std::size_t From, std::size_t To>
void CopyZeroFilled(const std::array<char, From>& from, std::array<char, To>& to) {
  to.fill('\0');
  // The smaller array sets the bound: a 32-character name from a 33-byte source fills a 32-byte
  // target, leaving no terminator.
  const std::size_t length = ::strnlen(from.data(), std::min(From, To));
  std::memcpy(to.data(), from.data(), length);
}

bool HasKey(const AlertEntry& entry, const char* name1, const char* name2) {
  return std::strcmp(entry.name1.data(), name1) == 0 && std::strcmp(entry.name2.data(), name2) == 0;
}

}  // namespace

void StoreNamesInBody(AlertEntry& entry) {
  AlertBody& body = DecodeBody(entry);
  CopyZeroFilled(entry.name1, body.name1);
  CopyZeroFilled(entry.name2, body.name2);
  const std::size_t length = ::strnlen(entry.name3.data(), body.name3.size());
  std::memcpy(body.name3.data(), entry.name3.data(), length);
  // At 64 characters, index 64 would lie outside the array.
  if (length < body.name3.size())
    body.name3[length] = '\0';
}

AlertEntry* FindEntryByKey(const AlertList& list, const char* name1, const char* name2) {
  for (AlertEntry* entry = list.head(); entry != nullptr; entry = entry->next) {
    if (HasKey(*entry, name1, name2))
      return entry;
  }
  return nullptr;
}

bool IsDuplicateKey(const AlertList& list, const AlertEntry* entry, const char* name1,
                    const char* name2) {
  for (const AlertEntry* other = list.head(); other != nullptr; other = other->next) {
    // Compared by address, so an entry never clashes with itself; a null entry excludes nothing.
    if (other != entry && HasKey(*other, name1, name2))
      return true;
  }
  return false;
}

}  // namespace quentaro::store
