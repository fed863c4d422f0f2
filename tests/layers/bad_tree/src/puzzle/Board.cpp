// A board file that reaches up into the game scene: the layer check must refuse it.
#include "screens/GameMgr.h"
