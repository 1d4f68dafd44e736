#pragma once
// The sounds of one run: impacts chosen by the two materials that meet and
// scaled by the impulse, the rolling of ball-shaped cargo, one fan loop, the
// click of a pressure switch and the twang of a spring. Everything plays on
// the "SFX" bus.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "physics/world.hpp"
#include "platform/audio.hpp"
#include "simulation/ordered.hpp"

namespace cranklet {

class RunAudio {
 public:
  static constexpr double IMPACT_INTERVAL = 0.1;
  static constexpr double ROLL_START_SECONDS = 0.06;
  static constexpr std::size_t MAX_ROLLS = 4;
  static constexpr std::size_t ONE_SHOT_VOICES = 8;

  struct PairSound {
    std::string_view sound;  // "soft", "wood", "metal", "glass" or "stone"
    double pitch = 1.0;
  };
  // The impact sound of two materials' families ("glass/metal"), wood on
  // wood for a pair outside the table.
  static PairSound pair_sound(std::string_view material_a, std::string_view material_b);
  static std::string family(std::string_view material);
  static double pitch_factor(std::string_view material);
  // The sound file of an impact family, heavy or light.
  static std::string impact_file(std::string_view sound, bool heavy);
  // The one-shot an impact of two materials at this impulse plays.
  struct ImpactVoice {
    std::string file;
    double volume_db = 0.0;
    double pitch = 1.0;
  };
  static ImpactVoice impact_voice(std::string_view material_a, std::string_view material_b, double impulse);
  // Every file the run audio plays.
  static const std::vector<std::string>& files();

  using MaterialOf = std::function<std::string(physics::BodyId)>;

  // The sink defaults to the installed one.
  explicit RunAudio(physics::World& world, audio::AudioSink* sink = nullptr);
  ~RunAudio();
  RunAudio(const RunAudio&) = delete;
  RunAudio& operator=(const RunAudio&) = delete;

  void advance(const OrderedMap<physics::BodyId>& bodies, const OrderedMap<std::string>& forms,
               const OrderedSet& unavailable, const MaterialOf& material, double delta);
  void play_switch();
  void play_spring(double power);
  void start_fan(double rpm);
  void halt();
  void resume();

  bool halted() const { return _halted; }
  double clock() const { return _clock; }
  std::size_t rolling_voices() const;

 private:
  // Contact pairs are named by the two bodies' handles, smaller first.
  using PairKey = std::pair<std::uint32_t, std::uint32_t>;
  struct Impact {
    PairKey key;
    double impulse = 0.0;
    physics::BodyId a, b;
  };
  struct Roll {
    double time = 0.0;
    std::unique_ptr<audio::AudioPlayer> voice;
  };

  physics::World& _world;
  audio::AudioSink& _sink;
  double _clock = 0.0;
  bool _halted = false;
  std::map<std::uint32_t, physics::Vec2> _incoming;  // body handle -> velocity + gravity × tick
  std::vector<PairKey> _last_pairs;
  std::map<PairKey, double> _cooling;  // pair -> clock until which it is muted
  OrderedMap<Roll> _rolls;             // keyed by the run's body id
  std::array<audio::AudioPlayer, ONE_SHOT_VOICES> _one_shots;
  audio::AudioPlayer _fan;
  double _fan_rpm = 0.0;

  void _one_shot(std::string_view file, double db, double pitch);
  void _sound_impacts(std::vector<Impact>& impacts, const MaterialOf& material);
  void _sound_rolling(const OrderedMap<double>& speeds, double delta);
};

}  // namespace cranklet
