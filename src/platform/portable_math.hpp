#pragma once
// Elementary functions that give the same bits on every build.
//
// A level proven on the desktop must play out the same in the browser, and
// the C libraries of the two builds round sine, cosine, arctangent, hypot
// and exp differently in the last bit on a few inputs. Everything that feeds
// the world (its geometry, the engine's rotations, the mechanisms' forces)
// takes these instead: they use only IEEE addition, multiplication,
// division and square root, which round the same everywhere.
//
// Accuracy: sin, cos and exp are within one unit in the last place, atan2
// and hypot within one and a half; `sinf` and `cosf` evaluate in double and
// round once, so below 2^32 radians they are correctly rounded on all but a
// rare float. Angles beyond +-2^32 radians are reduced coarsely, but still
// identically everywhere.
namespace cranklet::portable {

double sin(double x);
double cos(double x);
void sincos(double x, double& s, double& c);
double atan2(double y, double x);
double hypot(double x, double y);
double exp(double x);

float sinf(float x);
float cosf(float x);

}  // namespace cranklet::portable
