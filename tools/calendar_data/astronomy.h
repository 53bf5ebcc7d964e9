#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calendar_data {

// Swiss Ephemeris with its data files, or Moshier's built-in theory when the files are absent.
// The library keeps its state process-wide, so only one of these should exist at a time.
class Ephemeris {
 public:
  explicit Ephemeris(const std::string& directory);
  ~Ephemeris();
  Ephemeris(const Ephemeris&) = delete;
  Ephemeris& operator=(const Ephemeris&) = delete;

  // Apparent geocentric ecliptic longitude in degrees [0, 360), at a moment given in UT.
  double SunLongitude(double jd_ut) const;
  double MoonLongitude(double jd_ut) const;

  bool UsesEphemerisFiles() const { return uses_files_; }
  std::string SourceDescription() const;

 private:
  double Longitude(int body, double jd_ut) const;

  std::string directory_;
  std::int32_t flags_ = 0;
  bool uses_files_ = false;
};

struct SolarTermMoment {
  int longitude_degrees = 0;  // a multiple of 15
  double jd_ut = 0;
};

// Every moment in [from_jd_ut, to_jd_ut) at which the Sun reaches a multiple of 15°, in time order.
std::vector<SolarTermMoment> FindSolarTerms(const Ephemeris& ephemeris, double from_jd_ut,
                                            double to_jd_ut);

// Every conjunction in longitude of Moon and Sun in [from_jd_ut, to_jd_ut), in time order.
std::vector<double> FindNewMoons(const Ephemeris& ephemeris, double from_jd_ut, double to_jd_ut);

}  // namespace calendar_data
