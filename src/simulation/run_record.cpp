/*
 * Copies a run's credited, received and active ids, part records, cargo forms and traveller
 * material into a plain record.
 */
#include "simulation/run_record.hpp"

namespace cranklet {

namespace {

void copy_set(const OrderedSet& from, std::set<std::string, std::less<>>& to) {
  // An id stored as off does not reach the plain set.
  for (const auto& [id, on] : from) {
    if (on) to.insert(id);
  }
}

}  // namespace

RunRecord run_record(const Run& run) {
  RunRecord r;
  copy_set(run.used, r.used);
  copy_set(run.received, r.received);
  copy_set(run.active, r.active);
  for (const auto& [id, part] : run.entries) r.entries.emplace(id, part);
  for (const auto& [id, form] : run.forms) r.forms.emplace(id, form);
  r.traveller_material = run.traveller_material;
  return r;
}

}  // namespace cranklet
