/*
 * Formats alert definitions as labelled CRLF text lines and gathers them in one buffer. A writer
 * made with a file passes that buffer to the stream whenever it needs room; one made without a
 * file lets it grow until SwapText takes the text away. WriteReport writes the heading, then
 * numbers each definition its source hands over, and WriteDefinition goes through the body's parts
 * in a fixed order. Labels and value texts come through Text, which remembers what it has looked
 * up. A failed write does not stop the formatting: failed_ stays set, and Flush returns it to the
 * caller.
 */
#include "report/report_writer.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "messages/message_files.h"
#include "messages/program_messages.h"
#include "store/alert_file.h"

namespace quentaro::report {

using store::Byte;

namespace {

using Hex = AlertReportWriter::Hex;
using Dec = AlertReportWriter::Dec;
using Dec2 = AlertReportWriter::Dec2;
using Char = AlertReportWriter::Char;

// A text field of a record up to its terminating zero, never past the end of its array.
template <class T, std::size_t N>
std::string_view TextOf(const std::array<T, N>& field) {
  // The cast below reads the array as plain characters, and N serves as both element count and
  // byte count; both hold only for one-byte elements.
  static_assert(sizeof(T) == 1);
  const auto* first = reinterpret_cast<const char*>(field.data());
  // A field filled to its last byte has no terminating zero, and the bounded search then yields
  // all N characters.
  return std::string_view(first, strnlen(first, N));
}

// The two hexadecimal digits of every byte.
constexpr std::array<char, 512> kHexDigits = [] {
  // Value v has its digits at 2v and 2v + 1: 0xA7 is 167, so 'A' stands at 334 and '7' at 335. The
  // table is built at compile time.
  std::array<char, 512> digits{};
  constexpr const char* kDigits = "0123456789ABCDEF";
  for (std::size_t i = 0; i < 256; ++i) {
    digits[2 * i] = kDigits[i >> 4];
    digits[2 * i + 1] = kDigits[i & 0xF];
  }
  return digits;
}();

// The value texts of the report with descriptions: the message that names a value, or
// kNoDescription for a value the table does not list (its line is then written plainly).
constexpr int kNoDescription = -1;

// The codes have gaps: 0x13, for one, falls to the default, and its line then carries the
// hexadecimal value alone.
int AlertTypeText(Byte value) {
  switch (value) {
    case 0x01:
      return msg::kAlertTypeX01;
    case 0x02:
      return msg::kAlertTypeX02;
    case 0x03:
      return msg::kAlertTypeX03;
    case 0x10:
      return msg::kAlertTypeX10;
    case 0x11:
      return msg::kAlertTypeX11;
    case 0x12:
      return msg::kAlertTypeX12;
    case 0x14:
      return msg::kAlertTypeX14;
    case 0x15:
      return msg::kAlertTypeX15;
    default:
      return kNoDescription;
  }
}

int ClassificationText(Byte value) {
  switch (value) {
    case 0x03:
      return msg::kClassificationX03;
    case 0x09:
      return msg::kClassificationX09;
    case 0x0E:
      return msg::kClassificationX0E;
    case 0x0C:
      return msg::kClassificationX0C;
    default:
      return kNoDescription;
  }
}

// A product index element offers more product codes than a detailed data element does.
int IndexProductCodeText(Byte value) {
  switch (value) {
    case 0:
      return msg::kProductCode0;
    case 2:
      return msg::kProductCode2;
    case 3:
      return msg::kProductCode3;
    case 4:
      return msg::kProductCode4;
    case 5:
      return msg::kProductCode5;
    case 6:
      return msg::kProductCode6;
    case 9:
      return msg::kProductCode9;
    default:
      return kNoDescription;
  }
}

// The heading of the cause subvector of key X'94', X'95' or X'96'.
int CauseHeading(Byte key) {
  // 0x94 has no case of its own and takes the default, so a caller must rule out other keys first,
  // as WriteCauseSubvector does with its own switch.
  switch (key) {
    case 0x95:
      return msg::kInstallCausesTitle;
    case 0x96:
      return msg::kFailureCausesTitle;
    default:
      return msg::kUserCausesTitle;
  }
}

// Codes 3, 4 and 6 have a text in IndexProductCodeText but none here, so the same byte can be
// described in a product index element and stay plain in a data element.
int ElementProductCodeText(Byte value) {
  switch (value) {
    case 0:
      return msg::kProductCode0;
    case 2:
      return msg::kProductCode2;
    case 5:
      return msg::kProductCode5;
    case 9:
      return msg::kProductCode9;
    default:
      return kNoDescription;
  }
}

// Any value but zero counts as on, so there is always a text and callers need no test for
// kNoDescription.
int ProductFlagText(Byte value) { return value == 0 ? msg::kProductFlagOff : msg::kProductFlagOn; }

// This only names the encoding; WriteElementData chooses the data's form by itself. An unlisted
// code such as 0x02 gets no text here, yet its data is still written as a number.
int EncodingText(Byte value) {
  switch (value) {
    case 0x00:
      return msg::kEncodingHexadecimal;
    case 0x01:
      return msg::kEncodingBinaryNumber;
    case 0x11:
      return msg::kEncodingCharacters;
    default:
      return kNoDescription;
  }
}

int SenderIdText(Byte value) {
  switch (value) {
    case 0x01:
      return msg::kSenderIdX01;
    case 0x02:
      return msg::kSenderIdX02;
    case 0x11:
      return msg::kSenderIdX11;
    case 0x12:
      return msg::kSenderIdX12;
    default:
      return kNoDescription;
  }
}

int HierarchyFlagText(Byte value) { return value == 0 ? msg::kEntryFlagOff : msg::kEntryFlagOn; }

// The number of code points a list claims, never more than it can hold.
int CodePointCount(Byte codePointBytes) {
  // A code point takes two bytes, so an odd byte at the end is dropped: 7 bytes give 3 code
  // points. The upper limit keeps a too large byte count from leading the loops past the array.
  return std::min(codePointBytes / 2, store::kMaxCodePoints);
}

// The four data bytes of a binary-number element, most significant first, as a signed number.
long BinaryNumberOf(const store::DetailedDataElement& element) {
  // Each byte is widened to unsigned before the shift, because a byte of 0x80 or more moved up by
  // 24 as an int would reach the sign bit.
  const std::uint32_t bits = (std::uint32_t{element.data[0]} << 24) |
                             (std::uint32_t{element.data[1]} << 16) |
                             (std::uint32_t{element.data[2]} << 8) | std::uint32_t{element.data[3]};
  // The step through 32 signed bits brings in the sign: FF FF FF FE becomes -2, where a direct
  // conversion to a 64-bit long would give 4294967294.
  return static_cast<long>(static_cast<std::int32_t>(bits));
}

// A decimal pair of an X'FE' data area: byte i high, byte i + 1 low, two's complement.
int DecimalPairOf(const store::FeData& data, std::size_t i) {
  // Bytes 01 2C give 300, and FF FE give -2 after the signed cast below. Byte i + 1 is read as
  // well, so i must stay below the last index of the area.
  const auto bits = static_cast<std::uint16_t>((data[i] << 8) | data[i + 1]);
  return static_cast<std::int16_t>(bits);
}

}  // namespace

// Returns a message text, from the cache when the number has a slot there; a number outside the
// cache is looked up at each call.
std::string_view AlertReportWriter::Text(int number) {
  // Message texts stay valid for the whole run: each is looked up once per report.
  if (number < 0 || static_cast<std::size_t>(number) >= texts_.size()) {
    return messages::GetMessage(number);
  }
  // A null data pointer marks a slot not yet filled. Testing the pointer and not the length lets
  // an empty text with a valid pointer count as found.
  std::string_view& text = texts_[static_cast<std::size_t>(number)];
  if (text.data() == nullptr)
    text = messages::GetMessage(number);
  return text;
}

// The buffer gets its full size once and is not cleared, since only its first buffer_.used bytes
// are ever read. In this mode it does not grow; MakeRoom empties it instead.
AlertReportWriter::AlertReportWriter(std::FILE* file, bool descriptions)
    : file_(file), withDescriptions_(descriptions) {
  buffer_.bytes = std::make_unique_for_overwrite<char[]>(kBufferBytes);
  buffer_.capacity = kBufferBytes;
}

// Without a file, Flush does nothing and MakeRoom enlarges the buffer, so the text stays in memory
// until SwapText fetches it.
AlertReportWriter::AlertReportWriter(bool descriptions)
    : file_(nullptr), withDescriptions_(descriptions) {}

// Fills the cache in advance, so that later calls of Text find their slot already set and need not
// go to the message files.
void AlertReportWriter::LookUpTexts() {
  for (std::size_t number = 0; number < texts_.size(); ++number)
    Text(static_cast<int>(number));
}

// The caller receives the gathered text with its length and gives its own storage in exchange.
// Whatever that storage held is discarded by the reset of used, but its memory serves for the next
// text.
void AlertReportWriter::SwapText(ReportText& other) {
  std::swap(buffer_, other);
  buffer_.used = 0;
}

// Returns 1 once any write has failed, also when this call itself had nothing to write. Without a
// file the text is kept, not dropped.
int AlertReportWriter::Flush() {
  if (file_ == nullptr)
    return 0;
  if (buffer_.used > 0 &&
      std::fwrite(buffer_.bytes.get(), 1, buffer_.used, file_) != buffer_.used) {
    WriteFailed();
  }
  // The buffer is emptied even after a failed write: the formatting goes on and needs the room,
  // while failed_ keeps the loss known.
  buffer_.used = 0;
  // The stream's own error flag is asked too, so an error raised on the file before this call also
  // counts.
  if (std::ferror(file_) != 0)
    failed_ = true;
  return failed_ ? 1 : 0;
}

// Makes space for count more bytes. With a file, flushing is enough only because count never
// exceeds the buffer there: PutLong sends longer texts around it.
void AlertReportWriter::MakeRoom(std::size_t count) {
  if (file_ != nullptr) {
    Flush();
    return;
  }
  // The first value is what is needed now, the second keeps repeated growth from copying too
  // often, the third gives a new buffer a useful start. With 900 bytes used of 1000 and 200
  // wanted, 1100 are needed and 2000 are taken, unless kLongestLine is larger.
  const std::size_t capacity = std::max({count + buffer_.used, 2 * buffer_.capacity, kLongestLine});
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  std::copy_n(buffer_.bytes.get(), buffer_.used, grown.get());
  // The move frees the old storage, so the used bytes must have been copied before it.
  buffer_.bytes = std::move(grown);
  buffer_.capacity = capacity;
}

// Writes a text that does not fit the buffer straight to the stream. The buffered text is flushed
// first, or the long text would overtake it. Needs a file, which PutLong has checked.
void AlertReportWriter::WriteFormatted(std::string_view text) {
  Flush();
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    WriteFailed();
}

// Keeps the errno of the first failure only, since later ones are often mere consequences. It must
// be called right after the failing write, before another call can change errno.
void AlertReportWriter::WriteFailed() {
  if (!failed_)
    writeError_ = errno;
  failed_ = true;
}

// Copies a text of any length. Only a writer with a file has an upper limit for its buffer;
// without one, the buffer grows to take the whole text.
void AlertReportWriter::PutLong(std::string_view text) {
  if (file_ != nullptr && text.size() > kBufferBytes) {
    WriteFormatted(text);
    return;
  }
  // Reserve must come before used is advanced: it returns the place for the new bytes, and the
  // count then takes them in.
  std::memcpy(Reserve(text.size()), text.data(), text.size());
  buffer_.used += text.size();
}

// Writes at least two digits and returns the position after the last one, without a terminating
// zero. 0x0A becomes 0A, and 0x1A3 becomes 1A3 once to_chars' small letters are raised. The caller
// must have room for eight characters.
char* AlertReportWriter::Place(char* to, Hex number) {
  if (number.value > 0xFF) {
    // Wider than a byte: every digit, as %02X writes it.
    char* const end = std::to_chars(to, to + 8, number.value, 16).ptr;
    for (char* c = to; c != end; ++c)
      *c = static_cast<char>(*c >= 'a' ? *c - 'a' + 'A' : *c);
    return end;
  }
  to[0] = kHexDigits[2 * number.value];
  to[1] = kHexDigits[2 * number.value + 1];
  return to + 2;
}

char* AlertReportWriter::Place(char* to, Dec number) {
  return std::to_chars(to, to + kLongestNumber, number.value).ptr;
}

// Pads only the single digits, as %02d does: 7 becomes 07, while 12 and -5 are written as they
// are.
char* AlertReportWriter::Place(char* to, Dec2 number) {
  if (number.value >= 0 && number.value < 10) {
    to[0] = '0';
    to[1] = static_cast<char>('0' + number.value);
    return to + 2;
  }
  return Place(to, Dec{number.value});
}

// Presents the list as a definition source, so that both forms of the report share one path.
// Walking a list in memory cannot fail, hence the constant 0.
int AlertReportWriter::WriteReport(const store::AlertList& alerts, const char* reportFileName) {
  return WriteReport(
      [&alerts](const std::function<void(const store::AlertEntry&)>& write) {
        for (const store::AlertEntry* entry = alerts.head(); entry != nullptr;
             entry = entry->next) {
          write(*entry);
        }
        return 0;
      },
      reportFileName);
}

int AlertReportWriter::WriteReport(const DefinitionSource& definitions,
                                   const char* reportFileName) {
  WriteHeading(reportFileName);
  // The count belongs to this call and the callback holds a reference to it, so a source may use
  // the callback only until it returns.
  int number = 1;
  const int handed = definitions(
      [this, &number](const store::AlertEntry& entry) { WriteDefinition(entry, number++); });
  // Flush stands first in the condition so that it runs even when the source failed: the
  // definitions handed over before the fault still reach the file.
  return Flush() == 0 && handed == 0 ? 0 : 1;
}

// The heading goes out at once: a file that refuses writes is noticed at its first line, before
// a single definition is formatted.
void AlertReportWriter::WriteHeading(const char* reportFileName) {
  Emit(Text(msg::kFileLabel), "  ", std::string_view(reportFileName), "\r\n");
  Flush();
}

// Writes one definition's block: number, names, then the parts of its body. The caller supplies
// the number, so blocks formatted apart can still be numbered in sequence.
void AlertReportWriter::WriteDefinition(const store::AlertEntry& entry, int number) {
  Emit("\r\n\r\n\r\n", Text(msg::kDefinitionHeading), " ", Dec(number), "\r\n");
  Emit(Text(msg::kName1Label), "   ", TextOf(entry.name1), "\r\n");
  Emit(Text(msg::kName2Label), "   ", TextOf(entry.name2), "\r\n");
  Emit(Text(msg::kCommentLabel), "  ", TextOf(entry.name3), "\r\n");
  // A loaded definition whose body was never needed is decoded for its block alone, so the
  // report of a whole file does not keep every body.
  std::unique_ptr<store::AlertBody> decoded;
  if (!entry.body && !entry.record.empty())
    decoded = store::DecodeRecord(entry.record);
  // A body the entry already holds is used as it is. Otherwise found points into decoded, which
  // must therefore live until the end of this method.
  const store::AlertBody* found = entry.body ? entry.body.get() : decoded.get();
  // A definition with neither a body nor a record that decodes still has its number and names in
  // the report.
  if (found == nullptr)
    return;
  const store::AlertBody& body = *found;
  if (body.productSet)
    WriteProductSet(*body.productSet);
  // These two parts are written for every body, the probable causes even when there are none; the
  // others appear only when they are present.
  WriteGenericAlertData(body.alertData);
  WriteProbableCauses(body.probableCauses.get());
  // The cause subvectors come out in key order, and WriteCauseSubvector passes over those the body
  // lacks.
  for (const Byte key : {Byte{0x94}, Byte{0x95}, Byte{0x96}, Byte{0x97}}) {
    WriteCauseSubvector(body, key);
  }
  if (body.detailedData)
    WriteDetailedData(*body.detailedData);
  if (body.selfDefiningText)
    WriteSelfDefiningText(*body.selfDefiningText);
  if (body.feBlock)
    WriteFeBlock(*body.feBlock);
  if (body.hierarchy)
    WriteHierarchy(*body.hierarchy);
}

// ---------------------------------------------------------------------------------------------
// Product set identification (X'10').

void AlertReportWriter::WriteProductSet(const store::ProductSetId& set) {
  Emit("\r\n", Text(msg::kProductSetTitle), " ", Hex(0x10), "\r\n");
  for (const store::ProductIdentifier* identifier = set.identifiers.first(); identifier != nullptr;
       identifier = identifier->next) {
    Emit("  ", Text(msg::kProductIdentifierTitle), " ", Hex(0x11), "\r\n");
    // Folding the switch for descriptions into the lookup leaves one test below for both reasons
    // to write the plain line. With descriptions, 0x09 is followed by its text and 0x05 stands
    // alone; without them both stand alone.
    const int description =
        withDescriptions_ ? ClassificationText(identifier->classification) : kNoDescription;
    if (description != kNoDescription) {
      Emit("    ", Text(msg::kClassificationTitle), "  ", Hex(identifier->classification), " ",
           Text(description), "\r\n");
    } else {
      Emit("    ", Text(msg::kClassificationTitle), "  ", Hex(identifier->classification), "\r\n");
    }
    if (identifier->isHardware()) {
      WriteHardwareProduct(*identifier);
    } else {
      WriteSoftwareProduct(*identifier);
    }
  }
  Emit("\r\n");
}

// Every line is written, an empty subfield too (its label is then followed by two blanks). The
// format byte is written as the constant X'11', not as stored.
void AlertReportWriter::WriteHardwareProduct(const store::ProductIdentifier& identifier) {
  const store::HardwareProductId& hardware = identifier.hardware;
  Emit("      ", Text(msg::kHardwareIdHeading), " ", Hex(0x00), "\r\n");
  Emit("        ", Text(msg::kHardwareFormatLabel), "  ", Hex(0x11), "\r\n");
  Emit("          ", Text(msg::kMachineTypeLabel), "  ", TextOf(hardware.machineType), "\r\n");
  Emit("          ", Text(msg::kModelLabel), "  ", TextOf(hardware.modelNumber), "\r\n");
  Emit("          ", Text(msg::kPlantLabel), "  ", TextOf(hardware.plantOfManufacture), "\r\n");
  Emit("          ", Text(msg::kSerialNumberLabel), "  ", TextOf(hardware.sequenceNumber), "\r\n");
  // The heading speaks of a common name, but the value printed under it is the identifier's
  // hardwareLevel field.
  Emit("      ", Text(msg::kHardwareCommonNameHeading), " ", Hex(0x0E), "\r\n");
  Emit("        ", Text(msg::kHardwareNameLabel), "  ", TextOf(identifier.hardwareLevel.data),
       "\r\n");
  Emit("      ", Text(msg::kAdditionalTextHeading), " ", Hex(0x0F), "\r\n");
  Emit("        ", Text(msg::kAdditionalTextLabel), "  ", TextOf(identifier.extra.data), "\r\n");
}

// As in the hardware block, a line is written for each field even when it is empty, so every
// software identifier takes the same number of lines.
void AlertReportWriter::WriteSoftwareProduct(const store::ProductIdentifier& identifier) {
  const store::SoftwareLevel& level = identifier.softwareLevel;
  Emit("      ", Text(msg::kSoftwareCommonNameHeading), " ", Hex(0x06), "\r\n");
  Emit("        ", Text(msg::kSoftwareNameLabel), "  ", TextOf(identifier.softwareId.data), "\r\n");
  Emit("      ", Text(msg::kSoftwareLevelHeading), " ", Hex(0x04), "\r\n");
  Emit("        ", Text(msg::kVersionLabel), "  ", TextOf(level.version), "\r\n");
  Emit("        ", Text(msg::kReleaseLabel), "  ", TextOf(level.release), "\r\n");
  Emit("        ", Text(msg::kModificationLabel), "  ", TextOf(level.modification), "\r\n");
  Emit("      ", Text(msg::kAdditionalTextHeading), " ", Hex(0x0F), "\r\n");
  Emit("        ", Text(msg::kAdditionalTextLabel), "  ", TextOf(identifier.extra.data), "\r\n");
}

// ---------------------------------------------------------------------------------------------
// Generic alert data (X'92') and the code point lists.

void AlertReportWriter::WriteGenericAlertData(const store::GenericAlertData& data) {
  Emit("\r\n", Text(msg::kGenericAlertTitle), " ", Hex(0x92), "\r\n");
  const int description = withDescriptions_ ? AlertTypeText(data.alertType) : kNoDescription;
  if (description != kNoDescription) {
    Emit("  ", Text(msg::kAlertTypeLabel), "   ", Hex(data.alertType), "  ", Text(description),
         "\r\n");
  } else {
    Emit("  ", Text(msg::kAlertTypeLabel), "   ", Hex(data.alertType), "\r\n");
  }
  // The two bytes are joined without a blank to read as one code: 0x12 and 0x34 print as 1234.
  Emit("  ", Text(msg::kDescriptionCodeLabel), "   ", Hex(data.alertDescriptionCode[0]),
       Hex(data.alertDescriptionCode[1]), "\r\n");
}

// Ends the line the caller left open and writes the code points ten to a line: 12 of them give a
// line of ten and a line of two. With a count of 0 only the line end is written, and codePoints
// may then be null.
void AlertReportWriter::WriteCodePointRun(const store::CodePoint* codePoints, int count,
                                          std::string_view lineBreak) {
  for (int k = 0; k < count; ++k) {
    if (k % 10 == 0)
      Emit(lineBreak);
    const store::CodePoint& codePoint = codePoints[k];
    Emit(" ", Hex(codePoint[0]), Hex(codePoint[1]));
  }
  Emit("\r\n");
}

void AlertReportWriter::WriteProbableCauses(const store::ProbableCauseList* causes) {
  // The line is left open on purpose, since WriteCodePointRun begins with a line break or, for an
  // empty list, ends the line.
  Emit("\r\n", Text(msg::kProbableCausesTitle), " ", Hex(0x93));
  if (causes == nullptr) {
    WriteCodePointRun(nullptr, 0, "\r\n ");
    return;
  }
  WriteCodePointRun(causes->codePoints.data(), CodePointCount(causes->codePointBytes), "\r\n ");
}

// Writes one of the four cause parts, or nothing at all when the body lacks it. Key 0x97 has no
// cause codes: causes stays null for it and only the actions are written.
void AlertReportWriter::WriteCauseSubvector(const store::AlertBody& body, Byte key) {
  const store::CodePointList* causes = nullptr;
  const store::CodePointList* actions = nullptr;
  int heading = 0;
  switch (key) {
    case 0x94:
    case 0x95:
    case 0x96: {
      const store::CauseSubvector* subvector = store::CauseSubvectorOf(body, key);
      if (subvector == nullptr)
        return;
      heading = CauseHeading(key);
      causes = &subvector->causes;
      actions = &subvector->actions;
      break;
    }
    case 0x97:
      if (!body.causeUndetermined)
        return;
      heading = msg::kCauseUndeterminedTitle;
      actions = &body.causeUndetermined->actions;
      break;
    default:
      return;
  }
  // Past the switch, heading and actions are set in every case that reaches this line, so only
  // causes needs a test.
  Emit("\r\n", Text(heading), " ", Hex(key), "\r\n");
  if (causes != nullptr) {
    Emit("  ", Text(msg::kCauseCodesLabel), " ", Hex(0x01));
    WriteCodePointList(*causes);
  }
  Emit("  ", Text(msg::kActionCodesLabel), " ", Hex(0x81));
  WriteCodePointList(*actions);
}

// The code points come first as one run, then the details slot by slot. A slot holds a chain of
// data elements or one product index element; a slot with neither adds no line.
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
  Emit("      ", Text(msg::kProductSetIndexTitle), "  ", Hex(0x83), "\r\n");
  // The plain report shows the qualifier as a single byte; the report with descriptions writes
  // product code, flag and index on separate lines in its place.
  if (!withDescriptions_) {
    Emit("        ", Text(msg::kQualifierLabel), "  ", Hex(store::QualifierByteOf(element)),
         "\r\n");
    return;
  }
  const int code = IndexProductCodeText(element.productCode);
  if (code != kNoDescription) {
    Emit("        ", Text(msg::kProductCodeLabel), "  ", Hex(element.productCode), " ", Text(code),
         "\r\n");
  } else {
    Emit("        ", Text(msg::kProductCodeLabel), "  ", Hex(element.productCode), "\r\n");
  }
  Emit("        ", Text(msg::kProductFlagLabel), "  ", Hex(element.productFlag), " ",
       Text(ProductFlagText(element.productFlag)), "\r\n");
  Emit("        ", Text(msg::kProductIndexLabel), "  ", Hex(element.productIndex), "\r\n");
}

// ---------------------------------------------------------------------------------------------
// Detailed data elements (X'82') and the detailed data subvector (X'98').

void AlertReportWriter::WriteDetailedDataChain(const store::DetailedDataElement* first) {
  for (const store::DetailedDataElement* element = first; element != nullptr;
       element = element->next) {
    WriteDataElement(*element);
  }
}

// Unlike the product index element, this one shows the qualifier byte in both kinds of report;
// descriptions add its three parts, indented below it.
void AlertReportWriter::WriteDataElement(const store::DetailedDataElement& element) {
  Emit("      ", Text(msg::kDataElementTitle), " ", Hex(0x82), "\r\n");
  Emit("        ", Text(msg::kQualifierLabel), "  ", Hex(store::QualifierByteOf(element)), "\r\n");
  if (!withDescriptions_) {
    Emit("        ", Text(msg::kDataEncodingLabel), "  ", Hex(element.dataEncoding), "\r\n");
  } else {
    const int code = ElementProductCodeText(element.productCode);
    if (code != kNoDescription) {
      Emit("          ", Text(msg::kProductCodeLabel), "  ", Hex(element.productCode), " ",
           Text(code), "\r\n");
    } else {
      Emit("          ", Text(msg::kProductCodeLabel), "  ", Hex(element.productCode), "\r\n");
    }
    Emit("          ", Text(msg::kProductFlagLabel), "  ", Hex(element.productFlag), " ",
         Text(ProductFlagText(element.productFlag)), "\r\n");
    Emit("          ", Text(msg::kProductIndexLabel), "  ", Hex(element.productIndex), "\r\n");
    const int encoding = EncodingText(element.dataEncoding);
    if (encoding != kNoDescription) {
      Emit("        ", Text(msg::kDataEncodingLabel), "  ", Hex(element.dataEncoding), " ",
           Text(encoding), "\r\n");
    } else {
      Emit("        ", Text(msg::kDataEncodingLabel), "  ", Hex(element.dataEncoding), "\r\n");
    }
  }
  Emit("        ", Text(msg::kDataIdLabel), "  ", Hex(element.dataId), "\r\n");
  // The label's line stays open for WriteElementData, which writes only the value; the line end
  // follows here.
  Emit("        ", Text(msg::kDetailedDataTitle), "  ");
  WriteElementData(element);
  Emit("\r\n");
}

void AlertReportWriter::WriteElementData(const store::DetailedDataElement& element) {
  // The empty flag is tested before the encoding, so an element marked empty shows the placeholder
  // whatever its data bytes hold.
  if (element.emptyFlag != 0) {
    Emit("  ", Text(msg::kEmptyPlaceholder));
  } else if (element.dataEncoding == 0x11) {
    // Characters run to the first zero byte or the end of the array; the element's length is not
    // consulted.
    Emit(TextOf(element.data));
  } else if (element.dataEncoding == 0x00) {
    // The length counts the data bytes + 3; the element holds at most 44 of them.
    const int count = std::clamp(element.length - 3, 0, store::kDetailDataBytes);
    for (int i = 0; i < count; ++i)
      Emit(Hex(element.data[static_cast<std::size_t>(i)]));
  } else {
    // Every remaining encoding lands here, not just 0x01, and the number is taken from the first
    // four bytes whatever the length says.
    Emit(Dec(BinaryNumberOf(element)));
  }
}

void AlertReportWriter::WriteDetailedData(const store::DetailedDataSubvector& subvector) {
  Emit("\r\n", Text(msg::kDetailedDataCountTitle), " ", Hex(0x98), "\r\n");
  WriteDetailedDataChain(subvector.elements.first());
}

// ---------------------------------------------------------------------------------------------
// Self-defining text (X'31'). A text read from a file without its X'21' or X'12' subfield
// leaves out the lines that print that subfield.

void AlertReportWriter::WriteSelfDefiningText(const store::SelfDefiningText& text) {
  Emit("\r\n", Text(msg::kSelfDefiningTextTitle), " ", Hex(0x31), "\r\n");
  Emit("  ", Text(msg::kCodedCharacterSetLabel), " ", Hex(0x02), "\r\n");
  // Two codes of four digits each, the character set and the code page, with one blank between
  // them.
  Emit("    ", Hex(text.characterSetId[0]), Hex(text.characterSetId[1]), " ",
       Hex(text.codePageId[0]), Hex(text.codePageId[1]), "\r\n");
  Emit("  ", Text(msg::kTextReportLabel), " ", Hex(0x30), "\r\n");
  Emit("    ", TextOf(text.text), "\r\n");
  if (text.subfieldX21) {
    const Byte value = text.subfieldX21->value;
    Emit("  ", Text(msg::kSenderIdReportLabel), " ", Hex(0x21), "\r\n");
    const int description = withDescriptions_ ? SenderIdText(value) : kNoDescription;
    if (description != kNoDescription) {
      Emit("    ", Hex(value), " ", Text(description), "\r\n");
    } else {
      Emit("    ", Hex(value), "\r\n");
    }
  }
  if (text.subfieldX12) {
    const auto& characters = text.subfieldX12->characters;
    Emit("  ", Text(msg::kLanguageIdReportLabel), " ", Hex(0x12), "\r\n");
    // The three characters are taken by position, without looking for a terminating zero as TextOf
    // does.
    Emit("    ", Char(characters[0]), Char(characters[1]), Char(characters[2]), "\r\n");
  }
}

// ---------------------------------------------------------------------------------------------
// The X'FE' block.

namespace {

// Where the parts of an X'FE' entry or sub-entry go: the sub-entry's lines are indented two
// more and carry their own labels.
struct FeLayout {
  std::string_view indent;     // before the format and data labels
  std::string_view lineBreak;  // before each line of data items
  int formatLabel;             // message before the format's name
  int dataLabel;               // message before the data
};

constexpr FeLayout kEntryLayout{"  ", "\r\n    ", msg::kSubvectorFormatLabel,
                                msg::kSubvectorDataLabel};
constexpr FeLayout kSubEntryLayout{"    ", "\r\n      ", msg::kSubfieldFormatLabel,
                                   msg::kSubfieldDataLabel};

}  // namespace

void AlertReportWriter::WriteFeBlock(const store::FeBlock& block) {
  for (const store::FeEntry* entry = block.entries.first(); entry != nullptr; entry = entry->next) {
    Emit("\r\n", Text(msg::kAdditionalSubvectorTitle), " ", Hex(entry->key), "\r\n");
    // The entry's own data comes before its sub-entries, whose numbers start again at 1 for each
    // entry.
    WriteFeData(entry->dataFormat, entry->data, entry->dataLength, 0);
    int number = 1;
    for (const store::FeSubEntry* sub = entry->subEntries.first(); sub != nullptr;
         sub = sub->next) {
      Emit("  ", Text(msg::kNumberLabel), " ", Dec(number++), "    ", Text(msg::kSubfieldKeyLabel),
           " ", Hex(sub->key), "\r\n");
      WriteFeData(sub->dataFormat, sub->data, sub->dataLength, 1);
    }
  }
}

// level 0: an entry's data, level 1: a sub-entry's.
void AlertReportWriter::WriteFeData(Byte dataFormat, const store::FeData& data, int dataLength,
                                    int level) {
  const FeLayout& layout = level == 0 ? kEntryLayout : kSubEntryLayout;
  // Without data the format line is left out too, and the placeholder takes the place of both.
  // Returning here also means the loops below have at least one item, so the open label line
  // always gets its break.
  if (dataLength == 0) {
    Emit(layout.indent, Text(layout.dataLabel), "  ", Text(msg::kEmptyPlaceholder), "\r\n");
    return;
  }
  // The loops index data up to this length, so dataLength must not be negative or larger than the
  // area.
  const auto length = static_cast<std::size_t>(dataLength);
  switch (dataFormat) {
    case store::kFeHexadecimal:
      Emit(layout.indent, Text(layout.formatLabel), "  ", Text(msg::kEncodingHexadecimal), "\r\n");
      Emit(layout.indent, Text(layout.dataLabel));
      // Sixteen bytes to a line, each followed by a blank: 20 bytes give a line of 16 and a line
      // of 4.
      for (std::size_t i = 0; i < length; ++i) {
        if (i % 16 == 0)
          Emit(layout.lineBreak);
        Emit(Hex(data[i]), " ");
      }
      break;
    case store::kFeDecimal:
      // With an odd length the last pair takes the byte after the data in the 254-byte area.
      Emit(layout.indent, Text(layout.formatLabel), "  ", Text(msg::kFormatDecimalNumbers), "\r\n");
      Emit(layout.indent, Text(layout.dataLabel));
      // The index counts bytes, two to a number, so a break at every twentieth byte puts ten
      // numbers on a line. With length 253 the last pair is bytes 252 and 253, still inside the
      // area.
      for (std::size_t i = 0; i < length; i += 2) {
        if (i % 20 == 0)
          Emit(layout.lineBreak);
        Emit(Dec2(DecimalPairOf(data, i)), " ");
      }
      break;
    default:
      // Any format that is neither hexadecimal nor decimal is written as characters, 64 to a line
      // with no blanks between them.
      Emit(layout.indent, Text(layout.formatLabel), "  ", Text(msg::kFormatCharacters), "\r\n");
      Emit(layout.indent, Text(layout.dataLabel));
      for (std::size_t i = 0; i < length; ++i) {
        if (i % 64 == 0)
          Emit(layout.lineBreak);
        Emit(Char(static_cast<char>(data[i])));
      }
      break;
  }
  // Line breaks stand before the data lines, never after them, so the last one is ended here for
  // all formats.
  Emit("\r\n");
}

// ---------------------------------------------------------------------------------------------
// Hierarchy and resource list (X'05').

void AlertReportWriter::WriteHierarchy(const store::HierarchySubvector& hierarchy) {
  // The heading is written even when both lists are missing; each list then stands or is left out
  // on its own.
  Emit("\r\n", Text(msg::kHierarchyTitle), " ", Hex(0x05), "\r\n");
  if (hierarchy.namesList)
    WriteHierarchyList(*hierarchy.namesList, true);
  if (hierarchy.resourcesList)
    WriteHierarchyList(*hierarchy.resourcesList, false);
}

// Writes either list; names selects the headings and decides whether the entries have a flag line,
// which those of the resource list do not.
void AlertReportWriter::WriteHierarchyList(const store::HierarchyList& list, bool names) {
  if (names) {
    Emit("  ", Text(msg::kNamesListHeading), " ", Hex(0x10), "\r\n");
  } else {
    Emit("  ", Text(msg::kResourceListHeading), " ", Hex(0x11), "\r\n");
  }
  Emit("    ", Text(msg::kEmptyNamesLabel), "  ", Hex(list.emptyCount), "\r\n");
  for (const store::HierarchyEntry* entry = list.entries.first(); entry != nullptr;
       entry = entry->next) {
    Emit("    ", Text(names ? msg::kNamesListTitle : msg::kResourceListTitle), "\r\n");
    Emit("      ", Text(msg::kEntryNameLabel), "  ", TextOf(entry->name), "\r\n");
    if (names) {
      if (withDescriptions_) {
        Emit("      ", Text(msg::kEntryFlagLabel), "  ", Hex(entry->entryFlag), " ",
             Text(HierarchyFlagText(entry->entryFlag)), "\r\n");
      } else {
        Emit("      ", Text(msg::kEntryFlagLabel), "  ", Hex(entry->entryFlag), "\r\n");
      }
    }
    Emit("      ", Text(msg::kEntryTypeLabel), "  ", Hex(entry->entryType), "\r\n");
  }
}

}  // namespace quentaro::report
