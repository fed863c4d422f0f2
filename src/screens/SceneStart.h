// How every scene joins the data manager when it starts: make it from its template when there is none, run the
// start-up load again after a cloud restore, else go on at once.
#pragma once
#include <functional>
#include <string>

#include "data/Types.h"

namespace engine {
class Object;
}

// init runs now when the data manager exists and no restore is pending; otherwise it is added to the
// load-complete callbacks under owner and the load runs. where names the scene in the log.
void JoinDataMgr(const void* owner, SCENE scene, const std::function<engine::Object*()>& dataMgrTemplate,
                 const std::function<void()>& init, const std::string& where);
