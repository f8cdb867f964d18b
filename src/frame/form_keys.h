#pragma once
// The key filter that turns the editing keys of a form into actions, and the flags the
// program's forms and their fields run with.

#include "toolkit/forms/forms.h"

namespace quentaro::frame {

// The action that the last form key asked for; FormKeyFilter sets it, editors read it after
// RunForm returns. The code-point grid's field actions also set it (8: a field action ended the
// grid with a change; 1: the grid must be read back and shown again).
enum FormActionValue : int {
  kFormActionNone = 0,
  kFormActionRedisplay = 1,
  kFormActionInsert = 2,
  kFormActionDelete = 4,
  kFormActionSelect = 8,
  kFormActionPrevious = 16,
  kFormActionNext = 32,
  kFormActionOtherKey = 255,
};
extern int FormAction;

// The allowed actions of FormKeyFilter: the keys that it turns into form-ending keys.
enum FormFilterFlag : int {
  kFilterInsert = 0x02,
  kFilterDelete = 0x04,
  kFilterSelect = 0x08,
  kFilterPrevious = 0x10,
  kFilterNext = 0x20,
};

// RunForm's asking: a form left with Escape after a change asks whether to keep it.
inline constexpr int kAskIfChanged = 16;

// The flags of an entry field: its standard display left-aligned (0x80), and for a field whose
// check routine must agree before its form is accepted, kFieldVerified too.
inline constexpr int kPlainFieldFlags = 0x80;
inline constexpr int kVerifiedFieldFlags = kPlainFieldFlags | toolkit::kFieldVerified;

// RunForm's key flags for the forms that show one entry of a list, and for the small forms that
// Enter ends. Neither sets a bit that lets a typed function key end the form: only the keys the
// form key filter makes of Ins, Del, Enter, PgUp and PgDn end them.
inline constexpr int kEntryFormKeyFlags = 0x3F;
inline constexpr int kEnterFormKeyFlags = 0x1D;

// Maps one logical key (kKey... of logical_keys.h) and sets FormAction:
//   Escape                      FormAction 0, key unchanged
//   Ins, Del, Enter, PgUp, PgDn with their flag in allowed: FormAction 2, 4, 8, 16, 32 and the key
//                               replaced by F8, F10, F6, F2, F4 (keys that end a form)
//                               without their flag: FormAction 0, key unchanged
//   any other key               FormAction 255, key unchanged
// Returns the key's final value. As a form's key routine this leaves Escape (0) as read and
// hands every other key on, replaced or not. Only command keys are logical keys: a caller that
// reads a key itself passes it only when ReadKey returned 1, and takes a character key (ReadKey's
// 0) as any other key (FormAction 255) itself, since a character's byte may equal a key's code.
int FormKeyFilter(int& key, int allowed);

// FormKeyFilter with these allowed actions, as a key routine for RunForm.
toolkit::FormKeyRoutine FormKeyFilterRoutine(int allowed);

}  // namespace quentaro::frame
