#include "report/report_writer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <string>

#include "messages/message_files.h"
#include "messages/program_messages.h"

namespace quentaro::report {

using store::Byte;

namespace {

const char* Text(int number) { return messages::GetMessage(number); }

// A text field of a record up to its terminating zero, never past the end of its array.
template <std::size_t N>
std::string TextOf(const std::array<char, N>& field) {
  const auto end = std::find(field.begin(), field.end(), '\0');
  return std::string(field.begin(), end);
}

template <std::size_t N>
std::string TextOf(const std::array<Byte, N>& field) {
  const auto end = std::find(field.begin(), field.end(), Byte{0});
  return std::string(field.begin(), end);
}

// The value texts of the report with descriptions: the message that names a value, or
// kNoDescription for a value the table does not list (its line is then written plainly).
constexpr int kNoDescription = -1;

int AlertTypeText(Byte value) {
  switch (value) {
    case 0x01: return msg::kAlertTypeX01;
    case 0x02: return msg::kAlertTypeX02;
    case 0x03: return msg::kAlertTypeX03;
    case 0x10: return msg::kAlertTypeX10;
    case 0x11: return msg::kAlertTypeX11;
    case 0x12: return msg::kAlertTypeX12;
    case 0x14: return msg::kAlertTypeX14;
    case 0x15: return msg::kAlertTypeX15;
    default: return kNoDescription;
  }
}

int ClassificationText(Byte value) {
  switch (value) {
    case 0x03: return msg::kClassificationX03;
    case 0x09: return msg::kClassificationX09;
    case 0x0E: return msg::kClassificationX0E;
    case 0x0C: return msg::kClassificationX0C;
    default: return kNoDescription;
  }
}

// A product index element offers more product codes than a detailed data element does.
int IndexProductCodeText(Byte value) {
  switch (value) {
    case 0: return msg::kProductCode0;
    case 2: return msg::kProductCode2;
    case 3: return msg::kProductCode3;
    case 4: return msg::kProductCode4;
    case 5: return msg::kProductCode5;
    case 6: return msg::kProductCode6;
    case 9: return msg::kProductCode9;
    default: return kNoDescription;
  }
}

// The heading of the cause subvector of key X'94', X'95' or X'96'.
int CauseHeading(Byte key) {
  switch (key) {
    case 0x95: return msg::kInstallCausesTitle;
    case 0x96: return msg::kFailureCausesTitle;
    default: return msg::kUserCausesTitle;
  }
}

int ElementProductCodeText(Byte value) {
  switch (value) {
    case 0: return msg::kProductCode0;
    case 2: return msg::kProductCode2;
    case 5: return msg::kProductCode5;
    case 9: return msg::kProductCode9;
    default: return kNoDescription;
  }
}

int ProductFlagText(Byte value) { return value == 0 ? msg::kProductFlagOff : msg::kProductFlagOn; }

int EncodingText(Byte value) {
  switch (value) {
    case 0x00: return msg::kEncodingHexadecimal;
    case 0x01: return msg::kEncodingBinaryNumber;
    case 0x11: return msg::kEncodingCharacters;
    default: return kNoDescription;
  }
}

int SenderIdText(Byte value) {
  switch (value) {
    case 0x01: return msg::kSenderIdX01;
    case 0x02: return msg::kSenderIdX02;
    case 0x11: return msg::kSenderIdX11;
    case 0x12: return msg::kSenderIdX12;
    default: return kNoDescription;
  }
}

int HierarchyFlagText(Byte value) { return value == 0 ? msg::kEntryFlagOff : msg::kEntryFlagOn; }

// The number of code points a list claims, never more than it can hold.
int CodePointCount(Byte codePointBytes) {
  return std::min(codePointBytes / 2, store::kMaxCodePoints);
}

// The four data bytes of a binary-number element, most significant first, as a signed number.
long BinaryNumberOf(const store::DetailedDataElement& element) {
  const std::uint32_t bits = (std::uint32_t{element.data[0]} << 24) |
                             (std::uint32_t{element.data[1]} << 16) |
                             (std::uint32_t{element.data[2]} << 8) | std::uint32_t{element.data[3]};
  return static_cast<long>(static_cast<std::int32_t>(bits));
}

// A decimal pair of an X'FE' data area: byte i high, byte i + 1 low, two's complement.
int DecimalPairOf(const store::FeData& data, std::size_t i) {
  const auto bits = static_cast<std::uint16_t>((data[i] << 8) | data[i + 1]);
  return static_cast<std::int16_t>(bits);
}

}  // namespace

void AlertReportWriter::Print(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int written = std::vfprintf(file_, format, arguments);
  va_end(arguments);
  if (written < 0 || std::ferror(file_) != 0) failed_ = true;
}

int AlertReportWriter::WriteReport(const store::AlertList& alerts, const char* reportFileName) {
  WriteHeading(reportFileName);
  int number = 1;
  for (const store::AlertEntry* entry = alerts.head(); entry != nullptr; entry = entry->next) {
    WriteDefinition(*entry, number++);
  }
  return failed_ ? 1 : 0;
}

void AlertReportWriter::WriteHeading(const char* reportFileName) {
  Print("%s  %s\r\n", Text(msg::kFileLabel), reportFileName);
}

void AlertReportWriter::WriteDefinition(const store::AlertEntry& entry, int number) {
  Print("\r\n\r\n\r\n%s %d\r\n", Text(msg::kDefinitionHeading), number);
  Print("%s   %s\r\n", Text(msg::kName1Label), TextOf(entry.name1).c_str());
  Print("%s   %s\r\n", Text(msg::kName2Label), TextOf(entry.name2).c_str());
  Print("%s  %s\r\n", Text(msg::kCommentLabel), TextOf(entry.name3).c_str());
  if (!entry.body) return;
  const store::AlertBody& body = *entry.body;
  if (body.productSet) WriteProductSet(*body.productSet);
  WriteGenericAlertData(body.alertData);
  WriteProbableCauses(body.probableCauses.get());
  for (const Byte key : {Byte{0x94}, Byte{0x95}, Byte{0x96}, Byte{0x97}}) {
    WriteCauseSubvector(body, key);
  }
  if (body.detailedData) WriteDetailedData(*body.detailedData);
  if (body.selfDefiningText) WriteSelfDefiningText(*body.selfDefiningText);
  if (body.feBlock) WriteFeBlock(*body.feBlock);
  if (body.hierarchy) WriteHierarchy(*body.hierarchy);
}

// ---------------------------------------------------------------------------------------------
// Product set identification (X'10').

void AlertReportWriter::WriteProductSet(const store::ProductSetId& set) {
  Print("\r\n%s %02X\r\n", Text(msg::kProductSetTitle), 0x10);
  for (const store::ProductIdentifier* identifier = set.identifiers.first(); identifier != nullptr;
       identifier = identifier->next) {
    Print("  %s %02X\r\n", Text(msg::kProductIdentifierTitle), 0x11);
    const int description = withDescriptions_ ? ClassificationText(identifier->classification)
                                              : kNoDescription;
    if (description != kNoDescription) {
      Print("    %s  %02X %s\r\n", Text(msg::kClassificationTitle), identifier->classification,
            Text(description));
    } else {
      Print("    %s  %02X\r\n", Text(msg::kClassificationTitle), identifier->classification);
    }
    if (identifier->isHardware()) {
      WriteHardwareProduct(*identifier);
    } else {
      WriteSoftwareProduct(*identifier);
    }
  }
  Print("\r\n");
}

// Every line is written, an empty subfield too (its label is then followed by two blanks). The
// format byte is written as the constant X'11', not as stored.
void AlertReportWriter::WriteHardwareProduct(const store::ProductIdentifier& identifier) {
  const store::HardwareProductId& hardware = identifier.hardware;
  Print("      %s %02X\r\n", Text(msg::kHardwareIdHeading), 0x00);
  Print("        %s  %02X\r\n", Text(msg::kHardwareFormatLabel), 0x11);
  Print("          %s  %s\r\n", Text(msg::kMachineTypeLabel), TextOf(hardware.machineType).c_str());
  Print("          %s  %s\r\n", Text(msg::kModelLabel), TextOf(hardware.modelNumber).c_str());
  Print("          %s  %s\r\n", Text(msg::kPlantLabel), TextOf(hardware.plantOfManufacture).c_str());
  Print("          %s  %s\r\n", Text(msg::kSerialNumberLabel), TextOf(hardware.sequenceNumber).c_str());
  Print("      %s %02X\r\n", Text(msg::kHardwareCommonNameHeading), 0x0E);
  Print("        %s  %s\r\n", Text(msg::kHardwareNameLabel),
        TextOf(identifier.hardwareLevel.data).c_str());
  Print("      %s %02X\r\n", Text(msg::kAdditionalTextHeading), 0x0F);
  Print("        %s  %s\r\n", Text(msg::kAdditionalTextLabel), TextOf(identifier.extra.data).c_str());
}

void AlertReportWriter::WriteSoftwareProduct(const store::ProductIdentifier& identifier) {
  const store::SoftwareLevel& level = identifier.softwareLevel;
  Print("      %s %02X\r\n", Text(msg::kSoftwareCommonNameHeading), 0x06);
  Print("        %s  %s\r\n", Text(msg::kSoftwareNameLabel), TextOf(identifier.softwareId.data).c_str());
  Print("      %s %02X\r\n", Text(msg::kSoftwareLevelHeading), 0x04);
  Print("        %s  %s\r\n", Text(msg::kVersionLabel), TextOf(level.version).c_str());
  Print("        %s  %s\r\n", Text(msg::kReleaseLabel), TextOf(level.release).c_str());
  Print("        %s  %s\r\n", Text(msg::kModificationLabel), TextOf(level.modification).c_str());
  Print("      %s %02X\r\n", Text(msg::kAdditionalTextHeading), 0x0F);
  Print("        %s  %s\r\n", Text(msg::kAdditionalTextLabel), TextOf(identifier.extra.data).c_str());
}

// ---------------------------------------------------------------------------------------------
// Generic alert data (X'92') and the code point lists.

void AlertReportWriter::WriteGenericAlertData(const store::GenericAlertData& data) {
  Print("\r\n%s %02X\r\n", Text(msg::kGenericAlertTitle), 0x92);
  const int description = withDescriptions_ ? AlertTypeText(data.alertType) : kNoDescription;
  if (description != kNoDescription) {
    Print("  %s   %02X  %s\r\n", Text(msg::kAlertTypeLabel), data.alertType, Text(description));
  } else {
    Print("  %s   %02X\r\n", Text(msg::kAlertTypeLabel), data.alertType);
  }
  Print("  %s   %02X%02X\r\n", Text(msg::kDescriptionCodeLabel), data.alertDescriptionCode[0],
        data.alertDescriptionCode[1]);
}

void AlertReportWriter::WriteCodePointRun(const store::CodePoint* codePoints, int count,
                                          const char* lineBreak) {
  for (int k = 0; k < count; ++k) {
    if (k % 10 == 0) Print("%s", lineBreak);
    const store::CodePoint& codePoint = codePoints[k];
    Print(" %02X%02X", codePoint[0], codePoint[1]);
  }
  Print("\r\n");
}

void AlertReportWriter::WriteProbableCauses(const store::ProbableCauseList* causes) {
  Print("\r\n%s %02X", Text(msg::kProbableCausesTitle), 0x93);
  if (causes == nullptr) {
    WriteCodePointRun(nullptr, 0, "\r\n ");
    return;
  }
  WriteCodePointRun(causes->codePoints.data(), CodePointCount(causes->codePointBytes), "\r\n ");
}

void AlertReportWriter::WriteCauseSubvector(const store::AlertBody& body, Byte key) {
  const store::CodePointList* causes = nullptr;
  const store::CodePointList* actions = nullptr;
  int heading = 0;
  switch (key) {
    case 0x94:
    case 0x95:
    case 0x96: {
      const store::CauseSubvector* subvector = store::CauseSubvectorOf(body, key);
      if (subvector == nullptr) return;
      heading = CauseHeading(key);
      causes = &subvector->causes;
      actions = &subvector->actions;
      break;
    }
    case 0x97:
      if (!body.causeUndetermined) return;
      heading = msg::kCauseUndeterminedTitle;
      actions = &body.causeUndetermined->actions;
      break;
    default:
      return;
  }
  Print("\r\n%s %02X\r\n", Text(heading), key);
  if (causes != nullptr) {
    Print("  %s %02X", Text(msg::kCauseCodesLabel), 0x01);
    WriteCodePointList(*causes);
  }
  Print("  %s %02X", Text(msg::kActionCodesLabel), 0x81);
  WriteCodePointList(*actions);
}

void AlertReportWriter::WriteCodePointList(const store::CodePointList& list) {
  WriteCodePointRun(list.codePoints.data(), CodePointCount(list.codePointBytes), "\r\n   ");
  for (const store::DetailSlot& slot : list.detailSlots) {
    if (const auto* chain = slot.chain()) {
      WriteDetailedDataChain(chain->first());
    } else if (const store::ProductIndexElement* element = slot.productIndex()) {
      WriteProductIndexElement(*element);
    }
  }
}

void AlertReportWriter::WriteProductIndexElement(const store::ProductIndexElement& element) {
  Print("      %s  %02X\r\n", Text(msg::kProductSetIndexTitle), 0x83);
  if (!withDescriptions_) {
    Print("        %s  %02X\r\n", Text(msg::kQualifierLabel), store::QualifierByteOf(element));
    return;
  }
  const int code = IndexProductCodeText(element.productCode);
  if (code != kNoDescription) {
    Print("        %s  %02X %s\r\n", Text(msg::kProductCodeLabel), element.productCode, Text(code));
  } else {
    Print("        %s  %02X\r\n", Text(msg::kProductCodeLabel), element.productCode);
  }
  Print("        %s  %02X %s\r\n", Text(msg::kProductFlagLabel), element.productFlag,
        Text(ProductFlagText(element.productFlag)));
  Print("        %s  %02X\r\n", Text(msg::kProductIndexLabel), element.productIndex);
}

// ---------------------------------------------------------------------------------------------
// Detailed data elements (X'82') and the detailed data subvector (X'98').

void AlertReportWriter::WriteDetailedDataChain(const store::DetailedDataElement* first) {
  for (const store::DetailedDataElement* element = first; element != nullptr;
       element = element->next) {
    WriteDataElement(*element);
  }
}

void AlertReportWriter::WriteDataElement(const store::DetailedDataElement& element) {
  Print("      %s %02X\r\n", Text(msg::kDataElementTitle), 0x82);
  Print("        %s  %02X\r\n", Text(msg::kQualifierLabel), store::QualifierByteOf(element));
  if (!withDescriptions_) {
    Print("        %s  %02X\r\n", Text(msg::kDataEncodingLabel), element.dataEncoding);
  } else {
    const int code = ElementProductCodeText(element.productCode);
    if (code != kNoDescription) {
      Print("          %s  %02X %s\r\n", Text(msg::kProductCodeLabel), element.productCode, Text(code));
    } else {
      Print("          %s  %02X\r\n", Text(msg::kProductCodeLabel), element.productCode);
    }
    Print("          %s  %02X %s\r\n", Text(msg::kProductFlagLabel), element.productFlag,
          Text(ProductFlagText(element.productFlag)));
    Print("          %s  %02X\r\n", Text(msg::kProductIndexLabel), element.productIndex);
    const int encoding = EncodingText(element.dataEncoding);
    if (encoding != kNoDescription) {
      Print("        %s  %02X %s\r\n", Text(msg::kDataEncodingLabel), element.dataEncoding,
            Text(encoding));
    } else {
      Print("        %s  %02X\r\n", Text(msg::kDataEncodingLabel), element.dataEncoding);
    }
  }
  Print("        %s  %02X\r\n", Text(msg::kDataIdLabel), element.dataId);
  Print("        %s  ", Text(msg::kDetailedDataTitle));
  WriteElementData(element);
  Print("\r\n");
}

void AlertReportWriter::WriteElementData(const store::DetailedDataElement& element) {
  if (element.emptyFlag != 0) {
    Print("  %s", Text(msg::kEmptyPlaceholder));
  } else if (element.dataEncoding == 0x11) {
    Print("%s", TextOf(element.data).c_str());
  } else if (element.dataEncoding == 0x00) {
    // The length counts the data bytes + 3; the element holds at most 44 of them.
    const int count = std::clamp(element.length - 3, 0, store::kDetailDataBytes);
    for (int i = 0; i < count; ++i) Print("%02X", element.data[static_cast<std::size_t>(i)]);
  } else {
    Print("%ld", BinaryNumberOf(element));
  }
}

void AlertReportWriter::WriteDetailedData(const store::DetailedDataSubvector& subvector) {
  Print("\r\n%s %02X\r\n", Text(msg::kDetailedDataCountTitle), 0x98);
  WriteDetailedDataChain(subvector.elements.first());
}

// ---------------------------------------------------------------------------------------------
// Self-defining text (X'31'). A text read from a file without its X'21' or X'12' subfield
// leaves out the lines that print that subfield.

void AlertReportWriter::WriteSelfDefiningText(const store::SelfDefiningText& text) {
  Print("\r\n%s %02X\r\n", Text(msg::kSelfDefiningTextTitle), 0x31);
  Print("  %s %02X\r\n", Text(msg::kCodedCharacterSetLabel), 0x02);
  Print("    %02X%02X %02X%02X\r\n", text.characterSetId[0], text.characterSetId[1],
        text.codePageId[0], text.codePageId[1]);
  Print("  %s %02X\r\n", Text(msg::kTextReportLabel), 0x30);
  Print("    %s\r\n", TextOf(text.text).c_str());
  if (text.subfieldX21) {
    const Byte value = text.subfieldX21->value;
    Print("  %s %02X\r\n", Text(msg::kSenderIdReportLabel), 0x21);
    const int description = withDescriptions_ ? SenderIdText(value) : kNoDescription;
    if (description != kNoDescription) {
      Print("    %02X %s\r\n", value, Text(description));
    } else {
      Print("    %02X\r\n", value);
    }
  }
  if (text.subfieldX12) {
    const auto& characters = text.subfieldX12->characters;
    Print("  %s %02X\r\n", Text(msg::kLanguageIdReportLabel), 0x12);
    Print("    %c%c%c\r\n", characters[0], characters[1], characters[2]);
  }
}

// ---------------------------------------------------------------------------------------------
// The X'FE' block.

namespace {

// Where the parts of an X'FE' entry or sub-entry go: the sub-entry's lines are indented two
// more and carry their own labels.
struct FeLayout {
  const char* indent;     // before the format and data labels
  const char* lineBreak;  // before each line of data items
  int formatLabel;        // message before the format's name
  int dataLabel;          // message before the data
};

constexpr FeLayout kEntryLayout{"  ", "\r\n    ", msg::kSubvectorFormatLabel, msg::kSubvectorDataLabel};
constexpr FeLayout kSubEntryLayout{"    ", "\r\n      ", msg::kSubfieldFormatLabel, msg::kSubfieldDataLabel};

}  // namespace

void AlertReportWriter::WriteFeBlock(const store::FeBlock& block) {
  for (const store::FeEntry* entry = block.entries.first(); entry != nullptr;
       entry = entry->next) {
    Print("\r\n%s %02X\r\n", Text(msg::kAdditionalSubvectorTitle), entry->key);
    WriteFeData(entry->dataFormat, entry->data, entry->dataLength, 0);
    int number = 1;
    for (const store::FeSubEntry* sub = entry->subEntries.first(); sub != nullptr;
         sub = sub->next) {
      Print("  %s %d    %s %02X\r\n", Text(msg::kNumberLabel), number++,
            Text(msg::kSubfieldKeyLabel), sub->key);
      WriteFeData(sub->dataFormat, sub->data, sub->dataLength, 1);
    }
  }
}

// level 0: an entry's data, level 1: a sub-entry's.
void AlertReportWriter::WriteFeData(Byte dataFormat, const store::FeData& data, int dataLength,
                                    int level) {
  const FeLayout& layout = level == 0 ? kEntryLayout : kSubEntryLayout;
  if (dataLength == 0) {
    Print("%s%s  %s\r\n", layout.indent, Text(layout.dataLabel), Text(msg::kEmptyPlaceholder));
    return;
  }
  const auto length = static_cast<std::size_t>(dataLength);
  switch (dataFormat) {
    case store::kFeHexadecimal:
      Print("%s%s  %s\r\n", layout.indent, Text(layout.formatLabel), Text(msg::kEncodingHexadecimal));
      Print("%s%s", layout.indent, Text(layout.dataLabel));
      for (std::size_t i = 0; i < length; ++i) {
        if (i % 16 == 0) Print("%s", layout.lineBreak);
        Print("%02X ", data[i]);
      }
      break;
    case store::kFeDecimal:
      // With an odd length the last pair takes the byte after the data in the 254-byte area.
      Print("%s%s  %s\r\n", layout.indent, Text(layout.formatLabel), Text(msg::kFormatDecimalNumbers));
      Print("%s%s", layout.indent, Text(layout.dataLabel));
      for (std::size_t i = 0; i < length; i += 2) {
        if (i % 20 == 0) Print("%s", layout.lineBreak);
        Print("%02d ", DecimalPairOf(data, i));
      }
      break;
    default:
      Print("%s%s  %s\r\n", layout.indent, Text(layout.formatLabel), Text(msg::kFormatCharacters));
      Print("%s%s", layout.indent, Text(layout.dataLabel));
      for (std::size_t i = 0; i < length; ++i) {
        if (i % 64 == 0) Print("%s", layout.lineBreak);
        Print("%c", data[i]);
      }
      break;
  }
  Print("\r\n");
}

// ---------------------------------------------------------------------------------------------
// Hierarchy and resource list (X'05').

void AlertReportWriter::WriteHierarchy(const store::HierarchySubvector& hierarchy) {
  Print("\r\n%s %02X\r\n", Text(msg::kHierarchyTitle), 0x05);
  if (hierarchy.namesList) WriteHierarchyList(*hierarchy.namesList, true);
  if (hierarchy.resourcesList) WriteHierarchyList(*hierarchy.resourcesList, false);
}

void AlertReportWriter::WriteHierarchyList(const store::HierarchyList& list, bool names) {
  if (names) {
    Print("  %s %02X\r\n", Text(msg::kNamesListHeading), 0x10);
  } else {
    Print("  %s %02X\r\n", Text(msg::kResourceListHeading), 0x11);
  }
  Print("    %s  %02X\r\n", Text(msg::kEmptyNamesLabel), list.emptyCount);
  for (const store::HierarchyEntry* entry = list.entries.first(); entry != nullptr;
       entry = entry->next) {
    Print("    %s\r\n", Text(names ? msg::kNamesListTitle : msg::kResourceListTitle));
    Print("      %s  %s\r\n", Text(msg::kEntryNameLabel), TextOf(entry->name).c_str());
    if (names) {
      if (withDescriptions_) {
        Print("      %s  %02X %s\r\n", Text(msg::kEntryFlagLabel), entry->entryFlag,
              Text(HierarchyFlagText(entry->entryFlag)));
      } else {
        Print("      %s  %02X\r\n", Text(msg::kEntryFlagLabel), entry->entryFlag);
      }
    }
    Print("      %s  %02X\r\n", Text(msg::kEntryTypeLabel), entry->entryType);
  }
}

}  // namespace quentaro::report
