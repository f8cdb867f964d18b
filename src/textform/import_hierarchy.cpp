// Import of the hierarchy subvector: the names list and the resources list.

#include "textform/import_reader.h"
#include "frame/value_checks.h"
#include "store/derived_counts.h"

namespace quentaro::textform::importing {

namespace {

// The list's content length must fit its byte, as the names list editor keeps it.
bool ContentFits(const store::HierarchyList& list) {
  // 255 is the largest length one byte holds; 256 would be stored as 0.
  return store::HierarchyContentLength(list) <= 255;
}

}  // namespace

// A list that is not given is no problem: the slot stays empty and the result is true. A given
// list is built directly in the slot and remains there after a failure, so the caller must drop
// the whole hierarchy on false.
bool Importer::HierarchyList(Members& owner, std::string_view name, Byte key,
                             std::optional<store::HierarchyList>& slot, Kept& kept) {
  const auto value = owner.Get(name);
  if (!value)
    return true;
  const Path path = owner.path().Member(name);
  dom::array array;
  if (!Array(*value, path, array))
    return false;
  store::HierarchyList& list = slot.emplace();
  // The key must be set before the entries are read, because NameEntry chooses the permitted flags
  // by it.
  list.key = key;
  bool good = ForEachObject(array, path, {.items = "entries"},
                            [&](Members& entry) { return NameEntry(entry, list); });
  store::SettleHierarchyList(list);
  if (check_ && !ContentFits(list)) {
    problems_.Add(path, msg::kNameHasNoRoom);
    good = false;
  }
  // Both lists share the hierarchy's Kept, so each value is looked up under a name made from its
  // list's name. They are read after SettleHierarchyList so that a kept value replaces the derived
  // one.
  kept.Byte1(f::ListField(name, f::kEmptyCount), list.emptyCount);
  kept.Byte1(f::ListField(name, f::kContentLength), list.contentLength);
  kept.Byte1(f::ListField(name, f::kFlag), list.listFlag);
  return good;
}

// One entry of a names or resources list, appended to it unless it cannot be read.
bool Importer::NameEntry(Members& members, store::HierarchyList& list) {
  const Path& path = members.path();
  auto entry = std::make_unique<HierarchyEntry>();
  std::string entryName;
  int flag = 0;
  const bool read = All({TextMember(members, f::kName, kHierarchyNameBytes, entryName, true),
                         NumberMember(members, f::kFlag, 0, 255, flag),
                         HexMember(members, f::kType, &entry->entryType, 1, true)});
  if (!read)
    return false;
  // From here a refusal only clears good. The entry is still appended, so the length check of its
  // list counts it as well.
  bool good = true;
  if (check_) {
    if (const int refusal = frame::ResourceNameRefusal(entryName.c_str()); refusal != -1) {
      problems_.Add(path.Member(f::kName), refusal);
      good = false;
    }
    // The names list (key 0x10) takes flag 0 or 1, the resources list (0x11) only 0. With checks
    // off, anything up to 255 passes.
    if (flag > (list.key == 0x10 ? 1 : 0)) {
      problems_.Add(path.Member(f::kFlag), msg::kJsonValueNotOffered);
      good = false;
    }
  }
  PutText(entryName, entry->name);
  entry->entryFlag = static_cast<Byte>(flag);
  // The length is derived from the name just stored; the kept length and name bytes follow and may
  // differ from it.
  store::SettleHierarchyName(*entry);
  Kept kept(*this, members);
  kept.Byte1(f::kNameLength, entry->nameLength);
  kept.Bytes(f::kName, entry->name.data(), kHierarchyNameBytes);
  list.entries.Append(std::move(entry));
  return good;
}

// Both lists are read even when the first fails. The count of lists is settled once both slots are
// final, and the hierarchy reaches the body only when both are good.
void Importer::Hierarchy(Members& members, AlertBody& body) {
  auto hierarchy = std::make_unique<HierarchySubvector>();
  Kept kept(*this, members);
  const bool good =
      All({HierarchyList(members, f::kNamesList, 0x10, hierarchy->namesList, kept),
           HierarchyList(members, f::kResourceList, 0x11, hierarchy->resourcesList, kept)});
  store::SettleHierarchy(*hierarchy);
  kept.Byte1(f::kReserved, hierarchy->reserved);
  kept.Byte1(f::kSubListCount, hierarchy->subListCount);
  if (good)
    body.hierarchy = std::move(hierarchy);
}

}  // namespace quentaro::textform::importing
