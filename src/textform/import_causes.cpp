// Import of code point lists: the probable causes and the cause subvectors, each code point
// with the details its rule asks for.

#include "textform/import_reader.h"
#include "store/derived_counts.h"
#include "textform/json_text.h"

namespace quentaro::textform::importing {

// Code points (plain texts, or objects with their details) into the places of a list from
// first on; the number read, or -1.
int Importer::Places(dom::element value, const Path& path,
                     std::array<store::CodePoint, kMaxCodePoints>& codePoints,
                     std::array<DetailSlot, kMaxCodePoints>* slots, int first) {
  dom::array array;
  if (!Array(value, path, array))
    return -1;
  // Counting starts at first so that a second call can place more code points behind those already
  // read. With first = 3 the first element goes to index 3, while its path is still numbered 0, as
  // it stands in the text.
  int i = first;
  bool good = true;
  for (const dom::element place : array) {
    const Path placePath = path.Item(static_cast<std::size_t>(i - first));
    // The arrays have kMaxCodePoints places, so this must be tested before codePoints and slots
    // are indexed. It ends the read at once, unlike a refused place, after which the walk goes on.
    if (i >= kMaxCodePoints) {
      problems_.Add(placePath, msg::kJsonTooLong, "at most 20 code points");
      return -1;
    }
    const auto at = static_cast<std::size_t>(i);
    // Place stands to the left of good so that it runs even after an earlier failure; the other
    // way round, the problems of later places would go unreported.
    good =
        Place(place, placePath, codePoints[at], slots != nullptr ? &(*slots)[at] : nullptr) && good;
    ++i;
  }
  // One refused place makes the whole list -1, never a partial count. An empty array gives 0,
  // which callers accept as a good list.
  return good ? i - first : -1;
}

// Reads one place in either of its forms. The object form is entered only when there is a slot to
// hold the details; probable causes pass no slot, so each of their places is read as a hex text of
// two bytes.
bool Importer::Place(dom::element value, const Path& path, store::CodePoint& codePoint,
                     DetailSlot* slot) {
  if (value.type() == dom::element_type::STRING || slot == nullptr) {
    std::vector<Byte> bytes;
    if (!HexValue(value, path, bytes, 2))
      return false;
    codePoint = {bytes[0], bytes[1]};
    // A plain text brings no details, so a code point whose rule asks for some is refused here.
    // Without a slot there is no rule to hold it to.
    return slot == nullptr || DetailsMatch(path, codePoint, *slot);
  }
  return InObject(value, path,
                  [&](Members& members) { return PlaceDetails(members, codePoint, *slot); });
}

// A code point given with its details.
bool Importer::PlaceDetails(Members& members, store::CodePoint& codePoint, DetailSlot& slot) {
  const Path& path = members.path();
  std::vector<Byte> bytes;
  const auto code = Required(members, f::kCodePoint);
  if (!code || !HexValue(*code, path.Member(f::kCodePoint), bytes, 2))
    return false;
  codePoint = {bytes[0], bytes[1]};
  // The element is made inside the slot and filled there. If its members are refused the slot
  // stays half filled, which does no harm because the failure travels up through Places and the
  // whole list is dropped.
  if (const auto index = members.Get(f::kProductIndexElement)) {
    ProductIndexElement& element = slot.SetProductIndex(nullptr);
    if (!InObject(*index, path.Member(f::kProductIndexElement),
                  [&](Members& indexMembers) { return ProductIndex(indexMembers, element); })) {
      return false;
    }
  }
  if (const auto data = members.Get(f::kDetailedData)) {
    // A slot takes one kind of detail. When the product index was read above, detailed data beside
    // it is refused instead of replacing it.
    if (slot.holdsProductIndex()) {
      problems_.Add(path, msg::kJsonDetailMismatch);
      return false;
    }
    dom::array array;
    const Path dataPath = path.Member(f::kDetailedData);
    if (!Array(*data, dataPath, array))
      return false;
    // The elements gather in a local chain and move into the slot only when all are good. The walk
    // is asked to stop at the first failing element, unlike the walk over the elements of the
    // detailed data subvector.
    Chain<DetailedDataElement> elements;
    if (!ForEachObject(array, dataPath, {.items = {}, .stopAtFailure = true},
                       [&](Members& element) { return DataElement(element, elements); })) {
      return false;
    }
    slot.SetChain(std::move(elements));
  }
  return DetailsMatch(path, codePoint, slot);
}

// Holds the details that were read against the rule of the code point. It is called for both forms
// of a place, so missing, surplus and wrong details all end in the same message, which names what
// the code point takes.
bool Importer::DetailsMatch(const Path& path, store::CodePoint codePoint, const DetailSlot& slot) {
  if (SlotMatchesCodePoint(slot, codePoint))
    return true;
  const DetailRule rule = DetailRuleOf(codePoint);
  std::string wanted = "no details";
  if (rule.kind == DetailKind::kProductIndex)
    wanted = "one product set index";
  if (rule.kind == DetailKind::kDataElements) {
    // A rule with dataElements = 2 gives "2 detailed data elements".
    wanted = std::to_string(rule.dataElements) + " detailed data elements";
  }
  problems_.Add(path, msg::kJsonDetailMismatch,
                "code point " + HexOf(codePoint.data(), 2) + " takes " + wanted);
  return false;
}

// Takes a bare array of code points or an object that also carries kept values. The list is built
// apart and handed to the body only when it was read completely, so after a failure
// body.probableCauses is left as it was.
void Importer::ProbableCauses(Members& owner, AlertBody& body) {
  const auto value = owner.Get(f::kProbableCauses);
  if (!value)
    return;
  const Path path = owner.path().Member(f::kProbableCauses);
  auto list = std::make_unique<ProbableCauseList>();
  if (value->type() == dom::element_type::ARRAY) {
    const int count = Places(*value, path, list->codePoints, nullptr, 0);
    if (count < 0)
      return;
    store::SetCodePointCount(*list, count);
  } else if (!InObject(*value, path,
                       [&](Members& members) { return ProbableCauseMembers(members, *list); })) {
    return;
  }
  body.probableCauses = std::move(list);
}

// The probable causes given with their kept values.
bool Importer::ProbableCauseMembers(Members& members, ProbableCauseList& list) {
  const auto places = Required(members, f::kCodePoints);
  if (!places)
    return false;
  const int count =
      Places(*places, members.path().Member(f::kCodePoints), list.codePoints, nullptr, 0);
  if (count < 0)
    return false;
  // The count is set before the kept values are read, so that a kept codePointBytes is written
  // last and stands.
  store::SetCodePointCount(list, count);
  Kept kept(*this, members);
  kept.Byte1(f::kReserved, list.reserved);
  // Unused places are those behind the counted ones. They are read from index count on, and the
  // result is tested for failure only: the count stays at the used places. With 3 causes and 2
  // unused places, indexes 3 and 4 are filled and the count remains 3.
  if (const auto unused = kept.Structured(f::kUnusedPlaces)) {
    if (Places(*unused, kept.path().Member(f::kUnusedPlaces), list.codePoints, nullptr, count) <
        0) {
      return false;
    }
  }
  kept.Byte1(f::kCodePointBytes, list.codePointBytes);
  return true;
}

// One list of a cause or cause-undetermined subvector, and its kept values.
bool Importer::List(Members& members, std::string_view name, CodePointList& list, Kept& kept) {
  const auto value = Required(members, name);
  if (!value)
    return false;
  const int count =
      Places(*value, members.path().Member(name), list.codePoints, &list.detailSlots, 0);
  if (count < 0)
    return false;
  store::SetCodePointCount(list, count);
  // Here the unused places have detail slots too, so their details must match their code points
  // just as those of the used places do.
  if (const auto unused = kept.Structured(f::ListField(name, f::kUnusedPlaces))) {
    if (Places(*unused, kept.path().Member(name), list.codePoints, &list.detailSlots, count) < 0) {
      return false;
    }
  }
  // The braced list evaluates its calls in order before All sees a result, so a failing first
  // value does not keep the others from being read.
  return All({kept.Byte1(f::ListField(name, f::kListKey), list.key),
              kept.Byte1(f::ListField(name, f::kReserved), list.reserved),
              kept.Byte1(f::ListField(name, f::kCodePointBytes), list.codePointBytes)});
}

// Builds the subvector for the given key and fills the slot only when both lists are good. The
// causes and actions lists share one Kept, which is why their kept values go by names made with
// ListField.
void Importer::Causes(Members& members, Byte key, std::unique_ptr<CauseSubvector>& slot) {
  auto causes = std::make_unique<CauseSubvector>();
  causes->key = key;
  Kept kept(*this, members);
  const bool listed = All({List(members, f::kCauses, causes->causes, kept),
                           List(members, f::kActions, causes->actions, kept)});
  if (!listed)
    return;
  // The subfield count is derived from the finished lists first; a kept count read afterwards can
  // then replace it.
  store::SettleSubfieldCount(*causes);
  kept.Byte1(f::kReserved, causes->reserved);
  kept.Byte1(f::kSubfieldCount, causes->subfieldCount);
  slot = std::move(causes);
}

// Works like Causes, but this subvector has an actions list only and its key is not set here.
void Importer::CauseUndetermined(Members& members, AlertBody& body) {
  auto undetermined = std::make_unique<CauseUndeterminedSubvector>();
  Kept kept(*this, members);
  if (!List(members, f::kActions, undetermined->actions, kept))
    return;
  store::SettleSubfieldCount(*undetermined);
  kept.Byte1(f::kReserved, undetermined->reserved);
  kept.Byte1(f::kSubfieldCount, undetermined->subfieldCount);
  body.causeUndetermined = std::move(undetermined);
}

}  // namespace quentaro::textform::importing
