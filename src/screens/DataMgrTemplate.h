// The data manager's template: the "DataMgr" object with the data manager and the managers that live with it.
#pragma once

namespace engine {
class Object;
}

// Makes the object at the origin, without a parent, marked to survive scene changes. The managers' Awake runs
// after every component is in place, as when a template is instantiated.
engine::Object* CreateDataMgrFromTemplate();
