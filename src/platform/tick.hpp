#pragma once
// The fixed step of the game: the physics advances and the frame loop runs
// its tick callbacks this many times a second, whatever the display's rate.
// Everything that counts ticks or steps one takes it from here.
namespace cranklet {

inline constexpr int TICKS_PER_SECOND = 60;
inline constexpr double TICK = 1.0 / TICKS_PER_SECOND;  // seconds

}  // namespace cranklet
