// Export: the definitions as the JSON form, written straight into one string.

#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "store/alert_file.h"
#include "store/derived_counts.h"
#include "textform/definition_form.h"
#include "textform/form_fields.h"
#include "textform/json_text.h"

namespace quentaro::textform {

namespace {

namespace f = fields;
using namespace store;

// Casts a loop index for array subscripts and checks no range. A negative value would wrap to a
// huge index, so callers pass indices that start at zero or at a count.
std::size_t U(int i) { return static_cast<std::size_t>(i); }

// The bytes of a text field up to its first zero byte (at most width bytes).
std::string_view TextOf(const char* field, std::size_t width) {
  // A field filled to its last byte has no zero to stop at, so strnlen bounds the scan by width
  // and the whole field is returned. The view points into the record and holds only as long as the
  // record does.
  return {field, ::strnlen(field, width)};
}

template <std::size_t N>
std::string_view TextOf(const std::array<char, N>& field, std::size_t width = N) {
  // The width can be smaller than the array. The software level parts are three byte arrays that
  // are read as two.
  return TextOf(field.data(), width);
}

// True when the width bytes of field are its text and zeros after it, as import builds them.
bool IsTextThenZeros(const char* field, std::size_t width) {
  const std::size_t length = ::strnlen(field, width);
  // Starts at the first zero byte, so a completely filled field skips the loop and counts as plain
  // text. The bytes 41 42 00 43 fail on the last one, since the text AB alone could not give it
  // back.
  for (std::size_t i = length; i < width; ++i) {
    if (field[i] != '\0')
      return false;
  }
  return true;
}

// The bytes count trailing zero bytes left out: import fills a kept field with zeros.
std::size_t WithoutTrailingZeros(const Byte* bytes, std::size_t count) {
  // Only the tail is cut and zeros between other bytes stay: 01 00 02 00 gives 3. An area of
  // nothing but zeros gives 0, which callers also use as the test for an empty area.
  while (count > 0 && bytes[count - 1] == 0)
    --count;
  return count;
}

// The kept values of one record, written as its last member when there are any.
class Kept {
 public:
  // Adds nothing when the stored byte equals the derived one, so a record whose bytes all follow
  // from its contents gets no kept member. Otherwise the stored byte is kept, not the derived one.
  void Byte1(std::string_view name, Byte stored, Byte derived) {
    if (stored != derived)
      items_.push_back({std::string(name), HexOf(&stored, 1), {}});
  }
  // Adds the item without a test of its own, so the caller decides whether the bytes need keeping.
  void Bytes(std::string_view name, const void* stored, std::size_t count) {
    const auto* bytes = static_cast<const Byte*>(stored);
    items_.push_back({std::string(name), HexOf(bytes, WithoutTrailingZeros(bytes, count)), {}});
  }
  // A text field whose bytes are not its text followed by zeros.
  void TextField(std::string_view name, const char* field, std::size_t width) {
    if (!IsTextThenZeros(field, width))
      Bytes(name, field, width);
  }
  // The function is not called here but in WriteTo, after the code that gathered the record has
  // returned. Whatever it captures must still exist then, so locals of that code have to be
  // captured by value.
  void Structured(std::string_view name, std::function<void(JsonWriter&)> write) {
    items_.push_back({std::string(name), {}, std::move(write)});
  }

  // Called once the record's own members are written and while its object is still open. With
  // nothing gathered not even the key appears.
  void WriteTo(JsonWriter& out) const {
    if (items_.empty())
      return;
    out.Key(f::kKept);
    out.BeginObject();
    for (const Item& item : items_) {
      out.Key(item.name);
      // An empty function marks an item that is plain hexadecimal text. A structured item writes
      // its own value after the key.
      if (item.write) {
        item.write(out);
      } else {
        out.String(item.hex);
      }
    }
    out.EndObject();
  }

 private:
  // Either hex or write is used, never both, and WriteTo decides by write. The name is a copy
  // because some names are built by ListField and would not outlive the call.
  struct Item {
    std::string name;
    std::string hex;
    std::function<void(JsonWriter&)> write;
  };
  // Written in the order they were added, with no check for duplicates, so a record must not keep
  // two values under one name.
  std::vector<Item> items_;
};

// Walks the list and writes every record through one shared JsonWriter, so the order of the calls
// is the order of the text. Methods such as Definition, Place and NameEntry write one complete
// value. Others, such as Blocks, Causes and ProductSet, write the key as well and need an open
// object. Record and Records supply the objects and arrays around them, and each record gathers
// its deviating bytes in its own Kept.
class Exporter {
 public:
  explicit Exporter(std::string& out) : out_(out) {}

  // Writes the single top object, with the form's name and version ahead of the definitions. An
  // empty list still gives the definitions member, with an empty array.
  void Definitions(const AlertList& list) {
    out_.BeginObject();
    out_.Key(f::kForm);
    out_.String(kFormName);
    out_.Key(f::kVersion);
    out_.Number(kFormVersion);
    out_.Key(f::kDefinitions);
    out_.BeginArray();
    for (const AlertEntry* entry = list.head(); entry != nullptr; entry = entry->next) {
      // An entry without a body is decoded only for this call and the result is not stored in the
      // entry, so an export leaves the list as it was.
      if (entry->body) {
        Definition(*entry->body);
      } else {
        // A definition loaded with its record only: its body for this once.
        Definition(*DecodeRecord(entry->record));
      }
    }
    out_.EndArray();
    out_.EndObject();
  }

 private:
  // A record as an object: the members write gives, then the kept values it gathered.
  template <class Write>
  void Record(Write&& write) {
    // Kept is local to this call, so nested records never mix their kept values. It is written
    // after write returns because the values are gathered while the members are being written.
    out_.BeginObject();
    Kept kept;
    write(kept);
    kept.WriteTo(out_);
    out_.EndObject();
  }

  // A record as an object under its name.
  template <class Write>
  void Record(std::string_view name, Write&& write) {
    // The key has to come before the object opens. The object itself is left to the overload
    // above.
    out_.Key(name);
    Record(write);
  }

  // A chain of records as an array under its name, each record written by write.
  template <class T>
  void Records(std::string_view name, const Chain<T>& chain, void (Exporter::*write)(const T&)) {
    // Follows the next pointers, so the array has the order of the chain. An empty chain gives an
    // empty array, and callers that want no member at all in that case test for it first.
    out_.Key(name);
    out_.BeginArray();
    for (const T* record = chain.first(); record != nullptr; record = record->next)
      (this->*write)(*record);
    out_.EndArray();
  }

  // Inside this class the method's name hides the type of the same name, which is why the
  // parameter is written with store::.
  void CodePoint(const store::CodePoint& codePoint) { out_.Hex(codePoint.data(), 2); }
  void HexByte(Byte value) { out_.Hex(&value, 1); }

  // One definition is one record: names first, then the blocks that are present, then the two
  // stored counts if they differ from the derived ones.
  void Definition(const AlertBody& body) {
    Record([&](Kept& kept) {
      Names(body, kept);
      Blocks(body, kept);
      // Both counts are worked out afresh from the body. Only a stored count that disagrees
      // reaches the kept member, so the normal case shows no counts.
      const store::LeavingCounts counts = store::CountForLeaving(body);
      kept.Byte1(f::kEmptyDataCount, body.emptyDataCount, counts.emptyDataCount);
      kept.Byte1(f::kSubvectorCount, body.subvectorCount, counts.subvectorCount);
    });
  }

  void Names(const AlertBody& body, Kept& kept) {
    // The third name field is the one shown as the comment. Spans carry each field's own width, so
    // the loop needs no separate table of sizes.
    const std::pair<std::string_view, std::span<const char>> names[] = {
        {f::kName1, body.name1}, {f::kName2, body.name2}, {f::kComment, body.name3}};
    // The same member name is used twice: in the record for the readable text, and in kept for the
    // whole field when bytes follow the text's end.
    for (const auto& [name, field] : names) {
      out_.Key(name);
      out_.Cp437(TextOf(field.data(), field.size()));
      kept.TextField(name, field.data(), field.size());
    }
  }

  // The calls fix the order of the members in the text. A block the body does not have gives no
  // member, so absence is told apart from a block that is there but empty.
  void Blocks(const AlertBody& body, Kept& kept) {
    GenericAlert(body.alertData);
    if (body.probableCauses)
      ProbableCauses(*body.probableCauses);
    // The keys pick the subvector through CauseSubvectorOf. Name and key must stay paired, or one
    // kind of causes would be exported under the name of another.
    static constexpr std::pair<std::string_view, Byte> kCauses[] = {
        {f::kUserCauses, 0x94}, {f::kInstallCauses, 0x95}, {f::kFailureCauses, 0x96}};
    for (const auto& [name, key] : kCauses) {
      if (const CauseSubvector* causes = CauseSubvectorOf(body, key))
        Causes(name, *causes);
    }
    if (body.causeUndetermined)
      CauseUndetermined(*body.causeUndetermined);
    if (body.detailedData)
      DetailedData(*body.detailedData);
    if (body.selfDefiningText)
      SelfDefining(*body.selfDefiningText);
    if (body.hierarchy)
      Hierarchy(*body.hierarchy);
    // The area is looked at only when there is no product set, and kept only when it has a byte
    // other than zero.
    if (body.productSet) {
      ProductSet(*body.productSet);
    } else if (WithoutTrailingZeros(body.unusedProductSetArea.data(), kProductSetAreaBytes) != 0) {
      kept.Bytes(f::kProductSetArea, body.unusedProductSetArea.data(), kProductSetAreaBytes);
    }
    if (body.feBlock)
      AdditionalSubvectors(*body.feBlock);
  }

  // Generic alert data is not optional in the body, so presence is judged by its values. If type,
  // flags, ID number and description code are all zero, the member is left out.
  void GenericAlert(const GenericAlertData& data) {
    const bool anyFlag = data.flags[0] != 0 || data.flags[1] != 0;
    const bool anyId = WithoutTrailingZeros(data.alertIdNumber.data(), 4) != 0;
    const bool anyCode = data.alertDescriptionCode[0] != 0 || data.alertDescriptionCode[1] != 0;
    if (data.alertType == 0 && !anyFlag && !anyId && !anyCode)
      return;
    Record(f::kGenericAlertData, [&](Kept& kept) {
      out_.Key(f::kAlertType);
      HexByte(data.alertType);
      out_.Key(f::kDescriptionCode);
      CodePoint(data.alertDescriptionCode);
      // Flags and ID number have no visible member and so are kept whenever they are not zero.
      // Flags 80 00 with all else zero still give the object, with type 00, code 0000 and kept
      // flags 80.
      if (anyFlag)
        kept.Bytes(f::kFlags, data.flags.data(), 2);
      if (anyId)
        kept.Bytes(f::kAlertIdNumber, data.alertIdNumber.data(), 4);
    });
  }

  // Writes a bare list of code points when that says everything, otherwise an object with the list
  // and its kept values. The stored byte count sets how many places are listed, and an odd byte is
  // dropped by the division: 7 gives 3 places.
  void ProbableCauses(const ProbableCauseList& list) {
    const int count = list.codePointBytes / 2;
    std::vector<std::string> places;
    for (int i = 0; i < count; ++i)
      places.push_back(HexOf(list.codePoints[U(i)].data(), 2));
    // Looks at all places as one run of bytes, so used is the position after the last byte that is
    // not zero, including places beyond the count.
    const std::size_t used = WithoutTrailingZeros(list.codePoints[0].data(), 2 * kMaxCodePoints);
    // The short form needs a zero reserved byte, an even count and nothing after the counted
    // places. With 3 places used may be at most 6; a byte set in the fourth place makes it 7 or 8
    // and forces the object form.
    const bool plain = list.reserved == 0 && list.codePointBytes % 2 == 0 &&
                       used <= static_cast<std::size_t>(2 * count);
    if (plain) {
      out_.Key(f::kProbableCauses);
      out_.InlineStrings(places);
      return;
    }
    // The object form carries what a list of code points alone cannot.
    Record(f::kProbableCauses, [&](Kept& kept) {
      out_.Key(f::kCodePoints);
      out_.InlineStrings(places);
      kept.Byte1(f::kReserved, list.reserved, 0);
      // Differs only for an odd stored count: 7 gives 3 places and a derived 6, so 7 is kept.
      kept.Byte1(f::kCodePointBytes, list.codePointBytes, static_cast<Byte>(2 * count));
      std::vector<std::string> unused;
      // Runs until the last used byte is covered, even if it is the first of its pair. With count
      // 2 and used 7 it takes places 2 and 3. Zero places in between are listed too, so positions
      // are not lost.
      for (std::size_t i = static_cast<std::size_t>(count); 2 * i < used; ++i) {
        unused.push_back(HexOf(list.codePoints[i].data(), 2));
      }
      if (!unused.empty()) {
        // The list is captured by value because it is a local of this lambda, which has ended by
        // the time Record calls WriteTo.
        kept.Structured(f::kUnusedPlaces, [unused](JsonWriter& out) { out.InlineStrings(unused); });
      }
    });
  }

  // The places of a list from first up to (not including) end.
  void Places(const CodePointList& list, int first, int end) {
    // One place with detail in the range is enough to leave the short form. An empty range stays
    // plain and gives an empty list.
    bool plain = true;
    for (int i = first; i < end; ++i)
      plain = plain && list.detailSlots[U(i)].empty();
    if (plain) {
      std::vector<std::string> places;
      for (int i = first; i < end; ++i)
        places.push_back(HexOf(list.codePoints[U(i)].data(), 2));
      out_.InlineStrings(places);
      return;
    }
    // In this form strings and objects can stand side by side, since Place decides for each code
    // point by itself.
    out_.BeginArray();
    for (int i = first; i < end; ++i)
      Place(list.codePoints[U(i)], list.detailSlots[U(i)]);
    out_.EndArray();
  }

  void Place(const store::CodePoint& codePoint, const DetailSlot& slot) {
    // A code point without detail stays a plain string. Only one with a product index or data
    // elements becomes an object.
    if (slot.empty()) {
      CodePoint(codePoint);
      return;
    }
    out_.BeginObject();
    out_.Key(f::kCodePoint);
    CodePoint(codePoint);
    if (const ProductIndexElement* element = slot.productIndex()) {
      out_.Key(f::kProductIndexElement);
      ProductIndex(*element);
    }
    // The elements stand directly in an array here, while the definition's member of the same name
    // is an object with the array inside it.
    if (const Chain<DetailedDataElement>* elements = slot.chain())
      Records(f::kDetailedData, *elements, &Exporter::DataElement);
    out_.EndObject();
  }

  // The index after the last place that holds anything.
  static int UsedPlaces(const CodePointList& list) {
    // Starts at the count, so the result is never below it. With count 2 and something only in
    // place index 4 the result is 5, and the empty places 2 and 3 are included to hold the
    // position. A place with a zero code point still counts if its detail slot is filled.
    int used = list.codePointCount();
    for (int i = used; i < kMaxCodePoints; ++i) {
      const auto& place = list.codePoints[static_cast<std::size_t>(i)];
      if (place[0] != 0 || place[1] != 0 ||
          !list.detailSlots[static_cast<std::size_t>(i)].empty()) {
        used = i + 1;
      }
    }
    return used;
  }

  // A list of a cause or cause-undetermined subvector under its name, and its kept values.
  void List(std::string_view name, const CodePointList& list, Byte key, Kept& kept) {
    // The count decides where the visible list ends. Everything from there to the last used place
    // goes to kept instead.
    const int count = list.codePointCount();
    out_.Key(name);
    Places(list, 0, count);
    // The kept names carry the list's name because a cause subvector has two lists that share one
    // Kept. Without it both keys would be written under the same name.
    kept.Byte1(f::ListField(name, f::kListKey), list.key, key);
    kept.Byte1(f::ListField(name, f::kReserved), list.reserved, 0);
    kept.Byte1(f::ListField(name, f::kCodePointBytes), list.codePointBytes,
               static_cast<Byte>(2 * count));
    const int used = UsedPlaces(list);
    if (used > count) {
      // This runs after List has returned, so count and used are copied, while list refers to the
      // record itself, which is still there. The writer passed in is ignored because Places writes
      // to out_, the same writer.
      kept.Structured(f::ListField(name, f::kUnusedPlaces),
                      [this, &list, count, used](JsonWriter&) { Places(list, count, used); });
    }
  }

  // Serves the user, install and failure causes alike. Both lists are written even when empty, and
  // the subfield count is compared with the one the store derives from them.
  void Causes(std::string_view name, const CauseSubvector& causes) {
    Record(name, [&](Kept& kept) {
      kept.Byte1(f::kReserved, causes.reserved, 0);
      kept.Byte1(f::kSubfieldCount, causes.subfieldCount, store::CauseSubfieldCount(causes));
      List(f::kCauses, causes.causes, f::kCauseListKey, kept);
      List(f::kActions, causes.actions, f::kActionListKey, kept);
    });
  }

  // Like Causes but with an actions list only, and with its own rule for the derived subfield
  // count.
  void CauseUndetermined(const CauseUndeterminedSubvector& undetermined) {
    Record(f::kCauseUndetermined, [&](Kept& kept) {
      kept.Byte1(f::kReserved, undetermined.reserved, 0);
      kept.Byte1(f::kSubfieldCount, undetermined.subfieldCount,
                 store::UndeterminedSubfieldCount(undetermined));
      List(f::kActions, undetermined.actions, f::kActionListKey, kept);
    });
  }

  // The product code, flag and index of a detailed data or product index element.
  template <class Element>
  void Qualifier(const Element& element) {
    // Adds three members to the object that is already open. It is a template because the two
    // element types share these field names.
    out_.Key(f::kProductCode);
    out_.Number(element.productCode);
    out_.Key(f::kProductFlag);
    out_.Number(element.productFlag);
    out_.Key(f::kProductIndex);
    out_.Number(element.productIndex);
  }

  void ProductIndex(const ProductIndexElement& element) {
    Record([&](Kept& kept) {
      Qualifier(element);
      kept.Byte1(f::kKey, element.key, f::kProductIndexKey);
      kept.Byte1(f::kReserved, element.reserved, 0);
      // The derived length of this element is the constant 1, so any other stored value is kept.
      kept.Byte1(f::kLength, element.length, 1);
    });
  }

  void DataElement(const DetailedDataElement& element) {
    // This count stands for the element's real data. The visible hexadecimal text, the empty flag,
    // the length and the check of the rest of the area all follow from it.
    const int dataBytes = store::DataBytesOf(element);
    Record([&](Kept& kept) {
      out_.Key(f::kDataId);
      HexByte(element.dataId);
      out_.Key(f::kDataEncoding);
      HexByte(element.dataEncoding);
      out_.Key(f::kData);
      out_.Hex(element.data.data(), static_cast<std::size_t>(dataBytes));
      Qualifier(element);
      kept.Byte1(f::kKey, element.key, f::kDataElementKey);
      kept.Byte1(f::kEmptyFlag, element.emptyFlag, dataBytes == 0 ? 1 : 0);
      // The stored length counts three bytes besides the data, so 5 data bytes derive 8.
      kept.Byte1(f::kLength, element.length, static_cast<Byte>(dataBytes + 3));
      // When a byte after the data is not zero, the area is kept from its first byte, not just the
      // tail, so the kept value repeats the visible data.
      bool zerosAfter = true;
      for (int i = dataBytes; i < kDetailDataBytes; ++i)
        zerosAfter = zerosAfter && element.data[U(i)] == 0;
      if (!zerosAfter)
        kept.Bytes(f::kDataArea, element.data.data(), kDetailDataBytes);
    });
  }

  // The elements are wrapped in an object so that the subvector's reserved byte has a record to be
  // kept in.
  void DetailedData(const DetailedDataSubvector& detailed) {
    Record(f::kDetailedData, [&](Kept& kept) {
      Records(f::kElements, detailed.elements, &Exporter::DataElement);
      kept.Byte1(f::kReserved, detailed.reserved, 0);
    });
  }

  void SelfDefining(const SelfDefiningText& text) {
    Record(f::kSelfDefiningText, [&](Kept& kept) {
      out_.Key(f::kCharacterSet);
      out_.Hex(text.characterSetId.data(), 2);
      out_.Key(f::kCodePage);
      out_.Hex(text.codePageId.data(), 2);
      // The text ends at the stored length or at the first zero byte, whichever comes first. The
      // derived length below is taken from this result.
      const std::string_view shown = TextOf(text.text.data(), text.textLength);
      out_.Key(f::kText);
      out_.Cp437(shown);
      TextSubfields(text, kept);
      kept.Byte1(f::kReserved, text.reserved, 0);
      kept.Byte1(f::kSubfieldCount, text.subfieldCount, store::TextSubfieldCount(text));
      kept.Byte1(f::kCodeSetKey, text.codeSetKey, 0x02);
      kept.Byte1(f::kCodeSetReserved, text.codeSetReserved, 0);
      kept.Byte1(f::kCodeSetLength, text.codeSetLength, 4);
      kept.Byte1(f::kTextKey, text.textKey, 0x30);
      kept.Byte1(f::kEmptyFlag, text.emptyFlag, shown.empty() ? 1 : 0);
      // With a stored length of 10 and a zero byte after 6 characters, 6 are shown and the 10 is
      // kept.
      kept.Byte1(f::kTextLength, text.textLength, static_cast<Byte>(shown.size()));
      kept.TextField(f::kTextArea, text.text.data(), kTextBytes);
      // Covers text that runs on past the stored length: ABCDE with length 3 shows ABC, and DE
      // would be lost. The line above has kept nothing in this case, because the area is text
      // followed by zeros, so the name is not used twice.
      if (IsTextThenZeros(text.text.data(), kTextBytes) &&
          ::strnlen(text.text.data(), kTextBytes) != shown.size()) {
        kept.Bytes(f::kTextArea, text.text.data(), kTextBytes);
      }
    });
  }

  // The language and sender subfields of a self-defining text, when it has them.
  void TextSubfields(const SelfDefiningText& text, Kept& kept) {
    // Both subfields add their members and kept values to the text's own record. That is why their
    // reserved and length names begin with the subfield's name.
    if (text.subfieldX12) {
      out_.Key(f::kLanguageId);
      out_.Cp437(TextOf(text.subfieldX12->characters));
      kept.TextField(f::kLanguageId, text.subfieldX12->characters.data(), 3);
      kept.Byte1(f::kLanguageIdReserved, text.subfieldX12->reserved, 0);
      kept.Byte1(f::kLanguageIdLength, text.subfieldX12->length, 3);
    }
    if (text.subfieldX21) {
      out_.Key(f::kSenderId);
      HexByte(text.subfieldX21->value);
      kept.Byte1(f::kSenderIdReserved, text.subfieldX21->reserved, 0);
      kept.Byte1(f::kSenderIdLength, text.subfieldX21->length, 1);
    }
  }

  // The name's stored length is compared with the store's derived one, and bytes after the name's
  // end are kept separately under the name itself.
  void NameEntry(const HierarchyEntry& entry) {
    Record([&](Kept& kept) {
      out_.Key(f::kName);
      out_.Cp437(TextOf(entry.name, kHierarchyNameBytes));
      out_.Key(f::kFlag);
      out_.Number(entry.entryFlag);
      out_.Key(f::kType);
      HexByte(entry.entryType);
      kept.Byte1(f::kNameLength, entry.nameLength, store::HierarchyNameLength(entry));
      kept.TextField(f::kName, entry.name.data(), kHierarchyNameBytes);
    });
  }

  // The list is written as a bare array and has no object of its own. Its stored bytes therefore
  // go to the hierarchy's Kept, with the list's name in front.
  void HierarchyList(std::string_view name, const store::HierarchyList& list, Kept& kept) {
    Records(name, list.entries, &Exporter::NameEntry);
    kept.Byte1(f::ListField(name, f::kEmptyCount), list.emptyCount,
               store::HierarchyEmptyCount(list));
    // The derived length is cut to one byte before it is compared, as the stored field is a single
    // byte.
    kept.Byte1(f::ListField(name, f::kContentLength), list.contentLength,
               static_cast<Byte>(store::HierarchyContentLength(list)));
    kept.Byte1(f::ListField(name, f::kFlag), list.listFlag, 0);
  }

  // A missing list gives no member, while a list without entries gives an empty array. The
  // sub-list count is kept only when it disagrees with the derived one.
  void Hierarchy(const HierarchySubvector& hierarchy) {
    Record(f::kHierarchy, [&](Kept& kept) {
      if (hierarchy.namesList)
        HierarchyList(f::kNamesList, *hierarchy.namesList, kept);
      if (hierarchy.resourcesList)
        HierarchyList(f::kResourceList, *hierarchy.resourcesList, kept);
      kept.Byte1(f::kReserved, hierarchy.reserved, 0);
      kept.Byte1(f::kSubListCount, hierarchy.subListCount, store::SubListCount(hierarchy));
    });
  }

  // An optional subfield (X'0E', X'0F'): its text, and its length byte when that is not the
  // text's. Written only when the text is not empty, as the writer writes it.
  void OptionalSubfield(std::string_view name, std::string_view lengthName,
                        const ProductSubfield& subfield, Kept& kept) {
    // Reads up to 31 bytes whatever the length byte says. With no text the method returns before
    // anything is kept, so the length byte of an empty subfield does not show up either.
    const std::string_view text = TextOf(subfield.data, 31);
    if (text.empty())
      return;
    out_.Key(name);
    out_.Cp437(text);
    SubfieldKept(name, lengthName, subfield, text, kept);
  }

  static void SubfieldKept(std::string_view name, std::string_view lengthName,
                           const ProductSubfield& subfield, std::string_view text, Kept& kept) {
    // The length byte counts two bytes besides the text, so a text of 5 derives 7.
    kept.Byte1(lengthName, subfield.length, static_cast<Byte>(text.size() + 2));
    // The bytes the stored length covers. A length of 0 or 1 is taken as none, since the
    // subtraction would otherwise wrap.
    const std::size_t written = subfield.length >= 2 ? subfield.length - 2u : 0u;
    // If only zeros follow the text, the kept length alone is enough. With length 10 and a text of
    // 5, the 8 covered bytes are kept only when one of the last three is not zero.
    if (written > text.size() && !IsTextThenZeros(subfield.data.data(), written)) {
      kept.Bytes(name, subfield.data.data(), written);
    }
  }

  void Identifier(const ProductIdentifier& identifier) {
    Record([&](Kept& kept) {
      out_.Key(f::kClassification);
      out_.Number(identifier.classification);
      // The two kinds have different members, so only the half of the identifier that applies is
      // written. The additional text is common to both and comes last.
      if (identifier.isHardware()) {
        HardwareIdentifier(identifier, kept);
      } else {
        SoftwareIdentifier(identifier, kept);
      }
      OptionalSubfield(f::kAdditionalText, f::kAdditionalTextLength, identifier.extra, kept);
    });
  }

  void HardwareIdentifier(const ProductIdentifier& identifier, Kept& kept) {
    const HardwareProductId& hardware = identifier.hardware;
    out_.Key(f::kFormat);
    HexByte(hardware.format);
    // The widths are given by hand and must match the fields, because both the text and the check
    // for bytes after it stop there.
    const std::pair<std::string_view, std::pair<const char*, std::size_t>> texts[] = {
        {f::kMachineType, {hardware.machineType.data(), 4}},
        {f::kModel, {hardware.modelNumber.data(), 3}},
        {f::kPlant, {hardware.plantOfManufacture.data(), 2}},
        {f::kSerialNumber, {hardware.sequenceNumber.data(), 7}}};
    // Three bytes count besides the texts. With all four filled the derived length is 3 + 4 + 3 +
    // 2 + 7 = 19, and each shorter text lowers it.
    std::size_t length = 3;
    for (const auto& [name, field] : texts) {
      out_.Key(name);
      out_.Cp437(TextOf(field.first, field.second));
      kept.TextField(name, field.first, field.second);
      length += ::strnlen(field.first, field.second);
    }
    kept.Byte1(f::kHardwareLength, hardware.length, static_cast<Byte>(length));
    kept.Byte1(f::kHardwareKey, hardware.key, f::kHardwareIdKey);
    OptionalSubfield(f::kHardwareName, f::kHardwareNameLength, identifier.hardwareLevel, kept);
  }

  void SoftwareIdentifier(const ProductIdentifier& identifier, Kept& kept) {
    const ProductSubfield& id = identifier.softwareId;
    // Unlike the optional subfields, the name is read only as far as its length byte reaches:
    // length 8 allows 6 bytes, and 0 or 1 gives an empty name. The name member is written even
    // then.
    const std::size_t written = id.length >= 2 ? id.length - 2u : 0u;
    const std::string_view name = TextOf(id.data.data(), written);
    out_.Key(f::kSoftwareName);
    out_.Cp437(name);
    SubfieldKept(f::kSoftwareName, f::kSoftwareNameLength, id, name, kept);
    kept.Byte1(f::kSoftwareNameKey, id.key, f::kSoftwareIdKey);
    const SoftwareLevel& level = identifier.softwareLevel;
    const std::pair<std::string_view, const std::array<char, 3>*> parts[] = {
        {f::kVersionText, &level.version},
        {f::kRelease, &level.release},
        {f::kModification, &level.modification}};
    // The level is written when any of its parts is not empty, each part as its two bytes.
    const bool present = !TextOf(level.version, 2).empty() || !TextOf(level.release, 2).empty() ||
                         !TextOf(level.modification, 2).empty();
    // If no part has text, nothing of the level is written or kept. Otherwise an empty part has no
    // member, yet its bytes are still checked: 00 31 shows no text but is kept.
    for (const auto& [partName, part] : parts) {
      if (!present)
        break;
      if (!TextOf(*part, 2).empty()) {
        out_.Key(partName);
        out_.Cp437(TextOf(*part, 2));
      }
      kept.TextField(partName, part->data(), 2);
    }
    if (present) {
      // A level whose length byte was never set is written with the level's own length.
      kept.Byte1(f::kLevelLength, level.length != 0 ? level.length : f::kSoftwareLevelBytes,
                 f::kSoftwareLevelBytes);
    }
  }

  // The identifiers member is there even for a set without any, so an empty set remains different
  // from no set.
  void ProductSet(const ProductSetId& set) {
    Record(f::kProductSet, [&](Kept& kept) {
      Records(f::kIdentifiers, set.identifiers, &Exporter::Identifier);
      kept.Byte1(f::kReserved, set.reserved, 0);
    });
  }

  // The key, format and data of an X'FE' entry or subfield.
  template <class Fields>
  void FeFields(const Fields& record) {
    // Shared by entries and their subfields. The key is hexadecimal text but the data format is a
    // plain number.
    out_.Key(f::kKey);
    HexByte(record.key);
    out_.Key(f::kFormat);
    out_.Number(record.dataFormat);
    // The data is copied into one buffer of exactly dataLength bytes because Hex needs a
    // contiguous run. A length of zero gives an empty text.
    std::vector<Byte> bytes(record.dataLength);
    record.data.CopyTo(bytes.data(), record.dataLength);
    out_.Key(f::kData);
    out_.Hex(bytes.data(), bytes.size());
  }

  // Keeps nothing itself. The subfields member appears only when there are subfields.
  void AdditionalEntry(const FeEntry& entry) {
    Record([&](Kept&) {
      FeFields(entry);
      if (!entry.subEntries.empty())
        Records(f::kSubfields, entry.subEntries, &Exporter::AdditionalSubfield);
    });
  }

  // The only value that can be kept is the empty flag, which is derived as 1 for no data and 0
  // otherwise.
  void AdditionalSubfield(const FeSubEntry& sub) {
    Record([&](Kept& kept) {
      FeFields(sub);
      kept.Byte1(f::kEmptyFlag, sub.emptyFlag, sub.dataLength == 0 ? 1 : 0);
    });
  }

  // Writes the entries straight into an array, so unlike the other blocks this one has no kept
  // member.
  void AdditionalSubvectors(const FeBlock& block) {
    Records(f::kAdditionalSubvectors, block.entries, &Exporter::AdditionalEntry);
  }

  // Used by every method, and also passed to Kept when a record is finished.
  JsonWriter out_;
};

}  // namespace

// The exporter lives for this one call and holds no state besides its writer.
void ExportDefinitions(const AlertList& list, std::string& out) {
  Exporter exporter(out);
  exporter.Definitions(list);
}

}  // namespace quentaro::textform
