#pragma once
// The physics layer: one rigid-body world of a field, in field units.
//
// Everything above this layer speaks field units: pixels of the standard
// field, y growing downward, gravity 980 units/s² toward +y, angles in
// radians from +x toward +y (so a positive angle turns a body clockwise on
// screen), times in seconds. The engine underneath works in metres and caps
// the travel of a body per step, so the layer converts at one fixed scale,
// UNITS_PER_METRE. y is not flipped: the engine's own angle sense then is
// already the field's clockwise sense, and only lengths are scaled.
//
// Nothing above this header sees the engine. Bodies, joints and shapes are
// named by small handles; every table of the layer keeps creation order, so
// the same sequence of calls gives bit-identical state.
//
// Events (contact entered, sensor entered) are buffered while the engine
// steps and are dispatched after the step, followed by the calls deferred
// with defer(); no handler ever runs inside the engine's callbacks, so a
// handler may change the world freely.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/tick.hpp"

namespace cranklet::physics {

// ---- Scale and defaults ----

// Field units per engine metre. At 50 the layer's extremes sit well inside
// the engine's comfortable range: a 3.8-unit star spike is 0.076 m (about 15
// linear slops, so its contacts resolve cleanly), the fastest cargo, 510
// units/s, travels 0.17 m a step at 60 Hz (the engine's per-step cap is
// 2 m, i.e. 6,000 units/s), a grid cell is 0.96 m and the tallest field
// (96 cells) is 92 m, where single-precision positions are still finer than
// a thousandth of a unit. The engine's collision skin is then 0.5 units and
// its linear slop 0.25 units. Turning is not scaled: the engine's cap of a
// quarter turn per step (94 rad/s) lies above a marble rolling at 510 units/s
// (49 rad/s).
inline constexpr double UNITS_PER_METRE = 50.0;

inline constexpr double TICK_RATE = TICKS_PER_SECOND;  // physics ticks per second
inline constexpr double TICK = cranklet::TICK;
inline constexpr double DEFAULT_GRAVITY = 980.0;  // units/s², toward +y

// Default damping of every new body, per second (velocity shrinks by
// 1 / (1 + h × damping) each step). A little air drag keeps nothing drifting
// forever; the angular damping lets spins die down within a few seconds so
// that rest detection can conclude, and acts on a rolling ball as a mild
// rolling resistance (about a third of its speed per second on a flat
// floor). Mechanisms that need other values set them per body.
inline constexpr double DEFAULT_LINEAR_DAMPING = 0.1;
inline constexpr double DEFAULT_ANGULAR_DAMPING = 1.0;

// Approach speeds below this give no bounce. The engine's own default is
// 1 m/s, which at our scale would be 50 units/s; 40 units/s (a drop of
// about 0.8 units) lets light bounces show while resting contacts stay calm.
inline constexpr double RESTITUTION_THRESHOLD = 40.0;

// Bounce is clamped below 1: a perfectly elastic contact gains energy
// through position correction and never settles.
inline constexpr double MAX_BOUNCE = 0.98;

inline constexpr int MAX_TRACKED_CONTACTS = 8;  // other bodies per monitored body
inline constexpr int MAX_CONTACT_REPORTS = 8;   // reported contact points per body
inline constexpr int MAX_POLYGON_VERTICES = 8;  // per engine polygon piece

inline constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;

// Bit of collision layer n, numbered from 1 (1..32); 0 outside that range.
constexpr std::uint32_t layer_bit(int n) {
  return n >= 1 && n <= 32 ? (std::uint32_t{1} << (n - 1)) : 0u;
}

// ---- Small value types ----

// Points and vectors are the geometry kit's, in field units.
using Vec2 = geometry::Vec2;
using geometry::cross;
using geometry::dot;
inline double length(Vec2 a) { return a.length(); }
inline Vec2 rotated(Vec2 v, double angle) { return v.rotated(angle); }  // clockwise on screen

struct Transform {
  Vec2 origin;
  double angle = 0.0;
  Vec2 apply(Vec2 local) const;        // local -> world
  Vec2 apply_inverse(Vec2 world) const;  // world -> local
};

enum class BodyType { Static, Rigid, Kinematic };

// A surface of a body: the physical material as the contacts see it.
struct Surface {
  double friction = 1.0;
  double bounce = 0.0;
  bool rough = false;      // its friction wins over the other side's
  bool absorbent = false;  // its bounce is subtracted instead of added
};

struct CombinedSurface {
  double friction = 0.0;
  double bounce = 0.0;
};

// The one rule by which two surfaces meet in a contact:
// - friction: a rough side's friction wins (both rough: the higher of the
//   two); with neither rough, the lower of the two;
// - bounce: the two bounces are summed, an absorbent side's bounce counting
//   negative, and the sum is clamped to [0, MAX_BOUNCE].
// Symmetric in its arguments.
CombinedSurface combine(const Surface& a, const Surface& b);

// A collision shape in the body's frame.
struct ShapeDesc {
  enum class Kind { Circle, Rectangle, Polygon, Chain };
  Kind kind = Kind::Circle;
  Vec2 center;                // circle and rectangle
  double radius = 0.0;        // circle
  Vec2 size;                  // rectangle: full width and height
  double angle = 0.0;         // rectangle
  std::vector<Vec2> points;   // polygon outline; chain points
  bool closed = true;         // chain: closed loop or open polyline

  static ShapeDesc circle(double radius, Vec2 center = {});
  static ShapeDesc rectangle(Vec2 size, Vec2 center = {}, double angle = 0.0);
  // A simple outline in either winding; cut into convex engine pieces of at
  // most MAX_POLYGON_VERTICES. A crossing or collapsing outline is refused.
  static ShapeDesc polygon(std::vector<Vec2> points);
  // Closed: a hollow outline whose segments collide from outside only
  // (wound by the layer for outward normals, whichever way it is given).
  // Open: a polyline of two-sided segments.
  static ShapeDesc chain(std::vector<Vec2> points, bool closed = true);
};

// Why a shape was refused (empty string when accepted).
std::string shape_problem(const ShapeDesc& shape);

// ---- Handles ----

struct BodyId {
  std::uint32_t value = 0;  // 0 is no body
  explicit operator bool() const { return value != 0; }
  friend bool operator==(BodyId a, BodyId b) { return a.value == b.value; }
  friend bool operator<(BodyId a, BodyId b) { return a.value < b.value; }
};

struct JointId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(JointId a, JointId b) { return a.value == b.value; }
};

struct BodyDef {
  BodyType type = BodyType::Static;
  Vec2 position;
  double angle = 0.0;
  std::string part_id;  // the part the body belongs to ("" for none)
  int part_index = -1;  // n of the body key (part id, n), -1 for none
  bool sensor = false;  // every shape of the body only senses (an area)
  std::uint32_t layer = layer_bit(1);
  std::uint32_t mask = layer_bit(1);
};

// One contact point of a monitored body, as that body sees it.
struct ContactReport {
  BodyId other;
  Vec2 point;           // world point
  Vec2 normal;          // unit, from the other body into this one
  double normal_impulse = 0.0;  // >= 0: the push this body received, along normal
  Vec2 impulse;         // normal × normal_impulse
  Vec2 other_velocity;  // the other body's velocity at the point
  int shape = 0;        // this body's shape (in the order added)
  int other_shape = 0;
};

struct MotionHit {
  bool hit = false;
  bool initial_overlap = false;  // already overlapping at the start
  BodyId collider;
  Vec2 point;            // world point of first contact
  Vec2 normal;           // unit, from the collider into the moving body
  double fraction = 1.0;  // share of the motion travelled before the hit
};

// What a snapshot needs of a body to put it back exactly.
struct BodyState {
  Vec2 position;
  double angle = 0.0;
  Vec2 linear_velocity;
  double angular_velocity = 0.0;
  bool sleeping = false;
  bool frozen = false;
  std::uint32_t layer = 0;
  std::uint32_t mask = 0;
};

struct AngleLimits {
  double lower = 0.0;  // radians, body b relative to body a
  double upper = 0.0;
};

// ---- The world ----

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void set_gravity(Vec2 gravity);
  Vec2 gravity() const;

  // One fixed step of the engine, then the buffered events in the order the
  // engine produced them, then the deferred calls (also those that the
  // handlers deferred). Forces applied before the step act for this step
  // only; the step length is kept for step_length().
  void step(double h = TICK);
  double step_length() const;
  std::uint64_t steps() const;

  // Handlers of the buffered events. contact: (monitored body, other body)
  // once per other body when their touching shape pairs go from 0 to 1,
  // for at most MAX_TRACKED_CONTACTS other bodies at a time. sensor:
  // (sensor body, body) when their overlapping shape pairs go from 0 to 1.
  void on_contact_entered(std::function<void(BodyId self, BodyId other)> handler);
  void on_sensor_entered(std::function<void(BodyId sensor, BodyId body)> handler);
  // Runs after the events of the current (or next) step.
  void defer(std::function<void()> call);

  // ---- Bodies ----
  BodyId create_body(const BodyDef& def);
  bool destroy_body(BodyId id);
  bool valid(BodyId id) const;
  std::vector<BodyId> bodies() const;  // creation order
  std::size_t body_count() const;

  const std::string& part_id(BodyId id) const;
  int part_index(BodyId id) const;
  void set_part(BodyId id, std::string part_id, int part_index);

  // Adds a shape (one or more engine pieces); false, with nothing added,
  // when the shape is refused (see shape_problem) or the body is unknown.
  // tag names the shape for remove_shapes ("Collider", "spike", ...).
  bool add_shape(BodyId id, const ShapeDesc& shape, const std::string& tag = {});
  int remove_shapes(BodyId id, const std::string& tag);  // count removed
  int shape_count(BodyId id) const;                      // shapes, not pieces

  BodyType type(BodyId id) const;
  void set_type(BodyId id, BodyType type);
  // Frozen: held as a static body while the flag is set; unfreezing gives
  // back its type, mass and settings with zero velocity.
  void set_frozen(BodyId id, bool frozen);
  bool frozen(BodyId id) const;

  // Mass is set directly (default 1) and kept through every later change of
  // shapes, type or fixed rotation. Inertia follows the shapes' distribution
  // for the set mass unless set explicitly; the centre of mass is the
  // shapes' centroid unless set explicitly.
  void set_mass(BodyId id, double mass);
  double mass(BodyId id) const;
  void set_inertia(BodyId id, std::optional<double> inertia);  // about the centre of mass
  double inertia(BodyId id) const;
  void set_center_of_mass(BodyId id, std::optional<Vec2> local);
  Vec2 local_center_of_mass(BodyId id) const;
  Vec2 world_center_of_mass(BodyId id) const;
  double inverse_mass(BodyId id) const;     // 0 for static, frozen, kinematic
  double inverse_inertia(BodyId id) const;  // 0 also with fixed rotation
  void set_fixed_rotation(BodyId id, bool fixed);
  bool fixed_rotation(BodyId id) const;

  void set_linear_damping(BodyId id, double damping);
  double linear_damping(BodyId id) const;
  void set_angular_damping(BodyId id, double damping);
  double angular_damping(BodyId id) const;
  void set_gravity_scale(BodyId id, double scale);
  double gravity_scale(BodyId id) const;
  Vec2 gravity_of(BodyId id) const;  // the gravity acting on the body
  void set_can_sleep(BodyId id, bool can_sleep);
  void set_sleeping(BodyId id, bool sleeping);
  bool sleeping(BodyId id) const;
  // Continuous collision also against other moving bodies (static ones
  // are always swept).
  void set_continuous(BodyId id, bool on);
  bool continuous(BodyId id) const;

  Vec2 position(BodyId id) const;
  double angle(BodyId id) const;
  Transform transform(BodyId id) const;
  void set_transform(BodyId id, Vec2 position, double angle);
  Vec2 linear_velocity(BodyId id) const;
  void set_linear_velocity(BodyId id, Vec2 v);
  double angular_velocity(BodyId id) const;
  void set_angular_velocity(BodyId id, double w);
  Vec2 velocity_at(BodyId id, Vec2 world_point) const;

  // Forces and torques act for the next step only; impulses at once. They
  // wake the body and do nothing to bodies that are not rigid.
  void apply_force(BodyId id, Vec2 force, Vec2 world_point);
  void apply_central_force(BodyId id, Vec2 force);
  void apply_torque(BodyId id, double torque);
  void apply_impulse(BodyId id, Vec2 impulse, Vec2 world_point);
  void apply_central_impulse(BodyId id, Vec2 impulse);
  void apply_angular_impulse(BodyId id, double impulse);

  // Collision layers and masks of all the body's shapes. Two shapes collide
  // when the mask of either holds a layer of the other. Changes take effect
  // for existing contacts at the next step.
  void set_layer(BodyId id, std::uint32_t layer);
  std::uint32_t layer(BodyId id) const;
  void set_mask(BodyId id, std::uint32_t mask);
  std::uint32_t mask(BodyId id) const;
  static bool layers_meet(std::uint32_t layer_a, std::uint32_t mask_a,
                          std::uint32_t layer_b, std::uint32_t mask_b);

  void set_surface(BodyId id, const Surface& surface);
  Surface surface(BodyId id) const;

  // Contact monitoring: contact-entered events and contact reports.
  void set_contact_monitor(BodyId id, bool on);
  // The body's current touching contact points (monitored bodies only), at
  // most MAX_CONTACT_REPORTS, ordered by other body, shapes and point.
  std::vector<ContactReport> contacts(BodyId id) const;

  BodyState state(BodyId id) const;
  void set_state(BodyId id, const BodyState& state);

  // ---- Joints ----
  // A pin at a world point; with limits, the angle of b relative to a stays
  // within them (radians, clockwise positive).
  JointId add_pin(BodyId a, BodyId b, Vec2 world_anchor,
                  std::optional<AngleLimits> limits = std::nullopt);
  // b's anchor slides along a groove through world_anchor in the direction
  // axis (fixed in a), between lower and upper units from the anchor.
  // The groove also keeps b's angle relative to a.
  JointId add_groove(BodyId a, BodyId b, Vec2 world_anchor, Vec2 axis,
                     double lower, double upper);
  bool destroy_joint(JointId id);
  bool valid(JointId id) const;
  double joint_angle(JointId id) const;        // pin: b relative to a
  double joint_translation(JointId id) const;  // groove: along the axis

  // ---- Queries ----
  // Sweeps the body's solid shapes along motion (from its current pose)
  // against the shapes it would collide with; the nearest hit wins (ties
  // by body creation order). Starting in overlap gives fraction 0 with
  // initial_overlap set.
  MotionHit motion_test(BodyId id, Vec2 motion) const;
  // Bodies whose solid shapes hold the point / overlap the shape placed at
  // the transform, among those on a layer of mask; creation order.
  std::vector<BodyId> point_query(Vec2 point, std::uint32_t mask = ALL_LAYERS,
                                  bool include_sensors = false) const;
  std::vector<BodyId> shape_query(const ShapeDesc& shape, const Transform& at,
                                  std::uint32_t mask = ALL_LAYERS,
                                  bool include_sensors = false) const;

  // Digest of every body's pose, velocity, sleep, type and layers, bit for
  // bit, in creation order.
  std::uint64_t state_hash() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace cranklet::physics
