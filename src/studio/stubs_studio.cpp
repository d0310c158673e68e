// Placeholder body until the studio lands.
#include "studio/voice_studio.h"
int voice_studio() { return 0; }
