#pragma once
// Builds alert definitions through the model the way the editors leave them: every count,
// length and detail slot consistent. The sample file generator, the store's tests, the fuzzer's
// seed maker and the benchmark share it.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "store/alert_model.h"

namespace quentaro::samples {

using store::Byte;
using store::CodePoint;

// A new definition with its names (entry and body), appended to the list.
store::AlertEntry& AddDefinition(store::AlertList& list, const char* name1, const char* name2,
                                 const char* name3);

void SetGenericAlert(store::AlertBody& body, Byte alertType, CodePoint descriptionCode);
store::ProbableCauseList& SetProbableCauses(store::AlertBody& body,
                                            std::initializer_list<CodePoint> codePoints);

// Puts the code points into the list and gives each slot the detail its third digit asks for:
// detailed data elements that differ by code point and position, or a product index element.
void FillCodePoints(store::CodePointList& list, std::initializer_list<CodePoint> codePoints);

// A cause subvector (key X'94', X'95' or X'96') in its place in the body, with its subfield count.
store::CauseSubvector& SetCauses(store::AlertBody& body, Byte key,
                                 std::initializer_list<CodePoint> causes,
                                 std::initializer_list<CodePoint> actions);
store::CauseUndeterminedSubvector& SetCauseUndetermined(store::AlertBody& body,
                                                        std::initializer_list<CodePoint> actions);

// Detailed data elements in each encoding; the qualifier is productCode (0, 2, 5, 9), flag, index.
std::unique_ptr<store::DetailedDataElement> TextElement(Byte dataId, const char* text,
                                                        Byte productCode = 0,
                                                        Byte productIndex = 0);
std::unique_ptr<store::DetailedDataElement> HexElement(Byte dataId, std::vector<Byte> bytes);
std::unique_ptr<store::DetailedDataElement> NumberElement(Byte dataId, long value);
std::unique_ptr<store::DetailedDataElement> EmptyElement(Byte dataId, Byte encoding);

store::DetailedDataSubvector& AddDetailedData(store::AlertBody& body,
                                              std::unique_ptr<store::DetailedDataElement> element);

// x12 three characters (or null for none), x21 the value (0 for none).
store::SelfDefiningText& SetSelfDefiningText(store::AlertBody& body, const char* text,
                                             const char* x12, Byte x21);

// Hierarchy entries; an empty name is allowed. Creates the sub-list when it is absent.
void AddHierarchyName(store::AlertBody& body, const char* name, Byte flag, Byte type);
void AddHierarchyResource(store::AlertBody& body, const char* name, Byte type);

// Product identifiers, appended to the product set (created when absent); texts as the forms
// take them (machine type 4 digits, model 3, plant 2, sequence 7; levels 2 digits each).
void AddHardwareProduct(store::AlertBody& body, Byte classification, const char* machineType,
                        const char* model, const char* plant, const char* sequence,
                        const char* level, const char* extra);
void AddSoftwareProduct(store::AlertBody& body, Byte classification, const char* identity,
                        const char* version, const char* release, const char* modification,
                        const char* extra);

// X'FE' entries and sub-entries; the block is created when absent.
store::FeEntry& AddFeEntry(store::AlertBody& body, Byte key, Byte format, std::vector<Byte> data);
store::FeSubEntry& AddFeSubEntry(store::FeEntry& entry, Byte key, Byte format,
                                 std::vector<Byte> data);
std::vector<Byte> Characters(const char* text);

// What the editors leave when the operator leaves a definition: the summary counts, the block
// lengths and the product set length.
void Finish(store::AlertBody& body);

// The bundled sample: six definitions that together carry every block kind and every digit of
// the detail rule.
void BuildSampleList(store::AlertList& list);

// One definition that carries every block kind and every digit of the detail rule; serial makes
// its key unique.
std::unique_ptr<store::AlertEntry> BuildEveryBlockDefinition(int serial);

}  // namespace quentaro::samples
