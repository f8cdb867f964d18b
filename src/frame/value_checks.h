#pragma once
// The checks the editors make of a value once the operator leaves its form, as plain functions
// of the value, so that whatever else takes values in (the import of the JSON form) refuses
// them with the same messages. Each returns the message of the refusal (the second line of the
// input-error box), or -1 when the value passes. Allowed-character sets are the message texts
// the editors use, looked up literally (FindInvalidChar).

#include <cstdint>
#include <span>
#include <string>

namespace quentaro::frame {

// A refusal with its subject: the label of the field concerned (-1: the value itself is shown)
// and the message.
struct ValueRefusal {
  int subjectMsg = -1;
  int errorMsg = -1;
  explicit operator bool() const { return errorMsg != -1; }
};

// A typed code point: hexadecimal digits only, and four of them.
int CodePointRefusal(const char* text);

// Hexadecimal digits only (data IDs, types, keys, hexadecimal data).
int HexDigitsRefusal(const char* text);

// A value that must be one of the editor's choices.
bool IsOffered(int value, std::span<const int> offered);

// The choices of the editors' coded fields.
std::span<const int> OfferedAlertTypes();
std::span<const int> OfferedProductCodes();       // of a detailed data element
std::span<const int> OfferedIndexProductCodes();  // of a product set index element
std::span<const int> OfferedDataEncodings();
std::span<const int> OfferedSenderIds();

// The product set index of a detail: an index digit from 0 to 7, and not 0 with a product code.
int ProductIndexRefusal(int productCode, const char* indexText);

// The data of a detailed data element in the text form its encoding is edited in: hexadecimal
// digits (at most 44 bytes), a decimal binary number, or characters (at most 44).
int DataElementRefusal(int encoding, const char* data);

// How the text of a binary number reads: an optional '-' and 1 to 10 digits whose value fits a
// signed 32-bit number. Digits whose value does not fit are out of range; more than 10 digits of
// a value that fits (leading zeros) are no number.
enum class NumberReading { kNumber, kNotNumber, kOutOfRange };
NumberReading ReadBinaryNumber(const char* text, std::int32_t& number);

// How the data of a binary number element reads as its editor takes it: decimal-number
// characters only, blanks at either end passed over; an empty (or blank) text stands for no
// data and passes.
NumberReading BinaryNumberReading(const char* text);

// The text without the blanks at either end.
std::string TrimBlanks(const char* text);

// The texts of a hardware product identifier and of a software product identifier.
ValueRefusal HardwareProductRefusal(const char* machineType, const char* model, const char* plant,
                                    const char* serial, const char* name);
ValueRefusal SoftwareProductRefusal(const char* name, const char* version, const char* release,
                                    const char* modification);

// A hierarchy or resource name: the characters of resource names.
int ResourceNameRefusal(const char* name);

// The key of an X'FE' subfield: any but 00 (an entry's key may be 00).
int FeSubfieldKeyRefusal(int key);

// The self-defining text (its line breaks do not count) and its language ID.
int SelfDefiningTextRefusal(const char* text);
int LanguageIdRefusal(const char* language);

}  // namespace quentaro::frame
