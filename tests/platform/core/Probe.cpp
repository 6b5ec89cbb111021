#include "Probe.h"

LW_REGISTER_COMPONENT(Probe);
LW_REGISTER_COMPONENT(QuietProbe);
