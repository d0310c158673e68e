// No window and no real time: the clock is virtual and input comes only
// from the key script. Every build has it (--headless).
#pragma once
#include "platform/backends/backend.h"

const backend& headless_backend();
