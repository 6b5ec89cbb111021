/*
 * Holds one program-wide flag, off until set; Tweener::advance reads it.
 */
#include "platform/tween/ReducedMotion.h"

namespace lw {
namespace {
bool reduced = false;
} // namespace

bool ReducedMotion::on() { return reduced; }

void ReducedMotion::set(bool value) { reduced = value; }

} // namespace lw
