#pragma once
// Attack, decay, sustain, release envelope of a note held for `gate` seconds. The release ends at
// exactly zero, so a note rendered to Length(gate) never ends with a step.
namespace musicgen {

class Envelope {
 public:
  // `decay` is the time constant of the fall from the peak to `sustain`.
  Envelope(double attack, double decay, double sustain, double release)
      : attack_(attack), decay_(decay), sustain_(sustain), release_(release) {}

  double Level(double t, double gate) const;
  double Length(double gate) const { return gate + release_; }

 private:
  double Held(double t) const;

  double attack_, decay_, sustain_, release_;
};

}  // namespace musicgen
