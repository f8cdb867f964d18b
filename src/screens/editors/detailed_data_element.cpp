// The detailed data entry form.
#include "screens/editors/detailed_data_element.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "frame/common_services.h"
#include "frame/value_checks.h"
#include "messages/program_messages.h"
#include "screens/kit/choice_table.h"
#include "screens/kit/form_run.h"
#include "screens/kit/form_scope.h"
#include "screens/kit/input_checks.h"
#include "screens/kit/long_text_field.h"
#include "screens/kit/vocabulary.h"
#include "store/derived_counts.h"
#include "store/hex_text.h"
#include "toolkit/forms/forms.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::screens {

namespace {

using store::Byte;
using store::DetailedDataElement;
using store::kDetailDataBytes;

// The form's geometry, relative to its top left corner.
constexpr int kFormRows = 12;
constexpr int kFormCols = 65;
constexpr int kPopupRowOffset = 8;  // the choice menus and the data pop-up open here
constexpr int kPopupColOffset = 32;
// With a caption at the left of row 0 the entry number moves to column 30; without one it starts
// at column 0.
constexpr int kEntryLabelColWithCaption = 30;
constexpr int kDataIdLabelCol = 30;
constexpr int kDataShownChars = 44;
constexpr int kDisplayBytes = 80;
constexpr int kPopupRows = 4;
constexpr int kPopupCols = 45;

// The hexadecimal walk reads at most this many positions of the working text.
constexpr int kHexWalkPositions = kDataTextBytes - 1;
// A stored number takes four bytes whatever its size, so 5 becomes X'00000005'.
constexpr int kBinaryNumberBytes = 4;

constexpr kit::Choice kProductCodes[] = {{msg::kProductCode0, 0},
                                         {msg::kProductCode2, 2},
                                         {msg::kProductCode5, 5},
                                         {msg::kProductCode9, 9}};
constexpr kit::Choice kEncodings[] = {{msg::kEncodingHexadecimal, kEncodingHexadecimal},
                                      {msg::kEncodingBinaryNumber, kEncodingBinaryNumber},
                                      {msg::kEncodingCharacters, kEncodingCharacters}};

bool IsOfferedEncoding(int encoding) {
  return encoding == kEncodingHexadecimal || encoding == kEncodingBinaryNumber ||
         encoding == kEncodingCharacters;
}

// ---------------------------------------------------------------------------------------------
// Loading.

void LoadHexadecimal(const DetailedDataElement& element, std::size_t count, char* text) {
  // Byte i lands at positions 2i and 2i + 1 with no separator, so the largest element, 44 bytes,
  // fills 88 of the 133 positions.
  for (std::size_t i = 0; i < count; ++i)
    store::FormatHexByte(element.data[i], text + 2 * i);
}

// Takes no count: the four bytes are read big-endian even when the element's length covers fewer
// data bytes.
void LoadBinaryNumber(const DetailedDataElement& element, char* text, std::size_t size) {
  const auto bits = static_cast<std::uint32_t>(element.data[0]) << 24 |
                    static_cast<std::uint32_t>(element.data[1]) << 16 |
                    static_cast<std::uint32_t>(element.data[2]) << 8 |
                    static_cast<std::uint32_t>(element.data[3]);
  // The cast back to a signed type makes the top bit the sign, so X'FFFFFFFE' is shown as -2.
  std::snprintf(text, size, "%d", static_cast<std::int32_t>(bits));
}

// Adds no terminator itself. It relies on the text buffer being all zeros beforehand, as
// LoadDetailedDataValues hands it over.
void LoadCharacters(const DetailedDataElement& element, std::size_t count, char* text) {
  for (std::size_t i = 0; i < count && element.data[i] != 0; ++i) {
    text[i] = static_cast<char>(element.data[i]);
  }
}

// ---------------------------------------------------------------------------------------------
// Storing.

void StoreCharacters(const char* text, DetailedDataElement& element) {
  // The working text can hold 132 characters, the element 44 bytes. The form refuses longer text
  // before storing, but this function is also reached through StoreDetailedDataValues, which
  // checks nothing, so the cap protects the copy.
  const int count = std::min(static_cast<int>(std::strlen(text)), kDetailDataBytes);
  std::memcpy(element.data.data(), text, static_cast<std::size_t>(count));
  store::SetElementDataLength(element, count);
}

// Digit pairs into bytes; blanks and line breaks between them are passed over, and a digit left
// on its own makes a byte of its own (ABC gives X'AB' X'0C').
void StoreHexadecimal(const char* text, DetailedDataElement& element) {
  std::size_t count = 0;
  int pos = 0;
  // Three limits end the walk: the end of the working text, its terminator, and a full element.
  // The last keeps the write to data[count] inside the 44 bytes.
  while (pos < kHexWalkPositions && text[pos] != '\0' &&
         count < static_cast<std::size_t>(kDetailDataBytes)) {
    Byte value = 0;
    // The result is how many digits were used, and pos moves on by that many. For "12 3" the walk
    // stores X'12', steps over the blank at position 2, then stores X'03' from the single digit.
    const int digits = store::ReadHexByte(text + pos, value);
    if (digits == 0) {
      // A blank or line break; after the checks nothing else can stand here.
      ++pos;
      continue;
    }
    element.data[count++] = value;
    pos += digits;
  }
  store::SetElementDataLength(element, static_cast<int>(count));
}

// Text that is blank or does not read as a signed 32-bit number leaves the element with no data
// bytes; the caller has already zeroed them.
void StoreBinaryNumber(const char* text, DetailedDataElement& element) {
  const std::string trimmed = frame::TrimBlanks(text);
  std::int32_t number = 0;
  if (trimmed.empty() ||
      frame::ReadBinaryNumber(trimmed.c_str(), number) != frame::NumberReading::kNumber) {
    store::SetElementDataLength(element, 0);
    return;
  }
  // Most significant byte first, matching LoadBinaryNumber: 258 is stored as X'00000102', and -2
  // as X'FFFFFFFE'. Changing the order in one of the two would alter numbers on a load and store.
  const auto bits = static_cast<std::uint32_t>(number);
  for (std::size_t i = 0; i < 4; ++i)
    element.data[i] = static_cast<Byte>(bits >> (24 - 8 * i));
  store::SetElementDataLength(element, kBinaryNumberBytes);
}

}  // namespace

// The value-initialized buffers start as zeros, so a text that is not filled, or filled only in
// part, is still terminated.
DetailedDataValues LoadDetailedDataValues(const DetailedDataElement& element) {
  DetailedDataValues values;
  values.productCode = element.productCode;
  values.productFlag = element.productFlag;
  values.dataEncoding = element.dataEncoding;
  // The index is three bits in the file: one digit.
  values.indexText[0] = static_cast<char>('0' + (element.productIndex & 0x07));
  store::FormatHexByte(element.dataId, values.dataIdText.data());
  // The length includes three bytes besides the data, so 4 means one data byte and 47 means 44. A
  // zero-filled element has length 0; without this exit the subtraction below would give -3, which
  // turns into a huge count in the unsigned cast.
  if (element.length < 4)
    return values;
  // A length byte read from a file may claim more than the 44 bytes an element holds.
  const auto count = static_cast<std::size_t>(std::min(element.length - 3, kDetailDataBytes));
  char* text = values.dataText.data();
  switch (element.dataEncoding) {
    case kEncodingCharacters:
      LoadCharacters(element, count, text);
      break;
    case kEncodingHexadecimal:
      LoadHexadecimal(element, count, text);
      break;
    case kEncodingBinaryNumber:
      LoadBinaryNumber(element, text, values.dataText.size());
      break;
    // The text stays empty for an encoding the form does not offer. StoreDetailedDataValues
    // therefore has to keep such data itself, since it cannot be rebuilt from the text.
    default:
      break;
  }
  return values;
}

// Does no validation: the caller has run the form's checks or passes values that came from
// LoadDetailedDataValues.
void StoreDetailedDataValues(const DetailedDataValues& values, DetailedDataElement& element) {
  // Must be worked out before dataEncoding is overwritten below, or the comparison would always
  // hold. An element of encoding X'05' left at X'05' keeps its bytes; switched to X'11' it loses
  // them and takes the typed text.
  const bool keepsData =
      values.dataEncoding == element.dataEncoding && !IsOfferedEncoding(element.dataEncoding);
  element.productCode = static_cast<Byte>(values.productCode);
  element.productFlag = static_cast<Byte>(values.productFlag);
  // An empty index gives 0.
  element.productIndex = static_cast<Byte>(std::atoi(values.indexText.data()));
  // Cleared first so that an empty data ID text, which has no digit to read, does not leave the
  // old ID in place.
  element.dataId = 0;
  store::ReadHexByte(values.dataIdText.data(), element.dataId);
  element.dataEncoding = static_cast<Byte>(values.dataEncoding);
  if (keepsData)
    return;
  // The store functions write just the bytes they need. Without this, shortening ten characters to
  // two would leave eight old bytes behind the new data.
  element.data.fill(0);
  const char* text = values.dataText.data();
  switch (values.dataEncoding) {
    case kEncodingCharacters:
      StoreCharacters(text, element);
      break;
    case kEncodingHexadecimal:
      StoreHexadecimal(text, element);
      break;
    // For values edited in the form this is the binary number: an encoding that is not offered can
    // only be the element's own, unchanged, and that case has returned above.
    default:
      StoreBinaryNumber(text, element);
      break;
  }
}

namespace {

// ---------------------------------------------------------------------------------------------
// The form.

// What the form is built over, kept for all its runs.
struct DataForm {
  // References, because the form's fields are given the addresses of these buffers; the objects
  // must outlive the form.
  DetailedDataValues& values;
  std::array<char, kDisplayBytes>& display;
  kit::LongTextDescriptor& descriptor;
  // Null until BuildForm sets them. The checks are built afterwards and copy these pointers to
  // tell which field a refusal concerns.
  toolkit::FormField* indexField = nullptr;
  toolkit::FormField* dataIdField = nullptr;
  toolkit::FormField* dataField = nullptr;
};

// The menu's place is counted from the form's corner: a form at row 9, column 12 opens its menus
// at row 17, column 44.
void AppendChoiceField(int row, int col, int titleMsg, int top, int left,
                       std::span<const kit::Choice> choices, int& value) {
  kit::AppendChoiceTableField({.row = row,
                               .col = col,
                               .value = &value,
                               .popup = {.titleMsg = titleMsg,
                                         .popupRow = top + kPopupRowOffset,
                                         .popupCol = left + kPopupColOffset},
                               .choices = choices});
}

void AppendHeading(const char* caption, int entryNumber) {
  // Where char is signed, X'FF' reads as -1 and would not equal 0xFF, hence the cast. The null
  // test has to come first.
  const bool hasCaption = caption != nullptr && static_cast<unsigned char>(caption[0]) != 0xFF;
  if (hasCaption) {
    toolkit::AppendFormLabel({.row = 0, .col = 0}, toolkit::ToolkitText(msg::kCodePointLabel));
    toolkit::AppendFormLabel({.row = 0, .col = TextLength(msg::kCodePointLabel) + 2}, caption);
  }
  if (entryNumber == 0)
    return;
  const int col = hasCaption ? kEntryLabelColWithCaption : 0;
  toolkit::AppendFormLabel({.row = 0, .col = col}, toolkit::ToolkitText(msg::kNumberLabel));
  const std::string number = std::to_string(entryNumber);
  toolkit::AppendFormLabel({.row = 0, .col = col + TextLength(msg::kNumberLabel) + 2},
                           number.c_str());
}

// Needs an open FormScope and appends to that form.
void BuildForm(DataForm& form, const char* caption, int top, int left, int entryNumber) {
  DetailedDataValues& values = form.values;
  AppendHeading(caption, entryNumber);
  toolkit::AppendFormLabel({.row = 1, .col = 0}, toolkit::ToolkitText(msg::kProductCodeLabel));
  AppendChoiceField(2, 0, msg::kProductCodeLabel, top, left, kProductCodes, values.productCode);
  toolkit::AppendFormLabel({.row = 3, .col = 0}, toolkit::ToolkitText(msg::kProductFlagLabel));
  AppendChoiceField(3, TextLength(msg::kProductFlagLabel) + 2, msg::kProductFlagLabel, top, left,
                    kit::kProductFlagChoices, values.productFlag);
  toolkit::AppendFormLabel({.row = 4, .col = 0}, toolkit::ToolkitText(msg::kProductIndexLabel));
  form.indexField =
      toolkit::AppendTextField({.row = 4,
                                .col = TextLength(msg::kProductIndexLabel) + 2,
                                .width = 1,
                                .flags = kVerifiedFieldFlags,
                                .buffer = values.indexText.data(),
                                .allowed = toolkit::ToolkitText(msg::kProductIndexCharacters)});
  toolkit::AppendFormLabel({.row = 4, .col = kDataIdLabelCol},
                           toolkit::ToolkitText(msg::kDataIdLabel));
  form.dataIdField =
      toolkit::AppendTextField({.row = 4,
                                .col = TextLength(msg::kDataIdLabel) + kDataIdLabelCol + 2,
                                .width = 2,
                                .flags = kVerifiedFieldFlags,
                                .buffer = values.dataIdText.data(),
                                .allowed = toolkit::ToolkitText(msg::kHexDigitCharacters)});
  toolkit::AppendFormLabel({.row = 5, .col = 0}, toolkit::ToolkitText(msg::kDataEncodingLabel));
  AppendChoiceField(5, TextLength(msg::kDataEncodingLabel) + 2, msg::kDataEncodingLabel, top, left,
                    kEncodings, values.dataEncoding);
  toolkit::AppendFormLabel({.row = 6, .col = 0}, toolkit::ToolkitText(msg::kDetailedDataTitle));
  // The field shows the short display buffer, while the descriptor points to the full working
  // text. A change to that text shows up here after the run step copies its start again.
  form.dataField = kit::AppendLongTextField(7, 0, form.display.data(), form.descriptor);
}

bool HasInvalidChar(int allowedMsg, const char* text) {
  return frame::FindInvalidChar(toolkit::ToolkitText(allowedMsg), text, false) != 0;
}

int DataLengthOf(const char* text) { return static_cast<int>(std::strlen(text)); }

}  // namespace

kit::FormEnd EditDetailedDataElement(DetailedDataElement& element, const char* caption, int top,
                                     int left, int entryNumber, int filterFlags, int keyHelpFlags,
                                     bool storeAlways) {
  // Kept apart from the edited copy so that storeAlways can store what the element held on entry,
  // without anything typed in a declined form.
  const DetailedDataValues initial = LoadDetailedDataValues(element);
  DetailedDataValues values = initial;
  std::array<char, kDisplayBytes> display{};
  kit::LongTextDescriptor descriptor{
      top + kPopupRowOffset,   left + kPopupColOffset, kPopupRows,     kPopupCols,
      msg::kDetailedDataTitle, values.dataText.data(), kDataTextBytes, kDataShownChars};
  char* data = values.dataText.data();
  // A reference, so the checks see the encoding chosen in the latest run, not the one the element
  // came with.
  const int& encoding = values.dataEncoding;
  int result = 0;
  kit::FormEnd last;
  {
    const kit::FormScope scope;
    DataForm form{values, display, descriptor};
    BuildForm(form, caption, top, left, entryNumber);
    // Without an entry number there is no list to act on, so the filter and the entry key flags
    // are both left out.
    const toolkit::FormKeyRoutine filter =
        entryNumber != 0 ? frame::FormKeyFilterRoutine(filterFlags) : toolkit::FormKeyRoutine{};
    const int keyFlags = entryNumber != 0 ? kEntryFormKeyFlags : 0;
    // Runs again after a refused input. Each run overwrites last, so the action of a refused run
    // does not reach the caller.
    const auto run = [&] {
      // The data field shows the working text as it is now: a check may have taken the blanks
      // out of hexadecimal data.
      kit::CopyLongTextStart(display.data(), data, kDataShownChars);
      frame::ShowKeyHelp(keyHelpFlags);
      // With an entry number Ins, Del and the page keys act on the elements.
      last = kit::RunFormWithHelp(
          entryNumber != 0 ? kit::kHelpEntryForm : toolkit::kHelpForm,
          {.titleMsg = msg::kDataElementTitle,
           .place = toolkit::FullBufferPlace(
               {.top = top, .left = left, .height = kFormRows, .width = kFormCols}),
           .askIfChanged = kAskIfChanged,
           .keyFlags = keyFlags,
           .keyRoutine = filter});
      return last.result;
    };
    // A check that returns true refuses the input. Order matters for hexadecimal data: the length
    // check counts digits and relies on the blanks having been taken out by the check before it.
    const kit::InputCheck checks[] = {
        {[&] { return HasInvalidChar(msg::kProductIndexCharacters, values.indexText.data()); },
         msg::kProductIndexCharacters, nullptr, msg::kProductIndexNotADigit, form.indexField},
        {[&] { return HasInvalidChar(msg::kHexDigitCharacters, values.dataIdText.data()); },
         msg::kDataIdLabel, nullptr, msg::kOnlyHexDigits, form.dataIdField},
        {[&] {
           // Blanks are removed for hexadecimal data alone; in character data they belong to the
           // content.
           if (encoding != kEncodingHexadecimal)
             return false;
           // Changes the working text itself. 44 pairs with a blank between them are 131
           // characters, and 88 once stripped, which is exactly the limit of the next check.
           frame::StripLineBreaks(data, frame::kRemoveLineBreaksAndBlanks);
           return HasInvalidChar(msg::kHexDigitCharacters, data);
         },
         -1, data, msg::kOnlyHexDigits, form.dataField},
        {[&] {
           return encoding == kEncodingHexadecimal && DataLengthOf(data) > 2 * kDetailDataBytes;
         },
         -1, data, msg::kDataTooLong, form.dataField},
        {[&] {
           return encoding == kEncodingBinaryNumber &&
                  frame::BinaryNumberReading(data) == frame::NumberReading::kNotNumber;
         },
         -1, data, msg::kOnlyDecimalNumber, form.dataField},
        {[&] {
           // Tested apart from text that is no number, so that the operator gets a fitting
           // message: 2147483648 is a number, but one above the largest signed 32-bit value.
           return encoding == kEncodingBinaryNumber &&
                  frame::BinaryNumberReading(data) == frame::NumberReading::kOutOfRange;
         },
         -1, data, msg::kNumberOfSigned32Bits, form.dataField},
        {[&] {
           return encoding == kEncodingCharacters && HasInvalidChar(msg::kCharacterData, data);
         },
         -1, data, msg::kTextCharacterNotAllowed, form.dataField},
        {[&] { return encoding == kEncodingCharacters && DataLengthOf(data) > kDetailDataBytes; },
         -1, data, msg::kTextTooLong, form.dataField},
    };
    result = kit::RunCheckedForm(run, checks);
  }
  // The element is first written here, after the form's scope has ended; until then all typing
  // went to the copy.
  if (result == 1) {
    StoreDetailedDataValues(values, element);
  } else if (storeAlways) {
    StoreDetailedDataValues(initial, element);
  }
  frame::CloseInputError();
  return {result, last.action};
}

}  // namespace quentaro::screens
