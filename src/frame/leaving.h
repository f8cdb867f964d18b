#pragma once
// Leaving the program: the leave menu, saving and discarding.

#include <string>

#include "frame/program.h"

namespace quentaro::frame {

// The leave menu: save and leave, or leave without saving. Returns -1 when the program is to
// end (the definitions were written, or every file was put back as it was before the run), 0
// when the operator went back to the main menu (Escape) with nothing changed on disk. After a
// save that failed, or a file-name form left without a name, the leave menu is shown again.
int LeaveProgram(Session& session);

// Writes the definitions into the working file; a run started without a name asks for the name
// first. Returns 1 when the definitions were written (every write, the flush and the close
// succeeded). Returns 0 when the operator left the file-name form without a name, or after a
// failure that was shown (message 87 when writing failed, message 108 when the working file could
// not be opened again for a retry); nothing is deleted then, so the operator can try again or
// discard.
int SaveDefinitions(Session& session);

// Closes and deletes the working file and, in a run started with a file name, moves the loaded
// file back from its backup name and an earlier backup back from the older backup name.
void DiscardDefinitions(Session& session);

// Takes lock on the definition file name, for the working file or a name chosen when saving.
// False after the error box: another run works on that file (its lock is held), or the lock file
// cannot be made. Without its folder the definition file cannot be created either, and
// missingFolderMessage says that better than the lock's own failure.
bool TakeDefinitionLock(Session& session, DefinitionLock& lock, const std::string& name,
                        int missingFolderMessage);

}  // namespace quentaro::frame
