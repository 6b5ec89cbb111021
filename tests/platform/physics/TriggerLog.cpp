/*
 * Registers TriggerLog, so that scene data can name it as a component type.
 */
#include "TriggerLog.h"

LW_REGISTER_COMPONENT(TriggerLog);
