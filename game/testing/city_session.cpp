#include "game/testing/city_session.h"

#include <cctype>

#include "records/field.h"

void CityVisit::SetUp() {
  BothStores::SetUp();
  write_airport_screens();
}

void CityVisit::TearDown() {
  // The source points at this fixture's draws_, so it is unset before the fixture goes away.
  set_random_source(nullptr);
  BothStores::TearDown();
}

void CityVisit::draws(std::vector<int> pattern) {
  draws_.pattern = std::move(pattern);
  set_random_source(&draws_);
}

user_base CityVisit::caller_record(int place) {
  user_base u = make_player("Ann Smith", "~!Ann", 0);
  u.date = 7;  // the harness's day: no new-day reset on entering
  u.place_in = static_cast<int16_t>(place);
  u.currency = 5000.0f;
  return u;
}

user_base CityVisit::sleeper(const std::string& alias, int index, int place, int room) {
  user_base u = make_player("Sleeper " + std::to_string(index), alias, index);
  u.date = 7;
  u.place_in = static_cast<int16_t>(place);
  u.hotel = static_cast<int16_t>(room);
  // A sleeper is in one spot: place 2 with room 0 is on the bench, place 2 with room 5 is in the
  // hotel, and place 0 with room 0 is in the village.
  u.bench = room == 0 && place != 0 ? 1 : 0;
  u.village = place == 0 ? 1 : 0;
  u.money = 300;
  u.experience = 1234;
  copy_field(u.gender, "~*F");
  return u;
}

std::string CityVisit::text() const {
  std::string out;
  for (char c : sent())
    if (c != '\r') out += c;
  return out;
}

std::string CityVisit::plain() const {
  const std::string t = text();
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '\x1b' || i + 1 >= t.size() || t[i + 1] != '[') {
      out += t[i];
      continue;
    }
    // Skips the escape and bracket, then runs to the closing letter, which the outer loop steps
    // over: "\x1b[0;32mHi" gives "Hi". A sequence cut off at the end is dropped.
    i += 2;
    while (i < t.size() && !std::isalpha(static_cast<unsigned char>(t[i]))) ++i;
  }
  return out;
}

void CityVisit::attacks(int n) {
  for (int i = 0; i < n; ++i) {
    keys("a");
    // Longer than one second, the step of the clock that clock_rand() seeds from.
    pause_ms(1100);
  }
}

void CityVisit::write_airport_screens() {
  static const char* const kCities[] = {"New York", "Detroit", "Chicago", "Nashville", "Hollywood"};
  for (int i = 1; i <= 5; ++i) {
    const std::string name = "airport" + std::to_string(i);
    // Both versions carry the same words, so one check on plain() fits either; airport3 names
    // Chicago.
    write_file(name + ".ans", std::string("\x1b[0;32m") + kCities[i - 1] + " AIRPORT\r\n");
    write_file(name + ".asc", std::string(kCities[i - 1]) + " AIRPORT\r\n");
  }
  write_file("skyline.ans", "\x1b[0;36mSKYLINE\r\n");
  write_file("skyline.asc", "SKYLINE\r\n");
  write_file("timemod1.ans", "\x1b[0;35mMODULE OUT\r\n");
  write_file("timemod1.asc", "MODULE OUT\r\n");
  write_file("timemod2.ans", "\x1b[0;35mMODULE BACK\r\n");
  write_file("timemod2.asc", "MODULE BACK\r\n");
}
