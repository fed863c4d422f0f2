// A data header that reaches up into the services: the layer check must refuse it.
#pragma once
#include "services/PlatformMgr.h"
