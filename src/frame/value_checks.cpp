/*
 * Decides whether typed values are acceptable and, if not, which message tells the operator why.
 * Simple checks return -1 for acceptance or a message number, while the hardware and software
 * checks pair the message with the label of the field at fault. Character tests go through Holds,
 * which accepts empty text, so a field that must be filled needs a test of its own. Checks that
 * drop blanks or line breaks work on a copy, leaving the caller's text as typed.
 */
#include "frame/value_checks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/text_checks.h"
#include "messages/program_messages.h"
#include "toolkit/core/string_steps.h"
#include "toolkit/core/toolkit.h"

namespace quentaro::frame {

namespace {

constexpr int kCodePointChars = 4;
// Counted in bytes of data: as characters that is 44 bytes of text, as hexadecimal 88 digits, two
// for each byte.
constexpr int kDataBytes = 44;
constexpr int kEncodingHexadecimal = 0x00;
constexpr int kEncodingBinaryNumber = 0x01;
constexpr int kEncodingCharacters = 0x11;

constexpr int kAlertTypes[] = {0x01, 0x02, 0x03, 0x10, 0x11, 0x12, 0x14, 0x15};
constexpr int kProductCodes[] = {0, 2, 5, 9};
constexpr int kIndexProductCodes[] = {0, 2, 3, 4, 5, 6, 9};
constexpr int kDataEncodings[] = {kEncodingHexadecimal, kEncodingBinaryNumber, kEncodingCharacters};
constexpr int kSenderIds[] = {0x01, 0x02, 0x11, 0x12};

// Examines the whole text, not just its first character; empty text passes.
bool Holds(int allowedMsg, const char* text) {
  return FindInvalidChar(toolkit::ToolkitText(allowedMsg), text, false) == 0;
}

// Counts bytes, so a double-byte character adds two.
int LengthOf(const char* text) { return static_cast<int>(std::strlen(text)); }

// Hexadecimal data is checked with its blanks and line breaks taken out, as the editor does.
std::string WithoutBlanks(const char* text) {
  std::string stripped(text);
  StripLineBreaks(stripped.data(), kRemoveLineBreaksAndBlanks);
  // Stripping fills the freed tail with zeros but leaves the string's size alone; without the cut
  // those zeros would still count as part of it.
  stripped.resize(std::strlen(stripped.c_str()));
  return stripped;
}

}  // namespace

// The character set is tested first, so a short text with a wrong character is told about the
// character, not its length.
int CodePointRefusal(const char* text) {
  if (!Holds(msg::kHexDigitCharacters, text))
    return msg::kOnlyHexDigits;
  if (toolkit::CountChars(text, kCodePointChars) != kCodePointChars)
    return msg::kTooFewCharacters;
  return -1;
}

int HexDigitsRefusal(const char* text) {
  return Holds(msg::kHexDigitCharacters, text) ? -1 : msg::kOnlyHexDigits;
}

bool IsOffered(int value, std::span<const int> offered) {
  return std::find(offered.begin(), offered.end(), value) != offered.end();
}

// The arrays live as long as the program, so callers may keep the spans these functions return.
std::span<const int> OfferedAlertTypes() { return kAlertTypes; }
std::span<const int> OfferedProductCodes() { return kProductCodes; }
std::span<const int> OfferedIndexProductCodes() { return kIndexProductCodes; }
std::span<const int> OfferedDataEncodings() { return kDataEncodings; }
std::span<const int> OfferedSenderIds() { return kSenderIds; }

// A product code other than 0 needs an index that reads as nonzero. With code 2, an empty text,
// "0" and "x" all give 0 from atoi and get the needs-an-index message; with code 0 an empty index
// is accepted.
int ProductIndexRefusal(int productCode, const char* indexText) {
  if (productCode != 0 && std::atoi(indexText) == 0)
    return msg::kProductCodeNeedsIndex;
  if (!Holds(msg::kProductIndexCharacters, indexText))
    return msg::kProductIndexNotADigit;
  return -1;
}

// Only blanks at the ends go, inner ones stay: "  ab " has first 2 and last 3, giving two
// characters from position 2.
std::string TrimBlanks(const char* text) {
  std::string trimmed(text);
  const auto first = trimmed.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  const auto last = trimmed.find_last_not_of(' ');
  return trimmed.substr(first, last - first + 1);
}

// Sets number only when the result is kNumber. A lone minus sign has no digits and is no number.
NumberReading ReadBinaryNumber(const char* text, std::int32_t& number) {
  const std::string_view digits(text);
  std::size_t pos = digits.starts_with('-') ? 1 : 0;
  const std::size_t count = digits.size() - pos;
  if (count < 1)
    return NumberReading::kNotNumber;
  // This is 2147483649. One more than the largest positive value would not do, because negated it
  // is -2147483648, which is still in range.
  constexpr std::int64_t kBeyond = std::int64_t{INT32_MAX} + 2;  // above every limit
  std::int64_t value = 0;
  for (; pos < digits.size(); ++pos) {
    if (digits[pos] < '0' || digits[pos] > '9')
      return NumberReading::kNotNumber;
    // Capping at every digit keeps the sum from overflowing 64 bits however long the text is, and
    // a capped value stays out of range with either sign.
    value = std::min(value * 10 + (digits[pos] - '0'), kBeyond);
  }
  if (digits.starts_with('-'))
    value = -value;
  if (value < INT32_MIN || value > INT32_MAX)
    return NumberReading::kOutOfRange;
  // Comes after the range test, so this catches only long texts with small values: "00000000001"
  // has eleven digits and is refused although it equals 1.
  if (count > 10)
    return NumberReading::kNotNumber;
  number = static_cast<std::int32_t>(value);
  return NumberReading::kNumber;
}

NumberReading BinaryNumberReading(const char* text) {
  if (!Holds(msg::kDecimalNumberCharacters, text))
    return NumberReading::kNotNumber;
  // Outer blanks are dropped before reading and a blank field counts as acceptable; a blank
  // between digits still makes the reader refuse the text.
  const std::string trimmed = TrimBlanks(text);
  std::int32_t number = 0;
  return trimmed.empty() ? NumberReading::kNumber : ReadBinaryNumber(trimmed.c_str(), number);
}

int DataElementRefusal(int encoding, const char* data) {
  switch (encoding) {
    case kEncodingHexadecimal: {
      const std::string digits = WithoutBlanks(data);
      if (!Holds(msg::kHexDigitCharacters, digits.c_str()))
        return msg::kOnlyHexDigits;
      // Measured after stripping, so blanks and line breaks used to group the digits do not count
      // towards the 88.
      if (LengthOf(digits.c_str()) > 2 * kDataBytes)
        return msg::kDataTooLong;
      return -1;
    }
    case kEncodingBinaryNumber:
      switch (BinaryNumberReading(data)) {
        case NumberReading::kNotNumber:
          return msg::kOnlyDecimalNumber;
        case NumberReading::kOutOfRange:
          return msg::kNumberOfSigned32Bits;
        case NumberReading::kNumber:
          return -1;
      }
      return -1;
    case kEncodingCharacters:
      if (!Holds(msg::kCharacterData, data))
        return msg::kTextCharacterNotAllowed;
      if (LengthOf(data) > kDataBytes)
        return msg::kTextTooLong;
      return -1;
    // An encoding outside the cases above is accepted unchecked; IsOffered with
    // OfferedDataEncodings can tell whether it is a listed one.
    default:
      return -1;
  }
}

// Fields are tested in order and the first refusal is returned, so later faults show only once
// earlier ones are corrected. The lengths are lower limits only, and an empty name is accepted.
ValueRefusal HardwareProductRefusal(const char* machineType, const char* model, const char* plant,
                                    const char* serial, const char* name) {
  if (LengthOf(machineType) < 4)
    return {msg::kMachineTypeLabel, msg::kTooFewCharacters};
  if (!Holds(msg::kDecimalNumberCharacters, machineType)) {
    return {msg::kMachineTypeLabel, msg::kOnlyDecimalNumber};
  }
  if (LengthOf(model) < 3)
    return {msg::kModelLabel, msg::kTooFewCharacters};
  if (LengthOf(plant) < 2)
    return {msg::kPlantLabel, msg::kTooFewCharacters};
  if (LengthOf(serial) < 7)
    return {msg::kSerialNumberLabel, msg::kTooFewCharacters};
  if (!Holds(msg::kCommonNameCharacters, name)) {
    return {msg::kHardwareNameLabel, msg::kNameCharacterNotAllowed};
  }
  return {};
}

ValueRefusal SoftwareProductRefusal(const char* name, const char* version, const char* release,
                                    const char* modification) {
  // Tested separately because the character check below would let an empty name through; version,
  // release and modification rely on that and may stay empty.
  if (name[0] == '\0')
    return {msg::kSoftwareNameLabel, msg::kTextRequired};
  if (!Holds(msg::kCommonNameCharacters, name)) {
    return {msg::kSoftwareNameLabel, msg::kNameCharacterNotAllowed};
  }
  if (!Holds(msg::kDecimalNumberCharacters, version))
    return {msg::kVersionLabel, msg::kOnlyDecimalNumber};
  if (!Holds(msg::kDecimalNumberCharacters, release))
    return {msg::kReleaseLabel, msg::kOnlyDecimalNumber};
  if (!Holds(msg::kDecimalNumberCharacters, modification)) {
    return {msg::kModificationLabel, msg::kOnlyDecimalNumber};
  }
  return {};
}

int ResourceNameRefusal(const char* name) {
  return Holds(msg::kResourceNameCharacters, name) ? -1 : msg::kNameCharacterNotAllowed;
}

int SelfDefiningTextRefusal(const char* text) {
  std::string stripped(text);
  // Line breaks are ignored but blanks must be in the allowed set. No resize is needed here, since
  // the check stops at the first zero byte.
  StripLineBreaks(stripped.data(), kRemoveLineBreaks);
  return Holds(msg::kSelfDefiningTextCharacters, stripped.c_str()) ? -1
                                                                   : msg::kTextCharacterNotAllowed;
}

int FeSubfieldKeyRefusal(int key) { return key == 0 ? msg::kSubfieldKeyNotZero : -1; }

int LanguageIdRefusal(const char* language) {
  if (language[0] == '\0')
    return msg::kTextRequired;
  return Holds(msg::kLanguageIdCharacters, language) ? -1 : msg::kOnlyLettersAToZ;
}

}  // namespace quentaro::frame
