#pragma once
// The lane's own sounds, built from physical pieces rather than tones: struck bodies as banks of
// damped resonant modes excited by a contact pulse (a hard, short contact rings the high modes, a
// soft, long one only the low), the lane bed and the pin deck as low wooden modes, the hollow maple
// pins as their bending, shell and cavity modes (each pin of a rack keeps its own), and rolling as
// contact noise through the lane's resonances, pulsing once per turn of the ball.
//
// Speeds are 0 (slow), 1 (middle), 2 (fast); crash levels 1 to 5. Every clip ends with a short
// room tail, the alley's big hall.

#include "tools/soundgen/Synth.h"

namespace soundgen
{
// The ball rolling away down the boards: a landing thud, then the rumble; a bouncing ball first
// skips down the lane in ever shorter hops.
Buffer BallRoll(Rng& rng, double seconds, int speed, bool bounce);
// The ball burying itself in the pit curtain and dropping to the pit floor.
Buffer Cushion(Rng& rng, int speed);
// The drop into a gutter and the hollow run down its channel.
Buffer Gutter(Rng& rng, int speed);
// The rack going down: the ball's hit on the head pin, pins striking pins, pins dropping on the
// deck and rattling, pins thrown into the side boards.
Buffer PinCrash(Rng& rng, int speed, int level);
} // namespace soundgen
