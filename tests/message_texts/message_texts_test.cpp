// Properties of the built message files that the program relies on beyond their wording: which
// numbers must hold a text, texts that are compared with each other, file-name extensions, the
// allowed-character sets and the defaults typed under them, and texts whose length decides
// where something is drawn.
//
// The files are the ones the build produced in share/quentaro, read through the messages
// library exactly as the program reads them (whole-file mode, the program's file in slot 1,
// the toolkit's in slot 0).

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "messages/message_files.h"
#include "messages/program_messages.h"

namespace quentaro::messages {
namespace {

// Numbers from 0x8000 up belong to the toolkit's message file and smaller ones to the program's,
// so kToolkit + 0x00E asks for 0x800E. The toolkit rows below are written as this base plus an
// offset to keep the two ranges apart.
constexpr int kToolkit = 0x8000;

// The copy into a std::string makes the comparisons in the tests compare characters, and lets
// size() and substr() work on the text. The message files must be loaded by then, so call it from
// a test body and not from an initializer at namespace scope.
std::string Text(int number) { return GetMessage(number); }
// Counts bytes, which are the same as screen columns as long as each character takes one byte. The
// result is an int so that the layout sums further down can be compared with plain int limits
// without mixing signed and unsigned.
int Length(int number) { return static_cast<int>(Text(number).size()); }

// Names a message in a failure with both its number and its text, so the entry to correct can be
// found without a debugger. Toolkit numbers come out in hexadecimal (message 0x800E), program
// numbers in decimal, the way the case names below quote them.
std::string Shown(int number) {
  // Sixteen bytes hold the longest result of either format: a 32-bit int needs at most 11
  // characters in decimal and 10 as 0x with eight digits, plus the closing zero.
  char label[16];
  if (number >= kToolkit) {
    std::snprintf(label, sizeof label, "0x%04X", static_cast<unsigned>(number));
  } else {
    std::snprintf(label, sizeof label, "%d", number);
  }
  return std::string("message ") + label + " \"" + Text(number) + "\"";
}

// Loads the two files once for the whole run instead of once per test. The tests only read texts,
// so they can share the loaded files and run in whatever order they are picked.
class BuiltMessageFiles : public testing::Environment {
 public:
  // A failed assertion inside Open leaves only Open, so the second file is still tried and both
  // errors can be reported. GoogleTest then skips the tests themselves, because a fatal failure in
  // a global environment's set-up stops the run before the first of them.
  void SetUp() override {
    const std::filesystem::path binDir = QUENTARO_TEST_BIN_DIR;
    const std::filesystem::path dataDir = QUENTARO_TEST_DATA_DIR;
    // The argument is the path of a program file inside the binary directory, not the directory
    // itself; the last part is the name of this test program.
    SetLoadDirectory((binDir / "message_texts_test").string().c_str());
    // The reading mode is set before either Open, so both files are loaded under the same
    // settings.
    ConfigureMessageFiles(1, nullptr, 256);
    Open(1, dataDir / "dorakmsg.msg");
    Open(0, dataDir / "SYS$MSG.MSG");
  }
  void TearDown() override { CloseMessageFiles(); }

 private:
  // A separate void function is needed because the ASSERT macros return from the function they
  // stand in without a value. Success is the slot number itself, which for slot 0 is the value 0,
  // so the result has to be compared with slot and must not be tested as true or false.
  static void Open(int slot, const std::filesystem::path& file) {
    std::string error;
    ASSERT_EQ(OpenMessageFile(slot, file.string().c_str(), &error), slot)
        << file << " did not load: " << error;
  }
};

// The initializer does the work: it registers the environment while static objects are set up,
// before RUN_ALL_TESTS can start, so no main of its own is needed. GoogleTest takes ownership of
// the object and deletes it. The variable is not read afterwards, hence maybe_unused.
[[maybe_unused]] testing::Environment* const kBuiltFiles =
    testing::AddGlobalTestEnvironment(new BuiltMessageFiles);

// ---------------------------------------------------------------------------------------------
// Every number a screen, the report or the toolkit uses holds a text.

struct Screen {
  // Goes into the failure message only; it tells which group of screens would show the gap.
  const char* name;
  // A number may stand in several groups, since screens share labels: kValueRequired is listed for
  // the alert list, the generic alert data and the code-point grids, among others. A shared text
  // that is empty is then reported once for each of them.
  std::vector<int> numbers;
};

// The lists are kept by hand and the test sees nothing beyond them, so a message that a screen
// starts to use has to be added to its group here. The table holds numbers and no texts; it is
// built at the first call and shared after that.
const std::vector<Screen>& ScreensAndTheirNumbers() {
  static const std::vector<Screen> screens = {
      {"file names",
       {msg::kBackupExtension, msg::kDefaultFileName, msg::kDefinitionExtension,
        msg::kOlderBackupExtension, msg::kReportExtension}},
      {"title line", {msg::kTitle, msg::kSubtitle, msg::kProgramId}},
      {"header line", {msg::kFileLabel, msg::kNoNameYet, msg::kName1Label, msg::kName2Label}},
      {"error and input boxes",
       {msg::kFillCharacter, msg::kErrorTitle, msg::kAttentionTitle, msg::kPressAnyKey,
        msg::kInputErrorHeading, msg::kOutOfMemory}},
      {"start-up and reading",
       {msg::kWorkingFileNotCreated, msg::kFileNameNotValid, msg::kFileDamaged,
        msg::kNotAnAlertFile, msg::kBackupNotMade}},
      {"batch commands", {msg::kCheckFileNotOpened, msg::kFileNotSavable, msg::kBytesNotKept}},
      {"files on disk",
       {msg::kFileNotReadable, msg::kNotRegularFile, msg::kExtensionsUnusable,
        msg::kBackupIsLoadedFile, msg::kFileInUse, msg::kLockNotCreated, msg::kDefaultFileNotEmpty,
        msg::kEmptyBesideBackup, msg::kBackupNotMadeNorUndone, msg::kNotPutBack,
        msg::kReportIsDefinitionFile, msg::kDefinitionNotWritable}},
      {"main menu", {msg::kMainMenuTitle, msg::kEditDefinitions, msg::kLeave, msg::kWriteReport}},
      {"leaving and saving",
       {msg::kLeaveTitle, msg::kSaveAndLeave, msg::kLeaveWithoutSaving, msg::kSaveAsTitle,
        msg::kCharacterData, msg::kFileNameRequired, msg::kDefaultNameChosen, msg::kFileExists,
        msg::kOverwriteQuestion, msg::kYes, msg::kNo, msg::kFileNotCreated, msg::kWriteFailed}},
      {"key-help line",
       {msg::kKeysLabel, msg::kKeyEscapeBack, msg::kKeyEnterOk, msg::kKeyInsertAdd,
        msg::kKeyDeleteErase, msg::kKeyPageUpPrevious, msg::kKeyPageDownNext, msg::kKeyPageUpTop,
        msg::kKeyPageDownEnd, msg::kKeyHelp, msg::kKeyArrows, msg::kKeyDeleteDefinition,
        msg::kKeyReportWithDescriptions, msg::kKeyKeepText}},
      {"alert list and identification",
       {msg::kAlertListTitle, msg::kName1Label, msg::kName2Label, msg::kCommentLabel,
        msg::kIdentificationTitle, msg::kDeleteDefinitionTitle, msg::kDeleteDefinitionQuestion,
        msg::kValueRequired, msg::kNamesAlreadyUsed}},
      {"alert editor menu",
       {msg::kAlertEditorTitle,
        msg::kMenuGenericAlertDefined,
        msg::kMenuProbableCausesDefined,
        msg::kMenuProductSetDefined,
        msg::kMenuUserCausesDefined,
        msg::kMenuInstallCausesDefined,
        msg::kMenuFailureCausesDefined,
        msg::kMenuCauseUndeterminedDefined,
        msg::kMenuHierarchyDefined,
        msg::kMenuDetailedDataDefined,
        msg::kMenuSelfDefiningTextDefined,
        msg::kMenuFailureCauses,
        msg::kMenuGenericAlert,
        msg::kMenuHierarchy,
        msg::kMenuInstallCauses,
        msg::kMenuProbableCauses,
        msg::kMenuProductSet,
        msg::kMenuSelfDefiningText,
        msg::kMenuCauseUndetermined,
        msg::kMenuUserCauses,
        msg::kMenuDetailedData,
        msg::kMenuAdditionalSubvectorsDefined,
        msg::kMenuAdditionalSubvectors,
        msg::kMenuIdentification,
        msg::kLegendLabel,
        msg::kLegendDefined,
        msg::kLegendRequired,
        msg::kLegendRequiredCauses,
        msg::kNothingDefined,
        msg::kGenericAlertMissing,
        msg::kProbableCauseMissing,
        msg::kCauseMissing,
        msg::kDefinitionTooLong,
        msg::kDeleteQuestion,
        msg::kGenericAlertTitle,
        msg::kProbableCausesTitle,
        msg::kProductSetTitle,
        msg::kUserCausesTitle,
        msg::kInstallCausesTitle,
        msg::kFailureCausesTitle,
        msg::kCauseUndeterminedTitle,
        msg::kHierarchyTitle,
        msg::kDetailedDataTitle,
        msg::kSelfDefiningTextTitle,
        msg::kAdditionalSubvectorTitle}},
      {"generic alert data",
       {msg::kGenericAlertTitle, msg::kAlertTypeLabel, msg::kDescriptionCodeLabel,
        msg::kAlertTypeX01, msg::kAlertTypeX02, msg::kAlertTypeX03, msg::kAlertTypeX10,
        msg::kAlertTypeX11, msg::kAlertTypeX12, msg::kAlertTypeX14, msg::kAlertTypeX15,
        msg::kHexDigitCharacters, msg::kEmptyPlaceholder, msg::kValueRequired, msg::kValueNotZero,
        msg::kTooFewCharacters, msg::kOnlyHexDigits}},
      {"code-point grids",
       {msg::kProbableCausesTitle, msg::kUserCausesTitle, msg::kInstallCausesTitle,
        msg::kFailureCausesTitle, msg::kCauseUndeterminedTitle, msg::kProbableCauseCodesLabel,
        msg::kCauseCodesLabel, msg::kActionCodesLabel, msg::kCodePointLabel,
        msg::kHexDigitCharacters, msg::kEmptyPlaceholder, msg::kChangeCodePointQuestion,
        msg::kDeleteQuestion, msg::kOnlyHexDigits, msg::kTooFewCharacters, msg::kValueRequired}},
      {"code point details",
       {msg::kCodePointLabel, msg::kProductSetIndexTitle, msg::kProductCodeLabel,
        msg::kProductFlagLabel, msg::kProductIndexLabel, msg::kProductCode0, msg::kProductCode5,
        msg::kProductCode3, msg::kProductCode4, msg::kProductCode9, msg::kProductCode6,
        msg::kProductFlagOff, msg::kProductFlagOn, msg::kProductCode2, msg::kProductIndexCharacters,
        msg::kProductIndexNotADigit, msg::kProductCodeNeedsIndex}},
      {"detailed data element",
       {msg::kCodePointLabel,
        msg::kNumberLabel,
        msg::kProductCodeLabel,
        msg::kProductFlagLabel,
        msg::kProductIndexLabel,
        msg::kDataIdLabel,
        msg::kDataEncodingLabel,
        msg::kDetailedDataTitle,
        msg::kDataElementTitle,
        msg::kProductCode0,
        msg::kProductCode2,
        msg::kProductCode5,
        msg::kProductCode9,
        msg::kProductFlagOff,
        msg::kProductFlagOn,
        msg::kEncodingHexadecimal,
        msg::kEncodingBinaryNumber,
        msg::kEncodingCharacters,
        msg::kProductIndexCharacters,
        msg::kHexDigitCharacters,
        msg::kDecimalNumberCharacters,
        msg::kCharacterData,
        msg::kProductIndexNotADigit,
        msg::kOnlyHexDigits,
        msg::kOnlyDecimalNumber,
        msg::kTextCharacterNotAllowed,
        msg::kDataTooLong,
        msg::kTextTooLong}},
      {"detailed data",
       {msg::kElementsLabel, msg::kDetailedDataCountTitle, msg::kDeleteQuestion,
        msg::kDetailedDataListFull}},
      {"self-defining text",
       {msg::kSelfDefiningTextTitle, msg::kCodeSetLabel, msg::kDefaultCharacterSetId,
        msg::kDefaultCodePageId, msg::kLanguageIdLabel, msg::kDefaultLanguageId,
        msg::kLanguageIdCharacters, msg::kSenderIdLabel, msg::kSenderIdX01, msg::kSenderIdX02,
        msg::kSenderIdX11, msg::kSenderIdX12, msg::kTextLabel, msg::kSelfDefiningTextCharacters,
        msg::kTextRequired, msg::kOnlyLettersAToZ, msg::kValueNotZero,
        msg::kTextCharacterNotAllowed}},
      {"hierarchy and resource list",
       {msg::kHierarchyTitle,          msg::kNamesListTitle,      msg::kResourceListTitle,
        msg::kNamesListDefined,        msg::kResourceListDefined, msg::kEntryLabel,
        msg::kEntryTotalLabel,         msg::kEntryNameLabel,      msg::kEntryTypeLabel,
        msg::kEntryFlagLabel,          msg::kEntryFlagOff,        msg::kEntryFlagOn,
        msg::kResourceNameCharacters,  msg::kHexDigitCharacters,  msg::kNamesListFull,
        msg::kNameCharacterNotAllowed, msg::kOnlyHexDigits,       msg::kDeleteQuestion,
        msg::kListHasNoRoom,           msg::kNameHasNoRoom}},
      {"product set",
       {msg::kProductSetTitle, msg::kProductSetCountTitle, msg::kHardwareCountLabel,
        msg::kSoftwareCountLabel, msg::kProductTotalLabel, msg::kNoRoomForProduct,
        msg::kProductIdentifierTitle, msg::kClassificationTitle, msg::kClassificationX03,
        msg::kClassificationX09, msg::kClassificationX0E, msg::kClassificationX0C}},
      {"product identifiers",
       {msg::kHardwareProductTitle,
        msg::kSoftwareProductTitle,
        msg::kIdentifierEntryLabel,
        msg::kIdentifierTotalLabel,
        msg::kHardwareClassificationLabel,
        msg::kHardwareIdentificationLabel,
        msg::kMachineTypeLabel,
        msg::kPlantLabel,
        msg::kSerialNumberLabel,
        msg::kModelLabel,
        msg::kHardwareNameLabel,
        msg::kAdditionalTextLabel,
        msg::kSoftwareClassificationLabel,
        msg::kSoftwareNameLabel,
        msg::kSoftwareLevelLabel,
        msg::kVersionLabel,
        msg::kReleaseLabel,
        msg::kModificationLabel,
        msg::kDecimalNumberCharacters,
        msg::kCharacterData,
        msg::kCommonNameCharacters,
        msg::kTooFewCharacters,
        msg::kOnlyDecimalNumber,
        msg::kNameCharacterNotAllowed,
        msg::kTextRequired,
        msg::kDeleteQuestion}},
      {"additional subvectors",
       {msg::kAdditionalSubvectorTitle,
        msg::kIdentifierEntryLabel,
        msg::kIdentifierTotalLabel,
        msg::kSubvectorKeyLabel,
        msg::kSubfieldsLabel,
        msg::kSubvectorFormatLabel,
        msg::kSubvectorDataLabel,
        msg::kEncodingHexadecimal,
        msg::kFormatCharacters,
        msg::kFormatDecimalNumbers,
        msg::kSubfieldTitle,
        msg::kSubfieldKeyLabel,
        msg::kSubfieldFormatLabel,
        msg::kSubfieldDataLabel,
        msg::kNumberLabel,
        msg::kHexDigitCharacters,
        msg::kDecimalNumberCharacters,
        msg::kValueRequired,
        msg::kOnlyHexDigits,
        msg::kOnlyDecimalNumber,
        msg::kSubfieldKeyNotZero,
        msg::kFeDataTooLong,
        msg::kFeEntriesFull,
        msg::kFeSubfieldsFull,
        msg::kDeleteQuestion}},
      {"report",
       {msg::kFileLabel,
        msg::kDefinitionHeading,
        msg::kName1Label,
        msg::kName2Label,
        msg::kCommentLabel,
        msg::kGenericAlertTitle,
        msg::kAlertTypeLabel,
        msg::kDescriptionCodeLabel,
        msg::kProductSetTitle,
        msg::kProductIdentifierTitle,
        msg::kClassificationTitle,
        msg::kHardwareIdHeading,
        msg::kHardwareFormatLabel,
        msg::kMachineTypeLabel,
        msg::kModelLabel,
        msg::kPlantLabel,
        msg::kSerialNumberLabel,
        msg::kHardwareCommonNameHeading,
        msg::kHardwareNameLabel,
        msg::kAdditionalTextHeading,
        msg::kAdditionalTextLabel,
        msg::kSoftwareCommonNameHeading,
        msg::kSoftwareNameLabel,
        msg::kSoftwareLevelHeading,
        msg::kVersionLabel,
        msg::kReleaseLabel,
        msg::kModificationLabel,
        msg::kProbableCausesTitle,
        msg::kUserCausesTitle,
        msg::kInstallCausesTitle,
        msg::kFailureCausesTitle,
        msg::kCauseUndeterminedTitle,
        msg::kCauseCodesLabel,
        msg::kActionCodesLabel,
        msg::kProductSetIndexTitle,
        msg::kQualifierLabel,
        msg::kProductCodeLabel,
        msg::kProductFlagLabel,
        msg::kProductIndexLabel,
        msg::kDataElementTitle,
        msg::kDataEncodingLabel,
        msg::kDataIdLabel,
        msg::kDetailedDataTitle,
        msg::kEmptyPlaceholder,
        msg::kDetailedDataCountTitle,
        msg::kSelfDefiningTextTitle,
        msg::kCodedCharacterSetLabel,
        msg::kTextReportLabel,
        msg::kSenderIdReportLabel,
        msg::kLanguageIdReportLabel,
        msg::kAdditionalSubvectorTitle,
        msg::kSubvectorDataLabel,
        msg::kSubvectorFormatLabel,
        msg::kEncodingHexadecimal,
        msg::kFormatDecimalNumbers,
        msg::kFormatCharacters,
        msg::kNumberLabel,
        msg::kSubfieldKeyLabel,
        msg::kSubfieldDataLabel,
        msg::kSubfieldFormatLabel,
        msg::kHierarchyTitle,
        msg::kNamesListHeading,
        msg::kEmptyNamesLabel,
        msg::kNamesListTitle,
        msg::kEntryNameLabel,
        msg::kEntryFlagLabel,
        msg::kEntryFlagOff,
        msg::kEntryFlagOn,
        msg::kEntryTypeLabel,
        msg::kResourceListHeading,
        msg::kResourceListTitle,
        msg::kReportNotCreated}},
      {"toolkit",
       {kToolkit + 0x000, kToolkit + 0x001, kToolkit + 0x004, kToolkit + 0x006, kToolkit + 0x008,
        kToolkit + 0x009, kToolkit + 0x00D, kToolkit + 0x00E, kToolkit + 0x04F, kToolkit + 0x050,
        kToolkit + 0x051, kToolkit + 0x052, kToolkit + 0x053, kToolkit + 0x054, kToolkit + 0x058,
        kToolkit + 0x079, kToolkit + 0x0C6, kToolkit + 0x0C7, kToolkit + 0x109, kToolkit + 0x10F,
        kToolkit + 0x162, kToolkit + 0x185, kToolkit + 0x1C4, kToolkit + 0x300, kToolkit + 0x301,
        kToolkit + 0x302, kToolkit + 0x303, kToolkit + 0x304, kToolkit + 0x305, kToolkit + 0x3F0}},
  };
  return screens;
}

// Looks only for emptiness; wording, length and character rules are left to the tests below. The
// expectation does not stop the loop, so a single run lists each empty text together with the
// screen it belongs to.
TEST(MessageTexts, EveryNumberInUseHoldsAText) {
  for (const Screen& screen : ScreensAndTheirNumbers()) {
    for (int number : screen.numbers) {
      EXPECT_FALSE(Text(number).empty()) << screen.name << ": " << Shown(number) << " is empty";
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Texts that are compared with each other.

// The alert editor menu finds an item's part by comparing its text with these messages, pair by
// pair, and the hierarchy menu goes through the same table after them; identification (185) is
// whatever matches none. So any two equal texts send the operator to the wrong editor.
TEST(MessageTexts, MenuItemTextsAreAllDifferent) {
  // Eleven parts come in two forms, plain and defined, and both are listed because the two must
  // differ from each other as well. Identification has one form and is here although it is the
  // fallback: if its text equalled another item's, that item would match first. With the four
  // hierarchy entries this makes 27 texts.
  const std::vector<int> items = {msg::kMenuGenericAlert,
                                  msg::kMenuGenericAlertDefined,
                                  msg::kMenuProbableCauses,
                                  msg::kMenuProbableCausesDefined,
                                  msg::kMenuProductSet,
                                  msg::kMenuProductSetDefined,
                                  msg::kMenuUserCauses,
                                  msg::kMenuUserCausesDefined,
                                  msg::kMenuInstallCauses,
                                  msg::kMenuInstallCausesDefined,
                                  msg::kMenuFailureCauses,
                                  msg::kMenuFailureCausesDefined,
                                  msg::kMenuCauseUndetermined,
                                  msg::kMenuCauseUndeterminedDefined,
                                  msg::kMenuHierarchy,
                                  msg::kMenuHierarchyDefined,
                                  msg::kMenuDetailedData,
                                  msg::kMenuDetailedDataDefined,
                                  msg::kMenuSelfDefiningText,
                                  msg::kMenuSelfDefiningTextDefined,
                                  msg::kMenuAdditionalSubvectors,
                                  msg::kMenuAdditionalSubvectorsDefined,
                                  msg::kMenuIdentification,
                                  msg::kNamesListTitle,
                                  msg::kNamesListDefined,
                                  msg::kResourceListTitle,
                                  msg::kResourceListDefined};
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Starting at i + 1 compares each pair once and no text with itself: 27 texts give 27 * 26 / 2
    // = 351 comparisons. They are exact, so a difference in letter case or in a blank is enough to
    // pass, just as it is enough to tell two items apart by comparing their text.
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      EXPECT_NE(Text(items[i]), Text(items[j])) << Shown(items[i]) << " and " << Shown(items[j]);
    }
  }
}

// The cast to unsigned char comes first because std::toupper is undefined for negative values
// other than EOF, and a byte from 0x80 up is negative where char is signed.
char Capital(char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); }

// The report question tells No from Yes by text; Yes/No fields and menus select by first letter.
TEST(MessageTexts, YesAndNoDifferFromTheFirstLetter) {
  // Two pairs are checked, the program's own Yes and No and the toolkit's. They come from
  // different message files, so one can be changed without the other.
  for (auto [yes, no] :
       {std::pair{msg::kYes, msg::kNo}, std::pair{kToolkit + 0x00E, kToolkit + 0x009}}) {
    // Has to be an ASSERT: the first character of an empty std::string reads as a zero byte, which
    // differs from any letter, so one missing text would pass the comparison below unnoticed.
    ASSERT_FALSE(Text(yes).empty() || Text(no).empty()) << Shown(yes) << ", " << Shown(no);
    // Both letters are capitalized first, so texts that begin with n and N count as the same
    // choice and fail.
    EXPECT_NE(Capital(Text(yes)[0]), Capital(Text(no)[0])) << Shown(yes) << ", " << Shown(no);
  }
}

// ---------------------------------------------------------------------------------------------
// Texts of coded values: what the code means in the alerts' architecture, not the code again.

// A product identifier's classification says whose product it is: X'3' and X'C' hardware and
// software that may come from any maker, X'9' and X'E' another maker's. Swapping a pair would
// tell the operator the opposite of what the file holds.
TEST(MessageTexts, ClassificationsSayWhoseProductItIs) {
  struct Case {
    // Used for the failure message alone, where it is printed in decimal: X'C' appears as
    // classification 12.
    int code;
    int number;
    const char* text;
  };
  // The wording is fixed here letter by letter, so a change of one of these four texts in the
  // message file needs the same change in this table.
  const Case cases[] = {
      {0x03, msg::kClassificationX03, "Hardware of any maker"},
      {0x09, msg::kClassificationX09, "Another maker's hardware"},
      {0x0C, msg::kClassificationX0C, "Software of any maker"},
      {0x0E, msg::kClassificationX0E, "Another maker's software"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text(c.number), c.text) << "classification " << c.code;
}

// ---------------------------------------------------------------------------------------------
// File names.

std::string Upper(std::string text) {
  // The parameter is a copy, so the caller's text keeps its case. The change goes byte by byte and
  // leaves the length as it was, so positions found in the original are valid in the result too.
  std::transform(text.begin(), text.end(), text.begin(), Capital);
  return text;
}

// Checks the extensions in two passes: each one alone for its wording and form, then in pairs for
// being distinct.
TEST(MessageTexts, ExtensionsAreTheAgreedOnes) {
  struct Case {
    int number;
    const char* extension;
  };
  const Case cases[] = {{msg::kDefinitionExtension, ".adf"},
                        {msg::kBackupExtension, ".bak"},
                        {msg::kOlderBackupExtension, ".bk2"},
                        {msg::kReportExtension, ".rpt"}};
  for (const Case& c : cases) {
    const std::string text = Text(c.number);
    // The equality pins the wording; the checks after it are the limits that any replacement must
    // meet too. The last dot being at position 0 means that the text begins with a dot and holds
    // no second one: \".adf\" gives 0, while \".a.b\" gives 2 and fails.
    EXPECT_EQ(text, c.extension) << Shown(c.number);
    // A dot and at most four more characters: copied into names five bytes at a time.
    EXPECT_EQ(text.rfind('.'), 0u) << Shown(c.number);
    // The lower limit refuses a lone dot. The upper one counts the dot, so \".adf\" with its 4
    // bytes fits and five letters after the dot, 6 bytes, do not.
    EXPECT_TRUE(text.size() >= 2 && text.size() <= 5) << Shown(c.number);
    // A slash or backslash would turn the name it is added to into a path with one more part, and
    // a blank would become part of the file's name.
    EXPECT_EQ(text.find_first_of("/\\ "), std::string::npos) << Shown(c.number);
  }
  // Names are compared through the country's collating table, which ignores letter case: the
  // backup extension equal to the working one would refuse every name.
  for (const Case& a : cases) {
    for (const Case& b : cases) {
      // The order of the numbers picks each pair once and keeps an entry from being compared with
      // itself, so the four extensions give six comparisons. This also keeps a report from landing
      // on the definition file or on one of the backups through an equal extension.
      if (a.number < b.number) {
        EXPECT_NE(Upper(Text(a.number)), Upper(Text(b.number)))
            << Shown(a.number) << " and " << Shown(b.number);
      }
    }
  }
}

// The name check of start-up and saving for single-byte names: the position at which the
// extension begins (the end when there is none), or npos for a refused name.
std::size_t ExtensionPosition(const std::string& name) {
  // The empty name is refused before anything below looks at name[0].
  if (name.empty())
    return std::string::npos;
  // Refuses a bare extension such as \".adf\", and with it \".\" and \"..\". A name that begins
  // with a dot but holds a separator, such as \"./a.adf\", goes on to the next step, since there
  // the dot is part of a directory.
  if (name[0] == '.' && name.find_first_of("/\\") == std::string::npos)
    return std::string::npos;
  // Whichever comes last, a dot or a separator, decides. In \"dir.old/name\" it is the slash at 7,
  // so the dot belongs to the directory and the name has no extension; in \"dir/name.adf\" it is
  // the dot at 8.
  const std::size_t found = name.find_last_of("./\\");
  // The length of the name stands for no extension. It is a valid argument for substr, which then
  // gives an empty string, so a caller needs no separate case for it.
  if (found == std::string::npos || name[found] != '.')
    return name.size();
  // A dot right after a separator or another dot leaves no name before the extension: \"dir/.adf\"
  // and \"a..adf\" are refused. Testing found > 0 first keeps found - 1 from wrapping round to a
  // huge index.
  if (found > 0 && std::string_view("./\\").find(name[found - 1]) != std::string_view::npos) {
    return std::string::npos;
  }
  return found;
}

// Runs the proposed name through the same rules as a typed one, because the operator can accept it
// unchanged.
TEST(MessageTexts, DefaultFileNameIsAValidAlertFileName) {
  const std::string name = Text(msg::kDefaultFileName);
  EXPECT_EQ(name, "untitled.adf");
  // For \"untitled.adf\" this is 8, the position of the dot, so the substr calls below give
  // \".adf\".
  const std::size_t extension = ExtensionPosition(name);
  // Must stop the test: npos lies beyond the end of the name, and substr would throw
  // std::out_of_range instead of giving a readable failure.
  ASSERT_NE(extension, std::string::npos)
      << Shown(msg::kDefaultFileName) << " is refused by the name check";
  EXPECT_EQ(name.substr(extension), Text(msg::kDefinitionExtension))
      << Shown(msg::kDefaultFileName) << " must keep its extension";
  // Compared without regard to case, as names are: a default name that ended in the backup
  // extension would be refused as a working file.
  EXPECT_NE(Upper(name.substr(extension)), Upper(Text(msg::kBackupExtension)))
      << Shown(msg::kDefaultFileName);
  // The limit counts bytes without a closing zero; the present name uses 12 of the 49.
  EXPECT_LE(name.size(), 49u) << Shown(msg::kDefaultFileName)
                              << " does not fit the working file name";
}

// ---------------------------------------------------------------------------------------------
// Allowed-character sets.

using CharacterSet = std::bitset<256>;

// Without the cast a byte from 0x80 up could be negative and turn into a huge index, for which
// bitset::set and bitset::test throw. With it, each byte lands on its own bit from 0 to 255.
unsigned char ByteAt(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// How a text field reads a set: "x..y" is a range, a set that ends in "x.." allows x upwards.
CharacterSet ReadAsRanges(std::string_view set) {
  CharacterSet allowed;
  // i stands at the start of an item, and each branch moves it past the whole item: one byte for a
  // single character, four for \"x..y\", three for a closing \"x..\". So \"0..9A..F\" is read in
  // two steps and the dots are not taken as members.
  std::size_t i = 0;
  while (i < set.size()) {
    const unsigned first = ByteAt(set, i);
    // The length test comes first: with fewer than two bytes after this one there can be no
    // \"..\", and the character stands for itself. In \"a.\" both the letter and the dot are
    // therefore plain members.
    if (i + 2 >= set.size() || set.substr(i + 1, 2) != "..") {
      allowed.set(first);
      i += 1;
    } else if (i + 3 < set.size()) {
      // Both ends are included. ch is a plain unsigned so that a range ending at 0xFF finishes; an
      // unsigned char would wrap to 0 and go on for ever. A range written backwards, such as
      // \"9..0\", adds nothing, not even its two ends.
      for (unsigned ch = first; ch <= ByteAt(set, i + 3); ++ch)
        allowed.set(ch);
      i += 4;
    } else {
      // Reached only when the two dots are the last bytes of the set, so there is no upper end to
      // read. A set \" ..\" allows 0x20 to 0xFF, which includes 0x7F and the bytes above ASCII.
      for (unsigned ch = first; ch <= 0xFFu; ++ch)
        allowed.set(ch);
      i += 3;
    }
  }
  return allowed;
}

// How the checks after a form read it: each character looked up in the text as it stands.
CharacterSet ReadLiterally(std::string_view set) {
  // Dots have no special meaning in this reading: \"0..9\" gives just the three members 0, dot and
  // 9. A repeated character sets the same bit again, so order and duplicates make no difference.
  CharacterSet allowed;
  for (std::size_t i = 0; i < set.size(); ++i)
    allowed.set(ByteAt(set, i));
  return allowed;
}

// Makes control characters and bytes above ASCII visible in a failure: a tab comes out as \\x09.
// It is meant for reading only, because a backslash in the input is passed on as it is and cannot
// be told from the start of an escape.
std::string Printable(std::string_view characters) {
  std::string shown;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const unsigned char ch = ByteAt(characters, i);
    if (ch >= 0x20 && ch < 0x7F) {
      shown += static_cast<char>(ch);
    } else {
      // An escape is four characters, backslash, x and two digits, plus the closing zero, so eight
      // bytes are enough for any byte value.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", ch);
      shown += escaped;
    }
  }
  return shown;
}

std::string Range(char first, char last) {
  std::string characters;
  // last is included, and it must be smaller than the largest char, or ch could never get past it.
  // The highest one used here is '~', 0x7E: ch becomes 0x7F, also the largest value of a signed
  // char, and the loop ends.
  for (char ch = first; ch <= last; ++ch)
    characters += ch;
  return characters;
}

// From 0x20 to 0x7E, 95 characters, the blank included and 0x7F left out.
std::string PrintableAscii() { return Range(' ', '~'); }

// One allowed-character message with samples for both directions. The two strings need not cover
// all 256 bytes: a character that stands in neither of them is not judged.
struct SetCase {
  int number;
  const char* use;
  // Each character in it must be allowed. It is written out in full with Range, so a letter or
  // digit that goes missing from the middle of the message is noticed.
  std::string accepts;
  // Samples that must stay out, chosen close to the limit where that helps: G comes right after F
  // for hexadecimal digits, 8 right after 7 for the product index, and lower-case letters stand
  // for a wrong case.
  std::string refuses;
};

// Shared by the two tests below, so a set that is added here is checked both for its spelling and
// for its content.
const std::vector<SetCase>& AllowedSets() {
  static const std::vector<SetCase> sets = {
      {msg::kHexDigitCharacters, "hexadecimal digits", Range('0', '9') + Range('A', 'F'), "Ga g-."},
      {msg::kDecimalNumberCharacters, "a decimal number (numbers apart by blanks, a sign)",
       Range('0', '9') + " -", "Aa.x\t"},
      {msg::kProductIndexCharacters, "a product index of three bits", Range('0', '7'), "89-A "},
      {msg::kCharacterData, "character data and file names", PrintableAscii(), "\t\r\n\x7F\x01"},
      {msg::kSelfDefiningTextCharacters, "self-defining text", PrintableAscii(), "\t\r\n\x7F"},
      {msg::kResourceNameCharacters, "hierarchy and resource names",
       Range('A', 'Z') + Range('0', '9') + "$#@", " .-a/"},
      {msg::kCommonNameCharacters, "product common names",
       Range('A', 'Z') + Range('a', 'z') + Range('0', '9') + " .-/", "\t\r\n\x7F"},
      {msg::kLanguageIdCharacters, "the three-character value", Range('A', 'Z'), "a1 -"},
  };
  return sets;
}

std::string Members(const CharacterSet& set) {
  std::string members;
  // Goes through the bits in byte order, so the result is sorted and free of duplicates however
  // the message spells its set.
  for (unsigned ch = 0; ch < 256; ++ch) {
    if (set.test(ch))
      members += static_cast<char>(ch);
  }
  return Printable(members);
}

// A field would let the operator type what the later check refuses, or the other way round, if the
// readings differed. With \"0..9A..F\" the field alone would allow 12345678BCDE and the check
// alone the dot. A range may therefore not be used as shorthand in these messages; the characters
// have to be spelled out.
TEST(MessageTexts, AllowedSetsReadTheSameAsRangesAndLiterally) {
  for (const SetCase& set : AllowedSets()) {
    const CharacterSet inField = ReadAsRanges(Text(set.number));
    const CharacterSet inCheck = ReadLiterally(Text(set.number));
    // Compares inside EXPECT_TRUE so that the failure shows just the characters on each side of
    // the difference, not two rows of 256 bits.
    EXPECT_TRUE(inField == inCheck)
        << Shown(set.number) << " (" << set.use << ")"
        << "\n  a field allows only:  \"" << Members(inField & ~inCheck)
        << "\"\n  a check allows only:  \"" << Members(inCheck & ~inField) << "\"";
  }
}

TEST(MessageTexts, AllowedSetsAcceptAndRefuseWhatTheyShould) {
  for (const SetCase& set : AllowedSets()) {
    // One reading is enough here, because the test above holds the literal one equal to it.
    const CharacterSet allowed = ReadAsRanges(Text(set.number));
    // Goes character by character, so each one that is wrongly refused gets a line of its own in
    // the output.
    for (std::size_t i = 0; i < set.accepts.size(); ++i) {
      EXPECT_TRUE(allowed.test(ByteAt(set.accepts, i)))
          << Shown(set.number) << " (" << set.use << ") refuses '"
          << Printable(set.accepts.substr(i, 1)) << "'";
    }
    // Catches a set that has become too wide, which the loop above cannot see: a set that allowed
    // all 256 bytes would pass it.
    for (std::size_t i = 0; i < set.refuses.size(); ++i) {
      EXPECT_FALSE(allowed.test(ByteAt(set.refuses, i)))
          << Shown(set.number) << " (" << set.use << ") allows '"
          << Printable(set.refuses.substr(i, 1)) << "'";
    }
  }
}

// Gives true for an empty text, since there is no character to object to, so a caller that needs a
// text has to check its length as well. setNumber is the number of the message that holds the set,
// not the set itself.
bool AllAllowed(const std::string& text, int setNumber) {
  const CharacterSet allowed = ReadAsRanges(Text(setNumber));
  return std::all_of(text.begin(), text.end(),
                     [&](char ch) { return allowed.test(static_cast<unsigned char>(ch)); });
}

// Defaults that the editors copy into fields checked against these sets.
TEST(MessageTexts, DefaultsAreValidWhereTheyAreTyped) {
  // length is the exact size expected and set the number of the message that lists the characters
  // allowed in the field.
  struct Case {
    int number;
    std::size_t length;
    int set;
  };
  const Case cases[] = {{msg::kDefaultCharacterSetId, 4, msg::kHexDigitCharacters},
                        {msg::kDefaultCodePageId, 4, msg::kHexDigitCharacters},
                        {msg::kDefaultLanguageId, 3, msg::kLanguageIdCharacters}};
  for (const Case& c : cases) {
    // A default that is too short would pass the character check below and still leave part of the
    // field unfilled, so the size is compared exactly.
    EXPECT_EQ(Text(c.number).size(), c.length) << Shown(c.number);
    EXPECT_TRUE(AllAllowed(Text(c.number), c.set))
        << Shown(c.number) << " against " << Shown(c.set);
  }
  // The file name has no fixed length, so it stands outside the table; its form is covered by the
  // test of the default file name.
  EXPECT_TRUE(AllAllowed(Text(msg::kDefaultFileName), msg::kCharacterData))
      << Shown(msg::kDefaultFileName) << " against " << Shown(msg::kCharacterData);
}

// The placeholder marks an empty code-point place; the grid skips every text that contains it,
// so it must be whole in a four-character field and never part of a code the operator can type.
TEST(MessageTexts, PlaceholderIsFourCharactersNoCodeCanHold) {
  const std::string placeholder = Text(msg::kEmptyPlaceholder);
  EXPECT_EQ(placeholder.size(), 4u) << Shown(msg::kEmptyPlaceholder);
  const CharacterSet hex = ReadAsRanges(Text(msg::kHexDigitCharacters));
  // Each character is held against the digits, not just one of them: a placeholder \"00__\" would
  // fail on its first two characters. Bytes are cast as in ByteAt, for the same reason.
  for (char ch : placeholder) {
    EXPECT_FALSE(hex.test(static_cast<unsigned char>(ch)))
        << Shown(msg::kEmptyPlaceholder) << " against " << Shown(msg::kHexDigitCharacters);
  }
}

TEST(MessageTexts, FillCharacterIsABlank) {
  // Stops before the index below, so a missing text is reported as missing and not as a wrong
  // character. Only the first byte of the message is compared; anything after it is not looked at.
  ASSERT_FALSE(Text(msg::kFillCharacter).empty()) << Shown(msg::kFillCharacter);
  EXPECT_EQ(Text(msg::kFillCharacter)[0], ' ') << Shown(msg::kFillCharacter);
}

// ---------------------------------------------------------------------------------------------
// The key-help line: message 97 at column 1, then each entry of the flags two columns after 97
// and one blank after the entry before, on a line of 80 columns.

struct KeyHelpEntry {
  // A single bit; a screen's flags are the sum of the bits of the keys it offers.
  unsigned flag;
  int message;
};
// The entries stand in the order in which they are drawn, which is not the order of the bits:
// Enter (0x008) follows Escape (0x001) and comes before Insert (0x002). KeyHelpLine walks the
// table from top to bottom, so moving a row moves its text on the line.
constexpr KeyHelpEntry kKeyHelpOrder[] = {
    {0x001, msg::kKeyEscapeBack},
    {0x008, msg::kKeyEnterOk},
    {0x002, msg::kKeyInsertAdd},
    {0x004, msg::kKeyDeleteErase},
    {0x010, msg::kKeyPageUpPrevious},
    {0x020, msg::kKeyPageDownNext},
    {0x100, msg::kKeyPageUpTop},
    {0x200, msg::kKeyPageDownEnd},
    {0x040, msg::kKeyHelp},
    {0x080, msg::kKeyArrows},
    {0x400, msg::kKeyDeleteDefinition},
    {0x800, msg::kKeyReportWithDescriptions},
    {0x1000, msg::kKeyKeepText},
};

// Builds the line as text, so that its size is the first column left free. Bits that have no row
// in the table add nothing.
std::string KeyHelpLine(unsigned flags) {
  // The blank fills column 0 and puts the label at column 1.
  std::string line = " ";
  line += Text(msg::kKeysLabel);
  // column is where the next entry starts. With a label of 5 characters the line is 6 long and the
  // first entry starts at column 8; if that entry has 4 characters the line grows to 12 and the
  // next one starts at 13.
  std::size_t column = line.size() + 2;
  for (const KeyHelpEntry& entry : kKeyHelpOrder) {
    if ((flags & entry.flag) == 0)
      continue;
    // Pads only when an entry really follows, so the line has no trailing blanks of its own and
    // its size does not overstate the width.
    line.resize(column, ' ');
    line += Text(entry.message);
    column = line.size() + 1;
  }
  return line;
}

TEST(MessageTexts, KeyHelpLinesFitTheScreenWidth) {
  struct Case {
    const char* screen;
    unsigned flags;
  };
  // The flags are the combinations the named screens use, some in decimal and some in hexadecimal:
  // 201 is 0xC9, that is Escape, Enter, Help and arrows. A screen with a new combination needs a
  // row here. With eight entries, as for 255 and 0x3CF, the fixed blanks take 10 columns, which
  // leaves 70 for the label and the eight texts together.
  const Case cases[] = {
      {"menus and forms", 201},
      {"alert list, browsing several entries", 255},
      {"file-name forms, code point pop-up", 9},
      {"count windows", 11},
      {"hierarchy entry form, no entries", 3},
      {"hierarchy menu", 203},
      {"hierarchy entry pending", 205},
      {"browsing one entry", 207},
      {"product identifier forms", 247},
      {"product identifier form, one identifier", 199},
      {"subfield form, several subfields", 249},
      {"detail chain, several elements", 0xF9},
      {"product index form", 0x3C9},
      {"probable causes grid", 0x3CD},
      {"cause grids", 0x3CF},
      {"alert editor menu", 0x4CD},
      {"report question", 0x8C9},
      {"pop-up text editor", 0x10C1},
  };
  for (const Case& c : cases) {
    const std::string line = KeyHelpLine(c.flags);
    // A line of exactly 80 columns still fits. The bars around the line in the message make blanks
    // at its ends visible.
    EXPECT_LE(line.size(), 80u) << c.screen << " (flags 0x" << std::hex << c.flags << "):\n"
                                << "|" << line << "|";
  }
}

// ---------------------------------------------------------------------------------------------
// Texts whose length decides where something is drawn.

int Longest(std::initializer_list<int> numbers) {
  // Starts from 0, so an empty list gives 0. Used where one column has to hold whichever of
  // several texts is shown.
  int longest = 0;
  for (int number : numbers)
    longest = std::max(longest, Length(number));
  return longest;
}

int Shortest(std::initializer_list<int> numbers) {
  // Takes the first text as the starting value, because 0 would win over any real length. The list
  // must therefore not be empty.
  int shortest = Length(*numbers.begin());
  for (int number : numbers)
    shortest = std::min(shortest, Length(number));
  return shortest;
}

TEST(MessageTexts, TextsFitWhereTheyAreDrawn) {
  // One layout rule, in columns: it holds when needs is not greater than room. Either side may be
  // the one that depends on message lengths.
  struct Fit {
    const char* what;
    int needs;
    int room;
  };
  // The additional subvector form takes its width from two of its own labels. Labels of 10 and 9
  // characters would make it 10 + 9 + 12 = 31 wide, and the rows below allow 29 for what goes
  // inside, two less. Shortening either label can thus push the title or the format choices out of
  // the form.
  const int feEntryWidth =
      Length(msg::kIdentifierEntryLabel) + Length(msg::kIdentifierTotalLabel) + 12;
  // The same sum for the subfield form, with its own pair of labels.
  const int feSubfieldWidth = Length(msg::kNumberLabel) + Length(msg::kSubfieldsLabel) + 12;
  const int formats =
      Longest({msg::kEncodingHexadecimal, msg::kFormatCharacters, msg::kFormatDecimalNumbers});
  const int yesNo = Longest({msg::kYes, msg::kNo});
  // The rows repeat the sums of the drawing code by hand, so a moved column or a resized window
  // has to be changed here too. For the title line, a title of 20 characters leaves 36 - 2 - 20 =
  // 14 for the subtitle. Some texts are bounded from both sides: the cause grid needs an action
  // label of at least 23 characters, and the screen limits the same label to 71.
  const Fit fits[] = {
      {"title and subtitle on the 36 bytes of the title line",
       Length(msg::kTitle) + 2 + Length(msg::kSubtitle), 36},
      {"program identifier (eight characters are kept)", Length(msg::kProgramId), 8},
      {"definition line: labels 27 and 29 and one character of each name in the header line",
       1 + Length(msg::kName1Label) + 3 + 2 + Length(msg::kName2Label) + 3, 78},
      {"list heading 27 before the heading at column 19", 2 + Length(msg::kName1Label), 19},
      {"list heading 29 before the heading at column 36", 19 + Length(msg::kName2Label), 36},
      {"list heading 2 inside the heading window", 36 + Length(msg::kCommentLabel), 78},
      {"cause grid: five fields of a row inside a form of 61 + 4 columns", 25,
       Length(msg::kActionCodesLabel) + 2},
      {"cause grid form on the screen", 5 + Length(msg::kActionCodesLabel) + 4, 80},
      {"pop-up label 63 inside the narrowest code point pop-up (title + 4 wide)",
       1 + Length(msg::kCodePointLabel),
       Shortest({msg::kProbableCausesTitle, msg::kUserCausesTitle, msg::kInstallCausesTitle,
                 msg::kFailureCausesTitle, msg::kCauseUndeterminedTitle}) +
           2},
      {"overwrite question: first line", 1 + Length(msg::kFileExists), 37},
      {"overwrite question: label and Yes/No field", Length(msg::kOverwriteQuestion) + 2 + yesNo,
       37},
      {"file-name form title", Length(msg::kSaveAsTitle), 37},
      {"report question: No and Yes inside a list as wide as 215", yesNo,
       Length(msg::kWriteReport)},
      {"self-defining text: label 199 and the ID 248",
       Length(msg::kCodeSetLabel) + 2 + Length(msg::kDefaultCharacterSetId), 34},
      {"self-defining text: label 115 and its field", Length(msg::kLanguageIdLabel) + 2 + 3, 34},
      {"self-defining text: label 116 and its choices",
       Length(msg::kSenderIdLabel) + 2 +
           Longest({msg::kSenderIdX01, msg::kSenderIdX02, msg::kSenderIdX11, msg::kSenderIdX12}),
       34},
      {"detailed data count window: title 112", Length(msg::kDetailedDataCountTitle),
       Length(msg::kElementsLabel) + 1 + 4},
      {"product set count window: title 133", Length(msg::kProductSetCountTitle),
       Longest({msg::kHardwareCountLabel, msg::kSoftwareCountLabel, msg::kProductTotalLabel}) + 6},
      {"alert editor legend on one row",
       1 + Length(msg::kLegendLabel) + Length(msg::kLegendDefined) + Length(msg::kLegendRequired) +
           Length(msg::kLegendRequiredCauses) + 3 * 2,
       80},
      {"additional subvector form: title 186", Length(msg::kAdditionalSubvectorTitle),
       feEntryWidth - 2},
      {"additional subvector form: key label and field",
       1 + Length(msg::kSubvectorKeyLabel) + 1 + 2, feEntryWidth - 2},
      {"additional subvector form: subfield label and count",
       1 + Length(msg::kSubfieldsLabel) + 1 + 2, feEntryWidth - 2},
      {"additional subvector form: format choices", 2 + formats, feEntryWidth - 2},
      {"subfield form: title 184", Length(msg::kSubfieldTitle), feSubfieldWidth - 2},
      {"subfield form: key label and field", 1 + Length(msg::kSubfieldKeyLabel) + 1 + 2,
       feSubfieldWidth - 2},
      {"subfield form: format choices", 2 + formats, feSubfieldWidth - 2},
      {"busy box on the screen", Length(kToolkit + 0x00D) + 4, 80},
  };
  // Reports each row that does not fit, with both numbers, so one long text that breaks several
  // layouts is seen in all of them at once.
  for (const Fit& fit : fits) {
    EXPECT_LE(fit.needs, fit.room) << fit.what;
  }
}

// These titles are limited by a fixed length and not by a window's width, so they are checked
// apart from the table above. Exactly 30 characters still pass.
TEST(MessageTexts, ContextTitlesAreNotCut) {
  for (int number :
       {msg::kGenericAlertTitle, msg::kProbableCausesTitle, msg::kProductSetTitle,
        msg::kUserCausesTitle, msg::kInstallCausesTitle, msg::kFailureCausesTitle,
        msg::kCauseUndeterminedTitle, msg::kHierarchyTitle, msg::kDetailedDataTitle,
        msg::kSelfDefiningTextTitle, msg::kAdditionalSubvectorTitle, msg::kDeleteDefinitionTitle,
        msg::kProductIdentifierTitle, msg::kNamesListTitle, msg::kResourceListTitle}) {
    EXPECT_LE(Length(number), 30) << Shown(number) << " is cut at 30 characters";
  }
}

// The error box is as wide as its text + 4 and must fit the screen.
TEST(MessageTexts, ErrorBoxTextsFitTheScreen) {
  // The texts are measured one at a time, because the box takes its width from the text it shows.
  // On 80 columns that leaves 76 characters for a message; a new error text belongs in this list.
  for (int number :
       {msg::kDefaultNameChosen, msg::kWriteFailed, msg::kFileNotCreated, msg::kPressAnyKey,
        msg::kGenericAlertMissing, msg::kProbableCauseMissing, msg::kFileDamaged,
        msg::kNotAnAlertFile, msg::kWorkingFileNotCreated, msg::kFileNameNotValid,
        msg::kCauseMissing, msg::kReportNotCreated, msg::kOutOfMemory, msg::kNothingDefined,
        msg::kFileNameRequired, msg::kDefinitionTooLong}) {
    EXPECT_LE(Length(number) + 4, 80) << Shown(number);
  }
}

}  // namespace
}  // namespace quentaro::messages
