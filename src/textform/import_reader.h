#pragma once
// The import's reader, shared by the files that read one family of blocks each: where a value
// stands, the problems found so far, an object's members, and the importer that walks a
// definition. The walk never stops at a problem; every reader reports its own and says whether
// what it read can be kept.

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "frame/value_checks.h"
#include "messages/program_messages.h"
#include "store/alert_model.h"
#include "textform/definition_form.h"
#include "textform/form_fields.h"

namespace quentaro::textform::importing {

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

  std::string Pointer() const;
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
  Members(dom::object object, const Path& path, Problems& problems);
  // Reports the members nobody asked for.
  ~Members();
  Members(const Members&) = delete;
  Members& operator=(const Members&) = delete;

  std::optional<dom::element> Get(std::string_view name);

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
inline bool All(std::initializer_list<bool> results) {
  return std::all_of(results.begin(), results.end(), [](bool result) { return result; });
}

// A text into a fixed field, the rest of it zero bytes.
template <std::size_t N>
void PutText(const std::string& bytes, std::array<char, N>& field) {
  field.fill('\0');
  std::memcpy(field.data(), bytes.data(), std::min(bytes.size(), N));
}

class Importer {
 public:
  Importer(Problems& problems, const ImportOptions& options)
      : problems_(problems), check_(options.checkValues) {}

  void Definitions(dom::element root, AlertList& list);

 private:
  // The kept values of one record: each names a field whose stored bytes replace the derived.
  class Kept {
   public:
    Kept(Importer& importer, Members& owner);

    // Bytes of a field of count bytes; trailing zero bytes may be left out.
    bool Bytes(std::string_view name, void* field, std::size_t count);
    bool Byte1(std::string_view name, Byte& field) { return Bytes(name, &field, 1); }

    std::optional<dom::element> Structured(std::string_view name);
    const Path& path() const { return path_; }

   private:
    Importer& importer_;
    Path path_;
    std::optional<Members> members_;
  };

  // ---- the walk (this header) ---------------------------------------------------------------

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

  // ---- values (import_values.cpp) -----------------------------------------------------------

  bool Object(dom::element value, const Path& path, dom::object& object);
  bool Array(dom::element value, const Path& path, dom::array& array);
  bool String(dom::element value, const Path& path, std::string_view& text);
  std::optional<dom::element> Required(Members& members, std::string_view name);
  bool HexValue(dom::element value, const Path& path, std::vector<Byte>& bytes, int count);
  bool HexMember(Members& members, std::string_view name, Byte* into, int count, bool required);
  bool NumberMember(Members& members, std::string_view name, int low, int high, int& number);
  bool TextValue(dom::element value, const Path& path, std::size_t width, std::string& bytes);
  bool TextMember(Members& members, std::string_view name, std::size_t width, std::string& bytes,
                  bool required);

  // ---- a definition (import.cpp) --------------------------------------------------------------

  bool Definition(dom::element value, const Path& path, AlertEntry& entry);
  void Definition(Members& members, AlertEntry& entry, std::size_t problemsBefore);
  bool Names(Members& members, AlertEntry& entry);
  void Blocks(Members& members, AlertBody& body);
  void CheckNames(Members& members, const AlertEntry& entry);
  void CheckLeaving(const Path& path, const AlertBody& body);
  void GenericAlert(Members& members, GenericAlertData& data);

  // ---- code point lists and causes (import_causes.cpp) ----------------------------------------

  int Places(dom::element value, const Path& path,
             std::array<store::CodePoint, kMaxCodePoints>& codePoints,
             std::array<DetailSlot, kMaxCodePoints>* slots, int first);
  bool Place(dom::element value, const Path& path, store::CodePoint& codePoint, DetailSlot* slot);
  bool PlaceDetails(Members& members, store::CodePoint& codePoint, DetailSlot& slot);
  bool DetailsMatch(const Path& path, store::CodePoint codePoint, const DetailSlot& slot);
  void ProbableCauses(Members& owner, AlertBody& body);
  bool ProbableCauseMembers(Members& members, ProbableCauseList& list);
  bool List(Members& members, std::string_view name, CodePointList& list, Kept& kept);
  void Causes(Members& members, Byte key, std::unique_ptr<CauseSubvector>& slot);
  void CauseUndetermined(Members& members, AlertBody& body);

  // ---- details (import_details.cpp) -----------------------------------------------------------

  template <class Element>
  bool Qualifier(Members& members, Element& element, std::span<const int> offeredCodes,
                 bool needsIndex);
  bool ProductIndex(Members& members, ProductIndexElement& element);
  bool DataElement(Members& members, Chain<DetailedDataElement>& chain);
  bool CheckElementData(const Path& path, Byte encoding, const std::vector<Byte>& data);
  void DetailedData(Members& members, AlertBody& body);

  // ---- self-defining text (import_text.cpp) ---------------------------------------------------

  void SelfDefining(Members& members, AlertBody& body);

  // ---- hierarchy (import_hierarchy.cpp) -------------------------------------------------------

  bool HierarchyList(Members& owner, std::string_view name, Byte key,
                     std::optional<store::HierarchyList>& slot, Kept& kept);
  bool NameEntry(Members& members, store::HierarchyList& list);
  void Hierarchy(Members& members, AlertBody& body);

  // ---- product set (import_product_set.cpp) ---------------------------------------------------

  bool Subfield(Members& members, std::string_view name, std::string_view lengthName, Byte key,
                ProductSubfield& subfield, Kept& kept, bool required);
  bool Identifier(Members& members, Chain<ProductIdentifier>& identifiers);
  bool HardwareIdentifier(Members& members, ProductIdentifier& identifier, Kept& kept);
  bool SoftwareIdentifier(Members& members, ProductIdentifier& identifier, Kept& kept);
  bool IdentifierPasses(const Path& path, const frame::ValueRefusal& refusal);
  void ProductSet(Members& members, AlertBody& body);

  // ---- additional subvectors (import_additional.cpp) ------------------------------------------

  template <class Record>
  bool FeFields(Members& members, Record& record);
  bool FeEntryOf(Members& members, FeBlock& block);
  bool FeSubfields(Members& members, FeEntry& entry);
  bool FeSubfield(Members& members, FeEntry& entry);
  void AdditionalSubvectors(dom::element value, const Path& path, AlertBody& body);

  Problems& problems_;
  bool check_;
  std::unordered_set<std::string> namePairs_;
};

}  // namespace quentaro::textform::importing
