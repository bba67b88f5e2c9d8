// The time module between the 12th-century village and the modern cities, with the
// street menu and the cab of the city the caller is in.
//
// The player's city is kept in his record (`place_in`: 0 the village, 1 New York,
// 2 Detroit, 3 Chicago, 4 Nashville, 5 Hollywood), so a caller who leaves the game in a
// city is back at its airport at his next visit.
#pragma once

#include "game/core/place.h"

// Travels to New York (from the village), or resumes at the airport of city `place`.
// Returns once the caller is back in the village, or at once while he carries a jewel or
// the Vaelbrand. Always 0.
int time_cap(Place place);
