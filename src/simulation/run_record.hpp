#pragma once
// The plain record of a finished run that the lesson rules read.
#include "model/run_record.hpp"
#include "simulation/run.hpp"

namespace cranklet {

// The run's credited parts, entries, cargo shapes, captures, moved bodies
// and the traveller's material, copied out of the run.
RunRecord run_record(const Run& run);

}  // namespace cranklet
