/*
 * Walks an alert list from its head and turns it into indented lines of text. Each definition
 * prints its fixed fields first and then passes its optional blocks, in a fixed order, to a method
 * for each kind; a missing block prints nothing, so its absence shows as missing lines. All output
 * goes through one formatting method that appends to a shared text and indents by a shared depth.
 * A method that raises the depth must lower it again before it returns. Stored counts and lengths
 * are printed beside the contents they describe, so a disagreement between them shows too.
 */
#pragma once
// A readable text of every field of the model, so that two lists can be compared as text and a
// difference shows as the line that differs.

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "store/alert_model.h"

namespace quentaro::store::fixtures {

// Holds the text and depth of one dump, so an object is meant for a single list.
class ModelDump {
 public:
  // The text is not cleared first: a second call on the same object would return both lists'
  // lines. Definitions appear in list order, so two lists with the same definitions in another
  // order differ.
  std::string Of(const AlertList& list) {
    for (const AlertEntry* entry = list.head(); entry != nullptr; entry = entry->next) {
      Entry(*entry);
    }
    return text_;
  }

 private:
  // The implicit this counts as argument 1 for the attribute, which makes the format argument 2
  // and the values start at 3. It lets the compiler check each call's arguments against its
  // format.
  void Line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    // vsnprintf stops at 599 characters and a terminator, so a line that is to hold longer data
    // needs a larger buffer. The indent is added outside it.
    char line[600];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    // Two spaces for each level. The depth is converted to an unsigned size, so it must not fall
    // below zero: an extra decrement would ask for an enormous indent.
    text_ += std::string(static_cast<std::size_t>(depth_) * 2, ' ') + line + "\n";
  }

  // Two digits a byte without separators, so {0x0A, 0xFF} gives "0AFF". Without a count the whole
  // array is shown, and a count above N is cut to N.
  template <std::size_t N>
  static std::string Hex(const std::array<Byte, N>& bytes, std::size_t count = N) {
    std::string hex;
    char cell[3];
    for (std::size_t i = 0; i < count && i < N; ++i) {
      std::snprintf(cell, sizeof cell, "%02X", bytes[i]);
      hex += cell;
    }
    return hex;
  }
  // Unlike the array form, this does not limit the count, so the caller must pass no more than the
  // data holds.
  static std::string Hex(const FeData& data, std::size_t count) {
    std::string hex;
    char cell[3];
    for (std::size_t i = 0; i < count; ++i) {
      std::snprintf(cell, sizeof cell, "%02X", data[i]);
      hex += cell;
    }
    return hex;
  }
  // Stops at the first zero byte or after N characters, so an array filled to its end needs no
  // terminator. What follows a zero is not shown.
  template <std::size_t N>
  static std::string Text(const std::array<char, N>& chars) {
    return std::string(chars.data(), ::strnlen(chars.data(), N));
  }
  // Shows the whole array in hex, including what follows a terminator: 'A', blank, zero gives
  // "412000". Going through Byte keeps a char above X'7F' from being sign-extended when it is
  // formatted.
  template <std::size_t N>
  static std::string Raw(const std::array<char, N>& chars) {
    std::array<Byte, N> bytes{};
    std::memcpy(bytes.data(), chars.data(), N);
    return Hex(bytes);
  }
  static std::string Code(CodePoint codePoint) { return Hex(codePoint); }

  // The entry must have a body, which is used without a test; the blocks within the body may be
  // missing.
  void Entry(const AlertEntry& entry) {
    const AlertBody& body = *entry.body;
    Line("definition '%s' '%s' '%s'", entry.name1.data(), entry.name2.data(), entry.name3.data());
    ++depth_;
    // The names are held by both the entry and the body. The body's are shown as raw bytes, so
    // differences in padding are seen as well.
    Line("body names %s / %s / %s", Raw(body.name1).c_str(), Raw(body.name2).c_str(),
         Raw(body.name3).c_str());
    Line("recordLength %u productSetLength %u", body.recordLength, body.productSetLength);
    Line("alertData flags %s type %02X description %s id %s", Hex(body.alertData.flags).c_str(),
         body.alertData.alertType, Code(body.alertData.alertDescriptionCode).c_str(),
         Hex(body.alertData.alertIdNumber).c_str());
    Line("emptyDataCount %u subvectorCount %u", body.emptyDataCount, body.subvectorCount);
    std::string lengths;
    for (Word length : body.blockLengths)
      lengths.append(" ").append(std::to_string(length));
    Line("blockLengths%s", lengths.c_str());
    // The stored byte count stands before the code points themselves, so a count that does not fit
    // the list is visible.
    if (body.probableCauses) {
      const ProbableCauseList& list = *body.probableCauses;
      std::string codes;
      for (CodePoint codePoint : list.codePoints)
        codes.append(" ").append(Code(codePoint));
      Line("X'93' key %02X bytes %u reserved %02X:%s", list.key, list.codePointBytes, list.reserved,
           codes.c_str());
    }
    // The label is the place the block occupies in the body and the key is the one stored in it,
    // so a block under the wrong key can be told.
    Causes("X'94'", body.userCauses.get());
    Causes("X'95'", body.installCauses.get());
    Causes("X'96'", body.failureCauses.get());
    // This block has a list of actions but none of causes, so it is printed here and not through
    // the method for the other three.
    if (const auto* undetermined = body.causeUndetermined.get()) {
      Line("X'97' key %02X reserved %02X subfields %u", undetermined->key, undetermined->reserved,
           undetermined->subfieldCount);
      ++depth_;
      List(undetermined->actions);
      --depth_;
    }
    if (const auto* detailed = body.detailedData.get()) {
      Line("X'98' key %02X reserved %02X count %zu", detailed->key, detailed->reserved,
           detailed->count());
      ++depth_;
      Elements(detailed->elements);
      --depth_;
    }
    SelfDefined(body.selfDefiningText.get());
    Hierarchy(body.hierarchy.get());
    Products(body.productSet.get());
    Fe(body.feBlock.get());
    --depth_;
  }

  // Prints the causes list before the actions list; both appear even when they hold no code
  // points.
  void Causes(const char* name, const CauseSubvector* causes) {
    if (causes == nullptr)
      return;
    Line("%s key %02X reserved %02X subfields %u", name, causes->key, causes->reserved,
         causes->subfieldCount);
    ++depth_;
    List(causes->causes);
    List(causes->actions);
    --depth_;
  }

  void List(const CodePointList& list) {
    std::string codes;
    for (CodePoint codePoint : list.codePoints)
      codes.append(" ").append(Code(codePoint));
    Line("list key %02X reserved %02X bytes %u:%s", list.key, list.reserved, list.codePointBytes,
         codes.c_str());
    ++depth_;
    // The slot number is printed because empty slots give no line: with slots 0 and 2 filled, the
    // text names 0 and 2, and a detail moved to another slot shows.
    for (std::size_t i = 0; i < list.detailSlots.size(); ++i) {
      const DetailSlot& slot = list.detailSlots[i];
      if (const ProductIndexElement* element = slot.productIndex()) {
        Line("slot %zu product index key %02X reserved %02X length %u code %u flag %u index %u", i,
             element->key, element->reserved, element->length, element->productCode,
             element->productFlag, element->productIndex);
      } else if (const auto* elements = slot.chain()) {
        // An empty chain still gets this line, which tells it from a slot that holds nothing.
        Line("slot %zu chain of %zu", i, elements->size());
        ++depth_;
        Elements(*elements);
        --depth_;
      }
    }
    --depth_;
  }

  // Follows the links in chain order at the depth the caller has set. The whole data array is
  // printed whatever the element's length, so stray bytes past that length count as a difference.
  void Elements(const Chain<DetailedDataElement>& elements) {
    for (const DetailedDataElement* e = elements.first(); e != nullptr; e = e->next) {
      Line(
          "element key %02X empty %u length %u id %02X encoding %02X code %u flag %u index %u "
          "data %s",
          e->key, e->emptyFlag, e->length, e->dataId, e->dataEncoding, e->productCode,
          e->productFlag, e->productIndex, Hex(e->data).c_str());
    }
  }

  void SelfDefined(const SelfDefiningText* text) {
    if (text == nullptr)
      return;
    Line("X'31' key %02X reserved %02X subfields %u code set %02X %02X %02X %s %s", text->key,
         text->reserved, text->subfieldCount, text->codeSetKey, text->codeSetReserved,
         text->codeSetLength, Hex(text->characterSetId).c_str(), Hex(text->codePageId).c_str());
    // The text ends at its first zero byte, while the stored length is printed as it is, so the
    // two can be compared.
    Line("  text key %02X empty %u length %u '%s'", text->textKey, text->emptyFlag,
         text->textLength, Text(text->text).c_str());
    if (text->subfieldX12) {
      Line("  X'12' key %02X reserved %02X length %u '%s'", text->subfieldX12->key,
           text->subfieldX12->reserved, text->subfieldX12->length,
           Raw(text->subfieldX12->characters).c_str());
    }
    if (text->subfieldX21) {
      Line("  X'21' key %02X reserved %02X length %u value %02X", text->subfieldX21->key,
           text->subfieldX21->reserved, text->subfieldX21->length, text->subfieldX21->value);
    }
  }

  void Hierarchy(const HierarchySubvector* hierarchy) {
    if (hierarchy == nullptr)
      return;
    Line("X'05' key %02X reserved %02X sub-lists %u", hierarchy->key, hierarchy->reserved,
         hierarchy->subListCount);
    ++depth_;
    // Pointers let one loop body serve both lists without copying them into the braces. The names
    // list comes first, and an absent list is skipped.
    for (const std::optional<HierarchyList>* list :
         {&hierarchy->namesList, &hierarchy->resourcesList}) {
      if (!*list)
        continue;
      const HierarchyList& l = **list;
      Line("list key %02X empty %u content %u flag %u count %zu", l.key, l.emptyCount,
           l.contentLength, l.listFlag, l.count());
      for (const HierarchyEntry* e = l.entries.first(); e != nullptr; e = e->next) {
        Line("  entry length %u name %s flag %u type %02X", e->nameLength, Raw(e->name).c_str(),
             e->entryFlag, e->entryType);
      }
    }
    --depth_;
  }

  // The data is shown as raw bytes over its full array, not cut to the subfield's length.
  void Subfield(const char* name, const ProductSubfield& subfield) {
    Line("  %s length %u key %02X data %s", name, subfield.length, subfield.key,
         Raw(subfield.data).c_str());
  }

  void Products(const ProductSetId* set) {
    if (set == nullptr)
      return;
    Line("X'10' length %u key %02X reserved %02X products %u hardware %u software %u", set->length,
         set->key, set->reserved, set->productCount, set->hardwareCount, set->softwareCount);
    ++depth_;
    // Hardware and software fields are printed for each identifier whatever its classification, so
    // values left in the part that does not apply are seen too.
    for (const ProductIdentifier* p = set->identifiers.first(); p != nullptr; p = p->next) {
      Line("X'11' length %u key %02X classification %02X subfields %u", p->length, p->key,
           p->classification, p->subfieldCount);
      const HardwareProductId& h = p->hardware;
      Line("  hardware length %u key %02X format %02X %s %s %s %s", h.length, h.key, h.format,
           Raw(h.machineType).c_str(), Raw(h.modelNumber).c_str(),
           Raw(h.plantOfManufacture).c_str(), Raw(h.sequenceNumber).c_str());
      Subfield("software", p->softwareId);
      Subfield("X'0E'", p->hardwareLevel);
      const SoftwareLevel& l = p->softwareLevel;
      Line("  level length %u key %02X %s %s %s", l.length, l.key, Raw(l.version).c_str(),
           Raw(l.release).c_str(), Raw(l.modification).c_str());
      Subfield("X'0F'", p->extra);
    }
    --depth_;
  }

  void Fe(const FeBlock* block) {
    if (block == nullptr)
      return;
    Line("X'FE' key %02X count %zu", block->key, block->count());
    ++depth_;
    for (const FeEntry* e = block->entries.first(); e != nullptr; e = e->next) {
      // Here the data is cut to its stored length, so bytes beyond it do not make two dumps
      // differ. The same holds for the sub-entries below.
      Line("entry key %02X length %u format %u subs %zu data %s", e->key, e->dataLength,
           e->dataFormat, e->subEntryCount(), Hex(e->data, e->dataLength).c_str());
      for (const FeSubEntry* s = e->subEntries.first(); s != nullptr; s = s->next) {
        Line("  sub key %02X empty %u length %u format %u data %s", s->key, s->emptyFlag,
             s->dataLength, s->dataFormat, Hex(s->data, s->dataLength).c_str());
      }
    }
    --depth_;
  }

  std::string text_;
  // Starts at the left margin and is back at 0 after each definition.
  int depth_ = 0;
};

// Uses a fresh dumper for each call, so no text carries over from one list to the next.
inline std::string Dump(const AlertList& list) { return ModelDump().Of(list); }

}  // namespace quentaro::store::fixtures
