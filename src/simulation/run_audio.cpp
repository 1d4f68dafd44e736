/*
 * Turns what the physics world reports each tick into sound for one run. The advance method walks
 * the bodies, gathers hard contacts and the speeds of rolling balls, and passes them to the impact
 * and rolling steps, which drive a fixed pool of one-shot players and one player per audible roll.
 * Several checks compare this tick with earlier ones, so advance has to run once per tick with
 * that tick's length. Switch, spring and fan sounds start by direct calls, and halting silences
 * everything until resume.
 */
#include "simulation/run_audio.hpp"

#include <algorithm>
#include <cmath>

namespace cranklet {

namespace {

using physics::BodyId;
using physics::Vec2;

constexpr std::string_view kRollFile = "audio/sfx/rolling.wav";
constexpr std::string_view kFanFile = "audio/sfx/fan.wav";
constexpr std::string_view kSwitchFile = "audio/sfx/switch.wav";
constexpr std::string_view kSpringFile = "audio/sfx/spring.wav";

// Contacts below the quiet impulse make no sound, and from there to the loud one the volume
// climbs. The heavy one only picks the sound file.
constexpr double kQuietImpulse = 24.0;
constexpr double kLoudImpulse = 520.0;
constexpr double kHeavyImpulse = 150.0;
// The gap between starting at 26 and stopping below 18 keeps a ball whose speed hovers near the
// limit from cutting in and out.
constexpr double kRollSpeed = 26.0;
constexpr double kKeepRollingSpeed = 18.0;
constexpr double kFastRoll = 430.0;

double lerp(double a, double b, double t) { return a + (b - a) * t; }

struct PairRow {
  std::string_view key;
  std::string_view sound;
  double pitch;
};

// Each key has its two families in alphabetical order, because the lookup sorts them first; a row
// keyed wood/metal would never be found.
constexpr PairRow kPairs[] = {
    {"glass/glass", "glass", 1.05}, {"glass/metal", "glass", 0.97}, {"glass/soft", "soft", 1.14},
    {"glass/stone", "glass", 0.88}, {"glass/wood", "wood", 1.18},   {"metal/metal", "metal", 1.0},
    {"metal/soft", "soft", 1.07},   {"metal/stone", "stone", 1.12}, {"metal/wood", "wood", 1.09},
    {"soft/soft", "soft", 0.74},    {"soft/stone", "soft", 0.93},   {"soft/wood", "soft", 0.83},
    {"stone/stone", "stone", 0.95}, {"stone/wood", "wood", 0.91},   {"wood/wood", "wood", 1.0},
};

}  // namespace

std::string RunAudio::family(std::string_view material) {
  if (material == "cork" || material == "rubber" || material == "natural_rubber") return "soft";
  if (material == "ceramic" || material == "ice") return "glass";
  return std::string(material);
}

// Tells apart materials that share a family's sound: cork and natural rubber both play as soft,
// but at 0.93 and 1.06 of its pitch.
double RunAudio::pitch_factor(std::string_view material) {
  if (material == "cork") return 0.93;
  if (material == "natural_rubber") return 1.06;
  if (material == "ceramic") return 0.93;
  if (material == "ice") return 1.12;
  return 1.0;
}

RunAudio::PairSound RunAudio::pair_sound(std::string_view material_a, std::string_view material_b) {
  std::string a = family(material_a), b = family(material_b);
  // Sorting makes the argument order irrelevant: metal with cork gives metal/soft, played as soft
  // at pitch 1.07.
  if (b < a) std::swap(a, b);
  const std::string key = a + "/" + b;
  for (const PairRow& row : kPairs) {
    if (row.key == key) return {row.sound, row.pitch};
  }
  return {"wood", 1.0};
}

std::string RunAudio::impact_file(std::string_view sound, bool heavy) {
  if (sound == "soft") return heavy ? "audio/sfx/impactSoft_heavy_000.ogg" : "audio/sfx/impactSoft_medium_000.ogg";
  if (sound == "metal") return heavy ? "audio/sfx/impactMetal_heavy_000.ogg" : "audio/sfx/impactMetal_light_000.ogg";
  if (sound == "glass") return heavy ? "audio/sfx/impactGlass_heavy_000.ogg" : "audio/sfx/impactGlass_light_000.ogg";
  if (sound == "stone") return "audio/sfx/impactMining_000.ogg";
  return heavy ? "audio/sfx/impactWood_heavy_000.ogg" : "audio/sfx/impactWood_light_000.ogg";
}

RunAudio::ImpactVoice RunAudio::impact_voice(std::string_view a, std::string_view b, double impulse) {
  const PairSound pair = pair_sound(a, b);
  // The square root lifts the weaker hits. An impulse of 148 gives 124/496 = 0.25, so strength
  // 0.5, -16.5 dB and a pitch factor of 1.0, still with the light file because 148 is under 150.
  const double strength = std::sqrt(std::clamp((impulse - kQuietImpulse) / (kLoudImpulse - kQuietImpulse), 0.0, 1.0));
  return ImpactVoice{impact_file(pair.sound, impulse >= kHeavyImpulse), lerp(-24.0, -9.0, strength),
                     pair.pitch * pitch_factor(a) * pitch_factor(b) * lerp(1.04, 0.96, strength)};
}

const std::vector<std::string>& RunAudio::files() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> out;
    for (std::string_view sound : {"soft", "wood", "metal", "glass"}) {
      out.push_back(impact_file(sound, false));
      out.push_back(impact_file(sound, true));
    }
    out.push_back(impact_file("stone", true));
    for (std::string_view f : {kRollFile, kFanFile, kSwitchFile, kSpringFile}) out.emplace_back(f);
    return out;
  }();
  return all;
}

RunAudio::RunAudio(physics::World& world, audio::AudioSink* sink)
    : _world(world), _sink(sink ? *sink : audio::sink()) {
  for (const std::string& file : files()) _sink.preload(file);
  for (std::size_t i = 0; i < ONE_SHOT_VOICES; ++i) {
    _one_shots[i] = audio::AudioPlayer(_sink, "OneShot" + std::to_string(i));
  }
  _fan = audio::AudioPlayer(_sink, "Fan");
  _fan.set_stream(kFanFile);
  _fan.set_loop(audio::Loop::on);
}

RunAudio::~RunAudio() = default;

std::size_t RunAudio::rolling_voices() const {
  std::size_t n = 0;
  for (const auto& [id, roll] : _rolls) n += roll.voice ? 1 : 0;
  return n;
}

// Takes the first idle player; when all eight are busy the new sound is dropped rather than
// cutting one off.
void RunAudio::_one_shot(std::string_view file, double db, double pitch) {
  for (audio::AudioPlayer& voice : _one_shots) {
    if (voice.playing()) continue;
    voice.set_stream(file);
    voice.set_volume_db(static_cast<float>(db));
    voice.set_pitch_scale(static_cast<float>(pitch));
    voice.play();
    return;
  }
}

void RunAudio::play_switch() {
  if (_halted) return;
  _one_shot(kSwitchFile, -15.0, 1.0);
}

void RunAudio::play_spring(double power) {
  if (_halted) return;
  // Power beyond 5 adds no more volume but still raises the pitch: 10 gives -12 dB and pitch 1.25.
  _one_shot(kSpringFile, lerp(-19.0, -12.0, std::clamp(power / 5.0, 0.0, 1.0)), 1.0 + power * 0.025);
}

void RunAudio::start_fan(double rpm) {
  // Only an rpm above the highest so far changes the loop, so several fans can share one player.
  // The negated comparison also turns away a NaN.
  if (_halted || !(rpm > _fan_rpm)) return;
  _fan_rpm = rpm;
  const double f = std::clamp(rpm / 5.0, 0.0, 1.0);
  _fan.set_volume_db(static_cast<float>(lerp(-35.0, -23.0, f)));
  _fan.set_pitch_scale(static_cast<float>(lerp(0.75, 1.25, f)));
  if (!_fan.playing()) _fan.play();
}

void RunAudio::halt() {
  if (_halted) return;
  _halted = true;
  for (audio::AudioPlayer& voice : _one_shots) voice.stop();
  _fan.stop();
  // The rolling voices go with their state: a resumed run starts them afresh.
  _rolls.clear();
}

void RunAudio::resume() {
  _halted = false;
  // Forgetting the old speed lets a fan of the same rpm start the stopped loop again.
  _fan_rpm = 0.0;
}

void RunAudio::advance(const OrderedMap<BodyId>& bodies, const OrderedMap<std::string>& forms,
                       const OrderedSet& unavailable, const MaterialOf& material, double delta) {
  if (_halted) return;
  _clock += delta;
  // Collected apart from _incoming, since the estimates below need last tick's velocities of both
  // bodies, whatever order they are visited in.
  std::map<std::uint32_t, Vec2> incoming;
  std::vector<Impact> impacts;
  OrderedMap<double> rolling;  // body id -> rolling speed, for the bodies that roll
  for (const auto& [id, body] : bodies) {
    if (!_world.valid(body) || _world.type(body) != physics::BodyType::Rigid) continue;
    if (_world.sleeping(body) || _world.frozen(body) || unavailable.contains(id)) continue;
    const Vec2 velocity = _world.linear_velocity(body);
    const Vec2 gravity = _world.gravity_of(body);
    incoming[body.value] = velocity + gravity * delta;
    const double mass = _world.mass(body);
    // A resting body is pressed with about its weight times the tick, so the bar sits at 2.4 times
    // that. With gravity 980, a tick of 1/60 s and mass 2 it is 78.4.
    const double minimum = std::max(kQuietImpulse, gravity.length() * delta * mass * 2.4);
    const auto previous = _incoming.find(body.value);
    const std::string* form = forms.find(id);
    const bool ball = form && *form == "ball";
    double roll_speed = 0.0;
    for (const physics::ContactReport& contact : _world.contacts(body)) {
      const BodyId other = contact.other;
      if (!_world.valid(other) || _world.layer(other) == 0) continue;
      const Vec2 normal = contact.normal;
      double impulse = contact.normal_impulse;
      // Without a reported impulse, one is estimated as the approach speed along the normal over
      // the summed inverse masses. Closing at 100, a body of mass 2 gets 200 against a fixed one
      // and 100 against another of mass 2.
      if (impulse <= 0.0 && previous != _incoming.end()) {
        const auto theirs = _incoming.find(other.value);
        const Vec2 relative = previous->second - (theirs != _incoming.end() ? theirs->second : contact.other_velocity);
        double inverse = _world.inverse_mass(body);
        if (_world.type(other) == physics::BodyType::Rigid && !_world.frozen(other) && _world.mass(other) > 0.0) {
          inverse += 1.0 / _world.mass(other);
        }
        impulse = inverse > 0.0 ? std::max(0.0, -relative.dot(normal)) / inverse : 0.0;
      }
      if (impulse >= minimum) {
        // Two rigid bodies can report the same contact from both sides, so the pair is kept once,
        // with the stronger impulse.
        const PairKey key = body.value < other.value ? PairKey{body.value, other.value}
                                                     : PairKey{other.value, body.value};
        auto found = std::find_if(impacts.begin(), impacts.end(), [&](const Impact& i) { return i.key == key; });
        if (found == impacts.end()) {
          impacts.push_back({key, impulse, body, other});
        } else if (impulse > found->impulse) {
          *found = Impact{key, impulse, body, other};
        }
      }
      if (ball) {
        const double r = std::abs((contact.point - _world.world_center_of_mass(body)).dot(normal));
        const double spin = std::abs(_world.angular_velocity(body)) * r;
        const Vec2 tangent{-normal.y, normal.x};
        const double travel = std::abs((velocity - contact.other_velocity).dot(tangent));
        // Taking the smaller value keeps a ball that slides without spin, or spins on the spot,
        // silent. Travel 100 with spin 40 counts as 60.
        roll_speed = std::max(roll_speed, std::min(travel, spin * 1.5));
      }
    }
    if (ball) {
      const Roll* roll = _rolls.find(id);
      const bool sounding = roll && roll->voice && roll->voice->playing();
      if (roll_speed >= kRollSpeed || (sounding && roll_speed >= kKeepRollingSpeed)) rolling.set(id, roll_speed);
    }
  }
  _incoming = std::move(incoming);
  _sound_impacts(impacts, material);
  _sound_rolling(rolling, delta);
}

void RunAudio::_sound_impacts(std::vector<Impact>& impacts, const MaterialOf& material) {
  for (auto it = _cooling.begin(); it != _cooling.end();) {
    it = it->second <= _clock ? _cooling.erase(it) : std::next(it);
  }
  for (const Impact& impact : impacts) {
    // A pair already listed last tick is a continuing contact and stays silent; it must drop out
    // for a tick, and its cooldown must end, before it sounds again.
    if (std::find(_last_pairs.begin(), _last_pairs.end(), impact.key) != _last_pairs.end()) continue;
    if (_cooling.contains(impact.key)) continue;
    const std::string a = material ? material(impact.a) : std::string("wood");
    const std::string b = material ? material(impact.b) : std::string("wood");
    const ImpactVoice voice = impact_voice(a, b, impact.impulse);
    _one_shot(voice.file, voice.volume_db, voice.pitch);
    _cooling[impact.key] = _clock + IMPACT_INTERVAL;
  }
  _last_pairs.clear();
  // Muted pairs are remembered too, so a contact held back by the cooldown does not sound late
  // when that runs out.
  for (const Impact& impact : impacts) _last_pairs.push_back(impact.key);
}

void RunAudio::_sound_rolling(const OrderedMap<double>& speeds, double delta) {
  for (const std::string& id : _rolls.keys()) {
    if (!speeds.contains(id)) _rolls.erase(id);  // the voice is stopped and disposed of with it
  }
  for (const auto& [id, speed] : speeds) {
    Roll& roll = _rolls.at(id);
    roll.time += delta;
    if (!roll.voice) {
      // The time goes on counting while all four voices are taken, so a waiting ball can start
      // once one falls free. A tick without rolling erases the entry and the wait starts over.
      if (roll.time < ROLL_START_SECONDS || rolling_voices() >= MAX_ROLLS) continue;
      std::string name = "Roll_" + id;
      name.erase(std::remove(name.begin(), name.end(), '@'), name.end());
      roll.voice = std::make_unique<audio::AudioPlayer>(_sink, name);
      roll.voice->set_stream(kRollFile);
      // The packaged roll loops by itself; a file that does not is restarted below.
      roll.voice->set_loop(audio::Loop::as_sound);
    }
    // A speed of 121 gives f = 103/412 = 0.25, hence -27.5 dB through the square root and pitch
    // 0.9.
    const double f = std::clamp((speed - kKeepRollingSpeed) / (kFastRoll - kKeepRollingSpeed), 0.0, 1.0);
    roll.voice->set_volume_db(static_cast<float>(lerp(-36.0, -19.0, std::sqrt(f))));
    roll.voice->set_pitch_scale(static_cast<float>(lerp(0.75, 1.35, f)));
    if (!roll.voice->playing()) roll.voice->play();
  }
}

}  // namespace cranklet
