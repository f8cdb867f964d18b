#pragma once
// The program messages of the alert report: its file name, its question, its failure and every
// label it writes. The value texts of the report with descriptions are numbered in the writer's
// tables.

namespace quentaro::report {

// The command.
inline constexpr int kReportExtension = 212;   // the report file's extension, with its dot
inline constexpr int kCannotWriteReport = 213;  // the report file cannot be created or written
inline constexpr int kReportQuestionTitle = 215;
inline constexpr int kYesText = 234;
inline constexpr int kNoText = 235;
inline constexpr int kErrorTitle = 86;
inline constexpr int kKeyHelpMenus = 201;  // key-help flags of menus and forms

// The heading and the definition block.
inline constexpr int kFileLabel = 19;
inline constexpr int kDefinitionHeading = 214;
inline constexpr int kName1Label = 27;
inline constexpr int kName2Label = 29;
inline constexpr int kName3Label = 2;

// Product set identification.
inline constexpr int kProductSetHeading = 36;
inline constexpr int kProductIdentifierHeading = 132;
inline constexpr int kClassificationLabel = 137;
inline constexpr int kHardwareIdHeading = 219;
inline constexpr int kHardwareFormatLabel = 217;
inline constexpr int kMachineTypeLabel = 148;
inline constexpr int kModelLabel = 151;
inline constexpr int kPlantLabel = 149;
inline constexpr int kSequenceLabel = 150;
inline constexpr int kHardwareLevelHeading = 218;
inline constexpr int kHardwareLevelLabel = 152;
inline constexpr int kExtraHeading = 220;
inline constexpr int kExtraLabel = 153;
inline constexpr int kSoftwareIdHeading = 221;
inline constexpr int kSoftwareIdLabel = 155;
inline constexpr int kSoftwareLevelHeading = 222;
inline constexpr int kVersionLabel = 157;
inline constexpr int kReleaseLabel = 158;
inline constexpr int kModificationLabel = 159;

// Generic alert data, probable causes and the cause subvectors.
inline constexpr int kGenericAlertHeading = 34;
inline constexpr int kAlertTypeLabel = 46;
inline constexpr int kDescriptionCodeLabel = 47;
inline constexpr int kProbableCausesHeading = 35;
inline constexpr int kUserCausesHeading = 37;
inline constexpr int kInstallCausesHeading = 38;
inline constexpr int kFailureCausesHeading = 39;
inline constexpr int kCauseUndeterminedHeading = 40;
inline constexpr int kCauseCodesLabel = 60;
inline constexpr int kActionCodesLabel = 61;

// Detail elements.
inline constexpr int kProductIndexHeading = 64;
inline constexpr int kQualifierLabel = 216;
inline constexpr int kProductCodeLabel = 65;
inline constexpr int kProductFlagLabel = 66;
inline constexpr int kProductIndexLabel = 67;
inline constexpr int kDataElementHeading = 81;
inline constexpr int kDataEncodingLabel = 79;
inline constexpr int kDataIdLabel = 76;
inline constexpr int kDataLabel = 42;
inline constexpr int kEmptyPlaceholder = 59;
inline constexpr int kDetailedDataHeading = 112;

// Self-defining text.
inline constexpr int kSelfDefiningTextHeading = 43;
inline constexpr int kCodedCharacterSetLabel = 226;
inline constexpr int kTextLabel = 227;
inline constexpr int kSenderIdLabel = 229;
inline constexpr int kLanguageIdLabel = 228;

// The X'FE' block.
inline constexpr int kFeEntryHeading = 186;
inline constexpr int kFeFormatLabel = 241;
inline constexpr int kFeDataLabel = 193;
inline constexpr int kFeSubEntryNumberLabel = 85;
inline constexpr int kFeSubEntryKeyLabel = 190;
inline constexpr int kFeSubFormatLabel = 192;
inline constexpr int kFeSubDataLabel = 194;
inline constexpr int kHexadecimalText = 82;
inline constexpr int kDecimalNumbersText = 244;
inline constexpr int kCharactersText = 188;

// Hierarchy and resource list.
inline constexpr int kHierarchyHeading = 41;
inline constexpr int kNamesListHeading = 223;
inline constexpr int kResourcesListHeading = 224;
inline constexpr int kEmptyNamesLabel = 225;
inline constexpr int kNamesEntryHeading = 123;
inline constexpr int kResourcesEntryHeading = 124;
inline constexpr int kEntryNameLabel = 126;
inline constexpr int kEntryFlagLabel = 128;
inline constexpr int kEntryTypeLabel = 127;

}  // namespace quentaro::report
