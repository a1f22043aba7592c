// Tables of card-file cases for the sediment card tests: CardCase, StopCase
// and their runners live with the card-run fixture.
#pragma once

#include "run/card_run.h"
