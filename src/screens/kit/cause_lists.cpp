// The detail rule's counts and the read-back of a cause list.
#include "screens/kit/cause_lists.h"

#include <utility>

#include "screens/kit/code_point_text.h"

namespace quentaro::screens {

namespace {

constexpr int kDataElementBytes = 50;
constexpr int kProductIndexBytes = 4;

}  // namespace

DetailCount DetailCountOf(store::CodePoint codePoint) {
  const store::DetailRule rule = store::DetailRuleOf(codePoint);
  switch (rule.kind) {
    case store::DetailKind::kDataElements:
      return {rule.dataElements, rule.dataElements * kDataElementBytes};
    case store::DetailKind::kProductIndex:
      return {1, kProductIndexBytes};
    case store::DetailKind::kNone:
      break;
  }
  return {};
}

DetailCount DetailCountOf(const store::CodePointList& list) {
  DetailCount sum;
  for (int p = 0; p < list.codePointCount() && p < store::kMaxCodePoints; ++p) {
    const DetailCount one = DetailCountOf(list.codePoints[static_cast<std::size_t>(p)]);
    sum.elements += one.elements;
    sum.bytes += one.bytes;
  }
  return sum;
}

int ReadBackCodePoints(store::CodePointList& list, const char* texts) {
  std::size_t count = 0;
  for (std::size_t p = 0; p < store::kMaxCodePoints; ++p) {
    const char* text = texts + kit::kCodePointTextBytes * p;
    if (kit::HoldsNoCodePoint(text)) continue;
    const std::size_t t = count++;
    if (t != p) {
      // The place t was passed over, so its slot is empty: the slot of p takes its place.
      list.detailSlots[t] = std::move(list.detailSlots[p]);
      list.detailSlots[p].Clear();
      list.codePoints[p] = {};
    }
    kit::ReadCodePoint(text, list.codePoints[t]);
  }
  list.codePointBytes = static_cast<store::Byte>(2 * count);
  return static_cast<int>(count);
}

}  // namespace quentaro::screens
