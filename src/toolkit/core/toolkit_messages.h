#pragma once
// The numbers of the toolkit's own messages (0x8000 + k: message k of SYS$MSG.MSG) and of its
// errors (0x8000 + k: entry k of the error file SYS$ERR.IDX, which names the message that is
// the error's text).

namespace quentaro::toolkit {

// Messages.
enum ToolkitMessage : int {
  kMsgNo = 0x8009,
  kMsgBusy = 0x800D,
  kMsgYes = 0x800E,
  kMsgTextTooLong = 0x804F,
  kMsgRestoreStored = 0x8050,
  kMsgKeepChanges = 0x8051,
  kMsgNoBlock = 0x8052,
  kMsgTextFull = 0x8053,
  kMsgBlockImpossible = 0x8054,
  kMsgBadSpecialText = 0x8058,
  kMsgSchemeStackFull = 0x80C6,
  kMsgSchemeStackEmpty = 0x80C7,
  kMsgFieldLocked = 0x8109,
  kMsgErrorHeading = 0x810F,
  kMsgTitleTooLong = 0x8162,
  kMsgUndoField = 0x8185,
  kMsgQuitQuestion = 0x81C4,
  // The toolkit's further texts.
  kMsgChoiceListMemory = 0x8300,  // the text of error 0x8009
  kMsgHelpTitle = 0x8301,
  kMsgHelpMissing = 0x8302,
  kMsgNoHelpHere = 0x8303,
  kMsgUnusedKeyHeading = 0x8304,  // the box of a key a form has no use for: before the key's name
  kMsgPressAnyKey = 0x8305,       // the last line of that box
  // start-up: the run-time file leaves no key for Escape or for the quit key (after its path)
  kMsgNoWayOut = 0x8306,
};

// Errors, shown with ShowToolkitError.
enum ToolkitError : int {
  kErrPortal = 0x8000,            // a portal cannot be opened (with OpenPortal's code)
  kErrPlacement = 0x8001,         // a box does not fit on the screen
  kErrItemListStack = 0x8004,     // no item list can be saved
  kErrFieldMemory = 0x8006,       // no memory for a form field
  kErrItemMemory = 0x8008,        // no memory for an item or a choice
  kErrChoiceListMemory = 0x8009,  // no memory for a choice list
  kErrUnhandledKey = 0x8079,      // a command key that a form does not handle (with the key)
};

}  // namespace quentaro::toolkit
