// The one record, defined beside its declaration so every layer that reads it links.
#include "state/program_state.h"

program_state state;
