#include "astronomy.h"

#include <swephexp.h>

#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace calendar_data {
namespace {

constexpr double kJ2000 = 2451545.0;
// Probe moments near both ends of the years the tables need.
constexpr std::array kProbeMoments = {2419000.5, kJ2000, 2465000.5};
// Stop bisecting at about 0.1 ms; far finer than the minute the tables keep.
constexpr double kRootTolerance = 1e-9;

// Signed difference a − b folded into [−180, 180).
double AngleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d < -180.0) d += 360.0;
  if (d >= 180.0) d -= 360.0;
  return d;
}

// Moment in [lo, hi] where an increasing function crosses zero, given f(lo) < 0 <= f(hi).
double Bisect(const std::function<double(double)>& f, double lo, double hi) {
  while (hi - lo > kRootTolerance) {
    const double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    if (f(mid) < 0) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return hi;
}

}  // namespace

Ephemeris::Ephemeris(const std::string& directory) : directory_(directory) {
  swe_set_ephe_path(directory_.c_str());
  // Decide once which source answers, so that no table mixes the two.
  uses_files_ = true;
  for (const double jd : kProbeMoments) {
    for (const int body : {SE_SUN, SE_MOON}) {
      std::array<double, 6> position{};
      std::array<char, AS_MAXCH> error{};
      const std::int32_t answered =
          swe_calc_ut(jd, body, SEFLG_SWIEPH, position.data(), error.data());
      if (answered < 0) throw std::runtime_error(std::string("Swiss Ephemeris: ") + error.data());
      if ((answered & SEFLG_SWIEPH) == 0) uses_files_ = false;
    }
  }
  flags_ = uses_files_ ? SEFLG_SWIEPH : SEFLG_MOSEPH;
}

Ephemeris::~Ephemeris() {
  swe_close();
}

std::string Ephemeris::SourceDescription() const {
  std::array<char, AS_MAXCH> version{};
  swe_version(version.data());
  const std::string library = std::string("Swiss Ephemeris ") + version.data();
  if (uses_files_) return library + "，星曆檔 " + directory_;
  return library + "，Moshier 內建理論（" + directory_ + " 無星曆檔）";
}

double Ephemeris::Longitude(int body, double jd_ut) const {
  std::array<double, 6> position{};
  std::array<char, AS_MAXCH> error{};
  const std::int32_t answered = swe_calc_ut(jd_ut, body, flags_, position.data(), error.data());
  if (answered < 0) throw std::runtime_error(std::string("Swiss Ephemeris: ") + error.data());
  if ((answered & flags_) == 0) {
    throw std::runtime_error("Swiss Ephemeris 在計算中途改用了另一種星曆");
  }
  return position[0];
}

double Ephemeris::SunLongitude(double jd_ut) const {
  return Longitude(SE_SUN, jd_ut);
}
double Ephemeris::MoonLongitude(double jd_ut) const {
  return Longitude(SE_MOON, jd_ut);
}

std::vector<SolarTermMoment> FindSolarTerms(const Ephemeris& ephemeris, double from_jd_ut,
                                            double to_jd_ut) {
  std::vector<SolarTermMoment> terms;
  // The Sun moves about 1° a day, so daily samples never step over a 15° mark.
  int previous_sector = static_cast<int>(ephemeris.SunLongitude(from_jd_ut) / 15.0);
  for (double t = from_jd_ut; t < to_jd_ut; t += 1.0) {
    const double next = t + 1.0;
    const int sector = static_cast<int>(ephemeris.SunLongitude(next) / 15.0) % 24;
    if (sector != previous_sector) {
      if (sector != (previous_sector + 1) % 24) {
        throw std::runtime_error("太陽黃經在一天內跨過不止一個節氣");
      }
      const int target = sector * 15;
      const auto distance = [&](double jd) {
        return AngleDifference(ephemeris.SunLongitude(jd), target);
      };
      const double moment = Bisect(distance, t, next);
      if (moment < to_jd_ut) terms.push_back({target, moment});
      previous_sector = sector;
    }
  }
  return terms;
}

std::vector<double> FindNewMoons(const Ephemeris& ephemeris, double from_jd_ut, double to_jd_ut) {
  std::vector<double> new_moons;
  const auto elongation = [&](double jd) {
    return AngleDifference(ephemeris.MoonLongitude(jd), ephemeris.SunLongitude(jd));
  };
  // The Moon gains about 12° a day on the Sun: a sign change near 0° (not the jump at 180°)
  // between daily samples is a conjunction.
  double previous = elongation(from_jd_ut);
  for (double t = from_jd_ut; t < to_jd_ut; t += 1.0) {
    const double next = t + 1.0;
    const double current = elongation(next);
    if (previous < 0 && current >= 0 && current - previous < 90.0) {
      const double moment = Bisect(elongation, t, next);
      if (moment < to_jd_ut) new_moons.push_back(moment);
    }
    previous = current;
  }
  return new_moons;
}

}  // namespace calendar_data
