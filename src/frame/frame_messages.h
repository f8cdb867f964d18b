#pragma once
// The numbers of the program messages that the frame shows or reads (the program's message file,
// dorakmsg.msg). Texts are looked up at run time; none is built in.

namespace quentaro::frame {

enum FrameMessage : int {
  // File names.
  kMsgBackupExtension = 0,
  kMsgFillCharacter = 1,
  kMsgDefaultFileName = 5,
  kMsgDefinitionExtension = 18,
  kMsgOlderBackupExtension = 181,

  // The toolkit's title line and the program identifier.
  kMsgTitle = 28,
  kMsgSubtitle = 31,
  kMsgProgramId = 32,

  // The header line.
  kMsgFileLabel = 19,
  kMsgNoNameYet = 122,
  kMsgDefinitionLabel = 45,
  kMsgDefinitionLineWidth = 14,  // only its length counts

  // Boxes.
  kMsgErrorTitle = 86,      // file and start-up errors
  kMsgAttentionTitle = 88,  // the save dialog, the overwrite question, the leave checks
  kMsgPressAnyKey = 92,
  kMsgInputErrorHeading = 57,
  kMsgOutOfMemory = 230,

  // Start-up.
  kMsgWorkingFileNotCreated = 108,
  kMsgFileNameNotValid = 110,
  // The loaded file could not be moved to its backup name (error box, title 86).
  kMsgBackupNotMade = 255,

  // The main menu.
  kMsgMainMenuTitle = 25,
  kMsgEditDefinitions = 23,
  kMsgLeave = 24,
  kMsgWriteReport = 215,

  // Leaving and saving.
  kMsgLeaveTitle = 17,
  kMsgSaveAndLeave = 16,
  kMsgLeaveWithoutSaving = 15,
  kMsgSaveAsTitle = 20,
  kMsgFileNameRequired = 237,
  kMsgDefaultNameChosen = 4,
  kMsgFileExists = 89,
  kMsgOverwrite = 90,
  kMsgFileNotCreated = 91,
  kMsgWriteFailed = 87,
  kMsgCharacterData = 209,  // the characters a file name may hold

  // Answers.
  kMsgYes = 234,
  kMsgNo = 235,

  // The key-help line.
  kMsgKeysLabel = 97,
};

}  // namespace quentaro::frame
