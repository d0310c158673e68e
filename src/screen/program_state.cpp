// The one record, defined beside its declaration so every layer that reads it links.
#include "screen/program_state.h"

program_state state;
