/*
 * Supplies the class info of the two component bases tweens drive.
 */
#include "engine/tween/TweenTargets.h"

namespace zorvo::tween
{
ZORVO_CLASS_INFO(ColorTarget, )
ZORVO_CLASS_INFO(GroupAlphaTarget, )
} // namespace zorvo::tween
