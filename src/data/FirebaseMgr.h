// Analytics events of the game: the analytics manager's static operations need no link to the services layer.
#pragma once

#include "services/FirebaseMgr.h"
