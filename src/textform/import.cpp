// Import: the JSON form read back into definitions, every value checked on the way.
//
// The text is parsed whole (simdjson's document parser) and then walked definition by definition.
// A problem does not stop the walk: every refused value of every definition is reported, up to
// the limit, and the list is filled only when there is none.

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "frame/value_checks.h"
#include "messages/program_messages.h"
#include "screens/alert_editor_menu.h"
#include "textform/definition_form.h"
#include "textform/form_fields.h"
#include "textform/json_text.h"
#include "store/alert_file.h"
#include "store/derived_counts.h"
#include "toolkit/platform/cp437.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::textform {

namespace {

namespace f = fields;
namespace dom = simdjson::dom;
using namespace store;

// Where a value stands, built into a JSON pointer only when a problem names it.
struct Path {
  const Path* parent = nullptr;
  std::string_view key;
  long index = -1;  // an array item when not -1

  Path Member(std::string_view name) const { return {this, name, -1}; }
  Path Item(std::size_t i) const { return {this, {}, static_cast<long>(i)}; }

  std::string Pointer() const {
    if (parent == nullptr)
      return {};
    std::string pointer = parent->Pointer() + "/";
    if (index >= 0)
      return pointer + std::to_string(index);
    for (const char c : key) {
      if (c == '~') {
        pointer += "~0";
      } else if (c == '/') {
        pointer += "~1";
      } else {
        pointer += c;
      }
    }
    return pointer;
  }
};

struct Problems {
  std::vector<ImportProblem> list;
  std::size_t limit = 100;
  long definition = -1;
  std::string name1, name2;

  void Add(const Path& path, int message, std::string detail = {}) {
    if (list.size() >= limit)
      return;
    list.push_back({definition, name1, name2, path.Pointer(), message, std::move(detail)});
  }
};

// The members of one object, each looked up by name; a member never looked up is unknown.
class Members {
 public:
  Members(dom::object object, const Path& path, Problems& problems)
      : path_(path), problems_(problems) {
    for (const dom::key_value_pair field : object)
      members_.push_back({field.key, field.value, false});
  }
  // Reports the members nobody asked for.
  ~Members() {
    for (const Member& member : members_) {
      if (!member.used)
        problems_.Add(path_.Member(member.key), msg::kJsonUnknownField);
    }
  }
  Members(const Members&) = delete;
  Members& operator=(const Members&) = delete;

  std::optional<dom::element> Get(std::string_view name) {
    for (Member& member : members_) {
      if (member.key == name) {
        member.used = true;
        return member.value;
      }
    }
    return std::nullopt;
  }

  const Path& path() const { return path_; }

 private:
  struct Member {
    std::string_view key;
    dom::element value;
    bool used;
  };
  const Path& path_;
  Problems& problems_;
  std::vector<Member> members_;
};

// Every result counts, and every one is computed (each may report its own problems).
bool All(std::initializer_list<bool> results) {
  return std::all_of(results.begin(), results.end(), [](bool result) { return result; });
}

class Importer {
 public:
  Importer(Problems& problems, const ImportOptions& options)
      : problems_(problems), check_(options.checkValues) {}

  void Definitions(dom::element root, AlertList& list) {
    const Path top;
    dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS) {
      problems_.Add(top, msg::kJsonNotDefinitionForm, "the text is not an object");
      return;
    }
    Members members(object, top, problems_);
    std::string_view form;
    int64_t version = 0;
    const auto formValue = members.Get(f::kForm);
    const auto versionValue = members.Get(f::kVersion);
    if (!formValue || formValue->get_string().get(form) != simdjson::SUCCESS || form != kFormName ||
        !versionValue || versionValue->get_int64().get(version) != simdjson::SUCCESS ||
        version != kFormVersion) {
      problems_.Add(top, msg::kJsonNotDefinitionForm,
                    "\"form\" must be \"" + std::string(kFormName) + "\" and \"version\" " +
                        std::to_string(kFormVersion));
      return;
    }
    const Path path = top.Member(f::kDefinitions);
    dom::array definitions;
    const auto value = members.Get(f::kDefinitions);
    if (!value) {
      problems_.Add(path, msg::kJsonFieldMissing);
      return;
    }
    if (value->get_array().get(definitions) != simdjson::SUCCESS) {
      problems_.Add(path, msg::kJsonWrongType, "an array");
      return;
    }
    std::size_t i = 0;
    for (const dom::element definition : definitions) {
      problems_.definition = static_cast<long>(i);
      problems_.name1.clear();
      problems_.name2.clear();
      std::unique_ptr<AlertEntry> entry = NewDefinition();
      if (Definition(definition, path.Item(i), *entry)) {
        AppendDefinition(list, std::move(entry));
      }
      ++i;
    }
    problems_.definition = -1;
  }

 private:
  // ---- values ---------------------------------------------------------------------------------

  bool Object(dom::element value, const Path& path, dom::object& object) {
    if (value.get_object().get(object) == simdjson::SUCCESS)
      return true;
    problems_.Add(path, msg::kJsonWrongType, "an object");
    return false;
  }

  bool Array(dom::element value, const Path& path, dom::array& array) {
    if (value.get_array().get(array) == simdjson::SUCCESS)
      return true;
    problems_.Add(path, msg::kJsonWrongType, "an array");
    return false;
  }

  bool String(dom::element value, const Path& path, std::string_view& text) {
    if (value.get_string().get(text) == simdjson::SUCCESS)
      return true;
    problems_.Add(path, msg::kJsonWrongType, "a text");
    return false;
  }

  // The members of an object, for read; false (reported) when the value is no object, else what
  // read gives (true when it gives nothing).
  template <class Read>
  bool InObject(dom::element value, const Path& path, Read&& read) {
    dom::object object;
    if (!Object(value, path, object))
      return false;
    Members members(object, path, problems_);
    if constexpr (std::is_void_v<std::invoke_result_t<Read, Members&>>) {
      read(members);
      return true;
    } else {
      return read(members);
    }
  }

  // A member that holds an object, read when it is there.
  template <class Read>
  void ObjectMember(Members& owner, std::string_view name, Read&& read) {
    if (const auto value = owner.Get(name))
      InObject(*value, owner.path().Member(name), read);
  }

  // How an array of objects is walked: what its items are called when it holds at most 255 of
  // them (none: no limit), and whether the walk stops at the first item that fails.
  struct Walk {
    std::string_view items;
    bool stopAtFailure = false;
  };

  // Every item of an array as an object, its members read in turn; false when an item is no
  // object or its read fails. Too many items are reported after the walk.
  template <class Read>
  bool ForEachObject(dom::array array, const Path& path, Walk walk, Read&& read) {
    std::size_t k = 0;
    bool good = true;
    for (const dom::element item : array) {
      good = InObject(item, path.Item(k++), read) && good;
      if (!good && walk.stopAtFailure)
        return false;
    }
    if (!walk.items.empty() && k > 255)
      problems_.Add(path, msg::kJsonTooLong, "at most 255 " + std::string(walk.items));
    return good;
  }

  // A member that must be there.
  std::optional<dom::element> Required(Members& members, std::string_view name) {
    auto value = members.Get(name);
    if (!value)
      problems_.Add(members.path().Member(name), msg::kJsonFieldMissing);
    return value;
  }

  // Hexadecimal bytes, exactly count of them (any number when count is -1).
  bool HexValue(dom::element value, const Path& path, std::vector<Byte>& bytes, int count) {
    std::string_view text;
    if (!String(value, path, text))
      return false;
    const std::string digits(text);
    if (check_) {
      if (count == 2) {
        const int refusal = frame::CodePointRefusal(digits.c_str());
        if (refusal != -1) {
          problems_.Add(path, refusal);
          return false;
        }
      } else if (const int refusal = frame::HexDigitsRefusal(digits.c_str()); refusal != -1) {
        problems_.Add(path, refusal);
        return false;
      }
    }
    auto read = ReadHex(text);
    if (!read) {
      problems_.Add(path, msg::kOnlyHexDigits);
      return false;
    }
    if (count >= 0 && read->size() != static_cast<std::size_t>(count)) {
      problems_.Add(path,
                    read->size() < static_cast<std::size_t>(count) ? msg::kTooFewCharacters
                                                                   : msg::kJsonTooLong,
                    std::to_string(2 * count) + " hexadecimal digits");
      return false;
    }
    bytes = std::move(*read);
    return true;
  }

  bool HexMember(Members& members, std::string_view name, Byte* into, int count, bool required) {
    const auto value = required ? Required(members, name) : members.Get(name);
    if (!value)
      return !required;
    std::vector<Byte> bytes;
    if (!HexValue(*value, members.path().Member(name), bytes, count))
      return false;
    std::copy(bytes.begin(), bytes.end(), into);
    return true;
  }

  bool NumberMember(Members& members, std::string_view name, int low, int high, int& number) {
    const auto value = Required(members, name);
    if (!value)
      return false;
    const Path path = members.path().Member(name);
    int64_t read = 0;
    if (value->get_int64().get(read) != simdjson::SUCCESS) {
      problems_.Add(path, msg::kJsonWrongType, "a whole number");
      return false;
    }
    if (read < low || read > high) {
      problems_.Add(path, msg::kJsonValueNotOffered,
                    "from " + std::to_string(low) + " to " + std::to_string(high));
      return false;
    }
    number = static_cast<int>(read);
    return true;
  }

  // A text as code page 437 bytes, at most width of them.
  bool TextValue(dom::element value, const Path& path, std::size_t width, std::string& bytes) {
    std::string_view text;
    if (!String(value, path, text))
      return false;
    std::size_t bad = 0;
    if (!toolkit::Utf8ToCp437(text, bytes, &bad) || bytes.find('\0') != std::string::npos) {
      problems_.Add(path, msg::kJsonNotCodePage437, "at byte " + std::to_string(bad));
      return false;
    }
    if (bytes.size() > width) {
      problems_.Add(path, msg::kJsonTooLong, "at most " + std::to_string(width) + " characters");
      return false;
    }
    return true;
  }

  bool TextMember(Members& members, std::string_view name, std::size_t width, std::string& bytes,
                  bool required) {
    const auto value = required ? Required(members, name) : members.Get(name);
    if (!value)
      return !required;
    return TextValue(*value, members.path().Member(name), width, bytes);
  }

  template <std::size_t N>
  static void PutText(const std::string& bytes, std::array<char, N>& field) {
    field.fill('\0');
    std::memcpy(field.data(), bytes.data(), std::min(bytes.size(), N));
  }

  // The kept values of one record: each names a field whose stored bytes replace the derived.
  class Kept {
   public:
    Kept(Importer& importer, Members& owner)
        : importer_(importer), path_(owner.path().Member(f::kKept)) {
      if (const auto value = owner.Get(f::kKept)) {
        dom::object object;
        if (importer.Object(*value, path_, object)) {
          members_.emplace(object, path_, importer.problems_);
        }
      }
    }

    // Bytes of a field of count bytes; trailing zero bytes may be left out.
    bool Bytes(std::string_view name, void* field, std::size_t count) {
      if (!members_)
        return true;
      const auto value = members_->Get(name);
      if (!value)
        return true;
      const Path path = path_.Member(name);
      std::string_view text;
      if (!importer_.String(*value, path, text))
        return false;
      const auto bytes = ReadHex(text);
      if (!bytes) {
        importer_.problems_.Add(path, msg::kOnlyHexDigits);
        return false;
      }
      if (bytes->size() > count) {
        importer_.problems_.Add(path, msg::kJsonKeptTooLong,
                                "at most " + std::to_string(count) + " bytes");
        return false;
      }
      auto* into = static_cast<Byte*>(field);
      std::fill(into, into + count, Byte{0});
      std::copy(bytes->begin(), bytes->end(), into);
      return true;
    }
    bool Byte1(std::string_view name, Byte& field) { return Bytes(name, &field, 1); }

    std::optional<dom::element> Structured(std::string_view name) {
      if (!members_)
        return std::nullopt;
      return members_->Get(name);
    }
    const Path& path() const { return path_; }

   private:
    Importer& importer_;
    Path path_;
    std::optional<Members> members_;
  };

  // ---- a definition ------------------------------------------------------------------------

  // True when the definition brings no problem.
  bool Definition(dom::element value, const Path& path, AlertEntry& entry) {
    const std::size_t before = problems_.list.size();
    return InObject(value, path, [&](Members& members) { Definition(members, entry, before); }) &&
           problems_.list.size() == before;
  }

  void Definition(Members& members, AlertEntry& entry, std::size_t problemsBefore) {
    const Path& path = members.path();
    AlertBody& body = *entry.body;
    const bool named = Names(members, entry);
    Blocks(members, body);
    store::StoreLeavingCounts(body);
    Kept kept(*this, members);
    if (named) {
      kept.Bytes(f::kName1, body.name1.data(), 32);
      kept.Bytes(f::kName2, body.name2.data(), 32);
      kept.Bytes(f::kComment, body.name3.data(), 64);
      // The entry's working names are the body's bytes with a terminator, as the reader
      // makes them.
      std::memcpy(entry.name1.data(), body.name1.data(), 32);
      std::memcpy(entry.name2.data(), body.name2.data(), 32);
      std::memcpy(entry.name3.data(), body.name3.data(), 64);
    }
    if (!body.productSet) {
      kept.Bytes(f::kProductSetArea, body.unusedProductSetArea.data(), kProductSetAreaBytes);
    }
    kept.Byte1(f::kEmptyDataCount, body.emptyDataCount);
    kept.Byte1(f::kSubvectorCount, body.subvectorCount);
    if (check_ && problems_.list.size() == problemsBefore)
      CheckLeaving(path, body);
  }

  // The names and the comment; true when they can be read.
  bool Names(Members& members, AlertEntry& entry) {
    std::string name1, name2, comment;
    const bool named = All({TextMember(members, f::kName1, 32, name1, true),
                            TextMember(members, f::kName2, 32, name2, true),
                            TextMember(members, f::kComment, 64, comment, false)});
    problems_.name1 = toolkit::Cp437ToUtf8(name1);
    problems_.name2 = toolkit::Cp437ToUtf8(name2);
    if (named) {
      PutText(name1, entry.name1);
      PutText(name2, entry.name2);
      PutText(comment, entry.name3);
      StoreNamesInBody(entry);
      if (check_)
        CheckNames(members, entry);
    }
    return named;
  }

  // Every block the definition gives.
  void Blocks(Members& members, AlertBody& body) {
    ObjectMember(members, f::kGenericAlertData,
                 [&](Members& generic) { GenericAlert(generic, body.alertData); });
    ProbableCauses(members, body);
    static constexpr std::pair<std::string_view, Byte> kCauses[] = {
        {f::kUserCauses, 0x94}, {f::kInstallCauses, 0x95}, {f::kFailureCauses, 0x96}};
    for (const auto& [name, key] : kCauses) {
      ObjectMember(members, name, [&, key = key](Members& causes) {
        Causes(causes, key, *CauseSubvectorSlot(body, key));
      });
    }
    ObjectMember(members, f::kCauseUndetermined,
                 [&](Members& undetermined) { CauseUndetermined(undetermined, body); });
    ObjectMember(members, f::kDetailedData,
                 [&](Members& detailed) { DetailedData(detailed, body); });
    ObjectMember(members, f::kSelfDefiningText, [&](Members& text) { SelfDefining(text, body); });
    ObjectMember(members, f::kHierarchy, [&](Members& hierarchy) { Hierarchy(hierarchy, body); });
    ObjectMember(members, f::kProductSet, [&](Members& set) { ProductSet(set, body); });
    if (const auto fe = members.Get(f::kAdditionalSubvectors)) {
      AdditionalSubvectors(*fe, members.path().Member(f::kAdditionalSubvectors), body);
    }
  }

  // The identification form's checks: a second name, and a name pair of its own.
  void CheckNames(Members& members, const AlertEntry& entry) {
    if (entry.name2[0] == '\0') {
      problems_.Add(members.path().Member(f::kName2), msg::kValueRequired);
      return;
    }
    // Compared exactly, as IsDuplicateKey does; a set, since a file may hold 50,000 of them.
    std::string key(entry.name1.data());
    key += '\0';
    key += entry.name2.data();
    if (!namePairs_.insert(std::move(key)).second) {
      problems_.Add(members.path().Member(f::kName1), msg::kNamesAlreadyUsed);
    }
  }

  // What the editor menu asks of a definition before the operator may leave it.
  void CheckLeaving(const Path& path, const AlertBody& body) {
    const screens::LeaveRefusal refusal = screens::CheckLeaving(body);
    if (refusal.msg == -1)
      return;
    std::string_view field;
    switch (refusal.msg) {
      case msg::kGenericAlertMissing:
        field = f::kGenericAlertData;
        break;
      case msg::kProbableCauseMissing:
        field = f::kProbableCauses;
        break;
      case msg::kCauseMissing:
        field = f::kFailureCauses;
        break;
      case msg::kDefinitionTooLong:
        field = f::kAdditionalSubvectors;
        break;
      default:
        break;
    }
    problems_.Add(field.empty() ? path : path.Member(field), refusal.msg);
  }

  void GenericAlert(Members& members, GenericAlertData& data) {
    const Path& path = members.path();
    HexMember(members, f::kAlertType, &data.alertType, 1, true);
    HexMember(members, f::kDescriptionCode, data.alertDescriptionCode.data(), 2, true);
    Kept kept(*this, members);
    kept.Bytes(f::kFlags, data.flags.data(), 2);
    kept.Bytes(f::kAlertIdNumber, data.alertIdNumber.data(), 4);
    if (!check_)
      return;
    if (!frame::IsOffered(data.alertType, frame::OfferedAlertTypes())) {
      problems_.Add(path.Member(f::kAlertType), msg::kJsonValueNotOffered);
    } else if (data.alertDescriptionCode[0] == 0 && data.alertDescriptionCode[1] == 0) {
      problems_.Add(path.Member(f::kDescriptionCode), msg::kValueNotZero);
    }
  }

  // ---- code point lists -----------------------------------------------------------------------

  // Code points (plain texts, or objects with their details) into the places of a list from
  // first on; the number read, or -1.
  int Places(dom::element value, const Path& path,
             std::array<store::CodePoint, kMaxCodePoints>& codePoints,
             std::array<DetailSlot, kMaxCodePoints>* slots, int first) {
    dom::array array;
    if (!Array(value, path, array))
      return -1;
    int i = first;
    bool good = true;
    for (const dom::element place : array) {
      const Path placePath = path.Item(static_cast<std::size_t>(i - first));
      if (i >= kMaxCodePoints) {
        problems_.Add(placePath, msg::kJsonTooLong, "at most 20 code points");
        return -1;
      }
      const auto at = static_cast<std::size_t>(i);
      good = Place(place, placePath, codePoints[at], slots != nullptr ? &(*slots)[at] : nullptr) &&
             good;
      ++i;
    }
    return good ? i - first : -1;
  }

  bool Place(dom::element value, const Path& path, store::CodePoint& codePoint, DetailSlot* slot) {
    if (value.type() == dom::element_type::STRING || slot == nullptr) {
      std::vector<Byte> bytes;
      if (!HexValue(value, path, bytes, 2))
        return false;
      codePoint = {bytes[0], bytes[1]};
      return slot == nullptr || DetailsMatch(path, codePoint, *slot);
    }
    return InObject(value, path,
                    [&](Members& members) { return PlaceDetails(members, codePoint, *slot); });
  }

  // A code point given with its details.
  bool PlaceDetails(Members& members, store::CodePoint& codePoint, DetailSlot& slot) {
    const Path& path = members.path();
    std::vector<Byte> bytes;
    const auto code = Required(members, f::kCodePoint);
    if (!code || !HexValue(*code, path.Member(f::kCodePoint), bytes, 2))
      return false;
    codePoint = {bytes[0], bytes[1]};
    if (const auto index = members.Get(f::kProductIndexElement)) {
      ProductIndexElement& element = slot.SetProductIndex(nullptr);
      if (!InObject(*index, path.Member(f::kProductIndexElement),
                    [&](Members& indexMembers) { return ProductIndex(indexMembers, element); })) {
        return false;
      }
    }
    if (const auto data = members.Get(f::kDetailedData)) {
      if (slot.holdsProductIndex()) {
        problems_.Add(path, msg::kJsonDetailMismatch);
        return false;
      }
      dom::array array;
      const Path dataPath = path.Member(f::kDetailedData);
      if (!Array(*data, dataPath, array))
        return false;
      Chain<DetailedDataElement> elements;
      if (!ForEachObject(array, dataPath, {.items = {}, .stopAtFailure = true},
                         [&](Members& element) { return DataElement(element, elements); })) {
        return false;
      }
      slot.SetChain(std::move(elements));
    }
    return DetailsMatch(path, codePoint, slot);
  }

  bool DetailsMatch(const Path& path, store::CodePoint codePoint, const DetailSlot& slot) {
    if (SlotMatchesCodePoint(slot, codePoint))
      return true;
    const DetailRule rule = DetailRuleOf(codePoint);
    std::string wanted = "no details";
    if (rule.kind == DetailKind::kProductIndex)
      wanted = "one product set index";
    if (rule.kind == DetailKind::kDataElements) {
      wanted = std::to_string(rule.dataElements) + " detailed data elements";
    }
    problems_.Add(path, msg::kJsonDetailMismatch,
                  "code point " + HexOf(codePoint.data(), 2) + " takes " + wanted);
    return false;
  }

  void ProbableCauses(Members& owner, AlertBody& body) {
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
  bool ProbableCauseMembers(Members& members, ProbableCauseList& list) {
    const auto places = Required(members, f::kCodePoints);
    if (!places)
      return false;
    const int count =
        Places(*places, members.path().Member(f::kCodePoints), list.codePoints, nullptr, 0);
    if (count < 0)
      return false;
    store::SetCodePointCount(list, count);
    Kept kept(*this, members);
    kept.Byte1(f::kReserved, list.reserved);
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
  bool List(Members& members, std::string_view name, CodePointList& list, Kept& kept) {
    const auto value = Required(members, name);
    if (!value)
      return false;
    const int count =
        Places(*value, members.path().Member(name), list.codePoints, &list.detailSlots, 0);
    if (count < 0)
      return false;
    store::SetCodePointCount(list, count);
    const std::string prefix = std::string(name) + " ";
    if (const auto unused = kept.Structured(prefix + std::string(f::kUnusedPlaces))) {
      if (Places(*unused, kept.path().Member(name), list.codePoints, &list.detailSlots, count) <
          0) {
        return false;
      }
    }
    return All({kept.Byte1(prefix + std::string(f::kListKey), list.key),
                kept.Byte1(prefix + std::string(f::kReserved), list.reserved),
                kept.Byte1(prefix + std::string(f::kCodePointBytes), list.codePointBytes)});
  }

  void Causes(Members& members, Byte key, std::unique_ptr<CauseSubvector>& slot) {
    auto causes = std::make_unique<CauseSubvector>();
    causes->key = key;
    Kept kept(*this, members);
    const bool listed = All({List(members, f::kCauses, causes->causes, kept),
                             List(members, f::kActions, causes->actions, kept)});
    if (!listed)
      return;
    store::SettleSubfieldCount(*causes);
    kept.Byte1(f::kReserved, causes->reserved);
    kept.Byte1(f::kSubfieldCount, causes->subfieldCount);
    slot = std::move(causes);
  }

  void CauseUndetermined(Members& members, AlertBody& body) {
    auto undetermined = std::make_unique<CauseUndeterminedSubvector>();
    Kept kept(*this, members);
    if (!List(members, f::kActions, undetermined->actions, kept))
      return;
    store::SettleSubfieldCount(*undetermined);
    kept.Byte1(f::kReserved, undetermined->reserved);
    kept.Byte1(f::kSubfieldCount, undetermined->subfieldCount);
    body.causeUndetermined = std::move(undetermined);
  }

  // ---- details -----------------------------------------------------------------------------

  // The product code, flag and index of a detailed data or product index element.
  template <class Element>
  bool Qualifier(Members& members, Element& element, std::span<const int> offeredCodes,
                 bool needsIndex) {
    int code = 0, flag = 0, index = 0;
    const bool read = All({NumberMember(members, f::kProductCode, 0, 15, code),
                           NumberMember(members, f::kProductFlag, 0, 1, flag),
                           NumberMember(members, f::kProductIndex, 0, 7, index)});
    if (!read)
      return false;
    element.productCode = static_cast<Byte>(code);
    element.productFlag = static_cast<Byte>(flag);
    element.productIndex = static_cast<Byte>(index);
    if (!check_)
      return true;
    if (!frame::IsOffered(code, offeredCodes)) {
      problems_.Add(members.path().Member(f::kProductCode), msg::kJsonValueNotOffered);
      return false;
    }
    // The product set index form wants an index with a product code; the data element form
    // takes any index digit.
    const char indexText[2] = {static_cast<char>('0' + index), '\0'};
    const int refusal = needsIndex ? frame::ProductIndexRefusal(code, indexText) : -1;
    if (refusal != -1) {
      problems_.Add(members.path().Member(f::kProductIndex), refusal);
      return false;
    }
    return true;
  }

  bool ProductIndex(Members& members, ProductIndexElement& element) {
    if (!Qualifier(members, element, frame::OfferedIndexProductCodes(), true)) {
      return false;
    }
    Kept kept(*this, members);
    return All({kept.Byte1(f::kKey, element.key), kept.Byte1(f::kReserved, element.reserved),
                kept.Byte1(f::kLength, element.length)});
  }

  // One element, appended to the chain (the chain is kept only when every element is good).
  bool DataElement(Members& members, Chain<DetailedDataElement>& chain) {
    const Path& path = members.path();
    auto owned = std::make_unique<DetailedDataElement>();
    DetailedDataElement& element = *chain.Append(std::move(owned));
    bool good = All({HexMember(members, f::kDataId, &element.dataId, 1, true),
                     HexMember(members, f::kDataEncoding, &element.dataEncoding, 1, true)});
    std::vector<Byte> data;
    const auto dataValue = Required(members, f::kData);
    good = dataValue && HexValue(*dataValue, path.Member(f::kData), data, -1) && good;
    if (good && data.size() > static_cast<std::size_t>(kDetailDataBytes)) {
      problems_.Add(path.Member(f::kData), msg::kDataTooLong);
      good = false;
    }
    good = Qualifier(members, element, frame::OfferedProductCodes(), false) && good;
    if (!good)
      return false;
    std::copy(data.begin(), data.end(), element.data.begin());
    store::SetElementDataLength(element, static_cast<int>(data.size()));
    if (check_ && !CheckElementData(path, element.dataEncoding, data))
      return false;
    Kept kept(*this, members);
    return All({kept.Byte1(f::kKey, element.key), kept.Byte1(f::kEmptyFlag, element.emptyFlag),
                kept.Byte1(f::kLength, element.length),
                kept.Bytes(f::kDataArea, element.data.data(), kDetailDataBytes)});
  }

  // The data in the text form its editor shows it in, through the editor's checks.
  bool CheckElementData(const Path& path, Byte encoding, const std::vector<Byte>& data) {
    if (!frame::IsOffered(encoding, frame::OfferedDataEncodings())) {
      problems_.Add(path.Member(f::kDataEncoding), msg::kJsonValueNotOffered);
      return false;
    }
    std::string shown;
    if (encoding == 0x00)
      shown = HexOf(data.data(), data.size());
    if (encoding == 0x11)
      shown.assign(data.begin(), data.end());
    if (encoding == 0x01) {
      if (data.size() != 4 && !data.empty()) {
        problems_.Add(path.Member(f::kData), msg::kOnlyDecimalNumber, "a binary number of 4 bytes");
        return false;
      }
      return true;
    }
    const int refusal = frame::DataElementRefusal(encoding, shown.c_str());
    if (refusal == -1)
      return true;
    problems_.Add(path.Member(f::kData), refusal);
    return false;
  }

  void DetailedData(Members& members, AlertBody& body) {
    auto detailed = std::make_unique<DetailedDataSubvector>();
    const auto elements = Required(members, f::kElements);
    dom::array array;
    const Path elementsPath = members.path().Member(f::kElements);
    if (!elements || !Array(*elements, elementsPath, array))
      return;
    const bool good =
        ForEachObject(array, elementsPath, {.items = "elements"},
                      [&](Members& element) { return DataElement(element, detailed->elements); });
    Kept kept(*this, members);
    kept.Byte1(f::kReserved, detailed->reserved);
    if (good)
      body.detailedData = std::move(detailed);
  }

  // ---- self-defining text ------------------------------------------------------------------

  void SelfDefining(Members& members, AlertBody& body) {
    const Path& path = members.path();
    auto text = std::make_unique<SelfDefiningText>();
    std::string shown, language;
    bool good = All({HexMember(members, f::kCharacterSet, text->characterSetId.data(), 2, true),
                     HexMember(members, f::kCodePage, text->codePageId.data(), 2, true),
                     TextMember(members, f::kText, kTextBytes, shown, true)});
    if (const auto languageValue = members.Get(f::kLanguageId)) {
      if (TextValue(*languageValue, path.Member(f::kLanguageId), 3, language)) {
        text->subfieldX12.emplace();
        PutText(language, text->subfieldX12->characters);
        if (check_) {
          if (const int refusal = frame::LanguageIdRefusal(language.c_str()); refusal != -1) {
            problems_.Add(path.Member(f::kLanguageId), refusal);
            good = false;
          }
        }
      } else {
        good = false;
      }
    }
    if (members.Get(f::kSenderId)) {
      text->subfieldX21.emplace();
      good = HexMember(members, f::kSenderId, &text->subfieldX21->value, 1, true) && good;
      if (good && check_ &&
          !frame::IsOffered(text->subfieldX21->value, frame::OfferedSenderIds())) {
        problems_.Add(path.Member(f::kSenderId), msg::kJsonValueNotOffered);
        good = false;
      }
    }
    if (good && check_ && !shown.empty()) {
      if (const int refusal = frame::SelfDefiningTextRefusal(shown.c_str()); refusal != -1) {
        problems_.Add(path.Member(f::kText), refusal);
        good = false;
      }
    }
    if (!good)
      return;
    store::SetText(*text, shown.data(), shown.size());
    // The code set part and the subfields hold their fixed lengths until the kept values below.
    store::SettleSelfDefiningText(*text);
    Kept kept(*this, members);
    if (text->subfieldX12) {
      kept.Bytes(f::kLanguageId, text->subfieldX12->characters.data(), 3);
      kept.Byte1(f::kLanguageIdReserved, text->subfieldX12->reserved);
      kept.Byte1(f::kLanguageIdLength, text->subfieldX12->length);
    }
    if (text->subfieldX21) {
      kept.Byte1(f::kSenderIdReserved, text->subfieldX21->reserved);
      kept.Byte1(f::kSenderIdLength, text->subfieldX21->length);
    }
    kept.Byte1(f::kReserved, text->reserved);
    kept.Byte1(f::kSubfieldCount, text->subfieldCount);
    kept.Byte1(f::kCodeSetKey, text->codeSetKey);
    kept.Byte1(f::kCodeSetReserved, text->codeSetReserved);
    kept.Byte1(f::kCodeSetLength, text->codeSetLength);
    kept.Byte1(f::kTextKey, text->textKey);
    kept.Byte1(f::kEmptyFlag, text->emptyFlag);
    kept.Byte1(f::kTextLength, text->textLength);
    kept.Bytes(f::kTextArea, text->text.data(), kTextBytes);
    body.selfDefiningText = std::move(text);
  }

  // ---- hierarchy -----------------------------------------------------------------------------

  bool HierarchyList(Members& owner, std::string_view name, Byte key,
                     std::optional<store::HierarchyList>& slot, Kept& kept) {
    const auto value = owner.Get(name);
    if (!value)
      return true;
    const Path path = owner.path().Member(name);
    dom::array array;
    if (!Array(*value, path, array))
      return false;
    store::HierarchyList& list = slot.emplace();
    list.key = key;
    bool good = ForEachObject(array, path, {.items = "entries"},
                              [&](Members& entry) { return NameEntry(entry, list); });
    store::SettleHierarchyList(list);
    if (check_ && !ContentFits(list)) {
      problems_.Add(path, msg::kNameHasNoRoom);
      good = false;
    }
    const std::string prefix = std::string(name) + " ";
    kept.Byte1(prefix + std::string(f::kEmptyCount), list.emptyCount);
    kept.Byte1(prefix + std::string(f::kContentLength), list.contentLength);
    kept.Byte1(prefix + std::string(f::kFlag), list.listFlag);
    return good;
  }

  // One entry of a names or resources list, appended to it unless it cannot be read.
  bool NameEntry(Members& members, store::HierarchyList& list) {
    const Path& path = members.path();
    auto entry = std::make_unique<HierarchyEntry>();
    std::string entryName;
    int flag = 0;
    const bool read = All({TextMember(members, f::kName, kHierarchyNameBytes, entryName, true),
                           NumberMember(members, f::kFlag, 0, 255, flag),
                           HexMember(members, f::kType, &entry->entryType, 1, true)});
    if (!read)
      return false;
    bool good = true;
    if (check_) {
      if (const int refusal = frame::ResourceNameRefusal(entryName.c_str()); refusal != -1) {
        problems_.Add(path.Member(f::kName), refusal);
        good = false;
      }
      if (flag > (list.key == 0x10 ? 1 : 0)) {
        problems_.Add(path.Member(f::kFlag), msg::kJsonValueNotOffered);
        good = false;
      }
    }
    PutText(entryName, entry->name);
    entry->entryFlag = static_cast<Byte>(flag);
    store::SettleHierarchyName(*entry);
    Kept kept(*this, members);
    kept.Byte1(f::kNameLength, entry->nameLength);
    kept.Bytes(f::kName, entry->name.data(), kHierarchyNameBytes);
    list.entries.Append(std::move(entry));
    return good;
  }

  // The list's content length must fit its byte, as the names list editor keeps it.
  static bool ContentFits(const store::HierarchyList& list) {
    return store::HierarchyContentLength(list) <= 255;
  }

  void Hierarchy(Members& members, AlertBody& body) {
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

  // ---- product set -------------------------------------------------------------------------

  // An optional subfield from its text; its length byte and bytes may be kept.
  bool Subfield(Members& members, std::string_view name, std::string_view lengthName, Byte key,
                ProductSubfield& subfield, Kept& kept, bool required) {
    std::string text;
    if (!TextMember(members, name, 31, text, required))
      return false;
    subfield.key = key;
    PutText(text, subfield.data);
    subfield.data.back() = '\0';
    if (required)
      store::SettleRequiredSubfield(subfield);
    else
      store::SettleOptionalSubfield(subfield);
    kept.Byte1(lengthName, subfield.length);
    std::array<char, 31> bytes{};
    std::memcpy(bytes.data(), subfield.data.data(), 31);
    if (!kept.Bytes(name, bytes.data(), 31))
      return false;
    std::memcpy(subfield.data.data(), bytes.data(), 31);
    return true;
  }

  // One identifier, appended to the set (the set is kept only when every identifier is good).
  bool Identifier(Members& members, Chain<ProductIdentifier>& identifiers) {
    const Path& path = members.path();
    ProductIdentifier& identifier = *identifiers.Append(std::make_unique<ProductIdentifier>());
    int classification = 0;
    if (!NumberMember(members, f::kClassification, 0, 255, classification))
      return false;
    identifier.classification = static_cast<Byte>(classification);
    Kept kept(*this, members);
    bool good = true;
    if (identifier.isHardware()) {
      HardwareProductId& hardware = identifier.hardware;
      good = HexMember(members, f::kFormat, &hardware.format, 1, true);
      std::string texts[4];
      const std::pair<std::string_view, std::pair<char*, std::size_t>> fieldsOf[] = {
          {f::kMachineType, {hardware.machineType.data(), 4}},
          {f::kModel, {hardware.modelNumber.data(), 3}},
          {f::kPlant, {hardware.plantOfManufacture.data(), 2}},
          {f::kSerialNumber, {hardware.sequenceNumber.data(), 7}}};
      for (std::size_t i = 0; i < 4; ++i) {
        const auto& [name, field] = fieldsOf[i];
        if (!TextMember(members, name, field.second, texts[i], true)) {
          good = false;
          continue;
        }
        std::memcpy(field.first, texts[i].data(), texts[i].size());
        kept.Bytes(name, field.first, field.second);
      }
      store::SettleHardwareId(hardware);
      hardware.key = f::kHardwareIdKey;
      kept.Byte1(f::kHardwareLength, hardware.length);
      kept.Byte1(f::kHardwareKey, hardware.key);
      good = Subfield(members, f::kHardwareName, f::kHardwareNameLength, 0x0E,
                      identifier.hardwareLevel, kept, false) &&
             good;
      if (good && check_) {
        const frame::ValueRefusal refusal =
            frame::HardwareProductRefusal(texts[0].c_str(), texts[1].c_str(), texts[2].c_str(),
                                          texts[3].c_str(), identifier.hardwareLevel.data.data());
        if (refusal) {
          problems_.Add(path, refusal.errorMsg, ToolkitLabel(refusal.subjectMsg));
          good = false;
        }
      }
    } else {
      good = Subfield(members, f::kSoftwareName, f::kSoftwareNameLength, f::kSoftwareIdKey,
                      identifier.softwareId, kept, true);
      kept.Byte1(f::kSoftwareNameKey, identifier.softwareId.key);
      SoftwareLevel& level = identifier.softwareLevel;
      const std::pair<std::string_view, std::array<char, 3>*> parts[] = {
          {f::kVersionText, &level.version},
          {f::kRelease, &level.release},
          {f::kModification, &level.modification}};
      for (const auto& [name, part] : parts) {
        std::string text;
        if (!TextMember(members, name, 2, text, false)) {
          good = false;
          continue;
        }
        PutText(text, *part);
        part->back() = '\0';
      }
      store::SettleSoftwareLevel(level);
      for (const auto& [name, part] : parts)
        kept.Bytes(name, part->data(), 2);
      kept.Byte1(f::kLevelLength, level.length);
      if (good && check_) {
        const frame::ValueRefusal refusal =
            frame::SoftwareProductRefusal(identifier.softwareId.data.data(), level.version.data(),
                                          level.release.data(), level.modification.data());
        if (refusal) {
          problems_.Add(path, refusal.errorMsg, ToolkitLabel(refusal.subjectMsg));
          good = false;
        }
      }
    }
    good = Subfield(members, f::kAdditionalText, f::kAdditionalTextLength, 0x0F, identifier.extra,
                    kept, false) &&
           good;
    return good;
  }

  static std::string ToolkitLabel(int msg) {
    return toolkit::Cp437ToUtf8(toolkit::ToolkitText(msg));
  }

  void ProductSet(Members& members, AlertBody& body) {
    auto set = std::make_unique<ProductSetId>();
    const auto identifiers = Required(members, f::kIdentifiers);
    const Path listPath = members.path().Member(f::kIdentifiers);
    dom::array array;
    if (!identifiers || !Array(*identifiers, listPath, array))
      return;
    const bool good = ForEachObject(array, listPath, {}, [&](Members& identifier) {
      return Identifier(identifier, set->identifiers);
    });
    Kept kept(*this, members);
    kept.Byte1(f::kReserved, set->reserved);
    if (!good)
      return;
    if (EncodedProductSetLength(*set) < 0 ||
        EncodedProductSetLength(*set) >= kProductSetAreaBytes) {
      problems_.Add(listPath, msg::kJsonTooLong, "the product set does not fit its 128 bytes");
      return;
    }
    body.productSet = std::move(set);
    store::StoreEncodedProductSetLength(body);
  }

  // ---- additional subvectors ---------------------------------------------------------------

  template <class Record>
  bool FeFields(Members& members, const Path& path, Record& record) {
    int format = 0;
    std::vector<Byte> data;
    bool good = All({HexMember(members, f::kKey, &record.key, 1, true),
                     NumberMember(members, f::kFormat, 0, 255, format)});
    const auto dataValue = Required(members, f::kData);
    good = dataValue && HexValue(*dataValue, path.Member(f::kData), data, -1) && good;
    if (!good)
      return false;
    if (data.size() > static_cast<std::size_t>(kMaxDataLength)) {
      problems_.Add(path.Member(f::kData), msg::kJsonTooLong, "at most 254 bytes");
      return false;
    }
    record.dataFormat = static_cast<Byte>(format);
    store::SetFeData(record, data.data(), data.size());
    if (check_ && format > kFeDecimal) {
      problems_.Add(path.Member(f::kFormat), msg::kJsonValueNotOffered);
      return false;
    }
    if (check_ && format == kFeDecimal && data.size() % 2 != 0) {
      problems_.Add(path.Member(f::kData), msg::kOnlyDecimalNumber, "16-bit numbers");
      return false;
    }
    return true;
  }

  // One X'FE' entry with its subfields, appended to the block (the block is kept only when every
  // entry is good).
  bool FeEntryOf(Members& members, FeBlock& block) {
    FeEntry& entry = *block.entries.Append(std::make_unique<FeEntry>());
    return All({FeFields(members, members.path(), entry), FeSubfields(members, entry)});
  }

  // The subfields of one X'FE' entry; true when there are none.
  bool FeSubfields(Members& members, FeEntry& entry) {
    const auto subs = members.Get(f::kSubfields);
    if (!subs)
      return true;
    const Path path = members.path().Member(f::kSubfields);
    dom::array array;
    if (!Array(*subs, path, array))
      return false;
    return ForEachObject(array, path, {.items = "subfields"},
                         [&](Members& sub) { return FeSubfield(sub, entry); });
  }

  // One subfield, appended to the entry unless it cannot be read; false when a value fails.
  bool FeSubfield(Members& members, FeEntry& entry) {
    auto sub = std::make_unique<FeSubEntry>();
    if (!FeFields(members, members.path(), *sub))
      return false;
    bool good = true;
    if (check_ && sub->key == 0) {
      problems_.Add(members.path().Member(f::kKey), msg::kValueNotZero);
      good = false;
    }
    store::SettleFeSubEntry(*sub);
    Kept kept(*this, members);
    kept.Byte1(f::kEmptyFlag, sub->emptyFlag);
    entry.subEntries.Append(std::move(sub));
    return good;
  }

  void AdditionalSubvectors(dom::element value, const Path& path, AlertBody& body) {
    dom::array array;
    if (!Array(value, path, array))
      return;
    auto block = std::make_unique<FeBlock>();
    const bool good = ForEachObject(array, path, {.items = "subvectors"},
                                    [&](Members& entry) { return FeEntryOf(entry, *block); });
    if (good && !block->entries.empty())
      body.feBlock = std::move(block);
  }

  Problems& problems_;
  bool check_;
  std::unordered_set<std::string> namePairs_;
};

}  // namespace

std::vector<ImportProblem> ImportDefinitions(std::string_view json, AlertList& list,
                                             const ImportOptions& options) {
  Problems problems;
  problems.limit = options.problemLimit;
  dom::parser parser;
  const simdjson::padded_string padded(json);
  dom::element root;
  if (const auto error = parser.parse(padded).get(root); error != simdjson::SUCCESS) {
    problems.Add(Path{}, msg::kJsonNotReadable, simdjson::error_message(error));
    return std::move(problems.list);
  }
  AlertList read;
  Importer importer(problems, options);
  importer.Definitions(root, read);
  if (problems.list.empty()) {
    while (AlertEntry* entry = read.head())
      AppendDefinition(list, read.entries.Unlink(entry));
  }
  return std::move(problems.list);
}

}  // namespace quentaro::textform
