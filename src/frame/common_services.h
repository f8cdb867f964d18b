#pragma once
// Everything the screens and the report take from the frame: the screen geometry, the common
// windows and dialogs, the text checks, the form key filter and the allocator.

#include "frame/allocation.h"
#include "frame/common_screen.h"
#include "frame/form_keys.h"
#include "frame/text_checks.h"
#include "messages/program_messages.h"
