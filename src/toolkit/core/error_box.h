#pragma once
// The toolkit's own boxes: internal failures of the toolkit (no memory for an item, a full
// stack, a box that cannot be placed or opened) and the messages it shows by itself.
//
// Each box is drawn in colour scheme 3 (without using the scheme stack, so a full stack cannot
// stop the box that reports it), centred on the screen, and waits for one key (ReadKey). When
// the box cannot be opened, the toolkit beeps instead.

#include <optional>

namespace quentaro::toolkit {

// Shows toolkit error errorNumber (0x8000 + k): a heading line of toolkit message 0x810F
// followed by the error number in hexadecimal (and the code, when one is given: the result of a
// failed OpenPortal, the key a form does not handle), and the error's text: the toolkit message
// that the error file SYS$ERR.IDX names for it, or, when the error file has no entry for it (or
// the message file has no such text), toolkit message 0x8000 + k itself.
// Error 0x8079 with its key is shown by ShowUnusedKey instead: an operator meets it on any form.
void ShowToolkitError(int errorNumber, std::optional<int> code = std::nullopt);

// The box of a key that a form has no use for (error 0x8079), in words and without numbers: a
// heading of message 0x8304 and the key's name ("Key: Tab"), the error's text ("This key has no
// use here."), a blank line and message 0x8305 ("Press any key."). Closes on the next key.
void ShowUnusedKey(int logicalKey);

// Shows the text of message number (a toolkit message 0x8000 + k, or any other) in a box.
void ShowToolkitMessage(int number);

// The message number that the error file names for errorNumber (0x8000 + k), or 0x8000 + k.
int ErrorTextMessage(int errorNumber);

}  // namespace quentaro::toolkit
